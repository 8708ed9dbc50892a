/*
 * Weak definitions satisfy the linker until an ordinary definition of the same name replaces them,
 * without a duplicate-symbol error.
 */
#include "render/render_hooks.h"

[[gnu::weak]] int interaction_mode = 0;
[[gnu::weak]] void init_lighting() {}

[[gnu::weak]] void stereo_setup(int, int) {}
[[gnu::weak]] void display_stereo() {}
[[gnu::weak]] void display_sidebyside() {}
[[gnu::weak]] void stereo_set_camera(const Vector *, const Vector *, const Vector *) {}

[[gnu::weak]] void accbuffer_frame() {}
