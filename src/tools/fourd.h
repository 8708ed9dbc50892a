// Four-dimensional knots: the link placed in 4-D space (x, y, z, 0), turned
// by three plane rotations and projected back to 3-D; the suspension and
// the spun surface built from it; their drawing, files, exports, movies
// and the polytopes of the 4-D scene.
//
// Conventions
//   Axes are numbered 0 x, 1 y, 2 z, 3 w; a rotation plane holds its two
//   axes as masks 1 << (3 - axis) (x 8, y 4, z 2, w 1).  Angles are kept
//   in radians in [0, 2 pi), with degree copies for the panel's sliders.
//   R = M2 M1 M0 (plane 0 turns first); matrices are column-major, element
//   (row r, column c) at 4 c + r, as GL keeps them.
//
//   A spun surface is a list of SpinSegment4d quads; record s N + k is spin
//   step k (0 .. N-1, N = `4dss`) of arc segment s:
//
//        P3 ---- P2        P0 = arc point a at angle k 2pi/N
//        |        |        P1 = next arc point b at k 2pi/N
//        P0 ---- P1        P2 = b at (k+1) 2pi/N, P3 = a at (k+1) 2pi/N
//
//   so record index over count runs from pole to pole (the latitude).
//
// Modules
//   fourd.cpp          state, rotation, projections, suspension, `spin`,
//                      `suspend`, `4dplane`, `4dto3d`, `4dcurve`
//   fourd_spin.cpp     spin plane, spun surface, `splane`, `spactivate`,
//                      `spslice`, `tscheck`
//   fourd_drawing.cpp  the 4-D scene of the knot drawing and `4doptions`
//   fourd_polytope.cpp the polytope files ("%dcell.ascii")
//   fourd_files.cpp    spin-segment files (.4ds): `ssave`, `sload`
//   fourd_export.cpp   `spdxf`, `spsdl`, `spface`, the style-102 page and
//                      the old PostScript method's slots
//   fourd_movie.cpp    `asmsetup`, `asmovie`, `smovie`, the 4D page's
//                      callbacks
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "common/values.h"
#include "model/vector.h"

// ---------------------------------------------------------------------------
// The 4-D model (fourd.cpp)
// ---------------------------------------------------------------------------

struct Point4d {
    double x, y, z, w;
};

// One record per bead of the suspension.
struct Segment4d {
    Vector A, B;     // images of the bead and of the next bead
    Vector U, V;     // unit normals of (A, B, top pole) and (B, A, bottom pole)
    Vector minus_U, minus_V;
};

// The 4-D to 3-D projection modes.
constexpr int FOURD_ORTHOGRAPHIC = 1;
constexpr int FOURD_PERSPECTIVE = 2;
constexpr int FOURD_HOPF = 4;
constexpr int FOURD_TEST = 8;

// What `fourd_shown` holds.
constexpr int FOURD_SUSPENSION = 1;
constexpr int FOURD_SPUN = 2;

extern double rotation_angles_4d[3];
extern double rotation_degrees_4d[3];
extern double rotation_rates_4d[3];
extern int rotation_planes_4d[3][2];
extern double rotation_matrix_4d[16];
extern int projection_mode_4d;
extern int fourd_shown;
extern int suspension_ready, spun_surface_ready;
extern std::vector<Segment4d> suspension_segments;
// Bead count the records were sized for (-1 before the first build).
extern int remembered_bead_count;
extern Vector suspension_poles[2];
extern Vector axis_tips_4d[4];

// The `4dcurve` value-to-hue map.
struct HueMap4d {
    int on;
    double lo, hi, hue_lo, hue_hi, slope;
};
extern HueMap4d hue_map_4d;
double hue_map_value(double v);

using Projection4d = void (*)(Vector *out, Point4d p);
using ProjectionDepth4d = void (*)(Vector *out, double *depth, Point4d p);
extern Projection4d projection_4d_function;
extern ProjectionDepth4d projection_4d_depth_function;

void make_rotation_plane_matrix(double *M, int mask_a, int mask_b, double angle);
// The three plane matrices and R from the current angles and planes.
void build_rotation_4d();
// Re-installs the projection when the chosen mode differs from the one
// installed (the panel writes projection_mode_4d directly).
void refresh_projection_4d();
void project_4d_point(Vector *out, Point4d p);
// n points through projection_4d_depth_function, in one call (the
// reprojection of a spun surface).
void project_4d_corners(const Point4d *in, Vector *out, double *depth, int n);

// `4dto3d`: with nargs > 0 the word chooses the mode by name (a word that
// names none keeps `mode`); the functions are installed and reported.
void fourd_to_3d_command(int mode, const char *word, int nargs);
// `4dplane` PLANE J K (count = the argument count); always reports.
void fourd_plane_command(int count, int plane, int j, int k);
// `4dcurve` V1 V2 H1 H2 with the argument count.
void fourd_curve_command(int count, double v1, double v2, double h1, double h2);
// `spin` and `suspend`.
void spin_command(const char *name, CommandArgs &args);
// The records of the suspension of the current link under R (no GL).
int build_suspension_records();
void make_suspension();
// Start-up and `reset`: planes, projection, labels, display letters and
// the movie toggle back to their start values.
void fourd_reset();

// ---------------------------------------------------------------------------
// Spun surfaces (fourd_spin.cpp)
// ---------------------------------------------------------------------------

struct SpinSegment4d {
    Point4d corners[4];
    Vector images[4];
    Vector normal, back_normal;
    uint32_t colour;
    uint8_t visible;   // 0 hidden, 1 shown, other values path codes
};

extern std::vector<SpinSegment4d> spin_segments;
extern int spin_segment_count;
extern int spin_segment_capacity;
extern Vector spin_plane_origin, spin_plane_e1, spin_plane_e2, spin_plane_e3;
extern int spin_plane_beads[2];
extern int spin_arc[2];
extern int surface_from_file;
extern int force_respin;
extern int fourd_colour_style;
// Bit of special_mode for the spin plane display.
constexpr int SPECIAL_SPIN_PLANE = 0x20000;

// Derives fourd_colour_style from `4dsm` and `4dscm`.
void derive_fourd_colour_style();
void position_spin_plane();
int make_spun_surface();
void reproject_spun_surface();
// Ensures records for count quads (keeping them when there is room);
// false when memory cannot be had.
bool reserve_spin_segments(int count);
// `splane` with its argument count, bead numbers and angle.
void splane_command(int count, int b1, int b2, double angle);
void spactivate_command(int count, double lat1, double lat2, int on, int quiet);
void spslice_command(int pole, int slice, int gap);
// Latitude band of the panel: centre and half-width in degrees.
void apply_latitude_band(double centre, double half_width);
void tscheck_command(int count, double seconds);
// The twist frame from beads tsba and tsbb, and one twisted point (both in
// plane coordinates).
bool set_up_twist_frame();
Vector twist_point(const Vector &src, double angle);

// ---------------------------------------------------------------------------
// Drawing and `4doptions` (fourd_drawing.cpp)
// ---------------------------------------------------------------------------

constexpr int FOURD_SHOW_SURFACE = 1;   // s
constexpr int FOURD_SHOW_BOX = 2;       // c
constexpr int FOURD_SHOW_AXES = 4;      // a
constexpr int FOURD_SHOW_POLYTOPE = 8;  // p

extern int fourd_display_mode;
extern int polytope_choice;
extern std::string axis_labels_4d[4];
extern int axis_label_font;
// Called by the knot drawing in 4-D mode.
void draw_4d_scene();
void draw_suspension();
void draw_spun_surface();
void draw_4d_edge(Point4d a, Point4d b);
// The display letters (with an optional '+' or '~' prefix); number_word is
// the polytope choice when given (count = words after the option).
void set_fourd_display_mode(const char *letters, const char *number_word, int count);
void fourd_set_axis_labels(const char *x, const char *y, const char *z, const char *w);

// ---------------------------------------------------------------------------
// Polytopes (fourd_polytope.cpp)
// ---------------------------------------------------------------------------

constexpr int POLYTOPE_CHOICES = 8;
extern const int polytope_cells[POLYTOPE_CHOICES];
struct Polytope4d {
    std::vector<Point4d> vertices;
    std::vector<int> edges;   // pairs a, b
    int held = -1;            // the choice held (-1 none)
    bool loaded = false;
};
extern Polytope4d polytope;
// Reads a polytope file's text into the record; false (after complaints)
// when the counts cannot be held by the text, and the record is untouched.
bool read_polytope_text(const char *text, size_t size, Polytope4d &into, int cells);
void ncell_read_and_draw(int choice);

// ---------------------------------------------------------------------------
// Spin-segment files (fourd_files.cpp)
// ---------------------------------------------------------------------------

// Magic, count and record sizes of a .4ds file.
constexpr int SPIN_FILE_HEADER = 8;
constexpr int SPIN_FILE_RECORD = 64;
// Parses a .4ds image: 0 good; 1 bad magic; 2 a count the data does not
// hold.  The corners go to out (count records).
int parse_spin_file(const unsigned char *data, size_t size, std::vector<Point4d> &corners);
void ssave_command(int count, const char *word);
void sload_command(int count, const char *word);

// ---------------------------------------------------------------------------
// Exports (fourd_export.cpp)
// ---------------------------------------------------------------------------

void spdxf_command(int count, const char *name, int option);
int spsdl_command(char *name, char *patch, char *shader, int count);
void spface_command(int count, const char *name);
// Style 102: the edge file is opened before the pass, each drawn record adds
// two edge lines, and the page is written after it.
bool spun_ps_begin();
void spun_ps_add_record(const SpinSegment4d &r);
void spun_ps_finish();
// Sorts the edge lines of the style-102 page by their first number (C
// locale) and writes fields 2 to 5 and P; returns the text.
std::string sort_spun_edge_lines(const std::string &lines);
// The old PostScript method's slots.
void write_spun_surface_ps_old();
void spin_plane_for_postscript(Vector *origin, Vector *e1, Vector *e2);

// ---------------------------------------------------------------------------
// Movies and the 4D page's callbacks (fourd_movie.cpp)
// ---------------------------------------------------------------------------

struct MovieSettings {
    int renderer = 1;   // 0 renderer, 1 raytracer
    std::string shader, patch, sdl;
};
extern MovieSettings movie_settings;
extern int fourd_movie_toggle;
extern int fourd_update_hold;
extern double latitude_band[2];
void asmsetup_command(int count, const char *option, const char *value);
void asmovie_command(int frames, double a, double b, double c);
// Splits the text of an SDL scene around the block of the patch: the part
// before its "patch NAME" line and the part after its ");" line.
void split_sdl_text(const std::string &scene, const char *patch, std::string &head, std::string &tail);
// True when the name may be a scene, patch or shader name.
bool movie_name_allowed(const char *name);
void spin_theta_callback();
void fourd_update_callback();
void spin_movie_callback();
// The 4D page's leave hook: stops the movie (saying so) and notes a spin
// plane still shown.
void leave_fourd_panel(uint32_t panel, uint32_t sub);
void latitude_band_callback();
// The shared button callback's ids 10 (spin), 11 (movie) and 12 (reset;
// repeated when the click before was 12 as well).
void fourd_panel_button(int id, int repeated);
// The 4D page of the control panel (fourd_page.cpp): its widgets, built at
// the first entry.
void build_4d_panel();

// ---------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------

int spin_action(CommandArgs &args);
int suspend_action(CommandArgs &args);
int fourd_plane_action(CommandArgs &args);
int fourd_to_3d_action(CommandArgs &args);
int fourd_curve_action(CommandArgs &args);
int fourd_options_action(CommandArgs &args);
int splane_action(CommandArgs &args);
int spactivate_action(CommandArgs &args);
int spslice_action(CommandArgs &args);
int tscheck_action(CommandArgs &args);
int ssave_action(CommandArgs &args);
int sload_action(CommandArgs &args);
int spdxf_action(CommandArgs &args);
int spsdl_action(CommandArgs &args);
int spface_action(CommandArgs &args);
int asmsetup_action(CommandArgs &args);
int asmovie_action(CommandArgs &args);
int smovie_action(CommandArgs &args);
