// Relaxation: one step of the beads under the switchable forces, and every
// way a run of steps is started, paced and stopped (`go`, `ago`, `rmsgo`,
// the idle callbacks of the relaxing interaction modes, the Dynamics page).
//
// relax_step, in order:
//    1. nothing unless relax_running and program_running
//    2. the step constants
//    3. graph mode (HVA): the graph step instead of all below
//    4. fly_step while flying; the step hook when set
//    5. stuck_count = 0; locdirty = dirty = 1
//    6. zero forces
//    7. the terms: anchor, mechforce, amechforce, thermalforce, elecforce,
//       aelecforce, gravity, bendforce, extforce (plug-in), endforce,
//       tanforce, symmforce; then the mouse pull; then the rotors
//    8. identity clusters (cluster_count > 0)
//    9. drag force and edit mode; scenery dynamics
//   10. the integrator from force_type
//   11. the moves under the collision constraint
//   12. walls; scenery bounce
//   13. stuck-edge split every `stusplit` steps
//   14. re-centre on the centre of mass (`fixcofm`)
//   15. with graphics, draw every `dstep` steps
//   16. iteration += 1; stop at ittarget
//   17. exhibit hook; proximity map
// Steps 13 and 15 test `iteration` before step 16 counts the step.
#pragma once

constexpr int RELAX_DEFAULT_BEAD_LIMIT = 3000;
constexpr int RELAX_ENDLESS = 2000000000;
constexpr int MODE_NORMAL = 0;
constexpr int MODE_RELAX = 1;
constexpr int MODE_RELAX_TIMED = 13;
// How often `rmsgo` polls for a user interrupt, in seconds.
constexpr double RMSGO_POLL_INTERVAL = 5.0;
// `rmsgo` ends as settled after a step in which no bead moved farther than
// this fraction of the `close` setting.  A bead that slow would go less
// than a thousandth of `close` in the default `rmsmax` steps, while the
// rounding noise of a settled link's coordinates lies many orders of
// magnitude lower.
constexpr double RMSGO_SETTLED_MOVE = 1e-9;
// relax_last_step_time before a rate-limited run, so its first step runs
// at once.
constexpr double RELAX_NO_LAST_STEP = -1022.0;

extern int relax_running;
extern int relax_steps_left;
extern int relax_bead_limit;
extern double relax_frame_interval;
extern double relax_last_step_time;
extern double rmsgo_poll_time;
extern void (*relax_step_hook)();

void relax_step();
void relax_idle();
void relax_idle_timed();
void relax_iterations(int n);
void relax_until_time(int n, double seconds);
void start_relaxation(int n);
int check_relax_bead_limit();
// Sets the bead limit of runs with graphics, then reports it as
// relax_print_bead_limit does.
void relax_set_bead_limit(int limit);
// "Relaxation bead limit set to N."
void relax_print_bead_limit();
// At most fps steps a second in rate-limited runs (nothing for fps <= 0).
void relax_set_frame_rate(double fps);

// How relax_go paces a run.
enum RelaxPacing {
    RELAX_FREE,       // as fast as the steps go
    RELAX_LIMITED,    // at most fps steps a second (interaction mode 13)
    RELAX_NO_START,   // only the bead-limit check and the undo point
};
// `go` (synchronous false) and `ago` (true) with a step count: checks the
// bead limit, saves an undo point and runs the steps, idle-driven or at
// once.
void relax_go(int steps, bool synchronous, RelaxPacing pacing, double fps);

// Why the last `rmsgo` run ended.
enum RmsgoEnd { RMSGO_REACHED, RMSGO_STILL, RMSGO_STEP_LIMIT, RMSGO_INTERRUPTED, RMSGO_NOT_RUN };
extern RmsgoEnd rmsgo_end;
// Keeps the current positions as those that `rmsgo` measures from.
void rmsgo_save_positions();
// Relaxes until the beads are eps (root summed square) away from the kept
// positions, or the run ends otherwise (rmsgo_end says why).
void rmsgo_run(double eps);
double displacement_norm();

// Dynamics page callbacks.
void relax_button_callback(int steps);
void redisplay_if_changed();
void redisplay_if_changed_reproject();
void delete_beads_button_callback();

struct CommandArgs;
int go_action(CommandArgs &args);
int ago_action(CommandArgs &args);
int rmsgo_action(CommandArgs &args);
