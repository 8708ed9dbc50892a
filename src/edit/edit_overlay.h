// Hover help and the edit overlay: what a click in the view window would
// do, drawn after the scene of every view-window pass while edit picking
// is on (markers on the hovered bead or cylinder, a centred help line,
// information lines at the top left, the component handles, a pending
// join), and the outline of the hovered component in `select on`.
//
// Window layout (GL window coordinates, y up; W x H the view window):
//
//   (20, H-20)  information line 1      each line 15 px below the last
//   (20, H-35)  information line 2
//          ...
//        help line 1, centred, at y = 75; help line 2 at y = 60 ...
//
// The lines go through overlay_text_sink, which draws them; tests put a
// recorder there and read the lines without a window.
#pragma once

// The drawer of the current edit_action (set_edit_hover_drawer).
extern void (*edit_hover_drawer)();
// Chooses the drawer for edit_action and redraws the view.
void set_edit_hover_drawer();
// The overlay pass of the view window.
void draw_edit_overlay();
// `reset`: nothing hovered, no select mode.
void reset_edit_hover();

// The drawers.
void hover_help_move();
void hover_help_cut_delete();
void hover_help_split();
void hover_help_add_loop();
void hover_help_flex();
void hover_help_pivot();
void hover_help_push();
void hover_help_drag();
void draw_component_handles();
void highlight_hover_component();

// A centred help line (only while show flag 1 is set) and an information
// line at the top left.
void draw_help_line(const char *text);
void draw_info_line(const char *text);
// A filled fan of the radius at the centre from unit direction a to b.
void draw_angle_fan(double radius, const double *centre, const double *a, const double *b);

// Where the lines go: kind OVERLAY_HELP_LINE or OVERLAY_INFO_LINE, the
// text and its window position (x of a help line is its left end).
constexpr int OVERLAY_HELP_LINE = 0;
constexpr int OVERLAY_INFO_LINE = 1;
extern void (*overlay_text_sink)(int kind, const char *text, double x, double y);
// Window y of the next information and help line.
extern double info_line_y, help_line_y;
constexpr double OVERLAY_LINE_STEP = 15;
constexpr double HELP_LINE_TOP = 75;
constexpr double INFO_LINE_X = 20;
// The Edit panel page's bit in current_panel.
constexpr unsigned EDIT_PANEL_MASK = 128;
