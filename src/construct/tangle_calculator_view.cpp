// The tangle calculator's view (interaction mode 4): while the calculator
// page is shown the view window draws the tangle stack instead of the
// link, each tangle in a cell of a g x g grid, the top tangle in the
// bottom-right cell, the following ones to its left and then in the rows
// above.
#include <GL/freeglut.h>
#include <GL/gl.h>
#include <cmath>
#include <cstdio>

#include "construct/tangles.h"
#include "construct/upcalls.h"

int tangle_calc_active = 0;

// Material slots of the view: edges as cylinders, nodes as beads.
constexpr int TANGLE_EDGE_MATERIAL = 7;
constexpr int TANGLE_NODE_MATERIAL = 1;
// Where the label of a cell is drawn, in the cell's units.
constexpr double TANGLE_LABEL_POSITION[3] = {3.0, -3.0, 1.02};

void tangle_calc_enter()
{
    if (*construct_upcalls.interaction_mode == TANGLE_CALC_MODE || !graphics_enabled)
        return;
    construct_upcalls.set_interaction_mode(TANGLE_CALC_MODE);
    construct_upcalls.parsave_command(0);
    construct_upcalls.main_panel_callback(MAIN_PANEL_BEADS_AND_CYLS);
    tangle_calc_active = 1;
}

void tangle_calc_leave()
{
    construct_upcalls.set_interaction_mode(0);
    tangle_calc_active = 0;
}

void tangle_calc_press_key(char c)
{
    construct_upcalls.set_interaction_mode(TANGLE_CALC_MODE);
    tangle_calc_active = 1;
    tangle_calc_apply(c);
}

int tangle_calc_grid_size(int n)
{
    return (int)(std::ceil(std::sqrt((double)n)) + 0.5);
}

void tangle_calc_cell(int k, int g, int *column, int *row)
{
    *column = g - 1 - k % g;
    *row = k / g;
}

static void draw_one_tangle(Tangle *t, int k)
{
    if (!t->extent_known) {
        Vector lo, hi;
        centre_tangle(t, &lo, &hi);
        double half = std::max(hi.x, hi.y);
        t->inverse_size = half > 0.0 ? 1.0 / half : 1.0;
        t->extent_known = 1;
    }
    double scale = TANGLE_CELL_SCALE * t->inverse_size;
    glPushMatrix();
    glScaled(scale, scale, scale);
    construct_upcalls.use_material(TANGLE_EDGE_MATERIAL);
    for (TangleBead *b = t->first; b; b = b->next)
        for (TangleBead *n : b->neighbour)
            if (n && b < n)
                construct_upcalls.draw_cylinder(&b->position, &n->position, sv::cyl_rad);
    construct_upcalls.use_material(TANGLE_NODE_MATERIAL);
    for (TangleBead *b = t->first; b; b = b->next)
        construct_upcalls.draw_sphere(&b->position, sv::bead_radius);
    glPopMatrix();

    char label[32];
    snprintf(label, sizeof label, "`H%d", k);
    glDisable(GL_LIGHTING);
    glRasterPos3dv(TANGLE_LABEL_POSITION);
    construct_upcalls.draw_formatted_text(label, 0, nullptr);
    glEnable(GL_LIGHTING);
}

void tangle_calc_display_function()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    int W = glutGet(GLUT_WINDOW_WIDTH), H = glutGet(GLUT_WINDOW_HEIGHT);
    int n = tangle_stack.count;
    if (n > 0) {
        int g = tangle_calc_grid_size(n);
        int w = W / g, h = H / g;
        Tangle *t = tangle_stack.top;
        for (int k = 0; k < n; ++k, t = t->older) {
            if (!t) {
                fputs("\n\n\n **** This can't happen in tangle_calc_display_function()!\n", stderr);
                break;
            }
            int column, row;
            tangle_calc_cell(k, g, &column, &row);
            glViewport(column * w, row * h, w, h);
            draw_one_tangle(t, k);
        }
    }
    glutSwapBuffers();
    glViewport(0, 0, W, H);
}
