// State of knot construction that the GUI preferences keep between runs.
#pragma once

// The knot zoo's two display flags: [0] each zoo knot is labelled with its
// name, [1] each zoo cell is clipped to its rectangle.
extern int zoo_display_flags[2];
