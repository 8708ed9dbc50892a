// Start-up switches and the program's surroundings: what start-up learns
// from the options, the environment and the resource folder, and every
// floor reads.  Start-up (command/startup.cpp, command/resources.cpp,
// command/console.cpp) sets them; nothing else writes them except where
// noted.
#pragma once

// ---------------------------------------------------------------------------
// Switches of the options
// ---------------------------------------------------------------------------

extern int graphics_enabled;   // windows and GL (off with -nographics)
extern int program_running;    // set once start-up is done, cleared by exit
extern int stdin_mode;         // command lines come from standard input
extern int secure_mode;        // -securely: no outside programs, no shell lines
extern int echo_input;         // -echo: every line is printed before it runs
extern int supersilent;        // -supersilent: no output at all
extern int dnop_flag;          // -Dnop: at the end of input, wait instead of stopping
extern int exhibit_mode;       // -exhibit: complaints are neither shown nor counted
extern int shm_enabled;        // -shm: the shared-memory peer runs
// Set once the exit routine has begun.  The routine runs once: the windows
// that GLUT destroys while the process ends call the close callback, which
// then leaves the exit to the routine already running.
extern int program_exiting;

// Refuses when outside programs may not be started: with the secure-mode
// alert under -securely, else with a complaint that names the reason for a
// line from a loaded file (common/line_runner.h); returns 1 when refused.
// Every start of an outside program asks it first (run_program_and_wait
// asks it itself).
int outside_programs_refused();

// The windows the options ask for.
struct TileLayout {
    int on;
    int columns, rows;
    int tile;
};

extern int root_mode;                // -root: the windows inside one "Quorvane" window
extern TileLayout tile_layout;       // -Tile X Y N
extern int panel_enabled;            // 0 with -nopanel
extern int command_window_enabled;   // 0 with -nomonitor
extern int vjmode;                   // -vjmode
extern int sstereo_on;               // -sstereo
extern int hardware_stereo_on;       // -stereo, when the display has stereo buffers
extern int sizescreen_request[2];    // -sizescreen W H, 0 0 when not given

// ---------------------------------------------------------------------------
// Host, folders and the prompt
// ---------------------------------------------------------------------------

extern const char *platform_name;  // "Linuxi" on little-endian processors, else "Linux"
extern char *home_dir;             // HOME, or null
extern char *user_name;            // USER, or null
extern char host_name[20];         // the host name up to its first '.', at most 19 characters
extern char domain_name[20];
// "Xiv" on little-endian processors, else "Xpv" (set_build_tag).
extern char build_tag[8];

extern char *resource_dir;
extern char *resource_subdir;      // resource_dir + "/resource"
// The folder that holds the running executable ("" when unknown).
const char *executable_folder();
extern char *preferences_folder;   // $HOME/.Quorvane, null when it cannot be made

// The prompt printed before each input line (`prompt`), or null.
extern char *prompt_text;
