// The Celtic designer's window (interaction mode 17): drawing, pointer and
// keys.  Not built yet: its callbacks draw nothing and take and drop their
// events.
#include "tools/tools.h"

void celtic_display_function() {}
void celtic_mouse(int, int, int, int) {}
void celtic_motion(int, int) {}
void celtic_passive_motion(int, int) {}
void celtic_reshape(int, int) {}
void celtic_keyboard_up(unsigned char, int, int) {}
void celtic_keyboard(unsigned char, int, int) {}

void celtic_reset() {}

int celtic_designer_value = 0;
