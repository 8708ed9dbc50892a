// Image file readers: raw PGM and PPM, PAM, and the run-length PIX and
// MATTE files.  They read outside data, so every number they take from a
// file is checked before it sizes or indexes anything: sizes lie in
// 1..8192, a run never writes past its row, a file that ends inside its
// pixels and a failed allocation complain and give no buffer.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/common.h"
#include "export/export.h"
#include "export/upcalls.h"
#include "model/files.h"

// Decodes image files into calloc buffers that the caller owns and must free, or gives null on
// failure. A header reader opens the file and settles its size and format, a block of that size is
// allocated, and a pixel loop fills it. Text headers pass line by line through the shared
// header_line, so each line must be parsed before the next is read, and two such headers cannot be
// read at once. The loaders that give packed pixels with alpha store the file's first row last,
// while the run-length files are first decoded in file order.
static constexpr int MAX_IMAGE_SIDE = 8192;
static constexpr int HEADER_LINE_SIZE = 302;
static char header_line[HEADER_LINE_SIZE];

static bool side_ok(int n) { return n >= 1 && n <= MAX_IMAGE_SIDE; }

static void complain_early_end() { complain("!end of file before end of data"); }

// Samples are read as single bytes, so a maximum value above 255 (two
// bytes a sample) would give a garbled picture: such files are refused.
static bool maxval_ok(int maxval)
{
    // A missing or unreadable value reaches this test as 0 from the PNM reader, so it is refused
    // by the same range check.
    if (maxval >= 1 && maxval <= 255)
        return true;
    complain_d("!maximum sample value %d not supported (1 to 255)", maxval);
    return false;
}

// Leaves the next line that is neither empty nor a # comment in header_line, with tabs turned to
// spaces and the line end cut off. Returns 0 at the end of the file.
int read_header_line(FILE *in)
{
    for (;;) {
        if (!fgets(header_line, HEADER_LINE_SIZE - 2, in)) {
            // The PNM reader ignores the return value and relies on this: an empty line fails its
            // test for 'P', and sscanf finds no number in it, so the end of the file turns into an
            // ordinary refusal.
            header_line[0] = 0;
            complain_early_end();
            return 0;
        }
        for (char *p = header_line; *p; ++p) {
            if (*p == '\t') {
                *p = ' ';
            } else if (*p == '\r' || *p == '\n') {
                *p = 0;
                break;
            }
        }
        if (header_line[0] != 0 && header_line[0] != '#')
            return 1;
    }
}

// One cleared block of width x height pixels of the given size, or null
// after a complaint.
static void *image_block(int width, int height, size_t pixel_bytes)
{
    // The casts make the product a size_t. The largest image, 8192 x 8192 at 4 bytes, takes
    // 268435456 bytes.
    void *block = calloc((size_t)width * (size_t)height, pixel_bytes);
    if (!block)
        complain("!can't get memory");
    return block;
}

// Puts the four bytes red, green, blue, alpha of a packed pixel in memory
// order, whatever the host's byte order.
static void put_rgba(uint32_t *pixel, int r, int g, int b, int a)
{
    // Writing through a byte pointer fixes the memory order. On a little-endian host red ends up
    // in the word's low byte and alpha in its high byte, so code that reads the pixel as a number
    // must allow for the host.
    unsigned char *p = reinterpret_cast<unsigned char *>(pixel);
    p[0] = (unsigned char)r, p[1] = (unsigned char)g, p[2] = (unsigned char)b, p[3] = (unsigned char)a;
}

// ---------------------------------------------------------------------------
// PNM
// ---------------------------------------------------------------------------

int read_pnm_header(FILE **stream, const char *name, int *width, int *height, char *type)
{
    *stream = nullptr;
    // Once the file is open, no later failure here closes it. The caller must close the stream
    // whenever the pointer is not null, even when the result is 0.
    if (!open_file_searched(name, "rb", stream))
        return 0;
    read_header_line(*stream);
    // The bitmap type P4 passes here, and it is left to each loader to refuse the types it cannot
    // decode.
    if (header_line[0] != 'P' || (header_line[1] != '4' && header_line[1] != '5' && header_line[1] != '6')) {
        complain_s("file `%s' not a PBM, PGM or PPM file", name);
        return 0;
    }
    *type = header_line[1];
    read_header_line(*stream);
    int w = 0, h = 0;
    // Width and height may share a line or take one each: "640 480" gives 2, while "640" gives 1
    // and the height comes from the next line. If that line holds no number, h is 0 and the size
    // check refuses it.
    int found = sscanf(header_line, "%d %d", &w, &h);
    if (found == 1) {
        read_header_line(*stream);
        if (sscanf(header_line, "%d", &h) != 1)
            h = 0;
    } else if (found < 1) {
        complain("!Something horrible has happened!");
        return 0;
    }
    *width = w, *height = h;
    // A P4 header has no maximum value, so reading another line for it would eat pixel data. For
    // P5 and P6 this is the last header line, and reading it whole leaves the stream at the first
    // pixel byte.
    if (*type != '4') {
        read_header_line(*stream);
        int maxval = 0;
        if (!maxval_ok(sscanf(header_line, "%d", &maxval) == 1 ? maxval : 0))
            return 0;
    }
    // The outputs are already set by now and may hold a refused size, so callers must go by the
    // return value before they use them.
    if (!side_ok(w) || !side_ok(h)) {
        snprintf(message_buffer, sizeof message_buffer, "unacceptable size of (%d, %d) for image, aborting load\n", w,
                 h);
        print_message(message_buffer);
        return 0;
    }
    return 1;
}

// Reads n bytes; false (after the complaint) when the file ends first.
static bool read_bytes(FILE *in, unsigned char *to, size_t n)
{
    if (fread(to, 1, n, in) == n)
        return true;
    complain_early_end();
    return false;
}

// Gives three bytes a pixel, red first, for P5 and P6 files. All outcomes run down to the one
// fclose at the end, because the header reader can fail with the stream still open.
unsigned char *load_ppm_rgb(const char *name, int *width, int *height)
{
    FILE *in = nullptr;
    char type = 0;
    int ok = read_pnm_header(&in, name, width, height, &type);
    unsigned char *image = nullptr;
    if (ok && type != '5' && type != '6') {
        complain("!Can handle only raw (binary) PPM or PGM files.");
        ok = 0;
    }
    if (ok)
        image = (unsigned char *)image_block(*width, *height, 3);
    if (image) {
        int w = *width, h = *height;
        bool complete = true;
        if (type == '5') {
            for (size_t i = 0; complete && i < (size_t)w * h; ++i) {
                // The result stays an int until it has been compared with EOF; stored in a byte
                // first, EOF could not be told from a sample of 255.
                int g = getc(in);
                if (g == EOF) {
                    complain_early_end();
                    complete = false;
                    break;
                }
                image[3 * i] = image[3 * i + 1] = image[3 * i + 2] = (unsigned char)g;
            }
        } else {
            // The first row in the file goes to the end of the buffer. With w = 4 and h = 3 it
            // starts at byte 2 * 4 * 3 = 24, and the last row read starts at byte 0.
            for (int row = h - 1; complete && row >= 0; --row)
                complete = read_bytes(in, image + (size_t)row * w * 3, (size_t)w * 3);
        }
        // A partly filled picture is never handed out: the block is freed and the null pointer
        // becomes the result.
        if (!complete) {
            free(image);
            image = nullptr;
        } else if (sv::verbose) {
            snprintf(message_buffer, sizeof message_buffer, "file of size %dx%d read.\n", w, h);
            print_message(message_buffer);
        }
    }
    if (in)
        fclose(in);
    return image;
}

// Gives packed pixels from a P6 file. With transparency_on set, pixels that match the key colour
// exactly get alpha 0, and the others get 255. With it off, the key is ignored.
uint32_t *load_ppm_transparent(const char *name, int *width, int *height, int red, int green, int blue,
                               int transparency_on)
{
    FILE *in = nullptr;
    char type = 0;
    int ok = read_pnm_header(&in, name, width, height, &type);
    uint32_t *image = nullptr;
    if (ok && type != '6') {
        complain("!Can handle only raw (binary) PPM files.");
        ok = 0;
    }
    if (ok)
        image = (uint32_t *)image_block(*width, *height, 4);
    if (image) {
        int w = *width, h = *height, transparent = 0;
        unsigned char rgb[3];
        bool complete = true;
        for (int row = h - 1; complete && row >= 0; --row) {
            for (int col = 0; col < w; ++col) {
                // The break leaves only the column loop; the cleared flag then stops the row loop
                // and sends the block to free below.
                if (!read_bytes(in, rgb, 3)) {
                    complete = false;
                    break;
                }
                // The casts reduce the key to the range of a sample, so a key part of 256 matches
                // 0 and -1 matches 255.
                bool clear = transparency_on && rgb[0] == (unsigned char)red && rgb[1] == (unsigned char)green &&
                             rgb[2] == (unsigned char)blue;
                transparent += clear;
                put_rgba(&image[(size_t)row * w + col], rgb[0], rgb[1], rgb[2], clear ? 0 : 255);
            }
        }
        if (!complete) {
            free(image);
            image = nullptr;
        } else if (sv::verbose) {
            snprintf(message_buffer, sizeof message_buffer, "file of size %dx%d read (%d trans).\n", w, h,
                     transparent);
            print_message(message_buffer);
        }
    }
    if (in)
        fclose(in);
    return image;
}

// ---------------------------------------------------------------------------
// PAM
// ---------------------------------------------------------------------------

int read_pam_header(const char *name, FILE **stream, int *width, int *height, int *depth, int *maxval,
                    int *tuple_type)
{
    *stream = nullptr;
    *width = *height = *depth = *maxval = *tuple_type = 0;
    // As in the PNM reader, a failure after this point leaves the stream open for the caller to
    // close.
    if (!open_file_searched(name, "rb", stream))
        return 0;
    if (!read_header_line(*stream)) {
        complain("!can't understand header information");
        return 0;
    }
    if (strncmp(header_line, "P7", 2) != 0) {
        complain("!not a PAM file");
        return 0;
    }
    // Entries may come in any order, and a repeated one overwrites the earlier value. The first
    // letter picks the case, and an entry whose text does not fit its pattern leaves the value as
    // it was, at first 0.
    for (;;) {
        if (!read_header_line(*stream))
            return 0;
        switch (header_line[0]) {
        case 'W': sscanf(header_line, "WIDTH %d", width); break;
        case 'H': sscanf(header_line, "HEIGHT %d", height); break;
        case 'D': sscanf(header_line, "DEPTH %d", depth); break;
        case 'M': sscanf(header_line, "MAXVAL %d", maxval); break;
        case 'T':
            // The whole line must match, so a trailing space or an unlisted type leaves tuple_type
            // at 0, and the header is then refused at its end.
            if (!strcmp(header_line, "TUPLTYPE RGB"))
                *tuple_type = PAM_RGB;
            else if (!strcmp(header_line, "TUPLTYPE GRAYSCALE"))
                *tuple_type = PAM_GRAYSCALE;
            else if (!strcmp(header_line, "TUPLTYPE GRAYSCALE_ALPHA"))
                *tuple_type = PAM_GRAYSCALE_ALPHA;
            else if (!strcmp(header_line, "TUPLTYPE RGBA") || !strcmp(header_line, "TUPLTYPE RGB_ALPHA"))
                *tuple_type = PAM_RGB_ALPHA;
            else if (!strcmp(header_line, "TUPLTYPE SLIDE"))
                *tuple_type = PAM_SLIDE;
            break;
        case 'E':
            // Negative numbers are no more understood than missing ones.
            if (*width > 0 && *height > 0 && *depth > 0 && *maxval > 0 && *tuple_type)
                return 1;
            complain("!can't understand header information");
            return 0;
        default: complain_s("!unknown header entry `%s'", header_line); return 0;
        }
    }
}

// Gives packed pixels from a PAM file. A nonzero grey_alpha makes plain greyscale keep its sample
// as the colour with the inverse as alpha; otherwise the inverse fills all four bytes.
// alpha_factor acts only on the colour types.
uint32_t *load_pam(const char *name, int *width, int *height, int grey_alpha, double alpha_factor)
{
    FILE *in = nullptr;
    int depth = 0, maxval = 0, type = 0;
    if (!read_pam_header(name, &in, width, height, &depth, &maxval, &type)) {
        if (in)
            fclose(in);
        return nullptr;
    }
    int w = *width, h = *height;
    // The header reader has already refused sizes below 1, so only the upper limit is left to test
    // before the block is allocated.
    if (w > MAX_IMAGE_SIDE || h > MAX_IMAGE_SIDE) {
        complain("!image too large");
        fclose(in);
        return nullptr;
    }
    if (!maxval_ok(maxval)) {
        fclose(in);
        return nullptr;
    }
    uint32_t *image = (uint32_t *)image_block(w, h, 4);
    if (!image) {
        fclose(in);
        return nullptr;
    }
    snprintf(message_buffer, sizeof message_buffer, "loading %dx%dx%d PAM image of type %d/%d\n", w, h, depth,
             maxval, type);
    print_message(message_buffer);
    bool coloured = type != PAM_SLIDE && type != PAM_GRAYSCALE && type != PAM_GRAYSCALE_ALPHA;
    // The upcall may be unset, hence the pointer test. It is asked once for each image, not for
    // each pixel.
    bool grey_anaglyph = coloured && export_upcalls.anaglyph_grey_textures && export_upcalls.anaglyph_grey_textures();
    // The tuple type alone sets how many bytes are read for a pixel; depth is only reported. The
    // result is at most 4, the size of s.
    int per_pixel = type == PAM_SLIDE || type == PAM_GRAYSCALE ? 1 : type == PAM_GRAYSCALE_ALPHA ? 2
                    : type == PAM_RGB_ALPHA                    ? 4
                                                               : 3;
    // The alpha for colour files without an alpha sample: a factor of 1.0 gives 255 and 0.2 gives
    // 51. The mask keeps just the low eight bits, so factors belong in 0 to 1.
    int rgb_alpha = round_to_int(255 * alpha_factor) & 255;
    unsigned char s[4];
    for (int row = h - 1; row >= 0; --row) {
        for (int col = 0; col < w; ++col) {
            if (!read_bytes(in, s, (size_t)per_pixel)) {
                free(image);
                fclose(in);
                return nullptr;
            }
            int r, g, b, a;
            // Sample 0 gives 255 in all four bytes and sample 255 gives 0, so dark parts of the
            // file come out opaque and white ones fully transparent.
            if (type == PAM_SLIDE || (type == PAM_GRAYSCALE && !grey_alpha)) {
                r = g = b = a = 255 - s[0];
            } else if (type == PAM_GRAYSCALE) {
                r = g = b = s[0];
                a = 255 - s[0];
            } else if (type == PAM_GRAYSCALE_ALPHA) {
                r = g = b = s[0];
                a = s[1];
            } else {
                r = s[0], g = s[1], b = s[2];
                // A sample alpha of 200 with a factor of 0.2 becomes 40.
                a = type == PAM_RGB_ALPHA ? round_to_int(s[3] * alpha_factor) & 255 : rgb_alpha;
                if (grey_anaglyph)
                    r = g = b = (r + g + b) / 3;
            }
            put_rgba(&image[(size_t)row * w + col], r, g, b, a);
        }
    }
    fclose(in);
    return image;
}

uint32_t *load_pam_image(const char *name, int *width, int *height) { return load_pam(name, width, height, 0, 1.0); }

// Grey and slide files ignore the factor, since their alpha comes straight from the samples.
uint32_t *load_pam_alpha(const char *name, int *width, int *height, double alpha_factor)
{
    return load_pam(name, width, height, 0, alpha_factor);
}

// ---------------------------------------------------------------------------
// PIX and MATTE
// ---------------------------------------------------------------------------

static bool read_be16(FILE *in, int *value)
{
    // Each declarator is finished before the next begins, so the high byte is sure to be read
    // first. Bytes 0x02 and 0x80 give 640; a high byte of 0x80 or more gives a negative number,
    // which the size check later refuses.
    int hi = getc(in), lo = getc(in);
    if (hi == EOF || lo == EOF)
        return false;
    *value = (int16_t)(uint16_t)((hi << 8) | lo);
    return true;
}

// Unlike the PNM and PAM readers, this one closes the stream itself on failure and sets it to
// null. On success the stream stands just after the ten header bytes.
int read_pix_header(FILE **stream, const char *name, int *width, int *height, int *kind)
{
    *stream = nullptr;
    if (!open_file_searched(name, "rb", stream))
        return 0;
    int w = 0, h = 0, x_offset = 0, y_offset = 0, bits = 0;
    // The tests run from left to right, which is the order of the fields in the file. The offsets
    // are read only to move past them.
    if (!read_be16(*stream, &w) || !read_be16(*stream, &h) || !read_be16(*stream, &x_offset) ||
        !read_be16(*stream, &y_offset) || !read_be16(*stream, &bits)) {
        complain_early_end();
        fclose(*stream);
        *stream = nullptr;
        return 0;
    }
    if (bits != 8 && bits != 24) {
        complain_s("!file `%s' is not a PIX or MATTE file", name);
        fclose(*stream);
        *stream = nullptr;
        return 0;
    }
    *width = w, *height = h;
    if (!side_ok(w) || !side_ok(h)) {
        snprintf(message_buffer, sizeof message_buffer, "!unacceptable size of (%d, %d) for image, aborting load", w,
                 h);
        complain(message_buffer);
        fclose(*stream);
        *stream = nullptr;
        return 0;
    }
    *kind = bits == 24 ? 1 : 0;
    return 1;
}

// One row of runs into `row` (width words: red in the low byte, then green,
// then blue).  A run that passes the row's end fills the row and ends it.
static bool decode_runs(FILE *in, int width, uint32_t *row, bool colour)
{
    int filled = 0;
    while (filled < width) {
        unsigned char rec[4];
        // A record is a count byte followed by the pixel: three bytes in colour files, one in grey
        // files.
        if (fread(rec, 1, colour ? 4 : 2, in) != (colour ? 4u : 2u)) {
            complain_early_end();
            return false;
        }
        // A count of 0 writes nothing and the loop goes on. Since each pass consumes a record,
        // even a file full of such runs ends at the end-of-file complaint.
        int count = rec[0];
        // The file bytes run blue, green, red, so the last one lands in the low byte. A grey byte
        // is copied into all three places: 0x40 becomes 0x404040.
        uint32_t pixel = colour ? (uint32_t)rec[3] | (uint32_t)rec[2] << 8 | (uint32_t)rec[1] << 16
                                : (uint32_t)rec[1] * 0x010101u;
        // With width 100, filled 90 and a count of 25, end is 100. The other 15 pixels are
        // dropped, not carried over, and the next row starts with a new record.
        int end = filled + count < width ? filled + count : width;
        for (; filled < end; ++filled)
            row[filled] = pixel;
    }
    return true;
}

// Rows have no index in the file, so they must be decoded one after another from the end of the
// header. The buffer needs room for width words.
bool decode_pix_row(FILE *in, int width, uint32_t *row) { return decode_runs(in, width, row, true); }

bool decode_matte_row(FILE *in, int width, uint32_t *row) { return decode_runs(in, width, row, false); }

// Opens and decodes a whole PIX or MATTE file into `rows` (width x height
// words, file order); false after a complaint.
static bool decode_pix_file(const char *name, int *width, int *height, uint32_t **rows)
{
    FILE *in = nullptr;
    int kind = 0;
    *rows = nullptr;
    if (!read_pix_header(&in, name, width, height, &kind))
        return false;
    print_message(kind ? "Image is 24-bit PIX.\n" : "Image is 8-bit MATTE.\n");
    int w = *width, h = *height;
    uint32_t *all = (uint32_t *)image_block(w, h, 4);
    bool ok = all != nullptr;
    for (int r = 0; ok && r < h; ++r)
        ok = kind ? decode_pix_row(in, w, all + (size_t)r * w) : decode_matte_row(in, w, all + (size_t)r * w);
    fclose(in);
    // This also covers a failed allocation, where all is null and free does nothing.
    if (!ok) {
        free(all);
        return false;
    }
    *rows = all;
    return true;
}

static void report_pix(int w, int h, int transparent)
{
    if (!sv::verbose)
        return;
    snprintf(message_buffer, sizeof message_buffer, "file of size %dx%d read (%d trans).\n", w, h, transparent);
    print_message(message_buffer);
}

// Gives three bytes a pixel in file order. The decoded words and the result exist side by side
// until the copy is done, so the peak is seven bytes a pixel.
unsigned char *load_pix_rgb(const char *name, int *width, int *height)
{
    uint32_t *rows = nullptr;
    if (!decode_pix_file(name, width, height, &rows))
        return nullptr;
    size_t n = (size_t)*width * *height;
    unsigned char *image = (unsigned char *)image_block(*width, *height, 3);
    if (image) {
        for (size_t i = 0; i < n; ++i) {
            image[3 * i] = rows[i] & 255;
            image[3 * i + 1] = (rows[i] >> 8) & 255;
            image[3 * i + 2] = (rows[i] >> 16) & 255;
        }
        report_pix(*width, *height, 0);
    }
    free(rows);
    return image;
}

uint32_t *load_pix_transparent(const char *name, int *width, int *height, int red, int green, int blue,
                               int transparency_on)
{
    uint32_t *rows = nullptr;
    if (!decode_pix_file(name, width, height, &rows))
        return nullptr;
    int w = *width, h = *height, transparent = 0;
    uint32_t *image = (uint32_t *)image_block(w, h, 4);
    if (image) {
        for (int r = 0; r < h; ++r) {
            for (int c = 0; c < w; ++c) {
                uint32_t p = rows[(size_t)r * w + c];
                int pr = p & 255, pg = (p >> 8) & 255, pb = (p >> 16) & 255;
                // Only the low eight bits of each key part count, as in the PPM loader.
                bool clear = transparency_on && pr == (red & 255) && pg == (green & 255) && pb == (blue & 255);
                transparent += clear;
                // Turns the rows over: with h = 3, file row 0 goes to row 2 and file row 2 to row
                // 0.
                put_rgba(&image[(size_t)(h - 1 - r) * w + c], pr, pg, pb, clear ? 0 : 255);
            }
        }
        report_pix(w, h, transparent);
    }
    free(rows);
    return image;
}
