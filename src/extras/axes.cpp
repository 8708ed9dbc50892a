// Axes, grid, labels, attitude and orientation arrows, and the frame and
// normal helpers that their drawings and the view's flat drawings use.
#include "extras/extras.h"

#include <GL/gl.h>

#include "common/common.h"
#include "extras/upcalls.h"
#include "model/drawing_state.h"

void emit_view_normal()
{
    double n[3] = {view_rotation[2], view_rotation[6], view_rotation[10]};
    extras_upcalls.emit_normal(n);
}

void mult_matrix_frame(const Vector *x, const Vector *y, const Vector *z)
{
    if (!graphics_enabled)
        return;
    Mat4 m;
    mat4_from_columns(m, x, y, z);
    glMultMatrixd(m);
}
