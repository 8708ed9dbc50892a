// Spin-segment files (.4ds): the 4-D corners of a spun surface's quads.
//
//   offset  size        field (big-endian throughout)
//   0       4           magic "QV4D"
//   4       4           int32 count of records
//   8       64 count    records: P0, P1, P2, P3, each x y z w as float32
//
// Images, normals, colours and visibility are made again on loading.  A
// record whose first corner has x and y rounding to 12345 is a marker: its
// visible code is the rounded z of that corner (the path styles read it).
// A file shorter than its count says is refused whole.
#include "tools/tools.h"
#include "tools/upcalls.h"

#include <cstring>

#include "common/common.h"
#include "common/output_files.h"
#include "export/drawing_emitters.h"
#include "model/byte_order.h"
#include "model/drawing_state.h"
#include "model/files.h"

static const char SPIN_MAGIC[4] = {'Q', 'V', '4', 'D'};
constexpr int SPIN_MARKER = 12345;
constexpr uint32_t LOADED_SPIN_COLOUR = 0xffaa8844u;   // red 0x44, green 0x88, blue 0xAA

int parse_spin_file(const unsigned char *data, size_t size, std::vector<Point4d> &corners)
{
    if (size < 4 || memcmp(data, SPIN_MAGIC, 4) != 0)
        return 1;
    if (size < SPIN_FILE_HEADER)
        return 2;
    int32_t count = (int32_t)be32_at(data + 4);
    if (count < 0 || (unsigned long long)count * SPIN_FILE_RECORD > size - SPIN_FILE_HEADER)
        return 2;
    corners.resize((size_t)count * 4);
    const unsigned char *p = data + SPIN_FILE_HEADER;
    for (size_t i = 0; i < corners.size(); ++i, p += 16)
        corners[i] = {be_float_at(p), be_float_at(p + 4), be_float_at(p + 8), be_float_at(p + 12)};
    return 0;
}

void ssave_command(int count, const char *word)
{
    char name[EXPORT_NAME_SIZE];
    snprintf(name, sizeof name - 8, "%s", count >= 1 ? word : "surface");
    add_suffix(".4ds", name);
    OutputFile out;
    if (!open_output_searched(name, "wb", out))
        return;
    FILE *f = out.stream;
    fwrite(SPIN_MAGIC, 1, 4, f);
    int32_t n = spin_segment_count;
    write_be32(&n, f);
    for (int i = 0; i < spin_segment_count; ++i)
        for (const Point4d &c : spin_segments[i].corners) {
            Vector xyz = {c.x, c.y, c.z};
            write_vector_as_be_floats(&xyz, f);
            write_double_as_be_float(&c.w, f);
        }
    if (output_close_checked(out, name))
        print_message_s("Data saved to file `%s'.\n", name);
}

void sload_command(int count, const char *name)
{
    if (count < 1) {
        complain("!Needs a file name.");
        return;
    }
    FILE *f = nullptr;
    if (!open_file_searched(name, "rb", &f))
        return;
    std::vector<unsigned char> data;
    unsigned char chunk[65536];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, f)) > 0)
        data.insert(data.end(), chunk, chunk + got);
    fclose(f);
    std::vector<Point4d> corners;
    int outcome = parse_spin_file(data.data(), data.size(), corners);
    if (outcome == 1) {
        complain("!Bad magic number.");
        return;
    }
    if (outcome == 2) {
        complain_s("!The file `%s' does not hold the spin segments its count says.", name);
        return;
    }
    int n = (int)(corners.size() / 4);
    if (n > spin_segment_capacity) {
        print_message_d("Getting memory for %d SpinSegment4ds.\n", n);
        spin_segment_capacity = 0;
        spin_segments.clear();
        if (!reserve_spin_segments(n)) {
            complain("!Can't get memory for spin segments.");
            spin_segment_count = 0;
            return;
        }
    }
    spin_segment_count = n;
    for (int i = 0; i < n; ++i) {
        SpinSegment4d &r = spin_segments[i];
        for (int k = 0; k < 4; ++k)
            r.corners[k] = corners[4 * i + k];
        r.colour = LOADED_SPIN_COLOUR;
        r.visible = 1;
        const Point4d &c = r.corners[0];
        if (round_to_int(c.x) == SPIN_MARKER && round_to_int(c.y) == SPIN_MARKER) {
            r.visible = (uint8_t)round_to_int(c.z);
            if (sv::verbose >= 3) {
                snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "%d:%d  ", i, r.visible);
                print_message(message_buffer);
            }
        }
    }
    print_message_s("Data loaded from file `%s'.\n", name);
    force_respin = 0;
    fourd_shown = FOURD_SPUN;
    suspension_ready = 0;
    spun_surface_ready = 1;
    surface_from_file = 1;
    if (tools_upcalls.spun_surface_loaded)
        *tools_upcalls.spun_surface_loaded = 1;
    knot_drawing_mode = DRAW_FOURD;
    sv::dirty = 1;
    build_rotation_4d();
    derive_fourd_colour_style();
    refresh_projection_4d();
    reproject_spun_surface();
}

int ssave_action(CommandArgs &args)
{
    ssave_command(args.nargs, args.words[1]);
    return 1;
}

int sload_action(CommandArgs &args)
{
    sload_command(args.nargs, args.words[1]);
    return 1;
}
