// Equivalence classes of lattice conformations (`eqclass`): sets of
// canonical NEWS strings of one length, grown by length-keeping moves from
// a member, kept as one text file per class ("DIR/N.news", a member a
// line).
//
// Strings are held whole, whatever the engine knot's length, and class
// files are read a whole line at a time: a line longer than any engine
// string is a bad length, never split into pieces.
#include "lattice/lattice.h"

#include <cstring>
#include <string>
#include <vector>

#include "common/output_files.h"
#include "model/files.h"

// Members share one length: loading and expansion turn away a string of any other length, so the
// first member speaks for all. An empty class has length 0.
struct EqClass {
    int number;
    std::vector<std::string> members;
    int knot_length() const { return members.empty() ? 0 : (int)members.front().size(); }
};

// Numbers rise along the list, because loading counts up from 0 and a new class takes the last
// number plus one.
static std::vector<EqClass> classes;
// same_limit is how many tries in a row without a new string end an expansion; class_bfacf_steps
// is the step count of each try.
static int same_limit = 1000, class_bfacf_steps = 108;
// Picks the canonical form that engine strings are brought to. Stored members are not converted
// when it changes, so it has to be settled before classes are built or loaded.
static bool class_achiral = false;
static std::string last_load_folder;

// The longest line a class file may hold: an engine string is at most one
// letter per pool edge.
constexpr size_t EQCLASS_LINE_MAX = LATTICE_POOL_SIZE;

static bool engine_string(std::string &text)
{
    if (!bfacf_knot)
        return false;
    // Sized from the engine knot at the time of the call, with room past one letter per edge for
    // the terminator, so a knot longer than NEWS_BUFFER_SIZE still fits.
    std::vector<char> buffer((size_t)std::max(bfacf_knot->edge_count + 16, NEWS_BUFFER_SIZE), '\0');
    engine_news_string(buffer.data(), class_achiral);
    text = buffer.data();
    return true;
}

// Plain text comparison is enough because both sides are canonical strings. Returns the class
// number, not its index, or -1.
static int find_member(const std::string &text)
{
    for (const EqClass &c : classes)
        for (const std::string &m : c.members)
            if (m == text)
                return c.number;
    return -1;
}

// Returns 1 only when a class was created, so that `locexp` expands new classes and leaves known
// ones alone.
int eqclass_locate(bool create)
{
    std::string text;
    if (!engine_string(text)) {
        complain("!nothing in BFACF engine");
        return 0;
    }
    print_message_s("%s is ", text.c_str());
    int found = find_member(text);
    if (found >= 0) {
        char line[64];
        snprintf(line, sizeof line, "in eq class #%d\n", found);
        print_message(line);
        return 0;
    }
    print_message("not found in any eq class\n");
    if (!create)
        return 0;
    print_message("creating new eq class\n");
    EqClass c;
    c.number = classes.empty() ? 0 : classes.back().number + 1;
    c.members.push_back(text);
    classes.push_back(c);
    return 1;
}

// Walks the engine knot from the newest member with move 0 only, and after each batch of steps
// adds the engine's string if this class lacks it. The stop rule is a count of fruitless batches,
// so the result may fall short of the whole class. The current link and the engine knot are
// replaced, and the method stays at move0.
void eqclass_expand(EqClass *c)
{
    if (!c) {
        complain("!null pointer");
        return;
    }
    if (c->members.empty()) {
        complain("eq class has no knots, nothing to expand");
        return;
    }
    std::string start = c->members.back();
    load_news_string(start.c_str());
    execute_command_text("bfacf method move0");
    char text[160];
    snprintf(text, sizeof text, "expanding with same limit of %d, bfacf steps of %d and achiral %s\n", same_limit,
             class_bfacf_steps, class_achiral ? "true" : "false");
    print_message(text);
    if (same_limit == 0)
        return;
    int number = c->number;
    int counter = same_limit;
    std::string now;
    while (counter > 0) {
        execute_command_d("bfacf step %d", class_bfacf_steps);
        // The class list does not change while the steps run, but find it
        // again rather than trust a pointer across command lines.
        EqClass *k = nullptr;
        for (EqClass &x : classes)
            if (x.number == number)
                k = &x;
        if (!k || !engine_string(now))
            return;
        bool member = false;
        for (const std::string &m : k->members)
            if (m == now)
                member = true;
        // With a limit of 3, two known strings bring the counter to 1, and a new string puts it
        // back to 3.
        if (member) {
            counter--;
            continue;
        }
        if ((int)now.size() != k->knot_length())
            complain_d("!bad knot length of %d seen", (int)now.size());
        else
            k->members.push_back(now);
        counter = same_limit;
    }
}

// Reads one class file: whole lines, each cut at its first blank.
static void load_class_file(EqClass &c, FILE *in)
{
    std::string line;
    int ch;
    bool more = true;
    while (more) {
        line.clear();
        bool too_long = false;
        // Stores at most one character past the limit, enough to tell a long line from one that
        // just fits. The rest is read and dropped so that the next pass starts on a new line.
        while ((ch = fgetc(in)) != EOF && ch != '\n') {
            if (line.size() <= EQCLASS_LINE_MAX)
                line.push_back((char)ch);
            else
                too_long = true;
        }
        // Nothing read before the end of the file is no line, but text without a final newline
        // still counts as one.
        if (ch == EOF && line.empty())
            break;
        more = ch != EOF;
        size_t cut = line.find_first_of("\b\t\r ");
        // Only the first word counts, so a short string with a long remark behind it is accepted:
        // "NESW note" gives NESW.
        if (cut != std::string::npos) {
            line.resize(cut);
            too_long = false;
        }
        if (too_long || line.size() > EQCLASS_LINE_MAX) {
            complain_d("!bad knot length of %d seen", (int)line.size());
            continue;
        }
        // The first accepted line fixes the length for the file; after that a blank line fails
        // here as length 0.
        if (!c.members.empty() && (int)line.size() != c.knot_length()) {
            complain_d("!bad knot length of %d seen", (int)line.size());
            continue;
        }
        if (c.members.empty() && line.empty()) {
            complain_d("!bad knot length of %d seen", 0);
            continue;
        }
        c.members.push_back(line);
    }
    char text[96];
    snprintf(text, sizeof text, "eq class #%d of knot length %d and %d members\n", c.number, c.knot_length(),
             (int)c.members.size());
    print_message(text);
}

// Replaces the classes in memory. Files are read from 0.news upward until one does not open, so a
// gap ends the load: with 0, 1 and 3 present, 3 is left out.
void eqclass_load(const char *folder)
{
    classes.clear();
    last_load_folder = folder;
    for (int n = 0;; n++) {
        std::string name = std::string(folder) + "/" + std::to_string(n) + ".news";
        FILE *in = open_regular_file(name.c_str(), "r");
        if (!in)
            break;
        EqClass c;
        c.number = n;
        load_class_file(c, in);
        fclose(in);
        classes.push_back(c);
    }
    std::string text =
        "read " + std::to_string(classes.size()) + " equivalence classes from directory " + folder + "\n";
    print_message(text.c_str());
}

// File names come from class numbers, so a saved folder loads back under the same numbers. The
// first file that fails ends the save, with the earlier ones already written.
void eqclass_save(const char *folder)
{
    if (classes.empty()) {
        complain("!nothing to save");
        return;
    }
    for (const EqClass &c : classes) {
        std::string name = std::string(folder) + "/" + std::to_string(c.number) + ".news";
        OutputFile out;
        if (!output_open(out, name.c_str(), false, OUTPUT_FOLLOW_LINKS)) {
            complain_s("!can't open file %s for write", name.c_str());
            return;
        }
        for (const std::string &m : c.members) {
            fputs(m.c_str(), out.stream);
            fputc('\n', out.stream);
        }
        if (!output_close_checked(out, name.c_str()))
            return;
    }
    std::string text =
        std::to_string(classes.size()) + " equivalence classes saved to directory " + folder + "\n";
    print_message(text.c_str());
}

static void eqclass_list(bool members)
{
    if (classes.empty()) {
        complain("!nothing to list");
        return;
    }
    for (const EqClass &c : classes) {
        char text[128];
        snprintf(text, sizeof text, "eq class #%d (%d members of knot length %d):\n", c.number, (int)c.members.size(),
                 c.knot_length());
        print_message(text);
        if (members)
            for (const std::string &m : c.members) {
                print_message(m.c_str());
                print_message("\n");
            }
    }
}

// The subcommand is words[1] and the numbers are counted from the word after it, so words[2] and
// ints[1] are the same argument.
int eqclass_command(CommandArgs &args)
{
    const char *w = args.nargs >= 1 ? args.words[1] : "";
    bool has_word = args.nargs >= 2;
    if (!w[0])
        return 1;
    // The first match wins, so the order of the branches decides for a word that matches more than
    // one.
    if (match_prefix(w, "init")) {
        classes.clear();
    } else if (match_prefix(w, "settings")) {
        if (!args_real_from(args, 1))
            return 1;
        if (args.nargs >= 4) {
            same_limit = args.ints[1];
            class_bfacf_steps = args.ints[2];
            class_achiral = args.ints[3] != 0;
        }
        char text[128];
        snprintf(text, sizeof text, "same limit is %d, bfacf steps is %d, achiral is %s\n", same_limit,
                 class_bfacf_steps, class_achiral ? "true" : "false");
        print_message(text);
    } else if (match_prefix(w, "load")) {
        eqclass_load(has_word ? args.words[2] : "eqclass");
    } else if (match_prefix(w, "save")) {
        if (confinement_refuses(REACH_WRITES_FILES, "eqclass save"))
            return 1;
        std::string folder = has_word ? args.words[2] : last_load_folder.empty() ? "eqclass" : last_load_folder;
        eqclass_save(folder.c_str());
    } else if (match_prefix(w, "expand")) {
        eqclass_expand(classes.empty() ? nullptr : &classes.back());
    } else if (match_prefix(w, "locate")) {
        eqclass_locate(has_word && args.ints[1] != 0);
    } else if (match_prefix(w, "locexp")) {
        if (eqclass_locate(true))
            eqclass_expand(&classes.back());
    } else if (match_prefix(w, "list")) {
        eqclass_list(has_word && args.ints[1] != 0);
    } else if (match_prefix(w, "total")) {
        long long total = 0;
        for (const EqClass &c : classes)
            total += (long long)c.members.size();
        char text[96];
        snprintf(text, sizeof text, "%lld knots total in %d eq classes\t\n", total, (int)classes.size());
        print_message(text);
    }
    return 1;
}
