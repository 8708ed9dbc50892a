// The run of QV-cons-lsys: words, definition file, expansion, turtle, the
// native knot file and the reply (see lsys.h).
#include "constructors/lsys/lsys.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "constructors/handshake.h"
#include "constructors/protocol.h"

namespace lsys {

namespace {

// Rewrites an axiom by one-symbol rules and feeds the resulting symbols to a turtle, whose tracks
// become the components of a binary knot file that the reply then loads. lsys_main chooses between
// three runs: a file of ready turtle symbols, a random system sent back as commands, or a
// definition from the launch words and an optional file. expand passes each finished symbol
// straight to turtle_symbol, so the full expansion is never stored. turtle_start must come before
// the first symbol, and the parsing and drawing steps report errors as strings, empty for success,
// which lsys_main turns into a failure.
constexpr double PI = 3.14159265358979323846;
// Closing tolerance of a component's last point against its first.
constexpr double CLOSE_TOLERANCE = 1e-4;
// Rewriting steps allowed beside the drawn symbols: rules that expand to
// nothing could otherwise keep the program busy without drawing.
constexpr long EXPANSION_STEP_LIMIT = 100 * LSYS_SYMBOL_LIMIT;

// Set once the definition file or the knot file has been opened: the
// error script then leaves the temporary files to the runner.
bool files_opened = false;

void error_script(const char *message)
{
    cons_header();
    if (!files_opened)
        cons_no_temp_files();
    cons_line("echo");
    cons_line("echo");
    cons_line("echo \"  *** L-systems error: %s\"", cons_safe_text(message).c_str());
    fflush(stdout);
    exit(1);
}

// Heading 0 points along +x and 90 along +y. Changes of heading go through here so that the cached
// cosine and sine, which F and G step by, stay in line with alpha.
void set_heading(Turtle &t, double alpha)
{
    t.alpha = alpha;
    t.c = cos(alpha * PI / 180);
    t.s = sin(alpha * PI / 180);
}

// The component starts without points; move adds the starting point with the first drawn step.
// Components are only appended, so the parent indices stay valid.
void new_component(Turtle &t)
{
    t.components.push_back({{}, t.current});
    t.current = (int)t.components.size() - 1;
}

// A pen-up step opens a new component before it moves. "EeE" from the origin gives one component
// from x = 0 to 1 and a second from x = 2 to 3.
void move(Turtle &t, double dx, double dy, double dz, bool draw)
{
    if (!draw)
        new_component(t);
    Point from = {t.x, t.y, t.z};
    t.x += dx;
    t.y += dy;
    t.z += dz;
    if (!draw)
        return;
    std::vector<Point> &p = t.components[t.current].points;
    // Holding the start back until something is drawn means a component has either no points or at
    // least two.
    if (p.empty())
        p.push_back(from);
    p.push_back({t.x, t.y, t.z});
}

// The minimal-standard generator (a = 16807, m = 2^31 - 1), seeded as the
// main program seeds its own.
int32_t random_state = 1;

int32_t random_next()
{
    // The product can reach about 3.6e13, which needs 64 bits. A state in 1..2^31 - 2 stays in
    // that range because the modulus is prime; the state 0 would repeat for ever.
    int64_t s = (int64_t)random_state * 16807 % 2147483647;
    random_state = (int32_t)s;
    return random_state;
}

void random_seed(int seed)
{
    // The 2 added keeps a seed of 0 away from the state 0. Neighbouring seeds differ by only 16807
    // after one step, and the discarded draws spread them apart.
    random_state = abs(seed) + 2;
    for (int i = 0; i < 51; ++i)
        random_next();
}

// Gives lo up to hi - 1 when hi is above lo, since u lies strictly between 0 and 1. The cast cuts
// towards zero, so with hi below lo the result runs down from lo and stops short of hi.
int random_integer(int lo, int hi)
{
    double u = random_next() / 2147483647.0;
    return (int)(lo + (long long)(u * ((double)hi - (double)lo)));
}

void write_be32(FILE *f, uint32_t v)
{
    unsigned char b[4] = {(unsigned char)(v >> 24), (unsigned char)(v >> 16), (unsigned char)(v >> 8),
                          (unsigned char)v};
    fwrite(b, 1, 4, f);
}

void write_float(FILE *f, double x)
{
    float v = (float)x;
    uint32_t u;
    memcpy(&u, &v, 4);
    write_be32(f, u);
}

bool same_point(const Point &a, const Point &b)
{
    return fabs(a.x - b.x) <= CLOSE_TOLERANCE && fabs(a.y - b.y) <= CLOSE_TOLERANCE &&
           fabs(a.z - b.z) <= CLOSE_TOLERANCE;
}

// Random mode: a closed walk of four quarter-turned copies of a word.
void random_system(int bound)
{
    random_seed((int)time(nullptr));
    cons_line("%% no temp files");
    cons_line("lsys init");
    cons_line("lsys axiom ENWS");
    // A bound of 5 gives lengths 2 to 5, and bounds 0 to 2 all give 2. Only a bound below zero can
    // lead to a negative length.
    int length = random_integer(2, bound + 1);
    if (length < 0)
        length = 0;
    // "lsys E " puts seven characters before the word, so three remain below the line limit.
    if (length > CONSTRUCTOR_LINE_MAX - 10)
        length = CONSTRUCTOR_LINE_MAX - 10;
    const char letters[] = "ENWS";
    std::string word;
    for (int i = 0; i < length; ++i) {
        char c;
        // Draws again while the letter would step straight back over the previous one in the word.
        do
            c = letters[random_integer(0, 4)];
        while (!word.empty() && ((c == 'E' && word.back() == 'W') || (c == 'W' && word.back() == 'E') ||
                                 (c == 'N' && word.back() == 'S') || (c == 'S' && word.back() == 'N')));
        word += c;
    }
    // Going through a std::string leaves out the array's closing zero, which would otherwise count
    // as a fifth letter. The word is turned after each line: EN, NW, WS, SE move by (1,1), (-1,1),
    // (-1,-1), (1,-1), which add up to zero and close the walk.
    for (char letter : std::string(letters)) {
        cons_line("lsys %c %s", letter, word.c_str());
        for (char &c : word)
            c = c == 'E' ? 'N' : c == 'N' ? 'W' : c == 'W' ? 'S' : 'E';
    }
}

void draw_and_reply(const Turtle &t, bool centre)
{
    std::string path = std::string(cons_base) + ".k";
    FILE *f = fopen(path.c_str(), "wb");
    if (!f)
        CONS_FAIL("can't open knot file for output!");
    files_opened = true;
    int components = 0, points = 0;
    write_knot_file(f, t, &components, &points);
    // The close flushes the last data, so it must succeed before the reply names the file to load.
    if (fclose(f) != 0)
        CONS_FAIL("can't open knot file for output!");
    cons_line("silent=t");
    cons_line("load %s", path.c_str());
    cons_line("silent=f");
    if (centre)
        cons_line("centre");
    cons_line("echo \"Total number of beads is %d in %d component%c\"", points, components,
              components > 1 ? 's' : ' ');
}

} // namespace

void turtle_start(Turtle &t, double alpha, double delta)
{
    t = Turtle();
    t.delta = delta;
    set_heading(t, alpha);
    // Component 0 is its own parent, and current must always index an existing component because
    // move draws into it.
    t.components.push_back({{}, 0});
    t.current = 0;
}

std::string turtle_symbol(Turtle &t, unsigned char c)
{
    // Symbols without a meaning count too, so a long text of ignored characters also reaches the
    // limit.
    if (++t.symbols > LSYS_SYMBOL_LIMIT)
        return "size limit exceeded";
    bool draw = !islower(c);
    switch (c) {
    case 'E': case 'e': move(t, 1, 0, 0, draw); break;
    case 'W': case 'w': move(t, -1, 0, 0, draw); break;
    case 'N': case 'n': move(t, 0, 1, 0, draw); break;
    case 'S': case 's': move(t, 0, -1, 0, draw); break;
    case 'U': case 'u': move(t, 0, 0, 1, draw); break;
    case 'D': case 'd': move(t, 0, 0, -1, draw); break;
    case 'F': case 'f': case 'G': case 'g': move(t, t.c, t.s, 0, draw); break;
    // With a positive delta '+' turns clockwise: heading 90 and delta 90 give 0. The compass
    // letters and U and D ignore the heading.
    case '+': set_heading(t, t.alpha - t.delta); break;
    case '-': set_heading(t, t.alpha + t.delta); break;
    case '.': new_component(t); break;
    case '[':
        // Tested before the store, so depth never passes LSYS_STACK_SIZE.
        if (t.depth >= LSYS_STACK_SIZE)
            return "Stack overflow!";
        t.stack[t.depth++] = {t.x, t.y, t.z, t.alpha};
        new_component(t);
        break;
    case ']': {
        if (t.depth == 0)
            return "Stack underflow";
        const Branch &b = t.stack[--t.depth];
        t.x = b.x;
        t.y = b.y;
        t.z = b.z;
        set_heading(t, b.alpha);
        t.current = t.components[t.current].parent;
        break;
    }
    default: break;
    }
    return "";
}

// Takes "-90", "+.5" and "5." but not "1e3". At least one digit is required, so a lone "+", "-" or
// "." can still name a rule's symbol.
bool numeric_word(const char *word)
{
    const char *p = word;
    if (*p == '+' || *p == '-')
        ++p;
    int digits = 0, dots = 0;
    for (; *p; ++p) {
        if (isdigit((unsigned char)*p))
            ++digits;
        else if (*p == '.' && dots == 0)
            ++dots;
        else
            return false;
    }
    return digits > 0;
}

// Numbers fill N, delta and alpha in that order wherever they stand, except directly after a
// rule's symbol, where the word is taken as the replacement. "3 90 F F F-F" gives N = 3, delta =
// 90, axiom F and the rule F to F-F.
std::string parse_words(Definition &d, int count, char **words)
{
    int numbers = 0;
    for (int k = 0; k < count; ++k) {
        const char *w = words[k];
        if (numeric_word(w)) {
            if (numbers == 0)
                d.N = atoi(w);
            else if (numbers == 1)
                d.delta = atof(w);
            else if (numbers == 2)
                d.alpha = atof(w);
            else
                return "Too many numeric arguments.";
            ++numbers;
        } else if (!d.has_axiom) {
            d.axiom = w;
            d.has_axiom = true;
        } else if (k + 1 < count) {
            // Only the first character of the word names the rule, and a later rule for the same
            // symbol replaces the earlier one.
            unsigned char c = (unsigned char)w[0];
            d.rules[c] = words[k + 1];
            d.has_rule[c] = true;
            ++k;
        } else {
            d.axiom = w;
        }
    }
    return "";
}

void read_definition(Definition &d, FILE *f)
{
    char line[LSYS_DEFINITION_LINE_MAX + 1];
    while (fgets(line, sizeof line, f)) {
        size_t len = strlen(line);
        // A line longer than the limit: the rest of it is dropped.
        if (len > 0 && line[len - 1] != '\n') {
            // A last line without a newline comes here as well and simply meets the end of the
            // file.
            int ch;
            while ((ch = fgetc(f)) != EOF && ch != '\n') {
            }
        }
        for (size_t i = 0; line[i]; ++i)
            if (iscntrl((unsigned char)line[i])) {
                line[i] = 0;
                break;
            }
        // The first line is the axiom, even when empty, unless the launch words already gave one;
        // then it is read as a rule.
        if (!d.has_axiom) {
            d.axiom = line;
            d.has_axiom = true;
            continue;
        }
        if (!line[0])
            continue;
        // The character after the symbol is skipped whatever it is, so "F=F+F" and "F F+F" mean
        // the same.
        unsigned char c = (unsigned char)line[0];
        // A line of the symbol alone is an empty rule.
        d.rules[c] = strlen(line) > 2 ? line + 2 : "";
        d.has_rule[c] = true;
    }
}

// Walks the expansion depth first, with one frame for each level of rewriting. Axiom F, rule F to
// F+F and N = 2 read 1 + 3 + 6 = 10 symbols and send 7 to the turtle, F+F+F+F. With N = 0 the
// axiom is drawn as it stands.
std::string expand(const Definition &d, Turtle &t)
{
    if (d.N > LSYS_GENERATIONS_MAX)
        return "size limit exceeded";
    struct Frame {
        const std::string *text;
        size_t next;
        int generations;  // of the symbols in text
    };
    std::vector<Frame> stack;
    stack.push_back({&d.axiom, 0, d.N});
    long steps = 0;
    while (!stack.empty()) {
        // The push_back below can move the frames and leave this reference dangling, so next is
        // advanced and c and n are copied out first.
        Frame &top = stack.back();
        if (top.next == top.text->size()) {
            stack.pop_back();
            continue;
        }
        if (++steps > EXPANSION_STEP_LIMIT)
            return "size limit exceeded";
        unsigned char c = (unsigned char)(*top.text)[top.next++];
        int n = top.generations;
        // A symbol without a rule would pass unchanged through the remaining generations, so it is
        // drawn at once.
        if (n <= 0 || !d.has_rule[c]) {
            std::string error = turtle_symbol(t, c);
            if (!error.empty())
                return error;
        } else {
            stack.push_back({&d.rules[c], 0, n - 1});
        }
    }
    return "";
}

std::string draw_turtle_file(Turtle &t, FILE *f)
{
    int ch;
    // Byte 255 ends the drawing as the end of the file does; keeping ch an int tells the two
    // apart.
    while ((ch = fgetc(f)) != EOF && ch != 255) {
        std::string error = turtle_symbol(t, (unsigned char)ch);
        if (!error.empty())
            return error;
    }
    return "";
}

void write_knot_file(FILE *f, const Turtle &t, int *components, int *points)
{
    fputs("Quorvane 1.0  \f\n", f);
    *components = *points = 0;
    for (const TurtleComponent &c : t.components) {
        size_t n = c.points.size();
        if (n < 2)
            continue;
        // A closed component drops its repeated last point and sets the attribute to 1. The square
        // ENWS has 5 recorded points, of which 4 are written, with a LOCF length of 4 * 12 = 48
        // bytes.
        bool closed = same_point(c.points.front(), c.points.back());
        if (closed)
            --n;
        fputs("comp", f);
        fputs("Attr", f);
        const unsigned char attr[4] = {0, 0, 0, (unsigned char)(closed ? 1 : 0)};
        fwrite(attr, 1, 4, f);
        fputs("LOCF", f);
        write_be32(f, (uint32_t)(n * 12));
        for (size_t i = 0; i < n; ++i) {
            write_float(f, c.points[i].x);
            write_float(f, c.points[i].y);
            write_float(f, c.points[i].z);
        }
        ++*components;
        *points += (int)n;
    }
    fputs("endf", f);
}

// The result stands inside a double-quoted echo, so double quotes become single ones; the stored
// rules keep theirs.
std::string echo_text(const std::string &text)
{
    std::string out = text;
    for (char &c : out)
        if (c == '"')
            c = '\'';
    return cons_safe_text(out.c_str());
}

int lsys_main(int argc, char **argv)
{
    cons_begin(argc, argv);
    cons_set_error_script(error_script);
    files_opened = false;
    cons_header();
    int flags = argc > 3 ? cons_decimal(argv[3]) : 0;
    int caller_version = 0;
    if (!cons_handshake_ok(argc > 4 ? argv[4] : "", LSYS_HANDSHAKE_BASE, LSYS_VERSION, &caller_version))
        CONS_FAIL("L-systems version mismatch (Quorvane %d, L-systems %d)", caller_version, LSYS_VERSION);
    bool verbose = flags & LSYS_FLAG_VERBOSE;
    if (verbose) {
        fprintf(stderr, "flags is %d, call is %d\n", flags, cons_pass);
        cons_write_arguments("Arguments:", "%d: %s\n");
    }
    Turtle turtle;
    // The flags are tested in a fixed order: the turtle file wins over the random run, and both
    // leave the definition unread.
    if (flags & LSYS_FLAG_TURTLE_FILE) {
        const char *name = argc > 5 ? argv[5] : "";
        FILE *f = fopen(name, "rb");
        if (!f)
            CONS_FAIL("Can't open file `%s'", name);
        turtle_start(turtle, LSYS_DEFAULT_ALPHA, LSYS_DEFAULT_DELTA);
        std::string error = draw_turtle_file(turtle, f);
        fclose(f);
        if (!error.empty())
            CONS_FAIL("%s", error.c_str());
        draw_and_reply(turtle, false);
        fflush(stdout);
        return 0;
    }
    if (flags & LSYS_FLAG_RANDOM) {
        random_system(argc > 5 ? cons_decimal(argv[5]) : 0);
        fflush(stdout);
        return 0;
    }
    Definition d;
    // Comes before the definition file because has_axiom decides how that file's first line is
    // read. N, delta and alpha come from the words alone.
    std::string error = parse_words(d, argc - 5 > 0 ? argc - 5 : 0, argv + 5);
    if (!error.empty())
        CONS_FAIL("%s", error.c_str());
    if (flags & LSYS_FLAG_DEFINITION_FILE) {
        std::string path = std::string(cons_base) + ".qvs";
        // The first pass only asks for the rules at that path and for another run; the next pass
        // parses the words anew and reads the file.
        if (cons_pass == 0) {
            cons_line("lsys rules %s", path.c_str());
            cons_run_again();
            fflush(stdout);
            return 1022;
        }
        FILE *f = fopen(path.c_str(), "r");
        if (!f)
            CONS_FAIL("Can't open definition file `%s'", path.c_str());
        files_opened = true;
        read_definition(d, f);
        fclose(f);
    }
    cons_line("echo \"axiom: %s\"", echo_text(d.axiom).c_str());
    cons_line("echo \"N = %d, delta = %f, alpha = %f\"", d.N, d.delta, d.alpha);
    bool first = true;
    for (int c = 0; c < 256; ++c) {
        if (!d.has_rule[c])
            continue;
        if (first)
            cons_line("echo -n \"rules: \"");
        else
            cons_line("echo -n \"       \"");
        first = false;
        cons_line("echo \"%s --> %s\"", echo_text(std::string(1, (char)c)).c_str(), echo_text(d.rules[c]).c_str());
    }
    if (verbose) {
        fprintf(stderr, "axiom: %s    (length %d)\n", d.axiom.c_str(), (int)d.axiom.size());
        fprintf(stderr, "N = %d, delta = %f, alpha = %f\n", d.N, d.delta, d.alpha);
        for (int c = 0; c < 256; ++c)
            if (d.has_rule[c])
                fprintf(stderr, "%c --> %s    (length %d)\n", c, d.rules[c].c_str(), (int)d.rules[c].size());
    }
    turtle_start(turtle, d.alpha, d.delta);
    // The knot file is opened only after the expansion has succeeded, so an error here leaves no
    // partial one.
    error = expand(d, turtle);
    if (!error.empty())
        CONS_FAIL("%s", error.c_str());
    draw_and_reply(turtle, true);
    fflush(stdout);
    return 0;
}

} // namespace lsys
