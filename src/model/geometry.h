// Measures of the link's geometry: angles, lengths and distances read from
// the bead arrays; nothing here moves a bead.  Angles are in degrees.
#pragma once

// The angle between the unit vectors from the bead to its ring successor
// and to its predecessor: 180 where the chain runs straight through.
double get_bead_angle(int bead);
