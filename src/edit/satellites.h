// Satellites and link surgery: `cable`, `double` and `companion` replace
// the link by curves that run along the tube drawn around each component.
// The satellite is not computed by geometry of its own: the smooth-tube
// drawing pass runs once with the drawing mode "companion", whose end-quad
// slot is capture_satellite_vertex, so the captured points are points of
// the tube the user sees, turned by the tube's twist.
//
// The pass feeds, for every edge in order, `ncurve` rings of `nsegments`
// quads.  Of the first ring of each edge the quads 0, q, 2q and 3q
// (q = nsegments / 4) are looked at: quad 0's first corner goes to strand
// B, quad 2q's to strand A, quads q and 3q to the spare points (the first
// 20 kept):
//
//     ring of edge e:  [0]B  ...  [q]spare  ...  [2q]A  ...  [3q]spare  ...
//     strand A: bead_velocities[0 .. n-1]   strand B: bead_forces[0 .. n-1]
//
// A link of several components is done one component at a time through
// temporary native files.
#pragma once

#include "common/common.h"
#include "model/vector.h"

// Spare points the capture keeps; the companion uses twelve of them.
constexpr int SATELLITE_SPARE_POINTS = 20;
constexpr int COMPANION_SPARE_USED = 12;
// The Debug value that traces the capture quad by quad.
constexpr int SATELLITE_TRACE_DEBUG = 125765;

// The capture state, reset by every single-component run.
struct SatelliteCapture {
    int stride;          // look at every stride-th quad of a ring
    int skip_length;     // quads skipped after each sampled ring
    int quad_index;      // of the current quad in its ring
    int skipping;
    int skip_counter;
    int toggle;          // 1: the next grid quad goes to a strand
    int cflip;           // 0: strand B next, 1: strand A next
    int cindex;          // complete pairs captured
    int a_count, b_count;
    int spare_count;
    Vector spare[SATELLITE_SPARE_POINTS];
};
extern SatelliteCapture satellite_capture;

// The end-quad slot of the drawing mode "companion".
void capture_satellite_vertex();

// Replaces the link by its satellite of the type (companion, double, cable
// as prefixes, in that order).
void satellite_command(const char *type, int fixed_type);
// The several-component path: each component's satellite through
// temporary native files.
void satellite_per_component(const char *type);
// Rebuild the link from the n captured pairs.
void build_companion(int n);
void build_double(int n);
void build_cable(int n);

// The directed Hausdorff distance from the beads of component a to those
// of component b.
double directed_hausdorff(int a, int b);
void hausdorff_command();
// One closed ring over all beads, as component 0 (count and closed flag
// are the caller's).
void set_single_closed_component();

int cable_action(CommandArgs &args);
int double_action(CommandArgs &args);
int companion_action(CommandArgs &args);
int hausdorff_action(CommandArgs &args);
