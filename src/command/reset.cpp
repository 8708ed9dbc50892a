// `reset`: calls, in one fixed order, the reset routine or default setter of
// almost every subsystem, gives every settings variable its default again
// (`panic` keeps its value) and, with `qvrc-on-reset` on, reads the start-up
// scripts once more.  The options stop early (keepview, sliders) or also
// empty the link (all, dclean) and clear the dirty flag (clean, dclean).
#include "command/reset.h"

#include <GL/glut.h>
#include <cstdlib>
#include <cstring>
#include <string>

#include "command/aliases.h"
#include "command/animation.h"
#include "command/command.h"
#include "command/conditions.h"
#include "command/resources.h"
#include "command/startup.h"
#include "command/timers.h"
#include "common/line_runner.h"
#include "construct/construct.h"
#include "construct/torus.h"
#include "edit/edit.h"
#include "edit/motions.h"
#include "export/export.h"
#include "extras/extras.h"
#include "model/drawing_state.h"
#include "model/files.h"
#include "model/link.h"
#include "model/load.h"
#include "panel/panel.h"
#include "physics/crossings.h"
#include "physics/data_file.h"
#include "physics/physics.h"
#include "render/accbuffer.h"
#include "render/breakup.h"
#include "render/camera.h"
#include "render/command_window.h"
#include "render/draw_knot.h"
#include "render/drawing_functions.h"
#include "render/function_language.h"
#include "render/gl_state.h"
#include "render/materials.h"
#include "render/primitives.h"
#include "render/render.h"
#include "render/rotors.h"
#include "render/stereo.h"
#include "render/textures.h"
#include "render/trackball.h"
#include "render/tube_frames.h"
#include "render/view_display.h"
#include "render/windows.h"
#include "tools/tools.h"

// Carries the reset out as a run of numbered steps, with this flag as the one piece of state it
// keeps for later calls. The option ends the run at step 2 or 4, or adds work at steps 7 and 19.
// Graphics work is split in two: step 11 resets the drawing modules, and step 18 rebuilds the
// projection, lights and background from the defaults that step 15 has given the settings. Values
// that must outlive step 15 are read before it. The start-up scripts come last, so that what they
// set is not undone.
uint8_t reset_keeps_view = 0;

// The subpanel of the tangle-calculator page, where `tg1offset` starts wider.
constexpr uint32_t TANGLE_CALCULATOR_PANEL = 16384;
// Stored in step 16, after reset_parameters, which would otherwise put the ordinary default over
// it.
constexpr double TANGLE_CALCULATOR_TG1OFFSET = 6.0;

// An empty option is ruled out first, so a plain `reset` matches no option word. The five words
// begin with different letters, so an abbreviation fits at most one of them.
static bool option_is(const std::string &option, const char *word)
{
    return !option.empty() && match_prefix(option.c_str(), word);
}

void reset_command(const char *option_word)
{
    // Command lines run below overwrite the one argument record.
    const std::string option = option_word ? option_word : "";

    // 1.
    dt_code_mode = 1;
    // This group is set even when keepview ends the run just below.
    lktwwr_mode = 0;
    linking_report_on = 0;
    // 2.
    if (option_is(option, "keepview")) {
        // Nothing else is reset in this call; the flag acts on later ones, where steps 11 and 18
        // skip the viewport, stereo, perspective and look-at calls.
        reset_keeps_view = 1;
        puts("not allowing change of view parameters in reset");
        return;
    }
    // 3.
    say_reset();
    celtic_reset();
    bad_input_lines = 0;
    view_transform_off = 0;
    fly_state.method = 1;
    frames_since_input = 0;
    // 4.
    if (option_is(option, "sliders")) {
        // Ends long before reset_parameters in step 15, so the panel is redrawn without that
        // return to the defaults.
        panel_refresh();
        redisplay_window(PANEL_SLOT);
        return;
    }
    // 5.
    free_tangle_holder_texts();
    free_tangle_circles();
    reset_line_settings();
    remove_temporary_aliases();
    swirl_axis = {0, 1, 0};
    specials_drawing = 0;
    rotation_angle_unit = 1.0;
    background_image_alpha = 0;
    alloc_crossing_arrays(0);
    midi_close();
    // 6.
    const int rerun_startup_scripts = sv::qvrc_on_reset;
    // The value read above is what step 21 acts on, since by then reset_parameters has given
    // `qvrc-on-reset` its default.
    function_keys_quiet = 0;
    celtic_designer_value = 0;
    execute_command_text("gloption reset");
    crossing_drawing_mode = 4;
    xing_projection = {1 << XING_Z, XING_Z};
    qmap_reset_options();
    // 7.
    if (option_is(option, "all") || option_is(option, "dclean")) {
        delete_all_components();
        replace_string(&temporary_location, nullptr);
        // Step 11 resets the blocks for every option that gets there, but only with graphics; this
        // call covers an emptied link without them.
        reset_blocks();
    }
    // 8.
    sv::silent = 1;
    // `silent` stays on for the command lines run below, until reset_parameters gives it its
    // default in step 15.
    reset_braid_style();
    reset_mangle_spheres();
    // 9.
    if (graphics_enabled)
        panel_command("on");
    // 10.
    rotate_home();
    knot_drawing_mode = 1;
    execute_command_text("cmode 0");
    per_component_radius = 0;
    per_component_resolution = 0;
    tangle_holder_current = 0;
    tangle_holder_count = 0;
    ldna_draw_state = 0;
    ldna_reset();
    until_reset();
    execute_command_text("rotsense reset");
    mesh_export_defaults();
    edit_pick_active = 0;
    record_averaging = 0;
    bead_masses_on = 0;
    symmetry_copies = 0;
    set_torus_functions(0);
    rational_fraction.p = 0;
    rational_fraction.q = 0;
    reset_utility_sphere();
    clip_plane_on = 0;
    if (rotors_present)
        reset_rotors();
    // 11.
    if (graphics_enabled) {
        // The GL and GLUT calls here need a window, so without graphics the whole step comes down
        // to choosing the drawing function `nothing`.
        video_reset();
        shaders_on = 0;
        reset_blink();
        dna_reset();
        set_tessellation_mode(0);
        if (oal_attached)
            oal_close();
        trackball_permissions_reset();
        execute_command_text("cursor 0");
        dla_reset();
        reset_bead_colours(1);
        txt_object_active = 0;
        field_reset();
        plot_reset();
        reset_surface();
        map_clear_pick();
        reset_accbuffer();
        ldna_draw_mode = 1;
        edit_mode_on = 0;
        display_set_limit(-1);
        reset_edit_hover();
        drag_bead = -1;
        cancel_timer_events(0, 1);
        procomp_reset();
        wavefront_reset();
        execute_command_text("dfunc reset");
        // In GLUT a null callback unregisters the handler, here for passive motion and further
        // down for idle time.
        glutPassiveMotionFunc(nullptr);
        glEnable(GL_LIGHTING);
        glutIdleFunc(nullptr);
        glDisable(GL_SCISSOR_TEST);
        utility_sphere_drag = 0;
        scenery_reset();
        reset_blocks();
        texture_alpha = 1.0;
        execute_command_text("vport map 1 0");
        if (!reset_keeps_view) {
            reset_viewport(window_slots[VIEW_SLOT].width, window_slots[VIEW_SLOT].height);
            stereo_setup(window_slots[VIEW_SLOT].width, window_slots[VIEW_SLOT].height);
        }
        set_drawing_function("normal");
        blendfunction_off();
        backface_command(0);
        zbuffer_command(1);
        execute_command_text("clrfun zf");
        execute_command_text("dbuffer");
        set_anaglyph_materials();
        execute_command_text("matrgb bead s 1 1 1");
        execute_command_text("matrgb knot e 0 0 0");
        execute_command_text("matrgb s e 0 0 0");
    } else
        set_drawing_function("nothing");
    // 12.
    scripts_enabled = 1;
    select_breakup_function(1);
    special_command(nullptr);
    reset_backdrop_colours();
    psoption_defaults();
    execute_command_text("idlefunc");
    reset_force_parameters();
    // 13.
    fourd_reset();
    // 14.
    threedoptions_defaults(anaglyph_on);
    reset_arrows();
    reset_strings();
    nonprop_set(1, 1, 1);
    init_sketch_settings();
    frame_reset();
    execute_command_text("colour init");
    head_limit_on = 0;
    set_shade_model(SHADE_SMOOTH);
    // 15.
    const int32_t panic = sv::panic;
    reset_parameters();
    sv::panic = panic;
    compute_tube_trig_tables();
    // 16.
    if (current_panel == TANGLE_CALCULATOR_PANEL && current_subpanel != 1)
        sv::tg1offset = TANGLE_CALCULATOR_TG1OFFSET;
    // 17.
    if (anaglyph_on || hardware_stereo_on || vjmode) {
        // startup_background is cleared too, so a reset after these modes are switched off also
        // gives 0 unless that variable has been set again.
        startup_background = 0;
        sv::background = 0;
    } else
        sv::background = startup_background;
    // The knot drawing reads `cfat` and `cthin` directly: it keeps no
    // working copies to refresh.
    // 18.
    if (graphics_enabled) {
        txt_reset();
        set_background_colour(sv::background);
        if (!reset_keeps_view) {
            // Must follow reset_parameters, whose defaults it reads: a v_dist of 10 passes 3 and
            // 30 as the second and third arguments.
            set_perspective(sv::fov, sv::v_dist - 7, sv::v_dist + 20, 1);
            set_default_lookat();
        }
        spread_component_hues();
        execute_command_text("light reset");
        glsl_reset();
        glEnable(GL_LIGHTING);
        set_texture_enabled(0);
        if (glIsEnabled(GL_FOG))
            glDisable(GL_FOG);
    }
    // 19.
    if (option_is(option, "clean") || option_is(option, "dclean")) {
        // The flag is cleared after this call, so it ends at 0 whatever the check finds.
        check_for_dirt();
        sv::dirty = 0;
    }
    // 20.
    relax_running = 0;
    // Near the end, so that the panel shows the values the earlier steps have set.
    panel_refresh();
    // 21.
    if (rerun_startup_scripts)
        run_startup_scripts();
}

int reset_action(CommandArgs &args)
{
    reset_command(args.nargs >= 1 ? args.words[1] : nullptr);
    return 1;
}
