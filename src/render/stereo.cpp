// Stereo and anaglyph: the viewer's geometry, the eye cameras, the two
// stereo frame drawers and the commands `anaglyph` and `aa`.
//
// Every matrix is computed here first (render/gl_matrix.h) and loaded into
// GL only when GL runs, so that the geometry and the eye frusta are the
// same with and without a window.
#include "render/stereo.h"

#include <GL/gl.h>
#include <GL/glut.h>
#include <cstring>

#include "edit/edit.h"
#include "extras/extras.h"
#include "panel/panel.h"
#include "render/camera.h"
#include "render/gl_matrix.h"
#include "render/render.h"
#include "render/windows.h"

int anaglyph_on = 0;
double anaglyph_saturation = 0.29;
double anaglyph_left_grey = 1.0;
double anaglyph_right_grey = 1.0;
// Red, green and blue switches for eye 0, then for eye 1; at the start eye 0 writes red and eye 1
// green and blue.
uint8_t anaglyph_masks[6] = {1, 0, 0, 0, 1, 1};
double anaglyph_znear = 4.0, anaglyph_zscreen = 10.0, anaglyph_zfar = 15.0;
double anaglyph_eye_spacing = 3.0;
// Holds sv::saturation while anaglyph mode has it at 0, until anaglyph_switch_off puts it back.
double saved_saturation = 1.0;
// In centimetres; stereo_setup converts it to world units.
double stereo_eye_separation = 3.0;
// With 1 the frame drawers load a separate view for each eye; with 0 both passes use the matrices
// already loaded.
int stereo_new_method = 1;
StereoCamera stereo_camera = {{0, 0, STEREO_VIEWER_DISTANCE_CM * STEREO_CM_TO_WORLD}, {0, 0, -1}, {0, 1, 0}};
StereoGeometry stereo_geometry = {};

// The viewer's eyes relative to the screen centre, in centimetres.
static const Vector stereo_viewer_position = {0, 0, STEREO_VIEWER_DISTANCE_CM};

// ---------------------------------------------------------------------------
// Geometry and cameras
// ---------------------------------------------------------------------------

void stereo_setup(int w, int h)
{
    // Side by side, each eye gets half of the window's width.
    if (sstereo_on)
        w /= 2;
    const double world_per_pixel = 2.54 / STEREO_PIXELS_PER_INCH * STEREO_CM_TO_WORLD;
    double width = w * world_per_pixel, height = h * world_per_pixel;

    // The camera returns to its standard place at each setup, so a camera given through
    // stereo_set_camera lasts only until the next one.
    StereoCamera &c = stereo_camera;
    set_vector(&c.up, 0, 1, 0);
    set_vector(&c.direction, 0, 0, -1);
    mult_vector(&c.eye, &stereo_viewer_position, STEREO_CM_TO_WORLD);

    StereoGeometry &g = stereo_geometry;
    // Clearing the flag lets the next pair of eye views refresh the cached matrices.
    g.matrices_saved = 0;
    Vector to_screen, half = {width / 2, height / 2, 0};
    // The screen corners are kept relative to the eye. For a screen 10 by 8 world units at
    // distance D they are (5, 4, -D) and (-5, -4, -D).
    mult_vector(&to_screen, &c.eye, -1);
    add_vector(&g.top_right, &to_screen, &half);
    sub_vector(&g.bottom_left, &to_screen, &half);
    g.far_plane = STEREO_FAR;
    g.near_plane = STEREO_NEAR_FRACTION * length_vector(&to_screen);
    g.separation = STEREO_CM_TO_WORLD * stereo_eye_separation;
    set_vector(&g.half_separation, g.separation * 0.5, 0, 0);
}

void set_stereo_eye_separation(double separation)
{
    // The separation enters the geometry only through stereo_setup, so the setup has to run again
    // for the window's present size.
    stereo_eye_separation = separation;
    int w, h;
    current_window_size(&w, &h);
    stereo_setup(w, h);
}

void stereo_set_camera(const Vector *eye, const Vector *direction, const Vector *up)
{
    stereo_camera.eye = *eye;
    // Both vectors are stored at unit length. The screen corners and the near plane stay as
    // stereo_setup left them.
    normalize_vector_at(&stereo_camera.direction, direction, __LINE__, __FILE__);
    normalize_vector_at(&stereo_camera.up, up, __LINE__, __FILE__);
}

void stereo_eye_view(int eye)
{
    // Eye 0 is the left and eye 1 the right. The eye moves sideways by half the separation and its
    // frustum is skewed back by as much, so both frusta meet in the same screen rectangle.
    const StereoCamera &c = stereo_camera;
    StereoGeometry &g = stereo_geometry;
    Vector right;
    cross_vector(&right, &c.direction, &c.up);
    // Parallel direction and up give no right vector: the eyes coincide.
    normalize_vector(&right, &right);
    mult_vector(&right, &right, g.separation / 2);

    Vector A, B, P;
    if (eye == 1) {
        // With corners at x = 5 and -5 and half a separation of 0.5, the right eye sees the screen
        // from -5.5 to 4.5.
        sub_vector(&A, &g.top_right, &g.half_separation);
        sub_vector(&B, &g.bottom_left, &g.half_separation);
        add_vector(&P, &c.eye, &right);
    } else {
        add_vector(&A, &g.top_right, &g.half_separation);
        add_vector(&B, &g.bottom_left, &g.half_separation);
        sub_vector(&P, &c.eye, &right);
    }
    double n = g.near_plane, f = g.far_plane;
    // Similar triangles bring the screen corners back to the near plane. The corners' z is
    // negative, hence the minus sign; a z of 0 would divide by zero.
    double left = -B.x * n / B.z, right_bound = -A.x * n / A.z;
    double bottom = -B.y * n / B.z, top = -A.y * n / A.z;

    Mat4 projection;
    gl_mat_frustum(projection, left, right_bound, bottom, top, n, f);
    load_projection_matrix(projection);
    ProjectionParams &p = projection_params;
    p.frustum_left = left;
    p.frustum_right = right_bound;
    p.frustum_top = top;
    p.frustum_bottom = bottom;
    p.frustum_near = n;
    p.frustum_far = f;
    p.kind = 2;

    Vector centre;
    // The target is one unit straight ahead of the shifted eye, so the two eyes look in parallel
    // and do not turn inward.
    add_vector(&centre, &P, &c.direction);
    Mat4 modelview;
    gl_mat_lookat(modelview, &P, &centre, &c.up);
    if (glut_ready()) {
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixd(modelview);
    }

    // After a setup the eye 0 call fills the caches and the eye 1 call overwrites them and sets
    // the flag. The caches then keep eye 1's matrices until stereo_setup clears it.
    if (!g.matrices_saved) {
        if (eye == 1)
            g.matrices_saved = 1;
        gl_mat_copy(projection_cache.projection, projection);
        gl_mat_copy(lookat_matrix, modelview);
        mark_projection_stale();
    }
}

// ---------------------------------------------------------------------------
// Frames
// ---------------------------------------------------------------------------

// The link and what is drawn with it, in the view transform of the
// current eye, then the readouts and text objects in window coordinates.
static void draw_scene_pass()
{
    // Vertices are scaled first, then rotated, then translated. The eye's modelview matrix must be
    // current on entry; the pop brings it back before the readouts.
    glPushMatrix();
    glTranslated(sv::trx, sv::try_, sv::trz);
    glMultMatrixd(view_rotation);
    glScaled(sv::scale * nonprop_scale[0], sv::scale * nonprop_scale[1], sv::scale * nonprop_scale[2]);
    scene_draw_function();
    draw_specials();
    if (dla_on)
        draw_dla();
    draw_edit_overlay();
    if (scenery_on)
        draw_scenery();
    if (blocks_on)
        draw_blocks();
    glPopMatrix();
    draw_monitor_readouts();
    txt_render();
}

// The buffers a stereo frame clears: colour and depth once after a
// request (the request is then spent), else the clear mask.
static GLbitfield frame_clear_bits()
{
    // Reading the request also spends it, so this may be called only once per frame;
    // display_stereo keeps the result for its second buffer.
    if (clear_next_frame) {
        clear_next_frame = 0;
        return GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
    }
    return (GLbitfield)clear_mask;
}

static void finish_stereo_frame()
{
    // Swapping or flushing waits until both eyes are drawn, and a video frame is grabbed only
    // after that.
    if (double_buffered)
        glutSwapBuffers();
    else
        glFlush();
    if (video_capturing)
        video_autograb();
}

static void set_eye_mask(int eye)
{
    // Each eye owns three consecutive entries, so eye 1 starts at index 3. Alpha is written for
    // both.
    const uint8_t *m = anaglyph_masks + 3 * eye;
    glColorMask(m[0] ? GL_TRUE : GL_FALSE, m[1] ? GL_TRUE : GL_FALSE, m[2] ? GL_TRUE : GL_FALSE, GL_TRUE);
}

void display_stereo()
{
    if (!glut_ready()) {
        draw_knot();
        return;
    }
    view_window_make_current();
    set_background_colour(sv::background);
    bool quad = hardware_stereo_on != 0;
    // Both eyes of a quad-buffered frame get the same clear.
    GLbitfield clear_bits = 0;
    if (quad) {
        clear_bits = frame_clear_bits();
        glDrawBuffer(double_buffered ? GL_BACK_LEFT : GL_FRONT_LEFT);
        if (clear_bits)
            glClear(clear_bits);
    }
    if (anaglyph_on) {
        // This clear must come before set_eye_mask, because glClear obeys the colour mask and
        // would leave the masked channels uncleared.
        if (!quad)
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        use_material(MATERIAL_SMOOTH);
        set_eye_mask(0);
    }
    if (stereo_new_method == 1)
        stereo_eye_view(0);
    draw_scene_pass();

    if (quad) {
        glDrawBuffer(double_buffered ? GL_BACK_RIGHT : GL_FRONT_RIGHT);
        if (clear_bits)
            glClear(clear_bits);
    }
    if (anaglyph_on) {
        use_material(MATERIAL_SECOND_EYE);
        // Only depth is cleared: the first eye's colours must remain for the overlay, while its
        // depth values would hide parts of the second eye's picture.
        if (!quad)
            glClear(GL_DEPTH_BUFFER_BIT);
        set_eye_mask(1);
    }
    if (stereo_new_method == 1)
        stereo_eye_view(1);
    draw_scene_pass();
    // The colour mask is lasting GL state, so all channels are opened again before other drawing
    // or clearing.
    if (anaglyph_on)
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    finish_stereo_frame();
}

void display_sidebyside()
{
    if (!glut_ready()) {
        draw_knot();
        return;
    }
    view_window_make_current();
    set_background_colour(sv::background);
    WindowSlot &view = window_slots[VIEW_SLOT];
    int half = view.viewport_width;
    if (sstereo_on) {
        // A window 1000 pixels wide gives halves of 500, with eye 0 drawn from x = 0 and eye 1
        // from x = 500.
        half = glutGet(GLUT_WINDOW_WIDTH) / 2;
        view.viewport_width = half;
    }
    int height = glutGet(GLUT_WINDOW_HEIGHT);

    set_view_viewport(0, 0, half, height);
    // One clear serves both halves, since glClear is not confined to the viewport; clearing inside
    // the loop would wipe the first eye.
    GLbitfield clear_bits = frame_clear_bits();
    if (clear_bits)
        glClear(clear_bits);

    for (int eye = 0; eye < 2; ++eye) {
        set_view_viewport(eye * half, 0, half, height);
        if (stereo_new_method == 1)
            stereo_eye_view(eye);
        // The skybox and background image are drawn for each eye because they have to fill each
        // half separately.
        draw_skybox();
        if (bgimage_as_background)
            draw_background_image();
        draw_scene_pass();
    }
    if (accbuffer_on) {
        // The accumulation step gets the full window again, not just the half that the loop left
        // set.
        set_view_viewport(0, 0, glutGet(GLUT_WINDOW_WIDTH), height);
        accbuffer_frame();
    }
    finish_stereo_frame();
}

// ---------------------------------------------------------------------------
// The anaglyph switch and settings
// ---------------------------------------------------------------------------

void anaglyph_switch_on(bool greys_given, double left_grey, double right_grey)
{
    post_redisplay();
    if (greys_given) {
        anaglyph_left_grey = left_grey;
        anaglyph_right_grey = right_grey;
    }
    // A second `on` must not save the 0 that the first one set.
    if (!anaglyph_on)
        saved_saturation = sv::saturation;
    sv::saturation = 0;
    anaglyph_on = 1;
    // Called after the greys, the saturation and the mode flag are in place, so that the materials
    // can follow the new state.
    set_anaglyph_materials();
    threedoptions_defaults(1.0);
    print_message("\n\n *** Anaglyph stereo mode. Use ");
    // The wording looks at eye 0's red channel and eye 1's blue channel only. The starting masks
    // give red for the left and blue for the right.
    print_message(anaglyph_masks[0] ? "red " : "blue (or cyan) ");
    print_message("filter over left eye, ");
    print_message(anaglyph_masks[5] ? "blue (or cyan) " : "red ");
    print_message("over right eye.\n");
    print_message("     To exit anaglyph mode, enter the command `anag off' or\n");
    print_message("     click on the `disable anaglyph stereo' button on the `Disp' panel.\n");
}

void anaglyph_switch_off()
{
    anaglyph_on = 0;
    sv::saturation = saved_saturation;
    set_anaglyph_materials();
    threedoptions_defaults(0.0);
}

void anaglyph_set_z(double znear, double zscreen, double zfar)
{
    // A value of 0 or less leaves its setting unchanged, so one distance can be altered without
    // the others.
    if (znear > 0)
        anaglyph_znear = znear;
    if (zscreen > 0)
        anaglyph_zscreen = zscreen;
    if (zfar > 0)
        anaglyph_zfar = zfar;
    snprintf(message_buffer, sizeof message_buffer, "Z settings: znear = %.2f, zscreen = %.2f, zfar = %.2f\n",
             anaglyph_znear, anaglyph_zscreen, anaglyph_zfar);
    print_message(message_buffer);
}

void anaglyph_set_eye_spacing(double spacing)
{
    // Kept for the printed message; the drawing uses the copy that set_stereo_eye_separation
    // stores.
    anaglyph_eye_spacing = spacing;
    anaglyph_print_eye_spacing();
    set_stereo_eye_separation(spacing);
    post_redisplay();
}

void anaglyph_print_eye_spacing()
{
    print_message_f("eye spacing = %.2f\n", anaglyph_eye_spacing);
}

void anaglyph_show_eye(int eye)
{
    post_redisplay();
    stereo_eye_view(eye);
}

void anaglyph_set_method(int new_method)
{
    // Any nonzero argument becomes 1, the value that the frame drawers compare with.
    stereo_new_method = new_method ? 1 : 0;
    if (new_method) {
        print_message("new\n");
        // The window may have changed size under the old method, so the geometry is computed
        // afresh before the new one uses it.
        int w, h;
        current_window_size(&w, &h);
        stereo_setup(w, h);
    } else {
        print_message("old\n");
    }
    redisplay_window(VIEW_SLOT);
}

void anaglyph_set_saturation(double saturation)
{
    anaglyph_saturation = saturation;
    anaglyph_print_saturation();
}

void anaglyph_print_saturation()
{
    print_message_f("Anaglyph saturation value set to %f.\n", anaglyph_saturation);
}

void anaglyph_set_filters(const uint8_t masks[6])
{
    post_redisplay();
    // The masks take effect with the next frame, when set_eye_mask reads them.
    memcpy(anaglyph_masks, masks, sizeof anaglyph_masks);
}

void stereo_camera_print()
{
    const StereoCamera &c = stereo_camera;
    snprintf(message_buffer, sizeof message_buffer, "Eye: %.3f %.3f %.3f\n", c.eye.x, c.eye.y, c.eye.z);
    print_message(message_buffer);
    snprintf(message_buffer, sizeof message_buffer, "Dir: %.3f %.3f %.3f\n", c.direction.x, c.direction.y,
             c.direction.z);
    print_message(message_buffer);
    snprintf(message_buffer, sizeof message_buffer, "Up:  %.3f %.3f %.3f\n", c.up.x, c.up.y, c.up.z);
    print_message(message_buffer);
}

// ---------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------

// The letters r, g, b (either case) before the '.' are eye 0's channels,
// those after it eye 1's; other characters are skipped.
static void read_filter_word(const char *word, uint8_t masks[6])
{
    memset(masks, 0, 6);
    // The dot moves the writing from entries 0 to 2 to entries 3 to 5: `rg.b` gives 1, 1, 0, 0, 0,
    // 1. Repeated letters change nothing.
    int eye = 0;
    for (const char *s = word; *s; ++s) {
        switch (*s) {
        case '.': eye = 1; break;
        case 'r': case 'R': masks[3 * eye] = 1; break;
        case 'g': case 'G': masks[3 * eye + 1] = 1; break;
        case 'b': case 'B': masks[3 * eye + 2] = 1; break;
        default: break;
        }
    }
}

// anaglyph init|on [LEFT-GREY RIGHT-GREY]; z [ZNEAR [ZSCREEN [ZFAR]]];
// eye [CM]; left; right; new; old; stayon; off; sat [VALUE]; FILTER
// (e.g. r.gb).  The first word by prefix in that order.
int anaglyph_action(CommandArgs &args)
{
    view_window_make_current();
    sv::dirty = 1;
    const char *w = args.words[1];
    int count = args.nargs;
    const double *v = args.reals;
    // Only the options that take numbers have their remaining words checked as reals; a filter or
    // a plain switch skips the check.
    if ((match_prefix(w, "init") || match_prefix(w, "on") || match_prefix(w, "z") || match_prefix(w, "eye") ||
         match_prefix(w, "sat")) &&
        !args_real_from(args, 1))
        return 1;
    if (match_prefix(w, "init") || match_prefix(w, "on")) {
        // The greys are used only when both are given. words starts at the command and reals at
        // the first argument, so v[1] belongs to words[2].
        anaglyph_switch_on(count == 3, v[1], v[2]);
    } else if (match_prefix(w, "z")) {
        anaglyph_set_z(v[1], v[2], v[3]);
    } else if (match_prefix(w, "eye")) {
        if (count >= 2)
            anaglyph_set_eye_spacing(v[1]);
        else
            anaglyph_print_eye_spacing();
    } else if (match_prefix(w, "left")) {
        anaglyph_show_eye(0);
    } else if (match_prefix(w, "right")) {
        anaglyph_show_eye(1);
    } else if (match_prefix(w, "new")) {
        anaglyph_set_method(1);
    } else if (match_prefix(w, "old")) {
        anaglyph_set_method(0);
    } else if (match_prefix(w, "stayon")) {
        complain("!Option `stayon' is now obsolete.");
    } else if (match_prefix(w, "off")) {
        anaglyph_switch_off();
    } else if (match_prefix(w, "sat")) {
        if (count >= 2)
            anaglyph_set_saturation(v[1]);
        else
            anaglyph_print_saturation();
    } else if (strchr(w, '.')) {
        uint8_t masks[6];
        read_filter_word(w, masks);
        anaglyph_set_filters(masks);
    } else {
        complain("!unrecognized option");
    }
    return 1;
}

// aa [EYE(3) DIRECTION(3) UP(3)]: with nine numbers the stereo camera is
// set; the camera is printed either way.
int aa_action(CommandArgs &args)
{
    // Any count other than nine just prints the camera.
    if (args.nargs == 9) {
        if (!args_real_from(args, 0))
            return 1;
        const double *r = args.reals;
        Vector eye = {r[0], r[1], r[2]}, direction = {r[3], r[4], r[5]}, up = {r[6], r[7], r[8]};
        // Direction and up need not be unit vectors: 0 0 -2 is stored and then printed as 0 0 -1.
        stereo_set_camera(&eye, &direction, &up);
    }
    stereo_camera_print();
    redisplay_view();
    return 1;
}
