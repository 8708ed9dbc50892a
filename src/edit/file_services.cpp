#include "edit/file_services.h"

#include "command/command.h"
#include "model/link.h"
#include "model/load.h"
#include "model/random.h"

[[gnu::weak]] void translate_to_cubic_lattice()
{
    if (bead_count < 1)
        return;
    const Vector &p = bead_positions[0];
    Vector d = {round_to_int(p.x) - p.x, round_to_int(p.y) - p.y, round_to_int(p.z) - p.z};
    if (d.x == 0 && d.y == 0 && d.z == 0)
        return;
    for (int i = 0; i < bead_count; ++i)
        add_vector(&bead_positions[i], &bead_positions[i], &d);
    sv::locdirty = sv::dirty = 1;
    snprintf(message_buffer, sizeof message_buffer, "translated by (%f, %f, %f) to cubic lattice\n", d.x, d.y, d.z);
    print_message(message_buffer);
}

[[gnu::weak]] void append_component(int n, int closed)
{
    Component &c = component_table[component_count];
    c.first = bead_count;
    c.last = bead_count + n - 1;
    c.closed = closed;
    c.name[0] = 0;
    bead_count += n;
    relink_component(component_count++);
    sv::locdirty = sv::dirty = 1;
    if (sv::auto_colour)
        spread_component_hues();
    new_command();
}

[[gnu::weak]] void revbeads_command(const char *word, int component, int argc)
{
    double p = match_prefix(word, "random") ? 0.5 : 1.02;
    for (int k = 0; k < component_count; ++k) {
        if (argc >= 1 && p != 0.5 && k != component)
            continue;
        double r = rand_uniform();
        const Component &c = component_table[k];
        int n = c.last - c.first + 1;
        if (r <= p && n >= 2)
            for (int i = 0; i < n / 2; ++i) {
                Vector t = bead_positions[c.first + i];
                bead_positions[c.first + i] = bead_positions[c.last - i];
                bead_positions[c.last - i] = t;
            }
    }
    sv::dirty = 1;
}

[[gnu::weak]] void shift_component_beads(int, int, const char *, int) {}
[[gnu::weak]] void translate_components(const char *, int, const char *, int, const char *, int, double, double,
                                        double, double)
{
}
[[gnu::weak]] void centre_command(const char *, Vector *, Vector *) {}
[[gnu::weak]] void centre_link() {}
[[gnu::weak]] void fit_to_radius(int, double) {}
[[gnu::weak]] void reflect_command(const char *, int, const char *, int) {}
