// Relaxation and measures: the folder that moves the link and measures it.
//
// Relaxation moves the beads of the link under switchable forces, step by
// step, with a collision constraint that keeps strands from passing
// through each other; measures compute numbers of the link (crossings of a
// projection, linking numbers and writhe, energies, thickness, geometric
// measures) and record them in the data file.  The folder owns the forces,
// the integrators, the constraint, the bead masses, the run control, the
// energies and the data file.  It does not own the beads and components
// (model/link.h) nor the bead geometry it reads (bounding boxes, centroids,
// distance ranges, the angle at a bead: model/extents.h, model/geometry.h,
// model/segment.h), and it draws nothing itself: what it needs of the
// view, the panel, the editing and the extras it calls through
// physics/upcalls.h.
//
// Types (each declared by the module header named)
//   Crossing, CrossingList  one crossing of a projection, the list (crossings.h)
//   XingProjection          the projection the crossings are taken in (crossings.h)
//   EnergyFunction          an energy model (energy.h)
//   MinDistancePair         the closest pair of edges found (energy.h)
//   LinkingReport, LinkingOptions   linking numbers and writhe (linking.h)
//   Integrator              the step rule of one bead (integrators.h)
//   RocketSettings          the pinwheel rockets (integrators.h)
//   CollisionScan           the scan of the collision test (collision.h)
//   MassMode, MassSmoothing the ways of setting bead masses (masses.h)
//   RelaxPacing, RmsgoEnd   how a run is paced and ended (relax.h)
//   UtilitySphere           the extras' sphere, laid out here (upcalls.h)
//   PhysicsUpcalls          the table of services of the floors above (upcalls.h)
//
// Invariants
//   1. While the collision mode constrains moves, a move that would bring
//      an edge of the bead closer than `close` to an edge it must avoid is
//      refused and counted in stuck_count, so strands never pass through
//      each other.
//   2. A step moves beads and changes velocities and forces; it changes
//      the beads' number only through the stuck-edge split (split_edges of
//      the link model), and bead deletion goes through the model's upkeep.
//   3. A measure changes nothing of the link; the crossing list is rebuilt
//      by every computation and freed by its caller.
//   4. Deleting a bead shifts every per-bead array with the positions, so
//      each bead keeps its own state (masses.h).
//
// Module headers
//   relax.h          the step and its run control (go, ago, rmsgo)
//   forces.h         force terms and pair laws, anchors, pull and drag
//   integrators.h    integrators, walls, the sphere container, force commands
//   collision.h      the collision constraint and the safety test
//   masses.h         bead masses, identity-cluster moves, bead deletion
//   data_file.h      the data recording file
//   crossings.h      crossings of a projection, over and under, signs
//   dt_codes.h       DT and extended Gauss codes, the code files
//   diagnostics.h    pairs, bswap, the trace image (snaff), rmsdistance
//   invariants.h     HOMFLY and Alexander polynomials through outside programs
//   linking.h        linking numbers and writhe
//   energy.h         energy models and the minimum distance
//   measures.h       the measures conditions and readouts ask for
//   principal_axes.h the principal axes of a set of beads (Jacobi method)
//   upcalls.h        what these call in the view, the panel and the extras
// Internal (used only in this folder, not included here)
//   symmforce.h             the segment-pair force of the step
//   acn_kernel.h            the vector form of the exact crossing-number sum
//   electrostatic_kernel.h  the blocked electrostatic sum
//
// ---------------------------------------------------------------------------
// Calls other folders make
// ---------------------------------------------------------------------------
//
// Relaxation runs (render/ installs the idle callbacks, command/ the rest)
//   relax_running            a run is going on (relax.h)
//   relax_idle               idle callback of the relaxing mode (relax.h)
//   relax_idle_timed         idle callback of the timed relaxing mode (relax.h)
//   redisplay_if_changed     posts a redraw of the view when the picture is
//                            dirty (relax.h)
//   reset_force_parameters   the force settings to their start values
//                            (integrators.h)
//   fmax_command             prints the largest force, with set also stores
//                            it in `fmax` (integrators.h)
//   anchor_positions         the anchors the anchor force pulls to (forces.h)
//   ensure_anchor_array      makes room for the anchors (forces.h)
//
// Measures (conditions, readouts and the view)
//   count_crossings              computes and frees the crossings, returns
//                                their count (crossings.h)
//   count_projection_crossings   crossings seen along a direction (crossings.h)
//   get_min_distance             the least distance between edges (energy.h)
//   energy_function              the current energy model (energy.h)
//   energy_readout_format        the format of the energy readout (energy.h)
//   is_position_safe             1 when every bead passes the collision test
//                                where it stands (collision.h)
//   get_thickness, get_alt_thickness, get_total_length, rog_of_component,
//   count_level_crossings, average_bridge_number   link geometry (measures.h)
//   acn_exact, get_acn_and_writhe, space_writhe_exact, acn_gauss_approx,
//   acn_split_gauss, acn_split_between_components, writhe_sum
//                                average crossing number and writhe (measures.h)
//   is_knotted                   knottedness through QV-alex (invariants.h)
//   get_principal_axes, get_knot_principal_axes   the axes of the largest
//                                and middle moments and the moment ratio
//                                (principal_axes.h; edit/ through
//                                edit/upcalls.h)
//   get_dt_code_for_display      the code shown in the view (dt_codes.h)
//   get_dt_code, get_dt_code_unrecorded   the code into a buffer, or
//                                without the data file (dt_codes.h)
//
// The data file (the link model's loads and saves record into it)
//   data_recording           a data file is open (data_file.h)
//   record_data_real         stores a real under a code letter (data_file.h)
//   record_data_string       stores a text under a code letter (data_file.h)
//
// Beads (the link model reaches these through model/upcalls.h)
//   delete_bead, delete_bead_checked   removes one bead with its state (masses.h)
//
// The table the top floor fills (command/connect.cpp)
//   physics_upcalls          the slots of PhysicsUpcalls (upcalls.h)
//
// Command handlers (the command table, command/command_table.cpp)
//   go ago rmsgo (relax.h); anchor (forces.h); force velocity fmax rocket
//   (integrators.h); collision selfavoid safe (collision.h); mass
//   (masses.h); data (data_file.h); crossing (crossings.h); lnknumber
//   writhe (linking.h); energy distance (energy.h); abn angle eqmeasure
//   length othickness thickness rog sunny ted acn (measures.h); dowker
//   gauss (dt_codes.h); homfly alexander (invariants.h); pairs bswap snaff rmsdistance
//   (diagnostics.h)
#pragma once

#include "physics/collision.h"
#include "physics/crossings.h"
#include "physics/data_file.h"
#include "physics/diagnostics.h"
#include "physics/dt_codes.h"
#include "physics/energy.h"
#include "physics/forces.h"
#include "physics/integrators.h"
#include "physics/linking.h"
#include "physics/masses.h"
#include "physics/measures.h"
#include "physics/principal_axes.h"
#include "physics/relax.h"
#include "physics/upcalls.h"
