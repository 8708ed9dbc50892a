// Loading links: `load`, `laod`, `oload`, the special file names, the
// recognition of a file's kind from its first bytes, the after-load steps,
// the sequence walk of `load chrom`, and the colouring shared by loaders
// and constructions.
//
// Special names: "*" and "*l" the last file loaded, "*s" the last saved,
// a leading '&' the preferences folder, a leading '|' or '\' the snapshot
// store, a trailing '*' mirrors the loaded link in z.
#pragma once

#include <cstdint>

#include "common/common.h"
#include "model/vector.h"

// Load modes.
constexpr int LOAD_REPLACE = 0;
constexpr int LOAD_COMBINE = 1;
constexpr int LOAD_OSUM = 2;

// Loads started by command lines that files run may nest this deep.
constexpr int LOAD_DEPTH_MAX = 8;

// The `sformat` code of the in-memory temporary buffer.
constexpr int SFORMAT_TEMPORARY_BUFFER = 11;

// The name of the last file loaded (kept while `memolast` is on), or null.
extern char *last_loaded_file;
// elapsed_seconds() at the end of the last successful load; below 0 while
// nothing has been loaded.
extern double last_load_time;
// Counts the successful loads of link files: a picture that borrows the
// link to draw (the equation box) sees from it that the user loaded one.
extern int link_load_serial;

// Positions saved by `save` while `sformat` is 11, copied back by `load`.
struct PositionBuffer {
    Vector *positions;
    int capacity;
    int count;
};
extern PositionBuffer temporary_buffer;

// ---------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------

// Replaces (LOAD_REPLACE) or extends (LOAD_COMBINE, LOAD_OSUM) the link
// from the named file, after the special names.  While `sformat` is 11 it
// copies the temporary buffer back instead.  Returns 1 when a link was
// loaded, 0 on failure (which forgets the last file loaded).
int load_knot_file(const char *name, int mode);
// load_knot_file with `silent` forced on.
int load_quietly(const char *name, int mode);
// Copies the temporary buffer back over the bead positions (the `load` of
// `sformat` 11); 1 also after its complaints.
int load_temporary_buffer();
// Forgets the name of the last file loaded while `memolast` is on, as a
// failed load does.
void forget_last_loaded_file();

// The state a read starts from: no colours given by a file, twist and
// fraction, triads and base strings, the link's name, all metadata, the
// iteration count.
void reset_load_state();
// The link that a replacing read starts from: no components, beads,
// clusters or tangle holders, and no beads before the read's own.
void empty_link_for_load();

// Turns "&NAME" into the preferences folder, a slash and NAME, in place
// (the buffer holds size bytes).  False after a complaint.
bool preferences_file_path(char *name, int size);

// The `chrom` form of `load`: a random-walk picture of a letter sequence.
constexpr int SEQUENCE_WALK_DEFAULT_STEP = 102200;
constexpr int SEQUENCE_WALK_DEFAULT_MAX = 1000000000;
struct SequenceWalkOptions {
    int step = SEQUENCE_WALK_DEFAULT_STEP;  // letters per bead (below 1: 1)
    int max_letters = 0;                    // letters to read; 0: the default, and a
                                            // count short of the total is reported
    bool weights_given = false;             // else the weights set before
    int counts[4] = {0, 0, 0, 0};           // of a, c, g, t, when given
};
void load_weights(const char *name, const SequenceWalkOptions &options);
// Each letter's weight becomes total / its count (a, c, g, t).
void set_letter_weights(double total, const int counts[4]);

// The connected (direct) sum of closed component `left` of the link and
// closed component `right` of the named file's link (`load sum`,
// direct_sum.cpp); a negative right number picks a component of the file's
// link at random.  On any failure the link is restored as it was.
void load_direct_sum(const char *name, int left, int right);
// Prepares component c as the left (side 0) or right (side 1) summand: cut
// open at an outside edge and placed with its open end at the origin.  1 on
// success; 0 after restoring the snapshot ".L".
int direct_sum_components(int c, int side);
// Whether the edge a-b, pushed out along the unit vector d, clears every
// bead of the link; the pushed ends go to a_out and b_out.
int sum_edge_clearance(Vector d, Vector a, Vector b, Vector *a_out, Vector *b_out);

// ---------------------------------------------------------------------------
// Colouring after a load or a construction
// ---------------------------------------------------------------------------

// Spreads the hues over the circle (`hincr` 180 for one component, else 360
// over the count), recolours every component and sets `dirty`.
void spread_component_hues();
// The loaders' colouring: nothing when the file gave the colour of every
// component it brought; otherwise the spread with `auto-colour` on, else
// the unforced recolouring, and then the colours the file gave put back.
// It clears the file's colours (they belong to that load).
void finish_load_colours();

// ---------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------

int load_action(CommandArgs &args);
int laod_action(CommandArgs &args);
int oload_action(CommandArgs &args);
