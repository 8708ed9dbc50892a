// The panel picture (`panel psout`): the page shown as an EPS file, made
// from the widget records (not the frame buffer), for manuals.  Outlines,
// knobs, radio marks and texts become calls of the procedures of the
// resource file "control_panel_header" (drawbox, drawopenbox, drawtab,
// drawcircle, drawopencircle, setfontsize).  Coordinates are panel units;
// the picture is scaled by 2.2 and moved by 30 points, so the panel point
// (x, y) lands at (30 + 2.2 x, 30 + 2.2 y).  A widget is drawn when the
// bottom y of its record lies in the band y0..y1 (both included).
#include <GL/glut.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/common.h"
#include "export/export.h"
#include "model/colour.h"
#include "model/files.h"
#include "panel/panel.h"
#include "panel/widgets.h"

// Points per panel unit, and the margin in points.
constexpr double PANEL_PICTURE_SCALE = 2.2;
constexpr double PANEL_PICTURE_MARGIN = 30;
// Largest font size of slider and radio texts.
constexpr int PANEL_PICTURE_MAX_FONT = 9;
// The font height the sizes are measured against (Helvetica 12).
constexpr double PANEL_PICTURE_BASE_FONT = 12;

// The font scale: the panel font's height against Helvetica 12.
static double font_scale()
{
    if (panel_font == GLUT_BITMAP_HELVETICA_10)
        return 10 / PANEL_PICTURE_BASE_FONT;
    if (panel_font == GLUT_BITMAP_HELVETICA_18)
        return 18 / PANEL_PICTURE_BASE_FONT;
    return 1.0;
}

// The font size of a text box h units high.
static int font_size(double h)
{
    double per_pixel = panel_geometry.units_y > 0 ? panel_geometry.units_y : 1;
    int size = (int)((int)(h * font_scale() / per_pixel - 6) * 0.5);
    return size < 0 ? 0 : size > PANEL_PICTURE_MAX_FONT ? PANEL_PICTURE_MAX_FONT : size;
}

static void write_text(FILE *f, int size, double x, double y, const char *text)
{
    fprintf(f, "0 setgray\n%f %f moveto\n", x, y);
    fprintf(f, "%d setfontsize (%s) show\n", size, ps_escape(text ? text : "").c_str());
}

static void write_slider(FILE *f, const PanelSlider *s)
{
    double r, g, b;
    colour_from_packed_rgb((int)s->knob_colour, &r, &g, &b);
    fprintf(f, "%f %f %f setrgbcolor\n", r, g, b);
    fprintf(f, "%f %f %f %f drawbox\n", s->knob_x, s->knob_y, s->knob_width, s->knob_height);
    fprintf(f, "%f %f %f %f drawopenbox\n", s->x, s->y, s->width, s->height);
    fprintf(f, "%f %f %f %f drawopenbox\n", s->track_x, s->track_y, s->track_length, s->track_height);
    fprintf(f, "%f %f %f %f drawopenbox\n", s->value_x, s->value_y, s->value_width, s->value_height);
    fprintf(f, "%f %f %f %f drawopenbox\n", s->label_x, s->label_y, s->label_width, s->label_height);
    double v = s->value ? *s->value : s->int_value ? *s->int_value : 0;
    char text[64];
    panel_format_value(text, sizeof text, v, false);
    write_text(f, font_size(s->value_height), s->value_x, s->value_y + s->value_height / 3, text);
    write_text(f, font_size(s->label_height), s->label_x, s->label_y + s->label_height / 3, s->label);
}

static void write_button(FILE *f, const PanelButton *b)
{
    // A label is its text alone: no box.
    if (!b->label_only) {
        fprintf(f, "0 setgray\n");
        if (b->tab)
            fprintf(f, "%d %f %f %f %f drawtab\n", current_panel == b->callback_arg ? 1 : 0, b->x, b->y, b->w, b->h);
        else
            fprintf(f, "%f %f %f %f drawopenbox\n", b->x, b->y, b->w, b->h);
    }
    fprintf(f, "0 setgray\n");
    bool on = !b->state || *b->state != 0;
    fprintf(f, "%d setfontsize %f %f moveto\n", on ? b->label_size : b->alt_size, on ? b->label_x : b->alt_x,
            on ? b->label_y : b->alt_y);
    fprintf(f, "(%s) show\n", ps_escape(on ? b->label : b->alt_label).c_str());
}

// The colour of the radio marks.
static void write_fill_colour(FILE *f)
{
    double r, g, b;
    colour_from_packed_rgb((int)panel_colours.rbfill, &r, &g, &b);
    fprintf(f, "%f %f %f setrgbcolor\n", r, g, b);
}

static void write_radio(FILE *f, const PanelRadio *r)
{
    uint32_t bits = r->selection ? *r->selection : 0;
    for (int i = 0; i < r->count; i++) {
        double cx = r->x + 0.5 * r->cell, cy = r->y + (r->count - 1 - i + 0.5) * r->cell;
        bool set = i < 32 && (bits >> i) & 1;
        if (r->mode == RADIO_ANY_OF) {
            fprintf(f, "0 setgray\n%f %f %f dup drawopenbox\n", cx - r->box_half, cy - r->box_half, 2 * r->box_half);
            if (set) {
                write_fill_colour(f);
                fprintf(f, "%f %f %f dup drawbox\n", cx - r->mark_half, cy - r->mark_half, 2 * r->mark_half);
            }
        } else if (r->mode == RADIO_ONE_OF) {
            fprintf(f, "0 setgray\n%f %f %f drawopencircle\n", cx, cy, r->box_half);
            if (set) {
                write_fill_colour(f);
                fprintf(f, "%f %f %f drawcircle\n", cx, cy, r->mark_half);
            }
        }
    }
    for (int i = 0; i < r->count; i++)
        write_text(f, font_size(r->label_height), r->x + r->cell,
                   r->y + (r->count - 1 - i) * r->cell + r->label_height / 3, r->labels ? r->labels[i] : "");
}

// The bottom y of a widget's record.
static double widget_bottom(PanelWidget *w)
{
    switch (w->kind) {
    case WIDGET_SLIDER:
        return widget_slider(w)->y;
    case WIDGET_BUTTON:
        return widget_button(w)->y;
    default:
        return widget_radio(w)->y;
    }
}

void panel_psout(const char *file, int y0, int y1, int c)
{
    if (!panel_window_exists)
        return;
    double W = panel_geometry.extent_x, H = panel_geometry.extent_y;
    double band0 = c >= 2 ? y0 : 0, band1 = c >= 3 ? y1 : H;
    char name[WORD_SLOT + 8];
    snprintf(name, sizeof name, "%s", c >= 1 ? file : "cpanel");
    add_suffix(".eps", name);
    OutputFile out;
    if (!open_output_searched(name, "w", out))
        return;
    FILE *f = out.stream;
    const char *slash = strrchr(name, '/');
    write_eps_comments(f, slash ? slash + 1 : name, (int)PANEL_PICTURE_MARGIN,
                       (int)(PANEL_PICTURE_SCALE * band0 + PANEL_PICTURE_MARGIN),
                       (int)(PANEL_PICTURE_SCALE * W + PANEL_PICTURE_MARGIN),
                       (int)(PANEL_PICTURE_SCALE * band1 + PANEL_PICTURE_MARGIN));
    copy_file_to_stream(resource_subdir, "control_panel_header", f);
    fprintf(f, "30 dup translate %f dup scale\n\n", PANEL_PICTURE_SCALE);
    fprintf(f, "0 setgray\n\n");
    fprintf(f, "%f %f %f %f drawopenbox\n", 0.0, band0, W, band1 - band0);
    for (PanelWidget *w = panel_visible_widgets; w; w = w->next_visible) {
        double bottom = widget_bottom(w);
        if (bottom < band0 || bottom > band1)
            continue;
        if (w->kind == WIDGET_SLIDER)
            write_slider(f, widget_slider(w));
        else if (w->kind == WIDGET_BUTTON)
            write_button(f, widget_button(w));
        else if (w->kind == WIDGET_RADIO)
            write_radio(f, widget_radio(w));
    }
    if (!sv::badEPSF)
        fprintf(f, "\n\nshowpage\n\n");
    if (!output_close_checked(out, name))
        return;
    char text[WORD_SLOT + 64];
    snprintf(text, sizeof text, "Data written to file `%s'.\n", name);
    print_message(text);
}
