// The Nexalon zoos: which fractions a zoo of rational knots shows, how each
// cell's knot is built, and how a picked cell's fraction enters the tool
// (see nexalon.h).  Targets: 0 A/B, 1 Z/V, 2 f1/g1, 3 f2/g2 (the two
// `tzoo` lists, which no constructor of this system fills), 4 Z/V from
// the distance-1 list.
#include <algorithm>
#include <cstdio>
#include <string>

#include "common/common.h"
#include "construct/construct.h"
#include "construct/tangles.h"
#include "model/files.h"
#include "model/link.h"
#include "physics/relax.h"
#include "tools/nexalon.h"
#include "tools/upcalls.h"
#include "tools/tools.h"

// The table target of the last table zoo and the two page offsets.
static int table_target = 0;
// Indexed by target 0 or 1, so the A/B and Z/V zoos keep their own place. The offsets count
// fractions, not pages.
static int page_offset[2] = {0, 0};
uint32_t nexalon_zoo_kind = 1;

// Building cells changes the scale and tube radius. This puts back the values that
// tsolver_load_zoo stored, so a zoo must have been loaded before.
static void restore_view_values()
{
    sv::scale = tsolver.zoo_knot_scale;
    sv::cyl_rad = tsolver.zoo_tube_radius;
}

// The closure is applied as a calculator operation after the push: 'N' for the knots, '.' for the
// f/g tangles.
static void build_from_fraction(int p, int q, char closure)
{
    tangle_calc_push_fraction(p, q);
    tangle_calc_apply(closure);
}

void tsolver_load_zoo(uint32_t target)
{
    start_relaxation(0);
    for (const char *line : {"sphere off", "colour off", "txt init", "select off", "scenery off", "mode s"})
        execute_command_text(line);
    // Must come before the two values are stored, so that restore_view_values later brings back
    // the tube radius that this call leaves.
    tsolver_give_back_tube_radius();
    tsolver.zoo_knot_scale = sv::scale;
    tsolver.zoo_tube_radius = sv::cyl_rad;
    tools_set_interaction_mode(TOOLS_MODE_VIEWING);
    execute_command_text("string");
    tsolver_zoo_target = (int)target;
    set_widget_enabled(tsolver_widgets.distance1[0], 0);
    set_widget_enabled(tsolver_widgets.distance1[1], 0);
    int start;
    create_fraction_lists();
    if (target <= 1) {
        if (!read_conway_fractions())
            return;
        // Remembered apart from tsolver_zoo_target, because picking and paging in a table zoo need
        // to know whether A/B or Z/V is meant.
        table_target = (int)target;
        start = page_offset[target];
    } else if (target <= 3) {
        FractionList *list = fraction_lists[target - 1];
        // A windowed list holds just the fractions of the page on show, so ctsfrz subtracts first
        // from the cell number. The flag and tzoo_reply_list are set before the command that asks
        // for the page.
        list->windowed = 1;
        tzoo_reply_list = list;
        char line[64];
        snprintf(line, sizeof line, "construct tzoo %d %d", tsolver.zoo_size * tsolver.zoo_size, list->first);
        execute_command_text(line);
        start = list->first;
    } else if (target == 4) {
        if (!run_knot_distance())
            return;
        start = fraction_lists[0]->first;
    } else
        return;
    // Cells are numbered from 1 and offsets from 0: offset 9 starts at cell 10.
    zoo_start_rational(start + 1, tsolver.zoo_size, tsolver.zoo_size, 3);
}

// Clamps so that the last page stays full. With 20 fractions and a step of 9 the offsets run 0, 9,
// 11; a step of -9 from there gives 2, then 0. A table smaller than a page stays at 0.
int zoo_table_offset_after(int offset, int step, int count)
{
    return std::max(0, std::min(offset + step, count - step));
}

// A complete list does not move past its end: with 20 entries and a step of 9, first goes from 9
// to 18 and then stays, showing a short page. In a windowed list count covers one page only, so it
// cannot limit the step.
int zoo_list_first_after(const FractionList &list, int step)
{
    if (!list.windowed && list.first + step >= list.count)
        step = 0;
    return std::max(0, list.first + step);
}

void tsolver_zoo_page(uint32_t direction)
{
    int step = tsolver.zoo_size * tsolver.zoo_size;
    if (direction == 0)
        step = -step;
    int target = tsolver_zoo_target;
    if (target >= 2 && target <= 4) {
        // create_fraction_lists makes the three lists together, so testing the first one is
        // enough.
        FractionList *list = fraction_lists[0] ? fraction_lists[target == 4 ? 0 : target - 1] : nullptr;
        if (list)
            list->first = zoo_list_first_after(*list, step);
    } else {
        int count = (int)fraction_tables[current_fraction_table].entries.size();
        page_offset[table_target] = zoo_table_offset_after(page_offset[table_target], step, count);
        // Paging continues in the last table zoo, whose offset was just moved.
        target = table_target;
    }
    tsolver_load_zoo((uint32_t)target);
}

// The lists' cells: build (while loading) or pick the cell's fraction.
static void ctsfrz(int number, int build)
{
    if (number < 1)
        return;
    int target = tsolver_zoo_target;
    FractionList *list;
    char closure;
    int *p_out, *q_out;
    if (target == 4) {
        list = fraction_lists[0];
        set_widget_enabled(tsolver_widgets.distance1[0], 1);
        set_widget_enabled(tsolver_widgets.distance1[1], 1);
        if (list)
            list->selected = number - 1;
        closure = 'N';
        p_out = &tsolver.Z, q_out = &tsolver.V;
    } else if (target == 2 || target == 3) {
        list = fraction_lists[target - 1];
        closure = '.';
        p_out = target == 2 ? &tsolver.f1 : &tsolver.f2;
        q_out = target == 2 ? &tsolver.g1 : &tsolver.g2;
    } else {
        snprintf(message_buffer, sizeof message_buffer,
                 "!Impossible (or at least extremely unlikely) situation.");
        complain_at_line(message_buffer, __LINE__, __FILE__);
        return;
    }
    if (!list) {
        complain("!ctsfrz: null");
        return;
    }
    // In a windowed list with first = 9, cell 12 is index 2; in a complete list it is index 11.
    int index = number - 1 - (list->windowed ? list->first : 0);
    // The grid may have more cells than the list has fractions: with 20 entries and first = 18,
    // cells 21 to 27 of a 3 by 3 page end here and are left empty.
    if (index < 0 || index >= list->count) {
        execute_command_text("delete all");
        snprintf(message_buffer, sizeof message_buffer, "---");
        complain("!index out of bounds.");
        return;
    }
    int p = list->p[(size_t)index], q = list->q[(size_t)index];
    std::string name = fraction_display_name(p, q);
    snprintf(message_buffer, sizeof message_buffer, "%d: %s %d/%d", number, name.c_str(), p, q);
    if (build) {
        sv::cyl_rad = 0.4;
        build_from_fraction(p, q, closure);
        return;
    }
    *p_out = p;
    *q_out = q;
    // The picked fraction is stored first. The cell's knot is then removed and the view values
    // restored before the inputs are validated, and a distance-1 pick goes straight on to solving.
    execute_command_text("delete all");
    restore_view_values();
    tsolver_validate_inputs();
    tsolver_refresh_panel();
    if (target == 4)
        tsolver_solve();
}

// Called with build set to fill a cell, and with build 0 when a cell is picked. Targets from 2 up
// use the lists, the others the current fraction table.
void tsolver_zoo_entry(int number, int build)
{
    int target = tsolver_zoo_target;
    if (target >= 2) {
        ctsfrz(number, build);
        return;
    }
    const std::vector<FractionEntry> &entries = fraction_tables[current_fraction_table].entries;
    if (entries.empty() || number < 1)
        return;
    // Numbers past the end wrap round, so a table zoo has no empty cells: with 20 entries, cell 21
    // shows entry 0.
    int index = (number - 1) % (int)entries.size();
    const FractionEntry &e = entries[(size_t)index];
    snprintf(message_buffer, sizeof message_buffer, "%d: %s   %d/%d\n", index, e.display_name.c_str(), e.p, e.q);
    if (!build) {
        print_message(message_buffer);
        execute_command_text("delete all");
        restore_view_values();
        if (table_target == 0)
            tsolver.A = e.p, tsolver.B = e.q;
        else
            tsolver.Z = e.p, tsolver.V = e.q;
        tsolver_validate_inputs();
        tsolver_refresh_panel();
        return;
    }
    // Loading or building may write to message_buffer, so the caption is kept and put back at the
    // end.
    std::string caption = message_buffer;
    if (tsolver.zoo_mode == 1) {
        sv::scale = 0.35;
        sv::cyl_rad = 0.9;
        missing_file_quiet = 0;
        zoo_load_knot_file(e.name.c_str());
        // No component means that the file gave no knot, so it is built from its fraction instead,
        // with the thinner tube.
        if (component_count == 0) {
            sv::cyl_rad = 0.4;
            build_from_fraction(e.p, e.q, 'N');
        }
        // The name has lost its mark, so marked and unmarked entries load the same file. Negating
        // z turns the knot into its mirror image.
        if (e.flag)
            for (int b = 0; b < bead_count; ++b)
                bead_positions[b].z = -bead_positions[b].z;
    } else {
        sv::cyl_rad = 0.4;
        build_from_fraction(e.p, e.q, 'N');
    }
    snprintf(message_buffer, sizeof message_buffer, "%s", caption.c_str());
}

void tsolver_step_distance1(int d)
{
    FractionList *list = fraction_lists[0];
    int c = list ? list->count : 0;
    if (c < 1) {
        complain("!Absurd size for distance 1 zoo!");
        return;
    }
    // Adding c keeps the sum from going negative: with c = 5 and selected = 0, a step of -1 gives
    // index 4, passed as cell 5.
    int k = ((d + c + list->selected) % c) + 1;
    // ctsfrz chooses its list by the target, which may still belong to another zoo.
    tsolver_zoo_target = 4;
    ctsfrz(k, 0);
}

void tsolver_zoo_kind_changed(uint32_t, uint32_t *selection)
{
    // The offsets belong to the table being left, and the other table may be shorter.
    page_offset[0] = page_offset[1] = 0;
    if (*selection & 1)
        current_fraction_table = 0;
    else if (*selection & 2)
        current_fraction_table = 1;
}
