// The desktop image encoder: one RGB picture (three bytes a pixel, no
// alpha, top row first, rows packed) into a PNG, TIFF (LZW), JPEG, BMP,
// GIF or JPEG 2000 file.  BMP is written here by hand:
//
//   offset  size  field
//   0       2     "BM"
//   2       4     file size                    (little-endian throughout)
//   10      4     offset of the pixels, 54
//   14      40    BITMAPINFOHEADER: 40, width, height (positive: bottom-up),
//                 1 plane, 24 bits, no compression, pixel bytes, 2835 x
//                 2835 pixels a metre, no palette
//   54            rows bottom row first, each pixel blue, green, red, each
//                 row padded with zeros to a multiple of 4 bytes
//
// The other formats are written by the image codecs' plug-in
// (codecs/image_codecs.h), loaded from lib/quorvane/ beside the program's
// bin/ folder when the first such image is written, so that start-up
// maps none of the image libraries.  When it cannot be loaded the encoder
// says why and writes nothing.
//
// A writer that fails leaves the file it started; image_encode_file
// removes it.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "codecs/image_codecs.h"
#include "export/export.h"

namespace {

using Rows = const unsigned char *;

// BMP ------------------------------------------------------------------------

void put_le(unsigned char *at, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; i++)
        at[i] = (unsigned char)(value >> (8 * i));
}

bool write_bmp(const char *path, Rows rgb, int width, int height)
{
    size_t row_bytes = ((size_t)width * 3 + 3) & ~(size_t)3;
    size_t pixel_bytes = row_bytes * (size_t)height;
    if (54 + pixel_bytes > 0xffffffffu)
        return false;
    unsigned char header[54] = {'B', 'M'};
    put_le(header + 2, (uint32_t)(54 + pixel_bytes), 4);
    put_le(header + 10, 54, 4);
    put_le(header + 14, 40, 4);
    put_le(header + 18, (uint32_t)width, 4);
    put_le(header + 22, (uint32_t)height, 4);
    put_le(header + 26, 1, 2);
    put_le(header + 28, 24, 2);
    put_le(header + 34, (uint32_t)pixel_bytes, 4);
    put_le(header + 38, 2835, 4);
    put_le(header + 42, 2835, 4);
    FILE *out = fopen(path, "wb");
    if (!out)
        return false;
    bool ok = fwrite(header, 1, sizeof header, out) == sizeof header;
    std::vector<unsigned char> row(row_bytes, 0);
    for (int y = height - 1; y >= 0 && ok; y--) {
        const unsigned char *p = rgb + (size_t)y * width * 3;
        for (int x = 0; x < width; x++) {
            row[3 * x] = p[3 * x + 2];
            row[3 * x + 1] = p[3 * x + 1];
            row[3 * x + 2] = p[3 * x];
        }
        ok = fwrite(row.data(), 1, row_bytes, out) == row_bytes;
    }
    return fclose(out) == 0 && ok;
}

// The plug-in ---------------------------------------------------------------

// Where the plug-in lies: lib/quorvane/ beside the bin/ folder of the
// running program (the build tree is laid out the same way).
std::string image_codecs_path()
{
    const char *folder = executable_folder();
    return std::string(*folder ? folder : ".") + "/../lib/quorvane/" IMAGE_CODECS_LIBRARY;
}

// The plug-in's table, loaded on the first call; null after a complaint
// saying why (the next call tries again).
const ImageCodecs *image_codecs()
{
    static const ImageCodecs *codecs = nullptr;
    if (codecs)
        return codecs;
    std::string path = image_codecs_path();
    void *library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char *why = dlerror();
        complain_s("!cannot load the image encoders: %s", why ? why : path.c_str());
        return nullptr;
    }
    auto entry = (ImageCodecsEntry)dlsym(library, IMAGE_CODECS_ENTRY);
    const ImageCodecs *table = entry ? entry(IMAGE_CODECS_VERSION) : nullptr;
    if (!table) {
        complain_s("!cannot load the image encoders: `%s' is not the image codecs of this version", path.c_str());
        dlclose(library);
        return nullptr;
    }
    codecs = table;
    return codecs;
}

}  // namespace

bool image_encode_file(int format, const char *path, const unsigned char *rgb, int width, int height,
                       double quality)
{
    if (width <= 0 || height <= 0)
        return false;
    bool ok = false;
    if (format == IMAGE_FORMAT_BMP) {
        ok = write_bmp(path, rgb, width, height);
    } else if (format == IMAGE_FORMAT_JPG || format == IMAGE_FORMAT_PNG || format == IMAGE_FORMAT_TIF ||
               format == IMAGE_FORMAT_GIF || format == IMAGE_FORMAT_JP2) {
        const ImageCodecs *c = image_codecs();
        switch (c ? format : -1) {
        case IMAGE_FORMAT_JPG: ok = c->write_jpeg(path, rgb, width, height, (int)(quality * 100 + 0.5)); break;
        case IMAGE_FORMAT_PNG: ok = c->write_png(path, rgb, width, height); break;
        case IMAGE_FORMAT_TIF: ok = c->write_tiff(path, rgb, width, height); break;
        case IMAGE_FORMAT_GIF: ok = c->write_gif(path, rgb, width, height); break;
        case IMAGE_FORMAT_JP2: ok = c->write_jp2(path, rgb, width, height); break;
        }
    }
    if (!ok)
        unlink(path);
    return ok;
}
