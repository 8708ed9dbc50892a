// Services of drawing and windows that start-up and the redraw check call.
// Until their modules are built each is a silent no-op; a module that
// builds one takes its entry out of here.
#pragma once

// The upper limit of tube segments (start-up gives 40).
void set_max_nseg(int max);
// The arrow settings back to their defaults.
void reset_arrows();
// The `nonprop` command: non-proportional scaling of the view.
void nonprop_command(int nargs, double x, double y, double z);
// The `clrfun` command: the buffers cleared before drawing ("n" none).
void clrfun_command(int value, const char *word, int nargs);
// Double (1) or single (0) buffering.
void dbuffer_command(int on);
// Selects a drawing mode by prefix of its name ("nothing", "normal", ...).
void set_drawing_function(const char *name);
// Compares the drawing parameters with the last drawn ones; returns `dirty`.
int check_for_dirt();
