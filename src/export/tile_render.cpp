// The tile kit: renders a picture larger than the window as a grid of
// tiles, each drawn with the projection narrowed to its rectangle of the
// whole picture and read back into the caller's buffer.
//
// The whole picture's projection P is made once (perspective, orthographic
// or a general frustum, as GL and GLU make them).  Tile (column c, row r)
// covers pixels x0 = c tw .. x0 + tw and y0 .. y0 + th of the W x H
// picture (y up; with rows top to bottom row 0 is the top row of tiles).
// Its projection is S P, where S maps those pixels onto the tile's own
// clip square:
//
//   x' = x W / tw + w (W - 2 x0) / tw - w        (and the same for y)
//
// so every kind of projection, perspective included, tiles exactly.
// Tiles have no border; the picture is a whole number of tiles.
#include <GL/gl.h>

#include <cmath>
#include <cstring>

#include "export/export.h"

namespace {

void identity(double *m)
{
    memset(m, 0, 16 * sizeof(double));
    m[0] = m[5] = m[10] = m[15] = 1;
}

}  // namespace

TileRender *tr_new()
{
    TileRender *tr = new TileRender();
    identity(tr->projection);
    return tr;
}

void tr_delete(TileRender *tr)
{
    delete tr;
}

void tr_tile_size(TileRender *tr, int width, int height)
{
    tr->tile_width = width;
    tr->tile_height = height;
}

void tr_tile_buffer(TileRender *tr, unsigned char *rgb)
{
    tr->buffer = rgb;
}

void tr_image_size(TileRender *tr, int width, int height)
{
    tr->image_width = width;
    tr->image_height = height;
}

void tr_row_order(TileRender *tr, bool top_to_bottom)
{
    tr->top_to_bottom = top_to_bottom;
}

void tr_frustum(TileRender *tr, double left, double right, double bottom, double top, double near_plane,
                double far_plane)
{
    double *m = tr->projection;
    memset(m, 0, 16 * sizeof(double));
    m[0] = 2 * near_plane / (right - left);
    m[5] = 2 * near_plane / (top - bottom);
    m[8] = (right + left) / (right - left);
    m[9] = (top + bottom) / (top - bottom);
    m[10] = -(far_plane + near_plane) / (far_plane - near_plane);
    m[11] = -1;
    m[14] = -2 * far_plane * near_plane / (far_plane - near_plane);
}

void tr_perspective(TileRender *tr, double fovy, double aspect, double near_plane, double far_plane)
{
    double top = near_plane * tan(fovy * M_PI / 360.0), right = top * aspect;
    tr_frustum(tr, -right, right, -top, top, near_plane, far_plane);
}

void tr_ortho(TileRender *tr, double left, double right, double bottom, double top, double near_plane,
              double far_plane)
{
    double *m = tr->projection;
    identity(m);
    m[0] = 2 / (right - left);
    m[5] = 2 / (top - bottom);
    m[10] = -2 / (far_plane - near_plane);
    m[12] = -(right + left) / (right - left);
    m[13] = -(top + bottom) / (top - bottom);
    m[14] = -(far_plane + near_plane) / (far_plane - near_plane);
}

int tr_columns(const TileRender *tr)
{
    return tr->tile_width > 0 ? tr->image_width / tr->tile_width : 0;
}

int tr_rows(const TileRender *tr)
{
    return tr->tile_height > 0 ? tr->image_height / tr->tile_height : 0;
}

int tr_current_column(const TileRender *tr)
{
    int columns = tr_columns(tr);
    return columns > 0 ? tr->current_tile % columns : 0;
}

void tr_tile_projection(const TileRender *tr, double *out)
{
    int columns = tr_columns(tr), rows = tr_rows(tr);
    int column = columns > 0 ? tr->current_tile % columns : 0;
    int row = columns > 0 ? tr->current_tile / columns : 0;
    if (tr->top_to_bottom)
        row = rows - 1 - row;
    double W = tr->image_width, H = tr->image_height, tw = tr->tile_width, th = tr->tile_height;
    double x0 = column * tw, y0 = row * th;
    double sx = W / tw, tx = (W - 2 * x0) / tw - 1;
    double sy = H / th, ty = (H - 2 * y0) / th - 1;
    // out = S * projection, column-major: row 0 of S is (sx, 0, 0, tx),
    // row 1 (0, sy, 0, ty), rows 2 and 3 those of the identity.
    const double *p = tr->projection;
    for (int c = 0; c < 4; c++) {
        out[4 * c + 0] = sx * p[4 * c + 0] + tx * p[4 * c + 3];
        out[4 * c + 1] = sy * p[4 * c + 1] + ty * p[4 * c + 3];
        out[4 * c + 2] = p[4 * c + 2];
        out[4 * c + 3] = p[4 * c + 3];
    }
}

void tr_begin_tile(TileRender *tr)
{
    double m[16];
    tr_tile_projection(tr, m);
    glViewport(0, 0, tr->tile_width, tr->tile_height);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(m);
    glMatrixMode(GL_MODELVIEW);
}

bool tr_end_tile(TileRender *tr)
{
    glFlush();
    if (tr->buffer) {
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, tr->tile_width, tr->tile_height, GL_RGB, GL_UNSIGNED_BYTE, tr->buffer);
    }
    tr->current_tile++;
    return tr->current_tile < tr_columns(tr) * tr_rows(tr);
}
