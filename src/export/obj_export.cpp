// OBJ export: one vertex per quad of the tube pass (the quad's first
// corner) and one four-sided face per quad joining each ring to the next;
// broken surfaces get four vertices of their own per quad.  The vertex
// and face writers take a line prefix and suffix so that the JVX export
// writes the same lines inside XML tags.
#include "export/export.h"

#include <climits>
#include <cstring>

#include "common/common.h"
#include "export/drawing_emitters.h"
#include "model/link.h"
#include "model/snapshot.h"

char obj_point_prefix[8] = "v ", obj_point_suffix[8] = "";
char obj_face_prefix[8] = "f ", obj_face_suffix[8] = "";
int obj_normals = 0;
int obj_max_components = 12;
int obj_group_counter = 0;
int obj_closing_start = 0;
// Vertices the vertex pass wrote: a face that would name a vertex beyond
// them (the last ring of an open tube, whose far ring has no quad of its
// own) is left out, so that every index of the file names a vertex.
int obj_vertex_count = 1000000000;

void obj_set_prefixes(const char *point, const char *point_end, const char *face, const char *face_end)
{
    snprintf(obj_point_prefix, sizeof obj_point_prefix, "%s", point);
    snprintf(obj_point_suffix, sizeof obj_point_suffix, "%s", point_end);
    snprintf(obj_face_prefix, sizeof obj_face_prefix, "%s", face);
    snprintf(obj_face_suffix, sizeof obj_face_suffix, "%s", face_end);
}

void obj_write_vertex()
{
    const Vector *p = export_quad_points(), *n = export_quad_normals();
    count_face(102);
    numfmt_fprintf(export_stream, "%s%f %f %f%s\n", obj_point_prefix, p[0].x, p[0].y, p[0].z, obj_point_suffix);
    if (obj_normals)
        numfmt_fprintf(export_stream, "vn %f %f %f\n", n[0].x, n[0].y, n[0].z);
}

void obj_write_broken_vertices()
{
    export_upcalls.run_texture_function();
    const Vector *p = export_quad_points(), *n = export_quad_normals();
    count_face(102);
    for (int i = 0; i < 4; ++i)
        numfmt_fprintf(export_stream, "v %f %f %f\n", p[i].x, p[i].y, p[i].z);
    if (obj_normals)
        for (int i = 0; i < 4; ++i)
            numfmt_fprintf(export_stream, "vn %f %f %f\n", n[i].x, n[i].y, n[i].z);
}

// The tube pass emits the closing ring already turned by the tube's
// closing offset (its quad j starts at the last ring's point j + s), so in
// the order of the vertices written, point j of the last ring meets point
// j of ring 0: the offset in vertex indices is 0.
static const int OBJ_VERTEX_CLOSING_OFFSET = 0;

void obj_write_face()
{
    int n = sv::nsegments > 0 ? sv::nsegments : 1;
    int q = sv::npoly;
    int j = q % n, j1 = (j + 1) % n, base = q - j;
    int a = q + 1, b = base + j1 + 1, c, d;
    if (q < obj_closing_start) {
        c = base + n + j1 + 1;
        d = q + n + 1;
    } else {
        int k = (j + OBJ_VERTEX_CLOSING_OFFSET) % n;
        d = k + 1;
        c = ((k + 1) % n) + 1;
    }
    bool in_range = a <= obj_vertex_count && b <= obj_vertex_count && c <= obj_vertex_count &&
                    d <= obj_vertex_count;
    if (in_range) {
        if (obj_normals)
            numfmt_fprintf(export_stream, "f %d//%d %d//%d %d//%d %d//%d\n", a, a, b, b, c, c, d, d);
        else
            numfmt_fprintf(export_stream, "%s%d %d %d %d%s\n", obj_face_prefix, a, b, c, d, obj_face_suffix);
    }
    count_face(204);
}

void obj_write_broken_face()
{
    int q = sv::npoly;
    if (obj_normals)
        numfmt_fprintf(export_stream, "f %d//%d %d//%d  %d//%d  %d//%d\n", 4 * q + 1, 4 * q + 1, 4 * q + 2, 4 * q + 2,
                4 * q + 3, 4 * q + 3, 4 * q + 4, 4 * q + 4);
    else
        numfmt_fprintf(export_stream, "f %d %d %d %d\n", 4 * q + 1, 4 * q + 2, 4 * q + 3, 4 * q + 4);
    count_face(204);
}

void obj_vertex_pass(const char *mode)
{
    obj_vertex_count = 1000000000;
    export_upcalls.set_drawing_function(mode);
    export_display_pass();
    obj_vertex_count = sv::npoly;
}

void obj_face_pass(const char *mode)
{
    export_upcalls.set_drawing_function(mode);
    export_display_pass();
    obj_vertex_count = 1000000000;
}

int obj_write_component_file(const char *first, const char *second, int count)
{
    obj_normals = 0;
    char name[EXPORT_NAME_SIZE];
    if (count < 2) {
        export_copy_name(name, count >= 1 ? first : "knot");
    } else {
        if (!match_prefix(first, "normals")) {
            complain_s("!Unknown option: `%s'.", first);
            return 0;
        }
        obj_normals = 1;
        export_copy_name(name, second);
    }
    add_suffix(".obj", name);
    CNumericLocale c_numbers;
    if (!export_open(name, "w"))
        return 0;
    fix_twist_if_smart(1);
    face_total = bead_count * sv::nsegments * sv::ncurve;
    obj_closing_start = face_total - sv::nsegments;
    export_upcalls.save_restore_drawing_function(0);
    bool broken = export_upcalls.broken_surface_mode();
    if (broken)
        print_message("Drawing as a broken surface.\n");
    fputs("\ng\n", export_stream);
    print_message("Writing vertices.\n");
    obj_vertex_pass(broken ? "bwavefront-1" : "wavefront-1");
    numfmt_fprintf(export_stream, "\ng knot%02d\n", obj_group_counter++);
    print_message("\nWriting polygons.\n");
    obj_face_pass(broken ? "bwavefront-2" : "wavefront-2");
    bool written = export_close();
    export_restore_mode();
    if (!written)
        return 0;
    print_message_s("\nData written to file `%s'.\n", name);
    return 1;
}

// A component file failed (its writer said why) and the loop ended there:
// the set on disk is incomplete.  Names the file that failed, the files
// not tried after it and the files written before it, which are whole
// and stay.
static void report_incomplete_set(const char *base, int written, int components)
{
    snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
             "!`%s%d.obj' failed: the set of %d component files is incomplete", base, written, components);
    complain(message_buffer);
    if (written + 1 < components) {
        print_message("Not written either:");
        for (int c = written + 1; c < components; ++c) {
            snprintf(message_buffer, MESSAGE_BUFFER_SIZE, " `%s%d.obj'", base, c);
            print_message(message_buffer);
        }
        print_message(".\n");
    }
    if (written > 0) {
        print_message("Only these component files are complete:");
        for (int c = 0; c < written; ++c) {
            snprintf(message_buffer, MESSAGE_BUFFER_SIZE, " `%s%d.obj'", base, c);
            print_message(message_buffer);
        }
        print_message(".\n");
    }
}

static void objout_command(CommandArgs &a)
{
    obj_set_prefixes("v ", "", "f ", "");
    if (a.nargs == 2 && strcmp(a.words[1], "maxcomps") == 0) {
        if (!arg_int(a, 1, 0, INT_MAX, &obj_max_components))
            return;
        print_message_d("Maximum number of components allowed set to %d.\n", obj_max_components);
        return;
    }
    if (component_count == 1) {
        obj_write_component_file(a.words[1], a.words[2], a.nargs);
        return;
    }
    if (component_count <= 0) {
        complain("!Nothing to export!");
        return;
    }
    if (component_count > obj_max_components) {
        print_message("Too many components!  To increase the number use the command:\n    objout maxcomps N\n");
        print_message("where `N' is an integer.\n");
        return;
    }
    char base[EXPORT_NAME_SIZE];
    bool normals = false;
    if (a.nargs == 0)
        export_copy_name(base, "knot");
    else if (a.nargs == 1)
        export_copy_name(base, a.words[1]);
    else if (a.nargs == 2 && match_prefix(a.words[1], "normals")) {
        export_copy_name(base, a.words[2]);
        normals = true;
    } else {
        complain("!Wrong number of arguments for this command.");
        return;
    }
    int saved_silent = sv::silent;
    sv::silent = 1;
    int stored = snapshot_save(".objout");
    sv::silent = saved_silent;
    if (!stored)
        return;
    // Fixing the twist of one component turns per-component twist off;
    // the whole link comes back with the twist settings it had.
    int saved_itw = sv::itw;
    double saved_twist = sv::twist;
    int components = component_count, written = 0;
    for (int c = 0; c < components; ++c) {
        char name[EXPORT_NAME_SIZE + 16];
        snprintf(name, sizeof name, "%s%d", base, c);
        keep_component(c);
        int ok = normals ? obj_write_component_file("normals", name, 2) : obj_write_component_file(name, "", 1);
        // The link comes back whole after every component, written or not.
        sv::silent = 1;
        snapshot_load(".objout", 0);
        sv::silent = saved_silent;
        sv::itw = saved_itw;
        sv::twist = saved_twist;
        if (!ok)
            break;
        ++written;
    }
    if (written == components) {
        print_message("Each link component's data written to separate files: ");
        for (int c = 0; c < written; ++c) {
            snprintf(message_buffer, MESSAGE_BUFFER_SIZE, " `%s%d.obj'", base, c);
            print_message(message_buffer);
        }
        print_message(".\n");
        return;
    }
    report_incomplete_set(base, written, components);
}

int objout_action(CommandArgs &a)
{
    objout_command(a);
    return 1;
}
