#include "edit/mode_hooks.h"

[[gnu::weak]] int edit_pick_indices[2] = {-1, -1};

// Sketch mode will append, cut and delete beads from keys and clicks.
[[gnu::weak]] void sketch_keyboard(unsigned char, int, int) {}
[[gnu::weak]] void sketch_special_key(int, int, int) {}
[[gnu::weak]] void sketch_mouse(int, int, int, int) {}
[[gnu::weak]] void sketch_motion(int, int) {}
