// Interaction modes: what the view window is being used for, and the
// callbacks that go with it.
//
// `set_interaction_mode` is the one routine that installs the view
// window's display, reshape, keyboard, mouse, motion, passive-motion and
// idle callbacks.  Mode numbers in use:
//    0 normal viewing           11 zoo picking
//    1 relaxation running       12 tangle-holder picking
//    2 sketching                13 timed relaxation
//    4 tangle calculator        17 Celtic designer
//    8 zoo loading              18 equation box
//                               20 reaction-path graph
// Other numbers up to 20 install only the common display and reshape;
// larger ones are stored and change nothing else.  Idle callbacks always
// go through `set_idle_function`, so that the `-cel` loop can run them.
//
// Mode 0 also runs the idle command line of `idlefunc` (`idle_command`)
// whenever GLUT has nothing else to do.
#pragma once

constexpr int MODE_VIEWING = 0;
constexpr int MODE_RELAXING = 1;
constexpr int MODE_SKETCHING = 2;
constexpr int MODE_TANGLE_CALCULATOR = 4;
constexpr int MODE_ZOO_LOADING = 8;
constexpr int MODE_ZOO_PICKING = 11;
constexpr int MODE_THOLDER_PICKING = 12;
constexpr int MODE_RELAXING_TIMED = 13;
constexpr int MODE_CELTIC = 17;
constexpr int MODE_EQBOX = 18;
constexpr int MODE_RPATH = 20;
constexpr int MODE_HIGHEST = 20;

extern int interaction_mode;
extern char *idle_command;
void set_interaction_mode(int mode);
// The view window's passive-motion callback (null removes it); the next
// mode switch removes it too.
void set_view_passive_motion(void (*callback)(int x, int y));
// The view window's mouse and motion callbacks (null removes one), as the
// mouse editing installs them for the time it is on.
void set_view_mouse(void (*callback)(int button, int state, int x, int y));
void set_view_motion(void (*callback)(int x, int y));
// Redraw after each idle command that dirtied the view (`idlefunc
// -noredraw` clears it).
extern int idle_redraw;

void idle_command_callback();
// The idle command line, run by the idle callback while viewing.  Each
// needs graphics and returns to the viewing mode.
void idlefunc_clear();
// Keeps the line but stops the redraw after it.
void idlefunc_no_redraw();
void idlefunc_set(const char *line);
// The choices of a moire picture, with their defaults.
struct MoireOptions {
    int load = 1;                    // load a knot from the catalogue first
    double resolution_factor = 1.0;  // scales the random nseg and ncur
    int print = 0;                   // print the settings as a script
    int single_buffer = 0;           // draw into the front buffer
    int spin = 1;                    // passed to the random view preset
};
// A random moire picture of a knot drawn as broken tubes with additive
// blending on black; prints a summary of its random settings.
void moire_build_picture(const MoireOptions &options);

struct CommandArgs;
int idlefunc_action(CommandArgs &args);
int moire_action(CommandArgs &args);
