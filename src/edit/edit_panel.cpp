// The Edit panel's settings and behaviour: the move action's region drag
// with its movement constraint, the constraint reports, what entering and
// leaving the page does, and the `edit` command.  The page's widgets are
// the control panel's (panel/edit_page.cpp); they point at the settings
// here and call the routines below.
//
// Region drag: the grabbed bead (or both ends of the grabbed cylinder)
// moves by the full shift, the k-th neighbour on each side by roidecay^k
// of it, for k up to roisize; with "move components" the whole component
// moves rigidly.
#include <cmath>
#include <cstring>

#include "common/common.h"
#include "edit/edit.h"
#include "model/link.h"
#include "model/snapshot.h"

int edit_move_what = 2;
int edit_constraint = 1;
int edit_show_flags = 15;
int edit_show_flags_reported = 15;
int edit_beads_and_cyls = 1;
uint32_t constraint_group[2] = {1, 0};
int constraint_report_count = 0;
int region_drag_active = 0;

static int edit_panel_saved_mode = 0;
static int region_bead = -1;
static int region_component = 0;
Vector region_grab_point = {0, 0, 0};
static Vector region_grab_window = {0, 0, 0};

// The interaction mode of the Edit panel.
static const int MODE_EDIT_PANEL = 3;
// The constraint bits, and the masks of the bits that block each axis.
static const int CONSTRAINT_NONE = 1, CONSTRAINT_R = 16;
static const int BLOCKS_X = 2 | 32 | 128, BLOCKS_Y = 4 | 32 | 64, BLOCKS_Z = 8 | 64 | 128;
// Action codes the default-operation group accepts.
static const uint32_t HIGHEST_PANEL_ACTION = 64;
static const int FIRST_FORCED_DRAG_DEFAULT = 10001;

static void clear_blocked(Vector *shift)
{
    if (edit_constraint & BLOCKS_X)
        shift->x = 0;
    if (edit_constraint & BLOCKS_Y)
        shift->y = 0;
    if (edit_constraint & BLOCKS_Z)
        shift->z = 0;
}

void report_movement_constraints()
{
    constraint_group[0] = (uint32_t)edit_constraint & 31;
    constraint_group[1] = ((uint32_t)edit_constraint >> 5) & 7;
    if (constraint_report_count++ == 0)
        return;
    if (edit_constraint == CONSTRAINT_NONE) {
        print_message("\nmovement constraints off\n");
        return;
    }
    print_message("\nmovement constraints on, no movement in: ");
    if (edit_constraint & BLOCKS_X)
        print_message("x direction  ");
    if (edit_constraint & BLOCKS_Y)
        print_message("y direction  ");
    if (edit_constraint & BLOCKS_Z)
        print_message("z direction  ");
    if (edit_constraint & CONSTRAINT_R)
        print_message("r direction (radius)  ");
    print_message("\n");
}

void edit_constraint_group_changed(int group, uint32_t selection)
{
    edit_constraint = group == 0 ? (int)(selection & 31) : (int)((selection & 7) << 5);
    report_movement_constraints();
}

void edit_default_changed(uint32_t value, uint32_t previous)
{
    if (value <= HIGHEST_PANEL_ACTION) {
        edit_default_action = (int)value;
        edit_action = (int)value;
        set_edit_hover_drawer();
    } else {
        complain("!not implemented yet");
        edit_default_action = (int)previous;
    }
}

void edit_offset_mode_changed()
{
    print_message_f("\n\n *** Centre of the added loop will be offset by %.3f ", add_loop_offset);
    print_message(add_loop_offset_mode == 2 ? "times the radius of the loop.\n"
                                            : "absolute units (independent of the radius).\n");
}

void enter_edit_panel()
{
    edit_panel_saved_mode = *edit_upcalls.interaction_mode;
    edit_upcalls.set_interaction_mode(MODE_EDIT_PANEL);
    set_edit_callbacks(1);
    save_undo_point();
    if (edit_default_action >= FIRST_FORCED_DRAG_DEFAULT)
        edit_default_action = EDIT_MOVE;
    edit_action = edit_default_action;
    set_edit_hover_drawer();
    report_movement_constraints();
}

void leave_edit_panel()
{
    // A mode chosen since the page was entered (a relaxation started from
    // the page, say) stays: going back would stop it.
    if (*edit_upcalls.interaction_mode == MODE_EDIT_PANEL)
        edit_upcalls.set_interaction_mode(edit_panel_saved_mode);
    set_edit_callbacks(0);
}

// ---------------------------------------------------------------------------
// Region drag
// ---------------------------------------------------------------------------

void begin_region_drag(int state, int, int)
{
    if (state != 0) {
        region_drag_active = 0;
        return;
    }
    *edit_upcalls.projection_cache_state = 1;
    if (hover_index < 0 || hover_index >= bead_count)
        return;
    if (hover_kind == HOVER_CYLINDER) {
        region_bead = hover_index;
        midpoint_vector(&region_grab_point, &bead_positions[hover_index], &bead_positions[bead_next[hover_index]]);
    } else if (hover_kind == HOVER_BEAD) {
        region_bead = hover_index;
        region_grab_point = bead_positions[hover_index];
    } else
        return;
    edit_upcalls.project_point(&region_grab_window, &region_grab_point);
    region_drag_active = 1;
    region_component = component_of_bead(region_bead);
}

// The bead before (or after) b along its component, -1 past an open end.
static int walk_back(int b, const Component &k)
{
    return !k.closed && b == k.first ? -1 : bead_prev[b];
}

static int walk_forward(int b, const Component &k)
{
    return !k.closed && b == k.last ? -1 : bead_next[b];
}

void region_drag_motion(int x, int y)
{
    if (!region_drag_active || region_bead < 0 || region_bead >= bead_count)
        return;
    Vector window = region_grab_window, target;
    window.x += x - press_x;
    window.y += press_y - y;
    edit_upcalls.unproject_point(&target, &window);

    const Component &k = component_table[region_component];
    int n = k.last - k.first + 1;
    double decay = 1.0;
    int reach = n;
    if (edit_move_what == 2) {
        decay = sv::roidecay;
        reach = sv::roisize;
    }
    Vector shift;
    int back, forward, budget;
    double radius = 0.0;
    bool keep_radius = false;
    if (hover_kind == HOVER_CYLINDER) {
        Vector mid;
        midpoint_vector(&mid, &bead_positions[region_bead], &bead_positions[bead_next[region_bead]]);
        sub_vector(&shift, &target, &mid);
        clear_blocked(&shift);
        back = region_bead;
        forward = bead_next[region_bead];
        budget = n;
    } else {
        Vector &p = bead_positions[region_bead];
        sub_vector(&shift, &target, &p);
        if (edit_constraint != CONSTRAINT_NONE) {
            clear_blocked(&shift);
            if (edit_constraint & CONSTRAINT_R) {
                keep_radius = true;
                radius = length_vector(&p);
            }
        }
        // Both walkers start on the bead and each adds the shift once.
        sub_vector(&p, &p, &shift);
        back = forward = region_bead;
        budget = n + 1;
    }
    for (int step = 0; step <= reach; ++step) {
        if (back >= 0) {
            add_vector(&bead_positions[back], &bead_positions[back], &shift);
            back = walk_back(back, k);
            if (budget < 2)
                break;
            --budget;
        }
        if (forward >= 0) {
            add_vector(&bead_positions[forward], &bead_positions[forward], &shift);
            forward = walk_forward(forward, k);
            if (budget < 2)
                break;
            --budget;
        }
        mult_vector(&shift, &shift, decay);
    }
    if (keep_radius) {
        Vector &p = bead_positions[region_bead];
        double len = length_vector(&p);
        if (len > 0.0)
            mult_vector(&p, &p, radius / len);
    }
    if (*edit_upcalls.map_open)
        edit_upcalls.map_update();
    sv::locdirty = sv::dirty = 1;
    edit_upcalls.post_redisplay();
}

// ---------------------------------------------------------------------------
// The `edit` command
// ---------------------------------------------------------------------------

void edit_command(const char words[][260], const int *ints, int nargs)
{
    for (int i = 1; i <= nargs; i += 2) {
        const char *word = words[i];
        int value = i + 1 <= nargs ? ints[i] : 0;
        if (match_prefix_ci(word, "prohibit"))
            edit_prohibit_unsafe = value;
        else if (match_prefix_ci(word, "join"))
            edit_join_ends = value;
        else {
            complain_s("!unknown option `%s'", word);
            return;
        }
    }
}

int edit_command_action(CommandArgs &args)
{
    edit_command(args.words, args.ints, args.nargs);
    return 1;
}
