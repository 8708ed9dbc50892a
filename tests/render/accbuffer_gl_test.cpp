// The accumulation step on a real GL window with an accumulation buffer
// (skipped without DISPLAY): a link drawn at the left and then at the right
// of the window, each frame followed by `accbuffer_frame`, and the window
// read back.  The earlier position must still show.  The expected picture
// is built from the two frames drawn alone and read back: in software the
// bytes are averaged exactly as the emulation does (to one level, for the
// float rounding); the GL accumulation buffer of this driver works in
// linear light, so its result is compared with the same pipeline run on
// the single frames, with a tolerance.
#include <gtest/gtest.h>

#include <GL/freeglut.h>
#include <GL/gl.h>
#include <GL/glu.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "command/command.h"
#include "render/accbuffer.h"
#include "render/camera.h"
#include "render/draw_links.h"
#include "render/drawing_functions.h"
#include "render/gl_matrix.h"
#include "render/materials.h"
#include "render/windows.h"

#include "fixtures/gl_window.h"

namespace {

constexpr int SIZE = 64;
constexpr int BACKGROUND = 0x202020;

using Pixels = std::vector<unsigned char>;  // RGBA, bottom row first

// A byte of the frame buffer as linear light and back (the sRGB curve).
double to_linear(int byte)
{
    double c = byte / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

int from_linear(double c)
{
    c = std::min(1.0, std::max(0.0, c));
    double v = c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
    return (int)(255 * v + 0.5);
}

class AccumGl : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (window)
            return;
        window = open_test_gl_window("accum", SIZE, SIZE, GLUT_RGBA | GLUT_DEPTH | GLUT_DOUBLE | GLUT_ACCUM,
                                     GLUT_RGBA | GLUT_DEPTH | GLUT_DOUBLE);
        if (!window)
            return;
        GLint bits = 0;
        glGetIntegerv(GL_ACCUM_GREEN_BITS, &bits);
        accum_bits = bits;
    }

    void SetUp() override
    {
        if (!window)
            GTEST_SKIP() << "needs a display (DISPLAY is not set)";
        saved_graphics = graphics_enabled;
        saved_started = glut_started;
        saved_slot = window_slots[VIEW_SLOT];
        saved_available = hardware_accum_available;
        graphics_enabled = 1;
        glut_started = 1;
        window_slots[VIEW_SLOT].id = window;
        window_slots[VIEW_SLOT].open = 1;
        glutSetWindow(window);
        init_materials();
        set_drawing_function("normal");
        set_view_viewport(0, 0, SIZE, SIZE);
        Mat4 projection;
        gl_mat_perspective(projection, 30, 1, 1, 50);
        load_projection_matrix(projection);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(0, 0, 10, 0, 0, 0, 0, 1, 0);
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        loops_link({circle_points(24, 0.8)});
        knot_drawing_mode = DRAW_SMOOTH;
        sv::cyl_rad = 0.25;
        sv::nsegments = 8;
        sv::ncurve = 2;
        accbuffer_use_software();
        reset_accbuffer();
    }

    void TearDown() override
    {
        if (!window)
            return;
        accbuffer_use_software();
        reset_accbuffer();
        soft_accum_resize(0, 0);
        set_drawing_function("nothing");
        fixture_empty_link();
        graphics_enabled = saved_graphics;
        glut_started = saved_started;
        window_slots[VIEW_SLOT] = saved_slot;
        hardware_accum_available = saved_available;
    }

    // One frame: the background, the link at x, read back before the
    // accumulation step when asked.
    static void draw_frame(double x)
    {
        glClearColor(((BACKGROUND >> 16) & 255) / 255.0f, ((BACKGROUND >> 8) & 255) / 255.0f,
                     (BACKGROUND & 255) / 255.0f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glPushMatrix();
        glTranslated(x, 0, 0);
        draw_knot();
        glPopMatrix();
        glFinish();
    }

    static Pixels read_back()
    {
        Pixels p(4 * SIZE * SIZE);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, SIZE, SIZE, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        return p;
    }

    // The window after frames at the given places, each followed by the
    // accumulation step, from a cleared buffer.
    static Pixels accumulate(const std::vector<double> &places)
    {
        accbuffer_switch(1);
        for (double x : places) {
            draw_frame(x);
            accbuffer_frame();
        }
        glFinish();
        accbuffer_switch(0);
        return read_back();
    }

    // Pixels where the link at the left shows and the link at the right
    // does not: a link pixel differs from the background.
    static std::vector<int> left_only(const Pixels &left, const Pixels &right)
    {
        std::vector<int> out;
        for (int i = 0; i < SIZE * SIZE; ++i) {
            bool on_left = left[4 * i] != ((BACKGROUND >> 16) & 255) || left[4 * i + 1] != ((BACKGROUND >> 8) & 255);
            bool on_right =
                right[4 * i] != ((BACKGROUND >> 16) & 255) || right[4 * i + 1] != ((BACKGROUND >> 8) & 255);
            if (on_left && !on_right)
                out.push_back(i);
        }
        return out;
    }

    static int window;
    static int accum_bits;
    int saved_graphics = 0, saved_started = 0;
    uint8_t saved_available = 0;
    WindowSlot saved_slot{};
};

int AccumGl::window = 0;
int AccumGl::accum_bits = 0;

TEST_F(AccumGl, SoftwareFramesKeepTheEarlierPosition)
{
    draw_frame(-1.2);
    Pixels left = read_back();
    draw_frame(1.2);
    Pixels right = read_back();
    std::vector<int> trail = left_only(left, right);
    ASSERT_GT(trail.size(), 20u) << "the two positions overlap";

    // Each frame weighs one half: the result is the mean of the frames.
    accbuffer_factors.accum = 0.5;
    Pixels both = accumulate({-1.2, 1.2});
    int worst = 0;
    for (int i = 0; i < SIZE * SIZE; ++i)
        for (int c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(both[4 * i + c] - (left[4 * i + c] + right[4 * i + c] + 1) / 2));
    EXPECT_LE(worst, 1);
    for (int i : trail)
        ASSERT_NE(both[4 * i], right[4 * i]) << "the earlier position is lost at pixel " << i;

    // With decay 0.5 the first frame has faded to a quarter after a third.
    accbuffer_factors.decay = 0.5;
    Pixels faded = accumulate({-1.2, 1.2, 1.2});
    for (int i : trail) {
        // accum 0.5: 0.5 L, then 0.25 L + 0.5 R, then 0.125 L + 0.75 R.
        int expected = (int)(0.125 * left[4 * i] + 0.75 * right[4 * i] + 0.5);
        ASSERT_NEAR(faded[4 * i], expected, 1) << i;
    }
}

TEST_F(AccumGl, HardwareFramesKeepTheEarlierPosition)
{
    if (accum_bits <= 7)
        GTEST_SKIP() << "this display has no accumulation buffer";
    hardware_accum_available = 1;
    accbuffer_use_hardware();
    ASSERT_EQ(accbuffer_hardware, 1);
    accbuffer_factors.accum = 0.5;
    // The same pipeline on each frame alone, then on both.
    Pixels left = accumulate({-1.2});
    Pixels right = accumulate({1.2});
    Pixels both = accumulate({-1.2, 1.2});
    std::vector<int> trail = left_only(accumulate({-1.2, -1.2}), accumulate({1.2, 1.2}));
    ASSERT_GT(trail.size(), 20u);
    for (int i : trail) {
        ASSERT_NE(both[4 * i], right[4 * i]) << "the earlier position is lost at pixel " << i;
        ASSERT_NEAR(both[4 * i], from_linear(to_linear(left[4 * i]) + to_linear(right[4 * i])), 2)
            << i << ": " << (int)left[4 * i] << " + " << (int)right[4 * i];
    }
}

TEST_F(AccumGl, HardwareRefusedWithoutAccumulationBits)
{
    hardware_accum_available = 0;
    accbuffer_use_hardware();
    EXPECT_EQ(accbuffer_hardware, 0);
}

}  // namespace
