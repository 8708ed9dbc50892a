// Knot path exports (`pdxf`, `kpath`): one chosen point of the tube's
// cross-section on every N-th ring, as DXF B-spline vertices or as text.
#include "export/export.h"

#include <cstring>

#include "common/common.h"
#include "export/drawing_emitters.h"
#include "model/drawing_state.h"
#include "model/link.h"

// These four are shared between pdxf_command, which sets them before the draw, and path_point_due,
// which reads them and advances the two counters once per quad written.
static int path_position = 0;
static int path_ring_step = 1;
static int path_quad_counter = 0;
static int path_ring_counter = 0;

// True when the quad in hand is the chosen point of a ring to write.
static bool path_point_due()
{
    // At least 1, so that the remainder below never divides by zero.
    int n = sv::nsegments > 0 ? sv::nsegments : 1;
    bool due = false;
    // With 8 segments, position 3 and step 2, quads 3, 19 and 35 are due; quads 11 and 27 only
    // advance the ring count.
    if (path_quad_counter % n == path_position) {
        due = path_ring_counter % path_ring_step == 0;
        ++path_ring_counter;
    }
    ++path_quad_counter;
    return due;
}

void pdxf_write_vertex()
{
    // The test must run for every quad, since it also does the counting.
    if (!path_point_due())
        return;
    const Vector &p = export_quad_points()[0];
    numfmt_fprintf(export_stream, "VERTEX\n  8\n0\n 10\n%f\n 20\n%f\n 30\n%f\n 70\n48\n  0\n", p.x, p.y, p.z);
}

void kpath_write_point()
{
    if (!path_point_due())
        return;
    const Vector &p = export_quad_points()[0];
    numfmt_fprintf(export_stream, "%f %f %f\n", p.x, p.y, p.z);
}

void pdxf_command(const char *kind, const char *file, const char *word2, int number2, const char *word3,
                  int number3, int count)
{
    bool dxf = strcmp(kind, "dxf") == 0;
    bool frame = count == 2 && strcmp(word2, "frame") == 0;
    if (frame) {
        path_ring_step = 1;
        number2 = 0;
    } else if (count >= 3) {
        path_ring_step = strcmp(word3, "ncur") == 0 ? sv::ncurve : number3;
        // A step of 0 would divide by zero in path_point_due.
        if (path_ring_step < 1) {
            complain("!Skip value must be positive.");
            return;
        }
    } else {
        path_ring_step = 1;
    }
    path_ring_counter = 0;
    if (component_count != 1) {
        complain("!This commands only works for one component knots.");
        return;
    }
    fix_twist_if_smart(1);
    char name[EXPORT_NAME_SIZE];
    CNumericLocale c_numbers;
    if (dxf) {
        if (count >= 1) {
            export_copy_name(name, file);
            strcat(name, ".dxf");
        } else {
            strcpy(name, "knot-path.dxf");
        }
        if (!export_open_with_header(name, "Bspline-curve-header.dxf"))
            return;
    } else {
        export_copy_name(name, count >= 1 ? file : "knot-path");
        if (!export_open(name, "w"))
            return;
    }
    export_select_mode(dxf ? "path" : "rawpath");
    path_quad_counter = 0;
    int n = sv::nsegments > 0 ? sv::nsegments : 1;
    // The position must lie in 0 to n - 1, the range of the remainder it is compared with.
    path_position = count >= 2 ? (int)positive_mod(number2, n) : 0;
    if (path_position != 0)
        print_message_d("Starting at vertex %d.\n", path_position);
    // Both globals are changed for this one draw and put back before the file is closed, so a
    // failed close cannot leave them altered.
    int saved_drawing = sv::Drawing;
    uint32_t saved_mode = knot_drawing_mode;
    sv::Drawing = 1;
    if (knot_drawing_mode != DRAW_FRENET)
        knot_drawing_mode = DRAW_SMOOTH;
    export_upcalls.draw_knot();
    sv::Drawing = saved_drawing;
    knot_drawing_mode = saved_mode;
    // SEQEND ends the run of VERTEX records, ENDSEC the section and EOF the file; the raw form is
    // bare coordinates and needs no trailer.
    if (dxf)
        fputs("SEQEND\n  8\n0\n  0\nENDSEC\n  0\nEOF\n", export_stream);
    bool written = export_close();
    export_restore_mode();
    if (!written)
        return;
    print_message_s("Data written to file `%s'.\n", name);
}

int pdxf_action(CommandArgs &a)
{
    // Words count from 1 and ints from 0, so words[2] and ints[1] are the same argument, as text
    // and as a number.
    pdxf_command("dxf", a.words[1], a.words[2], a.ints[1], a.words[3], a.ints[2], a.nargs);
    return 1;
}

int kpath_action(CommandArgs &a)
{
    pdxf_command("raw", a.words[1], a.words[2], a.ints[1], a.words[3], a.ints[2], a.nargs);
    return 1;
}
