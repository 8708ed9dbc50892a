// Interactive editing and deformation: the folder that changes the link by
// hand and by rigid motions.
//
// The folder owns the rigid motions (centring, translation, rotation,
// scaling, stretching), picking and the mouse ray, edit mode with its
// mouse operations, the Edit panel's region drag and movement
// constraints, selection, sketching, the deforming maps, satellites,
// warps and fitting; it will own bead and component editing.  It does not own the structural
// primitives that constructions, loaders and editing are built on
// (appending, making room, renumbering, reversing, swapping, joining,
// duplicating, cutting and deleting components): they belong to the link
// model, model/primitives.h.  It draws nothing itself; the drawing pass
// calls its overlay and its sketch callbacks.
//
// Types
//   WarpPath       the warping link that `fly` follows (warps.h)
//   SatelliteCapture   what the satellite capture has gathered (satellites.h)
//   FitMeasure     the measures `fitto` scales to (fitting.h)
//   CentreOption, TranslateMode   the forms of `centre` and `translate`
//                  (motions.h)
//   EditUpcalls    what editing calls in the floors above (upcalls.h)
//
// Invariants
//   1. A rigid motion moves beads only: the component table and the rings
//      are unchanged, and the motions of one component leave the others
//      where they are.
//   2. Centring the link moves the movable scenery by the same vector
//      (through edit/upcalls.h).
//   3. While edit picking is on (`edit_pick_active`), the view window's
//      mouse and passive-motion callbacks are edit_mouse and
//      edit_passive_motion; every event they do not use goes to the
//      trackball.  A mouse edit that leaves the link unsafe while
//      prohibit unsafeness is on is undone at the release.
//   4. The deforming maps, warps and fits move beads only; the satellites
//      replace the link, after checking its room, and a refused or failed
//      satellite leaves the link as it was.
//
// Module headers (included here)
//   edit_overlay.h the hover help and the edit overlay (render/ draws it,
//                  command/'s `reset` clears the hover)
//   motions.h      centring, translation, rotation, scaling, stretching
//   editing_commands.h   reap cut join swap shift nbeads deform tsp
//   local_modifications.h   mangle, jitter, snap, mbead, addbead, flex,
//                           alternate, embed, diagram
//   select.h       selection actions and `select` (command table)
//   sketch.h       sketch mode and sketched bead placement: `sketch`,
//                  its callbacks (render/ installs them in mode 2) and the
//                  routines of the Sketch page's buttons (panel/ later)
//   lines.h        the Lissajous knots and straight lines built by formula
//   deforming_maps.h   swirl skew reflect moebius bend
//   satellites.h   cable double companion hausdorff, the capture
//   warps.h        warp and the warping link
//   fitting.h      fitto align
//   upcalls.h      what editing calls in the subsystems above it
//
// ---------------------------------------------------------------------------
// Calls other folders make
// ---------------------------------------------------------------------------
//
// Rigid motions (motions.h)
//   centre_command           `centre` with its options (physics/)
//   centre_link              the link's centre to the origin (command/;
//                            model/ through model/upcalls.h)
//   translate_components     moves components (command/)
//   translate_to_cubic_lattice   beads to lattice points (command/; model/
//                            through model/upcalls.h)
//   rotate_component_axis    turns one component (construct/)
//
// Random and local modifications (local_modifications.h)
//   jitter_all_beads         random displacements (lattice/)
//   reset_mangle_spheres     clears the sphere constraints (command/, `reset`)
//   handlers: snap embed (command table; embed has only its clk form)
//   read_inunits_words, rotation_angle_unit   angle units (render/)
//   handlers: centre translate about rotsense scale stretch (command table)
//
// Deforming maps (deforming_maps.h)
//   reflect_command          mirrors by letters (model/ through
//                            model/upcalls.h: a loaded mirror image)
//   swirl_axis               back to y at `reset` (command/)
//   handlers: swirl skew reflect moebius bend (command table)
//
// Satellites (satellites.h)
//   capture_satellite_vertex the end-quad slot of the drawing mode
//                            "companion" (render/)
//   set_single_closed_component   one ring over all beads
//   handlers: cable double companion hausdorff (command table)
//
// Warps (warps.h)
//   warp_path                the installed warping link (render/: `fly`)
//   wrap_around_y_axis       closes a braid laid along x
//   handlers: warp (command table)
//
// Fitting and alignment (fitting.h)
//   fit_to_radius            the link to a half-extent (model/ through
//                            model/upcalls.h; construct/)
//   handlers: fitto align (command table)
//
// Editing commands (editing_commands.h)
//   resample_beads           a one-component knot to another bead count
//   handlers: reap cut join swap shift nbeads deform tsp (command table)
//
// Lissajous knots and lines (lines.h)
//   reset_line_settings      `reset` (command/)
//   handlers: lissajous 2lissajous line (command table)
//
// Warps (below)
//   wrap_around_y_axis       closes braids (construct/)
//
// The table the top floor fills (command/connect.cpp)
//   edit_upcalls             the slots of EditUpcalls (upcalls.h)
//
// Picking and the mouse ray (picking.cpp, below)
//   mouse_to_world_ray, nearest_bead_to_ray   the mouse ray (physics/,
//                            panel/)
//   pick_at_mouse, hover_kind, hover_index, set_pick_targets   picking
//
// Edit mode (edit_mode.cpp, below)
//   set_edit_mode            on and off (physics/, render/)
//   drag_push, drag_push_sign, drag_ray, drag_target_window   the drag
//                            force's target (physics/)
//   edit_key_held            the trackball keeps its axis (render/)
//   edit_mode_keyboard       the view window's keys (command/)
//   edit_mode_on, edit_pick_active   cleared by `reset` (command/)
//
// The Edit panel (edit_panel.cpp, below)
//   enter_edit_panel, leave_edit_panel, the settings of its widgets and
//   their callbacks (panel/); edit_show_flags, edit_beads_and_cyls (the
//   GUI preferences, command/); handler: edit (command table)
//
// The overlay, selection and sketching (edit_overlay.h, select.h, sketch.h)
//   draw_edit_overlay        every view-window pass (render/)
//   reset_edit_hover, init_sketch_settings   `reset` and start-up (command/)
//   sketching, sketch_mouse, sketch_motion, sketch_keyboard,
//   sketch_special_key       sketch mode's callbacks (render/)
//   finish_sketch, sketch_end_component, sketch_delete_all,
//   sketch_delete_last_bead, sketch_toggle_backdrop, sketch_toggle_hidden
//                            the Sketch page's buttons (panel/)
//   handlers: select sketch (command table)
//
// The deforming maps, satellites, warps and fitting (deforming_maps.h,
// satellites.h, warps.h, fitting.h); reflect_command and fit_to_radius
// are also called by model/ through model/upcalls.h.
#pragma once

#include <cstdint>

#include "edit/deforming_maps.h"
#include "edit/editing_commands.h"
#include "edit/fitting.h"
#include "edit/local_modifications.h"
#include "edit/edit_overlay.h"
#include "edit/lines.h"
#include "edit/motions.h"
#include "edit/select.h"
#include "edit/sketch.h"
#include "edit/satellites.h"
#include "edit/upcalls.h"
#include "edit/warps.h"
#include "model/vector.h"

// ===========================================================================
// Picking and the mouse ray (picking.cpp)
// ===========================================================================
//
// Mouse positions are GLUT's (y down from the top); the routines flip them
// to window points (x, H - y) before comparing them with projections.

// What `pick_at_mouse` found under the mouse.
constexpr int HOVER_NONE = 0;
constexpr int HOVER_BEAD = 1;
constexpr int HOVER_CYLINDER = 2;
constexpr int HOVER_HANDLE = 4;
// The hover state: kind and index (the bead, the cylinder's first bead or
// the component; -1 with nothing), and the pair of the previous pick,
// which decides whether a redraw is needed.
extern int hover_kind;
extern int hover_index;
extern int hover_reported[2];
// Window pixels within which a bead, handle or cylinder is under the mouse.
constexpr double pick_radius = 12.0;
// Beads or cylinders are not pickable (`set_pick_targets`).
extern uint8_t pick_beads_off;
extern uint8_t pick_cylinders_off;
// The window depth of the component handles (set by the handle drawing).
extern double component_handle_depth;
// Bit of `edit_show_flags`: the component handles are shown and pickable.
constexpr int SHOW_COMPONENT_HANDLES = 8;

// The nearest handle, else bead, else cylinder within the pick radius of
// the mouse becomes the hover state; a redraw is posted when it changed.
void pick_at_mouse(int x, int y);
// Beads ('b') and cylinders ('c') named in the letters become pickable,
// the others not.
void set_pick_targets(const char *letters);
// The edge step of the cylinder pass (for_each_edge).
void pick_cylinder_callback(int bead, int component);
// The handle of the component whose first bead is given, in window
// coordinates (depth `component_handle_depth`) and in knot space; 0 when
// the component has no handle this frame (its first edge seen end on, or
// the edge's middle on the window centre).
int component_handle_position(Vector *screen, Vector *world, int bead);
// A window point as a near-plane point and a unit direction towards the
// viewer.
void mouse_to_world_ray(int x, int y, Vector *point, Vector *direction);
// The bead seen closest to the ray (largest |cos| of the angle between the
// ray and the line from its point to the bead); 0 with no beads.
int nearest_bead_to_ray(const Vector *point, const Vector *direction);
int bead_under_mouse(int x, int y);
// The component of `bead_under_mouse` (0 with no beads).
int component_under_mouse(int x, int y);

// ===========================================================================
// Edit mode and its mouse operations (edit_mode.cpp)
// ===========================================================================
//
// Edit picking installs `edit_mouse` and `edit_passive_motion` in the view
// window; a left press on a bead or cylinder does the current edit action,
// every other event goes to the trackball.  GLUT conventions: button 0 is
// the left one, state 0 a press and 1 a release.

// Edit action codes: what the left button does over a bead or cylinder.
constexpr int EDIT_MOVE = 1;
constexpr int EDIT_DELETE = 2;
constexpr int EDIT_SPLIT = 4;
constexpr int EDIT_ADD_LOOP = 8;
constexpr int EDIT_LENGTH = 16;
constexpr int EDIT_FLEX = 32;
constexpr int EDIT_WORM_ANGLES = 64;
constexpr int EDIT_PUSH_AWAY = 0x4000;
constexpr int EDIT_PUSH_TOWARDS = 0x8000;
constexpr int EDIT_DRAG = 0x10000;
// Any of the keyboard drag modes of a running relaxation.
constexpr int EDIT_DRAG_MODES = 0x1c000;

extern int edit_action;
extern int edit_default_action;
// Edit mode proper is on; the edit callbacks are installed (either way).
extern int edit_mode_on;
extern int edit_pick_active;
// The last button state edit_mouse saw (1 up): action keys act only then.
extern int edit_mouse_released;
extern int action_restore_pending;
// The hover pair and the GLUT position of the last press.
extern int press_kind, press_index, press_x, press_y;
// The bead under the mouse at the last passive motion (-1 none).
extern int passive_hover_bead;
// Two open ends that the release will join (-1 none).
extern int join_candidate[2];
// 1 while a letter key is held in the view window (the trackball keeps its
// axis constraint meanwhile); 1 when the last key event was a key-down.
extern int edit_key_held;
extern int last_key_down;
// The drag along the mouse ray of the keyboard drag modes: pushing (and
// which way), the ray, and the drag target in window coordinates; the
// target itself is bead_positions[bead_capacity], the dragged bead is
// drag_bead (model/link.h).
extern int drag_push;
extern int drag_push_sign;
extern Vector drag_ray;
extern Vector drag_target_window;
// The length drag: the cylinder's midpoint and half vector at the press.
extern Vector length_centre, length_half_vector;
// Worm-angle editing: the angle (0 theta, 1 phi, 2 tau) a drag changes.
extern int pivot_angle_index;
// Shift was held at the last worm-angle press: the change runs to the end
// of the chain (sketching then lays beads at z = 0).
extern int pivot_to_end;
struct WormSegment;
// The worm segment whose first bead is hovered (null when none, or no
// worms); the worm-angle drawer keeps it in pivot_segment, the press and
// the drag look it up again (worms may have changed meanwhile).
WormSegment *hovered_worm_segment();
extern WormSegment *pivot_segment;
// Prohibit unsafeness and join open ends (the Edit panel, `edit`).
extern int edit_prohibit_unsafe;
extern int edit_join_ends;
// The add-loop shape: beads, edge length, offset mode (1 absolute, 2 a
// fraction of the radius), offset along the bend normal, the two fix
// flags of the panel.
extern int add_loop_nbead;
extern double add_loop_edge_length;
extern int add_loop_offset_mode;
extern double add_loop_offset;
extern int add_loop_fix[2];

// Edit mode on or off (the relaxation's drag force turns it on).
void set_edit_mode(int on);
// The edit callbacks on or off without touching edit mode (Edit panel).
void set_edit_callbacks(int on);
void edit_mouse(int button, int state, int x, int y);
void edit_passive_motion(int x, int y);
// The key handler of edit mode: every view-window key but ESC, with 1 on
// key down and 0 on key up.
void edit_mode_keyboard(int key, int down, int x, int y);
// The nearest pair of open ends within 48 pixels, one of them of the
// hovered bead's component, becomes `join_candidate`.
void find_join_candidate();
void join_after_drag();
// The loop that the add-loop action puts round a bead (kind 1) or a
// cylinder (kind 2): its plane vectors, centre, radius and bead count.
void add_loop_geometry(Vector *u, Vector *v, Vector *centre, double *radius, int *count, int kind, int index);

// ===========================================================================
// The Edit panel, region drag and movement constraints (edit_panel.cpp)
// ===========================================================================

// Move components (1) or beads with a region of influence (2).
extern int edit_move_what;
// The movement constraint: 1 none, else bits 2 x, 4 y, 8 z, 16 r (the
// distance from the origin), 32 xy, 64 yz, 128 zx blocked.
extern int edit_constraint;
// The Edit panel's "Show:" choices (1 help text, 2 cylinder length,
// 4 position, 8 component handles, 16 edge angle, 32 turning angle).
extern int edit_show_flags;
extern int edit_show_flags_reported;
// Entering the Edit panel switches the drawing style to beads and cylinders.
extern int edit_beads_and_cyls;
// The two radio groups of the movement constraint (bits 0-4, bits 5-7).
extern uint32_t constraint_group[2];
extern int constraint_report_count;
extern int region_drag_active;
// The point the region drag grabbed at its press.
extern Vector region_grab_point;

// The page's enter (after the panel built it) and leave routines; the
// leave restores the mode of before the entry unless another mode (a
// relaxation's) was chosen meanwhile.
void enter_edit_panel();
void leave_edit_panel();
// Prints the constraint (from the second call on) and sets its groups.
void report_movement_constraints();
// The move action's press and release, and its motion.
void begin_region_drag(int state, int x, int y);
void region_drag_motion(int x, int y);
// The panel's choices: a default operation (refused above 64 with the
// previous one put back), a constraint group, the offset mode.
void edit_default_changed(uint32_t value, uint32_t previous);
void edit_constraint_group_changed(int group, uint32_t selection);
void edit_offset_mode_changed();
// `edit prohibit N`, `edit join N` (pairs, repeatable).
void edit_command(const char words[][260], const int *ints, int nargs);
struct CommandArgs;
int edit_command_action(CommandArgs &args);
