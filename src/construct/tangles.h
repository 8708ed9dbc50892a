// The tangle calculus: tangles, the tangle stack, the operations on
// tangles, the postfix tangle calculator (`tangle`) and its view.
//
// A tangle is a small planar piece of string in a square with four free
// ends at the corners, held as a graph of nodes (TangleBead), each joined
// to at most two others.  Tangles lie in the plane z = 0; a strand that
// passes under another dips to z = tgzlow, and the arcs of a numerator
// closure run above at z = tgzhigh.
//
//        NW -------- NE        ends[0] NW   ends[1] NE
//        |   tangle   |        ends[3] SW   ends[2] SE
//        SW -------- SE
//
// Conventions
//   - Ends are always in the order NW, NE, SE, SW of the tangle's present
//     geometry: every operation that moves or re-orders ends keeps it so.
//   - Elementary tangles: kind 0 the zero tangle (two horizontal arcs),
//     kind 1 the one-crossing tangle (the strand from NW to SE passes
//     under the one from SW to NE), kind 2 the infinity tangle (two
//     vertical arcs), kind 3 the flat zero tangle (arcs along the top and
//     bottom edges).  The integer tangle n is kind 1 with n - 1 horizontal
//     twists, 3 s n wide; every twist crosses as kind 1 does.
//   - The stack is a list from the top through `older`; the bottom tangle
//     is kept so that the stack can be rotated.  The stack owns the
//     tangles, each tangle the nodes of its list.  Links between nodes of
//     different tangles exist only while a sum, the cube or a conversion
//     joins them.
//   - Calculator strings are postfix: each character is one operator on
//     the stack; (N) pushes the integer N, (P/Q) the rational tangle P/Q.
//     An operator that finds too few tangles complains and changes nothing.
#pragma once

#include <string>
#include <vector>

#include "common/common.h"
#include "model/link.h"
#include "model/vector.h"

// ---------------------------------------------------------------------------
// The tangle model and the tangle stack (tangle_stack.cpp)
// ---------------------------------------------------------------------------

struct TangleBead {
    TangleBead *neighbour[2];  // null for an empty slot
    TangleBead *next;          // the next node of the tangle's list
    Vector position;
    int mark;                  // set while a conversion copies the node
    int circle;                // 1-based tangle circle of a template, 0 none
};

enum TangleEnd { TANGLE_NW = 0, TANGLE_NE = 1, TANGLE_SE = 2, TANGLE_SW = 3 };

struct Tangle {
    TangleBead *ends[4];       // NW, NE, SE, SW
    TangleBead *first, *last;  // the node list
    Vector max_corner, min_corner;   // the box after the last centring
    int extent_known;          // the corners and inverse_size are current
    double inverse_size;       // 1 / max(half width, half height)
    double holder_scale;
    int serial;
    int free_ends;             // 4, or 0 after a numerator closure
    Tangle *older;             // the tangle below on the stack
};

struct TangleStack {
    Tangle *top;
    int count;
    Tangle *bottom;
};
extern TangleStack tangle_stack;

// The working copies of tgspace, tgzlow, tgzhigh and tg1offset, taken at
// the start of every calculator operator.
struct TangleGeometry {
    double s, zlow, zhigh, offset;
};
extern TangleGeometry tangle_geometry;

// Node operations.
TangleBead *new_tangle_bead(Tangle *t);
void link_tangle_beads(TangleBead *a, TangleBead *b);
TangleBead *next_tangle_bead(TangleBead *node, TangleBead *previous);
TangleBead *find_chain_start(TangleBead *node);
int mark_beads_in_tangles(Tangle *list, int n);
TangleBead *find_first_marked_bead_in_tangles(Tangle *list, int n);
TangleBead *copy_tangle_bead(TangleBead *node, Tangle *t);
// The one-tangle forms: the first marked and the first unmarked node in
// list order (null for none), and marking every node (returns the count).
TangleBead *first_marked_tangle_bead(Tangle *t);
TangleBead *first_unmarked_tangle_bead(Tangle *t);
int mark_tangle_beads(Tangle *t);
int tangle_bead_count(const Tangle *t);

// Stack operations.
Tangle *push_empty_tangle();
int pop_tangle();
Tangle *push_elementary_tangle(int kind);
Tangle *push_twist_tangle(char c, int kind);
void add_horizontal_twist(Tangle *t);
// sign '+' or '-': the strand from the old SW end or the old SE end passes under.
void add_vertical_twist(char sign, Tangle *t);
void tangle_calc_push_integer(int n);
// Converts the top n tangles into the link (which it replaces, after an
// undo point) and pops them; 1 when done.
int tangles_to_link(int n);
void print_tangle_stack();
// Pops every tangle.
void clear_tangle_stack();
// What an operation that joins the top n tangles (the cube, a template)
// changes: the nodes' positions, neighbours and circles, and the nodes it
// adds to the top tangle.  When the conversion that follows is refused,
// restore_top_tangles puts the n tangles back apart as they were: a link
// between tangles that outlived it would leave the others pointing at the
// nodes of a tangle popped later.
struct KeptTangles {
    struct Node {
        TangleBead *node;
        Vector position;
        TangleBead *neighbour[2];
        int circle;
    };
    std::vector<Node> nodes;
    int n;
    TangleBead *top_last;  // the top tangle's last node when kept
};
KeptTangles keep_top_tangles(int n);
void restore_top_tangles(const KeptTangles &kept);

// ---------------------------------------------------------------------------
// Operations on tangles (tangle_operations.cpp)
// ---------------------------------------------------------------------------

// Set just before a mirror: 'Z' tgzlow, 'z' 0.
extern double mirror_offset;
// Sums move the free ends of the shorter summand out to the corners.
extern int tangle_padding;

void centre_tangle(Tangle *t, Vector *min_corner, Vector *max_corner);
void mirror_tangle_crossings(Tangle *t);
void reflect_tangle_antidiagonal(Tangle *t);
// '@' quarter turn anticlockwise, 'x' and 'y' reflections in the axes,
// 'r' the anti-diagonal reflection.
void turn_top_tangle(char c);
// a the top tangle, b the one below; b is the result, a is popped.
void tangle_sum(Tangle *a, Tangle *b);
void tangle_binary_operation(char c, Tangle *top, Tangle *second);
void numerator_closure(Tangle *t);
void duplicate_top_tangle();
// '<' brings the bottom tangle to the top, '>' the top one to the bottom.
void rotate_tangle_stack(char c);
void exchange_top_tangles();
void place_tangles_on_cube();
// The cube operator 'c': the top six tangles on the cube, converted into
// the link; when the conversion is refused the six are put back as they
// were (no links between them, their nodes where they lay).
void cube_tangles_to_link();

// ---------------------------------------------------------------------------
// The tangle calculator (tangle_calculator.cpp)
// ---------------------------------------------------------------------------

// 1 math, 2 biology: in the biology sense every elementary tangle is
// mirrored as it is pushed.
constexpr int TANGLE_SENSE_MATH = 1;
constexpr int TANGLE_SENSE_BIOLOGY = 2;
extern int tangle_sense;
// The closure 'N' still follows the string of `tangle`.
extern int auto_close_pending;
// A template letter is converting its tangles: the link is not centred.
extern int template_mode;
// The backquote armed the duplication of missing tangles.
extern int duplicate_missing;

void tangle_calc_apply(char c);
void tangle_calc_run_string(const char *text);
void tangle_calc_push_fraction(int p, int q);
void tangle_calc_load_settings();
// Applies the operators of the text with `silent` set.
void tangle_calc_apply_silently(const char *text);

int tangle_action(CommandArgs &args);

// ---------------------------------------------------------------------------
// The tangle calculator's view, interaction mode 4 (tangle_calculator_view.cpp)
// ---------------------------------------------------------------------------

constexpr int TANGLE_CALC_MODE = 4;
// The larger half extent of a tangle is drawn this size in its cell.
constexpr double TANGLE_CELL_SCALE = 3.0;
// The Main panel's "beads & cyls" button.
constexpr int MAIN_PANEL_BEADS_AND_CYLS = 101;

// The view is shown: `tangle` leaves its result on the stack and every
// operator redraws the view.
extern int tangle_calc_active;

void tangle_calc_enter();
void tangle_calc_leave();
void tangle_calc_press_key(char c);
void tangle_calc_display_function();
// Column and row (from the bottom left) of the cell of the k-th tangle
// from the top, with g cells a side.
void tangle_calc_cell(int k, int g, int *column, int *row);
// Cells a side for n tangles.
int tangle_calc_grid_size(int n);

// ---------------------------------------------------------------------------
// Tangle holders (tangle_holders.cpp)
// ---------------------------------------------------------------------------
//
// The records are the link's (TangleHolder, tangle_holder_table in
// model/link.h); this module computes their geometry and keeps them.

// Interaction mode 12: holders are made by clicking near four ends.
constexpr int TANGLE_HOLDER_MODE = 12;
extern bool holder_selecting;

// The geometry of a holder from its four ends: 1 done, 0 an end that is
// not the end of an open component, -1 a bead number outside the link.
int compute_tangle_holder(TangleHolder *t);
// Adds a holder of these four ends when its geometry can be computed; 1
// when added.  The rest of the table is kept in every case.
int create_tangle_holder(const int beads[4], int hand, double mass);
// The first holder that uses the bead, or -1.
int holder_of_bead(int bead);
void init_tangle_holders();
void list_tangle_holders();
// `tholder info`: the script that recreates the holders.
void print_tangle_holder_script();
void shift_tangle_holder(int h, int k);
void flip_tangle_holder(int h);
void hand_tangle_holder(int h);
void delete_tangle_holder(int h);
// Moves every holder's ends onto its disc (radius r, or its own when r <= 0).
void embed_tangle_holders(double r);
// Twelve open edges of n beads and six holders on the faces of a cube.
void build_holder_cube(int n, double face_distance, double radius);
void start_holder_selection();
int tholder_action(CommandArgs &args);

// ---------------------------------------------------------------------------
// Tangle templates (tangle_templates.cpp)
// ---------------------------------------------------------------------------

struct TangleTemplate;

// Where the tangles of the last template placement went: one circle per
// holder; after the conversion the centre is the centroid of the beads of
// the tangle placed there.
struct TangleCircle {
    double radius;
    Vector centre, u, v, w;
    int count;
};
extern std::vector<TangleCircle> tangle_circles;
// The first holder's circle of the last placement, in the scaled template.
extern double template_circle_radius;
extern Vector template_circle_centre;
// Appended to the names of the polyhedron template files (`conway template`).
extern std::string template_name_suffix;

// Installs the current link and its holders under the first character of
// word ('t' when empty); 1 when installed.
int install_tangle_template(const char *word);
// The file name of a basic-polyhedron letter's template ("" for none).
std::string tangle_template_file_name(char letter);
// Loads and installs the template of a basic-polyhedron letter.
TangleTemplate *load_tangle_template(char letter);
// The installed template of the letter, else (with load) a loaded one.
TangleTemplate *find_tangle_template(int load, char letter);
// Holders of the letter's installed template, else of its basic
// polyhedron; 0 when the letter names neither.
int template_holder_count(char letter);
// Places the top tangles of the stack into the template's holders.
int put_tangles_in_template(TangleTemplate *t);
// The calculator's template letter: finds (or loads) the template, places
// the tangles and converts them; 0 when the letter names no template.
int apply_tangle_template(char letter);
// The Nexalon tool's mass rule for template `s' (set_masses: its "set
// bead masses" box).
void apply_template_s_masses(int set_masses);
void free_tangle_circles();
