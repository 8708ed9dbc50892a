// Converting the current knot to a lattice knot: every bead is snapped to
// the nearest lattice point and consecutive points are joined by unit
// steps, first along x, then y, then z.  A link is converted component by
// component through the snapshot store (".tmp", ".0", ".1", ...) and put
// together again; the result is loaded into the engine.
//
// The engine never takes a polygon that visits a site twice, and a full
// bead arena must not lose the link: in both cases the link is put back as
// it was and the conversion complains.
#include "lattice/lattice.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <set>
#include <vector>

#include "model/link.h"
#include "model/load.h"
#include "model/primitives.h"
#include "model/snapshot.h"

static bool converting_link = false;

// A refused conversion leaves the engine's knot as it was, and the view
// keeps the user's link: both are said, and the engine's next showing of
// its knot says that it replaces the link.
static void note_engine_knot_kept()
{
    if (!bfacf_knot)
        return;
    bfacf_knot_not_in_view = true;
    print_message_d("the BFACF engine still holds its previous knot (%d edges)\n", bfacf_knot->edge_count);
}

int add_lattice_steps(const int *from, const int *to)
{
    int p[3] = {from[0], from[1], from[2]};
    for (int axis = 0; axis < 3; axis++) {
        int step = to[axis] > p[axis] ? 1 : -1;
        while (p[axis] != to[axis]) {
            bead_positions[bead_count++] = {(double)p[0], (double)p[1], (double)p[2]};
            if (bead_count >= bead_capacity)
                return 0;
            p[axis] += step;
        }
    }
    return 1;
}

static bool path_visits_a_site_twice(int *site)
{
    std::vector<std::array<int, 3>> points((size_t)bead_count);
    for (int i = 0; i < bead_count; i++)
        points[(size_t)i] = {round_to_int(bead_positions[i].x), round_to_int(bead_positions[i].y),
                             round_to_int(bead_positions[i].z)};
    std::sort(points.begin(), points.end());
    for (size_t i = 1; i < points.size(); i++)
        if (points[i] == points[i - 1]) {
            for (int k = 0; k < 3; k++)
                site[k] = points[i][(size_t)k];
            return true;
        }
    return false;
}

int convert_knot_to_clk()
{
    if (component_count >= 2)
        return convert_link_to_clk();
    if (component_count < 1)
        return 0;
    // What the link was, to put back when the conversion fails.
    std::vector<Vector> kept_beads(bead_positions, bead_positions + bead_count);
    Component kept_record = component_table[0];
    auto restore = [&]() {
        std::copy(kept_beads.begin(), kept_beads.end(), bead_positions);
        bead_count = (int)kept_beads.size();
        component_count = 1;
        component_table[0] = kept_record;
        relink_all_components();
        new_command();
    };

    execute_command_text("snap");
    std::vector<Vector> aside(bead_positions, bead_positions + bead_count);
    int n = (int)aside.size();
    bead_count = 0;
    auto point = [&](int i, int *p) {
        p[0] = round_to_int(aside[(size_t)i].x);
        p[1] = round_to_int(aside[(size_t)i].y);
        p[2] = round_to_int(aside[(size_t)i].z);
    };
    bool room = true;
    int prev[3], cur[3], first[3];
    point(0, first);
    memcpy(prev, first, sizeof prev);
    for (int i = 1; i < n && room; i++) {
        point(i, cur);
        room = add_lattice_steps(prev, cur) != 0;
        memcpy(prev, cur, sizeof prev);
    }
    if (room)
        room = add_lattice_steps(prev, first) != 0;
    if (!room) {
        restore();
        complain_d("!the lattice knot needs more beads than the bead arena holds (%d); the link is kept", bead_capacity);
        if (!converting_link)
            note_engine_knot_kept();
        return 0;
    }
    int site[3];
    if (path_visits_a_site_twice(site)) {
        restore();
        snprintf(message_buffer, sizeof message_buffer,
                 "!distant beads round to the same lattice site (%d, %d, %d); the link is kept (scale it up first)",
                 site[0], site[1], site[2]);
        complain(message_buffer);
        if (!converting_link)
            note_engine_knot_kept();
        return 0;
    }
    int beads = bead_count;
    bead_count = 0;
    component_count = 0;
    append_component(beads, 1);
    execute_command_text("bfacf init knotmode");
    execute_command_text("safe");
    execute_command_text("length");
    if (!converting_link)
        execute_command_text("bfacf load");
    return 1;
}

int convert_link_to_clk()
{
    int saved_silent = sv::silent;
    sv::silent = 1;
    snapshot_save(".tmp");
    int components = component_count;
    bool ok = true;
    converting_link = true;
    for (int i = 0; i < components && ok; i++) {
        snapshot_load_replace(".tmp");
        keep_component(i);
        ok = convert_knot_to_clk() == 1;
        char name[24];
        snprintf(name, sizeof name, ".%d", i);
        if (ok)
            snapshot_save(name);
    }
    converting_link = false;
    if (!ok) {
        snapshot_load_replace(".tmp");
        sv::silent = saved_silent;
        note_engine_knot_kept();
        return 0;
    }
    bead_count = 0;
    component_count = 0;
    for (int i = 0; i < components; i++) {
        char name[24];
        snprintf(name, sizeof name, ".%d", i);
        snapshot_load(name, SNAPSHOT_APPEND);
    }
    // Components converted one by one may meet at a lattice site; the
    // engine takes no such link, so the link is put back as it was.
    std::set<std::array<int, 3>> sites;
    for (int i = 0; i < bead_count; i++) {
        std::array<int, 3> p = {round_to_int(bead_positions[i].x), round_to_int(bead_positions[i].y),
                                round_to_int(bead_positions[i].z)};
        if (!sites.insert(p).second) {
            snapshot_load_replace(".tmp");
            sv::silent = saved_silent;
            snprintf(message_buffer, sizeof message_buffer,
                     "!the lattice components meet at the site (%d, %d, %d); the link is kept (scale it up first)",
                     p[0], p[1], p[2]);
            complain(message_buffer);
            note_engine_knot_kept();
            return 0;
        }
    }
    finish_load_colours();
    new_command();
    sv::silent = saved_silent;
    execute_command_text("bfacf load");
    return 1;
}
