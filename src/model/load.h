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

#include "command/command.h"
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

// With one argument word1 is the file name; with two, word1 is `combine` or
// `osum` (abbreviations allowed) and word2 the name.  Returns 1 when a link
// was loaded, 0 on failure.
int load_knot_file(const char *word1, const char *word2, int nargs);
// load_knot_file with `silent` forced on.
int load_quietly(const char *word1, const char *word2, int nargs);

// The state a read starts from: twist and fraction, triads and base
// strings, the link's name, all metadata, the iteration count.
void reset_load_state();

// Turns "&NAME" into the preferences folder, a slash and NAME, in place
// (the buffer holds size bytes).  False after a complaint.
bool preferences_file_path(char *name, int size);

// The `chrom` form of `load`: a random-walk picture of a letter sequence.
// ints are the argument values (element i belongs to word i+1).
void load_weights(const char *name, const int32_t *ints, int nargs);
// Each letter's weight becomes total / its count (a, c, g, t).
void set_letter_weights(double total, const int counts[4]);

// The connected sum of a component of the link and one of a file's link.
void load_direct_sum(const char *name, int c1, int c2, int n);

// ---------------------------------------------------------------------------
// Colouring after a load or a construction
// ---------------------------------------------------------------------------

// Spreads the hues over the circle (`hincr` 180 for one component, else 360
// over the count), recolours every component and sets `dirty`.
void spread_component_hues();
// The loaders' colouring: nothing when the file gave colours; otherwise the
// spread with `auto-colour` on, else the unforced recolouring.
void finish_load_colours();

// ---------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------

int load_action(CommandArgs &args);
int laod_action(CommandArgs &args);
int oload_action(CommandArgs &args);
