// The resource folder (the program's home), the search lists, the user's
// preferences folder, the start-up and preference scripts, the folder-script
// reader, the versions file and the GUI preferences.
//
// Home layout (RESOURCE_DIR):
//   resource/QVversions-4937.txt   versions file: distribution version and
//                                  the lowest program build it needs
//   resource/quorvanerc.qvs        start-up script read at every start
//   resource/interface/init.qvs    control-panel pages (graphics)
//   resource/Linuxi, generic       platform folders of the "x" list
//   basic/, special/, demos/       the default read path
//
// The home is the first of these folders that holds the versions file:
// $QUORVANE_HOME; the executable's folder; its ../share/quorvane (where a
// build or `cmake --install` puts it); /usr/local/share/quorvane;
// /usr/share/quorvane.  Per-user state is in $HOME/.Quorvane; the per-user
// data folder $XDG_DATA_HOME/quorvane (default ~/.local/share/quorvane)
// and its plugins/ join the read and "x" lists when they exist.
#pragma once

#include <cstdint>
#include <cstdio>

#include "command/command.h"

extern char *institution_name;           // printed in PostScript headers
extern char *preferences_folder_escaped; // blanks, '#' and '%' as "#20", "#23", "#25"
extern int prefs_trace;
// Part of the web-link warnings: the warning before opening a web page is off.
extern int www_warning_off;

// ---------------------------------------------------------------------------
// Resource folder and search lists
// ---------------------------------------------------------------------------

// Finds the home and sets up the search lists; returns 1.  Without a home,
// or with one that does not fit this build, the program ends (status 1).
int find_resource_dir();
// 1 when the folder holds the versions file of this build.
int try_resource_dir(const char *folder);
void setup_search_path();
// Adds every folder of a '|'-separated text to the front of the list named
// by the letter ('r', 'w' or 'x'), keeping the text's order.
void add_search_folders(const char *text, char letter);
// `path` alone: the three lists, exec, write and read.
void print_search_lists();
// Adds the folder (a '|'-separated text adds several) to the list named by
// the letter, unless the list already holds exactly that text; the exec
// list ('x') is refused in secure mode.
void add_path_folder(const char *folder, char letter);
// Adds the home's folder of that name to the read list, unless it is there.
void add_home_read_folder(const char *name);
// The folder that file searches try first (`path -temp`).
void set_temporary_location(const char *folder);
int path_action(CommandArgs &args);

// ---------------------------------------------------------------------------
// Preferences and start-up scripts
// ---------------------------------------------------------------------------

// Makes $HOME/.Quorvane (mode 700) when missing; 1 when it is there.  The
// folder's path is left in message_buffer.
int open_preferences_folder();
void run_preference_scripts();
// A heap copy of the path with blanks, '#' and '%' written as '#' and two
// lower-case hexadecimal digits.
char *escape_path(const char *path);
// Reads the three start-up scripts.  At start (at_start true) a -silent of
// the command line is put back after each, so that no script, not even the
// user's script that the program wrote and that ends "silent = f", turns
// the option off.
void run_startup_scripts(bool at_start = false);

// Executes folder/name line by line; 0 when there is no folder or the file
// cannot be opened.
int read_script_from_folder(const char *folder, const char *name);
// Reads the versions file: 0 when the home fits this build, else 1 after
// saying why.
int check_versions_file(FILE *stream);

// ---------------------------------------------------------------------------
// GUI preferences ("guipref.qvs" in the preferences folder)
// ---------------------------------------------------------------------------

// Bit 0: each zoo knot labelled with its name; bit 1: each zoo cell
// clipped to its rectangle.
void set_zoo_display_preference(int bits);
// What the Edit panel shows.
void set_edit_panel_preference(int show_flags, int beads_and_cyls);
// No warning before a web page is opened.
void set_www_warning_off();
int guipref_action(CommandArgs &args);
void write_guipref();

// The settings that the exit writes for later starts (guipref.qvs and the
// control panel's memo cpanelMemo.qvs) keep the values of the user's own
// lines: a loaded file's lines may change them for the session, but what
// they set is not what the exit writes.  kept_preferences_edge is the
// confinement_edge_hook (common/line_runner.h); before its writes the exit
// calls put_back_users_preferences, which gives every setting that a
// loaded file's line changed last the user's value again.
void kept_preferences_edge(bool begins);
void put_back_users_preferences();
