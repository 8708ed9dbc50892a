// The colours and cylinder radii of the components: `colour` (also spelled
// `color`), `mcyl`, and auto_colour_components, with which loaders,
// constructions and editing give the components evenly stepped hues.
//
// Whether the drawing shows the stored colours is decided by the colour
// modes `scmode` (smooth tubes and lines) and `ccmode` (cylinders): 1 the
// material's colour, 2 automatic hues recomputed at every draw, 4 each
// component's stored colour.  A `colour` command changes the mode in use:
// `ccmode` while cylinders are drawn, otherwise `scmode`.
//
// The hue rule: component i takes colour_function of hue `hstart` +
// i * `hincr` (degrees), saturation `saturation` and value `value`.
#pragma once

#include "common/common.h"
#include "render/colour_function.h"
#include "render/render.h"

extern int mcyl_radii_initialised;

// Recolours every component by the hue rule when the drawing shows
// automatic hues, or always when force is non-zero.
void auto_colour_components(int force);

int colour_command(CommandArgs &args);
void colour_randomize(CommandArgs &args);
void set_component_colours(CommandArgs &args);
void mcyl_command(const char *word, int n, int m, int nargs, double r1, double r2);

int colour_action(CommandArgs &args);
int mcyl_action(CommandArgs &args);
