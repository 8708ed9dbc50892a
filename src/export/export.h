// Exports and image files: the folder that writes the drawn link out.
//
// The folder owns PostScript and its options, the surface, patch and path
// file formats (StL, OBJ, JVX, DXF, SDL, POV-Ray, knot paths, vertex
// lists, the NURBS grid), voxel and MRC volumes, level maps, .anim stick
// chains and the character plot, twist fixing, the colouring and
// broken-surface drawing modes that decorate the quads as they are drawn,
// the image file readers and the frame-buffer capture.  It does not own
// the drawing pass nor its table: the emitters below are installed by the
// drawing-function table (render/drawing_functions.h) as the slots of its
// modes, so an export is the ordinary pass with other slots; what the
// exports need back of the drawing code they call through
// export/upcalls.h.
//
// Types
//   ExportUpcalls         the drawing code's services (upcalls.h)
//   PamTupleType          the tuple types of PAM files
//   SeRenderingParameters the SE mode's parameters
//   ControlVertexBuffer   the captured tube grid of the spline exports
//   MrcHeader             the MRC header shared by reader and writer
//   CNumericLocale        the C locale for the numbers of one export
//                         (drawing_emitters.h)
//
// Invariants
//   1. Each emitter reads the current quad from `quad_points` and
//      `quad_normals` (corners in the order of render/tube_frames.h) and
//      the tube position from `drawn_component`, `drawn_bead`,
//      `par-Npoly`, `nsegments` and `ncurve`, as the drawing pass sets
//      them before the call; none walks the beads again.
//   2. The exports reach the drawing code only through export/upcalls.h;
//      render/ calls them directly.
//   3. Every export of the pass opens its stream before it selects its
//      file mode, and selects the mode it found again at its end, also
//      when the pass wrote nothing; the component range of the drawing is
//      back at 0 .. 1000000000 afterwards.
//   4. Numbers are written with a decimal point whatever the locale.
//
// Module headers
//   upcalls.h            what the exports call in the drawing code
//   drawing_emitters.h   the export run and the writers' shared state
//                        (for the modules of this folder)
//
// Built modules (declared below)
//   image_readers.cpp    PGM, PPM, PAM, PIX and MATTE files into pixel buffers
//   frame_capture.cpp    the pixels of the current window
//   drawing_emitters.cpp the export run, export_stream, face_total
//   colouring_modes.cpp  the colouring, broken and SE screen modes
//   twist_fixing.cpp     `twfix`, fix_twist_if_smart, `wqed`
//   stl_export.cpp       `stlout`
//   obj_export.cpp       `objout` and the OBJ writers
//   jvx_export.cpp       `jvxout`
//   dxf_export.cpp       `pgdxf`, `pfdxf`, the DXF header copy
//   spline_export.cpp    NURBS capture, `sdl`, `dxf`, `povray`
//   path_export.cpp      `pdxf`, `kpath`
//   sdl_faces.cpp        `psdl`, `bssdl`
//   vertex_list.cpp      `vertex`, `profile`
//   voxels.cpp           `voxel`, `ovoxel`, the voxel stamping
//   mrc_files.cpp        `mrcout`, read_mrc_file
//   level_map.cpp        `qmapout`, `qmoption`, the q and u drawing hooks
//   anim_export.cpp      `anout`
//   file_emitters.cpp    the "optik" and "raw" quad writers
//   ascii_plot.cpp       `ascii`
//   image_export.cpp     `imgout`: window images and depth pictures, gentrace
//   image_encoder.cpp    PNG, TIFF, JPEG, BMP, GIF and JPEG 2000 files (all
//                        but BMP through the image codecs' plug-in,
//                        codecs/image_codecs.h, loaded on first use)
//   tiled_export.cpp     `imtile`: pictures larger than the window
//   tile_render.cpp      the tile kit: per-tile projections and read-back
//   postscript*.cpp, balls_and_sticks.cpp, font_programs.cpp
//                        `psout`, `psoption`, `pspattern`, `mf` (the shared
//                        state in postscript.h; what they read of the
//                        drawing pass in postscript_upcalls.h, filled by
//                        command/connect.cpp)
//
// ---------------------------------------------------------------------------
// Calls other folders make
// ---------------------------------------------------------------------------
//
// The table the top floor fills (command/connect.cpp)
//   export_upcalls   the slots of ExportUpcalls (upcalls.h)
//   postscript_upcalls  the slots of PostscriptUpcalls (postscript_upcalls.h)
//
// By caller:
//   render/    load_ppm_rgb, load_pam_alpha, load_pix_rgb and
//              grab_frame_buffer (the texture command, render/textures.h);
//              image_tile_scale (every line width), track_ring_angle and
//              kin, ps_old_write_quad (the "postscript" and
//              "broken-postscript" drawing modes), every other emitter
//              below (the drawing-function table's modes in
//              render/drawing_functions.cpp), set_se_rendering_parameters,
//              qmap_draw_brushes, qmap_slope_probe
//   command/   the command handlers (*_action), psoption_defaults
//              (start-up and `reset`), qmap_reset_options and
//              mesh_export_defaults (`reset`)
//   panel/     write_eps_comments, ps_escape (`panel psout`)
//   model/     twfix_command (through model/upcalls.h)
//   lattice/   voxel_fill_tubes (the bfacf voxels)
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "common/common.h"
#include "common/values.h"
#include "export/upcalls.h"
#include "model/vector.h"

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

// ---------------------------------------------------------------------------
// Drawing-mode file emitters (drawing_emitters.cpp and the export modules)
// ---------------------------------------------------------------------------
//
// The end_quads writers of the file modes.  Each reads the quad in hand and
// appends to export_stream (drawing_emitters.h); the exports below open the
// stream before they select the mode.
void nurbs_capture_point();
void obj_write_vertex();
void obj_write_broken_vertices();
void obj_write_face();
void obj_write_broken_face();
void sdl_write_face();
void stl_write_quad();
void pdxf_write_vertex();
void kpath_write_point();
void vertex_write_point();
void dxf_write_polyline();
void emit_and_dxf_polyline();
void dxf_write_3dface();
void emit_and_dxf_3dface();
// `reset`: the mesh exports' settings back to their defaults.
void mesh_export_defaults();

// Twist fixing (twist_fixing.cpp).  twfix_command stores for every closed
// component the twist that closes its tube; fix_twist_if_smart runs it
// when `smart` is on (with `atw` on for the run when set_atw is 1).
void twfix_command(int has_start_twist, double start_twist);
void fix_twist_if_smart(int set_atw);
void wqed_command(int on, double twist);

// StL (stl_export.cpp).  stl_ordering 2 writes every triangle
// counter-clockwise seen from outside with the outward normal; 1 reverses
// the vertices and keeps the normal.  stl_format 1 ascii, 2 binary, 4
// binary with a colour per facet.
extern double stl_scale, stl_margin;
extern int stl_ordering, stl_format, stl_facet_count;
void stl_reset();

// OBJ (obj_export.cpp), also the writers of the JVX tubes.
extern int obj_normals, obj_max_components, obj_group_counter, obj_closing_start;
void obj_set_prefixes(const char *point, const char *point_end, const char *face, const char *face_end);
// One pass in the vertex mode (the vertex count kept for the face pass),
// one in the face mode.
void obj_vertex_pass(const char *mode);
void obj_face_pass(const char *mode);
int obj_write_component_file(const char *first, const char *second, int count);

// DXF (dxf_export.cpp).  export_open_with_header makes the file from a
// header of the resource folder, read whole first (mode 0644).
bool export_open_with_header(const char *name, const char *header);
void pgdxf_command(const char *word, const char *second, int count);
void pfdxf_command(const char *word, const char *second, int count);

// The control-vertex grid of the spline exports (spline_export.cpp):
// u points per ring, v rings, point a of ring r at r * u + a.
struct ControlVertexBuffer {
    Vector *points = nullptr;
    Vector *normals = nullptr;
    int u = 0, v = 0;
    int write_index = 0;
    // 0 for the knot's closed tube grid, 1 for a grid another tool filled.
    int cv_grid_external = 0;
};
extern ControlVertexBuffer control_vertex_buffer;
void nurbs_alloc_cvs();
int nurbs_alloc_cv_grid(int u, int v, Vector **out, FILE *stream);
void dxf_write_cv_mesh();
void sdl_write_patch_header(const char *patch, const char *shader);
void sdl_write_patch_cvs(const char *patch);
// The sixteen Bezier points of grid cell (a, r), row by row.
void bezier_cell_points(int a, int r, Vector P[16]);

// Paths (path_export.cpp); kind "dxf" (`pdxf`) or "raw" (`kpath`).
void pdxf_command(const char *kind, const char *file, const char *word2, int number2, const char *word3,
                  int number3, int count);

// Vertex lists (vertex_list.cpp).
extern double vertex_fraction;

// The twelve unit directions of the bead icosahedron (jvx_export.cpp).
const double (*bead_icosahedron_directions())[3];

// The commands.
int twfix_action(CommandArgs &args);
int wqed_action(CommandArgs &args);
int stlout_action(CommandArgs &args);
int objout_action(CommandArgs &args);
int jvxout_action(CommandArgs &args);
int pgdxf_action(CommandArgs &args);
int pfdxf_action(CommandArgs &args);
int sdl_action(CommandArgs &args);
int dxf_action(CommandArgs &args);
int povray_action(CommandArgs &args);
int pdxf_action(CommandArgs &args);
int kpath_action(CommandArgs &args);
int psdl_action(CommandArgs &args);
int bssdl_action(CommandArgs &args);
int vertex_action(CommandArgs &args);
int profile_action(CommandArgs &args);

// ---------------------------------------------------------------------------
// Colouring and broken-surface drawing modes (colouring_modes.cpp)
// ---------------------------------------------------------------------------
//
// The begin_quads and end_quads routines of the screen modes; each reads
// the quad in hand and par-Npoly, sets a colour or material and hands the
// quad to the plain GL column.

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
// The SE colour of a surface point p with unit normal n (red, green, blue).
void se_corner_colour(const Vector &p, const Vector &n, double rgb[3]);

// ---------------------------------------------------------------------------
// Voxel fields (voxels.cpp) and MRC volume files (mrc_files.cpp)
// ---------------------------------------------------------------------------

// Stamps every edge into the cube of edge N (x fastest, then y, then z):
// S samples per edge, each the cell round(scaled position) + N div 2 kept
// two cells from every face, its cube of half-size r set to value.
void voxel_fill_tubes(unsigned char *cube, int N, int samples, int r, int value, double scale);
// Slice 0 becomes the projection along z: round(sum of the column's signed
// bytes * factor / N), clamped to 0..255.
void voxel_project(unsigned char *cube, int N, double factor);
double ovoxel_command(int N, double scale, const char *option, int count);

// The MRC header record shared by the reader and the writer.
struct MrcHeader {
    int32_t nx = 0, ny = 0, nz = 0, mode = 0;
    int32_t nxstart = 0, nystart = 0, nzstart = 0;
    int32_t mx = 0, my = 0, mz = 0;
    float xlen = 0, ylen = 0, zlen = 0;
    float alpha = 90, beta = 90, gamma = 90;
    int32_t mapc = 1, mapr = 2, maps = 3;
    float amin = 0, amax = 0, amean = 0;
    int16_t ispg = 0, nsymbt = 0;
    int32_t next = 0;
    int16_t creatid = 108;
    unsigned char extra1[30] = {};
    int16_t nint = 0, nreal = 0;
    unsigned char extra2[28] = {};
    int16_t idtype = 0, lens = 0, nd1 = 0, nd2 = 0, vd1 = 0, vd2 = 0;
    float tiltangles[6] = {};
    float xorg = 0, yorg = 0, zorg = 0;
    char cmap[4] = {'M', 'A', 'P', ' '};
    char stamp[4] = {};
    float rms = 0;
    int32_t nlabl = 10;
    char labels[10][80] = {};
};
extern MrcHeader mrc_header;
extern int mrc_size, mrc_max;
extern double mrc_smult;
// `mrcout`: the options -size, -max and -smult (with the second word's
// value), or the file to write (.pgm: the projection; else MRC).
void mrcout_command(const char *word, int count, int value, double real_value);
// Reads an MRC file, prints its header and statistics and writes its
// middle z-section as "section.pgm"; 1 when the voxels were read.
int read_mrc_file(const char *name, int *nx, int *ny, int *nz);

// ---------------------------------------------------------------------------
// Level maps (level_map.cpp), .anim files (anim_export.cpp), `ascii`
// ---------------------------------------------------------------------------

extern double map_scale, slab_aspect;
void qmoption_command(const char *option, const char *value, int count, double real_value);
void qmapout_command(const char *mode, const char *file, int count);
// The knot drawing's hooks: the slab preview (mode letter q) and the
// slope probe (letter u), both in the level-map material.
void qmap_draw_brushes();
void qmap_slope_probe();
// `reset`: the level-map export options back to their defaults.
void qmap_reset_options();
void anout_command(const char *word, int count);
void write_anim_stick(int bead, int component);
void ascii_command(int first, int second, int count);

int voxel_action(CommandArgs &args);
int ovoxel_action(CommandArgs &args);
int mrcout_action(CommandArgs &args);
int qmoption_action(CommandArgs &args);
int qmapout_action(CommandArgs &args);
int anout_action(CommandArgs &args);
int ascii_action(CommandArgs &args);

// ---------------------------------------------------------------------------
// Optik and raw quad writers (file_emitters.cpp)
// ---------------------------------------------------------------------------
//
// The slots of the file modes "optik" (each quad as two patch triangles,
// one text line each) and "raw" (each quad's corners and normals in
// binary), writing to export_stream.

void optik_normal(const double *n);
void optik_vertex(const double *p);
void optik_begin_quad();
void optik_end_quad();
void raw_write_quad();


