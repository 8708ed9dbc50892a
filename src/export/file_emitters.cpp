// The drawing modes that write files (optik, NURBS, OBJ, alias,
// StL, raw, paths, vertex lists, DXF).  Not built yet: every emitter writes
// nothing.
#include "export/export.h"

void optik_normal(const double *) {}
void optik_vertex(const double *) {}
void optik_begin_quad() {}
void optik_end_quad() {}
void nurbs_capture_point() {}
void obj_write_vertices() {}
void obj_write_broken_vertices() {}
void obj_write_face() {}
void obj_write_broken_face() {}
void sdl_write_face() {}
void stl_write_quad() {}
void raw_write_quad() {}
void pdxf_write_vertex() {}
void kpath_write_point() {}
void vertex_write_quad() {}
void dxf_write_polyline() {}
void emit_and_dxf_polyline() {}
void dxf_write_3dface() {}
void emit_and_dxf_3dface() {}

void mesh_export_defaults() {}
