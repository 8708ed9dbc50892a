// The drawing-function table: ten emitters that every tube, cylinder, end
// disc and arrow goes through instead of calling GL.
//
// A drawing mode fills the slots of `drawing_functions`; the same drawing
// pass then becomes a display in another style, a capture of the tube's
// points or the writer of a file format.  `set_drawing_function` is the
// one place that writes the table.
//
// The quad convention, used by every quad emitter (`emit_quad`):
//
//     quad_points[0..3], quad_normals[0..3]   filled first, so a mode can
//     begin_quads()                            read the whole quad here ...
//     emit_normal(n0) emit_vertex(p0)
//     emit_normal(n1) emit_vertex(p1)
//     emit_normal(n2) emit_vertex(p2)
//     emit_normal(n3) emit_vertex(p3)
//     end_quads()                              ... or here
//     par-Npoly += 1
//
// Polygons use begin_polygon, any number of normal and vertex calls and
// end_polygon; lines use the strip or loop pairs.  Points and normals are
// three doubles.
#pragma once

#include "model/vector.h"

using PointEmitter = void (*)(const double *xyz);
using PlainEmitter = void (*)();

struct DrawingFunctions {
    PointEmitter emit_normal;
    PointEmitter emit_vertex;
    PlainEmitter begin_polygon;
    PlainEmitter end_polygon;
    PlainEmitter begin_quads;
    PlainEmitter end_quads;
    PlainEmitter begin_line_strip;
    PlainEmitter end_line_strip;
    PlainEmitter begin_line_loop;
    PlainEmitter end_line_loop;
};

constexpr int DRAWING_MODE_NAME_SIZE = 32;
constexpr int DRAWING_MODE_COUNT = 43;

// The plain GL column, and the table in use ("nothing" until a mode is
// selected, so that nothing reaches GL before there is a context).
extern DrawingFunctions default_drawing_functions;
extern DrawingFunctions drawing_functions;

extern Vector quad_points[4];
extern Vector quad_normals[4];

extern char drawing_mode_name[DRAWING_MODE_NAME_SIZE];
extern char saved_drawing_mode_name[DRAWING_MODE_NAME_SIZE];
// Set while the selected mode draws a broken (gapped or displaced) surface.
extern int broken_surface_mode;
// While 0 the file-output modes are not recognised (the `draw` command).
extern int file_modes_allowed;
// The per-quad deformation that the broken and texture modes run.
extern PlainEmitter texture_function;

// ---------------------------------------------------------------------------
// Emitting
// ---------------------------------------------------------------------------

// Emits quad_points and quad_normals by the quad convention.
void emit_quad();
// The current quad through the plain GL column, as one polygon.
void emit_plain_quad();
// Begins a plain GL polygon; the same after the per-quad deformation
// (texture_function).
void begin_plain_polygon();
void begin_deformed_polygon();

// The plain GL column; each does nothing without graphics.
void gl_normal_emitter(const double *n);
void gl_vertex_emitter(const double *p);
void gl_end_emitter();
void gl_begin_polygon();
void gl_begin_quads();
void gl_begin_line_strip();
void gl_begin_line_loop();

// The slots of the "dnormal" and "texture" modes.
void dnormal_begin_quad();
void dnormal_end_quad();
void texture_begin_quad();
void emit_textured_vertex(const double *p);

// ---------------------------------------------------------------------------
// Modes
// ---------------------------------------------------------------------------

// Selects the first mode whose name the word abbreviates and marks the
// view for redrawing; complains "!Unknown drawing function." and changes
// nothing when none does.
void set_drawing_function(const char *name);
// 0 keeps the current mode's name, 1 selects the kept name again.
void save_restore_drawing_function(int which);
// As set_drawing_function, but the file-output modes are refused: the
// choice a user makes with `draw`.
void set_user_drawing_function(const char *name);
// Name of mode i (0 .. DRAWING_MODE_COUNT - 1) in selection order.
const char *drawing_mode_table_name(int i);
