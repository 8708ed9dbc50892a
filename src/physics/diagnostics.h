// Relaxation diagnostics: `pairs` lists or counts the pairs of non-adjacent
// edges and makes a histogram of their distances; `bswap` exchanges two of
// the per-bead vector arrays (positions, velocities, forces, scratch);
// `snaff` records a relaxation as a colour image, one row of pixels per
// group of steps; `rmsdistance` compares two components bead by bead.
//
// Trace image (raw PPM): "P6\n%d %d\n255\n" with width = bead count and
// height = rows, then rows x beads pixels (red, green, blue) = the bead's
// x, y, z mapped by snaff_colour_byte.
#pragma once

#include "common/common.h"

// Distance histogram of `pairs dhist`: counts[0..bin_count], the last bin
// collecting every distance of at least bin_count x bin size.
constexpr int DHIST_DEFAULT_BINS = 10;
constexpr int DHIST_MAX_BINS = 10000;
extern int dhist_bin_count;
extern double dhist_inverse_bin_size;
extern int *dhist_counts;
// The edge `pairs nonadj` lists the partners of is pairs_cylinder (model/link.h).
constexpr int SNAFF_DEFAULT_ROWS = 40;
constexpr int SNAFF_DEFAULT_STEPS = 2;

// 1 when the histogram is ready (after "Using ..."), else 0 after a
// complaint; nvalues counts the words after `dhist`.
int dhist_setup(int bins, int nvalues, double size);
void dhist_pair(int i, int ci, int j, int cj);
// Exchanges the arrays named by the two letters (l, v, a, s, any order);
// false when the pair is not one of them.
bool bswap_arrays(char a, char b);
// A coordinate as a colour byte of the trace image at display scale scale.
int snaff_colour_byte(double x, double scale);
void snaff_trace(const char *name, int rows, int steps);
// The root of the summed squared distances of corresponding beads of the
// two components; -1 after a complaint.
double rms_distance();

int pairs_action(CommandArgs &args);
int bswap_action(CommandArgs &args);
int snaff_action(CommandArgs &args);
int rmsdistance_action(CommandArgs &args);
