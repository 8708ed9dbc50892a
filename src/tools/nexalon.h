// The Nexalon tangle tool: pairs of rational knots N(A/B) and N(Z/V), the
// tangle equations of an (f1/g1, f2/g2) move, distances under crossing
// changes and reaction paths down to the unknot.
//
// The tool's state is a set of globals alive for the whole run.  The
// `tsolver` command (also `nexalon`) is the user's entry and the channel
// through which the constructors' replies (QV-cons-Nexalon,
// QV-cons-KnotDistance) call back while the `construct` runner executes
// them, so every launch is synchronous.
//
// Files
//   tsolver.cpp               state, the command, validation, solving,
//                             guipref lines, ZANGLE
//   nexalon_fractions.cpp     fraction tables, pair files
//   reaction_paths.cpp        the distances file, neighbour searches,
//                             reaction-path trees, graph launches, memo
//   reaction_path_window.cpp  interaction mode 20
//   equation_box.cpp          interaction mode 18, eqbox/title/annote/get
//
// Invariants
//   1. A fraction table and a pair list are either empty (count 0) or
//      wholly filled: a reader that fails leaves nothing half read.
//   2. The pair lists exist from their first use; the fraction tables are
//      read on first use (a lookup, a zoo or a page).
//   3. Widget pointers are null without graphics; switching a null widget
//      does nothing.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "model/vector.h"

struct CommandArgs;
struct PanelWidget;

// ---------------------------------------------------------------------------
// State (tsolver.cpp)
// ---------------------------------------------------------------------------

struct TsolverState {
    int A = 1, B = 1, Z = 3, V = 1;
    int f1 = 0, g1 = 1, f2 = 2, g2 = 1;
    int solution_count = 0;
    int free_param_count = 0;
    char free_param_letters[2] = {'i', 'j'};
    int solution_index = 0;            // u1
    int free_param_values[2] = {0, 0}; // u2, u3
    int inputs_valid = 1;
    int solve_button_state = 1;
    int tsolver_flavour = 1;           // 1 Nexalon-X, 2 Nexalon-R
    int zero_option = 1;
    int filter_f2g2 = 0;
    int filter_duplicates = 1;
    uint32_t zoo_mode = 1;             // 1 cat, 2 rat
    uint32_t dist_graph_choice = 1;    // 1 2D, 2 3D
    int distances_mode = 4;            // 4 compressed, 2 uncompressed
    std::string distances_file_path;   // escaped; empty until found
    bool last_distance_query_set = false;
    int last_distance_A = 0, last_distance_B = 0;
    int zoo_size = 5;
    double zoo_knot_scale = 0.35, zoo_tube_radius = 0.4;
};
extern TsolverState tsolver;

// The widgets the tool switches on and off (null until built).
struct TsolverWidgets {
    PanelWidget *stepping[8];     // R: up, down, 4 parameter buttons; X: up, down
    PanelWidget *f2g2[3];         // R: f2/g2 Load Zoo, f2 and g2 sliders
    PanelWidget *distance1[2];    // X: prev, next
    PanelWidget *memo[6];         // X: the previous reaction paths
    PanelWidget *sphere_radius;   // Dyna: radius slider
};
extern TsolverWidgets tsolver_widgets;
// The writable labels of the four parameter buttons ("incr ?", "decr ?").
extern char tsolver_param_labels[4][8];

void set_widget_enabled(PanelWidget *w, int enabled);
void tsolver_stepping_buttons(int enabled);

int tsolver_action(CommandArgs &args);
int zangle_action(CommandArgs &args);
// The typed forms of the subcommands (the handler reads the words).
void tsolver_new(int n, int k, char c1, char c2);
// The tube radius the user had before the equation picture thinned it, back
// unless the user chose another meanwhile (the first link of the user's
// after the picture does this).
void tsolver_give_back_tube_radius();
void tsolver_set_problem(int A, int B, int Z, int V);
void tsolver_validate_inputs();
void tsolver_step_solution(int index);
void tsolver_random_knots();
void tsolver_filter_toggled();
// The flags word of the tangle-equation constructor.
int tsolver_solve_flags();
void tsolver_solve();
void tsolver_option(const char *word);
// Redraws the view window and refreshes the panel (graphics only).
void tsolver_refresh_panel();
void tsolver_redraw_view();

// ---------------------------------------------------------------------------
// Fraction tables and pair files (nexalon_fractions.cpp)
// ---------------------------------------------------------------------------

struct FractionEntry {
    std::string name;          // as read, without '^' and '*'
    std::string display_name;  // the name, with '*' when flagged
    int32_t p, q;
    int32_t flag;              // the name had '^' or '*'
};

struct FractionTable {
    std::vector<FractionEntry> entries;
    std::string file_name;
};
constexpr int FRACTION_TABLE_MAX = 10220;
extern FractionTable fraction_tables[2];
extern int current_fraction_table;

// Reads the table from the stream (the whole text); 0 with the table
// empty when the text is refused (the complaints of the format).
int read_fraction_table_stream(FILE *stream, FractionTable &table);
// Reads the current table's file if it is empty: the count read, 1 when
// it was filled already, 0 when the file cannot be opened or is refused.
int read_conway_fractions();
// Both tables, links first then knots, the current index left at 0.
void read_both_fraction_tables();
// The entry of the current table with exactly p and q, or null (the
// table is read first when empty).
const FractionEntry *lookup_fraction(int p, int q);
// Its display name, or "" when not found.
std::string fraction_display_name(int p, int q);

struct FractionList {
    int32_t count = 0;
    int32_t first = 0;
    int32_t selected = 0;
    int32_t windowed = 0;
    std::vector<int32_t> p, q;
};
// 0 distance 1, 1 and 2 the tzoo lists; they exist from first use.
extern FractionList *fraction_lists[3];
void create_fraction_lists();
// Reads N pairs of int32 (p, q, machine byte order) into the list; 1 when
// read.  The count is checked against the file's size first.
int tsolver_read_fractions(const char *file, int n, FractionList *list);
// The same from an open stream (the fuzz target's entry).
int read_fraction_pairs(FILE *stream, int n, FractionList *list);

// ---------------------------------------------------------------------------
// Distances and reaction paths (reaction_paths.cpp)
// ---------------------------------------------------------------------------

struct RpathNode {
    int32_t crossings;
    int32_t expanded;
    std::vector<RpathNode *> children;
    std::string label;
    int32_t p, q;
    const FractionEntry *entry;
    int32_t depth;
    RpathNode *next;     // all nodes of the tree, in creation order
    RpathNode *parent;
    Vector position;
    Vector label_offset;
    Vector box[2];
};

extern RpathNode *rpath_root;
extern RpathNode *rpath_highlighted;
// The six remembered trees, newest first.
struct RememberedTree {
    RpathNode *root;
    int distances_mode;
};
extern RememberedTree remembered_trees[6];
// The memo of 3-D paths, oldest first.
extern int memo_3drpath[6][4];
extern int memo_3drpath_count;

constexpr double RPATH_UNPLACED = -288.43572572;
constexpr double RPATH_EDGE_LENGTH = 102.2;
extern Vector rpath_pan;

int find_distances_file();
int run_knot_distance();
void rpath_build_graph(int P, int Q, int X, int nargs);
void rpath_read_children(int n, const char *file);
void rpath_graph_layout_node(RpathNode *node, double x, double y, double angle, double range);
// The words after `3drpath` (word 2 on), k of them.
void run_knot_distance_graph(CommandArgs &args, int k);
void tsolver_memo_3drpath(int A, int B, int Z, int V);
void tsolver_replay_3drpath(int index);
void tsolver_path_to_unknot();
// Moves the files __3drp_* of the current folder into the preferences
// folder (no shell).
void tsolver_copy_3drp_files();
// Frees every remembered tree (tests).
void rpath_forget_trees();

// ---------------------------------------------------------------------------
// Zoos (nexalon_zoos.cpp)
// ---------------------------------------------------------------------------

extern FractionList *tzoo_reply_list;
extern uint32_t nexalon_zoo_kind;
void tsolver_load_zoo(uint32_t target);
void tsolver_zoo_page(uint32_t direction);
// The page steps: a table zoo's offset and a list's first index after a
// step of +-N*N (count the table's or the list's size).
int zoo_table_offset_after(int offset, int step, int count);
int zoo_list_first_after(const FractionList &list, int step);
void tsolver_step_distance1(int d);
void tsolver_zoo_kind_changed(uint32_t previous, uint32_t *selection);

// ---------------------------------------------------------------------------
// The pages (nexalon_pages.cpp): each built once, with graphics only
// ---------------------------------------------------------------------------

void make_nexalon_dyna_panel();
void make_nexalon_r_panel();
// Runs "Nexalon-init.qvs", which installs the tangle template `s' of the
// equation pictures, with the user's link kept aside meanwhile.  The
// Nexalon-R page runs it when it is built; `tsolver new' runs it when no
// page was built (without graphics) and the template is missing.
void run_nexalon_init_script();
void make_nexalon_x_panel();
void make_nexalon_examples_panel();
void set_button_label(PanelWidget *w, const char *text);
// The Dyna page's relaxation modes: 0 inside, 1 outside, 2 stop, 3 all.
void tsolver_relax_mode(uint32_t m);
void nexalon_sphere_radius_changed();

// ---------------------------------------------------------------------------
// The equation box (equation_box.cpp)
// ---------------------------------------------------------------------------

void eqbox_reset_placement();
void tsolver_eqbox(const char *left, const char *right);
void tsolver_text(const char *text);
void tsolver_get_quadrant(int quadrant);
// The count of `eqbox` lines received since the last `new`.
extern int eqbox_lines;
// Above 0 while the box puts its own links in place (the quadrants'
// tangles, a fetched quadrant): those end neither the box nor the tree.
extern int eqbox_own_links;
