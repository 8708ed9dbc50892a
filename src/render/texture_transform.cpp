// The texture transform of the texture coordinates: the nine values of
// the texture-transform page (x, y, z translation; rotations about x, y
// and z in degrees; x, y, z scales) make one matrix, translation first,
// then the rotations about x, y and z, then the scales, as GL composes
// them.  Once a value has changed the knot pass draws its tubes with the
// transformed coordinates: it loads the matrix as GL's texture matrix
// around the tubes (whatever made the coordinates, the textured emitter
// or GL's generation) and the identity again after them, so that other
// textured drawing is not moved.
#include "render/textures.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>

#include "render/render.h"

double texture_transform[9] = {0, 0, 0, 0, 0, 0, 1, 1, 1};
double texture_matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
int texture_transformed = 0;

// m = m x b, both column-major 4 x 4.
static void multiply_into(double m[16], const double b[16])
{
    double r[16];
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            double s = 0;
            for (int k = 0; k < 4; ++k)
                s += m[k * 4 + row] * b[col * 4 + k];
            r[col * 4 + row] = s;
        }
    memcpy(m, r, sizeof r);
}

// The rotation by degrees about coordinate axis 0 (x), 1 (y) or 2 (z).
static void rotation(double r[16], int axis, double degrees)
{
    static const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    memcpy(r, identity, sizeof identity);
    double a = degrees * M_PI / 180, c = cos(a), s = sin(a);
    int i = (axis + 1) % 3, j = (axis + 2) % 3;
    r[i * 4 + i] = c;
    r[i * 4 + j] = s;
    r[j * 4 + i] = -s;
    r[j * 4 + j] = c;
}

void build_texture_matrix(const double values[9], double m[16])
{
    static const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    memcpy(m, identity, sizeof identity);
    m[12] = values[0];
    m[13] = values[1];
    m[14] = values[2];
    for (int axis = 0; axis < 3; ++axis) {
        double r[16];
        rotation(r, axis, values[3 + axis]);
        multiply_into(m, r);
    }
    double s[16] = {values[6], 0, 0, 0, 0, values[7], 0, 0, 0, 0, values[8], 0, 0, 0, 0, 1};
    multiply_into(m, s);
}

void texture_transform_changed()
{
    build_texture_matrix(texture_transform, texture_matrix);
    texture_transformed = 1;
    if (graphics_enabled)
        redisplay_view();
}

void load_texture_matrix(int transformed)
{
    if (!texture_transformed || !graphics_enabled)
        return;
    glMatrixMode(GL_TEXTURE);
    if (transformed)
        glLoadMatrixd(texture_matrix);
    else
        glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
}
