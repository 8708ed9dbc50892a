// Keyboard input of the Command Window and the view window, key bindings,
// full screen, and the program clock.
//
// Every typed line enters the program here: `keyboard_callback` edits the
// line, recalls earlier lines from the history, and on Return echoes the
// line, executes it and stores it.  The history is a ring of 54 lines;
// `history_next` is the slot the next stored line takes, and slot(d), the
// line stored d steps ago, is at (history_next + 54 - d) mod 54:
//
//     slot(1) = newest   slot(2)   ...   slot(53) = oldest recallable
//
// so at most 53 lines can be recalled (the 54th slot is the one the next
// line overwrites).  Keys are byte codes; 200-203 are the arrow keys as
// the control panel forwards them.
#pragma once

#include <cstdint>

#include "command/command.h"

constexpr int EDIT_LINE_SIZE = 102;
constexpr int EDIT_LINE_MAX = 99;
constexpr int HISTORY_SLOTS = 54;
constexpr int HISTORY_RECALL_MAX = 53;
constexpr int KEY_BINDING_COUNT = 128;

constexpr int KEY_HISTORY_BACK = 200;
constexpr int KEY_CURSOR_RIGHT = 201;
constexpr int KEY_HISTORY_FORWARD = 202;
constexpr int KEY_CURSOR_LEFT = 203;

extern char edit_line[EDIT_LINE_SIZE];
extern int edit_length;
extern int edit_cursor;
extern int history_next;
extern int history_depth;
extern char **key_bindings;

void keyboard_callback(unsigned char key, int x, int y);
// The prompt and the line being typed shown again on the Command Window's
// current line, as after a typed line: for a line run from a click, whose
// messages end with a new line.
void show_command_prompt();
void special_key_callback(int key, int x, int y);
void view_key_down_callback(unsigned char key, int x, int y);
void view_key_up_callback(unsigned char key, int x, int y);
void bound_key_down_callback(unsigned char key, int x, int y);
void bound_key_up_callback(unsigned char key, int x, int y);

// The line stored d steps ago (1 the newest); "" for a slot never written.
const char *history_line(int d);
// Empties the edit line and the history (the start-up state).
void keyboard_reset();

// Key bindings of the view window (graphics only).  Each binds or lists
// and gives the view window the binding callbacks.  Keys 128 and above
// are not bound.
void bind_key(unsigned char key, const char *line);
void list_key_bindings();
// Puts the view window into full screen; with toggle, leaves full screen
// instead when the view window already fills the screen.
void enter_fullscreen(bool toggle);

int bindkey_action(CommandArgs &args);
int fullscreen_action(CommandArgs &args);
