// What the windows, the keyboard and the view display use of the extras:
// the layers drawn in every frame, video capture and the shared-memory
// peer.  Weak placeholders in view_hooks.cpp until they are built.
#pragma once

#include <cstdint>

#include "extras/startup_services.h"

void video_autograb();
// Frames drawn since the last user input.
extern int frames_since_input;

extern int procomp_display_on;
void procomp_update();
extern uint8_t background_image_on;
void draw_background_image();
extern int clip_plane_on;
extern unsigned glsl_program;
extern int glsl_use_bits;
extern unsigned glsl_texture_3d;
void orb_animate_offset();
void draw_specials();
extern int dla_on;
void draw_dla();
extern int scenery_on;
void draw_scenery();
extern int blocks_on;
void draw_blocks();
void draw_monitor_readouts();

void shm_poll();
// The field-line defaults (start-up with graphics).
void field_reset();
