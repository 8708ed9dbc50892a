// Knot sequence files (see sequence.h).  Lattice direction letters: N (0,
// 1, 0), E (1, 0, 0), W (-1, 0, 0), S (0, -1, 0), U (0, 0, 1), D (0, 0,
// -1); lattice path codes 1 +x, 2 -x, 3 +y, 4 -y, 5 +z, 6 -z.
#include "model/sequence.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/output_files.h"
#include "model/files.h"
#include "model/link.h"
#include "model/load.h"
#include "model/native_file.h"
#include "model/primitives.h"
#include "model/upcalls.h"

// Reads files holding many knots and shows them one at a time, and opens the stream that knots are
// written to. sequence_open picks the format from the first bytes, stores the matching reader in
// knot_sequence and runs it for the first knot; sequence_next runs the same reader again from the
// current file position. A reader fills bead_positions, sets up the components and reports the
// knot. Once the ended flag is set, sequence_next does nothing until another open clears it; it
// starts at 1 because no file is open yet. Input and output are independent, and sequence_close
// deals with the output first.
KnotSequence knot_sequence = {nullptr, nullptr, nullptr, 0, 1, nullptr, nullptr};
// The file of `sequence write`, whose stream knot_sequence.output is: it
// replaces the named file only when it is closed with every write done.
static OutputFile sequence_output;
static std::string sequence_output_name;

// Characters taken by one fgets, not counting the terminating zero for which the buffers add room.
static constexpr int SEQUENCE_LINE_MAX = 107;
// Both end marks are negative, so they cannot collide with a direction code. This one counts only
// where a code is expected, the next one only where the x of a start point is expected.
static constexpr int LATTICE_PATH_END_OF_KNOT = -111;
static constexpr int LATTICE_PATH_END_OF_FILE = -999;

// Numbers of a sequence file may be of any length: one larger than this
// is read as this (with its sign), so that a range check sees a number out
// of range instead of one wrapped into it.
static constexpr long long SEQUENCE_NUMBER_LIMIT = 1000000000000LL;

// Reads one decimal integer as fscanf's "%d" does (blanks skipped, an
// optional sign, digits): 1 when read, 0 when the next text is not a
// number, EOF at the end of the file.
static int scan_integer(FILE *in, long long *value)
{
    int c;
    // isspace accepts newlines too, so the numbers of one knot may be spread over several lines.
    while ((c = fgetc(in)) != EOF && isspace(c))
        ;
    // Blanks followed by the end of the file give EOF rather than 0, which lets read_text_knot
    // tell a normal end from stray text.
    if (c == EOF)
        return EOF;
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        c = fgetc(in);
    }
    // A sign without a digit after it is used up; only the character behind it goes back to the
    // stream.
    if (c == EOF || !isdigit(c)) {
        if (c != EOF)
            ungetc(c, in);
        return 0;
    }
    long long n = 0;
    // The value stays far inside long long however many digits follow. For example 4294967299
    // keeps its value and fails a bead count check, where a 32-bit int would have wrapped it to 3.
    for (; c != EOF && isdigit(c); c = fgetc(in))
        n = n >= SEQUENCE_NUMBER_LIMIT ? SEQUENCE_NUMBER_LIMIT : n * 10 + (c - '0');
    if (c != EOF)
        ungetc(c, in);
    *value = negative ? -n : n;
    return 1;
}

// The format must hold exactly one %lld, since the value is passed as long long.
static void complain_long(const char *format, long long value)
{
    char text[160];
    snprintf(text, sizeof text, format, value);
    complain(text);
}

// Only the counts are reset. Old positions and component records stay in the arrays and are
// overwritten by the next knot.
static void empty_link()
{
    component_count = 0;
    bead_count = 0;
}

static void report_knot()
{
    // The counter moves on with each report, so a reader calls this once per knot, and only after
    // bead_count has its final value.
    snprintf(message_buffer, sizeof message_buffer, "Knot #%d loaded with %d vertices\n", knot_sequence.counter++,
             bead_count);
    print_message(message_buffer);
}

static void reached_end()
{
    print_message("end of sequence reached\n");
    knot_sequence.ended = 1;
}

// Makes beads 0..n-1 one component.
static void make_single_component(int n, int closed)
{
    // The caller has already put the positions in place. The range is inclusive, so n = 4 gives
    // first 0 and last 3.
    Component &c = component_table[0];
    c.first = 0;
    c.last = n - 1;
    c.closed = closed;
    c.flags = 0;
    c.name[0] = 0;
    component_count = 1;
    bead_count = n;
    // Relinking takes no arguments and works from the globals, so the component record and both
    // counts must be set before it.
    relink_all_components();
    sv::locdirty = sv::dirty = 1;
}

// ---------------------------------------------------------------------------
// Readers
// ---------------------------------------------------------------------------

static bool read_cube_knot()
{
    empty_link();
    int n = 0;
    // A failed read and a record without beads are both taken as the end of the sequence. The link
    // was emptied above, so nothing of the previous knot remains shown.
    if (!model_upcalls.read_cube_record(&n, knot_sequence.input, bead_positions, bead_capacity) || n < 1) {
        reached_end();
        return false;
    }
    append_component(n, 1);
    report_knot();
    return true;
}

static bool read_native_knot()
{
    if (!knot_sequence.input) {
        complain("!no sequence open");
        return false;
    }
    reset_load_state();
    empty_link_for_load();
    int c;
    // Skips whatever lies between two knots up to the first character of the header. That
    // character is consumed, so read_knot_sections starts with the one after it.
    while ((c = fgetc(knot_sequence.input)) != EOF && c != NATIVE_HEADER[0])
        ;
    if (c == EOF) {
        reached_end();
        return false;
    }
    bool good = read_knot_sections(knot_sequence.input) != 0;
    // A component whose last bead comes before its first has no beads; a single one of these
    // rejects the whole knot.
    for (int k = 0; good && k < component_count; ++k)
        if (component_table[k].last < component_table[k].first)
            good = false;
    if (!good) {
        complain("!some bad data seen!");
        empty_link();
        knot_sequence.ended = 1;
        return false;
    }
    finish_load_colours();
    report_knot();
    return true;
}

static bool read_text_knot()
{
    if (!knot_sequence.input) {
        complain("!no sequence open");
        return false;
    }
    long long count;
    int got = scan_integer(knot_sequence.input, &count);
    // The end of the file is a normal finish here, while text that is not a number is an error.
    // Both set the ended flag.
    if (got == EOF) {
        reached_end();
        return false;
    }
    if (got != 1) {
        complain("!can't find next knot");
        knot_sequence.ended = 1;
        return false;
    }
    // The range is checked on the long long, before the cast to int below could change the value.
    if (count < 3 || count > bead_capacity) {
        complain_long("!Unacceptable value of %lld for number of vertices", count);
        knot_sequence.ended = 1;
        return false;
    }
    const int n = (int)count;
    empty_link();
    for (int i = 0; i < n; ++i) {
        Vector &p = bead_positions[i];
        // A failure here leaves the link empty: both counts are already 0, and append_component
        // runs only after all n points have been read.
        if (fscanf(knot_sequence.input, "%lf%lf%lf", &p.x, &p.y, &p.z) != 3) {
            complain("!error reading coordinates");
            knot_sequence.ended = 1;
            return false;
        }
    }
    append_component(n, 1);
    report_knot();
    return true;
}

static bool lattice_step(long long code, Vector *step)
{
    static const Vector steps[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    // Code k uses entry k - 1 of the table, so 3 gives (0, 1, 0). On any other code *step is left
    // untouched.
    if (code < 1 || code > 6)
        return false;
    *step = steps[code - 1];
    return true;
}

static bool read_lattice_path_knot()
{
    if (!knot_sequence.input) {
        complain("!no sequence opened");
        return false;
    }
    // This reader checks the flag itself, so sequence_open has to clear it before running the
    // first read.
    if (knot_sequence.ended)
        return false;
    FILE *in = knot_sequence.input;
    long long start[3];
    // Text that is not a number ends the sequence here just as -999 or the end of the file does.
    if (scan_integer(in, &start[0]) != 1 || start[0] == LATTICE_PATH_END_OF_FILE) {
        reached_end();
        return false;
    }
    if (scan_integer(in, &start[1]) != 1 || scan_integer(in, &start[2]) != 1) {
        complain("!end of file inside a lattice path knot");
        knot_sequence.ended = 1;
        return false;
    }
    empty_link();
    int n = 0;
    // The start point is bead 0 and each valid code adds one more bead. Start 0 0 0 with codes 1 3
    // 2 -111 gives (0,0,0), (1,0,0), (1,1,0), (0,1,0): four beads, whose last edge comes from the
    // component being closed.
    bead_positions[n++] = Vector{(double)start[0], (double)start[1], (double)start[2]};
    for (;;) {
        long long code;
        if (scan_integer(in, &code) != 1) {
            complain("!end of file inside a lattice path knot");
            empty_link();
            knot_sequence.ended = 1;
            return false;
        }
        if (code == LATTICE_PATH_END_OF_KNOT)
            break;
        // Large codes end the sequence, whereas codes below 1 other than the end mark fail in
        // lattice_step and are skipped without adding a bead.
        if (code >= 7) {
            complain_long("!absurd value of %lld found for increment", code);
            empty_link();
            knot_sequence.ended = 1;
            return false;
        }
        Vector step;
        if (!lattice_step(code, &step))
            continue;
        // Tested before the write, because bead_positions has room for bead_capacity beads and n
        // is the index about to be filled.
        if (n >= bead_capacity) {
            complain("!too many vertices");
            empty_link();
            knot_sequence.ended = 1;
            return false;
        }
        add_vector(&bead_positions[n], &bead_positions[n - 1], &step);
        ++n;
    }
    make_single_component(n, 1);
    report_knot();
    return true;
}

// Serves both as the check of a letter and as its translation. Lower case letters are refused, and
// *step is then unchanged.
static bool direction_of_letter(int c, Vector *step)
{
    switch (c) {
    case 'N': *step = {0, 1, 0}; return true;
    case 'E': *step = {1, 0, 0}; return true;
    case 'W': *step = {-1, 0, 0}; return true;
    case 'S': *step = {0, -1, 0}; return true;
    case 'U': *step = {0, 0, 1}; return true;
    case 'D': *step = {0, 0, -1}; return true;
    default: return false;
    }
}

// Adds one bead per letter of the part, stepping from `from`.
static void add_path_beads(const std::string &part, Vector from)
{
    // The letters were checked while the line was split, so the result of direction_of_letter is
    // not needed. There is no capacity test here; the caller must have limited the total number of
    // beads.
    for (char letter : part) {
        Vector step = {0, 0, 0};
        direction_of_letter(letter, &step);
        add_vector(&from, &from, &step);
        bead_positions[bead_count++] = from;
    }
}

// One component: part a from the start (reversed), then part b from the
// start again.
static void add_short_path_component(const std::string &a, const std::string &b, Vector start)
{
    // The start bead ends up between the two parts. With a = "EN", b = "W" and start (0,0,0), the
    // first pass gives (0,0,0), (1,0,0), (1,1,0); reversed, it ends at the start, and b then adds
    // (-1,0,0), which makes one open path of four beads.
    int index = component_count;
    Component &c = component_table[index];
    c.first = bead_count;
    bead_positions[bead_count++] = start;
    add_path_beads(a, start);
    c.last = bead_count - 1;
    c.closed = 0;
    c.flags = 0;
    c.name[0] = 0;
    // The component has to be counted, with its range complete, before reverse_bead_order is given
    // its index.
    component_count = index + 1;
    reverse_bead_order(index, index, false);
    add_path_beads(b, start);
    // The range grows only now, since the reversal must cover the beads of part a and the start
    // alone.
    component_table[index].last = bead_count - 1;
}

static bool read_short_path_knot()
{
    char line[SEQUENCE_LINE_MAX + 1];
    // The end of the file sets the flag without a message and leaves the last knot in place.
    if (!fgets(line, sizeof line, knot_sequence.input)) {
        knot_sequence.ended = 1;
        return false;
    }
    std::vector<std::string> parts(1);
    for (const char *p = line; *p && *p != '\n' && *p != '\r'; ++p) {
        Vector step;
        if (*p == ':')
            parts.emplace_back();
        else if (direction_of_letter(*p, &step))
            parts.back() += *p;
        else {
            // The cast keeps bytes above 127 positive in the message where char is signed.
            complain_d("!impossible direction `%d' found", (unsigned char)*p);
            knot_sequence.ended = 1;
            return false;
        }
    }
    // Missing parts become empty strings, so a line with a single colon still yields two
    // components, the second being just its start bead.
    parts.resize(parts.size() < 4 ? 4 : parts.size());
    // Two start beads plus one bead per letter: "NE:S:U:D" gives 2 + 2 + 1 + 1 + 1 = 7.
    size_t beads = 2 + parts[0].size() + parts[1].size() + parts[2].size() + parts[3].size();
    if (beads > (size_t)SHORT_PATH_BEADS_MAX) {
        complain_d("!short path of %d beads is longer than the format allows, ending the sequence", (int)beads);
        knot_sequence.ended = 1;
        return false;
    }
    // The old link is given up only after the line has passed all checks, so a refused line leaves
    // it on display.
    empty_link();
    add_short_path_component(parts[0], parts[1], Vector{0, 0, 0});
    add_short_path_component(parts[2], parts[3], Vector{1, 0, 0});
    relink_all_components();
    sv::locdirty = sv::dirty = 1;
    report_knot();
    return true;
}

// Reads the numbers of the next non-empty line; the count, or -1 at the
// end of the file or after a complaint.
static int read_lattice_line(FILE *in, int *values)
{
    for (;;) {
        int count = 0, c;
        long number = 0;
        bool in_number = false, negative = false, too_many = false, bad = false;
        while ((c = fgetc(in)) != EOF) {
            if (isdigit(c)) {
                // Digits beyond the ninth significant one are dropped: the largest value that can
                // still grow is 99999999, which gives at most 999999999 and fits an int.
                if (number < 100000000)
                    number = number * 10 + (c - '0');
                in_number = true;
            } else if (c == '-')
                negative = true;
            else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                if (in_number) {
                    // Values past the limit are counted but not stored, so the buffer is never
                    // overrun and the complaint can wait until the line is finished.
                    if (count < LATTICE_LINE_VALUES_MAX)
                        values[count] = (int)(negative ? -number : number);
                    else
                        too_many = true;
                    ++count;
                }
                in_number = negative = false;
                number = 0;
                if (c == '\n')
                    break;
            } else {
                bad = true;
            }
        }
        // A last line without a newline leaves its final number pending, and it is stored here.
        if (in_number) {
            if (count < LATTICE_LINE_VALUES_MAX)
                values[count] = (int)(negative ? -number : number);
            else
                too_many = true;
            ++count;
        }
        // The line has been read through to its end and the ended flag is not set, so a later
        // `sequence next` carries on with the line after it.
        if (bad) {
            complain("!bad input seen!");
            return -1;
        }
        if (too_many) {
            complain("!Too many vertices on input line!");
            return -1;
        }
        // Blank lines fall through and the loop tries the next one. A line cut off by the end of
        // the file still returns its count, and the end is reported on the following call.
        if (count > 0)
            return count;
        if (c == EOF) {
            reached_end();
            return -1;
        }
    }
}

static bool read_lattice_text_knot()
{
    if (!knot_sequence.input) {
        complain("!no sequence open");
        return false;
    }
    int *values = knot_sequence.line_values;
    int v = read_lattice_line(knot_sequence.input, values);
    if (v < 0)
        return false;
    int first = 0;
    // One value more than a multiple of three means a leading vertex count. With 13 values the
    // first must be 4; with 12 there is no count and all of them are coordinates; 14 is refused.
    if (v % 3 == 1) {
        if (values[0] != (v - 1) / 3) {
            complain_d("!unexpected number (%d) of vertices!", values[0]);
            return false;
        }
        first = 1;
    } else if (v % 3 != 0) {
        complain_d("!ridiculous number (%d) of values on input line!", v);
        return false;
    }
    int n = (v - first) / 3;
    if (n < 2) {
        complain_d("!worrisome value (%d) for number of vertices!", n);
        return false;
    }
    if (n > bead_capacity) {
        complain_d("!excessive number (%d) of vertices!", n);
        return false;
    }
    // Every refusal comes before this point, so a bad line leaves the previous link as it was.
    empty_link();
    for (int i = 0; i < n; ++i) {
        const int *q = values + first + 3 * i;
        bead_positions[i] = Vector{(double)q[0], (double)q[1], (double)q[2]};
    }
    make_single_component(n, 1);
    report_knot();
    return true;
}

// ---------------------------------------------------------------------------
// Opening, stepping and closing
// ---------------------------------------------------------------------------

static void close_input()
{
    // Needs an open input. The name is printed before it is freed, and both pointers are cleared
    // so that a later open or close does not touch them again.
    knot_sequence.ended = 1;
    fclose(knot_sequence.input);
    knot_sequence.input = nullptr;
    print_message_s("closing sequence `%s'\n", knot_sequence.name ? knot_sequence.name : "");
    free(knot_sequence.name);
    knot_sequence.name = nullptr;
}

// Puts the written sequence in place; false after a complaint when a
// write, the flush or the close failed (the old file then stays).
static bool close_output()
{
    // Cleared before the close and whatever its outcome, so nobody can write to a stream that is
    // going away.
    knot_sequence.output = nullptr;
    return output_close_checked(sequence_output, sequence_output_name.c_str()) != 0;
}

void sequence_close_output()
{
    if (knot_sequence.output && close_output())
        print_message("write sequence closed\n");
}

void sequence_close()
{
    // With both files open, the first close finishes the written one and leaves the reading
    // position alone; a second close ends the reading.
    if (knot_sequence.output) {
        sequence_close_output();
        return;
    }
    if (!knot_sequence.input) {
        complain("!no sequence opened");
        return;
    }
    close_input();
}

void sequence_next()
{
    if (!knot_sequence.input || knot_sequence.ended || !knot_sequence.reader)
        return;
    knot_sequence.reader();
    // Runs whether or not the reader delivered a knot.
    new_command();
}

int sequence_is_ended()
{
    // Also 1 before the first open and after a close, since the initial value and close_input both
    // set it.
    return knot_sequence.ended;
}

void sequence_open(const char *name)
{
    // The old sequence is closed before the new file is looked for, so a name that cannot be
    // opened leaves no sequence open.
    if (knot_sequence.input)
        close_input();
    if (!knot_sequence.line_values) {
        // Allocated at the first open and kept for later ones; read_lattice_text_knot relies on it
        // being there.
        knot_sequence.line_values = static_cast<int *>(calloc(LATTICE_LINE_VALUES_MAX + 4, sizeof(int)));
        if (!knot_sequence.line_values) {
            complain("!can't get memory for the sequence line buffer");
            return;
        }
    }
    FILE *in = nullptr;
    if (!open_file_searched(name, "rb", &in))
        return;
    knot_sequence.input = in;
    replace_string(&knot_sequence.name, name);
    print_message_s("Sequence `%s' opened as ", name);
    knot_sequence.counter = 1;

    // Filled with zeros so that the bytes read below form a terminated string. The size covers the
    // header bytes plus the rest of one line.
    char head[NATIVE_HEADER_LENGTH + SEQUENCE_LINE_MAX + 2] = {0};
    size_t got = fread(head, 1, NATIVE_HEADER_LENGTH, in);
    bool rewind_after = true;
    if (got >= 4 && memcmp(head, "CUBE", 4) == 0) {
        print_message("binary cubic lattice sequence\n");
        knot_sequence.reader = read_cube_knot;
        model_upcalls.use_lattice_draw_style();
    } else if (got == (size_t)NATIVE_HEADER_LENGTH && memcmp(head, NATIVE_HEADER, NATIVE_HEADER_LENGTH) == 0) {
        print_message("Quorvane native file sequence\n");
        knot_sequence.reader = read_native_knot;
    } else {
        // When the header bytes hold no newline, the rest of the first line is added, so that a
        // '.' or ':' further along it can still decide the format.
        if (!memchr(head, '\n', got) && fgets(head + got, SEQUENCE_LINE_MAX + 1, in) == nullptr)
            head[got] = 0;
        std::string text(head);
        // The order of the tests matters: text with both '.' and ':' is read as 3-D, and text that
        // matches none of them falls to the cubic lattice reader.
        if (text.find('.') != std::string::npos) {
            print_message("3D sequence\n");
            knot_sequence.reader = read_text_knot;
        } else if (got >= 4 && memcmp(head, "Vesk", 4) == 0) {
            print_message("lattice path sequence\n");
            knot_sequence.reader = read_lattice_path_knot;
            model_upcalls.use_lattice_draw_style();
            rewind_after = false;
        } else if (text.find(':') != std::string::npos) {
            print_message("short path sequence\n");
            knot_sequence.reader = read_short_path_knot;
        } else {
            print_message("text cubic lattice sequence\n");
            knot_sequence.reader = read_lattice_text_knot;
            model_upcalls.use_lattice_draw_style();
        }
    }
    // The bytes were only looked at, and the readers expect the file from its beginning.
    rewind(in);
    if (!rewind_after) {
        // The magic line is consumed: the knots start on the next line.
        int c;
        while ((c = fgetc(in)) != EOF && c != '\n')
            ;
    }
    // Cleared before the first read, which may set it again at once if the file holds no usable
    // knot.
    knot_sequence.ended = 0;
    knot_sequence.reader();
    new_command();
}

void sequence_report()
{
    if (knot_sequence.input)
        print_message_s("Sequence `%s' is open\n", knot_sequence.name);
}

void sequence_write(const char *name)
{
    if (knot_sequence.output)
        close_output();
    if (!open_output_searched(name, "wb", sequence_output))
        return;
    sequence_output_name = name;
    // A borrowed pointer: sequence_output keeps the stream, and it must be closed through
    // close_output, not by fclose.
    knot_sequence.output = sequence_output.stream;
}

// `sequence open [FILE]`, `sequence next` (or `+`), `sequence close`,
// `sequence write FILE`.
int sequence_action(CommandArgs &args)
{
    // words[0] is not an argument, so nargs of 2 or more is what makes words[2] a given file name.
    const char *word1 = args.words[1], *word2 = args.words[2];
    // A loaded file's line moves the user's sequence being read neither on
    // nor to another file.
    if (match_prefix(word1, "open")) {
        if (args.nargs < 2)
            sequence_report();
        else if (!(knot_sequence.input && confinement_refuses(REACH_USER_FILES, "sequence open")))
            sequence_open(word2);
    } else if (match_prefix(word1, "next") || strcmp(word1, "+") == 0) {
        // The confinement test comes second in the condition, so it is asked only when a sequence
        // is open and could be moved.
        if (!(knot_sequence.input && confinement_refuses(REACH_USER_FILES, "sequence next")))
            sequence_next();
    } else if (match_prefix(word1, "close")) {
        // Closing puts the user's written sequence in place, or ends the
        // user's sequence being read.
        if (!((knot_sequence.output || knot_sequence.input) && confinement_refuses(REACH_USER_FILES, "sequence close")))
            sequence_close();
    } else if (match_prefix(word1, "write")) {
        // Refused before the user's written sequence is closed for the new one.
        if (args.nargs < 2)
            complain("!needs a file name");
        else if (!confinement_refuses(REACH_WRITES_FILES, "sequence write"))
            sequence_write(word2);
    } else
        complain_s("!unknown option `%s'", word1);
    return 1;
}
