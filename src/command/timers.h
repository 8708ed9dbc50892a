// Timed events, the stopwatch, the `tmax` deadline, demonstration
// sequences and the exhibit interrupt.
//
// A timed event is a command line run later from a GLUT timer, exactly as
// if it had been typed (without echo).  The table has 118 slots; a slot is
// in use from `tfunction` until its GLUT timer fires, also when it was
// cancelled meanwhile (GLUT timers cannot be withdrawn).  Times are
// seconds on the program clock (`elapsed_seconds`).  Without graphics
// there is no main loop and nothing is scheduled.  An event keeps the
// origin of the line that scheduled it (common/line_runner.h) and runs its
// command with it, and so do its repetitions.
#pragma once

#include <cstdint>

#include "command/command.h"

constexpr int TIMED_EVENT_SLOTS = 118;
constexpr int DEFAULT_EVENT_PRIORITY = 51;
constexpr int CANCEL_LIMIT_DEFAULT = 100;

// TimedEvent flag bits.
constexpr uint32_t EVENT_IN_USE = 1;
constexpr uint32_t EVENT_CANCELLED = 2;
constexpr uint32_t EVENT_REPEAT = 4;
constexpr uint32_t EVENT_STICKY = 8;

struct TimedEvent {
    uint32_t flags;
    int32_t priority;
    float due;
    float offset;
    float repeat_min, repeat_max;
    float sticky_until;
    uint8_t skip_run;
    LineOrigin origin;  // of the line that scheduled it: the command runs with it
    char *command;
};

extern TimedEvent *timed_events;   // null until the first tfunction with graphics
extern int timer_events_pending;
extern int timer_events_fired;
extern int timer_events_bad;
extern int sticky_mode;
extern double sticky_time;
extern int timer_fired_since_interrupt;

extern double timer_base;
extern double tmax_deadline;

// How `tfunction` schedules a command line.
struct TimedEventOptions {
    double delay = 0;                       // seconds; below 0 the first firing only schedules the repeat
    int priority = DEFAULT_EVENT_PRIORITY;  // cancelling removes events below a limit
    bool repeat = false;                    // the event comes back after each firing
    double repeat_min = 0, repeat_max = 0;  // bounds of the random delay of each repetition
};
// The offset an event records for the delay asked for: the delay, or 0.01
// for a negative one (the delay of its first, silent firing).
double timed_event_offset(double delay);
// Schedules the command line; returns the slot used, or 0 when nothing was
// scheduled (no graphics, or a full table, which complains).
int schedule_timed_event(const char *command, const TimedEventOptions &options);
// Prints the pending events (`tfunction` alone).
void list_timed_events();
// Prints how many fired events were late; with say, speaks the report too.
void report_bad_timed_events(bool say);
// Events scheduled from now on resist cancelling for that many seconds.
void set_sticky_time(double seconds);
void sticky_off();
void fire_timer_event(int slot);
void cancel_timer_events(int limit, int honour_sticky);
int pending_timed_events(double *longest);

// The interrupt action of an exhibit: run once per fired event when the
// pointer moves over the view window.
void set_exhibit_interrupt(const char *command);
void clear_exhibit_interrupt();
// The restart action of an exhibit and its two delays; the action keeps
// the origin of the line that set it, to be run with it.
void set_exhibit_restart(const char *command, double delay1, double delay2);
void exhibit_passive_motion_callback(int x, int y);
extern char *exhibit_interrupt_command;
extern char *exhibit_restart_command;
extern LineOrigin exhibit_restart_origin;
extern double exhibit_restart_delays[2];

// Seconds since `timer start`.
double timer_seconds();
// Writes the time since the timer was started, in the duration format,
// over the text (the \E value word).
void timer_write_elapsed(char *text);
// What `timer` does, by its keyword.
enum TimerOperation {
    TIMER_START,   // the stopwatch and timer_base start now
    TIMER_STOP,    // the stop time is now
    TIMER_PRINT,   // stop minus start, without a newline
    TIMER_CHECK,   // now minus start, with a newline
    TIMER_WRITE,   // computes now minus start and shows nothing
    TIMER_SAVED,   // the time since a link was last saved
    TIMER_LOADED,  // the time since a link was last loaded
    TIMER_RUN,     // the program clock
    TIMER_TEST,    // the program clock beside the wall clock
};
void timer_command(TimerOperation operation);
// `timer die`: ends the program once the seconds since `timer start` have
// passed, else tells how many are left.
void timer_die(double seconds);
void tmax_command(double t);
// The interrupt script's base name (its first 17 characters) and number
// (|number| mod 100).
void set_interrupt_script(const char *name, int number);
constexpr const char *INTERRUPT_SCRIPT_DEFAULT = "qv-int.qvs";
extern char interrupt_script_name[18];
extern int interrupt_script_number;

int tfunction_action(CommandArgs &args);
int timer_action(CommandArgs &args);
int tmax_action(CommandArgs &args);
int minterrupt_action(CommandArgs &args);

// ---------------------------------------------------------------------------
// Demonstration sequences
// ---------------------------------------------------------------------------

struct DemoEntry {
    double weight;
    int cooldown;
    int serial;
    int count;
    char *name;
};

extern DemoEntry *demo_table;
extern int demo_count;
extern int demo_lag;

int demo_action(CommandArgs &args);
void exhibit_log(int start);
// One weighted choice without quick repeats; -1 without a demo table.
int choose_demo();
// A new table of n demos (weight 1, no names) with the lag; exhibit mode
// on and the exhibit log started.
void make_demo_table(int n, int lag);
// Entry i gets the weight and the name.
void set_demo_weight(int i, double weight, const char *name);
void print_demo_weights();
// Chooses a demo, prints its name and the clock, and runs it.
void run_chosen_demo();
// Cancels the events below priority 103 and runs "demoN.qvs" shortly.
void run_demo(int n);
// Runs "BASEN.qvs" shortly, without cancelling.
void schedule_demo_script(const char *base, int n);
// Makes count choices between two entries of the exhibit log.
void test_demo_choices(int count);
// Closes (destroy) or iconifies the control panel and the Command Window,
// once per run.
void close_demo_windows(bool destroy);
