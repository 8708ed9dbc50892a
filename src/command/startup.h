// Start-up, command-line options and exit: the globals that start-up sets
// and the rest of the program reads.  The switches and surroundings that
// every floor reads (graphics_enabled, secure_mode, home_dir, the window
// options, ...) are declared in common/switches.h; the rest are here.
#pragma once

#include <cstdint>

#include "command/command.h"

// ---------------------------------------------------------------------------
// Environment and host
// ---------------------------------------------------------------------------

// Shifts of red, green, blue and alpha in a packed pixel, chosen so that
// the bytes lie red, green, blue, alpha in memory.
extern int pixel_shift_red, pixel_shift_green, pixel_shift_blue, pixel_shift_alpha;

// ---------------------------------------------------------------------------
// Switches of the options
// ---------------------------------------------------------------------------

extern int cel_mode;
extern int log_requested;
extern int keepdir_flag;
extern char panel_font_name[32];
extern char *panel_font_path;
extern double panel_scale;
extern char *start_folder;
extern char *start_command;
// Set by -silent: the start-up scripts read at start cannot turn `silent` off.
extern int silent_option;

// ---------------------------------------------------------------------------
// State of the start
// ---------------------------------------------------------------------------

extern unsigned display_mode;        // GLUT display-mode bits
extern char *initial_folder;
extern int started_from_command_line;
extern int started_in_install_folder;
extern int main_loop_started;
extern double start_time;            // elapsed_seconds at start-up
extern int32_t startup_background;   // `background` once the options are read

// Reads the command-line words after the program name (argv[1] on).
void read_command_line_options(int argc, char **argv);

// Remembers the current folder (up to 444 characters) as the one to
// return to after the desktop rule.
void remember_start_folder();

// The working-folder rules of a start with graphics: into the desktop (or
// the initial folder in exhibit mode), back to the initial folder when
// started from a command line or with -keepdir, then into -folder; sets
// started_in_install_folder.
void choose_working_folder();

// The screen size asked for (-sizescreen, `screensize`): a non-zero width
// or height becomes the override of the screen's.
void set_screen_size_request(int w, int h);
int screensize_action(CommandArgs &args);

// The end of exit_program with another exit status: start-up failures end
// the program with status 1.
[[noreturn]] void exit_program_with_status(int status);
