// The Celtic knot designer: its grid of four-sided cells, the breaklines,
// the strands traced through the grid, and the operations on them.
//
// A cell's corners c0..c3 run counterclockwise seen from +z in the grids
// the designer makes; edge k runs from corner k to corner k+1 (mod 4).
// Inside a cell the tertiary point t_k lies halfway between the centre and
// corner k; strands run through tertiary points only and cross each other
// at edge midpoints.
//
//          c3 ------ m2 ------ c2
//           |  t3     |    t2  |        edge 0 = c0-c1 (m0)
//           |         |        |        edge 1 = c1-c2 (m1)
//          m3 ---- centre ---- m1       edge 2 = c2-c3 (m2)
//           |         |        |        edge 3 = c3-c0 (m3)
//           |  t0     |    t1  |
//          c0 ------ m0 ------ c1
//
// Across a shared edge k the neighbour N_k has the same two corners in the
// opposite order: corner k of this cell is corner s_k + 1 of N_k and corner
// k + 1 is corner s_k (s_k the facing side).  A primary breakline p_k
// blocks edge k; a secondary breakline b_k blocks the half-line from the
// centre to m_k.
//
// The cells live in one array in index order, which is also the order of
// every scan ("next cell" is the next entry).  Neighbours are cell indices,
// -1 for none.  The traced paths keep their nodes in one pool; the nodes of
// a path are consecutive entries of the pool (one path is traced at a
// time).
//
// Turns are counted in steps of 45 degrees, counterclockwise positive in
// the cell's own corner order.  Over/under: +1 the step from a node to the
// next passes over at its crossing, -1 under, 0 no crossing.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "model/vector.h"

// Four-character codes, most significant byte first.
constexpr uint32_t celtic_code(const char (&s)[5])
{
    return (uint32_t)(uint8_t)s[0] << 24 | (uint32_t)(uint8_t)s[1] << 16 | (uint32_t)(uint8_t)s[2] << 8 |
           (uint32_t)(uint8_t)s[3];
}
constexpr uint32_t CELTIC_TYPE_RECT = celtic_code("grid");
constexpr uint32_t CELTIC_TYPE_CIRC = celtic_code("Grid");
constexpr uint32_t CELTIC_TYPE_AGRD = celtic_code("AGrd");
constexpr uint32_t CELTIC_TYPE_MESH = celtic_code("Mesh");
constexpr uint32_t CELTIC_TYPE_OLD_RECT = 1;
constexpr uint32_t CELTIC_KIND_RECT = celtic_code("RECT");
constexpr uint32_t CELTIC_KIND_CIRC = celtic_code("CIRC");

// The most cells a grid may have, whoever makes it.
constexpr long long CELTIC_MAX_CELLS = 1000000;
// The most strands one trace may make.
constexpr int CELTIC_MAX_STRANDS = 10222;
// The hue of the first path and the step between paths (degrees).
constexpr double CELTIC_FIRST_HUE = 33.0;
constexpr double CELTIC_HUE_STEP = 30.0;

// The fields the tracer reads at every step come first, so that a cell's
// share of a trace lies in its first cache line.
struct alignas(64) CelticCell {
    int n[4];             // neighbour across edge k, -1 none
    int x[4];             // tracing: the node that crossed edge k's midpoint, -1 none
    int8_t s[4];          // facing sides
    uint8_t p[4];         // primary breaklines
    uint8_t b[4];         // secondary breaklines
    uint8_t visits[4];    // tracing: arrivals and departures at t_k
    uint8_t used[4];      // tracing: bit m set when move m may no longer be taken from t_k
    uint8_t in_use;
    uint8_t hovered;
    int index;
    Vector t[4];          // tertiary points
    Vector normal;
    Vector c[4];
    Vector centre;
    Vector m[4];          // edge midpoints
    int d[4];             // corner neighbour at corner k, -1 none
    int hovered_edge;
    double size;          // pick tolerance
};

struct CelticPathNode {
    int partner;          // node of the other strand at this crossing, -1 none
    int over_under;
    Vector position;
    int cell;
    int tert;
    Vector normal;
    int turn;
    int number;
};

struct CelticPath {
    int first;            // the path's first node in the pool
    int count;            // node count
    int closed;
    Vector colour;
};

// ---------------------------------------------------------------------------
// Designer state
// ---------------------------------------------------------------------------

extern std::vector<CelticCell> celtic_cells;
extern std::vector<CelticPath> celtic_paths;
extern std::vector<CelticPathNode> celtic_nodes;
extern int celtic_rows, celtic_columns;
extern uint32_t celtic_grid_type;
extern uint32_t celtic_grid_kind;
extern double celtic_parameter;
extern double celtic_ring_width;
extern double celtic_basis[6];
// The save flag is celtic_grid_present (tools.h).
extern int celtic_bad_path;
extern int celtic_step_report;
extern int celtic_crossings, celtic_nugatories, celtic_smallest;
// Tracing cursor: current cell and tertiary index, previous ones (-1 at a
// path's start), running turn total; the current path (-1 none).
extern int celtic_current_cell, celtic_current_tert;
extern int celtic_previous_cell, celtic_previous_tert;
extern int celtic_turn_total;
extern int celtic_current_path;
extern double celtic_path_hue;

// Settings of the copy, the page and the window.
extern int celtic_no_nugatories;      // refuse copies with nugatory crossings
extern int celtic_smallest_allowed;   // fewest points a copied component may have
extern int celtic_auto_diagram;       // retrace after every change
extern int celtic_show_mask;          // what the window draws (CELTIC_SHOW_ bits)
extern int celtic_after_copy;         // the page's after-copy options
extern int celtic_page_columns, celtic_page_rows;  // the page's regular grid

constexpr int CELTIC_SHOW_PRIMARY = 1;
constexpr int CELTIC_SHOW_SECONDARY = 2;
constexpr int CELTIC_SHOW_TERTIARY = 4;
constexpr int CELTIC_SHOW_BREAKLINES = 8;
constexpr int CELTIC_SHOW_CENTRELINE = 16;
constexpr int CELTIC_SHOW_INTERLACE = 32;
constexpr int CELTIC_SHOW_NUGATORY = 64;
constexpr int CELTIC_SHOW_DEFAULT = 43;

// Hover state of the window: the hovered cell (-1 none), and whether an
// edge (primary) or a half-line (secondary) is hovered.
extern int celtic_hover_cell;
extern int celtic_hover_primary, celtic_hover_secondary;

// ---------------------------------------------------------------------------
// Cells and paths (celtic_paths.cpp)
// ---------------------------------------------------------------------------

void celtic_cell_geometry(CelticCell &cell);
void celtic_check_neighbours();
// Clears the paths, the node counter, every cell's tracing scratch and the
// tracing cursor.
void celtic_clear_paths();
void celtic_new_path();
int celtic_start_path(int report);
int celtic_step();
int celtic_turning_angle(int move, int came_from, int *turn);
void celtic_assign_crossings();
// Segment and component counts go to the outputs that are not null.
int celtic_trace_paths(int *segments, int *components);
// Whether the crossing at this node (of a closed path) is nugatory, and the
// marker point (midpoint of the node's step).
bool celtic_node_nugatory(const CelticPath &path, int i, Vector *marker);
// Takes the grid away for a new one: the paths, the cursor and the hover
// state go with it.
void celtic_replace_cells(std::vector<CelticCell> cells);
// The cell byte of the CELT section, and applying one.
uint8_t celtic_cell_byte(const CelticCell &cell);
void celtic_apply_cell_byte(std::vector<CelticCell> &cells, int cell, uint8_t byte);

// ---------------------------------------------------------------------------
// Grids and grid operations (celtic_grid.cpp)
// ---------------------------------------------------------------------------

int celtic_make_grid(int a, int b, uint32_t kind, int n, double p, double w);
void celtic_border_grid(int count, const double *numbers);
void celtic_random(const char *word, int count, double probability);
void celtic_clear(const char *word);
void celtic_clear_breaklines(int mask);
void celtic_inside_outside(char which, double rmin, double rmax, double xc, double yc, int value);
void celtic_rotate_grid(double angle);
void celtic_translate_grid(double dx, double dy);
void celtic_scale_grid(double sx, double sy, double sz);
void celtic_sproject(double r);
void celtic_mirror_grid(char axis);
void celtic_rotate_cell(int cell);
void celtic_rotate_random_cell();
void celtic_dual();
// Traces when the auto-diagram setting is on.
void celtic_auto_trace();

// ---------------------------------------------------------------------------
// The CELT section (celtic_section.cpp)
// ---------------------------------------------------------------------------

// Reads a section body (the bytes after the length) held in memory.
void celtic_read_section_bytes(const uint8_t *data, size_t length);
// The whole section, tag included, as written.
std::vector<uint8_t> celtic_section_bytes();

// ---------------------------------------------------------------------------
// Copy, command, window and page
// ---------------------------------------------------------------------------

// Origin 9 the page's button, 6 the `copy` subcommand, 0 the key K.
void celtic_copy_to_arena(int origin);
// The designer's colours by target p ph pb s sh sb t kp bg.
extern double celtic_colours[9][3];
int celtic_colour_slot(const char *which);
// The left button's toggle of what the pointer hovers; 1 when it changed
// something.
int celtic_toggle_hovered();
// The page's callbacks.
void build_celtic_panel();
void celtic_panel_button(uint32_t value);
void celtic_panel_create(uint32_t value);
void celtic_regular_sliders();
void celtic_circular_sliders();
void celtic_after_copy_note(uint32_t previous, uint32_t *selection);
