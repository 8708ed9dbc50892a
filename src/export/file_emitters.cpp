// The optik and raw quad writers.  Not built yet: every emitter writes
// nothing.
#include "export/export.h"

void optik_normal(const double *) {}
void optik_vertex(const double *) {}
void optik_begin_quad() {}
void optik_end_quad() {}
void raw_write_quad() {}
