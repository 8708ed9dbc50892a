// Services of the control panels that start-up and exit use.  Until their
// modules are built the routines are silent no-ops; a module that builds
// one takes its entry out of here.
#pragma once

#include <cstdint>

extern int panel_to_back;       // -paneltoback: the panel window goes behind the others
extern uint8_t txt_subwindows;  // -sstereo: text objects draw in view sub-windows
extern int panel_memo_on;       // "cpanelMemo.qvs" is written at exit

// Writes "cpanelMemo.qvs" into the folder when the panel memo is on.
void write_panel_memo(const char *folder);
