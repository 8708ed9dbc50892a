// DXF exports of the drawn tube surface: one closed POLYLINE per quad
// (`pgdxf`) or one 3DFACE per quad (`pfdxf`), plain or broken; and the
// copying of the DXF header files of the resource folder.
#include "export/export.h"

#include <cstring>
#include <initializer_list>
#include <string>
#include <sys/stat.h>

#include "common/common.h"
#include "export/drawing_emitters.h"
#include "model/files.h"
#include "model/link.h"

void dxf_write_polyline()
{
    const Vector *p = export_quad_points();
    count_face(102);
    FILE *f = export_stream;
    fputs("POLYLINE\n  8\n0\n 66\n1\n 70\n8\n  0\n", f);
    for (int i : {0, 1, 2, 3, 0})
        numfmt_fprintf(f, "VERTEX\n  8\n0\n 10\n%f\n 20\n%f\n 30\n%f\n 70\n32\n  0\n", p[i].x, p[i].y, p[i].z);
    fputs("SEQEND\n  8\n0\n  0\n", f);
}

void emit_and_dxf_polyline()
{
    export_upcalls.run_texture_function();
    dxf_write_polyline();
}

void dxf_write_3dface()
{
    const Vector *p = export_quad_points();
    FILE *f = export_stream;
    fputs("3DFACE\n  8\n0\n", f);
    count_face(102);
    numfmt_fprintf(f, " 10\n%f\n 20\n%f\n 30\n%f\n", p[0].x, p[0].y, p[0].z);
    numfmt_fprintf(f, " 11\n%f\n 21\n%f\n 31\n%f\n", p[1].x, p[1].y, p[1].z);
    numfmt_fprintf(f, " 12\n%f\n 22\n%f\n 32\n%f\n", p[2].x, p[2].y, p[2].z);
    numfmt_fprintf(f, " 13\n%f\n 23\n%f\n 33\n%f\n", p[3].x, p[3].y, p[3].z);
    fputs("  0\n", f);
}

void emit_and_dxf_3dface()
{
    export_upcalls.run_texture_function();
    dxf_write_3dface();
}

bool export_open_with_header(const char *name, const char *header)
{
    // The header is read whole before the file is made, so that a header
    // that cannot be read leaves no half-made file behind.
    std::string path = std::string(resource_subdir ? resource_subdir : ".") + "/" + header;
    FILE *in = fopen(path.c_str(), "rb");
    if (!in) {
        complain_s("!Can't copy the header file `%s'.", header);
        return false;
    }
    std::string text;
    char chunk[4096];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, in)) > 0)
        text.append(chunk, got);
    bool failed = ferror(in);
    fclose(in);
    if (failed) {
        complain_s("!Can't copy the header file `%s'.", header);
        return false;
    }
    if (!export_open(name, "w"))
        return false;
    fwrite(text.data(), 1, text.size(), export_stream);
    fchmod(fileno(export_stream), 0644);
    return true;
}

static bool wants_broken(const char *second_word, int count)
{
    return (count >= 2 && strcmp(second_word, "broken") == 0) || export_upcalls.broken_surface_mode();
}

// Opens the file and selects the polyline or 3DFACE mode (its broken
// form when asked) for one pass, the twist fixed first when `smart` is
// on; false when the file cannot be opened.
static bool begin_dxf_pass(const char *name, bool broken, const char *broken_mode, const char *plain_mode)
{
    if (!export_open(name, "w"))
        return false;
    fix_twist_if_smart(0);
    export_upcalls.save_restore_drawing_function(0);
    if (broken)
        print_message("Drawing as a broken surface.\n");
    export_upcalls.set_drawing_function(broken ? broken_mode : plain_mode);
    face_total = sv::nsegments * bead_count * sv::ncurve;
    return true;
}

void pgdxf_command(const char *word, const char *second, int count)
{
    char name[EXPORT_NAME_SIZE];
    export_copy_name(name, count >= 1 ? word : "knot");
    if (count >= 1)
        strcat(name, ".dxf");
    else
        strcpy(name, "knot.dxf");
    CNumericLocale c_numbers;
    if (!begin_dxf_pass(name, wants_broken(second, count), "broken-polygon-dxf", "polygon-dxf"))
        return;
    print_message_d("*** NOTE: This outputs DXF polylines. Use `pfdxf' if you want 3DFACEes.\n"
                    "Number of polylines is %d.\n",
                    face_total);
    copy_file_to_stream(resource_subdir, "PolygonDXF", export_stream);
    export_display_pass();
    fputs("ENDSEC\n  0\nEOF\n", export_stream);
    bool written = export_close();
    export_restore_mode();
    if (!written)
        return;
    print_message_s("-\nData written to file `%s'.\n", name);
}

void pfdxf_command(const char *word, const char *second, int count)
{
    char name[EXPORT_NAME_SIZE];
    export_copy_name(name, count >= 1 ? word : "knot");
    add_suffix(".dxf", name);
    CNumericLocale c_numbers;
    if (!begin_dxf_pass(name, wants_broken(second, count), "broken-3dface-dxf", "3dface-dxf"))
        return;
    print_message_d("Number of faces is %d.\n", face_total);
    fputs("  0\nSECTION\n  2\nENTITIES\n  0\n", export_stream);
    export_display_pass();
    fputs("ENDSEC\n  0\nEOF\n\n", export_stream);
    bool written = export_close();
    export_restore_mode();
    if (!written)
        return;
    print_message_s("-\nData written to file `%s'.\n", name);
}

int pgdxf_action(CommandArgs &a)
{
    pgdxf_command(a.words[1], a.words[2], a.nargs);
    return 1;
}

int pfdxf_action(CommandArgs &a)
{
    pfdxf_command(a.words[1], a.words[2], a.nargs);
    return 1;
}
