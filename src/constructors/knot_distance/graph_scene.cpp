// Knot-graph scenes: a reply that builds a picture of a graph of rational
// knots in the main program.  Every edge (two knots at distance 1) is a
// line component of beads; the ends that stand for the same knot are
// glued; the whole is relaxed into shape (or, for the flat shortest-path
// layout, placed in layers).  Beside the reply go two scripts into the
// user's folder: one that shows a picture of each knot as scenery, one
// that restores the labels.
//
// Kinds: flag 16 the neighbourhood of slot A, flag 32 the shortest paths
// between two knots (flag 64: A and B are slots; flag 128: flat layout),
// neither the reaction-path graph of the first A slots.  Flag 128 also
// writes "nop" instead of the glue command and leaves the forces off.
// Components are numbered from 0 in edge order.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "constructors/knot_distance/knot_distance.h"

namespace knot_distance {

namespace {

// Turns part of the rational-knot table into a command reply that draws it as a graph. The entry
// point chooses the scene kind from the flags, and one of three edge builders fills a shared Scene
// with edges, a centre and a bead count; scene_script then writes the reply and both side scripts
// from it. The position of an edge in the list is its component number in label, glue, select and
// colour lines, so the list must not be reordered once writing starts. Code after a kd_fail call
// relies on that call not returning.
constexpr int SCENE_STATUS = 102;
// Compared with edges times beads per edge: at 5 beads an edge the limit is 6000 edges.
constexpr int BEADS_MAX = 30000;
// A floor for the allocation, so small graphs still ask for this many beads; the component floor
// below works the same way.
constexpr int BEADS_ALLOCATED_MIN = 3000;
constexpr int COMPONENTS_ALLOCATED_MIN = 1000;
constexpr int REACTION_PATH_KNOTS_MIN = 3;
// This count itself is refused, so 126 knots is the largest relaxed reaction-path graph.
constexpr int RELAXED_REACTION_PATH_KNOTS_MAX = 127;
constexpr int DEFAULT_BEADS_PER_EDGE = 5;
constexpr int FLAT_BEADS_PER_EDGE = 2;
constexpr int MIN_BEADS_PER_EDGE = 4;
// Must stay the last index of colour_names, since colour classes index that array directly.
constexpr int LAST_COLOUR_CLASS = 7;

const char *const colour_names[] = {"red", "orange", "yellow", "green", "blue", "purple", "SaddleBrown", "SlateGray"};

// The ends are slots of rational_table. Their order matters: first becomes the beginning of the
// line component and second its end.
struct Edge {
    int first, second, colour;
};

// Which component first used a slot, and at which end.
struct Seen {
    bool seen;
    int component;
    bool first_end;
};

enum SceneKind { NEIGHBOURHOOD, SHORTEST_PATHS, REACTION_PATH };

// The entry point sets kind, relax, flat and glue, and the edge builder sets what its kind needs.
// The names, slots and path graph are filled only for shortest paths and knots_examined only for
// the reaction path, so check kind before reading them.
struct Scene {
    SceneKind kind;
    // Opposites of each other. A flat layout has its coordinates computed here, while a relaxed
    // one leaves them to the main program.
    bool relax, flat;
    const char *glue;
    int beads_per_edge;
    int centre;  // the centring knot's slot
    int knots_examined;  // the reaction-path graph's first slots
    std::vector<Edge> edges;
    // The shortest-path scene's two knots and graph.
    int A, B, Z, V;
    int slot_a, slot_b;
    std::string name_a, name_b;
    PathGraph graph;
};

// Level 3 stays 3 and level 12 becomes 7. Negative levels are not clamped, and the callers pass
// none.
int colour_class(int level)
{
    return level >= LAST_COLOUR_CLASS ? LAST_COLOUR_CLASS : level;
}

// An unused slot holds 0/0.
bool slot_empty(int k)
{
    return rational_table[k].p == 0 && rational_table[k].q == 0;
}

// The marker sits in q alone, so p may still hold a value.
bool slot_non_rational(int k)
{
    return rational_table[k].q == NON_RATIONAL_Q;
}

// A is the centre slot and B sets how far past it the table is scanned. With A = 10 and B = 5, the
// neighbours of slot 10 among slots 0 to 14 are kept, along with slot 10 itself.
void neighbourhood_edges(Scene &sc, int A, int B)
{
    if (A < 0 || A >= TABLE_SLOTS)
        kd_fail("Bad value of %d for knot index", A);
    if (B < 1)
        kd_fail("Bad value of %d for distance", B);
    // -1 means outside the neighbourhood, 0 the centre and 1 a knot adjacent to it.
    std::vector<int> level(TABLE_SLOTS, -1);
    level[A] = 0;
    for (int k = 0; k < TABLE_SLOTS; ++k)
        if (k != A && adjacent(A, k))
            level[k] = 1;
    // The sum is formed in long long because a large B could overflow an int; the table size then
    // bounds it.
    int end = (int)std::min<long long>((long long)A + B, TABLE_SLOTS);
    std::vector<int> knots;
    for (int k = 0; k < end; ++k)
        if (level[k] >= 0) {
            knots.push_back(k);
            fprintf(stderr, "%d/%d:%d ", rational_table[k].p, rational_table[k].q, level[k]);
        }
    // Each pair is tried once with the lower slot first. The smaller level picks the colour, so
    // edges at the centre get class 0 and edges between two neighbours class 1.
    for (size_t x = 0; x < knots.size(); ++x)
        for (size_t y = x + 1; y < knots.size(); ++y) {
            int k = knots[x], h = knots[y];
            if (adjacent(k, h))
                sc.edges.push_back({k, h, colour_class(std::min(level[k], level[h]))});
        }
    fprintf(stderr, "Number of knots is %d, number of edges is %d.\n", (int)knots.size(), (int)sc.edges.size());
    sc.beads_per_edge = DEFAULT_BEADS_PER_EDGE;
    sc.centre = A;
}

// False when the run ends with the usage or size lines.
bool reaction_path_edges(Scene &sc, int A, int B)
{
    // An out-of-range knot count is moved into range, not refused: 1 becomes 3, and too large a
    // count becomes the table size.
    A = std::clamp(A, REACTION_PATH_KNOTS_MIN, TABLE_SLOTS);
    // Zero stands for an omitted bead count. Values from 1 to 3 and negative ones print the usage
    // lines instead of a scene.
    if (B == 0)
        B = DEFAULT_BEADS_PER_EDGE;
    else if (B < MIN_BEADS_PER_EDGE) {
        cons_line("echo;echo Usage: nexalon 3drpath nknots nbeads");
        cons_line("echo nknots is the number of knots examined");
        cons_line("echo nbeads is number of beads per component (defaults to 5 if omitted)");
        return false;
    }
    if (sc.relax && A >= RELAXED_REACTION_PATH_KNOTS_MAX) {
        cons_line("echo");
        cons_line("echo");
        cons_line("echo *** nknots should be less than 127");
        cons_line("echo");
        return false;
    }
    // The colour comes from the lower slot of the edge, so slots 7 and above share the last class.
    for (int k = 0; k < A; ++k)
        for (int l = k + 1; l < A; ++l)
            if (adjacent(k, l))
                sc.edges.push_back({k, l, colour_class(k)});
    sc.beads_per_edge = B;
    sc.centre = 0;
    sc.knots_examined = A;
    return true;
}

// Accepts two slots in A and B, or two fractions A/B and Z/V, as the slot flag says. Both forms
// end with the slots and the fractions stored in the scene, so the rest does not depend on the
// form used.
void shortest_path_edges(Scene &sc, int A, int B, int Z, int V)
{
    // A flat edge is drawn between two computed points, so it needs no inner beads to bend.
    sc.beads_per_edge = sc.flat ? FLAT_BEADS_PER_EDGE : DEFAULT_BEADS_PER_EDGE;
    if (kd_args.flags & KD_FLAG_SLOT_INDICES) {
        // The range is checked before either number is used as a table index.
        for (int k : {A, B})
            if (k < 0 || k >= TABLE_SLOTS)
                kd_fail("Bad value of %d for knot index", k);
        sc.slot_a = A;
        sc.slot_b = B;
        if (!slot_usable(A) || !slot_usable(B)) {
            // When both slots are unusable, the message names A.
            int bad = slot_usable(A) ? B : A;
            kd_fail("Knot %d/%d with index %d is non-rational!", rational_table[bad].p, rational_table[bad].q, bad);
        }
        if (A == B)
            kd_fail("Knot %d/%d is the same as knot %d/%d\n", rational_table[A].p, rational_table[A].q,
                    rational_table[B].p, rational_table[B].q);
        sc.A = rational_table[A].p, sc.B = rational_table[A].q;
        sc.Z = rational_table[B].p, sc.V = rational_table[B].q;
    } else {
        if (A == 0 || B == 0 || Z == 0 || V == 0)
            kd_fail("Illegal value of 0 for one or more parameters");
        // Cross-multiplying compares the fractions without division and catches unreduced ones:
        // 2/4 and 1/2 give 4 on both sides. The long long casts keep the products from overflowing
        // an int.
        if ((long long)A * V == (long long)Z * B)
            kd_fail("Knot %d/%d is the same as knot %d/%d\n", A, B, Z, V);
        sc.slot_a = table_lookup(A, B);
        sc.slot_b = table_lookup(Z, V);
        sc.A = A, sc.B = B, sc.Z = Z, sc.V = V;
    }
    // The names come from the table's own fraction for the slot, which need not be written as the
    // caller gave it.
    knot_name_short(rational_table[sc.slot_a].p, rational_table[sc.slot_a].q, sc.name_a);
    knot_name_short(rational_table[sc.slot_b].p, rational_table[sc.slot_b].q, sc.name_b);
    cons_line("echo");
    cons_line("echo \"Finding paths between %s and %s (knots #%d and #%d in table)\"", sc.name_a.c_str(),
              sc.name_b.c_str(), sc.slot_a, sc.slot_b);
    PathGraph &g = sc.graph;
    shortest_path_graph(sc.slot_a, sc.slot_b, sc.relax, g);
    if (sc.flat) {
        // One counter per distance from 0 to g.distance. Ranks are handed out in a first pass
        // because centring a layer needs its final size.
        std::vector<int> count(g.distance + 1, 0);
        for (SearchNode &n : g.nodes)
            if (n.marked && n.dist_a <= g.distance)
                n.rank = count[n.dist_a]++;
        for (SearchNode &n : g.nodes)
            if (n.marked && n.dist_a <= g.distance) {
                // Three nodes in a layer get x = -4, 0, 4 and two get -2, 2. At distance 2 the
                // layers lie at y = 9, 0, -9, which centres the picture on the origin.
                int m = count[n.dist_a];
                n.x = 4.0 * n.rank - 2.0 * (m - 1);
                n.y = 4.5 * g.distance - 9.0 * n.dist_a;
                n.z = 0;
            }
    }
    // Reads only the entries with k below l, so an edge is taken once.
    for (int k = 0; k < TABLE_SLOTS; ++k)
        for (int l = k + 1; l < TABLE_SLOTS; ++l)
            if (g.path[(size_t)k * TABLE_SLOTS + l]) {
                // The end with the smaller dist_a goes first, so edges point away from it; on a
                // tie the lower slot goes first.
                bool k_nearer = g.nodes[k].dist_a <= g.nodes[l].dist_a;
                sc.edges.push_back({k_nearer ? k : l, k_nearer ? l : k, 3});
            }
    // Slot 0 need not be in this graph. If it is not, the search in scene_script keeps its
    // starting choice, the beginning of component 0.
    sc.centre = 0;
}

// Opens "FOLDER/NAMENN.qvs"; a script that cannot be written is left out.
FILE *open_scene_script(const char *name, int run, const char *what)
{
    // Run 7 of the images script is named "__3drpImages07.qvs".
    char path[4096];
    snprintf(path, sizeof path, "%s/%s%02d.qvs", kd_args.folder.c_str(), name, run);
    FILE *f = fopen(path, "w");
    if (!f)
        fprintf(stderr, "Can't open %s file `%s'\n", what, path);
    // May be null. The result is passed to cons_file_line without a test, so that function has to
    // accept a null file; only the closing steps check it.
    return f;
}

// The label, picture and glue lines of one end of edge k.
void edge_end(const Scene &sc, std::vector<Seen> &seen, int k, int slot, bool first_end, FILE *images,
              FILE *annote)
{
    // The label and snapshot lines name an end b or e, while the glue line names the same ends f
    // and l.
    char end = first_end ? 'b' : 'e';
    Seen &s = seen[slot];
    // The first end to use a slot carries its label, and later ends are glued to that one rather
    // than to each other. A slot first used at the start of edge 0 and again at the end of edge 4
    // gives "glue f0 l4".
    if (!s.seen) {
        s = {true, k, first_end};
        // Without a usable fraction there is no name or picture to load. The slot is already
        // marked as seen, so later ends are still glued to it.
        if (slot_empty(slot) || slot_non_rational(slot)) {
            cons_line("txt %ccomp %d nr", end, k);
            cons_file_line(annote, "txt %ccomp %d nr", end, k);
            return;
        }
        std::string name, load;
        // Yields both the label and the command that loads the knot; the images script runs that
        // command before taking the snapshot for this end.
        knot_name(rational_table[slot].p, rational_table[slot].q, kd_args.flags, name, &load);
        cons_line("txt %ccomp %d \"%s\"", end, k, name.c_str());
        cons_file_line(annote, "txt %ccomp %d \"%s\"", end, k, name.c_str());
        cons_file_line(images, "%s", load.c_str());
        cons_file_line(images, "fitto 10");
        cons_file_line(images, "scenery snapshot %ccomp %d", end, k);
        return;
    }
    cons_line("%s %c%d %c%d", sc.glue, s.first_end ? 'f' : 'l', s.component, first_end ? 'f' : 'l', k);
}

void scene_script(Scene &sc)
{
    const KdArguments &a = kd_args;
    int e = (int)sc.edges.size();
    int n = sc.beads_per_edge;
    int run = a.n11;
    // Both limits are checked before the scripts are opened, so a refused graph does not leave
    // partial files behind.
    if (e < 1)
        kd_fail("Graph has no edges!");
    // Multiplied in long long so the limit is tested on the true product; the later cast to int
    // then fits.
    long long beads = (long long)n * e;
    if (beads > BEADS_MAX)
        kd_fail("bead limit exceeded");
    int u = (int)beads;
    char centre_end = 'b';
    int centre_component = 0;
    // Finds the first edge that touches the centre slot and which of its ends does. Function 1
    // moves that end to the origin.
    for (int k = 0; k < e; ++k) {
        if (sc.edges[k].first == sc.centre) {
            centre_component = k;
            break;
        }
        if (sc.edges[k].second == sc.centre) {
            centre_end = 'e';
            centre_component = k;
            break;
        }
    }
    FILE *images = open_scene_script("__3drpImages", run, "images");
    FILE *annote = open_scene_script("__3drpAnnote", run, "annote");
    char images_name[64];
    // The same name pattern as in open_scene_script but without the folder, for the buttons that
    // read the script. The two must stay in step.
    snprintf(images_name, sizeof images_name, "%s%02d.qvs", "__3drpImages", run);

    for (const char *line : {"reset all", "silent=t", "verbose=f", "txt init", "txt font 2", "txt centre",
                             "delete all", "silent=t", "", "fixcofm=t", "cyl-rad=.1", "clust=.4", ""})
        cons_line("%s", line);
    // A graph of 40 edges with 5 beads has 200 beads but still asks for 3000 beads and 1000
    // components.
    cons_line("alloc bead %d", std::max(u, BEADS_ALLOCATED_MIN));
    cons_line("alloc comp %d", std::max(e, COMPONENTS_ALLOCATED_MIN));
    cons_line("go beadlimit %d", std::max(u, BEADS_ALLOCATED_MIN));
    cons_line("%s", "");
    cons_line("dstep=7");
    cons_line("itsave=t");
    // Tests the flag itself and not sc.flat, so a neighbourhood or reaction path with the flag
    // gets no force lines although it takes the relaxing branch below.
    if (!(a.flags & KD_FLAG_FLAT)) {
        cons_line("force 1");
        cons_line("coll a");
        cons_line("velf=t");
    }
    cons_line("new=f");
    cons_line("line num %d", n);
    if (sc.relax) {
        cons_line("mode sk");
        cons_line("line");
        // One line is drawn and then duplicated e - 1 times to make e components; a single edge
        // needs no duplicate.
        if (e >= 2)
            cons_line("#%d dupl", e - 1);
        cons_line("jitter 999999");
        cons_line("fitto 12");
        cons_line("%s", "");
    } else {
        cons_line("mode ck");
        // One line per edge in list order, which keeps the component numbers equal to the edge
        // indices.
        for (const Edge &edge : sc.edges) {
            const SearchNode &s = sc.graph.nodes[edge.first], &t = sc.graph.nodes[edge.second];
            cons_line("line %f %f %f %f %f %f", s.x, s.y, s.z, t.x, t.y, t.z);
        }
    }
    cons_line("func silent");
    // Function 1 stops the motion, fixes the glued ends, puts the centre at the origin and saves
    // the result. Shortest-path scenes replace this definition further down.
    cons_line("func 1 \"go 0;%s fix;align ax;trans %ccomp %d 0 0 0;select on;untran;save &__3drpTemp%02d.k LOCC\"",
              sc.glue, centre_end, centre_component, run);

    // The images script.
    if (sc.kind == NEIGHBOURHOOD) {
        cons_file_line(images, "%% %s%03d-%d", "neigh", a.A, a.B);
        cons_file_line(images, "%% %d %d", rational_table[a.A].p, rational_table[a.A].q);
    } else if (sc.kind == SHORTEST_PATHS) {
        cons_file_line(images, "%% %s", "spath");
        cons_file_line(images, "%% %d %d %d %d", sc.A, sc.B, sc.Z, sc.V);
        cons_file_line(images, "%% %d %d %d", sc.graph.distance, sc.graph.knots, e);
    } else
        cons_file_line(images, "%% %s%03d", "rpath", sc.knots_examined);
    // The scene is saved first because loading the individual knots for their pictures replaces
    // it; the end of this script loads it back from the same file.
    cons_file_line(images, "save &__3drpTemp%02d.k LOCC", run);
    for (const char *line : {"parsave", "colour off", "scenery init", "scenery offset 0 0 .5"})
        cons_file_line(images, "%s", line);

    // The annotation script.
    for (const char *line : {"txt init", "txt font 2", "txt centre", "", "txt voff 0.0 0.6 .6", "select init"})
        cons_file_line(annote, "%s", line);
    // The reply sets up labels itself as well, so they show even if the annotation script is never
    // run.
    cons_line("txt voff 0.0 0.6 .6");
    cons_line("select init");

    // One record per table slot, shared by all edges, because gluing depends on which earlier edge
    // used the knot.
    std::vector<Seen> seen(TABLE_SLOTS, Seen{false, 0, false});
    for (int k = 0; k < e; ++k) {
        int s = sc.edges[k].first, t = sc.edges[k].second;
        // The select action is written to the reply and to the annotation script alike, so
        // restoring the labels also restores what a click on an edge does.
        if (!slot_empty(s) && !slot_non_rational(s) && !slot_non_rational(t)) {
            const Slot &ps = rational_table[s], &pt = rational_table[t];
            char line[CONSTRUCTOR_LINE_MAX + 1];
            snprintf(line, sizeof line,
                     "select action %d \"set A/B to %d/%d and Z/V to %d/%d and solve\" \"txt init;scenery off;select "
                     "off;mode s;colour off;nexalon %d %d %d %d\"",
                     k, ps.p, ps.q, pt.p, pt.q, ps.p, ps.q, pt.p, pt.q);
            cons_line("%s", line);
            cons_file_line(annote, "%s", line);
        } else {
            cons_line("select action %d \"not solvable\"", k);
            cons_file_line(annote, "select action %d \"not solvable\"", k);
        }
        // The beginning is handled before the end, in edge order, so the label sits on the
        // lowest-numbered component that uses the knot.
        edge_end(sc, seen, k, s, true, images, annote);
        edge_end(sc, seen, k, t, false, images, annote);
    }

    // Colours by runs of edges of one class.
    cons_line("%s", "");
    cons_line("%% colours");
    cons_line("%s", "");
    // A run is written when the class changes, with both bounds inclusive. For classes 0, 0, 1 the
    // change at k = 2 writes "colour 0 1 red", and a new run starts at 2.
    int current = 0, run_start = 0, run_end = 0;
    for (int k = 0; k < e; ++k) {
        if (sc.edges[k].colour != current) {
            cons_line("colour %d %d %s", run_start, run_end, colour_names[current]);
            run_start = k;
            current = sc.edges[k].colour;
        }
        run_end = k;
    }
    cons_line("colour %d %d %s", run_start, e - 1, colour_names[LAST_COLOUR_CLASS]);

    cons_line("%s", "");
    cons_line("txt on");
    cons_line("select on");
    if (sc.relax)
        cons_line("go");
    cons_line("%s", "");
    cons_line("%% %d components, %d beads", e, u);

    // Buttons.
    for (const char *line : {"txt clobber on", "txt left", "txt font 2", "txt fcolour hsv:102.2/.4/.4 .6",
                             "txt fill on", "txt lineskip -22"})
        cons_line("%s", line);
    cons_line("txt 20 20 \"load images\" \"<&%s\"", images_name);
    if (sc.relax) {
        // The buttons call functions whose hint texts are defined further down; they run on a
        // click, after the whole reply has been read.
        cons_line("txt 20 a \"fix positions\" \"func exec 1;func exec c 2\"");
        cons_line("txt 20 a \"relax more\" \"go;func exec c 1\"");
        cons_line("txt 20 a \"jitter\" \"jitter 11;go;func exec c 1\"");
    }
    // The argument is the highest slot index, not the slot count.
    cons_line("txt right;txt -20 20 \"random knot pair\" \"nexalon 3dr short \\ri%d \\ri%d\"", TABLE_SLOTS - 1,
              TABLE_SLOTS - 1);
    // The letter names the mode that is not in use: with catalogue names on, the button offers
    // "rat", otherwise "cat".
    char X = (a.flags & KD_FLAG_CATALOGUE_NAMES) ? 'r' : 'c';
    // Only the shortest-path scene has a second knot to swap or show.
    if (sc.kind == SHORTEST_PATHS)
        cons_line("txt -20 45 \"reverse\" \"pars;nexalon 3dr short  %d %d %d %d;parr\"", sc.Z, sc.V, sc.A, sc.B);
    cons_line("txt centre");
    if (sc.kind == SHORTEST_PATHS)
        cons_line(";txt c 20 \"show in %cat mode\" \"nexalon option %cat;pars;nexalon 3dr short %d %d %d %d;parr;<&%s\"",
                  X, X, sc.A, sc.B, sc.Z, sc.V, images_name);

    // Hints (each line stops before its closing quote).
    cons_line("func c 1 \"echo *** Click the `fix positions' button to stop relaxing and fix positions");
    cons_line("func c 2 \"echo *** Click the `relax more' button if the knot is not sufficiently relaxed");
    cons_line("func c 3 \"echo *** Quorvane suggests clicking the `relax more' button now");

    if (sc.kind == SHORTEST_PATHS) {
        const char *edges_word = e < 2 ? "edge" : "edges";
        // The caption, in the reply and (with the fractions in its title)
        // in the annotation script.
        for (bool reply : {true, false}) {
            // Sends one formatted line to the reply or to the annotation script, so both captions
            // share the same steps and differ only in the title.
            auto line = [&](const std::string &text) {
                if (reply)
                    cons_line("%s", text.c_str());
                else
                    cons_file_line(annote, "%s", text.c_str());
            };
            char text[CONSTRUCTOR_LINE_MAX + 1];
            for (const char *fixed : {"txt fill off", "colour all SwedishBlue", "txt font 4", "txt centre"})
                line(fixed);
            if (reply)
                snprintf(text, sizeof text, "txt c -20 \"Paths between knots %s and %s\"", sc.name_a.c_str(),
                         sc.name_b.c_str());
            else
                snprintf(text, sizeof text, "txt c -20 \"Shortest paths between knots %d/%d and %d/%d\"", sc.A, sc.B,
                         sc.Z, sc.V);
            line(text);
            line("txt font 3");
            snprintf(text, sizeof text, "txt c -50 \"Distance is %d\"", sc.graph.distance);
            line(text);
            snprintf(text, sizeof text, "txt c -68 \"Graph has %d nodes and %d %s\"", sc.graph.knots, e, edges_word);
            line(text);
        }
        // Replaces the earlier function 1: this one does not move a centre knot to the origin but
        // turns the picture about z. It has to be defined before the "func exec 1" below.
        cons_line("func 1 \"go 0;%s fix;align ax;select on;untran;about z 45;save &__3drpTemp%02d.k LOCC\"", sc.glue,
                  run);
        cons_line("save &__3drpTemp%02d.k LOCC", run);
    }

    cons_line("silent=f");
    if (sc.relax) {
        // A shortest-path scene is relaxed at once and then fixed through function 1. The other
        // kinds keep relaxing until the user clicks the button.
        if (sc.kind == SHORTEST_PATHS) {
            cons_line("echo -n \"Embedding graph, please wait...  \"");
            for (const char *line : {"echo -f", "Draw=f", "timer start", "ago until 333 6", "Draw=t", "func exec 1",
                                     "echo -n \"Took \"", "timer check", "par iter", "func exec c 2"})
                cons_line("%s", line);
        } else {
            cons_line("echo");
            cons_line("echo");
            cons_line("echo *** Click the `fix positions' button to stop relaxing and fix positions");
            cons_line("echo");
        }
    }

    // Undoes the setup at the head of the script: the parameters come back first, then the saved
    // scene, and then the scenery is shown. A failed close is only logged, since the reply has
    // already been written.
    if (images) {
        cons_file_line(images, "%s", "");
        cons_file_line(images, "parrestore");
        cons_file_line(images, "load &__3drpTemp%02d.k", run);
        cons_file_line(images, "scenery on");
        cons_file_line(images, "tex mode norm");
        if (fclose(images) != 0)
            fprintf(stderr, "Can't write images file `%s'\n", images_name);
    }
    if (annote) {
        cons_file_line(annote, "%s", "");
        cons_file_line(annote, "txt on");
        cons_file_line(annote, "select on");
        fclose(annote);
    }
    if (sc.kind == SHORTEST_PATHS)
        cons_line("nexalon action memo %d %d %d %d", sc.A, sc.B, sc.Z, sc.V);
    cons_line("history update");
}

} // namespace

// The neighbourhood flag wins if both kind flags are set. The status is the same for a finished
// scene and for a run that ended with usage lines.
int graph_scene()
{
    const KdArguments &a = kd_args;
    Scene sc;
    if (a.flags & KD_FLAG_NEIGHBOURHOOD)
        sc.kind = NEIGHBOURHOOD;
    else if (a.flags & KD_FLAG_SHORTEST_PATHS)
        sc.kind = SHORTEST_PATHS;
    else
        sc.kind = REACTION_PATH;
    // Only the shortest-path builder computes coordinates, so the other kinds are relaxed even
    // when the flag is set.
    sc.flat = (a.flags & KD_FLAG_FLAT) && sc.kind == SHORTEST_PATHS;
    sc.relax = !sc.flat;
    sc.glue = (a.flags & KD_FLAG_FLAT) ? "nop" : "glue";
    sc.A = sc.B = sc.Z = sc.V = 0;
    // The header goes out before the edge builders run, because they may already write reply lines
    // of their own.
    cons_header();
    cons_no_temp_files();
    if (sc.kind == NEIGHBOURHOOD)
        neighbourhood_edges(sc, a.A, a.B);
    else if (sc.kind == REACTION_PATH) {
        if (!reaction_path_edges(sc, a.A, a.B))
            return SCENE_STATUS;
    } else
        shortest_path_edges(sc, a.A, a.B, a.n9, a.n10);
    scene_script(sc);
    return SCENE_STATUS;
}

} // namespace knot_distance
