// Colour specifications and the colour-name database "colours.txt" of the
// resource folder: a count line, then lines "R G B name" (0 to 255; the
// name is the rest of the line from its first letter and may hold blanks).
#include "model/colour.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "common/common.h"
#include "common/random.h"
#include "common/process.h"

// One database line. The numbers are kept as read, without a range check, and the name keeps its
// case and inner blanks.
struct NamedColour {
    int r, g, b;
    std::string name;
};

static std::vector<NamedColour> named_colours;
// Set before anything can fail, so a missing or damaged file is not opened again by later lookups.
// database_loaded is set only after a complete read.
static bool database_tried = false;
static bool database_loaded = false;
// Filled in before the file is opened, so it may name a file that does not exist; it stays empty
// when there is no resource folder.
static std::string database_path;

// The desktop's opener, which shows the database in the user's viewer.
static constexpr char COLOUR_DATABASE_VIEWER[] = "xdg-open";

// The letter r draws a new random digit at each call, so the digits of one specification vary
// independently. Letters rely on ASCII: 'a' is 97, giving 10, and 'f' gives 15. The caller must
// pass a valid digit, as nothing else is rejected.
int hex_digit_value(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c == 'r')
        return (int)(16 * rand_uniform());
    return tolower(c) - 87;
}

// Ignores case and blanks wherever they stand, so "Light Blue" equals "lightblue". Both names must
// run out together; a mere prefix does not match.
bool colour_name_equal(const char *a, const char *b)
{
    for (;;) {
        while (*a && isspace((unsigned char)*a))
            ++a;
        while (*b && isspace((unsigned char)*b))
            ++b;
        if (!*a || !*b)
            return !*a && !*b;
        if (tolower((unsigned char)*a) != tolower((unsigned char)*b))
            return false;
        ++a, ++b;
    }
}

// Red is the lowest byte: 0xFF8000 gives r = 0, g = 128/255 and b = 1. Bits above the lowest 24
// are ignored.
void colour_from_packed_rgb(int packed, double *r, double *g, double *b)
{
    *r = (packed & 255) / 255.0;
    *g = ((packed >> 8) & 255) / 255.0;
    *b = ((packed >> 16) & 255) / 255.0;
}

// Lines of the database are read in pieces of this many characters.
static constexpr int DATABASE_LINE_MAX = 107;

// Reads the database once.  Returns 0 after the complaint about a damaged
// line, else 1 (also when there is no file).
static int load_colour_database()
{
    database_tried = true;
    if (!resource_subdir)
        return 1;
    database_path = std::string(resource_subdir) + "/colours.txt";
    FILE *f = fopen(database_path.c_str(), "r");
    if (!f)
        return 1;
    char line[DATABASE_LINE_MAX + 1];
    int count = 0;
    // The count rules the loop below: lines beyond it are not read, and too few lines count as
    // damage.
    if (!fgets(line, sizeof line, f) || sscanf(line, "%d", &count) != 1 || count < 0) {
        complain("!something is rong!");
        fclose(f);
        return 0;
    }
    // Entries gather here and are swapped in only at the end, so a damaged line leaves no partial
    // list behind.
    std::vector<NamedColour> entries;
    for (int i = 0; i < count; ++i) {
        NamedColour c;
        int used = 0;
        // %n stores how many characters were consumed and does not add to sscanf's result, hence
        // the test for 3. For "255 0 0 red" used is 7, where the search for the name starts.
        if (!fgets(line, sizeof line, f) || sscanf(line, "%d %d %d%n", &c.r, &c.g, &c.b, &used) != 3) {
            complain("!something is rong!");
            fclose(f);
            return 0;
        }
        const char *p = line + used;
        while (*p && !isalpha((unsigned char)*p))
            ++p;
        c.name = p;
        while (!c.name.empty() && (c.name.back() == '\n' || c.name.back() == '\r'))
            c.name.pop_back();
        entries.push_back(c);
    }
    fclose(f);
    named_colours.swap(entries);
    database_loaded = true;
    if (sv::verbose >= 103) {
        printf("found %d named colours\n", (int)named_colours.size());
        for (const NamedColour &c : named_colours)
            printf("%s is %d %d %d\n", c.name.c_str(), c.r, c.g, c.b);
        fflush(stdout);
    }
    return 1;
}

// Shows the database in the desktop's viewer.  The viewer is started with
// an argument vector (no shell) and not waited for.
static void show_colour_database()
{
    if (database_path.empty() || outside_programs_refused())
        return;
    fflush(stdout);
    process_starting(COLOUR_DATABASE_VIEWER);
    pid_t child = fork();
    if (child == 0) {
        // The middle process exits at once and is reaped below, while the viewer's process is left
        // to the system to adopt. The program thus neither waits for the viewer nor keeps a
        // zombie. _exit skips the exit handlers and stdio flushing inherited from the parent.
        if (fork() == 0) {
            const char *argv[] = {COLOUR_DATABASE_VIEWER, database_path.c_str(), nullptr};
            execvp(argv[0], const_cast<char *const *>(argv));
            _exit(127);
        }
        _exit(0);
    }
    if (child > 0)
        waitpid(child, nullptr, 0);
}

// The name must be a writable buffer of WORD_SLOT characters, because "random" overwrites it. A
// name not found sets the grey 102, 102, 102 and returns 0; the other failures leave the outputs
// alone. "?" also returns 0, since it shows the database and yields no colour.
int lookup_named_colour(char *name, int *R, int *G, int *B)
{
    if (!database_tried && !load_colour_database())
        return 0;
    if (!database_loaded) {
        complain("!there doesn't seem to be any colour name database");
        return 0;
    }
    if (strcmp(name, "?") == 0) {
        show_colour_database();
        return 0;
    }
    if (sv::verbose >= 2) {
        snprintf(message_buffer, sizeof message_buffer, "getting named colour `%s'...\n", name);
        print_message(message_buffer);
    }
    if (strcmp(name, "random") == 0 && !named_colours.empty()) {
        // Truncation picks the entry: with 4 colours a draw of 0.6 gives 2.4, so index 2. The
        // chosen name then goes through the ordinary search below.
        int i = (int)(rand_uniform() * named_colours.size());
        snprintf(name, WORD_SLOT, "%s", named_colours[i].name.c_str());
    }
    // The first match wins when names are repeated in the file.
    for (const NamedColour &c : named_colours) {
        if (colour_name_equal(c.name.c_str(), name)) {
            *R = c.r, *G = c.g, *B = c.b;
            if (sv::verbose >= 2) {
                snprintf(message_buffer, sizeof message_buffer,
                         "colour `%s' can also be specified as `rgbi:%d/%d/%d',\n`#%02x%02x%02x' or `rgb:%.2f/%.2f/%.2f'\n",
                         name, c.r, c.g, c.b, c.r, c.g, c.b, c.r / 255.0, c.g / 255.0, c.b / 255.0);
                print_message(message_buffer);
            }
            return 1;
        }
    }
    *R = *G = *B = 102;
    complain_s("!can't find colour `%s' in database", name);
    return 0;
}

static void deprecated_hex_note(int R, int G, int B)
{
    static const struct {
        int r, g, b;
        const char *text;
    } basic[] = {{0, 0, 0, "`black', "},       {255, 0, 0, "`red', "},       {0, 255, 0, "`green', "},
                 {0, 0, 255, "`blue', "},      {255, 255, 255, "`white', "}, {255, 255, 0, "`yellow', "},
                 {255, 0, 255, "`magenta', "}, {0, 255, 255, "`cyan', "}};
    // The list of alternatives is printed in pieces: a basic name appears only on an exact match,
    // and its text ends in a comma so that the sentence runs on.
    print_message("Specifiying colours using this method is deprecated and support may disappear without notice.\nUse one of ");
    for (const auto &c : basic)
        if (c.r == R && c.g == G && c.b == B)
            print_message(c.text);
    snprintf(message_buffer, sizeof message_buffer, "`rgbi:%d/%d/%d', `#%02x%02x%02x', or `rgb:%.2f/%.2f/%.2f' instead.\n", R,
             G, B, R, G, B, R / 255.0, G / 255.0, B / 255.0);
    print_message(message_buffer);
    print_message("Enter the command `help colours' for more information.\n");
}

// The first characters choose the form: a digit means a packed decimal, x or # hex digits, a colon
// after three or four characters reals, and the rest a name. Any output pointer may be null, and a
// failure returns 0 before any output is written.
int parse_colour_spec(const char *spec, int *R_out, int *G_out, int *B_out, int *A_out, double *r_out, double *g_out,
                      double *b_out, double *a_out, int *packed_out)
{
    const char *t = spec;
    // Dropping the 0 lets "0xff0000" reach the x branch; otherwise its leading digit would make it
    // a decimal.
    if (t[0] == '0' && t[1] == 'x')
        ++t;
    size_t len = strlen(t);
    int prefix = 0;
    // The shortest such form, "rgb:0/0/0", has nine characters; the length test also keeps t[3]
    // and t[4] inside the string.
    if (len >= 9)
        prefix = t[3] == ':' ? 4 : t[4] == ':' ? 5 : 0;

    int R = 0, G = 0, B = 0, A = 255;
    double r, g, b, a = 1.0;
    bool from_reals = false;

    if (isdigit((unsigned char)t[0])) {
        // Red is the lowest byte, so 255 is red and 65280 is green; alpha stays 255.
        int v = atoi(t);
        R = v & 255, G = (v >> 8) & 255, B = (v >> 16) & 255;
    } else if (t[0] == 'x' || t[0] == '#') {
        int v[4] = {0, 0, 0, 0};
        const char *d = t + 1;
        // The length includes the leading mark. The longer forms carry alpha first, then fall
        // through to the three colour values.
        switch (len) {
        case 5:
            // Multiplying by 17 repeats the digit: f gives 255, and 8 gives 136, which is 0x88.
            A = hex_digit_value(*d++) * 17;
            [[fallthrough]];
        case 4:
            for (int i = 0; i < 3; ++i)
                v[i] = hex_digit_value(*d++) * 17;
            break;
        case 9:
            A = hex_digit_value(d[0]) * 16 + hex_digit_value(d[1]);
            d += 2;
            [[fallthrough]];
        case 7:
            for (int i = 0; i < 3; ++i, d += 2)
                v[i] = hex_digit_value(d[0]) * 16 + hex_digit_value(d[1]);
            break;
        default:
            complain("!invalid colour specification");
            return 0;
        }
        if (t[0] == '#')
            R = v[0], G = v[1], B = v[2];
        else {
            // The x form runs blue, green, red, so "xff0000" is blue while "#ff0000" is red.
            B = v[0], G = v[1], R = v[2];
            deprecated_hex_note(R, G, B);
        }
    } else if (prefix == 0) {
        // Each channel goes to the end farther from the background: a black background gives
        // white, and a background of 200, 0, 0 gives 0, 255, 255.
        if (strcmp(t, "auto") == 0) {
            unsigned bg = (unsigned)sv::background;
            R = (bg & 255) < 128 ? 255 : 0;
            G = ((bg >> 8) & 255) < 128 ? 255 : 0;
            B = ((bg >> 16) & 255) < 128 ? 255 : 0;
        } else {
            // The lookup may overwrite the name, so it works on a copy of the constant
            // specification.
            char name[WORD_SLOT];
            snprintf(name, sizeof name, "%s", t);
            if (!lookup_named_colour(name, &R, &G, &B))
                return 0;
        }
    } else {
        double v[4] = {0, 0, 0, 1};
        const char *body = t + prefix;
        if (t[3] == 'a') {
            if (sscanf(body, "%lf/%lf/%lf/%lf", &v[0], &v[1], &v[2], &v[3]) != 4) {
                complain("!invalid quad colour specification!");
                return 0;
            }
        } else if (sscanf(body, "%lf/%lf/%lf", &v[0], &v[1], &v[2]) != 3) {
            complain("!invalid triplet colour specification!");
            return 0;
        }
        char note[200];
        if (strncmp(t, "rgb:", 4) == 0) {
            r = v[0], g = v[1], b = v[2];
            snprintf(note, sizeof note, "r = %f, g = %f, b = %f\n", r, g, b);
        } else if (strncmp(t, "rgba:", 5) == 0) {
            r = v[0], g = v[1], b = v[2], a = v[3];
            snprintf(note, sizeof note, "r = %f, g = %f, b = %f, a = %f\n", r, g, b, a);
        } else if (strncmp(t, "hsv:", 4) == 0) {
            hsv_to_rgb(&r, &g, &b, v[0], v[1], v[2]);
            snprintf(note, sizeof note, "h = %f, s = %f, v = %f\n", v[0], v[1], v[2]);
        } else if (strncmp(t, "rgbi:", 5) == 0) {
            // Rounding before the division keeps the reals in step with the whole numbers
            // reported.
            int Ri = round_to_int(v[0]), Gi = round_to_int(v[1]), Bi = round_to_int(v[2]);
            r = Ri / 255.0, g = Gi / 255.0, b = Bi / 255.0;
            snprintf(note, sizeof note, "R = %d, G = %d, B = %d\n", Ri, Gi, Bi);
        } else {
            complain_s("!invalid colour spec `%s', use one of: rgb:  hsv:  rgbi:  rgba:", spec);
            return 0;
        }
        if (sv::verbose >= 2)
            print_message(note);
        R = round_to_int(r * 255), G = round_to_int(g * 255), B = round_to_int(b * 255), A = round_to_int(a * 255);
        // Keeps the reals as given: 0.25 becomes the integer 64, and dividing that by 255 again
        // would return about 0.251.
        from_reals = true;
    }
    if (!from_reals)
        r = R / 255.0, g = G / 255.0, b = B / 255.0, a = A / 255.0;

    if (R_out) *R_out = R;
    if (G_out) *G_out = G;
    if (B_out) *B_out = B;
    if (A_out) *A_out = A;
    if (r_out) *r_out = r;
    if (g_out) *g_out = g;
    if (b_out) *b_out = b;
    if (a_out) *a_out = a;
    // Alpha is the top byte, so opaque red is 0xFF0000FF. Unsigned arithmetic avoids signed
    // overflow; as an int the value is then negative, here -16776961.
    if (packed_out) *packed_out = (int)((unsigned)R + 256u * G + 65536u * B + 16777216u * (unsigned)A);
    return 1;
}

// The parser's result is not passed on. After an invalid specification rgb keeps its earlier
// contents, so the caller should set it first.
void parse_colour_to_doubles(const char *spec, double rgb[3])
{
    parse_colour_spec(spec, nullptr, nullptr, nullptr, nullptr, &rgb[0], &rgb[1], &rgb[2], nullptr, nullptr);
}

// An invalid specification leaves all six destinations unchanged here too, with only the parser's
// complaint to show for it.
void parse_colour_to_ints_and_doubles(const char *spec, int *R, int *G, int *B, double *r, double *g, double *b)
{
    parse_colour_spec(spec, R, G, B, nullptr, r, g, b, nullptr, nullptr);
}
