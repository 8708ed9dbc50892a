// Random and local modifications: small commands that change bead
// positions directly.  Random crankshaft moves (`mangle`), random
// displacements (`jitter`), rounding to a grid (`snap`), moving or adding
// single beads (`mbead`, `addbead`), reflecting a bead across its
// neighbours (`flex`), an over-under pattern (`alternate`), laying the
// beads on a circle or handing the link to the lattice engine (`embed`),
// and the outside diagram constructor (`diagram`, through the constructor
// runner).  The scratch positions hold the state a rejected move goes
// back to; `alternate` uses them as per-bead marks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/common.h"
#include "model/vector.h"

// The sphere constraints of `mangle`: both off at start and after reset.
struct MangleSpheres {
    uint8_t inside;
    double inside_radius;
    uint8_t outside;
    double outside_radius;
};
extern MangleSpheres mangle_spheres;

// The `diagram` settings (never reset).
struct DiagramSettings {
    int refine_level;      // 2 at start, never below 2
    uint8_t align;         // on at start
    uint8_t relax;         // off at start
    int run_counter;
};
extern DiagramSettings diagram_settings;

// One crankshaft move with an angle in -range..range (radians); the random
// draws: the bead, the partner draws, the way round (closed only), the angle.
void mangle_knot_once(double angle_range);
// n moves (100 when nvalues is 0; 1 degree when nvalues < 2) each kept
// only when the segment energy falls.
void mangle_to_lower_energy(int n, int nvalues, double degrees);
// n moves of the `mangle` command (display, centre, safe as it reads them).
void mangle_link(int n, double degrees, int display, int centre, int safe);
void reset_mangle_spheres();
// scratch[i] = position[i] for every bead.
void save_positions_to_scratch();

// Moves every bead by w U amount: w a random unit vector, U uniform, drawn
// in that order per bead; with bead masses on, times the bead's factor.
void jitter_all_beads(double amount);
// jitter_all_beads with `close`/3 when no amount is given.
void jitter_link_default(int amount_given, double amount);
// One bead alone; false after the bead-number complaint.
bool jitter_bead(int b, double amount);
// Every coordinate to the nearest multiple of step (halves away from
// zero), with an undo point; false for a step that is not positive.
bool snap_link(double step);
void move_bead_to(int b, Vector p);
// A bead after the last; it starts a component after `addbead newcomp` or
// when there is none, else it ends the last component.
void add_bead(Vector p);
// 1 when the bead exists and is not an end of an open component.
int bead_can_flex(int b);
// The bead to p(prev) + p(next) - p.
void flex_bead(int b);
// Flattens the link into z = 0 and lifts the beads before crossings to
// +1 or -1 by the sequence of 'o' (over) and other letters, then
// alternating.
void make_alternating(const char *sequence);
// Bead i of N to (R cos 2 pi i/N, R sin 2 pi i/N, 0).
void embed_on_circle(double radius);
// "construct diagram HANDSHAKE FLAGS LEVEL WORDS..." through the runner,
// in the DT-code mode of `dowker`.
void run_diagram_constructor(const std::vector<std::string> &words);

int mangle_action(CommandArgs &args);
int jitter_action(CommandArgs &args);
// `snap [STEP]`
int snap_action(CommandArgs &args);
int mbead_action(CommandArgs &args);
int addbead_action(CommandArgs &args);
int flex_action(CommandArgs &args);
int alternate_action(CommandArgs &args);
// `embed circle [R]`, `embed clk`
int embed_action(CommandArgs &args);
int diagram_action(CommandArgs &args);
