// What the drawing pass needs of graph mode, until it is built (weak
// placeholder in drawing_hooks.cpp).
#pragma once

// Draws the link as a graph; the knot drawing hands the whole pass to it
// while the settings key `HVA` is on.
void draw_graph_mode();
