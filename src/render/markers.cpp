// Markers of the drawing modes: bead spheres, points, anchors, cluster and
// end marks, component lines, tessellated faces and arrow cones, drawn from
// GL display lists and primitives (only with graphics); the arrows and head
// commands.
#include <GL/freeglut.h>
#include <GL/gl.h>
#include <GL/glu.h>
#include <cstring>
#include <initializer_list>
#include <string>

#include "common/common.h"
#include "edit/edit.h"
#include "export/export.h"
#include "extras/extras.h"
#include "model/extents.h"
#include "model/link.h"
#include "physics/forces.h"
#include "physics/integrators.h"
#include "physics/measures.h"
#include "physics/relax.h"
#include "render/draw_knot.h"
#include "render/drawing_functions.h"
#include "render/materials.h"
#include "render/primitives.h"
#include "render/render.h"
#include "render/tube_frames.h"

// All four bytes are 255, which set_packed_colour turns into opaque white.
int point_colour = (int)0xFFFFFFFF;

// Unpacks one byte per channel with red lowest, then green, blue and alpha, each divided by 255.
// For 0x80FF0000 this gives red 0, green 0, blue 1 and alpha 128 / 255, about 0.5.
void set_packed_colour(int packed)
{
    if (!graphics_enabled)
        return;
    unsigned p = (unsigned)packed;
    glColor4f((p & 0xFF) / 255.0f, ((p >> 8) & 0xFF) / 255.0f, ((p >> 16) & 0xFF) / 255.0f,
              ((p >> 24) & 0xFF) / 255.0f);
}

// ---------------------------------------------------------------------------
// Spheres
// ---------------------------------------------------------------------------

static unsigned bead_sphere_list = 0;
static int sphere_slices = 15, sphere_stacks = 15;
// Set when the detail changes, and at the start, so that the list is recorded at the next draw and
// not in the setter.
static bool sphere_list_stale = true;

// Records the unit sphere if its detail has changed. The list number is allocated once and then
// reused, as glNewList replaces the old contents. Routines that draw through sphere_at must call
// this first, since sphere_at calls the list unchecked.
static void ensure_sphere_list()
{
    if (!sphere_list_stale)
        return;
    if (!bead_sphere_list)
        bead_sphere_list = glGenLists(1);
    glNewList(bead_sphere_list, GL_COMPILE);
    glutSolidSphere(1.0, sphere_slices, sphere_stacks);
    glEndList();
    sphere_list_stale = false;
}

// Clamps slices to 5..60 and stacks to 6..60, so (3, 100) becomes (5, 60). It makes no GL call, so
// it needs neither graphics nor a current context.
void set_sphere_detail(int slices, int stacks)
{
    sphere_slices = slices < 5 ? 5 : slices > 60 ? 60 : slices;
    sphere_stacks = stacks < 6 ? 6 : stacks > 60 ? 60 : stacks;
    sphere_list_stale = true;
}

// The unit sphere list scaled to r at the centre.
static void sphere_at(const Vector *centre, double r)
{
    glPushMatrix();
    glTranslated(centre->x, centre->y, centre->z);
    glScaled(r, r, r);
    glCallList(bead_sphere_list);
    glPopMatrix();
}

void draw_sphere(const Vector *centre, double r)
{
    if (!graphics_enabled)
        return;
    ensure_sphere_list();
    sphere_at(centre, r);
}

// Sketching draws beads above the plane z = 0 larger and the others smaller.
static constexpr double SKETCH_BEAD_SCALE = 1.1;

void draw_component_beads(int c)
{
    if (!graphics_enabled || c < 0 || c >= component_count)
        return;
    ensure_sphere_list();
    use_material(MATERIAL_BEAD);
    const Component &comp = component_table[c];
    int last = comp.last;
    if (head_limit_on && comp.first + head_bead_count + 1 < last)
        last = comp.first + head_bead_count + 1;
    for (int b = comp.first; b <= last; ++b) {
        const Vector &p = bead_positions[b];
        double factor = 1.0;
        // Beads above the plane are drawn at 1.1 times the radius and the others, those at z = 0
        // included, at 1 / 1.1, about 0.91.
        if (sketching)
            factor = p.z > 0 ? SKETCH_BEAD_SCALE : 1 / SKETCH_BEAD_SCALE;
        // The uniforms belong to this bead, so they must be set before its sphere is drawn.
        if (bead_shader_on)
            set_bead_shader_uniforms(b);
        sphere_at(&p, sv::bead_radius * factor);
    }
}

void draw_all_bead_spheres()
{
    if (!graphics_enabled)
        return;
    ensure_sphere_list();
    use_material(MATERIAL_BEAD);
    // Matches the bead material selected just above. The material is switched only where the
    // answer differs from that of the previous bead, so a run of beads on one side of the sphere
    // costs one change at most.
    bool inside = false;
    for (int b = 0; b < bead_count; ++b) {
        if (sv::hbeads) {
            bool now = point_in_utility_sphere(&bead_positions[b]);
            if (now != inside)
                use_material(now ? MATERIAL_HIGHLIGHT : MATERIAL_BEAD);
            inside = now;
        }
        sphere_at(&bead_positions[b], sv::bead_radius);
    }
}

void draw_bead_points()
{
    if (!graphics_enabled)
        return;
    // Saves the lighting flag and the current colour, so that the unlit points leave both as the
    // caller had them.
    glPushAttrib(GL_LIGHTING_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    set_packed_colour(point_colour);
    glBegin(GL_POINTS);
    for (int b = 0; b < bead_count; ++b)
        glVertex3dv(&bead_positions[b].x);
    glEnd();
    glPopAttrib();
}

// Draws a sphere at each anchor, only with graphics, and a line from each bead to its anchor. The
// lines go through drawing_functions and are emitted without graphics too, so an early return on
// graphics_enabled would lose them.
void draw_anchors()
{
    if (!sv::anchor)
        return;
    ensure_anchor_array();
    // The array can still be missing after the call above, and then there is nothing to draw.
    if (!anchor_positions)
        return;
    if (graphics_enabled) {
        ensure_sphere_list();
        use_material(MATERIAL_HIGHLIGHT);
        for (int b = 0; b < bead_count; ++b)
            sphere_at(&anchor_positions[b], sv::bead_radius);
    }
    emit_view_normal();
    double r, g, bl;
    colour_function(&r, &g, &bl, 0, 0.6, 1.0);
    if (graphics_enabled)
        glColor4d(r, g, bl, 1.0);
    const DrawingFunctions &f = drawing_functions;
    for (int b = 0; b < bead_count; ++b) {
        f.begin_line_strip();
        f.emit_vertex(&bead_positions[b].x);
        f.emit_vertex(&anchor_positions[b].x);
        f.end_line_strip();
    }
}

void draw_cluster_beads()
{
    if (!graphics_enabled || cluster_count <= 0 || !bead_clusters)
        return;
    ensure_sphere_list();
    use_material(MATERIAL_CLUSTER);
    for (int b = 0; b < bead_count; ++b)
        if (bead_clusters[b] > 0)
            sphere_at(&bead_positions[b], sv::cluster_radius);
}

void draw_open_ends()
{
    if (!graphics_enabled)
        return;
    ensure_sphere_list();
    use_material(MATERIAL_CLUSTER);
    for (int c = 0; c < component_count; ++c) {
        const Component &comp = component_table[c];
        if (comp.closed)
            continue;
        sphere_at(&bead_positions[comp.first], sv::cluster_radius);
        // An open component of one bead has the same bead at both ends and gets a single sphere.
        if (comp.last != comp.first)
            sphere_at(&bead_positions[comp.last], sv::cluster_radius);
    }
}

// The centre is the plain mean of the bead positions over all components together, each bead
// counting the same. With fewer than two beads nothing is drawn, which also keeps the division
// away from zero.
void draw_centre_of_mass()
{
    if (!graphics_enabled || bead_count < 2)
        return;
    Vector m = {0, 0, 0};
    for (int b = 0; b < bead_count; ++b)
        add_vector(&m, &m, &bead_positions[b]);
    mult_vector(&m, &m, 1.0 / bead_count);
    ensure_sphere_list();
    use_material(MATERIAL_CLUSTER);
    sphere_at(&m, sv::cluster_radius);
}

void draw_component_lines()
{
    if (!graphics_enabled)
        return;
    // With lighting on, GL would take the colour from the material and not from glColor3d.
    // Lighting is switched on again at the end whatever it was before.
    glDisable(GL_LIGHTING);
    glLineWidth((float)(line_width_setting * image_tile_scale * sv::scale));
    for (int c = 0; c < component_count; ++c) {
        const Component &comp = component_table[c];
        glColor3d(comp.red, comp.green, comp.blue);
        glBegin(comp.closed ? GL_LINE_LOOP : GL_LINE_STRIP);
        for (int b = comp.first; b <= comp.last; ++b)
            glVertex3dv(&bead_positions[b].x);
        glEnd();
    }
    glEnable(GL_LIGHTING);
}

// ---------------------------------------------------------------------------
// Tessellated faces
// ---------------------------------------------------------------------------

static GLUtesselator *tessellator = nullptr;
// Index into both winding_rules and winding_names, so it must stay within 0..4 and the two tables
// must keep the same order.
static int tessellation_mode = 0;
static constexpr int COMBINE_POOL_SIZE = 1024;
static constexpr int COMBINE_POOL_LAST = 1022;
static Vector *combine_pool = nullptr;
// Next free slot of combine_pool; each drawing of the faces starts again at 0.
static int combine_index = 0;

static const GLenum winding_rules[] = {GLU_TESS_WINDING_ODD, GLU_TESS_WINDING_NONZERO, GLU_TESS_WINDING_POSITIVE,
                                       GLU_TESS_WINDING_NEGATIVE, GLU_TESS_WINDING_ABS_GEQ_TWO};
static const char *winding_names[] = {"odd", "non0", "pos", "neg", "aGE2"};

// The tessellator hands back the pointer given with the vertex, here the address of a Vector's x,
// read as three doubles in a row.
static void GLAPIENTRY tess_vertex(void *data)
{
    glVertex3dv((const double *)data);
}

static void GLAPIENTRY tess_begin(GLenum kind)
{
    glBegin(kind);
}

static void GLAPIENTRY tess_end()
{
    glEnd();
}

// Called where contours cross and GLU needs a vertex that is not a bead. The new point must
// outlive this call, because GLU passes its address to tess_vertex later, so it is kept in
// combine_pool and not in a local.
static void GLAPIENTRY tess_combine_vertex(GLdouble coords[3], void *[4], GLfloat[4], void **out)
{
    Vector *v = &combine_pool[combine_index];
    *v = {coords[0], coords[1], coords[2]};
    // The index stops at COMBINE_POOL_LAST, which keeps the write above inside the pool however
    // many crossings there are.
    if (combine_index < COMBINE_POOL_LAST)
        ++combine_index;
    *out = v;
}

void set_tessellation_mode(int m)
{
    if (m < 0 || m > 4) {
        complain("bad value");
        return;
    }
    tessellation_mode = m;
    // The winding rule is set only when the tessellator is created, so the old one is deleted and
    // the next drawing makes another with the new rule.
    if (tessellator) {
        gluDeleteTess(tessellator);
        tessellator = nullptr;
    }
    print_message_s("tessellation mode set to `%s'\n", winding_names[m]);
    sv::dirty = 1;
}

using TessCallback = void(GLAPIENTRY *)();

// Fills the closed components as one polygon as seen along the view axis. Each bead is flattened
// onto the plane through the origin across that axis and fed to GLU, one contour per component;
// the winding rule then decides which regions are filled, and the callbacks above emit the
// triangles. Open components are skipped.
void draw_tessellated_faces()
{
    if (!graphics_enabled || !bead_scratch)
        return;
    if (!tessellator) {
        tessellator = gluNewTess();
        if (!tessellator)
            return;
        gluTessCallback(tessellator, GLU_TESS_VERTEX, (TessCallback)tess_vertex);
        gluTessCallback(tessellator, GLU_TESS_BEGIN, (TessCallback)tess_begin);
        gluTessCallback(tessellator, GLU_TESS_END, (TessCallback)tess_end);
        gluTessCallback(tessellator, GLU_TESS_COMBINE, (TessCallback)tess_combine_vertex);
        gluTessProperty(tessellator, GLU_TESS_WINDING_RULE, winding_rules[tessellation_mode]);
    }
    if (!combine_pool)
        combine_pool = new Vector[COMBINE_POOL_SIZE];
    glDisable(GL_LIGHTING);
    combine_index = 0;
    recolour_if_automatic();
    // The third row of the rotation, in column order, is the view axis in model coordinates. As
    // the tessellator's normal it also fixes which turning sense counts as positive for the
    // winding rules.
    Vector n = {view_rotation[2], view_rotation[6], view_rotation[10]};
    gluTessNormal(tessellator, n.x, n.y, n.z);
    gluTessBeginPolygon(tessellator, nullptr);
    for (int c = 0; c < component_count; ++c) {
        const Component &comp = component_table[c];
        if (!comp.closed)
            continue;
        glColor3d(comp.red, comp.green, comp.blue);
        gluTessBeginContour(tessellator);
        for (int b = comp.first; b <= comp.last; ++b) {
            Vector along;
            mult_vector(&along, &n, dot_vector(&bead_positions[b], &n));
            // Takes away the part of the position along n: with n = (0, 0, 1) the bead (3, 4, 5)
            // becomes (3, 4, 0).
            sub_vector(&bead_scratch[b], &bead_positions[b], &along);
            // The same address serves as coordinates and as vertex data. GLU keeps the data
            // pointer until the polygon ends, so bead_scratch must not be reused or moved before
            // gluTessEndPolygon.
            gluTessVertex(tessellator, &bead_scratch[b].x, &bead_scratch[b].x);
        }
        gluTessEndContour(tessellator);
    }
    gluTessEndPolygon(tessellator);
    glEnable(GL_LIGHTING);
}

// ---------------------------------------------------------------------------
// Arrow cones
// ---------------------------------------------------------------------------

static constexpr ArrowShape DEFAULT_ARROW_SHAPE = {0.1, 2.0, 0.2, 4.0, -0.1, 0.0, 12, 5, 30, 0, 1, 0};
ArrowShape arrow_shape = DEFAULT_ARROW_SHAPE;

void reset_arrows()
{
    // The list number is carried over the reset, so the display list already allocated is recorded
    // again and not lost.
    unsigned list = arrow_shape.list;
    arrow_shape = DEFAULT_ARROW_SHAPE;
    arrow_shape.list = list;
}

// Records the cone along +z with its base at the offset. Base, height and offset are each a fixed
// part plus a multiple of the tube radius: 0.1 and 2 with a radius of 0.5 give 1.1. The radius is
// read while recording, so a change of it shows only after rebuild is set.
static void build_arrow_cone_list()
{
    ArrowShape &a = arrow_shape;
    a.rebuild = 0;
    if (!a.list)
        a.list = glGenLists(1);
    double r = sv::cyl_rad, base = a.b0 + a.b1 * r;
    glNewList(a.list, GL_COMPILE);
    // This shift is part of the list and moves the matrix at each call, so callers must wrap
    // glCallList in a push and pop.
    glTranslated(0, 0, a.o0 + a.o1 * r);
    glutSolidCone(base, a.h0 + a.h1 * r, a.slices, a.stacks);
    if (a.cap) {
        // The base faces -z, out of the cone: its corners run clockwise
        // about z, anticlockwise seen from outside (GL's front face).
        glNormal3d(0, 0, -1);
        glBegin(GL_POLYGON);
        for (int i = 0; i < a.slices; ++i) {
            // Starts at the top and steps backwards: 12 slices give 90, 60, 30 degrees and so on,
            // the clockwise order the cap needs.
            double angle = M_PI / 2 - i * 2 * M_PI / a.slices;
            glVertex2d(base * cos(angle), base * sin(angle));
        }
        glEnd();
    }
    glEndList();
}

void draw_component_arrows(int c)
{
    if (!graphics_enabled || c < 0 || c >= component_count)
        return;
    if (arrow_shape.rebuild)
        build_arrow_cone_list();
    const Component &comp = component_table[c];
    int step = arrow_shape.n > 0 ? arrow_shape.n : 1;
    // Counts back from the last bead, so the end always carries an arrow: beads 0 to 99 with a
    // step of 30 give 99, 69, 39 and 9.
    for (int b = comp.last; b >= comp.first; b -= step) {
        Vector dir;
        // The direction is the chord between the two neighbours. The end beads of an open
        // component lack one of them and use the single segment they have.
        if (!comp.closed && b == comp.first)
            sub_vector(&dir, &bead_positions[bead_next[b]], &bead_positions[b]);
        else if (!comp.closed && b == comp.last)
            sub_vector(&dir, &bead_positions[b], &bead_positions[bead_prev[b]]);
        else
            sub_vector(&dir, &bead_positions[bead_next[b]], &bead_positions[bead_prev[b]]);
        normalize_vector(&dir, &dir);
        glPushMatrix();
        glTranslated(bead_positions[b].x, bead_positions[b].y, bead_positions[b].z);
        Vector u, w;
        frame_around_vector(&u, &w, &dir);
        // Turns the list's z axis onto dir, with u and w as the other two axes. It follows the
        // translation, so the cone turns about its bead.
        mult_matrix_frame(&u, &w, &dir);
        glCallList(arrow_shape.list);
        glPopMatrix();
    }
}

void arrows_report()
{
    const ArrowShape &a = arrow_shape;
    snprintf(message_buffer, sizeof message_buffer,
             "b0 = %f, b1 = %f, h0 = %f, h1 = %f, o0 = %f, o1 = %f\nslices = %d, stacks = %d, N = %d ", a.b0, a.b1,
             a.h0, a.h1, a.o0, a.o1, a.slices, a.stacks, a.n);
    print_message(message_buffer);
    print_message(a.cap ? "cap = true\n" : "cap = false\n");
}

void arrows_set_length(ArrowLength length, double fixed, double per_radius)
{
    ArrowShape &a = arrow_shape;
    switch (length) {
    case ARROW_BASE: a.b0 = fixed, a.b1 = per_radius; break;
    case ARROW_HEIGHT: a.h0 = fixed, a.h1 = per_radius; break;
    case ARROW_OFFSET: a.o0 = fixed, a.o1 = per_radius; break;
    }
    a.rebuild = 1;
    sv::dirty = 1;
}

void arrows_set_slices(int slices)
{
    // Values outside 2..50 are clamped without a message.
    arrow_shape.slices = slices < 2 ? 2 : slices > 50 ? 50 : slices;
    arrow_shape.rebuild = 1;
    sv::dirty = 1;
}

void arrows_set_stacks(int stacks)
{
    arrow_shape.stacks = stacks > 20 ? 20 : stacks;
    arrow_shape.rebuild = 1;
    sv::dirty = 1;
}

void arrows_set_spacing(int beads)
{
    arrow_shape.n = beads < 1 ? 1 : beads;
    // No rebuild is needed: the spacing is read at drawing time and is not part of the cone's
    // list.
    sv::dirty = 1;
}

void arrows_set_cap(int cap)
{
    arrow_shape.cap = cap;
    arrow_shape.rebuild = 1;
    sv::dirty = 1;
}

void arrows_restore()
{
    reset_arrows();
    sv::dirty = 1;
}

// ---------------------------------------------------------------------------
// The head limit
// ---------------------------------------------------------------------------

int head_limit_on = 0;
int head_bead_count = 0;
// State of the timed head: head_target beads per head_period seconds, counted from
// head_start_time.
static double head_target = 0, head_period = 10.8, head_start_time = 0;
static std::string head_completion_command;
// The origin of the line that set the completion line, restored when it
// runs.
static LineOrigin head_completion_origin = LINE_FROM_USER;

// With graphics: the head limit on, as every head option starts.
static bool head_begin()
{
    if (!graphics_enabled)
        return false;
    head_limit_on = 1;
    return true;
}

// Every head option ends with a redisplay.
static void head_end()
{
    sv::dirty = 1;
    redisplay_view();
}

void head_off()
{
    if (!head_begin())
        return;
    // head_begin has just turned the limit on, so it must be cleared after that call and before
    // the redisplay.
    head_limit_on = 0;
    head_end();
}

void head_limit(int beads)
{
    if (!head_begin())
        return;
    head_bead_count = beads;
    if (sv::verbose)
        print_message_d("drawing only first %d beads of each component\n", head_bead_count);
    head_end();
}

// Starts the clock for head_timed_step. A period of 0 keeps the last one, 10.8 seconds at first,
// and a null completion keeps the line stored before.
void head_timed_start(double target, double period, const char *completion)
{
    if (!head_begin())
        return;
    head_target = target;
    if (period != 0)
        head_period = period;
    head_start_time = elapsed_seconds();
    if (sv::verbose) {
        snprintf(message_buffer, sizeof message_buffer, "drawing %.2f beads every %.2f seconds\n", head_target,
                 head_period);
        print_message(message_buffer);
    }
    if (completion) {
        head_completion_command = completion;
        head_completion_origin = current_line_origin;
    }
    head_end();
}

void head_timed_step()
{
    if (!head_begin())
        return;
    double period = head_period != 0 ? head_period : 1;
    // The count grows evenly with time and does not stop at the target: 50 beads in 10 seconds
    // gives 20 after 4 seconds and 100 after 20.
    head_bead_count = round_to_int((elapsed_seconds() - head_start_time) * head_target / period);
    // Holds once the count exceeds the number of beads of every component: with 100 and 60 beads
    // the limit is dropped at 101. Without components it holds at once.
    bool past_every = true;
    for (int c = 0; c < component_count; ++c)
        if (head_bead_count <= component_table[c].last - component_table[c].first + 1)
            past_every = false;
    if (past_every) {
        head_limit_on = 0;
        if (!head_completion_command.empty()) {
            // The line is copied and the stored one cleared before it runs. It therefore runs
            // once, and a line that starts another timed head can store its own completion without
            // losing it or changing the text being executed.
            std::string line = head_completion_command;
            head_completion_command.clear();
            execute_stored_line(line.c_str(), head_completion_origin);
        }
    }
    head_end();
}
