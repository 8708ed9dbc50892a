// The `bfacf` command: the subcommand dispatch, the engine settings and
// their defaults (`init`), and the run control (stepping, timed and search
// runs, idle-time running, targets, per-component limits, freezing).
//
// Words: word 0 is `bfacf`, word 1 the subcommand; nargs counts the words
// after `bfacf`; word 2 has ints[1] and reals[1], word 3 ints[2], ...
#include "lattice/lattice.h"

#include <cstdlib>
#include <cstring>

#include "edit/local_modifications.h"
#include "model/link.h"
#include "model/snapshot.h"
#include "panel/panel.h"

// Settings (defaults are those of `init`).
BfacfMoveRoutine bfacf_move_routine = bfacf_move;
int bfacf_method = METHOD_BFACF;
int bfacf_step_size = 1000;
int bfacf_running = 0;
// The wait after each step of a continuous run, also used by `nap now'. Zero or a negative value
// means no wait.
double bfacf_nap = -0.1;
// The size of the random shift given to the beads after a step; zero or less turns it off.
double bfacf_jitter = 0.001;
uint8_t bfacf_auto_centre = 0;
uint8_t bfacf_equilateral = 1;
int bfacf_show_mask = 3;
int bfacf_plot_kind = 1;
int bfacf_energy_filtering = 0;
// While this is set, the next stepping command marks the knot's sites again before it makes a
// move.
uint8_t bfacf_needs_refill = 0;
int bfacf_default_min_edges = 0, bfacf_default_max_edges = DEFAULT_MAX_EDGES;
char bfacf_last_knot_name[64] = "";
int bfacf_target = 0;
uint8_t bfacf_loaded = 0;

// Makes run_moves watch the length after every move, and makes the step commands look for
// candidates to save.
static uint8_t search_on = 0;
// Null while no line is to be run for a new minimum.
static char *when_min_command = nullptr;
// The origin of the line that gave the command, restored when it runs.
static LineOrigin when_min_origin = LINE_FROM_USER;
// The bead count of the best candidate saved so far. A new candidate has to be strictly shorter.
static int minimum_found = DEFAULT_MAX_EDGES;
// The shortest length seen after any single move of a searched batch. It can be below
// minimum_found, because a length passed in mid-batch is not saved: a batch that touches 24 and
// ends at 28 gives 24 here and 28 there.
static int minimum_possible = DEFAULT_MAX_EDGES;
static int stop_at_target = 0;
// Shared by bfacf_command and enter_bfacf_page, so that whichever comes first does the set-up and
// the other skips it.
static bool first_use_done = false;

// A batch runs to its end before control returns to the caller, so this also bounds how long one
// idle step can hold up the program.
constexpr int STEP_SIZE_MAX = 1000000;


// Stops a running engine, drops its knot and puts the settings, the search state and the region
// colours back to their defaults. The panel is refreshed after the values it depends on have been
// set.
void bfacf_init_settings()
{
    bfacf_show_mask = 3;
    bfacf_needs_refill = 0;
    bfacf_auto_centre = 0;
    stop_at_target = 0;
    bfacf_step_size = 1000;
    bfacf_default_min_edges = 0;
    bfacf_default_max_edges = DEFAULT_MAX_EDGES;
    bfacf_plot_kind = 1;
    bfacf_loaded = 0;
    bfacf_running = 0;
    bfacf_nap = -0.1;
    bfacf_energy_filtering = 0;
    // Clears the idle line that `run' installs; otherwise `bfacf step 0' would go on being issued
    // after the knot is dropped. Without graphics `run' is refused, so there is no such line to
    // clear.
    if (graphics_enabled)
        execute_command_text("idle");
    // The method follows the move routine, with graphics or without, so
    // that the method reported is the one that runs.
    bfacf_method = METHOD_BFACF;
    bfacf_equilateral = 1;
    bfacf_move_routine = bfacf_move;
    replace_string(&when_min_command, nullptr);
    search_on = 0;
    // Starting from the largest length lets any shorter knot count as a new minimum.
    minimum_possible = minimum_found = DEFAULT_MAX_EDGES;
    drop_bfacf_knot();
    bfacf_z = BFACF_DEFAULT_Z;
    bfacf_target = 0;
    reset_lattice_region_settings();
    reset_recombination_settings();
    // The quiet flag is raised for this one call and then put back, so an `init' does not change
    // whether the engine is quiet.
    uint8_t q = bfacf_quiet;
    bfacf_quiet = 1;
    set_move_probabilities(bfacf_knot, true, true, 0);
    bfacf_quiet = q;
    update_z_widgets();
    panel_refresh();
    show_region_min[0] = show_region_min[1] = show_region_min[2] = -30;
    show_region_max[0] = show_region_max[1] = show_region_max[2] = 30;
    occupied_site_colour[0] = 1.0;
    occupied_site_colour[1] = 0.8;
    occupied_site_colour[2] = 0.6;
    empty_site_colour[0] = 0.6;
    empty_site_colour[1] = 0.8;
    empty_site_colour[2] = 1.0;
}

// Called by the stepping commands before their first move. With no knot loaded the flag stays set,
// so the refill is not lost.
void refill_if_needed()
{
    if (!bfacf_needs_refill || !bfacf_knot)
        return;
    refill_knot_paths(bfacf_knot);
    sv::dirty = 1;
    bfacf_knot->auto_centre = 0;
    bfacf_needs_refill = 0;
}

// The guard shared by the commands that work on the loaded knot: it complains and returns true
// when the caller must stop. Pivot with two or more components is refused here, at each use,
// because the method and the knot can be changed separately.
static bool refused(bool need_knot = true)
{
    if (need_knot && !bfacf_knot) {
        complain("!nuthin' loaded in BFACF engine");
        return true;
    }
    if (bfacf_knot && bfacf_method == METHOD_PIVOT && bfacf_knot->component_count >= 2) {
        complain("!pivot method is forbidden for links!");
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Search for minimal step numbers
// ---------------------------------------------------------------------------

static void save_candidate(const char *format, int B)
{
    // Recorded before the when-min line runs. That line may itself step the engine and come back
    // to the candidate check, and the same length must then no longer count as new, or the two
    // could call each other without end.
    minimum_found = B;
    // Keeps the target at least 2 below the best saved length, since closed paths on the cubic
    // lattice have even lengths and 2 is the smallest gain. Saving 30 with a target of 40 lowers
    // the target to 28; a target of 20 stays.
    if (B - 2 < bfacf_target)
        bfacf_target = B - 2;
    snapshot_save("min");
    snprintf(message_buffer, sizeof message_buffer, format, minimum_found, minimum_possible, bfacf_target);
    print_message(message_buffer);
    if (when_min_command) {
        // The stored line gets the bead count and the number of components as two more words, so
        // `foo' runs as `foo 24 1' for 24 beads in one component. The extra 40 characters leave
        // room for both numbers.
        char line[WORD_SLOT + 40];
        snprintf(line, sizeof line, "%s %d %d", when_min_command, B, component_count);
        execute_stored_line(line, when_min_origin);
    }
}

// Tests the model's bead_count and not the engine's edge_count, which is why step_command shows
// the knot before its second call. The caller has to test search_on.
static void minimum_candidate_check()
{
    int B = bead_count;
    // A closed path on the lattice has at least 4 edges, so a smaller count cannot be a result of
    // the engine.
    if (B < 4 || B >= minimum_found)
        return;
    save_candidate("Found min step candidate with %d steps, saving to |min (minimum possible is %d, target is %d).\n",
                   B);
}

// The counterpart for astep. It tests search_on itself, as astep_command calls it without asking.
static void stick_candidate_check()
{
    int B = bead_count;
    // A knot that is not trivial needs at least six sticks, so 5 or fewer are passed over.
    if (!search_on || B <= 5 || B >= minimum_found)
        return;
    save_candidate("Found min stick candidate with %d sticks, saving to |min (minimum possible is %d, target is %d).\n",
                   B);
}

// Tells step_command that the last batch ended at the target. Comparing lengths afterwards would
// not show it, because run_moves has by then lowered the target.
static bool batch_reached_target = false;

// The moves of one batch.  Without search the loop is the routine alone;
// with search it notes the shortest length and ends early at the target.
static long long run_moves(LatticeKnot *knot, long long n, BfacfMoveRoutine routine)
{
    batch_reached_target = false;
    if (!search_on) {
        for (long long i = 0; i < n; i++)
            routine(knot);
        return n;
    }
    for (long long i = 0; i < n; i++) {
        routine(knot);
        int L = knot->edge_count;
        if (L < minimum_possible)
            minimum_possible = L;
        // With a target of 24, reaching 24 sets the target to 22 and ends the batch, so that the
        // caller can show and save the knot before further moves change it. The return value
        // counts the move just made.
        if (L <= bfacf_target) {
            bfacf_target = L - 2;
            batch_reached_target = true;
            return i + 1;
        }
    }
    return n;
}

// Runs moves with the current routine for callers outside. The result is the number of moves made,
// which is below n when a search reaches its target; adding it to move_count is left to the
// caller.
long long bfacf_run_moves(LatticeKnot *knot, long long n)
{
    return run_moves(knot, n, bfacf_move_routine);
}

static void print_performing(int n)
{
    if (sv::verbose >= 2) {
        print_message_d("performing %d move", n);
        print_message(n != 1 ? "s\n" : "\n");
    }
}

// ---------------------------------------------------------------------------
// Stepping
// ---------------------------------------------------------------------------

static void step_command(CommandArgs &args)
{
    if (refused())
        return;
    // N is read before anything runs the when-min line, which reuses the
    // argument record.
    int n = 1;
    // No number means one move, and a number below 1 means the current step size. The idle line
    // `bfacf step 0' relies on this: it makes 1000 moves by default and follows later changes of
    // the step size.
    if (args.nargs >= 2)
        n = args.ints[1] < 1 ? bfacf_step_size : args.ints[1];
    refill_if_needed();
    // The knot on display may already be a new minimum, and the moves below would replace it
    // before it was saved.
    if (search_on)
        minimum_candidate_check();
    print_performing(n);
    long long done = run_moves(bfacf_knot, n, bfacf_move_routine);
    // Adds the moves really made, which a search can cut short of n.
    bfacf_knot->move_count += done;
    length_window_store(bfacf_knot->edge_count);
    // The knot has to be shown before the check below, which counts the beads of the model.
    bfacf_show_knot(bfacf_knot);
    plot_value_after_step();
    if (search_on) {
        minimum_candidate_check();
        // The candidate check above must come first, as it is what writes |min. The idle line is
        // stopped before the snapshot is loaded, so that no further step follows the loading.
        if (stop_at_target && batch_reached_target) {
            execute_command_text("bfacf stop");
            execute_command_text("load |min");
            execute_command_text("centre");
            execute_command_text("trans to lattice");
        }
    }
    if (bfacf_auto_centre)
        execute_command_text("centre");
    // Comes after the candidate check, so a minimum found by this step is saved before its beads
    // are shifted.
    if (bfacf_jitter > 0)
        jitter_all_beads(bfacf_jitter);
    // The wait applies to a continuous run; a step typed by hand is not delayed.
    if (bfacf_running && bfacf_nap > 0)
        wall_wait(bfacf_nap);
}

// Times the current routine in a bare loop, without the search, the length window or the move
// count, so that the clock covers little besides the moves.
static void tstep_command(CommandArgs &args)
{
    if (refused())
        return;
    refill_if_needed();
    int n = 1;
    if (args.nargs >= 2)
        n = args.ints[1] < 1 ? bfacf_step_size : args.ints[1];
    double t0 = elapsed_seconds();
    long long accepted = 0;
    // Sums what the routine returns, so the figure printed is this sum and not n: if 300 of 1000
    // calls return 1 and the rest 0, it reports 300 moves.
    for (int i = 0; i < n; i++)
        accepted += bfacf_move_routine(bfacf_knot);
    double t = elapsed_seconds() - t0;
    char duration[80];
    format_duration(duration, t);
    // A clock too coarse to see the run gives t = 0, and the rate is then printed as 0 instead of
    // dividing by it.
    snprintf(message_buffer, sizeof message_buffer, "%d moves in %s (%.1f moves per second)\n", (int)accepted,
             duration, t > 0 ? accepted / t : 0.0);
    print_message(message_buffer);
    bfacf_show_knot(bfacf_knot);
    if (bfacf_auto_centre)
        execute_command_text("centre");
}

// Like step, but it uses bfacf_move whatever method is set and takes the number literally: 0 or
// less makes no move, where step would make a whole batch.
static void astep_command(CommandArgs &args)
{
    // N is read before the stick check, whose when-min line reuses the
    // argument record.
    int n = args.nargs >= 2 ? args.ints[1] : 1;
    refill_if_needed();
    // Comes before the guard because it needs just the model's beads, so a candidate on display is
    // saved even with no knot in the engine.
    stick_candidate_check();
    if (refused())
        return;
    print_performing(n);
    if (n > 0)
        run_moves(bfacf_knot, n, bfacf_move);
    length_window_store(bfacf_knot->edge_count);
    bfacf_show_knot(bfacf_knot);
    stick_candidate_check();
    if (bfacf_auto_centre)
        execute_command_text("centre");
    if (bfacf_jitter > 0)
        jitter_all_beads(bfacf_jitter);
}

// Returns true when the command may go on, the opposite sense of refused().
static bool graphics_only()
{
    if (!graphics_enabled) {
        complain("!option only available in graphics mode");
        return false;
    }
    return true;
}

// Starts a continuous run by making `bfacf step 0' the idle line; each time it is issued it
// performs one batch through step_command. The run lasts until `stop', `init' or a target that is
// set to stop it.
static void run_command(CommandArgs &args)
{
    if (!graphics_only())
        return;
    // A refused run also clears the running flag, so that later steps do not wait as if a run were
    // on.
    if (refused()) {
        bfacf_running = 0;
        return;
    }
    if (args.nargs >= 2) {
        // A value outside 1 to 1000000 draws a complaint, but the run still starts, with the old
        // step size.
        if (args.ints[1] >= 1 && args.ints[1] <= STEP_SIZE_MAX)
            bfacf_step_size = args.ints[1];
        else
            complain_d("!absurd value of %d for step size", args.ints[1]);
    }
    execute_command_text("idle \"bfacf step 0\"");
    execute_command_text("reset sliders");
    bfacf_running = 1;
    report_bfacf_method();
}

// Ends a run by clearing the idle line. step_command issues this as a command line too, when a
// search stops at its target.
static void stop_command()
{
    if (!graphics_only())
        return;
    execute_command_text("idle");
    bfacf_running = 0;
    panel_refresh();
}

static void runtolength_command(CommandArgs &args)
{
    if (refused())
        return;
    int L = args.nargs >= 2 ? args.ints[1] : 0;
    // A closed lattice path takes as many steps back as forth along each axis, so its length is
    // even and at least 4. An odd length would never be met and would use up the whole limit of
    // moves.
    if (L < 4 || L % 2) {
        complain_d("!absurd value of %d for requested length", L);
        return;
    }
    long long count = 0;
    // An even length may still be out of reach, for example below the minimum for the knot type,
    // so the moves are limited. The test comes first, so a knot already at length L is left
    // unmoved.
    while (bfacf_knot->edge_count != L && count < RUNTOLENGTH_LIMIT) {
        bfacf_move(bfacf_knot);
        count++;
    }
    if (bfacf_knot->edge_count != L)
        complain_dd("!gave up after 10000000 moves at length %d (asked for %d)", bfacf_knot->edge_count, L);
    // The knot is shown in either case, at whatever length the loop ended.
    bfacf_show_knot(bfacf_knot);
    if (bfacf_auto_centre)
        execute_command_text("centre");
    if (sv::verbose)
        print_message_d("%d iterations\n", (int)count);
}

// Without a number it reports the current step size; a value out of range is refused and the old
// size is kept and reported.
static void setstep_command(CommandArgs &args)
{
    if (args.nargs >= 2) {
        if (args.ints[1] >= 1 && args.ints[1] <= STEP_SIZE_MAX)
            bfacf_step_size = args.ints[1];
        else
            complain_d("!absurd value of %d for step size", args.ints[1]);
    }
    print_message_d("step size set to %d\n", bfacf_step_size);
    execute_command_text("reset sliders");
}

// Accepts a length or a word. `min' takes the shortest length seen in passing, while `savem2'
// takes two below the best saved one, so 30 gives 28. With no argument the target is 0, which no
// knot reaches, so a search then runs its batches to the end.
static void target_command(CommandArgs &args)
{
    const char *w = args.nargs >= 2 ? args.words[2] : "";
    if (w[0] && match_prefix(w, "min"))
        bfacf_target = minimum_possible;
    else if (w[0] && match_prefix(w, "savem2"))
        bfacf_target = minimum_found - 2;
    else if (w[0] && match_prefix(w, "stop")) {
        const char *w3 = args.nargs >= 3 ? args.words[3] : "";
        int v = args.nargs >= 3 ? args.ints[2] : 0;
        // The on/off word is one place further along than usual, so word 3, its value and a count
        // reduced by one are passed, as if `stop' were the subcommand. If the upcall is not
        // installed the setting stays as it is.
        if (lattice_upcalls.parse_on_off_int)
            lattice_upcalls.parse_on_off_int(&stop_at_target, w3, v, args.nargs - 1, "stop when target is reached");
        return;
    } else
        bfacf_target = args.nargs >= 2 ? args.ints[1] : 0;
    print_message_d("target set to %d\n", bfacf_target);
}

static void search_command(CommandArgs &args)
{
    if (args.nargs >= 2 && args.ints[1] == 0)
        search_on = 0;
    else {
        // Switching the search on, even when it is on already, forgets the best saved length, so
        // the next candidate is saved afresh. The target and minimum_possible are kept.
        search_on = 1;
        minimum_found = DEFAULT_MAX_EDGES;
    }
    print_message("Searching for minimal step candidate is turned ");
    print_message(search_on ? "on.\n" : "off.\n");
    // Needs exactly `search', its value and the command, so a command of several words has to
    // arrive as one word. A later `search 1' without a command keeps the earlier one.
    if (args.nargs == 3 && search_on) {
        replace_string(&when_min_command, args.words[3]);
        when_min_origin = current_line_origin;
        print_message_s("will execute command `%s' when new minimum found\n", when_min_command);
    }
}

static void nap_command(CommandArgs &args)
{
    // The kind of the word is tested as well, so that a number is taken as a new wait and not as
    // the word `now'.
    if (args.nargs >= 2 && match_prefix(args.words[2], "now") && !is_number_kind(args.kinds[1])) {
        if (bfacf_nap > 0)
            wall_wait(bfacf_nap);
    } else if (args.nargs >= 2)
        bfacf_nap = args.reals[1];
}

// Passes the subcommand's first argument to the on/off parser, with an empty word and 0 when there
// is none. Without the upcall the flag keeps its value.
static void on_off(CommandArgs &args, int *flag, const char *label)
{
    const char *w = args.nargs >= 2 ? args.words[2] : "";
    int v = args.nargs >= 2 ? args.ints[1] : 0;
    if (lattice_upcalls.parse_on_off_int)
        lattice_upcalls.parse_on_off_int(flag, w, v, args.nargs, label);
}

// The parser writes through a pointer to int, so a byte flag goes through a local copy; its own
// address would let the write run over the bytes next to it.
static void on_off_byte(CommandArgs &args, uint8_t *flag, const char *label)
{
    int f = *flag;
    on_off(args, &f, label);
    *flag = (uint8_t)f;
}

static void nedges_command(CommandArgs &args)
{
    // Both limits are needed; with fewer words the command does nothing.
    if (args.nargs < 3)
        return;
    int lo = args.ints[1], hi = args.ints[2];
    bool one = args.nargs >= 4;
    int which = one ? args.ints[3] : 0;
    // With no third number the limits go to every component. With one, they go to the component
    // that carries this number, which is not its place in the list.
    if (bfacf_knot)
        for (LatticeComponent *c = bfacf_knot->first_component; c; c = c->next)
            if (!one || c->number == which) {
                c->min_edges = lo;
                c->max_edges = hi;
            }
    if (one)
        print_message_d("limiting component #%d", which);
    else
        print_message("limiting all components");
    snprintf(message_buffer, sizeof message_buffer, " to %d <= nedges <= %d\n", lo, hi);
    print_message(message_buffer);
    // Recorded even when no knot is loaded.
    bfacf_default_min_edges = lo;
    bfacf_default_max_edges = hi;
}

// Returns null both for an unknown number and when no knot is loaded, so the caller has one case
// to test.
static LatticeComponent *component_numbered(int n)
{
    if (!bfacf_knot)
        return nullptr;
    for (LatticeComponent *c = bfacf_knot->first_component; c; c = c->next)
        if (c->number == n)
            return c;
    return nullptr;
}

// Freezes or thaws a whole component edge by edge. Without a number it takes component 0, and an
// unknown number is passed over in silence.
static void freeze_command(CommandArgs &args, bool freeze)
{
    LatticeComponent *c = component_numbered(args.nargs >= 2 ? args.ints[1] : 0);
    if (!c)
        return;
    LatticeEdge *e = c->first_edge;
    // The walk is bounded by edge_count and does not look for a null next, so the count has to
    // match the list.
    for (int i = 0; i < c->edge_count; i++, e = e->next)
        if (freeze)
            freeze_edge(bfacf_knot, e);
        else
            thaw_edge(bfacf_knot, e);
    print_message_d(freeze ? "Component #%d frozen\n" : "Component #%d thawed\n", c->number);
}

// Freezes a single edge, given either by the number of a bead or by the three lattice coordinates
// of its start.
static void efreeze_command(CommandArgs &args)
{
    int p[3];
    if (args.nargs == 2) {
        int b = args.ints[1];
        if (b < 0 || b >= bead_count) {
            complain_d("hilarious choice of `%d' for bead number, ignoring", b);
            return;
        }
        // The jitter leaves beads slightly off the lattice, so they are rounded back: 4.0007
        // becomes 4. Plain truncation would turn 3.9993 into 3 and look at the wrong site.
        p[0] = round_to_int(bead_positions[b].x);
        p[1] = round_to_int(bead_positions[b].y);
        p[2] = round_to_int(bead_positions[b].z);
    } else {
        p[0] = args.ints[1];
        p[1] = args.ints[2];
        p[2] = args.ints[3];
    }
    LatticeEdge *e = bfacf_knot ? find_edge_at(bfacf_knot, p) : nullptr;
    if (!e) {
        snprintf(message_buffer, sizeof message_buffer, "!no edge found starting at (%d, %d, %d)", args.ints[1],
                 args.ints[2], args.ints[3]);
        complain(message_buffer);
        return;
    }
    freeze_edge(bfacf_knot, e);
    e->pinned = 1;
}

static void info_command()
{
    if (refused())
        return;
    char count[40];
    // The move count is printed twice, in the form made by format_large_count and then as the
    // exact number.
    format_large_count(count, bfacf_knot->move_count);
    snprintf(message_buffer, sizeof message_buffer,
             "number of filled lattice sites is %d, lattice offset is (%d, %d, %d), %s iterations (%lld)\n",
             count_occupied_sites(bfacf_knot), bfacf_knot->origin[0], bfacf_knot->origin[1], bfacf_knot->origin[2],
             count, (long long)bfacf_knot->move_count);
    print_message(message_buffer);
    for (LatticeComponent *c = bfacf_knot->first_component; c; c = c->next) {
        snprintf(message_buffer, sizeof message_buffer, "comp #%d: %d edges, min %d max %d\n", c->number,
                 c->edge_count, c->min_edges, c->max_edges);
        print_message(message_buffer);
    }
}

// Writes the edge lists to standard output, one line per edge with its pool index, id and start
// site, for checking the links of the structure by hand.
static void test_command()
{
    if (!bfacf_knot) {
        complain("!nuthin' to test!");
        return;
    }
    for (LatticeComponent *c = bfacf_knot->first_component; c; c = c->next) {
        printf("\n\n\n\n");
        LatticeEdge *e = c->first_edge;
        for (int i = 0; i < c->edge_count; i++, e = e->next) {
            printf("%d:%d: %d %d %d\n", e->pool_index, e->id, e->start[0], e->start[1], e->start[2]);
            // Flushed after each edge, so that the lines printed so far are visible even if a
            // broken list stops the program.
            fflush(stdout);
        }
        if (c->next)
            printf("\n\n\n");
    }
    fflush(stdout);
}

static void check_command()
{
    if (!bfacf_knot) {
        complain("!nuthin' loaded in BFACF engine");
        return;
    }
    if (bfacf_check_lattice(bfacf_knot))
        print_message("lattice checks out\n");
    else
        complain("!sites outside the knot are occupied (obstacles?); the knot's sites are marked again");
    // Done after either result. As `fill' has no further word here, the dispatcher takes it to
    // fill_alone, which marks the knot's sites again.
    execute_command_text("bfacf fill");
}

// Does the work of refill_if_needed without asking for the flag, and clears the flag, so the next
// step does not repeat it.
static void fill_alone()
{
    if (!bfacf_knot)
        return;
    refill_knot_paths(bfacf_knot);
    sv::dirty = 1;
    bfacf_knot->auto_centre = 0;
    bfacf_needs_refill = 0;
}

// ---------------------------------------------------------------------------
// Dispatch
// ---------------------------------------------------------------------------

enum SubcommandCondition { ALWAYS, NARGS_BELOW_3, NARGS_1, WORD2_0MOVES, WORD2_TUBE };

// What the dispatcher runs. Several names may share one value: the region, measure and site
// handlers are given the name from the table and tell their subcommands apart by it.
enum Subcommand {
    SUB_INIT, SUB_SIZE, SUB_LOAD, SUB_COMBINE, SUB_STEP, SUB_TSTEP, SUB_TARGET, SUB_NAP, SUB_Z, SUB_Q, SUB_ZLEN,
    SUB_PROB, SUB_COPY, SUB_ASTEP, SUB_FREEZE, SUB_THAW, SUB_EFREEZE, SUB_DISTANCE, SUB_CHECK, SUB_CENTRE,
    SUB_ENERGY, SUB_EPAR, SUB_EQUILATERAL, SUB_SEARCH, SUB_FILL_ALONE, SUB_NEWS, SUB_MEASURE, SUB_IGNORED,
    SUB_METHOD, SUB_JITTER, SUB_RUN, SUB_RUNTOLENGTH, SUB_NEDGES, SUB_STOP, SUB_SETSTEP, SUB_TEST, SUB_MFUNCTION,
    SUB_INFO, SUB_WRITE, SUB_REGION, SUB_QVINFO, SUB_SITES, SUB_RECOMBO,
};

// An entry matches when the name fits and its condition holds, so one name can stand in several
// places: `fill' alone goes to SUB_FILL_ALONE, while `fill' with more words falls through to
// SUB_REGION.
struct SubcommandEntry {
    const char *name;
    SubcommandCondition condition;
    Subcommand which;
};

// The order of the names is part of the language: the first name the
// typed word abbreviates wins.
static const SubcommandEntry subcommands[] = {
    {"init", ALWAYS, SUB_INIT},           {"size", ALWAYS, SUB_REGION},          {"load", ALWAYS, SUB_LOAD},
    {"combine", NARGS_BELOW_3, SUB_COMBINE}, {"step", ALWAYS, SUB_STEP},       {"tstep", ALWAYS, SUB_TSTEP},
    {"target", ALWAYS, SUB_TARGET},       {"nap", ALWAYS, SUB_NAP},             {"z", ALWAYS, SUB_Z},
    {"q", ALWAYS, SUB_Q},                 {"zlen", ALWAYS, SUB_ZLEN},           {"prob", ALWAYS, SUB_PROB},
    {"copy", ALWAYS, SUB_COPY},           {"astep", ALWAYS, SUB_ASTEP},         {"freeze", ALWAYS, SUB_FREEZE},
    {"thaw", ALWAYS, SUB_THAW},           {"efreeze", ALWAYS, SUB_EFREEZE},     {"qvinfo", ALWAYS, SUB_QVINFO},
    {"distance", ALWAYS, SUB_DISTANCE},   {"check", ALWAYS, SUB_CHECK},         {"centre", ALWAYS, SUB_CENTRE},
    {"center", ALWAYS, SUB_CENTRE},       {"energy", ALWAYS, SUB_ENERGY},       {"epar", ALWAYS, SUB_EPAR},
    {"equilateral", ALWAYS, SUB_EQUILATERAL}, {"write", ALWAYS, SUB_WRITE},     {"search", ALWAYS, SUB_SEARCH},
    {"fill", NARGS_1, SUB_FILL_ALONE},    {"news", ALWAYS, SUB_NEWS},           {"fill", WORD2_0MOVES, SUB_REGION},
    {"clear", WORD2_0MOVES, SUB_REGION},   {"fill", WORD2_TUBE, SUB_REGION},      {"clear", WORD2_TUBE, SUB_REGION},
    {"object", ALWAYS, SUB_REGION},        {"fill", ALWAYS, SUB_REGION},          {"image", ALWAYS, SUB_REGION},
    {"clear", ALWAYS, SUB_REGION},         {"ldslab", ALWAYS, SUB_REGION},        {"fitslab", ALWAYS, SUB_REGION},
    {"info", ALWAYS, SUB_INFO},           {"sphere", ALWAYS, SUB_REGION},        {"box", ALWAYS, SUB_REGION},
    {"invert", ALWAYS, SUB_REGION},        {"dilate", ALWAYS, SUB_REGION},        {"wall", ALWAYS, SUB_REGION},
    {"smbox", ALWAYS, SUB_REGION},         {"squish", ALWAYS, SUB_REGION},        {"curb", ALWAYS, SUB_REGION},
    {"latshow", ALWAYS, SUB_REGION},       {"show", ALWAYS, SUB_REGION},          {"statistics", ALWAYS, SUB_MEASURE},
    {"color", ALWAYS, SUB_REGION},         {"colour", ALWAYS, SUB_REGION},        {"length", ALWAYS, SUB_MEASURE},
    {"recentre", ALWAYS, SUB_REGION},      {"plot", ALWAYS, SUB_MEASURE},        {"zoik", ALWAYS, SUB_IGNORED},
    {"method", ALWAYS, SUB_METHOD},       {"jitter", ALWAYS, SUB_JITTER},       {"run", ALWAYS, SUB_RUN},
    {"runtolength", ALWAYS, SUB_RUNTOLENGTH}, {"sequence", ALWAYS, SUB_IGNORED}, {"nedges", ALWAYS, SUB_NEDGES},
    {"stop", ALWAYS, SUB_STOP},           {"setstep", ALWAYS, SUB_SETSTEP},     {"test", ALWAYS, SUB_TEST},
    {"tclasp", ALWAYS, SUB_SITES},        {"parsites", ALWAYS, SUB_SITES},      {"mfunction", ALWAYS, SUB_MFUNCTION},
    {"recombo", ALWAYS, SUB_RECOMBO},       {"fcoffset", ALWAYS, SUB_REGION},      {"ereport", ALWAYS, SUB_MEASURE},
    {"hash", ALWAYS, SUB_MEASURE},        {"stick", ALWAYS, SUB_MEASURE},       {"stos", ALWAYS, SUB_MEASURE},
    {"vtos", ALWAYS, SUB_MEASURE},        {"moves", ALWAYS, SUB_MEASURE},       {"entropy", ALWAYS, SUB_MEASURE},
};

// NARGS_1 means the subcommand stands alone, as its own word is counted. The second word is
// compared in full, so an abbreviation of `tube' does not meet WORD2_TUBE.
static bool condition_holds(SubcommandCondition c, const CommandArgs &args)
{
    switch (c) {
    case NARGS_BELOW_3: return args.nargs < 3;
    case NARGS_1: return args.nargs == 1;
    case WORD2_0MOVES: return args.nargs == 2 && strcmp(args.words[2], "0moves") == 0;
    case WORD2_TUBE: return args.nargs == 2 && strcmp(args.words[2], "tube") == 0;
    default: return true;
    }
}

// The typed word may abbreviate a name, and the table is searched from the top: `co' is combine
// with fewer than three words and copy otherwise, because the condition on combine then fails. A
// new name placed early can therefore take over short forms in use.
static const SubcommandEntry *find_subcommand(const CommandArgs &args)
{
    const char *w = args.words[1];
    // An empty word could pass as the beginning of any name, and the first in the table is init,
    // which resets the engine.
    if (!w[0])
        return nullptr;
    for (const SubcommandEntry &s : subcommands)
        if (match_prefix(w, s.name) && condition_holds(s.condition, args))
            return &s;
    return nullptr;
}

static void bfacf_subcommand(CommandArgs &args);

// The first use sets up the lattice and the panel before the subcommand runs, since the subcommand
// may need them, and schedules the panel's scripts after it.
int bfacf_command(CommandArgs &args)
{
    bool first_use = !first_use_done;
    if (first_use) {
        // Set before the subcommand runs, because that may issue `bfacf' lines of its own, which
        // must not do the set-up again.
        first_use_done = true;
        set_lattice_size(LATTICE_DEFAULT_SIZE, LATTICE_DEFAULT_SIZE, LATTICE_DEFAULT_SIZE);
        make_bfacf_panel();
    }
    bfacf_subcommand(args);
    if (first_use)
        schedule_bfacf_panel_scripts();
    return 1;
}

// The engine page entered from the control-panel menu before any `bfacf'
// line: the engine is set up and the page built as the first `bfacf' does,
// so that the page is not blank.
void enter_bfacf_page(uint32_t, uint32_t)
{
    // Nothing is done if a `bfacf' line came first; a second set-up would size the lattice again
    // under a knot that may be loaded.
    if (first_use_done)
        return;
    first_use_done = true;
    set_lattice_size(LATTICE_DEFAULT_SIZE, LATTICE_DEFAULT_SIZE, LATTICE_DEFAULT_SIZE);
    make_bfacf_panel();
    schedule_bfacf_panel_scripts();
}

// Finds the table entry and calls its handler. A bare `bfacf' is reported as an unknown option
// with an empty name.
static void bfacf_subcommand(CommandArgs &args)
{
    const SubcommandEntry *s = args.nargs >= 1 ? find_subcommand(args) : nullptr;
    if (!s) {
        complain_s("!bfacf: unknown option `%s'", args.nargs >= 1 ? args.words[1] : "");
        return;
    }
    // Absent words become empty strings, so the handlers that take w2 and w3 get valid text in any
    // case.
    const char *w2 = args.nargs >= 2 ? args.words[2] : "";
    const char *w3 = args.nargs >= 3 ? args.words[3] : "";
    switch (s->which) {
    case SUB_INIT:
        // `init knotmode' does not go through bfacf_init_settings, so the loaded knot and the
        // search state are kept.
        if (args.nargs == 2 && match_prefix(w2, "knotmode"))
            use_knotmode_draw_style();
        else
            bfacf_init_settings();
        break;
    case SUB_LOAD: bfacf_load_command(w2); break;
    case SUB_COMBINE: bfacf_combine_command(w2); break;
    case SUB_STEP: step_command(args); break;
    case SUB_TSTEP: tstep_command(args); break;
    case SUB_TARGET: target_command(args); break;
    case SUB_NAP: nap_command(args); break;
    case SUB_Z: bfacf_z_command(args); break;
    case SUB_Q: bfacf_q_command(args); break;
    case SUB_ZLEN: bfacf_zlen_command(args); break;
    case SUB_PROB: bfacf_prob_command(args); break;
    case SUB_COPY: bfacf_copy_command(); break;
    case SUB_ASTEP: astep_command(args); break;
    case SUB_FREEZE: freeze_command(args, true); break;
    case SUB_THAW: freeze_command(args, false); break;
    case SUB_EFREEZE: efreeze_command(args); break;
    case SUB_DISTANCE: bfacf_distance_command(args); break;
    case SUB_CHECK: check_command(); break;
    case SUB_CENTRE:
        // Without a word it also brings the knot back into view now (the
        // run moves it about the lattice) and says how to keep it there.
        if (args.nargs < 2)
            execute_command_text("centre mass");
        on_off_byte(args, &bfacf_auto_centre, "auto-centering");
        if (args.nargs < 2 && !bfacf_auto_centre)
            print_message("The knot is centred once; `bfacf centre on' centres it after every step.\n");
        break;
    case SUB_ENERGY: bfacf_energy_command(args); break;
    case SUB_EPAR: bfacf_epar_command(args); break;
    case SUB_EQUILATERAL: on_off_byte(args, &bfacf_equilateral, "equilateral"); break;
    case SUB_SEARCH: search_command(args); break;
    case SUB_FILL_ALONE: fill_alone(); break;
    case SUB_NEWS: bfacf_news(w2, w3); break;
    // The handler gets the full name from the table, not the abbreviation that was typed, so it
    // can compare whole names.
    case SUB_MEASURE: bfacf_measure_command(s->name, args); break;
    // These names are accepted and do nothing, so lines that use them do not draw the
    // unknown-option complaint.
    case SUB_IGNORED: break;
    case SUB_METHOD: bfacf_method_command(args); break;
    case SUB_JITTER:
        // Without a number the current jitter is just reported.
        if (args.nargs >= 2)
            bfacf_jitter = args.reals[1];
        print_message_f("jitter set to %f\n", bfacf_jitter);
        break;
    case SUB_RUN: run_command(args); break;
    case SUB_RUNTOLENGTH: runtolength_command(args); break;
    case SUB_NEDGES: nedges_command(args); break;
    case SUB_STOP: stop_command(); break;
    case SUB_SETSTEP: setstep_command(args); break;
    case SUB_TEST: test_command(); break;
    case SUB_MFUNCTION: bfacf_mfunction_command(args); break;
    case SUB_INFO: info_command(); break;
    case SUB_WRITE: bfacf_write_command(); break;
    case SUB_REGION: bfacf_region_command(s->name, args); break;
    case SUB_QVINFO: bfacf_qvinfo_command(args); break;
    case SUB_SITES: bfacf_site_command(s->name, args); break;
    case SUB_RECOMBO: bfacf_recombo_command(args); break;
    default: break;
    }
    return;
}
