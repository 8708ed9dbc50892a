// `blink`: cycles through a list of command lines on a repeating timed
// event, drawing the view after each.  A blinker is a command line; a
// plain word w is stored as "load w".
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/common.h"
#include "render/camera.h"

BlinkState blink_state = {nullptr, 0, 0, 0, 0, 0, 0, 0.5, 0};
// Beside each blinker: the origin of the line that stored it, restored
// when it runs.
static LineOrigin *blinker_origin = nullptr;

static const int BLINK_CAPACITY_AT_START = 10;
static const int BLINK_CAPACITY_MIN = 10;
static const int BLINK_CAPACITY_MAX = 16008;
static const double BLINK_INTERVAL_AT_START = 0.5;

// Empties the list but keeps the table. The slots are nulled because store_blinker hands their old
// pointers to replace_string.
static void free_blinkers()
{
    for (int i = 0; i < blink_state.count; ++i) {
        free(blink_state.lines[i]);
        blink_state.lines[i] = nullptr;
    }
    blink_state.count = 0;
}

// Replaces the table by an empty one. The list is emptied first, so a failed allocation loses the
// blinkers, while the old table and its capacity stay in use.
static bool make_blink_table(int capacity)
{
    free_blinkers();
    char **lines = (char **)calloc(capacity, sizeof(char *));
    LineOrigin *origin = (LineOrigin *)calloc(capacity, sizeof(LineOrigin));
    if (!lines || !origin) {
        free(lines);
        free(origin);
        return false;
    }
    // Swapped only after both allocations have succeeded, which keeps the lines and their origins
    // at the same length.
    free(blink_state.lines);
    free(blinker_origin);
    blink_state.lines = lines;
    blinker_origin = origin;
    blink_state.capacity = capacity;
    return true;
}

static void store_blinker(int i, const char *word)
{
    blinker_origin[i] = current_line_origin;
    // A space or semicolon marks a command line, kept as given; a lone `trefoil` becomes `load
    // trefoil`.
    if (strchr(word, ' ') || strchr(word, ';'))
        replace_string(&blink_state.lines[i], word);
    else {
        std::string line = std::string("load ") + word;
        replace_string(&blink_state.lines[i], line.c_str());
    }
}

static void blink_stop()
{
    blink_state.blinking = 0;
    execute_command_text("tfunc reset");
}

static void blink_start()
{
    // With fewer than two blinkers nothing is started and the blinking flag stays as it was.
    if (blink_state.count < 2) {
        complain("!not enough blinkers to blink");
        return;
    }
    blink_state.blinking = 1;
    // Each start drops an earlier `blink stop`, so a stop for a timed run has to be given after it
    // has started.
    blink_state.stop_index = 0;
    char line[120];
    snprintf(line, sizeof line, "tfunc %f blink 0 rep %f", blink_state.interval, blink_state.interval);
    run_command_line(line);
}

// Empties the list and restores the starting settings, but keeps the table and its capacity.
static void blink_init()
{
    if (blink_state.blinking)
        blink_stop();
    execute_command_text("tfunc reset");
    free_blinkers();
    blink_state.index = 0;
    blink_state.interval = BLINK_INTERVAL_AT_START;
    blink_state.mode = 0;
    blink_state.reverse = 0;
    blink_state.stop_index = 0;
}

static void blink_step()
{
    BlinkState &b = blink_state;
    if (b.count < 2)
        return;
    // The list may have become shorter since the last step, so an index outside it starts again at
    // 0.
    if (b.index < 0 || b.index >= b.count)
        b.index = 0;
    // `load trefoil` runs as `load trefoil;disp t`. The line is built as a copy, so the stored
    // blinker stays as it was.
    std::string line = std::string(b.lines[b.index]) + ";disp t";
    int was_silent = sv::silent;
    sv::silent = 1;
    execute_stored_line(line.c_str(), blinker_origin[b.index]);
    sv::silent = was_silent;
    // The stop counts blinkers from 1, with 0 for none: after `blink stop 3` the run ends once the
    // blinker at index 2 has been shown, and blink_init then empties the list as well.
    if (b.stop_index && b.stop_index == b.index + 1) {
        blink_init();
        return;
    }
    // Mode 0 goes up and wraps. Mode 1 goes down, adding count - 1 to avoid a negative remainder:
    // from index 0 of 3, (0 + 2) % 3 is 2.
    if (b.mode == 0)
        b.index = (b.index + 1) % b.count;
    else if (b.mode == 1)
        b.index = (b.index + b.count - 1) % b.count;
    else {
        // Mode 2 turns round at the ends without showing them twice: three blinkers run 0, 1, 2,
        // 1, 0, 1. The turn is decided before the step, which keeps the index in range.
        if (!b.reverse && b.index >= b.count - 1)
            b.reverse = 1;
        else if (b.reverse && b.index <= 0)
            b.reverse = 0;
        b.index += b.reverse ? -1 : 1;
    }
}

static void blink_list()
{
    print_message("blinking: ");
    if (blink_state.count == 0)
        print_message("NOTHING ");
    for (int i = 0; i < blink_state.count; ++i)
        print_message_s("`%s' ", blink_state.lines[i]);
    print_message_f("at interval %.2f seconds\n", blink_state.interval);
}

// A new list of n blinkers blinking at once, at the interval given.
static void blink_new_list(const char (*words)[WORD_SLOT], int n, double interval)
{
    blink_state.interval = interval;
    // The table grows to exactly n when it is too small, and is otherwise reused.
    if (n > blink_state.capacity && !make_blink_table(n))
        return;
    free_blinkers();
    for (int i = 0; i < n; ++i)
        store_blinker(i, words[i]);
    blink_state.count = n;
    blink_state.index = 0;
    // A running event still has the old interval, so it is ended before the new one is set up.
    if (blink_state.blinking)
        blink_stop();
    blink_start();
}

int blink_action(CommandArgs &args)
{
    if (!graphics_enabled)
        return 1;
    // The table is made on first use; reset_blink has nothing to undo while it is missing.
    if (!blink_state.lines && !make_blink_table(BLINK_CAPACITY_AT_START))
        return 1;
    const char *w1 = args.words[1];
    int n = args.nargs;
    // A bare `blink` shows the next blinker once, without starting the timed event.
    if (n == 0)
        blink_step();
    else if (strcmp(w1, "init") == 0)
        blink_init();
    else if (strcmp(w1, "on") == 0) {
        if (blink_state.blinking)
            blink_stop();
        blink_start();
    } else if (strcmp(w1, "off") == 0)
        blink_stop();
    else if (strcmp(w1, "toggle") == 0) {
        if (blink_state.blinking)
            blink_stop();
        else
            blink_start();
    } else if (strcmp(w1, "stop") == 0)
        blink_state.stop_index = args.ints[1];
    else if (strcmp(w1, "up") == 0)
        blink_state.mode = 0;
    else if (strcmp(w1, "down") == 0)
        blink_state.mode = 1;
    else if (strcmp(w1, "updown") == 0)
        blink_state.mode = 2;
    else if (strcmp(w1, "number") == 0) {
        // A number in range discards the present list, as the new table starts empty. After a
        // refused number the message gives the capacity still in force.
        if (n >= 2) {
            int capacity = args.ints[1];
            if (capacity >= BLINK_CAPACITY_MIN && capacity <= BLINK_CAPACITY_MAX)
                make_blink_table(capacity);
            else
                complain_d("!absurd value of %d requested for the number of blinkers", capacity);
        }
        print_message_d("maximum number of blinkers is %d\n", blink_state.capacity);
    } else if (strcmp(w1, "add") == 0) {
        if (blink_state.count >= blink_state.capacity) {
            complain("!you're blinking quite enough things already, ignoring you...");
            print_message("     (consider using `blink number MAX', replacing MAX with the number of things you want "
                          "to blink)\n");
        } else
            store_blinker(blink_state.count++, args.words[2]);
    } else if (strcmp(w1, "?") == 0)
        blink_list();
    else if (n >= 2 && !(n == 2 && args.words[2][0] == '\'')) {
        // blink A B [C ...] ['T]: a last word 'T sets the interval.
        double interval = blink_state.interval;
        // For `blink A B 'T`, n is 3 and words[3] holds the interval, so n drops to 2. The
        // condition above turns away `blink A 'T`, so at least two blinkers remain.
        if (args.words[n][0] == '\'') {
            interval = atof(args.words[n] + 1);
            --n;
        }
        blink_new_list(args.words + 1, n, interval);
    }
    else if (n == 1 && is_number_kind(args.kinds[0])) {
        double t = args.reals[0];
        if (t < 0)
            complain_f("!hilarious but invalid value of %f requested for blinking interval", t);
        else {
            blink_state.interval = t;
            // The event was set up with the old interval, so a running blink is restarted to pick
            // up the new one.
            if (blink_state.blinking) {
                blink_stop();
                blink_start();
            }
        }
    } else
        complain("!improper usage of this command");
    return 1;
}

void reset_blink()
{
    if (!blink_state.lines)
        return;
    if (blink_state.blinking)
        blink_stop();
    execute_command_text("tfunc reset");
    blink_init();
}
