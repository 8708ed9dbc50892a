// Demonstration sequences (`demo`) and the exhibit log.
//
// A demo is chosen at random by weight, without quick repeats: choosing
// an entry gives it a cooldown of `demo_lag`, and every choice lowers all
// cooldowns by one, so an entry cannot come back until `demo_lag` other
// choices have been made.  A chosen demo N runs the script "demoN.qvs".
#include <GL/freeglut.h>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <unistd.h>

#include "command/startup.h"
#include "command/timers.h"
#include "common/random.h"
#include "panel/panel.h"
#include "render/command_window.h"
#include "render/windows.h"

DemoEntry *demo_table = nullptr;
int demo_count = 0;
int demo_lag = 0;
static int demo_serial_counter = 0;
static double exhibit_log_start = 0.0;
static int demo_windows_closed = 0;

static const int DEMO_PRIORITY = 102;
static const int DEMO_CANCEL_LIMIT = 103;
static const double DEMO_DELAY = 0.02;
// Weighted draws tried before a choice ignores the weights, so that a
// table whose weights are all 0 still gives an answer.
static const int DEMO_WEIGHTED_TRIES = 10000;

static void free_demo_table()
{
    for (int i = 0; i < demo_count; ++i)
        free(demo_table[i].name);
    free(demo_table);
    demo_table = nullptr;
    demo_count = 0;
}

static const char *demo_name(int i)
{
    return demo_table[i].name ? demo_table[i].name : "";
}

int choose_demo()
{
    if (!demo_table || demo_count < 1)
        return -1;
    int i = 0;
    for (int tries = 0;; ++tries) {
        i = rand_integer(0, demo_count);
        if (i < 0 || i >= demo_count)
            continue;
        if (demo_table[i].cooldown < 1 && (tries >= DEMO_WEIGHTED_TRIES || demo_table[i].weight > rand_uniform()))
            break;
    }
    demo_table[i].cooldown = demo_lag + 1;
    for (int k = 0; k < demo_count; ++k)
        --demo_table[k].cooldown;
    demo_table[i].serial = demo_serial_counter++;
    ++demo_table[i].count;
    return i;
}

// The log goes to "QVexhibit.log" unless the program was started in "/".
static bool exhibit_log_to_file()
{
    if (graphics_enabled && initial_folder)
        return started_from_command_line;
    char folder[4096];
    return !(getcwd(folder, sizeof folder) && strcmp(folder, "/") == 0);
}

void exhibit_log(int start)
{
    if (!demo_table) {
        complain("!Demos not initialized.");
        return;
    }
    FILE *out = stdout;
    bool to_file = exhibit_log_to_file();
    if (to_file) {
        out = output_open_log("QVexhibit.log", !start);
        if (!out)
            return;
    }
    char date[64];
    wall_clock_text(date);
    if (start) {
        fprintf(out, "Quorvane exhibit started at %s with %d sequences.\n", date, demo_count);
        exhibit_log_start = elapsed_seconds();
    } else {
        char duration[64];
        format_duration(duration, elapsed_seconds() - exhibit_log_start);
        fprintf(out, "Quorvane exhibit exited at  %s after %s.\n\n", date, duration);
        int sum = 0, most = 0, least = 0, most_count = -1, least_count = 2000000000;
        for (int i = 0; i < demo_count; ++i) {
            int c = demo_table[i].count;
            sum += c;
            if (c > most_count)
                most_count = c, most = i;
            if (c < least_count)
                least_count = c, least = i;
        }
        fprintf(out, "%d demo sequences called.\n", sum);
        fprintf(out, "Sequence #%d (%s) called most with %d times.\n", most, demo_name(most), most_count);
        fprintf(out, "Sequence #%d (%s) called least with %d times.\n\n", least, demo_name(least), least_count);
        if (sum > 0)
            for (int i = 0; i < demo_count; ++i)
                fprintf(out, "Sequence #%d (%s) called %d times (%.3f, %.3f).\n", i, demo_name(i),
                        demo_table[i].count, demo_table[i].weight, (double)demo_count * demo_table[i].count / sum);
    }
    if (to_file)
        fclose(out);
    else
        fflush(out);
}

void schedule_demo_script(const char *base, int n)
{
    char line[WORD_SLOT + 32];
    snprintf(line, sizeof line, "read %s%d.qvs", base, n);
    schedule_timed_event(line, {.delay = DEMO_DELAY, .priority = DEMO_PRIORITY});
}

void run_demo(int n)
{
    if (n < 0 || n >= demo_count)
        return;
    cancel_timer_events(DEMO_CANCEL_LIMIT, 1);
    schedule_demo_script("demo", n);
}

void run_chosen_demo()
{
    int i = choose_demo();
    if (i < 0) {
        complain("!Demos not initialized.");
        return;
    }
    printf("%s %.2f\n", demo_name(i), elapsed_seconds());
    fflush(stdout);
    run_demo(i);
}

void close_demo_windows(bool destroy)
{
    if (demo_windows_closed)
        return;
    demo_windows_closed = 1;
    txt_subwindows = 0;
    supersilent = 1;
    command_window_open = 0;
    command_window_visible = 0;
    panel_window_exists = 0;
    for (int slot : {PANEL_SLOT, COMMAND_SLOT}) {
        WindowSlot &s = window_slots[slot];
        if (!s.open || !glut_ready())
            continue;
        if (destroy) {
            // Destroying a window calls its close callback, which would end
            // the program as a window closed by the user does.
            glutSetWindow(s.id);
            glutCloseFunc(nullptr);
            glutDestroyWindow(s.id);
            // A destroyed window must not be selected again.
            s.open = 0;
            s.id = NO_WINDOW_ID;
        } else {
            glutSetWindow(s.id);
            glutIconifyWindow();
        }
    }
    view_window_make_current();
}

void make_demo_table(int n, int lag)
{
    free_demo_table();
    demo_lag = lag;
    snprintf(message_buffer, sizeof message_buffer, "Ndemos set to %d, demo lag set to %d.\n", n, demo_lag);
    print_message(message_buffer);
    demo_table = (DemoEntry *)calloc(n, sizeof(DemoEntry));
    if (!demo_table)
        return;
    demo_count = n;
    for (int i = 0; i < n; ++i)
        demo_table[i].weight = 1.0;
    exhibit_mode = 1;
    exhibit_log(1);
}

void set_demo_weight(int i, double weight, const char *name)
{
    if (i < 0 || i >= demo_count) {
        complain("!No demo with that number.");
        return;
    }
    demo_table[i].weight = weight;
    replace_string(&demo_table[i].name, name);
}

void print_demo_weights()
{
    for (int i = 0; i < demo_count; ++i)
        printf("Demo #%d: p = %f, k = %d, called = %d.\n", i, demo_table[i].weight, demo_table[i].cooldown,
               demo_table[i].count);
    fflush(stdout);
}

void test_demo_choices(int count)
{
    if (!demo_table) {
        complain("!Demos not initialized.");
        return;
    }
    exhibit_log(1);
    for (int k = 0; k < count; ++k)
        choose_demo();
    exhibit_log(0);
}

// `demo`, `demo N`, `demo WORD N`, `demo Ndemos N [LAG]`,
// `demo prob N P [NAME]`, `demo probs|closewin|iconifywin`,
// `demo TestP N`.  Only Ndemos and prob may be abbreviated.
int demo_action(CommandArgs &args)
{
    int n = args.nargs;
    const char *w1 = args.words[1];
    if (n >= 5) {
        complain("!Wrong number of arguments.");
        return 1;
    }
    if (n == 0) {
        run_chosen_demo();
        return 1;
    }
    if (match_prefix(w1, "Ndemos")) {
        // The exhibit it starts writes its log into the current folder.
        if (confinement_refuses(REACH_WRITES_FILES, "demo Ndemos"))
            return 1;
        int count = args.ints[1], lag = args.ints[2];
        if (count < 1)
            complain("!Bad value for Ndemos.");
        else
            make_demo_table(count, n >= 3 ? (lag < count - 1 ? lag : count - 1) : count / 2);
        return 1;
    }
    if (n >= 3) {
        if (match_prefix(w1, "prob"))
            set_demo_weight(args.ints[1], args.reals[2], n >= 4 ? args.words[4] : " ");
        return 1;
    }
    if (n == 1) {
        const bool closes = strcmp(w1, "closewin") == 0, iconifies = strcmp(w1, "iconifywin") == 0;
        // Both take the panel and the Command Window away for the rest of
        // the run, and every later message with them.
        if ((closes || iconifies) &&
            confinement_refuses(REACH_WINDOWS, closes ? "demo closewin" : "demo iconifywin"))
            return 1;
        if (strcmp(w1, "probs") == 0)
            print_demo_weights();
        else if (closes || iconifies)
            close_demo_windows(closes);
        else if (is_number_kind(args.kinds[0]))
            run_demo(args.ints[0]);
        return 1;
    }
    if (strcmp(w1, "TestP") == 0) {
        // The choices are logged into QVexhibit.log.
        if (!confinement_refuses(REACH_WRITES_FILES, "demo TestP"))
            test_demo_choices(args.ints[1]);
    } else
        schedule_demo_script(w1, args.ints[1]);
    return 1;
}
