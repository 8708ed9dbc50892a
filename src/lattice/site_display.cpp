// Lattice site display and plot selection: the occupied and free sites of
// a box region drawn as points in the view, and the quantity the engine
// feeds to the plot strip.
#include "lattice/lattice.h"

#include <GL/gl.h>

// Draws the sites of an inclusive box as GL points, coloured by occupancy, and reports the plotted
// quantity while switching the plot on or off to match. The box limits are relative to the knot's
// origin, so the origin is added for the occupancy lookup while the vertices keep the relative
// coordinates.
int show_region_min[3] = {-30, -30, -30}, show_region_max[3] = {30, 30, 30};
double occupied_site_colour[3] = {1.0, 0.8, 0.6}, empty_site_colour[3] = {0.6, 0.8, 1.0};

// Emits vertices only: the caller opens glBegin, sets the colour and has already checked the box
// against the lattice.
void draw_sites_with_value(uint8_t value)
{
    const int32_t *o = bfacf_knot->origin;
    for (int z = show_region_min[2]; z <= show_region_max[2]; z++)
        for (int y = show_region_min[1]; y <= show_region_max[1]; y++)
            for (int x = show_region_min[0]; x <= show_region_max[0]; x++)
                if (bfacf_knot->occupancy[lattice_site_index(x + o[0], y + o[1], z + o[2])] == value)
                    glVertex3d(x, y, z);
}

static bool region_inside_lattice()
{
    const int size[3] = {lattice_size.x, lattice_size.y, lattice_size.z};
    // Two opposite corners settle the whole box, axis by axis: with origin 100 and limits -30 and
    // 30, sites 70 to 130 must lie within 0 to size - 1.
    for (int k = 0; k < 3; k++) {
        int a = show_region_min[k] + bfacf_knot->origin[k], b = show_region_max[k] + bfacf_knot->origin[k];
        if (a < 0 || a >= size[k] || b < 0 || b >= size[k])
            return false;
    }
    return true;
}

void bfacf_draw_lattice_sites()
{
    if (!bfacf_knot || !region_inside_lattice())
        return;
    glBegin(GL_POINTS);
    if (bfacf_show_mask & 2) {
        glColor3dv(occupied_site_colour);
        draw_sites_with_value(1);
    }
    if (bfacf_show_mask & 4) {
        glColor3dv(empty_site_colour);
        draw_sites_with_value(0);
    }
    glEnd();
}

void report_plot_quantity()
{
    static bool plot_set_up = false;
    if (!plot_set_up) {
        plot_set_up = true;
        execute_command_text("plot numvalues 0");
    }
    static const struct {
        int code;
        const char *name;
    } names[] = {{1, "nothing"}, {2, "length"},  {4, "radius of gyration"},  {8, "ACN"},
                 {16, "space writhe"}, {32, "entropy"}, {64, "stick to step ratio"}, {128, "volume to step ratio"}};
    print_message("currently plotting ");
    // A kind that matches no entry prints no name, yet still turns the plot on below.
    for (const auto &n : names)
        if (n.code == bfacf_plot_kind)
            print_message(n.name);
    print_message("\n");
    if (bfacf_plot_kind == 1)
        execute_command_text("plot off");
    else {
        execute_command_text("plot on");
        execute_command_text("txt on");
    }
}
