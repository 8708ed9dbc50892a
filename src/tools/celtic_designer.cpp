// The Celtic designer's window (interaction mode 17): the grid drawn flat
// in an orthographic box, in layers; the pointer highlights the edge,
// half-line or cell under it and the left button toggles it; the other
// buttons pan and scale through the view's trackball; one-key commands
// trace, step, copy and change the grid.
//
// Layers, bottom up, each drawn 0.1 further along +z than the one before:
// tertiary grid, secondary grid, primary grid, breaklines, knot path
// centrelines, knot interlace; then the nugatory markers.
#include <GL/gl.h>

#include <cmath>
#include <cstdio>

#include "common/common.h"
#include "common/settings_vars.h"
#include "model/vector.h"
#include "tools/celtic.h"
#include "tools/celtic_upcalls.h"
#include "tools/tools.h"

// Connects window events to the shared grid and paths. Pointer motion stores what is hovered, a
// left press toggles it and retraces if the auto-diagram setting is on, and the display callback
// draws cells, paths and highlights afresh from that shared state. Keys change the grid, the paths
// or the mask of shown layers, and tracing can also advance one step per idle call. Redraw
// requests, text, unprojection and the trackball go through the function pointers in
// celtic_upcalls, each tested before use, so a missing one just leaves its effect out.
CelticUpcalls celtic_upcalls;
int celtic_designer_value = 0;
// 43 is 1 + 2 + 8 + 32: primary and secondary grids, breaklines and interlace.
int celtic_show_mask = CELTIC_SHOW_DEFAULT;

// Cell-pick mode (keys a and i held), cell info (key i held) and the index
// last reported, the index labels (key I), and whether a button other than
// the left one is held.
static int cell_pick = 0, cell_info = 0, last_reported = -1, index_labels = 0, other_button_held = 0;

// Colour slots of celtic_colours.
enum { COL_P, COL_PH, COL_PB, COL_S, COL_SH, COL_SB, COL_T, COL_KP, COL_BG };
constexpr double LAYER_STEP = 0.1;
// Six layers raise the drawing by at most 0.6, so a highlight lifted a further 1.0 within its own
// layer stands above all of them.
constexpr double HOVER_LIFT = 1.0;

static void colour(int slot)
{
    glColor3d(celtic_colours[slot][0], celtic_colours[slot][1], celtic_colours[slot][2]);
}

static void vertex(const Vector &v)
{
    glVertex3d(v.x, v.y, v.z);
}

static void line(const Vector &a, const Vector &b)
{
    glBegin(GL_LINES);
    vertex(a);
    vertex(b);
    glEnd();
}

static void outline(const CelticCell &cell)
{
    glBegin(GL_LINE_LOOP);
    for (const Vector &c : cell.c)
        vertex(c);
    glEnd();
}

static Vector mid(const Vector &a, const Vector &b)
{
    return {(a.x + b.x) * 0.5, (a.y + b.y) * 0.5, (a.z + b.z) * 0.5};
}

// Links each used cell's tertiary points to one another, then to those of the cells across its
// edges and corners, whether or not breaklines block the way.
static void draw_tertiary_grid()
{
    colour(COL_T);
    for (const CelticCell &cell : celtic_cells) {
        if (!cell.in_use)
            continue;
        glBegin(GL_LINE_LOOP);
        for (const Vector &t : cell.t)
            vertex(t);
        glEnd();
        line(cell.t[0], cell.t[2]);
        line(cell.t[1], cell.t[3]);
        for (int k = 0; k < 4; ++k) {
            int nk = cell.n[k];
            // The cell with the lower index draws the links of a shared edge, so they are drawn
            // once; equality lets through a cell that is its own neighbour.
            if (nk >= 0 && celtic_cells[nk].in_use && celtic_cells[nk].index >= cell.index) {
                const CelticCell &o = celtic_cells[nk];
                // Corner k here is corner s + 1 of the neighbour, so the first two lines join
                // points at the same corner and the last two cross over.
                int s = cell.s[k], s1 = (s + 1) % 4;
                line(cell.t[k], o.t[s1]);
                line(cell.t[(k + 1) % 4], o.t[s]);
                line(cell.t[k], o.t[s]);
                line(cell.t[(k + 1) % 4], o.t[s1]);
            }
            int dk = cell.d[k];
            if (dk >= 0 && nk >= 0 && celtic_cells[dk].in_use) {
                // Finds the matching corner of the corner cell by way of the neighbour. For k = 0
                // in a plain rectangular grid, the cell below faces with s = 2; its edge 3 is
                // faced by side 1 of the cell below left, so j = 1 and the line ends at that
                // cell's t[2].
                int j = celtic_cells[nk].s[(cell.s[k] + 1) % 4];
                line(cell.t[k], celtic_cells[dk].t[(j + 1) % 4]);
            }
        }
    }
}

static void draw_secondary_grid()
{
    colour(COL_S);
    for (const CelticCell &cell : celtic_cells) {
        if (!cell.in_use)
            continue;
        outline(cell);
        for (const Vector &m : cell.m)
            line(cell.centre, m);
    }
    // Highlighted only where celtic_toggle_hovered could flip it: there must be a neighbour and no
    // primary breakline. Both halves light up because the toggle changes both cells.
    // celtic_hover_cell comes from cell.index but is used as an array position, so the two must
    // agree.
    if (celtic_hover_secondary && celtic_hover_cell >= 0) {
        const CelticCell &cell = celtic_cells[celtic_hover_cell];
        int e = cell.hovered_edge;
        if (cell.in_use && cell.n[e] >= 0 && !cell.p[e]) {
            const CelticCell &o = celtic_cells[cell.n[e]];
            colour(COL_SH);
            glPushMatrix();
            glTranslated(0, 0, HOVER_LIFT);
            line(cell.centre, cell.m[e]);
            line(o.centre, o.m[cell.s[e]]);
            glPopMatrix();
        }
    }
}

static void draw_primary_grid()
{
    colour(COL_P);
    for (const CelticCell &cell : celtic_cells) {
        if (!cell.in_use)
            continue;
        outline(cell);
        if (index_labels && celtic_upcalls.draw_text) {
            char text[16];
            snprintf(text, sizeof text, "%d", cell.index);
            celtic_upcalls.draw_text(text, cell.centre.x, cell.centre.y, cell.centre.z);
            static const char *const digits[4] = {"0", "1", "2", "3"};
            for (int k = 0; k < 4; ++k)
                celtic_upcalls.draw_text(digits[k], cell.t[k].x, cell.t[k].y, cell.t[k].z);
        }
    }
    if (celtic_hover_cell < 0)
        return;
    const CelticCell &cell = celtic_cells[celtic_hover_cell];
    int e = cell.hovered_edge;
    if (celtic_hover_primary && cell.in_use && !cell.b[e]) {
        colour(COL_PH);
        glPushMatrix();
        glTranslated(0, 0, HOVER_LIFT);
        line(cell.c[e], cell.c[(e + 1) % 4]);
        glPopMatrix();
    } else if (cell_pick) {
        // Cell picking outlines cells that are out of use too, so that they can be found and put
        // back. The lines to the neighbours run slantwise over each edge, since corner s[k] there
        // is corner k + 1 here.
        colour(COL_PH);
        glPushMatrix();
        glTranslated(0, 0, HOVER_LIFT);
        outline(cell);
        for (int k = 0; k < 4; ++k)
            if (cell.n[k] >= 0)
                line(cell.t[k], celtic_cells[cell.n[k]].t[cell.s[k]]);
        glPopMatrix();
    }
}

static void draw_breaklines()
{
    for (const CelticCell &cell : celtic_cells) {
        if (!cell.in_use)
            continue;
        colour(COL_SB);
        for (int k = 0; k < 4; ++k)
            if (cell.b[k])
                line(cell.centre, cell.m[k]);
        colour(COL_PB);
        for (int k = 0; k < 4; ++k)
            if (cell.p[k])
                line(cell.c[k], cell.c[(k + 1) % 4]);
    }
}

static void draw_centrelines()
{
    for (const CelticPath &path : celtic_paths) {
        glColor3d(path.colour.x, path.colour.y, path.colour.z);
        // A path still being traced is open; joining its ends would show a step that does not
        // exist.
        glBegin(path.closed ? GL_LINE_LOOP : GL_LINE_STRIP);
        for (int i = 0; i < path.count; ++i)
            vertex(celtic_nodes[path.first + i].position);
        glEnd();
    }
}

static void draw_interlace()
{
    // GL line widths are in pixels and ignore the scaling matrix, so the zoom is applied by hand.
    glLineWidth((float)(5 * sv::scale));
    for (const CelticPath &path : celtic_paths) {
        if (!path.closed)
            continue;
        glColor3d(path.colour.x, path.colour.y, path.colour.z);
        for (int i = 0; i < path.count; ++i) {
            const CelticPathNode &node = celtic_nodes[path.first + i];
            const Vector &a = node.position, &b = celtic_nodes[path.first + (i + 1) % path.count].position;
            // An under step leaves out its middle half, where the other strand passes: from x = 0
            // to x = 4 it draws 0 to 1 and 3 to 4. Other steps are drawn whole.
            if (node.over_under == -1) {
                Vector m = mid(a, b);
                line(a, mid(a, m));
                line(mid(m, b), b);
            } else {
                line(a, b);
            }
        }
    }
    glLineWidth(1);
}

static void draw_nugatory_markers()
{
    glColor3d(0.3, 0.5, 0.7);
    glPointSize(16);
    glBegin(GL_POINTS);
    for (const CelticPath &path : celtic_paths) {
        if (!path.closed)
            continue;
        Vector marker;
        for (int i = 0; i < path.count; ++i)
            if (celtic_node_nugatory(path, i, &marker))
                vertex(marker);
    }
    glEnd();
    glPointSize(1);
}

void celtic_display_function()
{
    const double *bg = celtic_colours[COL_BG];
    glClearColor((float)bg[0], (float)bg[1], (float)bg[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    glTranslated(sv::trx, sv::try_, sv::trz);
    glScaled(sv::scale, sv::scale, sv::scale);
    struct Layer {
        int bit;
        void (*draw)();
    };
    static const Layer layers[] = {
        {CELTIC_SHOW_TERTIARY, draw_tertiary_grid},   {CELTIC_SHOW_SECONDARY, draw_secondary_grid},
        {CELTIC_SHOW_PRIMARY, draw_primary_grid},     {CELTIC_SHOW_BREAKLINES, draw_breaklines},
        {CELTIC_SHOW_CENTRELINE, draw_centrelines},   {CELTIC_SHOW_INTERLACE, draw_interlace},
    };
    // The shifts add up within one matrix and hidden layers take no height: with mask 43 the
    // secondary grid lies at 0.1, the primary at 0.2, the breaklines at 0.3 and the interlace at
    // 0.4, before scaling.
    for (const Layer &layer : layers)
        if (celtic_show_mask & layer.bit) {
            glTranslated(0, 0, LAYER_STEP);
            layer.draw();
        }
    if (celtic_show_mask & CELTIC_SHOW_NUGATORY)
        draw_nugatory_markers();
    if (celtic_upcalls.scenery_on && *celtic_upcalls.scenery_on && celtic_upcalls.draw_scenery)
        celtic_upcalls.draw_scenery();
    glPopMatrix();
    if (celtic_upcalls.swap_buffers)
        celtic_upcalls.swap_buffers();
}

void celtic_reshape(int w, int h)
{
    // A window of no height would otherwise divide by zero below.
    if (h < 1)
        h = 1;
    double a = (double)w / h;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The shorter side spans 20 units and the longer one more, which keeps the proportions: 800 x
    // 400 shows x from -20 to 20 and y from -10 to 10.
    if (a > 1)
        glOrtho(-10 * a, 10 * a, -10, 10, -10, 10);
    else
        glOrtho(-10, 10, -10 / a, 10 / a, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glViewport(0, 0, w, h);
    if (celtic_upcalls.record_view_size)
        celtic_upcalls.record_view_size(w, h);
}

static void post_redraw()
{
    if (celtic_upcalls.post_redisplay)
        celtic_upcalls.post_redisplay();
}

// Stores what lies under the pointer in the hover variables, which drawing and the left button
// read later. Outside cell picking the scan stops at the first hit, so the earliest cell wins,
// then the lowest edge number, then the edge before its half-line. Only shown layers can be hit
// this way.
void celtic_passive_motion(int x, int y)
{
    if (!celtic_upcalls.unproject_point || !celtic_upcalls.view_size)
        return;
    int w = 0, h = 0;
    celtic_upcalls.view_size(&w, &h);
    // Window y grows downwards and GL's upwards, hence h - y. The depth hardly matters, since the
    // view looks straight along z and the tests below use x and y only.
    double in[3] = {(double)x, (double)(h - y), 0.0}, out[3];
    celtic_upcalls.unproject_point(out, in);
    Vector P = {out[0], out[1], out[2]};
    celtic_hover_primary = celtic_hover_secondary = 0;
    celtic_hover_cell = -1;
    for (CelticCell &cell : celtic_cells) {
        cell.hovered = 0;
        if (cell_pick) {
            Vector gap = {cell.m[3].x - cell.m[1].x, cell.m[3].y - cell.m[1].y, cell.m[3].z - cell.m[1].z};
            // The axis from m0 to m2, widened by half the distance from m1 to m3, covers the cell:
            // with sides of 2 it reaches 1 either way. The scan goes on after a hit, so the last
            // matching cell is kept.
            if (point_in_segment_strip_xy(&cell.m[0], &cell.m[2], &P, length_vector(&gap) / 2)) {
                celtic_hover_cell = cell.index;
                // Many motion events fall in one cell; remembering its index prints the line once
                // until another cell is reported.
                if (cell_info && cell.index != last_reported) {
                    last_reported = cell.index;
                    snprintf(message_buffer, sizeof message_buffer,
                             "index: %d mark:%d %d %d %d  pbreak %d %d %d %d\n", cell.index, cell.visits[0],
                             cell.visits[1], cell.visits[2], cell.visits[3], cell.p[0], cell.p[1], cell.p[2],
                             cell.p[3]);
                    print_message(message_buffer);
                }
            }
            continue;
        }
        bool found = false;
        for (int k = 0; k < 4 && !found; ++k) {
            if ((celtic_show_mask & CELTIC_SHOW_PRIMARY) &&
                point_in_segment_strip_xy(&cell.c[k], &cell.c[(k + 1) % 4], &P, cell.size)) {
                celtic_hover_primary = 1;
                found = true;
            } else if ((celtic_show_mask & CELTIC_SHOW_SECONDARY) &&
                       point_in_segment_strip_xy(&cell.centre, &cell.m[k], &P, cell.size)) {
                celtic_hover_secondary = 1;
                found = true;
            }
            if (found) {
                cell.hovered_edge = k;
                cell.hovered = 1;
                celtic_hover_cell = cell.index;
            }
        }
        if (found)
            break;
    }
    post_redraw();
}

// The left button's toggles; 1 when something changed.
int celtic_toggle_hovered()
{
    if (celtic_hover_cell < 0)
        return 0;
    CelticCell &cell = celtic_cells[celtic_hover_cell];
    int e = cell.hovered_edge, ne = cell.n[e];
    // This branch and the next keep the two kinds of breakline off the same edge, each refusing
    // while the other is set. The facing flag is flipped too, so that both cells agree about a
    // shared edge. A border edge has no neighbour and can take a primary breakline but no
    // secondary one.
    if (celtic_hover_secondary && ne >= 0 && !cell.p[e]) {
        cell.b[e] = !cell.b[e];
        celtic_cells[ne].b[cell.s[e]] = !celtic_cells[ne].b[cell.s[e]];
        cell.hovered = 0;
    } else if (celtic_hover_primary && !cell.b[e]) {
        cell.p[e] = !cell.p[e];
        if (ne >= 0)
            celtic_cells[ne].p[cell.s[e]] = !celtic_cells[ne].p[cell.s[e]];
        cell.hovered = 0;
    } else if (cell_pick) {
        // Only the use flag changes; breaklines and neighbour links stay and come back with the
        // cell.
        cell.in_use = !cell.in_use;
    } else {
        return 0;
    }
    return 1;
}

void celtic_mouse(int button, int state, int x, int y)
{
    constexpr int LEFT_BUTTON = 0, DOWN = 0;
    if (button != LEFT_BUTTON) {
        // Kept for celtic_motion, which is not told the button, so that a left drag does not move
        // the view.
        other_button_held = state == DOWN;
        if (celtic_upcalls.trackball_mouse)
            celtic_upcalls.trackball_mouse(button, state, x, y);
        return;
    }
    // Release drops a hovered half-line but not a hovered edge: clicking again without moving
    // flips the edge back, while the half-line must be hovered anew.
    if (state != DOWN) {
        celtic_hover_secondary = 0;
        return;
    }
    celtic_toggle_hovered();
    celtic_auto_trace();
    post_redraw();
}

void celtic_motion(int x, int y)
{
    if (other_button_held && celtic_upcalls.trackball_motion)
        celtic_upcalls.trackball_motion(x, y);
}

// Takes one tracing step per idle call and asks for a redraw after it, so the path is seen to
// grow; unhooks itself once celtic_step returns 0.
void celtic_idle_step()
{
    if (celtic_step())
        post_redraw();
    else if (celtic_upcalls.set_idle_function)
        celtic_upcalls.set_idle_function(nullptr);
}

static void list_current_path()
{
    if (celtic_current_path < 0)
        return;
    const CelticPath &path = celtic_paths[celtic_current_path];
    for (int i = 0; i < path.count; ++i) {
        const CelticPathNode &node = celtic_nodes[path.first + i];
        snprintf(message_buffer, sizeof message_buffer, "%d: (%f, %f), turning angle = %d ", i, node.position.x,
                 node.position.y, node.turn);
        print_message(message_buffer);
        if (node.partner >= 0)
            print_message_d("crosses edge %d.\n", celtic_nodes[node.partner].number);
        else
            print_message("\n");
    }
}

void celtic_keyboard(unsigned char key, int, int)
{
    const int mask_before = celtic_show_mask;
    // Keeps bits 1, 2, 4 and 8, the grids and breaklines, and drops the path displays 16, 32 and
    // 64. From 43 this leaves 11, so the keys k, n and t give 27 and r gives 43 again.
    const int base = celtic_show_mask & 15;
    switch (key) {
    case 'x':
    case 'y':
        celtic_mirror_grid((char)key);
        break;
    case 'D':
        celtic_dual();
        break;
    case 'I':
        index_labels = !index_labels;
        break;
    case 'K':
        celtic_copy_to_arena(0);
        break;
    case 'R':
        celtic_auto_diagram = !celtic_auto_diagram;
        celtic_redisplay(1);
        print_message("Auto complete turned ");
        print_message(celtic_auto_diagram ? "on.\n" : "off.\n");
        break;
    case 'a':
        cell_pick = 1;
        break;
    case 'i':
        cell_info = cell_pick = 1;
        break;
    case 'c':
        celtic_clear_breaklines(7);
        break;
    case 'd':
        celtic_clear_paths();
        break;
    case 'k':
        celtic_step_report = 1;
        celtic_step();
        celtic_show_mask = base + CELTIC_SHOW_CENTRELINE;
        break;
    case 'n':
        celtic_start_path(1);
        celtic_show_mask = base + CELTIC_SHOW_CENTRELINE;
        break;
    case 'p':
        list_current_path();
        break;
    case 'r':
        celtic_trace_paths(nullptr, nullptr);
        celtic_show_mask = base + CELTIC_SHOW_INTERLACE;
        break;
    case 't':
        celtic_step_report = 0;
        if (celtic_upcalls.set_idle_function)
            celtic_upcalls.set_idle_function(celtic_idle_step);
        celtic_show_mask = base + CELTIC_SHOW_CENTRELINE;
        break;
    case 'z':
        celtic_rotate_random_cell();
        break;
    default:
        break;
    }
    post_redraw();
    if (celtic_show_mask != mask_before)
        celtic_redisplay(1);
}

void celtic_keyboard_up(unsigned char key, int, int)
{
    // Release of any key ends the cell report, while picking ends on i or a, whichever of the two
    // started it.
    cell_info = 0;
    if (key == 'i' || key == 'a')
        cell_pick = 0;
    // Escape hands the view back to the link by leaving the designer's
    // page; it does not end the program.
    if (key == 27)
        execute_command_text("panel set Main");
}
