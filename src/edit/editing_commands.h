// The typed commands that edit the link's structure and bead order: reap,
// cut, join, swap, shift, nbeads, deform and tsp (revbeads is the model's,
// model/primitives.h).  The handlers read the words and complain; the
// routines below take typed values.
//
// The deformation keeps three configurations in the three per-bead vector
// arrays and moves them by exchanging array pointers, never by copying:
//
//   bead_positions    what is shown
//   bead_velocities   the configuration B being left or reached
//   bead_forces       the stored configuration A (`deform store`)
//
// Every exchange keeps the entries past the capacity (the drag target)
// with the positions.
#pragma once

#include "common/common.h"

// Deletes, from the last component down and again until none is found,
// every component of fewer than `fewer_than` beads.
void reap_small_components(int fewer_than);
// Cuts after the longest edge while it is longer than the length.
void cut_longer_edges(double length);
// Cuts every edge whose beads lie on opposite sides of the sphere of that
// radius about the origin.
void cut_at_sphere(double radius);

// The join of two words: "first", "last", "closest" (each word), "all",
// "lcall", "clall", "fcall", "cfall" (the first), or bead references; the
// numbers stand where the words name beads.
void join_by_words(const char *word1, const char *word2, int bead1, int bead2);
// The open end beads that `join` may join now (jthresh); -1 when none.
int first_join_candidate();
int last_join_candidate();
int closest_join_candidate(int bead);

// Resamples the one-component knot to the target number of beads, evenly
// in bead index; a word "+N" or "-N" (a lone sign counting 1) instead adds
// to the bead count.  The knot is closed afterwards.  1 when resampled.
int resample_beads(const char *word, int target);

// The deformation store.
extern int deform_stored_beads;
extern int deform_twist_fixing;
void deform_store();
// Each bead becomes p (current) + (1 - p) (stored).
void deform_interpolate(double p);
// Animates from the current configuration to the stored one in `steps`
// steps (reversed: from the stored one to the current one), drawing each
// frame; afterwards the two trade places, so the next call goes back.
// Zero steps count as one; a negative count is refused.
void deform_animate(int steps, bool reversed);

// Greedy nearest-neighbour tour of all beads from bead 0.
void reorder_beads_by_tour();

int reap_action(CommandArgs &args);
int cut_action(CommandArgs &args);
int join_action(CommandArgs &args);
int swap_action(CommandArgs &args);
int shift_action(CommandArgs &args);
int nbeads_action(CommandArgs &args);
int deform_action(CommandArgs &args);
int tsp_action(CommandArgs &args);
