// The colouring and broken-surface drawing modes.  Not built yet: every
// mode draws the quad plainly (the broken ones after the quad deformation),
// "skipping" draws nothing and the SE parameters are not kept.
#include "export/export.h"

#include "export/upcalls.h"

static void plain_quad()
{
    export_upcalls.emit_plain_quad();
}

static void plain_begin()
{
    export_upcalls.begin_plain_polygon();
}

static void deformed_begin()
{
    export_upcalls.begin_deformed_polygon();
}

void anormal_end_quad() { export_upcalls.end_quads(); }
void spectrum_begin_quad() { plain_begin(); }
void forces_begin_quad() { plain_begin(); }
void broken_begin_quad() { deformed_begin(); }
void sbroken_begin_quad() { deformed_begin(); }
void newbroken_begin_quad() { deformed_begin(); }
void emit_and_set_quad_texcoords() { deformed_begin(); }
void rnormal_begin_quad() { plain_begin(); }
void snormal_begin_quad() { plain_begin(); }
void cnormal_begin_quad() { plain_begin(); }
void circ_begin_quad() { plain_begin(); }
void enormal_begin_quad() { plain_begin(); }
void flat_end_quad() { plain_quad(); }
void hflat_end_quad() { plain_quad(); }
void se_end_quad() { plain_quad(); }
void skipping_begin_quad() {}
void set_se_rendering_parameters(const SeRenderingParameters &) {}
