// The drawing pass on a real GL context: a GLUT window of the test's own
// (skipped without DISPLAY), a known link drawn with lighting and back-face
// culling as the view window has them and read back, and the GL state
// commands checked against GL.
//
// With QUORVANE_WRITE_REFERENCE set, the tube picture is written as the
// reference image instead of being compared with it.
#include <gtest/gtest.h>

#include <GL/freeglut.h>
#include <GL/gl.h>
#include <GL/glu.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "command/command.h"
#include "fixtures/gl_window.h"
#include "fixtures/capture.h"
#include "render/windows.h"
#include "render/draw_links.h"
#include "model/link.h"
#include "render/draw_knot.h"
#include "render/drawing_functions.h"
#include "render/fog.h"
#include "render/gl_state.h"
#include "render/lights.h"
#include "render/materials.h"
#include "render/primitives.h"
#include "extras/extras.h"
#include "render/rotors.h"

namespace {

constexpr int SIZE = 128;

std::string reference_path()
{
    std::string here = __FILE__;
    return here.substr(0, here.rfind('/')) + "/data/red_unknot_tube.ppm";
}

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;  // bottom row first, as GL reads
    const unsigned char *at(int x, int y) const { return &rgb[3 * (y * width + x)]; }
};

bool read_ppm(const std::string &path, Image *image)
{
    FILE *f = fopen(path.c_str(), "rb");
    if (!f)
        return false;
    int max = 0;
    bool ok = fscanf(f, "P6 %d %d %d", &image->width, &image->height, &max) == 3 && max == 255 && fgetc(f) != EOF;
    if (ok) {
        image->rgb.resize(3 * image->width * image->height);
        for (int y = image->height - 1; ok && y >= 0; --y)
            ok = fread(&image->rgb[3 * y * image->width], 3, image->width, f) == (size_t)image->width;
    }
    fclose(f);
    return ok;
}

void write_ppm(const std::string &path, const Image &image)
{
    FILE *f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    fprintf(f, "P6\n%d %d\n255\n", image.width, image.height);
    for (int y = image.height - 1; y >= 0; --y)
        fwrite(&image.rgb[3 * y * image.width], 3, image.width, f);
    fclose(f);
}

class GlView : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (window)
            return;
        window = open_test_gl_window("view", SIZE, SIZE, GLUT_RGBA | GLUT_DEPTH | GLUT_DOUBLE);
    }

    void SetUp() override
    {
        if (!window)
            GTEST_SKIP() << "needs a display (DISPLAY is not set)";
        saved_graphics = graphics_enabled;
        graphics_enabled = 1;
        reset_drawing_state();
        glutSetWindow(window);
        init_materials();
        set_drawing_function("normal");
        set_background_colour(sv::background);

        glViewport(0, 0, SIZE, SIZE);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(30, 1, 1, 50);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(0, 0, 10, 0, 0, 0, 0, 1, 0);
        glEnable(GL_DEPTH_TEST);
        // As in the view window: back faces culled, so a surface wound the
        // wrong way round shows its unlit inside instead of its outside.
        glFrontFace(GL_CCW);
        glCullFace(GL_BACK);
        glEnable(GL_CULL_FACE);
        glEnable(GL_NORMALIZE);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        const float light[4] = {0, 0, 1, 0};
        glLightfv(GL_LIGHT0, GL_POSITION, light);

        loops_link({circle_points(32, 2)});
        component_table[0].red = 1;
        component_table[0].green = component_table[0].blue = 0;
        sv::scmode = 4;
        sv::cyl_rad = 0.4;
        sv::nsegments = 16;
        sv::ncurve = 3;
    }

    void TearDown() override
    {
        if (!window)
            return;
        set_drawing_function("nothing");
        graphics_enabled = saved_graphics;
        fixture_empty_link();
    }

    Image draw_and_read(uint32_t mode)
    {
        knot_drawing_mode = mode;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        draw_knot();
        glFinish();
        return read_window();
    }

    static Image read_window()
    {
        Image image;
        image.width = image.height = SIZE;
        image.rgb.resize(3 * SIZE * SIZE);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, SIZE, SIZE, GL_RGB, GL_UNSIGNED_BYTE, image.rgb.data());
        return image;
    }

    // Window position of a model point.
    static void project(double x, double y, double z, int *wx, int *wy)
    {
        double model[16], proj[16], sx, sy, sz;
        int view[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, model);
        glGetDoublev(GL_PROJECTION_MATRIX, proj);
        glGetIntegerv(GL_VIEWPORT, view);
        gluProject(x, y, z, model, proj, view, &sx, &sy, &sz);
        *wx = (int)sx;
        *wy = (int)sy;
    }

    static int window;
    int saved_graphics = 1;
};

int GlView::window = 0;

::testing::AssertionResult is_background(const unsigned char *p)
{
    // background 0x444444: 68 in every channel.
    if (p[0] == 68 && p[1] == 68 && p[2] == 68)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << (int)p[0] << ", " << (int)p[1] << ", " << (int)p[2] << ")";
}

int brightest_channel(const unsigned char *p)
{
    return std::max({p[0], p[1], p[2]});
}

// The pixels on the window line from (x0, y0) to (x1, y1), one per step
// along its longer axis.
std::vector<const unsigned char *> pixels_between(const Image &image, int x0, int y0, int x1, int y1)
{
    int steps = std::max(abs(x1 - x0), abs(y1 - y0));
    std::vector<const unsigned char *> pixels;
    for (int i = 0; i <= steps; ++i) {
        double t = steps ? (double)i / steps : 0;
        pixels.push_back(image.at((int)lround(x0 + t * (x1 - x0)), (int)lround(y0 + t * (y1 - y0))));
    }
    return pixels;
}

int brightness(const unsigned char *p)
{
    return p[0] + p[1] + p[2];
}

// What a strand lit by a light at the eye looks like across its width:
// never the background, `channel` the strongest colour everywhere, the
// brightest part (by the sum of the channels, which saturate less than
// one) near the middle, darker towards both rims, and bright on the whole
// (a mean brightest channel well above 100 of 255).
::testing::AssertionResult lit_across(const std::vector<const unsigned char *> &pixels, int channel)
{
    int n = (int)pixels.size(), first_peak = 0, last_peak = 0;
    double mean = 0;
    for (int i = 0; i < n; ++i) {
        const unsigned char *p = pixels[i];
        if (is_background(p))
            return ::testing::AssertionFailure() << "background at " << i << " of " << n;
        if (p[channel] != brightest_channel(p))
            return ::testing::AssertionFailure() << "(" << (int)p[0] << ", " << (int)p[1] << ", " << (int)p[2]
                                                 << ") at " << i << " is not strongest in channel " << channel;
        if (brightness(p) > brightness(pixels[first_peak]))
            first_peak = last_peak = i;
        else if (brightness(p) == brightness(pixels[first_peak]))
            last_peak = i;
        mean += brightest_channel(p);
    }
    mean /= n;
    int peak2 = first_peak + last_peak, middle = brightness(pixels[n / 2]);
    if (abs(peak2 - (n - 1)) > n / 2)
        return ::testing::AssertionFailure() << "brightest at " << peak2 / 2.0 << " of " << n
                                             << ", not near the middle";
    int front = brightness(pixels.front()), back = brightness(pixels.back());
    if (middle < front + 40 || middle < back + 40)
        return ::testing::AssertionFailure() << "the middle (" << middle << ") is not brighter than the rims ("
                                             << front << ", " << back << ")";
    if (mean < 130)
        return ::testing::AssertionFailure() << "mean brightest channel " << mean << " is dark";
    return ::testing::AssertionSuccess() << "mean brightest channel " << mean;
}

TEST_F(GlView, LitTubeStandsWhereTheProjectionPutsItInItsComponentColour)
{
    Image image = draw_and_read(DRAW_SMOOTH);
    EXPECT_TRUE(is_background(image.at(SIZE / 2, SIZE / 2)));
    EXPECT_TRUE(is_background(image.at(2, 2)));
    EXPECT_TRUE(is_background(image.at(SIZE - 3, SIZE - 3)));
    for (const auto &[x, y] : {std::pair{2.0, 0.0}, {0.0, 2.0}, {-2.0, 0.0}, {0.0, -2.0}, {1.414, 1.414}}) {
        int wx, wy;
        project(x, y, 0, &wx, &wy);
        // Red, whitened a little by the specular highlight.
        const unsigned char *p = image.at(wx, wy);
        EXPECT_GT(p[0], 150) << x << " " << y;
        EXPECT_GT(p[0], p[1] + 80) << x << " " << y;
        EXPECT_NEAR(p[1], p[2], 2) << x << " " << y;
    }
    // Across the strand, from just inside one rim to just inside the other,
    // at four places round the ring: lit in the component's red.
    for (const auto &[x, y] : {std::pair{1.0, 0.0}, {0.0, 1.0}, {-1.0, 0.0}, {0.0, -1.0}}) {
        int inner_x, inner_y, outer_x, outer_y;
        project(x * (2 - 0.35), y * (2 - 0.35), 0, &inner_x, &inner_y);
        project(x * (2 + 0.35), y * (2 + 0.35), 0, &outer_x, &outer_y);
        std::vector<const unsigned char *> across = pixels_between(image, inner_x, inner_y, outer_x, outer_y);
        EXPECT_TRUE(lit_across(across, 0)) << x << " " << y;
        for (const unsigned char *p : across)
            EXPECT_NEAR(p[1], p[2], 2) << "red, whitened only by the highlight";
    }

    if (getenv("QUORVANE_WRITE_REFERENCE")) {
        write_ppm(reference_path(), image);
        GTEST_SKIP() << "reference written to " << reference_path();
    }
    Image reference;
    ASSERT_TRUE(read_ppm(reference_path(), &reference)) << reference_path();
    ASSERT_EQ(reference.width, SIZE);
    ASSERT_EQ(reference.height, SIZE);
    int differing = 0;
    for (size_t i = 0; i < image.rgb.size(); i += 3) {
        int d = 0;
        for (int c = 0; c < 3; ++c)
            d = std::max(d, abs(image.rgb[i + c] - reference.rgb[i + c]));
        if (d > 6)
            ++differing;
    }
    EXPECT_LE(differing, SIZE * SIZE / 200);
}

TEST_F(GlView, BeadsCylindersAndLinesDrawInTheirOwnColours)
{
    int wx, wy;
    project(2, 0, 0, &wx, &wy);

    // Beads: the bead material's orange.
    Image beads = draw_and_read(DRAW_BEADS);
    const unsigned char *p = beads.at(wx, wy);
    EXPECT_GT(p[0], 150);
    EXPECT_GT(p[1], p[2] + 40);
    EXPECT_GT(p[0], p[2] + 80);

    // Cylinders in the cylinder material's own colour (ccmode 1: blue).
    Image cylinders = draw_and_read(DRAW_CYLINDERS);
    int cx, cy;
    project(0, 2 * cos(M_PI / 32), 0, &cx, &cy);
    p = cylinders.at(cx, cy);
    EXPECT_GT(p[2], 150);
    EXPECT_GT(p[2], p[0] + 60);

    // Lines: unlit, exactly the component's colour somewhere near the bead.
    Image lines = draw_and_read(DRAW_LINES);
    bool pure_red = false;
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy) {
            const unsigned char *q = lines.at(wx + dx, wy + dy);
            pure_red = pure_red || (q[0] == 255 && q[1] == 0 && q[2] == 0);
        }
    EXPECT_TRUE(pure_red);
    EXPECT_TRUE(is_background(lines.at(SIZE / 2, SIZE / 2)));

    // The nothing mode draws no surface.
    set_drawing_function("nothing");
    Image nothing = draw_and_read(DRAW_SMOOTH);
    EXPECT_TRUE(is_background(nothing.at(wx, wy)));
}

TEST_F(GlView, MaterialCommandsCompileIntoTheCurrentMaterial)
{
    material_set_colour(MATERIAL_BEAD, MATERIAL_PART_DIFFUSE_AND_AMBIENT, 2, -1, 0.5);
    float diffuse[4], ambient[4];
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    glGetMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
    EXPECT_FLOAT_EQ(diffuse[0], 1);
    EXPECT_FLOAT_EQ(diffuse[1], 0);
    EXPECT_FLOAT_EQ(diffuse[2], 0.5);
    EXPECT_NEAR(ambient[0], 0.2, 1e-6);
    EXPECT_NEAR(ambient[2], 0.1, 1e-6);
    material_set_alpha(MATERIAL_BEAD, 0.25);
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    EXPECT_FLOAT_EQ(diffuse[3], 0.25);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    material_set_alpha(MATERIAL_BEAD, 1);
    material_set_colour(MATERIAL_BEAD, MATERIAL_PART_DIFFUSE_AND_AMBIENT, 0.9, 0.5, 0);
    blendfunction_off();
}

TEST_F(GlView, StateCommandsSetGl)
{
    struct Case {
        const char *line;
        GLint test;
    } depth[] = {{"zfunction n", GL_NOTEQUAL}, {"zfunction ne", GL_NEVER}, {"zfunction l", GL_LESS},
                 {"zfunction ge", GL_GEQUAL},  {"zfunction a", GL_ALWAYS}};
    for (const Case &c : depth) {
        run_command(c.line);
        GLint f;
        glGetIntegerv(GL_DEPTH_FUNC, &f);
        EXPECT_EQ(f, c.test) << c.line;
    }
    zfunction_set(DEPTH_GREATER);
    run_command("zfunction");
    GLint f;
    glGetIntegerv(GL_DEPTH_FUNC, &f);
    EXPECT_EQ(f, GL_LESS);

    blendfunction_off();
    blendfunction_set(BLEND_SRC_ALPHA, BLEND_ONE_MINUS_SRC_ALPHA);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    blendfunction_set(BLEND_ONE, BLEND_ONE);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    std::string out = run_command("blendfunction one") + run_command("blendfunction one two");
    testing::internal::CaptureStdout();
    blendfunction_set(BLEND_ONE, BLEND_DST_COLOR);
    EXPECT_EQ(out + testing::internal::GetCapturedStdout(),
              " *** needs two parameters\n *** unknown blending functions\n *** illegal blending function\n");
    EXPECT_FALSE(glIsEnabled(GL_BLEND));

    backface_command(1);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    backface_command(0);
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    zbuffer_command(0);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    zbuffer_command(1);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));

    set_shade_model(SHADE_FLAT);
    GLint shade;
    glGetIntegerv(GL_SHADE_MODEL, &shade);
    EXPECT_EQ(shade, GL_FLAT);
    set_shade_model(SHADE_SMOOTH);
    glGetIntegerv(GL_SHADE_MODEL, &shade);
    EXPECT_EQ(shade, GL_SMOOTH);

    out = run_command("clrfun cz");
    EXPECT_EQ(clear_mask, CLEAR_COLOUR_BIT | CLEAR_DEPTH_BIT);
    out += run_command("clrfun cx");
    EXPECT_EQ(clear_mask, CLEAR_COLOUR_BIT | CLEAR_DEPTH_BIT);
    clrfun_preset(1);
    EXPECT_EQ(clear_mask, CLEAR_DEPTH_BIT);
    clrfun_preset(7);
    EXPECT_EQ(clear_mask, CLEAR_DEPTH_BIT);
    testing::internal::CaptureStdout();
    clrfun_report();
    out += testing::internal::GetCapturedStdout();
    out += run_command("clrfun fd");
    EXPECT_EQ(out, " *** Unknown option.\nClearing these buffers: depth buffer\n");
}

TEST_F(GlView, FogStartsLinearAndDisabledInTheClearColour)
{
    // The first fog command of the process sets the fog up.
    static bool first_use = true;
    testing::internal::CaptureStdout();
    fog_report();
    std::string report = testing::internal::GetCapturedStdout();
    if (first_use) {
        EXPECT_EQ(report, "density = 0.200000, start = 7.000000, end = 10.000000\n"
                          "colour = (0.266667, 0.266667, 0.266667, 0.000000), mode = linear.\n"
                          "fog is currently disabled.\n");
    }
    first_use = false;
    struct Case {
        const char *line;
        GLint mode;
    } modes[] = {{"fog m exp", GL_EXP}, {"fog m ex", GL_EXP}, {"fog m exp2", GL_EXP2}, {"fog m l", GL_LINEAR}};
    for (const Case &c : modes) {
        run_command(c.line);
        GLint mode;
        glGetIntegerv(GL_FOG_MODE, &mode);
        EXPECT_EQ(mode, c.mode) << c.line;
    }
    fog_switch(1);
    EXPECT_TRUE(glIsEnabled(GL_FOG));
    run_command("fog r 3 4");
    run_command("fog d 0.5");
    fog_set_colour(1, 0, 0, 1);
    float colour[4], start, end, density;
    glGetFloatv(GL_FOG_COLOR, colour);
    glGetFloatv(GL_FOG_START, &start);
    glGetFloatv(GL_FOG_END, &end);
    glGetFloatv(GL_FOG_DENSITY, &density);
    EXPECT_EQ(colour[0], 1);
    EXPECT_EQ(colour[3], 1);
    EXPECT_EQ(start, 3);
    EXPECT_EQ(end, 4);
    EXPECT_EQ(density, 0.5);
    run_command("fog c");
    glGetFloatv(GL_FOG_COLOR, colour);
    EXPECT_NEAR(colour[0], 68 / 255.0, 1e-6);
    std::string out = run_command("fog m cubic") + run_command("fog wobble");
    fog_switch(0);
    fog_switch(0);
    EXPECT_EQ(out,
              " *** Unknown for mode, choose from (linear, exp, exp2).\n *** Unknown option.\n");
    EXPECT_FALSE(glIsEnabled(GL_FOG));
}

// Red in a row of pixels across the tube at (2, 0, 0), inside its rim.
std::vector<int> reds_across_tube(const Image &image, int y, int x0, int x1)
{
    std::vector<int> reds;
    for (int x = x0; x <= x1; ++x)
        reds.push_back(image.at(x, y)[0]);
    return reds;
}

TEST_F(GlView, TheDefaultLightShadesTheTubeAcrossItsWidth)
{
    for (int i = 0; i < 8; ++i)
        glDisable(GL_LIGHT0 + i);
    glDisable(GL_LIGHTING);
    init_lighting();
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT1));
    ASSERT_GE(light_count, 8);

    int left, right, y, unused;
    project(2 - 0.35, 0, 0, &left, &y);
    project(2 + 0.35, 0, 0, &right, &unused);
    Image image = draw_and_read(DRAW_SMOOTH);
    std::vector<int> reds = reds_across_tube(image, y, left, right);
    auto [low, high] = std::minmax_element(reds.begin(), reds.end());
    // The values, not the iterators: the vector is filled again below.
    int lowest = *low, highest = *high;
    // Lit from the eye: bright along the middle, darker towards the rim.
    EXPECT_GT(highest - lowest, 40);
    EXPECT_GT(reds[reds.size() / 2], reds.front() + 20);
    EXPECT_GT(reds[reds.size() / 2], reds.back() + 20);
    EXPECT_TRUE(lit_across(pixels_between(image, left, y, right, y), 0));

    // With every light off the tube is dark.
    light_switch_all(0);
    image = draw_and_read(DRAW_SMOOTH);
    reds = reds_across_tube(image, y, left, right);
    EXPECT_LT(*std::max_element(reds.begin(), reds.end()), highest - 40);
    init_lighting();
}

// Each kind of surface, with the start-up light: cylinders and mitred
// cylinders in the cylinder material's blue, bead spheres in the bead
// material's orange, and the end disc of an open tube seen end on.
TEST_F(GlView, EverySurfaceShowsItsLitOutsideToTheDefaultLight)
{
    init_lighting();
    int inner, outer, y, unused;
    project(2 - 0.3, 0, 0, &inner, &y);
    project(2 + 0.3, 0, 0, &outer, &unused);
    // Across the strand at (2, 0, 0), half way between two beads for the
    // cylinders and through a bead for the spheres.
    int between_inner, between_y, between_outer, between_unused;
    double half = M_PI / 32;
    project((2 - 0.3) * cos(half), (2 - 0.3) * sin(half), 0, &between_inner, &between_y);
    project((2 + 0.3) * cos(half), (2 + 0.3) * sin(half), 0, &between_outer, &between_unused);
    struct Case {
        const char *what;
        uint32_t mode;
        int channel;
    } cases[] = {{"cylinders", DRAW_CYLINDERS, 2}, {"mitred cylinders", DRAW_MITRED, 2}, {"beads", DRAW_BEADS, 0}};
    for (const Case &c : cases) {
        sv::bead_radius = 0.4;
        Image image = draw_and_read(c.mode);
        if (c.mode == DRAW_BEADS)
            EXPECT_TRUE(lit_across(pixels_between(image, inner, y, outer, y), c.channel)) << c.what;
        else
            EXPECT_TRUE(lit_across(pixels_between(image, between_inner, between_y, between_outer, between_y),
                                   c.channel))
                << c.what;
    }

    // An open tube along z, its last bead nearest the eye: the round cap's
    // disc there faces the light and the eye.
    fixture_empty_link();
    fixture_add_component({{0, 0, -1.5}, {0, 0, -0.5}, {0, 0, 0.5}, {0, 0, 1.5}}, false);
    component_table[0].red = 1;
    component_table[0].green = component_table[0].blue = 0;
    sv::drecaps = 3;
    Image image = draw_and_read(DRAW_SMOOTH);
    const unsigned char *p = image.at(SIZE / 2, SIZE / 2);
    EXPECT_GT(p[0], 150) << "the end disc is dark: (" << (int)p[0] << ", " << (int)p[1] << ", " << (int)p[2] << ")";
    EXPECT_GT(p[0], p[1] + 80);
    EXPECT_NEAR(p[1], p[2], 2);

    // The same tube run the other way, with a direction arrow at its far
    // end pointing away: the eye sees the base of the cone.  GL feedback
    // returns the polygons that face culling keeps: the capped arrow has
    // more of them than the plain one, so the cap faces the eye too.
    fixture_empty_link();
    fixture_add_component({{0, 0, 1.5}, {0, 0, 0.5}, {0, 0, -0.5}, {0, 0, -1.5}}, false);
    std::vector<GLfloat> feedback(100000);
    int kept[2];
    for (int cap : {0, 1}) {
        reset_arrows();
        arrow_shape.cap = cap;
        glFeedbackBuffer((GLsizei)feedback.size(), GL_2D, feedback.data());
        glRenderMode(GL_FEEDBACK);
        draw_component_arrows(0);
        int values = glRenderMode(GL_RENDER);
        ASSERT_GT(values, 0);
        kept[cap] = 0;
        for (int i = 0; i < values;) {
            if (feedback[i] == GL_POLYGON_TOKEN) {
                ++kept[cap];
                i += 2 + 2 * (int)feedback[i + 1];
            } else {
                i += feedback[i] == GL_PASS_THROUGH_TOKEN ? 2 : 1;
            }
        }
    }
    EXPECT_GT(kept[0], 0) << "the cone's own base faces the eye";
    EXPECT_GT(kept[1], kept[0]) << "the cap is culled: it faces into the cone";
    reset_arrows();
}

// A mirroring model-view matrix turns the surfaces' winding round on the
// screen; the pass still shows their lit outsides, for a reflected view
// and for the reflected symmetric copies.
TEST_F(GlView, MirroredViewsStillShowTheLitOutside)
{
    int inner, outer, y, unused;
    project(2 - 0.35, 0, 0, &inner, &y);
    project(2 + 0.35, 0, 0, &outer, &unused);
    glPushMatrix();
    glScaled(-1, 1, 1);
    Image image = draw_and_read(DRAW_SMOOTH);
    glPopMatrix();
    EXPECT_TRUE(lit_across(pixels_between(image, inner, y, outer, y), 0)) << "a mirrored view";
    GLint front;
    glGetIntegerv(GL_FRONT_FACE, &front);
    EXPECT_EQ(front, GL_CCW) << "the caller's front face is put back";

    // One copy of a ring left of the centre, and its mirror image right of it.
    loops_link({circle_points(32, 0.8, {-1.3, 0, 0})});
    component_table[0].red = 1;
    component_table[0].green = component_table[0].blue = 0;
    int saved_copies = symmetry_copies, saved_mirror = symmetry_mirror;
    symmetry_copies = 1;
    symmetry_mirror = 1;
    knot_drawing_mode = DRAW_SMOOTH;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw_symmetric_copies();
    glFinish();
    image = read_window();
    symmetry_copies = saved_copies;
    symmetry_mirror = saved_mirror;
    for (double side : {-1.0, 1.0}) {
        int from, to, at, unused_y;
        // The outer strand of each copy, at x = -2.1 and 2.1.
        project(side * (2.1 - 0.35), 0, 0, &from, &at);
        project(side * (2.1 + 0.35), 0, 0, &to, &unused_y);
        EXPECT_TRUE(lit_across(pixels_between(image, from, at, to, at), 0)) << "the copy on the side " << side;
    }
}

TEST_F(GlView, LightCommandsEditSwitchAndListTheLights)
{
    init_lighting();
    testing::internal::CaptureStdout();
    light_list_on();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "light off all\nlight define 0 % currently on\n"
              "light ambient 0.00 0.00 0.00 1.00  % R G B A\nlight colour 1.00 1.00 1.00 1.00  % R G B A\n"
              "light specular 1.00 1.00 1.00 1.00  % R G B A\nlight position 0.00 0.00 1.00 0.00  % x y z w\n"
              "light on 0\n");

    // Positions: w is 1 unless given; prefixes: d diffuse, o on, u unbind.
    light_define(2);
    EXPECT_EQ(current_light, 2);
    run_command("light position 1 2 3");
    EXPECT_FLOAT_EQ(lights[2].position[3], 1);
    run_command("light position 1 2 3 0");
    EXPECT_FLOAT_EQ(lights[2].position[3], 0);
    run_command("light d 1 0.5 0 1");
    EXPECT_FLOAT_EQ(lights[2].colour[1], 0.5);
    run_command("light o");
    EXPECT_TRUE(glIsEnabled(GL_LIGHT2));
    float diffuse[4];
    glGetLightfv(GL_LIGHT2, GL_DIFFUSE, diffuse);
    EXPECT_FLOAT_EQ(diffuse[1], 0.5);
    light_unsaturate();
    EXPECT_FLOAT_EQ(lights[2].colour[0], 0.5);
    EXPECT_FLOAT_EQ(lights[2].colour[2], 0.5);
    EXPECT_FLOAT_EQ(lights[0].colour[0], 1);
    brighten_lights(-2);
    for (int c = 0; c < 3; ++c) {
        EXPECT_FLOAT_EQ(lights[2].colour[c], 0) << c;
        EXPECT_FLOAT_EQ(lights[0].colour[c], 0) << c;
    }
    run_command("light u");
    EXPECT_FALSE(glIsEnabled(GL_LIGHT2));

    // A light already off is left alone and the view stays clean.
    sv::dirty = 0;
    light_switch(3, 0);
    EXPECT_EQ(sv::dirty, 0);

    std::string out;
    for (const char *line : {"light define 9", "light on 9", "light bind x", "light spotlight", "light model sideways",
                             "light wobble"})
        out += run_command(line);
    char odious[120];
    snprintf(odious, sizeof odious, " *** Odious value of 9 for parameter (should be from 0 to %d)\n", light_count - 1);
    EXPECT_EQ(out,
              std::string(" *** Out of range error for parameter.\n") + odious +
                  " *** Wrong number of parameters.\n *** Not implemented yet.\n"
                  "Unknown option: `sideways' (choose from: local infinite twosided onesided)\n");
    EXPECT_EQ(current_light, 2);

    // reset: the defaults again, light 0 alone on.
    run_command("light reset");
    EXPECT_FLOAT_EQ(lights[0].colour[0], 1);
    EXPECT_FLOAT_EQ(lights[2].position[2], 1);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT2));
    current_light = 0;
}

TEST_F(GlView, GloptionSetsPolygonModeAndRefusesUnknownWords)
{
    GLint mode[2];
    gloption_polygon_mode(POLYGON_LINE);
    glGetIntegerv(GL_POLYGON_MODE, mode);
    EXPECT_EQ(mode[0], GL_LINE);
    sv::dirty = 0;
    run_command("gloption p xray");
    glGetIntegerv(GL_POLYGON_MODE, mode);
    EXPECT_EQ(mode[0], GL_LINE);
    EXPECT_EQ(sv::dirty, 1);
    run_command("gloption s flat");
    GLint shade;
    glGetIntegerv(GL_SHADE_MODEL, &shade);
    EXPECT_EQ(shade, GL_FLAT);
    run_command("gloption r");
    glGetIntegerv(GL_POLYGON_MODE, mode);
    glGetIntegerv(GL_SHADE_MODEL, &shade);
    EXPECT_EQ(mode[0], GL_FILL);
    EXPECT_EQ(shade, GL_SMOOTH);
    sv::dirty = 0;
    EXPECT_EQ(run_command("gloption wobble"),
              " *** Unknown option, choose from: polygonmode  shademodel  backface\nsilhouette  tess  reset\n");
    EXPECT_EQ(sv::dirty, 0);
}

TEST_F(GlView, CmaskWritesOnlyTheChosenChannels)
{
    glClearColor(0.2f, 0.4f, 0.6f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    run_command("cmask 1 0 0");
    GLboolean mask[4];
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_TRUE(mask[0] && !mask[1] && !mask[2] && mask[3]);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glFinish();
    Image image = read_window();
    const unsigned char *p = image.at(SIZE / 2, SIZE / 2);
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 102);
    EXPECT_EQ(p[2], 153);
    // Without values every channel is written again.
    run_command("cmask");
    glClear(GL_COLOR_BUFFER_BIT);
    glFinish();
    image = read_window();
    p = image.at(SIZE / 2, SIZE / 2);
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 255);
    EXPECT_EQ(p[2], 255);
    run_command("cmask 0 1 0 0");
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_TRUE(!mask[0] && mask[1] && !mask[2] && !mask[3]);
    run_command("cmask");
    set_background_colour(sv::background);
}

// The display specials draw the shown rotors: the track in the rotor's
// colour, unlit.
TEST_F(GlView, SpecialsDrawTheRotorTracks)
{
    reset_rotors();
    run_command("special rotors");
    run_command("rotor colour #00ff00 add R");
    auto green_near = [](const Image &image, int x, int y) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const unsigned char *q = image.at(x + dx, y + dy);
                if (q[0] == 0 && q[1] == 255 && q[2] == 0)
                    return true;
            }
        return false;
    };
    int x, y;
    project(-2, 0, 0, &x, &y);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw_specials();
    specials_end_pass();
    glFinish();
    EXPECT_TRUE(green_near(read_window(), x, y));
    run_command("rotor noshow R");
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw_specials();
    specials_end_pass();
    glFinish();
    EXPECT_FALSE(green_near(read_window(), x, y));
    run_command("special");
    reset_rotors();
}

}  // namespace

// The relaxation draws the panel and the view through make_window_current:
// it must switch GLUT's current window to the slot's window, and leave it
// alone for a closed slot.
TEST_F(GlView, MakeWindowCurrentSwitchesToTheSlotsWindow)
{
    int second = glutCreateWindow("panel");
    WindowSlot saved_view = window_slots[VIEW_SLOT], saved_panel = window_slots[PANEL_SLOT];
    int saved_started = glut_started;
    glut_started = 1;
    window_slots[VIEW_SLOT].id = window;
    window_slots[VIEW_SLOT].open = 1;
    window_slots[PANEL_SLOT].id = second;
    window_slots[PANEL_SLOT].open = 1;

    make_window_current(PANEL_SLOT);
    EXPECT_EQ(glutGetWindow(), second);
    make_window_current(VIEW_SLOT);
    EXPECT_EQ(glutGetWindow(), window);
    window_slots[PANEL_SLOT].open = 0;
    make_window_current(PANEL_SLOT);
    EXPECT_EQ(glutGetWindow(), window);

    window_slots[VIEW_SLOT] = saved_view;
    window_slots[PANEL_SLOT] = saved_panel;
    glut_started = saved_started;
    glutDestroyWindow(second);
    glutSetWindow(window);
}
