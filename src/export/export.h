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
//   image_export.cpp   `imgout`: window images and depth pictures, gentrace
//   image_encoder.cpp  PNG, TIFF, JPEG, BMP, GIF and JPEG 2000 files
//   tiled_export.cpp   `imtile`: pictures larger than the window
//   tile_render.cpp    the tile kit: per-tile projections and read-back
//   postscript*.cpp, balls_and_sticks.cpp, font_programs.cpp
//                      `psout`, `psoption`, `pspattern`, `mf` (the shared
//                      state in postscript.h; what they read of the
//                      drawing pass in postscript_upcalls.h, filled by
//                      command/connect.cpp)
//
// ---------------------------------------------------------------------------
// Calls other folders make
// ---------------------------------------------------------------------------
//
// The table the top floor fills (command/connect.cpp)
//   export_upcalls   the slots of ExportUpcalls (upcalls.h)
//   postscript_upcalls  the slots of PostscriptUpcalls (postscript_upcalls.h)
//
// The built modules, by caller:
//   render/    load_ppm_rgb, load_pam_alpha, load_pix_rgb and
//              grab_frame_buffer (the texture command, render/textures.h);
//              image_tile_scale (every line width)
//   command/   imgout_action, imtile_action, gentrace_action,
//              psout_action, psoption_action, pspattern_action, mf_action,
//              psoption_defaults (start-up and `reset`)
//   render/    track_ring_angle and kin, ps_old_write_quad (the
//              "postscript" and "broken-postscript" drawing modes)
//   panel/     write_eps_comments, ps_escape (`panel psout`)
//
// Every other call is to a placeholder below, by caller:
//   render/    every other emitter below (the drawing-function table's modes in
//              render/drawing_functions.cpp), set_se_rendering_parameters,
//              qmap_draw_brushes, qmap_slope_probe
//   command/   twfix_command and mesh_export_defaults (`reset`)
//   model/     twfix_command (through model/upcalls.h)
//
// Until they are built the colouring modes draw the plain quad, the file
// writers write nothing, and the commands that start-up and the loaders
// call change nothing.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "common/values.h"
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

// ---------------------------------------------------------------------------
// Image export (image_export.cpp, image_encoder.cpp)
// ---------------------------------------------------------------------------
//
// A format is one bit; its bit number indexes the table names PPM PGM RAW
// BMP JPG PNG TIF GIF JP2, which with a leading '.' are the extensions.

enum ImageFormatCode {
    IMAGE_FORMAT_PPM = 1,
    IMAGE_FORMAT_PGM = 2,
    IMAGE_FORMAT_RAW = 4,
    IMAGE_FORMAT_BMP = 8,
    IMAGE_FORMAT_JPG = 16,
    IMAGE_FORMAT_PNG = 32,
    IMAGE_FORMAT_TIF = 64,
    IMAGE_FORMAT_GIF = 128,
    IMAGE_FORMAT_JP2 = 256
};
constexpr int IMAGE_FORMAT_COUNT = 9;

// The window slot read (0 view, 1 control panel, 2 Command Window), the
// shrink factor and format used when a write names none, the JPEG quality
// (0 to 1), and the distances that map to white and black in depth
// pictures.
extern int image_window, image_squish, image_format;
extern double jpeg_quality, depth_near, depth_far;

// A picture for the PNG writer entry: pixel (x, y) at (y width + x) 3.
struct RgbImage {
    unsigned char *pixels;
    int width;
};

// The table name of a format code ("PNG" for an unknown code).
const char *image_format_name(int code);
// Shrinks a grabbed RGBA buffer in place by an integer factor: each pixel
// the truncated mean of its factor x factor block, alpha 255, remainder
// columns and rows dropped.
void squish_image(unsigned char *rgba, int *width, int *height, int factor);
// `imgout format`: a word selects the format (prefix of PPM PGM RAW PNG
// PNGT TIFF TIF JPEG JPG BMP JP2 GIF); then the format in force is shown.
void set_image_format(const char *word, int count);
// One image of the `image_window` window; the name buffer (room for the
// extension) gets the format's extension unless it has it.
void write_image_file(char *name, int format, int factor);
// `imgout depth` with the words after it and their numbers.
void imgout_depth(const char *first, const char *second, int count, double first_number, double second_number);
// A `maxN` or `minN` word: N plus the largest or smallest bead z.
void depth_bound_from_word(double *value, const char *word);
// The view window's depth buffer as PGM, or as a float map for ".fdm".
void write_depth_image(char *name);
unsigned char *rgb_image_pixel(RgbImage *image, int x, int y);
// The PNG writer entry of this build: complains, writes nothing, 0.
int write_png_image(RgbImage *image, const char *name);
// Encodes an RGB picture (top row first, rows packed) into the file; on
// failure the file is removed and false returned.  quality 0 to 1 (JPEG).
bool image_encode_file(int format, const char *path, const unsigned char *rgb, int width, int height,
                       double quality);

int imgout_action(CommandArgs &args);
int gentrace_action(CommandArgs &args);

// ---------------------------------------------------------------------------
// Tiled image export (tiled_export.cpp) and the tile kit (tile_render.cpp)
// ---------------------------------------------------------------------------

// Largest width or height of a tiled picture; the last format chosen by a
// file name (IMAGE_FORMAT_PPM or IMAGE_FORMAT_RAW); the factor every
// drawing routine multiplies its line widths by (the smaller tile count
// while `imtile` runs, else 1).
extern int imtile_max_dimension, imtile_format;
extern double image_tile_scale;

// The file (a leading '<' names a script drawn for every tile), the tile
// counts and the tile size.
void imtile_write(const char *file_word, int across, int down, int tile_width, int tile_height);
int imtile_action(CommandArgs &args);

// One tiling: tiles tile_width x tile_height of an image_width x
// image_height picture, counted from 0 row of tiles by row, left to right.
struct TileRender {
    int tile_width = 0, tile_height = 0, image_width = 0, image_height = 0;
    unsigned char *buffer = nullptr;  // RGB, bottom row first
    bool top_to_bottom = true;
    double projection[16];  // the whole picture's, column-major
    int current_tile = 0;
};
TileRender *tr_new();
void tr_delete(TileRender *tr);
void tr_tile_size(TileRender *tr, int width, int height);
void tr_tile_buffer(TileRender *tr, unsigned char *rgb);
void tr_image_size(TileRender *tr, int width, int height);
void tr_row_order(TileRender *tr, bool top_to_bottom);
void tr_perspective(TileRender *tr, double fovy, double aspect, double near_plane, double far_plane);
void tr_ortho(TileRender *tr, double left, double right, double bottom, double top, double near_plane,
              double far_plane);
void tr_frustum(TileRender *tr, double left, double right, double bottom, double top, double near_plane,
                double far_plane);
int tr_columns(const TileRender *tr);
int tr_rows(const TileRender *tr);
int tr_current_column(const TileRender *tr);
// The current tile's projection matrix (column-major).
void tr_tile_projection(const TileRender *tr, double *out);
// Viewport and projection of the current tile (GL).
void tr_begin_tile(TileRender *tr);
// Reads the tile into the buffer and moves on; true while tiles remain.
bool tr_end_tile(TileRender *tr);


// ---------------------------------------------------------------------------
// PostScript (postscript*.cpp, balls_and_sticks.cpp, font_programs.cpp;
// the shared state in postscript.h, the drawing code's side in
// postscript_upcalls.h)
// ---------------------------------------------------------------------------
//
// `psout` writes the link as an EPS picture seen along the view: tube
// patches (psmode 0 to 30, 100 + N) or centre-line strings (40 to 45),
// depth-sorted fragments painted back to front, or balls and sticks when
// the knot is drawn with beads or cylinders.  `psoption` holds its page,
// box, number format and decorations, `pspattern` the psmode-5 pattern;
// `mf` appends one knot character to a font source.

// The quad writer and ring trackers of the "postscript" and
// "broken-postscript" drawing modes (render/drawing_functions.cpp).
void track_ring_angle();
void track_ring_angle_alt();
void emit_and_track_ring_angle();
void emit_and_track_ring_angle_alt();
void ps_old_write_quad();
// Reads the PostScript page sizes once and sets the PostScript defaults
// (start-up and `reset`).
void psoption_defaults();
// The EPS opening comments (also the control panel's picture).
void write_eps_comments(FILE *f, const char *title, int llx, int lly, int urx, int ury);
// The text as the inside of a PostScript string ("\", "(" and ")" escaped).
std::string ps_escape(const char *text);
// `psout` FILE OPTION TEXT with the word count and the number of OPTION;
// the name buffer has room for the extension.
void write_postscript(char *name, const char *option, const char *text, int words, double value);
// `pspattern` with its word ("set", "pass" or any other to show it).
void pspattern_command(const char *word, int count);
void psoption_run(CommandArgs &args);
// `mf` CHARACTER FILE MODE: the number and kind of word 1, the words and
// their count.
void mf_command(int number, const char *word1, int kind1, const char *word2, const char *word3, int count);

int psout_action(CommandArgs &args);
int psoption_action(CommandArgs &args);
int pspattern_action(CommandArgs &args);
int mf_action(CommandArgs &args);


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
// Twist fixing (twist_fixing.cpp)
// ---------------------------------------------------------------------------

// Stores for every closed component the twist that closes its tube mesh.
void twfix_command(int flag, double start_twist);
