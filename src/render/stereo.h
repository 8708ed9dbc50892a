// Stereo and anaglyph: the view drawn for two eyes.
//
// Three ways: red/cyan anaglyph (both eyes in one picture, kept apart by
// GL colour masks), quad-buffered stereo (the left and right back buffers
// of a stereo window, start option -stereo) and side by side (the left eye
// in the left half of the view window, the right eye in the right half,
// start option -sstereo).  All three share one viewer: a physical screen of
// the window's size at 92 pixels per inch, the eyes 68 cm in front of its
// centre and a fixed distance apart, and for each eye an off-axis frustum
// through the screen's corners.
//
// Lengths are world units (the knot's units), STEREO_CM_TO_WORLD of them
// to the centimetre.  Eye 0 is the left eye, eye 1 the right: with the
// start camera the right vector is +x, eye 0 sits at minus half the
// separation and eye 1 at plus half.
//
// Types
//   StereoCamera     the point between the eyes, the unit view direction
//                    and the unit up vector
//   StereoGeometry   the screen's corners seen from that point, the clip
//                    planes and the separation, for one window size
#pragma once

#include <cstdint>

#include "common/common.h"
#include "model/vector.h"

constexpr double STEREO_CM_TO_WORLD = 0.40609137;
constexpr double STEREO_PIXELS_PER_INCH = 92.0;
constexpr double STEREO_VIEWER_DISTANCE_CM = 68.0;
constexpr double STEREO_FAR = 1022.0;
// near = STEREO_NEAR_FRACTION times the eye point's distance from the screen.
constexpr double STEREO_NEAR_FRACTION = 0.2;

struct StereoCamera {
    Vector eye;
    Vector direction;
    Vector up;
};

struct StereoGeometry {
    Vector top_right;    // the screen's corners as vectors from the eye point
    Vector bottom_left;
    double near_plane, far_plane;
    Vector half_separation;  // (separation / 2, 0, 0)
    double separation;
    uint8_t matrices_saved;  // the eye matrices kept for picking since the last setup
};

// 1 while anaglyph stereo is on (`anaglyph on` to `anaglyph off`).
extern int anaglyph_on;
// The saturation factor of hsv_to_rgb while anaglyph is on.
extern double anaglyph_saturation;
// The grey levels of the left eye's tube material (L) and of the right
// eye's (R) and the cylinders, while anaglyph is on.
extern double anaglyph_left_grey;
extern double anaglyph_right_grey;
// The colour-mask values red, green, blue of eye 0, then of eye 1.
extern uint8_t anaglyph_masks[6];
// Kept and reported by `anaglyph z`; nothing else uses them.
extern double anaglyph_znear, anaglyph_zscreen, anaglyph_zfar;
// The value last given to `anaglyph eye`, in centimetres.
extern double anaglyph_eye_spacing;
// The `saturation` setting as it was when anaglyph was switched on.
extern double saved_saturation;
// The distance between the eyes in centimetres.
extern double stereo_eye_separation;
// 1: each eye is drawn through its own camera; 0 (`anaglyph old`): both
// passes draw with the projection and modelview as they are.
extern int stereo_new_method;
extern StereoCamera stereo_camera;
extern StereoGeometry stereo_geometry;

// Recomputes the geometry and resets the camera for a view window of w by
// h pixels (in side-by-side stereo, for half that width).
void stereo_setup(int w, int h);
// Stores the separation (cm) and sets the geometry up again for the
// current window's size.
void set_stereo_eye_separation(double separation);
// The camera takes the eye point; direction and up are normalised (each
// kept as it was when the one given has length 0).
void stereo_set_camera(const Vector *eye, const Vector *direction, const Vector *up);
// Loads eye 0's or eye 1's projection and modelview (into GL when it
// runs) and sets projection_params to its frustum.  After each setup the
// first frame leaves eye 1's matrices in the projection cache and
// lookat_matrix for picking.
void stereo_eye_view(int eye);

// The frame drawers that replace the view display while a stereo mode is
// on: anaglyph and quad-buffered, and side by side.
void display_stereo();
void display_sidebyside();

// `anaglyph on`: with greys_given the two grey levels are set first.  The
// `saturation` setting is saved (unless anaglyph is on already, so that a
// second `on` keeps the first one's) and set to 0; the materials turn grey
// and the filters to wear are named.
void anaglyph_switch_on(bool greys_given, double left_grey, double right_grey);
// `anaglyph off`: the saved saturation back, the materials in colour.
void anaglyph_switch_off();
// Each value above 0 replaces znear, zscreen and zfar; all three printed.
void anaglyph_set_z(double znear, double zscreen, double zfar);
// `anaglyph eye`: sets the eye spacing (cm) and the geometry again, or
// only prints it.
void anaglyph_set_eye_spacing(double spacing);
void anaglyph_print_eye_spacing();
// `anaglyph left` and `right`: that eye's camera.
void anaglyph_show_eye(int eye);
// `anaglyph new` (1) and `old` (0).
void anaglyph_set_method(int new_method);
// `anaglyph sat`: with a value it is set; the value in force is printed.
void anaglyph_set_saturation(double saturation);
void anaglyph_print_saturation();
// The filters of a word such as r.gb: the six mask values, as anaglyph_masks.
void anaglyph_set_filters(const uint8_t masks[6]);
// Prints the stereo camera (`aa`).
void stereo_camera_print();

int anaglyph_action(CommandArgs &args);
int aa_action(CommandArgs &args);
