// Link upkeep: the reset after every structural change, the rings, the
// open and closed flags, and deleting and keeping components.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/common.h"
#include "common/random.h"
#include "model/link.h"
#include "model/load.h"
#include "model/native_file.h"
#include "model/primitives.h"
#include "model/snapshot.h"
#include "model/upcalls.h"

// Copies the live counts into their sv mirrors, which stay stale after a direct change of
// bead_count or component_count until this runs.
void refresh_link_counts()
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

// Call this last, once the counts are final: it clears the dynamics of the beads below bead_count
// and publishes the counts. It does not rebuild the rings.
void new_command()
{
    spin_plane_positioned = 0;
    anchors_set = 0;
    rational_fraction = {0, 0};
    if (sv::zvareset && bead_count > 0)
        zero_dynamics();
    sv::locdirty = 1;
    sv::dirty = 1;
    model_upcalls.play_walker_restart(0);
    if (graphics_enabled && *model_upcalls.map_open)
        model_upcalls.map_update();
    // loaded_iteration is used up here: a value of 500 sets sv::iteration to 500, and the next
    // reset gives 0 unless it has been set again.
    sv::iteration = loaded_iteration;
    loaded_iteration = 0;
    refresh_link_counts();
    model_upcalls.txt_delete_knot_texts();
    stuck_count = 0;
    model_upcalls.refresh_component_panel();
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

// Links the beads by index and then joins the two ends. Beads 4 to 6 get next 5, 6, 4 and previous
// 6, 4, 5; a single bead becomes its own neighbour. Open components get the same ring, so only the
// closed flag tells them apart.
void relink_component(int component)
{
    const Component &c = component_table[component];
    // A component whose beads have not come yet (a load in progress) has no ring.
    if (c.last < c.first)
        return;
    for (int i = c.first; i <= c.last; ++i) {
        bead_prev[i] = i - 1;
        bead_next[i] = i + 1;
    }
    // Must follow the loop, which gives the end beads neighbours outside the component, -1 for
    // bead 0.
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

// The ring links run through open ends as well, so the test uses the component's range and flag. A
// lone bead in an open component is an end.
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

void list_closed_state()
{
    for (int c = 0; c < component_count; ++c) {
        print_message_d("Component #%d is ", c);
        print_message(component_table[c].closed ? "closed.  " : "opened.  ");
        if (c % 3 == 2)
            print_message("\n");
    }
    print_message("\n");
}

// Writes each state as the command that sets it, such as `close 0` or `open 1`.
void print_closed_state_commands()
{
    for (int c = 0; c < component_count; ++c) {
        print_message(component_table[c].closed ? "close" : "open");
        print_message_d(" %d\n", c);
    }
}

void toggle_components_closed()
{
    for (int c = 0; c < component_count; ++c)
        component_table[c].closed = !component_table[c].closed;
    sv::locdirty = sv::dirty = 1;
}

// Expects first <= last and clips the range to the table: with 3 components, 1 to 9 becomes 1 to
// 2, and 5 to 5 becomes an empty range that changes no flag.
void set_components_closed(int first, int last, int closed)
{
    first = std::max(first, 0);
    last = std::min(last, component_count - 1);
    for (int c = first; c <= last; ++c)
        component_table[c].closed = closed;
    sv::locdirty = sv::dirty = 1;
}

// `close` and `open`: all, info, toggle, N, N M, N to M, or nothing (the
// listing).
static int close_open_action(int closed_value, CommandArgs &args)
{
    const char *word1 = args.words[1];
    // words[2] and ints[1] belong to the same argument. In `close 2 to 5` that argument is `to`,
    // so the second number is value3; in `close 2 5` it is value2.
    int value1 = args.ints[0], value2 = args.ints[1], value3 = args.ints[2];
    if (match_prefix(word1, "all"))
        set_components_closed(0, component_count - 1, closed_value);
    else if (match_prefix(word1, "info"))
        print_closed_state_commands();
    else if (match_prefix(word1, "toggle"))
        toggle_components_closed();
    else if (match_prefix(args.words[2], "to") && args.nargs == 3)
        set_components_closed(std::min(value1, value3), std::max(value1, value3), closed_value);
    else if (args.nargs == 0)
        list_closed_state();
    else if (args.nargs == 1)
        set_components_closed(value1, value1, closed_value);
    else if (args.nargs == 2)
        set_components_closed(std::min(value1, value2), std::max(value1, value2), closed_value);
    else
        complain_s("!unknown option `%s'", word1);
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

void delete_minaccel_bead()
{
    if (bead_count < 1)
        return;
    int best = 0;
    for (int i = 1; i < bead_count; ++i)
        if (force_magnitude(i) < force_magnitude(best))
            best = i;
    model_upcalls.delete_bead(best);
}

void delete_beads_down_to(int target)
{
    // A negative target is a number of beads to remove, with a floor of 5: -20 on 100 beads gives
    // a target of 80, and -10 on 12 beads gives 5 rather than 2.
    if (target < 0)
        target = std::max(bead_count + target, 5);
    if (sv::dbfail < 1)
        return;
    // Refusals add up over the whole run; a successful deletion does not reset them.
    int refusals = 0;
    while (bead_count > target && refusals < sv::dbfail) {
        int before = bead_count;
        // A deletion that reports success without removing a bead counts
        // as a refusal too, so the loop always ends.
        if (!model_upcalls.delete_bead(rand_integer(0, bead_count)) || bead_count >= before)
            ++refusals;
    }
}

// The loop limit and the modulus both follow the shrinking bead_count. If each call removes one of
// 10 beads, k runs from 0 to 4 and the loop stops with 5 left.
void delete_beads_round_robin()
{
    int start = rand_integer(0, bead_count);
    for (int k = 0; k < bead_count; ++k)
        model_upcalls.delete_bead((start + k) % bead_count);
}

void delete_random_component()
{
    delete_component(rand_integer(0, component_count));
}

// Empties the link by zeroing the counts; the tables keep their storage. The undo point comes
// first, while there is still a link to save.
void delete_all_components()
{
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
}

// Swaps the component to the end of the table and then shortens the counts. Numbers change:
// deleting 1 out of 0 to 3 gives number 1 to the former component 3.
void delete_component(int c)
{
    if (c < 0 || c >= component_count)
        return;
    save_undo_point();
    if (c != component_count - 1)
        swap_components(c, component_count - 1, SWAP_GIVEN);
    const Component &gone = component_table[component_count - 1];
    // The last component owns the end of the bead arrays, so lowering the count drops its beads.
    // Both bounds are inclusive: 40 to 59 is 20 beads.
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
    // Runs downwards because delete_component fills slot c with the last component, which this
    // loop has already judged; going upwards would skip it. A nonzero keep_selected removes the
    // unselected components, zero the selected ones.
    for (int c = component_count - 1; c >= 0; --c)
        if ((component_table[c].flags & COMPONENT_SELECTED) != (keep_selected ? COMPONENT_SELECTED : 0))
            delete_component(c);
}

// The lowest number wins a tie, and an empty table also gives 0.
int largest_component()
{
    int c = 0;
    for (int k = 1; k < component_count; ++k)
        if (component_table[k].last - component_table[k].first > component_table[c].last - component_table[c].first)
            c = k;
    return c;
}

void keep_component(int c)
{
    if (c < 0 || c >= component_count) {
        complain("!invalid parameter");
        return;
    }
    save_undo_point();
    if (c != 0)
        swap_components(c, 0, SWAP_GIVEN);
    component_count = 1;
    // Component 0 starts at bead 0, so its last index plus one is its length.
    bead_count = component_table[0].last + 1;
    new_command();
}

// ---------------------------------------------------------------------------
// The options of `delete`
// ---------------------------------------------------------------------------

void debug_delete_words(int value1, int value2, const char *word)
{
    if (sv::Debug)
        fprintf(stderr, "which = %d, which2 = %d, what = %s\n", value1, value2, word);
}

// `delete N`, `delete last`, `delete all`, `delete bead N`, `delete us-bead
// N`, `delete minaccel`, `delete downto N`, `delete rrobin`, `delete open`,
// `delete random`, `delete collapse [ANGLE]`.
int delete_option_action(CommandArgs &args)
{
    const char *word = args.words[1];
    debug_delete_words(args.ints[0], args.ints[1], word);
    // This word must be given in full, while the other options go through match_prefix. It sets
    // the force argument of the checked deletion to 1.
    bool unsafe = strcmp(word, "us-bead") == 0;
    // The bead number, the count and the angle after an option are numbers.
    if ((match_prefix(word, "bead") || unsafe || match_prefix(word, "downto") || match_prefix(word, "collapse")) &&
        !args_real_from(args, 1))
        return 1;
    if (match_prefix(word, "bead") || unsafe) {
        if (args.nargs == 2)
            model_upcalls.delete_bead_checked(args.ints[1], unsafe ? 1 : 0);
        else
            complain("!missing bead number");
    } else if (match_prefix(word, "minaccel"))
        delete_minaccel_bead();
    else if (match_prefix(word, "downto"))
        delete_beads_down_to(args.ints[1]);
    else if (match_prefix(word, "rrobin"))
        delete_beads_round_robin();
    else if (match_prefix(word, "open"))
        delete_open_components();
    else if (match_prefix(word, "random"))
        delete_random_component();
    else if (match_prefix(word, "collapse"))
        collapse_straight_beads(args.nargs >= 2 ? args.reals[1] : COLLAPSE_DEFAULT_ANGLE);
    else if (args.nargs < 1)
        complain("needs an argument");
    else if (match_prefix(word, "all"))
        delete_all_components();
    else
        delete_component(match_prefix(word, "last") ? component_count - 1 : args.ints[0]);
    refresh_link_counts();
    return 1;
}
