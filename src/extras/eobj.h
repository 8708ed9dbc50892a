// Entity objects (EOBJ): small polygon models placed around the link as
// scenery, read from the program's own ".eobj" text files or built from
// the link, drawn, saved and rasterised into the lattice engine's grid.
//
// An object holds a vertex array and a list of entities (points, line
// loops, line strips, polygons) that index into it.  Objects read from one
// file may be chained (`next`): the chain is drawn and freed as a unit;
// every other operation looks at the first object only.  Holders count
// their references (release_eobj frees at zero).
//
// The file, one item a line (trailing blanks dropped):
//   # NAME                  comments; the first one names the object
//   N                       vertex count, 1 .. 10,000,000
//   x y z                   N vertex lines
//   L values                setting and entity lines, letter in column 1,
//                           values from column 3; a '#' line starts a
//                           chained object
// Settings: c r g b, a alpha, b 0|1 (culling), P size, L width, S scale,
// o x y z (offset), r ax ay az (degrees, accumulating).  Entities: p
// points, l loop, s strip, g polygon, f lit polygon, F lit polygon of
// (vertex, normal-vertex) pairs, i/I FILE i j k l textured quad.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "model/vector.h"

// Object flags (bits 1 and 8 are also the load flags).
constexpr int EOBJ_WIREFRAME = 1;
constexpr int EOBJ_COLOUR_SET = 2;
constexpr int EOBJ_CULL = 4;
constexpr int EOBJ_OBSTACLE = 8;
// Entity flags.
constexpr int ENTITY_LIT = 1;
constexpr int ENTITY_PAIRED = 2;
constexpr int ENTITY_CULL = 4;
constexpr int ENTITY_ALPHA_FIXED = 8;
constexpr int ENTITY_SHARED_TEXTURE = 64;
// Entity primitives (the GL values).
constexpr int EOBJ_POINTS = 0, EOBJ_LINE_LOOP = 2, EOBJ_LINE_STRIP = 3, EOBJ_POLYGON = 9;
// Vertex counts outside 1 .. EOBJ_MAX_VERTICES are refused.
constexpr int EOBJ_MAX_VERTICES = 10000000;
// Longest lines: header (comments and count), vertex, other lines.
constexpr int EOBJ_HEADER_LINE = 199, EOBJ_VERTEX_LINE = 299, EOBJ_LINE = 59999;

struct EobjEntity {
    int primitive = 0;
    double red = 1, green = 1, blue = 1, alpha = 1;
    int flags = 0;
    double point_size = 1, line_width = 1;
    std::vector<int32_t> indices;
    EobjEntity *next = nullptr;
    Vector face_normal = {0, 0, 0};
    double plane[4] = {0, 0, 0, 0};
    std::vector<int32_t> normal_indices;
    unsigned texture = 0;
    // The image file of a textured entity: the key of the shared texture.
    std::string texture_file;
};

struct eOBJ {
    eOBJ *next = nullptr;
    EobjEntity *first_entity = nullptr, *last_entity = nullptr;
    std::vector<Vector> vertices;
    int vertex_count = 0;
    int flags = 0;
    int reference_count = 0;
    Vector bbox_min = {0, 0, 0}, bbox_max = {0, 0, 0};
    Vector up = {0, 0, 0}, forward = {0, 0, 0};
    char *name = nullptr;
};

// Reading, building, writing
eOBJ *read_eobj(FILE *stream, int load_flags, double alpha);
bool parse_eobj_entity(eOBJ *object, char letter, const char *text, bool alpha_fixed, bool cull, double r, double g,
                       double b, double alpha, double point_size, double line_width);
// which 0 writes the vertex lines, 1 the face lines (with "b" and "c" lines),
// every index plus the offset.
void write_eobj(FILE *stream, const eOBJ *object, int which, int index_offset);
eOBJ *eobj_from_link(int mode, int load_flags);
void compute_entity_normals(eOBJ *object);
// Entities of one object, counted.
int eobj_entity_count(const eOBJ *object);

// References and freeing
void release_eobj(eOBJ *object);
void free_entities(eOBJ *object);
// Users of the shared texture of an image file (0 when none is loaded).
int eobj_texture_users(const char *file);

// Setters of the scenery
void set_eobj_alpha(eOBJ *object, double alpha);
void set_eobj_colour_by_count(eOBJ *object, const double colour[3], int low, int high);

// Tests, drawing, rasterising
bool eobj_contains_point(const eOBJ *object, const Vector *point);
void draw_eobj(const eOBJ *object);
void draw_box(const double centre[3], const double size[3], const double colour[3]);
void rasterize_eobj_into_lattice(const eOBJ *object, int value, uint8_t *grid, int n, const int origin[3]);

// Settings of the scenery that the reader reads: the vertex scale, and the
// old order of `F` pairs (normal first).
extern double scenery_vertex_scale;
extern int old_fancy_normals;
