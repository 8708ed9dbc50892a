// The knot drawing pass and the services around it.
//
// `draw_knot` walks the component table and the bead arrays and, for every
// style bit of `knot_drawing_mode`, draws: smooth tubes, cylinders and
// mitred cylinders through the drawing-function table (so that exports see
// the same quads), beads and markers through GL.  It must be called with
// the view window current and the model-view matrix set up; it clears
// `dirty` and `locdirty` at its end.
#pragma once

#include <cstdint>

#include "model/drawing_state.h"
#include "model/vector.h"

// The drawing mode's bits and `knot_drawing_mode`, the per-component
// switches and the view rotation are in model/drawing_state.h.

// ---------------------------------------------------------------------------
// Pass state
// ---------------------------------------------------------------------------

extern int drawn_component;
extern int drawn_bead;
// Hue range of the spectrum modes: 360 on a closed tube, the `ochmax`
// value (open_tube_hue_range) on an open one.
extern double tube_hue_range;
extern double open_tube_hue_range;
// u and v texture steps per quad of the component being tubed.
extern double tube_texture_steps[2];
// `cyl-rad` after the smooth-tube pass and after the cylinder pass.
extern double last_drawn_radii[2];
extern double draw_start_time;
// The range of components of the smooth-tube pass.
extern int first_drawn_component;
extern int last_drawn_component;
extern int spun_surface_loaded;

// ---------------------------------------------------------------------------
// The pass and the scene choice
// ---------------------------------------------------------------------------

void draw_knot();
// Recolours every component from `hstart`, `hincr`, `saturation` and
// `value` when the drawing shows automatic hues.
void recolour_if_automatic();

using SceneFunction = void (*)();
extern SceneFunction scene_draw_function;
extern SceneFunction display_function;
// 0 normal, 1 glowing, 2 symmetric copies, 3 per-component styles,
// 4 flattened.
extern int dfunc_mode;
extern int symmetry_copies;
extern int symmetry_mirror;
extern int glow_exposures;

void install_display_function();
// The view window's GLUT display callback: display_function, or the own
// display of an interaction mode (the tangle calculator, a zoo, the
// Celtic designer, the equation box, the reaction-path tree).  Setting it
// registers it with GLUT when the window exists.
void set_view_display_callback(SceneFunction display);
// Draws the view window now as its display callback does, so that a
// capture shows what the window shows.
void display_view_as_shown();
// The scene choices of `dfunc`; each makes the view window current and
// registers the display callback.
void dfunc_normal();
// Glowing: the exposure count clamped to 2 .. 222, a black background,
// and the GL options that the glow needs.
void dfunc_glowing(int exposures);
// Symmetric copies: copies 1 .. 108; mirror 0 none, 1 in x, 2 in x and z.
void dfunc_symmetry(int copies, int mirror);
void dfunc_flatten();
// Every component in its own draw style.
void dfunc_styles();
// The copy count that `dfunc symmetry` accepts.
constexpr int MAX_SYMMETRY_COPIES = 108;
void draw_symmetric_copies();
void draw_flattened();

// Compares the drawing parameters with those last seen; returns `dirty`.
int check_for_dirt();

// ---------------------------------------------------------------------------
// Buffers, parameters and view scaling
// ---------------------------------------------------------------------------

void parsave_command(int which);

// GL buffer bits cleared before each view drawing.
constexpr int CLEAR_COLOUR_BIT = 0x4000;
constexpr int CLEAR_DEPTH_BIT = 0x100;
extern int clear_mask;
extern int trackball_clears;
extern int double_buffered;
// The buffers cleared before each view drawing, without graphics nothing.
// "Clearing these buffers: " and the buffers.
void clrfun_report();
// The outcome of reading `clrfun` letters: the flags as far as they were
// read, and how the reading ended: at the end of the letters (the mask
// follows the flags), at A (colour and depth are cleared at once, the mask
// stays), or at a letter that means nothing (the mask stays).
enum ClearLettersEnd { CLEAR_LETTERS_DONE, CLEAR_LETTERS_NOW, CLEAR_LETTERS_BAD };
struct ClearLetters {
    bool colour, depth, trackball;
    ClearLettersEnd end;
};
void clrfun_letters(const ClearLetters &letters);
// 0 colour and depth, 1 depth only, 2 colour only, 3 nothing; any other
// number rebuilds the mask from the flags as they stand.
void clrfun_preset(int preset);
void dbuffer_command(int on);

extern double nonprop_scale[3];
void nonprop_set(double x, double y, double z);
// "Current non-proportional scaling: (x, y, z)."
void nonprop_report();

// Scales the link about its centroid to the given largest radius.
void fit_knot_radius(double size);
// Moves every bead off the origin to distance r (not 0); `fitto sphere`
// takes FIT_SPHERE_RADIUS when no radius is given.
constexpr double FIT_SPHERE_RADIUS = 3.0;
void fit_knot_to_sphere(double r);

// glClearColor from a packed colour; the second only when it changed.
void set_clear_colour(int packed);
void set_background_colour(int packed);

// ---------------------------------------------------------------------------
// Icosahedron walk
// ---------------------------------------------------------------------------

using TriangleCallback = void (*)(const Vector *a, const Vector *b, const Vector *c);
// Hands every spherical triangle of the icosahedron subdivided depth times
// to the callback; false after the timeout.
bool icosphere_walk(int depth, TriangleCallback callback);
bool icosphere_walk_timed(double *out, int depth, TriangleCallback callback, double timeout);
// The triangles as GL vertices (and normals), and to the sphere file.
void icosphere_print(int depth, int with_normals);
