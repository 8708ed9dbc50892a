// Command Window keys: the line editor, the history, Return; the special
// keys of the Command Window and the view window; key bindings of the view
// window; full screen.
#include "command/keyboard.h"

#include <GL/glut.h>
#include <cstdlib>
#include <cstring>

#include "command/startup.h"
#include "construct/construct.h"
#include "edit/edit.h"
#include "extras/extras.h"
#include "model/snapshot.h"
#include "panel/panel.h"
#include "render/command_window.h"
#include "render/render.h"
#include "render/view_display.h"
#include "render/windows.h"

// Turns key presses into edits of one shared command line, runs that line on Return and keeps it
// in a ring of earlier lines. The editing functions share edit_line, edit_length and edit_cursor,
// and keep the cursor between 0 and the length with a zero byte at the end of the text. Keys in
// the view window go to the edit mode instead, until key_bindings_ready installs callbacks that
// run stored lines. After a command or a special key, the dirt check comes first and then a
// redisplay if the flags ask for one.
char edit_line[EDIT_LINE_SIZE];
int edit_length = 0;
int edit_cursor = 0;
// A ring: once all slots are used, the next line stored overwrites the oldest.
static char command_history[HISTORY_SLOTS][EDIT_LINE_SIZE];
// The slot the next line goes into; the newest stored line is the one before it.
int history_next = 0;
// How many lines back the recall stands; 0 means a fresh line.
int history_depth = 0;
// Null until key_bindings_ready makes the table; after that a null entry is an unbound key.
char **key_bindings = nullptr;
// Beside each binding: the origin of the line that bound it, restored when
// the key runs it.
static LineOrigin key_binding_origin[KEY_BINDING_COUNT];

static const int ZOO_LOADING_MODE = 8;

static void show_edit_line()
{
    command_window_show_line(edit_line, edit_cursor);
}

void show_command_prompt()
{
    show_edit_line();
}

static void clear_edit_line()
{
    memset(edit_line, 0, sizeof edit_line);
    edit_length = 0;
    edit_cursor = 0;
}

void keyboard_reset()
{
    clear_edit_line();
    memset(command_history, 0, sizeof command_history);
    history_next = 0;
    history_depth = 0;
}

// d = 1 is the newest line. HISTORY_SLOTS is added before subtracting so the index stays
// non-negative for d up to HISTORY_SLOTS: with history_next at 0, d = 1 gives the last slot.
const char *history_line(int d)
{
    return command_history[(history_next + HISTORY_SLOTS - d) % HISTORY_SLOTS];
}

// Replaces whatever was being typed, which is not saved. A slot not yet used gives an empty line.
static void recall(int depth)
{
    snprintf(edit_line, sizeof edit_line, "%s", history_line(depth));
    edit_length = (int)strlen(edit_line);
    edit_cursor = edit_length;
}

static void recall_older_line()
{
    history_depth = history_depth + 1 < HISTORY_RECALL_MAX ? history_depth + 1 : HISTORY_RECALL_MAX;
    recall(history_depth);
    show_edit_line();
}

static void recall_newer_line()
{
    if (history_depth <= 1) {
        history_depth = 0;
        clear_edit_line();
    } else
        recall(--history_depth);
    show_edit_line();
}

static void cursor_left()
{
    if (edit_cursor > 0)
        --edit_cursor;
    show_edit_line();
}

static void cursor_right()
{
    if (edit_cursor < edit_length)
        ++edit_cursor;
    show_edit_line();
}

static void insert_key(unsigned char key)
{
    // A key that would overfill the line is dropped without a message.
    if (edit_cursor > EDIT_LINE_MAX - 1 || edit_length >= EDIT_LINE_MAX)
        return;
    // The extra byte takes the terminating zero along: in "abc" with the cursor at 1, the three
    // bytes "bc" and zero move right.
    memmove(edit_line + edit_cursor + 1, edit_line + edit_cursor, edit_length - edit_cursor + 1);
    edit_line[edit_cursor] = (char)key;
    ++edit_cursor;
    ++edit_length;
    show_edit_line();
}

static void delete_before_cursor()
{
    if (edit_length == 0)
        return;
    // At the end of the line, writing a zero over the last character is enough.
    if (edit_cursor == edit_length) {
        edit_line[--edit_length] = 0;
        edit_cursor = edit_length;
    } else if (edit_cursor > 0) {
        // Closes the gap, terminator included: "abc" with the cursor at 2 becomes "ac". With the
        // cursor at 0 nothing is deleted.
        memmove(edit_line + edit_cursor - 1, edit_line + edit_cursor, edit_length - edit_cursor + 1);
        --edit_length;
        --edit_cursor;
    }
    show_edit_line();
}

static void post_view_redisplay_if_dirty(bool also_locdirty)
{
    if (!graphics_enabled)
        return;
    if (sv::dirty || (also_locdirty && sv::locdirty)) {
        view_window_make_current();
        post_redisplay();
    }
}

// Runs the line first and stores it in the history afterwards, so while a command runs
// history_line(1) is still the command before it.
static void run_edit_line()
{
    edit_line[edit_length] = 0;
    frames_since_input = 0;
    // After a button's or a key's prompt the echo carries on from it.
    const char *prompt = prompt_text && !prompt_shown_last() ? prompt_text : "";
    snprintf(message_buffer, sizeof message_buffer, "%s%s\n", prompt, edit_line);
    print_message(message_buffer);
    undo_armed = 1;
    if (!execute_command_line(edit_line))
        exit_program();
    // The next step back starts again from the newest line, which is the one just run.
    history_depth = 0;
    // Empty lines are not stored; a repeated line is stored again. The copy must come before
    // clear_edit_line wipes the text.
    if (edit_line[0]) {
        snprintf(command_history[history_next], EDIT_LINE_SIZE, "%s", edit_line);
        history_next = (history_next + 1) % HISTORY_SLOTS;
    }
    clear_edit_line();
    show_edit_line();
    if (sv::Debug >= 4)
        print_message("Checking for dirt ... ");
    // Must run before the redisplay below, which decides by the dirty flags.
    check_for_dirt();
    if (sv::Debug >= 4)
        print_message(sv::dirty ? "found some.\n" : "still clean.\n");
    post_view_redisplay_if_dirty(true);
    panel_refresh();
}

// A key pressed during loading gives up the loading and is then handled as usual.
static void leave_zoo_loading()
{
    if (interaction_mode == ZOO_LOADING_MODE) {
        zoo_abandon_loading();
        set_interaction_mode(0);
    }
}

// The case numbers are ASCII codes: 13 is Return, 8 and 127 are Backspace and Delete, 27 is
// Escape, and the others from 1 to 24 are Ctrl with a letter, so 1 is Ctrl-A and 5 is Ctrl-E.
void keyboard_callback(unsigned char key, int, int)
{
    leave_zoo_loading();
    switch (key) {
    case 13:
        run_edit_line();
        break;
    case 8:
    case 127:
        delete_before_cursor();
        break;
    case 1:
        edit_cursor = 0;
        show_edit_line();
        break;
    case 5:
        edit_cursor = edit_length;
        show_edit_line();
        break;
    case 4:
        // Deletes the character under the cursor. The count takes in the terminating zero: in
        // "abc" at cursor 0, three bytes move left.
        if (edit_cursor < edit_length) {
            memmove(edit_line + edit_cursor, edit_line + edit_cursor + 1, edit_length - edit_cursor);
            --edit_length;
            show_edit_line();
        }
        break;
    case 11:
        if (edit_cursor < edit_length) {
            // Ctrl-K cuts the line at the cursor; zeroing the rest of the buffer also ends the
            // text there.
            memset(edit_line + edit_cursor, 0, EDIT_LINE_SIZE - edit_cursor);
            edit_length = edit_cursor;
            show_edit_line();
        }
        break;
    case 21:
        clear_edit_line();
        show_edit_line();
        break;
    // Ctrl-C, Ctrl-X and Ctrl-V are swallowed here, or the default case would insert them as
    // characters.
    case 3:
    case 24:
    case 22:
        break;
    case 27:
        // Escape first leaves full screen, and only a further press exits. In exhibit mode it
        // exits at once.
        if (fullscreen_active && !exhibit_mode)
            leave_fullscreen();
        else
            execute_command_text("exit force");
        break;
    case KEY_HISTORY_BACK:
        recall_older_line();
        break;
    case KEY_CURSOR_RIGHT:
        cursor_right();
        break;
    case KEY_HISTORY_FORWARD:
        recall_newer_line();
        break;
    case KEY_CURSOR_LEFT:
        cursor_left();
        break;
    default:
        insert_key(key);
        break;
    }
}

void special_key_callback(int key, int, int)
{
    if (key >= GLUT_KEY_F1 && key <= GLUT_KEY_F12) {
        int modifiers = glut_ready() ? glutGetModifiers() : 0;
        // The function key is passed as an index from 0: F1 is 0 and F12 is 11.
        function_key_pressed((modifiers & GLUT_ACTIVE_SHIFT) ? 1 : 0, (modifiers & GLUT_ACTIVE_CTRL) ? 1 : 0,
                             key - GLUT_KEY_F1);
    } else if (key == GLUT_KEY_LEFT || key == GLUT_KEY_UP || key == GLUT_KEY_RIGHT || key == GLUT_KEY_DOWN) {
        leave_zoo_loading();
        if (key == GLUT_KEY_LEFT)
            cursor_left();
        else if (key == GLUT_KEY_UP)
            recall_older_line();
        else if (key == GLUT_KEY_RIGHT)
            cursor_right();
        else
            recall_newer_line();
    } else if (key == GLUT_KEY_PAGE_UP) {
        if (sstereo_on) {
            execute_command_text("txt subw toggle");
            execute_command_text("accbuff clear");
        }
    } else if (key == GLUT_KEY_PAGE_DOWN || key == GLUT_KEY_INSERT) {
        if (sstereo_on) {
            execute_command_text("reset all");
            execute_command_text("txt subw on");
        }
    } else if (key == GLUT_KEY_HOME) {
        sv::trx = sv::try_ = sv::trz = 0;
        rotate_home();
    } else if (key == GLUT_KEY_END) {
        // A saved width above 0 means there is a window geometry to go back to. It is zeroed after
        // leaving, so the next End key enters full screen again.
        if (saved_view_geometry[0] > 0) {
            leave_fullscreen();
            saved_view_geometry[0] = 0;
        } else
            execute_command_text("full");
    } else
        return;
    // Reached by the keys handled above; other special keys have already returned.
    check_for_dirt();
    view_window_make_current();
    // Unlike after Return, sv::locdirty alone does not cause a redisplay here.
    post_view_redisplay_if_dirty(false);
}

void view_key_down_callback(unsigned char key, int x, int y)
{
    // Escape acts as it does in the Command Window; other keys go to the edit mode, with 1 for a
    // press and 0 for a release.
    if (key == 27)
        keyboard_callback(key, x, y);
    else
        edit_mode_keyboard(key, 1, x, y);
}

void view_key_up_callback(unsigned char key, int x, int y)
{
    // Escape was already acted on when pressed, so its release is ignored.
    if (key != 27)
        edit_mode_keyboard(key, 0, x, y);
}

// ---------------------------------------------------------------------------
// Key bindings
// ---------------------------------------------------------------------------

void bound_key_down_callback(unsigned char, int, int) {}

// Bindings run when the key is released; the press callback does nothing. Escape keeps its usual
// meaning and does not reach the table. An unbound key within the table runs nothing but still
// posts a redisplay.
void bound_key_up_callback(unsigned char key, int x, int y)
{
    if (key == 27) {
        keyboard_callback(key, x, y);
        return;
    }
    if (key >= KEY_BINDING_COUNT || !key_bindings)
        return;
    if (key_bindings[key] && key_bindings[key][0])
        execute_stored_line(key_bindings[key], key_binding_origin[key]);
    post_redisplay();
}

// Installs the binding callbacks on the view window and makes the table;
// false without graphics or memory.
static bool key_bindings_ready()
{
    if (!graphics_enabled)
        return false;
    // From here on these callbacks take the place of the edit mode's keys in the view window, even
    // if the bindings are only being listed. The table is made even when the window cannot be made
    // current.
    if (set_slot_window_current(VIEW_SLOT)) {
        glutKeyboardFunc(bound_key_down_callback);
        glutKeyboardUpFunc(bound_key_up_callback);
    }
    // calloc leaves the entries null, which is how unbound keys are recognised. If it fails, the
    // pointer stays null and the next call tries again.
    if (!key_bindings)
        key_bindings = (char **)calloc(KEY_BINDING_COUNT, sizeof(char *));
    return key_bindings != nullptr;
}

void list_key_bindings()
{
    if (!key_bindings_ready())
        return;
    for (int k = 0; k < KEY_BINDING_COUNT; ++k) {
        if (!key_bindings[k])
            continue;
        snprintf(message_buffer, sizeof message_buffer, "%c --> %s\n", k, key_bindings[k]);
        print_message(message_buffer);
    }
}

void bind_key(unsigned char key, const char *line)
{
    // The table must exist before it is indexed, and a key beyond its end is ignored.
    if (!key_bindings_ready() || key >= KEY_BINDING_COUNT)
        return;
    replace_string(&key_bindings[key], line);
    key_binding_origin[key] = current_line_origin;
}

// `bindkey` lists; `bindkey KEY LINE` binds the first character of KEY.
int bindkey_action(CommandArgs &args)
{
    if (args.nargs == 0)
        list_key_bindings();
    else
        bind_key((unsigned char)args.words[1][0], args.words[2]);
    return 1;
}

// ---------------------------------------------------------------------------
// Full screen
// ---------------------------------------------------------------------------

void enter_fullscreen(bool toggle)
{
    if (video_capturing) {
        complain("!not allowed whilst capturing video");
        return;
    }
    if (!graphics_enabled || !set_slot_window_current(VIEW_SLOT))
        return;
    int w = glutGet(GLUT_WINDOW_WIDTH), h = glutGet(GLUT_WINDOW_HEIGHT);
    // Judged by comparing window and screen sizes, not by fullscreen_active.
    bool is_full = w == glutGet(GLUT_SCREEN_WIDTH) && h == glutGet(GLUT_SCREEN_HEIGHT);
    if (is_full && toggle) {
        leave_fullscreen();
        return;
    }
    // Saved only from a normal window; saving again while full would replace the size to return to
    // with that of the screen.
    if (!is_full) {
        saved_view_geometry[0] = w;
        saved_view_geometry[1] = h;
        saved_view_geometry[2] = glutGet(GLUT_WINDOW_X);
        saved_view_geometry[3] = glutGet(GLUT_WINDOW_Y);
    }
    // Escape reads this flag to choose between leaving full screen and exiting.
    fullscreen_active = 1;
    glutFullScreen();
    glutPopWindow();
}

int fullscreen_action(CommandArgs &args)
{
    enter_fullscreen(match_prefix(args.words[1], "toggle"));
    return 1;
}
