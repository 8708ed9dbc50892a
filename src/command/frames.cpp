// `frame`: numbered frame sequences.  For every frame number of a range the
// program runs the user's steps: a shell line (setup), a script, a second
// shell line (post) and a command line with the frame number filled in,
// with a begin and an end line around the sequence and an abort file that
// stops it between frames.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "command/animation.h"
#include "command/command.h"
#include "model/files.h"
#include "render/windows.h"

// Stores the texts of a frame sequence, each with the origin of the line that gave it, and runs
// them for a range of numbers. frame_action sorts the command by its word count: it either fills a
// slot or works out first, last and step for run_frame_sequence, which calls run_one_frame per
// number. The slots, the last frame number and the running flag are shared state that steps can
// change while a sequence runs: a step that resets or pushes the settings clears the flag, and the
// sequence stops before its next frame.
enum FrameSlot { SETUP, SCRIPT, POST, COMMAND, BEGIN, END, SLOT_COUNT };

// Both arrays are indexed by FrameSlot. A null text means the step is not set and is skipped.
struct FrameScripts {
    char *text[SLOT_COUNT];
    LineOrigin origin[SLOT_COUNT];  // the origin of the line that gave it
};

static FrameScripts frame_scripts = {};
// Holds one saved set, so a second push overwrites the first.
static FrameScripts pushed_scripts = {};
static char *abort_file_name = nullptr;
// The number of the frame last started, from which `frame +` and `frame -` count.
int last_frame_number = 0;
static int frame_running = 0;

static const char DEFAULT_ABORT_NAME[] = "abort-frame";
static const int MAX_FRAME_CONVERSIONS = 4;

// Gives the abort file its default name when the name is null or empty, so that abort_file_present
// has a name to open.
static void ensure_abort_name()
{
    if (!abort_file_name || !*abort_file_name)
        replace_string(&abort_file_name, DEFAULT_ABORT_NAME);
}

// Also clears frame_running, which ends a sequence in progress at the check that opens
// run_one_frame.
void frame_reset()
{
    for (int i = 0; i < SLOT_COUNT; ++i) {
        replace_string(&frame_scripts.text[i], nullptr);
        frame_scripts.origin[i] = LINE_FROM_USER;
    }
    replace_string(&abort_file_name, DEFAULT_ABORT_NAME);
    last_frame_number = 0;
    frame_running = 0;
}

// Saves the texts and origins, then starts from reset settings. The abort name and
// last_frame_number are not part of the saved set, so they go back to their defaults and frame_pop
// leaves them as they are.
void frame_push()
{
    for (int i = 0; i < SLOT_COUNT; ++i) {
        replace_string(&pushed_scripts.text[i], frame_scripts.text[i]);
        pushed_scripts.origin[i] = frame_scripts.origin[i];
    }
    frame_reset();
}

// The saved set stays in place, so popping twice gives the same settings again. With no push
// before it, the saved texts are null and the steps become unset.
void frame_pop()
{
    for (int i = 0; i < SLOT_COUNT; ++i) {
        replace_string(&frame_scripts.text[i], pushed_scripts.text[i]);
        frame_scripts.origin[i] = pushed_scripts.origin[i];
    }
}

void show_frame_settings()
{
    ensure_abort_name();
    // Listed in the order in which a sequence runs the steps, which differs from the order of the
    // enum.
    static const struct {
        const char *label;
        int slot;
    } lines[] = {{"begin: ", BEGIN}, {"setup: ", SETUP}, {"script: ", SCRIPT},
                 {"post: ", POST},   {"command: ", COMMAND}, {"end: ", END}};
    print_message("abort: ");
    print_string_slot(abort_file_name);
    for (const auto &line : lines) {
        print_message(line.label);
        print_string_slot(frame_scripts.text[line.slot]);
    }
}

// ---------------------------------------------------------------------------
// The frame command text
// ---------------------------------------------------------------------------

// One conversion at text[i] == '%': flags, a width and a precision of at
// most three digits each, then 'd' or 'i'.  Returns its length, 0 when it is
// not such a conversion; *conversion receives the conversion ending in 'd'.
static size_t integer_conversion(const char *text, size_t i, std::string *conversion)
{
    size_t j = i + 1;
    // The test for the end of the text must come first, because strchr also finds the terminating
    // zero and the loop would run past it.
    while (text[j] && strchr("-+ 0#", text[j]))
        ++j;
    size_t digits = 0;
    while (isdigit((unsigned char)text[j]) && digits < 3)
        ++j, ++digits;
    if (text[j] == '.') {
        ++j;
        digits = 0;
        while (isdigit((unsigned char)text[j]) && digits < 3)
            ++j, ++digits;
    }
    // Anything else gives 0, including `%%`, `%s`, `%ld` and a width of four digits.
    if (text[j] != 'd' && text[j] != 'i')
        return 0;
    // The text is copied up to its last letter and 'd' is added, so `%-5i` becomes `%-5d`.
    if (conversion)
        *conversion = std::string(text + i, j - i) + "d";
    // Counts from the '%' through the letter: 4 for `%04d`.
    return j + 1 - i;
}

// Checks the whole text before storing it, so a refused text leaves the earlier command in place.
// The number of conversions is not checked here but in format_frame_command, when a frame runs.
bool set_frame_command_text(const char *text)
{
    for (size_t i = 0; text[i]; ++i) {
        if (text[i] != '%')
            continue;
        size_t n = integer_conversion(text, i, nullptr);
        if (!n) {
            complain("!Every '%' in a frame command must start a frame number conversion such as %d or %04d.");
            return false;
        }
        // Moves to the last character of the conversion; the loop's own increment then steps past
        // it.
        i += n - 1;
    }
    set_string_slot(&frame_scripts.text[COMMAND], text);
    frame_scripts.origin[COMMAND] = current_line_origin;
    return true;
}

// Puts the same number into each conversion: "save f%04d" with n = 7 gives "save f0007". A '%'
// that starts no integer conversion is copied as it stands. On a fifth conversion it returns false
// with *out only partly filled, so the caller must not use it.
bool format_frame_command(const char *text, int n, std::string *out)
{
    out->clear();
    int conversions = 0;
    for (size_t i = 0; text[i]; ++i) {
        std::string conversion;
        size_t length = text[i] == '%' ? integer_conversion(text, i, &conversion) : 0;
        if (!length) {
            out->push_back(text[i]);
            continue;
        }
        if (++conversions > MAX_FRAME_CONVERSIONS)
            return false;
        // The format is built from the checked conversion alone.
        char number[64];
        // Widths up to 999 pass the check, so the size bound matters: output beyond 63 characters
        // is cut.
        snprintf(number, sizeof number, conversion.c_str(), n);
        *out += number;
        i += length - 1;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Sequences
// ---------------------------------------------------------------------------

// Runs ".TEXT N": the text as a shell line with the frame number.
// A loaded file's step that is refused is dropped for the frames after.
static void run_shell_step(int slot, int n)
{
    // For example, the text "make" and frame 12 give ".make 12".
    std::string line = std::string(".") + frame_scripts.text[slot] + " " + std::to_string(n);
    if (run_scheduled_line(line.c_str(), frame_scripts.origin[slot], "frame"))
        replace_string(&frame_scripts.text[slot], nullptr);
}

// Only the file's existence counts, not its contents. It is not removed here, so while it exists a
// new sequence stops after its first frame.
static bool abort_file_present()
{
    FILE *f = nullptr;
    if (!open_file_quietly(abort_file_name, "r", &f))
        return false;
    fclose(f);
    return true;
}

// One frame; false when the sequence stops.
static bool run_one_frame(int n)
{
    if (!frame_running || !program_running)
        return false;
    // Set before the alert and the steps, so a frame that is cancelled or fails still counts as
    // the last one.
    last_frame_number = n;
    double t0 = elapsed_seconds();
    if (sv::verbose)
        print_message_d("\nFrame #%d: \t\n", n);
    if (sv::fralert) {
        char text[80];
        snprintf(text, sizeof text, "  About to do frame #%d.  ", n);
        // Cancel stops the whole sequence, not just this frame.
        if (show_alert(text, "OK", "Cancel") == 0)
            return false;
    }
    if (frame_scripts.text[SETUP])
        run_shell_step(SETUP, n);
    if (sv::popview)
        pop_all_windows(true);
    if (frame_scripts.text[SCRIPT]) {
        // Works on a copy of the name, since the script may itself change or reset this slot while
        // it is being read.
        std::string name = frame_scripts.text[SCRIPT];
        read_script_file(name.c_str());
    }
    if (frame_scripts.text[POST])
        run_shell_step(POST, n);
    if (frame_scripts.text[COMMAND]) {
        std::string line;
        if (!format_frame_command(frame_scripts.text[COMMAND], n, &line)) {
            complain("!Too many percents in command line.");
            return false;
        }
        if (run_scheduled_line(line.c_str(), frame_scripts.origin[COMMAND], "frame"))
            replace_string(&frame_scripts.text[COMMAND], nullptr);
    }
    if (sv::verbose) {
        char took[100];
        format_duration(took, elapsed_seconds() - t0);
        print_message_s("Done frame #%s.\t\n", (std::to_string(n) + " (" + took + ")").c_str());
    }
    // Tested after the steps, so the frame in progress is finished before the sequence stops.
    if (abort_file_present()) {
        print_message("\n\naborting...\n");
        return false;
    }
    return true;
}

// The most frames one sequence runs (each may run scripts and programs):
// beyond it a mistyped number would run for hours.
static constexpr int FRAME_SEQUENCE_MAX = 1000000;

// Runs the frames from first towards last, with both ends included when the step lands on them. If
// first is greater than last it counts down, whatever the sign of the step. Counting down is done
// by negating both ends and going up: 10 to 1 with step 3 becomes -10, -7, -4, -1 and runs frames
// 10, 7, 4, 1.
void run_frame_sequence(int first, int last, int step_size)
{
    // A zero step would divide by zero in the frame count below.
    if (step_size == 0) {
        complain("!step size can't be zero");
        return;
    }
    ensure_abort_name();
    // Counted in 64 bits, so that negating and stepping cannot overflow.
    long long start = first, end = last, step = step_size;
    int direction = 1;
    // A negative step with first below last, such as 1 to 10 step -1, runs no frames, but the
    // begin and end lines still run.
    bool none = step < 0 && start < end;
    if (step < 0 || start > end) {
        start = -start;
        end = -end;
        step = step < 0 ? -step : step;
        direction = -1;
    }
    // For 10 to 1 step 3 this is (-1 + 10) / 3 + 1 = 4.
    long long frames = none || end < start ? 0 : (end - start) / step + 1;
    if (frames > FRAME_SEQUENCE_MAX) {
        char text[120];
        snprintf(text, sizeof text, "!a sequence of %lld frames is more than the limit of %d", frames,
                 FRAME_SEQUENCE_MAX);
        complain(text);
        return;
    }
    // Set before the begin line, so a begin line that resets the settings stops the sequence
    // before its first frame.
    frame_running = 1;
    if (sv::verbose >= 3) {
        char line[120];
        snprintf(line, sizeof line, "start = %lld, end = %lld, step = %lld.\n", start, end, step);
        print_message(line);
    }
    if (frame_scripts.text[BEGIN])
        execute_stored_line(frame_scripts.text[BEGIN], frame_scripts.origin[BEGIN]);
    if (!none) {
        for (long long k = start; k <= end; k += step) {
            // k lies between the two ends, so the number with its sign restored fits an int. A
            // sequence stopped here returns without running its end line.
            if (!run_one_frame((int)(k * direction))) {
                frame_running = 0;
                return;
            }
        }
    }
    frame_running = 0;
    if (frame_scripts.text[END])
        execute_stored_line(frame_scripts.text[END], frame_scripts.origin[END]);
}

// ---------------------------------------------------------------------------
// The command
// ---------------------------------------------------------------------------

// A frame number computed from the words, kept inside the range of int.
static int clamp_frame(long long n)
{
    return (int)std::clamp<long long>(n, INT_MIN, INT_MAX);
}

// `frame A to|number B [step S]': A, B and S are numbers.
static bool frame_numbers_given(const CommandArgs &args)
{
    // The numbers are the words at even indexes 0, 2 and 4; the keywords between them are checked
    // by the caller.
    double v;
    for (int i = 0; i < args.nargs; i += 2)
        if (!arg_real(args, i, &v))
            return false;
    return true;
}

// args.words counts from 1 while args.ints and args.kinds count from 0, so words[1] goes with
// ints[0]. Word counts without a form of their own, such as none or four, print the settings.
int frame_action(CommandArgs &args)
{
    int n = args.nargs;
    const char *w1 = args.words[1];
    // Tested before the word count, so further words after `reset` are ignored.
    if (n >= 1 && match_prefix(w1, "reset")) {
        frame_reset();
        return 1;
    }
    ensure_abort_name();
    if (n == 1) {
        // A leading sign means relative to the last frame: after frame 10, `frame +5` runs 15 and
        // `frame -` runs 9. This test comes before the plain number test, so `frame -5` does not
        // mean frame number -5.
        if (w1[0] == '+' || w1[0] == '-') {
            int step = w1[1] == 0 ? (w1[0] == '+' ? 1 : -1) : args.ints[0];
            int f = clamp_frame((long long)last_frame_number + step);
            run_frame_sequence(f, f, 1);
        } else if (match_prefix(w1, "push"))
            frame_push();
        else if (match_prefix(w1, "pop"))
            frame_pop();
        else if (is_number_kind(args.kinds[0]))
            run_frame_sequence(args.ints[0], args.ints[0], 1);
        else
            complain("!missing parameter");
    } else if (n == 2) {
        std::string value = args.words[2];
        // Keeps the origin of the present line beside the text, because the step runs later,
        // perhaps from a sequence that another line starts.
        auto set = [&](int slot) {
            set_string_slot(&frame_scripts.text[slot], value.c_str());
            frame_scripts.origin[slot] = current_line_origin;
        };
        if (match_prefix(w1, "setup"))
            set(SETUP);
        else if (match_prefix(w1, "script"))
            set(SCRIPT);
        else if (match_prefix(w1, "save") || match_prefix(w1, "command")) {
            if (match_prefix(value.c_str(), "none"))
                set(COMMAND);
            else
                set_frame_command_text(value.c_str());
        } else if (match_prefix(w1, "post"))
            set(POST);
        else if (match_prefix(w1, "begin"))
            set(BEGIN);
        else if (match_prefix(w1, "end"))
            set(END);
        else if (match_prefix(w1, "abort"))
            set_string_slot(&abort_file_name, value.c_str());
        else
            complain_s("!unknown keyword `%s'", w1);
    } else if ((n == 3 || n == 5) && !frame_numbers_given(args)) {
        return 1;
    } else if (n == 3) {
        const char *w2 = args.words[2];
        // With `number`, b is a count: `frame 5 number 3` ends at 5 + 3 - 1 = 7.
        int a = args.ints[0], b = args.ints[2];
        if (match_prefix(w2, "to"))
            run_frame_sequence(a, b, 1);
        else if (match_prefix(w2, "number"))
            run_frame_sequence(a, clamp_frame((long long)a + b - 1), 1);
        else
            complain("!wrong use of this function");
    } else if (n == 5) {
        const char *w2 = args.words[2];
        // With `number`, the last frame is b - 1 steps from a: `frame 10 number 3 step 5` ends at
        // 10 + 2 * 5 = 20. The product is taken in 64 bits and clamped, so large words cannot
        // overflow an int.
        int a = args.ints[0], b = args.ints[2], s = args.ints[4];
        if (match_prefix(w2, "to") && match_prefix(args.words[4], "step"))
            run_frame_sequence(a, b, s);
        else if (match_prefix(w2, "number") && match_prefix(args.words[4], "step"))
            run_frame_sequence(a, clamp_frame(a + ((long long)b - 1) * s), s);
        else
            complain("!wrong use of this function");
    } else
        show_frame_settings();
    return 1;
}
