#include "physics/view_hooks.h"

#include "command/command.h"
#include "model/link.h"
#include "render/render_hooks.h"
#include "render/windows.h"

[[gnu::weak]] void get_dt_code_for_display(char *, char *) {}

[[gnu::weak]] void get_component_bounding_box(Vector *max_corner, Vector *min_corner, int component)
{
    if (component < 0 || component >= component_count)
        return;
    const Component &c = component_table[component];
    *max_corner = *min_corner = bead_positions[c.first];
    for (int b = c.first; b <= c.last; ++b) {
        const Vector &p = bead_positions[b];
        max_corner->x = p.x > max_corner->x ? p.x : max_corner->x;
        max_corner->y = p.y > max_corner->y ? p.y : max_corner->y;
        max_corner->z = p.z > max_corner->z ? p.z : max_corner->z;
        min_corner->x = p.x < min_corner->x ? p.x : min_corner->x;
        min_corner->y = p.y < min_corner->y ? p.y : min_corner->y;
        min_corner->z = p.z < min_corner->z ? p.z : min_corner->z;
    }
}

[[gnu::weak]] void get_component_centroid(Vector *centroid, int component)
{
    if (component < 0 || component >= component_count)
        return;
    const Component &c = component_table[component];
    Vector s = {0, 0, 0};
    for (int b = c.first; b <= c.last; ++b)
        add_vector(&s, &s, &bead_positions[b]);
    mult_vector(centroid, &s, 1.0 / (c.last - c.first + 1));
}

[[gnu::weak]] void redisplay_if_changed()
{
    check_for_dirt();
    if (sv::dirty || sv::locdirty) {
        view_window_make_current();
        post_redisplay();
    }
}
