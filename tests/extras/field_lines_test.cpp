// Field lines: the segment law against a numerical Biot-Savart integral
// over the link's edges (the law is that integral in closed form), and the
// drawing on a real GL context (a GLUT window of the test's own; skipped
// without DISPLAY): the counts of a magnetic grid drawing, the field-line
// colour, the red start markers, and the standard map with K 0 keeping each
// curve in one column.
//
// The view looks down the z axis orthographically: model (x, y) in
// -10..10 fills the 128 x 128 window.
#include <gtest/gtest.h>

#include <optional>

#include <GL/freeglut.h>
#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "common/switches.h"
#include "extras/extras.h"
#include "fixtures/capture.h"
#include "fixtures/gl_window.h"
#include "fixtures/links.h"
#include "fixtures/scratch_folder.h"
#include "common/settings_vars.h"
#include <fstream>
#include <string>
#include "model/link.h"
#include "render/windows.h"

namespace {

// Biot-Savart for unit current, without its constant: the sum over the
// edges of the integral of dl x (Q - P) / |Q - P|^3, by Simpson's rule.
Vector biot_savart(const Vector &q)
{
    Vector sum{0, 0, 0};
    const int steps = 4000;
    for (int c = 0; c < component_count; ++c) {
        const Component &k = component_table[c];
        for (int i = k.first; i <= (k.closed ? k.last : k.last - 1); ++i) {
            const Vector a = bead_positions[i], b = bead_positions[bead_next[i]];
            const Vector dl{b.x - a.x, b.y - a.y, b.z - a.z};
            for (int s = 0; s <= steps; ++s) {
                const double f = (double)s / steps, w = (s == 0 || s == steps) ? 1 : (s % 2 ? 4 : 2);
                const Vector r{q.x - (a.x + f * dl.x), q.y - (a.y + f * dl.y), q.z - (a.z + f * dl.z)};
                const double r3 = std::pow(r.x * r.x + r.y * r.y + r.z * r.z, 1.5);
                sum.x += w / (3.0 * steps) * (dl.y * r.z - dl.z * r.y) / r3;
                sum.y += w / (3.0 * steps) * (dl.z * r.x - dl.x * r.z) / r3;
                sum.z += w / (3.0 * steps) * (dl.x * r.y - dl.y * r.x) / r3;
            }
        }
    }
    return sum;
}

}  // namespace

TEST(FieldLines, SegmentLawIsBiotSavartOverTheEdges)
{
    fixture_empty_link();
    fixture_trefoil(FIXTURE_RIGHT_HANDED);
    fixture_open_chain(4, 1.5, {-3, 5, 1});
    const Vector points[] = {{0.3, 0.2, 0.1}, {4, -3, 2}, {-1.5, 2.5, -0.7}, {0, 5.4, 1.2}, {9, 9, 9}};
    for (const Vector &q : points) {
        const Vector f = magnetic_field(q), g = biot_savart(q);
        const double size = std::sqrt(g.x * g.x + g.y * g.y + g.z * g.z);
        EXPECT_NEAR(f.x, g.x, 1e-6 * size + 1e-9) << q.x << " " << q.y << " " << q.z;
        EXPECT_NEAR(f.y, g.y, 1e-6 * size + 1e-9);
        EXPECT_NEAR(f.z, g.z, 1e-6 * size + 1e-9);
    }
    // On a bead (the ends of two edges) and on the line of an edge those
    // edges add nothing; the field stays finite.
    const Vector bead = bead_positions[3];
    const Vector f = magnetic_field(bead);
    EXPECT_TRUE(std::isfinite(f.x) && std::isfinite(f.y) && std::isfinite(f.z));
    fixture_empty_link();
    fixture_open_chain(2, 2.0);
    const Vector on_line = magnetic_field({5, 0, 0});
    EXPECT_EQ(on_line.x, 0);
    EXPECT_EQ(on_line.y, 0);
    EXPECT_EQ(on_line.z, 0);
    fixture_empty_link();
}

namespace {

constexpr int SIZE = 128;
constexpr double HALF = 10.0;

struct Image {
    std::vector<unsigned char> rgb;  // bottom row first
    int count(int r, int g, int b, int column = -1) const
    {
        int n = 0;
        for (int y = 0; y < SIZE; ++y)
            for (int x = 0; x < SIZE; ++x) {
                const unsigned char *p = &rgb[(size_t)(3 * (y * SIZE + x))];
                if ((column < 0 || std::abs(x - column) > 1) && std::abs(p[0] - r) <= 2 && std::abs(p[1] - g) <= 2 &&
                    std::abs(p[2] - b) <= 2)
                    ++n;
            }
        return n;
    }
};

class FieldLinesView : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!window)
            window = open_test_gl_window("field lines", SIZE, SIZE, GLUT_RGBA | GLUT_DEPTH | GLUT_DOUBLE);
    }
    void SetUp() override
    {
        if (!window)
            GTEST_SKIP() << "needs a display (DISPLAY is not set)";
        drawing.emplace(window);
        threedoptions_defaults(0);
        field_reset();
        glViewport(0, 0, SIZE, SIZE);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-HALF, HALF, -HALF, HALF, -50, 50);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 1);
        fixture_empty_link();
    }
    void TearDown() override
    {
        if (!window)
            return;
        field_reset();
        fixture_empty_link();
        drawing.reset();
    }
    static Image draw()
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        draw_field_lines();
        glFinish();
        Image image;
        image.rgb.resize(3 * SIZE * SIZE);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, SIZE, SIZE, GL_RGB, GL_UNSIGNED_BYTE, image.rgb.data());
        return image;
    }
    static int window;
    std::optional<GlDrawingScope> drawing;
};

int FieldLinesView::window = 0;

}  // namespace

TEST_F(FieldLinesView, MagneticGridCountsColourAndStartMarkers)
{
    // A ring in the x-z plane: its field circulates in the x-y plane.
    std::vector<Vector> ring;
    for (int k = 0; k < 24; ++k)
        ring.push_back({4 * std::cos(k * M_PI / 12), 0, 4 * std::sin(k * M_PI / 12)});
    fixture_add_component(ring, true);
    run_command("field type magnetic tracer grid ncells 2 start 3 step 1");
    const Image image = draw();
    EXPECT_EQ(run_command("field"), "Current field type is `magnetic', traced using the `grid' method.\n"
                                    "7776 points drawn in 9 field lines\n");
    // Cyan field lines (colF), and a red marker on each of the nine grid
    // points (-10, 0, 10 in x and y: the corners and edge middles fall on
    // the window's border, so count the centre one and the lines).
    EXPECT_GT(image.count(0, 255, 255), 100);
    EXPECT_GE(image.count(255, 0, 0), 4);
    run_command("field start 0.5");
    EXPECT_EQ(draw().count(255, 0, 0), 0);
    // Custom locations without any installed draw nothing.
    run_command("field tracer custom");
    const Image none = draw();
    EXPECT_EQ(none.count(0, 255, 255), 0);
    EXPECT_EQ(run_command("field"), "Current field type is `magnetic', traced using the `custom' method.\n"
                                    "0 points drawn in 0 field lines\n");
}

TEST_F(FieldLinesView, StandardMapWithKZeroKeepsEachCurveInOneColumn)
{
    fixture_open_chain(1, 1.0, {2.37, -4, 0});
    run_command("field install");
    run_command("field type standardmap tracer custom npoints 300 K 0");
    const Image image = draw();
    const int column = (int)std::floor((2.37 + HALF) / (2 * HALF) * SIZE);
    EXPECT_GT(image.count(0, 255, 255), 20);
    EXPECT_EQ(image.count(0, 255, 255, column), 0);
    // With K the points leave the column; the Lorenz tracer draws a curve.
    run_command("field K 1.2");
    EXPECT_GT(draw().count(0, 255, 255, column), 20);
    run_command("field type lorenz");
    EXPECT_GT(draw().count(0, 255, 255), 20);
}

TEST_F(FieldLinesView, DebugValue8888DumpsOneMagneticDrawing)
{
    ScratchFolder folder("field");
    fixture_ring(12, 3.0);
    fixture_open_chain(1, 1.0, {1, 1, 1});
    run_command("field install");
    fixture_empty_link();
    fixture_ring(12, 3.0);
    run_command("field type magnetic tracer custom npoints 3");
    sv::Debug = 8888;
    std::string printed;
    {
        OutputCapture capture;
        draw();
        printed = capture.take();
    }
    // (The searched open traces its tries while Debug is set.)
    EXPECT_NE(printed.find("opening file for saving!\nclosing file!\n"), std::string::npos) << printed;
    EXPECT_EQ(sv::Debug, 0);
    // The 13 custom locations (12 ring beads and the chain's bead), two
    // halves of 4 vertices each, an empty line after each half.
    std::ifstream dump(folder.path + "/field_lines_dump.txt");
    int vertices = 0, blanks = 0;
    for (std::string line; std::getline(dump, line);) {
        double x, y, z;
        if (line.empty())
            ++blanks;
        else if (sscanf(line.c_str(), "%lf %lf %lf", &x, &y, &z) == 3)
            ++vertices;
    }
    EXPECT_EQ(vertices, 13 * 2 * 4);
    EXPECT_EQ(blanks, 13 * 2);
    // One drawing only.
    {
        OutputCapture capture;
        draw();
        EXPECT_EQ(capture.take(), "");
    }
}
