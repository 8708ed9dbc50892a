// Panel widgets: the records of sliders, buttons (labels and tabs are
// buttons) and radio groups, their constructors, the value laws of the
// sliders and the rules by which presses, drags, releases and typed keys
// change the bound variables.
//
// Geometry is in panel units: the page is 160 units wide, y grows upwards
// and the origin is the bottom-left corner.  A point hits a widget when it
// lies strictly inside the hit rectangle (x0 < x < x1, y0 < y < y1).
//
// Everything here except panel_draw_widgets (widget_drawing.cpp) runs
// without GL, so that the laws and the mouse rules can be tested alone.
//
//   slider, horizontal (flag 0x80), w wide and h high, t = 23 (10.2 with
//   flag 0x800) and L = w - 24 - t:
//
//     x      x+1                 x+1+L  x+2+L        x+22+L  x+23+L
//     +------+-------------------+------+-------------+-------+--------+
//     |      |[knob]  track (L)  |      | value (20)  |       | label t|
//     +------+-------------------+------+-------------+-------+--------+
//
//   the knob is a square of side h - 2 whose lower-left corner runs from
//   x + 1 to x + 1 + L - (h - 2), at y + 1.
#pragma once

#include <cstdint>

// Kinds of widget.
constexpr int WIDGET_SLIDER = 0;
constexpr int WIDGET_BUTTON = 1;
constexpr int WIDGET_RADIO = 2;

// Slider flags: the scale law (bits 0-2), the orientation, the roller and
// the narrow label.
constexpr int SLIDER_LOG = 0x1;
constexpr int SLIDER_LINEAR = 0x2;
constexpr int SLIDER_POWER = 0x4;
constexpr int SLIDER_LAW_BITS = 0x7;
constexpr int SLIDER_VERTICAL = 0x40;
constexpr int SLIDER_HORIZONTAL = 0x80;
constexpr int SLIDER_ROLLER = 0x100;
constexpr int SLIDER_NARROW_LABEL = 0x800;

// Radio modes.
constexpr int RADIO_ONE_OF = 0;
constexpr int RADIO_ANY_OF = 1;

// Record sizes that `panel info` shows.
constexpr int SLIDER_RECORD_SIZE = 376;
constexpr int BUTTON_RECORD_SIZE = 228;
constexpr int RADIO_RECORD_SIZE = 128;

// The value-entry text holds at most this many characters (plus one more
// may be typed while it has exactly this many).
constexpr int VALUE_ENTRY_SIZE = 16;
constexpr int VALUE_ENTRY_LIMIT = 7;
// Degrees a roller turns per track length dragged.
constexpr double ROLLER_DEGREES_PER_TRACK = 102.2;
// The colour of the knob being dragged (not in the colour table).
constexpr uint32_t DRAG_KNOB_COLOUR = 0xFFFFBB44u;

typedef void (*SliderCallback)();
typedef void (*ButtonCallback)(uint32_t argument);
typedef void (*RadioCallback)(uint32_t previous, uint32_t *selection);

struct PanelSlider {
    double x, y, height, width;
    double track_x, track_y, track_height, track_length;
    double value_x, value_y, value_height, value_width;
    double label_x, label_y, label_height, label_width;
    double position;
    double roll_origin;
    double roll_angle;
    double knob_start_x, knob_end_x, knob_start_y, knob_end_y;
    double knob_x, knob_y, knob_height, knob_width;
    int32_t flags;
    double exponent;
    double min, max;
    double log_min, log_max;
    double root_min, root_max;
    double *value;
    int32_t *int_value;
    int32_t int_only;
    double initial_value;
    int32_t initial_int;
    SliderCallback callback;
    uint32_t knob_colour;
    int32_t record_size;
    int32_t *enabled;
    char label[32];
};

struct PanelButton {
    double x, y, w, h;
    double text_x, text_y, text_height, text_width;
    double label_x, label_y;
    double alt_x, alt_y;
    int32_t label_size, alt_size;
    uint32_t on_colour, off_colour, press_colour;
    uint32_t on_text_colour, off_text_colour;
    char *label;
    char *alt_label;
    int32_t *state;
    int32_t armed;
    int32_t *redraw;
    int32_t label_only;
    ButtonCallback callback;
    uint32_t callback_arg;
    int32_t tab;
    int32_t record_size;
    int32_t *enabled;
};

struct PanelRadio {
    double x, y, h, w;
    int32_t count;
    int32_t mode;
    double mark_half;
    double box_half;
    double cell;
    double label_width;
    double row_height;
    double label_height;
    uint32_t *selection;
    int32_t record_size;
    int32_t *enabled;
    RadioCallback callback;
    char **labels;
};

struct PanelWidget {
    PanelWidget *prev;
    PanelWidget *next;
    PanelWidget *next_visible;
    int32_t kind;
    uint32_t panel_mask;
    uint32_t subpanel_mask;
    int32_t enabled;
    int32_t hidden;
    int32_t redraw;
    double x0, x1, y0, y1;
    void *record;
};

inline PanelSlider *widget_slider(PanelWidget *w) { return (PanelSlider *)w->record; }
inline PanelButton *widget_button(PanelWidget *w) { return (PanelButton *)w->record; }
inline PanelRadio *widget_radio(PanelWidget *w) { return (PanelRadio *)w->record; }

// ---------------------------------------------------------------------------
// The widget lists
// ---------------------------------------------------------------------------

// Every widget in creation order, and the widgets of the page shown.
extern PanelWidget *panel_widgets, *panel_widgets_tail;
extern PanelWidget *panel_visible_widgets, *panel_visible_widgets_tail;

// ---------------------------------------------------------------------------
// Constructors (null when refused); the slider takes its height before its
// width, the others width before height.
// ---------------------------------------------------------------------------

PanelWidget *panel_slider(int flags, double *value, int32_t *int_value, const char *label, SliderCallback callback,
                          uint32_t panel_mask, double x, double y, double h, double w, double min, double max);
PanelWidget *panel_slider_sub(int flags, double *value, int32_t *int_value, const char *label,
                              SliderCallback callback, uint32_t panel_mask, uint32_t subpanel_mask, double x,
                              double y, double h, double w, double min, double max);
PanelWidget *panel_button(int32_t *state, ButtonCallback callback, uint32_t callback_arg, const char *label,
                          const char *alt_label, uint32_t colour, uint32_t alt_colour, uint32_t panel_mask,
                          double x, double y, double w, double h);
PanelWidget *panel_button_sub(int32_t *state, ButtonCallback callback, uint32_t callback_arg, const char *label,
                              const char *alt_label, uint32_t colour, uint32_t alt_colour, uint32_t panel_mask,
                              uint32_t subpanel_mask, double x, double y, double w, double h);
PanelWidget *panel_radio(int mode, uint32_t *selection, const char *labels, uint32_t panel_mask, double x, double y,
                         double w, double h);
PanelWidget *panel_radio_sub(int mode, uint32_t *selection, const char *labels, RadioCallback callback,
                             uint32_t panel_mask, uint32_t subpanel_mask, double x, double y, double w, double h);
PanelWidget *panel_label(const char *text, uint32_t panel_mask, double x, double y, double w, double h);
PanelWidget *panel_label_sub(const char *text, uint32_t panel_mask, uint32_t subpanel_mask, double x, double y,
                             double w, double h);
PanelWidget *panel_tab(int32_t *state, ButtonCallback callback, uint32_t callback_arg, const char *label,
                       const char *alt_label, uint32_t text_colour, uint32_t panel_mask, double x, double y,
                       double w, double h);
PanelWidget *panel_tab_sub(int32_t *state, ButtonCallback callback, uint32_t callback_arg, const char *label,
                           const char *alt_label, uint32_t text_colour, uint32_t panel_mask,
                           uint32_t subpanel_mask, double x, double y, double w, double h);

// ---------------------------------------------------------------------------
// Slider laws
// ---------------------------------------------------------------------------

// Variable to knob: copies the int into the double, computes the position
// by the law (unclamped) and moves the knob.
void slider_sync(PanelSlider *s);
// The value of the law at fraction f of the track.
double slider_value_at(const PanelSlider *s, double f);

// ---------------------------------------------------------------------------
// Interaction
// ---------------------------------------------------------------------------

// -1 nothing, 0 slider drag, 1 button press, 2 radio press, 3 value entry.
constexpr int DRAG_NONE = -1;
constexpr int DRAG_SLIDER = 0;
constexpr int DRAG_BUTTON = 1;
constexpr int DRAG_RADIO = 2;
constexpr int DRAG_VALUE_ENTRY = 3;
extern int panel_drag_kind;
extern PanelSlider *the_slider;
extern PanelButton *the_button;
extern PanelRadio *the_radio;
// The time of the last slider press (seconds on elapsed_seconds).
extern double last_slider_press_time;
extern double panel_slider_exponent;
extern double panel_double_click_interval;

// The value being typed.
struct ValueEntry {
    char text[VALUE_ENTRY_SIZE + 1];
    int length;
    int cursor;
};
extern ValueEntry value_entry;

// The first widget of the page shown whose hit rectangle holds the point.
PanelWidget *panel_widget_at(double px, double py);
// A press at the point on the widget (a hit one); the press rules of its kind.
void panel_press_widget(PanelWidget *w, double px, double py);
// Motion during a drag: the slider step or the button arming test.
void panel_drag_to(double px, double py);
// The release of the current drag.
void panel_release_at(double px, double py);
// A key typed while a value is entered (special keys come as
// special + 1000, GLUT_KEY_RIGHT being 102); returns 1 when it was handled.
int panel_value_entry_key(int key);
constexpr int VALUE_ENTRY_SPECIAL = 1000;
// Begins typing a value into the slider.
void value_entry_begin(PanelSlider *s);
// The value entry's text applied to its slider.
void value_entry_apply();

// Moves every slider's knob from its variable (no redisplay).
void panel_sync_sliders();

// The value rule: v printed as the slider's value box shows it (on_screen
// uses "%.3g" for values of a million and more).
void panel_format_value(char *buffer, int size, double v, bool on_screen);
// The value-entry start text of a slider.
void value_entry_text(const PanelSlider *s, char *buffer, int size);

// Draws the widgets of the page shown (widget_drawing.cpp, GL).
void panel_draw_widgets();
