// Rotors and component draw styles.  Not built yet: there are no rotors to
// turn, and drawing each component by its style letters draws nothing.
#include "render/render.h"

int rotors_on = 0;

void step_rotors() {}

void draw_components_by_style() {}
