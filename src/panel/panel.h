// Control panels, menus and on-screen text: the folder of the controls
// drawn beside and over the view.
//
// The folder owns the control-panel window and its pages, the widgets, the
// panel command with its colours and memo, the shared panel callbacks,
// the pop-up menus and the text objects drawn over the view.  It does not
// own the windows' slots nor GLUT (render/windows.h), nor the values its
// widgets show: a widget points at a variable of its owner.
//
// Types
//   PanelWidget   one widget of a page (opaque)
//
// Invariants
//   1. One page is shown at a time: current_panel holds its bit (bit n
//      for page n), current_subpanel masks the page's subpanels.
//   2. panel_window_exists is set exactly while the control-panel window
//      exists; without it nothing is refreshed or drawn.
//
// ---------------------------------------------------------------------------
// Calls other folders make
// ---------------------------------------------------------------------------
//
// All are placeholders below, by caller:
//   render/    install_panel_hooks, open_control_panel_window, panel_enter,
//              panel_refresh, panel_mark_buttons_dirty, txt_render, and the
//              widgets panel_label, panel_slider, panel_radio,
//              panel_radio_sub, panel_widget_set_active
//   command/   current_panel, current_subpanel, panel_window_exists,
//              panel_to_back, panel_set_page, draw_control_panel,
//              panel_number_from_name, panel_enter, the button widgets
//              panel_button_sub, panel_label_sub, panel_widget_set_enabled,
//              panel_widget_hide and panel_default_button_colour,
//              panel_refresh, panel_memo_on, write_panel_memo,
//              refresh_component_panel, panel_set_history_buttons,
//              init_menus, txt_subwindows, txt_delete_knot_texts
//   model/     current_panel, current_subpanel, panel_set_page,
//              refresh_component_panel, panel_set_history_buttons,
//              txt_delete_knot_texts (through model/upcalls.h)
//   command/   panel_command and txt_object_active (`reset`)
//   physics/   draw_control_panel (through physics/upcalls.h)
//   construct/ main_panel_callback (through construct/upcalls.h)
//
// Built: the text objects and the `txt` command (text_objects.cpp,
// txt_command.cpp), called by render/ (txt_render, txt_handle_click,
// txt_subwindow_motion), command/ (txt_action, txt_reset, start-up's
// txt_init_settings) and model/ (txt_delete_knot_texts); what they call
// in the drawing code goes through txt_upcalls (text_upcalls.h).
//
// Until the rest is built there is no panel window, so nothing is
// refreshed, switched, drawn or made, and the options and memo flags keep
// their start values.
#pragma once

#include <cstdint>

#include "common/values.h"
#include "model/vector.h"

// ====================================================================
// The page now shown (bit n for page n) and its subpanel mask.
extern uint32_t current_panel;
extern uint32_t current_subpanel;
// Set while the control-panel window exists.
extern int panel_window_exists;
// -paneltoback: the panel window goes behind the others.
extern int panel_to_back;
void install_panel_hooks();
void open_control_panel_window(int debug, int first_x);
void panel_enter(unsigned panel_mask);
// Switches the control panel to that page.
void panel_set_page(uint32_t panel_mask, uint32_t subpanel_mask);
// Draws the control panel window once (the relaxation's runs show it).
void draw_control_panel();
// The page number of a page name (abbreviation, ignoring case); a word of
// digits keeps the number the caller put in *number.  0 after complaining
// "!Unknown control panel `%s'" when no page has that name.
int panel_number_from_name(const char *word, int *number);
// The control panel shown inside the view window (the text objects'
// subwindow): the pixel size it is drawn at, drawing the current page's
// widgets in the view window, and a press or release (state 0 or 1) and
// motion at panel coordinates; panel_mouse_at gives 1 when a press hit a
// widget.
void panel_set_pixel_size(double width, double height);
void panel_draw_in_view();
int panel_mouse_at(int button, int state, double x, double y);
void panel_motion_at(double x, double y);

// ---------------------------------------------------------------------------
// Panel widgets (widgets.cpp)
// ---------------------------------------------------------------------------

struct PanelWidget;

void panel_refresh();
void panel_mark_buttons_dirty();
PanelWidget *panel_label(const char *text, unsigned panel_mask, int x, int y, int w, int h);
PanelWidget *panel_slider(int flags, double *dvar, int *ivar, const char *label, void (*callback)(),
                          unsigned panel_mask, int x, int y, int height, int width, double minimum,
                          double maximum);
PanelWidget *panel_radio(int mode, int *ivar, const char *labels, unsigned panel_mask, int x, int y, int w, int h);
PanelWidget *panel_radio_sub(int mode, int *ivar, const char *labels, void (*callback)(int *), unsigned panel_mask,
                             int x, int y, int w, int h);
void panel_widget_set_active(PanelWidget *widget, int active);
// The packed colour given to new buttons.
extern uint32_t panel_default_button_colour;
// A button on the page and subpanel; on release the panel calls the
// callback with the argument.  State, alternate label may be null.
PanelWidget *panel_button_sub(int *state, void (*callback)(int), int argument, const char *label,
                              const char *alternate_label, uint32_t colour, uint32_t alternate_colour,
                              unsigned panel_mask, unsigned subpanel_mask, double x, double y, double width,
                              double height);
// A text label (a button without a hit area) on the page and subpanel.
PanelWidget *panel_label_sub(const char *text, unsigned panel_mask, unsigned subpanel_mask, double x, double y,
                             double width, double height);
void panel_widget_set_enabled(PanelWidget *widget, int enabled);
// Moves the widget to a page that is never shown (mask 1 << 31); returns
// the mask it had.
unsigned panel_widget_hide(PanelWidget *widget);

// ---------------------------------------------------------------------------
// The panel command, colours and memo (panel_command.cpp)
// ---------------------------------------------------------------------------

// "cpanelMemo.qvs" is written at exit while set.
extern int panel_memo_on;
// Writes "cpanelMemo.qvs" into the folder when the panel memo is on.
void write_panel_memo(const char *folder);
// The `panel` command: "on" opens the control panel.
void panel_command(const char *word);

// ---------------------------------------------------------------------------
// The surface page and shared panel callbacks (shared_callbacks.cpp)
// ---------------------------------------------------------------------------

// Refills the component panel's rows from the component table.
void refresh_component_panel();

// ---------------------------------------------------------------------------
// The main page and shared buttons (main_page.cpp)
// ---------------------------------------------------------------------------

// Makes the history back and forward buttons active or inactive.
void panel_set_history_buttons(int back_active, int forward_active);
// The shared button callback of the pages (101 "beads & cyls", 102
// "smooth tubes", ...).
void main_panel_callback(int id);

// ---------------------------------------------------------------------------
// Pop-up menus (menus.cpp)
// ---------------------------------------------------------------------------

void init_menus();

// ---------------------------------------------------------------------------
// Text objects (text_objects.cpp) and the txt command (txt_command.cpp)
// ---------------------------------------------------------------------------
//
// Strings drawn in a 2-D overlay over the view window after the scene
// (captions, labels that follow a bead or a component end, clickable text
// buttons, crossing numbers, one hover text, a copy of the control panel).
// They live in txt_list in drawing order and take their looks from
// txt_settings at creation.  What they call in the drawing code goes
// through txt_upcalls (text_upcalls.h).

// Flag bits of a text; the anchor kind is flags & 0x78.
constexpr uint32_t TXT_WINDOW = 0x2;
constexpr uint32_t TXT_BEAD = 0x8;
constexpr uint32_t TXT_COMP_FIRST = 0x10;
constexpr uint32_t TXT_COMP_LAST = 0x20;
constexpr uint32_t TXT_WORLD = 0x40;
constexpr uint32_t TXT_VOFFSET = 0x200;
constexpr uint32_t TXT_FILL = 0x1000;
constexpr uint32_t TXT_KNOT = 0x2000;
constexpr uint32_t TXT_SELECTABLE = 0x4000;
constexpr uint32_t TXT_SELECTED = 0x8000;
constexpr uint32_t TXT_HIDDEN = 0x10000;
constexpr uint32_t TXT_LIVE_CODE = 0x20000;
constexpr uint32_t TXT_SILENT = 0x40000;
// The group of the crossing labels.
constexpr int TXT_XING_GROUP = 1849920988;
// Fonts by number: Times Roman 10 and 24, Helvetica 10, 12 and 18, fixed
// 8 x 13 and 9 x 15.
constexpr int TXT_FONT_COUNT = 7;

struct TxtObject {
    int32_t id = 0;
    int32_t group = 0;
    TxtObject *next = nullptr, *prev = nullptr;
    char *text = nullptr;
    Vector world_offset = {0, 0, 0};
    double screen_offset[3] = {0, 0, 0};
    double phantom_offset = 0;
    double position[3] = {0, 0, 0};
    double colour[4] = {0, 0, 0, 0}, fill_colour[4] = {0, 0, 0, 0}, border_colour[4] = {0, 0, 0, 0};
    double select_colour[4] = {0, 0, 0, 0}, select_fill_colour[4] = {0, 0, 0, 0};
    double margin_left = 0, margin_right = 0, margin_top = 0, margin_bottom = 0;
    double align_x = 0, align_y = 0;
    double hide_delay = 0;
    void *font = nullptr;
    uint32_t flags = 0;
    int32_t width = 0;
    int32_t anchor_index = 0;
    double anchor_fraction = 0;
    char *command = nullptr;
    int command_secure = 0;  // the command was given in secure mode
    int live_kind = 0;       // TXT_LIVE_CODE: 0 the knot's code, 1 crossings
    double expiry_time = 0;
    double awake_time = 0;
};

struct TxtList {
    TxtObject *head = nullptr, *tail = nullptr;
};

struct TxtSettings {
    void *font;
    double colour[4], fill_colour[4], border_colour[4], select_colour[4], select_fill_colour[4];
    double alpha;
    double expire, awake;
    int awake_base_timer;  // awake counts from the `timer` clock, not creation
    double hide, cursor_hide_delay;
    double depth, hspace, lineskip, phantom;
    int alignment;  // 0 left, 1 right, 2 centre
    int group;
    uint32_t default_flags;
    int fill, select, silent;
    int border, autohide, clobber, crossing_labels;
    char space_character;
    Vector voffset;
    int display;  // text display on
};

extern TxtList txt_list;
extern TxtSettings txt_settings;
// -sstereo and `txt subwindows`: the control panel drawn inside the view.
extern uint8_t txt_subwindows;
// Set while a text object is being placed or edited.
extern int txt_object_active;
// Set between the two calls of txt_enter_xing_group: creation and
// deletion post no redisplay.
extern int txt_defer_redraw;
// 1 while the Lk/Tw/Wr display of `dowker` is shown (crossing labels
// then carry no numbers).
extern int txt_lk_tw_wr_shown;
// The version text of `txt set QVbuild`.
extern double txt_version_number;
extern int txt_build_number;
extern const char *txt_build_suffix;
// Draws the plot strip in the overlay when set (the strip chart's own).
extern void (*txt_plot_hook)();

// The settings at program start.
void txt_init_settings();
void *txt_font(int number);
int txt_font_number(void *font);
// Creates and appends a text (mode: anchor and flag bits); null after the
// bead or component complaint.  hword and vword are placement words or
// null; beadpos the real bead number of bead anchors.
TxtObject *txt_create(int mode, int index, const char *text, const char *command, const char *hword,
                      const char *vword, double beadpos, double x, double y, double depth);
void txt_delete(TxtObject *text);
void txt_delete_group(int group);
// Deletes every text that belongs to the link (TXT_KNOT).
void txt_delete_knot_texts();
// Frees every text and resets the settings and the state.
void txt_reset();
void txt_push_pop_settings(int push);
void txt_enter_xing_group(int enter);
void txt_label_crossing(int sign, int number, double x, double y, double angle);
void txt_label_crossing_nop(int sign, const char *label);
void txt_show_lk_tw_wr(int lk2, int tw2, int wr2);
// The hover text over the pointer (GLUT coordinates); null clears it.
void txt_set_hover_text(const char *text, int x, int y);
void txt_unproject_position(Vector *out, int id);
void txt_set_version_text();
// The next text placed with vword 'a' goes to y.
void txt_set_pending_y(double y);
// A text's anchor in window coordinates; false when its bead or
// component is gone.
bool txt_anchor_point(const TxtObject *text, double *point);
// The overlay pass, after the scene of every view-window frame.
void txt_render();
// Offers a view-window click to the text objects: true when they took it.
bool txt_handle_click(int button, int state, int x, int y);
// Pointer motion while a click that the text objects took is held.
void txt_subwindow_motion(int x, int y);
void txt_autohide_motion(int x, int y);
void txt_run_command(TxtObject *text);
void txt_stamp_activity();
// With autohide on: the passive-motion callback installed, activity
// stamped, the hide delay copied into the cursor's.
void txt_arm_autohide();
void txt_mark_blend_needed();
// The `txt` command.
void txt_command(CommandArgs &args);
int txt_action(CommandArgs &args);
