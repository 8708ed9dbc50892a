// Vertex lists (`vertex`: points of the drawn tube surface as text, all or
// a random sample) and the timing of the drawing pass (`profile`).
#include "export/export.h"

#include <cstring>

#include "common/common.h"
#include "export/drawing_emitters.h"
#include "model/link.h"

// Writes points of the drawn surface as text while a drawing pass runs in vertex mode, and times
// repeated redraws. The command sets vertex_fraction and clears vertex_counter before the pass;
// vertex_write_point reads the first and raises the second, and the closing message reports the
// count.
double vertex_fraction = 1.02;
static int vertex_counter = 0;

void vertex_write_point()
{
    if (rand_uniform() < vertex_fraction) {
        const Vector &p = export_quad_points()[0];
        numfmt_fprintf(export_stream, "%f %f %f\n", p.x, p.y, p.z);
        ++vertex_counter;
    }
}

static void vertex_command(CommandArgs &a)
{
    char name[EXPORT_NAME_SIZE];
    export_copy_name(name, a.nargs >= 1 ? a.words[1] : "knot");
    strcat(name, ".vert");
    // Words count from 1 and reals from 0, so reals[1] is the second argument. Without it the
    // value goes back to 1.02, so a sample fraction never carries over to the next run.
    vertex_fraction = a.nargs == 2 ? a.reals[1] : 1.02;
    vertex_counter = 0;
    CNumericLocale c_numbers;
    if (!export_open(name, "w"))
        return;
    export_select_mode("vertex");
    export_display_pass();
    bool written = export_close();
    // Restored before the result is tested, so a failed close does not leave the export mode
    // selected.
    export_restore_mode();
    if (!written)
        return;
    print_message_s("Data written to file `%s'.\n", name);
    int total = sv::ncurve * sv::nsegments * bead_count;
    snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "%d of %d vertices output (%.2f%%).\n", vertex_counter, total,
             total ? 100.0 * vertex_counter / total : 0.0);
    print_message(message_buffer);
}

int vertex_action(CommandArgs &a)
{
    vertex_command(a);
    return 1;
}

int profile_action(CommandArgs &a)
{
    double start, end;
    wall_seconds(&start);
    int trials = a.nargs >= 2 ? a.ints[1] : 10;
    if (a.nargs >= 1 && strcmp(a.words[1], "draw") == 0) {
        for (int i = 0; i < trials; ++i)
            export_upcalls.display_view_window();
    }
    wall_seconds(&end);
    double elapsed = end - start;
    snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "Time is %g seconds for %d trials: %g seconds per trial.\n",
             elapsed, trials, trials ? elapsed / trials : 0.0);
    print_message(message_buffer);
    return 1;
}
