// Tangle holders (`tholder`): places in the link where a tangle can be
// inserted.  A holder names four end beads of open components around a
// small disc; its geometry is computed from those four ends:
//
//        bead[1]     bead[0]          centre  mean of the four ends
//            \   v   /                v       from the centre between
//             \  ^  /                         bead[0] and bead[1]
//              \ | /                  w       a x b (right hand, hand 0)
//               (c)--> u                      or b x a (left hand)
//              /   \                  u       v x w, or w x v
//             /     \                 radius  mean distance of bead[0]
//        bead[2]     bead[3]                  and bead[1] from the centre
//
// A template (tangle_templates.cpp) joins the NE end of the tangle placed
// in a holder to bead[0], NW to bead[1], SW to bead[2] and SE to bead[3],
// so a holder whose ends run clockwise on the screen receives the tangle
// with its crossings' sense kept.  The records are kept with the link
// (model/link.h); the file's THOL section stores their bead numbers.
#include <cmath>
#include <cstring>
#include <string>

#include "common/line_runner.h"
#include "common/switches.h"
#include "construct/construct.h"
#include "construct/upcalls.h"

int tangle_holder_current = 0;
// True from start_holder_selection until end_holder_selection; `tholder exit` reads it to refuse
// when no selection is running.
bool holder_selecting = false;

// Cube of holders: defaults and the table of the six faces.
constexpr int CUBE_EDGE_BEADS = 2;
// The cube is centred on the origin: each holder's centre lies this far out along its own w, and
// its four ends lie CUBE_HOLDER_RADIUS from that centre.
constexpr double CUBE_FACE_DISTANCE = 2.0;
constexpr double CUBE_HOLDER_RADIUS = 1.0;
// Six holders with four ends each need 24 ends, which are the two ends of these twelve strands.
constexpr int CUBE_EDGES = 12;
constexpr int CUBE_HOLDERS = 6;

// The selection keeps the four ends nearest the click; a slot starts this
// far away (squared pixels).
constexpr int SELECT_FAR_AWAY = 1000000000;

std::string tangle_holder_text;
double tangle_holder_value = 0.0;

// clear() alone would keep the string's buffer, so shrink_to_fit() asks for that memory to be
// given back as well.
void free_tangle_holder_texts()
{
    tangle_holder_text.clear();
    tangle_holder_text.shrink_to_fit();
    tangle_holder_value = 0.0;
}

// Marks the view only; code here that also moves beads sets sv::locdirty besides.
static void holder_view_dirty()
{
    sv::dirty = 1;
}

// Searches the table in order, so the lowest index wins if a bead is named twice; -1 means that no
// holder uses the bead.
int holder_of_bead(int bead)
{
    for (int h = 0; h < tangle_holder_count; ++h)
        for (int k = 0; k < 4; ++k)
            if (tangle_holder_table[h].beads[k] == bead)
                return h;
    return -1;
}

int tangle_holders_use_bead(int bead)
{
    return holder_of_bead(bead) >= 0 ? 1 : 0;
}

// Keeps the stored numbers in step when the beads above the deleted one move down by one. With
// bead 5 deleted, a holder on 2, 6, 9, 12 becomes 2, 5, 8, 11. The geometry is left alone, since
// renumbering moves no end in space.
void tangle_holders_bead_deleted(int bead)
{
    for (int h = 0; h < tangle_holder_count; ++h)
        for (int k = 0; k < 4; ++k)
            if (tangle_holder_table[h].beads[k] > bead)
                tangle_holder_table[h].beads[k] -= 1;
}

// A bead is usable as a holder's end when it is the first or the last bead
// of an open component.
static bool is_open_end(int bead, int *component)
{
    int c = component_of_bead(bead);
    *component = c;
    if (c < 0 || c >= component_count)
        return false;
    const Component &comp = component_table[c];
    // A closed component has no free ends, so its first and last beads are refused. The bead of an
    // open one-bead component passes as both.
    return !comp.closed && (bead == comp.first || bead == comp.last);
}

// Recomputes the geometry of holder h from its four ends; 1 on success.
// A bead number outside the link invalidates only this holder: the caller
// decides what becomes of it (a new holder is not added; a recomputed one
// is dropped from the table).
int compute_tangle_holder(TangleHolder *t)
{
    // The four ends are checked before any geometry is written, so a refused holder keeps its old
    // centre, axes and radius and only loses its valid flag. The result tells the refusals apart:
    // on -1 (bead outside the link) recompute_holder drops the holder, on 0 (bead not an open end)
    // it stays in the table marked invalid.
    for (int k = 0; k < 4; ++k) {
        int b = t->beads[k];
        // This range test has to come first, because the number is next used to look up a
        // component and later to index bead_positions.
        if (b < 0 || b >= bead_count) {
            snprintf(message_buffer, sizeof message_buffer, "bad bead number (bead [%d] = %d)\n", k, b);
            print_message(message_buffer);
            t->valid = 0;
            return -1;
        }
        int c;
        if (!is_open_end(b, &c)) {
            const Component &comp = component_table[c];
            printf("comp = %d, first = %d, last = %d, thp->bead [%d] = %d\n", c, comp.first, comp.last, k, b);
            complain("!all beads must be at the end point of an open component");
            t->valid = 0;
            return 0;
        }
    }
    Vector centre{0.0, 0.0, 0.0};
    for (int k = 0; k < 4; ++k)
        add_vector(&centre, &centre, &bead_positions[t->beads[k]]);
    mult_vector(&centre, &centre, 0.25);
    Vector a, b;
    // For ends at (1,1,0), (-1,1,0), (-1,-1,0) and (1,-1,0) with hand 0, the centre is the origin,
    // the radius 1.414, w = (0,0,1), v = (0,1,0) and u = (1,0,0).
    sub_vector(&a, &bead_positions[t->beads[0]], &centre);
    sub_vector(&b, &bead_positions[t->beads[1]], &centre);
    // The radius must be taken while a and b still have their true lengths, before they are
    // normalized below. Beads 2 and 3 affect it only through the centre.
    t->radius = (length_vector(&a) + length_vector(&b)) / 2.0;
    normalize_vector(&a, &a);
    normalize_vector(&b, &b);
    if (t->hand == 0)
        cross_vector(&t->w, &a, &b);
    else
        cross_vector(&t->w, &b, &a);
    // The arms a and b are unit vectors but need not be perpendicular, so their cross product can
    // be shorter than one.
    normalize_vector(&t->w, &t->w);
    // With both arms at unit length the sum bisects the angle between them; unscaled, the longer
    // arm would pull v to its side.
    add_vector(&t->v, &a, &b);
    normalize_vector(&t->v, &t->v);
    // v lies in the plane of a and b and is therefore perpendicular to w. Both have unit length,
    // so u needs no normalizing. The swapped operands for hand 1 match the swapped product that
    // gave w.
    if (t->hand == 0)
        cross_vector(&t->u, &t->v, &t->w);
    else
        cross_vector(&t->u, &t->w, &t->v);
    t->centre = centre;
    t->valid = 1;
    holder_view_dirty();
    return 1;
}

static void remove_holder(int h)
{
    // Closes the gap so that table order is kept; each later holder's index drops by one. For the
    // last holder the loop does not run and only the count changes.
    for (int k = h; k + 1 < tangle_holder_count; ++k)
        tangle_holder_table[k] = tangle_holder_table[k + 1];
    tangle_holder_count -= 1;
}

// Recomputes holder h of the table; a holder with a bead outside the link
// is removed (the others stay).  1 on success.
static int recompute_holder(int h)
{
    int r = compute_tangle_holder(&tangle_holder_table[h]);
    // Only a negative result removes the holder. After that, index h names the holder that
    // followed it, or nothing if it was the last.
    if (r < 0) {
        remove_holder(h);
        holder_view_dirty();
    }
    return r > 0;
}

// Recomputes the holders in table order (those not valid, or all), up to
// the first failure.
static void recompute_holders(bool all)
{
    // Stopping at a failure also keeps the loop index right: a removal moves the next holder into
    // slot h, and going on with h + 1 would pass over it. The holders after the failure keep the
    // geometry they had.
    for (int h = 0; h < tangle_holder_count; ++h) {
        if (!all && tangle_holder_table[h].valid)
            continue;
        if (!recompute_holder(h))
            return;
    }
}

// With all equal to 0 only holders whose valid flag is down are recomputed, which spares those
// already done; any other value recomputes the whole table.
void update_tangle_holders(int all)
{
    if (tangle_holder_count <= 0)
        return;
    recompute_holders(all != 0);
}

// The holder is built in a local record and copied into the table only after its ends and geometry
// have been accepted, so a refusal leaves the table and its count as they were. Returns 1 when the
// holder was added, 0 otherwise.
int create_tangle_holder(const int beads[4], int hand, double mass)
{
    if (tangle_holder_count >= MAX_TANGLE_HOLDERS) {
        complain_d("!too many (%d) tangle holders", tangle_holder_count);
        return 0;
    }
    TangleHolder t{};
    for (int k = 0; k < 4; ++k)
        t.beads[k] = beads[k];
    t.hand = hand;
    t.mass = mass;
    // Compares each pair once. This test is needed here because compute_tangle_holder looks at the
    // ends one by one and would accept the same open end twice.
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            if (beads[i] == beads[j]) {
                complain("!all four beads must be distinct");
                return 0;
            }
    if (compute_tangle_holder(&t) <= 0)
        return 0;
    tangle_holder_table[tangle_holder_count++] = t;
    holder_view_dirty();
    return 1;
}

// Setting the count to zero is what empties the table. The old records stay in memory past the
// count, where the loops do not reach, and create_tangle_holder later overwrites them whole.
void init_tangle_holders()
{
    tangle_holder_count = 0;
    for (TangleHolder &t : tangle_holder_table)
        t.hand = 0;
    holder_view_dirty();
}

void list_tangle_holders()
{
    print_message_d("number of tangle holders is %d\n", tangle_holder_count);
    for (int h = 0; h < tangle_holder_count; ++h) {
        const TangleHolder &t = tangle_holder_table[h];
        // The line is gathered piece by piece, so the fixed buffer has to hold only one piece at a
        // time, and it is then printed in a single call.
        std::string line;
        char part[160];
        snprintf(part, sizeof part, "%2d: %d %d %d %d, ", h, t.beads[0], t.beads[1], t.beads[2], t.beads[3]);
        line += part;
        snprintf(part, sizeof part, "radius: %.3f, ", t.radius);
        line += part;
        snprintf(part, sizeof part, "centre: %.2f %.2f %.2f, ", t.centre.x, t.centre.y, t.centre.z);
        line += part;
        line += t.hand ? "LHS: " : "RHS: ";
        snprintf(part, sizeof part, "u: %.2f %.2f %.2f, ", t.u.x, t.u.y, t.u.z);
        line += part;
        snprintf(part, sizeof part, "v: %.2f %.2f %.2f, ", t.v.x, t.v.y, t.v.z);
        line += part;
        snprintf(part, sizeof part, "w: %.2f %.2f %.2f\n", t.w.x, t.w.y, t.w.z);
        line += part;
        print_message(line.c_str());
    }
}

// Writes the table as commands. The leading init clears the holders, so that running the lines
// replaces the table instead of adding to it, and the L or R in the fifth place is what
// tholder_action reads back as hand 1 or 0.
void print_tangle_holder_script()
{
    print_message("thold init\n");
    for (int h = 0; h < tangle_holder_count; ++h) {
        const TangleHolder &t = tangle_holder_table[h];
        char line[160];
        snprintf(line, sizeof line, "thold %d %d %d %d %s %f\n", t.beads[0], t.beads[1], t.beads[2], t.beads[3],
                 t.hand ? "L" : "R", t.mass);
        print_message(line);
    }
}

// The bead list rotated one place: (b0, b1, b2, b3) becomes (b1, b2, b3, b0).
static void rotate_beads_once(TangleHolder *t)
{
    int first = t->beads[0];
    for (int k = 0; k < 3; ++k)
        t->beads[k] = t->beads[k + 1];
    t->beads[3] = first;
}

void shift_tangle_holder(int h, int k)
{
    // Brings k into 0..3 also when it is negative, since % keeps the sign of the dividend: -1
    // gives -1, then 3, and 5 gives 1. A shift by -1 is thus three single rotations.
    k = ((k % 4) + 4) % 4;
    if (k == 0)
        return;
    // Each rotation turns the frame a quarter turn within the holder, because v afterwards points
    // between the former bead[1] and bead[2].
    for (int i = 0; i < k; ++i)
        rotate_beads_once(&tangle_holder_table[h]);
    recompute_holder(h);
    holder_view_dirty();
}

// Exchanging bead[0] with bead[1] swaps the arms a and b: their sum v stays, while w and with it u
// reverse. The holder is turned over about v. Ends 3, 4, 7, 9 become 4, 3, 9, 7.
void flip_tangle_holder(int h)
{
    TangleHolder &t = tangle_holder_table[h];
    std::swap(t.beads[0], t.beads[1]);
    std::swap(t.beads[2], t.beads[3]);
    recompute_holder(h);
    holder_view_dirty();
}

// Changes the hand and mirrors the bead order top to bottom in the same step. For four ends at the
// corners of a flat square, v reverses while u and w stay, so the holder still faces the same way.
// Changing t.hand alone would reverse w instead.
void hand_tangle_holder(int h)
{
    TangleHolder &t = tangle_holder_table[h];
    t.hand = t.hand ? 0 : 1;
    std::swap(t.beads[0], t.beads[3]);
    std::swap(t.beads[1], t.beads[2]);
    recompute_holder(h);
    holder_view_dirty();
}

// Needs an index already checked by the caller. Holders after h move down one place, so indices
// noted earlier may name another holder afterwards.
void delete_tangle_holder(int h)
{
    remove_holder(h);
    holder_view_dirty();
    print_message_d("tangle holder #%d deleted\n", h);
}

// Moves the four end beads of each holder onto a circle about its centre, using the stored centre,
// u and v. A positive r becomes the radius of every holder; zero or less keeps each holder's own.
// The other beads of the strands stay where they are.
void embed_tangle_holders(double r)
{
    // Directions of bead[0] to bead[3], measured from u towards v. With radius 2, bead[0] goes to
    // the centre plus 1.414 u plus 1.414 v. The four points balance about the centre, so a later
    // recompute finds the same centre again.
    static const double angles[4] = {45.0, 135.0, 225.0, 315.0};
    for (int h = 0; h < tangle_holder_count; ++h) {
        TangleHolder &t = tangle_holder_table[h];
        double radius = t.radius;
        if (r > 0.0) {
            radius = r;
            t.radius = r;
        }
        for (int k = 0; k < 4; ++k) {
            int b = t.beads[k];
            if (b < 0 || b >= bead_count)
                continue;
            double a = angles[k] * M_PI / 180.0;
            Vector p = t.centre;
            Vector d;
            mult_vector(&d, &t.u, radius * cos(a));
            add_vector(&p, &p, &d);
            mult_vector(&d, &t.v, radius * sin(a));
            add_vector(&p, &p, &d);
            bead_positions[b] = p;
        }
    }
    sv::locdirty = 1;
    holder_view_dirty();
}

// The edge number e of the cube: component |e| mod 12, its first bead for
// e > 0 and its last for e < 0.
static int cube_edge_bead(int e, int n)
{
    // Edge 12 wraps round to component 0. With n = 2, edge -3 gives bead 7 (the last of component
    // 3), -12 gives 1, 1 gives 2 and 2 gives 4.
    int c = (e < 0 ? -e : e) % CUBE_EDGES;
    return e > 0 ? c * n : c * n + n - 1;
}

// Replaces the whole link by twelve open strands of n beads running between six holders. The
// caller must pass n of at least 2; d is the distance of the holders from the origin and m their
// radius.
void build_holder_cube(int n, double d, double m)
{
    struct Face {
        Vector p, q;
        int edges[4];
    };
    // For each face, p and q point from its centre to bead[0] and bead[1], and p x q is the
    // outward direction. Each edge number occurs once with each sign, so every strand joins two
    // faces and no end is used twice. An edit must keep both properties.
    static const Face faces[CUBE_HOLDERS] = {
        {{1, 0, 0}, {0, 0, -1}, {-3, -12, 1, 2}},
        {{0, 0, 1}, {0, 1, 0}, {-5, -1, 4, 8}},
        {{1, 0, 0}, {0, 1, 0}, {-6, -2, 5, 9}},
        {{0, 0, -1}, {0, 1, 0}, {-7, 3, 6, -10}},
        {{1, 0, 0}, {0, 0, 1}, {10, -9, -8, 11}},
        {{1, 0, 0}, {0, -1, 0}, {7, -11, -4, 12}},
    };
    // The room is checked before the undo point and the deletion, so a refusal leaves the present
    // link untouched.
    if (!check_room_for_construction(CUBE_EDGES * n, CUBE_EDGES, 1))
        return;
    save_undo_point();
    delete_all_components();
    for (int c = 0; c < CUBE_EDGES; ++c) {
        for (int i = 0; i < n; ++i)
            bead_positions[bead_count + i] = Vector{0.0, 0.0, 0.0};
        // cube_edge_bead relies on these components being added in order with equal lengths:
        // strand c must hold beads c*n to c*n + n - 1.
        append_component(n, 0);
    }
    // The former holders name beads of the link just deleted, so they are dropped before the new
    // ones are entered.
    tangle_holder_count = 0;
    for (int k = 0; k < CUBE_HOLDERS; ++k) {
        const Face &f = faces[k];
        TangleHolder t{};
        // The first face has w = (0,1,0); with d = 2 and m = 1 its centre is (0,2,0) and its
        // corners are (1,2,0), (0,2,-1), (-1,2,0) and (0,2,1).
        cross_vector(&t.w, &f.p, &f.q);
        mult_vector(&t.centre, &t.w, d);
        t.radius = m;
        t.hand = 0;
        t.mass = 1.0;
        Vector corner[4];
        Vector offset;
        mult_vector(&offset, &f.p, m);
        add_vector(&corner[0], &t.centre, &offset);
        sub_vector(&corner[2], &t.centre, &offset);
        mult_vector(&offset, &f.q, m);
        add_vector(&corner[1], &t.centre, &offset);
        sub_vector(&corner[3], &t.centre, &offset);
        for (int i = 0; i < 4; ++i) {
            t.beads[i] = cube_edge_bead(f.edges[i], n);
            bead_positions[t.beads[i]] = corner[i];
        }
        tangle_holder_table[tangle_holder_count++] = t;
    }
    // These two holders start one bead further on. Their w, centre and radius are unchanged by
    // this, but u and v turn by a quarter, so it has to precede the recompute.
    rotate_beads_once(&tangle_holder_table[2]);
    rotate_beads_once(&tangle_holder_table[5]);
    // The loop above left u, v and the valid flag at zero; this fills them in from the end beads
    // now in place.
    recompute_holders(true);
    // Spaces the inner beads evenly on the straight line between the strand's ends; for n = 5 they
    // fall at 0.25, 0.5 and 0.75. The ends are left out because they are the holders' corners.
    // With n = 2 there is nothing between them.
    if (n >= 3) {
        for (int c = 0; c < CUBE_EDGES; ++c) {
            const Vector a = bead_positions[c * n];
            const Vector b = bead_positions[c * n + n - 1];
            for (int i = 1; i < n - 1; ++i) {
                double f = (double)i / (n - 1);
                bead_positions[c * n + i] = Vector{a.x + f * (b.x - a.x), a.y + f * (b.y - a.y), a.z + f * (b.z - a.z)};
            }
        }
    }
    relink_all_components();
    sv::locdirty = 1;
    holder_view_dirty();
}

static void run_line(const char *text)
{
    execute_command_text(text);
}

static void end_holder_selection()
{
    // The flag is lowered before the script runs, so a `tholder exit` in that script would meet
    // the complaint instead of entering this function again.
    holder_selecting = false;
    run_line("<tholder-select-exit.qvs");
    construct_upcalls.set_interaction_mode(0);
    print_message("tangle holder selection ended\n");
    print_prompt();
}

static int open_component_count()
{
    int n = 0;
    for (int c = 0; c < component_count; ++c)
        if (!component_table[c].closed)
            ++n;
    return n;
}

// Mouse modifiers as GLUT reports them.
constexpr int MOD_SHIFT = 1;
// The modifier values are bits, so Shift and Ctrl held together are reported as 3.
constexpr int MOD_CTRL = 2;
constexpr int LEFT_BUTTON = 0;
constexpr int BUTTON_UP = 1;

// Finds the four open ends nearest the click on the screen. If none is in a holder they become a
// new one, if all belong to the same holder the modifier keys pick a change to it, and any other
// mix is ignored. The changes are made by running command lines, so they take the same path as
// typed ones.
void tholder_select_mouse(int button, int state, int x, int y)
{
    if (button != LEFT_BUTTON) {
        end_holder_selection();
        return;
    }
    // A left click acts on release, so the press is ignored and one click gives one action.
    if (state != BUTTON_UP)
        return;
    double click_x = x;
    // GLUT counts y from the top of the window, while the projected points count it from the
    // bottom. In a view 600 high, y = 100 becomes 500.
    double click_y = construct_upcalls.view_height() - y;
    int kept[4] = {-1, -1, -1, -1};
    long long distance[4] = {SELECT_FAR_AWAY, SELECT_FAR_AWAY, SELECT_FAR_AWAY, SELECT_FAR_AWAY};
    Vector window[4] = {};
    int ends = 0;
    construct_upcalls.begin_window_projection();
    for (int c = 0; c < component_count; ++c) {
        const Component &comp = component_table[c];
        if (comp.closed)
            continue;
        int candidates[2] = {comp.first, comp.last};
        // A one-bead component offers its bead once; offered twice, the same bead could fill two
        // slots and the holder would be refused.
        for (int e = 0; e < (comp.first == comp.last ? 1 : 2); ++e) {
            Vector p;
            construct_upcalls.project_to_window(&bead_positions[candidates[e]], &p);
            double dx = p.x - click_x, dy = p.y - click_y;
            long long d2 = llround(dx * dx + dy * dy);
            ++ends;
            // Looks for the worst of the four ends kept so far, which is the one to give way. With
            // distances 90, 40, 10, 70 an end at 50 replaces the 90. Slots still at the starting
            // distance are the worst, so the first four ends fill them in turn.
            int slot = 0;
            for (int k = 1; k < 4; ++k)
                if (distance[k] > distance[slot])
                    slot = k;
            if (d2 <= distance[slot]) {
                distance[slot] = d2;
                kept[slot] = candidates[e];
                window[slot] = p;
            }
        }
    }
    // Two open components do not ensure four ends, as one-bead components count once, so the ends
    // themselves are counted here.
    if (ends < 4 || component_count == 0) {
        end_holder_selection();
        return;
    }
    int holders[4];
    for (int k = 0; k < 4; ++k)
        holders[k] = holder_of_bead(kept[k]);
    bool none = true, same = true;
    for (int k = 0; k < 4; ++k) {
        if (holders[k] >= 0)
            none = false;
        // The second test is needed because four free ends all carry -1 and would otherwise look
        // like one shared holder.
        if (holders[k] != holders[0] || holders[k] < 0)
            same = false;
    }
    if (none) {
        // Clockwise on the screen: decreasing angle about the mean.
        double mx = 0.0, my = 0.0;
        for (const Vector &p : window) {
            mx += p.x / 4.0;
            my += p.y / 4.0;
        }
        double angle[4];
        for (int k = 0; k < 4; ++k) {
            double a = atan2(window[k].y - my, window[k].x - mx);
            // Moves the angle from atan2's range into 0 (excluded) to 2 pi (included), so that one
            // descending sort goes round the circle. Ends at 45, 135, -135 and -45 degrees become
            // 45, 135, 225 and 315, and the holder lists them as 315, 225, 135, 45: lower right,
            // lower left, upper left, upper right.
            angle[k] = a <= 0.0 ? a + 2.0 * M_PI : a;
        }
        int order[4] = {0, 1, 2, 3};
        // Sorts indices only, so that kept and angle remain matched slot by slot.
        for (int i = 0; i < 4; ++i)
            for (int j = i + 1; j < 4; ++j)
                if (angle[order[j]] > angle[order[i]])
                    std::swap(order[i], order[j]);
        char line[160];
        snprintf(line, sizeof line, "\n *** creating new tangle holder with beads %d %d %d %d\n", kept[order[0]],
                 kept[order[1]], kept[order[2]], kept[order[3]]);
        print_message(line);
        snprintf(line, sizeof line, "thold %d %d %d %d", kept[order[0]], kept[order[1]], kept[order[2]],
                 kept[order[3]]);
        print_message(line);
        // The line names no hand, so tholder_action creates the holder with hand 0.
        run_line(line);
        print_message("\n");
        print_prompt();
        construct_upcalls.redisplay_view();
        return;
    }
    if (same) {
        // The combination must match exactly; any further modifier, such as Alt, falls through to
        // the line that changes nothing.
        int mods = construct_upcalls.mouse_modifiers();
        char line[80];
        if (mods == MOD_SHIFT)
            snprintf(line, sizeof line, "thold hand %d", holders[0]);
        else if (mods == MOD_CTRL)
            snprintf(line, sizeof line, "thold shift %d 1", holders[0]);
        else if (mods == (MOD_SHIFT | MOD_CTRL))
            snprintf(line, sizeof line, "thold flip %d", holders[0]);
        else
            snprintf(line, sizeof line, "nop");
        run_line(line);
        print_message(line);
        print_message("\n");
        print_prompt();
        construct_upcalls.redisplay_view();
        return;
    }
    print_message("\nfour closest beads are in different tangle holders!\nignoring selection...\n");
}

void start_holder_selection()
{
    if (open_component_count() < 2) {
        complain("!not enough open-ended components!");
        return;
    }
    holder_selecting = true;
    run_line("<tholder-select.qvs");
    print_message("\n\n *** Create tangle holders by left clicking the mouse near the locations where you want "
                  "tangle holders.\n");
    print_message("     Exit by right clicking.\n\n");
    construct_upcalls.set_interaction_mode(TANGLE_HOLDER_MODE);
}

// `tholder current`: two open components cut into the four strands of one
// holder.
static void holders_from_two_strands()
{
    if (component_count != 2) {
        complain("!must have two components");
        return;
    }
    for (int c = 0; c < 2; ++c)
        if (component_table[c].closed) {
            complain_d("!component #%d must be open", c);
            return;
        }
    // These are the bead counts less one. For two strands of 11 beads both are 10, and the cuts
    // fall at 19, 12, 8 and 1, from the highest bead down.
    int a = component_table[0].last - component_table[0].first;
    int b = component_table[1].last - component_table[1].first;
    execute_command_d("cut %d", a + b - 1);
    execute_command_d("cut %d", a + 2);
    execute_command_d("cut %d", a - 2);
    run_line("cut 1");
    // The higher component is deleted first, so that closing the gap it leaves cannot change the
    // number of the other.
    run_line("delete 4");
    run_line("delete 1");
    run_line("tholder 1 4 7 2");
}

static bool holder_index_ok(int h)
{
    if (h < 0 || h >= tangle_holder_count) {
        complain_d("!no tangle holder with index of %d", h);
        return false;
    }
    return true;
}

// The count includes the option word but not the command: `tholder shift 2 1` has three.
static bool word_count_is(const CommandArgs &args, int n)
{
    if (args.nargs != n) {
        complain_d("!wrong number (%d) of arguments", args.nargs);
        return false;
    }
    return true;
}

// Options are tried in the order written and the first match wins, so an abbreviation goes to the
// earliest option it fits; a new option placed higher can take over a short form. The bead-number
// form is tested after all of them. The result is 1 even after a complaint.
int tholder_action(CommandArgs &args)
{
    // args.words counts the command itself as word 0, whereas ints, reals and kinds start at the
    // first argument, hence the i - 1 in the helpers below.
    const int n = args.nargs;
    const char *w1 = n >= 1 ? args.words[1] : "";
    auto is = [&](const char *name) { return w1[0] && match_prefix(w1, name); };
    // Word i (1 the first after the command) as a number.
    auto number = [&](int i) { return args.ints[i - 1]; };
    auto real = [&](int i) { return args.reals[i - 1]; };
    if (n == 0) {
        list_tangle_holders();
    } else if (is("init")) {
        init_tangle_holders();
        print_message("tangle holders initialized (cleared)\n");
    } else if (is("install")) {
        if (n >= 3)
            complain_d("!wrong number of arguments (%d)", n);
        else
            install_tangle_template(n >= 2 ? args.words[2] : "");
    } else if (is("info")) {
        print_tangle_holder_script();
    } else if (is("delete")) {
        if (word_count_is(args, 2) && holder_index_ok(number(2)))
            delete_tangle_holder(number(2));
    } else if (is("shift") || is("rotate")) {
        if (word_count_is(args, 3) && holder_index_ok(number(2)))
            shift_tangle_holder(number(2), number(3));
    } else if (is("select")) {
        start_holder_selection();
    } else if (is("exit")) {
        if (!holder_selecting)
            complain("!not selecting tangle holders");
        else
            end_holder_selection();
    } else if (is("flip")) {
        if (word_count_is(args, 2) && holder_index_ok(number(2)))
            flip_tangle_holder(number(2));
    } else if (is("hand")) {
        if (word_count_is(args, 2) && holder_index_ok(number(2)))
            hand_tangle_holder(number(2));
    } else if (is("cycle")) {
        if (tangle_holder_count >= 2) {
            int k = n >= 2 ? number(2) : 1;
            k = ((k % tangle_holder_count) + tangle_holder_count) % tangle_holder_count;
            print_message_d("cycle by %d\n", k);
        }
    } else if (is("normalize")) {
        recompute_holders(true);
    } else if (is("embed")) {
        embed_tangle_holders(n >= 2 ? real(2) : 0.0);
    } else if (is("cube")) {
        int beads = n >= 2 ? number(2) : CUBE_EDGE_BEADS;
        double d = n >= 3 ? real(3) : CUBE_FACE_DISTANCE;
        double m = n >= 4 ? real(4) : CUBE_HOLDER_RADIUS;
        // With one bead a strand's first and last bead would coincide, and two holders would claim
        // it. The room test multiplies in long long because twelve times 200000000 already exceeds
        // an int.
        if (beads < 2)
            complain("!number of beads per component must be at least 2");
        else if ((long long)CUBE_EDGES * beads > bead_capacity) {
            char text[120];
            snprintf(text, sizeof text, "!too many beads (%lld) per component", (long long)CUBE_EDGES * beads);
            complain(text);
        }
        else
            build_holder_cube(beads, d, m);
    } else if (is("mass")) {
        if (n >= 3 && holder_index_ok(number(2)))
            tangle_holder_table[number(2)].mass = real(3);
        else if (n < 3)
            complain_d("!wrong number (%d) of arguments", n);
    } else if (is("swap")) {
        // The index tests run from left to right, so the first bad index is the one complained
        // about. Whole records trade places, so each holder keeps its geometry and only its number
        // changes.
        if (tangle_holder_count >= 2 && n >= 3 && holder_index_ok(number(2)) && holder_index_ok(number(3)) &&
            number(2) != number(3)) {
            holder_view_dirty();
            char line[80];
            snprintf(line, sizeof line, "swapping %d and %d\n", number(2), number(3));
            print_message(line);
            std::swap(tangle_holder_table[number(2)], tangle_holder_table[number(3)]);
        }
    } else if (is("reverse")) {
        if (tangle_holder_count >= 2) {
            // Swaps from both ends inward; with five holders 0 trades with 4 and 1 with 3, while
            // the middle one stays.
            for (int i = 0, j = tangle_holder_count - 1; i < j; ++i, --j) {
                char line[80];
                snprintf(line, sizeof line, "swapping %d and %d\n", i, j);
                print_message(line);
                std::swap(tangle_holder_table[i], tangle_holder_table[j]);
            }
            holder_view_dirty();
        }
    } else if (is("current")) {
        holders_from_two_strands();
    } else if (is_number_kind(args.kinds[0])) {
        if (tangle_holder_count >= MAX_TANGLE_HOLDERS) {
            complain_d("!too many (%d) tangle holders", tangle_holder_count);
        } else if (n < 4) {
            snprintf(message_buffer, sizeof message_buffer,
                     "!wrong number of arguments (only %d given, need at least 4)\n", n);
            complain(message_buffer);
        } else {
            int beads[4] = {number(1), number(2), number(3), number(4)};
            int hand = 0;
            // The fifth word is optional, and only its first character counts: 1, L or l gives the
            // left hand, anything else the right.
            if (n >= 5) {
                char c = args.words[5][0];
                hand = (c == '1' || c == 'L' || c == 'l') ? 1 : 0;
            }
            create_tangle_holder(beads, hand, 1.0);
        }
    } else {
        snprintf(message_buffer, sizeof message_buffer, "!invalid option `%s', choose from init select info exit flip",
                 w1);
        complain(message_buffer);
    }
    return 1;
}
