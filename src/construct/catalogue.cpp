// The knot catalogue: numbers 1 to 384 for the unknot, the prime knots
// through ten crossings, the prime links through nine crossings and the
// unlinks of two to five circles, each a native knot file of the
// resources named after the entry (`knot`); the special collection of
// "SpecialKnots.txt"; the sub-catalogues c3..d8; and `pzoo`, which writes
// a script of catalogue pictures.
//
// Numbering: entries run by component count (1 to 5), then by crossing
// number (0 to 10), then by their index within that crossing number;
// catalogue_counts holds the entries of every (components, crossings)
// pair in that order, so
//
//   1        0.1      the unknot
//   2..250   3.1 .. 10.165           knots
//   251..342 0.2.1 .. 9.2.61         two-component links
//   343..378 0.3.1 .. 9.3.21         three-component links
//   379..383 0.4.1 .. 9.4.1          four-component links
//   384      0.5.1                   five unlinked circles
//
// A knot is named C.K, a link C.N.K ('_' in place of '.' in the writhe
// catalogue).
#include "construct/construct.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/common.h"
#include "model/files.h"
#include "model/load.h"
#include "model/save.h"

constexpr int CATALOGUE_CROSSINGS = 11;   // crossing numbers 0 to 10
constexpr int CATALOGUE_COMPONENTS = 5;
constexpr int CATALOGUE_SIZE = 384;
constexpr int PZOO_LARGE_LIST = 25;       // the pick list of a too large `pzoo`
constexpr int PICK_MISSES_MAX = 1000;
constexpr int SPECIAL_FIRST_LINE = 21;
constexpr int SPECIAL_LINE = 203;

static const int catalogue_counts[CATALOGUE_COMPONENTS * CATALOGUE_CROSSINGS] = {
    1, 0, 0, 1, 1, 2, 3, 7, 21, 49, 165,
    1, 0, 1, 0, 1, 1, 3, 8, 16, 61, 0,
    1, 0, 0, 0, 0, 0, 3, 1, 10, 21, 0,
    1, 0, 0, 0, 0, 0, 0, 0, 3, 1, 0,
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};

// Files in the sub-catalogue folders c3..c8 and d3..d8.
static const int cd_catalogue_sizes[2][6] = {
    {160, 162, 160, 134, 160, 63},
    {160, 160, 160, 160, 160, 64},
};

int catalogue_kind = CATALOGUE_QUORVANE;

struct SpecialEntry {
    std::string name;
    int recency;
};
static std::vector<SpecialEntry> special_collection;
static bool special_collection_opened = false;

static std::vector<int> pzoo_picks;
static size_t pzoo_capacity = 0;

// ---------------------------------------------------------------------------
// Numbers and names
// ---------------------------------------------------------------------------

static int walk_catalogue(int index, int *crossing, int *within, int *components)
{
    int c = 0, comps = 1, slot = 0;
    int count = catalogue_counts[0];
    int n = index;
    if (index >= 2) {
        while (n > count) {
            if (++c == CATALOGUE_CROSSINGS) {
                c = 0;
                if (++comps > CATALOGUE_COMPONENTS)
                    return 0;
            }
            n -= count;
            count = catalogue_counts[++slot];
        }
    }
    *crossing = c;
    *within = n;
    *components = comps;
    return 1;
}

int catalogue_knot_name(int index, int *crossing, int *within, int *components, char *name, int size)
{
    int c, k, comps;
    if (!walk_catalogue(index, &c, &k, &comps)) {
        complain("!Table doesn't go that far.");
        return 0;
    }
    if (crossing)
        *crossing = c;
    if (within)
        *within = k;
    if (components)
        *components = comps;
    if (name) {
        char sep = catalogue_kind == CATALOGUE_WRITHE ? '_' : '.';
        if (comps == 1)
            snprintf(name, (size_t)size, "%d%c%d", c, sep, k);
        else
            snprintf(name, (size_t)size, "%d%c%d%c%d", c, sep, comps, sep, k);
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Loading an entry
// ---------------------------------------------------------------------------

// Loads entry number (named as the catalogue kind says) from the folder
// prefix when one is given; with label the PostScript knot label follows.
static int load_catalogue_entry(int number, const char *folder, bool label)
{
    int c, k, comps;
    char name[64];
    if (!catalogue_knot_name(number, &c, &k, &comps, name, sizeof name))
        return 0;
    std::string path = name;
    if (folder && folder[0])
        path = std::string(folder) + "/" + name;
    if (sv::verbose) {
        char head[32];
        snprintf(head, sizeof head, "%4d: ", number);
        print_message(head);
    }
    int loaded = load_knot_file(path.c_str(), LOAD_REPLACE);
    if (loaded && label) {
        if (comps == 1)
            parse_knot_label_numbers(c, k, 0, 2);
        else
            parse_knot_label_numbers(c, comps, k, 3);
    }
    return loaded;
}

static void report_catalogue_kind()
{
    print_message("knot catalog is currently ");
    print_message(catalogue_kind == CATALOGUE_WRITHE ? "writhe\n" : "Quorvane\n");
}

void set_catalogue_kind_word(const char *word)
{
    if (match_prefix_ci(word, "topoII") || match_prefix_ci(word, "writhe"))
        catalogue_kind = CATALOGUE_WRITHE;
    else if (match_prefix_ci(word, "QV") || match_prefix_ci(word, "Quorvane"))
        catalogue_kind = CATALOGUE_QUORVANE;
    else
        complain("unknown option, choose from: writhe Quorvane");
    report_catalogue_kind();
}

// ---------------------------------------------------------------------------
// The special collection
// ---------------------------------------------------------------------------

static void open_special_collection()
{
    special_collection_opened = true;
    FILE *f = nullptr;
    if (!open_file_searched("SpecialKnots.txt", "r", &f))
        return;
    char line[SPECIAL_LINE + 2];
    int n = 0;
    if (fgets(line, SPECIAL_FIRST_LINE + 1, f))
        n = atoi(line);
    // The rest of a long first line is not an entry.
    if (!strchr(line, '\n')) {
        int ch;
        while ((ch = fgetc(f)) != EOF && ch != '\n') {
        }
    }
    if (n < 0)
        n = 0;
    char message[128];
    snprintf(message, sizeof message, "\n\n\n **** Quorvane `special collection' opened with %d knots.\n\n", n);
    print_message(message);
    std::vector<SpecialEntry> entries;
    for (int k = 0; k < n; ++k) {
        if (!fgets(line, SPECIAL_LINE + 1, f)) {
            complain("!Too few entries in file.");
            entries.clear();
            break;
        }
        size_t len = 0;
        while (line[len] && (unsigned char)line[len] >= 14)
            ++len;
        line[len] = 0;
        entries.push_back({line, n});
        if (sv::Debug)
            printf("%d %s %d\n", k, line, (int)len);
    }
    fclose(f);
    special_collection = std::move(entries);
}

void forget_special_collection()
{
    special_collection.clear();
    special_collection_opened = false;
}

int special_collection_size()
{
    return (int)special_collection.size();
}

static int load_special_picture()
{
    if (!special_collection_opened)
        open_special_collection();
    int n = (int)special_collection.size();
    if (n == 0)
        return 0;
    int threshold = (3 * n) / 4;
    int k;
    do {
        k = rand_integer(0, n);
        if (sv::Debug)
            printf("%d:%d ", k, special_collection[(size_t)k].recency);
    } while (special_collection[(size_t)k].recency < threshold);
    if (sv::Debug)
        printf("\n");
    int loaded = load_knot_file(special_collection[(size_t)k].name.c_str(), LOAD_REPLACE);
    for (auto &e : special_collection)
        ++e.recency;
    special_collection[(size_t)k].recency = 0;
    return loaded;
}

// ---------------------------------------------------------------------------
// The sub-catalogues
// ---------------------------------------------------------------------------

static int load_cd_knot(int crossings, const char *letter, int nargs)
{
    char which = 'c';
    if (nargs < 3 || letter[0] == 'a')
        which = rand_uniform() < 0.5 ? 'c' : 'd';
    else if (letter[0] != 'c')
        which = 'd';
    if (nargs < 2 || crossings == 0)
        crossings = rand_integer(3, 9);
    if (crossings < 3 || crossings > 8) {
        complain_d("!Bad catalogue number (%d).", crossings);
        return 0;
    }
    int size = cd_catalogue_sizes[which == 'c' ? 0 : 1][crossings - 3];
    char name[64];
    snprintf(name, sizeof name, "%c%d/%d.k", which, crossings, rand_integer(0, size));
    return load_knot_file(name, LOAD_REPLACE);
}

// ---------------------------------------------------------------------------
// The command
// ---------------------------------------------------------------------------

int knot_command(const char *word1, const char *word2, const char *word3, int int1, int int2, int nargs)
{
    (void)word2;
    const char *folder = nargs == 3 && strlen(word3) >= 2 ? word3 : nullptr;
    if (match_prefix(word1, "special"))
        return load_special_picture();
    if (match_prefix(word1, "vary")) {
        int number = rand_uniform() < 29.0 / 99.0 ? rand_integer(2, 251) : rand_integer(251, 343);
        return load_catalogue_entry(number, folder, false);
    }
    if (match_prefix(word1, "catalog") || match_prefix(word1, "catalogue")) {
        if (nargs >= 2)
            set_catalogue_kind_word(word2);
        else
            report_catalogue_kind();
        return 0;
    }
    if (match_prefix(word1, "number"))
        return load_catalogue_entry(int2, folder, false);
    if (match_prefix(word1, "name"))
        return load_catalogue_entry(int2, folder, true);
    if (match_prefix(word1, "cdknot"))
        return load_cd_knot(int2, word3, nargs);
    int number;
    bool group = nargs >= 1 && word1[0] >= '1' && word1[0] <= '4' && word1[1] == 0;
    switch (group ? int1 : 0) {
    case 1: number = rand_integer(2, 251); break;
    case 2: number = rand_integer(251, 343); break;
    case 3: number = rand_integer(343, 379); break;
    case 4: number = rand_integer(379, 384); break;
    default: number = rand_integer(1, CATALOGUE_SIZE); break;
    }
    return load_catalogue_entry(number, folder, false);
}

// The group and entry numbers are numbers within their range, and a first
// word that is no option nor group is refused: a mistyped option would put
// a random entry in place of the link.
static bool knot_words_checked(const CommandArgs &args)
{
    static const char *const options[] = {"special", "vary", "catalog", "catalogue", "number", "name", "cdknot"};
    if (args.nargs == 0)
        return true;
    const char *word = args.words[1];
    int n;
    bool known = false;
    for (const char *o : options)
        known = known || match_prefix(word, o);
    if (!known && is_number_kind(args.kinds[0]))
        return arg_int(args, 0, 1, 4, &n);
    if (!known) {
        complain_s("!unknown option `%s', choose from: special vary catalog number name cdknot 1 2 3 4", word);
        return false;
    }
    if (args.nargs >= 2 && (match_prefix(word, "number") || match_prefix(word, "name")))
        return arg_int(args, 1, 1, INT_MAX, &n);
    if (args.nargs >= 2 && match_prefix(word, "cdknot"))
        return arg_int(args, 1, INT_MIN, INT_MAX, &n);
    return true;
}

int knot_action(CommandArgs &args)
{
    if (!knot_words_checked(args))
        return 1;
    knot_command(args.words[1], args.words[2], args.words[3], args.ints[0], args.ints[1], args.nargs);
    return 1;
}

int load_catalogue_knot(const char *word)
{
    const char *w = word ? word : "";
    return knot_command(w, "", "", atoi(w), 0, w[0] ? 1 : 0);
}

// ---------------------------------------------------------------------------
// Catalogue pictures (`pzoo`)
// ---------------------------------------------------------------------------

static bool already_picked(int number)
{
    for (int p : pzoo_picks)
        if (p == number)
            return true;
    return false;
}

static int components_of(int number)
{
    int c, k, comps;
    return walk_catalogue(number, &c, &k, &comps) ? comps : 0;
}

static void keep_pick(int number)
{
    if (pzoo_picks.size() < pzoo_capacity)
        pzoo_picks.push_back(number);
}

// A catalogue number (random picks draw from 1 to 383) not yet in the
// pick list, of the given component count (0 any).  Once every such number
// is taken a pick fails as a long run of misses does: -1.
int pick_unique_catalogue_index(int components)
{
    int left = 0;
    for (int n = 1; n < CATALOGUE_SIZE; ++n)
        if ((components == 0 || components_of(n) == components) && !already_picked(n))
            ++left;
    if (left == 0 && (components == 0 || (components >= 1 && components < CATALOGUE_COMPONENTS))) {
        complain_d("!Giving up after %d trys.", PICK_MISSES_MAX);
        return -1;
    }
    int misses = 0;
    for (;;) {
        int n = rand_integer(1, CATALOGUE_SIZE);
        if (components != 0 && components_of(n) != components) {
            if (++misses >= PICK_MISSES_MAX) {
                complain_d("!Giving up after %d trys.", PICK_MISSES_MAX);
                return -1;
            }
            continue;
        }
        if (already_picked(n))
            continue;
        keep_pick(n);
        return n;
    }
}

// The most pictures one `pzoo` lists: their names run from " a" to "zz".
constexpr int PZOO_COUNT_MAX = 26 * 27;

void pzoo_command(int count, int components)
{
    if (count > PZOO_COUNT_MAX) {
        char text[100];
        snprintf(text, sizeof text, "!pzoo count (%d) is more than the limit of %d", count, PZOO_COUNT_MAX);
        complain(text);
        return;
    }
    pzoo_picks.clear();
    pzoo_capacity = count > 0 ? (size_t)count : 0;
    if (count > CATALOGUE_SIZE) {
        complain("Number too large.");
        pzoo_capacity = PZOO_LARGE_LIST;
    }
    pzoo_picks.reserve(pzoo_capacity);
    char line[128];
    for (int c = 0; c < count; ++c) {
        int number = pick_unique_catalogue_index(components);
        if (number < 0)
            continue;
        int cr, k, comps;
        char name[64];
        catalogue_knot_name(number, &cr, &k, &comps, name, sizeof name);
        snprintf(line, sizeof line, "\nload %s\n", name);
        print_message(line);
        if (sv::twist != 0.0) {
            snprintf(line, sizeof line, "twist = %f\n", sv::twist);
            print_message(line);
        }
        print_message("twfix\n");
        if (comps == 1)
            snprintf(line, sizeof line, "name %d %d\n", cr, k);
        else
            snprintf(line, sizeof line, "name %d %d %d\n", cr, comps, k);
        print_message(line);
        char first = c < 26 ? ' ' : (char)('a' + c / 26 - 1);
        snprintf(line, sizeof line, "psout %c%c\n", first, (char)('a' + c % 26));
        print_message(line);
        print_message("rot unit\n");
    }
    print_message("\n");
}

int pzoo_action(CommandArgs &args)
{
    int count = 0, components = 0;
    if (args.nargs >= 1 && !arg_int(args, 0, -INT_MAX, INT_MAX, &count))
        return 1;
    if (args.nargs == 3 && match_prefix(args.words[2], "ncomp") && !arg_int(args, 2, -INT_MAX, INT_MAX, &components))
        return 1;
    pzoo_command(count, components);
    return 1;
}
