// Random and local modifications: jitter, snap and the lattice embedding.
#include "edit/local_modifications.h"

#include <cmath>

#include "edit/upcalls.h"
#include "model/link.h"
#include "model/snapshot.h"

void jitter_all_beads(double amount)
{
    for (int i = 0; i < bead_count; i++) {
        Vector w;
        random_unit_vector(&w);
        double s = rand_uniform() * amount;
        if (bead_masses_on)
            s *= bead_mass_factors[i];
        bead_positions[i].x += w.x * s;
        bead_positions[i].y += w.y * s;
        bead_positions[i].z += w.z * s;
    }
    sv::locdirty = sv::dirty = 1;
}

bool snap_link(double step)
{
    if (!(step > 0)) {
        complain("!Bad parameter value.");
        return false;
    }
    save_undo_point();
    for (int i = 0; i < bead_count; i++) {
        Vector &p = bead_positions[i];
        p.x = step * round_to_int(p.x / step);
        p.y = step * round_to_int(p.y / step);
        p.z = step * round_to_int(p.z / step);
    }
    sv::locdirty = sv::dirty = 1;
    return true;
}

int snap_action(CommandArgs &args)
{
    snap_link(args.nargs >= 1 ? args.reals[0] : 1.0);
    return 1;
}

int embed_action(CommandArgs &args)
{
    if (bead_count < 1)
        return 1;
    const char *word = args.nargs >= 1 ? args.words[1] : "";
    if (word[0] && match_prefix(word, "circle")) {
        complain("!`embed circle' is not available in this build");
        return 1;
    }
    if (word[0] && match_prefix_ci(word, "clk")) {
        if (edit_upcalls.convert_knot_to_clk)
            edit_upcalls.convert_knot_to_clk();
        sv::locdirty = sv::dirty = 1;
        return 1;
    }
    complain("!unknown option, choose from: circle [radius]    clk");
    return 1;
}
