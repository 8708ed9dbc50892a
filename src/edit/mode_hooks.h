// What the interaction modes use of the editing subsystem: the sketch
// callbacks of mode 2 and the pick indices that mode 1 clears.  Weak
// placeholders in mode_hooks.cpp until editing is built.
#pragma once

// The picked bead and the picked component (-1 = none).
extern int edit_pick_indices[2];

void sketch_keyboard(unsigned char key, int x, int y);
void sketch_special_key(int key, int x, int y);
void sketch_mouse(int button, int state, int x, int y);
void sketch_motion(int x, int y);
