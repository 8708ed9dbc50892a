// Control panels, menus and on-screen text: the folder of the controls
// drawn beside and over the view.
//
// The folder owns the control-panel window and its pages, the widgets, the
// panel command with its colours and memo, the shared panel callbacks,
// the Main, Dynamics, Surface and Edit pages, the pop-up menus and the text
// objects drawn over the view.  It does not own the windows' slots nor the
// view window (render/), nor the values its widgets show: a widget points
// at a variable of its owner.  What it needs of render/ and command/ it
// calls through panel_upcalls (upcalls.h), which start-up fills.
//
// Types
//   PanelWidget   one widget of a page: a slider, a button (labels and
//                 tabs are buttons) or a radio group (widgets.h)
//   PanelColours  the colour table of the widgets (below)
//   PanelUpcalls  what the panel calls on render/ and command/ (upcalls.h)
//
// Invariants
//   1. One page is shown at a time: current_panel holds its bit (bit n
//      for page n, 0 before the first page), current_subpanel its subpanel
//      mask; a widget is shown when its panel mask shares a bit with
//      current_panel and its subpanel mask one with current_subpanel.
//   2. panel_window_exists is set exactly while the control-panel window
//      exists; without it nothing is refreshed or drawn.
//   3. Widgets are made once and never freed; page builders guard their
//      construction with a flag of their own.
//   4. Colours are packed: red in bits 0-7, green 8-15, blue 16-23,
//      alpha 24-31.
//
// Module headers
//   widgets.h     the widget records, constructors, laws and mouse rules
//   upcalls.h     the table start-up fills
//
// ---------------------------------------------------------------------------
// Calls other folders make
// ---------------------------------------------------------------------------
//
//   render/    install_panel_hooks, open_control_panel_window, panel_enter,
//              panel_refresh, panel_mark_buttons_dirty, txt_render, the
//              widgets (make_camera_panel) and panel_widget_set_active
//   command/   current_panel, current_subpanel, panel_window_exists,
//              panel_to_back, panel_set_page, draw_control_panel,
//              panel_number_from_name, panel_enter, panel_button_sub,
//              panel_label_sub, panel_widget_set_enabled, panel_widget_hide,
//              panel_default_button_colour, panel_refresh, panel_memo_on,
//              write_panel_memo, refresh_component_panel,
//              panel_set_history_buttons, init_menus, panel_action,
//              panel_command, txt_subwindows, txt_delete_knot_texts
//   model/     current_panel, current_subpanel, panel_set_page,
//              refresh_component_panel, panel_set_history_buttons,
//              txt_delete_knot_texts (through model/upcalls.h)
//   physics/   draw_control_panel (through physics/upcalls.h)
//   extras/    panel_refresh and build_map_panel (the proximity map, through
//              extras/upcalls.h)
//
// The text objects and the `txt` command (text_objects.cpp,
// txt_command.cpp) are called by render/ (txt_render, txt_handle_click,
// txt_subwindow_motion), command/ (txt_action, txt_reset, start-up's
// txt_init_settings) and model/ (txt_delete_knot_texts); what they call
// in the drawing code goes through txt_upcalls (text_upcalls.h).
//
// The menus and the help window (menus.cpp, help_window.cpp):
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

#include "common/common.h"
#include "model/vector.h"
#include "panel/widgets.h"

// ===========================================================================
// The control-panel window and its pages (panel_window.cpp, page_hooks.cpp)
// ===========================================================================

// Page numbers (bit n of a panel mask is page n).
enum PanelPage {
    PAGE_MAIN = 0, PAGE_4D = 1, PAGE_SKETCH = 2, PAGE_SURF = 3, PAGE_DISP = 4, PAGE_VIEW = 5,
    PAGE_BROKEN = 6, PAGE_EDIT = 7, PAGE_DEMOA = 8, PAGE_NEXALON = 9, PAGE_PAINT = 10, PAGE_DEMOB = 11,
    PAGE_DYNA = 12, PAGE_BENCH = 13, PAGE_TC = 14, PAGE_LORENZ = 15, PAGE_CAT = 16, PAGE_PCOMP = 17,
    PAGE_BFACF = 18, PAGE_CONS = 19, PAGE_MAP = 20, PAGE_EXPORT = 21, PAGE_COMP = 22, PAGE_CELTIC = 23,
};
constexpr uint32_t page_mask(int page) { return 1u << page; }

// The page shown (bit n for page n) and its subpanel mask.
extern uint32_t current_panel;
extern uint32_t current_subpanel;
// The subpanel each panel showed last (1 at start, 8 for panel 9).
extern uint32_t last_subpanel[32];
// Set while the control-panel window exists.
extern int panel_window_exists;
// -paneltoback: the panel window takes the view's place, 50 x 96 pixels.
extern int panel_to_back;
// Rotation of the whole panel drawing, radians (`panel angle`).
extern double panel_angle;
// 0 after `panel off`: colours dimmed, mouse ignored; and nothing drawn.
extern int panel_active;
extern int panel_shown;
// Set while the panel is drawn inside the view window (the text objects'
// subwindow).
extern int panel_in_view;
// The panel's GLUT bitmap font (Helvetica 10, 12 or 18).
extern void *panel_font;

// The panel window's geometry: pixels, the extent in panel units and the
// units per pixel (extent / size, refreshed by every reshape).
struct PanelGeometry {
    int id;
    int x, y, width, height;
    double extent_x, extent_y;
    double units_x, units_y;
};
extern PanelGeometry panel_geometry;

// The window's x position, size and extent on a screen whose largest x
// pixel is screen_x, as the opener computes them for an ordinary screen
// (the size limited to 428 x 825; the extent 160 units per width
// computed before the limit).
void panel_window_size(int screen_x, int x_limit, int *x, int *width, int *height, double *extent_x,
                       double *extent_y);
// height_limit (0: none) makes a separate window smaller in its own shape
// when the start-up layout has less room than its usual height.
void open_control_panel_window(int debug, int x_limit, int height_limit);
// The display callback; `panel draw` calls it directly.
void draw_control_panel();
// Restores the window's aspect of 827 / 429 (a click on empty panel
// space calls it).
void fix_control_panel_aspect();
// The size the aspect fix chooses for a w x h window; 0 when it is right.
int panel_aspect_size(int w, int h, int *new_w, int *new_h);
// `panel off` (0) and `panel on` (1): the mouse and motion callbacks
// removed or put back.
void panel_install_mouse(int on);
// Window pixels to panel units (turned back by panel_angle).
void panel_pixel_to_units(int x, int y, double *px, double *py);

// Shows a page; runs the leave, enter and extra hooks when it changes.
void panel_set_page(uint32_t panel_mask, uint32_t subpanel_mask);
// panel_set_page with the subpanel the panel showed last.
void panel_enter(uint32_t panel_mask);
// The index of the mask's single bit, 31 when it has not exactly one.
int panel_mask_index(uint32_t mask);
// The page number of a page name (abbreviation, ignoring case); a null
// word or a word of digits keeps the number the caller put in *number.
// 0 after complaining "!Unknown control panel `%s'" when no page has that
// name.
int panel_number_from_name(const char *word, int *number);

// The page hooks: before-draw (panel mask), enter, leave and extra
// (panel, subpanel); null disables one.
typedef void (*PanelDrawHook)(uint32_t panel);
typedef void (*PanelPageHook)(uint32_t panel, uint32_t subpanel);
void set_panel_before_draw_hook(PanelDrawHook hook);
void set_panel_enter_hook(PanelPageHook hook);
void set_panel_leave_hook(PanelPageHook hook);
void set_panel_extra_hook(PanelPageHook hook);
extern PanelPageHook panel_extra_hook;
void install_panel_hooks();
// The enter and leave hooks of a tool's page (page number 0..23), for the
// tools on the panel's floor, which the panel does not include; start-up
// sets them.
constexpr int PANEL_PAGE_COUNT = 24;
void set_tool_page_hooks(int page, PanelPageHook enter, PanelPageHook leave);
void enter_control_panel(uint32_t panel, uint32_t subpanel);
void leave_control_panel(uint32_t panel, uint32_t subpanel);
void panel_before_draw(uint32_t panel);
// The two tab rows (called once by build_main_panel).
void panel_build_tab_rows();

// The view-window subwindow (text objects): the panel shown w x h pixels
// inside the view window, with panel coordinates given directly.
void panel_set_pixel_size(double w, double h);
void panel_draw_in_view();
int panel_mouse_at(int button, int state, double px, double py);
void panel_motion_at(double px, double py);

// ---------------------------------------------------------------------------
// Widgets (widgets.cpp; the records and constructors are in widgets.h)
// ---------------------------------------------------------------------------

// Moves every knob from its variable and redraws the panel (when the
// window exists); every code that changes a variable a slider shows
// calls it.
void panel_refresh();
// Every button recomputes its text positions at its next drawing.
void panel_mark_buttons_dirty();
// The camera page greys its widgets (0) while the projection is
// orthographic.
void panel_widget_set_active(PanelWidget *widget, int active);
void panel_widget_set_enabled(PanelWidget *widget, int enabled);
// Moves the widget to a page that is never shown (mask 1 << 31); returns
// the mask it had.
uint32_t panel_widget_hide(PanelWidget *widget);

// ===========================================================================
// The panel command, colours and memo (panel_command.cpp, panel_colours.cpp)
// ===========================================================================

struct PanelColours {
    uint32_t svalue, sbox, sbutton, label, rbfill, rbborder, press;
    uint32_t high, low, highlab, lowlab, ghost, bgcolour;
};
extern PanelColours panel_colours;
// The face colour page builders give new buttons (`button` in the table).
extern uint32_t panel_default_button_colour;
// Sets one colour by name (abbreviation, ignoring case) from a colour
// specification and applies the table to every widget.
void panel_set_colour(const char *name, const char *spec);
// Every colour of the table XORed with 0xFFFFFF, alpha kept; applied.
void panel_invert_colours();
// Writes the table as "panel colour" lines into FILE.qvs; 0 when the file
// could not be opened.
int panel_write_colours(const char *file);
// The table's colours given to every widget.
void panel_apply_colours();

// "cpanelMemo.qvs" is written at exit while set (1 at start).
extern int panel_memo_on;
// Writes "cpanelMemo.qvs" into the folder when the panel memo is on.
void write_panel_memo(const char *folder);
// The memo's text (what write_panel_memo writes).
void panel_memo_text(char *buffer, int size);
// The `panel` command.
int panel_action(CommandArgs &args);
// One option of the `panel` command without further words (`reset` runs
// "on").
void panel_command(const char *word);
// `panel info`.
void panel_info();

// ===========================================================================
// The Surface page and shared panel callbacks (shared_callbacks.cpp)
// ===========================================================================

void build_surface_panel();
// The draw-style radio callback: keeps the bead styles and the body
// styles each one-of.
void draw_style_callback(uint32_t previous, uint32_t *mode);
// Slider callback of the ncur and nseg sliders: keeps them in range.
void check_tube_resolution();
void zoo_hint(uint32_t argument);
// Refills the component panel's rows (no page shows them: nothing).
void refresh_component_panel();

// ===========================================================================
// The Main page, shared buttons and the shared callback (main_page.cpp)
// ===========================================================================

void build_main_panel();
void main_panel_callback(uint32_t id);
void draw_mode_button(uint32_t index);
// Makes the history back and forward buttons active or inactive.
void panel_set_history_buttons(int back_active, int forward_active);

// ===========================================================================
// The Dynamics page (dynamics_page.cpp)
// ===========================================================================

void build_dynamics_panel();
// The Sketch and tangle calculator pages (sketch_tangle_pages.cpp): the
// builders, the rotations and reflections of the Sketch page (0-2 +90
// degrees about x, y, z, 3-5 -90, 6-8 mirror in x, y, z, 9 a random
// plane), the integer tangle's button, the polyhedron keys, and the page
// switch of the calculator (0) and the Nexalon pages (k: subpanel 1 << k).
void build_sketch_panel();
void build_tangle_calculator_panel();
void sketch_rotate_reflect(uint32_t index);
void tangle_create_integer(uint32_t id);
void tangle_polyhedron_keys(double x, double y, double step, double w, double h);
void select_tangle_page(uint32_t index);
// The Lorenz, Constructions and catalogue pages (constructions_pages.cpp):
// the builders and the callbacks of the torus, Lissajous and chain blocks
// and of the catalogue buttons; the torus bead count that "auto set" gives
// (clamped to 30 .. 222).
void build_lorenz_panel();
void build_constructions_panel();
void build_catalogue_panel();
void torus_create(uint32_t id);
void torus_nbeads_changed();
void torus_pq_changed();
int torus_auto_bead_count(int p, int q);
void lissajous_create(uint32_t id);
void lissajous_changed();
void chain_create(uint32_t id);
void chain_changed();
void catalogue_button(uint32_t id);
// The proximity map's page (map_page.cpp), built once, by the first `map`
// command or the first entry of page 20.
void build_map_panel();
// The Computations and Export pages (computations_export_pages.cpp) and
// their callbacks.
void build_computations_panel();
void build_export_panel();
void computation_button(uint32_t id);
void export_button(uint32_t id);
void set_crossing_projection_note(uint32_t previous, uint32_t *selection);
void show_stl_bounds_toggle(uint32_t previous, uint32_t *selection);
void show_stl_bounds_on();
// The Main page's "preferences..." (computation button 9).
void open_preferences_script(uint32_t id);

// ===========================================================================
// The Edit page (edit_page.cpp)
// ===========================================================================

// The page's widgets (once), and its entry: beads and cylinders when
// `edit_beads_and_cyls` is on, then edit picking on (edit/edit.h).
void build_edit_panel();
void enter_edit_page();
void check_maxdr_close();
// The Dynamics page's anchor-display button state.
extern int32_t anchor_display_state;

// ===========================================================================
// The panel picture (panel_picture.cpp)
// ===========================================================================

// `panel psout` with c words FILE, Y0, Y1: the page shown as an EPS file
// (nothing while the window does not exist).
void panel_psout(const char *file, int y0, int y1, int c);

// ===========================================================================
// Menus, help, text objects and the pages of the tools
// ===========================================================================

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
// The command lines of the colour-scheme entries, by entry value, each
// with the origin of the line that added it (it runs with that origin).
struct MenuLine {
    std::string line;
    LineOrigin origin;
};
extern std::vector<MenuLine> menu_colour_scheme_lines;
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
// Shows "help/WORD.txt", or complains that there is no help for the word;
// a word of anything but letters, digits, '-' and '_' (a path) is refused
// with the same complaint and opens nothing.
// `help` alone shows "help/help.txt".
void help_for_command(const char *word);
// Reads the file into the help lines and opens the window (without
// graphics, prints the lines): 1 when the file was opened (a file of
// skipped lines only leaves the window as it was).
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
    LineOrigin command_origin = LINE_FROM_USER;  // of the line that gave the command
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

// ---------------------------------------------------------------------------
// Pages of the tools (page_hooks.cpp)
// ---------------------------------------------------------------------------
//
// The enter and leave hooks run the set-up scripts and command lines of
// the pages (BROKEN, DEMOA, PAINT, DEMOB, BENCH, PCOMP, COMP) and build a
// tool's page on its first entry: the pages of tools on floors the panel
// cannot include (4D, Nexalon, Celtic, the DNA looping pages, ...) are
// built through panel_upcalls or the hooks set_tool_page_hooks installs.
