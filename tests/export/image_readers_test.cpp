// The image readers against files from the test's own writer: every format
// loads with its pixel layout and row order, and files that are malformed
// (cut short, oversized, with runs past their rows, with bad headers)
// complain and load nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "command/command.h"
#include "command/output_capture.h"
#include "export/export.h"
#include "fixtures/scratch_folder.h"

namespace {

// A small picture with distinct pixels: (r, g, b) of column c, row r (file
// order, top row first).
struct Rgb {
    int r, g, b;
};
// With the default W and H the channels stay within one byte: r runs from 10 to 130, g from 20 to
// 120 and b from 173 to 200. Column 3, row 2 gives (130, 120, 173). A picture with many more
// columns or rows would leave the byte range and wrap when cast to char.
Rgb pixel_at(int col, int row) { return {10 + 40 * col, 20 + 50 * row, 200 - 7 * col - 3 * row}; }
// Width and height differ so that a reader that swaps them, or steps rows by the wrong length,
// fails the comparisons.
constexpr int W = 4, H = 3;

void write_bytes(const std::string &name, const std::string &bytes)
{
    std::ofstream(name, std::ios::binary) << bytes;
}

std::string ppm(bool grey, int w = W, int h = H)
{
    // The comment line and the blank line between the magic and the size are deliberate: every
    // good picture built here also checks that the reader steps over them.
    std::string s = std::string(grey ? "P5" : "P6") + "\n# a comment\n\n" + std::to_string(w) + " " +
                    std::to_string(h) + "\n255\n";
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            Rgb p = pixel_at(c, r);
            // A grey picture stores just the red value, so the tests compare grey pixels with
            // pixel_at().r.
            if (grey)
                s += (char)p.r;
            else
                s += {(char)p.r, (char)p.g, (char)p.b};
        }
    return s;
}

std::string pam(const char *tuple, int depth)
{
    std::string s = "P7\nWIDTH " + std::to_string(W) + "\nHEIGHT " + std::to_string(H) + "\nDEPTH " +
                    std::to_string(depth) + "\nMAXVAL 255\nTUPLTYPE " + tuple + "\nENDHDR\n";
    for (int r = 0; r < H; ++r)
        for (int c = 0; c < W; ++c) {
            Rgb p = pixel_at(c, r);
            // The fourth sample is an alpha that changes with the column, 100 to 103, so an alpha
            // taken from the wrong pixel shows up. With depth 1 or 3 it is not written.
            int samples[4] = {p.r, p.g, p.b, 100 + c};
            // With two samples per pixel the alpha has to follow the grey value directly, so it
            // takes the place of green.
            if (depth == 2)
                samples[1] = 100 + c;
            for (int i = 0; i < depth; ++i)
                s += (char)samples[i];
        }
    return s;
}

// Most significant byte first. A negative number comes out in two's complement: -5 gives the bytes
// 0xFF 0xFB, which negative.pix relies on, and 8193 gives 0x20 0x01.
std::string be16(int v) { return {(char)((v >> 8) & 255), (char)(v & 255)}; }

// Every pixel a run of one.
std::string pix(bool colour, int w = W, int h = H)
{
    // The header is five 16-bit numbers, ten bytes in all, the last being the bits per pixel: 24
    // for colour, 8 for a matte.
    std::string s = be16(w) + be16(h) + be16(0) + be16(0) + be16(colour ? 24 : 8);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            Rgb p = pixel_at(c, r);
            // A colour record is the run length, then blue, green, red; a matte record is the run
            // length and one value. The loaders hand back red first, so the swap is tested too.
            if (colour)
                s += {(char)1, (char)p.b, (char)p.g, (char)p.r};
            else
                s += {(char)1, (char)p.r};
        }
    return s;
}

// Lets the tests look at a packed pixel byte by byte in memory order, r, g, b, a, whatever the
// byte order of the machine.
const unsigned char *bytes_of(const void *p) { return static_cast<const unsigned char *>(p); }

class ImageReaders : public ::testing::Test {
  protected:
    ScratchFolder folder{"images"};
    OutputCapture out;
    // No picture has a size of -1, so a matching size after the first load proves that the loader
    // stored it. Later loads in the same test start from the previous values.
    int w = -1, h = -1;
};

TEST_F(ImageReaders, PpmIsBottomRowFirstAndPgmKeepsTheFileOrder)
{
    write_bytes("c.ppm", ppm(false));
    write_bytes("g.pgm", ppm(true));
    unsigned char *rgb = load_ppm_rgb("c.ppm", &w, &h);
    ASSERT_NE(rgb, nullptr);
    EXPECT_EQ(w, W);
    EXPECT_EQ(h, H);
    for (int r = 0; r < H; ++r)
        for (int c = 0; c < W; ++c) {
            // File row r is expected at memory row H - 1 - r: the top row, 0, starts at byte (2 *
            // 4 + 0) * 3 = 24.
            const unsigned char *m = rgb + ((H - 1 - r) * W + c) * 3;
            Rgb p = pixel_at(c, r);
            EXPECT_EQ(m[0], p.r);
            EXPECT_EQ(m[1], p.g);
            EXPECT_EQ(m[2], p.b);
        }
    // The loaders' images belong to the caller and are released with free.
    free(rgb);
    unsigned char *grey = load_ppm_rgb("g.pgm", &w, &h);
    ASSERT_NE(grey, nullptr);
    for (int r = 0; r < H; ++r)
        for (int c = 0; c < W; ++c)
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(grey[(r * W + c) * 3 + k], pixel_at(c, r).r);
    free(grey);
    // The key colour is that of column 1 in the top row, (50, 20, 193). Pixels in the picture are
    // all different, so just that one may match.
    uint32_t *packed = load_ppm_transparent("c.ppm", &w, &h, pixel_at(1, 0).r, pixel_at(1, 0).g,
                                            pixel_at(1, 0).b, 1);
    ASSERT_NE(packed, nullptr);
    // The top file row is the last packed row, so the keyed pixel is at index 2 * 4 + 1 = 9. It
    // loses its alpha but keeps its red, while its left neighbour stays opaque.
    EXPECT_EQ(bytes_of(&packed[(H - 1) * W + 1])[3], 0);
    EXPECT_EQ(bytes_of(&packed[(H - 1) * W + 0])[3], 255);
    EXPECT_EQ(bytes_of(&packed[(H - 1) * W + 1])[0], pixel_at(1, 0).r);
    free(packed);
}

TEST_F(ImageReaders, PamOfEveryTupleTypeIsPackedBottomRowFirst)
{
    // The cases fix how alpha is made. Without an alpha sample, RGB takes 255 times the factor,
    // rounded: 127.5 becomes 128. With one, the sample is scaled and rounded half up: 101 * 0.5 =
    // 50.5 becomes 51. Plain grey puts 255 - grey in all four bytes, or, with grey_alpha set,
    // keeps the grey and inverts the alpha alone.
    struct Case {
        const char *tuple;
        int depth;
        int grey_alpha;
        double factor;
        // Expected r, g, b, a of a file pixel.
        void (*expect)(Rgb p, int col, int out[4]);
    } cases[] = {
        {"RGB", 3, 0, 0.5,
         [](Rgb p, int, int o[4]) { o[0] = p.r, o[1] = p.g, o[2] = p.b, o[3] = 128; }},
        {"RGB_ALPHA", 4, 0, 1.0,
         [](Rgb p, int c, int o[4]) { o[0] = p.r, o[1] = p.g, o[2] = p.b, o[3] = 100 + c; }},
        {"RGBA", 4, 0, 0.5,
         [](Rgb p, int c, int o[4]) { o[0] = p.r, o[1] = p.g, o[2] = p.b, o[3] = (100 + c + 1) / 2; }},
        {"GRAYSCALE", 1, 0, 1.0, [](Rgb p, int, int o[4]) { o[0] = o[1] = o[2] = o[3] = 255 - p.r; }},
        {"GRAYSCALE", 1, 1, 1.0,
         [](Rgb p, int, int o[4]) { o[0] = o[1] = o[2] = p.r, o[3] = 255 - p.r; }},
        {"GRAYSCALE_ALPHA", 2, 0, 1.0,
         [](Rgb p, int c, int o[4]) { o[0] = o[1] = o[2] = p.r, o[3] = 100 + c; }},
        {"SLIDE", 1, 0, 1.0, [](Rgb p, int, int o[4]) { o[0] = o[1] = o[2] = o[3] = 255 - p.r; }},
    };
    for (const Case &k : cases) {
        // Two cases share the tuple GRAYSCALE, so the trace names the grey-alpha one apart.
        SCOPED_TRACE(std::string(k.tuple) + (k.grey_alpha ? " grey-alpha" : ""));
        write_bytes("a.pam", pam(k.tuple, k.depth));
        uint32_t *image = load_pam("a.pam", &w, &h, k.grey_alpha, k.factor);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(w, W);
        EXPECT_EQ(h, H);
        for (int r = 0; r < H; ++r)
            for (int c = 0; c < W; ++c) {
                int want[4];
                k.expect(pixel_at(c, r), c, want);
                const unsigned char *m = bytes_of(&image[(H - 1 - r) * W + c]);
                for (int i = 0; i < 4; ++i)
                    EXPECT_EQ(m[i], want[i]) << "pixel " << c << "," << r << " byte " << i;
            }
        free(image);
    }
}

// The two PIX loaders disagree on row order: the RGB one keeps the file's order, unlike the colour
// PPM loader, and the packed one turns the picture upside down.
TEST_F(ImageReaders, PixIsFileOrderAsRgbAndBottomRowFirstPacked)
{
    for (bool colour : {true, false}) {
        SCOPED_TRACE(colour ? "PIX" : "MATTE");
        write_bytes("p.pix", pix(colour));
        unsigned char *rgb = load_pix_rgb("p.pix", &w, &h);
        ASSERT_NE(rgb, nullptr);
        EXPECT_EQ(w, W);
        EXPECT_EQ(h, H);
        for (int r = 0; r < H; ++r)
            for (int c = 0; c < W; ++c) {
                Rgb p = pixel_at(c, r);
                const unsigned char *m = rgb + (r * W + c) * 3;
                EXPECT_EQ(m[0], p.r);
                // A matte has one value per pixel, which the loader repeats in all three channels.
                EXPECT_EQ(m[1], colour ? p.g : p.r);
                EXPECT_EQ(m[2], colour ? p.b : p.r);
            }
        free(rgb);
        uint32_t *packed = load_pix_transparent("p.pix", &w, &h, 0, 0, 0, 0);
        ASSERT_NE(packed, nullptr);
        for (int r = 0; r < H; ++r)
            for (int c = 0; c < W; ++c) {
                const unsigned char *m = bytes_of(&packed[(H - 1 - r) * W + c]);
                // Red is the one channel with the same expected value for colour and matte, so a
                // single check serves both. With these arguments every pixel stays opaque.
                EXPECT_EQ(m[0], pixel_at(c, r).r);
                EXPECT_EQ(m[3], 255);
            }
        free(packed);
    }
}

TEST_F(ImageReaders, PixRunsLongerThanTheirRowAreCutAtTheRowsEnd)
{
    // Row 0: a run of 255 red pixels; row 1: green, blue, then a run of
    // 200 white; the rows that follow must start with their own records.
    std::string s = be16(3) + be16(3) + be16(0) + be16(0) + be16(24);
    // Three pixels of this run fill the row; the other 252 must be dropped and not spill into row
    // 1.
    s += {(char)255, 0, 0, (char)250};
    s += {(char)1, 0, (char)250, 0};
    s += {(char)0, 9, 9, 9};  // count 0 is skipped
    s += {(char)1, (char)250, 0, 0};
    // The run starts at column 2 with room for one pixel, so 199 are dropped.
    s += {(char)200, (char)255, (char)255, (char)255};
    // A run that fits its row exactly. The bytes are blue 7, green 8, red 9, hence 9, 8, 7 in the
    // expected table.
    s += {(char)3, 7, 8, 9};
    write_bytes("runs.pix", s);
    unsigned char *rgb = load_pix_rgb("runs.pix", &w, &h);
    ASSERT_NE(rgb, nullptr);
    const unsigned char want[3][3][3] = {{{250, 0, 0}, {250, 0, 0}, {250, 0, 0}},
                                         {{0, 250, 0}, {0, 0, 250}, {255, 255, 255}},
                                         {{9, 8, 7}, {9, 8, 7}, {9, 8, 7}}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(rgb[(r * 3 + c) * 3 + k], want[r][c][k]) << r << "," << c;
    free(rgb);
}

TEST_F(ImageReaders, HeaderFormsThatLoad)
{
    // Width and height on two lines; a width of 8192.
    write_bytes("split.ppm", "P6\n2\n1\n255\n" + std::string(6, 'x'));
    unsigned char *a = load_ppm_rgb("split.ppm", &w, &h);
    EXPECT_NE(a, nullptr);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 1);
    free(a);
    // 8192 is the largest width accepted; the malformed cases show 8193 refused.
    write_bytes("wide.pgm", "P5\n8192 1\n255\n" + std::string(8192, 'y'));
    unsigned char *b = load_ppm_rgb("wide.pgm", &w, &h);
    EXPECT_NE(b, nullptr);
    EXPECT_EQ(w, 8192);
    free(b);
}

TEST_F(ImageReaders, MalformedFilesComplainAndLoadNothing)
{
    std::string good_ppm = ppm(false), good_pam = pam("RGB", 3), good_pix = pix(true);
    struct Case {
        const char *name;
        // A std::string and not a C string, because the PIX headers contain zero bytes that would
        // end a C string early.
        std::string bytes;
        // Just a part of the complaint, searched for in the captured output.
        const char *message;
    } cases[] = {
        {"short.ppm", good_ppm.substr(0, good_ppm.size() - 1), "end of file before end of data"},
        {"short.pgm", ppm(true).substr(0, ppm(true).size() - 2), "end of file before end of data"},
        {"oneline.ppm", "P6 4 3 255\n" + std::string(36, 'z'), "Something horrible has happened!"},
        {"nosize.ppm", "P6\n255 x\n", "end of file before end of data"},
        {"zero.ppm", "P6\n0 3\n255\n", "unacceptable size of (0, 3)"},
        {"huge.ppm", "P6\n8193 3\n255\n", "unacceptable size of (8193, 3)"},
        {"bitmap.ppm", "P4\n4 3\n" + std::string(12, 'q'), "Can handle only raw (binary) PPM or PGM"},
        {"words.ppm", "P6\nfour three\n255\n", "Something horrible has happened!"},
        {"deep.ppm", "P6\n4 3\n65535\n" + std::string(72, 'd'), "maximum sample value 65535 not supported"},
        {"nomax.pgm", "P5\n4 3\nmax\n" + std::string(12, 'd'), "maximum sample value 0 not supported"},
        {"short.pam", good_pam.substr(0, good_pam.size() - 1), "end of file before end of data"},
        {"notuple.pam", "P7\nWIDTH 1\nHEIGHT 1\nDEPTH 3\nMAXVAL 255\nENDHDR\nabc",
         "can't understand header information"},
        {"negative.pam", "P7\nWIDTH -4\nHEIGHT 1\nDEPTH 3\nMAXVAL 255\nTUPLTYPE RGB\nENDHDR\nabc",
         "can't understand header information"},
        {"unknown.pam", "P7\nWIDTH 1\nXTRA 1\n", "unknown header entry `XTRA 1'"},
        {"large.pam", "P7\nWIDTH 9000\nHEIGHT 1\nDEPTH 3\nMAXVAL 255\nTUPLTYPE RGB\nENDHDR\n", "image too large"},
        {"p6.pam", good_ppm, "not a PAM file"},
        {"deep.pam", "P7\nWIDTH 1\nHEIGHT 1\nDEPTH 3\nMAXVAL 65535\nTUPLTYPE RGB\nENDHDR\n" + std::string(6, 'd'),
         "maximum sample value 65535 not supported"},
        {"short.pix", good_pix.substr(0, good_pix.size() - 3), "end of file before end of data"},
        {"header.pix", be16(4) + be16(3), "end of file before end of data"},
        {"deep.pix", be16(4) + be16(3) + be16(0) + be16(0) + be16(16), "is not a PIX or MATTE file"},
        {"zero.pix", be16(0) + be16(3) + be16(0) + be16(0) + be16(24), "unacceptable size of (0, 3)"},
        {"negative.pix", be16(-5) + be16(3) + be16(0) + be16(0) + be16(24), "unacceptable size of (-5, 3)"},
        {"huge.pix", be16(8193) + be16(1) + be16(0) + be16(0) + be16(8), "unacceptable size of (8193, 1)"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        write_bytes(k.name, k.bytes);
        // Discards what the packed loaders printed for the previous case, so the message found
        // below comes from this case's first load.
        out.take();
        // The extension picks the loader; .ppm and .pgm share one. The names hold a single dot, so
        // the first one found starts the extension.
        std::string ext = std::string(k.name).substr(std::string(k.name).find('.'));
        void *image = ext == ".pam"   ? (void *)load_pam_image(k.name, &w, &h)
                      : ext == ".pix" ? (void *)load_pix_rgb(k.name, &w, &h)
                                      : (void *)load_ppm_rgb(k.name, &w, &h);
        EXPECT_EQ(image, nullptr);
        // Does nothing on the expected null; it releases the image if a loader wrongly accepts the
        // file.
        free(image);
        EXPECT_NE(out.take().find(k.message), std::string::npos);
        // The packed loader must refuse the same bytes; its message is not checked.
        if (ext == ".pix") {
            uint32_t *packed = load_pix_transparent(k.name, &w, &h, 0, 0, 0, 1);
            EXPECT_EQ(packed, nullptr);
            free(packed);
        }
        // The second byte of the magic is looked at so that just P6 files go to the packed loader;
        // bitmap.ppm, a P4 file, is left out.
        if (ext == ".ppm" && k.bytes[1] == '6') {
            uint32_t *packed = load_ppm_transparent(k.name, &w, &h, 0, 0, 0, 1);
            EXPECT_EQ(packed, nullptr);
            free(packed);
        }
    }
    // The scratch folder holds no file of this name, so this is the failure to open, as opposed to
    // bad contents.
    EXPECT_EQ(load_ppm_rgb("absent", &w, &h), nullptr);
    EXPECT_NE(out.take().find("can't open file `absent'"), std::string::npos);
}

} // namespace
