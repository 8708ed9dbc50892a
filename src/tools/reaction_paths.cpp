// Knot distances: the distances data file, the neighbour search of the
// distance-1 zoo, reaction-path trees and the graph launches of the
// knot-distance constructor, and the memo of 3-D paths (see nexalon.h).
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>

#include "common/common.h"
#include "constructors/handshake.h"
#include "model/files.h"
#include "model/history.h"
#include "model/segment.h"
#include "panel/panel.h"
#include "tools/nexalon.h"
#include "tools/upcalls.h"

// Starts with every hook null, so the code here tests a hook before calling it and falls back, for
// instance to "." as the folder.
ToolsUpcalls tools_upcalls = {};

RpathNode *rpath_root = nullptr;
RpathNode *rpath_highlighted = nullptr;
// Owns the finished trees, newest in slot 0. rpath_root and rpath_highlighted are only borrowed
// pointers, so they must be cleared whenever the trees are freed.
RememberedTree remembered_trees[6] = {};
// Each row holds A, B, Z and V, oldest path first; a row whose first number is 0 counts as empty.
int memo_3drpath[6][4] = {};
int memo_3drpath_count = 0;
Vector rpath_pan = {RPATH_UNPLACED, 0, 0};
char tsolver_memo_labels[6][48] = {"---", "---", "---", "---", "---", "---"};

// The last node of the all-nodes list and the node whose children the
// next `rpdata` reply brings (null while none is being expanded).
static RpathNode *rpath_last = nullptr;
static RpathNode *rpath_expanding = nullptr;

static const int KNOT_DISTANCE_KEY = KNOT_DISTANCE_HANDSHAKE_BASE + KNOT_DISTANCE_VERSION;

static int debug_on()
{
    return sv::Debug != 0;
}

// ---------------------------------------------------------------------------
// The data file and the neighbour search
// ---------------------------------------------------------------------------

int find_distances_file()
{
    // Once found, the path is kept and the search is not repeated.
    if (!tsolver.distances_file_path.empty())
        return 1;
    const char *name;
    const char *missing;
    if (tsolver.distances_mode == 4) {
        name = "tDistvalues3.dat.gz";
        missing = "!Can't find knot distances file (compressed bitfield version).";
    } else if (tsolver.distances_mode == 2) {
        name = "tDistvalues3.dat";
        missing = "!Can't find knot distances file (uncompressed bitfield version).";
    } else
        return 0;
    FILE *f = nullptr;
    // The path found is read back from message_buffer below, so nothing may write to that buffer
    // between the opening and the copy into `found`.
    report_found_path = 1;
    if (!open_file_quietly(name, "rb", &f) || !f) {
        report_found_path = 0;
        complain(missing);
        return 0;
    }
    fclose(f);
    std::string found = message_buffer;
    char *escaped = tools_upcalls.escape_path ? tools_upcalls.escape_path(found.c_str()) : nullptr;
    // The escaped form is kept because the path is pasted into command lines as one word. The
    // hook's result is heap memory owned here; free accepts the null left when there is no hook.
    tsolver.distances_file_path = escaped ? escaped : found;
    free(escaped);
    if (debug_on())
        print_message_s("Using `%s' as the distances file.\n", found.c_str());
    return 1;
}

// The constructor's folder for its pair files and scene scripts.
static const char *temp_folder()
{
    const char *folder = tools_upcalls.preferences_folder_escaped ? *tools_upcalls.preferences_folder_escaped
                                                                   : nullptr;
    return folder ? folder : ".";
}

// Bits shared by each launch: with debugging on and distances mode 4 the result is 2 | 4 = 6.
// Callers add their own bits, 1 for a tree expansion and 8 for a graph.
static int base_flags()
{
    int flags = 0;
    if (debug_on())
        flags |= 2;
    if (tsolver.distances_mode == 4)
        flags |= 4;
    if (tsolver.zoo_mode == 1)
        flags |= 256;
    return flags;
}

// Returns 0 after a refusal and 1 when the neighbours of A/B were asked for, now or by the
// previous query. The checks come first, so a refused pair never replaces the remembered one.
int run_knot_distance()
{
    create_fraction_lists();
    if (gcd(abs(tsolver.A), abs(tsolver.B)) != 1) {
        complain("!A and B must be co-prime");
        return 0;
    }
    // The remainder of a negative odd A is -1, not 0, so negative values pass this test correctly.
    if (tsolver.A % 2 == 0) {
        complain("!A must be odd");
        return 0;
    }
    if (!find_distances_file())
        return 0;
    // Repeating the last query succeeds at once without launching the constructor again.
    if (tsolver.last_distance_query_set && tsolver.last_distance_A == tsolver.A &&
        tsolver.last_distance_B == tsolver.B)
        return 1;
    char line[2200];
    snprintf(line, sizeof line, "construct KnotDistance %d %d %d %s %s %d", KNOT_DISTANCE_KEY, tsolver.A, tsolver.B,
             tsolver.distances_file_path.c_str(), temp_folder(), base_flags());
    printf("%s\n", line);
    fflush(stdout);
    run_command_line(line);
    tsolver.last_distance_query_set = true;
    tsolver.last_distance_A = tsolver.A;
    tsolver.last_distance_B = tsolver.B;
    return 1;
}

// ---------------------------------------------------------------------------
// Reaction-path trees
// ---------------------------------------------------------------------------

static RpathNode *new_node(int p, int q, RpathNode *parent)
{
    RpathNode *node = new RpathNode();
    node->crossings = 0;
    node->expanded = 0;
    node->p = p;
    node->q = q;
    node->entry = lookup_fraction(p, q);
    char text[64];
    snprintf(text, sizeof text, "%d/%d", p, q);
    // A fraction without a table entry still gets a label, just "p/q"; with an entry the display
    // name comes first.
    node->label = node->entry ? node->entry->display_name + " " + text : std::string(text);
    node->depth = parent ? parent->depth + 1 : 0;
    node->next = nullptr;
    node->parent = parent;
    node->position = node->label_offset = node->box[0] = node->box[1] = Vector{0, 0, 0};
    // Every node joins one list in creation order, beside the parent and child links. The
    // duplicate search and free_tree both walk this list, so a node left out of it would be missed
    // and leaked.
    if (rpath_last)
        rpath_last->next = node;
    rpath_last = node;
    return node;
}

// Must be given the first node of a list. It follows `next` and not `children`, so each node is
// deleted exactly once; the child vectors own nothing. Null is accepted.
static void free_tree(RpathNode *root)
{
    while (root) {
        RpathNode *next = root->next;
        delete root;
        root = next;
    }
}

void rpath_forget_trees()
{
    for (RememberedTree &t : remembered_trees) {
        free_tree(t.root);
        t = {nullptr, 0};
    }
    rpath_root = rpath_highlighted = rpath_last = rpath_expanding = nullptr;
}

// Takes ownership of the tree. The oldest one, in slot 5, is freed before the others move down a
// slot; after that its pointer is overwritten and could not be reached.
static void remember_tree(RpathNode *root)
{
    free_tree(remembered_trees[5].root);
    for (int i = 5; i > 0; --i)
        remembered_trees[i] = remembered_trees[i - 1];
    remembered_trees[0] = {root, tsolver.distances_mode};
}

// Expands a node depth first. The launched command must lead to rpath_read_children, which fills
// node->children through rpath_expanding, before run_command_line returns; the recursion then
// visits those children. rpath_root must be set, with its crossings known.
static void reaction_path_add_children(RpathNode *node)
{
    node->crossings = Nxings(node->p, node->q);
    if (debug_on()) {
        snprintf(message_buffer, sizeof message_buffer, "finding children of %d/%d (%d xings)", node->p, node->q,
                 node->crossings);
        print_message(message_buffer);
    }
    // Fewer than two crossings means the unknot, where a path ends: the node stays a leaf.
    if (node->crossings < 2) {
        if (debug_on())
            print_message(" unknot\n");
        return;
    }
    // A fraction may occur at several nodes, but only the first one reached is expanded; later
    // ones stay leaves. Without this, two fractions that are neighbours of each other would expand
    // each other forever.
    for (RpathNode *n = rpath_root; n; n = n->next)
        if (n->expanded && n->p == node->p && n->q == node->q) {
            if (debug_on())
                print_message(" already seen\n");
            return;
        }
    // Marked before the launch, so that a descendant with the same fraction already finds this
    // node expanded.
    node->expanded = 1;
    rpath_expanding = node;
    int flags = 1 | base_flags();
    // Passes a crossing limit no larger than the root's or this node's: a root of 7 and a node of
    // 5 give 5.
    int limit = std::min(rpath_root->crossings, node->crossings);
    char line[2200];
    snprintf(line, sizeof line, "construct KnotDistance %d %d %d %s %s %d %d", KNOT_DISTANCE_KEY, node->p, node->q,
             tsolver.distances_file_path.c_str(), temp_folder(), flags, limit);
    if (debug_on())
        print_message("\n");
    run_command_line(line);
    // From here a stray reply is refused by rpath_read_children instead of being added to this
    // node.
    rpath_expanding = nullptr;
    if (debug_on()) {
        snprintf(message_buffer, sizeof message_buffer, "adding %d children to %d/%d\n", (int)node->children.size(),
                 node->p, node->q);
        print_message(message_buffer);
    }
    // Children may be added to while a child is expanded; walk by index.
    for (size_t i = 0; i < node->children.size(); ++i)
        reaction_path_add_children(node->children[i]);
}

void rpath_read_children(int n, const char *file)
{
    RpathNode *node = rpath_expanding;
    if (!node) {
        complain("!No reaction-path node is being expanded.");
        return;
    }
    FILE *f = nullptr;
    if (!open_file_quietly(file, "rb", &f) || !f) {
        complain("!Can't open temporary file.");
        return;
    }
    if (debug_on()) {
        snprintf(message_buffer, sizeof message_buffer, "To node %d/%d adding: ", node->p, node->q);
        print_message(message_buffer);
    }
    FractionList pairs;
    // The reply's count is checked against the file like any pair file.
    int was_silent = sv::silent;
    // Silence covers only the reading and is put back at once, so the complaint below is made
    // under the caller's setting.
    sv::silent = 1;
    // A count below 1 skips the reading and is no error: the node simply ends up without children.
    int ok = n >= 1 && read_fraction_pairs(f, n, &pairs);
    sv::silent = was_silent;
    fclose(f);
    if (n >= 1 && !ok) {
        complain("!Can't read temporary file.");
        return;
    }
    // Only the links are dropped; nodes from an earlier reply stay in the all-nodes list, which
    // frees them.
    node->children.clear();
    for (int i = 0; ok && i < pairs.count; ++i) {
        RpathNode *child = new_node(pairs.p[(size_t)i], pairs.q[(size_t)i], node);
        node->children.push_back(child);
        if (debug_on()) {
            snprintf(message_buffer, sizeof message_buffer, "%d/%d ", child->p, child->q);
            print_message(message_buffer);
        }
    }
    if (debug_on())
        print_message("\n");
}

// Places the node at (x, y) and fans its children around `angle` at a fixed edge length,
// recursively. The root gets the full circle, every deeper node a quarter turn centred on the
// direction it was reached by.
void rpath_graph_layout_node(RpathNode *node, double x, double y, double angle, double range)
{
    node->position = Vector{x, y, 0};
    double w = tools_upcalls.text_width_8x13 ? tools_upcalls.text_width_8x13(node->label.c_str()) : 0;
    // Centres the text on the node and leaves a margin of 7 on both sides: a width of 40 puts the
    // label at -20 and the box from -27 to 27.
    node->label_offset = Vector{-w / 2, -5, 0};
    node->box[0] = Vector{-(w / 2 + 7), -12, 0};
    node->box[1] = Vector{w / 2 + 7, 12, 0};
    int n = (int)node->children.size();
    for (int k = 0; k < n; ++k) {
        // Dividing by n, not n - 1, keeps the last child one step short of the range's end, so a
        // full circle never puts two children on one ray. Four children of the root get -pi,
        // -pi/2, 0 and pi/2.
        double a = angle - range / 2 + k * range / n;
        rpath_graph_layout_node(node->children[(size_t)k], x + RPATH_EDGE_LENGTH * cos(a),
                                y + RPATH_EDGE_LENGTH * sin(a), a, M_PI / 2);
    }
}

static void show_tree()
{
    tools_set_interaction_mode(TOOLS_MODE_RPATH);
    tsolver_redraw_view();
}

// Shows the tree of P/Q, from memory if possible, else by a full search. When the distances file
// is missing, rpath_root stays null.
void rpath_build_graph(int P, int Q, int X, int nargs)
{
    rpath_highlighted = nullptr;
    rpath_root = nullptr;
    // The distances mode is part of the match, so a tree found with one data file is not shown for
    // another. A hit keeps its earlier layout and its slot.
    for (RememberedTree &t : remembered_trees)
        if (t.root && t.root->p == P && t.root->q == Q && t.distances_mode == tsolver.distances_mode) {
            rpath_root = t.root;
            show_tree();
            return;
        }
    if (!find_distances_file())
        return;
    double start = elapsed_seconds();
    int most = nargs >= 3 ? X : Nxings(P, Q);
    snprintf(message_buffer, sizeof message_buffer,
             "Reaction pathway from N(%d/%d) to unknot, maximum crossing number of %d\n", P, Q, most);
    print_message(message_buffer);
    rpath_pan.x = RPATH_UNPLACED;
    // Starts a separate list. Otherwise the new root would be chained behind the previous tree,
    // and freeing that tree would delete this one too.
    rpath_last = nullptr;
    rpath_root = new_node(P, Q, nullptr);
    // Needed before the expansion, which reads the root's crossings for its limit.
    rpath_root->crossings = Nxings(P, Q);
    reaction_path_add_children(rpath_root);
    if (debug_on())
        for (RpathNode *n = rpath_root; n; n = n->next) {
            std::string text;
            char part[48];
            snprintf(part, sizeof part, "%d/%d: ", n->p, n->q);
            text += part;
            for (RpathNode *c : n->children) {
                snprintf(part, sizeof part, "%d/%d: ", c->p, c->q);
                text += part;
            }
            text += "\n";
            print_message(text.c_str());
        }
    // Runs after the search because the angles depend on the final number of children.
    rpath_graph_layout_node(rpath_root, 0, 0, 0, 2 * M_PI);
    show_tree();
    if (graphics_enabled && tools_upcalls.set_idle_function)
        tools_upcalls.set_idle_function(nullptr);
    remember_tree(rpath_root);
    char duration[128];
    double seconds = elapsed_seconds() - start;
    format_duration(duration, seconds);
    snprintf(message_buffer, sizeof message_buffer, "found rpath in %s (%f s)\n", duration, seconds);
    print_message(message_buffer);
}

// ---------------------------------------------------------------------------
// Graph launches
// ---------------------------------------------------------------------------

void run_knot_distance_graph(CommandArgs &args, int k)
{
    if (!find_distances_file()) {
        complain("!no way!");
        return;
    }
    int flags = 8 | base_flags();
    if (tsolver.dist_graph_choice & 1)
        flags |= 128;
    // Word i of the line as an integer (word 2 is the first after 3drpath).
    auto number = [&](int i) { return i <= args.nargs ? args.ints[i - 1] : 0; };
    char line[2200];
    const char *file = tsolver.distances_file_path.c_str();
    // Without a keyword the fraction is in words 2 and 3; after "neighbours" or "shortest" it
    // moves on to words 3 and 4. Missing words count as 0.
    if (k <= 2) {
        snprintf(line, sizeof line, "construct KnotDistance %d %d %d %s %s %d", KNOT_DISTANCE_KEY, number(2),
                 number(3), file, temp_folder(), flags);
    } else if (match_prefix(args.words[2], "neighbours")) {
        flags |= 16;
        snprintf(line, sizeof line, "construct KnotDistance %d %d %d %s %s %d", KNOT_DISTANCE_KEY, number(3),
                 number(4), file, temp_folder(), flags);
    } else if (match_prefix(args.words[2], "shortest")) {
        // Two optional numbers follow the fraction, sent as 0 when absent. With k = 3 neither is
        // there and bit 64 is added; k = 4 sends word 5 and a 0.
        flags |= 32;
        if (k == 3)
            flags |= 64;
        snprintf(line, sizeof line, "construct KnotDistance %d %d %d %s %s %d %d %d %d", KNOT_DISTANCE_KEY, number(3),
                 number(4), file, temp_folder(), flags, k >= 4 ? number(5) : 0, k >= 5 ? number(6) : 0, 0);
    } else
        return;
    // History gets the full constructor line, not the shorter command that led here.
    history_add_command(line);
    run_command_line(line);
}

// ---------------------------------------------------------------------------
// The memo of 3-D paths
// ---------------------------------------------------------------------------

void tsolver_memo_3drpath(int A, int B, int Z, int V)
{
    if (!graphics_enabled)
        return;
    // A path already in the memo keeps its place and adds no second button.
    for (auto &m : memo_3drpath)
        if (m[0] == A && m[1] == B && m[2] == Z && m[3] == V)
            return;
    int slot;
    // The count keeps growing past six, hence the test with >=. A full memo drops row 0, moves the
    // rest up and puts the new path in row 5.
    if (memo_3drpath_count >= 6) {
        for (int i = 0; i < 5; ++i)
            memcpy(memo_3drpath[i], memo_3drpath[i + 1], sizeof memo_3drpath[i]);
        slot = 5;
    } else
        slot = memo_3drpath_count;
    memo_3drpath[slot][0] = A, memo_3drpath[slot][1] = B, memo_3drpath[slot][2] = Z, memo_3drpath[slot][3] = V;
    // All rows are labelled again because a shift changes every button's path. The numbers 3, 1,
    // 7, 2 give "3/1 <> 7/2".
    for (int i = 0; i < 6; ++i)
        if (memo_3drpath[i][0] != 0) {
            set_widget_enabled(tsolver_widgets.memo[i], 1);
            snprintf(tsolver_memo_labels[i], sizeof tsolver_memo_labels[i], "%d/%d <> %d/%d", memo_3drpath[i][0],
                     memo_3drpath[i][1], memo_3drpath[i][2], memo_3drpath[i][3]);
            set_button_label(tsolver_widgets.memo[i], tsolver_memo_labels[i]);
        }
    tsolver_refresh_panel();
    ++memo_3drpath_count;
}

void tsolver_replay_3drpath(int index)
{
    if (index < 0 || index > 5)
        return;
    char line[160];
    snprintf(line, sizeof line, "nexalon 3drp short %d %d %d %d", memo_3drpath[index][0], memo_3drpath[index][1],
             memo_3drpath[index][2], memo_3drpath[index][3]);
    run_command_line(line);
}

// Sets the target to 1/1, the unknot, in the solver's state as well, so that it agrees with the
// command sent.
void tsolver_path_to_unknot()
{
    tsolver.Z = tsolver.V = 1;
    char line[160];
    snprintf(line, sizeof line, "nexalon 3dr short %d %d 1 1", tsolver.A, tsolver.B);
    run_command_line(line);
}

// ---------------------------------------------------------------------------
// Moving the graph scenes' files into the preferences folder
// ---------------------------------------------------------------------------

void tsolver_copy_3drp_files()
{
    // The graph scenes are scripts: a line of a loaded file may not put
    // scripts into the program's own folder.
    if (confinement_refuses(REACH_WRITES_FILES, "tsolver action copy"))
        return;
    if (!preferences_folder) {
        complain("!No preferences folder.");
        return;
    }
    DIR *d = opendir(".");
    if (!d) {
        complain("!Can't read the current folder.");
        return;
    }
    // Names are collected before anything is moved, since renaming files while readdir walks the
    // folder may make it skip or repeat entries.
    std::vector<std::string> names;
    while (struct dirent *e = readdir(d))
        if (strncmp(e->d_name, "__3drp_", 7) == 0)
            names.push_back(e->d_name);
    closedir(d);
    for (const std::string &name : names) {
        struct stat st;
        // lstat does not follow links, so symbolic links are passed over, as folders are.
        if (lstat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        std::string target = std::string(preferences_folder) + "/" + name;
        // Replaces a target of the same name. It fails across file systems, and any failure leads
        // to the copy below.
        if (rename(name.c_str(), target.c_str()) == 0)
            continue;
        // Another file system: copy, then remove the source file.
        FILE *in = fopen(name.c_str(), "rb");
        FILE *out = in ? fopen(target.c_str(), "wb") : nullptr;
        bool ok = in && out;
        char buffer[8192];
        size_t got;
        while (ok && (got = fread(buffer, 1, sizeof buffer, in)) > 0)
            ok = fwrite(buffer, 1, got, out) == got;
        if (in)
            fclose(in);
        // Closing writes out the buffered rest, so a full disk may show only here; the source is
        // removed only after this succeeds.
        if (out && fclose(out) != 0)
            ok = false;
        if (ok)
            remove(name.c_str());
        else {
            // Removes the partial copy but keeps the source. When the target was never opened,
            // nothing there is touched.
            if (out)
                remove(target.c_str());
            complain_s("!Can't move `%s' into the preferences folder.", name.c_str());
        }
    }
}
