// Selection actions and the `select` command: with `select on` the view
// window becomes a chooser of components.  Pointing at a component's tube
// shows the text of its entry in the selection-action table next to the
// mouse (and the overlay outlines it); a click on it runs the entry's
// command line.  `select bfacf` shows only the flex preview over beads.
//
// Events the select modes do not use (the mouse over empty background)
// go to the view trackball.
#include <GL/freeglut.h>
#include <cstdlib>
#include <cstring>

#include "edit/edit.h"
#include "edit/upcalls.h"
#include "model/link.h"

// Lets the user choose a component with the mouse and run a command line stored for it.
// select_action fills the table and switches modes by installing a set of view callbacks. In
// `select on`, mouse movement picks a tube and sets hover_component, a press remembers it in
// pressed_component, and a release over the same component runs its entry. select_outside, set by
// the latest movement, decides whether buttons and drags go to these handlers or to the trackball,
// so a movement has to come before a click can count.
SelectionAction *selection_action = nullptr;
// Number of entries allocated, not of entries filled in; an entry without text is unset.
int selection_action_count = 0;
int select_mode = 0;
int hover_component = -1;
int pressed_component = -1;
// The component at the last redraw request, kept so that moving along one tube does not ask for
// another.
static int hover_component_reported = -1;
int select_outside = 1;
static int bfacf_hover_reported = 0;
// Both select modes pick through this pointer, so another picker can be put in place of
// pick_at_mouse; it must set hover_kind and hover_index.
void (*select_pick_at_mouse)(int x, int y) = pick_at_mouse;

static void post_view_redisplay()
{
    if (graphics_enabled && edit_upcalls.redisplay_window)
        edit_upcalls.redisplay_window(0);
}

static void set_hover_text(const char *text, int x, int y)
{
    if (edit_upcalls.txt_set_hover_text)
        edit_upcalls.txt_set_hover_text(text, x, y);
}

static void to_trackball_mouse(int button, int state, int x, int y)
{
    if (edit_upcalls.trackball_mouse_callback)
        edit_upcalls.trackball_mouse_callback(button, state, x, y);
}

static void to_trackball_motion(int x, int y)
{
    if (edit_upcalls.trackball_motion_callback)
        edit_upcalls.trackball_motion_callback(x, y);
}

// The view window's mouse, motion and passive-motion callbacks (installed
// only when the window exists).
static void install_view_callbacks(void (*mouse)(int, int, int, int), void (*motion)(int, int),
                                   void (*passive)(int, int))
{
    // One test stands for the three setters, which have to be supplied together.
    if (!edit_upcalls.set_view_mouse)
        return;
    edit_upcalls.set_view_mouse(mouse);
    edit_upcalls.set_view_motion(motion);
    edit_upcalls.set_view_passive(passive);
}

// ---------------------------------------------------------------------------
// The table
// ---------------------------------------------------------------------------

void free_selection_actions()
{
    // Frees the strings but keeps the table and its size. The pointers are nulled so that a later
    // free of the same entry does nothing and the entry reads as unset.
    for (int i = 0; i < selection_action_count; ++i) {
        free(selection_action[i].action);
        free(selection_action[i].text);
        selection_action[i].action = selection_action[i].text = nullptr;
    }
}

// Brings the table up to component_capacity. It does not shrink, and growing starts afresh: old
// entries are freed, not carried over, and calloc leaves the new ones with null text and action.
void allocation_selection_action()
{
    if (component_capacity <= selection_action_count)
        return;
    free_selection_actions();
    free(selection_action);
    selection_action = static_cast<SelectionAction *>(calloc(component_capacity, sizeof(SelectionAction)));
    if (!selection_action)
        panic_exit("out of memory for the selection actions");
    selection_action_count = component_capacity;
}

static void print_selection_entry(int c)
{
    const SelectionAction &e = selection_action[c];
    if (!e.text)
        return;
    snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "Component #%d: text `%s', action `%s'\n", c, e.text,
             e.action ? e.action : "");
    print_message(message_buffer);
}

// The argument count chooses the work: three or more store an entry, two print the entry of c,
// fewer print those of the present components. An entry may be set for a component that does not
// exist yet, as long as c is below component_capacity.
void select_set_action(int c, const char *text, const char *action, int nargs)
{
    allocation_selection_action();
    if (c < 0 || c >= component_capacity) {
        complain("!Bad value for component number");
        return;
    }
    SelectionAction &e = selection_action[c];
    if (nargs >= 3) {
        free(e.text);
        free(e.action);
        // The table keeps its own copies, because it frees these strings itself and they must
        // outlast the command line they came from.
        e.text = strdup(text ? text : "");
        e.action = strdup(action ? action : "");
        e.origin = current_line_origin;
    }
    if (!sv::verbose || component_count < 1)
        return;
    if (nargs > 1) {
        if (c < component_count)
            print_selection_entry(c);
    } else
        for (int i = 0; i < component_count && i < selection_action_count; ++i)
            print_selection_entry(i);
}

// ---------------------------------------------------------------------------
// The command
// ---------------------------------------------------------------------------

void select_off(int init)
{
    // A plain `off` keeps the entries for the next `select on`; `init` drops them too.
    if (init)
        free_selection_actions();
    select_mode = 0;
    install_view_callbacks(to_trackball_mouse, to_trackball_motion, nullptr);
    hover_component = -1;
}

void select_on()
{
    allocation_selection_action();
    // Beads are tried before cylinders and would hide the tube under them, so they are switched
    // off as targets here.
    pick_beads_off = 1;
    pick_cylinders_off = 0;
    select_mode = SELECT_ON;
    install_view_callbacks(select_mouse, select_motion, mouseMoveSelect);
}

void select_bfacf()
{
    edit_pick_active = 1;
    pick_beads_off = pick_cylinders_off = 0;
    select_mode = SELECT_BFACF;
    install_view_callbacks(bfacf_select_mouse, bfacf_select_motion, bfacf_select_passive);
}

int select_action(CommandArgs &args)
{
    const char *option = args.nargs >= 1 ? args.words[1] : "";
    // An abbreviation that fits both off and on is taken as off, since off is tried first.
    if (match_prefix(option, "off") || match_prefix(option, "init"))
        select_off(option[0] == 'i');
    else if (match_prefix(option, "on"))
        select_on();
    else if (match_prefix(option, "z")) {
        // Puts back the button callback alone; the mode, the pick targets and the motion callbacks
        // stay as they are.
        if (edit_upcalls.set_view_mouse)
            edit_upcalls.set_view_mouse(select_mouse);
    } else if (match_prefix(option, "bfacf"))
        select_bfacf();
    else if (match_prefix(option, "action")) {
        // Argument k (word k + 1) has its number in ints[k].
        int c = args.nargs >= 2 ? args.ints[1] : 0;
        // For `select action 2 knot cmd` nargs is 4, c is 2, word 3 is the text and word 4 the
        // command. Without a fourth argument the command is empty, and a click on that component
        // runs nothing.
        select_set_action(c, args.nargs >= 3 ? args.words[3] : nullptr, args.nargs >= 4 ? args.words[4] : "",
                          args.nargs);
    } else
        complain("!Unknown option");
    return 1;
}

// ---------------------------------------------------------------------------
// Callbacks of `select on`
// ---------------------------------------------------------------------------

void mouseMoveSelect(int x, int y)
{
    // Reset first, so that a miss, or a hit on a component handle, counts as background.
    hover_component = -1;
    select_outside = 1;
    select_pick_at_mouse(x, y);
    set_hover_text(nullptr, x, y);
    if (hover_kind == HOVER_CYLINDER && hover_index >= 0) {
        // A picked cylinder is named by the bead its edge starts from, which leads to the
        // component.
        const int c = component_of_bead(hover_index);
        select_outside = 0;
        hover_component = c;
        if (c < selection_action_count && selection_action[c].text)
            set_hover_text(selection_action[c].text, x, y);
    }
    if (hover_component != hover_component_reported)
        post_view_redisplay();
    hover_component_reported = hover_component;
}

void select_mouse(int button, int state, int x, int y)
{
    if (select_outside) {
        to_trackball_mouse(button, state, x, y);
        return;
    }
    if (state == GLUT_DOWN) {
        pressed_component = hover_component;
        return;
    }
    // A click needs press and release on the same component; letting go elsewhere cancels it.
    if (hover_component >= 0 && hover_component == pressed_component && hover_component < selection_action_count) {
        const SelectionAction &e = selection_action[hover_component];
        if (e.action && *e.action)
            execute_stored_line(e.action, e.origin);
    }
    // Until the mouse moves again and a new pick is made, buttons go to the trackball.
    select_outside = 1;
    pressed_component = -1;
    hover_component = -1;
}

void select_motion(int x, int y)
{
    if (select_outside) {
        to_trackball_motion(x, y);
        return;
    }
    mouseMoveSelect(x, y);
    // The pick may have set this to 1 over empty background. A drag that began on a tube stays
    // here, so that its release does not reach a trackball that saw no press.
    select_outside = 0;
    // Away from the pressed component the highlight and text go and a release does nothing;
    // dragging back onto it makes the click valid again.
    if (hover_component != pressed_component) {
        hover_component = -1;
        set_hover_text(nullptr, x, y);
    }
}

// ---------------------------------------------------------------------------
// Callbacks of `select bfacf`
// ---------------------------------------------------------------------------

void bfacf_select_passive(int x, int y)
{
    select_outside = 1;
    select_pick_at_mouse(x, y);
    // A bead is the one target that counts here; over a cylinder the mouse still drives the
    // trackball.
    if (hover_kind == HOVER_BEAD) {
        select_outside = 0;
        edit_hover_drawer = hover_help_flex;
    }
    if (hover_kind != bfacf_hover_reported)
        post_view_redisplay();
    bfacf_hover_reported = hover_kind;
}

// Runs no command: taking the press over a bead just keeps it from turning the view.
void bfacf_select_mouse(int button, int state, int x, int y)
{
    if (select_outside) {
        to_trackball_mouse(button, state, x, y);
        return;
    }
    if (state == GLUT_DOWN)
        pressed_component = hover_component;
    else {
        select_outside = 1;
        pressed_component = hover_component = -1;
    }
}

void bfacf_select_motion(int x, int y)
{
    if (select_outside) {
        to_trackball_motion(x, y);
        return;
    }
    bfacf_select_passive(x, y);
    // As in select_motion, a drag begun on a bead keeps its release away from the trackball.
    select_outside = 0;
    if (hover_component != pressed_component)
        hover_component = -1;
}
