// `www` (web pages and local files handed to the desktop's opener) and
// `require` (what a script needs before it goes on).
//
// The opener is xdg-open, looked up on PATH and started with an argument
// vector (never through a shell), not waited for; secure mode refuses it.
#pragma once

#include "command/command.h"

// The desktop opener that `www` starts.
constexpr char DESKTOP_OPENER[] = "xdg-open";

// Where the online tutorials live; the sketching page's tutorial button
// opens the page basic-sketching under it.  Change it here to point the
// button at another copy of the tutorials.
constexpr char TUTORIALS_ADDRESS[] = "quorvane.org/tutorials";

// One argument: "nowarn" turns the web-page warning off, anything else is a
// web address ("http://" is put in front unless it begins with "file:",
// "http://" or "https://").
// Two arguments: the file (taken from the home's demos folder when the
// first word is exactly "demos:") goes to the opener.  Other counts do
// nothing.
void www_command(const char *word1, const char *word2, int nargs);
int www_action(CommandArgs &args);

// 1 when every requirement named by the words holds; an `ifnot` line runs
// when one fails.
int require_command(char words[][WORD_SLOT], const int32_t *ints, const double *reals, const uint8_t *kinds,
                    int nargs);
int require_action(CommandArgs &args);

// The tutorial button of the sketching page: opens the tutorial page on
// state 0.
void open_sketching_tutorial(int state);
