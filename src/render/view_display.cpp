// One frame of the view window in its fixed order, the glowing display,
// and the orientation commands `rotate`, `viewmatrix` and `triptych`.
#define GL_GLEXT_PROTOTYPES
#include "render/view_display.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glut.h>
#include <cctype>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "edit/edit.h"
#include "extras/extras.h"
#include "model/extents.h"
#include "model/link.h"
#include "panel/panel.h"
#include "physics/measures.h"
#include "render/camera.h"
#include "render/gl_matrix.h"
#include "render/gl_state.h"
#include "render/render.h"
#include "render/windows.h"
#include "tools/tools.h"

// rotate_home copies this matrix into view_rotation, so it must stay the identity.
double identity_matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// The index is the N of `rotate preset N`, so the order matters. Each entry names the right axis,
// then the up axis, a capital meaning the negative axis; entry 0, "xy", gives the identity
// rotation.
const char *const view_presets[VIEW_PRESET_COUNT] = {"xy", "xz", "xY", "xZ", "yx", "yz", "yX", "yZ",
                                                     "zx", "zy", "zX", "zY", "Xy", "Xz", "XY", "XZ",
                                                     "Yx", "Yz", "YX", "YZ", "Zx", "Zy", "ZX", "ZY"};
// Borrowed buffers, set by the two setters at the end of the orientation code. If either is set,
// both pointers go to get_dt_code_for_display on an ordinary frame, so one of them may be null
// there.
char *live_code_text[2] = {nullptr, nullptr};
// One-shot request for a full colour and depth clear, which works even when clear_mask is 0.
int clear_next_frame = 0;
uint8_t view_transform_off = 0;
int frame_locdirty = 0;
int triptych_value = 0;

// Radii of the thinnest and thickest exposure of display_glowing, as multiples of cyl-rad.
static const double GLOW_INNER = 0.06;
static const double GLOW_OUTER = 3.0;

void view_rotation_init()
{
    gl_mat_identity(identity_matrix);
    gl_mat_identity(view_rotation);
}

// ---------------------------------------------------------------------------
// The frame
// ---------------------------------------------------------------------------

static void apply_view_transform()
{
    // GL applies the last call to a vertex first: points are scaled along the knot's own axes,
    // then rotated, then moved. The translation is therefore along the screen axes, whatever the
    // rotation.
    glTranslated(sv::trx, sv::try_, sv::trz);
    glMultMatrixd(view_rotation);
    glScaled(sv::scale * nonprop_scale[0], sv::scale * nonprop_scale[1], sv::scale * nonprop_scale[2]);
}

// Makes the shader program current when its use bits have the given value
// set; returns whether it did.
static bool begin_shader(int use_bit)
{
    // Bit 1 stands for the main scene and bit 2 for the scenery, as draw_view_scene passes them.
    // The result must be handed to end_shader, so that only a program made current here is
    // switched off.
    if (!glsl_program || !(glsl_use_bits & use_bit))
        return false;
    glUseProgram(glsl_program);
    if (glsl_texture_3d) {
        orb_animate_offset();
        glBindTexture(GL_TEXTURE_3D, glsl_texture_3d);
    }
    return true;
}

static void end_shader(bool used)
{
    if (used)
        glUseProgram(0);
    if (glsl_texture_3d)
        glBindTexture(GL_TEXTURE_3D, 0);
}

static void finish_frame()
{
    if (double_buffered) {
        if (glut_ready())
            glutSwapBuffers();
    } else
        glFlush();
}

// The side-by-side and other stereo displays take over the whole frame and return early. Otherwise
// the order is fixed: background, scene, accumulation, then the swap or flush, and video capture
// last.
void display_view_window()
{
    if (!sv::Drawing)
        return;
    if (sstereo_on) {
        display_sidebyside();
        return;
    }
    if (anaglyph_on || hardware_stereo_on) {
        display_stereo();
        return;
    }
    if (procomp_display_on)
        procomp_update();
    // Without graphics the knot still goes through draw_knot, but none of the window and GL calls
    // below are reached.
    if (!graphics_enabled) {
        draw_knot();
        return;
    }
    if (live_code_text[0] || live_code_text[1])
        get_dt_code_for_display(live_code_text[0], live_code_text[1]);
    // Must precede the GL calls below, which act on whichever window is current.
    view_window_make_current();
    set_background_colour(sv::background);
    // When no one-shot clear is pending, a clear_mask of 0 leaves the previous picture in place
    // and the new frame is drawn over it.
    if (clear_next_frame) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        clear_next_frame = 0;
    } else if (clear_mask)
        glClear(clear_mask);
    draw_skybox();
    if (bgimage_as_background)
        draw_background_image();
    // Both are copies of sv::locdirty as it stands before the scene is drawn, so later changes to
    // it do not reach them in this frame.
    frame_locdirty = sv::locdirty;
    readout_energy_stale = sv::locdirty;
    draw_view_scene();
    if (accbuffer_on)
        accbuffer_frame();
    finish_frame();
    if (video_capturing)
        video_autograb();
}

// Draws everything but the clearing and the background, so that window frames and tiles share it.
// It leaves the modelview matrix as it found it.
void draw_view_scene()
{
    glPushMatrix();
    if (!view_transform_off)
        apply_view_transform();
    // GL transforms a clip plane by the modelview matrix in force when the plane is specified, so
    // loading it after the view transform ties it to the knot's coordinates.
    if (clip_plane_on) {
        load_clip_plane();
        glEnable(GL_CLIP_PLANE0);
    }
    if (ldna_draw_mode != 0)
        ldna_draw_empty();
    bool shader = begin_shader(1);
    scene_draw_function();
    end_shader(shader);
    if (silhouette_on)
        draw_silhouette();
    if (ldna_draw_mode != 0)
        ldna_draw_geometry();
    draw_specials();
    if (dla_on)
        draw_dla();
    draw_edit_overlay();
    shader = begin_shader(2);
    if (scenery_on)
        draw_scenery();
    end_shader(shader);
    if (blocks_on)
        draw_blocks();
    // Clipping ends and the view transform is popped before the readouts, plots and text, so these
    // overlays are neither cut by the plane nor turned with the knot.
    if (clip_plane_on)
        glDisable(GL_CLIP_PLANE0);
    glPopMatrix();

    draw_monitor_readouts();
    draw_plot_overlay(window_slots[0].width, window_slots[0].height);
    txt_render();
}

// A tile is always cleared in full, whatever clear_mask says, and gets neither skybox nor
// background image.
void draw_tile_scene()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw_view_scene();
}

void view_tile_projection(TileProjection *p)
{
    *p = TileProjection{};
    p->near_plane = projection_params.near_plane;
    p->far_plane = projection_params.far_plane;
    // For kind 1 the box is symmetric about the origin, with its sides scaled by the pixel aspect,
    // and its depth range replaces the near and far planes set above. For kind 2 all six frustum
    // values are taken unscaled.
    if (projection_params.kind == 1) {
        p->kind = 1;
        p->left = -projection_params.ortho_x * pixel_aspect.x;
        p->right = projection_params.ortho_x * pixel_aspect.x;
        p->bottom = -projection_params.ortho_y * pixel_aspect.y;
        p->top = projection_params.ortho_y * pixel_aspect.y;
        p->near_plane = -projection_params.ortho_z;
        p->far_plane = projection_params.ortho_z;
    } else if (projection_params.kind == 2) {
        p->kind = 2;
        p->left = projection_params.frustum_left;
        p->right = projection_params.frustum_right;
        p->bottom = projection_params.frustum_bottom;
        p->top = projection_params.frustum_top;
        p->near_plane = projection_params.frustum_near;
        p->far_plane = projection_params.frustum_far;
    } else {
        // As the view window's own perspective (camera.cpp) makes it.
        p->kind = 0;
        // Example: fov 30, window aspect 1.5, `aspect` 1 and pixel aspect (1, 2) give a fov of 60
        // and an aspect of 0.75.
        p->fov = sv::fov * pixel_aspect.y;
        p->aspect = window_aspect * sv::aspect * pixel_aspect.x / pixel_aspect.y;
    }
}

// Draws the knot several times over one cleared frame, each time with a thicker tube. draw_knot
// takes its radius from sv::cyl_rad, so the setting is changed for the loop and must be put back
// at the end; an early return in between would leave it altered.
void display_glowing()
{
    double r0 = sv::cyl_rad;
    if (procomp_display_on)
        procomp_update();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    apply_view_transform();
    int n = glow_exposures < 2 ? 2 : glow_exposures;
    // The radii grow by a constant factor, the (n - 1)th root of 50: with n = 3 it is about 7.07
    // and the radii are 0.06, 0.42 and 3 times r0. At least two exposures keep n - 1 from being 0,
    // and a radius of 0 skips the logarithms.
    double q = r0 > 0 ? exp((log(GLOW_OUTER * r0) - log(GLOW_INNER * r0)) / (n - 1)) : 1.0;
    double radius = GLOW_INNER * r0;
    for (int i = 0; i < n; ++i) {
        sv::cyl_rad = radius;
        draw_knot();
        radius *= q;
    }
    glPopMatrix();
    finish_frame();
    sv::cyl_rad = r0;
}

// ---------------------------------------------------------------------------
// Orientation
// ---------------------------------------------------------------------------

void mark_view_changed()
{
    mark_projection_stale();
    sv::dirty = 1;
}

// 'Y' gives (0, -1, 0). Letters other than x, y and z would give the null vector, so
// view_axes_from_letters checks them first.
static void axis_vector(int letter, Vector *v)
{
    int c = tolower(letter);
    double s = isupper(letter) ? -1 : 1;
    set_vector(v, c == 'x' ? s : 0, c == 'y' ? s : 0, c == 'z' ? s : 0);
}

void rotate_turn(TurnAxis axis_choice, double angle)
{
    if (!graphics_enabled)
        return;
    Vector axis;
    switch (axis_choice) {
    case TURN_KNOT_X: case TURN_SCREEN_X: set_vector(&axis, 1, 0, 0); break;
    case TURN_KNOT_Y: case TURN_SCREEN_Y: set_vector(&axis, 0, 1, 0); break;
    case TURN_KNOT_Z: case TURN_SCREEN_Z: set_vector(&axis, 0, 0, 1); break;
    case TURN_RANDOM: random_unit_vector(&axis); break;
    }
    Mat4 turn;
    gl_mat_identity(turn);
    gl_mat_rotate(turn, angle * rotation_angle_unit, axis.x, axis.y, axis.z);
    // A factor on the left acts after the present rotation, so it turns about a screen axis; one
    // on the right acts before it, about the knot's own axis. Random turns take the right-hand
    // side. mat4_multiply gets its result as a factor too and has to allow that.
    if (axis_choice == TURN_SCREEN_X || axis_choice == TURN_SCREEN_Y || axis_choice == TURN_SCREEN_Z)
        mat4_multiply(view_rotation, turn, view_rotation);
    else
        mat4_multiply(view_rotation, view_rotation, turn);
    mark_view_changed();
}

void rotate_home()
{
    gl_mat_copy(view_rotation, identity_matrix);
    mark_view_changed();
}

// The view is marked as changed even when n is out of range and the rotation stays as it was.
void rotate_preset(int n)
{
    mark_view_changed();
    Vector right, up;
    if (n < 0 || n >= VIEW_PRESET_COUNT)
        complain_d("bad value of %d for preset index (should be from 0 to 23)", n);
    else if (view_axes_from_letters(view_presets[n], &right, &up))
        set_view_axes(&right, &up);
}

// The order matters: rotate_fix needs the rotation that rotate_home then discards. Together they
// move the rotation into the coordinates, so the knot keeps its orientation on screen.
void rotate_fix_and_home()
{
    rotate_fix();
    rotate_home();
}


// Starts from the home position, sets the chosen axis upright, turns the knot about that axis
// until the direction faces the viewer, then tilts it about the screen's x axis. Example: (1, 1,
// 1) with y up turns by -45 and tilts by 35.3 degrees. A null direction is refused before the view
// is touched.
void rotate_to_direction(double x, double y, double z, UpAxis up_axis)
{
    if (!graphics_enabled)
        return;
    if (x == 0 && y == 0 && z == 0) {
        complain("!null vector specified for view direction!");
        return;
    }
    char up = up_axis == UP_X ? 'x' : up_axis == UP_Z ? 'z' : 'y';
    if (sv::verbose) {
        snprintf(message_buffer, sizeof message_buffer, "rotating view to direction (%f, %f, %f) with %c-axis up\n", x,
                 y, z, up);
        print_message(message_buffer);
    }
    Vector v = {x, y, z}, reference;
    double a, b, c, base;
    TurnAxis axis;
    rotate_home();
    // a and c are the direction's components across the up axis and b the one along it. For x and
    // z up, the preliminary turns bring that axis to the screen's vertical, and base makes up for
    // where they leave the other two.
    if (up == 'y') {
        a = x, b = y, c = z, base = 0;
        set_vector(&reference, 0, 1, 0);
        axis = TURN_KNOT_Y;
    } else if (up == 'x') {
        a = z, b = x, c = y, base = 90;
        set_vector(&reference, 1, 0, 0);
        axis = TURN_KNOT_X;
        rotate_turn(TURN_KNOT_Z, 90);
    } else {
        a = y, b = z, c = x, base = 90;
        set_vector(&reference, 0, 0, 1);
        axis = TURN_KNOT_Z;
        rotate_turn(TURN_KNOT_X, -90);
        rotate_turn(TURN_KNOT_Z, 180);
    }
    // A direction along the up axis has no angle round it, so a quarter tilt towards or away from
    // the viewer is all that is needed.
    if (a == 0 && c == 0) {
        rotate_turn(TURN_SCREEN_X, b > 0 ? 90 : -90);
        return;
    }
    rotate_turn(axis, base - atan2(a, c) * 180 / M_PI);
    mult_vector(&v, &v, 1 / length_vector(&v));
    double cosine = dot_vector(&v, &reference);
    // Rounding can carry the cosine slightly past 1 or -1, where acos would return NaN.
    cosine = cosine > 1 ? 1 : cosine < -1 ? -1 : cosine;
    rotate_turn(TURN_SCREEN_X, 90 - acos(cosine) * 180 / M_PI);
}

// Reads just the first two characters, and the second only if the first is not the terminator. On
// failure it complains and leaves right and up unset, so callers must test the result.
bool view_axes_from_letters(const char *word, Vector *right, Vector *up)
{
    int r = tolower((unsigned char)word[0]), u = word[0] ? tolower((unsigned char)word[1]) : 0;
    // The tests for 0 are needed because strchr also finds the terminating null of "xyz".
    if (!strchr("xyz", r) || !strchr("xyz", u) || !r || !u) {
        complain_s("!bad parameter %s, must be of form RU\n     where R and U are one of x y z X Y Z\n     R and U are "
                   "right and up pointing axes, respectively\n     use upper case for negative axis",
                   word);
        return false;
    }
    // Both letters are in lower case here, so opposite axes such as "xX" are refused as well.
    if (r == u) {
        snprintf(format_buffer, sizeof format_buffer, "!axes should be perpendicular (%c and %c are parallel)",
                 word[0], word[1]);
        complain(format_buffer);
        return false;
    }
    axis_vector((unsigned char)word[0], right);
    axis_vector((unsigned char)word[1], up);
    return true;
}

void set_view_axes(const Vector *right, const Vector *up)
{
    if (sv::verbose > 1) {
        snprintf(message_buffer, sizeof message_buffer, "%f %f %f   %f %f %f\n", right->x, right->y, right->z, up->x,
                 up->y, up->z);
        print_message(message_buffer);
    }
    viewmatrix_set(right, up);
}

// Prints the first two rows of the column-major rotation, in a form that can be entered as a
// command. The third row is left out because viewmatrix_set rebuilds it as their cross product.
static void print_viewmatrix_line()
{
    const double *m = view_rotation;
    snprintf(message_buffer, sizeof message_buffer, "viewmatrix %f %f %f %f %f %f\n", m[0], m[4], m[8], m[1], m[5],
             m[9]);
    print_message(message_buffer);
}

// The angles belong to knot turns made in the order z, y, x from the home position. The printed
// commands replay that order; changing it would give another rotation.
void viewmatrix_print_euler(bool rebuild)
{
    double rx, ry, rz;
    euler_angles_from_matrix(&rx, &ry, &rz, view_rotation);
    if (rebuild && graphics_enabled) {
        rotate_home();
        rotate_turn(TURN_KNOT_Z, rz);
        rotate_turn(TURN_KNOT_Y, ry);
        rotate_turn(TURN_KNOT_X, rx);
    }
    print_message("rotate norotate\n");
    print_message_f("rotate z %f\n", rz);
    print_message_f("rotate y %f\n", ry);
    print_message_f("rotate x %f\n", rx);
}

// right and up become the first two rows of the rotation and their cross product the third. They
// are stored without normalising, so a pure rotation needs perpendicular unit vectors. Element
// (row r, column c) is m[4c + r].
void viewmatrix_set(const Vector *right, const Vector *up)
{
    double *m = view_rotation;
    Vector R = *right, U = *up, W;
    cross_vector(&W, &R, &U);
    if (sv::verbose >= 3) {
        snprintf(message_buffer, sizeof message_buffer, "mag = (%f, %f, %f)\n", length_vector(&R), length_vector(&U),
                 length_vector(&W));
        print_message(message_buffer);
    }
    const Vector *rows[3] = {&R, &U, &W};
    // Adding 0 turns the negative zeros of the cross product into zeros.
    for (int r = 0; r < 3; ++r) {
        m[r] = rows[r]->x + 0.0;
        m[4 + r] = rows[r]->y + 0.0;
        m[8 + r] = rows[r]->z + 0.0;
    }
    mark_view_changed();
}

void viewmatrix_print()
{
    const double *m = view_rotation;
    for (int r = 0; r < 3; ++r) {
        snprintf(message_buffer, sizeof message_buffer, "%% %f %f %f\n", m[r], m[4 + r], m[8 + r]);
        print_message(message_buffer);
    }
    print_viewmatrix_line();
}

// Runs the query commands through the interpreter and ends with the viewmatrix line. With no
// translation it prints `untran` in place of the values.
void viewmatrix_print_parameters()
{
    for (const char *line : {"par scale", "par ccmode", "par hst", "par cyl-rad", "par bead", "mode ?"})
        execute_command_text(line);
    if (sv::trx != 0 || sv::try_ != 0 || sv::trz != 0)
        execute_command_text("par tr");
    else
        print_message("untran\n");
    print_viewmatrix_line();
}

// Writes the view rotation into the bead positions. Each new coordinate is the dot product with a
// row scaled to unit length, so distances are kept when the first two rows are perpendicular.
// view_rotation itself is unchanged, so the caller has to reset it or the turn shows twice.
void rotate_fix()
{
    const double *m = view_rotation;
    Vector A = {m[0], m[4], m[8]}, B = {m[1], m[5], m[9]}, C;
    cross_vector(&C, &A, &B);
    for (Vector *v : {&A, &B, &C}) {
        double len = length_vector(v);
        if (len > 0)
            mult_vector(v, v, 1 / len);
    }
    for (int i = 0; i < bead_count; ++i) {
        // A copy, because all three dot products need the old position.
        Vector p = bead_positions[i];
        set_vector(&bead_positions[i], dot_vector(&A, &p), dot_vector(&B, &p), dot_vector(&C, &p));
    }
    sv::locdirty = 1;
}

void triptych_command(int n)
{
    triptych_value = n;
    view_window_make_current();
    post_redisplay();
    if (n == 0)
        return;
    const WindowSlot &view = window_slots[VIEW_SLOT];
    Mat4 p;
    // Each panel is a third of the window wide, so a 900 by 300 window gives an aspect of 1. A
    // height of 0 would divide by zero and gets 1/3 instead.
    gl_mat_perspective(p, 45, view.height > 0 ? (double)view.width / (3.0 * view.height) : 1.0 / 3.0, 1, 44);
    load_projection_matrix(p);
}

// Keeps the pointer, not a copy, so the buffer must outlive its use here; null takes it out again.
void set_live_code_text(char *buffer)
{
    live_code_text[0] = buffer;
}

void set_live_code_extra(char *buffer)
{
    live_code_text[1] = buffer;
}

// ---------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------

// The turn of `rotate x|y|z|r|i|j|k ANGLE`, or false for another word.
static bool turn_axis_of(const char *word, TurnAxis *axis)
{
    // Only a word of exactly one letter counts, which leaves longer words to the other options. On
    // false, *axis is not set.
    if (strlen(word) != 1)
        return false;
    switch (word[0]) {
    case 'x': *axis = TURN_KNOT_X; return true;
    case 'y': *axis = TURN_KNOT_Y; return true;
    case 'z': *axis = TURN_KNOT_Z; return true;
    case 'r': *axis = TURN_RANDOM; return true;
    case 'i': *axis = TURN_SCREEN_X; return true;
    case 'j': *axis = TURN_SCREEN_Y; return true;
    case 'k': *axis = TURN_SCREEN_Z; return true;
    default: return false;
    }
}

// rotate dir X Y Z [UP-AXIS]: the up axis x, y or z (or 0, 1, 2), y when
// not given.
static void rotate_dir_action(CommandArgs &args)
{
    if (!graphics_enabled)
        return;
    if (args.nargs < 4) {
        print_message("Usage: rotate dir X Y Z [UP-AXIS]\n       where optional UP-AXIS is `x', `y' or `z' "
                      "(default is y)\n");
        print_message("examples:\nrotate dir 1 1 1\nrotate dir -1 .7 1.4 x\n");
        return;
    }
    double x = args.reals[1], y = args.reals[2], z = args.reals[3];
    // Only the words before a redirection ("> FILE") count.
    int letter = args.nargs >= 5 ? (unsigned char)args.words[5][0] : 0;
    UpAxis up = UP_Y;
    if (letter == 0 || letter == 'y' || letter == '1')
        up = UP_Y;
    else if (letter == 'x' || letter == '0')
        up = UP_X;
    else if (letter == 'z' || letter == '2')
        up = UP_Z;
    else if (x != 0 || y != 0 || z != 0) {
        // A null direction is refused first, by rotate_to_direction.
        snprintf(format_buffer, sizeof format_buffer, "!unknown axis `%c', use one of `x', `y' or 'z'", letter);
        complain(format_buffer);
        return;
    }
    rotate_to_direction(x, y, z, up);
}

// rotate incr Z Y X N D; rotate inunits ...; rotate dir ...; rotate
// norotate|home|identity|unit; rotate RU (two axis letters); rotate preset
// N; rotate x|y|z|r|i|j|k ANGLE; rotate fix.
int rotate_action(CommandArgs &args)
{
    // The branches are tried in order, so a two-letter word is read as a pair of axes only after
    // `dir`, `home` and the like have been ruled out, and `identity` needs two letters because a
    // lone i is a screen axis.
    const char *w1 = args.words[1];
    int count = args.nargs;
    size_t len = strlen(w1);
    TurnAxis axis;
    if (strcmp(w1, "incr") == 0) {
        if (args.reals[5] == 0) {
            complain("!illegal value of 0");
            return 1;
        }
        // The turn is the share N/D of the full angles, counted from home and not from the last
        // step: `rotate incr 90 0 0 1 3` turns z by 30.
        double f = args.reals[4] / args.reals[5];
        rotate_home();
        rotate_turn(TURN_KNOT_Z, args.reals[1] * f);
        rotate_turn(TURN_KNOT_Y, args.reals[2] * f);
        rotate_turn(TURN_KNOT_X, args.reals[3] * f);
    } else if (strcmp(w1, "inunits") == 0) {
        read_inunits_words(args);
    } else if (match_prefix(w1, "dir")) {
        rotate_dir_action(args);
    } else if (match_prefix(w1, "norotate") || match_prefix(w1, "home") ||
               (match_prefix(w1, "identity") && len >= 2) || match_prefix(w1, "unit")) {
        rotate_home();
    } else if (count == 1 && len == 2) {
        Vector right, up;
        if (view_axes_from_letters(w1, &right, &up))
            set_view_axes(&right, &up);
        // Reached for a bad pair of letters too, when the rotation has not changed.
        mark_view_changed();
    } else if (match_prefix(w1, "preset")) {
        if (count != 2) {
            mark_view_changed();
            print_message("usage: rotate preset N   (where 0 <= N <= 23)\n");
        } else {
            rotate_preset(round_to_int(args.reals[1]));
        }
    } else if (turn_axis_of(w1, &axis) && count >= 2) {
        // Without an angle this branch is passed over, and a lone axis letter goes on to the tests
        // below.
        rotate_turn(axis, args.reals[1]);
    } else if (match_prefix(w1, "fix")) {
        rotate_fix_and_home();
    } else {
        mark_view_changed();
        complain_s("unknown option: %s", w1);
    }
    return 1;
}

// viewmatrix; viewmatrix R1 R2 R3 U1 U2 U3 (the right and up vectors);
// viewmatrix euler|angles|test (test also rebuilds the rotation from the
// angles); viewmatrix WORD (the drawing parameters too).
int viewmatrix_action(CommandArgs &args)
{
    const char *word = args.words[1];
    const double *r = args.reals;
    // The keywords are tested before the arguments are counted; otherwise a single keyword would
    // be taken for the form that prints the drawing parameters.
    if (match_prefix(word, "euler") || match_prefix(word, "angles") || match_prefix(word, "test")) {
        viewmatrix_print_euler(match_prefix(word, "test"));
    } else if (args.nargs == 6) {
        Vector right = {r[0], r[1], r[2]}, up = {r[3], r[4], r[5]};
        viewmatrix_set(&right, &up);
    } else if (args.nargs == 0) {
        viewmatrix_print();
    } else if (args.nargs == 1) {
        viewmatrix_print_parameters();
    } else {
        complain("!wrong number of arguments");
    }
    return 1;
}

int triptych_action(CommandArgs &args)
{
    triptych_command(args.ints[0]);
    return 1;
}
