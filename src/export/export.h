// Exports and image files: the folder that writes the drawn link out.
//
// The folder owns PostScript and its options, the surface and path file
// formats (OBJ, STL, DXF, SDL, raw, vertex and path lists, NURBS points),
// the level maps, twist fixing, and the colouring and broken-surface
// drawing modes that decorate the quads as they are drawn.  It does not own
// the drawing pass nor its table: the emitters below are installed by the
// drawing-function table (render/drawing_functions.h) as the slots of its
// modes, so an export is the ordinary pass with other slots; what the
// exports need back of the drawing code they call through
// export/upcalls.h.
//
// Types
//   ExportUpcalls   the plain emitters of the drawing code (upcalls.h)
//
// Invariants
//   1. Each emitter reads the current quad from `quad_points` and
//      `quad_normals` (corners in the order of render/tube_frames.h) and
//      the tube position from `drawn_component`, `drawn_bead`,
//      `par-Npoly`, `nsegments` and `ncurve`, as the drawing pass sets
//      them before the call.
//   2. The exports reach the drawing code only through export/upcalls.h;
//      render/ calls them directly.
//
// Module headers
//   upcalls.h   what the exports call in the drawing code (included here)
//
// ---------------------------------------------------------------------------
// Calls other folders make
// ---------------------------------------------------------------------------
//
// The table the top floor fills (command/connect.cpp)
//   export_upcalls   the slots of ExportUpcalls (upcalls.h)
//
// Every other call is to a placeholder below, by caller:
//   render/    every emitter below (the drawing-function table's modes in
//              render/drawing_functions.cpp), set_se_rendering_parameters,
//              qmap_draw_brushes, qmap_slope_probe
//   command/   psoption_defaults (start-up), twfix_command
//   model/     twfix_command (through model/upcalls.h)
//
// Until they are built the colouring modes draw the plain quad, the file
// writers write nothing, and the commands that start-up and the loaders
// call change nothing.
#pragma once

#include "export/upcalls.h"

// ===========================================================================
// Not built yet
// ===========================================================================
//
// Each module below has one source file named after it, holding the
// placeholders that the rest of the program calls; the module's own code
// replaces them.

// ---------------------------------------------------------------------------
// Colouring and broken-surface drawing modes (colouring_modes.cpp)
// ---------------------------------------------------------------------------

void anormal_end_quad();
void spectrum_begin_quad();
void forces_begin_quad();
void broken_begin_quad();
void sbroken_begin_quad();
void newbroken_begin_quad();
void emit_and_set_quad_texcoords();
void rnormal_begin_quad();
void snormal_begin_quad();
void cnormal_begin_quad();
void circ_begin_quad();
void enormal_begin_quad();
void flat_end_quad();
void hflat_end_quad();
void se_end_quad();
void skipping_begin_quad();
// The SE mode's parameters.  A negative linear, quadratic or ambient
// term, and a clamp or maxdist not given, keep the current value.
struct SeRenderingParameters {
    double linear = -1, quadratic = -1, ambient = -1;
    bool clamp_given = false;
    int clamp = 0;
    bool maxdist_given = false;
    double maxdist = 0;
};
void set_se_rendering_parameters(const SeRenderingParameters &parameters);

// ---------------------------------------------------------------------------
// Drawing-mode file emitters (file_emitters.cpp)
// ---------------------------------------------------------------------------

void track_ring_angle();
void track_ring_angle_alt();
void emit_and_track_ring_angle();
void emit_and_track_ring_angle_alt();
void ps_old_write_quad();
void optik_normal(const double *n);
void optik_vertex(const double *p);
void optik_begin_quad();
void optik_end_quad();
void nurbs_capture_point();
void obj_write_vertices();
void obj_write_broken_vertices();
void obj_write_face();
void obj_write_broken_face();
void sdl_write_face();
void stl_write_quad();
void raw_write_quad();
void pdxf_write_vertex();
void kpath_write_point();
void vertex_write_quad();
void dxf_write_polyline();
void emit_and_dxf_polyline();
void dxf_write_3dface();
void emit_and_dxf_3dface();

// ---------------------------------------------------------------------------
// Level-map export (level_map.cpp)
// ---------------------------------------------------------------------------

void qmap_draw_brushes();
void qmap_slope_probe();

// ---------------------------------------------------------------------------
// PostScript options (postscript_options.cpp)
// ---------------------------------------------------------------------------

// Reads the PostScript page sizes once and sets the PostScript defaults.
void psoption_defaults();

// ---------------------------------------------------------------------------
// Twist fixing (twist_fixing.cpp)
// ---------------------------------------------------------------------------

// Stores for every closed component the twist that closes its tube mesh.
void twfix_command(int flag, double start_twist);
