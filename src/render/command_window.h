// The Command Window's text and the text routines of the GL windows.
//
// The Command Window shows the last 57 lines of the program's output with
// the line being typed at the bottom.  The store is a ring of 57 lines; the
// current line is the one written now, and a new line is taken by stepping
// the index down, so index + 1, index + 2, ... (mod 57) are older lines:
//
//     index-1 | next new line   (oldest, overwritten next)
//     index   | current line    drawn at the bottom, y = 9
//     index+1 | previous line   drawn at y = 27
//     ...       18 pixels apart upwards
//
// A line holds at most 128 characters before output wraps.  The window
// always draws in the GLUT 8x13 bitmap font, 8 pixels a character; the
// `font` command chooses the font of the other text routines only.
// Pixel coordinates of the window count from its bottom left.
#pragma once

#include "command/command.h"

constexpr int COMMAND_WINDOW_LINES = 57;
constexpr int COMMAND_WINDOW_LINE_SIZE = 130;
constexpr int COMMAND_WINDOW_WRAP = 128;
constexpr int COMMAND_WINDOW_COLUMN_WIDTH = 30;
constexpr int COMMAND_WINDOW_COLUMNS_END = 98;

extern char command_window_lines[COMMAND_WINDOW_LINES][COMMAND_WINDOW_LINE_SIZE];
extern int command_window_line_index;
extern int command_window_column;
extern int command_window_cursor;
extern int command_window_open;
extern int command_window_visible;

// Fonts of the text routines (GLUT bitmap font handles).
extern void *current_font;
extern int current_font_number;
extern int stroke_font_selected;
extern double stroke_font_size;
extern int panel_stroke_size_kept;
extern void *label_font;
extern void *label_small_font;
extern void *label_saved_font;
extern int label_font_height;
extern int label_script_mode;

// ---------------------------------------------------------------------------
// The Command Window
// ---------------------------------------------------------------------------

// 1 when messages go to the Command Window rather than standard output.
int command_window_available();
void command_window_print(const char *text);
void command_window_display();
void command_window_reshape(int w, int h);
void command_window_show_line(const char *line, int cursor);
// Empties every line of the store, the column and the cursor.
void command_window_clear();
// The line `age` steps back from the current one (0 the current line).
const char *command_window_line(int age);

// The font of the GL texts: 0 Times Roman 10, 1 Times Roman 24, 2
// Helvetica 10, 3 Helvetica 12, 4 Helvetica 18, 5 8x13, 6 9x15, 21 the
// stroke font at size 16; other numbers are stored and change no font.
void font_select(int font);
void font_set_stroke_size(double size);
int font_action(CommandArgs &args);
void reset_viewport(int w, int h);

// ---------------------------------------------------------------------------
// Text in GL windows (at the current GL colour)
// ---------------------------------------------------------------------------

int text_width_8x13(const char *text);
int text_width(void *font, const char *text);
int text_width_current_font(const char *text);
void draw_text_8x13(const char *text, double x, double y, double z);
void draw_text_in_font(void *font, const char *text, double x, double y, double z);
void draw_text_current_font(const char *text, double x, double y, double z);
void draw_label_text(int set_pos, int ignored, const char *text, double x, double y, double z);
void draw_formatted_text(const char *text, int set_pos, const double *pos);
void draw_stroke_text(const char *text, const double *pos, double scale);
void empty_text_hook(const char *text, int number, double x, double y, double z);
