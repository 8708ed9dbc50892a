// The entangling command: the front end of the entangling constructor
// (QV-cons-carc) and the values it keeps between runs.
//
// `entangling WORDS` forms a "cons carc" line from the words, expanding
// the dot-words into the kept values, and runs it; the constructor's
// reply usually holds buttons that call `entangling` again.  Options
// beginning with '-' set and report the values, count trials, write the
// crossing file without crossings (-pinfo) and build random diagrams.
//
// No password is built in: until `-password` sets one the crossing files
// carry the placeholder "a", as `dowker -pinfo` writes them; once one is
// set the file is made readable by its owner only.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "common/common.h"
#include "common/random.h"
#include "constructors/handshake.h"
#include "model/files.h"
#include "tools/tools.h"

// Null until `-password` sets it; that null selects both the placeholder and the ordinary file
// mode in entangling_write_pinfo.
char *entangling_password = nullptr;

EntanglingState entangling = {102.2, 0.2, 0, 0, 0, 0, "strong"};

// Sent as the first argument of every `cons carc` line, so raising the version changes the number
// as well.
static int carc_key()
{
    return CARC_HANDSHAKE_BASE + CARC_VERSION;
}

// The whole line is built before anything runs, so a bad word returns 0 with nothing executed,
// though a choice already changed by an earlier dot-word stays changed. The 1 returned at the end
// says only that the line was handed over, not that it succeeded.
int entangling_run(const std::vector<std::string> &words)
{
    std::string line = "cons carc " + std::to_string(carc_key());
    char text[64];
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string &w = words[i];
        std::string add;
        if (w == ".rand") {
            // The choice is kept counting from zero but written counting from one. With no valid
            // segmentations it becomes 0, and the word sent is 1.
            entangling.choice = entangling.nvalid > 0 ? rand_integer(0, entangling.nvalid) : 0;
            add = std::to_string(entangling.choice + 1);
        } else if (w == ".first") {
            entangling.choice = 0;
            add = "1";
        } else if (w == ".tmax") {
            // The fraction is dropped from the text only: a kept 102.2 is sent as `tmax 102`.
            snprintf(text, sizeof text, "tmax %.0f", entangling.tmax);
            add = text;
        } else if (w == ".nvalid") {
            add = "nvalid " + std::to_string(entangling.nvalid);
        } else if (w == ".step") {
            // The step count is the following word, consumed here so that it is not copied into
            // the line too. A missing or non-numeric word counts as 0, which sends the current
            // choice again.
            long long n = i + 1 < words.size() ? strtoll(words[++i].c_str(), nullptr, 10) : 0;
            // The count is the divisor below, so zero must be turned away first.
            if (entangling.nvalid < 1) {
                complain_d("!Absurd value of `%d' for number of valid segmentations.", entangling.nvalid);
                return 0;
            }
            long long m = entangling.nvalid;
            // The remainder in C++ can be negative, hence the added m and second remainder. With 5
            // segmentations, choice 1 and step -3, -2 becomes 3 and the word sent is 4.
            entangling.choice = (int)((((entangling.choice + n) % m) + m) % m);
            add = std::to_string(entangling.choice + 1);
        } else if (w == ".buttons") {
            snprintf(text, sizeof text, "buttons %f", entangling.thin);
            // Must follow the known dot-words, since it catches whatever else begins with a dot.
            add = text;
        } else if (!w.empty() && w[0] == '.') {
            complain_s("!Unknown option `%s'", w.c_str());
            return 0;
        } else
            add = w;
        line += " " + add;
    }
    if (sv::Debug) {
        print_message(line.c_str());
        print_message("\n");
    }
    execute_command_text(line.c_str());
    return 1;
}

// Returns 1 only once the file has been closed without error; the failures to open or close are
// reported here.
int entangling_write_pinfo(const char *path)
{
    if (script_writing_refused(path))
        return 0;
    FILE *f;
    if (entangling_password) {
        int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
        // The mode passed to open applies only to a file it creates. An existing file keeps its
        // old mode, so it is narrowed here before the password is written.
        if (fd >= 0 && fchmod(fd, S_IRUSR | S_IWUSR) != 0) {
            close(fd);
            fd = -1;
        }
        f = fd >= 0 ? fdopen(fd, "w") : nullptr;
        // A successful fdopen hands the descriptor to the stream, which fclose then closes; after
        // a failure it still belongs to this function.
        if (!f && fd >= 0)
            close(fd);
    } else
        f = fopen(path, "w");
    if (!f) {
        complain_s("!Can't open file `%s'.", path);
        return 0;
    }
    fprintf(f, "0 0\n%s\n", entangling_password ? entangling_password : "a");
    // Buffered text may reach the disk only at this point, so a full disk can first show up here.
    if (fclose(f) != 0) {
        complain_s("!Can't write file `%s'.", path);
        return 0;
    }
    return 1;
}

void entangling_random(double x)
{
    // Each unit of x multiplies the size by 1.23: 1 gives about 102, 9 about 535 and -3 about 45.
    int n = round_to_int(pow(1.23, x - 1) * 102.2);
    execute_command_d("unknot %d", n);
    execute_command_text("<ent-randomize.qvs");
    snprintf(message_buffer, sizeof message_buffer,
             "\n\n\nEquivalent to entering the command: entang -random %f\nchange %f to some other value for "
             "different size knots.\n",
             x, x);
    print_message(message_buffer);
    print_message("Values from -3 to about 9 are reasonable, doesn't have to be an integer.\n");
}

int entangling_action(CommandArgs &args)
{
    int n = args.nargs;
    // The count is tested first so that a bare command never looks at a missing word; it runs the
    // line with the key alone.
    if (n < 1 || args.words[1][0] != '-') {
        std::vector<std::string> words;
        for (int i = 1; i <= n; ++i)
            words.push_back(args.words[i]);
        entangling_run(words);
        return 1;
    }
    const char *w = args.words[1];
    bool has = n >= 2;
    // The options are tried in order and the first match wins, so a new name must be placed with
    // its neighbours' prefixes in mind.
    auto is = [&](const char *name) { return match_prefix(w, name); };
    if (is("-password")) {
        if (has) {
            replace_string(&entangling_password, args.words[2]);
            print_message("The entangling password has been set.\n");
        } else
            print_message(entangling_password ? "An entangling password is set.\n"
                                              : "No entangling password is set.\n");
    } else if (is("-tmax")) {
        // The number arrays run one index behind the words: reals[1] is the value that words[2]
        // spells.
        if (has)
            entangling.tmax = args.reals[1];
        print_message_f("tmax is %f\n", entangling.tmax);
    } else if (is("-nvalid")) {
        if (has)
            entangling.nvalid = args.ints[1];
        print_message_d("Number of valid segmentations is %d\n", entangling.nvalid);
        ++entangling.trials;
        // The running sum feeds `-average`: reports of 4 and then 7 leave 11 over 2 trials, an
        // average of 5.5.
        entangling.total += entangling.nvalid;
    } else if (is("-pinfo")) {
        if (n != 2)
            incorrect_usage("entangling");
        else if (!confinement_refuses(REACH_WRITES_FILES, "entangling -pinfo"))
            entangling_write_pinfo(args.words[2]);
    } else if (is("-average")) {
        // Guards the division below, as no trials have been counted at startup or just after
        // `-init`.
        if (entangling.trials == 0)
            complain("!No trials have been run.");
        else {
            snprintf(message_buffer, sizeof message_buffer, "Average is %f after %d trials\n",
                     (double)entangling.total / entangling.trials, entangling.trials);
            print_message(message_buffer);
        }
    } else if (is("-init")) {
        print_message("Starting new trial run.\n");
        entangling.trials = 0;
        entangling.total = 0;
    } else if (is("-thin")) {
        if (has)
            entangling.thin = args.reals[1];
        print_message_f("Entangling `thin' value set to %.2f\n", entangling.thin);
    } else if (is("-setthin")) {
        // Until this option runs, `-thin` changes only the kept value, which `.buttons` also
        // sends.
        sv::cyl_rad = entangling.thin;
        snprintf(message_buffer, sizeof message_buffer,
                 "\nTo change the `thin' value used for this session, enter the command\nentang -thin "
                 "%.2f\nreplacing %.2f with your preferred value.\n",
                 entangling.thin, entangling.thin);
        print_message(message_buffer);
    } else if (is("-entstrength")) {
        if (has) {
            // Only the first letter is examined, so `v` is enough for "very strong". The strings
            // are literals, so nothing has to be freed when the strength changes.
            switch (args.words[2][0]) {
            case 's': entangling.strength = "strong"; break;
            case 'w': entangling.strength = "weak"; break;
            case 'v': entangling.strength = "very strong"; break;
            default: complain_s("!Unknown entangling strength `%s'", args.words[2]); return 1;
            }
        }
        print_message_s("Default entangling strength set to `%s'.\n", entangling.strength);
    } else if (is("-random")) {
        if (!has)
            incorrect_usage("entangling");
        else
            entangling_random(args.reals[1]);
    } else
        complain_s("!Unknown option `%s'", w);
    return 1;
}
