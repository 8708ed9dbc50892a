// Commands that animate inside one command: `animate` (sweeps of a
// settings variable and tweens between key frames), `display` (one frame
// now, a frame-rate limit, posted redisplays) and `frame` (numbered frame
// sequences made of user-defined steps).
//
// Each frame is drawn by calling the view's display routine directly
// through `animation_hooks`, so nothing else runs while they play; tests
// replace the hooks to count frames and posted redisplays.
#pragma once

#include <string>

#include "common/common.h"

struct AnimationHooks {
    void (*draw_view)();       // draws the view window now
    void (*post_redisplay)();  // asks the main loop for a redraw of the view
};
extern AnimationHooks animation_hooks;

constexpr int KEY_FRAME_COUNT = 108;

extern double tincr;
extern double animation_tmax;
extern int sweep_running;
extern char *tween_frame_command;

// Sweeps: length is a number of steps (kind KIND_INTEGER, at least 2) or a
// duration in seconds (kind KIND_REAL); mode 0 linear, 1 logarithmic.
// They need graphics.
void parameter_sweep_steps(const char *name, double start, double stop, int steps, int log_mode);
void parameter_sweep_seconds(const char *name, double start, double stop, double seconds, int log_mode);
void store_key_frame(int n);
void tween_key_frames(int a, int b, double seconds);
// Sets tincr (seconds > 0) and makes tweens advance by it per frame.
bool set_tincr(double seconds);

// `display` steps.
void display_wait_and_record();
void display_refresh(int n);
void display_set_limit(double rate);
extern double display_min_interval;

// Frame sequences.
void run_frame_sequence(int start, int end, int step);
void frame_reset();
void frame_push();
void frame_pop();
void show_frame_settings();
// Sets the frame command text; false (after the complaint) when a '%' in
// it does not start an integer conversion of the frame number.
bool set_frame_command_text(const char *text);
// The frame command text filled with the frame number n for every
// conversion; false when it has more than four.
bool format_frame_command(const char *text, int n, std::string *out);
extern int last_frame_number;

int animate_action(CommandArgs &args);
int display_action(CommandArgs &args);
int frame_action(CommandArgs &args);
