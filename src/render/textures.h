// Enable, scissor and textures: GL capabilities of the view window, the
// scissor box, and the 2-D texture on the knot's tubes (a checkerboard, a
// snapshot of the view window, or an image file).  The knot drawing pass
// enables GL_TEXTURE_2D around the knot while `texture_enabled` is set;
// the per-component repeat counts become the tubes' texture steps there.
//
// The image waiting for upload lives from its making to `bind_texture`,
// which frees it; the GL texture `texture_id` until the next upload.
#pragma once

#include "common/common.h"

extern unsigned char *texture_pixels;  // RGB, or RGBA with texture_has_alpha; bottom row first
extern int texture_width, texture_height;
extern int texture_has_alpha;
extern unsigned texture_id;
extern int texture_enabled;
extern int texture_save_ppm;
extern double texture_alpha;
// Texture-coordinate modes.
enum TextureMode { TEXTURE_NORMAL = 2, TEXTURE_OBJECT = 4, TEXTURE_EYE = 8, TEXTURE_ENVIRONMENT = 16 };
extern int texture_mode;
// The GL_TEXTURE_ENV_MODE value (GL_DECAL, GL_MODULATE, GL_BLEND, GL_REPLACE).
extern float texture_app_mode;
extern int texture_u_repeat, texture_v_repeat;

// A new GL texture of unsigned-byte pixels in the GL format, mipmapped,
// clamped, left bound to GL_TEXTURE_2D.
unsigned make_texture(const unsigned char *pixels, int width, int height, unsigned format);
unsigned make_rgb_texture(const unsigned char *rgb, int width, int height);

// GL capability of `enable`/`disable`.
enum GlCapability { CAP_DITHERING, CAP_NORMALIZE, CAP_BLENDING, CAP_LIGHTING };
void set_gl_capability(GlCapability capability, int on);

// The scissor box of `scissor X Y [W [H]]` (count numbers) in a window
// of the given size.
struct ScissorBox {
    int x, y, w, h;
};
ScissorBox scissor_box(int count, int x, int y, int w, int h, int window_width, int window_height);
// Restricts drawing to the box of the typed numbers; fewer than two turn
// the scissor test off.
void set_scissor(int count, int x, int y, int w, int h);

// A W by H checkerboard of 8-pixel squares, black at the corner, in
// texture_pixels; false (after a complaint) for a side outside 1..8192.
bool make_checkerboard(int width, int height);
// The view window's front buffer into texture_pixels; false on failure.
bool grab_view_texture();
// Reads an image file into texture_pixels by its ending (.pix, .pam, else
// PPM with ".ppm" added when missing); false when nothing was read.
bool load_texture_file(const char *name);
// Uploads texture_pixels (when present) and frees them, redisplays the
// view and marks it dirty.
void texture_upload_step();
void bind_texture();
void apply_texture_mode();
void set_texture_mode(TextureMode mode);
void set_texture_app_mode(float gl_mode);
// Per-component repeats: u -1 is nsegments, v -1 is bead_count x ncurve;
// u 0 gives 4, v 0 the tube's length over its circumference times u.
void set_texture_repeats(int u, int v);
void set_texture_enabled(int on);
// Frees the image, environment mapping, modulate, texturing off.
void reset_texture();
void toggle_texture_save_ppm();

int enable_action(CommandArgs &args);
int disable_action(CommandArgs &args);
int scissor_action(CommandArgs &args);
int texture_action(CommandArgs &args);

// ---------------------------------------------------------------------------
// The texture transform (texture_transform.cpp)
// ---------------------------------------------------------------------------

// The transform's nine values: x, y, z translation; rotations about x, y,
// z in degrees; x, y, z scales (panel 6's sliders drive them).
extern double texture_transform[9];
// The matrix they make (column-major, as GL takes it), and whether the
// tubes are drawn with it (set by the first change).
extern double texture_matrix[16];
extern int texture_transformed;
// The matrix of nine values: translation, then the rotations about x, y
// and z, then the scales.
void build_texture_matrix(const double values[9], double m[16]);
// Selects the transformed texture coordinates and rebuilds the texture
// matrix from the nine values; redraws the view.
void texture_transform_changed();
// Around the knot's tubes: GL's texture matrix becomes the transform
// (transformed 1) or the identity again (0); nothing before the first
// change or without graphics.
void load_texture_matrix(int transformed);
