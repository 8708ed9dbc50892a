// Switching the view window between interaction modes, and the idle
// command line of the viewing mode.
#include "render/modes.h"

#include <GL/freeglut.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/common.h"
#include "construct/construct.h"
#include "edit/edit.h"
#include "physics/relax.h"
#include "render/camera.h"
#include "render/draw_knot.h"
#include "render/render.h"
#include "render/upcalls.h"
#include "render/windows.h"
#include "tools/tools.h"

int interaction_mode = MODE_VIEWING;
char *idle_command = nullptr;
// The origin of the line that set the idle line, restored when it runs.
static LineOrigin idle_command_origin = LINE_FROM_USER;
int idle_redraw = 1;

// What the previous mode changed that the next switch must undo.
static int mode_reshape_replaced = 0;
static int mode_passive_installed = 0;
static int mode_camera_changed = 0;

static void empty_display() {}

// The GLUT installs of one mode, made only when the view window exists.
struct ModeCallbacks {
    bool gl;
    void display(void (*f)()) const { if (gl) set_view_display_callback(f); }
    void reshape(void (*f)(int, int)) const { if (gl) glutReshapeFunc(f); }
    void keyboard(void (*f)(unsigned char, int, int)) const { if (gl) glutKeyboardFunc(f); }
    void keyboard_up(void (*f)(unsigned char, int, int)) const { if (gl) glutKeyboardUpFunc(f); }
    void special(void (*f)(int, int, int)) const { if (gl) glutSpecialFunc(f); }
    void special_up(void (*f)(int, int, int)) const { if (gl) glutSpecialUpFunc(f); }
    void mouse(void (*f)(int, int, int, int)) const { if (gl) glutMouseFunc(f); }
    void motion(void (*f)(int, int)) const { if (gl) glutMotionFunc(f); }
    void passive(void (*f)(int, int)) const { if (gl) glutPassiveMotionFunc(f); }
};

static void install_trackball(const ModeCallbacks &cb)
{
    cb.mouse(trackball_mouse_callback);
    cb.motion(trackball_motion_callback);
}

static void install_viewing_mode(const ModeCallbacks &cb)
{
    if (idle_command) {
        if (sv::Debug)
            printf("Setting idle function to \"%s\".\n", idle_command);
        set_idle_function(idle_command_callback);
    } else {
        if (sv::Debug)
            printf("Setting idle function to NULL.\n");
        set_idle_function(nullptr);
    }
    trackball_set_target(&sv::scale, &sv::trx, &sv::try_);
    install_trackball(cb);
    if (mode_passive_installed) {
        cb.passive(nullptr);
        mode_passive_installed = 0;
    }
    cb.keyboard_up(render_upcalls.view_key_up_callback);
    cb.keyboard(render_upcalls.view_key_down_callback);
    cb.special(render_upcalls.special_key_callback);
}

void set_view_passive_motion(void (*callback)(int x, int y))
{
    ModeCallbacks cb{set_slot_window_current(VIEW_SLOT)};
    cb.passive(callback);
    mode_passive_installed = callback != nullptr;
}

void set_view_mouse(void (*callback)(int button, int state, int x, int y))
{
    ModeCallbacks{set_slot_window_current(VIEW_SLOT)}.mouse(callback);
}

void set_view_motion(void (*callback)(int x, int y))
{
    ModeCallbacks{set_slot_window_current(VIEW_SLOT)}.motion(callback);
}

void set_interaction_mode(int mode)
{
    ModeCallbacks cb{set_slot_window_current(VIEW_SLOT)};
    interaction_mode = mode;
    if (cb.gl || !graphics_enabled)
        install_display_function();
    cb.reshape(view_reshape_callback);
    if (mode_reshape_replaced)
        view_reshape_callback(0, 0);
    if (mode_camera_changed)
        set_default_lookat();
    mode_reshape_replaced = mode_camera_changed = 0;

    switch (mode) {
    case MODE_VIEWING:
        install_viewing_mode(cb);
        break;
    case MODE_RELAXING:
        set_idle_function(relax_idle);
        install_trackball(cb);
        set_edit_mode(0);
        break;
    case MODE_SKETCHING:
        cb.keyboard_up(sketch_keyboard);
        cb.keyboard(nullptr);
        cb.special_up(sketch_special_key);
        cb.special(nullptr);
        cb.mouse(sketch_mouse);
        cb.motion(sketch_motion);
        break;
    case MODE_TANGLE_CALCULATOR:
        cb.mouse(nullptr);
        cb.motion(nullptr);
        set_idle_function(nullptr);
        cb.display(tangle_calc_display_function);
        break;
    case MODE_ZOO_LOADING:
        cb.mouse(zoo_loading_mouse);
        set_idle_function(zoo_loading_idle);
        cb.motion(nullptr);
        // Cells drawn at once by the idle callback live in the back buffer
        // until loading ends: a frame of the normal display would clear
        // them.  With the scissor flag the normal display draws each cell.
        if (!zoo_display_flags[1])
            cb.display(empty_display);
        break;
    case MODE_ZOO_PICKING:
        cb.mouse(zoo_pick_mouse);
        set_idle_function(nullptr);
        cb.motion(nullptr);
        cb.display(empty_display);
        break;
    case MODE_THOLDER_PICKING:
        cb.mouse(tholder_select_mouse);
        cb.motion(nullptr);
        set_idle_function(nullptr);
        break;
    case MODE_RELAXING_TIMED:
        set_idle_function(relax_idle_timed);
        install_trackball(cb);
        break;
    case MODE_CELTIC:
        cb.display(celtic_display_function);
        cb.mouse(celtic_mouse);
        cb.motion(celtic_motion);
        cb.passive(celtic_passive_motion);
        cb.reshape(celtic_reshape);
        cb.keyboard_up(celtic_keyboard_up);
        cb.keyboard(celtic_keyboard);
        mode_passive_installed = 1;
        break;
    case MODE_EQBOX:
        set_idle_function(nullptr);
        knot_drawing_mode = DRAW_SMOOTH;
        trackball_set_target(&eqbox_view[0], &eqbox_view[1], &eqbox_view[2]);
        cb.display(eqbox_display_function);
        cb.mouse(eqbox_mouse);
        cb.motion(eqbox_motion);
        cb.passive(eqbox_passive_motion);
        mode_passive_installed = 1;
        break;
    case MODE_RPATH:
        set_idle_function(nullptr);
        cb.reshape(rpath_reshape);
        rpath_reshape(0, 0);
        cb.display(rpath_display_function);
        cb.mouse(rpath_mouse);
        cb.motion(rpath_motion);
        cb.passive(rpath_passive_motion);
        mode_camera_changed = mode_passive_installed = mode_reshape_replaced = 1;
        break;
    default:
        break;
    }
}

void idle_command_callback()
{
    if (!idle_command)
        return;
    // The line runs from a copy of its own (execute_stored_line makes it):
    // it may replace or clear `idle_command` while it runs.  A loaded
    // file's line that is refused is dropped, not refused at every idle
    // call.
    const char *running = idle_command;
    if (run_scheduled_line(idle_command, idle_command_origin, "idlefunc") && idle_command == running) {
        free(idle_command);
        idle_command = nullptr;
    }
    if ((sv::dirty || sv::locdirty) && idle_redraw) {
        view_window_make_current();
        post_redisplay();
    }
}

static void clear_idle_command()
{
    free(idle_command);
    idle_command = nullptr;
}

void idlefunc_clear()
{
    if (!graphics_enabled)
        return;
    clear_idle_command();
    idle_redraw = 1;
    set_interaction_mode(MODE_VIEWING);
}

void idlefunc_no_redraw()
{
    if (!graphics_enabled)
        return;
    idle_redraw = 0;
    set_interaction_mode(MODE_VIEWING);
}

void idlefunc_set(const char *line)
{
    if (!graphics_enabled)
        return;
    char *copy = strdup(line);
    if (!copy) {
        complain("!Out of memory.");
        return;
    }
    clear_idle_command();
    idle_command = copy;
    idle_command_origin = current_line_origin;
    set_interaction_mode(MODE_VIEWING);
}

// `idlefunc LINE`; no word, NULL, none or null clear the line; a lone
// -noredraw keeps it but stops the redraws.
int idlefunc_action(CommandArgs &a)
{
    const char *word = a.words[1];
    if (a.nargs <= 0 || match_prefix(word, "NULL") || match_prefix(word, "none") || match_prefix(word, "null"))
        idlefunc_clear();
    else if (a.nargs == 1 && match_prefix(word, "-noredraw"))
        idlefunc_no_redraw();
    else
        idlefunc_set(word);
    return 1;
}
