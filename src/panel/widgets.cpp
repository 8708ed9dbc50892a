// Panel widgets: construction, the slider laws, and the rules by which
// the mouse and typed keys change the bound variables (no GL here; the
// drawing is widget_drawing.cpp).
//
// Slider laws, for a value v between min and max and a fraction f of the
// track:
//   logarithmic  f = (ln v - ln min) / (ln max - ln min)
//   linear       f = (v - min) / (max - min)
//   power e      f = (v^(1/e) - min^(1/e)) / (max^(1/e) - min^(1/e))
// The knob follows f unclamped, so a value outside min..max puts it
// outside the track; a drag clamps f to 0..1 except on a roller.
#include "panel/widgets.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "panel/panel.h"
#include "panel/upcalls.h"

// Two chains run through the same widgets. The first holds each widget in order of creation and
// serves the loops over all pages; the second, linked by next_visible, is the one searched for
// presses and drawn.
PanelWidget *panel_widgets = nullptr, *panel_widgets_tail = nullptr;
PanelWidget *panel_visible_widgets = nullptr, *panel_visible_widgets_tail = nullptr;

// Says which of the three pointers below is in use. A press sets it, a release returns it to
// DRAG_NONE, and only value entry outlasts the release of the mouse.
int panel_drag_kind = DRAG_NONE;
PanelSlider *the_slider = nullptr;
PanelButton *the_button = nullptr;
PanelRadio *the_radio = nullptr;
// Starts before time zero so that a first press at 0 seconds is 1.02 seconds after it, well over
// the 0.204 of a double click.
double last_slider_press_time = -1.02;
// Copied into each slider when it is made; a later change affects only new sliders.
double panel_slider_exponent = 2.0;
double panel_double_click_interval = 0.204;
ValueEntry value_entry;

// Saved colours of the widget being operated, the last point of a slider
// drag and the pressed radio item.
static uint32_t saved_on_colour, saved_off_colour, saved_knob_colour;
static double last_drag_x, last_drag_y;
static int radio_item;
static double radio_centre_x, radio_centre_y;
// Set when the press fell outside the mark; the release then changes nothing, wherever it happens.
static int radio_missed;

// The one state variable of buttons made without one.
static int32_t shared_dummy_state = 0;

// Slot 1 is the panel's own window.
static void panel_redisplay()
{
    if (panel_upcalls.redisplay_window)
        panel_upcalls.redisplay_window(1);
}

// Only reports; the constructors then return null, which their callers have to expect.
static void memory_exhausted(const char *what)
{
    fprintf(stderr, " *** Control Panel: %s\n", what);
}

// Makes the common part of a widget around a record built by the caller and appends it to the
// list. On failure the record still belongs to the caller, who frees it.
static PanelWidget *new_widget(int kind, uint32_t panel_mask, void *record)
{
    PanelWidget *w = (PanelWidget *)calloc(1, sizeof(PanelWidget));
    if (!w) {
        memory_exhausted("Can't allocate memory for object.");
        return nullptr;
    }
    w->kind = kind;
    w->panel_mask = panel_mask;
    // The first subpanel is the default; the _sub constructors put their own mask in its place.
    w->subpanel_mask = 1;
    w->enabled = 1;
    w->hidden = 0;
    // Makes the first drawing of a button work out where its texts go.
    w->redraw = 1;
    w->record = record;
    w->prev = panel_widgets_tail;
    if (panel_widgets_tail)
        panel_widgets_tail->next = w;
    else
        panel_widgets = w;
    panel_widgets_tail = w;
    return w;
}

// ---------------------------------------------------------------------------
// Sliders
// ---------------------------------------------------------------------------

double slider_value_at(const PanelSlider *s, double f)
{
    // Uses the end values cached by slider_sync, so a changed min, max or exponent takes effect
    // only after a sync. On a logarithmic slider from 1 to 100, f = 0.5 gives exp(0.5 * ln 100) =
    // 10.
    switch (s->flags & SLIDER_LAW_BITS) {
    case SLIDER_LOG:
        return exp(f * (s->log_max - s->log_min) + s->log_min);
    case SLIDER_LINEAR:
        return f * (s->max - s->min) + s->min;
    case SLIDER_POWER:
        // With exponent 2 and a range of 0 to 100 the roots are 0 and 10, so the middle of the
        // track gives 5 squared, 25: the lower values get more of the track.
        return pow(f * (s->root_max - s->root_min) + s->root_min, s->exponent);
    }
    // A slider without a law keeps its present value.
    return *s->value;
}

// Brings the knob to the bound variable, the reverse of a drag. It has to run after the variable
// is changed from elsewhere, or the next drag starts from the old knob position.
void slider_sync(PanelSlider *s)
{
    // Where there is an integer it is the master, and the double is overwritten from it.
    if (s->int_value)
        *s->value = *s->int_value;
    double v = *s->value;
    switch (s->flags & SLIDER_LAW_BITS) {
    case SLIDER_LOG:
        // Needs min, max and the value above zero; otherwise the logarithm is infinite or not a
        // number, and the knob position with it.
        s->log_min = log(s->min);
        s->log_max = log(s->max);
        s->position = (log(v) - s->log_min) / (s->log_max - s->log_min);
        break;
    case SLIDER_LINEAR:
        s->position = (v - s->min) / (s->max - s->min);
        break;
    case SLIDER_POWER:
        s->root_min = pow(s->min, 1 / s->exponent);
        s->root_max = pow(s->max, 1 / s->exponent);
        s->position = (pow(v, 1 / s->exponent) - s->root_min) / (s->root_max - s->root_min);
        break;
    }
    s->knob_x = s->knob_start_x + s->position * (s->knob_end_x - s->knob_start_x);
    s->knob_y = s->knob_start_y + s->position * (s->knob_end_y - s->knob_start_y);
}

PanelWidget *panel_slider(int flags, double *value, int32_t *int_value, const char *label, SliderCallback callback,
                          uint32_t panel_mask, double x, double y, double h, double w, double min, double max)
{
    // At least one variable is needed, since everything below reads or writes through these
    // pointers.
    if (!value && !int_value) {
        complain("!Error: Can't have both data and int_data NULL!");
        return nullptr;
    }
    PanelSlider *s = (PanelSlider *)calloc(1, sizeof(PanelSlider));
    if (!s) {
        memory_exhausted("Can't allocate memory for slider object.");
        return nullptr;
    }
    PanelWidget *widget = new_widget(WIDGET_SLIDER, panel_mask, s);
    if (!widget) {
        free(s);
        return nullptr;
    }
    // The widget's x0 to y1 are the rectangle tested for presses; the record keeps its own copy of
    // the frame for drawing.
    if (flags & SLIDER_HORIZONTAL) {
        widget->x0 = x, widget->x1 = x + w, widget->y0 = y, widget->y1 = y + h;
        s->width = w, s->height = h;
    } else if (flags & SLIDER_VERTICAL) {
        // No page lays out a vertical slider: the frame is turned, the
        // track and boxes keep the horizontal layout.
        widget->x0 = x, widget->x1 = x + h, widget->y0 = y, widget->y1 = y + w;
        s->width = h, s->height = w;
    } else {
        // With neither direction given the press rectangle is empty, so the slider can be drawn
        // but never grabbed.
        widget->x0 = widget->x1 = x, widget->y0 = widget->y1 = y;
    }
    s->x = x, s->y = y;
    double t = (flags & SLIDER_NARROW_LABEL) ? 10.2 : 23;
    // The width is divided into track, 20 units of value box, label and four units of gaps. With w
    // = 77 and a normal label the track is 77 - 24 - 23 = 30 units long.
    double L = w - 24 - t;
    s->track_x = x + 1, s->track_y = y + 1, s->track_length = L, s->track_height = h - 2;
    s->value_x = x + 2 + L, s->value_y = y + 1, s->value_width = 20, s->value_height = h - 2;
    s->label_x = x + 3 + L + 20, s->label_y = y + 1, s->label_width = t, s->label_height = h - 2;
    s->knob_width = s->knob_height = h - 2;
    // The knob is square, and its travel is the track less its own width, so at the maximum it
    // ends flush with the track. A track of 30 and h = 5 leave a knob of 3 and a travel of 27.
    s->knob_start_x = x + 1, s->knob_end_x = x + 1 + L - (h - 2);
    s->knob_start_y = s->knob_end_y = y + 1;
    s->flags = flags;
    s->roll_origin = 0;
    // A slider bound to an integer alone gets a private double, so that the laws and the drag code
    // can work on s->value in either case. The starting value is kept for the double click on the
    // label.
    if (!value) {
        s->value = (double *)calloc(1, sizeof(double));
        s->int_only = 1;
        s->initial_int = *int_value;
    } else {
        s->value = value;
        s->initial_value = *value;
    }
    s->int_value = int_value;
    if (int_value)
        *s->value = *int_value;
    s->exponent = panel_slider_exponent;
    s->min = min, s->max = max;
    s->callback = callback;
    s->knob_colour = panel_colours.sbutton;
    s->record_size = SLIDER_RECORD_SIZE;
    // Points into the widget, so the record must not outlive it.
    s->enabled = &widget->enabled;
    snprintf(s->label, sizeof s->label, "%s", label ? label : "");
    // Comes last because it needs the range, exponent, law and knob ends set above.
    slider_sync(s);
    return widget;
}

PanelWidget *panel_slider_sub(int flags, double *value, int32_t *int_value, const char *label,
                              SliderCallback callback, uint32_t panel_mask, uint32_t subpanel_mask, double x,
                              double y, double h, double w, double min, double max)
{
    PanelWidget *widget = panel_slider(flags, value, int_value, label, callback, panel_mask, x, y, h, w, min, max);
    if (widget)
        widget->subpanel_mask = subpanel_mask;
    return widget;
}

void panel_sync_sliders()
{
    // Covers the sliders of all pages, not just the visible ones, so a page turned to later shows
    // current values.
    for (PanelWidget *w = panel_widgets; w; w = w->next)
        if (w->kind == WIDGET_SLIDER)
            slider_sync(widget_slider(w));
}

void panel_refresh()
{
    // Without a window the sliders are not synced either.
    if (!panel_window_exists)
        return;
    panel_sync_sliders();
    panel_redisplay();
}

// ---------------------------------------------------------------------------
// Buttons, labels and tabs
// ---------------------------------------------------------------------------

static char *copy_text(const char *text)
{
    // The result is owned by the button; a null text becomes an empty one, so the drawing code
    // need not test for it.
    return strdup(text ? text : "");
}

// The state is flipped at release and then the callback is called with callback_arg. Label and
// colour belong to a nonzero state, alt_label and alt_colour to zero.
PanelWidget *panel_button(int32_t *state, ButtonCallback callback, uint32_t callback_arg, const char *label,
                          const char *alt_label, uint32_t colour, uint32_t alt_colour, uint32_t panel_mask,
                          double x, double y, double w, double h)
{
    PanelButton *b = (PanelButton *)calloc(1, sizeof(PanelButton));
    if (!b) {
        memory_exhausted("Can't allocate memory for button object.");
        return nullptr;
    }
    PanelWidget *widget = new_widget(WIDGET_BUTTON, panel_mask, b);
    if (!widget) {
        free(b);
        return nullptr;
    }
    widget->x0 = x, widget->x1 = x + w, widget->y0 = y, widget->y1 = y + h;
    b->x = x, b->y = y, b->w = w, b->h = h;
    // The text area is inset by a tenth of the width at either side and a fifth of the height
    // above and below.
    b->text_x = x + 0.1 * w, b->text_y = y + 0.2 * h, b->text_height = 0.6 * h, b->text_width = 0.8 * w;
    b->label = copy_text(label);
    if (state) {
        b->state = state;
        b->on_colour = colour;
        b->off_colour = alt_colour;
        b->alt_label = copy_text(alt_label);
    } else {
        // Every button without a state flips this one variable, so its value means nothing. Giving
        // both states the same colour and text keeps those flips from showing.
        b->state = &shared_dummy_state;
        b->on_colour = b->off_colour = colour;
        b->alt_label = copy_text(label);
    }
    b->press_colour = panel_colours.press;
    b->on_text_colour = b->off_text_colour = panel_colours.lowlab;
    b->redraw = &widget->redraw;
    b->callback = callback;
    b->callback_arg = callback_arg;
    b->record_size = BUTTON_RECORD_SIZE + (int)strlen(b->label) + (int)strlen(b->alt_label);
    b->enabled = &widget->enabled;
    return widget;
}

PanelWidget *panel_button_sub(int32_t *state, ButtonCallback callback, uint32_t callback_arg, const char *label,
                              const char *alt_label, uint32_t colour, uint32_t alt_colour, uint32_t panel_mask,
                              uint32_t subpanel_mask, double x, double y, double w, double h)
{
    PanelWidget *widget =
        panel_button(state, callback, callback_arg, label, alt_label, colour, alt_colour, panel_mask, x, y, w, h);
    if (widget)
        widget->subpanel_mask = subpanel_mask;
    return widget;
}

PanelWidget *panel_label(const char *text, uint32_t panel_mask, double x, double y, double w, double h)
{
    PanelWidget *widget = panel_button(nullptr, nullptr, 0, text, text, panel_colours.bgcolour,
                                       panel_colours.bgcolour, panel_mask, x, y, w, h);
    if (!widget)
        return nullptr;
    PanelButton *b = widget_button(widget);
    b->on_text_colour = b->off_text_colour = panel_colours.label;
    b->press_colour = panel_colours.bgcolour;
    b->label_only = 1;
    // The press rectangle is turned inside out, with its right edge left of its left one, so
    // panel_widget_at can never return a label. Drawing uses the button record and is not
    // affected.
    widget->x1 = widget->x0 - 1;
    widget->y1 = widget->y0 - 1;
    return widget;
}

PanelWidget *panel_label_sub(const char *text, uint32_t panel_mask, uint32_t subpanel_mask, double x, double y,
                             double w, double h)
{
    PanelWidget *widget = panel_label(text, panel_mask, x, y, w, h);
    if (widget)
        widget->subpanel_mask = subpanel_mask;
    return widget;
}

PanelWidget *panel_tab(int32_t *state, ButtonCallback callback, uint32_t callback_arg, const char *label,
                       const char *alt_label, uint32_t text_colour, uint32_t panel_mask, double x, double y,
                       double w, double h)
{
    // All 32 subpanel bits are set, where other widgets start with the first only.
    return panel_tab_sub(state, callback, callback_arg, label, alt_label, text_colour, panel_mask, 0xFFFFFFFFu, x,
                         y, w, h);
}

PanelWidget *panel_tab_sub(int32_t *state, ButtonCallback callback, uint32_t callback_arg, const char *label,
                           const char *alt_label, uint32_t text_colour, uint32_t panel_mask,
                           uint32_t subpanel_mask, double x, double y, double w, double h)
{
    PanelWidget *widget =
        panel_button(state, callback, callback_arg, label, alt_label, 0, 0, panel_mask, x, y, w, h);
    if (!widget)
        return nullptr;
    widget->subpanel_mask = subpanel_mask;
    PanelButton *b = widget_button(widget);
    // A tab is drawn as an outline without a filled face. The colours passed as 0 above are
    // replaced here because a press still swaps and restores them.
    b->tab = 1;
    b->on_colour = b->off_colour = panel_colours.bgcolour;
    b->on_text_colour = b->off_text_colour = text_colour;
    return widget;
}

// Button texts are centred by their width in pixels, so their stored positions go stale when the
// panel's scale or font changes. The work is done at the next drawing of each button.
void panel_mark_buttons_dirty()
{
    for (PanelWidget *w = panel_widgets; w; w = w->next)
        if (w->kind == WIDGET_BUTTON)
            w->redraw = 1;
}

void panel_widget_set_enabled(PanelWidget *widget, int enabled)
{
    if (widget)
        widget->enabled = enabled;
}

void panel_widget_set_active(PanelWidget *widget, int active)
{
    panel_widget_set_enabled(widget, active);
}

uint32_t panel_widget_hide(PanelWidget *widget)
{
    if (!widget)
        return 0;
    // Moves the widget to the page of the top bit and returns the former mask, so the caller can
    // show it again by putting that back. The visible chain is not touched here.
    uint32_t old = widget->panel_mask;
    widget->panel_mask = 1u << 31;
    return old;
}

// ---------------------------------------------------------------------------
// Radio groups
// ---------------------------------------------------------------------------

PanelWidget *panel_radio_sub(int mode, uint32_t *selection, const char *labels, RadioCallback callback,
                             uint32_t panel_mask, uint32_t subpanel_mask, double x, double y, double w, double h)
{
    PanelRadio *r = (PanelRadio *)calloc(1, sizeof(PanelRadio));
    if (!r) {
        memory_exhausted("Can't allocate memory for radio button object.");
        return nullptr;
    }
    PanelWidget *widget = new_widget(WIDGET_RADIO, panel_mask, r);
    if (!widget) {
        free(r);
        return nullptr;
    }
    widget->subpanel_mask = subpanel_mask;
    widget->x0 = x, widget->x1 = x + w, widget->y0 = y, widget->y1 = y + h;
    if (!labels)
        labels = "";
    // One item more than there are bars: "a|bb|ccc" gives three items and a longest label of 3. An
    // empty string still gives one item, without text, so the division by count is never by zero.
    int count = 1;
    size_t longest = 0, run = 0;
    for (const char *p = labels;; ++p) {
        if (*p == '|' || *p == '\0') {
            longest = run > longest ? run : longest;
            run = 0;
            if (*p == '\0')
                break;
            ++count;
        } else
            ++run;
    }
    r->labels = (char **)calloc(count, sizeof(char *));
    const char *start = labels;
    for (int i = 0; i < count; ++i) {
        const char *end = strchr(start, '|');
        size_t n = end ? (size_t)(end - start) : strlen(start);
        // All label buffers have the same size, two more than the longest label, and are zeroed,
        // so the copied text is always terminated.
        r->labels[i] = (char *)calloc(longest + 2, 1);
        memcpy(r->labels[i], start, n);
        start = end ? end + 1 : start + n;
    }
    r->x = x, r->y = y, r->h = h, r->w = w;
    r->count = count;
    r->mode = mode;
    // The items share the height evenly. Three items in a height of 12 get cells of 4, with a box
    // reaching 1.8 from its centre and a mark reaching 1.6.
    r->cell = h / count;
    r->mark_half = 0.4 * r->cell;
    r->box_half = 0.45 * r->cell;
    r->label_width = w - r->cell;
    r->row_height = r->label_height = r->cell;
    // Without a variable the group keeps its selection in a word of its own, which starts with
    // nothing selected.
    r->selection = selection ? selection : (uint32_t *)calloc(1, sizeof(uint32_t));
    r->record_size = RADIO_RECORD_SIZE;
    r->enabled = &widget->enabled;
    r->callback = callback;
    return widget;
}

PanelWidget *panel_radio(int mode, uint32_t *selection, const char *labels, uint32_t panel_mask, double x, double y,
                         double w, double h)
{
    return panel_radio_sub(mode, selection, labels, nullptr, panel_mask, 1, x, y, w, h);
}

// ---------------------------------------------------------------------------
// Presses, drags and releases
// ---------------------------------------------------------------------------

PanelWidget *panel_widget_at(double px, double py)
{
    // The edges do not count as inside, and where visible widgets overlap the first in the chain
    // is taken.
    for (PanelWidget *w = panel_visible_widgets; w; w = w->next_visible)
        if (w->x0 < px && px < w->x1 && w->y0 < py && py < w->y1)
            return w;
    return nullptr;
}

static bool strictly_inside(double px, double py, double x, double y, double w, double h)
{
    return x < px && px < x + w && y < py && py < y + h;
}

static void reset_slider_to_initial(PanelSlider *s)
{
    // Restores the value the variable had when the slider was made, then tells the owner. The knob
    // is not moved here; slider_press refreshes the panel afterwards.
    if (s->int_only) {
        *s->int_value = s->initial_int;
        *s->value = *s->int_value;
    } else
        *s->value = s->initial_value;
    if (s->callback)
        s->callback();
}

static void slider_press(PanelWidget *w, double px, double py)
{
    PanelSlider *s = widget_slider(w);
    double t = elapsed_seconds();
    // A second quick press counts as a double click only to the right of the track: in the value
    // box it starts typing, in the label it restores the starting value. On the track it stays an
    // ordinary press, so quick repeated grabs still drag.
    if (t - last_slider_press_time < panel_double_click_interval && px > s->value_x) {
        if (strictly_inside(px, py, s->value_x, s->value_y, s->value_width, s->value_height))
            value_entry_begin(s);
        else if (strictly_inside(px, py, s->label_x, s->label_y, s->label_width, s->label_height))
            reset_slider_to_initial(s);
        panel_refresh();
        return;
    }
    last_slider_press_time = t;
    // A roller can be taken anywhere on its track, another slider only by its knob.
    bool grabbed = (s->flags & SLIDER_ROLLER)
                       ? strictly_inside(px, py, s->track_x, s->track_y, s->track_length, s->track_height)
                       : strictly_inside(px, py, s->knob_x, s->knob_y, s->knob_width, s->knob_height);
    if (!grabbed) {
        panel_refresh();
        return;
    }
    last_drag_x = px, last_drag_y = py;
    // Kept for panel_release_at, which puts the colour back.
    saved_knob_colour = s->knob_colour;
    s->knob_colour = DRAG_KNOB_COLOUR;
    the_slider = s;
    panel_drag_kind = DRAG_SLIDER;
}

static void slider_drag(double px, double py)
{
    PanelSlider *s = the_slider;
    if (!s)
        return;
    double span = s->knob_end_x - s->knob_start_x;
    // The mouse movement since the last event is added to the knob's own position, so the knob
    // does not jump to the pointer when grabbed. With a travel of 27, a knob 9 along and a
    // movement of 4.5, f is 13.5 / 27 = 0.5.
    double f = (px - last_drag_x + s->knob_x - s->knob_start_x) / span;
    if (s->flags & SLIDER_ROLLER)
        s->roll_angle = (f - s->roll_origin) * ROLLER_DEGREES_PER_TRACK;
    else
        f = f < 0 ? 0 : f > 1 ? 1 : f;
    s->position = f;
    s->knob_x = s->knob_start_x + f * span;
    // Without one of the three laws the knob moves but the variable is left alone.
    int law = s->flags & SLIDER_LAW_BITS;
    if (law == SLIDER_LOG || law == SLIDER_LINEAR || law == SLIDER_POWER)
        *s->value = slider_value_at(s, f);
    // The integer and the double are kept equal. The knob stays at the unrounded fraction here, so
    // small movements add up instead of being rounded away one by one.
    if (s->int_value) {
        *s->int_value = round_to_int(*s->value);
        *s->value = *s->int_value;
    }
    // Follows the mouse even when f was clamped, so after overshooting an end the knob turns back
    // as soon as the mouse does.
    last_drag_x = px, last_drag_y = py;
    if (s->callback)
        s->callback();
    panel_redisplay();
    if (panel_upcalls.view_window_make_current)
        panel_upcalls.view_window_make_current();
}

static void button_press(PanelWidget *w)
{
    PanelButton *b = widget_button(w);
    if (!w->enabled)
        return;
    // Both colours are saved before the press colour hides them; a release, or leaving the button,
    // puts them back. The state does not change until the release.
    saved_on_colour = b->on_colour;
    saved_off_colour = b->off_colour;
    b->on_colour = b->off_colour = b->press_colour;
    b->armed = 1;
    the_button = b;
    panel_drag_kind = DRAG_BUTTON;
    panel_redisplay();
}

static void button_drag(double px, double py)
{
    PanelButton *b = the_button;
    if (!b)
        return;
    // Leaving the button disarms it and coming back arms it again, so a press can be called off by
    // releasing outside.
    if (strictly_inside(px, py, b->x, b->y, b->w, b->h)) {
        b->armed = 1;
        b->on_colour = b->off_colour = b->press_colour;
    } else {
        b->armed = 0;
        b->on_colour = saved_on_colour;
        b->off_colour = saved_off_colour;
    }
}

static void radio_press(PanelWidget *w, double px, double py)
{
    PanelRadio *r = widget_radio(w);
    // Only the column of marks reacts; a press on the label text is ignored.
    if (px > r->x + r->cell)
        return;
    the_radio = r;
    radio_missed = 1;
    panel_drag_kind = DRAG_RADIO;
    // Rows count upward from the bottom, items downward from the top. With three items in cells of
    // 4, a press 9 units up is in row 2, which is item 0.
    int row = (int)((py - r->y) / r->cell);
    // The upper limit lets through a row equal to count; that would be item -1, which
    // radio_release rejects.
    row = row < 0 ? 0 : row > r->count ? r->count : row;
    radio_item = r->count - 1 - row;
    radio_centre_x = r->x + 0.5 * r->cell;
    radio_centre_y = r->y + (row + 0.5) * r->cell;
    double dx = px - radio_centre_x, dy = py - radio_centre_y;
    // A one-of mark is hit within a circle around its centre, an any-of mark within its square
    // box. Other modes have no mark to miss.
    if (r->mode == RADIO_ONE_OF)
        radio_missed = !(sqrt(dx * dx + dy * dy) <= r->box_half);
    else if (r->mode == RADIO_ANY_OF)
        radio_missed = !(fabs(dx) <= r->box_half && fabs(dy) <= r->box_half);
    else
        radio_missed = 0;
}

static void radio_release(double px, double py)
{
    PanelRadio *r = the_radio;
    // A group of more than 32 items has no bit for the lower ones.
    if (radio_missed || radio_item < 0 || radio_item > 31)
        return;
    uint32_t previous = *r->selection;
    // Measured from the centre of the item pressed, so press and release must both fall on the
    // same mark.
    double dx = px - radio_centre_x, dy = py - radio_centre_y;
    bool changed = false;
    // One-of replaces the whole selection, any-of flips a single bit: from 5, releasing on item 1
    // gives 2 in the first mode and 7 in the second. Any other mode calls the callback with the
    // selection unchanged.
    if (r->mode == RADIO_ONE_OF) {
        if (sqrt(dx * dx + dy * dy) <= r->box_half) {
            *r->selection = 1u << radio_item;
            changed = true;
        }
    } else if (r->mode == RADIO_ANY_OF) {
        if (fabs(dx) <= r->box_half && fabs(dy) <= r->box_half) {
            *r->selection ^= 1u << radio_item;
            changed = true;
        }
    } else
        changed = true;
    if (changed && r->callback)
        r->callback(previous, r->selection);
}

void panel_press_widget(PanelWidget *w, double px, double py)
{
    // A press that grabs a widget replaces an unfinished value entry.
    if (panel_drag_kind == DRAG_VALUE_ENTRY)
        panel_drag_kind = DRAG_NONE;
    // Disabled sliders and radio groups are stopped here; a button makes the same test itself.
    switch (w->kind) {
    case WIDGET_SLIDER:
        if (w->enabled)
            slider_press(w, px, py);
        break;
    case WIDGET_BUTTON:
        button_press(w);
        break;
    case WIDGET_RADIO:
        if (w->enabled)
            radio_press(w, px, py);
        break;
    }
}

void panel_drag_to(double px, double py)
{
    // Radio groups take no notice of a drag, and neither does a value being typed.
    if (panel_drag_kind == DRAG_SLIDER)
        slider_drag(px, py);
    else if (panel_drag_kind == DRAG_BUTTON)
        button_drag(px, py);
}

void panel_release_at(double px, double py)
{
    switch (panel_drag_kind) {
    case DRAG_SLIDER:
        if (!the_slider)
            printf("the_slider is null\n");
        else
            the_slider->knob_colour = saved_knob_colour;
        the_slider = nullptr;
        break;
    case DRAG_BUTTON:
        if (!the_button)
            printf("the_button is null\n");
        else {
            // The order counts: colours back, state flipped, button let go, then the callback,
            // which thus sees the new state and no held button. The flip is 1 minus the state, so
            // the variable has to hold 0 or 1.
            PanelButton *b = the_button;
            b->on_colour = saved_on_colour;
            b->off_colour = saved_off_colour;
            if (b->armed) {
                *b->state = 1 - *b->state;
                b->armed = 0;
                the_button = nullptr;
                if (b->callback)
                    b->callback(b->callback_arg);
            }
            // The record is written once more after the callback, so a callback must not free its
            // own button.
            b->armed = 0;
        }
        the_button = nullptr;
        break;
    case DRAG_RADIO:
        if (!the_radio)
            printf("the_radio is null\n");
        else
            radio_release(px, py);
        the_radio = nullptr;
        break;
    default:
        // Nothing is operated, or a value is being typed.
        return;
    }
    panel_redisplay();
    // Reset after the callbacks have run, so a drag kind set inside one of them does not last.
    panel_drag_kind = DRAG_NONE;
}

// ---------------------------------------------------------------------------
// Typing a value
// ---------------------------------------------------------------------------

void panel_format_value(char *buffer, int size, double v, bool on_screen)
{
    // Keeps large values within the value box: 1234567 is shown as 1.23e+06.
    if (on_screen && v >= 1000000) {
        snprintf(buffer, size, "%.3g", v);
        return;
    }
    int digits = 4;
    // Fewer decimals for larger numbers: 0.5 gives k = 1 and prints as 0.500, 12.5 gives k = 3 and
    // prints as 12.5, and from 100 up no decimals are left. Zero is kept out because its logarithm
    // is infinite; it prints as 0.0000.
    if (v != 0) {
        int k = (int)trunc(log10(fabs(v)) + 2);
        digits = 4 - k;
        digits = digits < 0 ? 0 : digits > 4 ? 4 : digits;
    }
    char format[16];
    // The format is itself built by printf; negative numbers get one more column for the sign.
    snprintf(format, sizeof format, "  %%%1d.%1df", v < 0 ? 7 : 6, digits);
    snprintf(buffer, size, format, v);
}

void value_entry_text(const PanelSlider *s, char *buffer, int size)
{
    char text[64];
    if (s->int_only)
        snprintf(text, sizeof text, "%d", *s->int_value);
    else {
        snprintf(text, sizeof text, "%f", *s->value);
        // Trailing zeros go but the point stays: 2.500000 becomes "2.5" and 3.000000 becomes "3.".
        size_t n = strlen(text);
        while (n > 0 && text[n - 1] == '0')
            text[--n] = '\0';
    }
    // Cuts a long number to the limit of the entry; a shorter one still ends at its own
    // terminator.
    text[VALUE_ENTRY_LIMIT] = '\0';
    snprintf(buffer, size, "%s", text);
}

void value_entry_begin(PanelSlider *s)
{
    panel_drag_kind = DRAG_VALUE_ENTRY;
    // Remains set while keys arrive, since value_entry_apply writes to this slider. The cursor
    // starts behind the last character.
    the_slider = s;
    value_entry_text(s, value_entry.text, sizeof value_entry.text);
    value_entry.length = (int)strlen(value_entry.text);
    value_entry.cursor = value_entry.length;
}

static void entry_insert(char c)
{
    ValueEntry &e = value_entry;
    // The terminator moves along with the tail, hence the extra byte. The caller has checked that
    // there is room. Inserting 5 into "12" at cursor 1 gives "152" with the cursor at 2.
    memmove(e.text + e.cursor + 1, e.text + e.cursor, e.length - e.cursor + 1);
    e.text[e.cursor++] = c;
    ++e.length;
}

static void entry_delete_at(int i)
{
    ValueEntry &e = value_entry;
    // The count includes the terminator; i has to be below the length.
    memmove(e.text + i, e.text + i + 1, e.length - i);
    --e.length;
}

void value_entry_apply()
{
    // Typing ends first, so each way out of this function leaves entry mode.
    panel_drag_kind = DRAG_NONE;
    PanelSlider *s = the_slider;
    if (!s) {
        complain("!null slider pointer discovered!");
        return;
    }
    // An emptied entry keeps the old value.
    if (value_entry.length == 0)
        return;
    // The number is not limited to the slider's range, and a text without digits, such as a lone
    // "-", counts as 0.
    if (s->int_only) {
        *s->int_value = atoi(value_entry.text);
        *s->value = *s->int_value;
    } else
        *s->value = atof(value_entry.text);
    if (s->callback)
        s->callback();
    // All sliders are synced, since the callback may have changed variables bound to others.
    panel_sync_sliders();
    panel_redisplay();
}

// Returns 1 when the key was used and 0 to let the caller treat it otherwise. Special keys come
// with VALUE_ENTRY_SPECIAL added, because their GLUT codes overlap the characters: 102 alone is
// the letter f.
int panel_value_entry_key(int key)
{
    ValueEntry &e = value_entry;
    PanelSlider *s = the_slider;
    if (key >= '0' && key <= '9') {
        if (e.length <= VALUE_ENTRY_LIMIT)
            entry_insert((char)key);
    } else if (key == '.') {
        // One decimal point at most, and none for an integer slider.
        if (!strchr(e.text, '.') && e.length <= VALUE_ENTRY_LIMIT && s && !s->int_only)
            entry_insert('.');
    } else if (key == '-') {
        // A minus sign goes in only at the very front, and only once.
        if (e.cursor == 0 && e.text[0] != '-' && e.length < VALUE_ENTRY_SIZE)
            entry_insert('-');
    } else if (key == 8) {
        if (e.cursor > 0)
            entry_delete_at(--e.cursor);
    } else if (key == 127) {
        if (e.cursor < e.length)
            entry_delete_at(e.cursor);
    } else if (key == 13) {
        value_entry_apply();
        return 1;
    } else if (key == 27) {
        // Escape needs no undo: typing changes value_entry alone, and the bound variable is
        // written only on Enter.
        panel_drag_kind = DRAG_NONE;
    } else if (key == 3 || key == 24 || key == 22) {
        // Copy, cut and paste do nothing here.
    } else if (key == 201) {
        if (e.cursor < e.length)
            ++e.cursor;
    } else if (key == 203) {
        if (e.cursor > 0)
            --e.cursor;
    } else if (key >= VALUE_ENTRY_SPECIAL) {
        // GLUT_KEY_RIGHT is 102; any other special key moves left.
        if (key - VALUE_ENTRY_SPECIAL == 102) {
            if (e.cursor < e.length)
                ++e.cursor;
        } else if (e.cursor > 0)
            --e.cursor;
    } else
        return 0;
    // Shows the moved cursor or changed text.
    panel_redisplay();
    return 1;
}
