#include "construct/file_services.h"

[[gnu::weak]] TangleHolder tangle_holder_table[MAX_TANGLE_HOLDERS];
[[gnu::weak]] int tangle_holder_count = 0;
[[gnu::weak]] KnotFraction rational_fraction = {0, 0};

[[gnu::weak]] void update_tangle_holders(int) {}

[[gnu::weak]] int save_graph_file(FILE *, const char *)
{
    return 0;
}

[[gnu::weak]] int write_graph_file(const char *, int)
{
    return 0;
}
