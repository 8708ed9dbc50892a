// The `fog` command: GL depth fog on the view window.  The fog lives
// entirely in the view window's GL state; without graphics the command
// does nothing.
#pragma once

// With graphics: makes the view window current and, the first time, sets
// the fog up; false without graphics.  Every routine below starts with it.
bool fog_ready();

// Prints the fog's density, range, colour, mode and whether it is on.
void fog_report();
// Fog on, or off (nothing happens when it is off already).
void fog_switch(int on);
enum FogMode { FOG_LINEAR, FOG_EXP, FOG_EXP2 };
void fog_set_mode(FogMode mode);
void fog_set_range(double start, double end);
void fog_set_start(double start);
void fog_set_end(double end);
void fog_set_density(double density);
void fog_set_colour(double red, double green, double blue, double alpha);
// The fog colour becomes the current clear colour again.
void fog_take_clear_colour();
