// MRC volume files: `mrcout` writes the link's tubes as a byte cube (or
// its projection along z as a PGM picture); read_mrc_file reads a volume,
// prints its header and writes its middle section as "section.pgm".
#include "export/export.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "common/common.h"
#include "export/drawing_emitters.h"
#include "model/files.h"
#include "model/link.h"

// Shared by both directions: read_mrc_file fills it and mrcout_write sends it out, so fields that
// mrcout_write does not set go out with whatever is already there.
MrcHeader mrc_header;
int mrc_size = 200;
// The largest cube edge of `mrcout -size`: the cube is held in memory
// whole, one byte a voxel (512 is 128 MiB).
static constexpr int MRC_SIZE_MAX = 512;
// Handed to voxel_fill_tubes by mrcout_write; the `-max` option stores it within the range of a
// signed byte, -128 to 127.
int mrc_max = 126;
double mrc_smult = 10.0;

// ---------------------------------------------------------------------------
// Little-endian fields
// ---------------------------------------------------------------------------

static void put_bytes(FILE *f, const void *p, size_t n) { fwrite(p, 1, n, f); }

// Shifting an unsigned copy puts the low byte first whatever the byte order of the machine: 200
// goes out as C8 00 00 00.
static void put_i32(FILE *f, int32_t v)
{
    uint32_t u = (uint32_t)v;
    unsigned char b[4] = {(unsigned char)u, (unsigned char)(u >> 8), (unsigned char)(u >> 16),
                          (unsigned char)(u >> 24)};
    put_bytes(f, b, 4);
}

static void put_i16(FILE *f, int16_t v)
{
    uint16_t u = (uint16_t)v;
    unsigned char b[2] = {(unsigned char)u, (unsigned char)(u >> 8)};
    put_bytes(f, b, 2);
}

// Copies the bit pattern, not the value: 1.0 is 3F800000 and goes out as 00 00 80 3F.
static void put_f32(FILE *f, float v)
{
    int32_t bits;
    memcpy(&bits, &v, 4);
    put_i32(f, bits);
}

static bool get_bytes(FILE *f, void *p, size_t n) { return fread(p, 1, n, f) == n; }

// A short read returns false and leaves *v as it was. The bytes are widened to unsigned before the
// shifts, since shifting a byte of 128 or more by 24 as a signed int would reach the sign bit.
static bool get_i32(FILE *f, int32_t *v)
{
    unsigned char b[4];
    if (!get_bytes(f, b, 4))
        return false;
    *v = (int32_t)((uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24);
    return true;
}

static bool get_i16(FILE *f, int16_t *v)
{
    unsigned char b[2];
    if (!get_bytes(f, b, 2))
        return false;
    *v = (int16_t)((uint16_t)b[0] | (uint16_t)b[1] << 8);
    return true;
}

static bool get_f32(FILE *f, float *v)
{
    int32_t bits;
    if (!get_i32(f, &bits))
        return false;
    memcpy(v, &bits, 4);
    return true;
}

// ---------------------------------------------------------------------------
// The header, field by field in the file's order
// ---------------------------------------------------------------------------

static void write_mrc_header(FILE *f, const MrcHeader &h)
{
    // Written field by field, not as one block, so padding in the struct does not reach the file.
    // The order and widths must match read_mrc_header step by step, or the fields after a
    // difference would be read from the wrong place.
    for (int32_t v : {h.nx, h.ny, h.nz, h.mode, h.nxstart, h.nystart, h.nzstart, h.mx, h.my, h.mz})
        put_i32(f, v);
    for (float v : {h.xlen, h.ylen, h.zlen, h.alpha, h.beta, h.gamma})
        put_f32(f, v);
    for (int32_t v : {h.mapc, h.mapr, h.maps})
        put_i32(f, v);
    for (float v : {h.amin, h.amax, h.amean})
        put_f32(f, v);
    put_i16(f, h.ispg);
    put_i16(f, h.nsymbt);
    put_i32(f, h.next);
    put_i16(f, h.creatid);
    put_bytes(f, h.extra1, sizeof h.extra1);
    put_i16(f, h.nint);
    put_i16(f, h.nreal);
    put_bytes(f, h.extra2, sizeof h.extra2);
    for (int16_t v : {h.idtype, h.lens, h.nd1, h.nd2, h.vd1, h.vd2})
        put_i16(f, v);
    for (float v : h.tiltangles)
        put_f32(f, v);
    for (float v : {h.xorg, h.yorg, h.zorg})
        put_f32(f, v);
    put_bytes(f, h.cmap, 4);
    put_bytes(f, h.stamp, 4);
    put_f32(f, h.rms);
    put_i32(f, h.nlabl);
    put_bytes(f, h.labels, sizeof h.labels);
}

// Once a read fails, ok stays false and the && skips the reads that remain, so the caller needs
// one test at the end. Fields read before that point keep their new values in h.
static bool read_mrc_header(FILE *f, MrcHeader &h)
{
    bool ok = true;
    for (int32_t *v : {&h.nx, &h.ny, &h.nz, &h.mode, &h.nxstart, &h.nystart, &h.nzstart, &h.mx, &h.my, &h.mz})
        ok = ok && get_i32(f, v);
    for (float *v : {&h.xlen, &h.ylen, &h.zlen, &h.alpha, &h.beta, &h.gamma})
        ok = ok && get_f32(f, v);
    for (int32_t *v : {&h.mapc, &h.mapr, &h.maps})
        ok = ok && get_i32(f, v);
    for (float *v : {&h.amin, &h.amax, &h.amean})
        ok = ok && get_f32(f, v);
    ok = ok && get_i16(f, &h.ispg) && get_i16(f, &h.nsymbt) && get_i32(f, &h.next) && get_i16(f, &h.creatid) &&
         get_bytes(f, h.extra1, sizeof h.extra1) && get_i16(f, &h.nint) && get_i16(f, &h.nreal) &&
         get_bytes(f, h.extra2, sizeof h.extra2);
    for (int16_t *v : {&h.idtype, &h.lens, &h.nd1, &h.nd2, &h.vd1, &h.vd2})
        ok = ok && get_i16(f, v);
    for (float &v : h.tiltangles)
        ok = ok && get_f32(f, &v);
    for (float *v : {&h.xorg, &h.yorg, &h.zorg})
        ok = ok && get_f32(f, v);
    ok = ok && get_bytes(f, h.cmap, 4) && get_bytes(f, h.stamp, 4) && get_f32(f, &h.rms) && get_i32(f, &h.nlabl) &&
         get_bytes(f, h.labels, sizeof h.labels);
    return ok;
}

static void print_mrc_header(const MrcHeader &h)
{
    char *m = message_buffer;
    const int S = MESSAGE_BUFFER_SIZE;
    snprintf(m, S, "nx = %d, ny = %d, nz = %d\n", h.nx, h.ny, h.nz);
    print_message(m);
    print_message_d("mode = %d\n", h.mode);
    snprintf(m, S, "nxstart = %d, nystart = %d, nzstart = %d\n", h.nxstart, h.nystart, h.nzstart);
    print_message(m);
    snprintf(m, S, "mx = %d, my = %d, mz = %d\n", h.mx, h.my, h.mz);
    print_message(m);
    snprintf(m, S, "xlen = %f, ylen = %f, zlen = %f\n", h.xlen, h.ylen, h.zlen);
    print_message(m);
    snprintf(m, S, "alpha = %f, beta = %f, gamma = %f\n", h.alpha, h.beta, h.gamma);
    print_message(m);
    snprintf(m, S, "mapc = %d, mapr = %d, maps = %d\n", h.mapc, h.mapr, h.maps);
    print_message(m);
    snprintf(m, S, "amin = %f, amax = %f, amean = %f\n", h.amin, h.amax, h.amean);
    print_message(m);
    snprintf(m, S, "ispg = %d, nsymbt = %d\n", h.ispg, h.nsymbt);
    print_message(m);
    print_message_d("next = %d\n", h.next);
    print_message_d("creatid = %d\n", h.creatid);
    print_message("30 bytes of extra data ignored\n");
    snprintf(m, S, "nint = %d, nreal = %d\n", h.nint, h.nreal);
    print_message(m);
    print_message("28 bytes of extra data ignored\n");
    snprintf(m, S, "idtype = %d, lens = %d\nnd1 = %d, nd2 = %d, vd1 = %d, vd2 = %d\n", h.idtype, h.lens, h.nd1,
             h.nd2, h.vd1, h.vd2);
    print_message(m);
    print_message("tiltangles:");
    for (float v : h.tiltangles)
        print_message_f(" %f", v);
    print_message("\n");
    snprintf(m, S, "xorg = %f, yorg = %f, zorg = %f\n", h.xorg, h.yorg, h.zorg);
    print_message(m);
    // cmap is a field of four characters with no room for a zero byte, so a fifth is added for
    // printing.
    char cmap[5] = {h.cmap[0], h.cmap[1], h.cmap[2], h.cmap[3], 0};
    print_message_s("cmap = `%s'\n", cmap);
    // Shown as a signed byte: 'D' prints 68, a byte of 200 prints -56.
    print_message_d("stamp, first byte = %d\n", (signed char)h.stamp[0]);
    print_message_f("rms = %f\n", h.rms);
    print_message_d("nlabl = %d\n", h.nlabl);
    for (int k = 0; k < 10; ++k) {
        snprintf(m, S, "label [%d] = `", k);
        print_message(m);
        std::string label(h.labels[k], 80);
        // A zero byte would end the message early: show the field whole.
        for (char &c : label)
            if (c == 0)
                c = ' ';
        print_message(label.c_str());
        print_message("'\n");
    }
}

// The byte of a scaled float value, truncated; values no byte holds (and
// those that are not numbers) are clamped to 0 and 255.
static unsigned char section_byte(double v)
{
    if (!(v > 0))
        return 0;
    // The bound is tested before the cast, because converting a double beyond the range of int is
    // undefined. 125.9 gives 125.
    return v >= 255 ? 255 : (unsigned char)(int)v;
}

// The middle section of a volume read, as a picture.
static const char MRC_SECTION_FILE[] = "section.pgm";

// Returns 1 when the whole volume was read, else 0: no file, short header, unsupported mode,
// negative size or short data. nx, ny and nz are set as soon as the header is in, so after a
// failure in the data they hold the header's sizes. The header itself stays in mrc_header.
int read_mrc_file(const char *name, int *nx, int *ny, int *nz)
{
    FILE *f = nullptr;
    if (!open_file_searched(name, "rb", &f) || !f)
        return 0;
    MrcHeader &h = mrc_header;
    if (!read_mrc_header(f, h)) {
        complain("!unexpected end of file before end of data");
        fclose(f);
        return 0;
    }
    print_mrc_header(h);
    *nx = h.nx;
    *ny = h.ny;
    *nz = h.nz;
    // The middle section goes to a file of a fixed name in the current
    // folder, never through a link planted there.
    OutputFile section;
    FILE *pgm = output_open(section, MRC_SECTION_FILE, false, OUTPUT_FIXED_NAME);
    // Without the picture file the volume is still read for its statistics; the later uses of pgm
    // are tested for that.
    if (pgm)
        fprintf(pgm, "P5\n%d %d\n255\n", h.nx, h.ny);
    int result = 0;
    double smallest = 1e12, largest = -1e12, sum = 0;
    // Sizes as the header gives them may overflow any integer product:
    // they are counted wide, and the file's end stops the reading.
    bool negative = h.nx < 0 || h.ny < 0 || h.nz < 0;
    // Three sizes of up to 2^31 multiply to nearly 2^93, beyond 64 bits. Negative sizes are kept
    // out, as the casts would turn them into huge counts.
    unsigned __int128 count = negative ? 0 : (unsigned __int128)h.nx * (unsigned)h.ny * (unsigned)h.nz;
    if (h.mode != 0 && h.mode != 2) {
        complain_d("!can't handle mode %d", h.mode);
    } else if (negative) {
        complain("!unexpected end of file before end of data");
    } else {
        unsigned __int128 plane = (unsigned __int128)h.nx * (unsigned)h.ny;
        // The voxels are taken plane by plane along z, so the middle section is one unbroken run:
        // for 4 x 3 x 5, plane is 12 and section 5 / 2 = 2 covers voxels 24 to 35.
        unsigned __int128 section_start = plane * (unsigned)(h.nz / 2), section_end = section_start + plane;
        double range = (double)h.amax - h.amin;
        result = 1;
        for (unsigned __int128 i = 0; i < count; ++i) {
            double v;
            unsigned char byte;
            if (h.mode == 0) {
                unsigned char b;
                if (!get_bytes(f, &b, 1)) {
                    result = 0;
                    break;
                }
                v = b;
                byte = b;
            } else {
                float x;
                if (!get_f32(f, &x)) {
                    result = 0;
                    break;
                }
                // The statistics take the value as read, while the picture gets it scaled so that
                // amin gives 0 and amax 252: with amin -1 and amax 3, x = 1 gives 2 * 252 / 4 =
                // 126.
                v = x;
                // A file whose amax equals amin has no range to spread the
                // values over: its section is written as zeros.
                byte = range != 0 ? section_byte((x - h.amin) * 252 / range) : 0;
            }
            smallest = fmin(smallest, v);
            largest = fmax(largest, v);
            sum += v;
            if (pgm && i >= section_start && i < section_end)
                fputc(byte, pgm);
        }
        if (!result)
            complain("!unexpected end of file before end of data");
    }
    if (pgm)
        output_close_checked(section, MRC_SECTION_FILE);
    snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "min = %f, max = %f, mean = %f\n", smallest, largest,
             count > 0 ? sum / (double)count : 0.0);
    print_message(message_buffer);
    print_message_s("MRC data read from file `%s'\n", name);
    fclose(f);
    return result;
}

// Label k: 80 blanks with the text (at most 79 characters and its zero
// byte) written over their start.
static void set_mrc_label(MrcHeader &h, int k, const char *text)
{
    memset(h.labels[k], ' ', 80);
    size_t n = strlen(text);
    // Keeps the zero byte inside the field, at index 79 at the latest. "Filename: a.mrc" has 15
    // characters, so index 15 is zero and the blanks go on from 16.
    if (n > 79)
        n = 79;
    memcpy(h.labels[k], text, n);
    h.labels[k][n] = 0;
}

// The name decides the output: one ending in .pgm gets the projection, others get a header and the
// whole cube. The cube is allocated before the file is opened, so running out of memory leaves no
// file behind. From the allocation on, each return path has to free it.
static void mrcout_write(const char *word, int count)
{
    MrcHeader &h = mrc_header;
    h.nx = h.ny = h.nz = h.mx = h.my = h.mz = mrc_size;
    char name[EXPORT_NAME_SIZE];
    export_copy_name(name, count >= 1 ? word : "knot");
    bool pgm = ends_with_ci(".pgm", name);
    if (!pgm)
        add_suffix(".mrc", name);
    // mrc_size is a plain global, so it is tested here as well as in the option; a negative value
    // would turn into a huge size_t below.
    if (mrc_size <= 0) {
        complain("!Can't get memory.");
        return;
    }
    // The first cast makes the whole product a size_t: 200 a side is 8,000,000 bytes, 512 is
    // 134,217,728.
    size_t n = (size_t)mrc_size * mrc_size * mrc_size;
    unsigned char *cube = (unsigned char *)malloc(n);
    if (!cube) {
        complain("!Can't get memory.");
        return;
    }
    memset(cube, 128, n);
    OutputFile out;
    if (!open_output_searched(name, "wb", out)) {
        free(cube);
        return;
    }
    FILE *f = out.stream;
    voxel_fill_tubes(cube, mrc_size, 33, round_to_int(sv::cyl_rad), mrc_max, 10.0);
    if (pgm) {
        // The projection works in place: the picture is then written from the first nx * ny bytes
        // of the cube.
        voxel_project(cube, mrc_size, mrc_smult);
        fprintf(f, "P5\n%d %d\n255\n", h.nx, h.ny);
        fwrite(cube, 1, (size_t)h.nx * h.ny, f);
        free(cube);
        if (!output_close_checked(out, name))
            return;
        print_message_s("PGM image written to file `%s'\n", name);
        return;
    }
    h.mode = 0;
    // The lengths follow from the voxel count at 23 a voxel: 200 voxels give 4600.
    h.xlen = 23.0f * h.nx;
    h.ylen = 23.0f * h.ny;
    h.zlen = 23.0f * h.nz;
    h.amin = 0.0f;
    h.amax = 126.0f;
    h.amean = 54.0f;
    // 'D' is hex 44, the first byte of the MRC machine stamp for little-endian data, which fits
    // the order put_i32 writes.
    h.stamp[0] = 'D';
    char text[EXPORT_NAME_SIZE + 160], generator[128], date[64];
    snprintf(text, sizeof text, "Filename: %s", name);
    set_mrc_label(h, 0, text);
    export_generator_text(generator, sizeof generator);
    snprintf(text, sizeof text, "Creator: %s", generator);
    set_mrc_label(h, 1, text);
    export_date_string(date);
    snprintf(text, sizeof text, "Creation Date: %s", date);
    set_mrc_label(h, 2, text);
    // Blanks the labels not used here, which may still hold text from a volume read earlier.
    for (int k = 3; k < 10; ++k)
        memset(h.labels[k], ' ', 80);
    write_mrc_header(f, h);
    fwrite(cube, 1, n, f);
    free(cube);
    if (!output_close_checked(out, name))
        return;
    snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "MRC data of size %dx%dx%d written to file `%s'\n", h.nx, h.ny,
             h.nz, name);
    print_message(message_buffer);
}

// The options change a setting and write no file; without a value they print the current one. A
// word that matches no option is taken as the output name. The test of w[1] keeps a lone "-" from
// counting as a shortened option.
void mrcout_command(const char *w, int count, int value, double real_value)
{
    if (count >= 1 && match_prefix(w, "-size") && w[1]) {
        if (count >= 2 && (value < 1 || value > MRC_SIZE_MAX)) {
            snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                     "!mrcout size (%d) must be from 1 to %d voxels a side, the size stays %d", value, MRC_SIZE_MAX,
                     mrc_size);
            complain(message_buffer);
            return;
        }
        if (count >= 2)
            mrc_size = value;
        snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "current size set to %dx%dx%d voxels\n", mrc_size, mrc_size,
                 mrc_size);
        print_message(message_buffer);
    } else if (count >= 1 && match_prefix(w, "-max") && w[1]) {
        // The low byte is taken as signed: 126 stays 126, 200 becomes -56.
        if (count >= 2)
            mrc_max = (signed char)(value & 0xFF);
        print_message_d("maximum value set to %d\n", (signed char)mrc_max);
    } else if (count >= 1 && match_prefix(w, "-smult") && w[1]) {
        if (count >= 2)
            mrc_smult = real_value;
        print_message_f("squish multiplier set to %f\n", mrc_smult);
    } else {
        mrcout_write(w, count);
    }
}

int mrcout_action(CommandArgs &a)
{
    const char *w = a.words[1];
    // The same test as in mrcout_command, and the two have to agree: numbers are parsed here just
    // for options, while a file name passes through as text.
    const bool option = a.nargs >= 1 && w[1] && (match_prefix(w, "-size") || match_prefix(w, "-max") ||
                                                 match_prefix(w, "-smult"));
    if (option && !args_real_from(a, 1))
        return 1;
    // A size beyond the integers is taken as the largest one, so that the
    // bound refuses it rather than a wrapped value passing it.
    int value = a.ints[1];
    if (option && a.nargs >= 2 && match_prefix(w, "-size")) {
        // Fractions are cut off, so 99.7 gives 99. 4294967396 becomes INT_MAX and is refused,
        // where wrapping to 32 bits would have made it 100.
        const double given = a.reals[1];
        value = given > INT_MAX ? INT_MAX : given < -INT_MAX ? -INT_MAX : (int)given;
    }
    mrcout_command(a.words[1], a.nargs, value, a.reals[1]);
    return 1;
}
