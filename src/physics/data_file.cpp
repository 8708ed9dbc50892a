// The data recording file: slots, formats and records (see data_file.h).
#include "physics/data_file.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>

#include "common/common.h"
#include "model/files.h"
#include "model/link.h"
#include "model/native_file.h"
#include "physics/upcalls.h"

// Collects measured values in one set of static slots and prints them, by a user-supplied format
// string, as records on the console and in an optional data file. The record_data functions fill
// the slots. write_data_record checks the whole format first, then walks it, passing literal text
// to emit and each /LETTER to emit_field, which reads the matching slot or live program state.
// With averaging on, slots hold running sums, end_data_trial counts the trials, and writing a
// record divides by that count and sets it back to zero. data_action maps the words of the data
// command onto these calls.
uint8_t data_recording = 0;
uint8_t data_averaging = 0;
// A second name for the same storage: setting either name changes both.
uint8_t &record_averaging = data_averaging;
char *data_format = nullptr;
int data_trial_number = 1;
int data_records_written = 0;
int data_average_count = 0;
// While 0, emit and emit_to_file drop everything, which set_data_format uses to try out a format
// silently.
uint8_t data_output_on = 1;
uint8_t data_no_newline = 0;

// The open data file: data_file is the stream of data_output, which
// replaces the named file only when it is closed with every write done.
static OutputFile data_output;
// Borrowed from data_output, which does the closing. Null means no file is open, and the rest of
// the code tests this pointer to decide that.
static FILE *data_file = nullptr;
static char *data_file_name = nullptr;

// ---------------------------------------------------------------------------
// Slots
// ---------------------------------------------------------------------------

struct DataSlots {
    // Index 0 holds the -2 moves, 1 the 0 moves and 2 the +2 moves, the order in which /B prints
    // them.
    int bfacf[3];  // -2, 0, +2 moves
    int alexander_d;
    int alexander_e[2];
    // Index of the alexander_e entry that the next 'E' value goes to. It flips between 0 and 1 and
    // returns to 0 after a record, so values must arrive in A, B pairs.
    int next_e;
    int piercings, entropy, unsigned_linking, writhe_int;
    // Shared by every integer code without a slot of its own; /L prints it.
    int default_int;
    double ted, r, v, space_writhe;
    double acn, abn, energy, rog, length, eq_measure, thickness;
    // The real counterpart of default_int, printed by /M.
    double default_real;
    // Owned copy of matrix_n x matrix_n entries, row-major; null when there is nothing to print.
    // It is replaced whole and takes no part in averaging.
    int *matrix;
    int matrix_n;
};

static DataSlots slots = {};

// A text built up from several pieces in a buffer of DATA_TEXT_SIZE bytes, allocated on first use
// and then kept.
struct TextSlot {
    char *text;
    int offered;  // running length of every text offered since emptied
};

static TextSlot dowker_text = {nullptr, 0}, homfly_text = {nullptr, 0};
static char *file_text = nullptr, *id_text = nullptr, *user_text = nullptr;

// False during the first trial of an average, so that trial's values overwrite what the previous
// record left and no slot has to be cleared. Example: 4 in the first trial stores 4,
// end_data_trial makes the count 1, then 6 in the second trial gives 10; after its end_data_trial
// the mean is 10 / 2 = 5.
static bool adding()
{
    return data_averaging && data_average_count != 0;
}

static void put_int(int *slot, int value)
{
    *slot = adding() ? *slot + value : value;
}

static void put_real(double *slot, double value)
{
    *slot = adding() ? *slot + value : value;
}

// Serves both recording and printing, so a code and its format letter always meet in the same
// slot. 'B' and 'E' have several values and are handled by the callers before they get here.
static int *int_slot(int code)
{
    switch (code) {
    case 'D':
        return &slots.alexander_d;
    case 'P':
        return &slots.piercings;
    case 'T':
        return &slots.entropy;
    case 'U':
        return &slots.unsigned_linking;
    case 'w':
        return &slots.writhe_int;
    default:
        return &slots.default_int;
    }
}

// Codes not listed fall into default_real, and emit_field relies on the same mapping for every
// letter it does not handle itself.
static double *real_slot(int code)
{
    switch (code) {
    case '=':
        return &slots.ted;
    case 'R':
        return &slots.r;
    case 'V':
        return &slots.v;
    case 'W':
        return &slots.space_writhe;
    case 'a':
        return &slots.acn;
    case 'b':
        return &slots.abn;
    case 'e':
        return &slots.energy;
    case 'g':
        return &slots.rog;
    case 'l':
        return &slots.length;
    case 'q':
        return &slots.eq_measure;
    case 't':
        return &slots.thickness;
    default:
        return &slots.default_real;
    }
}

void record_data_int_slot(int code, int value, int which)
{
    // which is the kind of move, not the index: 2 goes to entry 2, 0 to entry 1 and anything else
    // to entry 0. record_data_int passes 0, so a plain 'B' value counts as 0 moves.
    if (code == 'B') {
        put_int(&slots.bfacf[which == 2 ? 2 : which == 0 ? 1 : 0], value);
        return;
    }
    if (code == 'E') {
        put_int(&slots.alexander_e[slots.next_e], value);
        slots.next_e ^= 1;
        return;
    }
    put_int(int_slot(code), value);
}

void record_data_int(int code, int value)
{
    record_data_int_slot(code, value, 0);
}

void record_data_real(int code, double value)
{
    put_real(real_slot(code), value);
}

// Copies the n x n entries, so the caller keeps its own matrix. The old copy goes first; with n <=
// 0 or a failed allocation no matrix remains, and /F then complains instead of printing stale
// numbers.
void record_data_matrix(int code, const int *matrix, int n)
{
    if (code != 'F')
        return;
    free(slots.matrix);
    slots.matrix = nullptr;
    slots.matrix_n = 0;
    if (n <= 0)
        return;
    slots.matrix = (int *)malloc(sizeof(int) * (size_t)n * (size_t)n);
    if (!slots.matrix)
        return;
    memcpy(slots.matrix, matrix, sizeof(int) * (size_t)n * (size_t)n);
    slots.matrix_n = n;
}

// Appends a piece to the slot's text. A piece starting with '!' empties the text instead, and the
// rest of that piece is ignored.
static void record_text(TextSlot *slot, const char *text, const char *allocation_message, bool newline_to_blank)
{
    if (!slot->text) {
        print_message(allocation_message);
        slot->text = (char *)calloc(DATA_TEXT_SIZE, 1);
        if (!slot->text)
            return;
    }
    if (text[0] == '!') {
        slot->text[0] = '\0';
        slot->offered = 0;
        return;
    }
    // The length is added before the test and stays added when the piece is refused. Once the
    // limit is reached, later pieces are dropped too, however short, so the text ends at a piece
    // boundary and never has a hole in the middle; only '!' starts it again.
    slot->offered += (int)strlen(text);
    if (slot->offered >= DATA_TEXT_LIMIT)
        return;
    strcat(slot->text, text);
    size_t n = strlen(slot->text);
    // Keeps a text that arrives line by line on one record line: "a\n" followed by "b\n" is stored
    // as "a b ". The length does not change, so offered stays right.
    if (newline_to_blank && n > 0 && slot->text[n - 1] == '\n')
        slot->text[n - 1] = ' ';
}

// 'd' and 'h' accumulate until a '!' piece, and writing a record does not empty them. 'f', 'i' and
// '0' replace the earlier text. A null text or an unknown code changes nothing.
void record_data_string(int code, const char *text)
{
    if (!text)
        return;
    switch (code) {
    case 'd':
        record_text(&dowker_text, text, "Allocating space for dowker code\n", false);
        break;
    case 'h':
        record_text(&homfly_text, text, "Allocating space for HOMFLY poly\n", true);
        break;
    case 'f':
        replace_string(&file_text, text);
        break;
    case 'i':
        replace_string(&id_text, text);
        break;
    case '0':
        replace_string(&user_text, text);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// The file
// ---------------------------------------------------------------------------

void print_data_file()
{
    if (data_file)
        print_message_s("data currently being written to file `%s'\n", data_file_name);
    else
        print_message("no data file currently opened\n");
}

void open_data_file(const char *name)
{
    // The earlier file is finished first, so it is closed even when opening the new one then
    // fails.
    if (data_file)
        close_data_file();
    if (!open_output_searched(name, "w", data_output))
        return;
    data_file = data_output.stream;
    replace_string(&data_file_name, name);
    print_message_s("data will be written to file `%s'\n", name);
    // Reached only after a successful open. The counters start afresh here, so the total reported
    // on closing covers this file alone, and a half-gathered average is dropped.
    data_recording = 1;
    data_trial_number = 1;
    data_records_written = 0;
    data_average_count = 0;
}

void close_data_file()
{
    if (!data_file) {
        print_message("no data file currently opened\n");
        return;
    }
    // Cleared before the close so that no later emit can use a stream that is gone, whether or not
    // the close succeeds. The name has to outlive the close and the report, and is released last
    // on both paths.
    data_file = nullptr;
    data_recording = 0;
    // No count is reported unless the whole file is in place.
    if (!output_close_checked(data_output, data_file_name)) {
        replace_string(&data_file_name, nullptr);
        return;
    }
    snprintf(message_buffer, sizeof message_buffer, "%d data records written to file `%s'", data_records_written,
             data_file_name);
    print_message(message_buffer);
    if (data_averaging)
        print_message(" (averages)");
    print_message("\n");
    replace_string(&data_file_name, nullptr);
}

// ---------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------

// Console and file, nothing while output is off.
static void emit(const char *text)
{
    if (!data_output_on)
        return;
    print_message(text);
    if (data_file)
        fputs(text, data_file);
}

// For bulk output that would flood the console; at present the bead coordinates of /C.
static void emit_to_file(const char *text)
{
    if (data_output_on && data_file)
        fputs(text, data_file);
}

static void emit_int(int value)
{
    char buffer[32];
    snprintf(buffer, sizeof buffer, "%d", value);
    emit(buffer);
}

// Fifteen significant digits without trailing zeros, so 0.5 prints as 0.5; a mean goes through
// emit_mean instead and prints with six decimals.
static void emit_real(double value)
{
    char buffer[64];
    snprintf(buffer, sizeof buffer, "%.15g", value);
    emit(buffer);
}

// A slot value in averaging mode: slot / trials, or the complaint.
static void emit_mean(double sum)
{
    // Guards the division: averaging is on but end_data_trial has not been called since the last
    // record or header. The field is then left out, while the rest of the record is still written.
    if (data_average_count < 1) {
        if (data_output_on)
            complain("!no data values recorded");
        return;
    }
    char buffer[64];
    snprintf(buffer, sizeof buffer, "%f", sum / data_average_count);
    emit(buffer);
}

// In averaging mode the slot is a sum, so even an integer field prints as a fraction: a sum of 7
// over 2 trials gives 3.500000.
static void emit_int_slot(int value)
{
    if (data_averaging)
        emit_mean(value);
    else
        emit_int(value);
}

static void emit_real_slot(double value)
{
    if (data_averaging)
        emit_mean(value);
    else
        emit_real(value);
}

static void emit_text_or_unknown(const char *text)
{
    emit(text && text[0] ? text : "?");
}

static void emit_matrix()
{
    if (!slots.matrix) {
        if (data_output_on)
            complain("!no linking numbers available");
        return;
    }
    int n = slots.matrix_n;
    bool first = true;
    // Walks the diagonal and the entries right of it, row by row; those below are not read. For n
    // = 2 with rows 3 4 and 4 1 the output is " 3  2  1".
    for (int i = 0; i < n; ++i)
        for (int j = i; j < n; ++j) {
            int v = slots.matrix[i * n + j];
            // The linking number of two components is half the sum of the signs of the crossings
            // between them. A diagonal entry belongs to a single component and is printed as it
            // stands.
            if (j != i)
                v /= 2;
            if (!first)
                emit(" ");
            first = false;
            char buffer[32];
            snprintf(buffer, sizeof buffer, " %d", v);
            emit(buffer);
        }
}

static void emit_coordinates()
{
    char buffer[160];
    for (int i = 0; i < bead_count; ++i) {
        const Vector &p = bead_positions[i];
        snprintf(buffer, sizeof buffer, "%.12f %.12f %.12f ", p.x, p.y, p.z);
        emit_to_file(buffer);
    }
}

struct DataField {
    char letter;
    const char *title;  // nullptr: the title is the value
};

// The complete set of letters a format may use: check_format refuses any letter without an entry
// here. A new field needs an entry plus a case in emit_field, unless it is a real value that
// real_slot knows.
static const DataField data_fields[] = {
    {'#', "Trial"},
    {'$', "Time"},
    {'*', nullptr},
    {'?', nullptr},
    {'@', nullptr},
    {':', nullptr},
    {'/', "/"},
    {'0', "User 0"},
    {'=', "TED"},
    {'B', "BFACF -2 moves, BFACF 0 moves, BFACF +2 moves"},
    {'C', "Coords"},
    {'D', "Alex ev."},
    {'E', "Alex ev. A, Alex ev. B"},
    {'F', "Linking Numbers"},
    {'I', "iteration"},
    {'L', "Linking Number"},
    {'M', "Mean length"},
    {'N', "Nbeads"},
    {'P', "Piercings"},
    {'R', "R"},
    {'T', "BFACF entropy"},
    {'U', "Unsigned Linking Number"},
    {'V', "V"},
    {'W', "Space Writhe"},
    {'a', "ACN"},
    {'b', "ABN"},
    {'d', "DT code"},
    {'e', "Energy"},
    {'f', "File"},
    {'g', "RoG"},
    {'h', "HOMFLY"},
    {'i', "ID"},
    {'l', "Length"},
    {'n', "name"},
    {'q', "EQ Measure"},
    {'t', "Thickness"},
    {'w', "Writhe"},
};

static const DataField *find_field(char letter)
{
    for (const DataField &f : data_fields)
        if (f.letter == letter)
            return &f;
    return nullptr;
}

static void emit_date()
{
    time_t now = time(nullptr);
    char buffer[64];
    const char *text = ctime_r(&now, buffer);
    if (!text) {
        emit("?");
        return;
    }
    // ctime_r ends its text with a newline, which would split the record in two.
    std::string date = text;
    if (!date.empty() && date.back() == '\n')
        date.pop_back();
    emit(date.c_str());
}

static void emit_folder()
{
    char folder[4096];
    emit(getcwd(folder, sizeof folder) ? folder : "?");
}

// Prints one field, or its title in a header. The letter must have passed check_format, since the
// header branch uses the table entry without a null test.
static void emit_field(char letter, bool header)
{
    const DataField *field = find_field(letter);
    // Fields without a title (host, user, date and folder) fall through and print their value in a
    // header as well.
    if (header && field->title) {
        emit(field->title);
        return;
    }
    switch (letter) {
    case '#':
        emit_int(data_trial_number);
        break;
    case '$': {
        char buffer[64];
        snprintf(buffer, sizeof buffer, "%f", elapsed_seconds());
        emit(buffer);
        break;
    }
    case '*':
        emit_text_or_unknown(host_name);
        break;
    case '?':
        emit_text_or_unknown(user_name);
        break;
    case '@':
        emit_date();
        break;
    case ':':
        emit_folder();
        break;
    case '/':
        emit("/");
        break;
    case '0':
        emit_text_or_unknown(user_text);
        break;
    case 'B':
        for (int k = 0; k < 3; ++k) {
            if (k)
                emit(", ");
            emit_int_slot(slots.bfacf[k]);
        }
        break;
    case 'C':
        emit_coordinates();
        break;
    case 'E':
        emit_int_slot(slots.alexander_e[0]);
        emit(", ");
        emit_int_slot(slots.alexander_e[1]);
        break;
    case 'F':
        emit_matrix();
        break;
    case 'I':
        emit_int(sv::iteration);
        break;
    case 'L':
        emit_int_slot(slots.default_int);
        break;
    case 'M':
        emit_real_slot(slots.default_real);
        break;
    case 'N':
        emit_int(bead_count);
        break;
    // These letters are the codes that int_slot lists, so recording and printing agree.
    case 'D':
    case 'P':
    case 'T':
    case 'U':
    case 'w':
        emit_int_slot(*int_slot(letter));
        break;
    // An absent code or polynomial prints as nothing, unlike the name-like texts, which print "?".
    case 'd':
        emit(dowker_text.text ? dowker_text.text : "");
        break;
    case 'h':
        emit(homfly_text.text ? homfly_text.text : "");
        break;
    case 'f':
        emit_text_or_unknown(file_text);
        break;
    case 'i':
        emit_text_or_unknown(id_text);
        break;
    case 'n':
        emit_text_or_unknown(link_name);
        break;
    // What is left are the real-valued letters. A letter added to data_fields without its own case
    // would land here and print default_real.
    default:
        emit_real_slot(*real_slot(letter));
        break;
    }
}

// The first fault of the format, with its complaint; 0 when it is sound.
static int check_format(const char *format)
{
    for (const char *p = format; *p; ++p) {
        if (*p == '\\') {
            char c = p[1];
            if (c != '\\' && c != 'n' && c != 't') {
                complain_s("!unknown escaped character `%s'", c ? std::string(1, c).c_str() : "\\");
                return 1;
            }
            // Steps over the escaped character so it is not read as the start of something new: in
            // \\/N the second backslash belongs to the first, and /N is still a field.
            ++p;
        } else if (*p == '/') {
            char c = p[1];
            if (!c || !find_field(c)) {
                complain_s("!unknown data field `%s'", c ? std::string(1, c).c_str() : "/");
                return 1;
            }
            ++p;
        }
    }
    return 0;
}

// Returns 1 when the format was sound and 0 otherwise. With trial number 3 and 50 beads, the
// format "/#: /N" writes "3: 50", and as a header "Trial: Nbeads".
int write_data_record(int header, const char *format)
{
    // Not a reason to stop: the record still goes to the console and the counters still advance.
    if (!data_file && data_output_on)
        complain("!no file open for recording!");
    if (!format || !format[0]) {
        complain("!no data format set!");
        return 0;
    }
    // The whole format is checked before the first character goes out, so a faulty one leaves no
    // partial record. The loop below depends on this when it reads the character after a backslash
    // or slash without testing for the end.
    if (check_format(format))
        return 0;
    char plain[2] = {0, 0};
    for (const char *p = format; *p; ++p) {
        if (*p == '\\') {
            ++p;
            emit(*p == 'n' ? "\n" : *p == 't' ? "\t" : "\\");
        } else if (*p == '/') {
            ++p;
            emit_field(*p, header != 0);
        } else {
            plain[0] = *p;
            emit(plain);
        }
    }
    if (!data_no_newline)
        emit("\n");
    // Hands each record to the system at once instead of leaving it in the stream's buffer during
    // a long run.
    if (data_file)
        fflush(data_file);
    slots.next_e = 0;
    // A header uses up no trial number and is not counted as a record.
    if (!header) {
        data_trial_number += 1;
        data_records_written += 1;
    }
    // The next value offered to a slot now overwrites it, which starts a new average. This happens
    // after a header too, so trials gathered before one no longer count.
    data_average_count = 0;
    return 1;
}

// ---------------------------------------------------------------------------
// The command
// ---------------------------------------------------------------------------

void write_data_record_unterminated(const char *format)
{
    data_no_newline = 1;
    write_data_record(0, format);
    data_no_newline = 0;
}

// Tries the format out as a header with output off: faults are still complained about, nothing is
// printed, and the trial and record counters stay put. Like any header it sets the average count
// back to zero. A format that fails is dropped, leaving none set, and the previous one is not
// restored.
void set_data_format(const char *format)
{
    replace_string(&data_format, format);
    data_output_on = 0;
    int ok = write_data_record(1, data_format);
    data_output_on = 1;
    if (!ok)
        replace_string(&data_format, nullptr);
}

void print_data_format()
{
    if (data_format)
        print_message_s("current format is `%s'\n", data_format);
    else
        print_message("no format set\n");
}

void set_data_trial_number(int number)
{
    data_trial_number = number;
}

void print_data_trial_number()
{
    print_message_d("next data trial number is %d\n", data_trial_number);
}

// Call it after the values of a trial have been recorded; the count decides whether the next value
// adds or overwrites, and it is the divisor of the means.
void end_data_trial()
{
    data_average_count += 1;
}

void set_data_averaging(bool on)
{
    data_averaging = on;
}

void print_data_averaging()
{
    print_message("recording averages: ");
    print_message(data_averaging ? "yes\n" : "no\n");
}

// What a loaded file's `data` may not do: open a file (opening closes the
// user's first), nor, while the user's data file is open, write to it,
// close it or change the format, trial number, averaging or user text its
// next records are written with.  True after the complaint.
static bool data_form_refused(const CommandArgs &args)
{
    if (!line_confined())
        return false;
    const char *w1 = args.words[1];
    const int nargs = args.nargs;
    // Tested before looking at data_file, because opening is refused even when the user has no
    // file open.
    if (nargs >= 2 && match_prefix(w1, "open") && args.words[2][0])
        return confinement_refuses(REACH_WRITES_FILES, "data open");
    // With no data file open, the remaining forms cannot touch a file of the user's, so they are
    // let through.
    if (!data_file)
        return false;
    if (nargs < 1 || match_prefix(w1, "header") || (nargs == 1 && strcmp(w1, "-n") == 0))
        return confinement_refuses(REACH_WRITES_FILES, "data");
    // Stays null for forms that merely report, such as "data trial" without a number, and those
    // are allowed. The tests mirror the branches of data_action, so a new form that changes state
    // needs an entry here as well.
    const char *what = nullptr;
    if (match_prefix(w1, "close"))
        what = "data close";
    else if (nargs >= 2 && match_prefix(w1, "format"))
        what = "data format";
    else if (nargs >= 2 && match_prefix(w1, "trial"))
        what = "data trial";
    else if (w1[0] == '+')
        what = "data +";
    else if (nargs >= 2 && match_prefix(w1, "average"))
        what = "data average";
    else if (nargs == 2 && w1[0] == '/' && isdigit((unsigned char)w1[1]) && w1[2] == '\0')
        what = "data /DIGIT";
    return what && confinement_refuses(REACH_USER_FILES, what);
}

// `data [open NAME | close | format [F] | header [F] | trial [N] | + |
// average [0|1] | -n | /DIGIT TEXT]`; no word writes a record.
int data_action(CommandArgs &args)
{
    const char *w1 = args.words[1], *w2 = args.words[2];
    int nargs = args.nargs;
    // Must come before any branch acts; a refused form has already had its complaint and counts as
    // handled.
    if (data_form_refused(args))
        return 1;
    if (nargs < 1) {
        write_data_record(0, data_format);
        return 1;
    }
    if (match_prefix(w1, "open")) {
        if (nargs < 2 || !w2[0])
            print_data_file();
        else
            open_data_file(w2);
    } else if (match_prefix(w1, "close"))
        close_data_file();
    else if (match_prefix(w1, "format")) {
        // The report follows in both cases, so after a rejected format the user reads that no
        // format is set.
        if (nargs >= 2)
            set_data_format(w2);
        print_data_format();
    } else if (match_prefix(w1, "header"))
        write_data_record(1, nargs >= 2 ? w2 : data_format);
    else if (match_prefix(w1, "trial")) {
        // Set and read only when a number was given. If it cannot be read, the trial number stays
        // as it was and no report follows.
        int number;
        if (nargs >= 2 && !arg_int(args, 1, -INT_MAX, INT_MAX, &number))
            return 1;
        if (nargs >= 2)
            set_data_trial_number(number);
        print_data_trial_number();
    } else if (w1[0] == '+')
        end_data_trial();
    else if (match_prefix(w1, "average")) {
        // Read as a real, and any nonzero value switches averaging on.
        double value;
        if (nargs >= 2 && !arg_real(args, 1, &value))
            return 1;
        if (nargs >= 2)
            set_data_averaging(value != 0);
        print_data_averaging();
    } else if (nargs == 1 && strcmp(w1, "-n") == 0)
        write_data_record_unterminated(data_format);
    else if (nargs == 2 && w1[0] == '/' && isdigit((unsigned char)w1[1]) && w1[2] == '\0')
        record_data_string('0', w2);
    return 1;
}
