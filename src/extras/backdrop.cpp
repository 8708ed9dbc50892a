// Backdrop, background image and sky box.  Not built yet: no background
// image is shown and the backdrop colours are not set.
#include "extras/extras.h"

uint8_t background_image_on = 0;

void reset_backdrop_colours() {}

void draw_background_image() {}

uint8_t background_image_alpha = 0;
