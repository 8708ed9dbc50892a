// The `until` command: settings words, and the loop that runs a command
// line until a condition on the link holds.
//
//   until                          list the settings
//   until timelimit [T]            and trialslimit, complaintslimit,
//   until verbose [0|1]            once, execute success|timeout|trialsout
//   until COND "LINE"              loop (COND takes no value)
//   until COND VALUE "LINE"        loop (COND compares with VALUE)
//
// Times are seconds on the program clock (elapsed_seconds).  The loop runs
// inside one command: nothing else happens between its trials.  Loops do
// not nest: an `until` run by the line of another is refused.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "command/conditions.h"
#include "model/link.h"
#include "model/sequence.h"
#include "physics/measures.h"

// Repeats a command line until a test on the current link comes true, or until a limit on time,
// trials or complaints stops it, and keeps the settings that govern this. until_action sorts the
// words: a settings word goes to the setters and the display, while a condition word is looked up
// in a table and handed to until_run. That function tests the condition before each trial and asks
// until_trial_check whether another trial is allowed. The setters and until_run call
// until_first_use before anything else, because the first reset overwrites the settings. One set
// of static variables holds the state of the loop.
UntilSettings until_settings = {UNTIL_TIME_LIMIT_BATCH, UNTIL_NO_LIMIT, UNTIL_NO_LIMIT, 0, 0,
                                nullptr, nullptr, nullptr, LINE_FROM_USER, LINE_FROM_USER, LINE_FROM_USER};
// Non-null from the start of a loop until its last stored line has run, so an `until` inside the
// success, timeout or trialsout line is refused as well.
char *until_loop_command = nullptr;

// Set by until_reset itself, so an explicit reset before the first `until` counts as the first use
// too.
static bool until_initialised = false;

// State of the running loop.
static char *until_condition_word = nullptr;
static double until_start = 0.0;
// Fixed when the loop starts: a trial that changes the time limit does not move it, while the
// trials and complaints limits are read afresh at each check.
static double until_deadline = 0.0;
// Includes the unconditional run made by the `once` setting.
static int until_trials = 0;
// Holds back the success line and the verbose report when a limit was hit or `knotted` found no
// answer.
static bool until_aborted = false;

// Prints a message formatted from fixed text; the values (command lines
// among them) are arguments, never part of the format.
[[gnu::format(printf, 1, 2)]] static void print_formatted(const char *format, ...)
{
    // The first vsnprintf only measures, and it uses up its argument list, so the second one,
    // which writes, needs the copy.
    va_list ap, again;
    va_start(ap, format);
    va_copy(again, ap);
    int n = vsnprintf(nullptr, 0, format, ap);
    va_end(ap);
    if (n >= 0) {
        std::string text((size_t)n, '\0');
        // The size counts the terminating null, which lands on the string's own terminator: a text
        // of 5 characters needs a size of 6.
        vsnprintf(text.data(), (size_t)n + 1, format, again);
        print_message(text.c_str());
    }
    va_end(again);
}

// Runs a copy of the line with the origin of the line that stored it.
static void run_copy(const char *line, LineOrigin origin = LINE_FROM_USER)
{
    execute_stored_line(line, origin);
}

// The first `until` of the run starts from the reset settings.
static void until_first_use()
{
    if (!until_initialised)
        until_reset();
}

void until_reset()
{
    until_settings.time_limit = graphics_enabled ? UNTIL_TIME_LIMIT_GRAPHICS : UNTIL_TIME_LIMIT_BATCH;
    until_settings.trials_limit = UNTIL_NO_LIMIT;
    until_settings.complaints_limit = UNTIL_NO_LIMIT;
    until_settings.once = 0;
    until_settings.verbose = 0;
    // The stored origins may stay as they are: one is read only when its line is set, and
    // until_set_line stores the two together.
    replace_string(&until_settings.success_line, nullptr);
    replace_string(&until_settings.timeout_line, nullptr);
    replace_string(&until_settings.trialsout_line, nullptr);
    until_initialised = true;
}

// ---------------------------------------------------------------------------
// Settings
// ---------------------------------------------------------------------------

static void print_time_limit()
{
    double t = until_settings.time_limit;
    print_formatted("Time limit set to %.2f seconds", t);
    // The readable duration is added only above a minute: 60 prints just "60.00 seconds", while 90
    // gets the duration in brackets as well.
    if (t > 60) {
        char duration[64];
        format_duration(duration, t);
        print_formatted(" (%s).\n", duration);
    } else
        print_message(".\n");
}

static void print_yes_no(const char *label, int flag)
{
    print_message(label);
    print_message(flag ? "yes\n" : "no\n");
}

void until_show_setting(UntilSetting which)
{
    until_first_use();
    switch (which) {
    case UNTIL_TIME_LIMIT:
        print_time_limit();
        break;
    case UNTIL_TRIALS_LIMIT:
        print_formatted("Trials limit set to %d trials.\n", until_settings.trials_limit);
        break;
    case UNTIL_COMPLAINTS_LIMIT:
        print_formatted("Complaints limit set to %d complaints.\n", until_settings.complaints_limit);
        break;
    case UNTIL_ONCE:
        print_yes_no("Do at least once: ", until_settings.once);
        break;
    case UNTIL_VERBOSE:
        print_yes_no("Verbose: ", until_settings.verbose);
        break;
    }
}

void until_show_settings()
{
    until_first_use();
    for (UntilSetting s : {UNTIL_TIME_LIMIT, UNTIL_TRIALS_LIMIT, UNTIL_COMPLAINTS_LIMIT, UNTIL_ONCE, UNTIL_VERBOSE})
        until_show_setting(s);
    const struct {
        const char *name;
        const char *line;
    } lines[] = {{"execute success", until_settings.success_line},
                 {"execute timeout", until_settings.timeout_line},
                 {"execute trialsout", until_settings.trialsout_line}};
    for (const auto &l : lines) {
        print_formatted("%s ", l.name);
        if (l.line)
            print_formatted("`%s'  ", l.line);
        else
            print_message("not set  ");
    }
    print_message("\n");
}

void until_set_time_limit(double seconds)
{
    // The first-use reset must come before the assignment; if it ran later, it would put the
    // default back over the new value. The other setters keep the same order.
    until_first_use();
    until_settings.time_limit = seconds;
}

void until_set_trials_limit(int trials)
{
    until_first_use();
    until_settings.trials_limit = trials;
}

void until_set_complaints_limit(int complaints)
{
    until_first_use();
    until_settings.complaints_limit = complaints;
}

void until_set_once(bool once)
{
    until_first_use();
    until_settings.once = once;
}

void until_set_verbose(bool verbose)
{
    until_first_use();
    until_settings.verbose = verbose;
}

void until_set_line(UntilLine which, const char *line)
{
    until_first_use();
    UntilSettings &u = until_settings;
    // Success is the starting choice, so only the other two need a test. Slot and origin have to
    // be switched together, or a line would run with the origin of another.
    char **slot = &u.success_line;
    LineOrigin *origin = &u.success_origin;
    if (which == UNTIL_ON_TIMEOUT)
        slot = &u.timeout_line, origin = &u.timeout_origin;
    else if (which == UNTIL_ON_TRIALSOUT)
        slot = &u.trialsout_line, origin = &u.trialsout_origin;
    // The line runs later, from inside the loop's command, so the origin in force now is recorded
    // beside it. A null line means that nothing is run for this ending.
    replace_string(slot, line);
    *origin = current_line_origin;
}

// ---------------------------------------------------------------------------
// Conditions
// ---------------------------------------------------------------------------

struct UntilCondition {
    const char *name;
    bool diameter;   // a value of 0 or less is refused
    // Called before each trial. A comparison uses either v, the value word as a real, or n, the
    // same word as an integer.
    bool (*holds)(const UntilValue &value);
};

// Order matters, because the search takes the first name that fits an abbreviation. The directions
// differ: `energy 50` is met at 50 or less, `thickerthan 50` at 50 or more, and `acn` and `xing`
// wait for a fall where `lxing` waits for a rise.
static const UntilCondition until_conditions[] = {
    {"safe", false, [](const UntilValue &) { return is_position_safe() == 1; }},
    {"unsafe", false, [](const UntilValue &) { return is_position_safe() == 0; }},
    {"degenerate", false, [](const UntilValue &) { return get_min_distance() == 0.0; }},
    // An unknown answer (after its complaint) ends the loop without success.
    {"knotted", false,
     [](const UntilValue &) {
         int knotted = is_knotted();
         if (knotted == KNOTTED_UNKNOWN)
             until_aborted = true;
         return knotted != 0;
     }},
    {"insphere", false, [](const UntilValue &x) { return get_max_bead_radius() < x.v; }},
    {"thickerthan", false, [](const UntilValue &x) { return get_thickness() >= x.v; }},
    {"athickerthan", false, [](const UntilValue &x) { return get_alt_thickness() >= x.v; }},
    {"energy", false, [](const UntilValue &x) { return energy_function() <= x.v; }},
    {"acn", false, [](const UntilValue &x) { return acn_gauss_approx() <= x.v; }},
    {"xing", false, [](const UntilValue &x) { return acn_gauss_approx() <= x.v; }},
    {"lxing", false, [](const UntilValue &x) { return acn_gauss_approx() >= x.v; }},
    {"ncomps", false, [](const UntilValue &x) { return component_count == x.n; }},
    {"nbeadslt", false, [](const UntilValue &x) { return bead_count < x.n; }},
    {"ltdiameter", true, [](const UntilValue &x) { return get_knot_diameter() < x.v; }},
    {"gtdiameter", true, [](const UntilValue &x) { return get_knot_diameter() > x.v; }},
    {"Ncomps", false, [](const UntilValue &x) { return component_count == x.n; }},
    {"Nbeads", false, [](const UntilValue &x) { return bead_count == x.n; }},
    {"Nxings", false, [](const UntilValue &x) { return count_crossings() == x.n; }},
    {"seqend", false, [](const UntilValue &) { return sequence_is_ended() != 0; }},
};

// The result points into the static table, so it stays valid however many commands the loop runs;
// it is null when no name fits.
const UntilCondition *find_until_condition(const char *word)
{
    for (const UntilCondition &c : until_conditions)
        if (match_prefix(word, c.name))
            return &c;
    return nullptr;
}

// ---------------------------------------------------------------------------
// The loop
// ---------------------------------------------------------------------------

int until_trial_check()
{
    // Returns 1 and counts a trial when another run is allowed, else 0. The limits are tested in
    // the order time, trials, complaints, and the first one reached decides the message and the
    // stored line: a loop out of both time and trials runs only the timeout line.
    double now = elapsed_seconds();
    // A check exactly at the deadline still allows a trial. A trial under way is not interrupted,
    // so the loop can overrun the limit by the length of one trial.
    if (now > until_deadline) {
        print_formatted("Until operation `%s' aborted after %.1f seconds (%d trials), condition not achieved.\n",
                        until_loop_command, until_settings.time_limit, until_trials);
        until_aborted = true;
        if (until_settings.timeout_line)
            run_copy(until_settings.timeout_line, until_settings.timeout_origin);
        return 0;
    }
    // With a limit of 3 the checks see 0, 1 and 2 and allow three runs; the fourth check sees 3
    // and stops. The condition is tested before that check, so success on the third run still
    // counts.
    if (until_trials >= until_settings.trials_limit) {
        print_formatted("Until operation `%s' aborted after %d trials (%.1f seconds), condition not achieved.\n",
                        until_loop_command, until_trials, now - until_start);
        until_aborted = true;
        if (until_settings.trialsout_line)
            run_copy(until_settings.trialsout_line, until_settings.trialsout_origin);
        return 0;
    }
    // A limit of 2 stops the loop at the check after the second complaint, and a limit of 0 stops
    // it at the first check. This ending has no stored line.
    if (complaint_count >= until_settings.complaints_limit) {
        print_formatted("Until operation `%s' aborted because of too many complaints (%d) after %d trials / %.1f "
                        "seconds, condition not achieved.\n",
                        until_loop_command, complaint_count, until_trials, now - until_start);
        until_aborted = true;
        return 0;
    }
    ++until_trials;
    return 1;
}

void until_run(const UntilCondition &condition, const char *condition_word, const UntilValue &value, const char *line)
{
    until_first_use();
    // Tested before any loop state is touched, so a refused inner `until` leaves the deadline and
    // counts of the running loop intact.
    if (until_loop_command) {
        complain_s("!`until' loops do not nest: the loop of `%s' is not run", line);
        return;
    }
    until_loop_command = strdup(line);
    until_condition_word = strdup(condition_word);
    // free accepts null, so it does not matter which copy failed. Both pointers must return to
    // null, or every later `until` would be refused as nested.
    if (!until_loop_command || !until_condition_word) {
        free(until_loop_command);
        free(until_condition_word);
        until_loop_command = until_condition_word = nullptr;
        complain("!can't get memory for the `until' loop");
        return;
    }
    until_start = elapsed_seconds();
    until_deadline = until_start + until_settings.time_limit;
    until_trials = 0;
    until_aborted = false;
    // The counter is shared with the rest of the program; starting it at 0 makes the complaints
    // limit cover this loop only.
    complaint_count = 0;

    if (until_settings.once) {
        // This run comes before the first test and counts as a trial: with a trials limit of 3,
        // two more can follow.
        run_copy(until_loop_command);
        until_trials = 1;
    }
    bool achieved = true;
    // A condition that already holds ends the loop at once, so without `once` the line may never
    // run and success is reported with 0 trials.
    while (!condition.holds(value)) {
        // program_running comes first, so a stopping program counts no further trial, prints no
        // abort message and runs no stored line.
        if (!program_running || !until_trial_check()) {
            achieved = false;
            break;
        }
        run_copy(until_loop_command);
    }
    // A loop cut short because the program is stopping achieved nothing
    // either, so only a loop whose condition holds reports success.
    if (achieved && !until_aborted) {
        if (until_settings.success_line)
            run_copy(until_settings.success_line, until_settings.success_origin);
        // Printed after the success line has run, so the time shown includes that line.
        if (until_settings.verbose) {
            char duration[64];
            format_duration(duration, elapsed_seconds() - until_start);
            print_formatted("condition `%s' achieved after %s, %d trials\n", until_condition_word, duration,
                            until_trials);
        }
    }
    free(until_loop_command);
    free(until_condition_word);
    until_loop_command = until_condition_word = nullptr;
}

// `until` lists; `until timelimit|trialslimit|complaintslimit|verbose|once
// [VALUE]`, `until execute success|timeout|trialsout [LINE]`; otherwise
// `until COND LINE` or `until COND VALUE LINE`.
int until_action(CommandArgs &args)
{
    // The loop's lines overwrite the command record.
    std::string w1 = args.words[1], w2 = args.words[2], w3 = args.words[3];
    // Numbers are indexed one lower than words: ints[1] and reals[1] belong to words[2], the value
    // after the setting or condition.
    int n = args.nargs, int2 = args.ints[1];
    double real2 = args.reals[1];
    const char *word1 = w1.c_str();
    until_first_use();
    if (n == 0) {
        until_show_settings();
        return 1;
    }
    static const struct {
        const char *word;
        UntilSetting setting;
    } settings[] = {{"timelimit", UNTIL_TIME_LIMIT},
                    {"trialslimit", UNTIL_TRIALS_LIMIT},
                    {"complaintslimit", UNTIL_COMPLAINTS_LIMIT},
                    {"verbose", UNTIL_VERBOSE},
                    {"once", UNTIL_ONCE}};
    // Settings words are tried before conditions, so an abbreviation that fits both selects the
    // setting.
    for (const auto &s : settings) {
        if (!match_prefix(word1, s.word))
            continue;
        // Without a value the setting is left alone; either way its current state is printed
        // below.
        if (n >= 2) {
            switch (s.setting) {
            case UNTIL_TIME_LIMIT:
                until_set_time_limit(real2 <= 0 ? UNTIL_TIME_LIMIT_GRAPHICS : real2);
                break;
            case UNTIL_TRIALS_LIMIT:
                until_set_trials_limit(int2 < 1 ? UNTIL_NO_LIMIT : int2);
                break;
            // Zero differs between the two counts: 0 trials lifts the trials limit, while 0
            // complaints is a real limit and only a negative number lifts it.
            case UNTIL_COMPLAINTS_LIMIT:
                until_set_complaints_limit(int2 < 0 ? UNTIL_NO_LIMIT : int2);
                break;
            case UNTIL_VERBOSE:
                until_set_verbose(int2 != 0);
                break;
            case UNTIL_ONCE:
                until_set_once(int2 != 0);
                break;
            }
        }
        until_show_setting(s.setting);
        return 1;
    }
    if (match_prefix(word1, "execute")) {
        const char *which = w2.c_str();
        if (match_prefix(which, "success"))
            until_set_line(UNTIL_ON_SUCCESS, n >= 3 ? w3.c_str() : nullptr);
        else if (match_prefix(which, "timeout"))
            until_set_line(UNTIL_ON_TIMEOUT, n >= 3 ? w3.c_str() : nullptr);
        else if (match_prefix(which, "trialsout"))
            until_set_line(UNTIL_ON_TRIALSOUT, n >= 3 ? w3.c_str() : nullptr);
        else
            complain("!unknown option, choose from: success  timeout  trialsout");
        return 1;
    }

    if (n < 2) {
        complain("!needs more parameters");
        return 1;
    }
    const UntilCondition *condition = find_until_condition(word1);
    if (!condition) {
        complain_s("!Unknown condition `%s' (choose from: safe, unsafe, thickerthan <value>, energy <value>, xing "
                   "<value>, Ncomps N, Nbeads N, degenerate)",
                   word1);
        return 1;
    }
    if (condition->diameter && real2 <= 0) {
        complain_f("diameter (%f) must be positive", real2);
        return 1;
    }
    // `until energy 5 "LINE"` has three words, so the value is 5 and the line is the third; `until
    // safe "LINE"` has two, and the line is the second.
    until_run(*condition, word1, UntilValue{real2, int2}, n == 3 ? w3.c_str() : w2.c_str());
    return 1;
}
