// Stand-ins for the view and window services that the relaxation calls,
// until the window modules are in the tree.  Without windows there is
// nothing to draw or install.
#include "physics/neighbour_services.h"

int interaction_mode = 0;

// Will install the input and idle callbacks of the mode.
void set_interaction_mode(int mode)
{
    interaction_mode = mode;
}

void redisplay_window(int) {}
void redisplay_view() {}
void post_redisplay() {}
void make_window_current(int) {}
void display_view_window() {}

static void no_display() {}
void (*display_function)() = no_display;

// Will compare the drawing parameters with a kept copy.
void check_for_dirt() {}

int project_point(Vector *out, const Vector *in)
{
    *out = *in;
    return 0;
}

int projection_cache_state = 1;
int flying_on = 0;
int rotors_on = 0;
void fly_step() {}
void step_rotors() {}
