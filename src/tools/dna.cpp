// The `dna` command (and the old name `bptriad`) and the triad display:
// base-pair triads along the link, base sequences, their text objects and
// speech, and the boxes or fancy bases drawn at the beads.
//
// Atom and base shapes are kept as data and drawn in immediate mode when
// the view is drawn, so the command works without a window.
#include <GL/freeglut.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/common.h"
#include "common/process.h"
#include "common/switches.h"
#include "model/files.h"
#include "model/link.h"
#include "model/vector.h"
#include "tools/tools.h"
#include "tools/upcalls.h"

// Gives each bead of the link a frame (u, v, w) and a base kind in dna_triads, and draws a box or
// a base there. dna_command first sizes the tables with dna_tables_fit, then hands over to
// functions that fill the frames, the kinds and the per-component base_strings. Drawing happens
// later in dna_draw_triads, which reads whatever the tables then hold. For fancy bases a triad's
// kind picks a list of steps in dna_bases, and those steps pick entries of dna_atoms by number, so
// atoms are made first, then bases. Speech and text objects work from base_strings alone.
extern char **environ;

// draw_box doubles these and draws from minus to plus, so x = 0.9 spans -1.8 to 1.8, a width of
// 3.6 before dna_scale is applied.
DnaBox dna_box = {0.9, 0.4, 0.1};
double dna_scale = 5.0 / 17.0;
int dna_fancy = 0;
// The shape stamped on atoms as they are defined; changing it leaves atoms already defined as they
// are. draw_atom knows 1 to 6 and draws a sphere for other values.
int dna_atom_shape = 0;
int dna_voice = 0;
std::vector<DnaAtom> dna_atoms;
// The outer index is a triad's kind: 0 to 3 are A, T, G, C in that order, and higher ones can be
// reached by a digit in a word.
std::vector<std::vector<DnaBaseStep>> dna_bases;

const char *const dna_voice_names[DNA_VOICE_COUNT] = {"Pipe Organ", "Good News", "Bad News", "Cellos", "Bells"};
// The espeak-ng variants that stand for them.
const char *const dna_voice_espeak[DNA_VOICE_COUNT] = {"en+m3", "en+f2", "en+m7", "en+croak", "en+whisper"};

namespace {

// Upper limit for both the number of atoms and the number of bases a command may request.
constexpr int DNA_LIST_MAX = 108;
// Counts characters of the base string looked at, blanks included, not letters spoken.
constexpr int DNA_SING_LETTERS = 108;
constexpr int DNA_BASE_LINE = 101;
// Process ids of speech children not yet waited for; without the wait they would stay behind as
// zombies.
std::vector<pid_t> speaking;

void complain_dna_usage() { complain("!usage: bptriad set INDEX x1 y1 z1 x2 y2 z2"); }

// Children that have finished speaking are collected at the next call.
void reap_speakers()
{
    // waitpid gives 0 while the child still runs. Its id and an error both mean there is nothing
    // left to wait for, so either drops the entry. The index moves on only when an entry is kept,
    // because erase shifts the next one into its place.
    for (size_t i = 0; i < speaking.size();)
        if (waitpid(speaking[i], nullptr, WNOHANG) != 0)
            speaking.erase(speaking.begin() + (long)i);
        else
            ++i;
}

void print_component_string(int c)
{
    const Component &comp = component_table[c];
    // Components of 200 beads or more are passed over silently, to keep the message area readable.
    if (comp.last - comp.first + 1 < 200) {
        std::string line = "#" + std::to_string(c) + ": " + (base_strings[c] ? base_strings[c] : "") + "\n";
        print_message(line.c_str());
    }
}

}  // namespace

// Restores the shape and scale alone; the box, the fancy switch, the voice, the atoms and the
// bases keep their values.
void dna_reset()
{
    dna_atom_shape = 0;
    dna_scale = 5.0 / 17.0;
}

// Carries a frame along each component: a bead's u is made perpendicular to the previous bead's v
// and to its own direction, so the frame follows bends without sudden spins. The extra angle is
// added at each bead after the first and builds up, since the next bead starts from the turned v.
// On a straight strand 36 degrees brings bead first + 10 back to the first bead's orientation.
void dna_twist_triads(double angle_degrees)
{
    dna_tables_fit();
    const double angle = angle_degrees * M_PI / 180.0;
    for (int c = 0; c < component_count; ++c) {
        int f = component_table[c].first, l = component_table[c].last;
        // Stops at the first component that does not fit whole in the table; it and those after it
        // keep their old frames.
        if (l >= dna_triad_capacity)
            break;
        Vector d;
        // The first bead has no predecessor to carry a frame from, so u and v are taken from any
        // frame around its outgoing edge.
        DnaTriad &t0 = dna_triads[f];
        sub_vector(&d, &bead_positions[bead_next[f]], &bead_positions[f]);
        normalize_vector(&t0.w, &d);
        frame_around_vector(&t0.u, &t0.v, &t0.w);
        for (int i = f + 1; i <= l; ++i) {
            Vector t = {0, 0, 0}, u;
            // The last bead uses the edge arriving at it, so the loop does not depend on what
            // follows the end of a strand.
            if (i == l)
                sub_vector(&d, &bead_positions[l], &bead_positions[bead_prev[l]]);
            else
                sub_vector(&d, &bead_positions[bead_next[i]], &bead_positions[i]);
            normalize_vector(&t, &d);
            DnaTriad &tr = dna_triads[i];
            cross_vector(&u, &dna_triads[i - 1].v, &t);
            normalize_vector(&tr.u, &u);
            cross_vector(&tr.v, &t, &tr.u);
            cross_vector(&tr.w, &tr.u, &tr.v);
            if (angle != 0.0) {
                Frame fr = {tr.u, tr.v, tr.w};
                rotate_frame(&fr, angle);
                // w is not copied back, so it stays exactly on the strand's direction.
                tr.u = fr.u, tr.v = fr.v;
            }
        }
    }
    dna_triad_count = bead_count;
    tools_redisplay_view();
}

// Gives all beads the same frame: w along the given direction, or the plain coordinate axes when
// given is 0, in which case x, y and z are not used.
void dna_world_frame(int given, double x, double y, double z)
{
    dna_tables_fit();
    Vector u = x_axis, v = y_axis, w = z_axis;
    if (given) {
        Vector d;
        set_vector(&d, x, y, z);
        normalize_vector(&w, &d);
        frame_around_vector(&u, &v, &w);
    } else {
        print_message_f("u [0] is %f\n", u.x);
    }
    for (int i = 0; i < bead_count && i < dna_triad_capacity; ++i) {
        dna_triads[i].u = u, dna_triads[i].v = v, dna_triads[i].w = w;
    }
    dna_triad_count = bead_count;
    tools_redisplay_view();
}

// Bases for every component: random (with random frames) or from a word
// taken cyclically over all beads.
void dna_make_bases(const char *word)
{
    dna_tables_fit();
    // The word as kind digits: letters in either case become their place in ATGC, other characters
    // pass through, so digits may be typed directly. "gat" becomes "201", and five beads then read
    // GATGA.
    std::string digits;
    if (word) {
        // An empty word must stop here, since the length of digits is the divisor further down.
        if (!*word) {
            complain("!specify a word");
            return;
        }
        for (const char *p = word; *p; ++p) {
            char ch = (char)toupper((unsigned char)*p);
            const char *at = strchr("ATGC", ch);
            digits += ch && at ? (char)('0' + (at - "ATGC")) : *p;
        }
    }
    // Runs on across components, so the word is not restarted: with "gat" and a first component of
    // four beads, the second begins at 4 % 3 = 1, the letter A.
    int counted = 0;
    for (int c = 0; c < component_count && c < base_string_capacity; ++c) {
        std::string letters;
        for (int i = component_table[c].first; i <= component_table[c].last && i < dna_triad_capacity; ++i) {
            DnaTriad &t = dna_triads[i];
            int kind;
            if (!word) {
                kind = rand_integer(0, 4);
                // New frames come with random bases; a word changes the kinds and leaves the
                // frames alone.
                random_frame(&t.u, &t.v, &t.w);
            } else {
                // May fall outside 0 to 3. A '7' gives kind 7, shown as a blank letter but still
                // drawn if base 7 exists; draw_base ignores kinds it has no entry for.
                kind = digits[(size_t)counted % digits.size()] - '0';
            }
            ++counted;
            t.kind = kind;
            // Characters that name no base kind give a blank letter.
            letters += kind >= 0 && kind <= 3 ? "ATGC"[kind] : ' ';
        }
        set_base_string(c, letters);
        print_component_string(c);
    }
    dna_triad_count = bead_count;
    base_string_count = component_count;
    tools_redisplay_view();
}

// With a null, prints the triad and does not look at b. Otherwise builds a right-handed frame with
// u along a and v in the plane of a and b, on b's side: a = (2,0,0), b = (1,1,0) give u = (1,0,0),
// w = (0,0,1), v = (0,1,0). Returns 0 when refused, leaving the triad unchanged.
int dna_set_triad(int index, const double *a, const double *b)
{
    if (index < 0 || index >= dna_triad_count || index >= dna_triad_capacity) {
        complain_d("!absurd value of %d for index", index);
        return 0;
    }
    DnaTriad &t = dna_triads[index];
    if (!a) {
        // The vector print form brings its own parentheses.
        print_message("u = ");
        print_vector(&t.u);
        print_message(", v = ");
        print_vector(&t.v);
        print_message(", w = ");
        print_vector(&t.w);
        print_message("\n");
        return 1;
    }
    // Has to come before anything is stored: for parallel or null vectors the cross product below
    // is zero and gives no direction for w.
    if (parallel_vector_coords(a[0], a[1], a[2], b[0], b[1], b[2])) {
        complain("!vectors are either (anti-)parallel or one is null!");
        return 0;
    }
    Vector va, vb, w;
    set_vector(&va, a[0], a[1], a[2]);
    set_vector(&vb, b[0], b[1], b[2]);
    normalize_vector(&t.u, &va);
    cross_vector(&w, &t.u, &vb);
    normalize_vector(&t.w, &w);
    cross_vector(&t.v, &t.w, &t.u);
    tools_redisplay_view();
    return 1;
}

// Builds the argument list without starting anything; an empty list means component n has no
// string. A voice that is one of the display names is translated, and any other text goes to
// espeak-ng as it stands.
std::vector<std::string> dna_speech_vector(int n, const char *voice)
{
    std::vector<std::string> argv;
    if (!base_strings || n < 0 || n >= base_string_capacity || !base_strings[n])
        return argv;
    std::string espeak_voice = voice;
    for (int i = 0; i < DNA_VOICE_COUNT; ++i)
        if (strcmp(voice, dna_voice_names[i]) == 0)
            espeak_voice = dna_voice_espeak[i];
    std::string text;
    // Letters are parted by spaces so that they are spoken one by one: "ATG" becomes "A T G".
    // Blanks left by unknown kinds are skipped.
    for (int i = 0; base_strings[n][i] && i < DNA_SING_LETTERS; ++i) {
        char ch = base_strings[n][i];
        if (ch >= 'A' && ch <= 'Z') {
            if (!text.empty())
                text += ' ';
            text += ch;
        }
    }
    argv = {"espeak-ng", "-v", espeak_voice, text};
    return argv;
}

void dna_sing(int n, const char *voice)
{
    std::vector<std::string> words = dna_speech_vector(n, voice);
    if (words.empty() || outside_programs_refused())
        return;
    std::string shown;
    std::vector<char *> argv;
    for (std::string &w : words) {
        // The quotes are for the echoed line only; the child gets its arguments directly, with no
        // shell to split them.
        shown += (shown.empty() ? "" : " ") + (w.find(' ') != std::string::npos ? "\"" + w + "\"" : w);
        // Points into the strings of words, which must stay alive and unchanged until the spawn is
        // done.
        argv.push_back(w.data());
    }
    argv.push_back(nullptr);
    reap_speakers();
    // The child shares this stdout, so text still buffered has to go out before it can write its
    // own.
    fflush(stdout);
    process_starting("espeak-ng");
    pid_t pid;
    // Looks the program up in PATH and does not wait for it, so speech goes on while the program
    // runs. The pid is valid only when 0 is returned.
    if (posix_spawnp(&pid, "espeak-ng", nullptr, nullptr, argv.data(), environ) == 0)
        speaking.push_back(pid);
    else
        complain("!could not start espeak-ng");
    std::string line = "\n\n>>>" + shown + "<<<\n\n";
    fputs(line.c_str(), stdout);
    fflush(stdout);
}

void dna_text_objects()
{
    if (!base_strings)
        return;
    execute_command_text("<bp-txt.qvs");
    for (int c = 0; c < component_count && c < base_string_capacity; ++c) {
        // Strings of 156 characters or more get no text object. The label carries c itself, so a
        // skipped component does not renumber the rest.
        if (!base_strings[c] || strlen(base_strings[c]) >= 156)
            continue;
        std::string line = "txt 10 a \"" + std::to_string(c) + ": " + base_strings[c] + "\"";
        execute_command_text(line.c_str());
    }
    execute_command_text("txt pop");
}

// One line of a base file; 0 for a character that is no command.
static void base_file_line(std::vector<DnaBaseStep> &steps, const char *line)
{
    // Starts zeroed, so numbers left off the end of a line count as 0: "a 2" puts atom 2 at the
    // origin.
    DnaBaseStep s{};
    s.op = line[0];
    switch (line[0]) {
    case 'a':
        if (sscanf(line + 1, "%d %lf %lf %lf", &s.atom, &s.x, &s.y, &s.z) >= 1)
            steps.push_back(s);
        return;
    case 'r':
        if (sscanf(line + 1, "%lf %lf %lf %lf", &s.angle, &s.x, &s.y, &s.z) >= 1)
            steps.push_back(s);
        return;
    case 's':
        // The scale factor is kept in the angle field, where draw_base looks for it.
        if (sscanf(line + 1, "%lf", &s.angle) == 1)
            steps.push_back(s);
        return;
    case 't':
        if (sscanf(line + 1, "%lf %lf %lf", &s.x, &s.y, &s.z) >= 1)
            steps.push_back(s);
        return;
    case 'P':
    case 'p':
        steps.push_back(s);
        return;
    case '\n':
    case ' ':
    case '%':
    case '\0':
        return;
    default:
        // Ends without adding a step, so an unknown letter costs its own line and reading goes on.
        snprintf(message_buffer, sizeof message_buffer, "!unrecognized command `%c'", line[0]);
        complain(message_buffer);
    }
}

// Appends to steps and does not clear them; bad lines are reported but do not change the result,
// which is 1.
int dna_read_base_file(std::vector<DnaBaseStep> &steps, FILE *stream)
{
    // Room for 101 characters, the newline and the terminator.
    char line[DNA_BASE_LINE + 2];
    while (fgets(line, sizeof line, stream)) {
        size_t len = strlen(line);
        // The rest of a longer line is dropped.
        if (len > 0 && line[len - 1] != '\n') {
            int ch;
            while ((ch = fgetc(stream)) != EOF && ch != '\n') {
            }
        }
        base_file_line(steps, line);
    }
    return 1;
}

// With a number alone, sets how many bases there are; with an index and a file name, fills one of
// them.
static void dna_base_command(CommandArgs &args)
{
    const int n = args.nargs;
    if (n == 2 && is_number_kind(args.kinds[1])) {
        int count = args.ints[1];
        if (count < 1 || count > DNA_LIST_MAX) {
            complain_d("!detestable number (%d) of bases requested", count);
            return;
        }
        // Discards the steps of all earlier bases, even when the count stays the same.
        dna_bases.assign((size_t)count, {});
        return;
    }
    if (n == 3 && is_number_kind(args.kinds[1])) {
        int index = args.ints[1];
        if (index < 0 || index >= (int)dna_bases.size()) {
            complain_d("!foolishly specified value (%d) for label", index);
            return;
        }
        if (dna_atoms.empty()) {
            complain("!must have some atoms first!");
            return;
        }
        std::vector<DnaBaseStep> steps;
        const char *file = args.words[3];
        // A dash takes the link itself as the base: one atom at each bead, with the component's
        // number as atom number, so each component can have its own atom.
        if (strcmp(file, "-") == 0) {
            for (int c = 0; c < component_count; ++c)
                for (int i = component_table[c].first; i <= component_table[c].last; ++i) {
                    const Vector &p = bead_positions[i];
                    steps.push_back({'a', c, 0.0, p.x, p.y, p.z});
                }
        } else {
            FILE *stream = nullptr;
            if (!open_file_searched(file, "r", &stream) || !stream)
                return;
            dna_read_base_file(steps, stream);
            fclose(stream);
        }
        // Replaces the base only once reading is over, so a file that cannot be opened leaves the
        // old one in place.
        dna_bases[(size_t)index] = steps;
        return;
    }
    complain("!odius usage");
}

static void dna_atom_command(CommandArgs &args)
{
    const int n = args.nargs;
    // Tested ahead of the numeric forms; without a number it just reports the current shape.
    if (n >= 2 && match_prefix(args.words[2], "shape")) {
        if (n >= 3)
            dna_atom_shape = round_to_int(args.reals[2]);
        print_message_d("using shape %d\n", dna_atom_shape);
        return;
    }
    if (n == 2 && is_number_kind(args.kinds[1])) {
        int count = args.ints[1];
        if (count < 1 || count > DNA_LIST_MAX) {
            complain_d("!absurd number (%d) of atoms requested", count);
            return;
        }
        // Starts afresh: atoms defined before are lost, and the new entries wait to be defined one
        // by one.
        dna_atoms.assign((size_t)count, {});
        return;
    }
    if (n == 6) {
        int index = args.ints[1];
        if (index < 0 || index >= (int)dna_atoms.size()) {
            complain_d("!foolishly specified value (%d) for label", index);
            return;
        }
        dna_atoms[(size_t)index] = {1, dna_atom_shape, args.reals[2], args.reals[3], args.reals[4], args.reals[5]};
        return;
    }
    print_message("ridiculous usage of this command\n");
}

int dna_command(CommandArgs &args)
{
    // words counts from the command name, but kinds, ints and reals count from the option, so
    // words[k + 1] goes with reals[k]. In "dna scale 0.5" nargs is 2, words[2] is "0.5" and
    // reals[1] is 0.5. The options are tried in order and the first match wins, so the order of
    // the branches decides what a short form means.
    const int n = args.nargs;
    dna_tables_fit();
    const char *w = n >= 1 ? args.words[1] : "";
    // True when arguments from to from + count - 1 were all given and are all numbers; checking
    // against n first keeps leftover kinds from being read.
    auto numbers = [&](int from, int count) {
        for (int k = from; k < from + count; ++k)
            if (k >= n || !is_number_kind(args.kinds[k]))
                return false;
        return true;
    };
    if (n == 0) {
        complain_s("!unknown option `%s'", "");
    } else if (match_prefix(w, "dimensions")) {
        if (n == 4 && numbers(1, 3))
            dna_box = {args.reals[1], args.reals[2], args.reals[3]};
        snprintf(message_buffer, sizeof message_buffer, "dimensions are (%f, %f, %f)\n", dna_box.x, dna_box.y,
                 dna_box.z);
        print_message(message_buffer);
    } else if (match_prefix(w, "atom")) {
        dna_atom_command(args);
    } else if (match_prefix(w, "base")) {
        dna_base_command(args);
    } else if (match_prefix(w, "randomize")) {
        dna_make_bases(nullptr);
    } else if (match_prefix(w, "world")) {
        // Anything but exactly three numbers falls back to the coordinate axes.
        bool given = n == 4 && numbers(1, 3);
        dna_world_frame(given, args.reals[1], args.reals[2], args.reals[3]);
    } else if (match_prefix(w, "set")) {
        if (n == 2 && numbers(1, 1)) {
            dna_set_triad(args.ints[1], nullptr, nullptr);
        } else if (n == 8 && numbers(1, 7)) {
            double a[3] = {args.reals[2], args.reals[3], args.reals[4]};
            double b[3] = {args.reals[5], args.reals[6], args.reals[7]};
            dna_set_triad(args.ints[1], a, b);
        } else {
            complain_dna_usage();
        }
    } else if (match_prefix(w, "scale")) {
        if (n >= 2 && numbers(1, 1)) {
            dna_scale = args.reals[1];
            tools_redisplay_view();
        }
        print_message_f("scale is %f\n", dna_scale);
    } else if (match_prefix(w, "standard") || match_prefix(w, "twist")) {
        dna_twist_triads(n >= 2 && numbers(1, 1) ? args.reals[1] : 0.0);
    } else if (match_prefix(w, "txt")) {
        dna_text_objects();
    } else if (match_prefix(w, "sing")) {
        if (!base_strings)
            return 1;
        int which = n >= 2 ? args.ints[1] : 0;
        dna_sing(which, n >= 3 ? args.words[3] : dna_voice_names[dna_voice]);
    } else if (match_prefix(w, "voice")) {
        int v = args.ints[1];
        // Clamped so that it can index the voice tables: -3 gives 0, and a number past the end
        // gives the last voice.
        dna_voice = v < 0 ? 0 : v > DNA_VOICE_COUNT - 1 ? DNA_VOICE_COUNT - 1 : v;
        print_message_s("voice set to %s\n", dna_voice_names[dna_voice]);
    } else if (match_prefix(w, "draw")) {
        if (n >= 2 && match_prefix(args.words[2], "fancy"))
            dna_fancy = 1;
        else if (n >= 2 && match_prefix(args.words[2], "toggle"))
            dna_fancy = !dna_fancy;
        else
            dna_fancy = 0;
        tools_redisplay_view();
    } else if (match_prefix(w, "sequence")) {
        // A missing word is passed as an empty string, not as null: null would ask for random
        // bases, while the empty string brings the complaint.
        dna_make_bases(n >= 2 ? args.words[2] : "");
    } else {
        complain_s("!unknown option `%s'", w);
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------

static void draw_atom(const DnaAtom &a)
{
    // Skips entries that were allocated but never defined.
    if (!a.made)
        return;
    glColor3d(a.r, a.g, a.b);
    double s = a.size;
    switch (a.shape) {
    case 1:
        // GLUT draws this solid at a fixed size, so the atom's size goes in through the matrix,
        // inside a push and pop so that it does not reach later steps.
        glPushMatrix(), glScaled(s, s, s), glutSolidTetrahedron(), glPopMatrix();
        break;
    case 2:
        glutSolidCube(s);
        break;
    case 3:
        glPushMatrix(), glScaled(s, s, s), glutSolidOctahedron(), glPopMatrix();
        break;
    case 4:
        glPushMatrix(), glScaled(s, s, s), glutSolidDodecahedron(), glPopMatrix();
        break;
    case 5:
        glPushMatrix(), glScaled(s, s, s), glutSolidIcosahedron(), glPopMatrix();
        break;
    case 6:
        // GLUT's teapot is wound clockwise, the reverse of the other solids; the front face is
        // switched for it and put back at once.
        glFrontFace(GL_CW);
        glutSolidTeapot(s);
        glFrontFace(GL_CCW);
        break;
    default:
        glutSolidSphere(s, 22, 22);
    }
}

// Replays the base's steps in file order on the current matrix. Rotations, scalings and
// translations add up and affect all later steps, until a 'p' returns to the matrix saved by the
// matching 'P'.
static void draw_base(int kind)
{
    if (kind < 0 || kind >= (int)dna_bases.size())
        return;
    int depth = 0;
    for (const DnaBaseStep &s : dna_bases[(size_t)kind]) {
        switch (s.op) {
        case 'a':
            if (s.atom >= 0 && s.atom < (int)dna_atoms.size()) {
                // An atom's own offset is undone after it, so atoms do not push each other along.
                glPushMatrix();
                glTranslated(s.x, s.y, s.z);
                draw_atom(dna_atoms[(size_t)s.atom]);
                glPopMatrix();
            }
            break;
        case 'r':
            glRotated(s.angle, s.x, s.y, s.z);
            break;
        case 's':
            glScaled(s.angle, s.angle, s.angle);
            break;
        case 't':
            glTranslated(s.x, s.y, s.z);
            break;
        case 'P':
            // OpenGL promises at least 32 modelview entries; stopping at 24 leaves room for the
            // caller's matrices and for those pushed around each atom.
            if (depth < 24)
                glPushMatrix(), ++depth;
            break;
        case 'p':
            // A 'p' with nothing saved is ignored, otherwise it would pop the caller's matrix.
            if (depth > 0)
                glPopMatrix(), --depth;
            break;
        }
    }
    // Pops what the steps left open, so the stack is as deep as on entry.
    while (depth-- > 0)
        glPopMatrix();
}

static void draw_box()
{
    const double X = 2 * dna_box.x, Y = 2 * dna_box.y, Z = 2 * dna_box.z;
    glBegin(GL_QUADS);
    // Each pass draws one face of each opposite pair, so two passes give all six.
    for (int sign = -1; sign <= 1; sign += 2) {
        glNormal3d(0, 0, sign);
        glVertex3d(-X, -Y, sign * Z), glVertex3d(X, -Y, sign * Z), glVertex3d(X, Y, sign * Z), glVertex3d(-X, Y, sign * Z);
        glNormal3d(sign, 0, 0);
        glVertex3d(sign * X, -Y, -Z), glVertex3d(sign * X, Y, -Z), glVertex3d(sign * X, Y, Z), glVertex3d(sign * X, -Y, Z);
        glNormal3d(0, sign, 0);
        glVertex3d(-X, sign * Y, -Z), glVertex3d(-X, sign * Y, Z), glVertex3d(X, sign * Y, Z), glVertex3d(X, sign * Y, -Z);
    }
    glEnd();
}

static void draw_axes_cross()
{
    // The lines carry no normals, so they are drawn unlit in plain red, green and blue for u, v
    // and w. Lighting is left on for the box that follows.
    glDisable(GL_LIGHTING);
    glBegin(GL_LINES);
    glColor3d(1, 0, 0), glVertex3d(0, 0, 0), glVertex3d(1, 0, 0);
    glColor3d(0, 1, 0), glVertex3d(0, 0, 0), glVertex3d(0, 1, 0);
    glColor3d(0, 0, 1), glVertex3d(0, 0, 0), glVertex3d(0, 0, 1);
    glEnd();
    glEnable(GL_LIGHTING);
}

// The material slot of the fancy bases (the object material, `m`).
constexpr int DNA_FANCY_MATERIAL = 3;

void dna_draw_triads()
{
    if (!dna_triads)
        return;
    if (dna_fancy) {
        // The bases' atoms take their colours through the colour material,
        // the rest of their look from the object material.
        glEnable(GL_COLOR_MATERIAL);
        TOOLS_UPCALL(use_material, DNA_FANCY_MATERIAL);
    }
    // The link may have lost beads since the triads were made, so the count is checked against the
    // present beads and the table size as well.
    for (int i = 0; i < dna_triad_count && i < bead_count && i < dna_triad_capacity; ++i) {
        const DnaTriad &t = dna_triads[i];
        const Vector &p = bead_positions[i];
        // Column by column, as OpenGL expects: u, v, w, then the bead's position. Local (0,0,1)
        // lands at p + w.
        GLdouble m[16] = {t.u.x, t.u.y, t.u.z, 0, t.v.x, t.v.y, t.v.z, 0, t.w.x, t.w.y, t.w.z, 0, p.x, p.y, p.z, 1};
        glPushMatrix();
        glMultMatrixd(m);
        if (dna_fancy) {
            glScaled(dna_scale, dna_scale, dna_scale);
            draw_base(t.kind);
        } else {
            // Drawn before the scaling, so the axes keep length 1 whatever dna_scale is.
            draw_axes_cross();
            glScaled(dna_scale, dna_scale, dna_scale);
            draw_box();
        }
        glPopMatrix();
    }
    if (dna_fancy)
        glDisable(GL_COLOR_MATERIAL);
}
