// The `fog` command: GL depth fog on the view window.  The fog lives
// entirely in the view window's GL state; without graphics the command
// does nothing.
#pragma once

// first and second the first two argument words, values the reals of the
// second to fifth words.
void fog_command(const char *first, const char *second, int nargs, double v1, double v2, double v3, double v4);
