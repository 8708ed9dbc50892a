// The `button` command: rows of labelled buttons on control-panel pages,
// each of which runs a command line when pressed.
//
// Buttons are laid out on the panel's 160-unit-wide page; the layout state
// (gaps, buttons per row, default height, the blank character, the next
// position and one saved position) lives for the whole run.  Every button
// made is recorded in button_list in creation order with its own copy of
// the command and the origin of the line that made it (a loaded file's
// button runs its command confined when the user presses it); the panel
// calls button_pressed with the button's id.
#pragma once

#include <cstdint>

#include "command/command.h"

struct PanelWidget;

// Button flags (the command's flags argument).
constexpr int BUTTON_ONE_SHOT = 1;
constexpr int BUTTON_LABEL_ONLY = 4;
constexpr int BUTTON_REMOVE_AFTER = 8;
constexpr int BUTTON_UNIQUE_COMMAND = 16;
constexpr int BUTTON_REMOVE_QUIETLY = 128;

struct ButtonRecord {
    ButtonRecord *next, *prev;
    uint16_t id;
    uint16_t flags;
    uint8_t active;
    LineOrigin origin;
    char *command;
    PanelWidget *widget;
};

extern ButtonRecord *button_list_head;
extern ButtonRecord *button_list_tail;

struct ButtonLayout {
    double vspace = 5.0;
    double hspace = 5.0;
    double Nbuttons = 4.0;
    double height = 10.0;
    char blank = '_';
    double next_x = 0.0, next_y = 0.0;
    double saved_x = 0.0, saved_y = 0.0;
    int next_id = 0;
};
extern ButtonLayout button_layout;

// Where a button goes.
struct ButtonPlace {
    double x, y, width, height;
};

// The page width of the layout.
constexpr double BUTTON_PAGE_WIDTH = 160.0;

// The width of k columns of a row, gaps between them included.
double button_columns_width(int k);
// Places a button of the given x, y, width and height (negative x: after
// the last one, or on a new row; x of -2: the left margin; width 0 or
// less: that many columns; height below 0.0001: the layout height) and
// moves the next position past it.
ButtonPlace button_place(double x, double y, double width, double height);

void button_command(const char *word1, int int1, const char *label, const char *command, double real2,
                    double x, double y, double width, double height, int flags, int subpanel, int nargs);
int button_action(CommandArgs &args);
// Records the button with the running line's origin.
void register_button(const char *command, int flags, int id, PanelWidget *widget);
void button_pressed(int id);
