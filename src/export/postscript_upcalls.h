// What the PostScript export reads and calls of the drawing code (render/),
// which includes export/ and so cannot be included from here.  Start-up
// fills the table (command/connect.cpp); the two 4-D slots stay null until
// the 4-D tool exists, and then the old method draws no spun surface and
// writes no spin-plane lines.
#pragma once

#include "model/vector.h"

struct PostscriptUpcalls {
    // The current quad of the drawing pass and its component.
    Vector *quad_points = nullptr;
    Vector *quad_normals = nullptr;
    int *drawn_component = nullptr;
    // Set while the selected drawing mode draws a broken surface.
    int *broken_surface_mode = nullptr;
    // The per-quad deformation hook of the broken drawing (may be null).
    void (**texture_function)() = nullptr;
    void (*set_drawing_function)(const char *name) = nullptr;
    void (*save_restore_drawing_function)(int which) = nullptr;
    void (*display_view_window)() = nullptr;
    // Hue (degrees), saturation and value to r, g, b.
    int (*colour_function)(double *r, double *g, double *b, double hue, double saturation, double value) = nullptr;
    // The program's version and build number.
    double version_number = 0;
    int build_number = 0;
    // The 4-D tool: its spun surface fed to the quad writer, and the spin
    // plane's origin and two unit vectors.
    void (*draw_spun_surface)() = nullptr;
    void (*spin_plane)(Vector *origin, Vector *e1, Vector *e2) = nullptr;
};

extern PostscriptUpcalls postscript_upcalls;
