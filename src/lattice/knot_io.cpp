// The engine knot in and out: loading the current knot into the engine,
// showing the engine knot as the current knot, NEWS strings as knots, and
// the small subcommands `load`, `combine`, `copy`, `news`, `equilateral`
// and `distance` of `bfacf`.
//
// The shown knot has one bead component per engine component, positions
// relative to the engine knot's origin.  With the equilateral display on,
// every lattice vertex is a bead; off, only the corners are.
#include "lattice/lattice.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "edit/motions.h"
#include "model/drawing_state.h"
#include "model/extents.h"
#include "model/link.h"
#include "model/load.h"
#include "model/primitives.h"
#include "model/sequence.h"
#include "model/snapshot.h"
#include "edit/edit.h"

// get_direction_code gives an index into direction_name, or a negative number when the step has no
// direction. Being an ordinary definition, this one is linked in place of the weak one in
// file_services.cpp.
bool get_news_letter(char *letter, const Vector *increment)
{
    int d = get_direction_code(round_to_int(increment->x), round_to_int(increment->y), round_to_int(increment->z));
    if (d < 0)
        return false;
    *letter = direction_name[d][0];
    return true;
}

void use_lattice_draw_style()
{
    if (knot_drawing_mode & DRAW_SMOOTH) {
        knot_drawing_mode = DRAW_CYLINDERS | DRAW_BEADS_ALT;
        if (sv::cyl_rad > 0.5)
            sv::cyl_rad = 0.108;
    }
}

// Replaces the style when drawing is off or bit 1 is set, and shrinks both radii together only
// when the cylinders are thicker than 0.3, so thinner settings stay.
void use_knotmode_draw_style()
{
    if (knot_drawing_mode == 0 || (knot_drawing_mode & 1))
        knot_drawing_mode = DRAW_CYLINDERS | DRAW_BEADS_ALT;
    if (sv::cyl_rad > 0.3) {
        sv::cyl_rad = 0.1;
        sv::bead_radius = 0.18;
    }
    sv::dirty = 1;
}

// Clears the pointer along with the free, because the commands test bfacf_knot for null to tell
// whether anything is loaded.
void drop_bfacf_knot()
{
    free_lattice_knot(bfacf_knot);
    bfacf_knot = nullptr;
    bfacf_knot_not_in_view = false;
}

// ---------------------------------------------------------------------------
// Current knot -> engine
// ---------------------------------------------------------------------------

struct LatticePoint {
    int p[3];
    int bead;
    // Orders by x, then y, then z, so beads on the same site become neighbours after sorting; the
    // bead number takes no part.
    bool operator<(const LatticePoint &o) const
    {
        return p[0] != o.p[0] ? p[0] < o.p[0] : p[1] != o.p[1] ? p[1] < o.p[1] : p[2] < o.p[2];
    }
};

static void lattice_point_of(int b, const double *offset, int *p)
{
    const Vector &v = bead_positions[b];
    p[0] = round_to_int(v.x + offset[0]);
    p[1] = round_to_int(v.y + offset[1]);
    p[2] = round_to_int(v.z + offset[2]);
}

// The checks made before anything is built: every step a unit step, every
// site visited once, few enough edges, components long enough.
static bool lattice_points_acceptable(const double *offset)
{
    if (bead_count > LATTICE_POOL_SIZE) {
        complain_dd("!too many edges (%d) for the BFACF engine (at most %d)", bead_count, LATTICE_POOL_SIZE);
        return false;
    }
    std::vector<LatticePoint> points((size_t)bead_count);
    for (int c = 0; c < component_count; c++) {
        const Component &k = component_table[c];
        int prev[3] = {0, 0, 0};
        for (int b = k.first; b <= k.last; b++) {
            LatticePoint &q = points[(size_t)b];
            lattice_point_of(b, offset, q.p);
            q.bead = b;
            // The first bead of a component has no step before it. The step from the last bead
            // back to the first is not tested, which lets open components through.
            if (b > k.first) {
                int d[3] = {q.p[0] - prev[0], q.p[1] - prev[1], q.p[2] - prev[2]};
                // The absolute differences of a unit step add up to 1: (0, -1, 0) passes, (1, 1,
                // 0) gives 2 and a repeated bead gives 0.
                if (abs(d[0]) + abs(d[1]) + abs(d[2]) != 1) {
                    fprintf(stderr, "bad increment of (%d, %d, %d) seen at bead #%d\n", d[0], d[1], d[2], b);
                    // With graphics standard error is out of sight: the
                    // reason goes to the Command Window as well.
                    if (graphics_enabled) {
                        snprintf(message_buffer, sizeof message_buffer,
                                 "!bad increment of (%d, %d, %d) seen at bead #%d: the BFACF engine takes links "
                                 "of unit lattice steps only",
                                 d[0], d[1], d[2], b);
                        complain(message_buffer);
                    }
                    return false;
                }
            }
            memcpy(prev, q.p, sizeof prev);
        }
        if (k.last - k.first + 1 < 4) {
            complain_d("!component #%d has fewer than 4 lattice points, too few for the BFACF engine", c);
            return false;
        }
    }
    // The beads of all components are sorted in one list, so a site shared by two components is
    // found as well as one that a component visits twice. After sorting, a predecessor that is not
    // smaller is equal.
    std::sort(points.begin(), points.end());
    for (size_t i = 1; i < points.size(); i++)
        if (!(points[i - 1] < points[i])) {
            const int *p = points[i].p;
            snprintf(message_buffer, sizeof message_buffer,
                     "!the lattice polygon visits the site (%d, %d, %d) twice, the BFACF engine refuses it", p[0],
                     p[1], p[2]);
            complain(message_buffer);
            return false;
        }
    return true;
}

// Builds a lattice knot from the current link, one edge per bead, and hands it to the caller to
// own, or returns null when the link is refused. bfacf_knot is not touched, but the current beads
// may be moved by centring. The refusals come before new_lattice_knot, so they have nothing to
// free.
LatticeKnot *bfacf_load_knot()
{
    if (bead_count < 4 || component_count < 1) {
        complain_d("!can't do it for one reason or another: the link has %d beads, the BFACF engine needs at least 4",
                   bead_count);
        return nullptr;
    }
    Vector mx, mn;
    get_bounding_box(&mx, &mn);
    const double extent[3] = {mx.x - mn.x, mx.y - mn.y, mx.z - mn.z};
    const int size[3] = {lattice_size.x, lattice_size.y, lattice_size.z};
    for (int k = 0; k < 3; k++)
        if (extent[k] > size[k] - 2) {
            snprintf(message_buffer, sizeof message_buffer, "!too big in the %c-direction!", "xyz"[k]);
            complain(message_buffer);
            return nullptr;
        }
    // A link that fits may still lie too far to one side. With a size of 100, coordinates outside
    // -48 to 48 cause the link to be centred.
    const double lo[3] = {mn.x, mn.y, mn.z}, hi[3] = {mx.x, mx.y, mx.z};
    bool inside = true;
    for (int k = 0; k < 3; k++) {
        int h = size[k] / 2 - 2;
        if (lo[k] < -h || hi[k] > h)
            inside = false;
    }
    if (!inside) {
        print_message("centering knot before loading it into BFACF engine\n");
        centre_link();
    }
    const Vector &b0 = bead_positions[0];
    // Taken after the centring, which moves the beads. A first bead at x = 2.25 gives an offset of
    // -0.25, so a neighbour at 3.25 lands on 3. One shift for the whole link keeps its steps
    // intact.
    double offset[3] = {round_to_int(b0.x) - b0.x, round_to_int(b0.y) - b0.y, round_to_int(b0.z) - b0.z};
    if (!lattice_points_acceptable(offset))
        return nullptr;

    LatticeKnot *knot = new_lattice_knot();
    int box_min[3] = {0, 0, 0}, box_max[3] = {0, 0, 0};
    // False until the first bead has set the box, so the zeros it starts with do not count as a
    // site.
    bool any = false;
    for (int c = 0; c < component_count; c++) {
        const Component &k = component_table[c];
        LatticeComponent *lc = lattice_add_component(knot, bfacf_default_min_edges, bfacf_default_max_edges);
        int first[3] = {0, 0, 0}, prev[3] = {0, 0, 0}, p[3];
        for (int b = k.first; b <= k.last; b++) {
            lattice_point_of(b, offset, p);
            for (int a = 0; a < 3; a++) {
                if (!any || p[a] < box_min[a])
                    box_min[a] = p[a];
                if (!any || p[a] > box_max[a])
                    box_max[a] = p[a];
            }
            any = true;
            if (b == k.first)
                memcpy(first, p, sizeof first);
            else {
                // An edge is stored by its start and its step, so it can be added only once the
                // next bead is known: n beads give n - 1 edges here and the closing one after the
                // loop.
                int inc[3] = {p[0] - prev[0], p[1] - prev[1], p[2] - prev[2]};
                lattice_add_edge(knot, lc, prev, inc);
            }
            memcpy(prev, p, sizeof prev);
        }
        // The closing edge, unit step or not (init_edge_pool opens the
        // component when it is not).
        int inc[3] = {first[0] - prev[0], first[1] - prev[1], first[2] - prev[2]};
        lattice_add_edge(knot, lc, prev, inc);
    }
    init_edge_pool(knot, true, LATTICE_POOL_SIZE, box_max, box_min);
    return knot;
}

// ---------------------------------------------------------------------------
// Engine -> current knot
// ---------------------------------------------------------------------------

static void new_bead_component(int beads, bool closed)
{
    // Claims the beads from bead_count on as the next component, whose positions the callers write
    // beforehand. Capacity is not checked here, so it has to be settled before the call.
    int c = component_count++;
    Component &k = component_table[c];
    k.first = bead_count;
    k.last = bead_count + beads - 1;
    k.closed = closed;
    bead_count += beads;
    relink_component(c);
}

void clk_component_to_beads(LatticeKnot *knot, LatticeComponent *c)
{
    bool open = c->flags & COMPONENT_OPEN;
    // The corner scan below needs a closed ring, so an open component switches the equilateral
    // display on, and it stays on afterwards.
    if (!bfacf_equilateral && open) {
        complain("!can't handle open-ended nonequilateral!");
        bfacf_equilateral = 1;
    }
    int n = c->edge_count;
    const int32_t *o = knot->origin;
    int first = bead_count;
    if (bfacf_equilateral) {
        // An open chain of n edges has n + 1 ends to show; in a closed one the last edge returns
        // to the first bead.
        int beads = open ? n + 1 : n;
        const LatticeEdge *e = c->first_edge;
        int p[3] = {e->start[0] - o[0], e->start[1] - o[1], e->start[2] - o[2]};
        for (int i = 0; i < beads; i++) {
            bead_positions[first + i] = {(double)p[0], (double)p[1], (double)p[2]};
            for (int k = 0; k < 3; k++)
                p[k] += e->increment[k];
            e = e->next;
        }
        new_bead_component(beads, !open);
        return;
    }
    // One bead per corner, from the last corner met scanning the ring.
    const LatticeEdge *start = nullptr, *e = c->first_edge;
    int corners = 0;
    // An edge that turns from its predecessor starts at a corner. The ring N N E S S W turns at
    // the first N, at E, at the first S and at W, so its 6 edges give 4 beads.
    for (int i = 0; i < n; i++, e = e->next)
        if (e->direction != e->prev->direction) {
            corners++;
            start = e;
        }
    e = start;
    for (int b = 0; b < corners; b++) {
        bead_positions[first + b] = {(double)(e->start[0] - o[0]), (double)(e->start[1] - o[1]),
                                     (double)(e->start[2] - o[2])};
        e = e->next;
        // Skips the straight run up to the next turn; a closed ring has one, so the walk ends.
        while (e->direction == e->prev->direction)
            e = e->next;
    }
    new_bead_component(corners, true);
}

static bool pivot_forbidden(const LatticeKnot *knot)
{
    if (bfacf_method == METHOD_PIVOT && knot->component_count >= 2) {
        complain("!pivot method is forbidden for links!");
        return true;
    }
    return false;
}

void bfacf_show_knot(LatticeKnot *knot)
{
    if (!knot) {
        complain("!nuthin' loaded in BFACF engine");
        return;
    }
    if (pivot_forbidden(knot))
        return;
    // Checked before the counts are cleared, so a refusal leaves the link in the view as it was.
    // Twice the component count leaves room for the extra bead of an open component.
    if (knot->edge_count + 2 * knot->component_count + 2 >= bead_capacity ||
        knot->component_count > component_capacity) {
        complain_d("too many edges (%d) to show!", knot->edge_count);
        return;
    }
    if (knot == bfacf_knot && bfacf_knot_not_in_view) {
        print_message_d("the BFACF engine's previous knot (%d edges) replaces the link in the view\n",
                        knot->edge_count);
        bfacf_knot_not_in_view = false;
    }
    bead_count = 0;
    component_count = 0;
    for (LatticeComponent *c = knot->first_component; c; c = c->next)
        clk_component_to_beads(knot, c);
    sv::locdirty = sv::dirty = 1;
    new_command();
    sv::iteration = (int32_t)knot->move_count;
    if (sv::auto_colour)
        spread_component_hues();
}

// ---------------------------------------------------------------------------
// NEWS strings
// ---------------------------------------------------------------------------

bool load_news_string(const char *text)
{
    int n = (int)strlen(text);
    if (n + 1 > bead_capacity) {
        complain_d("!NEWS string too long for the bead arena (at most %d letters)", bead_capacity - 1);
        return false;
    }
    int p[3] = {0, 0, 0};
    // Positions are built in bead_scratch, so a string refused below leaves the current link as it
    // was.
    bead_scratch[0] = {0, 0, 0};
    for (int i = 0; i < n; i++) {
        char c = text[i];
        int d = -1;
        if (c >= 'D' && c <= 'W')
            for (int k = 0; k < 6; k++)
                if (direction_name[k][0] == c)
                    d = k;
        if (d < 0) {
            complain("!not a NEWS string");
            return false;
        }
        for (int k = 0; k < 3; k++)
            p[k] += direction_increment[d][k];
        bead_scratch[i + 1] = {(double)p[0], (double)p[1], (double)p[2]};
    }
    // NESW ends at (0, 0, 0) and is closed. An empty string passes this test too and is stopped by
    // the length test below.
    if (p[0] || p[1] || p[2]) {
        complain("!knot doesn't close up");
        return false;
    }
    if (n <= 3) {
        complain("!too short of a NEWS string");
        return false;
    }
    bead_count = 0;
    component_count = 0;
    // The scratch list has n + 1 positions, the last equal to the first; only n become beads.
    for (int i = 0; i < n; i++)
        bead_positions[i] = bead_scratch[i];
    new_bead_component(n, true);
    new_command();
    execute_command_text("centre");
    execute_command_text("trans to lattice");
    execute_command_text("bfacf load");
    // True says that the string was read and closed, not that the engine took it: bfacf_knot is
    // null afterwards if the load refused the polygon, as it does when a site is visited twice.
    return true;
}

void bfacf_news(const char *word2, const char *word3)
{
    // A capital first letter marks a string to load, which is why the option words below are in
    // lower case.
    if (word2[0] >= 'A' && word2[0] <= 'Z') {
        std::string text(word2);
        load_news_string(text.c_str());
        return;
    }
    if (!bfacf_knot) {
        complain("!nuthin' loaded in BFACF engine");
        return;
    }
    if (pivot_forbidden(bfacf_knot))
        return;
    std::string text((size_t)bfacf_knot->edge_count + 16, '\0');
    get_news_string(&text[0], bfacf_knot);
    if (word2[0] && (match_prefix(word2, "canonical") || match_prefix(word2, "standard")))
        canonical_news_string(&text[0], false);
    else if (word2[0] && (match_prefix(word2, "acanonical") || match_prefix(word2, "astandard")))
        canonical_news_string(&text[0], true);
    text.resize(strlen(text.c_str()));
    print_message(text.c_str());
    print_message("\n");
    if (word3[0] && match_prefix(word3, "load"))
        load_news_string(text.c_str());
}

// The buffer needs room for a letter per edge and the terminator. It is made empty first, so
// without a knot the caller still holds a valid string.
bool engine_news_string(char *text, bool achiral)
{
    text[0] = 0;
    if (!bfacf_knot)
        return false;
    get_news_string(text, bfacf_knot);
    canonical_news_string(text, achiral);
    return true;
}

// ---------------------------------------------------------------------------
// Subcommands
// ---------------------------------------------------------------------------

// The knot type's name for `zlen`: the file's base name without folder
// and extension.
static void remember_knot_name(const char *file)
{
    // The name `dir/4.1.txt` becomes `4.1`: only the last dot cuts, and a dot that opens the name
    // does not.
    const char *base = strrchr(file, '/');
    base = base ? base + 1 : file;
    snprintf(bfacf_last_knot_name, sizeof bfacf_last_knot_name, "%s", base);
    char *dot = strrchr(bfacf_last_knot_name, '.');
    if (dot && dot != bfacf_last_knot_name)
        *dot = 0;
}

// Loads FILE as `load` does: as given when it holds a '/', else from
// "mscl/".
static bool load_engine_file(const char *file)
{
    char name[WORD_SLOT + 8];
    if (strchr(file, '/'))
        snprintf(name, sizeof name, "%s", file);
    else
        snprintf(name, sizeof name, "mscl/%s", file);
    return load_knot_file(name, LOAD_REPLACE) != 0;
}

// Loads the current link, or FILE after making it the current link. The old engine knot is dropped
// before the load can fail, so a refused load leaves the engine empty.
void bfacf_load_command(const char *file)
{
    bfacf_target = 0;
    drop_bfacf_knot();
    use_lattice_draw_style();
    if (file && file[0]) {
        if (!load_engine_file(file))
            return;
        remember_knot_name(file);
    }
    bfacf_knot = bfacf_load_knot();
    if (!bfacf_knot)
        return;
    bfacf_knot->energy_filter = (uint8_t)(bfacf_energy_filtering != 0);
    // Showing rewrites the beads from the engine's sites, so jitter and centring have to come
    // after it.
    bfacf_show_knot(bfacf_knot);
    if (bfacf_jitter > 0)
        jitter_all_beads(bfacf_jitter);
    if (bfacf_auto_centre)
        execute_command_text("centre");
    // The new components take their values from z, not from an earlier `bfacf prob`.
    set_move_probabilities(bfacf_knot, true, true, 0);
    // The data these methods work with is built from a knot, so a new knot needs its own, as when
    // the method is chosen.
    if (bfacf_method == METHOD_BFACFQ)
        init_q_probabilities(bfacf_knot, Q_TABLE_SIZE, false, bfacf_z, bfacf_q);
    if (bfacf_method == METHOD_BFACFX)
        build_projection_bonds(bfacf_knot);
    bfacf_loaded = 1;
}

// Joins the current link, or FILE, to the engine knot. The link is saved as a snapshot, the engine
// knot is copied into the view, the snapshot is combined with it, and the whole goes back to the
// engine.
void bfacf_combine_command(const char *file)
{
    if (!bfacf_knot) {
        complain("!nothing in the BFACF engine to combine");
        return;
    }
    if (file && file[0])
        load_engine_file(file);
    if (component_count < 1) {
        complain("!nothing in the arena to combine");
        return;
    }
    snapshot_save(".combo");
    // Centring the copy would move it against the snapshot and so change how the two lie together;
    // the old setting returns at the end.
    uint8_t saved = bfacf_auto_centre;
    bfacf_auto_centre = 0;
    execute_command_text("bfacf copy");
    execute_command_text("load comb |.combo");
    execute_command_text("bfacf load");
    bfacf_auto_centre = saved;
}

void bfacf_copy_command()
{
    refill_if_needed();
    bfacf_show_knot(bfacf_knot);
    if (bfacf_auto_centre)
        execute_command_text("centre");
}

void bfacf_write_command()
{
    if (confinement_refuses(REACH_WRITES_FILES, "bfacf write"))
        return;
    if (!bfacf_knot) {
        complain("!nuthin' loaded in BFACF engine");
        return;
    }
    if (pivot_forbidden(bfacf_knot))
        return;
    if (!knot_sequence.output) {
        complain("!no sequence open for writing");
        return;
    }
    if (!bfacf_write_cube(knot_sequence.output, bfacf_knot))
        complain("!bad increment seen!  this file format is for cubic lattice knots only");
    fflush(knot_sequence.output);
}

void bfacf_distance_command(CommandArgs &args)
{
    // The subcommand counts too, so six values make nargs 7.
    if (args.nargs != 7) {
        complain("!requires six coordinate values");
        return;
    }
    for (int i = 1; i <= 6; i++)
        if (!is_number_kind(args.kinds[i])) {
            complain("!requires six coordinate values");
            return;
        }
    if (!bfacf_knot) {
        complain("!nuthin' loaded in BFACF engine");
        return;
    }
    int a[3] = {args.ints[1], args.ints[2], args.ints[3]}, b[3] = {args.ints[4], args.ints[5], args.ints[6]};
    int d = arc_distance_between_points(bfacf_knot, a, b);
    // A result of -1 means that no edge starts at the first point, -2 that none starts at the
    // second.
    if (d == -1 || d == -2) {
        const int *p = d == -1 ? a : b;
        snprintf(message_buffer, sizeof message_buffer, "!no edge starting at (%d, %d, %d)", p[0], p[1], p[2]);
        complain(message_buffer);
        return;
    }
    if (d == ARC_DISTANCE_INFINITE)
        print_message("inf\n");
    else
        print_message_d("%d\n", d);
}
