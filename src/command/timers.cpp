// Timed events (`tfunction`), the exhibit interrupt, the stopwatch
// (`timer`), `tmax` and `minterrupt`.
#include "command/timers.h"

#include <GL/glut.h>
#include <algorithm>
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

// Runs command lines at a later time through GLUT timers, and also keeps the exhibit interrupt and
// restart lines, a stopwatch, the tmax deadline and the interrupt script name. A scheduled line
// takes a slot in one shared table and arms a timer that carries the slot number. When the timer
// fires, the line runs, a repeating event is scheduled afresh in another slot, and the old slot is
// released. Cancelling only marks a slot, which stays taken until its timer fires. Times are held
// as absolute values on the elapsed_seconds clock, so delays are converted when they are stored.
TimedEvent *timed_events = nullptr;
// Counts the slots in use, cancelled ones included, since a cancelled event keeps its slot until
// its timer fires.
int timer_events_pending = 0;
int timer_events_fired = 0;
int timer_events_bad = 0;
// While this is on, newly scheduled events become sticky; events already in the table are not
// changed.
int sticky_mode = 0;
double sticky_time = 0.0;
// Raised when an uncancelled event fires and lowered by the pointer callback, so a stream of
// pointer movements gives at most one interrupt per firing.
int timer_fired_since_interrupt = 0;
char *exhibit_interrupt_command = nullptr;
// Kept beside the command so that the line later runs under the origin it was set with, not the
// one current when the pointer moves.
static LineOrigin exhibit_interrupt_origin = LINE_FROM_USER;
char *exhibit_restart_command = nullptr;
LineOrigin exhibit_restart_origin = LINE_FROM_USER;
double exhibit_restart_delays[2] = {45.0, 5.0};

// Set together with stopwatch_start by `timer start`; timer_seconds and timer_write_elapsed
// measure from this one, the stopwatch operations from the other.
double timer_base = 0.0;
double tmax_deadline = 0.0;
static double stopwatch_start = 0.0;
static double stopwatch_stop = 0.0;

// Room for 17 characters and the terminating null, matching the %.17s in set_interrupt_script.
char interrupt_script_name[18] = "qv-int.qvs";
int interrupt_script_number = 0;

// A timed event firing further than this from its due time counts as bad.
static const double LATE_EVENT_SECONDS = 0.3;
// Pointer movement interrupts an exhibit only once the program has run
// this long.
static const double EXHIBIT_INTERRUPT_AFTER = 2.0;

// Also copies the text to standard output in exhibit mode. The flush matters because a piece often
// ends in mid-line.
static void print_piece(const char *text)
{
    print_message(text);
    if (exhibit_mode) {
        fputs(text, stdout);
        fflush(stdout);
    }
}

// The table exists from the first use with graphics; without graphics
// there is no main loop and nothing is scheduled or listed.
static bool timed_events_ready()
{
    if (!graphics_enabled)
        return false;
    // calloc's zeroed slots are valid free slots: no flags set and a null command. If the
    // allocation fails, the next call tries again.
    if (!timed_events)
        timed_events = (TimedEvent *)calloc(TIMED_EVENT_SLOTS, sizeof(TimedEvent));
    return timed_events != nullptr;
}

void list_timed_events()
{
    if (!timed_events_ready())
        return;
    // This total matches the rows below, because cancelled events are both counted and listed,
    // marked ", ignore".
    snprintf(message_buffer, sizeof message_buffer, "Number of pending tfuncs is %d.\n", timer_events_pending);
    print_piece(message_buffer);
    double now = elapsed_seconds();
    for (int i = 0; i < TIMED_EVENT_SLOTS; ++i) {
        const TimedEvent &e = timed_events[i];
        if (!(e.flags & EVENT_IN_USE))
            continue;
        // The remaining time is negative for an event that is overdue. The row has no newline yet;
        // the repeat part or the final piece ends it.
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

void report_bad_timed_events(bool say)
{
    // Stopping when nothing has fired also keeps the percentage below from dividing by zero. With
    // 3 bad out of 40 the report reads "3 of 40 (7.5%) were bad".
    if (!timed_events_ready() || timer_events_fired < 1)
        return;
    char report[200];
    snprintf(report, sizeof report, "%d of %d (%.1f%%) were bad\n", timer_events_bad, timer_events_fired,
             timer_events_bad * 100.0 / timer_events_fired);
    print_message(report);
    if (say) {
        // The report ends in a newline, which has to go before the text is placed inside the
        // quotes of a one-line command.
        flatten_newlines(report);
        char line[260];
        snprintf(line, sizeof line, "say \"%s\"", report);
        execute_command_line(line);
    }
}

void set_sticky_time(double seconds)
{
    if (!timed_events_ready())
        return;
    sticky_time = seconds;
    sticky_mode = 1;
    print_message_f("sticky time set to %f seconds\n", sticky_time);
}

void sticky_off()
{
    if (!timed_events_ready())
        return;
    sticky_mode = 0;
    print_message("sticky off\n");
}

// Only negative delays are replaced: -1 gives 0.01, while 0 stays 0 and fires as soon as the main
// loop gets to it.
double timed_event_offset(double delay)
{
    return delay < 0 ? 0.01 : delay;
}

// Takes the first free slot; -1 when nothing was scheduled.
static int schedule_event(const char *command, const TimedEventOptions &options)
{
    if (!timed_events_ready())
        return -1;
    int slot = 0;
    // Cancelled slots are passed over as well. Their GLUT timer cannot be withdrawn and still
    // carries the slot number, so reusing the slot early would let the old timer fire the new
    // event.
    while (slot < TIMED_EVENT_SLOTS && (timed_events[slot].flags & EVENT_IN_USE))
        ++slot;
    if (slot == TIMED_EVENT_SLOTS) {
        complain("!no timer events available");
        return -1;
    }
    TimedEvent &e = timed_events[slot];
    e = TimedEvent{};
    e.flags = EVENT_IN_USE;
    e.origin = current_line_origin;
    // The slot must own this string, since release_event passes it to free.
    replace_string(&e.command, command);
    e.priority = options.priority;
    // A negative delay fires soon without running the command, so that
    // only its repetitions run.
    double effective = timed_event_offset(options.delay);
    e.skip_run = options.delay < 0 ? 1 : 0;
    e.offset = (float)effective;
    double now = elapsed_seconds();
    e.due = (float)(now + effective);
    if (options.repeat) {
        e.flags |= EVENT_REPEAT;
        e.repeat_min = (float)options.repeat_min;
        e.repeat_max = (float)options.repeat_max;
    }
    if (sticky_mode) {
        e.flags |= EVENT_STICKY;
        // The deadline is fixed at scheduling: with a sticky time of 30, an event scheduled at 100
        // is protected until 130, whatever the sticky time becomes later.
        e.sticky_until = (float)(now + sticky_time);
    }
    // GLUT takes whole milliseconds, so the delay is rounded to the nearest: 1.2346 seconds
    // becomes 1235. Without GLUT the slot is filled but no timer is armed here.
    if (glut_ready())
        glutTimerFunc((unsigned)(int)(effective * 1000 + 0.5), fire_timer_event, slot);
    ++timer_events_pending;
    return slot;
}

int schedule_timed_event(const char *command, const TimedEventOptions &options)
{
    int slot = schedule_event(command, options);
    return slot < 0 ? 0 : slot;
}

// `tfunction` alone lists; `tfunction reset|init [LIMIT]`, `allowreset`,
// `bad`, `saybad`, `sticky [SECONDS]`; otherwise
// `tfunction DELAY LINE [PRIORITY [repeat [MIN [MAX]]]]`.
int tfunction_action(CommandArgs &args)
{
    if (!timed_events_ready())
        return 1;
    int n = args.nargs;
    const char *w1 = args.words[1];
    if (n == 0)
        list_timed_events();
    else if (match_prefix(w1, "reset") || match_prefix(w1, "init"))
        cancel_timer_events(n > 1 ? args.ints[1] : CANCEL_LIMIT_DEFAULT, 1);
    else if (match_prefix(w1, "allowreset"))
        complain("Option `allowreset' is now obsolete.\n");
    else if (match_prefix(w1, "bad") || match_prefix(w1, "saybad"))
        report_bad_timed_events(w1[0] == 's');
    else if (match_prefix(w1, "sticky")) {
        if (n >= 2 && args.words[2][0])
            set_sticky_time(atof(args.words[2]));
        else
            sticky_off();
    } else if (n == 1)
        complain("!Needs another argument.");
    else {
        TimedEventOptions options = {.delay = args.reals[0]};
        // A missing priority, or one below 1, leaves the default of TimedEventOptions in place.
        if (n >= 3 && args.ints[2] >= 1)
            options.priority = args.ints[2];
        options.repeat = match_prefix(args.words[4], "repeat");
        // With MIN alone both bounds are equal, so the interval is fixed. With neither, the event
        // repeats at its first delay, or at 0.01 seconds if that delay was negative.
        if (n >= 5) {
            options.repeat_min = args.reals[4];
            options.repeat_max = n >= 6 ? args.reals[5] : args.reals[4];
        } else
            options.repeat_min = options.repeat_max = timed_event_offset(options.delay);
        schedule_timed_event(args.words[2], options);
    }
    return 1;
}

// Lowers the pending count that schedule_event raised, so it must run exactly once per scheduled
// event. Clearing the slot also drops EVENT_IN_USE, which makes it available again.
static void release_event(TimedEvent &e)
{
    free(e.command);
    e = TimedEvent{};
    --timer_events_pending;
}

// The GLUT timer callback. The slot stays in use while its command runs, so anything the command
// schedules lands in a different slot and the reference to this one remains valid.
void fire_timer_event(int slot)
{
    if (!timed_events || slot < 0 || slot >= TIMED_EVENT_SLOTS)
        return;
    TimedEvent &e = timed_events[slot];
    if (!e.command) {
        complain("!Null command found in timer event!");
        return;
    }
    // A cancelled event goes straight to its release. Otherwise a one-shot line is simply
    // executed, while a repeating line whose run_scheduled_line result is non-zero is marked
    // cancelled, which stops the repetition below.
    if (!(e.flags & EVENT_CANCELLED)) {
        view_window_make_current();
        post_redisplay();
        timer_fired_since_interrupt = 1;
        // A loaded file's line that is refused does not come again.
        if (e.skip_run)
            e.skip_run = 0;
        else if (!(e.flags & EVENT_REPEAT))
            execute_stored_line(e.command, e.origin);
        else if (run_scheduled_line(e.command, e.origin, "tfunc"))
            e.flags |= EVENT_CANCELLED;
        ++timer_events_fired;
        // The clock is read after the command has run, so the command's own running time counts
        // towards lateness.
        double now = elapsed_seconds();
        if (fabs(e.due - now) > LATE_EVENT_SECONDS)
            ++timer_events_bad;
        // An event cancelled by its own command (a blink that stops
        // itself, a `tfunc reset` in the line) does not come back.
        if ((e.flags & EVENT_REPEAT) && !(e.flags & EVENT_CANCELLED)) {
            // A fresh interval is drawn for each repetition and counted from now, not from the old
            // due time, so a late firing pushes back the ones after it.
            double delay = rand_real(e.repeat_min, e.repeat_max);
            std::string command = e.command;
            int sticky = e.flags & EVENT_STICKY;
            float sticky_until = e.sticky_until;
            LineOrigin origin = e.origin;
            // This slot is not yet released, so a repetition needs a second free one. If the table
            // is full, schedule_event complains and the repetition ends here.
            int next = schedule_event(command.c_str(), {.delay = delay,
                                                        .priority = e.priority,
                                                        .repeat = true,
                                                        .repeat_min = e.repeat_min,
                                                        .repeat_max = e.repeat_max});
            // schedule_event stamps the origin current at this moment; taking the larger of the
            // two keeps a repetition from ending up with a lower origin than the event it
            // continues.
            if (next >= 0)
                timed_events[next].origin = std::max(timed_events[next].origin, origin);
            // Carries over the original deadline. Without this, sticky mode would give each
            // repetition a new one and the protection might never run out.
            if (sticky && next >= 0) {
                timed_events[next].flags |= EVENT_STICKY;
                timed_events[next].sticky_until = sticky_until;
            }
        }
    }
    release_event(e);
}

// Marks events whose priority is below the limit: with a limit of 100, priority 99 is cancelled
// and 100 is kept. Slots and the pending count are left alone until fire_timer_event releases
// them.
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
        // A loaded file's line cancels the lines that loaded files keep,
        // not the user's later actions.
        if (line_confined() && e.origin != LINE_FROM_LOADED_FILE)
            continue;
        // Stickiness protects only until its deadline, and only if the caller asks for it to be
        // honoured; `tfunction reset` does.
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

// Returns 1 and stores the longest remaining wait, or returns 0 and leaves *longest untouched.
// Cancelled events count too, as their timers are still to fire, and if all are overdue the wait
// is 0.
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

void set_exhibit_interrupt(const char *command)
{
    // GLUT attaches the pointer callback to the current window, so the view window has to be
    // current first. Without it the command is still stored, but no callback is installed.
    bool view = set_slot_window_current(VIEW_SLOT);
    replace_string(&exhibit_interrupt_command, command);
    exhibit_interrupt_origin = current_line_origin;
    if (view)
        glutPassiveMotionFunc(exhibit_passive_motion_callback);
    printf("Exhibit interrupt action set to `%s'.\n", command);
    fflush(stdout);
}

// Only detaches the callback; the stored command and its origin remain.
void clear_exhibit_interrupt()
{
    if (set_slot_window_current(VIEW_SLOT))
        glutPassiveMotionFunc(nullptr);
}

void set_exhibit_restart(const char *command, double delay1, double delay2)
{
    exhibit_restart_delays[0] = delay1;
    exhibit_restart_delays[1] = delay2;
    replace_string(&exhibit_restart_command, command);
    exhibit_restart_origin = current_line_origin;
    printf("Exhibit restart action set to `%s', after a delay of %.1f seconds.\n", command,
           exhibit_restart_delays[1]);
    fflush(stdout);
}

void exhibit_passive_motion_callback(int, int)
{
    if (elapsed_seconds() < EXHIBIT_INTERRUPT_AFTER || !timer_fired_since_interrupt)
        return;
    // Lowered before the command check, so the movement uses up the firing even when no command is
    // set.
    timer_fired_since_interrupt = 0;
    if (!exhibit_interrupt_command)
        return;
    printf("exhibit interrupted, executing `%s'.\n", exhibit_interrupt_command);
    fflush(stdout);
    execute_stored_line(exhibit_interrupt_command, exhibit_interrupt_origin);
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

// A negative time stands for an event that has not happened and selects the `nothing` text. The
// format must hold one %s for the duration.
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

void timer_command(TimerOperation operation)
{
    char duration[64];
    double now = elapsed_seconds();
    switch (operation) {
    case TIMER_START:
        // Both starting points get the same reading, so the stopwatch and timer_seconds agree
        // after a start.
        stopwatch_start = timer_base = now;
        break;
    case TIMER_STOP:
        stopwatch_stop = now;
        break;
    case TIMER_PRINT:
        // Uses the moment recorded by `timer stop`, so repeated prints give the same value;
        // `check` measures up to now instead.
        format_duration(duration, stopwatch_stop - stopwatch_start);
        print_message(duration);
        break;
    case TIMER_CHECK:
        format_duration(duration, now - stopwatch_start);
        print_message(duration);
        print_message("\n");
        break;
    case TIMER_WRITE:
        format_duration(duration, now - stopwatch_start);
        break;
    case TIMER_SAVED:
        print_time_since(last_save_time, "nothing has been saved\n", "%s since something saved\n");
        break;
    case TIMER_LOADED:
        print_time_since(last_load_time, "nothing has been loaded\n", "%s since something loaded\n");
        break;
    case TIMER_RUN:
        format_duration(duration, now);
        print_message_s("%s Quorvane run time\n", duration);
        break;
    case TIMER_TEST: {
        double wall;
        wall_seconds(&wall);
        snprintf(message_buffer, sizeof message_buffer, "elapsed_T = %f, get_time = %f, diff = %f\n", now, wall,
                 now - wall);
        print_message(message_buffer);
        break;
    }
    }
}

// Compares the stopwatch with the limit once, without waiting. Started at 100 and called at 130, a
// limit of 45 reports 15 seconds left, while a limit of 20 leaves -10 and runs the exit commands.
void timer_die(double seconds)
{
    double remaining = seconds - (elapsed_seconds() - stopwatch_start);
    if (remaining >= 0)
        print_message_f("i still got %f seconds left!  HA!\n", remaining);
    else {
        print_message("ooops! gotta go...");
        execute_command_text("echo -f");
        execute_command_text("nap 2");
        execute_command_text("exit f");
    }
}

// `timer start|stop|print|check|write|saved|loaded|run|test`, `timer die T`.
int timer_action(CommandArgs &args)
{
    static const struct {
        const char *word;
        TimerOperation operation;
    } operations[] = {{"start", TIMER_START}, {"stop", TIMER_STOP},     {"print", TIMER_PRINT},
                      {"check", TIMER_CHECK}, {"write", TIMER_WRITE},   {"saved", TIMER_SAVED},
                      {"loaded", TIMER_LOADED}, {"run", TIMER_RUN},     {"test", TIMER_TEST}};
    const char *w1 = args.words[1];
    // The first matching entry wins, so the order of the table matters for a word that matches
    // more than one.
    for (const auto &o : operations)
        if (match_prefix(w1, o.word)) {
            timer_command(o.operation);
            return 1;
        }
    double seconds = 0.0;
    // A time that arg_real refuses ends the command before anything can exit. With no time given
    // the limit stays 0, which a running stopwatch has already passed.
    if (match_prefix(w1, "die") && args.nargs >= 2 && !arg_real(args, 1, &seconds))
        return 1;
    if (match_prefix(w1, "die"))
        timer_die(seconds);
    else
        incorrect_usage("timer");
    return 1;
}

void tmax_command(double t)
{
    // Stores an absolute time, so a later call replaces the deadline rather than extending it.
    tmax_deadline = elapsed_seconds() + t;
}

int tmax_action(CommandArgs &args)
{
    tmax_command(args.reals[0]);
    return 1;
}

void set_interrupt_script(const char *name, int number)
{
    snprintf(interrupt_script_name, sizeof interrupt_script_name, "%.17s", name);
    // The remainder is taken before abs, which keeps the result within 0 to 99 and avoids negating
    // the smallest int. For example, -107 leaves -7 and is stored as 7.
    interrupt_script_number = abs(number % 100);
    if (sv::verbose) {
        snprintf(message_buffer, sizeof message_buffer, "File: `%s', number = %d.\n", interrupt_script_name,
                 interrupt_script_number);
        print_message(message_buffer);
    }
}

// `minterrupt [NAME [N]]`: without a name the default script and 0.
int minterrupt_action(CommandArgs &args)
{
    int n = args.nargs;
    // Only |N| modulo 100 is kept, so any finite number will do.
    double given = 0;
    // A refused number returns early and leaves the previous script name and number as they were.
    if (n >= 2 && !arg_real(args, 1, &given))
        return 1;
    // The reduction is done in floating point because converting a double beyond the range of int
    // is undefined. For example, -205.7 is cut to -205, made 205 and reduced to 5.
    const int number = (int)std::fmod(std::fabs(std::trunc(given)), 100.0);
    if (n == 0)
        set_interrupt_script(INTERRUPT_SCRIPT_DEFAULT, 0);
    else
        set_interrupt_script(args.words[1], number);
    return 1;
}
