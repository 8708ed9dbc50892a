// State of the specialist tools that the link model touches, until the
// tools are built.
#include "tools/tools.h"

int spin_plane_positioned = 0;
int dna_loop_type = 0;
