/*
 * Each fallback gives way to a strong definition at link time.
 */
#include "construct/file_services.h"

[[gnu::weak]] void update_tangle_holders(int) {}

[[gnu::weak]] int save_graph_file(FILE *, const char *)
{
    return 0;
}

[[gnu::weak]] int write_graph_file(const char *, int)
{
    return 0;
}
