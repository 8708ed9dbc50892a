// The 4-D scene of the knot drawing (knot_drawing_mode exactly DRAW_FOURD):
// the shown object (suspension or spun surface), the 4-D box, a polytope
// and the four axes, each switched by a display letter (s, c, p, a), and
// the `4doptions` command.  Every surface and cylinder goes through the
// drawing-function table, so the file modes of the exports see the same
// primitives.
#include "tools/tools.h"
#include "tools/upcalls.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "common/common.h"
#include "model/drawing_state.h"
#include "model/link.h"

// Command handling and drawing meet in the bit mask below: the command edits it and marks the
// picture dirty, and the scene routine tests its bits on the next draw. The scene routine first
// settles the colour style, because that style decides both how spun records are drawn and whether
// an edge page is collected along the way. The surface comes first and can run without graphics;
// the box, polytope and axes follow and need them. Spun records are read either as plain quads
// with a visibility flag or as a coded stream, depending on the style. Lighting is switched by
// several routines, so their order matters.
int fourd_display_mode = FOURD_SHOW_SURFACE;
int polytope_choice = 4;
std::string axis_labels_4d[4] = {"x", "y", "z", "w"};
int axis_label_font = 4;
// Zero points means style 28 draws no curve until the `mrg' option sets a count.
static int sine_curve_points = 0;
static double sine_curve_step = 0.1;

// The labels are std::string copies, so the caller may reuse its word buffers afterwards. The
// pointers must not be null.
void fourd_set_axis_labels(const char *x, const char *y, const char *z, const char *w)
{
    axis_labels_4d[0] = x;
    axis_labels_4d[1] = y;
    axis_labels_4d[2] = z;
    axis_labels_4d[3] = w;
}

// ---------------------------------------------------------------------------
// `4doptions`
// ---------------------------------------------------------------------------

void set_fourd_display_mode(const char *letters, const char *number_word, int count)
{
    int mode = 0;
    char prefix = letters[0];
    const char *p = (prefix == '+' || prefix == '~') ? letters + 1 : letters;
    bool polytope = false;
    for (; *p; ++p) {
        switch (*p) {
        case 'a': mode |= FOURD_SHOW_AXES; break;
        case 'c': mode |= FOURD_SHOW_BOX; break;
        case 'p': mode |= FOURD_SHOW_POLYTOPE; polytope = true; break;
        case 's': mode |= FOURD_SHOW_SURFACE; break;
        default:
            snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "!Unknown drawing mode `%c', choose from (c a s p).", *p);
            complain(message_buffer);
            break;
        }
    }
    if (prefix == '+')
        fourd_display_mode |= mode;
    else if (prefix == '~') {
        // The named parts toggle as a group: if one of them is on, all of them go off. With
        // surface and axes shown, `~ac' leaves the surface alone; a second `~ac' then brings in
        // both axes and box.
        if (fourd_display_mode & mode)
            fourd_display_mode &= ~mode;
        else
            fourd_display_mode |= mode;
    } else
        fourd_display_mode = mode;
    // The number is read only when `p' was among the letters, and it is stored even if a `~' has
    // just switched the polytope off.
    if (polytope && count >= 2 && number_word) {
        int32_t n = 0;
        double r = 0;
        char word[WORD_SLOT];
        snprintf(word, sizeof word, "%s", number_word);
        parse_value(word, &n, &r);
        polytope_choice = n;
    }
}

static void fourd_options(CommandArgs &a)
{
    const char *option = a.nargs >= 1 ? a.words[1] : "";
    // Words that follow the option itself: `4doptions axes a b c d' has nargs 5, so this is 4 and
    // the labels are words 2 to 5.
    const int after = a.nargs - 1;
    if (match_prefix(option, "axes") || match_prefix(option, "axis")) {
        if (after != 4) {
            complain("Needs four labels.");
            return;
        }
        fourd_set_axis_labels(a.words[2], a.words[3], a.words[4], a.words[5]);
    } else if (match_prefix(option, "font")) {
        if (args_real_from(a, 1))
            axis_label_font = a.ints[1];
    } else if (match_prefix(option, "display")) {
        set_fourd_display_mode(after >= 1 ? a.words[2] : "", a.words[3], after);
        // The scene is drawn in the 4-D drawing mode only: say so, else the
        // choice seems to do nothing.
        const uint32_t m = knot_drawing_mode;
        // The new mode is already stored at this point; the test decides about the message and
        // nothing else.
        if (!(m & DRAW_FOURD) || (m & (DRAW_SMOOTH | 0x200)))
            print_message("The 4-D scene is shown in the 4-D drawing mode only: `spin' (or `mode h') turns it on.\n");
    } else if (match_prefix(option, "mrg")) {
        if (!args_real_from(a, 1))
            return;
        sine_curve_points = atoi(a.words[2]);
        sine_curve_step = atof(a.words[3]);
        snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "# segments in sine curve = %d, phase incr = %f\n",
                 sine_curve_points, sine_curve_step);
        print_message(message_buffer);
    } else {
        complain("!Unknown option.");
        return;
    }
    // Failed options return before this, except `font', which asks for a redraw even when its
    // number could not be read.
    sv::dirty = 1;
}

int fourd_options_action(CommandArgs &args)
{
    if (args.nargs < 1) {
        complain("!Unknown option.");
        return 1;
    }
    fourd_options(args);
    return 1;
}

// ---------------------------------------------------------------------------
// The objects
// ---------------------------------------------------------------------------

static void emit_triangle(const Vector &n, const Vector &a, const Vector &b, const Vector &c)
{
    TOOLS_UPCALL(begin_polygon);
    TOOLS_UPCALL(emit_normal, &n.x);
    TOOLS_UPCALL(emit_vertex, &a.x);
    TOOLS_UPCALL(emit_vertex, &b.x);
    TOOLS_UPCALL(emit_vertex, &c.x);
    TOOLS_UPCALL(end_polygon);
}

// Each segment gives two triangles, one to each pole, and each of these is emitted twice with
// reversed corner order and its own normal, so both sides can be lit. Ten segments therefore make
// 40 polygons. The records are rebuilt first if they are not ready or the bead count has changed.
void draw_suspension()
{
    if (!suspension_ready || bead_count != remembered_bead_count)
        build_suspension_records();
    const Vector &top = suspension_poles[0], &bottom = suspension_poles[1];
    for (const Segment4d &s : suspension_segments) {
        emit_triangle(s.U, s.A, s.B, top);
        emit_triangle(s.minus_U, s.B, s.A, top);
        emit_triangle(s.V, s.B, s.A, bottom);
        emit_triangle(s.minus_V, s.A, s.B, bottom);
    }
}

static void set_colour(uint32_t packed) { TOOLS_UPCALL(set_packed_colour, (int)packed); }

// A null c gives a single edge; otherwise two edges meeting at b.
static void strip(const Vector *a, const Vector *b, const Vector *c)
{
    TOOLS_UPCALL(begin_line_strip);
    TOOLS_UPCALL(emit_vertex, &a->x);
    TOOLS_UPCALL(emit_vertex, &b->x);
    if (c)
        TOOLS_UPCALL(emit_vertex, &c->x);
    TOOLS_UPCALL(end_line_strip);
}

static void loop(const Vector *p, int n)
{
    TOOLS_UPCALL(begin_line_loop);
    for (int k = 0; k < n; ++k)
        TOOLS_UPCALL(emit_vertex, &p[k].x);
    TOOLS_UPCALL(end_line_loop);
}

// Styles 8 and 18: spheres and smooth tube pieces steered by the records'
// codes (surfaces prepared with marker records).
static void draw_spun_path()
{
    // Here `visible' is a record code, not a flag: 0 falls to the default case and still draws.
    // Each case must advance i by the full length of its group, or payload records would be read
    // as codes.
    const int count = spin_segment_count;
    int i = 0;
    while (i < count) {
        const SpinSegment4d &r = spin_segments[i];
        switch (r.visible) {
        // The two records after this marker are skipped as codes but supply the first two points
        // of the new tube. With the marker at 0, the default case at record 3 draws from records
        // 2, 1 and 3.
        case 2:
            TOOLS_UPCALL(tube_path_restart, 1);
            i += 3;
            break;
        case 3:
            i += 1;
            break;
        // The next record holds both the colour and the centre of the sphere. The bound check
        // drops a group cut off by the end of the array.
        case 4:
            if (i + 1 < count) {
                set_colour(spin_segments[i + 1].colour);
                TOOLS_UPCALL(draw_sphere, &spin_segments[i + 1].images[0], sv::bead_radius);
            }
            i += 2;
            break;
        // As code 4, but the colour comes as three numbers in the first corner of record i + 1,
        // and the centre moves to record i + 2.
        case 5:
            if (i + 2 < count) {
                const Point4d &h = spin_segments[i + 1].corners[0];
                set_colour(tools_colour(h.x, h.y, h.z));
                TOOLS_UPCALL(draw_sphere, &spin_segments[i + 2].images[0], sv::bead_radius);
            }
            i += 3;
            break;
        default:
            // A tube piece needs two earlier points, so the first two records draw nothing. The
            // piece takes the colour of its middle record, i - 1.
            if (i >= 2) {
                set_colour(spin_segments[i - 1].colour);
                TOOLS_UPCALL(draw_smooth_tube_bead, &spin_segments[i - 1].images[0], &spin_segments[i - 2].images[0],
                                      &r.images[0]);
            }
            i += 1;
            break;
        }
    }
}

static void draw_sine_curve()
{
    Vector previous = {0, 0, 0};
    const double *V = view_rotation;
    for (int k = 0; k < sine_curve_points; ++k) {
        // The phase runs backwards and x falls with k, so the curve grows to the left. At step 0.1
        // and k = 10, t = -1, y is about 0.40, x = -6.5 and yy about -4.92.
        double t = -k * sine_curve_step;
        double y = 2.5 * sin(t) + 2.5;
        // y lies between 0 and 5, so without a hue map the hue spans 20 times fourd_hmult,
        // starting at fourd_hue.
        double hue = hue_map_4d.on ? hue_map_value(y) : y * 4 * sv::fourd_hmult + sv::fourd_hue;
        set_colour(tools_colour(hue, sv::fourd_sat, 1.0));
        double x = -5 - 1.5 * k * sine_curve_step, yy = -5 + 0.2 * y, z = 0;
        Vector p = {x * V[0] + yy * V[4] + z * V[8], x * V[1] + yy * V[5] + z * V[9], x * V[2] + yy * V[6] + z * V[10]};
        // The first sample has no predecessor, so a sphere marks the start; each later one is
        // joined to the sample before it.
        if (k == 0)
            TOOLS_UPCALL(draw_sphere, &p, sv::bead_radius);
        else
            TOOLS_UPCALL(draw_cylinder, &previous, &p, sv::cyl_rad);
        previous = p;
    }
}

void draw_spun_surface()
{
    const int style = fourd_colour_style;
    // Without graphics only the style-102 page collects its edges.
    if (!graphics_enabled && style != 102)
        return;
    // These styles draw lines in plain record colours. The flag is used again at the end to pop
    // the saved GL state, so push and pop stay paired.
    const bool lighting_off = style == 1 || style == 11 || style == 2 || style == 12 || style == 5 ||
                              style == 15 || style == 4 || style == 14 || style == 7 || style == 17;
    if (lighting_off && graphics_enabled) {
        glPushAttrib(GL_LIGHTING_BIT | GL_ENABLE_BIT);
        glDisable(GL_LIGHTING);
    }
    // Style 10 saves no state: lighting is simply turned on again at the end, whatever it was on
    // entry.
    if (style == 10 && graphics_enabled)
        glDisable(GL_LIGHTING);
    if (style == 8 || style == 18) {
        draw_spun_path();
    } else if (style == 28) {
        draw_sine_curve();
        draw_spun_path();
    } else {
        for (int i = 0; i < spin_segment_count; ++i) {
            const SpinSegment4d &r = spin_segments[i];
            if (!r.visible)
                continue;
            const Vector *p = r.images;
            switch (style) {
            case 0: {
                TOOLS_UPCALL(begin_polygon);
                TOOLS_UPCALL(emit_normal, &r.back_normal.x);
                // Walks the quad backwards so that its winding goes with the back normal emitted
                // above.
                const int order[4] = {0, 3, 2, 1};
                for (int k : order)
                    TOOLS_UPCALL(emit_vertex, &p[k].x);
                TOOLS_UPCALL(end_polygon);
                break;
            }
            case 1: case 11:
                set_colour(r.colour);
                // Two sides of the quad. Styles 2, 5, 12 and 15 draw just the first of them, and 3
                // and 13 just the second.
                strip(&p[0], &p[1], &p[2]);
                break;
            case 2: case 12: case 5: case 15:
                set_colour(r.colour);
                strip(&p[0], &p[1], nullptr);
                break;
            case 3: case 13:
                set_colour(r.colour);
                strip(&p[1], &p[2], nullptr);
                break;
            case 4: case 14:
                set_colour(r.colour);
                loop(p, 4);
                break;
            case 7: case 17:
                set_colour(r.colour);
                loop(p, 3);
                break;
            case 10: {
                set_colour(r.colour);
                TOOLS_UPCALL(begin_polygon);
                const int order[4] = {0, 3, 2, 1};
                for (int k : order)
                    TOOLS_UPCALL(emit_vertex, &p[k].x);
                TOOLS_UPCALL(end_polygon);
                break;
            }
            case 102:
                set_colour(r.colour);
                strip(&p[0], &p[1], &p[2]);
                // Adds the same two edges to the open scratch file, with or without graphics.
                spun_ps_add_record(r);
                break;
            default:
                break;
            }
        }
    }
    if (!graphics_enabled)
        return;
    if (lighting_off)
        glPopAttrib();
    if (style == 0 || style == 10)
        glEnable(GL_LIGHTING);
}

// Only the ends are projected, so the edge is always one straight cylinder.
void draw_4d_edge(Point4d a, Point4d b)
{
    Vector p, q;
    projection_4d_function(&p, a);
    projection_4d_function(&q, b);
    TOOLS_UPCALL(draw_cylinder, &p, &q, sv::cyl_rad);
}

// ---------------------------------------------------------------------------
// The box and the axes
// ---------------------------------------------------------------------------

static void view_axis_normal()
{
    // This is the z unit vector turned by the same matrix layout as in draw_sine_curve. One normal
    // serves for the lines that follow.
    const Vector n = {view_rotation[8], view_rotation[9], view_rotation[10]};
    TOOLS_UPCALL(emit_normal, &n.x);
}

static void box_vertex(double x, double y, double z, double w)
{
    Vector v;
    projection_4d_function(&v, Point4d{x, y, z, w});
    TOOLS_UPCALL(emit_vertex, &v.x);
}

// The cube of the twelve edges at w.
static void draw_cube_at(double w)
{
    const double s = sv::fourd_w;
    // Ring order: neighbouring corners differ in one coordinate, so a closed loop traces four real
    // edges. Two loops and four connecting strips make the twelve.
    const double sq[4][2] = {{s, s}, {-s, s}, {-s, -s}, {s, -s}};
    for (double z : {s, -s}) {
        TOOLS_UPCALL(begin_line_loop);
        for (const auto &c : sq)
            box_vertex(c[0], c[1], z, w);
        TOOLS_UPCALL(end_line_loop);
    }
    for (const auto &c : sq) {
        TOOLS_UPCALL(begin_line_strip);
        box_vertex(c[0], c[1], s, w);
        box_vertex(c[0], c[1], -s, w);
        TOOLS_UPCALL(end_line_strip);
    }
}

static void draw_4d_box()
{
    const double s = sv::fourd_w;
    view_axis_normal();
    TOOLS_UPCALL(set_packed_colour, (int)0xffff0000u);
    draw_cube_at(s);
    TOOLS_UPCALL(set_packed_colour, (int)0xff0000ffu);
    draw_cube_at(-s);
    TOOLS_UPCALL(set_packed_colour, (int)0xff00ff00u);
    // The bits of c pick the signs of x, y and z, so c = 5 joins the corners (s, -s, s) of both
    // cubes. With 12 edges in each cube, these 8 complete the 32 of the hypercube.
    for (int c = 0; c < 8; ++c) {
        double x = (c & 1) ? s : -s, y = (c & 2) ? s : -s, z = (c & 4) ? s : -s;
        TOOLS_UPCALL(begin_line_strip);
        box_vertex(x, y, z, s);
        box_vertex(x, y, z, -s);
        TOOLS_UPCALL(end_line_strip);
    }
}

static void draw_4d_axes()
{
    glDisable(GL_LIGHTING);
    view_axis_normal();
    const Vector origin = {0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        set_colour(tools_colour(90.0 * i, 0.7, 1.0));
        // The tips are used as they stand, without a projection here, and the label sits at the
        // same point. The hues are 0, 90, 180 and 270.
        strip(&origin, &axis_tips_4d[i], nullptr);
        const Vector &t = axis_tips_4d[i];
        TOOLS_UPCALL(draw_label_in_font, axis_label_font, axis_labels_4d[i].c_str(), t.x, t.y, t.z);
    }
    glEnable(GL_LIGHTING);
}

void draw_4d_scene()
{
    derive_fourd_colour_style();
    // Style 102 needs its scratch file before the first record is drawn. If it cannot be opened,
    // style 1 draws the same edges without a page.
    if (fourd_colour_style == 102 && !spun_ps_begin())
        fourd_colour_style = 1;
    if (graphics_enabled)
        TOOLS_UPCALL(use_material, tools_upcalls.material_fourd);
    if (fourd_display_mode & FOURD_SHOW_SURFACE) {
        if (fourd_shown == FOURD_SPUN)
            draw_spun_surface();
        else if (fourd_shown == FOURD_SUSPENSION)
            draw_suspension();
    }
    // Runs even when the surface is switched off or a suspension is shown, so the file opened
    // above is always closed. The style then drops back to 1, and a respin and redraw are
    // requested.
    if (fourd_colour_style == 102) {
        spun_ps_finish();
        fourd_colour_style = 1;
        force_respin = 1;
        sv::dirty = 1;
    }
    if (!graphics_enabled)
        return;
    glDisable(GL_LIGHTING);
    if (fourd_display_mode & FOURD_SHOW_BOX)
        draw_4d_box();
    // The polytope needs its own material and lighting, which was turned off for the box. The axes
    // come last and switch lighting off for themselves.
    if (fourd_display_mode & FOURD_SHOW_POLYTOPE) {
        TOOLS_UPCALL(use_material, tools_upcalls.material_cylinder);
        glEnable(GL_LIGHTING);
        ncell_read_and_draw(polytope_choice);
    }
    if (fourd_display_mode & FOURD_SHOW_AXES)
        draw_4d_axes();
}
