// What the drawing pass needs of the four-dimensional and DNA tools, until
// they are built (weak placeholders in drawing_hooks.cpp).
#pragma once

// The four-dimensional object (suspension or spun surface), letter h.
void draw_4d_object();
// A base-pair triad at every bead that has one, letter T.
void dna_draw_triads();
// The drawing style of the four-dimensional object and the projection
// mode of `4dto3d`; the dirt test compares both.
extern int fourd_drawing_mode;
extern int fourd_projection_mode;
