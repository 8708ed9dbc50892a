// The plot strip chart: a ring buffer of the most recent values, drawn over
// the view window oldest first as a line (or as points) above a pair of
// axes, in window pixels.  The lattice engine feeds it one value per step.
//
// Value number `written` goes to slot written mod numvalues; the oldest
// value stands in slot overwritten mod numvalues.
#include "extras/extras.h"

#include <GL/gl.h>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "common/common.h"

bool plot_on = false;
static double *plot_values = nullptr;
int plot_numvalues = 0;
int plot_written = 0;
int plot_overwritten = 0;
static bool plot_points = false;
static double plot_origin[2] = {25, 25};
static double plot_scale = 1.0;

// The test signal's angular speed, 37 pi / 12 rad/s (values in 0..216).
constexpr double PLOT_SINE_SPEED = 9.686577348568528;
// A buffer size outside these bounds is replaced by the window's width.
constexpr int PLOT_MIN_VALUES = 40;
constexpr int PLOT_MAX_VALUES = 10000;

void plot_add_value(double value)
{
    if (!plot_values)
        return;
    if (plot_written >= plot_numvalues)
        plot_overwritten++;
    plot_values[plot_written % plot_numvalues] = fabs(value);
    plot_written++;
}

void plot_reset()
{
    plot_on = false;
    plot_written = plot_overwritten = 0;
}

double plot_value_at(int i)
{
    if (!plot_values || i < 0 || i >= plot_numvalues)
        return 0.0;
    return plot_values[(plot_overwritten + i) % plot_numvalues];
}

void draw_plot()
{
    glColor3f(1, 1, 1);
    glPushMatrix();
    glTranslated(plot_origin[0], plot_origin[1], 0);
    glScaled(1, plot_scale, 0);
    glBegin(GL_LINE_STRIP);
    glVertex2d(0, 200);
    glVertex2d(0, 0);
    glVertex2d(800, 0);
    glEnd();
    if (plot_values) {
        glBegin(plot_points ? GL_POINTS : GL_LINE_STRIP);
        for (int i = 0; i < plot_numvalues; i++)
            glVertex2d(i, plot_value_at(i));
        glEnd();
    }
    glPopMatrix();
}

void draw_plot_overlay(int width, int height)
{
    if (!plot_on)
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, width, 0, height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    draw_plot();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}

void plot_set_numvalues(int n)
{
    if (n < PLOT_MIN_VALUES || n > PLOT_MAX_VALUES) {
        int width = extras_upcalls.view_window_width ? extras_upcalls.view_window_width() : 0;
        n = width - (int)lround(plot_origin[0] + 5.0);
        // A window too narrow for the rule still gets a chart of the
        // smallest size.
        if (n < 1)
            n = PLOT_MIN_VALUES;
        print_message_d("using `plot numvalues %d'\n", n);
    }
    free(plot_values);
    plot_values = (double *)calloc((size_t)n, sizeof(double));
    plot_numvalues = n;
    plot_written = plot_overwritten = 0;
}

int plot_action(CommandArgs &args)
{
    if (!graphics_enabled)
        return 1;
    int n = args.nargs;
    const char *w = n >= 1 ? args.words[1] : "";
    if (!w[0]) {
        complain_s("!unknown option `%s'", w);
        return 1;
    }
    if (match_prefix(w, "init"))
        plot_reset();
    else if (match_prefix(w, "on"))
        plot_on = true;
    else if (match_prefix(w, "off"))
        plot_on = false;
    else if (match_prefix(w, "toggle"))
        plot_on = !plot_on;
    else if (match_prefix(w, "numvalues")) {
        if (n >= 2)
            plot_set_numvalues(args.ints[1]);
        print_message_d("plotting %d values\n", plot_numvalues);
    } else if (match_prefix(w, "origin")) {
        if (n >= 3) {
            plot_origin[0] = args.reals[1];
            plot_origin[1] = args.reals[2];
        }
        snprintf(message_buffer, sizeof message_buffer, "plot origin is set to (%f, %f)\n", plot_origin[0],
                 plot_origin[1]);
        print_message(message_buffer);
    } else if (match_prefix(w, "scale")) {
        if (n >= 2)
            plot_scale = args.reals[1];
        print_message_f("plot scale is set to %f\n", plot_scale);
    } else if (match_prefix(w, "sine")) {
        plot_add_value((sin(PLOT_SINE_SPEED * elapsed_seconds()) + 1) * 108);
    } else if (match_prefix(w, "lines"))
        plot_points = false;
    else if (match_prefix(w, "points"))
        plot_points = true;
    else {
        complain_s("!unknown option `%s'", w);
        return 1;
    }
    if (extras_upcalls.redisplay_view)
        extras_upcalls.redisplay_view();
    return 1;
}
