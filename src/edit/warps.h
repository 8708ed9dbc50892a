// Warps: fixed maps of the link into other regions of space.  The wrap
// about the y axis closes a braid laid along x; rectangles and annuli go
// onto annuli; the Lorenz folds turn a unit strip into a ring; and a link
// lying around the z axis is carried along the warping link, a pair of
// equally long components installed with `warp install`, whose midline
// becomes the new core and whose strands orient the cross-section.
//
// Conventions
//   - Station i of the warping link is the pair A[i], B[i]; its midpoint
//     m_i = (A[i] + B[i]) / 2; the stations close up (n - 1 is followed by
//     0).
//   - Going once around the z axis (angle 0 to 2 pi) walks once along the
//     stations.
#pragma once

#include "common/common.h"
#include "model/vector.h"

// How `warp along` maps a bead at station i (next j), radial position u,
// fraction f between the stations and height z.
using WarpStationMap = void (*)(Vector *out, int i, int j, double u, double f, double z);

enum WarpMethod { WARP_CONFORMAL = 0, WARP_BOUNDARY = 1, WARP_BBCONFORMAL = 2 };

// The warping link (also followed by `fly`).  count 0: nothing installed.
struct WarpPath {
    Vector *a, *b;
    int count;
    double length;          // of the closed polygon through the midpoints
    int method;             // WarpMethod
    double mid_radius;      // of the link at the last warp along the path
    double section_scale;   // length / (2 pi mid_radius)
    WarpStationMap station_map;
};
extern WarpPath warp_path;

// The gap `warp x|y|z` leaves without one.
constexpr double WARP_DEFAULT_GAP = 1.0;

// The link along x wrapped about the y axis, its ends L apart meeting
// across the gap (nargs >= 2: the gap is given).
void wrap_around_y_axis(const char *word, int nargs, double gap);
// 1 on success, 0 on failure (after the complaint).
int install_warp_link();
int warp_along_path();
int rect_to_annulus(int values, double x0, double y0, double x1, double y1, double r, double w);
int annulus_to_annulus(int values, double r1, double r2, double s1, double s2);
// Squeezes the link's own annulus about its middle by the factor.
void squeeze_annulus(double factor);
// The Lorenz folds (x: lifted, else lowered).
void lorenz_fold(bool x_fold);
// Whether j lies within d of i on a cycle of length n.
bool in_cyclic_window(int i, int j, int n, int d);

int warp_action(CommandArgs &args);
