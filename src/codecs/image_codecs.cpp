// The image codecs' plug-in (image_codecs.h): PNG, TIFF, JPEG, GIF and
// JPEG 2000 writers, each a thin layer over its library.  Built as a
// module of its own so that the program loads these libraries only when
// it writes such an image.
#include "codecs/image_codecs.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <gif_lib.h>
#include <jpeglib.h>
#include <openjpeg.h>
#include <png.h>
#include <tiffio.h>

namespace {

using Rows = const unsigned char *;

// PNG ------------------------------------------------------------------------

void png_error_to_jump(png_structp png, png_const_charp)
{
    // libpng requires its error handler not to return. The jump lands in the setjmp of write_png,
    // which then skips to its clean-up with ok still false.
    longjmp(png_jmpbuf(png), 1);
}

void png_warning_ignored(png_structp, png_const_charp) {}

// Errors inside libpng come back as a second return from setjmp, so the clean-up below the guarded
// block serves both outcomes. A file that could not be finished is closed but left on disk for the
// caller.
bool write_png(const char *path, Rows rgb, int width, int height)
{
    FILE *out = fopen(path, "wb");
    if (!out)
        return false;
    // The version string lets libpng compare the header this was compiled with against the library
    // loaded, and it returns null on a mismatch. The handlers are given here so that errors during
    // creation are covered too.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, png_error_to_jump, png_warning_ignored);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Set to true only after the last libpng call that can jump, so no jump can follow a change to
    // it and its value after setjmp is well defined.
    bool ok = false;
    if (png && info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, out);
        png_set_IHDR(png, info, (png_uint_32)width, (png_uint_32)height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        // The cast comes first so that the offset is computed in size_t. A picture of 30,000 by
        // 30,000 pixels has 2,700,000,000 bytes, more than an int holds.
        for (int y = 0; y < height; y++)
            png_write_row(png, rgb + (size_t)y * width * 3);
        png_write_end(png, nullptr);
        ok = true;
    }
    // Takes the addresses of the pointers and accepts null for what was not created, so one call
    // covers a failure at either creation step.
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    // fclose stands first because it must run even when ok is false. Its result counts as well:
    // buffered bytes may reach the disk only here, and a full disk shows up as a failure.
    return fclose(out) == 0 && ok;
}

// TIFF -----------------------------------------------------------------------

void tiff_message_ignored(const char *, const char *, va_list) {}

// Reports failure through return values, so unlike the PNG and JPEG writers it needs no jump. The
// first failing row ends the loop, and the file is closed either way.
bool write_tiff(const char *path, Rows rgb, int width, int height)
{
    // These handlers are global to the library rather than tied to one file. They are set before
    // TIFFOpen so that a failed open prints nothing either.
    TIFFSetErrorHandler(tiff_message_ignored);
    TIFFSetWarningHandler(tiff_message_ignored);
    TIFF *tif = TIFFOpen(path, "w");
    if (!tif)
        return false;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, (uint32_t)width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, (uint32_t)height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    // The default strip size is worked out from the length of a row, so the width, bits per
    // sample, samples per pixel and planar layout must be set before this line.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
    bool ok = true;
    std::vector<unsigned char> row((size_t)width * 3);
    for (int y = 0; y < height && ok; y++) {
        // The library may scramble the row it is given while compressing.
        memcpy(row.data(), rgb + (size_t)y * width * 3, row.size());
        ok = TIFFWriteScanline(tif, row.data(), (uint32_t)y, 0) == 1;
    }
    // The library writes without a buffer of its own: once the flush of
    // the directory succeeded, everything is in the file.
    ok = ok && TIFFFlush(tif) == 1;
    // TIFFClose returns nothing, so an error in it could not be reported. It also frees the
    // handle, so it runs after a failed row too.
    TIFFClose(tif);
    return ok;
}

// JPEG -----------------------------------------------------------------------

struct JpegFailure {
    // Must stay the first member: jpeg_error_to_jump gets a pointer to the manager and casts it to
    // the whole struct to reach jump.
    jpeg_error_mgr manager;
    jmp_buf jump;
};

// Replaces the library's default handler, which ends the process. It must not return, since
// libjpeg does not expect to go on after an error.
void jpeg_error_to_jump(j_common_ptr info)
{
    longjmp(((JpegFailure *)info->err)->jump, 1);
}

void jpeg_message_ignored(j_common_ptr) {}

// Same scheme as write_png: a libjpeg error jumps back to the setjmp, and the destroy and close
// below run on both paths.
bool write_jpeg(const char *path, Rows rgb, int width, int height, int quality)
{
    FILE *out = fopen(path, "wb");
    if (!out)
        return false;
    jpeg_compress_struct info;
    JpegFailure failure;
    // The error manager must be in place before jpeg_create_compress, which can already report an
    // error through it. jpeg_std_error fills in the defaults, so the two overrides have to come
    // after it.
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = jpeg_error_to_jump;
    failure.manager.output_message = jpeg_message_ignored;
    bool ok = false;
    if (!setjmp(failure.jump)) {
        jpeg_create_compress(&info);
        jpeg_stdio_dest(&info, out);
        info.image_width = (JDIMENSION)width;
        info.image_height = (JDIMENSION)height;
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        // Chooses its defaults from in_color_space, so the colour space is set before it, and the
        // quality after it, or the defaults would replace the quality.
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, quality, TRUE);
        jpeg_start_compress(&info, TRUE);
        // The library advances next_scanline as it accepts rows, so the loop needs no counter of
        // its own and the row offset follows the library's position.
        while (info.next_scanline < info.image_height) {
            JSAMPROW row = (JSAMPROW)(rgb + (size_t)info.next_scanline * width * 3);
            jpeg_write_scanlines(&info, &row, 1);
        }
        jpeg_finish_compress(&info);
        ok = true;
    }
    jpeg_destroy_compress(&info);
    return fclose(out) == 0 && ok;
}

// GIF ------------------------------------------------------------------------

// The picture is reduced to a palette of at most 256 colours by the
// library's median-cut quantiser.
bool write_gif(const char *path, Rows rgb, int width, int height)
{
    // The quantiser wants one plane per colour, so the packed pixels are split into three arrays.
    // It answers with one palette index per pixel in index.
    size_t n = (size_t)width * height;
    std::vector<GifByteType> red(n), green(n), blue(n), index(n);
    for (size_t i = 0; i < n; i++) {
        red[i] = rgb[3 * i];
        green[i] = rgb[3 * i + 1];
        blue[i] = rgb[3 * i + 2];
    }
    int colours = 256;
    GifColorType palette[256];
    memset(palette, 0, sizeof palette);
    if (GifQuantizeBuffer((unsigned)width, (unsigned)height, &colours, red.data(), green.data(), blue.data(),
                          index.data(), palette) == GIF_ERROR)
        return false;
    // The map has 256 entries however many colours the quantiser reports, because giflib accepts
    // only powers of two as a map size.
    ColorMapObject *map = GifMakeMapObject(256, palette);
    if (!map)
        return false;
    int error = 0;
    // Opened only after quantising succeeded, so an earlier failure creates no file. The false
    // means that an existing file is overwritten.
    GifFileType *gif = EGifOpenFileName(path, false, &error);
    bool ok = gif && EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < height; y++)
        ok = EGifPutLine(gif, index.data() + (size_t)y * width, width) == GIF_OK;
    // Closing writes the trailer, so its failure fails the picture. When the open failed, gif is
    // null and ok is already false.
    if (gif && EGifCloseFile(gif, &error) != GIF_OK)
        ok = false;
    // giflib copies the map into the file's own structure, so this one stays ours to free.
    GifFreeMapObject(map);
    return ok;
}

// JPEG 2000 ------------------------------------------------------------------

void opj_message_ignored(const char *, void *) {}

// OpenJPEG takes a count of -1 as a write error, so a short fwrite is turned into that rather than
// into a partial count.
OPJ_SIZE_T jp2_write(void *buffer, OPJ_SIZE_T bytes, void *data)
{
    size_t n = fwrite(buffer, 1, bytes, (FILE *)data);
    return n == bytes ? n : (OPJ_SIZE_T)-1;
}

// Moves relative to the current position and returns the distance moved, or -1, unlike jp2_seek,
// which takes an absolute position.
OPJ_OFF_T jp2_skip(OPJ_OFF_T bytes, void *data)
{
    return fseeko((FILE *)data, bytes, SEEK_CUR) == 0 ? bytes : -1;
}

// Needed because the encoder goes back to fill in the length of the codestream box once the data
// is written, so the output must be seekable.
OPJ_BOOL jp2_seek(OPJ_OFF_T at, void *data)
{
    return fseeko((FILE *)data, at, SEEK_SET) == 0 ? OPJ_TRUE : OPJ_FALSE;
}

// Lossless, one quality layer, the JP2 container.
bool write_jp2(const char *path, Rows rgb, int width, int height)
{
    opj_image_cmptparm_t parts[3];
    memset(parts, 0, sizeof parts);
    for (auto &p : parts) {
        // A step of 1 both ways means no subsampling: each component has one sample per pixel.
        p.dx = p.dy = 1;
        p.w = (OPJ_UINT32)width;
        p.h = (OPJ_UINT32)height;
        p.prec = 8;
        p.sgnd = 0;
    }
    opj_image_t *image = opj_image_create(3, parts, OPJ_CLRSPC_SRGB);
    if (!image)
        return false;
    image->x0 = image->y0 = 0;
    image->x1 = (OPJ_UINT32)width;
    image->y1 = (OPJ_UINT32)height;
    size_t n = (size_t)width * height;
    // OpenJPEG keeps each component in a plane of its own. For pixel 2, green (c = 1) comes from
    // rgb[7].
    for (int c = 0; c < 3; c++)
        for (size_t i = 0; i < n; i++)
            image->comps[c].data[i] = rgb[3 * i + c];
    opj_cparameters_t parameters;
    opj_set_default_encoder_parameters(&parameters);
    parameters.tcp_numlayers = 1;
    // A rate of 0 for the single layer asks for no truncation, which together with the default
    // reversible wavelet makes the result lossless.
    parameters.tcp_rates[0] = 0;
    parameters.cp_disto_alloc = 1;
    parameters.tcp_mct = 1;
    opj_codec_t *codec = opj_create_compress(OPJ_CODEC_JP2);
    bool ok = false;
    if (codec) {
        opj_set_error_handler(codec, opj_message_ignored, nullptr);
        opj_set_warning_handler(codec, opj_message_ignored, nullptr);
        opj_set_info_handler(codec, opj_message_ignored, nullptr);
        if (opj_setup_encoder(codec, &parameters, image)) {
            // The library's own file stream closes its file unchecked: the
            // stream here writes to a file whose last flush is checked.
            FILE *out = fopen(path, "wb");
            opj_stream_t *stream = out ? opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_FALSE) : nullptr;
            if (stream) {
                // The null is the function that would free the user data: the stream does not own
                // the file, which is closed separately below.
                opj_stream_set_user_data(stream, out, nullptr);
                opj_stream_set_write_function(stream, jp2_write);
                opj_stream_set_skip_function(stream, jp2_skip);
                opj_stream_set_seek_function(stream, jp2_seek);
                ok = opj_start_compress(codec, image, stream) && opj_encode(codec, stream) &&
                     opj_end_compress(codec, stream);
                opj_stream_destroy(stream);
            }
            if (out) {
                // Flushing before the close exposes write errors that stdio still held back. The
                // close then runs whatever ok says.
                ok = ok && fflush(out) == 0 && !ferror(out);
                ok = fclose(out) == 0 && ok;
            }
        }
        opj_destroy_codec(codec);
    }
    opj_image_destroy(image);
    return ok;
}

}  // namespace

// The C linkage keeps the name unmangled, so a lookup by IMAGE_CODECS_ENTRY finds it, and the
// visibility attribute exports it. The table is static, so the pointer stays valid while the
// library is loaded.
extern "C" __attribute__((visibility("default"))) const ImageCodecs *quorvane_image_codecs(int version)
{
    // Filled by position, so the order must match ImageCodecs. The PNG, TIFF, GIF and JP2 writers
    // share one signature, and the compiler would not notice two of them swapped.
    static const ImageCodecs codecs = {IMAGE_CODECS_VERSION, write_png, write_tiff, write_jpeg, write_gif, write_jp2};
    return version == IMAGE_CODECS_VERSION ? &codecs : nullptr;
}
