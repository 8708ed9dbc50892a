// Weak placeholders of the emitters in drawing_emitters.h.
#include "export/drawing_emitters.h"

#include "render/drawing_functions.h"

// The current quad through the plain GL slots, as one polygon.
static void plain_quad()
{
    const DrawingFunctions &gl = default_drawing_functions;
    gl.begin_polygon();
    for (int i = 0; i < 4; ++i) {
        gl.emit_normal(&quad_normals[i].x);
        gl.emit_vertex(&quad_points[i].x);
    }
    gl.end_polygon();
}

static void plain_begin()
{
    default_drawing_functions.begin_polygon();
}

static void deformed_begin()
{
    texture_function();
    default_drawing_functions.begin_polygon();
}

[[gnu::weak]] void anormal_end_quad() { default_drawing_functions.end_quads(); }
[[gnu::weak]] void spectrum_begin_quad() { plain_begin(); }
[[gnu::weak]] void forces_begin_quad() { plain_begin(); }
[[gnu::weak]] void broken_begin_quad() { deformed_begin(); }
[[gnu::weak]] void sbroken_begin_quad() { deformed_begin(); }
[[gnu::weak]] void newbroken_begin_quad() { deformed_begin(); }
[[gnu::weak]] void emit_and_set_quad_texcoords() { deformed_begin(); }
[[gnu::weak]] void rnormal_begin_quad() { plain_begin(); }
[[gnu::weak]] void snormal_begin_quad() { plain_begin(); }
[[gnu::weak]] void cnormal_begin_quad() { plain_begin(); }
[[gnu::weak]] void circ_begin_quad() { plain_begin(); }
[[gnu::weak]] void enormal_begin_quad() { plain_begin(); }
[[gnu::weak]] void flat_end_quad() { plain_quad(); }
[[gnu::weak]] void hflat_end_quad() { plain_quad(); }
[[gnu::weak]] void se_end_quad() { plain_quad(); }
[[gnu::weak]] void skipping_begin_quad() {}
[[gnu::weak]] void set_se_rendering_parameters(const SeRenderingParameters &) {}

[[gnu::weak]] void track_ring_angle() {}
[[gnu::weak]] void track_ring_angle_alt() {}
[[gnu::weak]] void emit_and_track_ring_angle() {}
[[gnu::weak]] void emit_and_track_ring_angle_alt() {}
[[gnu::weak]] void ps_old_write_quad() {}
[[gnu::weak]] void optik_normal(const double *) {}
[[gnu::weak]] void optik_vertex(const double *) {}
[[gnu::weak]] void optik_begin_quad() {}
[[gnu::weak]] void optik_end_quad() {}
[[gnu::weak]] void nurbs_capture_point() {}
[[gnu::weak]] void obj_write_vertices() {}
[[gnu::weak]] void obj_write_broken_vertices() {}
[[gnu::weak]] void obj_write_face() {}
[[gnu::weak]] void obj_write_broken_face() {}
[[gnu::weak]] void sdl_write_face() {}
[[gnu::weak]] void stl_write_quad() {}
[[gnu::weak]] void raw_write_quad() {}
[[gnu::weak]] void pdxf_write_vertex() {}
[[gnu::weak]] void kpath_write_point() {}
[[gnu::weak]] void vertex_write_quad() {}
[[gnu::weak]] void dxf_write_polyline() {}
[[gnu::weak]] void emit_and_dxf_polyline() {}
[[gnu::weak]] void dxf_write_3dface() {}
[[gnu::weak]] void emit_and_dxf_3dface() {}

[[gnu::weak]] void qmap_draw_brushes() {}
[[gnu::weak]] void qmap_slope_probe() {}
