/*
 * Gives each hook that the view code calls a weak default: functions that do nothing and switches
 * that are 0. A strong definition of the same name elsewhere in the link replaces it, so callers
 * need no test for a missing layer.
 */
#include "extras/view_hooks.h"

[[gnu::weak]] void video_autograb() {}
[[gnu::weak]] int frames_since_input = 0;
[[gnu::weak]] int procomp_display_on = 0;
[[gnu::weak]] void procomp_update() {}
[[gnu::weak]] uint8_t background_image_on = 0;
[[gnu::weak]] void draw_background_image() {}
[[gnu::weak]] int clip_plane_on = 0;
[[gnu::weak]] unsigned glsl_program = 0;
[[gnu::weak]] int glsl_use_bits = 0;
[[gnu::weak]] unsigned glsl_texture_3d = 0;
[[gnu::weak]] void orb_animate_offset() {}
[[gnu::weak]] void draw_specials() {}
[[gnu::weak]] int dla_on = 0;
[[gnu::weak]] void draw_dla() {}
[[gnu::weak]] int scenery_on = 0;
[[gnu::weak]] void draw_scenery() {}
[[gnu::weak]] int blocks_on = 0;
[[gnu::weak]] void draw_blocks() {}
[[gnu::weak]] void draw_monitor_readouts() {}
[[gnu::weak]] void shm_poll() {}
[[gnu::weak]] void field_reset() {}
