// Copying the traced Celtic strands into the link: each closed strand
// becomes one closed component with a bead at every tertiary point and one
// in the middle of every step, raised over or lowered under the grid along
// the cells' normals at each crossing (0.3 either way).
//
// The copy traces and makes room before it deletes anything, so a copy
// that is refused (failed trace, gating, no room) leaves the link as it
// was.
#include <string>

#include "common/common.h"
#include "common/settings_vars.h"
#include "model/link.h"
#include "model/load.h"
#include "model/primitives.h"
#include "tools/celtic.h"
#include "tools/tools.h"

// How far the middle bead of a crossing step leaves the grid.
constexpr double CELTIC_CROSSING_LIFT = 0.3;
// The tube radius the page's after-copy option sets.
constexpr double CELTIC_COPY_RADIUS = 0.3;

int celtic_no_nugatories = 0;
int celtic_smallest_allowed = 0;

void celtic_copy_to_arena(int origin)
{
    int segments = 0, components = 0;
    if (!celtic_trace_paths(&segments, &components))
        return;
    // Every cell out of use: there is nothing to put in the link's place.
    if (components == 0) {
        complain("!No cells in use, nothing to copy.");
        return;
    }
    if ((celtic_no_nugatories && celtic_nugatories >= 1) || celtic_smallest < celtic_smallest_allowed)
        return;
    if (!check_room_for_construction(2 * segments, components, 1))
        return;
    delete_all_components();

    int b = 0, c = 0, overs = 0;
    for (const CelticPath &path : celtic_paths) {
        int first = b;
        for (int i = 0; i < path.count; ++i) {
            const CelticPathNode &node = celtic_nodes[path.first + i];
            const CelticPathNode &next = celtic_nodes[path.first + (i + 1) % path.count];
            bead_positions[b] = node.position;
            Vector normal = {(node.normal.x + next.normal.x) * 0.5, (node.normal.y + next.normal.y) * 0.5,
                             (node.normal.z + next.normal.z) * 0.5};
            normalize_vector_at(&normal, &normal, __LINE__, __FILE__);
            double lift = CELTIC_CROSSING_LIFT * node.over_under;
            bead_positions[b + 1] = {(node.position.x + next.position.x) * 0.5 + lift * normal.x,
                                     (node.position.y + next.position.y) * 0.5 + lift * normal.y,
                                     (node.position.z + next.position.z) * 0.5 + lift * normal.z};
            b += 2;
            if (node.over_under == 1)
                overs++;
        }
        Component &k = component_table[c];
        k.first = first;
        k.last = b - 1;
        k.closed = 1;
        k.name[0] = '\0';
        c++;
    }
    bead_count = b;
    component_count = c;
    relink_all_components();
    new_command();

    if (sv::verbose) {
        std::string text;
        char part[160];
        snprintf(part, sizeof part, "Celtic knot copied to Quorvane arena, %d beads, %d component", b, c);
        text += part;
        if (c >= 2)
            text += "s";
        snprintf(part, sizeof part, ", %d crossings.\n", overs);
        text += part;
        print_message(text.c_str());
    }
    if (overs != celtic_crossings)
        complain("!WARNING: crossing miscount!!");
    if (origin == 9 && (celtic_after_copy & 4)) {
        execute_command_text("panel set Main");
        if (celtic_after_copy & 1)
            sv::cyl_rad = CELTIC_COPY_RADIUS;
        if (celtic_after_copy & 2)
            execute_command_text("ortho");
        execute_command_text("mode s");
    }
    if (sv::auto_colour)
        spread_component_hues();
}
