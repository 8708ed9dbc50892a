/*
 * Weak fallbacks, each replaced at link time by a strong definition.
 */
#include "tools/drawing_hooks.h"

[[gnu::weak]] void draw_4d_object() {}
[[gnu::weak]] void dna_draw_triads() {}
[[gnu::weak]] int fourd_drawing_mode = 0;
[[gnu::weak]] int fourd_projection_mode = 0;
