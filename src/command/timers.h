// Timed events, the stopwatch, the `tmax` deadline, demonstration
// sequences and the exhibit interrupt.
//
// A timed event is a command line run later from a GLUT timer, exactly as
// if it had been typed (without echo).  The table has 118 slots; a slot is
// in use from `tfunction` until its GLUT timer fires, also when it was
// cancelled meanwhile (GLUT timers cannot be withdrawn).  Times are
// seconds on the program clock (`elapsed_seconds`).  Without graphics
// there is no main loop and nothing is scheduled.  An event scheduled
// while secure mode is on (by a loaded file's command section, say) runs
// its command in secure mode, and so do its repetitions.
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
    uint8_t secure;  // scheduled in secure mode: the command runs in it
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

// Schedules (or, by keyword, lists, cancels, reports); returns the slot
// used, or 0 when nothing was scheduled.
int tfunction_command(const char *word1, const char *command, int word2_int, int priority, const char *word4,
                      int nargs, double delay, double repeat_min, double repeat_max);
void fire_timer_event(int slot);
void cancel_timer_events(int limit, int honour_sticky);
int pending_timed_events(double *longest);

void set_exhibit_interrupt(const char *command, int n);
void set_exhibit_restart(const char *command, int n, double delay1, double delay2);
void exhibit_passive_motion_callback(int x, int y);
extern char *exhibit_interrupt_command;
extern char *exhibit_restart_command;
extern double exhibit_restart_delays[2];

// Seconds since `timer start`.
double timer_seconds();
// Writes the time since the timer was started, in the duration format,
// over the text (the \E value word).
void timer_write_elapsed(char *text);
void timer_command(const char *word1, const char *word2, int nargs, double value2);
void tmax_command(double t);
void minterrupt_command(const char *name, int number, int nargs);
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

int demo_command(CommandArgs &args);
void exhibit_log(int start);
// One weighted choice without quick repeats; -1 without a demo table.
int choose_demo();
