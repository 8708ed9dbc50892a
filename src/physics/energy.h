// Energies and the minimum distance between edges.
//
// An energy is one number saying how "good" the link is.  One model is
// current (energy_function); `energy` chooses, formats and prints it,
// `until energy`, annealers and improving saves call it.  Edge i runs from
// bead i to its ring successor; "all bead pairs" means every i < j with i
// neither the successor nor the predecessor of j, each bead standing for
// its edge (the closing edge of an open component included).  Distances
// are exact segment distances.
#pragma once

#include <cstdint>

#include "common/common.h"

using EnergyFunction = double (*)();
extern EnergyFunction energy_function;
// printf format of the printed energy, with at most one floating
// conversion ("E = %f" from start-up).
extern char *energy_readout_format;
// Coefficients A, B, C, D of the angMD and lengthMD models.
extern double energy_coefficients[4];

// The closest pair of edges found by the last minimum-distance search
// (-1 when none) and the distance.
struct MinDistancePair {
    int a, b;
    double distance;
};
extern MinDistancePair min_distance_pair;

// What a search over no pair of edges answers.
constexpr double NO_DISTANCE_FOUND = 1e18;

// ---------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------

// Prints the current energy in the readout format (and records it as 'e'
// while a data file is open).
void print_energy();
// The same as "E_{MD} = %.1f".
void print_energy_tex();
// Makes the model current and prints its energy; the angMD and lengthMD
// models also take the four coefficients (A, B, C, D) and print them.
void set_energy_model(EnergyFunction model, const double coefficients[4]);
// Takes the text as the readout format; 0 (and nothing changed) when
// energy_format_is_valid refuses it.
int set_energy_format(const char *format);
// "energy format string set to >FORMAT<".
void print_energy_format();
// The minimum distance and its pair of edges, over all pairs or only
// pairs of different components.
void print_min_distance(bool between_components);
// Whether text is acceptable as energy_readout_format: plain text and
// "%%" with at most one conversion, of a double.
int energy_format_is_valid(const char *text);

int energy_action(CommandArgs &args);
int distance_action(CommandArgs &args);

// ---------------------------------------------------------------------------
// Distances
// ---------------------------------------------------------------------------

// Minimum segment distance over all bead pairs; NO_DISTANCE_FOUND with
// fewer than four beads.
double get_min_distance();
// The same over bead pairs of different components only.
double get_min_distance_between_components();

// ---------------------------------------------------------------------------
// Models
// ---------------------------------------------------------------------------

double md_energy();
double md_norm_energy();
double md_old_energy();
double md_between_components_energy();
double shortest_energy();
double size_energy();
double nbeads_energy();
double ncomps_energy();
double symm_energy();
double dsymm_energy();
double tsymm_energy();
double maxmin_energy();
double angle_energy();
double length_energy();
double eek_energy();
double cubic_energy();
double angle_md_energy();
double length_md_energy();
// The subtrahend of md_norm_energy for n beads.
double md_norm_offset(int n);
