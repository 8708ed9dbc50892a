// Drawing the widgets of the page shown, in panel units, with the panel's
// bitmap font.  The caller (the panel window's display callback, or the
// view window's subwindow) has set up the projection.
//
// The pages are laid out for the full-size window (428 pixels for 160
// units), where the bitmap font's texts fit their widgets.  A bitmap font
// keeps its size in pixels, so on a panel drawn smaller than that its
// texts would run out of their widgets: there the texts are drawn in the
// stroke Roman font, scaled in panel units to the size the full-size
// bitmap font has, so that they shrink with the panel and keep their
// room.
#include <GL/glut.h>
#include <GL/freeglut_ext.h>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "panel/panel.h"
#include "panel/widgets.h"
#include "panel/upcalls.h"

// The roller display list of the window being drawn into (0: none yet).
unsigned panel_roller_list = 0;

static uint32_t dim(uint32_t c)
{
    if (panel_active)
        return c;
    return ((c >> 1) & 0x7F7F7F) | 0xFF000000u;
}

static void set_colour(uint32_t c)
{
    glColor4ub(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF, (c >> 24) & 0xFF);
}

static bool stroke_font_current()
{
    return panel_upcalls.stroke_font_selected && *panel_upcalls.stroke_font_selected;
}

// Units per pixel of the full-size window (428 pixels for 160 units), and
// its bitmap font.
static const double FULL_SIZE_UNITS_PER_PIXEL = 160.0 / 428.0;
#define FULL_SIZE_FONT GLUT_BITMAP_HELVETICA_12
// Stroke font units per pixel of the full-size font, across and up: the
// stroke Roman letters come out a little lower than Helvetica 12's, so
// that stacked rows of texts stay apart also where the lines (which keep
// their pixel width) are thick for the letters, and, being narrower than
// Helvetica's, a little widened.
static const double STROKE_UNITS_PER_PIXEL_X = 10.0;
static const double STROKE_UNITS_PER_PIXEL_Y = 13.0;

// Whether the panel is drawn smaller than its full size, in either
// direction (a thousandth is left for the rounding of window sizes).
static bool text_scaled()
{
    const PanelGeometry &g = panel_geometry;
    double full = FULL_SIZE_UNITS_PER_PIXEL * 1.001;
    return g.units_x > full || g.units_y > full;
}

// A blank of the stroke font is as wide as the full-size font's: the
// stroke Roman blank is more than three times wider.
static double stroke_advance(unsigned char c)
{
    if (c == ' ')
        return glutBitmapWidth(FULL_SIZE_FONT, ' ') * STROKE_UNITS_PER_PIXEL_X;
    return glutStrokeWidthf(GLUT_STROKE_ROMAN, c);
}

static double stroke_length(const char *text)
{
    double length = 0;
    for (const char *p = text; *p; ++p)
        length += stroke_advance((unsigned char)*p);
    return length;
}

// Horizontal and vertical scale of the stroke font, in panel units per
// stroke unit, for this text: a text whose stroke letters are wider than
// its full-size bitmap letters is narrowed to their width.
static void stroke_scale(const char *text, double *sx, double *sy)
{
    *sy = FULL_SIZE_UNITS_PER_PIXEL / STROKE_UNITS_PER_PIXEL_Y;
    *sx = FULL_SIZE_UNITS_PER_PIXEL / STROKE_UNITS_PER_PIXEL_X;
    double stroke = stroke_length(text) * *sx;
    // (A little less: the smoothed lines reach half a pixel beyond.)
    double full = 0.96 * glutBitmapLength(FULL_SIZE_FONT, (const unsigned char *)text) * FULL_SIZE_UNITS_PER_PIXEL;
    if (stroke > full && stroke > 0)
        *sx *= full / stroke;
}

static void draw_text(const char *text, double x, double y)
{
    if (stroke_font_current() || !panel_font)
        return;
    if (!text_scaled()) {
        glRasterPos3d(x, y, 0.2);
        for (const char *p = text; *p; ++p)
            glutBitmapCharacter(panel_font, (unsigned char)*p);
        return;
    }
    double sx, sy;
    stroke_scale(text, &sx, &sy);
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_LINE_BIT);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glLineWidth(1.0f);
    glPushMatrix();
    glTranslated(x, y, 0.2);
    glScaled(sx, sy, 1);
    for (const char *p = text; *p; ++p)
        if (*p == ' ')
            glTranslated(stroke_advance(' '), 0, 0);
        else
            glutStrokeCharacter(GLUT_STROKE_ROMAN, (unsigned char)*p);
    glPopMatrix();
    glPopAttrib();
}

// The text's width in pixels of the window, in the font it is drawn in.
static double pixel_width(const char *text)
{
    if (!panel_font)
        return 0;
    if (!text_scaled())
        return glutBitmapLength(panel_font, (const unsigned char *)text);
    double sx, sy;
    stroke_scale(text, &sx, &sy);
    return stroke_length(text) * sx / panel_geometry.units_x;
}

static void rectangle(GLenum mode, double x, double y, double w, double h, double z = 0)
{
    glBegin(mode);
    glVertex3d(x, y, z);
    glVertex3d(x + w, y, z);
    glVertex3d(x + w, y + h, z);
    glVertex3d(x, y + h, z);
    glEnd();
}

static void draw_slider(PanelWidget *w)
{
    PanelSlider *s = widget_slider(w);
    bool enabled = w->enabled;
    uint32_t ghost = panel_colours.ghost;
    set_colour(enabled ? dim(s->knob_colour) : ghost);
    if ((s->flags & SLIDER_ROLLER) && panel_roller_list) {
        glPushMatrix();
        glTranslated(s->track_x + s->track_length / 2, s->track_y + s->track_height / 2, 0);
        glScaled(s->track_length, s->track_height, 1);
        glRotated(s->roll_angle, 0, 1, 0);
        glCallList(panel_roller_list);
        glPopMatrix();
    } else
        rectangle(GL_POLYGON, s->knob_x, s->knob_y, s->knob_width, s->knob_height);

    double text_y = s->value_y + s->value_height / 3;
    char text[64];
    if (panel_drag_kind == DRAG_VALUE_ENTRY && the_slider == s) {
        glColor3d(1, 1, 1);
        rectangle(GL_POLYGON, s->value_x, s->value_y, s->value_width, s->value_height, 0.1);
        glColor3d(0, 0, 0);
        draw_text(value_entry.text, s->value_x + 1.02, text_y);
        char before[VALUE_ENTRY_SIZE + 1];
        snprintf(before, sizeof before, "%.*s", value_entry.cursor, value_entry.text);
        double ux = panel_geometry.units_x;
        double cx = s->value_x + 1.02 + pixel_width(before) * ux;
        double zero = pixel_width("0") * ux;
        glColor3d(1, 0, 0);
        glBegin(GL_LINES);
        glVertex3d(cx, text_y - 0.7, 0.2);
        glVertex3d(cx + zero, text_y - 0.7, 0.2);
        glEnd();
    } else {
        set_colour(enabled ? panel_colours.svalue : ghost);
        if (s->int_only) {
            snprintf(text, sizeof text, "%d", *s->int_value);
            double x = s->value_x + (s->value_width - 2.5 * strlen(text)) / 2;
            draw_text(text, x, text_y);
        } else {
            panel_format_value(text, sizeof text, *s->value, true);
            draw_text(text, s->value_x, text_y);
        }
    }
    set_colour(enabled ? dim(panel_colours.label) : ghost);
    draw_text(s->label, s->label_x, s->label_y + s->label_height / 3);
    set_colour(enabled ? dim(panel_colours.sbox) : ghost);
    rectangle(GL_LINE_LOOP, s->x, s->y, s->width, s->height);
    rectangle(GL_LINE_LOOP, s->track_x, s->track_y, s->track_length, s->track_height);
    rectangle(GL_LINE_LOOP, s->value_x, s->value_y, s->value_width, s->value_height);
    rectangle(GL_LINE_LOOP, s->label_x, s->label_y, s->label_width, s->label_height);
}

static void place_button_texts(PanelWidget *w, PanelButton *b)
{
    double ux = panel_geometry.units_x, uy = panel_geometry.units_y;
    int n = round_to_int(b->text_width / ux);
    b->label_x = b->text_x + ((n - pixel_width(b->label)) / 2.0) * ux;
    b->alt_x = b->text_x + ((n - pixel_width(b->alt_label)) / 2.0) * ux;
    b->label_y = b->alt_y = b->text_y + (b->text_height - 1.6 * pixel_width("x") * uy) / 2;
    if (b->label_only)
        b->label_x = b->alt_x = b->x;
    w->redraw = 0;
}

static void draw_button(PanelWidget *w)
{
    PanelButton *b = widget_button(w);
    if (w->redraw)
        place_button_texts(w, b);
    bool on = *b->state != 0;
    uint32_t face = !w->enabled ? panel_colours.ghost : on ? dim(b->on_colour) : dim(b->off_colour);
    if (!b->label_only && !b->tab) {
        set_colour(face);
        rectangle(GL_POLYGON, b->x, b->y, b->w, b->h);
    }
    uint32_t text = on && w->enabled ? b->on_text_colour : b->off_text_colour;
    set_colour(w->enabled ? dim(text) : panel_colours.ghost);
    if (on && w->enabled)
        draw_text(b->label, b->label_x, b->label_y);
    else
        draw_text(b->alt_label, b->alt_x, b->alt_y);
    if (b->tab) {
        glBegin(current_panel == b->callback_arg ? GL_LINE_STRIP : GL_LINE_LOOP);
        glVertex2d(b->x + b->w, b->y);
        glVertex2d(b->x + 0.9 * b->w, b->y + 0.9 * b->h);
        glVertex2d(b->x + 0.1 * b->w, b->y + 0.9 * b->h);
        glVertex2d(b->x, b->y);
        glEnd();
    }
}

static void diamond(GLenum mode, double cx, double cy, double r)
{
    glBegin(mode);
    glVertex2d(cx + r, cy);
    glVertex2d(cx, cy + r);
    glVertex2d(cx - r, cy);
    glVertex2d(cx, cy - r);
    glEnd();
}

static void draw_radio(PanelWidget *w)
{
    PanelRadio *r = widget_radio(w);
    uint32_t ghost = panel_colours.ghost;
    uint32_t fill = w->enabled ? dim(panel_colours.rbfill) : ghost;
    uint32_t border = w->enabled ? dim(panel_colours.rbborder) : ghost;
    uint32_t text = w->enabled ? dim(panel_colours.label) : ghost;
    for (int i = 0; i < r->count; ++i) {
        double bottom = r->y + (r->count - 1 - i) * r->cell;
        double cx = r->x + 0.5 * r->cell, cy = bottom + 0.5 * r->cell;
        bool set = (*r->selection >> i) & 1;
        if (r->mode == RADIO_ONE_OF) {
            set_colour(border);
            diamond(GL_LINE_LOOP, cx, cy, r->box_half);
            if (set) {
                set_colour(fill);
                diamond(GL_POLYGON, cx, cy, r->mark_half);
            }
        } else if (r->mode == RADIO_ANY_OF) {
            set_colour(border);
            rectangle(GL_LINE_LOOP, cx - r->box_half, cy - r->box_half, 2 * r->box_half, 2 * r->box_half);
            if (set) {
                set_colour(fill);
                rectangle(GL_POLYGON, cx - r->mark_half, cy - r->mark_half, 2 * r->mark_half, 2 * r->mark_half);
            }
        }
        set_colour(text);
        draw_text(r->labels[i], r->x + r->cell, bottom + r->cell / 3);
    }
}

void panel_draw_widgets()
{
    glNormal3d(0, 0, 1);
    panel_before_draw(current_panel);
    for (PanelWidget *w = panel_visible_widgets; w; w = w->next_visible) {
        if (w->hidden)
            continue;
        switch (w->kind) {
        case WIDGET_SLIDER:
            draw_slider(w);
            break;
        case WIDGET_BUTTON:
            draw_button(w);
            break;
        case WIDGET_RADIO:
            draw_radio(w);
            break;
        }
    }
}
