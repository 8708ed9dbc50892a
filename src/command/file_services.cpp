#include "command/file_services.h"

#include "command/command.h"
#include "render/file_services.h"
#include "render/render.h"

// The lattice style: knot drawing mode 34, and `cyl-rad` at most 0.108.
[[gnu::weak]] void use_lattice_draw_style()
{
    if (knot_drawing_mode & 1) {
        knot_drawing_mode = 34;
        if (sv::cyl_rad > 0.5)
            sv::cyl_rad = 0.108;
    }
}
