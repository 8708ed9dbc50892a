// Dowker-Thistlethwaite and extended Gauss codes (conventions in
// dt_codes.h).
//
// One computation walks the passages twice: once to number them, once to
// write them.  Both walks follow each edge's sorted crossing list, so the
// work past compute_crossings is linear in the passages.
#include "physics/dt_codes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/files.h"
#include "model/link.h"
#include "physics/crossings.h"
#include "physics/data_file.h"
#include "physics/upcalls.h"

// Turns the crossings of the present projection into a DT or Gauss code and sends the text to the
// console, a named file, the open code files, a caller's buffer and data field 'd'.
// compute_crossing_code is the one route: it has the crossings computed, numbers them, has them
// labelled, writes the code and frees the crossings. The get_dt_code functions and both commands
// reach it with different arguments and share the settings and tallies below. dowker_action serves
// `gauss` too, so dt_code_mode decides how a code looks and which code files open. A set of code
// files gathers the codes of many computations until it is closed.
uint8_t dt_code_mode = 1;
uint8_t lktwwr_mode = 0;
int32_t dt_convention = 1;
// Compared once the crossings are computed: a knot with more is refused, while one with exactly
// this many still gets its code.
int32_t max_code_crossings = DT_NO_CROSSING_LIMIT;
int32_t write_unknot_code = 0;
// Silences the code's console text only; the files, the buffer and the data field still receive
// the code.
uint8_t code_quiet = 0;
uint8_t code_record_suppressed = 0;
// open_code_files zeroes this and codes_written, while codes_bad_parity is zeroed when
// close_code_files closes a set.
int codes_computed = 0;
int codes_written = 0;
int codes_bad_parity = 0;
// Set anew by each write_code, so it describes the projection last coded.
int bridge_count = 0;

// The code files between `open` and `close`: three in DT mode, only
// dowker_file in Gauss mode (the mode they were opened in decides how they
// are reported).  Each is the stream of its OutputFile, which replaces the
// named file only when the set is closed with every write done.
static OutputFile code_outputs[3];
// This pointer being non-null is what counts as code files being open, in either mode; the other
// two stay null in Gauss mode.
static FILE *dowker_file = nullptr;
static FILE *crossings_file = nullptr;
static FILE *orient_file = nullptr;
static bool code_files_gauss = false;
static char code_file_names[3][WORD_SLOT + 16];

// The 16 extra bytes leave room for the longest prefix, "crossings_" (10), the suffix ".txt" (4)
// and the ending zero.
constexpr int CODE_FILE_NAME_SIZE = WORD_SLOT + 16;

bool code_files_open()
{
    return dowker_file != nullptr;
}

// ---------------------------------------------------------------------------
// Output sinks of one computation
// ---------------------------------------------------------------------------

struct CodeSinks {
    bool listing_passages;       // every passage with its crossing line
    std::string file_text;       // the command line's file, written at the end
    bool have_file;
    char *code_buffer;
    // Length of the text in code_buffer so far, kept so that appending need not search for its
    // end.
    size_t code_length;
    bool record;                 // the data file's field 'd'
    // The code files take the code: they are open, and the line is not a
    // loaded file's (whose codes go into none of the user's files nor
    // count in their tallies).
    bool to_code_files;
    // Whether this computation counts in the tallies: with no code files open it does, with them
    // open only when its code goes into them.
    bool tallied;
};

static void append_to_buffer(CodeSinks &s, const char *text)
{
    if (!s.code_buffer)
        return;
    size_t n = strlen(text);
    // A piece that does not fit together with its ending zero is left out whole, so the buffer
    // stays a terminated string and no number is cut in half.
    if (s.code_length + n + 1 > (size_t)DT_CODE_BUFFER_SIZE)
        return;
    memcpy(s.code_buffer + s.code_length, text, n + 1);
    s.code_length += n;
}

static void to_console(const char *text)
{
    if (!code_quiet)
        print_message(text);
}

// The separator and the passage texts go to every sink of the code.
static void emit_code_text(CodeSinks &s, const char *text)
{
    if (s.have_file)
        s.file_text += text;
    if (s.to_code_files)
        fputs(text, dowker_file);
    to_console(text);
    append_to_buffer(s, text);
    // The field is filled piece by piece, after the "!" that compute_crossing_code sends first.
    if (s.record)
        record_data_string('d', text);
}

// ---------------------------------------------------------------------------
// The file named on the command line
// ---------------------------------------------------------------------------

// The file is opened before the computation, so that a name that cannot
// be written ends the command, and its text is written only when a code
// was produced: a refused computation leaves no file (nor a header without
// crossings).  A file that will hold a password is for its owner only.
static bool open_command_line_file(OutputFile &f, const char *name, bool private_mode)
{
    return open_output_searched(name, "w", f, private_mode ? OUTPUT_PRIVATE : OUTPUT_FOLLOW_LINKS) != 0;
}

// Also called when no file was named, so output_abandon has to accept an OutputFile that was never
// opened.
static void discard_command_line_file(OutputFile &f)
{
    output_abandon(f);
}

// ---------------------------------------------------------------------------
// Numbering and walking the passages
// ---------------------------------------------------------------------------

// Calls f(crossing, edge, over) for every passage in walk order, and
// start(c) before the passages of each component.
template <typename Start, typename Passage>
static void walk_passages(Start start, Passage f)
{
    // Each crossing comes up twice, from its under edge and from its over edge, because it hangs
    // in the lists of both; crossing_next_on follows the link belonging to the edge being walked.
    for (int c = 0; c < component_count; ++c) {
        start(c);
        const Component &k = component_table[c];
        int end = component_end_bead(c);
        // An open component of a single bead has no edge to walk. start has been called for it all
        // the same, so its separator still appears in the code.
        if (!k.closed && k.first == k.last)
            continue;
        for (int e = k.first; e <= end; ++e)
            for (Crossing *x = crossing_list.edge_crossings[e]; x; x = crossing_next_on(x, e))
                f(x, e, x->over_edge == e);
    }
}

static void number_passages()
{
    int label = 0, number = 0;
    for (Crossing *x = crossing_list.head; x; x = x->next)
        x->under_label = x->over_label = x->number = 0;
    walk_passages([](int) {},
                  [&](Crossing *x, int, bool over) {
                      // Labels run on from 1 through all components, and under passages get
                      // negative ones. For a trefoil whose walk begins on an over passage the
                      // three crossings get the labels 1 and -4, -2 and 5, 3 and -6, while number
                      // counts them 1, 2, 3 in order of first meeting.
                      ++label;
                      if (over)
                          x->over_label = label;
                      else
                          x->under_label = -label;
                      if (x->number == 0)
                          x->number = ++number;
                  });
}

// On one closed curve an even number of passages lies between the two visits to a crossing, so one
// label is odd, the other even and their sum odd, as in 1 + 4 = 5. With an even sum, DT output,
// which prints every second passage, would no longer name each crossing once.
static bool parity_is_good()
{
    for (Crossing *x = crossing_list.head; x; x = x->next)
        if ((abs(x->under_label) + abs(x->over_label)) % 2 == 0)
            return false;
    return true;
}

// A crossing between components is near when the under edge's position in
// its component lies within LKTWWR_NEAR_HALF_WINDOW positions (cyclically,
// modulo the bead count of component 0) of the over edge's position.
static bool crossing_is_near(const Crossing *x)
{
    int cu = component_of_bead(x->under_edge), co = component_of_bead(x->over_edge);
    int a = x->over_edge - component_table[co].first;
    int b = x->under_edge - component_table[cu].first;
    int n = component_table[0].last - component_table[0].first + 1;
    // C++ gives the remainder the sign of its left operand, hence the second step: with n = 10, -1
    // becomes 9. Over position 1 and under position 9 are therefore 2 apart across the end, not 8.
    auto mod_n = [n](int v) { return ((v % n) + n) % n; };
    for (int d = -LKTWWR_NEAR_HALF_WINDOW; d <= LKTWWR_NEAR_HALF_WINDOW; ++d)
        if (mod_n(a + d) == mod_n(b))
            return true;
    return false;
}

static void label_crossings()
{
    // The pointer itself may be null, which counts as labels off. Leaving before the group is
    // entered keeps the calls with 1 and 0 paired.
    if (!physics_upcalls.crossing_labels_on || !*physics_upcalls.crossing_labels_on)
        return;
    physics_upcalls.txt_enter_xing_group(1);
    // The split looks only at crossings between different components and adds each sign to tw2
    // when near, else to wr2, so lk2 = tw2 + wr2. Two near crossings of sign +1 and a far one of
    // -1 give 2, -1 and 1; the sums are passed on without halving.
    bool split = !dt_code_mode && lktwwr_mode;
    int lk2 = 0, tw2 = 0, wr2 = 0;
    for (Crossing *x = crossing_list.head; x; x = x->next) {
        int a, b;
        if (split) {
            if (component_of_bead(x->under_edge) == component_of_bead(x->over_edge))
                continue;
            bool near = crossing_is_near(x);
            (near ? tw2 : wr2) += x->sign;
            lk2 += x->sign;
            a = b = near ? 1 : 0;
        } else if (dt_code_mode) {
            a = x->under_label, b = x->over_label;
        } else {
            a = b = x->number;
        }
        // Each crossing gets two labels half a turn apart, on opposite sides. They differ only in
        // DT mode, where each passage has its own label.
        physics_upcalls.txt_label_crossing(x->sign, a, x->x, x->y, x->label_angle);
        physics_upcalls.txt_label_crossing(x->sign, b, x->x, x->y, x->label_angle + M_PI);
    }
    if (split)
        physics_upcalls.txt_show_lk_tw_wr(lk2, tw2, wr2);
    physics_upcalls.txt_enter_xing_group(0);
}

// A listing calls this for each passage, so the line of a crossing appears twice, the same both
// times.
static void passage_line(char *line, size_t size, const Crossing *x)
{
    snprintf(line, size, " %d  %d %d  %f %f  %f %f %f  %f\n", x->sign, x->under_edge, x->over_edge, x->t_under,
             x->t_over, x->x, x->y, x->mean_z, x->label_angle);
}

// The second walk, which reads the labels left by number_passages. The trefoil that begins on an
// over passage gives "-4 -6 -2 " under the positive convention; in Gauss mode, with positive
// signs, it gives "a1+b2+a3+b1+a2+b3+".
static void write_code(CodeSinks &s, char *summary_buffer)
{
    bridge_count = 0;
    // A knot without crossings has an empty Gauss code and would leave a blank line in the code
    // file; with write_unknot_code set this fixed text fills it. The newline comes from
    // compute_crossing_code.
    if (!dt_code_mode && component_count == 1 && crossing_list.crossing_count == 0 && s.to_code_files &&
        write_unknot_code) {
        fputs("a1+b1+", dowker_file);
        return;
    }
    int position = 0, previous = 0, first = 0, passages = 0;
    walk_passages(
        [&](int c) {
            // Only the position starts again with each component; the labels and the bridge count
            // run on.
            position = 0;
            if (c > 0)
                emit_code_text(s, "|");
        },
        [&](Crossing *x, int, bool over) {
            // An over passage yields the crossing's under label, which is negative, so the sign of
            // value tells over (minus) from under (plus). Each change from minus to plus ends a
            // run of over passages, one bridge. The trefoil's values -4, 5, -6, 1, -2, 3 change
            // that way three times, giving bridge number 3.
            int value = over ? x->under_label : x->over_label;
            if (passages == 0)
                first = value;
            else if (previous < 0 && value > 0)
                ++bridge_count;
            previous = value;
            ++passages;
            // For a single component with good parity, every second passage meets each crossing
            // exactly once, which is all a DT code needs. Gauss codes and listings show both
            // passages.
            bool output = !dt_code_mode || s.listing_passages || position % 2 == 0;
            ++position;
            if (!output)
                return;
            char text[32];
            if (dt_code_mode)
                snprintf(text, sizeof text, "%d ", dt_convention * value);
            else
                snprintf(text, sizeof text, "%c%d%c", over ? 'a' : 'b', x->number, x->sign > 0 ? '+' : '-');
            emit_code_text(s, text);
            // One sign goes out for each printed entry, which keeps this file in step with the
            // code file.
            if (s.to_code_files && orient_file)
                fprintf(orient_file, "%d ", x->sign);
            if (s.listing_passages) {
                // Room for six reals printed in full, however large.
                char line[6 * 320 + 64];
                passage_line(line, sizeof line, x);
                if (s.have_file)
                    s.file_text += line;
                to_console(line);
            }
        });
    to_console("\n");
    // Counts an over run still open at the end. If the walk also began with an over passage, that
    // run continues into the first one, which was counted where it ended.
    if (passages > 0 && first > 0 && previous < 0)
        ++bridge_count;
    if (!code_quiet) {
        snprintf(message_buffer, sizeof message_buffer, "Crossing number is %d   Bridge number is %d   (%s-projection)\n",
                 crossing_list.crossing_count, bridge_count, xing_projection_names[xing_projection.index]);
        print_message(message_buffer);
    }
    if (s.tallied)
        ++codes_written;
    if (summary_buffer) {
        int n = crossing_list.crossing_count;
        snprintf(summary_buffer, DT_CODE_BUFFER_SIZE, "%d crossing%c   writhe %d", n, n == 1 ? ' ' : 's',
                 crossing_writhe);
    }
}

// Returns 1 when a code was made. It returns 0 when the knot is refused, the named file cannot be
// opened, the crossings exceed the maximum, the parity is bad, or there are too many crossings for
// a caller's buffer.
int compute_crossing_code(CodeListing listing, const char *file, char *code_buffer, char *summary_buffer)
{
    if (code_buffer)
        code_buffer[0] = '\0';
    if (!check_knot_for_crossings())
        return 0;
    bool to_file = listing == CODE_LISTING_FILE || listing == CODE_LISTING_INFO || listing == CODE_LISTING_CROSSINGS;
    CodeSinks s{};
    s.listing_passages = listing == CODE_LISTING_CONSOLE || listing == CODE_LISTING_INFO ||
                         listing == CODE_LISTING_CROSSINGS;
    s.have_file = to_file;
    s.code_buffer = code_buffer;
    s.to_code_files = code_files_open() && !line_confined();
    s.tallied = s.to_code_files || !code_files_open();
    char *password = physics_upcalls.entangling_password ? *physics_upcalls.entangling_password : nullptr;
    OutputFile out;
    if (to_file) {
        bool private_mode = listing == CODE_LISTING_CROSSINGS && password;
        if (!open_command_line_file(out, file, private_mode))
            return 0;
    }
    // Only DT files get this header: the sizes, then for CODE_LISTING_CROSSINGS a line with the
    // password, or "a" when there is none. The line with the crossing count follows once that is
    // known.
    if (to_file && dt_code_mode) {
        char line[64];
        snprintf(line, sizeof line, "%d %d\n", bead_count, component_count);
        s.file_text += line;
        if (listing == CODE_LISTING_CROSSINGS) {
            s.file_text += password ? password : "a";
            s.file_text += "\n";
        }
    }

    // The crossing list is held from here on, so each return below frees it first.
    int n = compute_crossings();
    if (s.tallied)
        ++codes_computed;
    if (n > max_code_crossings) {
        snprintf(message_buffer, sizeof message_buffer, "!number of crossings (%d) exceeds maximum allowed (%d)", n,
                 max_code_crossings);
        complain(message_buffer);
        free_crossings();
        discard_command_line_file(out);
        return 0;
    }
    // Only a caller's buffer brings in this second limit, and reaching it is already too many. The
    // code buffer then stays empty.
    bool produce = !((code_buffer || summary_buffer) && n >= DT_CODE_BUFFER_CROSSING_LIMIT);
    if (produce) {
        if (to_file && dt_code_mode) {
            char line[128];
            snprintf(line, sizeof line, "found %d crossings using `%s' projection\n", n,
                     xing_projection_names[xing_projection.index]);
            s.file_text += line;
        }
        // This has to come first: the parity test, the labels and the code all read what it stores
        // in the crossings.
        number_passages();
        // With several components the labels run on from one to the next, so the odd sum need not
        // hold and is not asked for.
        if (component_count == 1 && !parity_is_good()) {
            free_crossings();
            if (s.tallied)
                ++codes_bad_parity;
            if (sv::duc) {
                char line[] = "save __badknot-parity";
                run_command_line(line);
            }
            complain("!xing had bad parity labelling");
            discard_command_line_file(out);
            return 0;
        }
        label_crossings();
        // Set this late so that a refused computation leaves field 'd' as it was.
        s.record = data_recording && !code_record_suppressed;
        if (s.record)
            record_data_string('d', "!");
        write_code(s, summary_buffer);
    }

    // The lines are ended even when no code was produced, so codes, orientations and crossing
    // numbers stay matched. A computation refused further up adds nothing to any of the three.
    if (s.to_code_files) {
        fputc('\n', dowker_file);
        if (orient_file)
            fputc('\n', orient_file);
        if (crossings_file)
            fprintf(crossings_file, "%d ", n);
    }
    // Only a named file sets out.stream. The gathered text goes out in one write, and the file is
    // committed only if its full length was taken.
    if (out.stream) {
        // A plain code has no newline of its own, while the passage lines of the other listings
        // bring theirs.
        if (listing == CODE_LISTING_FILE)
            s.file_text += "\n";
        bool written = fwrite(s.file_text.data(), 1, s.file_text.size(), out.stream) == s.file_text.size();
        written = written && output_commit(out);
        if (!written) {
            output_abandon(out);
            complain_s("!couldn't write file `%s'", file);
        } else
            print_message_s("Dowker code written to file `%s'.\n", file);
    }
    free_crossings();
    return produce;
}

// buffer must hold DT_CODE_BUFFER_SIZE bytes and comes back empty when no code was produced.
void get_dt_code(char *buffer)
{
    compute_crossing_code(CODE_LISTING_NONE, nullptr, buffer, nullptr);
}

void get_dt_code_for_display(char *main_text, char *extra_text)
{
    // The old values are put back at the end, so a display made during a quiet command does not
    // switch its output on again.
    int32_t silent = sv::silent;
    uint8_t quiet = code_quiet;
    sv::silent = 1;
    code_quiet = 1;
    if (main_text)
        main_text[0] = '\0';
    if (extra_text)
        extra_text[0] = '\0';
    compute_crossing_code(CODE_LISTING_NONE, nullptr, main_text, extra_text);
    // In this mode the label calls show the three sums, so one blank replaces the code. The
    // computation was still needed for those calls and for extra_text.
    if (main_text && !dt_code_mode && lktwwr_mode)
        snprintf(main_text, DT_CODE_BUFFER_SIZE, " ");
    sv::silent = silent;
    code_quiet = quiet;
}

// The code is still printed and still goes to the code files; only data field 'd' is left
// untouched. Restoring the old flag lets an outer suppression stay in force.
void get_dt_code_unrecorded()
{
    uint8_t suppressed = code_record_suppressed;
    code_record_suppressed = 1;
    compute_crossing_code(CODE_LISTING_NONE, nullptr, nullptr, nullptr);
    code_record_suppressed = suppressed;
}

// ---------------------------------------------------------------------------
// Code files
// ---------------------------------------------------------------------------

static void report_code_files(const char *verb)
{
    char text[3 * CODE_FILE_NAME_SIZE + 96];
    // The stored flag chooses the wording, not dt_code_mode, because gauss_action changes that
    // mode even while a DT set is open.
    if (code_files_gauss)
        snprintf(text, sizeof text, "%s extended gauss codes to the file `%s'\n", verb, code_file_names[0]);
    else
        snprintf(text, sizeof text, "%s dowker / length / orientation to files `%s' / `%s' / `%s'\n", verb,
                 code_file_names[0], code_file_names[1], code_file_names[2]);
    print_message(text);
}

// Puts the open code files in place: either all of them, after every
// write went through, or none (the old files stay) after the complaint.
static bool commit_code_files()
{
    FILE **files[3] = {&dowker_file, &crossings_file, &orient_file};
    bool ok = true;
    // All streams are flushed and tested before the first one is closed, so a write error found
    // here abandons the whole set.
    for (FILE **f : files)
        if (*f && (fflush(*f) != 0 || ferror(*f)))
            ok = false;
    // Each pointer is cleared whatever the outcome, so code_files_open is false afterwards.
    for (int k = 0; k < 3; ++k) {
        if (!*files[k])
            continue;
        *files[k] = nullptr;
        if (!ok)
            output_abandon_checked(code_outputs[k], code_file_names[k]);
        else if (!output_close_checked(code_outputs[k], code_file_names[k]))
            ok = false;
    }
    return ok;
}

void close_code_files(bool complain_if_none)
{
    if (!code_files_open()) {
        if (complain_if_none)
            complain("!no data file(s) opened");
        return;
    }
    // The crossing numbers of all codes share one line, which ends here.
    if (crossings_file)
        fputc('\n', crossings_file);
    if (!commit_code_files()) {
        codes_bad_parity = 0;
        return;
    }
    report_code_files("wrote");
    if (max_code_crossings != DT_NO_CROSSING_LIMIT && codes_computed >= 1) {
        snprintf(message_buffer, sizeof message_buffer,
                 "DTC/ECG number of xings limit was %d, wrote %d of %d codes calculated (%.1f%%)\n", max_code_crossings,
                 codes_written, codes_computed, 100.0 * codes_written / codes_computed);
        print_message(message_buffer);
    }
    if (codes_bad_parity >= 1 && codes_computed >= 1) {
        snprintf(message_buffer, sizeof message_buffer, "%d of %d codes had bad parity sums (%.3f%%)\n",
                 codes_bad_parity, codes_computed, 100.0 * codes_bad_parity / codes_computed);
        print_message(message_buffer);
    }
    codes_bad_parity = 0;
}

void open_code_files(const char *name, const char *name2, const char *name3)
{
    // Closing comes before the names and code_files_gauss change, because the closing report still
    // needs the old ones.
    close_code_files(false);
    codes_computed = codes_written = 0;
    code_files_gauss = !dt_code_mode;
    if (!name || !*name)
        name = dt_code_mode ? "knot" : "gauss";
    if (code_files_gauss) {
        snprintf(code_file_names[0], CODE_FILE_NAME_SIZE, "%s", name);
        if (!ends_with_ci(".txt", code_file_names[0]))
            add_suffix(".egc", code_file_names[0]);
        if (!open_output_searched(code_file_names[0], "w", code_outputs[0]))
            return;
        dowker_file = code_outputs[0].stream;
        report_code_files("writing");
        return;
    }
    // Names are used as given only when all three are there. A single name such as trefoil leads
    // to dowker_trefoil.txt, crossings_trefoil.txt and orient_trefoil.txt.
    if (name2 && name3) {
        snprintf(code_file_names[0], CODE_FILE_NAME_SIZE, "%s", name);
        snprintf(code_file_names[1], CODE_FILE_NAME_SIZE, "%s", name2);
        snprintf(code_file_names[2], CODE_FILE_NAME_SIZE, "%s", name3);
    } else {
        snprintf(code_file_names[0], CODE_FILE_NAME_SIZE, "dowker_%s", name);
        snprintf(code_file_names[1], CODE_FILE_NAME_SIZE, "crossings_%s", name);
        snprintf(code_file_names[2], CODE_FILE_NAME_SIZE, "orient_%s", name);
    }
    FILE **files[3] = {&dowker_file, &crossings_file, &orient_file};
    bool ok = true;
    for (int k = 0; k < 3 && ok; ++k) {
        add_suffix(".txt", code_file_names[k]);
        ok = open_output_searched(code_file_names[k], "w", code_outputs[k]) != 0;
        *files[k] = code_outputs[k].stream;
    }
    if (!ok) {
        complain("!Couldn't open one or more output files");
        // Covers all three, even those the loop never reached, so a half-opened set does not count
        // as open.
        for (int k = 0; k < 3; ++k) {
            output_abandon(code_outputs[k]);
            *files[k] = nullptr;
        }
        return;
    }
    report_code_files("writing");
}

// ---------------------------------------------------------------------------
// Settings of the codes
// ---------------------------------------------------------------------------

void print_dt_convention()
{
    print_message("DT code convention is ");
    print_message(dt_convention > 0 ? "positive\n" : "negative\n");
}

// An unknown sign keeps the old convention, which is printed either way. The factor is applied as
// a code is written, so the labels in the crossings are not affected.
void set_dt_convention(char sign)
{
    if (sign == '+')
        dt_convention = 1;
    else if (sign == '-')
        dt_convention = -1;
    else
        complain("!unknown option, choose one of:  +  -");
    print_dt_convention();
}

void set_write_unknot_code(int value)
{
    write_unknot_code = value;
}

void print_write_unknot_code()
{
    // The message is the reverse of the setting: nonzero means a Gauss code file gets text in
    // place of the blank line.
    if (write_unknot_code)
        print_message("not ");
    print_message("writing blank lines for zero-crossing knots\n");
}

void set_max_code_crossings(int value)
{
    max_code_crossings = value;
}

void print_max_code_crossings()
{
    print_message_d("DT/gauss max number of xings is %d\n", max_code_crossings);
}

void set_code_kind(CodeKind kind)
{
    // Refusing here keeps `compute` from mixing kinds of code in one open set.
    if (code_files_open()) {
        complain("!operation not allowed whilst writing to data file(s)");
        return;
    }
    dt_code_mode = kind == CODE_DT;
    if (kind == CODE_LKTWWR) {
        lktwwr_mode = 1;
        print_message("computing Lk=Tw+Wr\n");
    } else
        print_message(kind == CODE_GAUSS ? "computing extended gauss codes\n" : "computing DT codes\n");
}

// ---------------------------------------------------------------------------
// The commands
// ---------------------------------------------------------------------------

// The words of a setting option: 1 with the value of the word after the
// option, 0 when there is none, -1 after a complaint when it is no number.
static int option_value(CommandArgs &args, int *value)
{
    // The option is words[1] and its value words[2], whose kind and number sit at index 1: `dowker
    // maxxings 50` has nargs 2 and ints[1] = 50.
    if (args.nargs < 2)
        return 0;
    if (!is_number_kind(args.kinds[1])) {
        complain_s("!bad value (%s) for parameter", args.words[2]);
        return -1;
    }
    *value = args.ints[1];
    return 1;
}

// A single word that is no option is a file name. -info and -pinfo write to the file when exactly
// one word follows them and otherwise list on the console; everything else, -diagram included,
// computes the code without a file or a listing.
static void compute_from_words(CommandArgs &args)
{
    int n = args.nargs;
    const char *w1 = args.words[1];
    bool info = n >= 1 && match_prefix(w1, "-info");
    bool pinfo = n >= 1 && !info && match_prefix(w1, "-pinfo");
    bool diagram = n >= 1 && !info && !pinfo && match_prefix(w1, "-diagram");
    if (n == 1 && !info && !pinfo && !diagram)
        compute_crossing_code(CODE_LISTING_FILE, w1, nullptr, nullptr);
    else if ((info || pinfo) && n == 2)
        compute_crossing_code(info ? CODE_LISTING_INFO : CODE_LISTING_CROSSINGS, args.words[2], nullptr, nullptr);
    else if (info || pinfo)
        compute_crossing_code(CODE_LISTING_CONSOLE, nullptr, nullptr, nullptr);
    else
        compute_crossing_code(CODE_LISTING_NONE, nullptr, nullptr, nullptr);
}

// What a loaded file's `dowker` or `gauss` may not do: open code files
// (opening closes the user's first), nor, while the user's are open, add a
// code to them, close them or change how their next codes are written.
// True after the complaint.
static bool code_form_refused(const CommandArgs &args)
{
    if (!line_confined())
        return false;
    const char *w1 = args.words[1];
    const int n = args.nargs;
    const std::string command = running_command_name ? running_command_name : "dowker";
    if (n >= 1 && match_prefix(w1, "open"))
        return confinement_refuses(REACH_WRITES_FILES, (command + " open").c_str());
    if (!code_files_open() || (n >= 1 && match_prefix(w1, "projection")))
        return false;
    // A setting is stopped only when it comes with a value: `dowker maxxings 50` is caught, while
    // `dowker maxxings` just prints and passes. `compute` passes too, because set_code_kind
    // refuses it while files are open.
    const char *setting = nullptr;
    if (n >= 1 && match_prefix(w1, "close"))
        setting = "close";
    else if (n >= 2 && match_prefix(w1, "convention"))
        setting = "convention";
    else if (n >= 2 && match_prefix(w1, "noblank"))
        setting = "noblank";
    else if (n >= 2 && match_prefix(w1, "maxxings"))
        setting = "maxxings";
    else if (n >= 1 && (match_prefix(w1, "convention") || match_prefix(w1, "noblank") ||
                        match_prefix(w1, "maxxings") || match_prefix(w1, "compute")))
        return false;
    if (setting)
        return confinement_refuses(REACH_USER_FILES, (command + " " + setting).c_str());
    // What is left is a computation, which is turned down here before any crossing is computed.
    return confinement_refuses(REACH_WRITES_FILES, command.c_str());
}

int dowker_action(CommandArgs &args)
{
    const char *w1 = args.words[1];
    int n = args.nargs, value = 0;
    if (code_form_refused(args))
        return 1;
    // The options are tried before file names, so a word reaches compute_from_words only if it
    // matched none of them.
    if (n >= 1 && match_prefix(w1, "projection"))
        read_xing_projection_option(args.words[2], n - 1);
    else if (n >= 1 && match_prefix(w1, "open")) {
        if (n >= 4)
            open_code_files(args.words[2], args.words[3], args.words[4]);
        else
            open_code_files(n >= 2 ? args.words[2] : nullptr, nullptr, nullptr);
    } else if (n >= 1 && match_prefix(w1, "close"))
        close_code_files(true);
    else if (n >= 1 && match_prefix(w1, "convention")) {
        if (n >= 2)
            set_dt_convention(args.words[2][0]);
        else
            print_dt_convention();
    } else if (n >= 1 && match_prefix(w1, "noblank")) {
        int r = option_value(args, &value);
        if (r < 0)
            return 1;
        if (r > 0)
            set_write_unknot_code(value);
        print_write_unknot_code();
    } else if (n >= 1 && match_prefix(w1, "maxxings")) {
        int r = option_value(args, &value);
        if (r < 0)
            return 1;
        if (r > 0)
            set_max_code_crossings(value);
        print_max_code_crossings();
    } else if (n >= 1 && match_prefix(w1, "compute")) {
        const char *w2 = args.words[2];
        // A word that matches neither name selects DT codes.
        set_code_kind(match_prefix(w2, "gauss") ? CODE_GAUSS : (match_prefix(w2, "lktwwr") ? CODE_LKTWWR : CODE_DT));
    } else
        compute_from_words(args);
    return 1;
}

// Runs the shared command with Gauss mode on for its duration and ends in DT mode.
int gauss_action(CommandArgs &args)
{
    dt_code_mode = 0;
    dowker_action(args);
    dt_code_mode = 1;
    return 1;
}
