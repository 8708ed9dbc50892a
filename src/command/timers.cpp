// Timed events (`tfunction`), the exhibit interrupt, the stopwatch
// (`timer`), `tmax` and `minterrupt`.
#include "command/timers.h"

#include <GL/glut.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/random.h"
#include "model/load.h"
#include "model/save.h"
#include "model/snapshot.h"
#include "panel/panel.h"
#include "render/windows.h"

TimedEvent *timed_events = nullptr;
int timer_events_pending = 0;
int timer_events_fired = 0;
int timer_events_bad = 0;
int sticky_mode = 0;
double sticky_time = 0.0;
int timer_fired_since_interrupt = 0;
char *exhibit_interrupt_command = nullptr;
static int exhibit_interrupt_secure = 0;
char *exhibit_restart_command = nullptr;
double exhibit_restart_delays[2] = {45.0, 5.0};

double timer_base = 0.0;
double tmax_deadline = 0.0;
static double stopwatch_start = 0.0;
static double stopwatch_stop = 0.0;

char interrupt_script_name[18] = "qv-int.qvs";
int interrupt_script_number = 0;

// A timed event firing further than this from its due time counts as bad.
static const double LATE_EVENT_SECONDS = 0.3;
// Pointer movement interrupts an exhibit only once the program has run
// this long.
static const double EXHIBIT_INTERRUPT_AFTER = 2.0;

static void print_piece(const char *text)
{
    print_message(text);
    if (exhibit_mode) {
        fputs(text, stdout);
        fflush(stdout);
    }
}

static void list_timed_events()
{
    snprintf(message_buffer, sizeof message_buffer, "Number of pending tfuncs is %d.\n", timer_events_pending);
    print_piece(message_buffer);
    double now = elapsed_seconds();
    for (int i = 0; i < TIMED_EVENT_SLOTS; ++i) {
        const TimedEvent &e = timed_events[i];
        if (!(e.flags & EVENT_IN_USE))
            continue;
        snprintf(message_buffer, sizeof message_buffer,
                 "`%s' in %f seconds, offset was %f, expected at %f, priority = %d", e.command ? e.command : "",
                 e.due - now, e.offset, e.due, e.priority);
        print_piece(message_buffer);
        if (e.flags & EVENT_CANCELLED)
            print_piece(", ignore");
        if (e.flags & EVENT_STICKY) {
            snprintf(message_buffer, sizeof message_buffer, ", sticky %f", e.sticky_until);
            print_piece(message_buffer);
        }
        if (e.flags & EVENT_REPEAT) {
            snprintf(message_buffer, sizeof message_buffer, ", repeat %f %f\n", e.repeat_min, e.repeat_max);
            print_piece(message_buffer);
        } else
            print_piece("\n");
    }
}

static void report_bad_events(const char *word1)
{
    if (timer_events_fired < 1)
        return;
    char report[200];
    snprintf(report, sizeof report, "%d of %d (%.1f%%) were bad\n", timer_events_bad, timer_events_fired,
             timer_events_bad * 100.0 / timer_events_fired);
    print_message(report);
    if (word1[0] == 's') {
        flatten_newlines(report);
        char line[260];
        snprintf(line, sizeof line, "say \"%s\"", report);
        execute_command_line(line);
    }
}

// Takes the first free slot; -1 when the table is full.
static int schedule_event(const char *command, int priority, int nargs, const char *word4, double delay,
                          double repeat_min, double repeat_max)
{
    int slot = 0;
    while (slot < TIMED_EVENT_SLOTS && (timed_events[slot].flags & EVENT_IN_USE))
        ++slot;
    if (slot == TIMED_EVENT_SLOTS) {
        complain("!no timer events available");
        return -1;
    }
    TimedEvent &e = timed_events[slot];
    e = TimedEvent{};
    e.flags = EVENT_IN_USE;
    e.secure = secure_mode ? 1 : 0;
    replace_string(&e.command, command);
    e.priority = nargs >= 3 && priority >= 1 ? priority : DEFAULT_EVENT_PRIORITY;
    double effective = delay;
    if (delay < 0) {
        effective = 0.01;
        e.skip_run = 1;
        e.offset = 0.01f;
    } else
        e.offset = (float)delay;
    double now = elapsed_seconds();
    e.due = (float)(now + effective);
    if (match_prefix(word4, "repeat")) {
        e.flags |= EVENT_REPEAT;
        if (nargs >= 5) {
            e.repeat_min = (float)repeat_min;
            e.repeat_max = (float)(nargs >= 6 ? repeat_max : repeat_min);
        } else
            e.repeat_min = e.repeat_max = e.offset;
    }
    if (sticky_mode) {
        e.flags |= EVENT_STICKY;
        e.sticky_until = (float)(now + sticky_time);
    }
    if (glut_ready())
        glutTimerFunc((unsigned)(int)(effective * 1000 + 0.5), fire_timer_event, slot);
    ++timer_events_pending;
    return slot;
}

int tfunction_command(const char *word1, const char *command, int word2_int, int priority, const char *word4,
                      int nargs, double delay, double repeat_min, double repeat_max)
{
    if (!graphics_enabled)
        return 0;
    if (!timed_events)
        timed_events = (TimedEvent *)calloc(TIMED_EVENT_SLOTS, sizeof(TimedEvent));
    if (!timed_events)
        return 0;
    if (nargs == 0) {
        list_timed_events();
        return 0;
    }
    if (match_prefix(word1, "reset") || match_prefix(word1, "init")) {
        cancel_timer_events(nargs > 1 ? word2_int : CANCEL_LIMIT_DEFAULT, 1);
        return 0;
    }
    if (match_prefix(word1, "allowreset")) {
        complain("Option `allowreset' is now obsolete.\n");
        return 0;
    }
    if (match_prefix(word1, "bad") || match_prefix(word1, "saybad")) {
        report_bad_events(word1);
        return 0;
    }
    if (match_prefix(word1, "sticky")) {
        if (nargs >= 2 && command[0]) {
            sticky_time = atof(command);
            sticky_mode = 1;
            print_message_f("sticky time set to %f seconds\n", sticky_time);
        } else {
            sticky_mode = 0;
            print_message("sticky off\n");
        }
        return 0;
    }
    if (nargs == 1) {
        complain("!Needs another argument.");
        return 0;
    }
    int slot = schedule_event(command, priority, nargs, word4, delay, repeat_min, repeat_max);
    return slot < 0 ? 0 : slot;
}

int tfunction_action(CommandArgs &args)
{
    tfunction_command(args.words[1], args.words[2], args.ints[1], args.ints[2], args.words[4], args.nargs,
                      args.reals[0], args.reals[4], args.reals[5]);
    return 1;
}

static void release_event(TimedEvent &e)
{
    free(e.command);
    e = TimedEvent{};
    --timer_events_pending;
}

void fire_timer_event(int slot)
{
    if (!timed_events || slot < 0 || slot >= TIMED_EVENT_SLOTS)
        return;
    TimedEvent &e = timed_events[slot];
    if (!e.command) {
        complain("!Null command found in timer event!");
        return;
    }
    if (!(e.flags & EVENT_CANCELLED)) {
        view_window_make_current();
        post_redisplay();
        timer_fired_since_interrupt = 1;
        if (e.skip_run)
            e.skip_run = 0;
        else
            execute_stored_line(e.command, e.secure);
        ++timer_events_fired;
        double now = elapsed_seconds();
        if (fabs(e.due - now) > LATE_EVENT_SECONDS)
            ++timer_events_bad;
        // An event cancelled by its own command (a blink that stops
        // itself, a `tfunc reset` in the line) does not come back.
        if ((e.flags & EVENT_REPEAT) && !(e.flags & EVENT_CANCELLED)) {
            double delay = rand_real(e.repeat_min, e.repeat_max);
            std::string command = e.command;
            int sticky = e.flags & EVENT_STICKY;
            float sticky_until = e.sticky_until;
            uint8_t secure = e.secure;
            int next = schedule_event(command.c_str(), e.priority, 6, "repeat", delay, e.repeat_min, e.repeat_max);
            if (next >= 0)
                timed_events[next].secure |= secure;
            if (sticky && next >= 0) {
                timed_events[next].flags |= EVENT_STICKY;
                timed_events[next].sticky_until = sticky_until;
            }
        }
    }
    release_event(e);
}

void cancel_timer_events(int limit, int honour_sticky)
{
    if (!timed_events)
        return;
    if (limit < 1)
        limit = CANCEL_LIMIT_DEFAULT;
    double now = elapsed_seconds();
    int cancelled = 0;
    for (int i = 0; i < TIMED_EVENT_SLOTS; ++i) {
        TimedEvent &e = timed_events[i];
        if (!(e.flags & EVENT_IN_USE) || (e.flags & EVENT_CANCELLED) || e.priority >= limit)
            continue;
        if (honour_sticky && (e.flags & EVENT_STICKY) && e.sticky_until > now) {
            print_message_s("event %s stuck\n", e.command ? e.command : "");
            continue;
        }
        e.flags |= EVENT_CANCELLED;
        ++cancelled;
    }
    if (cancelled > 0 && sv::verbose) {
        snprintf(message_buffer, sizeof message_buffer, "%d timer event%s with priority less than %d cancelled\n",
                 cancelled, cancelled == 1 ? "" : "s", limit);
        print_message(message_buffer);
    }
}

int pending_timed_events(double *longest)
{
    if (!timed_events || timer_events_pending == 0)
        return 0;
    double now = elapsed_seconds(), most = 0.0;
    for (int i = 0; i < TIMED_EVENT_SLOTS; ++i)
        if ((timed_events[i].flags & EVENT_IN_USE) && timed_events[i].due - now > most)
            most = timed_events[i].due - now;
    *longest = most;
    return 1;
}

// ---------------------------------------------------------------------------
// Exhibit interrupt and restart
// ---------------------------------------------------------------------------

void set_exhibit_interrupt(const char *command, int n)
{
    bool view = set_slot_window_current(VIEW_SLOT);
    if (n == 1) {
        replace_string(&exhibit_interrupt_command, command);
        exhibit_interrupt_secure = secure_mode;
        if (view)
            glutPassiveMotionFunc(exhibit_passive_motion_callback);
        printf("Exhibit interrupt action set to `%s'.\n", command);
        fflush(stdout);
    } else if (view)
        glutPassiveMotionFunc(nullptr);
}

void set_exhibit_restart(const char *command, int n, double delay1, double delay2)
{
    if (n < 1)
        return;
    if (n >= 2)
        exhibit_restart_delays[0] = delay1;
    if (n >= 3)
        exhibit_restart_delays[1] = delay2;
    replace_string(&exhibit_restart_command, command);
    printf("Exhibit restart action set to `%s', after a delay of %.1f seconds.\n", command,
           exhibit_restart_delays[1]);
    fflush(stdout);
}

void exhibit_passive_motion_callback(int, int)
{
    if (elapsed_seconds() < EXHIBIT_INTERRUPT_AFTER || !timer_fired_since_interrupt)
        return;
    timer_fired_since_interrupt = 0;
    if (!exhibit_interrupt_command)
        return;
    printf("exhibit interrupted, executing `%s'.\n", exhibit_interrupt_command);
    fflush(stdout);
    execute_stored_line(exhibit_interrupt_command, exhibit_interrupt_secure);
}

// ---------------------------------------------------------------------------
// Stopwatch, tmax, minterrupt
// ---------------------------------------------------------------------------

double timer_seconds()
{
    return elapsed_seconds() - timer_base;
}

void timer_write_elapsed(char *text)
{
    format_duration(text, elapsed_seconds() - timer_base);
}

static void print_time_since(double since, const char *nothing, const char *format)
{
    if (since < 0) {
        print_message(nothing);
        return;
    }
    char duration[64];
    format_duration(duration, elapsed_seconds() - since);
    print_message_s(format, duration);
}

void timer_command(const char *word1, const char *word2, int nargs, double value2)
{
    (void)word2;
    char duration[64];
    double now = elapsed_seconds();
    if (match_prefix(word1, "start"))
        stopwatch_start = timer_base = now;
    else if (match_prefix(word1, "stop"))
        stopwatch_stop = now;
    else if (match_prefix(word1, "print")) {
        format_duration(duration, stopwatch_stop - stopwatch_start);
        print_message(duration);
    } else if (match_prefix(word1, "check")) {
        format_duration(duration, now - stopwatch_start);
        print_message(duration);
        print_message("\n");
    } else if (match_prefix(word1, "write")) {
        format_duration(duration, now - stopwatch_start);
    } else if (match_prefix(word1, "saved"))
        print_time_since(last_save_time, "nothing has been saved\n", "%s since something saved\n");
    else if (match_prefix(word1, "loaded"))
        print_time_since(last_load_time, "nothing has been loaded\n", "%s since something loaded\n");
    else if (match_prefix(word1, "run")) {
        format_duration(duration, now);
        print_message_s("%s Quorvane run time\n", duration);
    } else if (match_prefix(word1, "test")) {
        double wall;
        wall_seconds(&wall);
        snprintf(message_buffer, sizeof message_buffer, "elapsed_T = %f, get_time = %f, diff = %f\n", now, wall,
                 now - wall);
        print_message(message_buffer);
    } else if (match_prefix(word1, "die")) {
        double remaining = (nargs >= 2 ? value2 : 0.0) - (now - stopwatch_start);
        if (remaining >= 0)
            print_message_f("i still got %f seconds left!  HA!\n", remaining);
        else {
            print_message("ooops! gotta go...");
            execute_command_text("echo -f");
            execute_command_text("nap 2");
            execute_command_text("exit f");
        }
    } else
        incorrect_usage("timer");
}

int timer_action(CommandArgs &args)
{
    timer_command(args.words[1], args.words[2], args.nargs, args.reals[1]);
    return 1;
}

void tmax_command(double t)
{
    tmax_deadline = elapsed_seconds() + t;
}

int tmax_action(CommandArgs &args)
{
    tmax_command(args.reals[0]);
    return 1;
}

void minterrupt_command(const char *name, int number, int nargs)
{
    if (nargs == 0) {
        snprintf(interrupt_script_name, sizeof interrupt_script_name, "%s", "qv-int.qvs");
        interrupt_script_number = 0;
    } else {
        snprintf(interrupt_script_name, sizeof interrupt_script_name, "%.17s", name);
        interrupt_script_number = nargs >= 2 ? abs(number % 100) : 0;
    }
    if (sv::verbose) {
        snprintf(message_buffer, sizeof message_buffer, "File: `%s', number = %d.\n", interrupt_script_name,
                 interrupt_script_number);
        print_message(message_buffer);
    }
}

int minterrupt_action(CommandArgs &args)
{
    minterrupt_command(args.words[1], args.ints[1], args.nargs);
    return 1;
}
