// Twist fixing: the twist that makes every closed smooth tube close up
// exactly, measured by drawing each closed component once in the mode
// "nothing" and reading the closing angle (`test twist`) of the pass.
#include "export/export.h"

#include "common/common.h"
#include "export/drawing_emitters.h"
#include "model/drawing_state.h"
#include "model/link.h"

void twfix_command(int has_start_twist, double start_twist)
{
    int saved_scmode = sv::scmode;
    uint32_t saved_mode = knot_drawing_mode;
    sv::scmode = 1;
    knot_drawing_mode = DRAW_SMOOTH;
    if (has_start_twist)
        sv::twist = start_twist;
    double start = sv::twist;
    export_upcalls.save_restore_drawing_function(0);
    export_upcalls.set_drawing_function("nothing");
    sv::itw = 0;
    for (int c = 0; c < component_count; ++c) {
        if (!component_table[c].closed)
            continue;
        export_upcalls.set_drawn_components(c, c);
        sv::twist = start;
        // A component the pass leaves out (a hidden one) measures nothing:
        // it keeps the start twist rather than another tube's angle.
        sv::test_twist = 0;
        export_upcalls.draw_knot();
        sv::twist = sv::test_twist + start;
        component_table[c].twist = sv::twist;
    }
    export_upcalls.set_drawn_components(0, 1000000000);
    export_upcalls.save_restore_drawing_function(1);
    if (component_count >= 2)
        sv::itw = 1;
    sv::scmode = saved_scmode;
    knot_drawing_mode = saved_mode;
    sv::dirty = 1;
}

void fix_twist_if_smart(int set_atw)
{
    if (!sv::smart)
        return;
    print_message("Fixing the twist (set `smart = false' if you don't want this).\n");
    int saved_atw = sv::atw;
    if (set_atw == 1)
        sv::atw = 1;
    twfix_command(0, 0.0);
    sv::atw = saved_atw;
}

void wqed_command(int on, double twist)
{
    if (on) {
        snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "Using wqed hack, setting twist to %f\n", twist);
        print_message(message_buffer);
        sv::twist = twist;
    } else {
        print_message("Not using wqed hack.\n");
    }
}

int twfix_action(CommandArgs &a)
{
    double angle = 0.0;
    if (a.nargs >= 1 && !arg_real(a, 0, &angle))
        return 1;
    twfix_command(a.nargs >= 1, angle);
    return 1;
}

int wqed_action(CommandArgs &a)
{
    wqed_command(a.ints[0], a.reals[1]);
    return 1;
}
