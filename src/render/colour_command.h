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

#include "command/command.h"
#include "render/colour_function.h"
#include "render/render.h"

extern int mcyl_radii_initialised;

// Recolours every component by the hue rule when the drawing shows
// automatic hues, or always when force is non-zero.
void auto_colour_components(int force);

// Each component takes one of the count colour specs at random (specs
// that name no colour are passed over), then `colour on`.
void colour_randomize(const char (*specs)[WORD_SLOT], int count);
// Prints "R G B r g b" of a colour spec, or complains that it names none.
void colour_lookup(const char *spec);
// Every component by the hue rule (the view dirty when it shows them).
void colour_reset_hues();
// Automatic hues in the mode in use, spread over the components.
void colour_automatic();
// The mode in use shows the stored colours (on) or automatic hues (off).
void colour_fancy(bool on);
// "N: r g b" of component which, or of every component when which < 0.
void colour_list(int which);
// The mode in use shows the stored colours, silently.
void colour_use_stored_colours();
// Components first..last (within the table) take the colour; label names
// it in the verbose line.  The mode in use shows the stored colours.
void colour_components(int first, int last, const double rgb[3], const char *label);

// The per-component cylinder radii start at `cfat` on first use.
void mcyl_init_radii();
// Per-component radii on or off.
void mcyl_switch(bool on);
// Components first..last take the radius; refused when first > last or
// the radius is 0.
void mcyl_set_radius(int first, int last, double radius);

int colour_action(CommandArgs &args);
int mcyl_action(CommandArgs &args);
