// The optik and raw quad writers.
//
// "optik" collects the corners and normals that the tube pass emits for a
// quad and at its end writes the quad as two patch triangles, corners
// 0 1 2 and 0 2 3, one text line each: for every corner in turn its point
// and its normal, 18 numbers "%f" separated by blanks.  Corners of polygons
// (end discs), which come without a quad begin, are not kept.
//
// "raw" writes each quad in binary: its four corners, then its four
// normals, each three IEEE single-precision numbers, least significant
// byte first (96 bytes a quad, no header).
#include "export/export.h"

#include <cstdint>
#include <cstring>

#include "common/number_format.h"
#include "export/drawing_emitters.h"

namespace {

struct OptikQuad {
    Vector points[4], normals[4];
    int corners = 4;  // corners kept; 4 outside a quad, so nothing is kept
    Vector normal;    // the normal given for the next corner
};
OptikQuad optik;

void put_f32(FILE *f, double x)
{
    float v = (float)x;
    uint32_t bits;
    memcpy(&bits, &v, 4);
    unsigned char b[4] = {(unsigned char)bits, (unsigned char)(bits >> 8), (unsigned char)(bits >> 16),
                          (unsigned char)(bits >> 24)};
    fwrite_unlocked(b, 1, 4, f);
}

void optik_write_triangle(int a, int b, int c)
{
    char text[18 * (NUMFMT_PUT_F_ROOM + 1) + 2];
    char *at = text;
    for (int k : {a, b, c})
        for (const Vector *v : {&optik.points[k], &optik.normals[k]})
            for (double x : {v->x, v->y, v->z}) {
                if (at != text)
                    *at++ = ' ';
                at += numfmt_put_f(at, x);
            }
    *at++ = '\n';
    fwrite_unlocked(text, 1, (size_t)(at - text), export_stream);
}

} // namespace

void optik_begin_quad()
{
    optik.corners = 0;
}

void optik_normal(const double *n)
{
    optik.normal = {n[0], n[1], n[2]};
}

void optik_vertex(const double *p)
{
    if (optik.corners >= 4)
        return;
    optik.points[optik.corners] = {p[0], p[1], p[2]};
    optik.normals[optik.corners] = optik.normal;
    ++optik.corners;
}

void optik_end_quad()
{
    if (optik.corners == 4 && export_stream) {
        optik_write_triangle(0, 1, 2);
        optik_write_triangle(0, 2, 3);
    }
    optik.corners = 4;
}

void raw_write_quad()
{
    if (!export_stream)
        return;
    const Vector *q = export_quad_points(), *qn = export_quad_normals();
    for (const Vector *set : {q, qn})
        for (int i = 0; i < 4; ++i) {
            put_f32(export_stream, set[i].x);
            put_f32(export_stream, set[i].y);
            put_f32(export_stream, set[i].z);
        }
}
