#include "command/file_services.h"

#include "command/command.h"
#include "render/draw_knot.h"
#include "render/render.h"

// Thin cylinders and large beads, with `cyl-rad` at most 0.108.
[[gnu::weak]] void use_lattice_draw_style()
{
    if (knot_drawing_mode & DRAW_SMOOTH) {
        knot_drawing_mode = DRAW_CYLINDERS | DRAW_BEADS_ALT;
        if (sv::cyl_rad > 0.5)
            sv::cyl_rad = 0.108;
    }
}
