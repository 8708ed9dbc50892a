/*
 * Gives the drawing pass an empty draw_graph_mode to call; being weak, it yields to a strong
 * definition.
 */
#include "construct/drawing_hooks.h"

[[gnu::weak]] void draw_graph_mode() {}
