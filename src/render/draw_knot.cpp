// The knot drawing pass, the dirt test and the scene choice.
#include "render/draw_knot.h"

#include <GL/freeglut.h>
#include <GL/gl.h>
#include <cctype>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "common/common.h"
#include "construct/construct.h"
#include "export/export.h"
#include "extras/extras.h"
#include "model/extents.h"
#include "model/link.h"
#include "physics/forces.h"
#include "physics/integrators.h"
#include "physics/measures.h"
#include "physics/relax.h"
#include "render/drawing_functions.h"
#include "render/materials.h"
#include "render/primitives.h"
#include "render/render.h"
#include "render/tube_frames.h"
#include "tools/tools.h"

// Draws the knot and keeps the state that decides how it is drawn. draw_knot picks the front face
// and runs a pass that turns the bits of knot_drawing_mode into tube, cylinder, bead and overlay
// drawing from the global bead arrays and component table, then clears the dirty flags that
// check_for_dirt and the setters raise. The dfunc routines choose the scene routine and the
// display callback; the symmetric and flattened scenes call draw_knot under a changed model-view
// matrix. The rest saves and restores parameters, sets buffer clearing and colour, refits bead
// positions and walks a subdivided icosahedron.
int drawn_component = 0;
int drawn_bead = 0;
double tube_hue_range = 360;
double open_tube_hue_range = 254;
double tube_texture_steps[2] = {0, 0};
// Element 0 is the tube radius left by the smooth tube pass, element 1 the one left by the
// cylinder pass.
double last_drawn_radii[2] = {0.9, 0.06};
double draw_start_time = 0;
int first_drawn_component = 0;
// Both ends of the range are inclusive. The smooth tube pass cuts it to the components that exist,
// so this large value means no upper limit.
int last_drawn_component = 1000000000;
int spun_surface_loaded = 0;

// ---------------------------------------------------------------------------
// Recolouring
// ---------------------------------------------------------------------------

static void recolour_components()
{
    for (int i = 0; i < component_count; ++i) {
        Component &c = component_table[i];
        // Hues step evenly by component: hstart 0 and hincr 120 give 0, 120 and 240 for the first
        // three. The component's stored colour is overwritten.
        colour_function(&c.red, &c.green, &c.blue, sv::hstart + i * sv::hincr, sv::saturation, sv::value);
    }
}

// Tubes and cylinders share the colours stored in the components, so these are recomputed only
// when both are either in colour mode 2 or not drawn. Lines count as a use of both: with
// DRAW_LINES set, scmode and ccmode must both be 2. With smooth tubes alone, scmode 2 is enough.
void recolour_if_automatic()
{
    uint32_t m = knot_drawing_mode;
    bool tubes_automatic = sv::scmode == 2 || !(m & (DRAW_SMOOTH | DRAW_LINES));
    bool cylinders_automatic = sv::ccmode == 2 || !(m & (DRAW_CYLINDERS | DRAW_LINES));
    if (tubes_automatic && cylinders_automatic && component_count > 0)
        recolour_components();
}

// ---------------------------------------------------------------------------
// The passes
// ---------------------------------------------------------------------------

static void tube_material(const Component &c)
{
    // Mode 1 takes the smooth material as it stands, modes 2 and 4 load the component's own colour
    // into it, and other modes leave the current material alone.
    if (sv::scmode == 1)
        use_material(MATERIAL_SMOOTH);
    else if (sv::scmode == 2 || sv::scmode == 4)
        material_set_colour(MATERIAL_SMOOTH, MATERIAL_PART_DIFFUSE_AND_AMBIENT, c.red, c.green, c.blue);
}

// A component owns the consecutive beads first to last, both included: 10 to 14 is 5 beads.
static int component_beads(const Component &c)
{
    return c.last - c.first + 1;
}

// Sweeps a tube along each visible component in the drawn range. The per-component settings go
// into globals before the path is restarted, because the bead routine is handed nothing but three
// positions.
static void smooth_tube_pass()
{
    recolour_if_automatic();
    int from = first_drawn_component > 0 ? first_drawn_component : 0;
    int to = component_count - 1 < last_drawn_component ? component_count - 1 : last_drawn_component;
    for (int ci = from; ci <= to; ++ci) {
        drawn_component = ci;
        const Component &c = component_table[ci];
        if (c.flags & COMPONENT_HIDDEN)
            continue;
        // The tables depend on the resolution, so they are rebuilt for each component here; with a
        // common resolution draw_knot_pass has already built them once.
        if (per_component_resolution) {
            sv::nsegments = c.nseg;
            sv::ncurve = c.ncur;
            update_tube_tables();
        }
        int beads = component_beads(c);
        // One full turn shared among all steps of the component: 10 beads with ncurve 8 make 80
        // steps of 2 pi / 80.
        sv::HVC = 2 * M_PI / (beads * sv::ncurve);
        sv::HVB = 0;
        tube_texture_steps[0] = c.u_repeat / sv::nsegments;
        tube_texture_steps[1] = c.v_repeat / (beads * sv::ncurve);
        if (per_component_radius)
            sv::cyl_rad = c.radius;
        if (sv::itw)
            sv::twist = c.twist;
        tube_path_restart(1);
        sv::par_Npoly = 0;
        tube_material(c);
        int start, end;
        // A closed component is swept over all its beads. An open one is swept from its second
        // bead to its last but one, and end caps finish it: beads 0 to 9 give a sweep of 1 to 8.
        if (c.closed) {
            start = c.first;
            end = c.last;
            tube_hue_range = 360;
        } else {
            start = bead_next[c.first];
            end = bead_prev[c.last];
            draw_tube_end_cap(0, ci);
            tube_hue_range = open_tube_hue_range;
        }
        // The limit can only shorten the sweep, and its bead is included. With first 20 and a
        // count of 5 the sweep ends at bead 25, which is six beads from 20 in a closed component
        // and five from 21 in an open one.
        if (head_limit_on && c.first + head_bead_count < end)
            end = c.first + head_bead_count;
        for (int b = start; b <= end; ++b) {
            drawn_bead = b;
            // The uniforms must be set before the bead's geometry is issued, since GL uses the
            // values current at the draw.
            if (glsl_program)
                set_bead_shader_uniforms(b);
            draw_smooth_tube_bead(&bead_positions[b], &bead_positions[bead_prev[b]], &bead_positions[bead_next[b]]);
        }
        if (c.closed) {
            // The path is joined to its start only if the sweep reached the last bead; a tube cut
            // short by the head limit must stay open.
            if (end == c.last)
                tube_path_close();
        } else {
            draw_tube_end_cap(1, ci);
        }
        if (knot_drawing_mode & DRAW_ARROWS)
            draw_component_arrows(ci);
    }
    last_drawn_radii[0] = sv::cyl_rad;
}

static void frenet_tube_pass()
{
    for (int ci = 0; ci < component_count; ++ci) {
        drawn_component = ci;
        const Component &c = component_table[ci];
        sv::par_Npoly = 0;
        tube_material(c);
        frenet_path_start(component_beads(c) * sv::ncurve);
        int b = c.first;
        // The count is the number of beads plus 3, so in a closed component the walk goes once
        // round and repeats the first three beads: 10 beads take 13 steps, ending with beads 0, 1
        // and 2 again.
        for (int k = 0; k < c.last - c.first + 4; ++k) {
            drawn_bead = b;
            if (glsl_program)
                set_bead_shader_uniforms(b);
            draw_frenet_tube_bead(&bead_positions[b], &bead_positions[bead_prev[b]], &bead_positions[bead_next[b]]);
            b = bead_next[b];
        }
    }
}

static void cylinder_pass()
{
    if (graphics_enabled && sv::ccmode == 1)
        use_material(MATERIAL_CYLINDER);
    // Recomputes the colours even where recolour_if_automatic held back because the tubes use
    // another colour mode.
    if (sv::ccmode == 2 && component_count > 0)
        recolour_components();
    // Straight cylinders win when both the straight and the mitred bit are set.
    bool straight = knot_drawing_mode & DRAW_CYLINDERS;
    for (int ci = 0; ci < component_count; ++ci) {
        drawn_component = ci;
        const Component &c = component_table[ci];
        if (c.flags & COMPONENT_HIDDEN)
            continue;
        if (sv::ccmode == 2 || sv::ccmode == 4)
            material_set_colour(MATERIAL_CYLINDER, MATERIAL_PART_DIFFUSE_AND_AMBIENT, c.red, c.green, c.blue);
        // The loop variable is the bead a cylinder starts from. For beads 0 to 4, a closed
        // component has five cylinders, the last joining 4 to 0, and an open one has four, the
        // last starting at 3.
        int end = c.closed ? c.last : bead_prev[c.last];
        if (head_limit_on && c.first + head_bead_count < end)
            end = c.first + head_bead_count;
        // A single bead has no second end to join.
        if (c.last == c.first)
            continue;
        for (int b = c.first; b <= end; ++b) {
            drawn_bead = b;
            int n = bead_next[b];
            const Vector *pa = &bead_positions[b], *pb = &bead_positions[n];
            if (straight) {
                draw_cylinder(pa, pb, sv::cyl_rad);
                continue;
            }
            // The ends of an open component are not joints: they are cut
            // square, as if the chain ran straight on.
            Vector before = bead_positions[bead_prev[b]], after = bead_positions[bead_next[n]];
            // Reflecting the far end in the near one gives a neighbour on the same straight line.
            // For pa (1,0,0) and pb (3,0,0), before becomes (-1,0,0), and after, when pb is the
            // last bead, (5,0,0).
            if (!c.closed && b == c.first)
                before = {2 * pa->x - pb->x, 2 * pa->y - pb->y, 2 * pa->z - pb->z};
            if (!c.closed && n == c.last)
                after = {2 * pb->x - pa->x, 2 * pb->y - pa->y, 2 * pb->z - pa->z};
            draw_mitred_cylinder(&before, pa, pb, &after, sv::cyl_rad);
        }
    }
    last_drawn_radii[1] = sv::cyl_rad;
}

// Plots the velocities as points about the origin: a sphere's centre is the bead's velocity times
// par0, and the bead's position plays no part.
static void velocity_spheres()
{
    use_material(MATERIAL_BEAD);
    for (int b = 0; b < bead_count; ++b) {
        Vector p;
        mult_vector(&p, &bead_velocities[b], sv::par0);
        draw_sphere(&p, sv::bead_radius);
    }
}

// Force arrows: shaft 7, head 22 wide and 42 long, 12 back from the end
// (all times `ascale`).
static void force_arrows()
{
    use_material(MATERIAL_ARROW);
    for (int b = 0; b < bead_count; ++b)
        draw_vector_arrow(&bead_positions[b], &bead_forces[b], sv::fscale, 7, 22, 42, 12);
}

// The pass proper; draw_knot wraps it in the front-face choice.
static void draw_knot_pass()
{
    draw_start_time = elapsed_seconds();
    if (!per_component_resolution)
        update_tube_tables();
    // A spun surface can be drawn without beads, so an empty bead table ends the pass only when
    // none is loaded. This return comes before any texture state is changed.
    if (bead_count <= 0 && !spun_surface_loaded)
        return;
    sv::npoly = 0;
    if (texture_enabled && graphics_enabled) {
        glEnable(GL_TEXTURE_2D);
        load_texture_matrix(1);
    }
    // Graph mode takes the place of all the passes below, whatever bits the drawing mode holds.
    if (sv::HVA) {
        draw_graph_mode();
        if (texture_enabled && graphics_enabled)
            load_texture_matrix(0);
        return;
    }
    uint32_t m = knot_drawing_mode;
    // At most one of these three is drawn: smooth tubes win over Frenet tubes, and those over the
    // 4D scene, which also needs bit 0x200 clear.
    if (m & DRAW_SMOOTH)
        smooth_tube_pass();
    else if (m & DRAW_FRENET)
        frenet_tube_pass();
    else if ((m & DRAW_FOURD) && !(m & 0x200))
        draw_4d_scene();

    // Cylinders between beads suppress the all-edges drawing, even though both may be set in the
    // mode.
    if (m & (DRAW_CYLINDERS | DRAW_MITRED)) {
        cylinder_pass();
    } else if (m & DRAW_ALL_EDGES) {
        if (graphics_enabled)
            use_material(MATERIAL_SMOOTH);
        for (int b = 0; b <= bead_count - 2; ++b) {
            drawn_bead = b;
            draw_cylinder(&bead_positions[b], &bead_positions[bead_next[b]], sv::cyl_rad);
        }
    }

    // From here on the bits are independent, so the drawings add up in this order on top of the
    // tube or cylinders.
    if (m & DRAW_ALL_BEADS)
        draw_all_bead_spheres();
    if (m & (DRAW_BEADS | DRAW_BEADS_ALT))
        for (int c = 0; c < component_count; ++c)
            if (!(component_table[c].flags & COMPONENT_HIDDEN))
                draw_component_beads(c);
    if (m & DRAW_POINTS)
        draw_bead_points();
    if (m & DRAW_CLUSTERS)
        draw_cluster_beads();
    if (m & DRAW_ANCHORS)
        draw_anchors();
    // Lines can be drawn without the smooth tube pass, so the colours are refreshed here as well.
    if (m & DRAW_LINES) {
        recolour_if_automatic();
        draw_component_lines();
    }
    if (m & DRAW_BRUSHES)
        qmap_draw_brushes();
    if (m & DRAW_SLOPE_PROBE)
        qmap_slope_probe();
    if (m & DRAW_FACES)
        draw_tessellated_faces();
    if (m & DRAW_FIELD)
        draw_field_lines();
    if (m & DRAW_WAVEFRONTS)
        draw_wavefronts();
    if (m & DRAW_OPEN_ENDS)
        draw_open_ends();
    if (m & DRAW_TRIADS) {
        use_material(MATERIAL_ARROW);
        dna_draw_triads();
    }
    if (m & DRAW_VELOCITY)
        velocity_spheres();
    if (m & DRAW_FORCES)
        force_arrows();
    // Puts back the texture matrix and switches off the texturing enabled at the start of the
    // pass.
    if (texture_enabled && graphics_enabled) {
        load_texture_matrix(0);
        glDisable(GL_TEXTURE_2D);
    }
    // The picture now matches the state. Clearing the flags last also drops any that were raised
    // while drawing.
    sv::locdirty = 0;
    sv::dirty = 0;
}

// Every surface turns anticlockwise seen from outside, GL's front face.  A
// mirroring model-view matrix (the reflected symmetric copies, a negative
// scale) shows that turn clockwise on the screen, so while it is current
// the pass takes clockwise faces as the front ones; otherwise face culling
// would show the surfaces' unlit insides.
void draw_knot()
{
    // The GL state calls need a context; without graphics the pass still runs, just without the
    // front-face choice around it.
    if (!graphics_enabled) {
        draw_knot_pass();
        return;
    }
    GLint caller_front_face = GL_CCW;
    glGetIntegerv(GL_FRONT_FACE, &caller_front_face);
    double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    // Determinant of the upper left 3x3 part, with GL's column order, so m[0], m[1], m[2] are the
    // first column. On an identity matrix, a scale of (-1,1,1) gives -1 and clockwise fronts;
    // (-1,1,-1) is a half turn, gives +1 and keeps anticlockwise ones. A flattening scale gives 0
    // and counts as anticlockwise.
    double det = m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) +
                 m[8] * (m[1] * m[6] - m[5] * m[2]);
    glFrontFace(det < 0 ? GL_CW : GL_CCW);
    draw_knot_pass();
    // The caller's choice is restored, so nested scenes and other drawing are not affected by a
    // mirrored copy.
    glFrontFace(caller_front_face);
}

// ---------------------------------------------------------------------------
// The dirt test
// ---------------------------------------------------------------------------

// The values compared, in order; a value whose condition is false is
// copied into the snapshot but not compared.
constexpr int DIRT_VALUES = 31;
// Static storage starts at zero, so the first test finds dirt as soon as one compared value is not
// zero.
static double dirt_snapshot[DIRT_VALUES];

// Raises sv::dirty if a compared value has changed since the last snapshot. The result is the flag
// itself, so dirt raised elsewhere is reported even when nothing differs here, and this routine
// never clears it.
int check_for_dirt()
{
    uint32_t m = knot_drawing_mode;
    // The order must stay the same as in dirt_snapshot, which is matched by index. A new row needs
    // DIRT_VALUES raised to match.
    const struct {
        double value;
        bool compared;
    } now[DIRT_VALUES] = {
        {sv::trx, true},
        {sv::try_, true},
        {sv::scale, true},
        {(double)sv::background, true},
        {sv::twist, true},
        {sv::hstart, true},
        {sv::hincr, true},
        {(double)projection_mode_4d, true},
        {(double)sv::fourd_sm, true},
        {(double)fourd_display_mode, true},
        {sv::saturation, true},
        {sv::value, true},
        {(double)special_mode, true},
        {(double)sv::grmode, true},
        {(double)sv::vcn, true},
        {sv::vcphi, true},
        {(double)sv::scmode, true},
        {sv::cluster_radius, true},
        {sv::vcA, true},
        {(double)m, true},
        {(double)sv::nsegments, true},
        {sv::cyl_rad, true},
        {(double)sv::grmajor, true},
        {(double)sv::grminor, true},
        {sv::grsize, true},
        {sv::broff, broken_surface_mode != 0},
        {(double)sv::ncurve, (m & DRAW_SMOOTH) != 0},
        {sv::flashpoint, (special_mode & 0x40) != 0},
        {sv::fscale, (m & DRAW_FORCES) != 0},
        {sv::ascale, (m & DRAW_FORCES) != 0},
        {sv::bead_radius, (m & (DRAW_BEADS | DRAW_BEADS_ALT)) != 0},
    };
    bool differs = false;
    for (int i = 0; i < DIRT_VALUES && !differs; ++i)
        differs = now[i].compared && now[i].value != dirt_snapshot[i];
    if (differs) {
        sv::dirty = 1;
        if (sv::Debug >= 4)
            print_message("check_for_dirt () finds dirt.\n");
        // The whole snapshot is renewed, but only when a compared value differed. A change of
        // fscale while forces are not drawn goes unnoticed; switching the forces on later changes
        // the mode, which is dirt in its own right.
        for (int i = 0; i < DIRT_VALUES; ++i)
            dirt_snapshot[i] = now[i].value;
    }
    return sv::dirty;
}

// ---------------------------------------------------------------------------
// Scene choice
// ---------------------------------------------------------------------------

SceneFunction scene_draw_function = draw_knot;
// Drawing is chosen on two levels: display_function becomes the window's GLUT callback, while
// scene_draw_function is the routine for the scene's contents.
SceneFunction display_function = display_view_window;
int dfunc_mode = 0;
int symmetry_copies = 1;
int symmetry_mirror = 0;
int glow_exposures = 2;

static constexpr int MIN_GLOW_EXPOSURES = 2, MAX_GLOW_EXPOSURES = 222;
// Remembers the callback last registered, so that display_view_as_shown can run the same display
// directly, outside GLUT's event loop.
static SceneFunction view_display_callback = display_view_window;

// glutDisplayFunc acts on GLUT's current window, so the view window must be current when this is
// called.
void set_view_display_callback(SceneFunction display)
{
    view_display_callback = display;
    if (graphics_enabled)
        glutDisplayFunc(display);
}

void display_view_as_shown()
{
    if (view_display_callback)
        view_display_callback();
}

// Without graphics the dfunc routines still record their choice, but nothing is registered or
// redrawn.
static void register_display_callback()
{
    if (graphics_enabled) {
        set_view_display_callback(display_function);
        redisplay_view();
    }
}

// Derives the functions from dfunc_mode alone and registers the callback without asking for a
// redraw. Mode 1 changes the display function and leaves scene_draw_function as it was.
void install_display_function()
{
    display_function = display_view_window;
    switch (dfunc_mode) {
    case 0: scene_draw_function = draw_knot; break;
    case 1: display_function = display_glowing; break;
    case 2: scene_draw_function = draw_symmetric_copies; break;
    case 3: scene_draw_function = draw_components_by_style; break;
    case 4: scene_draw_function = draw_flattened; break;
    default: break;
    }
    set_view_display_callback(display_function);
}

void dfunc_normal()
{
    // The window is made current first because the registration below applies to GLUT's current
    // window; the other dfunc routines do the same.
    if (graphics_enabled)
        view_window_make_current();
    dfunc_mode = 0;
    display_function = display_view_window;
    scene_draw_function = draw_knot;
    register_display_callback();
}

void dfunc_glowing(int exposures)
{
    if (graphics_enabled)
        view_window_make_current();
    dfunc_mode = 1;
    display_function = display_glowing;
    // Clamped to 2 to 222: a request for 1 gives 2 and one for 500 gives 222.
    glow_exposures = exposures < MIN_GLOW_EXPOSURES   ? MIN_GLOW_EXPOSURES
                     : exposures > MAX_GLOW_EXPOSURES ? MAX_GLOW_EXPOSURES
                                                      : exposures;
    sv::background = 0;
    set_background_colour(0);
    // These settings are made by running commands as text, and they outlast the glowing display:
    // dfunc_normal resets the mode and the two functions but none of these.
    for (const char *line : {"glop back t", "blend one one", "zbuff f"})
        execute_command_text(line);
    register_display_callback();
}

// The number of copies is stored unchecked; dfunc_action refuses a given value outside 1 to
// MAX_SYMMETRY_COPIES before calling.
void dfunc_symmetry(int copies, int mirror)
{
    if (graphics_enabled)
        view_window_make_current();
    symmetry_copies = copies;
    symmetry_mirror = mirror;
    dfunc_mode = 2;
    display_function = display_view_window;
    scene_draw_function = draw_symmetric_copies;
    register_display_callback();
}

// Changes the scene routine and leaves display_function alone, so a display set by dfunc_glowing
// stays registered. dfunc_styles works the same way.
void dfunc_flatten()
{
    if (graphics_enabled)
        view_window_make_current();
    dfunc_mode = 4;
    scene_draw_function = draw_flattened;
    register_display_callback();
}

void dfunc_styles()
{
    if (graphics_enabled)
        view_window_make_current();
    dfunc_mode = 3;
    scene_draw_function = draw_components_by_style;
    register_display_callback();
}

// Draws the knot in equal turns about the z axis, 0, 120 and 240 degrees for three copies, each
// followed by its mirrored partner if one is asked for.
void draw_symmetric_copies()
{
    for (int k = 0; k < symmetry_copies; ++k) {
        if (graphics_enabled) {
            glPushMatrix();
            glRotated(k * 360.0 / symmetry_copies, 0, 0, 1);
        }
        draw_knot();
        // The scale is applied inside the pushed matrix, so the partner turns with its copy and
        // the pop removes both. Mirror 1 negates x, a true reflection for which draw_knot swaps
        // the front face; mirror 2 negates x and z, which is a half turn about y.
        if (symmetry_mirror == 1 || symmetry_mirror == 2) {
            if (graphics_enabled)
                glScaled(-1, 1, symmetry_mirror == 1 ? 1 : -1);
            draw_knot();
        }
        if (graphics_enabled)
            glPopMatrix();
    }
}

void draw_flattened()
{
    if (graphics_enabled) {
        glPushMatrix();
        // A zero z scale presses the knot into the plane z = 0 of its own coordinates, before the
        // view's rotation is applied.
        glScaled(1, 1, 0);
    }
    draw_knot();
    if (graphics_enabled)
        glPopMatrix();
}

// ---------------------------------------------------------------------------
// parsave and parrestore
// ---------------------------------------------------------------------------

struct ParameterSlot {
    double trx, try_, par[6], scale;
    uint32_t mode;
    double cyl_rad, bead_radius;
    int nsegments, ncurve;
    double view_rotation[16];
    int vcn;
    double vcA, saturation, hstart, hincr, value;
    int background, verbose, silent;
    double broff;
    char drawing_mode_name[DRAWING_MODE_NAME_SIZE];
};

// There is a single slot, so a new save replaces the one before.
static ParameterSlot parameter_slot;

// Copies the parameters into the slot for 0 and back for 1; any other value does nothing. A field
// added to ParameterSlot needs a line in both branches.
void parsave_command(int which)
{
    ParameterSlot &s = parameter_slot;
    // Pointers to the six separate variables let one loop save them and another restore them.
    double *par[6] = {&sv::par0, &sv::par1, &sv::par2, &sv::par3, &sv::par4, &sv::par5};
    if (which == 0) {
        s.trx = sv::trx;
        s.try_ = sv::try_;
        for (int i = 0; i < 6; ++i)
            s.par[i] = *par[i];
        s.scale = sv::scale;
        s.mode = knot_drawing_mode;
        s.cyl_rad = sv::cyl_rad;
        s.bead_radius = sv::bead_radius;
        s.nsegments = sv::nsegments;
        s.ncurve = sv::ncurve;
        memcpy(s.view_rotation, view_rotation, sizeof s.view_rotation);
        s.vcn = sv::vcn;
        s.vcA = sv::vcA;
        s.saturation = sv::saturation;
        s.hstart = sv::hstart;
        s.hincr = sv::hincr;
        s.value = sv::value;
        s.background = sv::background;
        s.verbose = sv::verbose;
        s.silent = sv::silent;
        s.broff = sv::broff;
        if (graphics_enabled)
            memcpy(s.drawing_mode_name, drawing_mode_name, sizeof s.drawing_mode_name);
    } else if (which == 1) {
        sv::trx = s.trx;
        sv::try_ = s.try_;
        for (int i = 0; i < 6; ++i)
            *par[i] = s.par[i];
        sv::scale = s.scale;
        knot_drawing_mode = s.mode;
        sv::cyl_rad = s.cyl_rad;
        sv::bead_radius = s.bead_radius;
        sv::nsegments = s.nsegments;
        sv::ncurve = s.ncurve;
        memcpy(view_rotation, s.view_rotation, sizeof s.view_rotation);
        sv::vcn = s.vcn;
        sv::vcA = s.vcA;
        sv::saturation = s.saturation;
        sv::hstart = s.hstart;
        sv::hincr = s.hincr;
        sv::value = s.value;
        sv::background = s.background;
        sv::verbose = s.verbose;
        sv::silent = s.silent;
        sv::broff = s.broff;
        // The name is restored through set_drawing_function and not copied into drawing_mode_name,
        // so that the drawing function is selected along with it.
        if (graphics_enabled) {
            char name[DRAWING_MODE_NAME_SIZE];
            memcpy(name, s.drawing_mode_name, sizeof name);
            set_drawing_function(name);
        }
    }
}

// ---------------------------------------------------------------------------
// clrfun, dbuffer, nonprop
// ---------------------------------------------------------------------------

int clear_mask = CLEAR_COLOUR_BIT | CLEAR_DEPTH_BIT;
int trackball_clears = 0;
int double_buffered = 1;
// The flags repeat what clear_mask holds in a form the report can read, and a preset outside 0 to
// 3 builds the mask from them.
static int clear_colour_flag = 1, clear_depth_flag = 1;

static void set_clear_flags(int colour, int depth)
{
    clear_colour_flag = colour;
    clear_depth_flag = depth;
    clear_mask = (colour ? CLEAR_COLOUR_BIT : 0) + (depth ? CLEAR_DEPTH_BIT : 0);
}

void clrfun_report()
{
    if (!graphics_enabled)
        return;
    print_message("Clearing these buffers: ");
    if (clear_colour_flag)
        print_message("colour buffer  ");
    if (clear_depth_flag)
        print_message("depth buffer");
    print_message("\n");
}

// The flags and trackball_clears take the letters read so far however the word ended, but
// clear_mask is rebuilt only for a word read to its end.
void clrfun_letters(const ClearLetters &letters)
{
    if (!graphics_enabled)
        return;
    clear_colour_flag = letters.colour;
    clear_depth_flag = letters.depth;
    trackball_clears = letters.trackball;
    switch (letters.end) {
    case CLEAR_LETTERS_DONE: set_clear_flags(clear_colour_flag, clear_depth_flag); break;
    case CLEAR_LETTERS_NOW:
        view_window_make_current();
        // Clears both buffers at once, whatever letters came before the A.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        redisplay_view();
        break;
    case CLEAR_LETTERS_BAD: break;
    }
}

void clrfun_preset(int preset)
{
    if (!graphics_enabled)
        return;
    switch (preset) {
    case 0: set_clear_flags(1, 1); break;
    case 1: set_clear_flags(0, 1); break;
    case 2: set_clear_flags(1, 0); break;
    case 3: set_clear_flags(0, 0); break;
    // An unlisted number changes neither flag and just rebuilds the mask from them.
    default: set_clear_flags(clear_colour_flag, clear_depth_flag); break;
    }
}

void dbuffer_command(int on)
{
    if (!graphics_enabled)
        return;
    // The draw buffer belongs to the current context, so the view window must be current before it
    // is changed.
    view_window_make_current();
    double_buffered = on;
    glDrawBuffer(on ? GL_BACK : GL_FRONT);
    if (sv::Debug)
        fputs(on ? "Set to doublebuffering.\n" : "Set to singlebuffering.\n", stderr);
}

double nonprop_scale[3] = {1, 1, 1};

void nonprop_set(double x, double y, double z)
{
    nonprop_scale[0] = x;
    nonprop_scale[1] = y;
    nonprop_scale[2] = z;
    // The scaling is not among the values check_for_dirt compares, so the flag has to be raised
    // here.
    sv::dirty = 1;
}

void nonprop_report()
{
    snprintf(message_buffer, sizeof message_buffer, "Current non-proportional scaling: (%.3f, %.3f, %.3f).\n",
             nonprop_scale[0], nonprop_scale[1], nonprop_scale[2]);
    print_message(message_buffer);
}

// ---------------------------------------------------------------------------
// Fitting
// ---------------------------------------------------------------------------

void fit_knot_radius(double size)
{
    Vector max_corner, min_corner, centroid;
    double distance = 0;
    get_extent_and_centroid(&max_corner, &min_corner, &centroid, &distance);
    // Scales all beads by one factor about the centroid, which keeps the shape. With size 3 and
    // distance 2 the factor is 1.5, and a bead 2 from the centroid ends up 3 from it. A distance
    // of 0, as when there is no extent, would divide by zero, so the beads are left alone.
    if (distance > 0) {
        for (int b = 0; b < bead_count; ++b) {
            Vector d;
            sub_vector(&d, &bead_positions[b], &centroid);
            mult_vector(&d, &d, size / distance);
            add_vector(&bead_positions[b], &centroid, &d);
        }
    }
    // Bead positions are not compared by check_for_dirt either, so moving them must raise the
    // flags directly.
    sv::locdirty = sv::dirty = 1;
}

// Moves each bead along its ray from the origin to distance r, which changes the shape, unlike
// fit_knot_radius. With r = 10, a bead at (3,4,0) has length 5 and goes to (6,8,0). A bead at the
// origin has no direction and stays; a negative r lands on the opposite side.
void fit_knot_to_sphere(double r)
{
    if (r == 0) {
        complain("Bad value for parameter.");
        return;
    }
    for (int b = 0; b < bead_count; ++b) {
        double d = length_vector(&bead_positions[b]);
        if (d != 0)
            mult_vector(&bead_positions[b], &bead_positions[b], r / d);
    }
    sv::locdirty = sv::dirty = 1;
}

// ---------------------------------------------------------------------------
// Clear colour
// ---------------------------------------------------------------------------

static int last_background_colour = 0x0025F037;

// The lowest byte is red, then green, blue and alpha. 0x00FF8000 gives red 0, green 128/255, blue
// 1 and alpha 0. The unsigned copy keeps the shifts free of sign bits.
void set_clear_colour(int packed)
{
    if (!graphics_enabled)
        return;
    unsigned p = (unsigned)packed;
    glClearColor((p & 0xFF) / 255.0f, ((p >> 8) & 0xFF) / 255.0f, ((p >> 16) & 0xFF) / 255.0f,
                 ((p >> 24) & 0xFF) / 255.0f);
}

// Skips the GL call when the colour is the one last set through here; a colour given straight to
// set_clear_colour is not remembered.
void set_background_colour(int packed)
{
    if (packed == last_background_colour)
        return;
    set_clear_colour(packed);
    last_background_colour = packed;
}

// ---------------------------------------------------------------------------
// Icosahedron walk
// ---------------------------------------------------------------------------

static constexpr double ICO_X = 0.5257311121191336, ICO_Z = 0.8506508083520399;
// The squares of the two constants add up to 1, so all twelve corners lie on the unit sphere, as
// the normalised midpoints added later do.
static const Vector ico_vertices[12] = {
    {-ICO_X, 0, ICO_Z}, {ICO_X, 0, ICO_Z},  {-ICO_X, 0, -ICO_Z}, {ICO_X, 0, -ICO_Z},
    {0, ICO_Z, ICO_X},  {0, ICO_Z, -ICO_X}, {0, -ICO_Z, ICO_X},  {0, -ICO_Z, -ICO_X},
    {ICO_Z, ICO_X, 0},  {-ICO_Z, ICO_X, 0}, {ICO_Z, -ICO_X, 0},  {-ICO_Z, -ICO_X, 0},
};
static const int ico_faces[20][3] = {
    {0, 4, 1}, {0, 9, 4},  {9, 5, 4},  {4, 5, 8},  {4, 8, 1},  {8, 10, 1}, {8, 3, 10}, {5, 3, 8},  {5, 2, 3},  {2, 7, 3},
    {7, 10, 3}, {7, 6, 10}, {7, 11, 6}, {11, 0, 6}, {0, 1, 6}, {6, 1, 10}, {9, 0, 11}, {9, 11, 2}, {9, 2, 5}, {7, 2, 11},
};

static constexpr double ICOSPHERE_DEFAULT_TIMEOUT = 10000000;
static double icosphere_timeout = ICOSPHERE_DEFAULT_TIMEOUT;
static double icosphere_start = 0;
// The callback, start time and timeout are shared by the whole recursion, so a callback must not
// start another walk: it would replace them under the one running.
static TriangleCallback icosphere_callback = nullptr;

// Splits a triangle into four per level and hands the smallest ones to the callback: depth 2 makes
// 16 of each face, 320 in all. The time is checked at each call, and a false result stops the
// remaining branches through the && chain, so the complaint appears once. Triangles already handed
// over stay.
static bool icosphere_subdivide(int depth, const Vector *a, const Vector *b, const Vector *c)
{
    if (elapsed_seconds() - icosphere_start > icosphere_timeout) {
        complain("icosahedron subdivision timeout");
        return false;
    }
    if (depth <= 0) {
        icosphere_callback(a, b, c);
        return true;
    }
    Vector ab, bc, ca;
    midpoint_vector(&ab, a, b);
    midpoint_vector(&bc, b, c);
    midpoint_vector(&ca, c, a);
    // The midpoint of a chord lies inside the sphere; normalising it moves it out to the surface.
    normalize_vector(&ab, &ab);
    normalize_vector(&bc, &bc);
    normalize_vector(&ca, &ca);
    // The three corner triangles and the middle one list their corners in the same turning
    // direction as the parent.
    return icosphere_subdivide(depth - 1, a, &ab, &ca) && icosphere_subdivide(depth - 1, &ab, b, &bc) &&
           icosphere_subdivide(depth - 1, &ca, &bc, c) && icosphere_subdivide(depth - 1, &ca, &ab, &bc);
}

bool icosphere_walk(int depth, TriangleCallback callback)
{
    icosphere_callback = callback;
    icosphere_start = elapsed_seconds();
    for (int f = 19; f >= 0; --f) {
        const int *v = ico_faces[f];
        // The face table turns clockwise seen from outside, so the last two corners are swapped to
        // hand out anticlockwise triangles, GL's front faces.
        if (!icosphere_subdivide(depth, &ico_vertices[v[0]], &ico_vertices[v[2]], &ico_vertices[v[1]]))
            return false;
    }
    return true;
}

bool icosphere_walk_timed(double *out, int depth, TriangleCallback callback, double timeout)
{
    icosphere_timeout = timeout;
    bool ok = icosphere_walk(depth, callback);
    if (out)
        *out = 108.0;
    // The timeout holds for this walk alone; the default returns even if the walk was cut short.
    icosphere_timeout = ICOSPHERE_DEFAULT_TIMEOUT;
    return ok;
}

// Passes the choice of normals to the emitting callback, whose parameters are just the three
// corners.
static int icosphere_normals = 0;

// Issues bare vertices, so the caller of icosphere_print must already have begun GL triangles. On
// a unit sphere about the origin a point is its own normal, and GL takes the normal current at the
// vertex, so it goes first. The text line is written with or without graphics.
static void icosphere_emit_triangle(const Vector *a, const Vector *b, const Vector *c)
{
    for (const Vector *v : {a, b, c}) {
        if (graphics_enabled) {
            if (icosphere_normals)
                glNormal3dv(&v->x);
            glVertex3dv(&v->x);
        }
    }
    if (sphere_output_file)
        fprintf(sphere_output_file, "%f %f %f|%f %f %f|%f %f %f\n", a->x, a->y, a->z, b->x, b->y, b->z, c->x, c->y,
                c->z);
}

void icosphere_print(int depth, int with_normals)
{
    icosphere_normals = with_normals;
    icosphere_walk(depth, icosphere_emit_triangle);
}
