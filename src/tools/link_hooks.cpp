// State of the specialist tools that the link model touches, until the
// tools are built.
// The definitions are weak placeholders that the owning modules'
// definitions replace.
#include "tools/tools.h"

[[gnu::weak]] int spin_plane_positioned = 0;
[[gnu::weak]] int dna_loop_type = 0;
