// The accumulation buffer: blending successive frames of the view window.
//
// After every frame the view displays run `accbuffer_frame` while
// `accbuffer_on` is set: it fades what was accumulated (decay), adds the
// new frame (accum) and shows the result (return).  The GL accumulation
// buffer is used when the display has one and `accbuffer hardware` asks
// for it; otherwise, and by default, the three operations are emulated on
// a floating-point buffer of the program's own, sized to the window: the
// frame is read back with glReadPixels and the result drawn with
// glDrawPixels at the window's lower-left corner.
//
// The software buffers hold four channels (red, green, blue, alpha) per
// pixel, rows from the bottom as GL reads them: `soft_accum_buffer` as
// floats (1 = full intensity), `soft_pixel_buffer` as bytes.
#pragma once

#include <cstdint>

#include "common/common.h"

extern int accbuffer_on;
// Cleared when switched on: the next step clears the buffer first.
extern int accbuffer_cleared;
// 1 when the GL accumulation buffer is used, 0 for the emulation.
extern int accbuffer_hardware;
// The view window's frame buffer has an accumulation buffer with more
// than 7 green bits (set by GLinfo).
extern uint8_t hardware_accum_available;

struct AccbufferFactors {
    double decay, accum, ret;
};
extern AccbufferFactors accbuffer_factors;
// Window depth (0 near, 1 far) at which the emulation draws its result.
extern double accbuffer_depth;

// The three operations of a step: the clear colour, the clear (a GL
// buffer mask) and glAccum's operation with its value.
struct AccumOperations {
    void (*clear_colour)(float r, float g, float b, float a);
    void (*clear)(unsigned mask);
    void (*accumulate)(unsigned operation, float value);
};
extern AccumOperations accum_operations;

extern float *soft_accum_buffer;
extern uint8_t *soft_pixel_buffer;
extern int soft_accum_width, soft_accum_height;

// The step after a frame of the view window.
void accbuffer_frame();
// Clears the buffer through the present operations (view window current).
void clear_accbuffer();
// The factors back to 1, the clear colour to 0 and the buffer off; the
// implementation chosen is kept.
void reset_accbuffer();
// Makes the software buffers fit the current window.
void ensure_soft_accum_buffers();
// Makes the software buffers fit width by height pixels; reallocated (the
// accumulation zero-filled) only when the pixel count changes.
void soft_accum_resize(int width, int height);

// The emulated operations.
void soft_clear_accum_colour(float r, float g, float b, float a);
void soft_clear_accum(unsigned mask);
void qvAccum(unsigned operation, float value);
// Their arithmetic on the buffers: accumulation += value / 255 x byte;
// accumulation x value; byte = accumulation x value x 255, rounded and
// limited to 0 .. 255.
void soft_accum_add(const uint8_t *pixels, float value);
void soft_accum_mult(float value);
void soft_accum_return(float value);

// The `accbuffer` command's routines (graphics only).
void accbuffer_report();
// Prints the depth, after setting it when one is given.
void accbuffer_depth_command(const double *depth);
void accbuffer_switch(int on);
void accbuffer_clear_command();
// A factor of `accbuffer_factors`: decay, accum or return.
void accbuffer_set_factor(double *factor, double value);
void accbuffer_use_hardware();
void accbuffer_use_software();
int accbuffer_action(CommandArgs &args);
