// The drawing-function table and its 43 modes.
//
// A mode row names what each slot becomes: a function, GL (the slot's
// entry of the plain GL column), NONE (a function that does nothing) or
// nothing at all, in which case the slot keeps the previous mode's
// function.  Only "normal" and "nothing" touch the four line slots.
#include "render/drawing_functions.h"

#include <GL/gl.h>
#include <cstring>

#include "common/common.h"
#include "edit/edit.h"
#include "export/export.h"
#include "model/extents.h"
#include "model/link.h"
#include "physics/forces.h"
#include "physics/integrators.h"
#include "physics/measures.h"
#include "physics/relax.h"
#include "render/breakup.h"
#include "render/draw_knot.h"
#include "render/primitives.h"
#include "render/render.h"

// ---------------------------------------------------------------------------
// The plain GL column
// ---------------------------------------------------------------------------

void gl_normal_emitter(const double *n)
{
    // Without graphics there may be no GL context to call into, so each emitter of this column
    // tests the flag itself and callers can use the table unconditionally.
    if (graphics_enabled)
        glNormal3dv(n);
}

void gl_vertex_emitter(const double *p)
{
    if (graphics_enabled)
        glVertex3dv(p);
}

// Serves as the end function for polygons, quads, strips and loops alike, because glEnd closes
// whatever primitive is open.
void gl_end_emitter()
{
    if (graphics_enabled)
        glEnd();
}

// Tests the same flag as gl_end_emitter, so a begin that was skipped is matched by an end that is
// skipped too.
static void gl_begin(GLenum kind)
{
    if (graphics_enabled)
        glBegin(kind);
}

void gl_begin_polygon() { gl_begin(GL_POLYGON); }
void gl_begin_quads() { gl_begin(GL_QUADS); }
void gl_begin_line_strip() { gl_begin(GL_LINE_STRIP); }
void gl_begin_line_loop() { gl_begin(GL_LINE_LOOP); }

static void emit_nothing_point(const double *) {}
static void emit_nothing() {}

// The entries are positional and must keep the order of the struct's fields. The mode rows refer
// to this column through GLP and GLV, and emit_plain_quad draws through it whatever the mode is.
DrawingFunctions default_drawing_functions = {
    gl_normal_emitter, gl_vertex_emitter, gl_begin_polygon,    gl_end_emitter, gl_begin_quads,
    gl_end_emitter,    gl_begin_line_strip, gl_end_emitter,    gl_begin_line_loop, gl_end_emitter,
};

// Starts as no-ops in every slot, in step with the initial mode name "nothing". Since a null row
// entry leaves its slot alone, no slot ever becomes null and callers need not test.
DrawingFunctions drawing_functions = {
    emit_nothing_point, emit_nothing_point, emit_nothing, emit_nothing, emit_nothing,
    emit_nothing,       emit_nothing,       emit_nothing, emit_nothing, emit_nothing,
};

// The current quad, shared by all emitters. The begin and end functions take no arguments, so the
// corners and their normals must be stored here before emit_quad or emit_plain_quad is called.
Vector quad_points[4];
Vector quad_normals[4];
char drawing_mode_name[DRAWING_MODE_NAME_SIZE] = "nothing";
char saved_drawing_mode_name[DRAWING_MODE_NAME_SIZE] = "";
int broken_surface_mode = 0;
int file_modes_allowed = 1;
// The step that begin_deformed_polygon runs first. Selecting "texture" or "t2broken" replaces it;
// the other rows leave the last choice in place.
PlainEmitter texture_function = offset_quad_by_normals;

// The four corners of the current quad, each normal before its point.
static void emit_quad_corners(const DrawingFunctions &f)
{
    for (int i = 0; i < 4; ++i) {
        // GL attaches the current normal to a vertex at the moment the vertex is issued, hence the
        // order. Passing the address of x relies on x, y and z lying next to each other as three
        // doubles.
        f.emit_normal(&quad_normals[i].x);
        f.emit_vertex(&quad_points[i].x);
    }
}

// Sends the current quad through the selected mode. The count rises only after end_quads, so
// during the begin and end functions par_Npoly is the zero-based index of this quad; the texture
// and dnormal modes compute their position from it.
void emit_quad()
{
    const DrawingFunctions &f = drawing_functions;
    f.begin_quads();
    emit_quad_corners(f);
    f.end_quads();
    ++sv::par_Npoly;
}

// Bypasses the mode's table and leaves par_Npoly unchanged, so pieces drawn this way do not shift
// the quad index that other functions rely on.
void emit_plain_quad()
{
    const DrawingFunctions &gl = default_drawing_functions;
    gl.begin_polygon();
    emit_quad_corners(gl);
    gl.end_polygon();
}

void begin_plain_polygon()
{
    default_drawing_functions.begin_polygon();
}

void begin_deformed_polygon()
{
    // Must come before the polygon is opened: GL accepts little besides vertex data between
    // glBegin and glEnd, and changes to the quad have to be made before its corners are sent.
    texture_function();
    default_drawing_functions.begin_polygon();
}

// ---------------------------------------------------------------------------
// The dnormal and texture modes
// ---------------------------------------------------------------------------

static constexpr unsigned DNORMAL_OUTLINE_COLOUR = 0xFFFF9944;

// Opens the outline through the mode's own line slots. The dnormal row keeps those slots, so they
// are GL calls after "normal" and no-ops after "nothing".
void dnormal_begin_quad()
{
    set_packed_colour((int)DNORMAL_OUTLINE_COLOUR);
    drawing_functions.begin_line_loop();
}

// With Debug, every ring's first quad is labelled with its bead and its
// step along the tube.
void dnormal_end_quad()
{
    // The loop is closed before the label is drawn, since drawing text is not allowed inside an
    // open primitive.
    drawing_functions.end_line_loop();
    int n = sv::nsegments, c = sv::ncurve;
    // The tests run from left to right, so n is known to be positive before it divides. A
    // remainder of 0 picks the first quad of a ring of n sides.
    if (!sv::Debug || !graphics_enabled || n <= 0 || c <= 0 || sv::par_Npoly % n != 0)
        return;
    if (drawn_component < 0 || drawn_component >= component_count)
        return;
    const Component &comp = component_table[drawn_component];
    // Turns the ring number into a step along the component, shifted back by half a bead's steps
    // less one. With n = 8, c = 4 and beads 0 to 9, quad 0 gives r = -1, which wraps to 39 and is
    // labelled "9 3"; quad 8 gives r = 0 and "0 0".
    int r = sv::par_Npoly / n - c / 2 + 1;
    if (r < 0)
        r += (comp.last - comp.first + 1) * c;
    // The label sits at the mean of the four corners.
    Vector centre = {0, 0, 0};
    for (const Vector &p : quad_points)
        add_vector(&centre, &centre, &p);
    mult_vector(&centre, &centre, 0.25);
    char label[32];
    snprintf(label, sizeof label, "%d %d", comp.first + r / c, r % c);
    draw_text_8x13(label, centre.x, centre.y, centre.z);
}

static double texture_coordinates[4][2];
// Index of the corner whose texture coordinates go out next. texture_begin_quad resets it, and
// emit_textured_vertex advances it once per vertex.
static int texture_corner = 0;

void texture_begin_quad()
{
    texture_corner = 0;
    // The quad index splits into a column around the tube and a ring along it. With 8 sides, quad
    // 19 is column 3 of ring 2, so u runs from 3 to 4 steps and v from 2 to 3. Falling back to 1
    // side avoids a division by zero.
    int n = sv::par_Npoly, sides = sv::nsegments > 0 ? sv::nsegments : 1;
    double us = tube_texture_steps[0], vs = tube_texture_steps[1];
    double ua = (n % sides) * us, ub = ua + us, va = (n / sides) * vs, vb = va + vs;
    // Goes round the quad in the order in which the corners are emitted, so entry i belongs to
    // quad_points[i].
    double corners[4][2] = {{ua, va}, {ub, va}, {ub, vb}, {ua, vb}};
    memcpy(texture_coordinates, corners, sizeof corners);
    default_drawing_functions.begin_polygon();
}

// The coordinates must precede the vertex, because GL latches them when the vertex is issued. The
// corner wraps after four, which keeps the index inside the array even if more vertices follow
// without a new begin.
void emit_textured_vertex(const double *p)
{
    if (graphics_enabled)
        glTexCoord2dv(texture_coordinates[texture_corner]);
    texture_corner = (texture_corner + 1) % 4;
    if (graphics_enabled)
        glVertex3dv(p);
}

// ---------------------------------------------------------------------------
// Mode rows
// ---------------------------------------------------------------------------

// Markers of a row's slot entries; never called.
static void slot_gl_point(const double *) {}
// Recognised by address alone. It has the same empty body as emit_nothing but must stay a separate
// function, or the slot setters could not tell "use GL" from "do nothing".
static void slot_gl() {}
#define GLP slot_gl_point
#define GLV slot_gl
#define NOP emit_nothing_point
#define NOV emit_nothing

enum LineSlots { LINES_KEEP, LINES_GL, LINES_NONE };
// With GL_COLOR_MATERIAL on, glColor calls drive the lit material. The setting persists through
// KEEP rows: after "spectrum" it stays on until "normal", the one row that turns it off, is
// selected.
enum ColourMaterial { COLOUR_MATERIAL_KEEP, COLOUR_MATERIAL_ON, COLOUR_MATERIAL_OFF };

// One row of the mode table. A null entry means that the slot keeps its function: "spectrum"
// chosen after "broken" still has broken_begin_quad in begin_polygon.
struct DrawingMode {
    const char *name;
    // Marks the rows that set_drawing_function passes over while file_modes_allowed is 0.
    bool file;
    PointEmitter emit_normal, emit_vertex;
    PlainEmitter begin_polygon, end_polygon, begin_quads, end_quads;
    LineSlots lines;
    bool broken;
    ColourMaterial colour_material;
    // Further effects of selecting the mode; false when the mode runs a
    // script instead and keeps the current name.
    bool (*effect)();
};

// Fills the effect field of plain rows, because set_drawing_function calls it without a null test.
static bool no_effect() { return true; }

// Runs the fmax command only while fmax is zero, so a value already set is kept.
static bool forces_effect()
{
    if (sv::fmax == 0)
        fmax_command(true);
    return true;
}

static bool t2broken_effect()
{
    texture_function = quad_grid_breakup;
    return true;
}

static bool texture_effect()
{
    texture_function = offset_quad_by_normals;
    return true;
}

static bool se_effect()
{
    sv::background = 0;
    set_clear_colour(0);
    return true;
}

// The row's slots are all null, so selecting it changes none of them by itself and the script does
// the work. Returning false keeps the typed word from overwriting whatever mode name stands after
// the script.
static bool shadow_effect()
{
    execute_command_text("<draw-shadow.qvs");
    return false;
}

static bool wshadow_effect()
{
    execute_command_text("<draw-wshadow.qvs");
    return false;
}

// The row leaves begin_quads null because the function depends on pspersp. The flag is read at
// selection, so a later change of it takes effect only when the mode is selected again.
static bool postscript_effect()
{
    drawing_functions.begin_quads = sv::pspersp ? track_ring_angle_alt : track_ring_angle;
    return true;
}

static bool broken_postscript_effect()
{
    drawing_functions.begin_quads = sv::pspersp ? emit_and_track_ring_angle_alt : emit_and_track_ring_angle;
    return true;
}

// A sum of zero or less is reported, but the mode is still selected, with k set to 102; with i and
// j at 0 the sum is then 102.
static bool skipping_effect()
{
    if (sv::i + sv::j + sv::k <= 0) {
        complain("!i + j + k must be greater than zero.");
        sv::k = 102;
    }
    return true;
}

// A file mode that writes every quad in end_quads.
#define FILE_WRITER(name, writer, broken)                                                                       \
    {name, true, NOP, NOP, nullptr, nullptr, NOV, writer, LINES_KEEP, broken, COLOUR_MATERIAL_KEEP, no_effect}

// Rows are searched from the top and the first match wins, so their order decides which mode a
// word gets when it fits several names.
static const DrawingMode drawing_modes[DRAWING_MODE_COUNT] = {
    {"normal", false, GLP, GLP, GLV, GLV, GLV, GLV, LINES_GL, false, COLOUR_MATERIAL_OFF, no_effect},
    {"nothing", false, NOP, NOP, NOV, NOV, NOV, NOV, LINES_NONE, false, COLOUR_MATERIAL_KEEP, no_effect},
    {"anormal", false, GLP, GLP, GLV, GLV, GLV, anormal_end_quad, LINES_KEEP, false, COLOUR_MATERIAL_KEEP,
     no_effect},
    {"bnormal", false, GLP, GLP, nullptr, nullptr, spectrum_begin_quad, GLV, LINES_KEEP, false, COLOUR_MATERIAL_ON,
     no_effect},
    {"spectrum", false, GLP, GLP, nullptr, nullptr, spectrum_begin_quad, GLV, LINES_KEEP, false,
     COLOUR_MATERIAL_ON, no_effect},
    {"forces", false, GLP, GLP, nullptr, nullptr, forces_begin_quad, GLV, LINES_KEEP, false, COLOUR_MATERIAL_KEEP,
     forces_effect},
    {"broken", false, GLP, GLP, broken_begin_quad, GLV, broken_begin_quad, GLV, LINES_KEEP, true,
     COLOUR_MATERIAL_KEEP, no_effect},
    {"sbroken", false, GLP, GLP, GLV, GLV, sbroken_begin_quad, GLV, LINES_KEEP, true, COLOUR_MATERIAL_ON,
     no_effect},
    {"newbroken", false, GLP, GLP, GLV, GLV, newbroken_begin_quad, GLV, LINES_KEEP, true, COLOUR_MATERIAL_KEEP,
     no_effect},
    {"tbroken", false, GLP, emit_textured_vertex, GLV, GLV, emit_and_set_quad_texcoords, GLV, LINES_KEEP, true,
     COLOUR_MATERIAL_KEEP, no_effect},
    {"t2broken", false, GLP, GLP, GLV, GLV, emit_and_set_quad_texcoords, GLV, LINES_KEEP, true,
     COLOUR_MATERIAL_KEEP, t2broken_effect},
    {"texture", false, GLP, emit_textured_vertex, nullptr, nullptr, texture_begin_quad, GLV, LINES_KEEP, false,
     COLOUR_MATERIAL_KEEP, texture_effect},
    {"rnormal", false, GLP, GLP, nullptr, nullptr, rnormal_begin_quad, GLV, LINES_KEEP, false, COLOUR_MATERIAL_ON,
     no_effect},
    {"snormal", false, GLP, GLP, nullptr, nullptr, snormal_begin_quad, GLV, LINES_KEEP, false, COLOUR_MATERIAL_ON,
     no_effect},
    {"cnormal", false, GLP, GLP, nullptr, nullptr, cnormal_begin_quad, GLV, LINES_KEEP, false,
     COLOUR_MATERIAL_KEEP, no_effect},
    {"dnormal", false, GLP, GLP, nullptr, nullptr, dnormal_begin_quad, dnormal_end_quad, LINES_KEEP, false,
     COLOUR_MATERIAL_KEEP, no_effect},
    {"circ", false, GLP, GLP, nullptr, nullptr, circ_begin_quad, GLV, LINES_KEEP, false, COLOUR_MATERIAL_KEEP,
     no_effect},
    {"flat", false, NOP, NOP, nullptr, nullptr, NOV, flat_end_quad, LINES_KEEP, false, COLOUR_MATERIAL_KEEP,
     no_effect},
    {"SE", false, NOP, NOP, nullptr, nullptr, NOV, se_end_quad, LINES_KEEP, false, COLOUR_MATERIAL_KEEP, se_effect},
    {"shadow", false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, LINES_KEEP, false, COLOUR_MATERIAL_KEEP,
     shadow_effect},
    {"wshadow", false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, LINES_KEEP, false,
     COLOUR_MATERIAL_KEEP, wshadow_effect},
    {"hflat", false, NOP, NOP, nullptr, nullptr, NOV, hflat_end_quad, LINES_KEEP, false, COLOUR_MATERIAL_KEEP,
     no_effect},
    {"enormal", false, GLP, GLP, nullptr, nullptr, enormal_begin_quad, GLV, LINES_KEEP, false,
     COLOUR_MATERIAL_KEEP, no_effect},
    {"postscript", true, NOP, NOP, nullptr, nullptr, nullptr, ps_old_write_quad, LINES_KEEP, false,
     COLOUR_MATERIAL_KEEP, postscript_effect},
    {"broken-postscript", true, NOP, NOP, nullptr, nullptr, nullptr, ps_old_write_quad, LINES_KEEP, false,
     COLOUR_MATERIAL_KEEP, broken_postscript_effect},
    FILE_WRITER("companion", capture_satellite_vertex, false),
    {"optik", true, optik_normal, optik_vertex, nullptr, nullptr, optik_begin_quad, optik_end_quad, LINES_KEEP,
     false, COLOUR_MATERIAL_KEEP, no_effect},
    FILE_WRITER("NURBS", nurbs_capture_point, false),
    FILE_WRITER("wavefront-1", obj_write_vertex, false),
    FILE_WRITER("bwavefront-1", obj_write_broken_vertices, true),
    FILE_WRITER("alias", sdl_write_face, false),
    FILE_WRITER("wavefront-2", obj_write_face, false),
    FILE_WRITER("StL", stl_write_quad, false),
    FILE_WRITER("bwavefront-2", obj_write_broken_face, true),
    FILE_WRITER("raw", raw_write_quad, false),
    FILE_WRITER("path", pdxf_write_vertex, false),
    FILE_WRITER("rawpath", kpath_write_point, false),
    FILE_WRITER("vertex", vertex_write_point, false),
    FILE_WRITER("polygon-dxf", dxf_write_polyline, false),
    FILE_WRITER("broken-polygon-dxf", emit_and_dxf_polyline, false),
    FILE_WRITER("3dface-dxf", dxf_write_3dface, false),
    FILE_WRITER("broken-3dface-dxf", emit_and_dxf_3dface, false),
    {"skipping", false, nullptr, nullptr, nullptr, nullptr, skipping_begin_quad, NOV, LINES_KEEP, false,
     COLOUR_MATERIAL_KEEP, skipping_effect},
};

// Returns null outside the table, so a caller can list the names by counting up from 0 until null
// comes back.
const char *drawing_mode_table_name(int i)
{
    return i >= 0 && i < DRAWING_MODE_COUNT ? drawing_modes[i].name : nullptr;
}

// Three cases: the marker takes the GL function, null leaves the slot as it was, and anything else
// is installed as given.
static void set_point_slot(PointEmitter *slot, PointEmitter entry, PointEmitter gl)
{
    if (entry == GLP)
        *slot = gl;
    else if (entry)
        *slot = entry;
}

static void set_plain_slot(PlainEmitter *slot, PlainEmitter entry, PlainEmitter gl)
{
    if (entry == GLV)
        *slot = gl;
    else if (entry)
        *slot = entry;
}

// Installs a row's slots and GL state but not its effect, which the caller runs afterwards so that
// it can override a slot, as the postscript modes do with begin_quads.
static void apply_mode(const DrawingMode &m)
{
    DrawingFunctions &f = drawing_functions;
    const DrawingFunctions &gl = default_drawing_functions;
    set_point_slot(&f.emit_normal, m.emit_normal, gl.emit_normal);
    set_point_slot(&f.emit_vertex, m.emit_vertex, gl.emit_vertex);
    set_plain_slot(&f.begin_polygon, m.begin_polygon, gl.begin_polygon);
    set_plain_slot(&f.end_polygon, m.end_polygon, gl.end_polygon);
    set_plain_slot(&f.begin_quads, m.begin_quads, gl.begin_quads);
    set_plain_slot(&f.end_quads, m.end_quads, gl.end_quads);
    if (m.lines == LINES_GL) {
        f.begin_line_strip = gl.begin_line_strip;
        f.end_line_strip = gl.end_line_strip;
        f.begin_line_loop = gl.begin_line_loop;
        f.end_line_loop = gl.end_line_loop;
    } else if (m.lines == LINES_NONE) {
        f.begin_line_strip = f.end_line_strip = f.begin_line_loop = f.end_line_loop = emit_nothing;
    }
    // Only ever raises the flag; set_drawing_function has already cleared it for the new
    // selection.
    if (m.broken)
        broken_surface_mode = 1;
    if (graphics_enabled && m.colour_material == COLOUR_MATERIAL_ON)
        glEnable(GL_COLOR_MATERIAL);
    else if (graphics_enabled && m.colour_material == COLOUR_MATERIAL_OFF)
        glDisable(GL_COLOR_MATERIAL);
}

void set_drawing_function(const char *name)
{
    broken_surface_mode = 0;
    // Enabling or disabling colour material acts on the current GL context, so the view window has
    // to be current before the row is applied.
    if (graphics_enabled)
        view_window_make_current();
    const DrawingMode *chosen = nullptr;
    for (const DrawingMode &m : drawing_modes) {
        if (m.file && !file_modes_allowed)
            continue;
        // File rows have been skipped by now if they are barred, so a word that would match one
        // can still reach a later row or end as unknown.
        if (match_prefix(name, m.name)) {
            chosen = &m;
            break;
        }
    }
    if (!chosen) {
        complain("!Unknown drawing function.");
        return;
    }
    // The word may be the caller's own kept name.
    char word[DRAWING_MODE_NAME_SIZE];
    // Keeps the word as the caller gave it, not the row's full name, cut to the buffer size.
    // Copying it before the effect runs also protects it from a script that selects another mode.
    snprintf(word, sizeof word, "%s", name);
    apply_mode(*chosen);
    if (chosen->effect())
        memcpy(drawing_mode_name, word, sizeof word);
    // The view shows the new mode at its next redraw.
    sv::dirty = 1;
}

// 0 saves and 1 restores; other values do nothing. Only the name is kept, so restoring is a full
// new selection that runs the mode's effect again and leaves null slots as the mode in between set
// them.
void save_restore_drawing_function(int which)
{
    if (which == 0)
        memcpy(saved_drawing_mode_name, drawing_mode_name, sizeof drawing_mode_name);
    else if (which == 1)
        set_drawing_function(saved_drawing_mode_name);
}

// Bars the file modes for this one selection, so they can be reached only through
// set_drawing_function itself. The flag then goes to 1, whatever it was before the call.
void set_user_drawing_function(const char *name)
{
    file_modes_allowed = 0;
    set_drawing_function(name);
    file_modes_allowed = 1;
}
