// The emitters of the export and colouring drawing modes that the
// drawing-function table installs (render/drawing_functions.h), and the
// level-map drawers of the knot drawing.  Each reads the current quad from
// `quad_points` and `quad_normals` and the tube position from
// `drawn_component`, `drawn_bead`, `par-Npoly`, `nsegments` and `ncurve`.
//
// Until the exports are built these are weak placeholders
// (drawing_emitters.cpp): the display ones draw the plain quad, the file
// writers do nothing.
#pragma once

// Display modes.
void anormal_end_quad();
void spectrum_begin_quad();
void forces_begin_quad();
void broken_begin_quad();
void sbroken_begin_quad();
void newbroken_begin_quad();
void emit_and_set_quad_texcoords();
void rnormal_begin_quad();
void snormal_begin_quad();
void cnormal_begin_quad();
void circ_begin_quad();
void enormal_begin_quad();
void flat_end_quad();
void hflat_end_quad();
void se_end_quad();
void skipping_begin_quad();
// The SE mode's parameters.  A negative linear, quadratic or ambient
// term, and a clamp or maxdist not given, keep the current value.
struct SeRenderingParameters {
    double linear = -1, quadratic = -1, ambient = -1;
    bool clamp_given = false;
    int clamp = 0;
    bool maxdist_given = false;
    double maxdist = 0;
};
void set_se_rendering_parameters(const SeRenderingParameters &parameters);

// File modes.
void track_ring_angle();
void track_ring_angle_alt();
void emit_and_track_ring_angle();
void emit_and_track_ring_angle_alt();
void ps_old_write_quad();
void optik_normal(const double *n);
void optik_vertex(const double *p);
void optik_begin_quad();
void optik_end_quad();
void nurbs_capture_point();
void obj_write_vertices();
void obj_write_broken_vertices();
void obj_write_face();
void obj_write_broken_face();
void sdl_write_face();
void stl_write_quad();
void raw_write_quad();
void pdxf_write_vertex();
void kpath_write_point();
void vertex_write_quad();
void dxf_write_polyline();
void emit_and_dxf_polyline();
void dxf_write_3dface();
void emit_and_dxf_3dface();

// Letters q and u of the knot drawing mode.
void qmap_draw_brushes();
void qmap_slope_probe();
