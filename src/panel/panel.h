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
//   physics/   draw_control_panel, crossing_labels_on,
//              txt_enter_xing_group, txt_label_crossing, txt_show_lk_tw_wr
//              (through physics/upcalls.h)
//
// Until they are built there is no panel window, so nothing is refreshed,
// switched, drawn or made, and the options and memo flags keep their start
// values.
#pragma once

#include <cstdint>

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

// ---------------------------------------------------------------------------
// Pop-up menus (menus.cpp)
// ---------------------------------------------------------------------------

void init_menus();

// ---------------------------------------------------------------------------
// Text objects (text_objects.cpp)
// ---------------------------------------------------------------------------

// -sstereo: text objects draw in view sub-windows.
extern uint8_t txt_subwindows;
// Draws the text objects, in window coordinates.
void txt_render();
// `reset`: frees every text object and resets the text settings.
void txt_reset();
// Offers a view-window click to the text objects: true when they took it.
bool txt_handle_click(int button, int state, int x, int y);
// Pointer motion while a click that the text objects took is held.
void txt_subwindow_motion(int x, int y);
// Deletes every text object that belongs to the knot.
void txt_delete_knot_texts();
// Set while a text object is being placed or edited.
extern int txt_object_active;
// While set, the crossing-code computation labels the crossings.
extern int crossing_labels_on;
// Non-zero: saves the text settings, empties the crossing-label group and
// makes it current; zero: restores the settings.
void txt_enter_xing_group(int enter);
// Two labels 18 pixels from the window point: the value along the angle
// and the sign's "+" or "-" a quarter turn further.
void txt_label_crossing(int sign, int value, double x, double y, double angle);
// "Lk = %d, Tw = %d, Wr = %d" from the doubled values ("?" for an odd one).
void txt_show_lk_tw_wr(int lk2, int tw2, int wr2);
