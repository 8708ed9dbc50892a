// The page hooks: what entering and leaving a page of the control panel
// does (build the page at its first entry, run its set-up script), and
// the before-draw hook that keeps the Dynamics page's anchor button in
// step with the drawing.  Builders of pages that belong to later tools
// are left out here until they exist: those pages show what others have
// put on them (script buttons, the tabs and the shared row).
#include <cstdio>

#include "model/drawing_state.h"
#include "model/files.h"
#include "model/link.h"
#include "model/snapshot.h"
#include "construct/construct.h"
#include "edit/edit.h"
#include "edit/sketch.h"
#include "extras/extras.h"
#include "panel/panel.h"
#include "panel/upcalls.h"

static int home_warning_entries = 0;

// The pages whose set-up runs only once.
static bool demoa_done = false, paint_done = false, demob_done = false, bench_done = false;
static bool pcomp_done = false, comp_done = false, lorenz_done = false;
// The side of the Benchmarks page's square view, where the screen has room.
static const int BENCH_VIEW_SIDE = 700;

void panel_before_draw(uint32_t panel);

static void before_draw_hook(uint32_t panel)
{
    if (panel == page_mask(PAGE_DYNA))
        anchor_display_state = (sv::anchor && (knot_drawing_mode & DRAW_ANCHORS)) ? 1 : 0;
}

static void extra_hook(uint32_t, uint32_t) {}

// Pages whose tools sit beside the panel on its floor register their
// enter and leave hooks at start-up (command/connect.cpp).
static PanelPageHook tool_enter_hooks[PANEL_PAGE_COUNT], tool_leave_hooks[PANEL_PAGE_COUNT];

void set_tool_page_hooks(int page, PanelPageHook enter, PanelPageHook leave)
{
    if (page < 0 || page >= PANEL_PAGE_COUNT)
        return;
    tool_enter_hooks[page] = enter;
    tool_leave_hooks[page] = leave;
}

void install_panel_hooks()
{
    set_panel_before_draw_hook(before_draw_hook);
    set_panel_enter_hook(enter_control_panel);
    set_panel_leave_hook(leave_control_panel);
    set_panel_extra_hook(extra_hook);
}

// Reads a page's set-up script from the search path; a missing one is no
// error for the page.
static void run_script(const char *name)
{
    char line[128];
    snprintf(line, sizeof line, "<%s", name);
    execute_command_text(line);
}

void enter_control_panel(uint32_t panel, uint32_t sub)
{
    if (!resource_dir && home_warning_entries++ > 0) {
        print_message("\n");
        complain("!Quorvane home was not found!");
        complain("!Quorvane is not properly installed and will not work as expected");
    }
    if (sv::Debug)
        printf("Entering control panel #%u/%u.\n", panel, sub);
    build_main_panel();
    panel_refresh();
    switch (panel_mask_index(panel)) {
    case PAGE_MAIN:
    case PAGE_DYNA:
        build_dynamics_panel();
        break;
    case PAGE_SURF:
        build_surface_panel();
        if (panel_upcalls.make_camera_panel)
            panel_upcalls.make_camera_panel();
        break;
    case PAGE_BROKEN:
        execute_command_text("draw brok");
        break;
    case PAGE_DEMOA:
        if (sub == 1 && !demoa_done) {
            demoa_done = true;
            run_script(sv::HVA ? "basic-graph-demos" : "DemoA.qvs");
        }
        break;
    case PAGE_PAINT:
        if (!paint_done) {
            paint_done = true;
            run_script("initialize-paint-panel.qvs");
        }
        break;
    case PAGE_DEMOB:
        if (sub == 1 && !demob_done) {
            demob_done = true;
            run_script("DemoB.qvs");
        }
        break;
    case PAGE_BENCH: {
        // The benchmarks start from a reset program and a 700 x 700 view
        // (smaller where the screen is too low for that above the Command
        // Window); the user's link is kept aside first, and the page says
        // so.
        const bool kept = component_count > 0 && snapshot_save(".before-bench");
        execute_command_text("reset all");
        const int side = panel_upcalls.view_side_above_command_window
                             ? panel_upcalls.view_side_above_command_window(BENCH_VIEW_SIDE)
                             : BENCH_VIEW_SIDE;
        char line[160];
        snprintf(line, sizeof line, "resize %d", side);
        execute_command_text(line);
        print_message("\n\n\n\n");
        snprintf(line, sizeof line, "The Benchmarks page ran `reset all' and `resize %d' (a %d x %d view)", side, side,
                 side);
        print_message(line);
        print_message(kept ? "; the link before it is kept: `load \\.before-bench' brings it back.\n" : ".\n");
        if (!bench_done) {
            bench_done = true;
            run_script("initialize-benchmarks.qvs");
        } else
            execute_command_text("GLinfo");
        break;
    }
    case PAGE_PCOMP:
        add_procomp_panel_objects();
        if (!pcomp_done) {
            pcomp_done = true;
            run_script("init_procomp.qvs");
        }
        print_message("See the file `ProComp_README.html' in the Quorvane resource directory for commands and "
                      "options.\n");
        break;
    case PAGE_EDIT:
        enter_edit_page();
        break;
    case PAGE_NEXALON:
        if (panel_upcalls.enter_nexalon_page)
            panel_upcalls.enter_nexalon_page(sub);
        // The tangle calculator's switches stand on the Nexalon page too.
        build_tangle_calculator_panel();
        break;
    case PAGE_MAP:
        build_map_panel();
        break;
    case PAGE_COMP:
        if (!comp_done) {
            comp_done = true;
            execute_command_text("tfunc .5 <ent-buttons.qvs");
        }
        build_computations_panel();
        break;
    case PAGE_4D:
        if (panel_upcalls.build_4d_page)
            panel_upcalls.build_4d_page();
        break;
    case PAGE_SKETCH:
        if (sub == 1) {
            build_sketch_panel();
            sketch_command();
        }
        break;
    case PAGE_TC:
        build_tangle_calculator_panel();
        tangle_calc_enter();
        break;
    case PAGE_LORENZ:
        if (!lorenz_done) {
            lorenz_done = true;
            build_lorenz_panel();
            run_script("initialize-Lorenz.qvs");
        }
        break;
    case PAGE_CAT:
        build_catalogue_panel();
        break;
    case PAGE_CONS:
        if (sub == 1) {
            build_constructions_panel();
            copy_file_to_stream(resource_subdir, "ConsPanelEntry.txt", stdout);
        }
        break;
    case PAGE_EXPORT:
        build_export_panel();
        break;
    default:
        // DISP, VIEW, bfacf and map do nothing; the other pages' builders
        // come with their tools.
        break;
    }
    int page = panel_mask_index(panel);
    if (page >= 0 && page < PANEL_PAGE_COUNT && tool_enter_hooks[page])
        tool_enter_hooks[page](panel, sub);
}

void leave_control_panel(uint32_t panel, uint32_t sub)
{
    if (sv::Debug)
        printf("Leaving cp #%u/%u.\n", panel, sub);
    if (panel == page_mask(PAGE_SKETCH) && sub == 1)
        finish_sketch();
    if (panel == page_mask(PAGE_TC) && sub == 1)
        tangle_calc_leave();
    if (panel == page_mask(PAGE_TC) && sub != 1)
        execute_command_text("string");
    if (panel == page_mask(PAGE_EDIT))
        leave_edit_panel();
    int page = panel_mask_index(panel);
    if (page >= 0 && page < PANEL_PAGE_COUNT && tool_leave_hooks[page])
        tool_leave_hooks[page](panel, sub);
}
