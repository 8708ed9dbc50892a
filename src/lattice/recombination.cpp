// Recombination sites of the engine knot (two edges on opposite sides of a
// unit square), the reconnections there (a direct repeat splits one
// component or joins two, an inverted repeat reverses the strand between
// its edges), the random recombination of `recombo`, and the distance
// histogram with its record file.
//
// Every reconnection checks what it needs before it changes anything: an
// inconsistent knot gets a complaint and stays as it was, and a split that
// would leave a ring under 4 edges is undone and refused.
#include "lattice/lattice.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <algorithm>
#include "common/random.h"
#include "edit/motions.h"
#include "model/files.h"
#include "model/link.h"
#include "panel/panel.h"

// Picks the kind of site find_recombination_sites looks for: nonzero for antiparallel edges
// (direct repeat), 0 for parallel ones (inverted repeat). perform_recombination doesn't read it
// and goes by the directions of the two edges it is given.
uint8_t recombo_direct = 1;
// When nonzero and the knot has two or more components, a direct pair within one component is
// refused, so no further split is made. Joins stay allowed, since they lower the component count.
// The search and perform_recombination both apply the rule and must agree.
uint8_t recombo_limiting = 0;
// Arc distance window of the search, both ends included. A maximum of 0 means no upper limit.
// Edges on different components count as ARC_DISTANCE_INFINITE apart, so a smaller maximum drops
// them.
int recombo_min_distance = 0, recombo_max_distance = 0;
// Range of the histogram, both ends included: 0 to 108 makes 109 bins. It is separate from the
// distance window above, which decides which sites are visited at all.
int recombo_range_min = 0, recombo_range_max = 108;
// Largest upper end the range command accepts; perform_recombination_inverted also uses it to
// bound the strand it collects.
constexpr int RECOMBO_RANGE_LIMIT = 16008;

// Sites counted below, within and above the range since the counters were last cleared.
static long long bins_below = 0, bins_within = 0, bins_above = 0;
static std::vector<long long> bins;
// Distance held by bins[0]. Together with the vector's size it tells whether the bins still fit
// the range in force.
static int bins_min = 0;
// The stream of record_output, which replaces the named file only when it
// is closed with every write done.
static OutputFile record_output;
static FILE *record_stream = nullptr;
static bool record_open = false;
static std::string record_name;
static int record_label = 0;

// A site found by the search. The edges belong to the knot, and a pair holds good only until the
// next reconnection.
struct RecomboPair {
    LatticeEdge *e, *g;
};
// File state because the visitor that fills it captures nothing; emptied at the start of each
// random_recombination.
static std::vector<RecomboPair> pairs;

// Resets the distance window only; the direct and limiting flags and the histogram range keep
// their values.
void reset_recombination_settings()
{
    recombo_min_distance = recombo_max_distance = 0;
}

// True when the sites are lattice neighbours, that is when the coordinate differences add up to
// exactly 1 in absolute value.
static bool unit_step(const int32_t *a, const int32_t *b)
{
    return abs(b[0] - a[0]) + abs(b[1] - a[1]) + abs(b[2] - a[2]) == 1;
}

// Arc distances come from the edges' places in their rings (written in
// the map's first pass), so a site costs O(1), not a walk along the ring.
// The lattice's sizes and steps are held in locals (the map's stores could
// otherwise alias them), each edge's site follows from the previous one's,
// and the four perpendicular neighbours are looked at one after another.
int find_recombination_sites(LatticeKnot *knot, RecomboSiteVisit visit)
{
    // Works in three passes over the closed components: write each edge into the site map, look at
    // the four sites beside each edge, then erase the entries. Visitors run during the second
    // pass, while ring order, map and ring positions are in use, so they must not reconnect the
    // knot or start another search. The result counts the accepted sites, with or without a
    // visitor.
    if (!knot)
        return 0;
    if (!knot->site_map) {
        // Allocated once and kept with the knot. It must be all zero between searches, which
        // calloc provides at first and the last pass restores.
        knot->site_map = (int32_t *)calloc((size_t)lattice_size.xyz, sizeof(int32_t));
        if (!knot->site_map) {
            complain("!can't get memory for the recombination site map");
            return 0;
        }
    }
    int32_t *map = knot->site_map;
    const int32_t X = lattice_size.x, XY = lattice_size.xy;
    int32_t site_step[6], perpendicular_step[6][4];
    for (int d = 0; d < 6; d++) {
        site_step[d] = direction_site_step[d];
        for (int q = 0; q < 4; q++)
            perpendicular_step[d][q] = direction_site_step[direction_perpendicular[d][q]];
    }
    auto first_site = [X, XY](const LatticeComponent *c) {
        const int32_t *p = c->first_edge->start;
        return p[0] + X * p[1] + XY * p[2];
    };
    for (LatticeComponent *c = knot->first_component; c; c = c->next) {
        // Open components are skipped in all three passes, so their edges are neither mapped nor
        // paired.
        if (c->flags & COMPONENT_OPEN)
            continue;
        LatticeEdge *e = c->first_edge;
        int32_t site = first_site(c);
        for (int i = 0, n = c->edge_count; i < n; i++, e = e->next) {
            // Stored plus one so that 0 can mean that no edge starts at this site.
            map[site] = e->pool_index + 1;
            e->ring_position = i;
            site += site_step[e->direction];
        }
    }
    const bool direct = recombo_direct, limiting = recombo_limiting && knot->component_count > 1;
    const int min_distance = recombo_min_distance;
    // ARC_DISTANCE_INFINITE as the limit also lets through pairs on different components, whose
    // distance is that very value.
    const int max_distance = recombo_max_distance ? recombo_max_distance : ARC_DISTANCE_INFINITE;
    const unsigned last_entry = (unsigned)knot->edge_count;
    LatticeEdge *const *pool = knot->edge_pool;
    int count = 0;
    for (LatticeComponent *c = knot->first_component; c; c = c->next) {
        if (c->flags & COMPONENT_OPEN)
            continue;
        const int n = c->edge_count;
        LatticeEdge *e = c->first_edge;
        int32_t site = first_site(c);
        // One neighbour's entry: the edge starting there, and the site it
        // makes with e (the four checks of a site, then its distance).
        auto look = [&](int entry, int i, int wanted) {
            if (entry == 0)
                return;
            // Valid entries run from 1 to edge_count. The unsigned cast turns a negative entry
            // into a huge number, so one comparison covers both ends before the pool is indexed.
            if ((unsigned)(entry - 1) >= last_entry) {
                complain_d("!bad value: %d in the recombination site map", entry);
                return;
            }
            LatticeEdge *f = pool[entry - 1];
            // For a direct site the partner runs the other way and ends beside e's start, so it is
            // the predecessor of the edge starting there. With e from (0,0,0) to (1,0,0), the
            // entry at (0,1,0) is the edge after g, and g runs from (1,1,0) to (0,1,0). For an
            // inverted site the partner itself starts there.
            LatticeEdge *g = direct ? f->prev : f;
            // A site is met twice, once from each of its edges; demanding the larger id on e keeps
            // one of the two.
            if (g->direction != wanted || e->id <= g->id)
                return;
            // Stays infinite when the edges lie on different components.
            int d = ARC_DISTANCE_INFINITE;
            if (g->component == c) {
                if (direct && limiting)
                    return;
                int k = g->ring_position - i;
                k = k < 0 ? -k : k;
                // The shorter way round the ring: in a ring of 10 edges, places 1 and 8 give k = 7
                // and so a distance of 3.
                d = k < n - k ? k : n - k;
            }
            if (d > max_distance || d < min_distance)
                return;
            // Here a single edge joins e and g, three sides of one square. Exchanging the
            // successors would cut off a ring of two edges.
            if (e->next == g->prev || e->prev == g->next)
                return;
            count++;
            if (visit)
                visit(knot, e, g, min_distance, d);
        };
        for (int i = 0; i < n; i++, e = e->next) {
            const int direction = e->direction;
            const int32_t *step = perpendicular_step[direction];
            const int wanted = direct ? direction_opposite[direction] : direction;
            look(map[site + step[0]], i, wanted);
            look(map[site + step[1]], i, wanted);
            look(map[site + step[2]], i, wanted);
            look(map[site + step[3]], i, wanted);
            site += site_step[direction];
        }
    }
    // Erases only the sites written in the first pass, so the cost follows the knot's length and
    // not the lattice's volume. It retraces the same starts and directions, which is why they must
    // not have changed in between.
    for (LatticeComponent *c = knot->first_component; c; c = c->next) {
        if (c->flags & COMPONENT_OPEN)
            continue;
        LatticeEdge *e = c->first_edge;
        int32_t site = first_site(c);
        for (int i = 0, n = c->edge_count; i < n; i++, e = e->next) {
            map[site] = 0;
            site += site_step[e->direction];
        }
    }
    return count;
}

// Derives the step from the start of the next edge, so the links must already be final when this
// is called.
static void set_increment(LatticeEdge *e)
{
    for (int k = 0; k < 3; k++)
        e->increment[k] = e->next->start[k] - e->start[k];
    e->direction = get_direction_code(e->increment[0], e->increment[1], e->increment[2]);
}

static int ring_length(LatticeEdge *first)
{
    // Counts the edges from first back to itself. The pool size bounds the walk, so links that
    // never return to first end the loop with a count above LATTICE_POOL_SIZE.
    int n = 1;
    for (LatticeEdge *x = first->next; x != first && n <= LATTICE_POOL_SIZE; x = x->next)
        n++;
    return n;
}

static void renumber_components(LatticeKnot *knot)
{
    // Numbers the components in list order and points each edge at its component again. The walk
    // trusts first_edge and edge_count, so both must be right before the call.
    int number = 0;
    for (LatticeComponent *c = knot->first_component; c; c = c->next) {
        c->number = number++;
        LatticeEdge *e = c->first_edge;
        for (int i = 0; i < c->edge_count; i++, e = e->next)
            e->component = c;
    }
}

// Exchanges the successors of e and g (the reconnection of a direct site).
static void swap_successors(LatticeEdge *e, LatticeEdge *g)
{
    // No start moves; only the steps of e and g turn. With e from (0,0,0) to (1,0,0) and g from
    // (1,1,0) to (0,1,0), e then leads to (0,1,0) and g to (1,0,0). A second call with the same
    // edges restores the former links and steps, which is how a refused split is undone.
    LatticeEdge *ne = e->next, *ng = g->next;
    e->next = ng;
    g->next = ne;
    ne->prev = g;
    ng->prev = e;
    set_increment(e);
    set_increment(g);
}

bool perform_recombination_inverted(LatticeKnot *knot, LatticeEdge *e, LatticeEdge *g)
{
    // Edges on different components have no strand between them to reverse, so such a pair is
    // declined without a complaint.
    if (e->component != g->component)
        return false;
    // The two starts become neighbours along the ring, so they must be one unit apart. Consecutive
    // edges are refused because no strand lies between them.
    if (!unit_step(e->start, g->start) || e->next == g || e->prev == g) {
        complain("!impossible situation perform_recombination_inverted (), the knot is kept");
        return false;
    }
    // The strand x1 .. xk between the edges, reversed; y follows g.
    LatticeEdge *x1 = e->next, *xk = g->prev, *y = g->next;
    // The strand is collected before any link changes: a walk that fails leaves the knot
    // untouched, and the links can then be swapped without losing the way.
    std::vector<LatticeEdge *> strand;
    for (LatticeEdge *x = x1;; x = x->next) {
        strand.push_back(x);
        if (x == xk)
            break;
        // Stops a walk that comes round to e without meeting g's predecessor, or that grows past
        // the bound.
        if ((int)strand.size() > RECOMBO_RANGE_LIMIT || x->next == e) {
            complain("!infinite loop A in perform_recombination_inverted (), the knot is kept");
            return false;
        }
    }
    LatticeComponent *c = e->component;
    for (LatticeEdge *x : strand)
        std::swap(x->prev, x->next);
    // The ring now runs e, g, xk back to x1, then y. All starts stay, so the same sites are
    // occupied. With e from (0,0,0) to (1,0,0) and g from (0,1,0) to (1,1,0), e now leads to
    // (0,1,0), and x1, which starts at (1,0,0), leads to (1,1,0).
    e->next = g;
    g->prev = e;
    g->next = xk;
    xk->prev = g;
    x1->next = y;
    y->prev = x1;
    // Each step from e up to x1 has changed, because every one of these edges has a new successor;
    // from y on the ring is as before.
    for (LatticeEdge *x = e; x != y; x = x->next)
        set_increment(x);
    // The ring's last edge (before the first) may have moved.
    c->last_edge = c->first_edge->prev;
    int code = check_lattice_knot(knot);
    if (code)
        complain_d("!fails at end of perform_recombination_inverted() with code %d", code);
    return true;
}

bool perform_recombination(LatticeKnot *knot, LatticeEdge *e, LatticeEdge *g)
{
    if (!e || !g) {
        complain("!perform_recombination (): null pointer");
        return false;
    }
    // The same exclusion as in the search, repeated because pairs can also come from other
    // callers.
    if (e->next == g->prev || e->prev == g->next)
        return false;
    if (e->direction == g->direction)
        return perform_recombination_inverted(knot, e, g);
    // In a direct site e ends beside the start of g. Together with opposite directions this makes
    // both new steps unit steps.
    if (e->direction != direction_opposite[g->direction] || !unit_step(e->next->start, g->start)) {
        complain("!edges are not an anti-parallel site, the knot is kept");
        return false;
    }
    LatticeComponent *ce = e->component, *cg = g->component;
    if (ce == cg) {
        // Two rings need at least 4 edges each, so a ring this short is declined at once; longer
        // ones are measured after the exchange.
        if (ce->edge_count < 5)
            return false;
        if (recombo_limiting && knot->component_count > 1)
            return false;
        // The exchange is made first because the lengths of the two rings are then found simply by
        // walking them. Each failure below must exchange again before returning.
        swap_successors(e, g);
        int ne = ring_length(e), ng = ring_length(g);
        if (ne < 4 || ng < 4) {
            swap_successors(e, g);
            complain("!the split would leave a ring of fewer than 4 edges, not made");
            return false;
        }
        // The new component starts as a copy of the old one, which hands on its flags and move
        // probabilities; the ring fields and list links are then set for its own ring.
        LatticeComponent *fresh = (LatticeComponent *)malloc(sizeof(LatticeComponent));
        if (!fresh) {
            swap_successors(e, g);
            complain("!can't get memory for a new component");
            return false;
        }
        *fresh = *ce;
        // e's ring keeps the old component and g's ring goes to the new one, at the end of the
        // list. The old first and last edges can't be kept, as either may now lie in the other
        // ring.
        ce->first_edge = e;
        ce->last_edge = e->prev;
        ce->edge_count = ne;
        fresh->first_edge = g;
        fresh->last_edge = g->prev;
        fresh->edge_count = ng;
        fresh->next = nullptr;
        fresh->prev = knot->last_component;
        knot->last_component->next = fresh;
        knot->last_component = fresh;
        knot->component_count++;
    } else {
        // Edges on two rings: the exchange makes one ring of them, which ce takes over whole.
        swap_successors(e, g);
        ce->first_edge = e;
        ce->last_edge = e->prev;
        ce->edge_count = ring_length(e);
        // Takes cg out of the list, moving the knot's first or last pointer when cg stood at that
        // end.
        if (cg->prev)
            cg->prev->next = cg->next;
        else
            knot->first_component = cg->next;
        if (cg->next)
            cg->next->prev = cg->prev;
        else
            knot->last_component = cg->prev;
        // The edges that came from cg still point at it here, so their component must not be read
        // until renumber_components has set it.
        free(cg);
        knot->component_count--;
    }
    // Needed after both a split and a join, since edges have changed owner and the numbers must
    // again follow the list.
    renumber_components(knot);
    return true;
}

int random_recombination(LatticeKnot *knot)
{
    // Sites are gathered first and one is reconnected afterwards, because the search can't bear
    // changes to the rings it is walking.
    pairs.clear();
    int n = find_recombination_sites(knot, [](LatticeKnot *, LatticeEdge *e, LatticeEdge *g, int, int) {
        pairs.push_back({e, g});
    });
    if (n < 1)
        return 0;
    // The index has to lie from 0 to n - 1; pairs holds exactly the n sites counted.
    int i = rand_integer(0, n);
    perform_recombination(knot, pairs[(size_t)i].e, pairs[(size_t)i].g);
    // This is the number of sites found, returned whether or not the chosen one could be
    // reconnected.
    return n;
}

// ---------------------------------------------------------------------------
// The histogram and its record file
// ---------------------------------------------------------------------------

static void count_distance(LatticeKnot *, LatticeEdge *e, LatticeEdge *g, int, int)
{
    // Visitor behind the bare stats command. It sorts each site into below, within or above the
    // range, and within it into the bin d - recombo_range_min: with a range of 5 to 20, distance 8
    // goes to bin 3 of 16.
    int d = arc_distance(e, g);
    if (d < recombo_range_min) {
        bins_below++;
    } else if (d <= recombo_range_max) {
        bins_within++;
        // Bins follow the range in force: a range changed since `open`
        // (or no `open` yet) gets bins of its own size.
        size_t size = (size_t)(recombo_range_max - recombo_range_min + 1);
        if (bins.size() != size || bins_min != recombo_range_min) {
            bins.assign(size, 0);
            bins_min = recombo_range_min;
        }
        bins[(size_t)(d - recombo_range_min)]++;
    } else {
        bins_above++;
    }
}

static void clear_counters()
{
    // Zeroes the counts but keeps the number of bins and their lowest distance.
    bins_below = bins_within = bins_above = 0;
    std::fill(bins.begin(), bins.end(), 0);
}

void recombo_record_close()
{
    // Does nothing when no record is open, so recombo_record_open can call it unconditionally.
    if (!record_open)
        return;
    print_message_s("closing recombo record file `%s'\n", record_name.c_str());
    // Dropped before the close, so that no stale pointer to the stream remains.
    record_stream = nullptr;
    output_close_checked(record_output, record_name.c_str());
    record_open = false;
}

void recombo_record_open(const char *name)
{
    if (confinement_refuses(REACH_WRITES_FILES, "bfacf recombo stats open"))
        return;
    // A record still open is finished first. If the new file then can't be opened, no record is
    // open afterwards.
    recombo_record_close();
    if (!open_output_searched(name, "w", record_output))
        return;
    record_stream = record_output.stream;
    record_open = true;
    record_name = name;
    print_message_s("writing recombo data to file `%s'\n", name);
    // The header fixes the columns: label, the three totals, their sum, then one column per
    // distance. The rows of recombo_record_write follow this order, which is why the range command
    // is refused while recording.
    fprintf(record_stream, "ID, d < %d,  <= d <= , %d < d, total", recombo_range_min, recombo_range_max);
    for (int d = recombo_range_min; d <= recombo_range_max; d++)
        fprintf(record_stream, ", d = %d", d);
    fputc('\n', record_stream);
    // Sites counted before the opening are discarded, and automatic labels start again at 1.
    bins.assign((size_t)(recombo_range_max - recombo_range_min + 1), 0);
    bins_min = recombo_range_min;
    clear_counters();
    record_label = 0;
}

void recombo_record_write(const char *label)
{
    if (!record_open)
        return;
    if (confinement_refuses(REACH_WRITES_FILES, "bfacf recombo stats write"))
        return;
    FILE *out = record_stream;
    // Without a label the row is named `thing 1', `thing 2' and so on; rows with a label of their
    // own don't advance that number.
    if (label)
        fputs(label, out);
    else
        fprintf(out, "thing %d", ++record_label);
    fprintf(out, ", %lld, %lld, %lld, %lld", bins_below, bins_within, bins_above, bins_below + bins_within + bins_above);
    size_t size = (size_t)(recombo_range_max - recombo_range_min + 1);
    // A distance without a bin is written as 0, so the row has as many columns as the range asks
    // for.
    for (size_t i = 0; i < size; i++)
        fprintf(out, ", %lld", i < bins.size() ? bins[i] : 0LL);
    fputc('\n', out);
    // Each row is flushed as soon as it is complete.
    fflush(out);
    char text[200];
    snprintf(text, sizeof text, "%lld sites < distance %d, %lld sites within range, %lld sites > distance %d\n",
             bins_below, recombo_range_min, bins_within, bins_above, recombo_range_max);
    print_message(text);
    // Each row therefore holds only the sites counted since the row before it.
    clear_counters();
}

static void stats_command(CommandArgs &args)
{
    // nargs counts the words after the first, so words[3] is the option after `stats'. The integer
    // of words[k] is ints[k - 1].
    const char *w3 = args.nargs >= 3 ? args.words[3] : "";
    if (args.nargs == 2) {
        // The bare command adds the engine knot's present sites to the counters; repeated calls
        // accumulate until a row is written or a record opened.
        find_recombination_sites(bfacf_knot, count_distance);
    } else if (args.nargs == 3 && match_prefix(w3, "close")) {
        // Closing is the moment the named file is replaced, so it passes the confinement check
        // too. With no record open the check is skipped and the complaint below follows.
        if (record_open && confinement_refuses(REACH_USER_FILES, "bfacf recombo stats close"))
            return;
        if (record_open)
            recombo_record_close();
        else
            complain("!nothing open that can be closed");
    } else if (args.nargs == 4 && match_prefix(w3, "open")) {
        recombo_record_open(args.words[4]);
    } else if ((args.nargs == 3 || args.nargs == 4) && match_prefix(w3, "write")) {
        recombo_record_write(args.nargs == 4 ? args.words[4] : nullptr);
    } else if (args.nargs >= 3 && match_prefix(w3, "range")) {
        if (args.nargs == 5) {
            if (record_open) {
                // A new range would no longer match the columns already written in the header.
                complain("!operation not permitted whilst data recording!");
            } else {
                // The ends may come in either order: `range 20 5' sets 5 to 20.
                int a = args.ints[3], b = args.ints[4];
                int lo = std::min(a, b), hi = std::max(a, b);
                if (lo < 0 || hi > RECOMBO_RANGE_LIMIT) {
                    complain_dd("!one or both of the values `%d' or `%d' are absurd", a, b);
                    return;
                }
                recombo_range_min = lo;
                recombo_range_max = hi;
            }
        }
        // Reached with or without new values, so `range' alone reports the one in force.
        char text[96];
        snprintf(text, sizeof text, "recording recombo sites at distances from %d to %d\n", recombo_range_min,
                 recombo_range_max);
        print_message(text);
    } else {
        complain("!invalid usage");
    }
}

// ---------------------------------------------------------------------------
// Site markers, notes and the orientation at a site
// ---------------------------------------------------------------------------

SiteMarkerScope::SiteMarkerScope()
{
    // Saves the two scenery settings, then sets them so that scenery added during the scope is
    // movable and falls in the marker group. The destructor puts them back on every way out of the
    // block.
    saved_movable = *lattice_upcalls.scenery_movable;
    saved_group = *lattice_upcalls.scenery_group_number;
    *lattice_upcalls.scenery_movable = 1;
    *lattice_upcalls.scenery_group_number = SITE_MARKER_GROUP;
}

SiteMarkerScope::~SiteMarkerScope()
{
    *lattice_upcalls.scenery_movable = saved_movable;
    *lattice_upcalls.scenery_group_number = saved_group;
}

void delete_site_markers(bool texts)
{
    // Scenery and text markers share one group number; the texts go only when asked.
    if (!graphics_enabled)
        return;
    lattice_upcalls.scenery_delete_group(SITE_MARKER_GROUP);
    if (texts)
        txt_delete_group(SITE_MARKER_GROUP);
}

void place_site_marker(const char *file, const Vector &point)
{
    if (graphics_enabled)
        lattice_upcalls.scenery_add_eobj_at(file, &point);
}

void play_site_note(int note)
{
    // The hook is optional; without it no note is played.
    if (lattice_upcalls.midi_play_note)
        lattice_upcalls.midi_play_note(note, 127);
}

// The centre of the site's unit square (the midpoint of the two edges'
// midpoints), relative to the origin.
static Vector site_centre(const LatticeKnot *knot, const LatticeEdge *e, const LatticeEdge *g)
{
    // The edge midpoints are start + increment / 2, so their mean has 4 as its divisor. With e
    // from (0,0,0) stepping (1,0,0) and g from (1,1,0) stepping (-1,0,0), the centre is (0.5, 0.5,
    // 0) before the origin is taken off.
    double c[3];
    for (int k = 0; k < 3; k++)
        c[k] = (2.0 * e->start[k] + e->increment[k] + 2.0 * g->start[k] + g->increment[k]) / 4.0 - knot->origin[k];
    return {c[0], c[1], c[2]};
}

static void mark_recombination_site(LatticeKnot *knot, LatticeEdge *e, LatticeEdge *g, int, int d)
{
    if (!graphics_enabled)
        return;
    Vector c = site_centre(knot, e, g);
    place_site_marker("|1", c);
    // Kept as the label when the edges lie on different components and no arc joins them.
    char distance[16] = "inf";
    if (d != ARC_DISTANCE_INFINITE)
        snprintf(distance, sizeof distance, "%d", d);
    char line[256];
    snprintf(line, sizeof line, "txt voffset 0 0 1;txt group %d;txt font 4;txt cent;txt %f %f %f %s",
             SITE_MARKER_GROUP, c.x, c.y, c.z, distance);
    // The command changes voffset, group, font and centring, so the text settings are saved around
    // it and restored afterwards.
    txt_push_pop_settings(1);
    execute_command_text(line);
    txt_push_pop_settings(0);
}

static void show_sites(CommandArgs &args)
{
    // Must come before the search, so that the markers its visitor places land in the group that
    // the next call deletes.
    SiteMarkerScope scope;
    delete_site_markers(true);
    int n = find_recombination_sites(bfacf_knot, mark_recombination_site);
    if (n > 0) {
        // The pitch rises with the number of sites: 3 sites give note 66.
        play_site_note(2 * n + 60);
        if (sv::verbose) {
            char text[48];
            snprintf(text, sizeof text, "kount is %d\n", n);
            print_message(text);
        }
        if (args.nargs >= 3)
            execute_command_text("idle");
    }
}

// The first site found and the frame it gives: u from e's start to the
// start of g's successor, v along e, w = u x v.
static bool orient_site_wanted = false;
static int32_t orient_e_start[3], orient_g_start[3];
static Vector orient_u, orient_v, orient_w;

static void take_first_site(LatticeKnot *knot, LatticeEdge *e, LatticeEdge *g, int, int)
{
    // The search can't be stopped early, so this flag lets the first site through and turns the
    // later visits into no-ops.
    if (!orient_site_wanted)
        return;
    orient_site_wanted = false;
    for (int k = 0; k < 3; k++) {
        orient_e_start[k] = e->start[k] - knot->origin[k];
        orient_g_start[k] = g->start[k] - knot->origin[k];
    }
    // For a direct site g's successor starts beside e's start, so u is the step across the square.
    // With e from (0,0,0) to (1,0,0) and g from (1,1,0) to (0,1,0), u = (0,1,0), v = (1,0,0) and w
    // = (0,0,-1).
    const int32_t *a = e->start, *b = g->next->start, *c = e->next->start;
    orient_u = {(double)(b[0] - a[0]), (double)(b[1] - a[1]), (double)(b[2] - a[2])};
    orient_v = {(double)(c[0] - a[0]), (double)(c[1] - a[1]), (double)(c[2] - a[2])};
    cross_vector(&orient_w, &orient_u, &orient_v);
}

bool orient_at_first_site(LatticeKnot *knot)
{
    orient_site_wanted = true;
    // Quiet only for the search; the former value is restored before any message below.
    uint8_t quiet = bfacf_quiet;
    bfacf_quiet = 1;
    find_recombination_sites(knot, take_first_site);
    bfacf_quiet = quiet;
    // Still set means no visit took place. It is cleared and the function returns before the
    // display is touched.
    if (orient_site_wanted) {
        orient_site_wanted = false;
        print_message("can't find a suitable site\n");
        return false;
    }
    // The knot is shown first, because the shift and the change of frame work on the displayed
    // beads; the engine's edges keep their coordinates. The shift brings e's start to the origin,
    // so that the frame is applied about that point.
    bfacf_show_knot(knot);
    translate_link(-orient_e_start[0], -orient_e_start[1], -orient_e_start[2]);
    for (int i = 0; i < bead_count; i++)
        vector_to_frame(&bead_positions[i], &bead_positions[i], &orient_u, &orient_v, &orient_w);
    sv::locdirty = sv::dirty = 1;
    return true;
}

static void list_site(LatticeKnot *knot, LatticeEdge *e, LatticeEdge *g, int, int)
{
    const int32_t *o = knot->origin;
    // The search yields only opposite or equal directions; the third word is for a pair that is
    // neither.
    const char *kind = e->direction == direction_opposite[g->direction] ? "direct"
                       : e->direction == g->direction                  ? "inverted"
                                                                       : "erroneous";
    char text[200];
    snprintf(text, sizeof text, "edge (%d, %d, %d) --> (%d, %d, %d) in %s repeat\n", e->start[0] - o[0],
             e->start[1] - o[1], e->start[2] - o[2], g->start[0] - o[0], g->start[1] - o[1], g->start[2] - o[2], kind);
    print_message(text);
}

void bfacf_recombo_command(CommandArgs &args)
{
    const char *w2 = args.nargs >= 2 ? args.words[2] : "";
    // The flags are bytes while the parser writes an int, so the value passes through a local.
    // Without a parser hook the flag keeps its value.
    auto on_off = [&](uint8_t *flag, const char *label) {
        int f = *flag;
        if (lattice_upcalls.parse_on_off_int)
            lattice_upcalls.parse_on_off_int(&f, args.nargs >= 3 ? args.words[3] : "",
                                             args.nargs >= 3 ? args.ints[2] : 0, args.nargs - 1, label);
        *flag = (uint8_t)f;
    };
    if (args.nargs < 2) {
        if (!bfacf_knot) {
            complain("!nuthin' loaded in BFACF engine");
            return;
        }
        // The bare command performs one random recombination, and the knot is shown again even
        // when no site was found.
        int n = random_recombination(bfacf_knot);
        if (sv::verbose) {
            char text[64];
            snprintf(text, sizeof text, "number of sites is: %d\n", n);
            print_message(text);
        }
        bfacf_show_knot(bfacf_knot);
    } else if (match_prefix(w2, "showsites")) {
        show_sites(args);
    } else if (match_prefix(w2, "orient")) {
        if (!bfacf_knot)
            complain("!nuthin' loaded in BFACF engine");
        else
            orient_at_first_site(bfacf_knot);
    } else if (match_prefix(w2, "stats")) {
        stats_command(args);
    } else if (match_prefix(w2, "limit")) {
        on_off(&recombo_limiting, "recombo limiting");
    } else if (match_prefix(w2, "direct")) {
        on_off(&recombo_direct, "recombo direct");
    } else if (match_prefix(w2, "distance")) {
        if (args.nargs >= 3) {
            recombo_min_distance = args.ints[2];
            // Giving only a minimum removes any earlier maximum: `distance 4' means 4 or more,
            // `distance 4 10' means 4 to 10.
            recombo_max_distance = args.nargs >= 4 ? args.ints[3] : 0;
        }
        std::string text = std::to_string(recombo_min_distance) + " <= arc length distance";
        if (recombo_max_distance)
            text += " <= " + std::to_string(recombo_max_distance);
        text += "\n";
        print_message(text.c_str());
    } else if (match_prefix(w2, "list")) {
        find_recombination_sites(bfacf_knot, list_site);
    } else {
        complain("!unknown option");
    }
}
