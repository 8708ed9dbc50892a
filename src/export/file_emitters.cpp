// The PostScript, optik and raw quad writers.  Not built yet: every
// emitter writes nothing.
#include "export/export.h"

void track_ring_angle() {}
void track_ring_angle_alt() {}
void emit_and_track_ring_angle() {}
void emit_and_track_ring_angle_alt() {}
void ps_old_write_quad() {}
void optik_normal(const double *) {}
void optik_vertex(const double *) {}
void optik_begin_quad() {}
void optik_end_quad() {}
void raw_write_quad() {}
