// Backdrop, background image and sky box.  The backdrop is a shaded quad
// over the whole viewport at the far end of the depth range, its four
// corner colours set by `drop'.  The background image is a texture read
// from an image file (or grabbed from the view window) by `3doptions
// bgimage', drawn as a quad in model space (the bgimage special) or behind
// everything in camera space.  The sky box is six face images about the
// eye, turning with the view and drawn behind everything while the skybox
// special is on.
#include "extras/extras.h"

#include <GL/gl.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include "common/common.h"
#include "common/settings_vars.h"
#include "extras/upcalls.h"
#include "model/colour.h"
#include "model/drawing_state.h"

// Keeps three kinds of scenery, each with its own global state that commands fill and draw
// functions read. Corner colours are set by drop_command, while draw_backdrop works out the corner
// positions again at each draw. bgimage_command changes the settings in bgimage and then loads
// pixels into its texture, whose quad is sized from the scale in force at that moment. load_skybox
// must have succeeded once before draw_skybox shows anything. The draw functions put back the GL
// matrices they change, and the textured ones save attributes around their work.
BackdropCorner backdrop_corners[4];

// Corners 0 and 1 form the bottom edge of the window and 2 and 3 the top, in the order
// draw_backdrop walks them. In anaglyph mode both colours are greys, so neither eye's filter
// favours one end of the shading.
void reset_backdrop_colours()
{
    const bool anaglyph = extras_upcalls.anaglyph_on && extras_upcalls.anaglyph_on();
    const uint32_t low = anaglyph ? 0xff555555u : 0xff884422u, high = anaglyph ? 0xff292929u : 0xff330033u;
    backdrop_corners[0].colour = backdrop_corners[1].colour = low;
    backdrop_corners[2].colour = backdrop_corners[3].colour = high;
}

void drop_command(const char *word, const char *colour_word, int n, double x, double y, double z)
{
    (void)n;
    if (word[0] && match_prefix(word, "all"))
        return;
    // The first letter chooses what to set and the second the corner, so cb is the colour of
    // corner 1. A one-letter word gives the terminating zero here, which the range test refuses.
    const char corner = word[0] ? word[1] : 0;
    if (corner < 'a' || corner > 'd') {
        complain("!Bad value for index.");
        return;
    }
    BackdropCorner &c = backdrop_corners[corner - 'a'];
    if (word[0] == 'p')
        c.position = {x, y, z};
    else if (word[0] == 'c') {
        int r = 0, g = 0, b = 0;
        double dr, dg, db;
        parse_colour_to_ints_and_doubles(colour_word, &r, &g, &b, &dr, &dg, &db);
        // In anaglyph mode the colour becomes the plain mean of its channels, so pure red (255, 0,
        // 0) turns into grey 85.
        if (extras_upcalls.anaglyph_on && extras_upcalls.anaglyph_on())
            r = g = b = (r + g + b) / 3;
        // Red goes in the lowest byte and alpha is always full. The colour (255, 128, 0) packs to
        // 0xff0080ff.
        c.colour = (uint32_t)(r & 255) | (uint32_t)(g & 255) << 8 | (uint32_t)(b & 255) << 16 | 0xff000000u;
    } else {
        complain("!Unknown option.");
        return;
    }
    sv::dirty = 1;
}

int drop_action(CommandArgs &args)
{
    // Missing words become empty strings, because drop_command looks at the first character
    // without a test. The numbers count from 0, so reals 1 to 3 are the three arguments after the
    // word.
    drop_command(args.nargs >= 1 ? args.words[1] : "", args.nargs >= 2 ? args.words[2] : "", args.nargs,
                 args.reals[1], args.reals[2], args.reals[3]);
    return 1;
}

void draw_backdrop()
{
    int viewport[4] = {0, 0, 0, 0};
    if (extras_upcalls.projection_viewport)
        extras_upcalls.projection_viewport(viewport);
    const int x0 = viewport[0], y0 = viewport[1], w = viewport[2], h = viewport[3];
    const double window[4][2] = {{(double)x0, (double)y0}, {(double)(x0 + w), (double)y0},
                                 {(double)(x0 + w), (double)(y0 + h)}, {(double)x0, (double)(y0 + h)}};
    for (int k = 0; k < 4; ++k) {
        // Window depth runs from 0 at the near plane to 1 at the far plane. 0.999 keeps the quad
        // behind nearly everything and still inside the clipping range.
        const double in[3] = {window[k][0], window[k][1], 0.999};
        double out[3] = {0, 0, 0};
        if (extras_upcalls.unproject_point_camera)
            extras_upcalls.unproject_point_camera(out, in);
        // Worked out from the viewport on each draw, so the quad keeps filling the window after a
        // resize.
        backdrop_corners[k].position = {out[0], out[1], out[2]};
    }
    // Smooth shading blends the four corner colours across the quad; flat shading would give it a
    // single colour.
    glShadeModel(GL_SMOOTH);
    glBegin(GL_POLYGON);
    for (const BackdropCorner &c : backdrop_corners) {
        glColor4ub((GLubyte)(c.colour & 255), (GLubyte)(c.colour >> 8 & 255), (GLubyte)(c.colour >> 16 & 255),
                   (GLubyte)(c.colour >> 24));
        glVertex3d(c.position.x, c.position.y, c.position.z);
    }
    glEnd();
    // The corner colours change the current GL colour, so cole is set for whatever is drawn next.
    if (extras_upcalls.set_packed_colour)
        extras_upcalls.set_packed_colour((int)threed.cole);
}


// ---------------------------------------------------------------------------
// The background image
// ---------------------------------------------------------------------------

BackgroundImage bgimage;
uint8_t bgimage_as_background = 0;
// Handed to the .pix and .ppm readers along with the transparent colour. It takes effect when an
// image is read, so changing it leaves a loaded texture as it is.
uint8_t background_image_alpha = 0;

namespace {

constexpr double bgimage_depth_offset = -6.0;

// The format must hold exactly one conversion, and that for a double.
void print_bgimage_line(const char *format, double value)
{
    snprintf(message_buffer, sizeof message_buffer, format, value);
    print_message(message_buffer);
}

bool ends_with(const std::string &name, const char *ending, bool any_case)
{
    const size_t n = strlen(ending);
    // A name shorter than the ending must stop here, or the tail would point before the start of
    // the string.
    if (name.size() < n)
        return false;
    const char *tail = name.c_str() + name.size() - n;
    return any_case ? strcasecmp(tail, ending) == 0 : strcmp(tail, ending) == 0;
}

// The image of the name (or of the view window for "*") as RGBA pixels,
// bottom row first; null after the reader's complaint.
unsigned char *read_background_pixels(const char *name, const char *size_word, int m, int *width, int *height)
{
    const ExtrasUpcalls &x = extras_upcalls;
    const BackgroundImage &b = bgimage;
    // The third word gives the side of a square grab from the window. Without one, or when it is
    // not a number, the size passed in is 0.
    if (strcmp(name, "*") == 0) {
        *width = *height = m >= 3 ? atoi(size_word) : 0;
        return x.grab_frame_buffer ? x.grab_frame_buffer(width, height, GL_FRONT, GL_RGBA) : nullptr;
    }
    // The ending picks the reader. A name with none of the known endings is taken as a .ppm file,
    // so clouds reads clouds.ppm.
    std::string file = name;
    if (ends_with(file, ".pix", true))
        return x.load_pix_transparent ? (unsigned char *)x.load_pix_transparent(
                                            file.c_str(), width, height, b.transparent[0], b.transparent[1],
                                            b.transparent[2], background_image_alpha)
                                      : nullptr;
    if (ends_with(file, ".pam", false))
        return x.load_pam_image ? (unsigned char *)x.load_pam_image(file.c_str(), width, height) : nullptr;
    if (!ends_with(file, ".ppm", false))
        file += ".ppm";
    return x.load_ppm_transparent
               ? (unsigned char *)x.load_ppm_transparent(file.c_str(), width, height, b.transparent[0],
                                                         b.transparent[1], b.transparent[2], background_image_alpha)
               : nullptr;
}

void load_background_image(const char *name, const char *size_word, int m)
{
    BackgroundImage &b = bgimage;
    // The old texture goes before the new image is read. When reading fails there is none, and
    // draw_background_quad draws nothing.
    if (b.texture)
        glDeleteTextures(1, &b.texture);
    b.texture = 0;
    if (extras_upcalls.view_window_make_current)
        extras_upcalls.view_window_make_current();
    int width = 0, height = 0;
    unsigned char *pixels = read_background_pixels(name, size_word, m, &width, &height);
    if (!pixels || width <= 0 || height <= 0) {
        // The pixels belong to this function and are freed on each way out. free accepts the null
        // of a failed read.
        free(pixels);
        return;
    }
    b.texture = extras_upcalls.make_texture ? extras_upcalls.make_texture(pixels, width, height, GL_RGBA) : 0;
    // Generated coordinates would override those that draw_background_quad gives for each corner.
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    if (sv::verbose) {
        snprintf(message_buffer, sizeof message_buffer,
                 "Background texture image of size %d x %d loaded from file `%s' (%u).\n", width, height, name,
                 b.texture);
        print_message(message_buffer);
    }
    // As wide as a 1280-pixel image would be at the scale.
    const double widen = 1280.0 / width;
    b.lower = {-0.5 * width / b.scale * widen, -0.5 * height / b.scale * widen, 0};
    b.upper = {0.5 * width / b.scale * widen, 0.5 * height / b.scale * widen, 0};
    free(pixels);
}

}  // namespace

void bgimage_command(const char *word, const char *value, const char *third, int m)
{
    word = word ? word : "";
    value = value ? value : "";
    third = third ? third : "";
    BackgroundImage &b = bgimage;
    // Only a value beginning with o makes this the switch. With another value, or none, the word
    // goes on to the tests below and can still name an image.
    if (strcmp(word, "alpha") == 0 && value[0] == 'o') {
        print_message("bgimage alpha turned ");
        if (strcmp(value, "off") == 0) {
            background_image_alpha = 0;
            print_message("off\n");
        } else if (strcmp(value, "on") == 0) {
            background_image_alpha = 1;
            snprintf(message_buffer, sizeof message_buffer,
                     "on, setting pixels with colour rgbi:%d/%d/%d to transparent\n", b.transparent[0],
                     b.transparent[1], b.transparent[2]);
            print_message(message_buffer);
        } else
            complain("!odious use of command");
        return;
    }
    // Taken as a setting only with exactly one value. With another count the word can still be an
    // image name.
    if (m == 2 && match_prefix(word, "scale")) {
        b.default_scale = threedoptions_value(value);
        print_bgimage_line("default scale set to %f\n", b.default_scale);
        return;
    }
    if (m == 2 && match_prefix(word, "multiplier")) {
        b.multiplier = threedoptions_value(value);
        print_bgimage_line("default image scale multiplier set to %f\n", b.multiplier);
        return;
    }
    // Depth is read at each draw, so a change needs a redraw but no new load. Without a value the
    // present depth is only reported.
    if (match_prefix(word, "depth")) {
        if (m >= 2)
            b.depth = atof(value);
        print_bgimage_line("image depth is %f\n", b.depth);
        sv::dirty = 1;
        if (extras_upcalls.redisplay_view)
            extras_upcalls.redisplay_view();
        return;
    }
    if (m >= 2) {
        b.scale = threedoptions_value(value);
        // Zero asks for the default scale, and the multiplier applies either way: a default of 50
        // with multiplier 2 gives 100.
        if (b.scale == 0)
            b.scale = b.default_scale;
        b.scale *= b.multiplier;
        print_bgimage_line("bgimage_scale set to %f", b.scale);
        if (m >= 3 && match_prefix(third, "background")) {
            bgimage_as_background = 1;
            print_message(", image used as a background\n");
        } else
            print_message("\n");
    } else {
        print_message("\n");
        // With no words there is nothing to load. A name alone loads the image at the scale
        // already set.
        if (m == 0)
            return;
    }
    load_background_image(word, third, m);
}

void draw_background_quad()
{
    const BackgroundImage &b = bgimage;
    if (!b.texture)
        return;
    // The specials' scale f applies to the quad and its depth but not to the fixed offset, so a
    // depth of 0 always lies at z = -6.
    const double f = specials_scale, z = f * b.depth + bgimage_depth_offset;
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT);
    glColor4d(1, 1, 1, 1);
    glBindTexture(GL_TEXTURE_2D, b.texture);
    // Modulating multiplies the texture by the current colour, so the white set above leaves the
    // image's colours unchanged.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_TEXTURE_2D);
    // Pixels made transparent are not drawn at all.
    glAlphaFunc(GL_GREATER, 0);
    glEnable(GL_ALPHA_TEST);
    glBegin(GL_QUADS);
    // Pixel rows are stored bottom first, so texture row 0 belongs to the lower edge and the image
    // stands upright.
    glTexCoord2d(0, 0);
    glVertex3d(f * b.lower.x, f * b.lower.y, z);
    glTexCoord2d(1, 0);
    glVertex3d(f * b.upper.x, f * b.lower.y, z);
    glTexCoord2d(1, 1);
    glVertex3d(f * b.upper.x, f * b.upper.y, z);
    glTexCoord2d(0, 1);
    glVertex3d(f * b.lower.x, f * b.upper.y, z);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glPopAttrib();
}

void draw_background_image()
{
    glPushAttrib(GL_DEPTH_BUFFER_BIT | GL_LIGHTING_BIT);
    // With the depth test off the quad also writes no depth. Whatever is drawn later covers it, so
    // it has to come before the model.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    draw_background_quad();
    glPopAttrib();
}

// ---------------------------------------------------------------------------
// The sky box
// ---------------------------------------------------------------------------

unsigned skybox_textures[6] = {0, 0, 0, 0, 0, 0};
// Set only once all six faces have been read in one call; draw_skybox does nothing before that.
uint8_t skybox_loaded = 0;

namespace {

// The faces in loading order: up, down, back, front, left, right.
constexpr const char *skybox_files[6] = {"up.ppm", "dn.ppm", "bk.ppm", "ft.ppm", "lf.ppm", "rt.ppm"};

// The corners of each face, seen from inside the cube: lower left, lower
// right, upper right, upper left of its picture (the eye looks along -z
// with y up: the front face lies ahead, the left face at -x).
constexpr double skybox_corners[6][4][3] = {
    {{-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}},      // up
    {{-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, -1, -1}},  // down
    {{1, -1, 1}, {-1, -1, 1}, {-1, 1, 1}, {1, 1, 1}},      // back
    {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}},  // front
    {{-1, -1, 1}, {-1, -1, -1}, {-1, 1, -1}, {-1, 1, 1}},  // left
    {{1, -1, -1}, {1, -1, 1}, {1, 1, 1}, {1, 1, -1}},      // right
};

}  // namespace

bool load_skybox()
{
    for (int face = 0; face < 6; ++face) {
        int width = 0, height = 0;
        unsigned char *rgb =
            extras_upcalls.load_ppm_rgb ? extras_upcalls.load_ppm_rgb(skybox_files[face], &width, &height) : nullptr;
        // The first face that cannot be read ends the loading and leaves skybox_loaded as it was.
        if (!rgb)
            return false;
        // Without graphics the faces are read (a missing one refuses the
        // special all the same) but no texture is made.
        if (graphics_enabled) {
            // A second load replaces each texture, so the former one is deleted first and does not
            // stay in graphics memory.
            if (skybox_textures[face])
                glDeleteTextures(1, &skybox_textures[face]);
            skybox_textures[face] =
                extras_upcalls.make_rgb_texture ? extras_upcalls.make_rgb_texture(rgb, width, height) : 0;
        }
        free(rgb);
    }
    skybox_loaded = 1;
    return true;
}

void draw_skybox()
{
    if (!skybox_loaded || !(special_mode & SPECIAL_SKYBOX) || !graphics_enabled)
        return;
    int viewport[4] = {0, 0, 1, 1};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The view's turn without its translation: the cube stays about the eye.
    double turn[16];
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glMultMatrixd(view_rotation);
    glGetDoublev(GL_MODELVIEW_MATRIX, turn);
    // In GL's column order elements 12 to 14 hold the translation. Clearing them keeps the eye in
    // the middle of the cube however far the view has moved.
    turn[12] = turn[13] = turn[14] = 0;
    glLoadMatrixd(turn);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // A 60-degree field across the window's height, the cube well inside
    // the near and far planes.
    const double aspect = viewport[3] > 0 ? (double)viewport[2] / viewport[3] : 1.0, near = 0.1;
    // Half of 60 degrees at distance 0.1 gives about 0.058 up and down, and a window of 800 x 600
    // about 0.077 to each side. The cube's surface lies between 1 and 1.74 from the eye, within
    // the planes at 0.1 and 10.
    const double top = near * std::tan(M_PI / 6);
    glFrustum(-top * aspect, top * aspect, -top, top, near, 10.0);
    glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT);
    glDisable(GL_DEPTH_TEST);
    // No depth is written, so the model drawn afterwards is not hidden by the cube, although its
    // faces may be nearer.
    glDepthMask(GL_FALSE);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    // A plane that cuts the model open must not cut the sky as well.
    glDisable(GL_CLIP_PLANE0);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glColor4d(1, 1, 1, 1);
    static const double tex[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int face = 0; face < 6; ++face) {
        // A face without a texture is left out, and what lies behind it shows through.
        if (!skybox_textures[face])
            continue;
        glBindTexture(GL_TEXTURE_2D, skybox_textures[face]);
        glBegin(GL_QUADS);
        for (int k = 0; k < 4; ++k) {
            glTexCoord2dv(tex[k]);
            glVertex3dv(skybox_corners[face][k]);
        }
        glEnd();
    }
    glPopAttrib();
    // The projection matrix is still the selected one, so it is popped first. The modelview matrix
    // follows and stays selected for the drawing that comes next.
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}
