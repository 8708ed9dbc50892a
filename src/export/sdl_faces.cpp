// SDL face models (`psdl`: one flat face per quad and a model that
// instances them) and bead-and-stick instance files (`bssdl`).
#include "export/export.h"

#include <cmath>
#include <cstring>
#include <string>

#include "common/common.h"
#include "export/drawing_emitters.h"
#include "model/link.h"

// Writes the drawn surface as numbered SDL faces, and the bead chain as placed QVbead and QVstick
// instances. For faces, the command leaves the shader name and broken flag in two statics, which
// sdl_write_face reads during the display pass; sv::npoly then tells the second file how many
// faces to instance. The bead and stick files need no pass and come straight from the bead tables.
static std::string sdl_face_shader = "KnotShader";
static bool sdl_face_broken = false;

void sdl_write_face()
{
    // Must run before the corners are fetched, so that the outline below is taken from the
    // deformed quad.
    if (sdl_face_broken)
        export_upcalls.run_texture_function();
    const Vector *p = export_quad_points();
    FILE *f = export_stream;
    numfmt_fprintf(f, "\n\nface KnotFace%d (active = TRUE, divisions = 4,\n     shader = (%s),\n", sv::npoly++,
            sdl_face_shader.c_str());
    fputs(sv::shadows ? "     casts_shadow = TRUE,\n " : "     casts_shadow = FALSE,\n ", f);
    fputs("    boundaries = (\n         (degree = 1,\n             knots = (0.0, 1.0, 2.0, 3.0, 4.0),\n"
          "             cvs = ( \n",
          f);
    // Corner 0 comes again at the end, so five vertices on knots 0 to 4 give four edges and a
    // closed outline.
    int corners[5] = {0, 1, 2, 3, 0};
    for (int i = 0; i < 5; ++i) {
        if (i > 0)
            fputs(",\n", f);
        numfmt_fprintf(f, "                cv((%f, %f, %f), 1.0)", p[corners[i]].x, p[corners[i]].y, p[corners[i]].z);
    }
    fputs(")\n        )\n));\n", f);
}

static void psdl_command(CommandArgs &a)
{
    char base[EXPORT_NAME_SIZE];
    export_copy_name(base, a.nargs >= 1 ? a.words[1] : "knot");
    sdl_face_shader = a.nargs >= 2 ? a.words[2] : "KnotShader";
    std::string definition = std::string(base) + "D.sdl", model = std::string(base) + "M.sdl";
    CNumericLocale c_numbers;
    if (!export_open(definition.c_str(), "w"))
        return;
    fix_twist_if_smart(1);
    export_upcalls.save_restore_drawing_function(0);
    // Both branches assign the flag, so a value from an earlier run cannot carry over.
    if ((a.nargs >= 3 && strcmp(a.words[3], "broken") == 0) || export_upcalls.broken_surface_mode()) {
        print_message("Outputing broken surface.\n");
        sdl_face_broken = true;
    } else {
        sdl_face_broken = false;
    }
    export_upcalls.set_drawing_function("alias");
    export_display_pass();
    bool written = export_close();
    export_restore_mode();
    if (!written)
        return;
    print_message_s("SDL DEFINITION written to file `%s'.\n", definition.c_str());
    // Instances count from 0, so numbering must have begun at 0 for this pass: npoly = 3 instances
    // KnotFace0 to KnotFace2.
    int faces = sv::npoly;
    if (!export_open(model.c_str(), "w"))
        return;
    for (int i = 0; i < faces; ++i)
        numfmt_fprintf(export_stream, "   instance KnotFace%d();\n", i);
    if (!export_close())
        return;
    print_message_s("SDL MODEL written to file `%s'.\n", model.c_str());
}

// Resetting the shader here also covers the early returns of psdl_command.
int psdl_action(CommandArgs &a)
{
    psdl_command(a);
    sdl_face_shader = "KnotShader";
    return 1;
}

static void bssdl_command(CommandArgs &a)
{
    if (bead_count <= 0) {
        complain("!Nothing to output.");
        return;
    }
    char bead_base[EXPORT_NAME_SIZE], stick_base[EXPORT_NAME_SIZE];
    export_copy_name(bead_base, a.nargs >= 1 ? a.words[1] : "knot");
    // The default copies the bead name, so it must precede the suffixes; later it would give
    // `knot-b.sdl-s.sdl`.
    export_copy_name(stick_base, a.nargs >= 2 ? a.words[2] : bead_base);
    strcat(bead_base, "-b.sdl");
    strcat(stick_base, "-s.sdl");
    CNumericLocale c_numbers;
    if (!export_open(bead_base, "w"))
        return;
    double d = 2 * sv::bead_radius;
    for (int b = 0; b < bead_count; ++b) {
        const Vector &p = bead_positions[b];
        numfmt_fprintf(export_stream, "{\n   trn (%f, %f, %f);\n   scale (%f, %f, %f);\n   inst QVbead ();\n}\n", p.x, p.y,
                p.z, d, d, d);
    }
    if (!export_close())
        return;
    print_message_s("Bead data written to file `%s'.\n", bead_base);
    if (!export_open(stick_base, "w"))
        return;
    double w = 2 * sv::cyl_rad;
    for (int c = 0; c < component_count; ++c) {
        const Component &comp = component_table[c];
        // With beads 0 to 4 an open component gets four sticks, a closed one five.
        int end = comp.closed ? comp.last : comp.last - 1;
        for (int b = comp.first; b <= end; ++b) {
            const Vector &p = bead_positions[b], &q = bead_positions[bead_next[b]];
            Vector m = {(p.x + q.x) / 2, (p.y + q.y) / 2, (p.z + q.z) / 2}, dv;
            sub_vector(&dv, &q, &p);
            double r = length_vector(&dv);
            // Angles that turn a stick along z into the direction from p to q: dv = (0, 2, 0)
            // gives 90 degrees for both. Coinciding beads get theta 0 instead of a division by
            // zero.
            double theta = r > 0 ? acos(dv.z / r) : 0, phi = atan2(dv.y, dv.x);
            numfmt_fprintf(export_stream,
                    "{\n   trn (%f, %f, %f);\n   rot (zaxis, %f);\n   rot (yaxis, %f);\n   scale (%f, %f, %f);\n"
                    "   inst QVstick ();\n}\n",
                    m.x, m.y, m.z, phi * 180 / M_PI, theta * 180 / M_PI, w, w, r);
        }
    }
    if (!export_close())
        return;
    print_message_s("\nStick data written to file `%s'.\n", stick_base);
}

int bssdl_action(CommandArgs &a)
{
    bssdl_command(a);
    return 1;
}
