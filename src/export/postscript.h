// The PostScript export's own state, shared by its files (internal to
// export/; other folders call the entries declared in export.h).
//
//   postscript.cpp          `psout`: writer choice, the two passes, the
//                           depth sort, the crossing search, the file
//   postscript_header.cpp   EPS comments, record comments, the psmode
//                           prologues, the psmode-30 texture
//   postscript_options.cpp  `psoption`, page sizes, clip paths, background,
//                           tangle holders
//   postscript_fragments.cpp  the quad writer and the curve pieces
//   postscript_data.cpp     the data lines, images and `pspattern`
//   postscript_old.cpp      the scratch-file method
//   balls_and_sticks.cpp    the balls-and-sticks picture
//
// Coordinates: a world point p projects to (u, v, d) = (X.p, Y.p, Z.p) with
// the view frame of the export; d grows towards the viewer.  Page points
// are x = pcx + (u - cx) s, y = pcy + (v - cy) s.  Fragments sort by their
// key ascending, so the farthest is written (painted) first:
//
//   key = 400 d + 400      geometry, depth markers (d = -10 .. 10)
//   key = 400 psxpos + 400 crossing lines
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "model/vector.h"

// Kinds below 0 (0 and above are component numbers).
constexpr int PS_KIND_MARKER = -1;
constexpr int PS_KIND_CROSSING = -2;
constexpr int PS_KIND_SPIN = -3;
constexpr int PS_KIND_CLUSTER = -4;

// Balls-and-sticks elements.
constexpr int PS_ELEMENT_FIRST_PIECE = 0;
constexpr int PS_ELEMENT_PIECE = 1;
constexpr int PS_ELEMENT_BEAD = 2;

// The depth markers: z from -10 to 10.
constexpr int PS_MARKER_COUNT = 21;

struct PsFragment {
    double key;
    double x0, y0, x1, y1, x2, y2, x3, y3;
    double shade0, shade1, shade2, shade3;
    float hue;
    int polygon;
    int element;
    int kind;
};

// The fragment array of one export.  Null array: the producers write text
// lines to ps_export_stream instead (old method).
struct PsFragments {
    PsFragment *array = nullptr;
    int count = 0;
    int capacity = 0;
    int pass = 0;  // 0 extent pass, 1 data pass
    double xmin = 100000, xmax = -100000, ymin = 100000, ymax = -100000;
};
extern PsFragments ps_fragments;

struct PsTransform {
    Vector X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1};
    double cx = 0, cy = 0, s = 1, pcx = 0, pcy = 0;
    double xr = 0, yr = 0, r = 0;
    double llx = 0, lly = 0, urx = 0, ury = 0;
    int quad_counter = 0;
};
extern PsTransform ps_transform;

// The stream the old method's producers write to.
extern FILE *ps_export_stream;
// 1 for psmode 40, 41, 44, 45; 2 for 42, 43.
extern int ps_curve_kind;
// The hue of psmode 11, in degrees, kept between quads.
extern double ps_ring_angle;
// Calls of compare_fragments since the last reset.
extern int ps_comparisons;

// ---------------------------------------------------------------------------
// Options (postscript_options.cpp)
// ---------------------------------------------------------------------------

struct PsColour {
    double r, g, b;
};

struct PsClipPath {
    int type = 0;  // 0 off, 2 knot path, 3 circle
    double radius = 0;
    std::vector<std::vector<Vector>> paths;
    std::vector<PsColour> colours;  // frame only
    std::vector<double> widths;     // frame only
};
enum PsClipKind { PS_CLIP = 0, PS_FRAME = 1, PS_EOCLIP = 2 };

struct PsOptions {
    int bbox_mode = 0;
    int name_flag = 0;
    std::string format_word = "%.2f";
    std::string number_format = "%.2f %.2f ";
    std::string font = "/Helvetica";
    std::string extension = ".eps";
    std::string arrows;  // empty: none
    std::string xxx = "c fc bd";
    std::string texture = "psout.pgm";
    std::string phantom;  // empty: none
    std::string patch_name = "Patch";
    std::string page_name = "letter";
    double page_width = 612, page_height = 792;
    int square_llx = 36, square_lly = 126, square_urx = 576, square_ury = 666;
    int draw_flags = 1;
    PsColour fill{1, 0, 0}, eofill{0, 1, 0}, circle{0, 0, 0};
    double circle_factor = 1.02, circle_offset = 1.02;
    PsColour bbox{-1, 0, 0}, obbox{0, 0, 0};
    double bbox_width = 2.0;
    PsClipPath clips[3];
};
extern PsOptions ps_options;

// Draw flags of `psoption fancy draw`.
constexpr int PS_DRAW_KNOT = 1, PS_DRAW_FILL = 2, PS_DRAW_EOFILL = 4, PS_DRAW_CIRCLE = 8, PS_DRAW_BBOX = 16;

struct PsPageSize {
    std::string name, width_text, height_text;
    double width, height;
};
extern std::vector<PsPageSize> ps_page_sizes;

struct TholderStyles {
    int on = 0, fill = 0;
    std::vector<double> scales, widths, dashes;
    std::vector<PsColour> colours, fills;
};
extern TholderStyles tholder_styles;

// Formats one point with the number format (two reals).
std::string ps_point(double x, double y);
void fprint_point(FILE *f, double x, double y);
// Whether the word is one printf conversion of a real, shorter than 9
// characters: %[flags][width][.precision] and f, e, E, g or G.
bool ps_number_format_valid(const char *word);
// Reads the phantom text into the extent; 0 when it holds no four numbers.
int ps_read_phantom(double *xmin, double *ymin, double *xmax, double *ymax);

// ---------------------------------------------------------------------------
// Header (postscript_header.cpp)
// ---------------------------------------------------------------------------

// The text as the inside of a PostScript string: "\", "(" and ")" escaped.
std::string ps_escape(const char *text);
extern std::vector<unsigned char> ps_texture;
extern int ps_texture_width, ps_texture_height;
// 1 while psmode was switched from 100 + N to 100 by an idea export.
extern int ps_idea_saved;
extern int ps_idea_number;
// Puts psmode back to 100 + N after an idea export (any ending).
void ps_restore_idea_mode();

// ---------------------------------------------------------------------------
// Export steps shared by the writers (postscript.cpp)
// ---------------------------------------------------------------------------

// The view frame from view_rotation; single precision elements when asked.
void ps_view_frame(bool single_precision);
// Widens the running extent by a page point.
inline void ps_widen_extent(double x, double y)
{
    if (x < ps_fragments.xmin)
        ps_fragments.xmin = x;
    if (x > ps_fragments.xmax)
        ps_fragments.xmax = x;
    if (y < ps_fragments.ymin)
        ps_fragments.ymin = y;
    if (y > ps_fragments.ymax)
        ps_fragments.ymax = y;
}
// Page coordinates and depth of a world point.
void ps_project(const Vector &p, double *x, double *y, double *d);
// The bounding box by the bbox mode (other modes keep the previous one).
void ps_set_bbox();
// The name buffer gets the extension unless it ends with it (any case).
void ps_add_extension(char *name);
// Sorts the array in place by compare_fragments.
void ps_sort_fragments(PsFragment *array, int count);
// The crossing line shapes of the special kinds (both data writers).
void write_special_fragment(FILE *f, const PsFragment &fr);

// ---------------------------------------------------------------------------
// Producers (postscript_fragments.cpp) and data lines (postscript_data.cpp)
// ---------------------------------------------------------------------------

int collect_knot_segments(FILE *stream, int *counter, PsFragment *array);
void write_patch_fragments(FILE *f);
void write_curve_pieces(FILE *f, int count, const PsFragment *array);
// The old method's readers of its sorted scratch file.  The patch lines
// were written in written_psmode (11 and 30 add a field), which differs
// from sv::psmode when the header fell back from psmode 30 to 1.
void write_patch_data(FILE *f, FILE *text, int written_psmode);
void write_curve_data(FILE *f, FILE *text);
void write_grey_triangle_image(FILE *f, int m, int n, double a, double b, double c);
void write_pattern_triangle_image(FILE *f, int m, int n, double a, double b, double c);
void write_colour_triangle_image(FILE *f, int m, int n, double a, double b, double c, double hue);
void write_texture_image(FILE *f, int polygon, int m, int n);
// The byte of a real in 0..1: the low 8 bits of trunc(v 253).
unsigned char ps_image_byte(double v);
// One patch line of the psmode (corners, shades, component, hue, polygon).
void write_patch_line(FILE *f, const PsFragment &fr);

// The old method's depth markers (patch or curve line forms).
void write_depth_markers(FILE *f, int patch, int *counter, PsFragment *array);
int write_crossing_lines_old(FILE *f, int patch);
int write_spin_plane_lines(FILE *f, int patch);
int write_cluster_marks(FILE *f, int patch);

// Balls and sticks (balls_and_sticks.cpp).
void write_postscript_balls(char *name, int words, double value);
void make_ball_stick_fragments();
void make_stick_fragments(int a, int b);
// Halves the rod until each half is shorter than `pssdl`, at most
// PS_STICK_HALVINGS_MAX (8) times: 256 fragments at most.
void split_stick(int first, double length, const double *p, const double *q);
extern int ps_piece_counter;

// Old method (postscript_old.cpp).
void write_postscript_old(char *name, const char *option, const char *text, int words);
// The scratch lines ordered as `sort -n` orders them in the C locale.
void ps_sort_lines(std::vector<std::string> &lines);

// print_message of a formatted text.
void ps_message(const char *format, ...) __attribute__((format(printf, 1, 2)));
// The header and definitions (postscript_header.cpp).
void write_eps_comments(FILE *f, const char *title, int llx, int lly, int urx, int ury);
void write_postscript_header(const char *name, const char *option, const char *text, FILE *f, int llx, int lly,
                             int urx, int ury);
void write_ps_conversion(FILE *f);
int read_ps_texture();
// Counts or appends the crossings of the projected centre line.
int find_crossings(PsFragment *array, int *counter, const Vector &X, const Vector &Y, const Vector &Z);
int compare_fragments(const void *a, const void *b);
// The sections of postscript_options.cpp that psout writes.
void ps_write_clip_path(FILE *f, int kind);
void write_background(FILE *f);
void write_tholder_fills(FILE *f);
void write_tholder_rings(FILE *f);
void set_page_size(double width, double height);
double parse_dimension(const char *text);
void add_page_size(const char *name, const char *width_text, const char *height_text);
// The curve path's psmodes (40 to 60) and the patch path's.
inline bool ps_curve_path(int psmode) { return psmode >= 40 && psmode <= 60; }
// Opens an output file through the search path into out (*f is its
// stream); a file that cannot be finished is discarded whole, and
// ps_close_output puts a finished one in place (false after a complaint).
int ps_open_output(const char *name, OutputFile &out, FILE **f);
void ps_discard_output(OutputFile &out);
bool ps_close_output(OutputFile &out, const char *name);
