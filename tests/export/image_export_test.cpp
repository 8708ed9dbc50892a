// The tile kit's projections and the hand-written BMP layout, without GL.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "export/export.h"
#include "fixtures/scratch_folder.h"

namespace {

// Window x and y (pixels of a w x h viewport) of a point under a
// column-major projection.
void to_pixels(const double *m, const double *p, int w, int h, double *x, double *y)
{
    double c[4];
    for (int r = 0; r < 4; r++)
        c[r] = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r];
    *x = (c[0] / c[3] + 1) / 2 * w;
    *y = (c[1] / c[3] + 1) / 2 * h;
}

}  // namespace

// Every tile's projection shows the part of the whole picture it covers:
// a point's pixel in the tile is its pixel in the picture less the tile's
// corner, for each kind of projection; tiles run from the top row down.
TEST(TileKit, TileProjectionsCutTheWholePicture)
{
    const int tw = 40, th = 30, across = 3, down = 2;
    for (int kind = 0; kind < 3; kind++) {
        SCOPED_TRACE(kind);
        TileRender *tr = tr_new();
        tr_tile_size(tr, tw, th);
        tr_image_size(tr, across * tw, down * th);
        tr_row_order(tr, true);
        if (kind == 0)
            tr_perspective(tr, 40, 1.5, 1, 30);
        else if (kind == 1)
            tr_ortho(tr, -3, 3, -2, 2, -10, 10);
        else
            tr_frustum(tr, -0.7, 0.5, -0.4, 0.6, 1, 20);
        EXPECT_EQ(tr_columns(tr), across);
        EXPECT_EQ(tr_rows(tr), down);
        double whole[16];
        for (int i = 0; i < 16; i++)
            whole[i] = tr->projection[i];
        const double points[][3] = {{0.3, -0.2, -5}, {-1.1, 0.7, -3}, {0.9, 0.8, -8}, {-0.2, -0.9, -2}};
        for (int tile = 0; tile < across * down; tile++) {
            tr->current_tile = tile;
            double m[16];
            tr_tile_projection(tr, m);
            int column = tile % across, row_from_top = tile / across;
            EXPECT_EQ(tr_current_column(tr), column);
            double x0 = column * tw, y0 = (down - 1 - row_from_top) * th;
            for (const auto &p : points) {
                double X, Y, x, y;
                to_pixels(whole, p, across * tw, down * th, &X, &Y);
                to_pixels(m, p, tw, th, &x, &y);
                EXPECT_NEAR(x, X - x0, 1e-9);
                EXPECT_NEAR(y, Y - y0, 1e-9);
            }
        }
        tr_delete(tr);
    }
}

// A 3 x 2 picture: 54 header bytes, then the bottom row first, blue,
// green, red, each row of 9 bytes padded to 12.
TEST(ImageEncoder, BmpLayout)
{
    ScratchFolder scratch("bmp");
    const unsigned char rgb[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    ASSERT_TRUE(image_encode_file(IMAGE_FORMAT_BMP, "p.bmp", rgb, 3, 2, 0.75));
    FILE *f = fopen("p.bmp", "rb");
    ASSERT_NE(f, nullptr);
    std::vector<unsigned char> b(200);
    b.resize(fread(b.data(), 1, b.size(), f));
    fclose(f);
    ASSERT_EQ(b.size(), 54u + 24u);
    auto le = [&](int at, int n) {
        unsigned v = 0;
        for (int i = n - 1; i >= 0; i--)
            v = v << 8 | b[at + i];
        return v;
    };
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(le(2, 4), 78u);
    EXPECT_EQ(le(10, 4), 54u);
    EXPECT_EQ(le(14, 4), 40u);
    EXPECT_EQ(le(18, 4), 3u);
    EXPECT_EQ(le(22, 4), 2u);
    EXPECT_EQ(le(28, 2), 24u);
    const unsigned char rows[] = {12, 11, 10, 15, 14, 13, 18, 17, 16, 0, 0, 0, 3, 2, 1, 6, 5, 4, 9, 8, 7, 0, 0, 0};
    for (int i = 0; i < 24; i++)
        EXPECT_EQ(b[54 + i], rows[i]) << i;
}

// A writer that cannot create its file reports it and leaves nothing.
TEST(ImageEncoder, FailureLeavesNoFile)
{
    const unsigned char rgb[12] = {};
    for (int format : {IMAGE_FORMAT_BMP, IMAGE_FORMAT_JPG, IMAGE_FORMAT_PNG, IMAGE_FORMAT_TIF, IMAGE_FORMAT_GIF,
                       IMAGE_FORMAT_JP2})
        EXPECT_FALSE(image_encode_file(format, "/nonexistent/folder/x", rgb, 2, 2, 0.5)) << format;
}

// The formats of the image libraries, through the image codecs' plug-in
// (loaded from lib/quorvane/ beside the test program's folder): each file
// starts as its format does, and pngcheck and tiffinfo accept the PNG and
// the LZW TIFF when they are installed.
TEST(ImageEncoder, LibraryFormatsThroughThePlugin)
{
    ScratchFolder scratch("codecs");
    // JPEG 2000 wants room for its resolution levels: 64 x 48.
    const int w = 64, h = 48;
    std::vector<unsigned char> rgb(3 * w * h);
    for (size_t i = 0; i < rgb.size(); i++)
        rgb[i] = (unsigned char)(i * 37 % 256);
    struct Format {
        int format;
        const char *file;
        std::string magic;
    } formats[] = {
        {IMAGE_FORMAT_PNG, "p.png", "\x89PNG\r\n\x1a\n"},
        {IMAGE_FORMAT_TIF, "p.tif", "II*"},
        {IMAGE_FORMAT_JPG, "p.jpg", "\xff\xd8\xff"},
        {IMAGE_FORMAT_GIF, "p.gif", "GIF8"},
        {IMAGE_FORMAT_JP2, "p.jp2", std::string("\0\0\0\x0cjP  ", 8)},
    };
    for (const Format &f : formats) {
        ASSERT_TRUE(image_encode_file(f.format, f.file, rgb.data(), w, h, 0.8)) << f.file;
        FILE *in = fopen(f.file, "rb");
        ASSERT_NE(in, nullptr) << f.file;
        std::string head(16, 0);
        head.resize(fread(head.data(), 1, head.size(), in));
        fclose(in);
        EXPECT_EQ(head.substr(0, f.magic.size()), f.magic) << f.file;
    }
    if (system("command -v pngcheck >/dev/null && command -v tiffinfo >/dev/null") == 0) {
        EXPECT_EQ(system("pngcheck -q p.png >/dev/null"), 0);
        EXPECT_EQ(system("tiffinfo p.tif 2>/dev/null | grep -q 'Compression Scheme: LZW'"), 0);
    }
}

// Squishing by 2: each pixel the truncated mean of its block, alpha 255.
TEST(ImageExport, SquishIsTheBlockMean)
{
    // 5 x 4 RGBA: the fifth column is dropped.
    std::vector<unsigned char> p(5 * 4 * 4);
    for (size_t i = 0; i < p.size(); i++)
        p[i] = (unsigned char)(i * 7 % 251);
    std::vector<unsigned char> old = p;
    int w = 5, h = 4;
    squish_image(p.data(), &w, &h, 2);
    ASSERT_EQ(w, 2);
    ASSERT_EQ(h, 2);
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 2; x++) {
            for (int c = 0; c < 3; c++) {
                int s = 0;
                for (int j = 0; j < 2; j++)
                    for (int i = 0; i < 2; i++)
                        s += old[4 * ((2 * y + j) * 5 + 2 * x + i) + c];
                EXPECT_EQ(p[4 * (y * 2 + x) + c], s / 4);
            }
            EXPECT_EQ(p[4 * (y * 2 + x) + 3], 255);
        }
}
