// Clasp sites and parallel sites of the engine knot, and the strand
// passages that change its knot type there: a clasp passage lets two
// hooked U bends pass through each other (4 edges fewer), a parallel-site
// pass wraps one strand around a parallel one (10 edges more).  The
// `tclasp` and `parsites` subcommands count them, print them and pass.
//
// The passages check every new step before they link anything, so an
// inconsistent knot gets a complaint and stays as it was.
#include "lattice/lattice.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "common/output_files.h"
#include "common/random.h"
#include "model/files.h"

// Finds places where strands can be exchanged by matching edge directions against the occupancy
// table, then rewrites edge starts, links and occupancy in place. The two partner finders only
// read the knot: the visitors run them over whole rings to count or mark, the edge table records
// their answers, and the passages act on the first hit from a random start. Edge starts are
// absolute lattice sites; the origin is subtracted for output and for lookup by position. After a
// successful passage the command handler refills the knot paths and shows the knot again.
static bool blocked(const LatticeKnot *knot, const int32_t *p)
{
    return knot->occupancy[lattice_site_index(p)] != 0;
}

// out may be the same array as p, as in path_free, because each coordinate depends only on its own
// old value.
static void step_from(int32_t *out, const int32_t *p, int d, int times = 1)
{
    for (int k = 0; k < 3; k++)
        out[k] = p[k] + times * direction_increment[d][k];
}

static bool same_site(const int32_t *a, const int32_t *b)
{
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

// The edge whose start is the absolute site p, or none.
static LatticeEdge *edge_starting_at(const LatticeKnot *knot, const int32_t *p)
{
    int relative[3] = {p[0] - knot->origin[0], p[1] - knot->origin[1], p[2] - knot->origin[2]};
    return find_edge_at(knot, relative);
}

// The bottom of a U with a two-edge bottom: prev in e's direction, next
// perpendicular, prev.prev anti-parallel to next.
static bool u_bottom(const LatticeEdge *e)
{
    int d = e->direction, n = e->next->direction;
    return e->prev->direction == d && direction_corner[d][n] && e->prev->prev->direction == direction_opposite[n];
}

// For example, let e run along (1,0,0) from a = (0,0,0) with its next edge along (0,0,1). Its U is
// (-1,0,1), (-1,0,0), a, (1,0,0), (1,0,1), and f must start at (0,0,1), between the arms, with its
// bottom along y and its arms pointing down past a. The relation is mutual: the same tests on f
// lead back to e.
LatticeEdge *find_clasp_partner(const LatticeKnot *knot, const LatticeEdge *e)
{
    if (!u_bottom(e))
        return nullptr;
    int d = e->direction, n = e->next->direction;
    const int32_t *a = e->start;
    int32_t above[3];
    step_from(above, a, n);
    if (!blocked(knot, above))
        return nullptr;
    int c = direction_cross(d, n);
    int32_t p[3];
    // The partner's arms pass beside a and its bottom ends lie beside above, so (0,1,0), (0,-1,0),
    // (0,1,1) and (0,-1,1) of the example must all be occupied.
    for (const int32_t *base : {a, (const int32_t *)above})
        for (int s : {c, direction_opposite[c]}) {
            step_from(p, base, s);
            if (!blocked(knot, p))
                return nullptr;
        }
    LatticeEdge *f = edge_starting_at(knot, above);
    if (!f || !u_bottom(f))
        return nullptr;
    int32_t back[3];
    // f's arms must point from above back towards a; a U that opens the other way is not hooked
    // into e.
    for (int k = 0; k < 3; k++)
        back[k] = f->start[k] + f->next->increment[k];
    return same_site(back, a) ? f : nullptr;
}

// The outward side of a parallel site of e (horizontal direction d).
static int outward_side(const LatticeKnot *knot, const LatticeEdge *e)
{
    int d = e->direction;
    if (d == DIR_E || d == DIR_W)
        return e->start[1] - knot->origin[1] < 1 ? DIR_S : DIR_N;
    return e->start[0] - knot->origin[0] < 1 ? DIR_W : DIR_E;
}

static bool path_free(const LatticeKnot *knot, const int32_t *from, const int *codes, int count)
{
    // The starting site is not tested, since the callers start on a strand; the sites stepped onto
    // are.
    int32_t p[3] = {from[0], from[1], from[2]};
    for (int i = 0; i < count; i++) {
        step_from(p, p, codes[i]);
        if (blocked(knot, p))
            return false;
    }
    return true;
}

// As offsets from e->prev's start, with d = (1,0,0) and k = (0,1,0), e starts at (1,0,0) and the
// partner at (1,2,0). Path one needs the row between the strands free, (0,1,0) to (2,1,0); path
// two the sites above, (0,0,1) to (1,2,1); path three those below, (1,2,-1) to (2,0,-1). Together
// they cover every unoccupied site that bfacf_parsite_pass fills.
LatticeEdge *find_parallel_partner(const LatticeKnot *knot, const LatticeEdge *e)
{
    int d = e->direction;
    if (e->prev->direction != d || d == DIR_U || d == DIR_D)
        return nullptr;
    int k = outward_side(knot, e), back = direction_opposite[k];
    const int32_t *p = e->prev->start;
    int32_t far[3];
    step_from(far, e->start, k, 2);
    const int one[3] = {k, d, d}, two[4] = {DIR_U, d, k, k}, three[4] = {DIR_D, back, back, d};
    if (!path_free(knot, p, one, 3) || !path_free(knot, p, two, 4) || !path_free(knot, far, three, 4))
        return nullptr;
    LatticeEdge *f = edge_starting_at(knot, far);
    // The partner must run straight through far in the same direction as e; an anti-parallel
    // strand is rejected because the pass lays f's new vertices along d.
    if (!f || f->prev->direction != f->direction || f->direction != d)
        return nullptr;
    return f;
}

int visit_clasp_sites(LatticeKnot *knot, ClaspSiteVisit visit)
{
    int count = 0;
    for (LatticeComponent *c = knot->first_component; c; c = c->next) {
        LatticeEdge *e = c->first_edge;
        for (int i = 0; i < c->edge_count; i++, e = e->next) {
            LatticeEdge *f = find_clasp_partner(knot, e);
            // Both U bends of a clasp find each other, so the id test counts the pair once, from
            // the edge with the larger id.
            if (f && e->id > f->id) {
                count++;
                // The visitor runs in the middle of the ring walk, so it must not change the links
                // or the edge count.
                if (visit)
                    visit(knot, e->start, f->start);
            }
        }
    }
    return count;
}

int visit_parallel_sites(LatticeKnot *knot, ParallelSiteVisit visit)
{
    int count = 0;
    for (LatticeComponent *c = knot->first_component; c; c = c->next) {
        LatticeEdge *e = c->first_edge;
        for (int i = 0; i < c->edge_count; i++, e = e->next) {
            LatticeEdge *f = find_parallel_partner(knot, e);
            // No id test is needed here: the search goes outward only, so a partner at relative y
            // = 3 found from y = 1 looks on to y = 5 and never back.
            if (f) {
                count++;
                if (visit)
                    visit(knot, e, f);
            }
        }
    }
    return count;
}

// Tests the edges of every component from a random start, in ring order,
// until the test succeeds.
template <class Test>
static int from_random_start(LatticeKnot *knot, Test test)
{
    for (LatticeComponent *c = knot->first_component; c; c = c->next) {
        LatticeEdge *e = c->first_edge;
        if (!e)
            continue;
        // Only the start within a component is random; the components themselves are tried in list
        // order.
        for (int s = rand_integer(0, c->edge_count); s > 0; s--)
            e = e->next;
        // The walk ends at the first success, because the test has by then changed the ring that e
        // and edge_count describe.
        for (int i = 0; i < c->edge_count; i++, e = e->next)
            if (test(c, e))
                return 1;
    }
    return 0;
}

// One U of a clasp pair passes: its arms go, its bottom moves one step
// into the partner's place.
static void pass_u(LatticeKnot *knot, LatticeEdge *e)
{
    LatticeEdge *p = e->prev, *pp = p->prev, *n = e->next;
    // In the clasp example this frees the corners (-1,0,0) and (1,0,0). The middle sites (0,0,0)
    // and (0,0,1) stay occupied because e and f trade places, so the table is right only once both
    // U bends have passed.
    knot->occupancy[lattice_site_index(p->start)] = 0;
    knot->occupancy[lattice_site_index(n->start)] = 0;
    for (int k = 0; k < 3; k++) {
        // p takes over pp's start and keeps its own increment, which puts e at (-1,0,1) + (1,0,0)
        // = (0,0,1), one step before the end of the arm n. The arms pp and n are then superfluous,
        // two edges for each U.
        p->start[k] = pp->start[k];
        e->start[k] = p->start[k] + p->increment[k];
    }
    remove_edge(knot, e->component, pp);
    remove_edge(knot, e->component, n);
}

int clasp_strand_passage(LatticeKnot *knot)
{
    // Zero means that nothing changed, either because the knot has fewer than 24 edges or because
    // no clasp was found.
    if (knot->edge_count < 24)
        return 0;
    return from_random_start(knot, [&](LatticeComponent *, LatticeEdge *e) {
        LatticeEdge *f = find_clasp_partner(knot, e);
        if (!f)
            return false;
        // f has to be found before e moves: after the first call both edges start at the same site
        // and the clasp pattern is gone.
        pass_u(knot, e);
        pass_u(knot, f);
        return true;
    });
}

void print_lattice_edge(const char *label, const LatticeEdge *e)
{
    // An edge without a component falls back on the engine knot's origin, and without any knot the
    // position is printed as absolute.
    const LatticeKnot *knot = e->component ? e->component->knot : bfacf_knot;
    const int32_t *o = knot ? knot->origin : nullptr;
    int32_t next_start[3], prev_end[3];
    for (int k = 0; k < 3; k++) {
        next_start[k] = e->start[k] + e->increment[k];
        prev_end[k] = e->prev->start[k] + e->prev->increment[k];
    }
    // The four flags check, in order, the back link from next, the forward link from prev, that e
    // ends where next starts, and that prev ends where e starts.
    printf("%s, ID %d, loc %d %d %d, dir %d %d %d : %s, prev %d, next %d, %c%c%c%c\n", label, e->id,
           e->start[0] - (o ? o[0] : 0), e->start[1] - (o ? o[1] : 0), e->start[2] - (o ? o[2] : 0), e->increment[0],
           e->increment[1], e->increment[2], direction_name[e->direction], e->prev->id, e->next->id,
           e->next->prev == e ? 'Y' : 'N', e->prev->next == e ? 'Y' : 'N',
           same_site(next_start, e->next->start) ? 'Y' : 'N', same_site(prev_end, e->start) ? 'Y' : 'N');
    fflush(stdout);
}

// a.next = b with the increment from a to b; false when it is no unit step.
static bool unit_between(const int32_t *a, const int32_t *b)
{
    // Exactly one coordinate may differ, and by one: a difference of (0,-1,0) passes, while
    // (1,1,0) sums to 2 and fails.
    return abs(b[0] - a[0]) + abs(b[1] - a[1]) + abs(b[2] - a[2]) == 1;
}

// The increment is derived from the two starts, so both must be final before the call. Only a's
// site is marked occupied; b's is marked when b itself is linked onward.
static void link_edges(LatticeKnot *knot, LatticeEdge *a, LatticeEdge *b)
{
    a->next = b;
    b->prev = a;
    for (int k = 0; k < 3; k++)
        a->increment[k] = b->start[k] - a->start[k];
    a->direction = get_direction_code(a->increment[0], a->increment[1], a->increment[2]);
    knot->occupancy[lattice_site_index(a->start)] = 1;
}

int bfacf_parsite_pass(LatticeKnot *knot, LatticeComponent *c, LatticeEdge *e)
{
    LatticeEdge *f = find_parallel_partner(knot, e);
    if (!f)
        return 0;
    // The pass needs ten spare edges both in the pool and under the component's limit. Running
    // short returns 0 without a complaint, just like finding no site.
    if (knot->edge_count + 10 > knot->pool_size || c->edge_count + 10 > c->max_edges)
        return 0;
    int d = e->direction;
    if (e->prev->direction != d || f->direction != d || f->prev->direction != d || d == DIR_U || d == DIR_D) {
        complain("!bfacf_parsite_pass(): the parallel site is inconsistent, the knot is kept");
        return 0;
    }
    print_lattice_edge("ep", e);
    int k = -1;
    // The finder returns the partner but not the side it chose, so the side is recovered as the
    // direction in which two steps from e's start reach f's start.
    for (int x = 0; x < 6 && k < 0; x++) {
        int32_t p[3];
        step_from(p, e->start, x, 2);
        if (same_site(p, f->start))
            k = x;
    }
    if (k < 0) {
        complain("!bfacf_parsite_pass(): xchange_dir not found, the knot is kept");
        return 0;
    }
    // The new vertices, checked as one path before anything changes.
    int32_t es[3], m[10][3], fs[3];
    // In the offsets used for find_parallel_partner, e's strand becomes (0,0,0), (0,0,1), (1,0,1),
    // (1,1,1), (1,2,1), (1,2,0), (1,2,-1), (1,1,-1), (1,0,-1), (1,0,0), (2,0,0): ten edges in
    // place of two, looping over and under the other strand.
    step_from(es, e->prev->start, DIR_U);
    step_from(m[0], es, d);
    step_from(m[1], m[0], k);
    step_from(m[2], m[1], k);
    step_from(m[3], m[2], DIR_D);
    step_from(m[4], m[3], DIR_D);
    step_from(m[5], m[4], direction_opposite[k]);
    step_from(m[6], m[5], direction_opposite[k]);
    step_from(m[7], m[6], DIR_U);
    // f's strand is drawn inward through that loop: (0,2,0), (0,1,0), (1,1,0), (2,1,0), (2,2,0),
    // four edges in place of two. With the eight extra edges of the loop this makes ten.
    step_from(fs, f->prev->start, direction_opposite[k]);
    step_from(m[8], fs, d);
    step_from(m[9], m[8], d);
    // The old successors are saved because linking e and f to the new edges overwrites their next
    // pointers.
    LatticeEdge *e_next = e->next, *f_next = f->next;
    const int32_t *chain1[] = {e->prev->start, es, m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], e_next->start};
    const int32_t *chain2[] = {f->prev->start, fs, m[8], m[9], f_next->start};
    for (size_t i = 0; i + 1 < sizeof chain1 / sizeof chain1[0]; i++)
        if (!unit_between(chain1[i], chain1[i + 1])) {
            complain("!fails increment check! the knot is kept");
            return 0;
        }
    for (size_t i = 0; i + 1 < sizeof chain2 / sizeof chain2[0]; i++)
        if (!unit_between(chain2[i], chain2[i + 1])) {
            complain("!fails increment check! the knot is kept");
            return 0;
        }
    LatticeEdge *fresh[10];
    for (int i = 0; i < 10; i++) {
        // The edges in use fill the first edge_count pool slots, so the new ones come from the
        // slots just after; raising knot->edge_count at the end claims them.
        fresh[i] = knot->edge_pool[knot->edge_count + i];
        fresh[i]->component = c;
        fresh[i]->pinned = 0;
        for (int j = 0; j < 3; j++)
            fresh[i]->start[j] = m[i][j];
    }
    for (int j = 0; j < 3; j++) {
        e->start[j] = es[j];
        f->start[j] = fs[j];
    }
    bool e_last = c->last_edge == e, f_last = c->last_edge == f;
    // No site has to be cleared: e's old start is reused as m[7] and f's old start as m[3], and
    // linking marks the other new sites.
    link_edges(knot, e->prev, e);
    link_edges(knot, e, fresh[0]);
    for (int i = 0; i < 7; i++)
        link_edges(knot, fresh[i], fresh[i + 1]);
    link_edges(knot, fresh[7], e_next);
    link_edges(knot, f->prev, f);
    link_edges(knot, f, fresh[8]);
    link_edges(knot, fresh[8], fresh[9]);
    link_edges(knot, fresh[9], f_next);
    // If e closed the ring, the end of its new chain does so now; otherwise last_edge would point
    // into the middle of the strand. The same holds for f and fresh[9].
    if (e_last)
        c->last_edge = fresh[7];
    if (f_last)
        c->last_edge = fresh[9];
    // All ten edges are booked to c, including the two on f's strand, so f must belong to c too.
    // parsite_pass_attempt ensures this by refusing knots with more than one component.
    c->edge_count += 10;
    knot->edge_count += 10;
    return 1;
}

int parsite_pass_attempt(LatticeKnot *knot)
{
    if (knot->edge_count < 24 || knot->component_count > 1)
        return 0;
    return from_random_start(knot, [&](LatticeComponent *c, LatticeEdge *e) { return bfacf_parsite_pass(knot, c, e) != 0; });
}

// ---------------------------------------------------------------------------
// The `tclasp` and `parsites` subcommands
// ---------------------------------------------------------------------------

struct SiteCommandState {
    // Command line to run when `mark` finds enough sites; null when none is set.
    char *when_found;
    // Origin of the line that set when_found, so that the stored text later runs under that origin
    // and not under that of the `mark` command.
    LineOrigin origin;
};
static SiteCommandState clasp_state = {nullptr, LINE_FROM_USER}, parallel_state = {nullptr, LINE_FROM_USER};

// The markers stand at the midpoint of the two lattice points (clasps) or
// of the two edges' starts (parallel sites), relative to the origin.
static void place_marker_between(const LatticeKnot *knot, const int32_t *a, const int32_t *b)
{
    // Dividing by 2.0 keeps the half step: clasp sites at z = 6 and 7 give a marker at 6.5.
    Vector p = {(a[0] + b[0]) / 2.0 - knot->origin[0], (a[1] + b[1]) / 2.0 - knot->origin[1],
                (a[2] + b[2]) / 2.0 - knot->origin[2]};
    place_site_marker("|0", p);
}

static void mark_clasp_site(LatticeKnot *knot, const int32_t *a, const int32_t *b)
{
    place_marker_between(knot, a, b);
}

static void mark_parallel_site(LatticeKnot *knot, const LatticeEdge *e, const LatticeEdge *partner)
{
    printf("%d\n", e->id);
    fflush(stdout);
    place_marker_between(knot, e->start, partner->start);
}

bool write_edge_table(const char *name, const LatticeKnot *knot)
{
    OutputFile file;
    if (!open_output_searched(name, "w", file)) {
        complain_s("!couldn't write to file `%s'", name);
        return false;
    }
    FILE *out = file.stream;
    fputs("ID, component, xstart, ystart, zstart, direction, locpool, prev, next, tclasp, parsite\n", out);
    for (const LatticeComponent *c = knot->first_component; c; c = c->next) {
        const LatticeEdge *e = c->first_edge;
        for (int i = 0; i < c->edge_count; i++, e = e->next) {
            // A clasp appears in the rows of both its edges, whereas a parallel site appears only
            // in the row of the inner edge. -1 stands for no partner.
            const LatticeEdge *t = find_clasp_partner(knot, e), *p = find_parallel_partner(knot, e);
            fprintf(out, "%d, %d, %d, %d, %d, %s, %d, %d, %d, %d, %d\n", e->id, c->number,
                    e->start[0] - knot->origin[0], e->start[1] - knot->origin[1], e->start[2] - knot->origin[2],
                    direction_name[e->direction], e->pool_index, e->prev->id, e->next->id, t ? t->id : -1,
                    p ? p->id : -1);
        }
    }
    // The result comes from the close, so the call can still fail after all rows have been
    // written.
    return output_close_checked(file, name) != 0;
}

void bfacf_qvinfo_command(CommandArgs &args)
{
    if (confinement_refuses(REACH_WRITES_FILES, "bfacf qvinfo"))
        return;
    if (!bfacf_knot) {
        complain("!nuthin' loaded in BFACF engine");
        return;
    }
    if (bfacf_method == METHOD_PIVOT && bfacf_knot->component_count >= 2) {
        complain("!pivot method is forbidden for links!");
        return;
    }
    if (args.nargs < 2) {
        complain("!needs a filename");
        return;
    }
    if (write_edge_table(args.words[2], bfacf_knot))
        print_message_s("detailed knot path information written to file `%s'\n", args.words[2]);
}

void bfacf_site_command(const char *name, CommandArgs &args)
{
    // Only the first letter decides: a name starting with t means clasps, any other name parallel
    // sites.
    bool clasp = name[0] == 't';
    SiteCommandState &state = clasp ? clasp_state : parallel_state;
    const char *w2 = args.nargs >= 2 ? args.words[2] : "";
    SiteMarkerScope scope;
    // Handled before the knot check, so the line can be set with no knot loaded. Leaving out the
    // text passes null, which clears it.
    if (args.nargs >= 2 && match_prefix(w2, "whenfound")) {
        replace_string(&state.when_found, args.nargs >= 3 ? args.words[3] : nullptr);
        state.origin = current_line_origin;
        return;
    }
    if (!bfacf_knot) {
        complain("!nuthin' loaded in BFACF engine");
        return;
    }
    if (args.nargs >= 2 && match_prefix(w2, "strpass")) {
        // A failed attempt ends without sound or message; the paths are refilled before the knot
        // is shown so that the display follows the new edges.
        if (clasp ? clasp_strand_passage(bfacf_knot) : parsite_pass_attempt(bfacf_knot)) {
            play_site_note(102);
            refill_knot_paths(bfacf_knot);
            bfacf_show_knot(bfacf_knot);
        }
        return;
    }
    int count;
    if (args.nargs >= 2 && match_prefix(w2, "mark")) {
        delete_site_markers(false);
        count = clasp ? visit_clasp_sites(bfacf_knot, mark_clasp_site)
                      : visit_parallel_sites(bfacf_knot, mark_parallel_site);
        int least = args.nargs >= 3 ? args.ints[2] : 1;
        if (count >= least && state.when_found) {
            // The line runs from a copy, because it may itself contain a `whenfound` that replaces
            // state.when_found.
            std::string line = state.when_found;
            execute_stored_line(line.c_str(), state.origin);
        }
    } else {
        count = clasp ? visit_clasp_sites(bfacf_knot, nullptr) : visit_parallel_sites(bfacf_knot, nullptr);
    }
    if (count > 0) {
        // The note rises by two for each site, so one site gives 62 and five give 70; with none
        // there is neither a note nor a printed count.
        play_site_note(2 * count + 60);
        if (sv::verbose) {
            char text[48];
            snprintf(text, sizeof text, "kount is %d\n", count);
            print_message(text);
        }
    }
}
