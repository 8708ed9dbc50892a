// Exports and image files: the folder that writes the drawn link out.
//
// The folder owns PostScript and its options, the surface and path file
// formats (OBJ, STL, DXF, SDL, raw, vertex and path lists, NURBS points),
// the level maps, twist fixing, the colouring and broken-surface drawing
// modes that decorate the quads as they are drawn, the image file readers
// and the frame-buffer capture.  It does not own
// the drawing pass nor its table: the emitters below are installed by the
// drawing-function table (render/drawing_functions.h) as the slots of its
// modes, so an export is the ordinary pass with other slots; what the
// exports need back of the drawing code they call through
// export/upcalls.h.
//
// Types
//   ExportUpcalls   the plain emitters of the drawing code (upcalls.h)
//   PamTupleType    the tuple types of PAM files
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
// Built modules (declared below)
//   image_readers.cpp  PGM, PPM, PAM, PIX and MATTE files into pixel buffers
//   frame_capture.cpp  the pixels of the current window
//
// ---------------------------------------------------------------------------
// Calls other folders make
// ---------------------------------------------------------------------------
//
// The table the top floor fills (command/connect.cpp)
//   export_upcalls   the slots of ExportUpcalls (upcalls.h)
//
// The built modules, by caller:
//   render/    load_ppm_rgb, load_pam_alpha, load_pix_rgb and
//              grab_frame_buffer (the texture command, render/textures.h)
//
// Every other call is to a placeholder below, by caller:
//   render/    every emitter below (the drawing-function table's modes in
//              render/drawing_functions.cpp), set_se_rendering_parameters,
//              qmap_draw_brushes, qmap_slope_probe
//   command/   psoption_defaults (start-up), twfix_command
//              and mesh_export_defaults (`reset`)
//   model/     twfix_command (through model/upcalls.h)
//
// Until they are built the colouring modes draw the plain quad, the file
// writers write nothing, and the commands that start-up and the loaders
// call change nothing.
#pragma once

#include <cstdint>
#include <cstdio>

#include "export/upcalls.h"

// ---------------------------------------------------------------------------
// Image file readers (image_readers.cpp)
// ---------------------------------------------------------------------------
//
// Each loader opens its file through the search path, writes width and
// height as soon as it has read them, and returns a heap buffer that the
// caller frees, or null after a complaint.  Two pixel layouts: RGB (three
// bytes a pixel) and packed RGBA (one 32-bit word a pixel whose bytes lie
// red, green, blue, alpha in memory, ready for GL_RGBA / GL_UNSIGNED_BYTE).
// Rows come in file order or bottom row first (as GL wants textures):
//
//   load_ppm_rgb          P5: RGB, grey copied to r, g, b, file order
//                         P6: RGB, bottom row first
//   load_ppm_transparent  P6: packed, bottom row first
//   load_pam and wrappers P7: packed, bottom row first
//   load_pix_rgb          PIX, MATTE: RGB, file order
//   load_pix_transparent  PIX, MATTE: packed, bottom row first
//
// Sizes outside 1..8192, a file that ends inside its pixels and a failed
// allocation load nothing.  Samples are single bytes whatever the maximum
// value says.

// PAM tuple types; 0 when none was read.
enum PamTupleType { PAM_GRAYSCALE = 1, PAM_RGB = 2, PAM_RGB_ALPHA = 3, PAM_GRAYSCALE_ALPHA = 4, PAM_SLIDE = 5 };

// The next header line that is neither empty nor a '#' comment, tabs made
// blanks and cut at the line end; 0 after "end of file" complaint.
int read_header_line(FILE *in);
// Opens a raw PNM file and reads its header; the stream (handed out even
// on failure after opening) is left at the first pixel byte and belongs to
// the caller.  type is '4', '5' or '6'.
int read_pnm_header(FILE **stream, const char *name, int *width, int *height, char *type);
int read_pam_header(const char *name, FILE **stream, int *width, int *height, int *depth, int *maxval,
                    int *tuple_type);
// grey_alpha: a GRAYSCALE pixel g becomes (g, g, g, 255 - g) instead of
// four times 255 - g.  alpha_factor scales the alpha of colour images.
uint32_t *load_pam(const char *name, int *width, int *height, int grey_alpha, double alpha_factor);
uint32_t *load_pam_image(const char *name, int *width, int *height);
uint32_t *load_pam_alpha(const char *name, int *width, int *height, double alpha_factor);
unsigned char *load_ppm_rgb(const char *name, int *width, int *height);
// Pixels of exactly the given colour get alpha 0 while transparency is on.
uint32_t *load_ppm_transparent(const char *name, int *width, int *height, int red, int green, int blue,
                               int transparency_on);
// Opens a PIX (kind 1) or MATTE (kind 0) file and reads its header; the
// stream is the caller's on success and closed on failure.
int read_pix_header(FILE **stream, const char *name, int *width, int *height, int *kind);
// One row of runs into width words (red in the low byte, then green, blue).
bool decode_pix_row(FILE *in, int width, uint32_t *row);
bool decode_matte_row(FILE *in, int width, uint32_t *row);
unsigned char *load_pix_rgb(const char *name, int *width, int *height);
uint32_t *load_pix_transparent(const char *name, int *width, int *height, int red, int green, int blue,
                               int transparency_on);

// ---------------------------------------------------------------------------
// Frame-buffer capture (frame_capture.cpp)
// ---------------------------------------------------------------------------

// The pixels of the current window, width x height x 4 bytes (cleared),
// bottom row first, read from the given GL buffer (GL_FRONT, GL_BACK) in
// the given GL format.  A requested size above 0 and below the window's is
// kept, else the window's is taken; the sizes used are written back.  Null
// without graphics or memory.  The caller frees it.
unsigned char *grab_frame_buffer(int *width, int *height, unsigned buffer, unsigned format);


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
// `reset`: the mesh exports' settings back to their defaults.
void mesh_export_defaults();

// ---------------------------------------------------------------------------
// Level-map export (level_map.cpp)
// ---------------------------------------------------------------------------

void qmap_draw_brushes();
// `reset`: the level-map export options back to their defaults.
void qmap_reset_options();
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
