// What the pop-up menus and the help window call in the subsystems beside
// and above them: the window code (render/), whose headers include this
// folder's, and the start-up and script code (command/).  Start-up fills
// the table completely (command/connect.cpp) before any window opens; each
// slot holds the routine of the same name.
//
// Types
//   MenuHelpUpcalls   the slots, grouped by the subsystem that fills them
#pragma once

struct MenuHelpUpcalls {
    // Drawing, windows and views (render/)
    // True once GLUT runs: every GLUT call of this folder asks first, so
    // that the bookkeeping also runs without graphics and in unit tests.
    bool (*glut_ready)();
    // The GLUT id of the window of a slot (0 the view window, 1 the control
    // panel, 2 the Command Window), or 0 when that window is not open.
    int (*window_id)(int slot);
    void (*view_window_make_current)();
    void (*redisplay_view)();
    // The screen size in pixels (or the override, as render/windows.h).
    int (*screen_width)(int w);
    int (*screen_height)(int h);
    // Writes the window-layout script (render/windows.h).
    void (*save_window_layout)(int to_prefs, const char *file);

    // Command language and start-up (command/)
    // The Command Window's special-key handler.
    void (*special_key_callback)(int key, int x, int y);
    // Finds the script along the search path and runs it; 0 when it
    // cannot be opened.
    int (*read_script_file)(const char *name);
    // Ends the program as `quit` does.
    void (*exit_program)();
};

extern MenuHelpUpcalls menu_help_upcalls;
