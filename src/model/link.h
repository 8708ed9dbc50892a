// The link model: the component table and the bead arrays.
//
// A link is a set of components, each a chain of beads (points in space)
// joined by straight edges, open or closed.  The beads of a component are
// contiguous in the bead arrays.
#pragma once

extern int bead_count;
extern int component_count;
