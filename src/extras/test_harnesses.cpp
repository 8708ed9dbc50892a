// The longer harnesses of `test`: measurement trials on random knots
// written to a CSV file (`data`), the diagram test that the idle callback
// runs line by line (`diagram`), the cell-slice EOBJ writer (`cell`), the
// merge of three exposures of an image (`bracket`) and the on-screen
// spending counter (`waste`).  Their state lives for the whole run.
#include "extras/extras.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "common/clocks.h"
#include "common/common.h"
#include "common/line_runner.h"
#include "common/output_files.h"
#include "common/process.h"
#include "common/settings_vars.h"
#include "extras/upcalls.h"
#include "model/files.h"
#include "model/link.h"
#include "physics/collision.h"
#include "physics/dt_codes.h"
#include "physics/measures.h"

// The trials, the diagram test and the spending counter drive the program from outside: they build
// command lines and hand them to the command interpreter, and the first two then read measurements
// or codes back. The trials need a file opened by one call before another call can run them, while
// the diagram test is started once and then advances one input line per idle call. The cell and
// bracket harnesses finish within a single call and keep nothing afterwards. Results that go to
// disk pass through an `OutputFile`, which is closed on success, while a failed merge abandons it.
extern char **environ;

// ---------------------------------------------------------------------------
// Trials
// ---------------------------------------------------------------------------

int trial_segments = 100;
double trial_radius = 10.0;
// Number of views passed to both averages, crossing number and bridge number, in each trial.
int trial_views = 500;
// First column of the next row. It restarts at 0 with each newly opened file, so several runs into
// one file continue the numbering.
int trial_number = 0;
// Counts the lines of all runs together; nothing here sets it back to zero.
int echoed_line_count = 0;
// The open trial file (written whole when it is closed) and its name.
static OutputFile trial_output;
// Non-empty only while a trial file is open. Messages and the checked close both use it.
static std::string trial_file_name;

// Ends with a newline and a tab, so whatever is printed next starts indented.
static void print_trial_parameters()
{
    snprintf(format_buffer, MESSAGE_BUFFER_SIZE, "Nsegs = %d, Radius = %.2f, Views = %d\n\t", trial_segments,
             trial_radius, trial_views);
    print_message(format_buffer);
}

bool trial_file_open()
{
    return trial_output.stream != nullptr;
}

// Does nothing when no file is open, so it may be called at any time. The name is cleared last
// because the close still needs it.
void close_trial_file()
{
    if (!trial_file_open())
        return;
    output_close_checked(trial_output, trial_file_name.c_str());
    trial_file_name.clear();
}

// The number of arguments selects the action: none shows the parameters, three set them, one opens
// or closes a file, two run trials. A name that matches as `close` can therefore never be opened
// as a data file.
void data_test_command(const char *name, int n1, int n2, int n3, int count, double r2)
{
    if (count == 0) {
        print_trial_parameters();
    } else if (count == 3) {
        // The radius comes from `r2`, the only floating argument; `n2` is not used in this form.
        trial_segments = n1;
        trial_radius = r2;
        trial_views = n3;
        print_trial_parameters();
    } else if (count == 1) {
        if (match_prefix(name, "close")) {
            if (!trial_file_open()) {
                complain("!no data file opened");
                return;
            }
            // Must come before the close, which empties the name.
            print_message_s("Data file `%s' closed.\n", trial_file_name.c_str());
            close_trial_file();
            return;
        }
        if (trial_file_open()) {
            complain("!You must do a `test data close' first!");
            return;
        }
        // The suffix is always added, so the argument `a` gives `a.csv`.
        std::string file = std::string(name) + ".csv";
        if (!output_open(trial_output, file.c_str(), false, OUTPUT_FOLLOW_LINKS)) {
            complain_s("!Can't open file `%s' for output!", file.c_str());
            return;
        }
        // Set only after a successful open, which keeps the name and the stream in step.
        trial_file_name = file;
        print_message_s("File `%s' opened to receive data!\n", file.c_str());
        print_trial_parameters();
        trial_number = 0;
    } else if (count == 2 && match_prefix(name, "run")) {
        trial_run(n2);
    }
}

// Executes the line, echoing the first nine of the whole run on standard
// error.
static void trial_line(const char *line)
{
    // With graphics a trial sends four lines, so the echo covers two trials and the first line of
    // the third; without graphics three lines each make exactly three trials.
    if (echoed_line_count < 9) {
        fprintf(stderr, "%s\n", line);
        fflush(stderr);
    }
    ++echoed_line_count;
    execute_command_text(line);
}

// Writes one row per trial: number, total length, average crossing number, average bridge number,
// then the three parameters. Refuses to start without an open file or with a count outside 1 to
// 10000.
void trial_run(int n)
{
    if (!trial_file_open()) {
        complain("!Data file not opened.");
        return;
    }
    if (n < 1 || n > 10000) {
        complain_d("!Absurd value of %d for number of trials.", n);
        return;
    }
    print_message_d("Doing %d trials with parameters ", n);
    print_trial_parameters();
    // Quietens the commands during the loop; the saved level is put back after the last trial.
    const int verbose = sv::verbose;
    sv::verbose = 0;
    for (int t = 0; t < n; ++t) {
        char line[96];
        snprintf(line, sizeof line, "unknot %d", trial_segments);
        trial_line(line);
        trial_line("jitter 1.0e19");
        snprintf(line, sizeof line, "fitto sphere %f", trial_radius);
        trial_line(line);
        if (graphics_enabled)
            trial_line("disp t");
        // Stay 0 when there is no component to measure, so the row is still complete.
        double ratio = 0, mean = 0, total = 0;
        if (component_count > 0)
            measure_component_length(0, 0, &ratio, &mean, &total);
        double acn = average_crossing_number_bf(trial_views, 0);
        double bridge = average_bridge_number(trial_views, 0);
        fprintf(trial_output.stream, "%d, %f, %f, %f, %d, %f, %d\n", trial_number++, total, acn, bridge,
                trial_segments, trial_radius, trial_views);
        print_progress(t, n);
    }
    sv::verbose = verbose;
}

// ---------------------------------------------------------------------------
// The diagram test
// ---------------------------------------------------------------------------

constexpr int DIAGRAM_CODE_SIZE = 108;
// `fgets` takes at most 221 characters of this, newline included; the rest of a longer line would
// be read as the next test.
constexpr int DIAGRAM_LINE_SIZE = 222;
static FILE *diagram_input = nullptr;
// Target and result are cut to the same size, so a comparison covers at most the first 107
// characters.
static char diagram_target[DIAGRAM_CODE_SIZE];
static char diagram_result[DIAGRAM_CODE_SIZE];
int diagram_passes = 0;
int diagram_failures = 0;

static bool code_char(char c)
{
    return (c >= '0' && c <= '9') || c == '-';
}

// Keeps digits and minus signs, and a blank only when a code character follows it directly. Thus `
// 4  6 -2` and a newline become `4 6 -2`: of two blanks only the second survives, and trailing
// ones vanish. `size` must be at least 1, since the terminator is always written.
void normalise_code(char *out, size_t size, const char *in)
{
    size_t o = 0;
    // Without this, the last leading blank would be kept, because a code character follows it.
    while (*in && is_blank_char(*in))
        ++in;
    for (const char *p = in; *p && o + 1 < size; ++p)
        if (code_char(*p) || (is_blank_char(*p) && code_char(p[1])))
            out[o++] = *p;
    out[o] = 0;
}

// Splits a line into two numbers and a code. For `3 1 4 6 2` it gives a = 3, b = 1 and the target
// `4 6 2`. On failure it returns 0 with both numbers zero and the target empty.
int diagram_test_parse_line(const char *line, int *a, int *b, char *target, size_t size)
{
    int used = 0;
    // `%n` stores how many characters were read but does not count as a conversion, so success is
    // 2, not 3.
    if (sscanf(line, "%d %d%n", a, b, &used) != 2) {
        *a = *b = 0;
        normalise_code(target, size, "");
        return 0;
    }
    normalise_code(target, size, line + used);
    return 1;
}

void diagram_test_start(const char *file)
{
    if (!graphics_enabled) {
        complain("!nuthin' yet");
        return;
    }
    // A second start replaces a test in progress; its file is closed before the new one is opened.
    if (diagram_input) {
        fclose(diagram_input);
        diagram_input = nullptr;
    }
    if (!open_file_searched(file, "r", &diagram_input))
        return;
    memset(diagram_target, 0, sizeof diagram_target);
    memset(diagram_result, 0, sizeof diagram_result);
    diagram_passes = diagram_failures = 0;
    // The setup script runs before the idle function is installed, so it precedes the first test
    // line.
    execute_command_text("<init-diagram-test.qvs");
    if (extras_upcalls.set_idle_function)
        extras_upcalls.set_idle_function(diagram_test_step);
}

// Only removes the idle function. The counts remain, and the input stays open until the next start
// closes it.
static void diagram_test_stop()
{
    if (extras_upcalls.set_idle_function)
        extras_upcalls.set_idle_function(nullptr);
}

// Runs "txt ..." with a quoted text.
static void txt_quoted(const char *head, const char *text, const char *tail)
{
    std::string line = std::string(head) + "\"" + text + "\"" + tail;
    execute_command_text(line.c_str());
}

// Handles one input line: shows its two numbers, draws the diagram, compares the code found with
// the target and updates the counts on screen. End of input stops the test.
void diagram_test_step()
{
    char line[DIAGRAM_LINE_SIZE];
    if (!diagram_input || !fgets(line, sizeof line, diagram_input)) {
        diagram_test_stop();
        return;
    }
    int a = 0, b = 0;
    if (!diagram_test_parse_line(line, &a, &b, diagram_target, sizeof diagram_target)) {
        complain("!bad input");
        diagram_test_stop();
    }
    execute_command_d("txt right;txt font 4;txt c -40 %d", a);
    execute_command_d("txt left;txt font 3;txt c -45 %d", b);
    execute_command_text("diagram");
    // Zero filled, so it reads as an empty code if nothing is written to it.
    std::vector<char> code(DT_CODE_BUFFER_SIZE, 0);
    get_dt_code(code.data());
    // The result goes through the same normalising as the target, so differences in spacing cannot
    // fail the comparison.
    normalise_code(diagram_result, sizeof diagram_result, code.data());
    txt_quoted("txt lineskip -22;txt font 4;txt centre;txt c 30 ", diagram_result, ";txt font 3;txt c a result");
    txt_quoted("txt font 4;txt centre;txt c a ", diagram_target, "");
    execute_command_text("txt font 3");
    execute_command_text("txt c a target");
    int safe = is_position_safe();
    // A pass needs both an equal code and a safe position; a matching code alone counts as a
    // failure and is reported with both codes.
    if (strcmp(diagram_result, diagram_target) == 0 && safe) {
        ++diagram_passes;
    } else {
        ++diagram_failures;
        fprintf(stderr, "\n%d %d: safe is %d\n%s\n%s\n\n", a, b, safe, diagram_target, diagram_result);
    }
    char count[48];
    snprintf(count, sizeof count, "%d pass", diagram_passes);
    txt_quoted("txt font 4;txt left;txt 10 20 ", count, "");
    snprintf(count, sizeof count, "%d fail", diagram_failures);
    txt_quoted("txt right;txt -10 20 ", count, "");
    execute_command_text("disp t");
}

// ---------------------------------------------------------------------------
// Cell slices
// ---------------------------------------------------------------------------

// True when every component has m beads and component c starts at c * m.
static bool components_stacked(int m)
{
    for (int c = 0; c < component_count; ++c)
        if (component_table[c].first != c * m || component_table[c].last != c * m + m - 1)
            return false;
    return true;
}

// Writes the beads, one strip along each component, then strips joining components within a slice
// and from slice to slice. Components count in order, so with n = 2 the first slice is components
// 0 and 1.
void cell_slices(const char *name, int n)
{
    if (n < 1) {
        complain_d("!test cell needs at least 1 component per slice, not %d", n);
        return;
    }
    // The eight extra characters leave room for the suffix.
    char file[WORD_SLOT + 8];
    snprintf(file, sizeof file, "%s", name);
    add_suffix(".eobj", file);
    OutputFile out;
    FILE *f = output_open(out, file, false, OUTPUT_FOLLOW_LINKS);
    if (!f) {
        if (errno != ELOOP)
            complain_s("!Can't open file `%s' for output!", file);
        return;
    }
    print_message_d("components per slice is %d\n", n);
    fprintf(f, "# cell\n%d\n", bead_count);
    for (int i = 0; i < bead_count; ++i)
        fprintf(f, "%f %f %f\n", bead_positions[i].x, bead_positions[i].y, bead_positions[i].z);
    for (int c = 0; c < component_count; ++c) {
        fprintf(f, "s");
        for (int b = component_table[c].first; b <= component_table[c].last; ++b)
            fprintf(f, " %d", b);
        fprintf(f, "\n");
    }
    // Integer division: 7 components at 3 per slice give 2, and the check below rejects it because
    // 2 * 3 is not 7.
    const int s = component_count / n;
    print_message_d("number of slices is %d\n", s);
    const int m = component_count > 0 ? component_table[0].last - component_table[0].first + 1 : 0;
    // The strips across components join beads by number: they need equal
    // components one after another, else they would name beads that are
    // not there or not matching.
    if (s * n == component_count && components_stacked(m)) {
        // Joins matching beads within a slice. With n = 2, m = 4 and slice 1, b runs from 8 to 11
        // and the first strip is `8 12`.
        for (int slice = 0; slice < s; ++slice)
            for (int b = slice * n * m; b < slice * n * m + m; ++b) {
                fprintf(f, "s ");
                for (int k = 0; k < n; ++k)
                    fprintf(f, " %d", b + k * m);
                fprintf(f, "\n");
            }
        // Joins matching beads across slices, which lie m * n beads apart. With n = 2, m = 4 and
        // three slices, i = 5 gives `5 13 21`.
        for (int i = 0; i < m * n; ++i) {
            fprintf(f, "s ");
            for (int k = 0; k < s; ++k)
                fprintf(f, " %d", i + k * m * n);
            fprintf(f, "\n");
        }
    } else {
        // The beads and the strips along components are already written, and the file is still
        // closed and kept.
        complain("!does not computer, panicking1");
    }
    output_close_checked(out, file);
}

// ---------------------------------------------------------------------------
// Image bracketing
// ---------------------------------------------------------------------------

// Starts `convert out.ppm T.png` and waits for it; false when it could not
// start or failed.
static bool run_convert(int t)
{
    return run_program_and_wait({"convert", "out.ppm", std::to_string(t) + ".png"});
}

// Opens the three inputs and leaves each just past its header. On failure the ones already opened
// stay in `in` for the caller to close, and later entries are untouched, so the caller must null
// them all beforehand.
int bracket_read_images(FILE *in[3], int *width, int *height)
{
    static const char *names[3] = {"0.ppm", "1.ppm", "2.ppm"};
    int w[3] = {0, 0, 0}, h[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) {
        char type = 0;
        in[k] = nullptr;
        if (!extras_upcalls.read_pnm_header ||
            !extras_upcalls.read_pnm_header(&in[k], names[k], &w[k], &h[k], &type)) {
            complain_s("!test bracket: can't read the image `%s'", names[k]);
            return 0;
        }
        if (type != '6') {
            complain_s("!test bracket: `%s' is not a binary PPM image", names[k]);
            return 0;
        }
    }
    if (w[0] != w[1] || w[0] != w[2] || h[0] != h[1] || h[0] != h[2]) {
        complain("!test bracket: the three images differ in size");
        return 0;
    }
    *width = w[2];
    *height = h[2];
    return 1;
}

// Merges the pixels: each the one of the three nearest to grey level t.
int bracket_merge_streams(FILE *in[3], FILE *out, int width, int height, int t, bool progress)
{
    fprintf(out, "P6\n%d %d\n255\n", width, height);
    // Widened before multiplying, since the product of two large dimensions may not fit an int.
    const long long pixels = static_cast<long long>(width) * height;
    for (long long p = 0; p < pixels; ++p) {
        unsigned char rgb[3][3];
        int best = 0, best_d = 0;
        for (int k = 0; k < 3; ++k) {
            // All three streams are read for every pixel, whichever is chosen, to keep them at the
            // same position.
            if (fread(rgb[k], 1, 3, in[k]) != 3) {
                complain("!test bracket: an image ends early");
                return 0;
            }
            // Grey is the whole-number mean of the three channels. With t = 128 and greys 40, 120
            // and 200 the distances are 88, 8 and 72, so the second image wins. On a tie the
            // earlier image is kept.
            int d = abs((rgb[k][0] + rgb[k][1] + rgb[k][2]) / 3 - t);
            if (k == 0 || d < best_d)
                best = k, best_d = d;
        }
        fwrite(rgb[best], 1, 3, out);
        if (progress && p % 50000 == 0)
            print_progress(static_cast<double>(p), static_cast<double>(pixels));
    }
    return 1;
}

// `t` is both the grey level aimed at and the name of the final image: 128 gives `128.png`.
void bracket_merge(int t)
{
    FILE *in[3] = {nullptr, nullptr, nullptr};
    int width = 0, height = 0;
    bool ok = bracket_read_images(in, &width, &height);
    OutputFile out;
    if (ok) {
        FILE *f = output_open(out, "out.ppm", false, OUTPUT_FIXED_NAME);
        if (!f) {
            if (errno != ELOOP)
                complain("!Can't open file `out.ppm' for output!");
            ok = false;
        } else {
            ok = bracket_merge_streams(in, f, width, height, t, true);
        }
    }
    for (FILE *f : in)
        if (f)
            fclose(f);
    if (!ok) {
        // Also reached when `out` was never opened, because an input could not be read.
        output_abandon(out);
        return;
    }
    // The conversion reads the file by name, so it must wait until the output has been closed
    // successfully.
    if (output_close_checked(out, "out.ppm"))
        run_convert(t);
}

// ---------------------------------------------------------------------------
// The waste counter
// ---------------------------------------------------------------------------

int waste_stage = 0;
// Kept as a double, and compared with one billion in the estimate.
double waste_total = 0;
int waste_bills = 100;
int waste_value = 100;
// Time of the previous spending step; the settings words return before changing it.
double waste_last_time = 0;

// Any call that is not `clear`, `nbills` or `value` spends one amount and redraws the three text
// lines. `reset` zeroes the state and then goes on to spend, so it leaves the total at one amount
// and the stage at 1.
void waste_counter(const char *word, int n, int count)
{
    if (count >= 1 && match_prefix(word, "reset")) {
        waste_stage = 0;
        waste_total = 0;
    } else if (count >= 1 && match_prefix(word, "clear")) {
        waste_total = 0;
        return;
    } else if (count >= 1 && match_prefix(word, "nbills")) {
        waste_bills = n;
        return;
    } else if (count >= 1 && match_prefix(word, "value")) {
        waste_value = n;
        return;
    } else {
        if (waste_stage == 2)
            execute_command_text("txt on");
        if (waste_stage == 5)
            execute_command_text("<waste-clear.qvs");
    }
    const int amount = waste_value * waste_bills;
    waste_total += amount;
    const double now = elapsed_seconds();
    std::string lines[3];
    // The first two steps after a reset show blank lines; by the third there is an earlier step to
    // time against.
    if (waste_total > 0 && waste_stage >= 2) {
        char total[64], duration[128];
        format_with_commas(total, sizeof total, waste_total);
        // Scales the time since the last step to the money left. With 10000 per step, 2 seconds
        // between steps and 30000 spent, it is 2 * 999970000 / 10000, or 199994 seconds. A zero
        // amount gives 0 instead of a division by zero.
        format_duration(duration, amount ? (now - waste_last_time) * (1e9 - waste_total) / amount : 0.0);
        lines[0] = std::string("Congratulations!  You've wasted $") + total + " of the public's funds!";
        lines[1] = "Spending at this rate, you will successfully waste";
        lines[2] = std::string("ONE BILLION DOLLARS in about ") + duration + "!";
    } else {
        lines[0] = lines[1] = lines[2] = " ";
    }
    static const int ys[3] = {-60, -90, -120};
    for (int k = 0; k < 3; ++k) {
        std::string line = "txt c " + std::to_string(ys[k]) + " \"" + lines[k] + "\"";
        execute_command_text(line.c_str());
    }
    ++waste_stage;
    waste_last_time = now;
}
