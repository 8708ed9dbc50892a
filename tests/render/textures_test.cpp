// The texture image and repeats without graphics: the checkerboard's
// squares and size limits, the per-component repeat counts, the scissor
// box, and that the commands need graphics.
#include <gtest/gtest.h>

#include <cstring>

#include "command/command.h"
#include "command/output_capture.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "fixtures/scratch_folder.h"
#include "fixtures/windows.h"
#include "render/render.h"

#include <GL/gl.h>
#include <fstream>
#include "render/textures.h"

namespace {

// The 10-row image cuts its second row of squares short after two pixel rows, and the unequal
// sides would expose a width and height swapped in the pixel index.
TEST(TextureChecker, SquaresOfEightAlternateFromBlackAtTheCorner)
{
    ASSERT_TRUE(make_checkerboard(40, 10));
    EXPECT_EQ(texture_width, 40);
    EXPECT_EQ(texture_height, 10);
    EXPECT_EQ(texture_has_alpha, 0);
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 40; ++c) {
            // The square indices add up and an odd sum is white: pixel row 9, column 17 lies in
            // square (1, 2), sum 3, so white, while row 0, column 0 gives 0, black.
            bool white = ((r / 8) + (c / 8)) % 2 == 1;
            for (int k = 0; k < 3; ++k)
                ASSERT_EQ(texture_pixels[(r * 40 + c) * 3 + k], white ? 255 : 0) << r << "," << c;
        }
    ASSERT_TRUE(make_checkerboard(16, 16));
    EXPECT_EQ(texture_pixels[0], 0);
    EXPECT_EQ(texture_pixels[8 * 3], 255);
    // Row 8, column 8 starts at byte (8 * 16 + 8) * 3 = 408; its square (1, 1) has an even sum, so
    // black returns along the diagonal.
    EXPECT_EQ(texture_pixels[(8 * 16 + 8) * 3], 0);
}

TEST(TextureChecker, AbsurdSizesMakeNothingAndKeepTheImage)
{
    // A good image has to exist first, so that each refusal below has something to leave
    // untouched.
    ASSERT_TRUE(make_checkerboard(16, 16));
    // Comparing the pointer, and not just the size, shows that a refused request neither frees nor
    // replaces the buffer.
    unsigned char *kept = texture_pixels;
    OutputCapture out;
    for (auto [w, h] : {std::pair{0, 16}, {16, 0}, {8193, 1}, {1, -4}}) {
        forget_last_complaint();
        EXPECT_FALSE(make_checkerboard(w, h));
        char want[100];
        snprintf(want, sizeof want, "Values of %d for width and/or %d for height are absurd.", w, h);
        // The text is searched for, not compared whole, because the complaint is printed with a
        // prefix and a line end around it.
        EXPECT_NE(out.take().find(want), std::string::npos);
        EXPECT_EQ(texture_pixels, kept);
        EXPECT_EQ(texture_width, 16);
    }
    // 8192 is the largest width accepted, the other side of the limit from the refused 8193.
    EXPECT_TRUE(make_checkerboard(8192, 1));
}

// Eleven beads in an open chain have 10 edges of 1.0 and the square has 4 edges of 2.5, so an open
// and a closed component of equal length must get equal counts.
TEST(TextureRepeats, ZeroRepeatsFollowTheTubesLengthOverItsCircumference)
{
    fixture_empty_link();
    fixture_open_chain(11, 1.0);  // length 10
    fixture_square(2.5);          // length 10
    double saved = sv::cyl_rad;
    sv::cyl_rad = 0.9;
    set_texture_repeats(0, 0);
    for (int c = 0; c < 2; ++c) {
        EXPECT_EQ(component_table[c].u_repeat, 4.0);
        EXPECT_EQ(component_table[c].v_repeat, 7.0);  // 10 / (2 pi 0.9) x 4 = 7.07
    }
    set_texture_repeats(3, 5);
    EXPECT_EQ(component_table[1].u_repeat, 3.0);
    EXPECT_EQ(component_table[1].v_repeat, 5.0);
    // Negative requests do not use the length or the radius: the counts come straight from the
    // segment, bead and curve settings.
    set_texture_repeats(-1, -1);
    EXPECT_EQ(component_table[0].u_repeat, sv::nsegments);
    EXPECT_EQ(component_table[0].v_repeat, bead_count * sv::ncurve);
    // A tube without girth gets one repeat along it, not an infinite count.
    for (double r : {0.0, -1.0}) {
        // With radius -1 the plain formula would give about -6.4 repeats, so negative radii need
        // the guard as much as zero does.
        sv::cyl_rad = r;
        set_texture_repeats(0, 0);
        EXPECT_EQ(component_table[0].v_repeat, 1.0);
    }
    sv::cyl_rad = saved;
}

// A size that was not given leaves the margin on both sides: 400 - 2 * 10 = 380. A size given as 0
// reaches the far edge instead: 400 - 10 = 390.
TEST(Scissor, BoxesFromMarginsAndSizes)
{
    struct Case {
        // The count of given numbers must travel with the values, since a width or height of 0
        // alone cannot tell "left out" from "given as 0".
        int count, x, y, w, h;
        ScissorBox want;
    } cases[] = {
        {2, 10, 20, 0, 0, {10, 20, 380, 260}},
        {3, 10, 20, 100, 0, {10, 20, 100, 260}},
        {4, 10, 20, 100, 50, {10, 20, 100, 50}},
        {4, 10, 20, 0, 0, {10, 20, 390, 280}},
        {3, 10, 20, 0, 0, {10, 20, 390, 260}},
    };
    for (const Case &k : cases) {
        ScissorBox b = scissor_box(k.count, k.x, k.y, k.w, k.h, 400, 300);
        EXPECT_EQ(b.x, k.want.x);
        EXPECT_EQ(b.y, k.want.y);
        EXPECT_EQ(b.w, k.want.w) << k.count;
        EXPECT_EQ(b.h, k.want.h) << k.count;
    }
}

TEST(TextureCommands, DoNothingWithoutGraphics)
{
    int saved = graphics_enabled;
    graphics_enabled = 0;
    fixture_empty_link();
    fixture_square();
    texture_enabled = 0;
    for (const char *line : {"texture on", "texture checker 16", "texture fish", "texture x y z", "enable fish",
                             "disable lighting 12", "scissor 10 10", "texture repeat 3 3"}) {
        // Even the malformed lines stay silent, so the graphics test has to come before any word
        // is read or complained about.
        EXPECT_EQ(run_command(line), "") << line;
    }
    EXPECT_EQ(texture_enabled, 0);
    EXPECT_EQ(component_table[0].u_repeat, 0.0);
    // The checks above are EXPECTs, which carry on after a failure, so this restore is still
    // reached.
    graphics_enabled = saved;
}

// With graphics on (but no GLUT window behind the view window's slot) the
// commands read their words and complain as in the program.
class TextureCommandTest : public WindowsTest {
  protected:
    void SetUp() override
    {
        WindowsTest::SetUp();
        fixture_empty_link();
        fixture_square();
        // The reset runs as a command, so it has to follow the base set-up that turns graphics on;
        // alpha and the repeats are then set directly.
        run_command("texture reset");
        texture_alpha = 1.0;
        texture_u_repeat = texture_v_repeat = 0;
    }
    std::string run(const char *line)
    {
        // Some tests expect the same complaint from consecutive commands, so each command starts
        // with the previous one forgotten.
        forget_last_complaint();
        return run_command(line);
    }
};

// A closed slot, an open slot other than the view and a number out of range each get their own
// complaint; the window number may also be left out.
TEST_F(TextureCommandTest, EnableTestsTheWindowFirstThenTheWord)
{
    EXPECT_EQ(run("enable lighting 3"), " *** Window not opened.\n");
    window_slots[3].open = 1;
    EXPECT_EQ(run("enable lighting 3"), " *** only supported for View Window\n");
    window_slots[3].open = 0;
    EXPECT_EQ(run("enable lighting 12"), " *** Bad value for parameter.\n");
    EXPECT_EQ(run("disable blending -1"), " *** Bad value for parameter.\n");
    EXPECT_EQ(run("enable"), " *** Needs an argument.\n");
    EXPECT_EQ(run("disable fish"), " *** Unknown option.\n");
    for (const char *line : {"enable d", "disable n", "enable b 0", "disable lighting"})
        EXPECT_EQ(run(line), "") << line;
}

TEST_F(TextureCommandTest, SubcommandsByPrefix)
{
    EXPECT_EQ(run("texture on"), "");
    EXPECT_EQ(texture_enabled, 1);
    EXPECT_EQ(run("texture o"), "");  // off comes first
    EXPECT_EQ(texture_enabled, 0);
    EXPECT_EQ(run("texture a decal"), "");  // appmode before alpha
    EXPECT_EQ(texture_app_mode, (float)GL_DECAL);
    // Two letters are the least that reach alpha, because a single "a" already goes to appmode.
    EXPECT_EQ(run("texture al 0.5"), "");
    EXPECT_EQ(texture_alpha, 0.5);
    EXPECT_EQ(run("texture rep 2 3"), "");  // reset before repeat
    EXPECT_EQ(component_table[0].u_repeat, 2.0);
    EXPECT_EQ(component_table[0].v_repeat, 3.0);
    EXPECT_EQ(run("texture m n"), "");
    EXPECT_EQ(texture_mode, TEXTURE_NORMAL);
    run("texture on");
    // Texturing was switched on and the modes changed beforehand, so the reset has visible work to
    // do on all three.
    EXPECT_EQ(run("texture r"), "");
    EXPECT_EQ(texture_enabled, 0);
    EXPECT_EQ(texture_mode, TEXTURE_ENVIRONMENT);
    EXPECT_EQ(texture_app_mode, (float)GL_MODULATE);
    // The word is a toggle: the second use, here abbreviated, switches saving off again and leaves
    // the state as it was found.
    EXPECT_EQ(run("texture write"), "Will save PPM file.\n");
    EXPECT_EQ(run("texture w"), "Will not save PPM file.\n");
    EXPECT_EQ(run("texture highlights"), " *** No longer supported.\n");
    EXPECT_EQ(run("texture x y z"), " *** inappropriate use of `texture' command!\n");
}

// Blend and eye differ from the modulate and environment that a reset gives, so a failed word that
// fell back to defaults would be noticed.
TEST_F(TextureCommandTest, FailedModeWordsChangeNothing)
{
    run("texture appmode blend");
    run("texture mode eye");
    EXPECT_EQ(run("texture appmode fish"),
              " *** Unknown texture application mode `fish'.\n *** Choose from: decal modulate blend replace\n");
    EXPECT_EQ(run("texture mode fish"),
              " *** Unknown texture mode `fish'.\n *** Choose from: environment normal eye object\n");
    // With two words the first is taken as a mode and checked before the file is opened, so the
    // complaint concerns the mode and not the picture.
    EXPECT_EQ(run("texture fish picture"),
              " *** Unknown texture mode `fish'.\n *** Choose from: environment normal eye object\n");
    EXPECT_EQ(texture_app_mode, (float)GL_BLEND);
    EXPECT_EQ(texture_mode, TEXTURE_EYE);
}

TEST_F(TextureCommandTest, CheckerSizesAndFiles)
{
    int saved = sv::verbose;
    sv::verbose = 1;
    EXPECT_EQ(run("texture checker"), "Making a checkerboard texture of size 128x128 pixels.\n");
    EXPECT_EQ(run("texture checker 16"), "Making a checkerboard texture of size 16x16 pixels.\n");
    EXPECT_EQ(run("texture ch 40 10"), "Making a checkerboard texture of size 40x10 pixels.\n");
    // One number makes a square and two give width and height, but three fit neither form and fall
    // back to the default 128 by 128.
    EXPECT_EQ(run("texture checker 40 10 7"), "Making a checkerboard texture of size 128x128 pixels.\n");
    EXPECT_EQ(run("texture checker 0"), " *** Values of 0 for width and/or 0 for height are absurd.\n");
    EXPECT_EQ(texture_pixels, nullptr);  // uploaded and freed
    sv::verbose = 0;

    ScratchFolder folder{"texture"};
    // The pixel data must match the header: 5 x 2 x 3 = 30 bytes here, and 3 x 1 x 4 = 12 for the
    // image with alpha.
    std::ofstream("picture.ppm", std::ios::binary) << "P6\n5 2\n255\n" << std::string(30, 'a');
    std::ofstream("see-through.pam", std::ios::binary)
        << "P7\nWIDTH 3\nHEIGHT 1\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n" << std::string(12, 'b');
    EXPECT_EQ(run("texture eye picture"), "");  // ".ppm" appended
    EXPECT_EQ(texture_mode, TEXTURE_EYE);
    EXPECT_EQ(texture_width, 5);
    EXPECT_EQ(texture_height, 2);
    // This line is printed even with verbose at 0, unlike the checkerboard's size message.
    EXPECT_EQ(run("texture see-through.pam"), "loading 3x1x4 PAM image of type 255/3\n");
    EXPECT_EQ(texture_has_alpha, 1);
    run("texture checker 8");
    // The checkerboard has no alpha, so it must clear the flag left by the image before it.
    EXPECT_EQ(texture_has_alpha, 0);
    EXPECT_EQ(run("texture absent"), " *** can't open file `absent.ppm'\n");
    EXPECT_EQ(texture_has_alpha, 0);
    sv::verbose = saved;
}

} // namespace

// The texture matrix composes translation, the rotations about x, y and z
// and the scales in that order (scales act first on a coordinate), and the
// change selects the transformed coordinates.
TEST(TextureTransform, TranslationThenRotationsThenScales)
{
    struct Case {
        // Three translations come first, then three angles in degrees about x, y and z, then three
        // scales.
        double values[9];
        double in[3], out[3];
    } cases[] = {
        {{0, 0, 0, 0, 0, 0, 1, 1, 1}, {0.3, 0.7, 0}, {0.3, 0.7, 0}},
        {{0.5, -0.25, 1, 0, 0, 0, 1, 1, 1}, {0.3, 0.7, 0}, {0.8, 0.45, 1}},
        {{0, 0, 0, 0, 0, 90, 1, 1, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0.5, 0, 0, 0, 0, 90, 2, 1, 1}, {1, 0, 0}, {0.5, 2, 0}},
        {{0, 0, 0, 90, 0, 0, 1, 1, 1}, {0, 1, 0}, {0, 0, 1}},
        {{0, 0, 0, 0, 90, 0, 1, 1, 1}, {0, 0, 1}, {1, 0, 0}},
        // About x first, then y: y -> z (x rotation) is done last.
        {{0, 0, 0, 90, 90, 0, 1, 1, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, 0, 0, 0, 0, 0.2, 3, 5}, {1, 1, 1}, {0.2, 3, 5}},
    };
    for (const Case &c : cases) {
        double m[16];
        build_texture_matrix(c.values, m);
        for (int row = 0; row < 3; ++row) {
            // The matrix is stored by columns, so the translation sits in elements 12 to 14. In
            // the fourth case x = 1 is scaled to 2, turned onto y and then moved, giving (0.5, 2,
            // 0).
            double v = m[12 + row];
            for (int k = 0; k < 3; ++k)
                v += m[k * 4 + row] * c.in[k];
            EXPECT_NEAR(v, c.out[row], 1e-12) << "row " << row << " of case with z rot " << c.values[5];
        }
        EXPECT_NEAR(m[15], 1, 1e-15);
    }
    int saved = texture_transformed;
    double kept[9];
    memcpy(kept, texture_transform, sizeof kept);
    texture_transform[5] = 90;
    texture_transform_changed();
    EXPECT_EQ(texture_transformed, 1);
    // Element 1 is the second row of the first column, the sine of the z angle, which is 1 at 90
    // degrees.
    EXPECT_NEAR(texture_matrix[1], 1, 1e-12);
    memcpy(texture_transform, kept, sizeof kept);
    // The matrix is rebuilt directly because texture_transform_changed would set the flag again;
    // the flag is put back separately.
    build_texture_matrix(texture_transform, texture_matrix);
    texture_transformed = saved;
}
