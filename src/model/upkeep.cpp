// Link upkeep: the reset after every structural change, the rings, the
// open and closed flags, and deleting and keeping components.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "command/command.h"
#include "construct/construct.h"
#include "edit/edit.h"
#include "extras/extras.h"
#include "model/link.h"
#include "model/random.h"
#include "model/snapshot.h"
#include "panel/panel.h"
#include "physics/physics.h"
#include "tools/tools.h"

static void refresh_link_counts()
{
    sv::nbeads = bead_count;
    sv::ncomps = component_count;
}

static void zero_dynamics()
{
    for (int i = 0; i < bead_count; ++i) {
        bead_velocities[i] = {0, 0, 0};
        bead_forces[i] = {0, 0, 0};
    }
}

void new_command()
{
    spin_plane_positioned = 0;
    anchors_set = 0;
    rational_fraction = {0, 0};
    if (sv::zvareset && bead_count > 0)
        zero_dynamics();
    sv::locdirty = 1;
    sv::dirty = 1;
    play_walker_restart(0);
    if (graphics_enabled && map_open)
        map_update();
    sv::iteration = loaded_iteration;
    loaded_iteration = 0;
    refresh_link_counts();
    txt_delete_knot_texts();
    stuck_count = 0;
    refresh_component_panel();
}

void zero_command()
{
    zero_dynamics();
}

int new_action(CommandArgs &)
{
    new_command();
    return 1;
}

int zero_action(CommandArgs &)
{
    zero_command();
    return 1;
}

void relink_component(int component)
{
    const Component &c = component_table[component];
    for (int i = c.first; i <= c.last; ++i) {
        bead_prev[i] = i - 1;
        bead_next[i] = i + 1;
    }
    bead_prev[c.first] = c.last;
    bead_next[c.last] = c.first;
}

void relink_all_components()
{
    for (int c = 0; c < component_count; ++c)
        relink_component(c);
    refresh_link_counts();
}

bool all_components_closed()
{
    for (int c = 0; c < component_count; ++c)
        if (!component_table[c].closed)
            return false;
    return true;
}

int bead_is_open_end(int bead)
{
    if (component_count == 0)
        return 0;
    const Component &c = component_table[component_of_bead(bead)];
    return !c.closed && (bead == c.first || bead == c.last);
}

// ---------------------------------------------------------------------------
// close and open
// ---------------------------------------------------------------------------

static void list_closed_state()
{
    for (int c = 0; c < component_count; ++c) {
        print_message_d("Component #%d is ", c);
        print_message(component_table[c].closed ? "closed.  " : "opened.  ");
        if (c % 3 == 2)
            print_message("\n");
    }
    print_message("\n");
}

void close_open_command(int closed_value, const char *word1, const char *word2, int value1, int value2, int value3,
                        int nargs)
{
    int lo, hi;
    if (match_prefix(word1, "all")) {
        lo = 0;
        hi = component_count - 1;
    } else if (match_prefix(word1, "info")) {
        for (int c = 0; c < component_count; ++c) {
            print_message(component_table[c].closed ? "close" : "open");
            print_message_d(" %d\n", c);
        }
        return;
    } else if (match_prefix(word1, "toggle")) {
        for (int c = 0; c < component_count; ++c)
            component_table[c].closed = !component_table[c].closed;
        sv::locdirty = sv::dirty = 1;
        return;
    } else if (match_prefix(word2, "to") && nargs == 3) {
        lo = std::min(value1, value3);
        hi = std::max(value1, value3);
    } else if (nargs == 0) {
        list_closed_state();
        return;
    } else if (nargs == 1) {
        lo = hi = value1;
    } else if (nargs == 2) {
        lo = std::min(value1, value2);
        hi = std::max(value1, value2);
    } else {
        complain_s("!unknown option `%s'", word1);
        return;
    }
    lo = std::max(lo, 0);
    hi = std::min(hi, component_count - 1);
    for (int c = lo; c <= hi; ++c)
        component_table[c].closed = closed_value;
    sv::locdirty = sv::dirty = 1;
}

static int close_open_action(int closed_value, CommandArgs &args)
{
    close_open_command(closed_value, args.words[1], args.words[2], args.ints[0], args.ints[1], args.ints[2],
                       args.nargs);
    return 1;
}

int close_action(CommandArgs &args)
{
    return close_open_action(1, args);
}

int open_action(CommandArgs &args)
{
    return close_open_action(0, args);
}

// ---------------------------------------------------------------------------
// delete and keep
// ---------------------------------------------------------------------------

static double force_magnitude(int i)
{
    return length_vector(&bead_forces[i]);
}

static void delete_minaccel_bead()
{
    if (bead_count < 1)
        return;
    int best = 0;
    for (int i = 1; i < bead_count; ++i)
        if (force_magnitude(i) < force_magnitude(best))
            best = i;
    delete_bead(best);
}

static void delete_beads_down_to(int value2)
{
    int target = value2 < 0 ? std::max(bead_count + value2, 5) : value2;
    if (sv::dbfail < 1)
        return;
    int refusals = 0;
    while (bead_count > target && refusals < sv::dbfail) {
        int before = bead_count;
        // A deletion that reports success without removing a bead counts
        // as a refusal too, so the loop always ends.
        if (!delete_bead(rand_integer(0, bead_count)) || bead_count >= before)
            ++refusals;
    }
}

static void delete_beads_round_robin()
{
    int start = rand_integer(0, bead_count);
    for (int k = 0; k < bead_count; ++k)
        delete_bead((start + k) % bead_count);
}

void delete_by_option(int value1, int value2, const char *word, int nargs, double real)
{
    if (sv::Debug)
        fprintf(stderr, "which = %d, which2 = %d, what = %s\n", value1, value2, word);
    bool unsafe = strcmp(word, "us-bead") == 0;
    if (match_prefix(word, "bead") || unsafe) {
        if (nargs == 2)
            delete_bead_checked(value2, unsafe ? 1 : 0);
        else
            complain("!missing bead number");
    } else if (match_prefix(word, "minaccel"))
        delete_minaccel_bead();
    else if (match_prefix(word, "downto"))
        delete_beads_down_to(value2);
    else if (match_prefix(word, "rrobin"))
        delete_beads_round_robin();
    else if (match_prefix(word, "open"))
        delete_open_components();
    else if (match_prefix(word, "random"))
        delete_component(rand_integer(0, component_count), "", nargs);
    else if (match_prefix(word, "collapse"))
        collapse_straight_beads(nargs, real);
    else
        delete_component(value1, word, nargs);
    refresh_link_counts();
}

void delete_component(int component, const char *word, int nargs)
{
    if (nargs < 1) {
        complain("needs an argument");
        return;
    }
    if (match_prefix(word, "all")) {
        save_undo_point();
        // Every record of the table, so no old flag or name reaches a
        // component that a later construction appends.
        for (int c = 0; c < component_capacity; ++c) {
            component_table[c].flags = 0;
            component_table[c].name[0] = 0;
        }
        bead_count = component_count = 0;
        tangle_holder_count = 0;
        cluster_count = 0;
        new_command();
        return;
    }
    int c = match_prefix(word, "last") ? component_count - 1 : component;
    if (c < 0 || c >= component_count)
        return;
    save_undo_point();
    if (c != component_count - 1)
        swap_components(c, component_count - 1, SWAP_GIVEN);
    const Component &gone = component_table[component_count - 1];
    bead_count -= gone.last - gone.first + 1;
    --component_count;
    if (sv::auto_colour)
        spread_component_hues();
    sv::dirty = 1;
    new_command();
}

void delete_components_by_selection(int keep_selected)
{
    save_undo_point();
    for (int c = component_count - 1; c >= 0; --c)
        if ((component_table[c].flags & COMPONENT_SELECTED) != (keep_selected ? COMPONENT_SELECTED : 0))
            delete_component(c, "", 1);
}

void keep_component(const char *word, int component, int nargs)
{
    if (nargs == 0) {
        complain("!needs an argument");
        return;
    }
    int c = component;
    if (match_prefix(word, "largest")) {
        c = 0;
        for (int k = 1; k < component_count; ++k)
            if (component_table[k].last - component_table[k].first > component_table[c].last - component_table[c].first)
                c = k;
    }
    if (c < 0 || c >= component_count) {
        complain("!invalid parameter");
        return;
    }
    save_undo_point();
    if (c != 0)
        swap_components(c, 0, SWAP_GIVEN);
    component_count = 1;
    bead_count = component_table[0].last + 1;
    new_command();
}

void keep_component_number(int component, int nargs)
{
    keep_component("", component, nargs);
}
