// What the keyboard, the camera and the view display use of the editing
// subsystem.  Weak placeholders in view_hooks.cpp until it is built.
#pragma once

#include "edit/motions.h"
#include "model/vector.h"

// The key handler of edit mode: every view-window key but ESC, with 1 on
// key down and 0 on key up.
void edit_mode_keyboard(int key, int down, int x, int y);
// The edit overlay, drawn inside the view transform every frame.
void draw_edit_overlay();

// The warping link that `fly` follows: two strands of `count` points.
struct WarpPath {
    Vector *a, *b;
    int count;
};
extern WarpPath warp_path;
