// Enable, scissor and textures: `enable`, `disable`, `scissor` and
// `texture`, and the texture makers that other subsystems use.
#include "render/textures.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glut.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "export/export.h"
#include "model/link.h"
#include "render/render.h"

// The makers below (checkerboard, view grab, file loader) leave an image in texture_pixels with
// its size and alpha flag, and texture_upload_step hands it to bind_texture, which turns it into a
// mipmapped GL texture and frees the buffer. So a non-null texture_pixels means an image still
// waiting for upload. Mode, application mode and repeats live in globals apart from the image, and
// the mode is applied again at each upload because a new GL texture starts with clamped wrapping.
// The command handlers return 1 even when they have complained and changed nothing.
unsigned char *texture_pixels = nullptr;
// Set together with the buffer once a maker has succeeded; a failed load or grab leaves the old
// size standing.
int texture_width = 128, texture_height = 128;
// Tells bind_texture whether the buffer has four bytes per pixel (RGBA) or three (RGB), so it must
// match the buffer or the upload reads it with the wrong row length.
int texture_has_alpha = 0;
unsigned texture_id = 0;
int texture_enabled = 0;
int texture_save_ppm = 0;
double texture_alpha = 1.0;
int texture_mode = TEXTURE_ENVIRONMENT;
float texture_app_mode = GL_MODULATE;
// The repeats as asked for, with 0 and -1 still unresolved: set_texture_repeats works out their
// meaning for each component, and normal mode passes them in again whenever it is applied.
int texture_u_repeat = 0, texture_v_repeat = 0;

static constexpr int MAX_TEXTURE_SIDE = 8192;

// Nulling the pointer makes a second call harmless and tells bind_texture that nothing is waiting.
static void free_texture_pixels()
{
    free(texture_pixels);
    texture_pixels = nullptr;
}

// Needs a current GL context. The new texture is left bound to GL_TEXTURE_2D, and the caller keeps
// ownership of the pixels and takes over the returned name.
unsigned make_texture(const unsigned char *pixels, int width, int height, unsigned format)
{
    GLuint name = 0;
    // Rows are packed without padding: an RGB row 3 pixels wide is 9 bytes, where GL's default
    // alignment of 4 would step 12 and skew the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    // GLU also rescales sides that are not powers of two, so any width and height of at least 1
    // will do.
    gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, width, height, (GLenum)format, GL_UNSIGNED_BYTE, pixels);
    return name;
}

unsigned make_rgb_texture(const unsigned char *rgb, int width, int height)
{
    return make_texture(rgb, width, height, GL_RGB);
}

// ---------------------------------------------------------------------------
// enable, disable, scissor
// ---------------------------------------------------------------------------

void set_gl_capability(GlCapability capability, int on)
{
    if (!glut_ready())
        return;
    GLenum cap = capability == CAP_DITHERING   ? GL_DITHER
                 : capability == CAP_NORMALIZE ? GL_NORMALIZE
                 : capability == CAP_BLENDING  ? GL_BLEND
                                               : GL_LIGHTING;
    // Lighting with no light enabled would leave ambient and emitted light alone, so light 0 comes
    // on too. Switching lighting off leaves it enabled.
    if (capability == CAP_LIGHTING && on)
        glEnable(GL_LIGHT0);
    if (on)
        glEnable(cap);
    else
        glDisable(cap);
    glutPostRedisplay();
}

// Resolves a scissor command of count numbers into a box. Missing sizes make the margins
// symmetrical: in a 400 x 300 window, x 50 and y 20 alone give 300 x 260. A size of 0 runs to the
// window's far edge, so x 50 with w 0 gives a width of 350.
ScissorBox scissor_box(int count, int x, int y, int w, int h, int window_width, int window_height)
{
    ScissorBox box{x, y, w, h};
    if (count == 2)
        box.w = window_width - 2 * x;
    if (count <= 3)
        box.h = window_height - 2 * y;
    if (box.w == 0)
        box.w = window_width - x;
    if (box.h == 0)
        box.h = window_height - y;
    return box;
}

void set_scissor(int count, int x, int y, int w, int h)
{
    if (!glut_ready())
        return;
    // The scissor state and the sizes from glutGet belong to the current window, so the view
    // window must be current before either is used.
    view_window_make_current();
    // Fewer than two numbers switch the scissor test off; x and y are not looked at then, so the
    // caller may pass stale values.
    if (count < 2) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    ScissorBox b = scissor_box(count, x, y, w, h, glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT));
    // GL refuses a negative size and keeps the old box; nothing then shows.
    glScissor(b.x, b.y, b.w > 0 ? b.w : 0, b.h > 0 ? b.h : 0);
}

// Returns 1 for window 0 alone, if it is open and the command has an argument; otherwise it
// complains and returns 0. The range test must come first, because window then indexes
// window_slots.
static int window_word_check(int window, int nargs)
{
    if (window > 9 || window < 0) {
        complain("!Bad value for parameter.");
        return 0;
    }
    if (!window_slots[window].open) {
        complain("!Window not opened.");
        return 0;
    }
    if (nargs <= 0) {
        complain("!Needs an argument.");
        return 0;
    }
    if (window != 0) {
        complain("!only supported for View Window");
        return 0;
    }
    return 1;
}

static int enable_command(int on, const char *word, int window, int nargs)
{
    if (!graphics_enabled)
        return 1;
    if (!window_word_check(window, nargs))
        return 1;
    GlCapability cap;
    if (match_prefix(word, "dithering"))
        cap = CAP_DITHERING;
    else if (match_prefix(word, "normalize"))
        cap = CAP_NORMALIZE;
    else if (match_prefix(word, "blending"))
        cap = CAP_BLENDING;
    else if (match_prefix(word, "lighting"))
        cap = CAP_LIGHTING;
    else {
        complain("!Unknown option.");
        return 1;
    }
    set_gl_capability(cap, on);
    return 1;
}

// A missing window word means the view window (the value slot of a
// missing word holds whatever the previous line left there).
int enable_action(CommandArgs &a)
{
    // words counts the command itself as 0 while ints starts at the first argument, so words[1]
    // and ints[0] belong to the same argument and ints[1] is the one after the option word.
    return enable_command(1, a.words[1], a.nargs >= 2 ? a.ints[1] : 0, a.nargs);
}

int disable_action(CommandArgs &a)
{
    return enable_command(0, a.words[1], a.nargs >= 2 ? a.ints[1] : 0, a.nargs);
}

int scissor_action(CommandArgs &a)
{
    if (!graphics_enabled)
        return 1;
    set_scissor(a.nargs, a.ints[0], a.ints[1], a.nargs >= 3 ? a.ints[2] : 0, a.nargs >= 4 ? a.ints[3] : 0);
    return 1;
}

// ---------------------------------------------------------------------------
// The texture image
// ---------------------------------------------------------------------------

bool make_checkerboard(int width, int height)
{
    // Tested before the old buffer is freed, so a refused size leaves a waiting image untouched.
    if (width < 1 || width > MAX_TEXTURE_SIDE || height < 1 || height > MAX_TEXTURE_SIDE) {
        snprintf(message_buffer, sizeof message_buffer,
                 "Values of %d for width and/or %d for height are absurd.", width, height);
        complain(message_buffer);
        return false;
    }
    if (sv::verbose) {
        snprintf(message_buffer, sizeof message_buffer, "Making a checkerboard texture of size %dx%d pixels.\n",
                 width, height);
        print_message(message_buffer);
    }
    free_texture_pixels();
    texture_pixels = (unsigned char *)malloc((size_t)width * height * 3);
    if (!texture_pixels) {
        complain("!can't get memory");
        return false;
    }
    texture_width = width, texture_height = height, texture_has_alpha = 0;
    // Bit 3 of r ^ c flips every 8 pixels in either direction, which gives 8 x 8 squares: (0,0) is
    // black, (0,8) is white and (8,8) is black again.
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            memset(texture_pixels + ((size_t)r * width + c) * 3, ((r ^ c) & 8) ? 255 : 0, 3);
    return true;
}

// A double-buffered window's front buffer reads back black under Mesa's
// software drivers; its back buffer still holds the frame last shown, so
// that is what is read there.
bool grab_view_texture()
{
    int w = 0, h = 0;
    GLboolean double_buffered = GL_FALSE;
    glGetBooleanv(GL_DOUBLEBUFFER, &double_buffered);
    unsigned char *pixels = grab_frame_buffer(&w, &h, double_buffered ? GL_BACK : GL_FRONT, GL_RGB);
    // The old buffer is freed only after a successful grab, so a failed one keeps it.
    if (!pixels)
        return false;
    free_texture_pixels();
    texture_pixels = pixels;
    texture_width = w, texture_height = h, texture_has_alpha = 0;
    return true;
}

// The suffix picks the loader, and a name with neither .pix nor .pam is treated as a PPM file. The
// old buffer goes first, so after a failed load nothing is waiting for upload, though a texture
// already in GL stays.
bool load_texture_file(const char *name)
{
    texture_has_alpha = 0;
    free_texture_pixels();
    // The 8 extra bytes leave room for the suffix added below; a longer name is cut off by
    // snprintf.
    char file[WORD_SLOT + 8];
    snprintf(file, sizeof file, "%s", name);
    int w = 0, h = 0;
    if (ends_with_ci(".pix", file)) {
        texture_pixels = load_pix_rgb(file, &w, &h);
    } else if (ends_with_ci(".pam", file)) {
        // texture_alpha is used while the file is read, so changing it later does not alter an
        // image already loaded.
        texture_pixels = (unsigned char *)load_pam_alpha(file, &w, &h, texture_alpha);
        texture_has_alpha = 1;
    } else {
        add_suffix(".ppm", file);
        texture_pixels = load_ppm_rgb(file, &w, &h);
    }
    if (!texture_pixels) {
        texture_has_alpha = 0;
        return false;
    }
    texture_width = w, texture_height = h;
    return true;
}

// ---------------------------------------------------------------------------
// GL texture state
// ---------------------------------------------------------------------------

static void generate_coordinates(GLint mode)
{
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, mode);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, mode);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
}

static void wrap_repeat()
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

// Wrapping is a property of the bound texture, while coordinate generation and the environment
// mode are context state. That is why this must run after a new texture is bound as well as after
// a change of mode.
void apply_texture_mode()
{
    if (glut_ready())
        glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, texture_app_mode);
    if (texture_mode == TEXTURE_NORMAL) {
        if (glut_ready()) {
            // Normal mode takes the coordinates sent with the vertices, so generation must be off
            // or GL would replace them.
            glDisable(GL_TEXTURE_GEN_S);
            glDisable(GL_TEXTURE_GEN_T);
        }
        // Runs even without GLUT, since the repeats are plain numbers in the component table.
        set_texture_repeats(texture_u_repeat, texture_v_repeat);
        if (glut_ready())
            wrap_repeat();
        return;
    }
    if (!glut_ready())
        return;
    // The object and eye modes deliberately take each other's GL mode.
    if (texture_mode == TEXTURE_OBJECT) {
        generate_coordinates(GL_EYE_LINEAR);
    } else if (texture_mode == TEXTURE_EYE) {
        generate_coordinates(GL_OBJECT_LINEAR);
        wrap_repeat();
    } else {
        generate_coordinates(GL_SPHERE_MAP);
    }
}

void set_texture_mode(TextureMode mode)
{
    texture_mode = mode;
    apply_texture_mode();
}

void set_texture_app_mode(float gl_mode)
{
    texture_app_mode = gl_mode;
    if (glut_ready())
        glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, gl_mode);
}

// With nothing waiting it returns at once and the present GL texture stays in use.
void bind_texture()
{
    if (!texture_pixels)
        return;
    if (glut_ready()) {
        // The previous texture is deleted before its name is overwritten, or its memory could no
        // longer be released; 0 means there is none yet.
        if (texture_id)
            glDeleteTextures(1, &texture_id);
        texture_id = make_texture(texture_pixels, texture_width, texture_height,
                                  texture_has_alpha ? GL_RGBA : GL_RGB);
        glBindTexture(GL_TEXTURE_2D, texture_id);
    }
    // make_texture has just set clamping, so normal and eye modes need their GL_REPEAT put back.
    apply_texture_mode();
    free_texture_pixels();
}

// Sums the bead-to-bead distances along one component. A closed one includes the step from its
// last bead through bead_next; an open one stops a bead earlier. With beads 0 to 4 that is five
// steps or four. A component of a single bead has length 0.
static double component_length(const Component &c)
{
    double length = 0.0;
    int end = c.closed ? c.last : bead_prev[c.last];
    if (c.last <= c.first)
        return 0.0;
    for (int i = c.first; i <= end; ++i)
        length += distance_vector(&bead_positions[i], &bead_positions[bead_next[i]]);
    return length;
}

// Fills in the repeats of all components. -1 asks for one repeat per segment around (u) or per
// curve step along (v); 0 means 4 around and a matching number along. The results are fixed
// numbers taken from the present beads and radius, so a change in either needs another call.
void set_texture_repeats(int u, int v)
{
    if (u == -1)
        u = sv::nsegments;
    if (v == -1)
        v = bead_count * sv::ncurve;
    for (int ci = 0; ci < component_count; ++ci) {
        Component &c = component_table[ci];
        c.u_repeat = u != 0 ? u : 4.0;
        // Must follow u_repeat, which the automatic value uses. Length over circumference, times
        // u_repeat, keeps the image's proportions: a tube ten circumferences long with 4 repeats
        // around gets 40 along. A radius of 0 or less would spoil the division, so it gets 1.
        if (v != 0)
            c.v_repeat = v;
        else if (sv::cyl_rad <= 0)
            c.v_repeat = 1;
        else
            c.v_repeat = round_to_int(component_length(c) / (2 * M_PI * sv::cyl_rad) * c.u_repeat);
        if (sv::Debug) {
            snprintf(message_buffer, sizeof message_buffer, "Component #%d: u_repeat = %f, v_repeat = %f\n", ci,
                     c.u_repeat, c.v_repeat);
            print_message(message_buffer);
        }
    }
}

// Used after every texture change, with or without a new image; when none is waiting it just
// redraws. The GL context must be current, which texture_action sees to. It does not touch
// texture_enabled.
void texture_upload_step()
{
    if (texture_pixels)
        bind_texture();
    redisplay_view();
    sv::dirty = 1;
}

void set_texture_enabled(int on)
{
    texture_enabled = on;
    redisplay_view();
}

// The GL texture, the repeats and texture_alpha are kept, so `texture on` can show the same image
// again.
void reset_texture()
{
    free_texture_pixels();
    set_texture_mode(TEXTURE_ENVIRONMENT);
    set_texture_app_mode(GL_MODULATE);
    set_texture_enabled(0);
}

void toggle_texture_save_ppm()
{
    texture_save_ppm = !texture_save_ppm;
    print_message(texture_save_ppm ? "Will save PPM file.\n" : "Will not save PPM file.\n");
}

// ---------------------------------------------------------------------------
// The texture command
// ---------------------------------------------------------------------------

static bool texture_mode_from_word(const char *word, TextureMode *mode)
{
    // Tried in order, and the first name that match_prefix accepts wins, so reordering could
    // change what a short form selects. *mode is written only on success.
    if (match_prefix(word, "environment"))
        *mode = TEXTURE_ENVIRONMENT;
    else if (match_prefix(word, "normal"))
        *mode = TEXTURE_NORMAL;
    else if (match_prefix(word, "eye"))
        *mode = TEXTURE_EYE;
    else if (match_prefix(word, "object"))
        *mode = TEXTURE_OBJECT;
    else {
        complain_s("!Unknown texture mode `%s'.", word);
        complain("Choose from: environment normal eye object");
        return false;
    }
    return true;
}

static bool app_mode_from_word(const char *word, float *mode)
{
    if (match_prefix(word, "decal"))
        *mode = GL_DECAL;
    else if (match_prefix(word, "modulate"))
        *mode = GL_MODULATE;
    else if (match_prefix(word, "blend"))
        *mode = GL_BLEND;
    else if (match_prefix(word, "replace"))
        *mode = GL_REPLACE;
    else {
        complain_s("!Unknown texture application mode `%s'.", word);
        complain("Choose from: decal modulate blend replace");
        return false;
    }
    return true;
}

int texture_action(CommandArgs &a)
{
    if (!graphics_enabled)
        return 1;
    view_window_make_current();
    const char *word = a.words[1];
    int numbers = a.nargs - 1;
    // Keywords are tested before file names, so a file whose name matches one needs the
    // mode-and-file form below. The nargs tests keep a word left over from an earlier line from
    // being taken as an option.
    if (a.nargs >= 1 && match_prefix(word, "checker")) {
        // One number makes a square and two give width and height; none, or more than two, give
        // 128 x 128.
        int w = numbers == 1 || numbers == 2 ? a.ints[1] : 128;
        int h = numbers == 2 ? a.ints[2] : numbers == 1 ? w : 128;
        if (make_checkerboard(w, h))
            texture_upload_step();
    } else if (a.nargs >= 1 && match_prefix(word, "view")) {
        if (grab_view_texture())
            texture_upload_step();
    } else if (a.nargs >= 1 && match_prefix(word, "highlights")) {
        complain("!No longer supported.");
        texture_upload_step();
    } else if (a.nargs >= 1 && match_prefix(word, "off")) {
        set_texture_enabled(0);
    } else if (a.nargs >= 1 && match_prefix(word, "on")) {
        set_texture_enabled(1);
    } else if (a.nargs >= 1 && match_prefix(word, "reset")) {
        reset_texture();
    } else if (a.nargs >= 1 && match_prefix(word, "write")) {
        toggle_texture_save_ppm();
    } else if (a.nargs >= 1 && match_prefix(word, "appmode")) {
        float mode;
        if (app_mode_from_word(a.words[2], &mode)) {
            set_texture_app_mode(mode);
            texture_upload_step();
        }
    } else if (a.nargs >= 1 && match_prefix(word, "mode")) {
        TextureMode mode;
        if (texture_mode_from_word(a.words[2], &mode)) {
            set_texture_mode(mode);
            texture_upload_step();
        }
    } else if (a.nargs >= 1 && match_prefix(word, "repeat")) {
        // A missing number counts as 0, the automatic repeat, so a bare `texture repeat` restores
        // the defaults.
        texture_u_repeat = a.nargs >= 2 ? a.ints[1] : 0;
        texture_v_repeat = a.nargs >= 3 ? a.ints[2] : 0;
        set_texture_repeats(texture_u_repeat, texture_v_repeat);
        texture_upload_step();
    } else if (a.nargs >= 1 && match_prefix(word, "alpha")) {
        if (a.nargs >= 2)
            texture_alpha = a.reals[1];
        texture_upload_step();
    } else if (a.nargs == 2) {
        TextureMode mode;
        if (texture_mode_from_word(word, &mode)) {
            // The mode is set before the file is read and stays set if the load fails.
            set_texture_mode(mode);
            if (load_texture_file(a.words[2]))
                texture_upload_step();
        }
    } else if (a.nargs == 1) {
        if (load_texture_file(word))
            texture_upload_step();
    } else {
        complain("!inappropriate use of `texture' command!");
    }
    return 1;
}
