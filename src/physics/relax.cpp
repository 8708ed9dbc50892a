// The relaxation step and its run control; the order of the step is in
// relax.h.
#include "physics/relax.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sched.h>
#include <vector>

#include "common/common.h"
#include "construct/construct.h"
#include "edit/edit.h"
#include "model/link.h"
#include "model/snapshot.h"
#include "physics/collision.h"
#include "physics/forces.h"
#include "physics/integrators.h"
#include "physics/masses.h"
#include "physics/symmforce.h"
#include "physics/upcalls.h"

// Advances the bead model by force-driven steps and drives those steps at once, from idle
// callbacks or until a displacement is reached. relax_step does nothing while relax_running is 0,
// so the flag must be up before a driver steps; the step, the idle countdown or the driver lowers
// it to end a run. Synchronous drivers loop over relax_step, while idle-driven runs set
// relax_steps_left and an interaction mode and then take one step per callback. Within a step,
// forces gather in bead_forces between the zeroing and the move pass, so the order of the stages
// matters.
int relax_running = 0;
int relax_steps_left = 0;
int relax_bead_limit = RELAX_DEFAULT_BEAD_LIMIT;
// Seconds from the start of one timed step to the next; relax_idle_timed adds it to
// relax_last_step_time to find when a step is due.
double relax_frame_interval = 0.0;
double relax_last_step_time = 0.0;
double rmsgo_poll_time = 0.0;
void (*relax_step_hook)() = nullptr;
RmsgoEnd rmsgo_end = RMSGO_NOT_RUN;

// ---------------------------------------------------------------------------
// The step
// ---------------------------------------------------------------------------

static void add_force_terms()
{
    // bead_forces was zeroed just before this, and the terms share it, so a term must add to it;
    // assigning would wipe out the terms before it.
    if (sv::anchor)
        apply_anchor_force();
    if (sv::mechforce)
        apply_mechanical_force();
    if (sv::amechforce)
        apply_rest_length_force();
    if (sv::thermalforce)
        apply_thermal_force();
    if (sv::elecforce)
        apply_electrostatic_force();
    if (sv::aelecforce)
        apply_short_range_electrostatic_force();
    if (sv::gravity)
        apply_gravity();
    if (sv::bendforce)
        apply_bending_force();
    if (sv::extforce)
        physics_upcalls.update_plugin_step();
    if (sv::endforce)
        apply_end_force();
    if (sv::tanforce)
        apply_tangent_force();
    if (sv::symmforce)
        apply_segment_force();
    if (pull_state)
        apply_mouse_pull();
    // The flag is read through its pointer at each step, so rotors that appear or vanish during a
    // run count from the next step.
    if (*physics_upcalls.rotors_present)
        physics_upcalls.step_rotors();
}

// Sorts beads by the sign of their cluster number: positive ones go to move_cluster_bead, negative
// ones are integrated here, and zero leaves the bead to the main move pass. It has to follow the
// force terms, whose sums it uses.
static void move_cluster_beads()
{
    for (int b = 0; b < bead_count; ++b) {
        if (bead_clusters[b] > 0)
            move_cluster_bead(b);
        else if (bead_clusters[b] < 0) {
            integrate_bead(b, &bead_positions[b]);
            // The force is spent once the bead has been integrated; clearing it keeps later stages
            // of the step from applying it again.
            zero_vector(&bead_forces[b]);
        }
    }
}

static void draw_step(bool with_sound)
{
    if (sv::fredisplay)
        physics_upcalls.display_view_window();
    else
        physics_upcalls.redisplay_window(VIEW_WINDOW_SLOT);
    // Sound is updated only for draws on the dstep schedule; with dstep below 1 relax_step draws
    // every time and passes false.
    if (with_sound && *physics_upcalls.oal_attached)
        physics_upcalls.oal_update();
}

// ---------------------------------------------------------------------------
// A link that cannot move
// ---------------------------------------------------------------------------

// Whether this run said already that no bead could move.
static bool frozen_link_reported = false;

// Each driver calls this as it starts, so the frozen-link message can appear again in a new run.
static void begin_relaxation_run()
{
    frozen_link_reported = false;
}

// After a move pass in which every move was refused: when edges are shorter
// than `close`, every move fails the self-avoidance test against the edges
// next but one, so the steps would change nothing while seeming to run.
// Said once a run.
static void report_frozen_link()
{
    // relax_step zeroes stuck_count before the moves, so a count that reaches bead_count means the
    // whole pass was refused. Testing this first keeps the edge measuring below out of ordinary
    // steps.
    if (frozen_link_reported || collision_mode == COLLISION_ALLOW || bead_count < 1 || stuck_count < bead_count)
        return;
    double shortest = INFINITY, total = 0;
    int edges = 0;
    for (int c = 0; c < component_count; ++c) {
        const Component &comp = component_table[c];
        // An open component has no edge from its last bead back to its first: beads 0..9 give ten
        // edges when closed and nine when open.
        int last = comp.closed ? comp.last : comp.last - 1;
        for (int b = comp.first; b <= last && comp.last > comp.first; ++b) {
            double d = distance_vector(&bead_positions[b], &bead_positions[bead_next[b]]);
            shortest = std::min(shortest, d);
            total += d;
            ++edges;
        }
    }
    // Without edges the mean below would divide by zero. When the shortest edge is at least close,
    // the refusals have some other cause and the message would mislead.
    if (edges == 0 || !(shortest < sv::close))
        return;
    // Set only when the message is really issued, so a step that returned early above leaves a
    // later one free to report.
    frozen_link_reported = true;
    snprintf(message_buffer, sizeof message_buffer,
             "no bead could move: edges shorter than close (%g) fail every self-avoidance test (shortest edge %g, "
             "mean %g); lower `close' or use fewer beads",
             sv::close, shortest, total / edges);
    complain(message_buffer);
}

void relax_step()
{
    // Tested on every call, so a driver's loop may run on after the step itself has ended the run.
    // With iteration at 0 and ittarget at 40, relax_iterations(100) makes 40 steps, and the other
    // 60 calls return here.
    if (!relax_running || !program_running)
        return;
    compute_force_constants();
    if (sv::HVA) {
        // The graph step replaces the rest of this function, including the iteration count and the
        // ittarget test at its end.
        graph_relax_steps(1);
        return;
    }
    if (*physics_upcalls.view_transform_off)
        physics_upcalls.fly_step();
    if (relax_step_hook)
        relax_step_hook();
    // Must be zero before the move pass: refusals carried over from earlier steps would add up to
    // bead_count and look like a frozen link.
    stuck_count = 0;
    sv::locdirty = 1;
    sv::dirty = 1;
    for (int b = 0; b < bead_count; ++b)
        zero_vector(&bead_forces[b]);
    add_force_terms();
    if (cluster_count > 0 && bead_clusters)
        move_cluster_beads();
    if (sv::drag)
        apply_drag_force();
    else
        set_edit_mode(0);
    if (*physics_upcalls.scenery_dynamics)
        physics_upcalls.scenery_dynamics_step();
    // Chosen anew at each step, ahead of the moves, so a changed force type takes effect without
    // restarting the run.
    choose_integrator();
    move_beads_with_constraint();
    // Has to come straight after the moves, while stuck_count and the positions still belong to
    // the same pass; walls, splits and re-centring may change the geometry.
    report_frozen_link();
    if (sv::wall)
        apply_walls();
    if (*physics_upcalls.scenery_obstacles)
        bounce_off_scenery();
    // The test for a positive stusplit also guards the remainder against a zero divisor. With
    // stusplit at 10 the split comes at iterations 0, 10, 20 and so on.
    if (sv::stusplit > 0 && sv::iteration % sv::stusplit == 0)
        split_edges({.mode = SPLIT_STUCK});
    // Comes after the moves, walls and splits, so any drift they cause is taken out in the same
    // step.
    if (sv::fixcofm)
        centre_command(CENTRE_MASS, nullptr, nullptr);
    if (graphics_enabled) {
        physics_upcalls.make_window_current(VIEW_WINDOW_SLOT);
        // With dstep at 5 this draws at iterations 0, 5, 10; below 1 it draws every step, and the
        // remainder is never taken with a zero divisor.
        if (sv::dstep >= 1) {
            if (sv::iteration % sv::dstep == 0)
                draw_step(true);
        } else
            draw_step(false);
    }
    // The count stops at the largest int (a file's Iter may start it there).
    if (sv::iteration < INT_MAX)
        sv::iteration += 1;
    // The test follows the count, so a target already passed still allows one step: with iteration
    // 7 and ittarget 5 the step runs, counts to 8 and then ends the run.
    if (sv::iteration >= sv::ittarget)
        relax_running = 0;
    if (exhibit_mode)
        physics_upcalls.exhibit_step_hook();
    if (*physics_upcalls.map_open)
        physics_upcalls.map_compute();
}

// ---------------------------------------------------------------------------
// Idle callbacks
// ---------------------------------------------------------------------------

// Counts one idle step down; when none is left or the run was stopped, goes
// back to the normal interaction mode and returns false.
static bool relax_idle_step_due()
{
    // The value before the decrement decides. With 3 left, calls see 3, 2 and 1 and step; the
    // fourth sees 0 and ends the run. The -1 left by check_relax_bead_limit ends it too.
    int old = relax_steps_left--;
    if (old <= 0 || !relax_running) {
        physics_upcalls.set_interaction_mode(MODE_NORMAL);
        relax_running = 0;
        physics_upcalls.redisplay_window(PANEL_WINDOW_SLOT);
        return false;
    }
    return true;
}

void relax_idle()
{
    if (relax_idle_step_due())
        relax_step();
}

void relax_idle_timed()
{
    if (!relax_idle_step_due())
        return;
    double now;
    // Holds the callback until the interval since the last step has passed, yielding the processor
    // between clock readings. At 25 steps a second the interval is 0.04, so a step stamped 10.00
    // is followed by one at 10.04 or later.
    while ((now = elapsed_seconds()) < relax_last_step_time + relax_frame_interval)
        sched_yield();
    // Stamped before the step, so the step's own time counts toward the interval: after a step of
    // 0.03 seconds only 0.01 of a 0.04 interval remains to wait. A slow step is not made up for by
    // a burst of quick ones.
    relax_last_step_time = now;
    relax_step();
}

// ---------------------------------------------------------------------------
// Synchronous runs
// ---------------------------------------------------------------------------

static void draw_control_panel_once()
{
    if (!graphics_enabled || exhibit_mode)
        return;
    physics_upcalls.make_window_current(PANEL_WINDOW_SLOT);
    physics_upcalls.draw_control_panel();
    // The view window is made current again because the steps that follow draw there.
    physics_upcalls.make_window_current(VIEW_WINDOW_SLOT);
}

static bool redraw_due()
{
    // The drivers ask this after relax_step has counted the step. With dstep at 10 it holds when
    // the count reaches 10, 20 and so on, while relax_step's own drawing tests the count before
    // the increment.
    return sv::dstep <= 0 || sv::iteration % sv::dstep == 0;
}

void relax_iterations(int n)
{
    if (sv::HVA) {
        complain("not implemented yet");
        return;
    }
    relax_running = 1;
    begin_relaxation_run();
    draw_control_panel_once();
    // A count of zero or less still makes one step; this is how a bare `ago`, which passes 0,
    // comes to run a single step.
    int count = n > 1 ? n : 1;
    for (int k = 0; k < count; ++k) {
        relax_step();
        if (graphics_enabled && redraw_due())
            (*physics_upcalls.display_function)();
    }
    // Lowered here because running out of the count does not clear the flag; otherwise it would
    // still show a run in progress.
    relax_running = 0;
}

void relax_until_time(int n, double seconds)
{
    if (sv::HVA) {
        complain("Not implemented yet.");
        return;
    }
    relax_running = 1;
    begin_relaxation_run();
    int count = n > 1 ? n : 1;
    if (sv::verbose) {
        snprintf(message_buffer, sizeof message_buffer,
                 "Relaxing for %d iterations or %.1f seconds, whichever is less\n", count, seconds);
        print_message(message_buffer);
    }
    draw_control_panel_once();
    double start = elapsed_seconds();
    for (int k = 0; k < count; ++k) {
        relax_step();
        if (graphics_enabled && redraw_due())
            (*physics_upcalls.display_function)();
        // The clock is read after the step, so even a limit of 0 seconds lets one step run, and a
        // run can exceed its limit by the length of its last step and redraw.
        if (elapsed_seconds() - start > seconds)
            break;
    }
    relax_running = 0;
}

// ---------------------------------------------------------------------------
// Idle-driven runs and the bead limit
// ---------------------------------------------------------------------------

void start_relaxation(int n)
{
    // Idle-driven runs depend on an interaction mode of the graphics, so without graphics the
    // steps are made here before returning.
    if (!graphics_enabled) {
        relax_iterations(n);
        return;
    }
    if (sv::HVA)
        complain("Not implemented yet.");
    if (n >= 1) {
        relax_running = 1;
        if (check_relax_bead_limit())
            return;
        if (relax_running) {
            // The count must be in place before the mode changes, since the first idle callback
            // already takes one from it.
            relax_steps_left = n;
            begin_relaxation_run();
            save_undo_point();
            physics_upcalls.set_interaction_mode(MODE_RELAX);
            return;
        }
    }
    // Reached with n below 1, which makes a count of 0 a way to stop an idle-driven run.
    relax_running = 0;
    relax_steps_left = 0;
    physics_upcalls.set_interaction_mode(MODE_NORMAL);
}

int check_relax_bead_limit()
{
    // The limit binds only runs with graphics. A return of 1 means the run was refused and the
    // state already put back to normal, so callers just return.
    if (!graphics_enabled || bead_count <= relax_bead_limit)
        return 0;
    snprintf(message_buffer, sizeof message_buffer,
             "\n *** Number of beads (%d) exceeds the limit allowed for relaxation (%d)", bead_count,
             relax_bead_limit);
    print_message(message_buffer);
    // Suggests one more than the present count, though a limit equal to the count passes the test
    // above: 3200 beads lead to a suggested 3201.
    print_message_d("\n     To increase the limit, enter the command `go beadlimit %d'\n", bead_count + 1);
    relax_steps_left = -1;
    physics_upcalls.set_interaction_mode(MODE_NORMAL);
    relax_running = 0;
    physics_upcalls.redisplay_window(PANEL_WINDOW_SLOT);
    return 1;
}

// ---------------------------------------------------------------------------
// go and ago
// ---------------------------------------------------------------------------

void relax_set_bead_limit(int limit)
{
    relax_bead_limit = limit;
    relax_print_bead_limit();
}

void relax_print_bead_limit()
{
    print_message_d("Relaxation bead limit set to %d.\n", relax_bead_limit);
}

void relax_set_frame_rate(double fps)
{
    // A rate of zero or less keeps the earlier interval and avoids a division by zero.
    if (fps > 0.0)
        relax_frame_interval = 1.0 / fps;
}

void relax_go(int steps, bool synchronous, RelaxPacing pacing, double fps)
{
    if (check_relax_bead_limit())
        return;
    // Saved after the limit check, so a refused run leaves no undo point, and before any step
    // moves a bead.
    save_undo_point();
    if (pacing == RELAX_FREE) {
        if (synchronous)
            relax_iterations(steps);
        else
            start_relaxation(steps);
        return;
    }
    if (pacing != RELAX_LIMITED)
        return;
    relax_last_step_time = RELAX_NO_LAST_STEP;
    // Written as a negated comparison so that a rate that is not a number is turned away along
    // with zero and negative ones.
    if (!(fps > 0.0))
        return;
    relax_frame_interval = 1.0 / fps;
    if (sv::Debug) {
        printf("trying to limit fps to %f seconds between frames\n", relax_frame_interval);
        fflush(stdout);
    }
    // Only relax_idle_timed waits between steps, so without graphics a limited run goes at full
    // speed.
    if (!graphics_enabled) {
        relax_iterations(steps);
        return;
    }
    if (sv::HVA) {
        complain("Not implemented yet.");
        return;
    }
    relax_running = 1;
    relax_steps_left = steps > 1 ? steps : 1;
    physics_upcalls.set_interaction_mode(MODE_RELAX_TIMED);
}

// ---------------------------------------------------------------------------
// rmsgo
// ---------------------------------------------------------------------------

double displacement_norm()
{
    double sum = 0.0;
    for (int i = 0; i < bead_count; ++i)
        sum += distance2_vector(&bead_positions[i], &bead_scratch[i]);
    // A root of the sum, not of the mean, so it grows with the number of beads: four beads each
    // 0.5 away give sqrt(4 * 0.25) = 1.
    return sqrt(sum);
}

// Positions before the latest rmsgo step, to see whether it moved a bead.
static std::vector<Vector> rmsgo_before;

// Whether the latest rmsgo step left every bead within RMSGO_SETTLED_MOVE
// times |close| of where it was.  A settled link does not stand still to
// the last bit: rounding in the forces keeps flipping the last bits of a
// few coordinates, so an exact comparison would never end the run.  With
// close at 0 only a step that moved nothing at all counts.  A bead whose
// position is not a number never counts as settled.
static bool beads_settled()
{
    double limit = RMSGO_SETTLED_MOVE * fabs(sv::close);
    // Squared so the loop can compare squared distances without roots. With close at 0.5 the limit
    // is 5e-10 and its square 2.5e-19.
    double limit2 = limit * limit;
    for (int i = 0; i < bead_count; ++i)
        if (!(distance2_vector(&rmsgo_before[(size_t)i], &bead_positions[i]) <= limit2))
            return false;
    return true;
}

static bool enough_beads_for_rmsgo()
{
    if (bead_count >= 3)
        return true;
    complain("!too few beads!");
    return false;
}

void rmsgo_save_positions()
{
    // bead_scratch is the reference that displacement_norm reads, so anything else that writes to
    // it changes what rmsgo measures.
    if (enough_beads_for_rmsgo())
        memcpy(bead_scratch, bead_positions, sizeof(Vector) * (size_t)bead_count);
}

// Steps until displacement_norm reaches eps. The reference positions are not saved here, so
// repeated runs go on measuring from the same saved positions.
void rmsgo_run(double eps)
{
    if (!enough_beads_for_rmsgo())
        return;
    rmsgo_poll_time = elapsed_seconds() + RMSGO_POLL_INTERVAL;
    relax_running = 1;
    begin_relaxation_run();
    rmsgo_before.resize((size_t)bead_count);
    // Assumed from the start, because leaving through the loop condition sets nothing; each break
    // puts its own reason in its place. If the displacement is already eps or more, no step is
    // made.
    rmsgo_end = RMSGO_REACHED;
    long long steps = 0;
    while (displacement_norm() < eps) {
        // Checked before the step, so a rmsmax of 100 allows exactly 100 steps.
        if (steps >= sv::rmsmax) {
            rmsgo_end = RMSGO_STEP_LIMIT;
            break;
        }
        memcpy(rmsgo_before.data(), bead_positions, sizeof(Vector) * (size_t)bead_count);
        relax_step();
        ++steps;
        if (graphics_enabled && redraw_due())
            physics_upcalls.display_view_window();
        // This also ends the loop once relax_step has become idle, as when ittarget cleared
        // relax_running: the positions then equal the copy just taken.
        if (beads_settled()) {
            rmsgo_end = RMSGO_STILL;
            break;
        }
        // Polled between steps only, so a long step can delay the answer to an interrupt beyond
        // the interval.
        if (graphics_enabled && elapsed_seconds() > rmsgo_poll_time) {
            rmsgo_poll_time = elapsed_seconds() + RMSGO_POLL_INTERVAL;
            if (physics_upcalls.check_user_interrupt(0, 2, 0, 2)) {
                complain("!rmsgo operation interrupted by user");
                rmsgo_end = RMSGO_INTERRUPTED;
                break;
            }
        }
    }
    relax_running = 0;
    if (rmsgo_end == RMSGO_STILL || rmsgo_end == RMSGO_STEP_LIMIT) {
        // Both formats take a long long and then a double, so one argument list serves either; the
        // cast makes rmsmax fit the %lld.
        snprintf(message_buffer, sizeof message_buffer,
                 rmsgo_end == RMSGO_STILL ? "no bead moved in step %lld of rmsgo: stopped at displacement %f"
                                          : "rmsgo stopped at its step limit (rmsmax = %lld), displacement %f",
                 rmsgo_end == RMSGO_STILL ? steps : (long long)sv::rmsmax, displacement_norm());
        complain(message_buffer);
    }
}

// ---------------------------------------------------------------------------
// Dynamics page callbacks
// ---------------------------------------------------------------------------

void relax_button_callback(int steps)
{
    if (check_relax_bead_limit())
        return;
    // The flag is read here, not set: up starts a run of the given steps, down ends the current
    // one.
    if (!relax_running) {
        relax_steps_left = 0;
        physics_upcalls.set_interaction_mode(MODE_NORMAL);
        return;
    }
    relax_steps_left = steps;
    begin_relaxation_run();
    save_undo_point();
    physics_upcalls.set_interaction_mode(MODE_RELAX);
}

void redisplay_if_changed()
{
    // Comes before the flags are read, so whatever it marks as changed is redrawn in this same
    // call.
    physics_upcalls.check_for_dirt();
    if (sv::dirty || sv::locdirty) {
        physics_upcalls.make_window_current(VIEW_WINDOW_SLOT);
        physics_upcalls.post_redisplay();
    }
}

void redisplay_if_changed_reproject()
{
    redisplay_if_changed();
    *physics_upcalls.projection_cache_state = 1;
}

void delete_beads_button_callback()
{
    // Counts presses over the life of the program; the explanation is printed for the first five
    // and blank lines after that.
    static int presses = 0;
    if (++presses <= 5) {
        print_message("\n\n**** This button is equivalent to `delete downto 0'.\n");
        print_message("     Minimum number of beads in any component is controlled by the `dbmin' slider (below the "
                      "button).\n");
    } else
        print_message("\n\n");
    execute_command_text("del downto 0");
    if (sv::stusplit == 0)
        print_message("**** If knot seems stuck, try changing `stusplit' to a non-zero value (slider to the "
                      "right).\n\n");
}

// ---------------------------------------------------------------------------
// Command handlers
// ---------------------------------------------------------------------------

// `go [N [limit FPS]]`, `go infinity|forever`, `go until N SECONDS`,
// `go beadlimit [N]`, `go setlimit FPS`; `ago` alike, but synchronous.
static void read_go_words(CommandArgs &args, bool synchronous)
{
    int nargs = args.nargs;
    // Words are counted from 1 for the first argument, numbers from 0: in `go 100 limit 30`,
    // words[2] is `limit`, ints[0] is 100 and reals[2] is 30.
    const char *word1 = args.words[1];
    // Every word but the option words (until, infinity, forever,
    // beadlimit, setlimit, the `limit' of the third place) is a number.
    static const char *const options[] = {"until", "infinity", "forever", "beadlimit", "setlimit"};
    // All words are checked before any is acted on, so a bad number ends the command without
    // starting a run or changing a setting.
    for (int i = 0; i < nargs; ++i) {
        bool keyword = i == 1 && nargs > 2 && match_prefix(args.words[2], "limit");
        for (const char *o : options)
            keyword = keyword || (i == 0 && match_prefix_ci(word1, o));
        double v;
        if (!keyword && !arg_real(args, i, &v))
            return;
    }
    int steps;
    if (nargs >= 1) {
        if (match_prefix_ci(word1, "until")) {
            // Runs to its end before returning, for `go` as well as for `ago`.
            relax_until_time(args.ints[1], args.reals[2]);
            return;
        }
        if (match_prefix_ci(word1, "infinity") || match_prefix_ci(word1, "forever"))
            steps = RELAX_ENDLESS;
        else
            steps = args.ints[0];
    } else
        steps = !synchronous && graphics_enabled ? RELAX_ENDLESS : 0;

    if (match_prefix(word1, "beadlimit")) {
        if (nargs >= 2)
            relax_set_bead_limit(args.ints[1]);
        else
            relax_print_bead_limit();
        return;
    }
    if (match_prefix(word1, "setlimit")) {
        if (nargs >= 2)
            relax_set_frame_rate(args.reals[1]);
        return;
    }
    // With a third word the second must be `limit`, else the run does not
    // start.
    RelaxPacing pacing = RELAX_FREE;
    if (nargs > 2)
        pacing = match_prefix(args.words[2], "limit") ? RELAX_LIMITED : RELAX_NO_START;
    relax_go(steps, synchronous, pacing, args.reals[2]);
}

int go_action(CommandArgs &args)
{
    read_go_words(args, false);
    return 1;
}

int ago_action(CommandArgs &args)
{
    read_go_words(args, true);
    return 1;
}

// `rmsgo init`, `rmsgo EPS`.
int rmsgo_action(CommandArgs &args)
{
    if (args.nargs >= 1 && match_prefix(args.words[1], "init"))
        rmsgo_save_positions();
    else if (args_real_from(args, 0))
        rmsgo_run(args.reals[0]);
    return 1;
}
