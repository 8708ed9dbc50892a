// Interactive editing and deformation: the folder that changes the link by
// hand and by rigid motions.
//
// The folder owns the rigid motions (centring, translation, rotation,
// scaling, stretching), the deforming maps, satellites, warps and
// fitting, and will own edit mode, picking, selection, sketching, bead
// and component editing.  It does not own the structural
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
//   3. The deforming maps, warps and fits move beads only; the satellites
//      replace the link, after checking its room, and a refused or failed
//      satellite leaves the link as it was.
//
// Module headers (included here)
//   motions.h      centring, translation, rotation, scaling, stretching
//   editing_commands.h   reap cut join swap shift nbeads deform tsp
//   local_modifications.h   jitter, snap, the lattice embedding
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
// The table the top floor fills (command/connect.cpp)
//   edit_upcalls             the slots of EditUpcalls (upcalls.h)
//
// Placeholders below, by caller
//   physics/   mouse_to_world_ray, nearest_bead_to_ray, set_edit_mode,
//              drag_push, drag_push_sign, drag_ray, drag_target_window
//   render/    set_edit_mode, edit_pick_indices, draw_edit_overlay,
//              sketching, sketch_keyboard, sketch_special_key,
//              sketch_mouse, sketch_motion
//   command/   edit_mode_keyboard, edit_show_flags, edit_beads_and_cyls,
//              init_sketch_settings
//              and, from `reset`, edit_mode_value, edit_pick_active,
//              edit_pick_indices, sketch_centre_after,
//              reset_line_settings, reset_mangle_spheres
#pragma once

#include "edit/deforming_maps.h"
#include "edit/editing_commands.h"
#include "edit/fitting.h"
#include "edit/local_modifications.h"
#include "edit/motions.h"
#include "edit/satellites.h"
#include "edit/upcalls.h"
#include "edit/warps.h"
#include "model/vector.h"

// ===========================================================================
// Not built yet
// ===========================================================================
//
// Each module below has one source file named after it, holding the
// placeholders that the rest of the program calls; the module's own code
// replaces them.

// ---------------------------------------------------------------------------
// Picking and the mouse ray (picking.cpp)
// ---------------------------------------------------------------------------

// A window point as a near-plane point and a unit direction.
void mouse_to_world_ray(int x, int y, Vector *point, Vector *direction);
// The bead seen closest to the ray.
int nearest_bead_to_ray(const Vector *point, const Vector *direction);

// ---------------------------------------------------------------------------
// Edit mode and its mouse operations (edit_mode.cpp)
// ---------------------------------------------------------------------------

// 1 while a letter key is held in the view window (the trackball keeps its
// axis constraint meanwhile).
extern int edit_key_held;
// Edit mode on or off.
void set_edit_mode(int on);
// The key handler of edit mode: every view-window key but ESC, with 1 on
// key down and 0 on key up.
void edit_mode_keyboard(int key, int down, int x, int y);
// The picked bead and the picked component (-1 = none).
extern int edit_pick_indices[2];
// The drag along the mouse ray: pushing (and which way), the ray, and the
// drag target in window coordinates.
extern int drag_push;
extern int drag_push_sign;
extern Vector drag_ray;
extern Vector drag_target_window;
// The edit mode value and the pick flag (0 = none).
extern int edit_mode_value;
extern int edit_pick_active;

// ---------------------------------------------------------------------------
// Hover help and the edit overlay (edit_overlay.cpp)
// ---------------------------------------------------------------------------

// The edit overlay, drawn inside the view transform every frame.
void draw_edit_overlay();
// `reset`: clears the hover state of edit mode.
void reset_edit_hover();

// ---------------------------------------------------------------------------
// The Edit panel, region drag and movement constraints (edit_panel.cpp)
// ---------------------------------------------------------------------------

// The Edit panel's "Show:" choices (1 help text, 2 cylinder length,
// 4 position, 8 component handles, 16 edge angle, 32 turning angle).
extern int edit_show_flags;
// Entering the Edit panel switches the drawing style to beads and cylinders.
extern int edit_beads_and_cyls;

// ---------------------------------------------------------------------------
// Sketch mode (sketch.cpp)
// ---------------------------------------------------------------------------

// 1 while sketch mode is active: beads above z = 0 are drawn larger.
extern int sketching;
void sketch_keyboard(unsigned char key, int x, int y);
void sketch_special_key(int key, int x, int y);
void sketch_mouse(int button, int state, int x, int y);
void sketch_motion(int x, int y);
// Sets the sketch defaults (flatten factor, bead placement, spacing).
void init_sketch_settings();
// 1: the link is centred after sketching.
extern int sketch_centre_after;

// ---------------------------------------------------------------------------
// The line construction (line.cpp)
// ---------------------------------------------------------------------------

// `reset`: the `line` command's defaults.
void reset_line_settings();

// ---------------------------------------------------------------------------
// Mangling (mangle.cpp)
// ---------------------------------------------------------------------------

// `reset`: clears the inside and outside sphere constraints.
void reset_mangle_spheres();
// jitter_all_beads: local_modifications.h.
