// What the extras call in the drawing code (render/), the panel, the
// exports and the lattice engine, which call the extras directly every
// frame: the drawing-function table's emitters, materials, text, arrows,
// colours, textures and the drawers of other folders that the display
// specials show.  Start-up fills the table completely (command/connect.cpp).
#pragma once

#include <cstdint>
#include <cstdio>

struct Vector;

struct ExtrasUpcalls {
    // Passes the normal to the emit_normal slot of the drawing functions in
    // use.
    void (*emit_normal)(const double *n);
    // The vertex and line-strip slots of the drawing functions in use.
    void (*emit_vertex)(const double *p);
    void (*begin_line_strip)();
    void (*end_line_strip)();
    // Draws the shown rotors (inside the view transform).
    void (*draw_rotors)();
    // The view window's width in pixels, and a redraw of it (the plot).
    int (*view_window_width)();
    void (*redisplay_view)();
    // The screen size the windows are laid out on (0 without graphics).
    int (*screen_width)();
    int (*screen_height)();
    // Moves the preferred place (*x, *y) of a w x h window opened now off
    // the control panel and the Command Window when the screen has room.
    void (*place_later_window)(int w, int h, int *x, int *y);
    // Makes the view window the current GL window.
    void (*view_window_make_current)();

    // Materials and colours (render/): a material slot, a packed colour
    // (red in bits 0-7 .. alpha 24-31), the colour function of `cmode`
    // (hue in degrees) returning the packed colour, anaglyph stereo on.
    void (*use_material)(int slot);
    void (*set_packed_colour)(int packed);
    int (*colour_function)(double *r, double *g, double *b, double hue, double saturation, double value);
    int (*anaglyph_on)();
    // The sinusoidal colour cycling of `cmode` itself (the proximity map's
    // heat map 2), whichever colour function is in force.
    int (*sinusoidal_colour)(double *r, double *g, double *b, double hue, double saturation, double value);
    // Settings of other folders that `3doptions` sets: the colour of beads
    // drawn as points, the hue range of open components (render/).
    int *point_colour;
    double *open_tube_hue_range;

    // Text (render/): in the current bitmap font at the raster position
    // (set first when set_pos), in the 8x13 font, and with mark-up.
    void (*draw_label_text)(int set_pos, int font, const char *text, double x, double y, double z);
    void (*draw_text_8x13)(const char *text, double x, double y, double z);
    void (*draw_formatted_text)(const char *text, int set_pos, const double *pos);
    // Window coordinates to camera space (identity matrices in stereo),
    // and the viewport of that conversion (x, y, width, height).
    void (*unproject_point_camera)(double *out, const double *in);
    void (*projection_viewport)(int *viewport);

    // Shapes (render/): a 3-D arrow from base along scale * v with the
    // four shape values, and the centre-of-mass sphere.
    void (*draw_vector_arrow)(const Vector *base, const Vector *v, double scale, double rs, double rh, double lh,
                              double oh);
    void (*draw_centre_of_mass)();
    // A cylinder of radius r from a to b through the drawing functions.
    void (*draw_cylinder)(const Vector *a, const Vector *b, double r);

    // Drawing limits of `3doptions` (render/): the bead sphere's detail,
    // the largest nsegments and ncurve.
    void (*set_sphere_detail)(int slices, int stacks);
    void (*set_max_nseg)(int max);
    void (*set_max_ncur)(int max);

    // Textures (render/, export/): an RGBA texture of pixels, and a PAM
    // image as RGBA pixels (bottom row first, null on failure).
    unsigned (*make_texture)(const unsigned char *pixels, int width, int height, unsigned format);
    uint32_t *(*load_pam)(const char *name, int *width, int *height, int grey_alpha, double alpha_factor);
    // The line-width factor of the tiled image export (1 otherwise).
    const double *tile_line_width_factor;

    // Drawers of other folders shown by the display specials: the lattice
    // engine's sites (lattice/), the spin plane and the worm frames
    // (tools/), the current panel page's widgets and the panel window's
    // world extent (panel/).
    void (*bfacf_draw_lattice_sites)();
    void (*draw_spin_plane)();
    // Axes in the packed colours colx, coly, colz of `3doptions`.
    void (*draw_worm_frames)(uint32_t colx, uint32_t coly, uint32_t colz);
    void (*panel_draw_widgets)();
    void (*panel_extent)(double *max_x, double *max_y);
    // The shared-memory child: the program's exit routine (the parent
    // asked it to quit), and one frame of the view's current display
    // callback (the standard-input loop of `shm ppppopen`), and the redraw
    // of the view after lines from the parent changed what it shows (as
    // after a typed line).
    void (*exit_program)();
    void (*draw_view_frame)();
    void (*redraw_view_if_dirty)();

    // The developer bench `test`, exhibit mode and the ProComp page
    // (render/, export/, lattice/, panel/, command/): the view turned about
    // a model axis (0 x, 1 y, 2 z) by degrees, window coordinates to model
    // coordinates, the view window's size, the tessellation mode, the idle
    // function, the Command Window's lighting test, the image and volume
    // readers, the PNG writer of an RGB picture (rows of width pixels),
    // the conversion to a lattice knot, how the program started, the
    // exhibit interrupt and restart setters (n: the number of values), the
    // script reader (1 when read) and the panel's sliders, buttons and
    // refresh (widgets as opaque pointers).
    void (*turn_view)(int axis, double degrees);
    // The view window's passive-motion callback (null: none), when the
    // window is there.
    void (*set_view_passive_motion)(void (*callback)(int x, int y));
    void (*unproject_point)(double *out, const double *in);
    void (*view_window_size)(int *width, int *height);
    void (*set_tessellation_mode)(int mode);
    void (*set_idle_function)(void (*idle)());
    void (*command_window_unlit_redraw)();
    uint32_t *(*load_pam_image)(const char *name, int *width, int *height);
    int (*read_mrc_file)(const char *name, int *nx, int *ny, int *nz);
    int (*read_pnm_header)(FILE **stream, const char *name, int *width, int *height, char *type);
    int (*write_png_rgb)(unsigned char *pixels, int width, const char *name);
    int (*convert_knot_to_clk)();
    int (*started_from_command_line)();
    const char *(*start_folder)();  // the folder the program started in
    void (*set_exhibit_interrupt)(const char *command, int n);
    void (*set_exhibit_restart)(const char *command, int n, double delay1, double delay2);
    int (*read_script_file)(const char *name);
    void *(*panel_slider)(int flags, double *value, const char *label, uint32_t panel_mask, double x, double y,
                          double h, double w, double min, double max);
    void (*panel_slider_point)(void *slider, double *value, const char *label);
    void (*panel_button)(int32_t *state, void (*callback)(uint32_t), const char *label, const char *alt_label,
                         uint32_t colour, uint32_t alt_colour, uint32_t panel_mask, double x, double y, double w,
                         double h);
    void (*panel_refresh)();

    // The icosphere's triangles of the given depth as GL vertices (and
    // normals) and to sphere_output_file (render/), and the view's three
    // non-proportional scale factors.
    void (*icosphere_print)(int depth, int with_normals);
    const double *nonprop_scale;
    // The width in pixels of the text in the current bitmap font.
    int (*text_width_current_font)(const char *text);
    // Model coordinates to window coordinates under the view transform.
    void (*project_point)(double *out, const double *in);

    // The scenery's needs (render/, panel/): the world point under a text
    // object, a posted redraw (project_point above too), the `parsave`
    // slot (0 save, 1 restore), the knot drawing, and the subdivided
    // icosahedron's triangles within a time limit (false when it ran out;
    // *estimate the time the whole walk would need).
    void (*txt_unproject_position)(Vector *out, int id);
    void (*post_redisplay)();
    void (*parsave)(int which);
    void (*draw_knot)();
    bool (*icosphere_walk_timed)(double *estimate, int depth,
                                 void (*triangle)(const Vector *a, const Vector *b, const Vector *c), double timeout);
    // The DNA looping search's arc (tools/): a cubic Bezier component of n
    // edges from a along da to b, its length fitted to target; 0 when the
    // points lie farther apart than that.
    int (*dna_fit_bezier_arc)(const Vector *a, const Vector *da, const Vector *b, const Vector *db, int n,
                              double target);

    // The shaders' needs (render/): fills the bound 3-D texture with the
    // noise volume, and the flag of the silhouette outline pass.
    void (*make_noise_texture_3d)();
    int *silhouette_on;
    // The on/off/toggle/number word of a setting (command/): sets the flag
    // when a word is given (n >= 2) and prints "NAME is on" or "off"; 0
    // for a word that is none of those.
    int (*parse_on_off_int)(int *flag, const char *word, int value, int n, const char *name);
    // The background image and the sky box (export/, render/): the image
    // readers of export/export.h (pixels bottom row first, null after a
    // complaint), the view window's front buffer, an RGB texture.
    unsigned char *(*load_ppm_rgb)(const char *name, int *width, int *height);
    uint32_t *(*load_ppm_transparent)(const char *name, int *width, int *height, int red, int green, int blue,
                                      int transparency_on);
    uint32_t *(*load_pix_transparent)(const char *name, int *width, int *height, int red, int green, int blue,
                                      int transparency_on);
    unsigned char *(*grab_frame_buffer)(int *width, int *height, unsigned buffer, unsigned format);
    unsigned (*make_rgb_texture)(const unsigned char *rgb, int width, int height);

    // The clip plane's mouse handling (render/): the view's trackball
    // callbacks, the sphere drag on a matrix of the caller's (centre in
    // window pixels, y from the top; unproject_point above takes window
    // points to model coordinates), the view window's height in pixels.
    void (*trackball_mouse)(int button, int state, int x, int y);
    void (*trackball_motion)(int x, int y);
    void (*trackball_matrix_begin)(double centre_x, double centre_y, double *matrix, int button, int state, int x,
                                   int y);
    void (*trackball_matrix_drag)(int x, int y);
    int (*view_window_height)();
    // The keyboard modifiers of the present mouse event (GLUT's bits).
    int (*mouse_modifiers)();

    // The control panel's widget constructors (panel/widgets.h), for the
    // utility sphere's group; the slider takes its height before its width.
    void (*panel_label)(const char *text, uint32_t panel_mask, uint32_t subpanel_mask, double x, double y, double w,
                        double h);
    void (*panel_radio)(int mode, uint32_t *selection, const char *labels, void (*callback)(uint32_t, uint32_t *),
                        uint32_t panel_mask, uint32_t subpanel_mask, double x, double y, double w, double h);
    void (*panel_slider_sub)(int flags, double *value, int32_t *int_value, const char *label, void (*callback)(),
                             uint32_t panel_mask, uint32_t subpanel_mask, double x, double y, double h, double w,
                             double min, double max);
    // The proximity map's needs (panel/, command/): building the map page
    // once (panel_refresh above redraws it), and the Command Window's
    // keyboard callback (Escape typed in the map window).
    void (*build_map_panel)();
    void (*command_window_key)(unsigned char key, int x, int y);
};

extern ExtrasUpcalls extras_upcalls;
