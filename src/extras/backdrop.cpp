// Backdrop, background image and sky box.  Not built yet: no background
// image or backdrop is shown, the backdrop colours are not set, the sky
// box cannot be loaded and `3doptions bgimage' says it is not available.
#include "extras/extras.h"

#include "common/common.h"

uint8_t background_image_on = 0;

void reset_backdrop_colours() {}

void draw_background_image() {}

uint8_t background_image_alpha = 0;

void draw_background_quad() {}

void draw_backdrop() {}

bool load_skybox()
{
    complain("!`special skybox' is not available in this build");
    return false;
}

bool background_image_option(const char *, const char *, const char *, int)
{
    complain("!`3doptions bgimage' is not available in this build");
    return false;
}
