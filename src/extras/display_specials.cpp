// Display specials: the special displays of `special_mode` and their master
// draw.  Not built yet: no special display is on, and the master draw only
// draws the rotors.
#include "extras/extras.h"
#include "extras/upcalls.h"

int special_mode = 0;

void draw_specials()
{
    if (extras_upcalls.draw_rotors)
        extras_upcalls.draw_rotors();
}

int specials_drawing = 0;

double specials_scale = 1.0;

void special_command(const char *) {}
