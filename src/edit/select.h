// Selection actions and the `select` command: a per-component table of a
// hover text and a command line, and the callbacks that show the one and
// run the other while `select on` is in force.
#pragma once

#include "common/line_runner.h"

struct CommandArgs;

// One entry per component slot; both strings are heap copies owned by the
// table (null when unset).  The action runs with the origin of the line
// that set it.
struct SelectionAction {
    char *action;
    char *text;
    LineOrigin origin;
};

// The table (component_capacity entries once allocated) and its size.
extern SelectionAction *selection_action;
extern int selection_action_count;

// select_mode: 0 off, SELECT_BFACF after `select bfacf`, SELECT_ON after
// `select on` (the overlay outlines hover_component while bit 4 is set).
constexpr int SELECT_BFACF = 3;
constexpr int SELECT_ON = 4;
extern int select_mode;
// The component under the mouse in select mode and the one under it at
// the last press (-1 none).
extern int hover_component;
extern int pressed_component;
// Set while the mouse is over no selectable target: the events then go to
// the trackball.
extern int select_outside;

// Grows the table to component_capacity (emptying it) when it is smaller.
void allocation_selection_action();
// Frees every entry's strings; the table stays.
void free_selection_actions();
// `select action C [TEXT [ACTION]]`: with nargs >= 3 the entry's text and
// action (empty when not given) are replaced; with `verbose` on the entry
// (nargs > 1) or every entry with a text (nargs 1) is listed.
void select_set_action(int c, const char *text, const char *action, int nargs);
// `select off` (init also empties the table), `select on`, `select bfacf`.
void select_off(int init);
void select_on();
void select_bfacf();
int select_action(CommandArgs &args);

// The picking the select callbacks use (pick_at_mouse; tests put their
// own here).
extern void (*select_pick_at_mouse)(int x, int y);
// GLUT callbacks of `select on` and of `select bfacf`.
void mouseMoveSelect(int x, int y);
void select_mouse(int button, int state, int x, int y);
void select_motion(int x, int y);
void bfacf_select_passive(int x, int y);
void bfacf_select_mouse(int button, int state, int x, int y);
void bfacf_select_motion(int x, int y);
