/*
 * Supplies weak fallback definitions of drawing functions and variables, mostly empty, so that the
 * drawing pass links without the real ones; a strong definition, such as that of special_mode in
 * display_specials.cpp, takes precedence at link time.
 */
#include "extras/drawing_hooks.h"

#include <GL/gl.h>

#include "common/common.h"
#include "extras/upcalls.h"
#include "model/drawing_state.h"

[[gnu::weak]] void draw_field_lines() {}
[[gnu::weak]] void draw_wavefronts() {}
[[gnu::weak]] bool point_in_utility_sphere(const Vector *) { return false; }

[[gnu::weak]] void emit_view_normal()
{
    double n[3] = {view_rotation[2], view_rotation[6], view_rotation[10]};
    extras_upcalls.emit_normal(n);
}

[[gnu::weak]] void set_bead_shader_uniforms(int) {}

[[gnu::weak]] void mult_matrix_frame(const Vector *x, const Vector *y, const Vector *z)
{
    if (!graphics_enabled)
        return;
    // GL reads matrices column by column, so each axis fills one column.
    double m[16] = {x->x, x->y, x->z, 0, y->x, y->y, y->z, 0, z->x, z->y, z->z, 0, 0, 0, 0, 1};
    glMultMatrixd(m);
}

[[gnu::weak]] int bead_shader_on = 0;
[[gnu::weak]] int special_mode = 0;
[[gnu::weak]] double line_width_setting = 1.0;
[[gnu::weak]] FILE *sphere_output_file = nullptr;
