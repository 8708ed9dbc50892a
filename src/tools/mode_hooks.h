// What the interaction modes use of the specialist tools: the callbacks
// of the Celtic designer (mode 17), the equation box (18) and the
// reaction-path graph (20).  Weak placeholders in mode_hooks.cpp until the
// tools are built.
#pragma once

void celtic_display_function();
void celtic_mouse(int button, int state, int x, int y);
void celtic_motion(int x, int y);
void celtic_passive_motion(int x, int y);
void celtic_reshape(int w, int h);
void celtic_keyboard_up(unsigned char key, int x, int y);
void celtic_keyboard(unsigned char key, int x, int y);

// The equation box's own scale, x and y translation.
extern double eqbox_view[3];
void eqbox_display_function();
void eqbox_mouse(int button, int state, int x, int y);
void eqbox_motion(int x, int y);
void eqbox_passive_motion(int x, int y);

void rpath_reshape(int w, int h);
void rpath_display_function();
void rpath_mouse(int button, int state, int x, int y);
void rpath_motion(int x, int y);
void rpath_passive_motion(int x, int y);
