// Tiled image export: `imtile` draws the scene once per tile with the tile
// kit (tile_render.cpp) narrowing the projection, reads each tile back and
// writes the picture as PPM or raw RGB, one row of tiles at a time, so
// memory holds one tile and one row of tiles, never the whole picture.
//
//   PPM file: "P6\n# PPM file created by Quorvane\n%d %d\n255\n", then
//   the rows from the top of the picture down, 3 bytes a pixel; raw RGB is
//   the same without the header.
#include <GL/gl.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/common.h"
#include "export/export.h"
#include "extras/extras.h"

// Limit for the width and the height separately, not for the number of pixels.
int imtile_max_dimension = 10000;
// Sticky: a name ending in .raw or .ppm changes it, and later names without either suffix use the
// format set last.
int imtile_format = IMAGE_FORMAT_PPM;
// Stays at 1.0 except while a tiled picture is being made.
double image_tile_scale = 1.0;

namespace {

// Owns what one picture needs, so that every early return in imtile_write cleans up the same way:
// the destructor resets the scale and deletes the tile kit. The stream `out` belongs to `output`
// and is not closed here.
struct TileRun {
    OutputFile output;  // abandoned unless the picture was finished
    FILE *out = nullptr;
    TileRender *tr = nullptr;
    std::vector<unsigned char> tile, row;
    ~TileRun()
    {
        image_tile_scale = 1.0;
        if (tr)
            tr_delete(tr);
    }
};

// Kind 0 and any unknown kind are taken as perspective, matching the name that imtile_write prints
// for them.
void set_tile_projection(TileRender *tr, const TileProjection &p)
{
    switch (p.kind) {
    case 1:
        tr_ortho(tr, p.left, p.right, p.bottom, p.top, p.near_plane, p.far_plane);
        break;
    case 2:
        tr_frustum(tr, p.left, p.right, p.bottom, p.top, p.near_plane, p.far_plane);
        break;
    default:
        tr_perspective(tr, p.fov, p.aspect, p.near_plane, p.far_plane);
    }
}

}  // namespace

void imtile_write(const char *file_word, int across, int down, int tile_width, int tile_height)
{
    if (across < 1 || down < 1 || tile_width < 1 || tile_height < 1) {
        complain("!bad values for one or more parameters");
        return;
    }
    // The products are formed in 64 bits, since 100000 tiles of 100000 pixels would overflow an
    // int. Once both sides have passed the limit, which is an int, the later casts to int lose
    // nothing.
    long long width = (long long)across * tile_width, height = (long long)down * tile_height;
    if (width > imtile_max_dimension || height > imtile_max_dimension) {
        long long larger = width > height ? width : height;
        snprintf(message_buffer, sizeof message_buffer,
                 "!final image size exceeds maximum of %d pixels.  Enter the command `imtile maxdimen %lld' and "
                 "retry.",
                 imtile_max_dimension, larger);
        complain(message_buffer);
        return;
    }
    // A leading '<' makes the rest of the word name both a script and the picture: `<knot` runs
    // knot.qvs for each tile and writes knot.ppm or knot.raw.
    bool script = file_word[0] == '<';
    std::string name = script ? file_word + 1 : file_word;
    // The smaller of the two tile counts, so 3 across and 2 down give 2. The TileRun declared next
    // puts it back to 1.0 on every way out.
    image_tile_scale = across < down ? across : down;
    TileRun run;
    if (ends_with_ci(".raw", name.c_str()))
        imtile_format = IMAGE_FORMAT_RAW;
    else if (ends_with_ci(".ppm", name.c_str()))
        imtile_format = IMAGE_FORMAT_PPM;
    else
        name += imtile_format == IMAGE_FORMAT_RAW ? ".raw" : ".ppm";
    int window_width = 0, window_height = 0;
    export_upcalls.make_window_current(0);
    export_upcalls.window_size(&window_width, &window_height);
    // Each tile is drawn in this window and read back from it, so a tile cannot be larger than the
    // window.
    if (tile_width > window_width || tile_height > window_height) {
        complain("!Tile dimensions should not exceed viewport dimensions.");
        return;
    }
    TileProjection projection;
    export_upcalls.tile_projection(&projection);
    double saved_projection[16];
    // tr_begin_tile overwrites both the projection matrix and the viewport, so they are saved here
    // and put back after the loop.
    glGetDoublev(GL_PROJECTION_MATRIX, saved_projection);
    int saved_viewport[4];
    glGetIntegerv(GL_VIEWPORT, saved_viewport);
    static const char *const kinds[] = {"perspective", "orthographic", "frustum"};
    snprintf(message_buffer, sizeof message_buffer,
             "Rendering a tiled image with %d tiles (%dx%d) of size %dx%d pixels (%dx%d pixels total size), "
             "projection is %s.\n\t",
             across * down, across, down, tile_width, tile_height, (int)width, (int)height,
             kinds[projection.kind >= 0 && projection.kind <= 2 ? projection.kind : 0]);
    print_message(message_buffer);
    try {
        run.tile.resize((size_t)tile_width * tile_height * 3);
    } catch (const std::bad_alloc &) {
        complain("!Malloc of tile buffer failed!");
        return;
    }
    try {
        // Holds one row of tiles at full picture width. For 4 by 3 tiles of 800x600 the tile
        // buffer is 1,440,000 bytes and this one 5,760,000, against 17,280,000 for the whole
        // picture.
        run.row.resize((size_t)tile_height * 3 * width);
    } catch (const std::bad_alloc &) {
        complain("!Malloc of tile row buffer failed!");
        return;
    }
    // Tiles are read from the buffer they are drawn into, as the tile scene is drawn without
    // swapping.
    GLint draw_buffer = GL_BACK;
    glGetIntegerv(GL_DRAW_BUFFER, &draw_buffer);
    glReadBuffer((GLenum)draw_buffer);
    run.tr = tr_new();
    tr_tile_size(run.tr, tile_width, tile_height);
    // The kit keeps this bare pointer and reads pixels into it, so run.tile must not be resized
    // while tiles are drawn.
    tr_tile_buffer(run.tr, run.tile.data());
    tr_image_size(run.tr, (int)width, (int)height);
    // Tile 0 is then the top left one, and rows of tiles arrive in the order the file needs.
    tr_row_order(run.tr, true);
    set_tile_projection(run.tr, projection);

    // Opened after the checks and allocations, so that a refusal there does not touch the file.
    run.out = output_open(run.output, name.c_str(), false, OUTPUT_FOLLOW_LINKS);
    if (!run.out) {
        complain_s("!Couldn't open image file `%s'.", name.c_str());
        return;
    }
    if (imtile_format == IMAGE_FORMAT_PPM)
        fprintf(run.out, "P6\n# PPM file created by Quorvane\n%d %d\n255\n", (int)width, (int)height);

    bool aborted = false, more = true, write_failed = false, script_failed = false;
    size_t row_bytes = (size_t)width * 3;
    for (int tile = 0; more; tile++) {
        if (check_user_interrupt(0, 0, 0, 0)) {
            print_message("\n\n *** imtile aborted!\n     Incomplete image data written.\n\n");
            aborted = true;
            break;
        }
        export_upcalls.mark_projection_stale();
        tr_begin_tile(run.tr);
        // Must be read before tr_end_tile, which moves the kit on to the next tile.
        int column = tr_current_column(run.tr);
        if (script) {
            std::string script_name = std::string(file_word + 1) + ".qvs";
            if (!export_upcalls.read_script_file(script_name.c_str())) {
                script_failed = true;
                break;
            }
        } else
            export_upcalls.draw_tile_scene();
        // Reads the pixels into run.tile and returns false after the last tile, which ends the
        // loop.
        more = tr_end_tile(run.tr);
        print_message_d("%d \t", tile);
        for (int y = 0; y < tile_height; y++)
            memcpy(run.row.data() + (size_t)y * row_bytes + (size_t)column * tile_width * 3,
                   run.tile.data() + (size_t)y * tile_width * 3, (size_t)tile_width * 3);
        // The row is complete after its last column. GL returns lines from the bottom up, so they
        // are written from the highest index down. After a failed write nothing more is written,
        // though the remaining tiles are still drawn.
        if (column == tr_columns(run.tr) - 1)
            for (int y = tile_height - 1; y >= 0 && !write_failed; y--)
                write_failed = fwrite(run.row.data() + (size_t)y * row_bytes, 1, row_bytes, run.out) != row_bytes;
    }
    // Reached after a finished, interrupted or failed loop alike, so the window gets its
    // projection and viewport back in each case.
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(saved_projection);
    glMatrixMode(GL_MODELVIEW);
    glViewport(saved_viewport[0], saved_viewport[1], saved_viewport[2], saved_viewport[3]);
    export_upcalls.mark_projection_stale();
    // A failed tile script ends the command without further messages.
    if (script_failed)
        return;
    // An interrupted picture is kept as far as it got, as the message says.
    if (write_failed || !output_commit(run.output))
        write_failed = true;
    // After a write error the commit was skipped, which leaves the output to be abandoned when
    // `run` goes out of scope.
    run.out = nullptr;
    if (write_failed) {
        complain_s("!error writing image file `%s'", name.c_str());
        return;
    }
    // An interrupted picture has been committed too, but gets no success message.
    if (!aborted) {
        snprintf(message_buffer, sizeof message_buffer, "\n%s image written to file `%s', size %dx%d pixels.\n",
                 imtile_format == IMAGE_FORMAT_RAW ? "RAW" : "PPM", name.c_str(), (int)width, (int)height);
        print_message(message_buffer);
        export_upcalls.redisplay_window(0);
    }
}

int imtile_action(CommandArgs &a)
{
    if (!graphics_enabled) {
        complain("!command not available in non-graphics mode");
        return 1;
    }
    if (a.nargs == 2 && match_prefix(a.words[1], "maxdimen")) {
        imtile_max_dimension = a.ints[1];
        print_message_d("maximum image dimension set to %d\n", imtile_max_dimension);
        return 1;
    }
    int window_width = 0, window_height = 0;
    export_upcalls.make_window_current(0);
    export_upcalls.window_size(&window_width, &window_height);
    // Missing arguments are filled in from the left: no arguments give `knot` in 2 by 2 tiles, and
    // a single count serves both ways. In an 800x600 window `imtile knot 3` makes 3 by 3 tiles of
    // window size, 2400x1800 pixels.
    const char *file = a.nargs >= 1 ? a.words[1] : "knot";
    int across = a.nargs >= 2 ? a.ints[1] : 2;
    int down = a.nargs >= 3 ? a.ints[2] : a.nargs == 2 ? across : 2;
    int tile_width = a.nargs >= 4 ? a.ints[3] : window_width;
    int tile_height = a.nargs >= 5 ? a.ints[4] : window_height;
    imtile_write(file, across, down, tile_width, tile_height);
    return 1;
}
