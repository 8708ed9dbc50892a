// The tangle calculator's view on a real GL context (a single-buffered
// GLUT window of the test's own; skipped without DISPLAY): the stack drawn
// cell by cell, read back from the window.
#include <gtest/gtest.h>

#include <GL/freeglut.h>
#include <GL/gl.h>
#include <GL/glu.h>
#include <cstdlib>
#include <vector>

#include "command/command.h"
#include "construct/tangles.h"
#include "fixtures/gl_window.h"
#include "fixtures/capture.h"
#include "render/drawing_functions.h"
#include "render/materials.h"

namespace {

constexpr int SIZE = 300;

class TangleViewGl : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (window)
            return;
        window = open_test_gl_window("tangle view", SIZE, SIZE, GLUT_RGBA | GLUT_DEPTH | GLUT_SINGLE);
    }

    void SetUp() override
    {
        if (!window)
            GTEST_SKIP() << "needs a display (DISPLAY is not set)";
        connect_subsystems();
        saved_graphics_ = graphics_enabled;
        saved_cyl_rad_ = sv::cyl_rad;
        saved_bead_radius_ = sv::bead_radius;
        graphics_enabled = 1;
        glutSetWindow(window);
        init_materials();
        set_drawing_function("normal");
        sv::cyl_rad = 0.06;
        sv::bead_radius = 0.1;

        glClearColor(0, 0, 0, 1);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(45, 1, 1, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(0, 0, 12, 0, 0, 0, 0, 1, 0);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_NORMALIZE);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        const float light[4] = {0, 0, 1, 0};
        glLightfv(GL_LIGHT0, GL_POSITION, light);
        run_command("tangle clear");
    }

    void TearDown() override
    {
        if (!window)
            return;
        run_command("tangle clear");
        set_drawing_function("nothing");
        graphics_enabled = saved_graphics_;
        sv::cyl_rad = saved_cyl_rad_;
        sv::bead_radius = saved_bead_radius_;
    }

    // The window as drawn by the view, bottom row first.
    static std::vector<unsigned char> draw_and_read()
    {
        glutSetWindow(window);
        tangle_calc_display_function();
        glFinish();
        std::vector<unsigned char> rgb(3 * SIZE * SIZE);
        glReadBuffer(GL_FRONT);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, SIZE, SIZE, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        return rgb;
    }

    static int window;

private:
    int saved_graphics_ = 0;
    double saved_cyl_rad_ = 0.9, saved_bead_radius_ = 0.18;
};

int TangleViewGl::window = 0;

// Lit pixels of the rectangle [x0, x1) x [y0, y1).
int lit_pixels(const std::vector<unsigned char> &rgb, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const unsigned char *p = &rgb[3 * (y * SIZE + x)];
            n += p[0] + p[1] + p[2] > 30;
        }
    return n;
}

}  // namespace

TEST_F(TangleViewGl, FiveTanglesFillAThreeByThreeGridFromTheBottomRight)
{
    // Four square one-crossing tangles below a flat integer tangle 3 on top.
    for (const char *text : {"1,", "1,", "1,", "1,", "3,"})
        run_command((std::string("tangle ") + text).c_str());
    ASSERT_EQ(tangle_stack.count, 5);
    std::vector<unsigned char> rgb = draw_and_read();
    const int cell = SIZE / 3;
    // Cells k = 0..4 from the top of the stack: bottom row right to left,
    // then the middle row from the right.
    const int drawn[5][2] = {{2, 0}, {1, 0}, {0, 0}, {2, 1}, {1, 1}};
    for (const auto &c : drawn)
        EXPECT_GT(lit_pixels(rgb, c[0] * cell, c[1] * cell, (c[0] + 1) * cell, (c[1] + 1) * cell), 200)
            << "cell " << c[0] << ", " << c[1];
    const int empty[4][2] = {{0, 1}, {0, 2}, {1, 2}, {2, 2}};
    for (const auto &c : empty)
        EXPECT_EQ(lit_pixels(rgb, c[0] * cell, c[1] * cell, (c[0] + 1) * cell, (c[1] + 1) * cell), 0)
            << "cell " << c[0] << ", " << c[1];
    // The flat top tangle leaves the upper part of its cell dark; the
    // square ones reach it.
    auto upper_band = [&](int column, int row) {
        return lit_pixels(rgb, column * cell, row * cell + cell * 3 / 4, (column + 1) * cell, (row + 1) * cell);
    };
    EXPECT_EQ(upper_band(2, 0), 0);
    for (int k = 1; k < 5; ++k)
        EXPECT_GT(upper_band(drawn[k][0], drawn[k][1]), 0) << "tangle " << k;
    EXPECT_TRUE(tangle_stack.top->extent_known);
}

TEST_F(TangleViewGl, AnEmptyStackShowsAClearedWindow)
{
    run_command("tangle 2,");
    draw_and_read();
    run_command("tangle clear");
    std::vector<unsigned char> rgb = draw_and_read();
    EXPECT_EQ(lit_pixels(rgb, 0, 0, SIZE, SIZE), 0);
}
