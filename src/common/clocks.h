// Clocks and the small routines that every subsystem uses: the wall clock,
// the program clock, durations in words, rounding and the HSV conversion.
//
// The program clock (elapsed_seconds, elapsed_milliseconds) is GLUT's
// elapsed time once graphics run, else the wall clock since its first
// reading.
//
// Types
//   GuiClock   GLUT's elapsed time, filled at start-up by the windows
#pragma once

double elapsed_seconds();
int elapsed_milliseconds();
void wall_seconds(double *seconds);
// Blocks the program until the wall clock has gone on by the seconds (at
// once for none, a negative number or a NaN), sleeping meanwhile.
void wall_wait(double seconds);
void format_duration(char *buffer, double seconds);
void wall_clock_text(char *buffer);
// "Sun Jan 01 00:00:00 2000 UTC": the time now in UTC.
void utc_date_string(char *buffer);
// Halves away from zero.
int round_to_int(double x);
double positive_mod(double a, double b);
void flatten_newlines(char *text);
int is_blank_char(int c);
int hsv_to_rgb(double *r, double *g, double *b, double hue, double saturation, double value);

// The saturation factor of hsv_to_rgb (1, or lower in anaglyph stereo).
extern double hsv_saturation_factor;

// GLUT's elapsed time (render/windows.cpp fills the slots at start-up,
// command/connect.cpp); while they are empty the wall clock serves.
struct GuiClock {
    // 1 once GLUT has been initialised.
    int (*available)();
    int (*elapsed_milliseconds)();
};
extern GuiClock gui_clock;
