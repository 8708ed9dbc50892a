// Connecting the floors: the tables through which the lower floors call
// the floors above them.
//
// The source is built in floors (README, "How the source is laid out"): a
// folder includes only its own floor and the floors below.  Where a lower
// floor needs a service of a higher one it calls through a table that it
// declares and this routine fills, once, before anything else runs.  This
// file is the one place that names both sides.
#include <GL/gl.h>

#include "command/command.h"
#include "command/startup.h"
#include "command/keyboard.h"
#include "command/timers.h"
#include "construct/construct.h"
#include "construct/upcalls.h"
#include "edit/edit.h"
#include "edit/motions.h"
#include "edit/upcalls.h"
#include "export/export.h"
#include "export/upcalls.h"
#include "export/postscript_upcalls.h"
#include "extras/extras.h"
#include "physics/collision.h"
#include "extras/upcalls.h"
#include "lattice/lattice.h"
#include "model/link.h"
#include "model/native_file.h"
#include "model/upcalls.h"
#include "panel/menu_help_upcalls.h"
#include "panel/panel.h"
#include "panel/upcalls.h"
#include "physics/collision.h"
#include "physics/data_file.h"
#include "physics/dt_codes.h"
#include "physics/energy.h"
#include "physics/forces.h"
#include "physics/masses.h"
#include "physics/upcalls.h"
#include "physics/collision.h"
#include "render/trackball.h"
#include "render/tube_frames.h"
#include "physics/physics.h"
#include "render/camera.h"
#include "render/colour_command.h"
#include "render/command_window.h"
#include "render/draw_knot.h"
#include "render/drawing_functions.h"
#include "render/materials.h"
#include "render/primitives.h"
#include "render/trackball.h"
#include "render/tube_frames.h"
#include "render/modes.h"
#include "render/primitives.h"
#include "render/render.h"
#include "render/upcalls.h"
#include "render/view_display.h"
#include "render/textures.h"
#include "render/draw_knot.h"
#include "panel/widgets.h"
#include "render/windows.h"
#include "render/modes.h"
#include "render/stereo.h"
#include "render/command_window.h"
#include "panel/text_upcalls.h"
#include "command/timers.h"
#include "tools/tools.h"
#include "tools/upcalls.h"
#include "command/resources.h"
#include "tools/celtic_upcalls.h"
#include "render/trackball.h"
#include "physics/collision.h"
#include "physics/relax.h"
#include "construct/torus.h"
#include <GL/freeglut.h>

// The plane position of crossing `id` of the current projection, for
// `align crossing` (editing reaches the crossings through its table).
static int crossing_position_for_edit(int id, double *x, double *y)
{
    // When the check fails the answer is 0 and *x and *y are left unwritten, so a caller must test
    // the return value before it uses the position.
    if (!check_knot_for_crossings())
        return 0;
    // The crossings are worked out afresh for this one query. Nothing is carried over from an
    // earlier call, so a crossing is looked up in the projection as it stands now.
    compute_crossings();
    int found = 0;
    // The first crossing with a matching id wins. An id that is not in the list runs the loop to
    // its end, which leaves found at 0 and the two outputs untouched.
    for (Crossing *c = crossing_list.head; c; c = c->next) {
        if (c->id == id) {
            *x = c->x;
            *y = c->y;
            // The loop is left with a break and not a return, so that the list is freed below on
            // success as well as on failure.
            found = 1;
            break;
        }
    }
    // The coordinates have been copied out by now. No Crossing pointer from the loop may be used
    // after this line.
    free_crossings();
    return found;
}

// The ground floor gets this count through a function and not as a number, so each request reads
// bead_count as it is then. A value stored at startup would go stale as soon as a link was loaded
// or edited. The component count below works the same way.
static int link_bead_count()
{
    return bead_count;
}

static int link_component_count()
{
    return component_count;
}

// Unlike the routines below, this one sets loose hooks and three small tables, each assigned whole
// from a brace list and not slot by slot.
static void connect_ground()
{
    line_executor = execute_command_line;
    confinement_edge_hook = kept_preferences_edge;
    // A brace list fills the table by position, so the order here must follow the order of the
    // members in the declaration.
    message_window = {command_window_available, command_window_print, fatal_complaint_hook};
    gui_clock = {glut_clock_available, glut_elapsed_milliseconds};
    // The first two entries are functions of the same type. Swapping them would still compile, and
    // beads would then be reported as components.
    value_sources = {link_bead_count, link_component_count, timer_write_elapsed};
}

// The slots are of two kinds. Functions are stored directly, while state such as current_panel or
// midi_on is stored as the address of the variable, so that the model sees its value at the time
// of use and not at startup. The section readers at the end are registered by calls and do not sit
// in the table.
static void connect_model()
{
    ModelUpcalls &m = model_upcalls;
    m.set_interaction_mode = set_interaction_mode;
    m.project_point = project_point;
    m.auto_colour_components = auto_colour_components;
    m.use_lattice_draw_style = use_lattice_draw_style;

    m.current_panel = &current_panel;
    m.current_subpanel = &current_subpanel;
    m.panel_set_page = panel_set_page;
    m.panel_set_history_buttons = panel_set_history_buttons;
    m.refresh_component_panel = refresh_component_panel;
    m.txt_delete_knot_texts = txt_delete_knot_texts;

    m.delete_bead = delete_bead;
    m.delete_bead_checked = delete_bead_checked;
    m.energy_function = &energy_function;
    m.data_recording = &data_recording;
    m.record_data_string = record_data_string;
    m.record_data_real = record_data_real;

    m.centre_link = centre_link;
    // The lambda fixes the first argument at TRANSLATE_TO. The model passes only the component
    // range and the target vector, and needs no knowledge of the other modes of
    // translate_components.
    m.translate_components_to = [](int first, int last, Vector v) { translate_components(TRANSLATE_TO, first, last, v); };
    m.translate_to_cubic_lattice = translate_to_cubic_lattice;
    m.reflect_command = reflect_command;
    m.fit_to_radius = fit_to_radius;

    m.graph_allocate_tables = graph_allocate_tables;
    m.write_graph_file = write_graph_file;
    m.save_graph_file = save_graph_file;
    m.update_tangle_holders = update_tangle_holders;

    m.worms_present = &worms_present;
    m.dnal_present = &dnal_present;
    m.dna_triad_count = &dna_triad_count;
    m.base_string_count = &base_string_count;
    m.celtic_grid_present = &celtic_grid_present;
    m.write_worm_sections = write_worm_sections;
    m.write_dnal_section = write_dnal_section;
    m.write_tria_section = write_tria_section;
    m.write_atgc_section = write_atgc_section;
    m.write_celt_section = write_celt_section;
    m.free_worms = free_worms;
    m.read_afm_file = read_afm_file;
    m.link_replaced = tsolver_link_replaced;

    m.read_cube_section = read_cube_section;
    m.write_cube_section = write_cube_section;
    m.read_cube_record = read_cube_record;
    m.get_news_letter = get_news_letter;

    m.twfix_command = twfix_command;

    m.write_blok_sections = write_blok_sections;
    m.reset_blocks = reset_blocks;
    m.midi_on = &midi_on;
    m.play_success_note = play_success_note;
    m.play_walker_restart = play_walker_restart;
    m.map_open = &map_open;
    m.map_update = map_update;

    // These readers are registered under a four-letter tag, while the matching writers are slots
    // of the table above. A further section of this kind needs both: a writer slot and a reader
    // registered here. The cube section differs, since its reader is a slot too.
    set_section_reader("WORM", read_worm_section);
    set_section_reader("BLOK", read_blok_section);
    set_section_reader("TRIA", read_tria_section);
    set_section_reader("ATGC", read_atgc_section);
    set_section_reader("DNAL", read_dnal_section);
    set_section_reader("CELT", read_celt_section);
}

// The mouse editing's calls into the view, the trackball, the relaxation,
// the constructions and the proximity map.
// The view window's size as its slot records it (also before GLUT is up).
static void view_slot_size(int *width, int *height)
{
    *width = window_slots[VIEW_SLOT].width;
    *height = window_slots[VIEW_SLOT].height;
}

// Fills the part of edit_upcalls that mouse editing uses. connect_physics_and_editing calls it
// halfway through and fills the rest of the same table itself, so a search for where a slot is set
// has to cover both routines.
static void connect_mouse_editing()
{
    EditUpcalls &e = edit_upcalls;
    e.project_point = project_point;
    // Editing works with Vector while unproject_point takes bare doubles. Passing the address of x
    // relies on y and z following it in memory without a gap, so the order and type of those
    // members must not change.
    e.unproject_point = [](Vector *out, const Vector *in) { unproject_point(&out->x, &in->x); };
    e.projection_cache_state = &projection_cache_state;
    e.update_projection_cache = update_projection_cache;
    e.view_window_size = view_slot_size;
    e.post_redisplay = post_redisplay;
    e.redisplay_window = redisplay_window;
    e.set_view_mouse = set_view_mouse;
    e.set_view_motion = set_view_motion;
    e.set_view_passive = set_view_passive_motion;
    e.trackball_mouse_callback = trackball_mouse_callback;
    e.trackball_motion_callback = trackball_motion_callback;
    e.trackball_constrain = trackball_constrain;
    // GLUT may not be asked for modifiers before it is initialised. Until then the answer is 0,
    // which reads as no Shift, Ctrl or Alt held.
    e.get_modifiers = [] { return glut_ready() ? glutGetModifiers() : 0; };
    // GLUT's cursor shapes are numbered from 0 upwards, which leaves negative numbers free for
    // another meaning: go back to the cursor that belongs to the current cursor mode. For example,
    // -1 restores the mode's cursor, while 0 asks GLUT for its shape 0.
    e.set_cursor = [](int shape) {
        if (shape < 0)
            set_cursor_mode(cursor_mode);
        else if (glut_ready())
            glutSetCursor(shape);
    };
    e.interaction_mode = &interaction_mode;
    e.set_interaction_mode = set_interaction_mode;
    e.relax_running = &relax_running;
    e.is_position_safe = is_position_safe;
    e.delete_bead = delete_bead;
    e.make_unknot = make_unknot;
    e.txt_awake = &txt_settings.autohide;
    e.txt_wake_motion = txt_autohide_motion;
    e.map_open = &map_open;
    e.map_update = map_update;
    // The pick is handed over as three pointers into the one map_pick object. Editing can follow
    // the flag and both indices without knowing the type of the object that holds them.
    e.map_picked = &map_pick.picked;
    e.map_pick_i = &map_pick.i;
    e.map_pick_j = &map_pick.j;
    e.map_mode = &map_mode;
    e.line_width = &line_width_setting;
}

// Fills the whole physics table, then goes on to the edit and lattice tables in mixed order.
// Nothing but storing happens here, so order matters only where a slot is written twice, and there
// the later write stands. is_position_safe is such a slot; both writes give it the same function.
static void connect_physics_and_editing()
{
    PhysicsUpcalls &p = physics_upcalls;
    p.display_view_window = display_view_window;
    p.redisplay_window = redisplay_window;
    p.make_window_current = make_window_current;
    p.post_redisplay = post_redisplay;
    p.set_interaction_mode = set_interaction_mode;
    p.check_for_dirt = check_for_dirt;
    // The address of the function variable is stored, not the function it holds now. If another
    // display function is put in later, physics reaches the new one through the same slot.
    p.display_function = &display_function;
    p.view_transform_off = &view_transform_off;
    p.fly_step = fly_step;
    p.rotors_present = &rotors_present;
    p.step_rotors = step_rotors;
    p.project_point = project_point;
    p.projection_cache_state = &projection_cache_state;
    p.update_projection_cache = update_projection_cache;

    p.draw_control_panel = draw_control_panel;
    p.crossing_labels_on = &txt_settings.crossing_labels;
    p.txt_enter_xing_group = txt_enter_xing_group;
    p.txt_label_crossing = txt_label_crossing;
    p.txt_show_lk_tw_wr = txt_show_lk_tw_wr;
    p.entangling_password = &entangling_password;

    p.update_plugin_step = update_plugin_step;
    p.scenery_dynamics = &scenery_dynamics;
    p.scenery_dynamics_step = scenery_dynamics_step;
    p.scenery_obstacles = &scenery_obstacles;
    p.scenery_contains_point = scenery_contains_point;
    p.oal_attached = &oal_attached;
    p.oal_update = oal_update;
    p.exhibit_step_hook = exhibit_step_hook;
    p.map_open = &map_open;
    p.map_compute = map_compute;
    p.check_user_interrupt = check_user_interrupt;
    p.utility_sphere = &utility_sphere;
    p.gravity_direction = &gravity_direction;
    p.special_mode = &special_mode;

    edit_upcalls.scenery_translate_movable = scenery_translate_movable;
    edit_upcalls.display_view_window = display_view_window;
    edit_upcalls.convert_knot_to_clk = convert_knot_to_clk;
    edit_upcalls.is_position_safe = is_position_safe;
    edit_upcalls.md_energy = md_energy;
    // Returns the old mode so that the caller can put it back: keep the result of swapping in 1,
    // do the work, then swap the kept value in again. The new value is narrowed to eight bits, so
    // only 0 to 255 survive; 256 would be stored as 0.
    edit_upcalls.swap_dt_code_mode = [](int on) {
        int was = dt_code_mode;
        dt_code_mode = static_cast<uint8_t>(on);
        return was;
    };
    edit_upcalls.draw_knot = draw_knot;
    edit_upcalls.set_drawing_function = set_drawing_function;
    edit_upcalls.save_restore_drawing_function = save_restore_drawing_function;
    edit_upcalls.head_limit_on = &head_limit_on;
    edit_upcalls.quad_points = quad_points;
    edit_upcalls.fit_knot_radius = fit_knot_radius;
    edit_upcalls.fit_knot_to_sphere = fit_knot_to_sphere;
    edit_upcalls.utility_sphere_centre = &utility_sphere.centre;
    edit_upcalls.utility_sphere_radius = &utility_sphere.radius;
    edit_upcalls.linking_writhe = linking_writhe;
    edit_upcalls.crossing_position = crossing_position_for_edit;
    edit_upcalls.get_min_distance = get_min_distance;
    edit_upcalls.get_total_length = get_total_length;
    edit_upcalls.get_thickness = get_thickness;
    edit_upcalls.relax_iterations = relax_iterations;
    edit_upcalls.get_principal_axes = get_principal_axes;
    lattice_upcalls.parse_on_off_int = parse_on_off_int;
    edit_upcalls.worms_present = &worms_present;
    edit_upcalls.find_worm_segment = find_worm_segment;
    // Hands out a pointer into the segment, so editing changes the angle in place. Index 0 gives
    // theta, 1 gives phi and every other index gives tau. The pointer is good only for as long as
    // the segment exists.
    edit_upcalls.worm_segment_angle = [](WormSegment *s, int index) {
        return index == 0 ? &s->theta : index == 1 ? &s->phi : &s->tau;
    };
    // Together with find_worm_segment and the angle slot, this lets editing walk and change the
    // segments without touching the members of WormSegment itself.
    edit_upcalls.next_worm_segment = [](WormSegment *s) { return s->next; };
    edit_upcalls.worm_embed_all = worm_embed_all;
    lattice_upcalls.scenery_rasterize_into_lattice = scenery_rasterize_into_lattice;
    lattice_upcalls.scenery_add_eobj_at = scenery_add_eobj_at;
    lattice_upcalls.scenery_delete_group = scenery_delete_group;
    lattice_upcalls.scenery_movable = &scenery_movable;
    lattice_upcalls.scenery_group_number = &scenery_group_number;
    lattice_upcalls.midi_play_note = midi_play_note;
    connect_mouse_editing();
    edit_upcalls.is_move_self_avoiding = is_move_self_avoiding;
    edit_upcalls.parsave_command = parsave_command;
    edit_upcalls.special_mode = &special_mode;
    edit_upcalls.select_colour = &threed.cols;
    // Gives 0 while side-by-side stereo is off, so a caller can use the result both as a test and
    // as a width. With a viewport of 0, 0, 800, 600 and stereo on, the answer is element 2, which
    // is 800.
    edit_upcalls.side_by_side_width = [] {
        if (!sstereo_on)
            return 0;
        // The cache is refreshed before it is read. Otherwise the width could be the one from
        // before the window was last resized.
        update_projection_cache();
        return projection_cache.viewport[2];
    };
    edit_upcalls.panel_refresh = panel_refresh;
    edit_upcalls.txt_handle_click = txt_handle_click;
    edit_upcalls.txt_subwindow_motion = txt_subwindow_motion;
    edit_upcalls.txt_set_hover_text = txt_set_hover_text;
    edit_upcalls.gl_ready = [] { return glut_ready(); };
    edit_upcalls.text_width = text_width_current_font;
    edit_upcalls.draw_label_text = draw_label_text;
    edit_upcalls.draw_wire_cylinder = draw_wire_cylinder;
    edit_upcalls.draw_smooth_tube_bead = draw_smooth_tube_bead;
    // These two slots point at the same centre and radius as utility_sphere_centre and
    // utility_sphere_radius above. If the sphere's storage ever moves, both pairs have to follow.
    edit_upcalls.sphere_centre = &utility_sphere.centre;
    edit_upcalls.sphere_radius = &utility_sphere.radius;
    edit_upcalls.mark_projection_stale = mark_projection_stale;
}

// The normal emitter of the drawing functions in use at the moment of the
// call (drawing modes swap the table's slots).
static void emit_current_normal(const double *n)
{
    drawing_functions.emit_normal(n);
}

// Colour textures are read as grey while red/blue anaglyph stereo is on
// (the option to keep their colours does not exist yet).
static int anaglyph_grey_textures()
{
    return anaglyph_on;
}

// The exports' view of the drawing code (export/upcalls.h).
static Vector *export_quad_points() { return quad_points; }
// These one-line getters read the drawing state when they are called. Values such as
// drawn_component and drawn_bead change while a knot is being drawn, so a copy taken at startup
// would be of no use to an export.
static Vector *export_quad_normals() { return quad_normals; }
static void export_run_texture_function() { texture_function(); }
static const char *export_drawing_mode_name() { return drawing_mode_name; }
static int export_broken_surface_mode() { return broken_surface_mode; }
static void export_set_drawn_components(int from, int to)
{
    // The range is shared drawing state and stays in force after the call. The old bounds are not
    // returned, so a caller that narrows the range must arrange for itself to widen it again.
    first_drawn_component = from;
    last_drawn_component = to;
}
static int export_drawn_component() { return drawn_component; }
static int export_drawn_bead() { return drawn_bead; }
static double export_tube_radius() { return tube_radius; }
static double export_tube_hue_range() { return tube_hue_range; }
// The drawing code's slots are called with no test for null, as emit_current_normal shows. A slot
// that should do nothing must therefore hold a real function, and these two empty ones serve for
// that.
static void export_no_point(const double *) {}
static void export_no_slot() {}

// Silences the output of quads or turns it back on. Turning it on takes the entries of the default
// table, not whatever the slots held before, so an emitter put in by a drawing mode is replaced.
// end_quads is also the slot that export_install_quad_writer uses; a call here while a writer is
// installed overwrites the writer.
static void export_set_quad_slots_drawn(bool drawn)
{
    DrawingFunctions &f = drawing_functions;
    f.end_quads = drawn ? default_drawing_functions.end_quads : export_no_slot;
    f.emit_normal = drawn ? default_drawing_functions.emit_normal : export_no_point;
    f.emit_vertex = drawn ? default_drawing_functions.emit_vertex : export_no_point;
}

// A capture writer in end_quads, with the four slots it changes kept and
// put back when the writer is null.
static void export_install_quad_writer(ExportPlainSlot writer)
{
    // The saved table and the flag live from call to call, which makes this a single level of
    // saving. Two exports cannot nest their writers and each get its own state back.
    static DrawingFunctions kept;
    static bool installed = false;
    DrawingFunctions &f = drawing_functions;
    if (writer) {
        // The slots are saved only on the first installation. With writer A, then writer B, then
        // null, kept still holds the slots from before A. Saving again at B would keep A and the
        // empty functions, and the null call would bring those back.
        if (!installed)
            kept = f;
        installed = true;
        f.begin_quads = export_no_slot;
        // Normals and vertices are swallowed while a writer is in place, so that nothing is drawn.
        // The writer takes no arguments and is called once the quad is complete, so it must fetch
        // the corners elsewhere, for instance through the quad_points slot.
        f.emit_normal = export_no_point;
        f.emit_vertex = export_no_point;
        f.end_quads = writer;
    } else if (installed) {
        // Only the four changed slots are put back, not the whole saved table. A change made to
        // another slot in the meantime is thus kept. A null writer with nothing installed reaches
        // neither branch and changes nothing.
        f.begin_quads = kept.begin_quads;
        f.emit_normal = kept.emit_normal;
        f.emit_vertex = kept.emit_vertex;
        f.end_quads = kept.end_quads;
        installed = false;
    }
}

// For the exports the knot's material is MATERIAL_CYLINDER, here and in the emission setter below.
// The panel's set_knot_colour changes MATERIAL_SMOOTH, so the two do not affect the same material.
static void export_set_knot_material_hsv(double h, double s, double v)
{
    set_material_hsv(MATERIAL_CYLINDER, MATERIAL_PART_DIFFUSE_AND_AMBIENT, h, s, v);
}

static void export_set_knot_material_emission(double r, double g, double b)
{
    material_set_colour(MATERIAL_CYLINDER, MATERIAL_PART_EMISSION, r, g, b);
}

static void export_use_brush_material() { use_material(MATERIAL_BRUSH); }
static int export_colour_function(double *r, double *g, double *b, double h, double s, double v)
{
    return colour_function(r, g, b, h, s, v);
}

static int export_anaglyph_on() { return anaglyph_on; }

// Fills the drawing half of export_upcalls. The other half, with the window, projection and plain
// polygon slots, is set in connect_render just before it calls this routine.
static void connect_exports()
{
    ExportUpcalls &e = export_upcalls;
    e.anaglyph_on = export_anaglyph_on;
    e.quad_points = export_quad_points;
    e.quad_normals = export_quad_normals;
    e.run_texture_function = export_run_texture_function;
    e.set_drawing_function = set_drawing_function;
    e.save_restore_drawing_function = save_restore_drawing_function;
    e.drawing_mode_name = export_drawing_mode_name;
    e.broken_surface_mode = export_broken_surface_mode;
    e.display_view_window = display_view_window;
    e.display_view_as_shown = display_view_as_shown;
    e.draw_knot = draw_knot;
    e.update_tube_tables = update_tube_tables;
    e.set_drawn_components = export_set_drawn_components;
    e.drawn_component = export_drawn_component;
    e.drawn_bead = export_drawn_bead;
    e.tube_radius = export_tube_radius;
    e.tube_hue_range = export_tube_hue_range;
    e.texture_begin_quad = texture_begin_quad;
    e.set_quad_slots_drawn = export_set_quad_slots_drawn;
    e.install_quad_writer = export_install_quad_writer;
    e.draw_cylinder = draw_cylinder;
    e.draw_mitred_cylinder = draw_mitred_cylinder;
    e.draw_vector_arrow = draw_vector_arrow;
    e.colour_function = export_colour_function;
    e.set_knot_material_hsv = export_set_knot_material_hsv;
    e.set_knot_material_emission = export_set_knot_material_emission;
    e.use_brush_material = export_use_brush_material;
    e.program_version = QUORVANE_VERSION;
    e.program_build = QUORVANE_BUILD;
}

// Declared ahead because connect_render calls it, while the definition comes after.
static void connect_extras();

// Fills the render table and then parts of two others, export_upcalls and extras_upcalls, before
// it calls connect_exports and connect_extras to complete them. Whoever adds a slot to either
// table should look in both places, so that it is set once.
static void connect_render()
{
    RenderUpcalls &r = render_upcalls;
    r.keyboard_callback = keyboard_callback;
    r.special_key_callback = special_key_callback;
    r.view_key_down_callback = view_key_down_callback;
    r.view_key_up_callback = view_key_up_callback;
    r.enter_fullscreen = enter_fullscreen;
    r.exit_program = exit_program;

    export_upcalls.emit_plain_quad = emit_plain_quad;
    export_upcalls.begin_plain_polygon = begin_plain_polygon;
    export_upcalls.begin_deformed_polygon = begin_deformed_polygon;
    // This takes the default table's function by value at this moment, so
    // default_drawing_functions must already have its entry when the connecting is done. The slot
    // stays on the default even while a capture writer sits in the end_quads of the live table.
    export_upcalls.end_quads = default_drawing_functions.end_quads;
    export_upcalls.anaglyph_grey_textures = anaglyph_grey_textures;
    export_upcalls.make_window_current = make_window_current;
    export_upcalls.window_size = current_window_size;
    export_upcalls.project_point = project_point;
    export_upcalls.unproject_point = unproject_point;
    export_upcalls.mark_projection_stale = mark_projection_stale;
    export_upcalls.redisplay_window = redisplay_window;
    export_upcalls.tile_projection = view_tile_projection;
    export_upcalls.draw_tile_scene = draw_tile_scene;
    export_upcalls.read_script_file = read_script_file;
    connect_exports();
    extras_upcalls.emit_normal = emit_current_normal;
    extras_upcalls.draw_rotors = draw_rotors;
    extras_upcalls.view_window_width = [] { return window_slots[0].width; };
    extras_upcalls.redisplay_view = redisplay_view;
    extras_upcalls.screen_width = [] { return screen_width(0); };
    extras_upcalls.screen_height = [] { return screen_height(0); };
    extras_upcalls.place_later_window = place_later_window;
    connect_extras();
}

// The display specials' and entity objects' calls into the drawing code,
// the panel, the image readers and the lattice engine.
static void connect_extras()
{
    ExtrasUpcalls &x = extras_upcalls;
    // The lambdas look the emitter up in the live table on every call. Drawing modes and exports
    // swap those entries, so storing drawing_functions.emit_vertex itself would tie the extras to
    // whatever was there at startup.
    x.emit_vertex = [](const double *p) { drawing_functions.emit_vertex(p); };
    x.begin_line_strip = [] { drawing_functions.begin_line_strip(); };
    x.end_line_strip = [] { drawing_functions.end_line_strip(); };
    x.view_window_make_current = view_window_make_current;
    x.use_material = use_material;
    x.set_packed_colour = set_packed_colour;
    x.colour_function = [](double *r, double *g, double *b, double h, double s, double v) {
        return colour_function(r, g, b, h, s, v);
    };
    x.sinusoidal_colour = sinusoidal_colour;
    x.anaglyph_on = [] { return anaglyph_on; };
    x.point_colour = &point_colour;
    x.open_tube_hue_range = &open_tube_hue_range;
    x.draw_label_text = draw_label_text;
    x.draw_text_8x13 = draw_text_8x13;
    x.draw_formatted_text = draw_formatted_text;
    x.unproject_point_camera = unproject_point_camera;
    // The cache is refreshed first, then the four numbers are copied in OpenGL's order: x, y,
    // width, height. The caller owns the array, which must have room for four, and later changes
    // of the viewport do not reach it.
    x.projection_viewport = [](int *viewport) {
        update_projection_cache();
        for (int k = 0; k < 4; ++k)
            viewport[k] = projection_cache.viewport[k];
    };
    x.draw_vector_arrow = draw_vector_arrow;
    x.draw_cylinder = draw_cylinder;
    x.draw_centre_of_mass = draw_centre_of_mass;
    x.set_sphere_detail = set_sphere_detail;
    x.set_max_nseg = set_max_nseg;
    x.set_max_ncur = set_max_ncur;
    x.make_texture = make_texture;
    x.load_pam = load_pam;
    x.tile_line_width_factor = &image_tile_scale;
    x.bfacf_draw_lattice_sites = bfacf_draw_lattice_sites;
    x.draw_spin_plane = position_spin_plane;
    x.draw_worm_frames = draw_worm_frames;
    x.panel_draw_widgets = panel_draw_widgets;
    // Gives the extent of the panel's own coordinates, max_x and max_y, and not the window's width
    // and height. store_panel_slot records both pairs side by side.
    x.panel_extent = [](double *max_x, double *max_y) {
        *max_x = window_slots[PANEL_SLOT].max_x;
        *max_y = window_slots[PANEL_SLOT].max_y;
    };
    x.exit_program = [] { exit_program(); };
    // Draws at once by calling the display function directly, without waiting for GLUT to deliver
    // a redisplay. With graphics off or no display function set it does nothing.
    x.draw_view_frame = [] {
        if (graphics_enabled && display_function)
            display_function();
    };
    x.redraw_view_if_dirty = [] {
        // This comes before the flags are tested, so that a flag it raises leads to a redraw in
        // this same call and not in the next one.
        check_for_dirt();
        if (graphics_enabled && (sv::dirty || sv::locdirty)) {
            // GLUT posts a redisplay to the current window, so the view has to be current before
            // the request is made.
            view_window_make_current();
            post_redisplay();
        }
        // This stands outside the test on purpose of the slot's contract: the panel is refreshed
        // even when the view is up to date or graphics are off.
        panel_refresh();
    };
    x.icosphere_print = icosphere_print;
    // Axis 0, 1 or 2 picks the knot's x, y or z axis, and any other number is ignored. rotate_turn
    // counts in steps of rotation_angle_unit, hence the division: if the unit were 0.5, a turn of
    // 10 degrees would be passed on as 20.
    x.turn_view = [](int axis, double degrees) {
        static const TurnAxis axes[3] = {TURN_KNOT_X, TURN_KNOT_Y, TURN_KNOT_Z};
        if (axis >= 0 && axis < 3)
            rotate_turn(axes[axis], degrees / rotation_angle_unit);
    };
    // GLUT attaches a passive motion callback to the current window, so the view must be selected
    // first. If that fails nothing is attached, since the callback would land on some other
    // window. A null callback switches passive motion off.
    x.set_view_passive_motion = [](void (*callback)(int, int)) {
        if (set_slot_window_current(VIEW_SLOT))
            glutPassiveMotionFunc(callback);
    };
    x.unproject_point = [](double *out, const double *in) { unproject_point(out, in); };
    x.view_window_size = [](int *width, int *height) {
        *width = window_slots[VIEW_SLOT].width;
        *height = window_slots[VIEW_SLOT].height;
    };
    x.set_tessellation_mode = set_tessellation_mode;
    x.set_idle_function = set_idle_function;
    // Lighting is a state of the OpenGL context, and each GLUT window has its own. The command
    // window must therefore be current before lighting is turned off and the redraw is posted.
    x.command_window_unlit_redraw = [] {
        if (!set_slot_window_current(COMMAND_SLOT))
            return;
        glDisable(GL_LIGHTING);
        glutPostRedisplay();
        // Makes the view current again, so that OpenGL calls made by the caller afterwards do not
        // go to the command window.
        view_window_make_current();
    };
    x.load_pam_image = load_pam_image;
    x.read_mrc_file = read_mrc_file;
    x.read_pnm_header = read_pnm_header;
    x.write_png_rgb = [](unsigned char *pixels, int width, const char *name) {
        RgbImage image{pixels, width};
        return write_png_image(&image, name);
    };
    x.convert_knot_to_clk = convert_knot_to_clk;
    x.started_from_command_line = [] { return started_from_command_line; };
    // With no initial_folder set a string literal is returned, so the caller gets a valid pointer
    // in either case and needs no test for null.
    x.start_folder = []() -> const char * { return initial_folder ? initial_folder : ""; };
    // Here n says how many arguments the command was given. Exactly 1 sets the interrupt to the
    // command; every other count, 0 and 2 alike, clears it.
    x.set_exhibit_interrupt = [](const char *command, int n) {
        if (n == 1)
            set_exhibit_interrupt(command);
        else
            clear_exhibit_interrupt();
    };
    x.set_exhibit_restart = [](const char *command, int n, double delay1, double delay2) {
        if (n < 1)
            return;
        // Delays that were not given are taken from the stored ones. With n at 1 both stored
        // delays are used, with 2 delay1 is new and the second is the stored one, and with 3 both
        // are new. An n below 1 has already returned and changed nothing.
        set_exhibit_restart(command, n >= 2 ? delay1 : exhibit_restart_delays[0],
                            n >= 3 ? delay2 : exhibit_restart_delays[1]);
    };
    x.read_script_file = read_script_file;
    // The widget is returned as a plain void pointer, so the extras can keep it without knowing
    // the panel's types. They hand it back through panel_slider_point below. The two null
    // arguments stand for the integer value and the callback, which these sliders do not use.
    x.panel_slider = [](int flags, double *value, const char *label, uint32_t mask, double px, double py, double h,
                        double w, double min, double max) -> void * {
        return panel_slider(flags, value, nullptr, label, nullptr, mask, px, py, h, w, min, max);
    };
    // Turns an existing slider to another variable. The pointer is stored and not the number, so
    // the variable must live as long as the slider refers to it. A null widget is ignored.
    x.panel_slider_point = [](void *widget, double *value, const char *label) {
        if (!widget)
            return;
        PanelSlider *slider = widget_slider(static_cast<PanelWidget *>(widget));
        slider->value = value;
        // The label is copied into the slider and cut to the room there, so the caller's string
        // may be reused after the call.
        snprintf(slider->label, sizeof slider->label, "%s", label);
    };
    // The argument for the callback is fixed at 0 here, because the slot has no parameter for it.
    // Buttons that share a callback cannot be told apart by that number.
    x.panel_button = [](int32_t *state, void (*callback)(uint32_t), const char *label, const char *alt_label,
                        uint32_t colour, uint32_t alt_colour, uint32_t mask, double px, double py, double w,
                        double h) {
        panel_button(state, callback, 0, label, alt_label, colour, alt_colour, mask, px, py, w, h);
    };
    x.panel_refresh = panel_refresh;
    x.nonprop_scale = nonprop_scale;
    x.text_width_current_font = text_width_current_font;
    // project_point has a form for Vector and one for bare doubles. The cast names the second,
    // which is what this slot takes.
    x.project_point = static_cast<void (*)(double *, const double *)>(project_point);
    x.txt_unproject_position = txt_unproject_position;
    x.post_redisplay = post_redisplay;
    x.parsave = parsave_command;
    x.draw_knot = draw_knot;
    x.icosphere_walk_timed = icosphere_walk_timed;
    x.dna_fit_bezier_arc = dna_fit_bezier_arc;
    x.make_noise_texture_3d = make_noise_texture_3d;
    x.silhouette_on = &silhouette_on;
    x.parse_on_off_int = parse_on_off_int;
    x.load_ppm_rgb = load_ppm_rgb;
    x.load_ppm_transparent = load_ppm_transparent;
    x.load_pix_transparent = load_pix_transparent;
    x.grab_frame_buffer = grab_frame_buffer;
    x.make_rgb_texture = make_rgb_texture;
    x.trackball_mouse = trackball_mouse_callback;
    x.trackball_motion = trackball_motion_callback;
    x.trackball_matrix_begin = trackball_matrix_begin;
    x.trackball_matrix_drag = trackball_matrix_drag;
    x.view_window_height = [] { return window_slots[VIEW_SLOT].height; };
    x.mouse_modifiers = [] { return trackball_get_modifiers(); };
    x.panel_label = [](const char *text, uint32_t panel_mask, uint32_t subpanel_mask, double x0, double y0, double w,
                       double h) { panel_label_sub(text, panel_mask, subpanel_mask, x0, y0, w, h); };
    x.panel_radio = [](int mode, uint32_t *selection, const char *labels, void (*callback)(uint32_t, uint32_t *),
                       uint32_t panel_mask, uint32_t subpanel_mask, double x0, double y0, double w, double h) {
        panel_radio_sub(mode, selection, labels, callback, panel_mask, subpanel_mask, x0, y0, w, h);
    };
    x.panel_slider_sub = [](int flags, double *value, int32_t *int_value, const char *label, void (*callback)(),
                        uint32_t panel_mask, uint32_t subpanel_mask, double x0, double y0, double h, double w,
                        double min, double max) {
        panel_slider_sub(flags, value, int_value, label, callback, panel_mask, subpanel_mask, x0, y0, h, w, min, max);
    };
    x.build_map_panel = build_map_panel;
    x.command_window_key = keyboard_callback;
}

// The text objects' calls into the drawing code and the timer clock.
static void connect_text_objects()
{
    TxtUpcalls &t = txt_upcalls;
    t.project_point = project_point;
    t.unproject_point = unproject_point;
    t.update_projection_cache = update_projection_cache;
    t.view_window_size = view_slot_size;
    // Text measuring and drawing both name their font here, unlike the edit and extras slots,
    // which are bound to text_width_current_font and so depend on the font selected at the time.
    t.text_width = text_width;
    t.draw_text_in_font = draw_text_in_font;
    t.set_cursor_mode = set_cursor_mode;
    t.redisplay_window = redisplay_window;
    t.redisplay_view = redisplay_view;
    t.set_view_passive_motion = set_view_passive_motion;
    t.set_live_code_text = set_live_code_text;
    t.set_live_xing_text = set_live_code_extra;
    t.anaglyph_on = [] { return anaglyph_on; };
    t.timer_start = [] { return timer_base; };
    t.panel_extent = [](double *width, double *height) {
        *width = window_slots[PANEL_SLOT].max_x;
        *height = window_slots[PANEL_SLOT].max_y;
    };
    t.sstereo_on = [] { return (int)sstereo_on; };
}

// One zoo cell drawn at once into the current viewport: the link in the
// view's translation and the zoo's uniform scale, then the readouts.
static void draw_zoo_cell()
{
    // The push and pop confine the move and the scale to the knot. The readouts that follow are
    // drawn with the matrix the caller had set up.
    glPushMatrix();
    // OpenGL applies the call made last to the points first, so the knot is scaled and then moved,
    // and the translation itself is not scaled. With trx at 3 and scale at 0.5, a point at x = 2
    // lands at 0.5 * 2 + 3 = 4.
    glTranslated(sv::trx, sv::try_, sv::trz);
    glScaled(sv::scale, sv::scale, sv::scale);
    draw_knot();
    glPopMatrix();
    // With lighting on, the readouts would be shaded by the current material and not shown in
    // their plain colour.
    glDisable(GL_LIGHTING);
    draw_monitor_readouts();
    // Lighting is left on, whatever it was on entry. A caller that draws unlit has to turn it off
    // again after each cell.
    glEnable(GL_LIGHTING);
}

// Fills the construction table and also the first part of tools_upcalls: paths, modes, idle
// function, view and trackball. connect_tools adds the drawing and panel slots later.
// redisplay_view is set in both, to the same function.
static void connect_constructions()
{
    ConstructUpcalls &c = construct_upcalls;
    c.set_interaction_mode = set_interaction_mode;
    c.interaction_mode = &interaction_mode;
    c.redisplay_view = redisplay_view;
    c.parsave_command = parsave_command;
    c.use_material = use_material;
    c.draw_cylinder = draw_cylinder;
    c.draw_sphere = draw_sphere;
    c.draw_formatted_text = draw_formatted_text;
    c.display_view_window = display_view_window;
    c.begin_window_projection = mark_projection_stale;
    // The slot takes the input first and the result second, the reverse of project_point. The
    // lambda swaps them; as the parameters differ only in const, it is easy to mix them up in an
    // edit.
    c.project_to_window = [](const Vector *in, Vector *out) { project_point(out, in); };
    // Element 3 of the viewport is its height. The cache is read as it stands, without a refresh,
    // so the answer is the height at the last update of the projection.
    c.view_height = [] { return projection_cache.viewport[3]; };
    // With trackball_get_modifiers null the answer is 0, the same as when no modifier key is held.
    c.mouse_modifiers = [] { return trackball_get_modifiers ? trackball_get_modifiers() : 0; };
    c.is_move_self_avoiding = is_move_self_avoiding;
    c.switch_bead_masses = switch_bead_masses;
    // Centre and radius are copied out. A construction that changes its copies does not move the
    // sphere, whereas the edit table holds pointers to the sphere itself.
    c.utility_sphere = [](Vector *centre, double *radius) {
        *centre = utility_sphere.centre;
        *radius = utility_sphere.radius;
    };
    c.draw_vector_arrow = draw_vector_arrow;
    c.spring_force_between_beads = spring_force_between_beads;
    c.coulomb_force_between_beads = coulomb_force_between_beads;
    c.rest_length_force_between_beads = rest_length_force_between_beads;
    c.time_step = &time_step;
    c.panel_label = [](const char *text, unsigned mask, double x, double y, double w, double h) {
        panel_label(text, mask, x, y, w, h);
    };
    // These buttons only trigger an action. They have no state to show and no alternate label, so
    // both state colours are the same default.
    c.panel_button = [](void (*callback)(uint32_t), int argument, const char *label, unsigned mask, double x, double y,
                        double w, double h) {
        panel_button_sub(nullptr, callback, argument, label, nullptr, panel_default_button_colour,
                         panel_default_button_colour, mask, 1, x, y, w, h);
    };
    // panel_slider can drive a double or an integer. Here the double is null and the integer is
    // given, the reverse of the slider slot of the extras.
    c.panel_int_slider = [](int flags, int *value, const char *label, void (*callback)(), unsigned mask, double x,
                            double y, double h, double w, double minimum, double maximum) {
        panel_slider(flags, nullptr, value, label, callback, mask, x, y, h, w, minimum, maximum);
    };
    c.panel_refresh = panel_refresh;
    c.main_panel_callback = [](int id) { main_panel_callback((uint32_t)id); };
    c.view_window_make_current = view_window_make_current;
    c.rotate_home = rotate_home;
    c.draw_zoo_cell = draw_zoo_cell;
    c.special_mode = &special_mode;
    c.set_caption_line = set_caption_line;
    c.tsolver_zoo_entry = tsolver_zoo_entry;
    c.tsolver_zoo_target = &tsolver_zoo_target;
    ToolsUpcalls &t = tools_upcalls;
    t.escape_path = escape_path;
    t.preferences_folder_escaped = &preferences_folder_escaped;
    t.set_interaction_mode = set_interaction_mode;
    t.interaction_mode = &interaction_mode;
    t.redisplay_view = redisplay_view;
    t.redisplay_panel = [] { redisplay_window(PANEL_SLOT); };
    t.set_idle_function = set_idle_function;
    t.text_width_8x13 = text_width_8x13;
    t.project_point = [](Vector *out, const Vector *in) { project_point(out, in); };
    t.mark_projection_from_gl = [] { projection_cache_state = 2; };
    // These point into the view's window slot, so the tools see a new size as soon as a resize is
    // recorded there, with no call in between.
    t.view_width = &window_slots[VIEW_SLOT].width;
    t.view_height = &window_slots[VIEW_SLOT].height;
    t.draw_knot = draw_knot;
    t.trackball_drag_kind = &trackball_drag_kind;
    t.trackball_mouse_basic = trackball_mouse_basic;
    t.trackball_motion_callback = trackball_motion_callback;
    // glutSetCursor acts on the current window, so the cursor is changed only once the view has
    // been selected. The view is still current afterwards.
    t.set_view_cursor = [](int cursor) {
        if (glut_ready() && set_slot_window_current(VIEW_SLOT))
            glutSetCursor(cursor);
    };
    t.set_cursor_mode = set_cursor_mode;
    t.show_command_prompt = show_command_prompt;
}

// The panel makes its window itself and reports it here, so that the shared slot table knows it
// like the other windows. Redisplay by slot, open_window_id and the panel_extent slots all rely on
// what is written here.
static void store_panel_slot(int id, int x, int y, int width, int height, double max_x, double max_y)
{
    WindowSlot &s = window_slots[PANEL_SLOT];
    s.id = id;
    s.x = x, s.y = y, s.width = width, s.height = height;
    // open_window_id needs this flag as well as a valid id. Without it the panel would count as
    // closed.
    s.open = 1;
    // The panel's coordinates start at 0, so only the upper limits come from the caller.
    s.min_x = 0, s.min_y = 0, s.max_x = max_x, s.max_y = max_y;
    snprintf(s.name, sizeof s.name, "cpanel");
}

static void connect_panel()
{
    PanelUpcalls &p = panel_upcalls;
    p.redisplay_window = redisplay_window;
    p.enter_nexalon_page = enter_nexalon_page;
    p.build_4d_page = build_4d_panel;
    p.fourd_panel_button = fourd_panel_button;
    p.redisplay_view = redisplay_view;
    p.view_window_make_current = view_window_make_current;
    p.store_panel_slot = store_panel_slot;
    p.screen_extent = [](int *x, int *y) {
        *x = logical_screen_size.width_less_1;
        *y = logical_screen_size.height_less_1;
    };
    p.root_subwindow_rect = root_subwindow_rect;
    p.root_window_id = [] { return window_slots[ROOT_SLOT].id; };
    p.view_window_x = [] { return window_slots[VIEW_SLOT].x; };
    p.view_side_above_command_window = view_side_above_command_window;
    p.check_for_dirt = check_for_dirt;
    p.stroke_font_selected = &stroke_font_selected;
    p.select_drawing_mode = set_user_drawing_function;
    p.remembered_radii = last_drawn_radii;
    // While anaglyph stereo is on the request is dropped, not kept for later. A colour chosen then
    // does not appear when stereo is turned off.
    p.set_knot_colour = [](double r, double g, double b) {
        if (!anaglyph_on)
            material_set_colour(MATERIAL_SMOOTH, MATERIAL_PART_DIFFUSE_AND_AMBIENT, r, g, b);
    };
    p.make_camera_panel = make_camera_panel;
    p.texture_transform = texture_transform;
    p.texture_transform_changed = texture_transform_changed;
    p.keyboard_callback = keyboard_callback;
    p.special_key_callback = special_key_callback;
    p.exit_program = exit_program;
    p.main_loop_started = &main_loop_started;
}

// The GLUT id of a slot's window, 0 when it is not open.
static int open_window_id(int slot)
{
    const WindowSlot &w = window_slots[slot];
    // Both tests must pass, as a slot may be marked open without a window id. GLUT numbers its
    // windows from 1, so 0 cannot be mistaken for a real one.
    return w.open && w.id != NO_WINDOW_ID ? w.id : 0;
}

static bool menus_glut_ready()
{
    return glut_ready();
}

static void connect_menus_and_help()
{
    MenuHelpUpcalls &p = menu_help_upcalls;
    p.glut_ready = menus_glut_ready;
    p.window_id = open_window_id;
    p.view_window_make_current = view_window_make_current;
    p.redisplay_view = redisplay_view;
    p.screen_width = screen_width;
    p.screen_height = screen_height;
    p.save_window_layout = save_window_layout;
    p.special_key_callback = special_key_callback;
    p.read_script_file = read_script_file;
    p.exit_program = exit_program;
}

// The PostScript export's view of the drawing pass.
static void connect_postscript()
{
    // Here the export gets addresses where export_upcalls has getter functions. Both ways show the
    // live state: quad_points and quad_normals stay at the same place while their contents change
    // during the drawing pass.
    PostscriptUpcalls &p = postscript_upcalls;
    p.quad_points = quad_points;
    p.quad_normals = quad_normals;
    p.drawn_component = &drawn_component;
    p.broken_surface_mode = &broken_surface_mode;
    p.texture_function = &texture_function;
    p.set_drawing_function = set_drawing_function;
    p.save_restore_drawing_function = save_restore_drawing_function;
    p.display_view_window = display_view_window;
    p.colour_function = [](double *r, double *g, double *b, double hue, double saturation, double value) {
        return colour_function(r, g, b, hue, saturation, value);
    };
    p.version_number = QUORVANE_VERSION;
    p.build_number = QUORVANE_BUILD;
    p.draw_spun_surface = write_spun_surface_ps_old;
    p.spin_plane = spin_plane_for_postscript;
}

// The 4-D tool's calls of the drawing code and the control panel.
static void connect_tools()
{
    ToolsUpcalls &t = tools_upcalls;
    // As for the extras, the emitters are looked up in the live table at each call, so 4-D drawing
    // follows the current drawing mode and can be captured by an export.
    t.emit_normal = [](const double *n) { drawing_functions.emit_normal(n); };
    t.emit_vertex = [](const double *p) { drawing_functions.emit_vertex(p); };
    t.begin_polygon = [] { drawing_functions.begin_polygon(); };
    t.end_polygon = [] { drawing_functions.end_polygon(); };
    t.begin_line_strip = [] { drawing_functions.begin_line_strip(); };
    t.end_line_strip = [] { drawing_functions.end_line_strip(); };
    t.begin_line_loop = [] { drawing_functions.begin_line_loop(); };
    t.end_line_loop = [] { drawing_functions.end_line_loop(); };
    t.draw_cylinder = draw_cylinder;
    t.draw_sphere = draw_sphere;
    t.set_packed_colour = set_packed_colour;
    t.draw_vector_arrow = draw_vector_arrow;
    t.tube_path_restart = tube_path_restart;
    t.draw_smooth_tube_bead = draw_smooth_tube_bead;
    t.draw_label_in_font = [](int font, const char *text, double x, double y, double z) {
        // draw_label_text takes no font and uses the shared current_font. The old font is kept and
        // put back, or all later text would appear in the font of this label.
        void *kept = current_font;
        current_font = txt_font(font);
        draw_label_text(1, 0, text, x, y, z);
        current_font = kept;
    };
    t.use_material = use_material;
    // The material numbers are handed over as data. The tool can then call use_material without
    // including the header that defines them.
    t.material_bead = MATERIAL_BEAD;
    t.material_fourd = MATERIAL_FOURD;
    t.material_cylinder = MATERIAL_CYLINDER;
    t.colour_function = [](double *r, double *g, double *b, double hue, double saturation, double value) {
        return colour_function(r, g, b, hue, saturation, value);
    };
    t.backface = backface_command;
    t.redisplay_view = redisplay_view;
    t.display_view_window = display_view_window;
    t.idlefunc_set = idlefunc_set;
    t.idlefunc_clear = idlefunc_clear;
    // Selecting the current interaction mode again brings back the idle function that goes with
    // it. No old function has to be remembered, and a mode changed in the meantime is respected.
    t.restore_idle_function = [] { set_interaction_mode(interaction_mode); };
    t.quad_points = quad_points;
    t.quad_normals = quad_normals;
    t.drawn_component = &drawn_component;
    t.spun_surface_loaded = &spun_surface_loaded;
    t.panel_refresh = panel_refresh;
    t.auto_colour_components = auto_colour_components;
    t.draw_formatted_text = draw_formatted_text;
    t.draw_latlong_sphere = draw_latlong_sphere;
    t.add_sphere_panel_objects = add_sphere_panel_objects;
}

// The Celtic designer's window calls and its page's hooks.
static void connect_celtic()
{
    CelticUpcalls &c = celtic_upcalls;
    c.redisplay_window = redisplay_window;
    // This slot is bound to redisplay_view and not to the function called post_redisplay, so a
    // request from the designer is for the view whichever window is current.
    c.post_redisplay = redisplay_view;
    c.make_view_current = [] { return set_slot_window_current(VIEW_SLOT); };
    c.view_size = [](int *width, int *height) {
        *width = window_slots[VIEW_SLOT].width;
        *height = window_slots[VIEW_SLOT].height;
    };
    // Records a size that the designer has been told of. The window size and the viewport size are
    // set to the same values, so the picture fills the whole window.
    c.record_view_size = [](int width, int height) {
        WindowSlot &view = window_slots[VIEW_SLOT];
        view.width = view.viewport_width = width;
        view.height = view.viewport_height = height;
        // The cached projection still holds the old viewport. Without this mark, points would go
        // on being converted with the old size after a resize.
        mark_projection_stale();
    };
    c.unproject_point = unproject_point;
    c.trackball_mouse = trackball_mouse_basic;
    c.trackball_motion = trackball_motion_callback;
    c.set_interaction_mode = set_interaction_mode;
    c.set_idle_function = set_idle_function;
    c.parsave = parsave_command;
    c.check_for_dirt = check_for_dirt;
    c.draw_text = draw_text_current_font;
    c.draw_scenery = draw_scenery;
    c.scenery_on = &scenery_on;
    c.swap_buffers = [] {
        if (glut_ready())
            glutSwapBuffers();
    };
    // The first hook runs on entering the page and the second on leaving it; null means that
    // nothing is to be done. Of the four pages only the Celtic one has both.
    set_tool_page_hooks(PAGE_CELTIC, enter_celtic_panel, leave_celtic_panel);
    set_tool_page_hooks(PAGE_CONS, enter_ldna_panel, nullptr);
    set_tool_page_hooks(PAGE_4D, nullptr, leave_fourd_panel);
    set_tool_page_hooks(PAGE_BFACF, enter_bfacf_page, nullptr);
}

// The routines called here only store addresses and register readers and page hooks; they use none
// of the services they connect. Their order is therefore free, as long as no slot is given two
// different functions by two of them.
void connect_subsystems()
{
    connect_panel();
    connect_ground();
    connect_model();
    connect_physics_and_editing();
    connect_render();
    connect_text_objects();
    connect_constructions();
    connect_menus_and_help();
    connect_postscript();
    connect_celtic();
    connect_tools();
}
