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
//              txt_subwindows, txt_delete_knot_texts
//   model/     current_panel, current_subpanel, panel_set_page,
//              refresh_component_panel, panel_set_history_buttons,
//              txt_delete_knot_texts (through model/upcalls.h)
//   command/   panel_command and txt_object_active (`reset`)
//   physics/   draw_control_panel (through physics/upcalls.h)
//
// Until they are built there is no panel window, so nothing is refreshed,
// switched, drawn or made, and the options and memo flags keep their start
// values.
//
// Built (menus.cpp, help_window.cpp):
//   command/   init_menus (start-up), help_action (`help`); the `colmenu`
//              option of `panel` calls menu_add_colour_scheme and the
//              panel's help button help_show_panel_help
// The menus and the help window reach the window code and start-up
// through panel/menu_help_upcalls.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/values.h"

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
//
// The tree hangs on the right mouse button of the control panel and of the
// Command Window; every entry ends in a command line or a direct call.
// Menus are made through a thin layer over GLUT's menu calls that keeps
// the tree it built (popup_menus), so that it can be read without GL; the
// GLUT calls are made only while GLUT runs.

struct PopupMenuEntry {
    std::string label;
    int value;    // handed to the menu's callback; -1 for labels and gaps
    int submenu;  // index in popup_menus of a submenu entry, else -1
};
struct PopupMenu {
    std::string title;  // the label of the entry that leads to it
    void (*callback)(int value);
    std::vector<PopupMenuEntry> entries;
    int glut_id;  // 0 when no GLUT menu was made
};
// A window whose right button carries a menu.
struct PopupAttachment {
    int window_id;
    int menu;
};
extern std::vector<PopupMenu> popup_menus;
extern std::vector<PopupAttachment> popup_attachments;

// Makes a menu (it becomes the one entries go to); its index.
int popup_create(const char *title, void (*callback)(int value));
// Adds to the menu made or selected last.
void popup_add_entry(const char *label, int value);
void popup_add_submenu(const char *label, int menu);
// Selects a menu for the additions that follow.
void popup_select(int menu);
// Removes the entry at position (from 0) of the menu.
void popup_remove_entry(int menu, int position);
void popup_attach_right_button(int window_id, int menu);
// The index of the menu of that title, or -1.
int popup_find(const char *title);
// Forgets the whole tree (destroying the GLUT menus) and the colour-scheme
// entries, so that init_menus builds it anew.
void popup_forget_all();

// Builds the tree once; nothing when neither the control panel nor the
// Command Window is open, or in exhibit mode.
void init_menus();
// Most entries of the colour-scheme menu (the `colmenu` option of `panel`).
constexpr int MENU_COLOUR_SCHEME_LIMIT = 20;
// The command lines of the colour-scheme entries, by entry value.
extern std::vector<std::string> menu_colour_scheme_lines;
// Adds an entry that executes the line; "!Too many entries in menu" when
// the menu is full.
void menu_add_colour_scheme(const char *label, const char *command_line);
// The page and subpanel masks a control-panel entry's value shows (page
// value mod 100, subpanel value div 100); false for other values.
bool menu_page_of_value(int value, uint32_t *page, uint32_t *subpanel);
// The menus' callbacks, called with the chosen entry's value.
void menu_main(int value);
void menu_window_layout(int value);
void menu_control_panel(int value);
void menu_colour_scheme(int value);
void menu_www(int value);
void menu_videos(int value);

// ---------------------------------------------------------------------------
// Help window and the help command (help_window.cpp)
// ---------------------------------------------------------------------------
//
// A window of its own that shows a text file as a list of lines, scrolled
// by dragging, with a "close window" button; its close gadget closes only
// this window.

// The `help` command: the argument words and their integers, n of them.
void help_command(const char *word1, const char *word2, const char *word3, const char *word4, int int2,
                  int int3, int int4, int n);
int help_action(CommandArgs &args);
// Shows "help/WORD.txt", or complains that there is no help for the word.
void help_for_command(const char *word);
// Reads the file into the help lines and opens the window: 1 when the file
// was opened (a file of skipped lines only leaves the window as it was).
int help_show_file(const char *name);
// The control panel's help button: the help file that "cpanel_help.qvs"
// names for the page showing.
void help_show_panel_help();
void help_close_window();

// Help lines longer than this are shown in pieces of this many bytes.
constexpr int HELP_LINE_BYTES = 222;
// The lines shown and the width of the widest in the 8 by 13 font.
extern std::vector<std::string> help_lines;
extern int help_widest_line;
// The size of a window for count lines of which the widest is widest
// pixels, with the button label label_width pixels, on the screen given.
void help_window_size(int count, int widest, int label_width, int screen_w, int screen_h, int *width,
                      int *height);
// The window: GLUT id (0 while closed) and its size as opened.
extern int help_window_id;
extern int help_window_width, help_window_height;
// Pixels the text is scrolled up by (never below 0).
extern int help_scroll;
// While set, special keys in the help window go to the Command Window.
extern int help_handoff;
// 1 at start; cleared once the control-panel help is shown.
extern int help_whats_new;
// The help file named for the page showing ("help panel" lines).
constexpr int HELP_TOPIC_LENGTH = 31;
extern char help_panel_topic[HELP_TOPIC_LENGTH + 1];
// The window's GLUT callbacks (pixel coordinates from the top left).
void help_reshape(int w, int h);
void help_mouse(int button, int state, int x, int y);
void help_motion(int x, int y);
void help_passive_motion(int x, int y);
void help_special_key(int key, int x, int y);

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
