// Image export: `imgout` writes what a window shows as PPM, PGM or raw RGB
// directly, or through the image encoder (image_encoder.cpp) as PNG, TIFF,
// JPEG, BMP, GIF or JPEG 2000, optionally shrunk by an integer factor; it
// also writes the view window's depth buffer as a grey PGM picture or as a
// floating-point depth map:
//
//   .fdm  offset  size        field (big-endian)
//         0       4           "QVDM"
//         4       4           width, unsigned
//         8       4           height, unsigned
//         12      4           depth_near, float
//         16      4           depth_far, float
//         20      4           depth-buffer value of the near point, float
//         24      4           depth-buffer value of the far point, float
//         28      4 w h       t per pixel (0 far, 1 near, not clamped),
//                             rows from the top of the window down
//
// The grabbed frame buffer holds rows bottom row first, four bytes a pixel
// (red, green, blue, alpha); no writer uses the alpha bytes.
#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "common/common.h"
#include "export/export.h"
#include "model/extents.h"
#include "model/files.h"

// 0 is the view, 1 the control panel and 2 the command window; imgout_action also uses it to index
// its window names.
int image_window = 0;
// Shrink factor for an `imgout` that names a file but no factor; write_image_file checks its
// range.
int image_squish = 1;
// Used when the file name has none of the known extensions.
int image_format = IMAGE_FORMAT_PNG;
// Kept as a fraction, while the command takes and shows percent: 75 is stored as 0.75.
double jpeg_quality = 0.75;
// Signed distances from the world origin along the line of sight, positive towards the viewer.
// They must differ, since write_depth_image divides by the difference of the depths they lead to.
double depth_near = 5, depth_far = -5;

namespace {

// Indexed by bit number: the table names (also the extensions with '.')
// and the names of the "outputting" message.
const char *const format_table_names[IMAGE_FORMAT_COUNT] = {"PPM", "PGM", "RAW", "BMP", "JPG",
                                                            "PNG", "TIF", "GIF", "JP2"};
const char *const format_message_names[IMAGE_FORMAT_COUNT] = {"PPM", "PGM", "RAW",  "BMP",      "JPEG",
                                                              "PNG", "TIFF", "GIF", "JPEG 2000"};

// Format codes are single bits, so code 1 << 3 gives index 3. A code that is no single known bit
// is treated as PNG.
int format_bit(int code)
{
    for (int bit = 0; bit < IMAGE_FORMAT_COUNT; bit++)
        if (code == 1 << bit)
            return bit;
    // Has to stay the position of PNG in both name tables.
    return 5;  // PNG
}

// The format whose extension the name ends with, case-insensitively; 0
// when none.
int format_from_name(const char *name)
{
    // Every extension in the table has three letters, so looking at the last four characters is
    // enough. `a.PNG` is recognized; `a.jpeg` is not, as its fourth character from the end is `j`,
    // and gives 0.
    size_t n = strlen(name);
    for (int bit = 0; bit < IMAGE_FORMAT_COUNT; bit++)
        if (n >= 4 && name[n - 4] == '.' && strcasecmp(name + n - 3, format_table_names[bit]) == 0)
            return 1 << bit;
    return 0;
}

// Runs the encoder, which writes its file by name, into the file being
// written: the new file beside the target itself, or for a FIFO or a
// device a scratch file whose bytes then go to the stream.
bool encode_into(OutputFile &out, int format, const unsigned char *rows, int width, int height)
{
    if (!out.in_place)
        return image_encode_file(format, out.temp_path.c_str(), rows, width, height, jpeg_quality);
    char scratch[TEMP_NAME_SIZE];
    make_temp_file_name(scratch);
    // The scratch file is copied only if the encoder succeeded. It is removed on both paths; after
    // a failed encoding it is already gone and the unlink does nothing.
    bool ok = image_encode_file(format, scratch, rows, width, height, jpeg_quality) &&
              output_append_file(scratch, out.stream);
    unlink(scratch);
    return ok;
}

// With an element size of 1 fwrite returns bytes, so a short write shows as a difference; n = 0
// counts as success.
bool write_all(FILE *out, const void *data, size_t n)
{
    return fwrite(data, 1, n, out) == n;
}

// Shifts the value out with the highest byte first, whatever the byte order of the machine: 640 is
// stored as 00 00 02 80.
void put_u32_be(unsigned char *at, uint32_t value)
{
    for (int i = 0; i < 4; i++)
        at[i] = (unsigned char)(value >> (24 - 8 * i));
}

// Copies the bits of the float instead of converting its value, so 1.0 is stored as 3F 80 00 00 on
// machines with IEEE floats.
void put_f32_be(unsigned char *at, float value)
{
    uint32_t bits;
    memcpy(&bits, &value, 4);
    put_u32_be(at, bits);
}

}  // namespace

const char *image_format_name(int code)
{
    return format_table_names[format_bit(code)];
}

// Averages each block of factor by factor pixels into one, inside the same buffer. This works
// because a result is stored at or before the first pixel of its own block, so no unread block is
// overwritten. Columns and rows that fill no whole block are dropped: width 10 with factor 3
// becomes 3. The factor must be at least 1.
void squish_image(unsigned char *rgba, int *width, int *height, int factor)
{
    int w = *width / factor, h = *height / factor, old_width = *width;
    int area = factor * factor;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            int sum[3] = {0, 0, 0};
            for (int j = 0; j < factor; j++)
                for (int i = 0; i < factor; i++) {
                    const unsigned char *p = rgba + 4 * ((size_t)(y * factor + j) * old_width + x * factor + i);
                    for (int c = 0; c < 3; c++)
                        sum[c] += p[c];
                }
            // Results are packed at the new width w, not the old one, so the caller must use the
            // updated width and height from here on.
            unsigned char *q = rgba + 4 * ((size_t)y * w + x);
            for (int c = 0; c < 3; c++)
                q[c] = (unsigned char)(sum[c] / area);
            q[3] = 255;
        }
    *width = w;
    *height = h;
}

// Turns the grabbed picture into what the writers expect: rows from the top down, no padding, no
// alpha. PGM gets one byte a pixel, the mean of the three colours, so pure red (255, 0, 0) becomes
// 85; every other format value gives three bytes.
std::vector<unsigned char> image_rows_top_first(const unsigned char *rgba, int width, int height, int format)
{
    bool grey = format == IMAGE_FORMAT_PGM;
    std::vector<unsigned char> out((size_t)width * height * (grey ? 1 : 3));
    unsigned char *q = out.data();
    // The source has its bottom row first, so the rows are walked backwards while q only moves on.
    for (int y = height - 1; y >= 0; y--)
        for (int x = 0; x < width; x++) {
            const unsigned char *p = rgba + 4 * ((size_t)y * width + x);
            if (grey)
                *q++ = (unsigned char)((p[0] + p[1] + p[2]) / 3);
            else {
                *q++ = p[0];
                *q++ = p[1];
                *q++ = p[2];
            }
        }
    return out;
}

// Without a word it only reports the current format. An unknown word leaves the format as it was.
void set_image_format(const char *word, int count)
{
    if (count >= 1 && word && word[0]) {
        static const char *const words[] = {"PPM",  "PGM", "RAW", "PNG", "PNGT", "TIFF",
                                            "TIF",  "JPEG", "JPG", "BMP", "JP2",  "GIF"};
        // Runs parallel to `words`: entry i is the code for word i, so both tables and the bound
        // of 12 below change together.
        static const int codes[] = {IMAGE_FORMAT_PPM, IMAGE_FORMAT_PGM, IMAGE_FORMAT_RAW, IMAGE_FORMAT_PNG,
                                    IMAGE_FORMAT_PNG, IMAGE_FORMAT_TIF, IMAGE_FORMAT_TIF, IMAGE_FORMAT_JPG,
                                    IMAGE_FORMAT_JPG, IMAGE_FORMAT_BMP, IMAGE_FORMAT_JP2, IMAGE_FORMAT_GIF};
        int found = -1;
        // The first match wins, so the order of the words decides when an abbreviation fits
        // several.
        for (int i = 0; i < 12 && found < 0; i++)
            if (match_prefix_ci(word, words[i]))
                found = i;
        if (found < 0) {
            complain("!unrecognized format, choose one of: png tif jpg ppm pgm raw jp2 bmp gif");
            return;
        }
        image_format = codes[found];
        // 4 is the position of PNGT in `words`.
        if (found == 4)
            complain("!option `PNGT' no longer available, using PNG");
    }
    print_message_s("current image format is `%s'\n", image_format_name(image_format));
}

// Captures the window, then shrinks and writes the picture. `name` is changed in place by
// add_suffix, so the caller's buffer needs room for a dot and three letters. Each way out after
// the grab makes the view window current again, and frees the pixels if there are any.
void write_image_file(char *name, int format, int factor)
{
    if (!graphics_enabled)
        return;
    export_upcalls.make_window_current(image_window);
    // Has to come before the size test below, which divides by the factor.
    if (factor < 1) {
        complain_d("!bad value of %d for squish", factor);
        return;
    }
    // The view is drawn anew first: a script's earlier commands (a turn, a
    // load) only asked for a redraw, which runs when the script is done.
    // It is drawn by its own display callback, so that a window showing a
    // picture of an interaction mode (the equation box) is captured as it
    // shows it.
    if (image_window == 0 && export_upcalls.display_view_as_shown) {
        export_upcalls.display_view_as_shown();
        export_upcalls.make_window_current(0);
    }
    // The shown picture of a double-buffered window is read from its back
    // buffer: the swap copies it, while GL implementations without a real
    // front buffer (Mesa's software renderers) return black there.
    GLboolean double_buffered = GL_FALSE;
    glGetBooleanv(GL_DOUBLEBUFFER, &double_buffered);
    // Zero asks grab_frame_buffer for the whole window; it stores the real size here.
    int width = 0, height = 0;
    unsigned char *pixels = grab_frame_buffer(&width, &height, double_buffered ? GL_BACK : GL_FRONT, GL_RGBA);
    if (!pixels) {
        export_upcalls.make_window_current(0);
        return;
    }
    // The result must keep at least 8 pixels each way: a 640 by 480 window allows a factor of 60
    // (480 / 60 = 8) but not 61, which gives 7. The test stands before the file is opened, so a
    // refused factor leaves the target alone.
    if (width / factor < 8 || height / factor < 8) {
        complain_d("!value of squish (%d) is absurdly large!", factor);
        free(pixels);
        export_upcalls.make_window_current(0);
        return;
    }
    int bit = format_bit(format);
    snprintf(message_buffer, sizeof message_buffer, "outputting view window as a %s", format_message_names[bit]);
    // Copied out because message_buffer is shared and may be filled again before the message is
    // printed.
    std::string message = message_buffer;
    std::string suffix = std::string(".") + format_table_names[bit];
    for (char &c : suffix)
        c = (char)tolower((unsigned char)c);
    add_suffix(suffix.c_str(), name);
    print_message(message.c_str());
    print_message(" image\n");

    OutputFile out;
    if (!open_output_searched(name, "wb", out)) {
        free(pixels);
        export_upcalls.make_window_current(0);
        return;
    }
    if (factor >= 2) {
        print_message_d("squishing image by factor of %d ... ", factor);
        squish_image(pixels, &width, &height, factor);
    }
    print_message("saving image ... ");
    bool ok;
    if (format == IMAGE_FORMAT_PPM || format == IMAGE_FORMAT_PGM || format == IMAGE_FORMAT_RAW) {
        std::vector<unsigned char> rows = image_rows_top_first(pixels, width, height, format);
        ok = true;
        // PPM and PGM start with a text header such as `P6`, `640 480`, `255`. RAW has none, so
        // its reader must know the size.
        if (format != IMAGE_FORMAT_RAW)
            ok = fprintf(out.stream, "%s\n%d %d\n255\n", format == IMAGE_FORMAT_PPM ? "P6" : "P5", width, height) > 0;
        // Each step runs only if the one before succeeded, so a partly written file is not
        // committed.
        ok = ok && write_all(out.stream, rows.data(), rows.size());
        ok = ok && output_commit(out);
        if (!ok)
            complain_s("!error writing image file `%s'", name);
    } else {
        // The encoder takes three colour bytes a pixel whatever it writes, so PPM is passed here
        // just to choose that layout.
        std::vector<unsigned char> rows = image_rows_top_first(pixels, width, height, IMAGE_FORMAT_PPM);
        // The encoder reports failure through its result, and the commit is tried only after
        // success. The two failures have different messages.
        ok = encode_into(out, format, rows.data(), width, height);
        if (!ok)
            complain_s("!the image encoder could not write `%s'", name);
        else if (!output_commit(out)) {
            ok = false;
            complain_s("!error writing image file `%s'", name);
        }
    }
    if (ok)
        print_message_s("Done!\nimage written to file `%s'\n", name);
    free(pixels);
    export_upcalls.make_window_current(0);
}

// ---------------------------------------------------------------------------
// Depth pictures
// ---------------------------------------------------------------------------

void depth_bound_from_word(double *value, const char *word)
{
    // Only the first three letters are compared, without regard to case, and the rest is read as
    // the offset. If the highest z is 8, `max+2` gives 10. For any other word *value is left
    // alone, so the caller's number stands.
    bool is_max = strncasecmp(word, "max", 3) == 0, is_min = strncasecmp(word, "min", 3) == 0;
    if (!is_max && !is_min)
        return;
    // A bare `max` or `min` is an offset of 0.
    double offset = word[3] ? atof(word + 3) : 0;
    Vector high, low;
    get_bounding_box(&high, &low);
    *value = offset + (is_max ? high.z : low.z);
}

// Equal bounds would leave no range to scale over. Near may be smaller than far; only equality is
// refused.
void set_depth_bounds(double near_value, double far_value)
{
    if (near_value == far_value) {
        complain("!Values of near and far must be different.");
        return;
    }
    depth_near = near_value;
    depth_far = far_value;
}

// With one argument it writes a depth picture to that file, with two it sets the bounds, and with
// none or two it prints the bounds in force. More than two do nothing.
void imgout_depth(const char *first, const char *second, int count, double first_number, double second_number)
{
    if (count == 1) {
        char name[WORD_SLOT + 8];
        snprintf(name, sizeof name, "%s", first);
        write_depth_image(name);
        return;
    }
    if (count > 2)
        return;
    if (count == 2) {
        // Each bound is a number, or max/min with an offset.
        for (const char *w : {first, second}) {
            const bool bound_word = strncasecmp(w, "max", 3) == 0 || strncasecmp(w, "min", 3) == 0;
            // parse_value takes a writable string, so it gets a copy. Only the kind and finiteness
            // of the result matter here; the numbers used are the ones passed in.
            char copy[WORD_SLOT];
            snprintf(copy, sizeof copy, "%s", w);
            int32_t i = 0;
            double x = 0.0;
            if (!bound_word && (!is_number_kind(parse_value(copy, &i, &x)) || !std::isfinite(x))) {
                complain_s("!`%s' is not a number", w);
                return;
            }
        }
        // Reached only when both words are good, so a bad second word does not change the first
        // bound.
        depth_bound_from_word(&first_number, first);
        depth_bound_from_word(&second_number, second);
        set_depth_bounds(first_number, second_number);
    }
    snprintf(message_buffer, sizeof message_buffer, "near = %f, far = %f\n", depth_near, depth_far);
    print_message(message_buffer);
}

// Finds the depth-buffer values of the near and far bounds and scales every pixel linearly between
// them, to 0 at far and 1 at near. The extension of `name` chooses the kind: .fdm gives the
// floating-point map, anything else a PGM. `name` needs room for an added suffix.
void write_depth_image(char *name)
{
    if (!graphics_enabled)
        return;
    bool float_map = ends_with_ci(".fdm", name);
    export_upcalls.make_window_current(0);
    int width = 0, height = 0;
    export_upcalls.window_size(&width, &height);
    export_upcalls.mark_projection_stale();
    if (width <= 0 || height <= 0)
        return;

    // The depth of the origin is used only in the verbose message.
    double origin[3] = {0, 0, 0}, origin_window[3];
    export_upcalls.project_point(origin_window, origin);
    // The window's centre at depth 0 and at depth 1, taken back into the model, gives two points
    // on the line of sight. Their difference a - b points towards the viewer.
    double centre_near[3] = {width / 2.0, height / 2.0, 0}, centre_far[3] = {width / 2.0, height / 2.0, 1};
    double a[3], b[3];
    export_upcalls.unproject_point(a, centre_near);
    export_upcalls.unproject_point(b, centre_far);
    double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    double length = sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // Skipped when both points coincide, to avoid dividing by zero.
    if (length > 0)
        for (double &c : d)
            c /= length;
    // The bounds are measured from the world origin along d, so the defaults 5 and -5 lie five
    // units before and five behind it.
    double far_point[3] = {depth_far * d[0], depth_far * d[1], depth_far * d[2]};
    double near_point[3] = {depth_near * d[0], depth_near * d[1], depth_near * d[2]};
    double far_window[3], near_window[3];
    export_upcalls.project_point(far_window, far_point);
    export_upcalls.project_point(near_window, near_point);
    double far_depth = far_window[2], near_depth = near_window[2];
    if (sv::verbose >= 2) {
        snprintf(message_buffer, sizeof message_buffer,
                 "depths %f %f %f    %f %f %f    near = %f, far = %f\n", far_depth, origin_window[2], near_depth,
                 d[0], d[1], d[2], depth_near, depth_far);
        print_message(message_buffer);
    }
    std::vector<float> depth;
    try {
        depth.resize((size_t)width * height);
    } catch (const std::bad_alloc &) {
        complain("!can't get memory");
        return;
    }
    // Negative when near has the smaller depth value, which turns the scale round. With near at
    // 0.3 and far at 0.8 it is -2, and a pixel of 0.4 gives (0.4 - 0.8) * -2 = 0.8.
    double scale = 1.0 / (near_depth - far_depth);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glFinish();
    // One float a pixel, bottom row first, which is why both writers below count y down.
    glReadPixels(0, 0, width, height, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());

    OutputFile output;
    FILE *out = nullptr;
    const char *kind = "";
    bool ok = true;
    if (!float_map) {
        add_suffix(".pgm", name);
        if (!open_output_searched(name, "wb", output))
            return;
        out = output.stream;
        ok = fprintf(out, "P5\n%d %d\n255\n", width, height) > 0;
        std::vector<unsigned char> row(width);
        for (int y = height - 1; y >= 0 && ok; y--) {
            for (int x = 0; x < width; x++) {
                double t = (depth[(size_t)y * width + x] - far_depth) * scale;
                // Clamped before the conversion, because a value outside 0 to 255 does not fit the
                // byte. A t of 0.8 is stored as 204, and anything behind the far bound as 0.
                t = t < 0 ? 0 : t > 1 ? 1 : t;
                row[x] = (unsigned char)round_to_int(255 * t);
            }
            ok = write_all(out, row.data(), row.size());
        }
        kind = "Depth";
    } else {
        if (!open_output_searched(name, "wb", output))
            return;
        out = output.stream;
        // Four letters and six fields of four bytes make the 28; the pixels follow directly.
        unsigned char header[28];
        memcpy(header, "QVDM", 4);
        put_u32_be(header + 4, (uint32_t)width);
        put_u32_be(header + 8, (uint32_t)height);
        put_f32_be(header + 12, (float)depth_near);
        put_f32_be(header + 16, (float)depth_far);
        put_f32_be(header + 20, (float)near_depth);
        put_f32_be(header + 24, (float)far_depth);
        ok = write_all(out, header, sizeof header);
        std::vector<unsigned char> row((size_t)width * 4);
        for (int y = height - 1; y >= 0 && ok; y--) {
            for (int x = 0; x < width; x++)
                put_f32_be(row.data() + 4 * x, (float)((depth[(size_t)y * width + x] - far_depth) * scale));
            ok = write_all(out, row.data(), row.size());
        }
        kind = "Floating point depth";
    }
    // The commit is not tried after a failed write; both failures end by abandoning the output.
    if (!ok || !output_commit(output)) {
        output_abandon(output);
        complain_s("!error writing depth file `%s'", name);
        return;
    }
    print_message(kind);
    print_message_s(" buffer written to file `%s'\n", name);
}

// ---------------------------------------------------------------------------
// The PNG writer entry and gentrace
// ---------------------------------------------------------------------------

unsigned char *rgb_image_pixel(RgbImage *image, int x, int y)
{
    // Rows are packed at three bytes a pixel: in an image 100 wide, pixel (2, 1) starts at byte
    // (100 + 2) * 3 = 306. x and y must lie inside the image.
    return image->pixels + ((size_t)y * image->width + x) * 3;
}

int write_png_image(RgbImage *, const char *)
{
    complain("!option not supported");
    return 0;
}

int gentrace_action(CommandArgs &)
{
    complain("!This command is currently unavailable.");
    return 1;
}

// ---------------------------------------------------------------------------
// The command
// ---------------------------------------------------------------------------

int imgout_action(CommandArgs &a)
{
    const char *word = a.words[1];
    // The number of arguments after the subcommand; it is -1 when there are none at all, so it is
    // used only where nargs is at least 1.
    int after = a.nargs - 1;
    // Checked up front for the two subcommands that use their number directly. `depth` also takes
    // max and min, so imgout_depth checks its own words.
    if (a.nargs >= 1 && (match_prefix(word, "squish") || match_prefix(word, "quality")) && !args_real_from(a, 1))
        return 1;
    if (a.nargs >= 1 && match_prefix(word, "squish")) {
        if (after >= 1)
            image_squish = a.ints[1];
        print_message_d("Image output squishing factor set to %d.\n", image_squish);
    } else if (a.nargs >= 1 && match_prefix(word, "format")) {
        set_image_format(a.words[2], after);
    } else if (a.nargs >= 1 && match_prefix(word, "quality")) {
        if (after >= 1) {
            // A value out of range leaves the quality unchanged, and the line below then reports
            // the old one.
            if (a.reals[1] < 0 || a.reals[1] > 100)
                complain("!quality out of range, valid range is from 0 to 100");
            else
                jpeg_quality = a.reals[1] / 100;
        }
        print_message_f("current JPG image quality is %.0f\n", 100 * jpeg_quality);
    } else if (a.nargs >= 1 && match_prefix(word, "depth")) {
        // reals[1] and reals[2] are the numbers of the same arguments as words[2] and words[3].
        imgout_depth(a.words[2], a.words[3], after, a.reals[1], a.reals[2]);
    } else if (a.nargs == 2 && match_prefix(word, "window")) {
        const char *w = a.words[2];
        if (match_prefix_ci(w, "view"))
            image_window = 0;
        else if (match_prefix_ci(w, "cpanel"))
            image_window = 1;
        else if (match_prefix_ci(w, "command"))
            image_window = 2;
        else
            complain("!invalid window name, use one of: view cpanel command");
        // Printed after an invalid name too, and then shows the window that stays selected.
        static const char *const names[] = {"View", "Control Panel", "Command"};
        print_message_s("will output %s window\n", names[image_window]);
    } else {
        // Whatever matched no branch above is a file name, so `imgout window` without a window
        // name writes a picture called `window`. The default name is `knot-pict`.
        char name[WORD_SLOT + 8];
        snprintf(name, sizeof name, "%s", a.nargs >= 1 ? word : "knot-pict");
        // An extension in the name goes before the format set by `imgout format`, and for this one
        // picture only.
        int format = format_from_name(name);
        if (!format)
            format = image_format;
        // A factor given after the file name holds for this picture only; image_squish keeps its
        // value.
        int factor = a.nargs >= 2 ? a.ints[1] : image_squish;
        write_image_file(name, format, factor);
    }
    return 1;
}
