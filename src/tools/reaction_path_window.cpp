// The reaction-path graph window (interaction mode 20): the tree of
// rpath_root drawn flat in window pixels, dragged with the mouse; a click
// on an edge solves the tangle problem of that crossing change, the parent
// knot as A/B and the child as Z/V (see nexalon.h).
#include <GL/freeglut.h>
#include <GL/gl.h>
#include <cstdio>
#include <cstring>

#include "common/common.h"
#include "model/vector.h"
#include "tools/nexalon.h"
#include "tools/upcalls.h"
#include "tools/tools.h"

// Holds the callbacks of a GLUT window that shows a tree of knots. The callbacks share rpath_pan,
// the shift applied to the whole tree, and rpath_highlighted, the child end of the edge under the
// pointer. Reshaping sets up a projection in pixels and places the tree, passive motion chooses
// the edge, and the display function draws the tree, the edge and a caption. A press stores the
// start of a drag, and a release acts on the highlighted edge. Node positions are not changed;
// dragging moves only the pan.
static int node_counter = 0;
static int previous_height = 0;
static Vector press_pan;
static int press_x = 0, press_y = 0;

void rpath_reshape(int w, int h)
{
    // A width of 0 asks for a new setup at the view's present size.
    if (w == 0) {
        w = tools_view_width();
        h = tools_view_height();
    }
    if (graphics_enabled) {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    // project_point then works in this window's pixels: the cache is
    // refreshed from the GL matrices, not from the view's camera.
    if (tools_upcalls.mark_projection_from_gl)
        tools_upcalls.mark_projection_from_gl();
    // The first call puts the root at the middle of the window. Later calls shift the tree by half
    // the change in height, so growing from 600 to 800 moves it up by 100 and it keeps its place
    // relative to the middle.
    if (rpath_pan.x == RPATH_UNPLACED)
        rpath_pan = Vector{0, h / 2.0, 0};
    else
        rpath_pan.y += (h - previous_height) / 2.0;
    previous_height = h;
    if (graphics_enabled) {
        glMatrixMode(GL_PROJECTION);
        // One unit is one pixel, with x = 0 in the middle and y = 0 at the bottom. With near 1 and
        // far -1, a smaller z lies nearer to the viewer.
        glOrtho(-w / 2.0, w / 2.0, 0, h, 1, -1);
        glMatrixMode(GL_MODELVIEW);
        glViewport(0, 0, w, h);
    }
    if (tools_upcalls.view_width)
        *tools_upcalls.view_width = w, *tools_upcalls.view_height = h;
}

static void bitmap_text(double x, double y, double z, const char *text)
{
    glRasterPos3d(x, y, z);
    for (const char *c = text; *c; ++c)
        glutBitmapCharacter(GLUT_BITMAP_8_BY_13, *c);
}

static void rpath_draw_node(const RpathNode *node)
{
    const Vector &p = node->position;
    glColor3f(1, 1, 1);
    // The depths order the layers whatever the drawing order: text at -0.2 lies before the box at
    // -0.1, then the highlighted edge at 0 and the plain edges at 0.2.
    bitmap_text(p.x + node->label_offset.x, p.y + node->label_offset.y, -0.2, node->label.c_str());
    glColor3f(0.1f, 0.25f, 0.4f);
    glBegin(GL_QUADS);
    glVertex3d(p.x + node->box[0].x, p.y + node->box[0].y, -0.1);
    glVertex3d(p.x + node->box[1].x, p.y + node->box[0].y, -0.1);
    glVertex3d(p.x + node->box[1].x, p.y + node->box[1].y, -0.1);
    glVertex3d(p.x + node->box[0].x, p.y + node->box[1].y, -0.1);
    glEnd();
    // Counted while drawing, so the caption with the number of nodes must come after the tree.
    ++node_counter;
    for (const RpathNode *child : node->children) {
        glColor3f(0.2f, 0.5f, 0.8f);
        glBegin(GL_LINES);
        glVertex3d(p.x, p.y, 0.2);
        glVertex3d(child->position.x, child->position.y, 0.2);
        glEnd();
        rpath_draw_node(child);
    }
}

static void centred_caption(const char *text, double y)
{
    // Half the text width to the left of x = 0 centres it in the window.
    bitmap_text(-glutBitmapLength(GLUT_BITMAP_8_BY_13, (const unsigned char *)text) / 2.0, y, 0, text);
}

void rpath_display_function()
{
    node_counter = 0;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glPushMatrix();
    glTranslated(rpath_pan.x, rpath_pan.y, rpath_pan.z);
    if (rpath_root)
        rpath_draw_node(rpath_root);
    glColor3f(1, 1, 1);
    if (rpath_highlighted && rpath_highlighted->parent) {
        glBegin(GL_LINES);
        glVertex3d(rpath_highlighted->position.x, rpath_highlighted->position.y, 0);
        glVertex3d(rpath_highlighted->parent->position.x, rpath_highlighted->parent->position.y, 0);
        glEnd();
    }
    // The captions are drawn without the pan, so they stay in place while the tree is dragged.
    glPopMatrix();
    char text[160];
    if (rpath_highlighted && rpath_highlighted->parent) {
        snprintf(text, sizeof text, "click mouse to set A/B to %d/%d and Z/V to %d/%d",
                 rpath_highlighted->parent->p, rpath_highlighted->parent->q, rpath_highlighted->p,
                 rpath_highlighted->q);
        centred_caption(text, 30);
        centred_caption("and to find solutions", 15);
    } else {
        snprintf(text, sizeof text, "%d node%s", node_counter, node_counter >= 2 ? "s" : "");
        centred_caption(text, 30);
        centred_caption("(use mouse to drag tree)", 15);
    }
    glutSwapBuffers();
    glEnable(GL_LIGHTING);
}

// The child end of the last edge (depth first) within 5 pixels of the
// point, which is relative to the root's place.
static void find_edge(RpathNode *node, const Vector &point)
{
    for (RpathNode *child : node->children) {
        Vector a, b;
        tools_upcalls.project_point(&a, &node->position);
        tools_upcalls.project_point(&b, &child->position);
        a.z = b.z = 0;
        if (point_in_segment_strip_xy(&a, &b, &point, 5))
            rpath_highlighted = child;
        find_edge(child, point);
    }
}

void rpath_passive_motion(int x, int y)
{
    RpathNode *old = rpath_highlighted;
    rpath_highlighted = nullptr;
    // GLUT counts y from the top and the tree is laid out from the bottom: in a window 600 high, y
    // = 100 becomes 500 before the pan is subtracted.
    Vector point = {x - rpath_pan.x, tools_view_height() - y - rpath_pan.y, 0};
    if (rpath_root && tools_upcalls.project_point)
        find_edge(rpath_root, point);
    // Redraws only when the highlight changes, not on each movement of the pointer.
    if (rpath_highlighted != old)
        tools_redisplay_view();
}

void rpath_mouse(int, int state, int x, int y)
{
    // A press just records where a drag starts; choosing an edge waits for the release. GLUT sends
    // no passive motion while a button is down, so the release sees the edge that was highlighted
    // at the press.
    if (state == GLUT_DOWN) {
        press_pan = rpath_pan;
        press_x = x;
        press_y = y;
        return;
    }
    RpathNode *node = rpath_highlighted;
    if (!node || !node->parent)
        return;
    tsolver.A = node->parent->p;
    tsolver.B = node->parent->q;
    tsolver.Z = node->p;
    tsolver.V = node->q;
    // The new values are validated before the panel shows them, and the window returns to viewing
    // mode before the solver starts.
    tsolver_validate_inputs();
    if (tools_upcalls.redisplay_panel)
        tools_upcalls.redisplay_panel();
    tools_set_interaction_mode(TOOLS_MODE_VIEWING);
    tsolver_solve();
}

void rpath_motion(int x, int y)
{
    // Computed from the position at the press, so rounding cannot build up over a drag. The y
    // difference is reversed because mouse y grows downwards.
    rpath_pan.x = press_pan.x + (x - press_x);
    rpath_pan.y = press_pan.y + (press_y - y);
    tools_redisplay_view();
}
