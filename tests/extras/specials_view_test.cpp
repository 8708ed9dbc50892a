// The display specials drawn on a real GL context (a GLUT window of the
// test's own; skipped without DISPLAY) and read back: axes in their colours
// and length, the grid's lines, label colours, orientation and attitude
// arrows, the centre of mass, a block, the caption line, the select
// highlight in `cols`, line mode at its width, and the lighting attribute
// group that draw_specials opens and the readouts close.
//
// The view looks down the z axis orthographically: model (x, y) in
// -10..10 fills the 128 x 128 window, 6.4 pixels to the unit.
#include <gtest/gtest.h>

#include <optional>

#include <GL/freeglut.h>
#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <unistd.h>
#include <cstdlib>
#include <functional>
#include <vector>

#include "command/command.h"
#include "common/clocks.h"
#include "edit/edit_overlay.h"
#include "edit/select.h"
#include "extras/extras.h"
#include "fixtures/gl_window.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "fixtures/scratch_folder.h"
#include "model/drawing_state.h"
#include "model/vector.h"
#include "model/link.h"
#include "render/draw_knot.h"
#include "render/drawing_functions.h"
#include "render/materials.h"
#include "render/primitives.h"
#include "render/windows.h"

namespace {

constexpr int SIZE = 128;
constexpr double HALF = 10.0;  // model units from the centre to an edge

struct Rgb {
    int r, g, b;
};

struct Image {
    std::vector<unsigned char> rgb;  // bottom row first
    Rgb at(int x, int y) const
    {
        const unsigned char *p = &rgb[(size_t)(3 * (y * SIZE + x))];
        return {p[0], p[1], p[2]};
    }
    int count(const std::function<bool(Rgb)> &test) const
    {
        int n = 0;
        for (int y = 0; y < SIZE; ++y)
            for (int x = 0; x < SIZE; ++x)
                n += test(at(x, y));
        return n;
    }
    bool near(int x, int y, int radius, const std::function<bool(Rgb)> &test) const
    {
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx)
                if (x + dx >= 0 && x + dx < SIZE && y + dy >= 0 && y + dy < SIZE && test(at(x + dx, y + dy)))
                    return true;
        return false;
    }
};

bool is_colour(Rgb p, int r, int g, int b)
{
    return std::abs(p.r - r) <= 2 && std::abs(p.g - g) <= 2 && std::abs(p.b - b) <= 2;
}

std::function<bool(Rgb)> colour(int r, int g, int b)
{
    return [=](Rgb p) { return is_colour(p, r, g, b); };
}

bool is_black(Rgb p)
{
    return p.r == 0 && p.g == 0 && p.b == 0;
}

int pixel_of(double model)
{
    return (int)std::floor((model + HALF) / (2 * HALF) * SIZE);
}

class SpecialsView : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (window)
            return;
        window = open_test_gl_window("specials", SIZE, SIZE, GLUT_RGBA | GLUT_DEPTH | GLUT_DOUBLE);
    }

    void SetUp() override
    {
        if (!window)
            GTEST_SKIP() << "needs a display (DISPLAY is not set)";
        drawing.emplace(window);
        saved = {sv::ascale, sv::fscale, sv::cyl_rad, sv::cluster_radius, sv::grsize, sv::grlwidth, sv::scale,
                 sv::grmode, sv::grmajor, sv::grminor, sv::HVA};
        threedoptions_defaults(0);
        sv::scale = 1;
        init_materials();
        set_drawing_function("normal");
        glViewport(0, 0, SIZE, SIZE);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-HALF, HALF, -HALF, HALF, -50, 50);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glEnable(GL_NORMALIZE);
        const float light[4] = {0, 0, 1, 0};
        glLightfv(GL_LIGHT0, GL_POSITION, light);
        glLineWidth(1);
        glClearColor(0, 0, 0, 1);
        fixture_empty_link();
        run_command("special");
    }

    void TearDown() override
    {
        if (!window)
            return;
        run_command("special");
        run_command("block init");
        threedoptions_defaults(0);
        fixture_empty_link();
        set_drawing_function("nothing");
        // The bead sphere's display list was compiled in this window's
        // context: the next test's window builds its own.
        set_sphere_detail(15, 15);
        sv::ascale = saved.ascale, sv::fscale = saved.fscale, sv::cyl_rad = saved.cyl_rad;
        sv::cluster_radius = saved.cluster_radius, sv::grsize = saved.grsize, sv::grlwidth = saved.grlwidth;
        sv::scale = saved.scale, sv::grmode = saved.grmode, sv::grmajor = saved.grmajor;
        sv::grminor = saved.grminor, sv::HVA = saved.HVA;
        drawing.reset();
    }

    // One pass as the view draws it: the scene (extra), the specials, the
    // readouts.
    static Image draw_pass(const std::function<void()> &extra = nullptr)
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glPushMatrix();
        if (extra)
            extra();
        draw_specials();
        glPopMatrix();
        draw_monitor_readouts();
        glFinish();
        return read_window();
    }

    static Image read_window()
    {
        Image image;
        image.rgb.resize(3 * SIZE * SIZE);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, SIZE, SIZE, GL_RGB, GL_UNSIGNED_BYTE, image.rgb.data());
        return image;
    }

    static int window;
    std::optional<GlDrawingScope> drawing;
    // The settings these tests change.
    struct {
        double ascale, fscale, cyl_rad, cluster_radius, grsize, grlwidth, scale;
        int grmode, grmajor, grminor, HVA;
    } saved{};
};

int SpecialsView::window = 0;

// The rightmost column holding the colour in the rows around y (a line
// through a pixel boundary lands on either side).
int reach_along_row(const Image &image, int y, const std::function<bool(Rgb)> &test)
{
    int reach = -1;
    for (int row = y - 1; row <= y; ++row)
        for (int x = 0; x < SIZE; ++x)
            if (test(image.at(x, row)))
                reach = std::max(reach, x);
    return reach;
}

}  // namespace

TEST_F(SpecialsView, AxesInTheirColoursWithLabelsAndTheirLength)
{
    run_command("3doptions colx #f00");
    run_command("3doptions coly #0f0");
    run_command("3doptions colt #ff0");
    run_command("3doptions axes X Y Z");
    run_command("special axes");
    const int centre = pixel_of(0);
    Image full = draw_pass();
    const int red_reach = reach_along_row(full, centre, colour(255, 0, 0));
    EXPECT_NEAR(red_reach, pixel_of(8.0), 1);
    int green_top = -1;
    for (int y = 0; y < SIZE; ++y)
        if (is_colour(full.at(centre, y), 0, 255, 0) || is_colour(full.at(centre - 1, y), 0, 255, 0))
            green_top = y;
    EXPECT_NEAR(green_top, pixel_of(8.0), 1);
    // The labels stand at the tips in colt.
    EXPECT_TRUE(full.near(pixel_of(8.0) + 4, centre + 5, 6, colour(255, 255, 0)));
    EXPECT_TRUE(full.near(centre + 4, pixel_of(8.0) + 5, 6, colour(255, 255, 0)));
    // ascale 4 halves the axes.
    run_command("3doptions ascale 4");
    Image half = draw_pass();
    EXPECT_NEAR(reach_along_row(half, centre, colour(255, 0, 0)), pixel_of(4.0), 1);
    // Without the special nothing is drawn.
    run_command("special");
    EXPECT_EQ(draw_pass().count([](Rgb p) { return !is_black(p); }), 0);
}

TEST_F(SpecialsView, GridShowsMajorAndMinorLinesOnlyWhileGrmodeAllowsIt)
{
    run_command("3doptions colG #f00");
    run_command("3doptions colg #00f");
    sv::grmajor = 4;
    sv::grminor = 5;
    sv::grsize = 8;
    sv::grlwidth = 1;
    sv::scale = 1;
    run_command("special grid");
    sv::grmode = 0;
    EXPECT_EQ(draw_pass().count([](Rgb p) { return !is_black(p); }), 0);
    sv::grmode = 1;
    Image image = draw_pass();
    // Along a row between lines: 5 major columns and 4 minor ones between
    // each pair of neighbours.
    const int y = pixel_of(0.3);
    int major = 0, minor = 0;
    for (int x = 1; x < SIZE; ++x) {
        const bool red = is_colour(image.at(x, y), 255, 0, 0), was_red = is_colour(image.at(x - 1, y), 255, 0, 0);
        const bool blue = is_colour(image.at(x, y), 0, 0, 255), was_blue = is_colour(image.at(x - 1, y), 0, 0, 255);
        major += red && !was_red;
        minor += blue && !was_blue;
    }
    EXPECT_EQ(major, 5);
    EXPECT_EQ(minor, 16);
    sv::grmode = 0;
}

TEST_F(SpecialsView, LabelsLeadersAndTextInTheirColours)
{
    fixture_ring(8, 5.0);
    run_command("3doptions colb #f00");
    run_command("3doptions colc #0f0");
    run_command("3doptions cold #00f");
    run_command("special labels");
    Image image = draw_pass();
    EXPECT_GT(image.count(colour(255, 0, 0)), 20);   // leaders
    EXPECT_GT(image.count(colour(0, 255, 0)), 20);   // bead numbers
    EXPECT_GT(image.count(colour(0, 0, 255)), 5);    // the component label's leader and text
    // Graph storage labels every bead in cola instead.
    run_command("3doptions cola #f0f");
    sv::HVA = 1;
    Image graph = draw_pass();
    sv::HVA = 0;
    EXPECT_GT(graph.count(colour(255, 0, 255)), 20);
    EXPECT_EQ(graph.count(colour(0, 255, 0)), 0);
}

TEST_F(SpecialsView, OrientationArrowsEveryOstepBeads)
{
    fixture_ring(40, 8.0);
    sv::cyl_rad = 0.1;
    run_command("3doptions colo #f0f");
    run_command("3doptions ostep 5");
    run_command("special orientation");
    Image image = draw_pass();
    auto magenta = colour(255, 0, 255);
    for (int j = 0; j < 40; ++j) {
        const Vector &p = bead_positions[j];
        const bool carries = j >= 3 && (j - 3) % 5 == 0;
        // Arrows are 1.5 units long along the tangent; the beads between
        // stand clear of them.
        if (carries) {
            EXPECT_TRUE(image.near(pixel_of(p.x), pixel_of(p.y), 2, magenta)) << "bead " << j;
        } else if ((j - 3 + 40) % 5 == 2 || (j - 3 + 40) % 5 == 3) {
            EXPECT_FALSE(image.near(pixel_of(p.x), pixel_of(p.y), 1, magenta)) << "bead " << j;
        }
    }
}

TEST_F(SpecialsView, AttitudeArrowsFromTheCentroidsNoneForTwoBeads)
{
    // A ring around (-5, 0) in the xz plane, long along z, so that its
    // axis of largest moment is y, across the screen; and a two-bead chain
    // at (5, 5).
    std::vector<Vector> ellipse;
    for (int k = 0; k < 16; ++k)
        ellipse.push_back({-5 + 0.5 * cos(2 * M_PI * k / 16), 0, 3 * sin(2 * M_PI * k / 16)});
    fixture_add_component(ellipse, true);
    fixture_add_component({{5, 5, 0}, {6, 5, 0}}, false);
    sv::fscale = 3;
    sv::ascale = 0.1;
    run_command("special attitude");
    Image image = draw_pass();

    auto lit = [](Rgb p) { return !is_black(p); };
    EXPECT_TRUE(image.near(pixel_of(-5), pixel_of(0), 2, lit));
    EXPECT_FALSE(image.near(pixel_of(5.5), pixel_of(5), 6, lit));
    // Along y: lit two units up or down the axis, nothing across it.
    EXPECT_TRUE(image.near(pixel_of(-5), pixel_of(2), 1, lit) || image.near(pixel_of(-5), pixel_of(-2), 1, lit));
    EXPECT_FALSE(image.near(pixel_of(-2), pixel_of(0), 2, lit));
}

TEST_F(SpecialsView, CentreOfMassAndABlockAtItsPlaceAndSize)
{
    fixture_ring(12, 4.0, {3, 3, 0});
    sv::cluster_radius = 1.0;
    run_command("special cofmass");
    Image image = draw_pass();
    auto lit = [](Rgb p) { return !is_black(p); };
    EXPECT_TRUE(lit(image.at(pixel_of(3), pixel_of(3))));
    EXPECT_FALSE(image.near(pixel_of(-5), pixel_of(-5), 3, lit));
    run_command("special");
    fixture_empty_link();
    {
        OutputCapture quiet;
        run_command("block colour #f00");
        run_command("block create b at -4 -2 0 size 4 2 2");
    }
    // A light from the side, so that the face shows its colour rather
    // than the specular highlight.
    const float side[4] = {0.6f, 0, 0.8f, 0};
    glLightfv(GL_LIGHT0, GL_POSITION, side);
    Image box = draw_pass([] { draw_blocks(); });
    // (The blocks draw before the specials here; with no special set the
    // order does not matter.)
    // Lit from the front, the box's near face covers -6..-2 by -3..-1.
    EXPECT_TRUE(lit(box.at(pixel_of(-4), pixel_of(-2))));
    EXPECT_TRUE(lit(box.at(pixel_of(-5.8), pixel_of(-1.2))));
    EXPECT_FALSE(lit(box.at(pixel_of(-6.5), pixel_of(-2))));
    EXPECT_FALSE(lit(box.at(pixel_of(-4), pixel_of(-0.5))));
    Rgb face = box.at(pixel_of(-4), pixel_of(-2));
    EXPECT_GT(face.r, 100);
    EXPECT_LT(face.g, 30);
    run_command("block off");
    EXPECT_EQ(draw_pass([] { draw_blocks(); }).count(lit), 0);
}

TEST_F(SpecialsView, CaptionsAtTheReadoutPlaceInCole)
{
    run_command("3doptions cole #0ff");
    set_caption_line(1, "CAPTION");
    auto cyan = colour(0, 255, 255);
    // Without the caption bit nothing shows.
    run_command("special monitor");
    EXPECT_EQ(draw_pass().count(cyan), 0);
    special_mode |= SPECIAL_CAPTIONS;
    Image image = draw_pass();
    EXPECT_GT(image.count(cyan), 20);
    EXPECT_TRUE(image.near(14, 14, 6, cyan));
    set_caption_line(0, nullptr);
    EXPECT_EQ(draw_pass().count(cyan), 0);
    // Slot 2 alone is drawn; slot 3 changes nothing.
    set_caption_line(2, "TWO");
    set_caption_line(3, "NOT");
    EXPECT_GT(draw_pass().count(cyan), 10);
    EXPECT_EQ(caption_lines[0], nullptr);
    set_caption_line(0, nullptr);
}

TEST_F(SpecialsView, OnlySceneryDrawsNothingAndKeepsTheAttributeStack)
{
    fixture_ring(12, 4.0);
    GLint depth_before = 0, depth_after = 0;
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &depth_before);
    Image plain = draw_pass([] { draw_knot(); });
    run_command("special scenery");
    Image with = plain;
    for (int frame = 0; frame < 30; ++frame)
        with = draw_pass([] { draw_knot(); });
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &depth_after);
    EXPECT_EQ(depth_after, depth_before);
    EXPECT_EQ(with.rgb, plain.rgb);
    // The readouts alone (a zoo cell) pop nothing they did not push.
    for (int frame = 0; frame < 3; ++frame)
        draw_monitor_readouts();
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &depth_after);
    EXPECT_EQ(depth_after, depth_before);
    // The specials leave lighting off until the readouts close the group.
    glEnable(GL_LIGHTING);
    draw_specials();
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    draw_monitor_readouts();
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
}

TEST_F(SpecialsView, SelectHighlightInCols)
{
    fixture_ring(12, 4.0);
    sv::cyl_rad = 0.5;
    run_command("3doptions cols #f0f");
    hover_component = 0;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    highlight_hover_component();
    glFinish();
    Image image = read_window();
    hover_component = -1;
    EXPECT_GT(image.count(colour(255, 0, 255)), 4);
    EXPECT_EQ(image.count(colour(255, 255, 255)), 0);
}

TEST_F(SpecialsView, LineModeDrawsAtTheLineWidth)
{
    // Half a pixel above the centre line, so the line's width is centred
    // on a row of pixels.
    fixture_add_component({{-8, 0.078125, 0}, {8, 0.078125, 0}}, false);
    component_table[0].red = component_table[0].green = component_table[0].blue = 1;
    sv::scale = 1;
    // Rows of the line at the centre column, drawn by the line mode or
    // (the oracle) by GL at a given width.
    auto thickness = [](float gl_width = 0) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (gl_width > 0) {
            glDisable(GL_LIGHTING);
            glLineWidth(gl_width);
            glColor3d(1, 1, 1);
            glBegin(GL_LINES);
            glVertex3d(-8, 0.078125, 0);
            glVertex3d(8, 0.078125, 0);
            glEnd();
        } else
            draw_component_lines();
        glFinish();
        Image image = read_window();
        int n = 0;
        for (int y = 0; y < SIZE; ++y)
            n += !is_black(image.at(SIZE / 2, y));
        return n;
    };
    {
        OutputCapture quiet;
        run_command("3doptions line width 1");
    }
    EXPECT_EQ(thickness(), thickness(1));
    {
        OutputCapture quiet;
        run_command("3doptions line width 5");
    }
    EXPECT_EQ(thickness(), thickness(5));
    EXPECT_GT(thickness(), thickness(1) + 2);
    EXPECT_EQ(line_width_setting, 5.0);
    {
        OutputCapture quiet;
        EXPECT_EQ(run_command("3doptions line width 0"), " *** line width must be positive, not something like 0.000000\n");
    }
    EXPECT_EQ(line_width_setting, 5.0);
    run_command("3doptions line width 1");
}



namespace {

// The sphere's lists and the clip plane back to their start, so that later
// tests (and later windows) build their own lists.
struct SphereAndPlaneState {
    ~SphereAndPlaneState()
    {
        run_command("sphere reset; sphere colour white; sphere off");
        for (SphereList &list : sphere_lists)
            list = SphereList{};
        clip_plane_on = 0;
        clip_plane.point = {0, 0, 0};
        clip_plane.normal = {0, 0, 1};
        glDisable(GL_CLIP_PLANE0);
        glLoadIdentity();
        for (int k = 0; k < 16; ++k)
            view_rotation[k] = k % 5 == 0 ? 1 : 0;
    }
};

// Model distance of the pixel's centre from (cx, cy).
double pixel_distance(int x, int y, double cx, double cy)
{
    const double mx = (x + 0.5) / SIZE * 2 * HALF - HALF, my = (y + 0.5) / SIZE * 2 * HALF - HALF;
    return std::hypot(mx - cx, my - cy);
}

}  // namespace

TEST_F(SpecialsView, UtilityGlobeFollowsRadiusCentreAndColour)
{
    SphereAndPlaneState restore;
    auto red = colour(255, 0, 0);
    run_command("sphere 5 2 -1 0; sphere colour #f00; sphere on");
    Image image = draw_pass();
    // Looking down z the globe's equator is its outline: red reaches the
    // radius about the centre and no further.
    EXPECT_TRUE(image.near(pixel_of(7), pixel_of(-1), 2, red));
    EXPECT_TRUE(image.near(pixel_of(2), pixel_of(4), 2, red));
    int outside = 0;
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x)
            if (red(image.at(x, y)) && pixel_distance(x, y, 2, -1) > 5.3)
                ++outside;
    EXPECT_EQ(outside, 0);
    // Moved and shrunk, it follows.
    run_command("sphere 2 -5 5 0");
    image = draw_pass();
    EXPECT_TRUE(image.near(pixel_of(-3), pixel_of(5), 2, red));
    EXPECT_FALSE(image.near(pixel_of(7), pixel_of(-1), 3, red));
    // Off, nothing of it.
    run_command("sphere off");
    EXPECT_EQ(draw_pass().count(red), 0);
}

TEST_F(SpecialsView, GlobeOfOneColatitudeIsOneCircle)
{
    SphereAndPlaneState restore;
    auto white = colour(255, 255, 255);
    run_command("sphere 6 0 0 0; sphere cheapo 1; sphere on");
    EXPECT_EQ(sphere_colatitude_step(), 0.0);
    Image image = draw_pass();
    // The circle at colatitude 10 degrees, of radius 6 sin 10, and nothing
    // else (the meridians are single points).
    const double r = 6 * std::sin(10 * M_PI / 180);
    int on_circle = 0, elsewhere = 0;
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x)
            if (white(image.at(x, y)))
                (std::fabs(pixel_distance(x, y, 0, 0) - r) < 0.4 ? on_circle : elsewhere) += 1;
    EXPECT_GT(on_circle, 25);
    EXPECT_EQ(elsewhere, 0);
}

TEST_F(SpecialsView, SphereEobjDumpsTheUnitIcosphereOnce)
{
    SphereAndPlaneState restore;
    ScratchFolder scratch("sphere-eobj");
    run_command("sphere on; sphere eobj");
    run_command("sphere icos 1");
    draw_pass();
    FILE *f = fopen("__icos-tmp.txt", "r");
    ASSERT_NE(f, nullptr);
    int triangles = 0;
    double solid_angle = 0;
    Vector v[3];
    while (fscanf(f, "%lf %lf %lf|%lf %lf %lf|%lf %lf %lf\n", &v[0].x, &v[0].y, &v[0].z, &v[1].x, &v[1].y, &v[1].z,
                  &v[2].x, &v[2].y, &v[2].z) == 9) {
        ++triangles;
        for (const Vector &p : v)
            EXPECT_NEAR(length_vector(&p), 1.0, 1e-5);
        // The solid angle of the spherical triangle seen from the centre.
        Vector bc;
        cross_vector(&bc, &v[1], &v[2]);
        const double num = dot_vector(&v[0], &bc);
        const double den = 1 + dot_vector(&v[0], &v[1]) + dot_vector(&v[1], &v[2]) + dot_vector(&v[2], &v[0]);
        solid_angle += std::fabs(2 * std::atan2(num, den));
    }
    fclose(f);
    EXPECT_EQ(triangles, 80);
    EXPECT_NEAR(solid_angle, 4 * M_PI, 1e-3);
    EXPECT_EQ(icos_vertex_dump_requested, 0);
    // The next build writes nothing more.
    unlink("__icos-tmp.txt");
    run_command("sphere icos 2");
    draw_pass();
    EXPECT_NE(access("__icos-tmp.txt", F_OK), 0);
}

TEST_F(SpecialsView, ClipPlaneKeepsExactlyXAtLeastOneAtEveryRotation)
{
    SphereAndPlaneState restore;
    const double saved_tr[3] = {sv::trx, sv::try_, sv::trz};
    sv::trx = sv::try_ = sv::trz = 0;
    auto white = colour(255, 255, 255);
    run_command("clipplane point 1 2 3; clipplane normal 1 0 0; clipplane on");
    EXPECT_EQ(clip_plane_on, 1);
    for (double angle : {30.0, 200.0}) {
        SCOPED_TRACE(angle);
        // The view turned about z: the model quad z = 0 stays facing us.
        glLoadIdentity();
        glRotated(angle, 0, 0, 1);
        glGetDoublev(GL_MODELVIEW_MATRIX, view_rotation);
        glLoadIdentity();
        // The trackball's path sets the plane from view_rotation; the
        // display pass sets it again after the view transform.
        update_clip_plane();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glPushMatrix();
        glMultMatrixd(view_rotation);
        glEnable(GL_CLIP_PLANE0);
        glDisable(GL_LIGHTING);
        glColor3d(1, 1, 1);
        glBegin(GL_QUADS);
        glVertex3d(-15, -15, 0);
        glVertex3d(15, -15, 0);
        glVertex3d(15, 15, 0);
        glVertex3d(-15, 15, 0);
        glEnd();
        glDisable(GL_CLIP_PLANE0);
        glPopMatrix();
        glFinish();
        Image image = read_window();
        const double c = std::cos(angle * M_PI / 180), s = std::sin(angle * M_PI / 180);
        int wrong = 0, shown = 0;
        for (int y = 0; y < SIZE; ++y)
            for (int x = 0; x < SIZE; ++x) {
                const double wx = (x + 0.5) / SIZE * 2 * HALF - HALF, wy = (y + 0.5) / SIZE * 2 * HALF - HALF;
                const double model_x = c * wx + s * wy;  // the inverse turn
                if (std::fabs(model_x - 1) < 0.25)
                    continue;
                const bool lit = white(image.at(x, y));
                shown += lit;
                wrong += lit != (model_x >= 1);
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(shown, 1000);
    }
    // Flipped twice it is the same plane; a zero normal clips nothing.
    run_command("clipplane flip; clipplane flip");
    EXPECT_EQ(clip_plane.normal.x, 1.0);
    run_command("clipplane normal 0 0 0");
    double eq[4];
    clip_plane_equation(eq);
    EXPECT_EQ(eq[0], 0.0);
    EXPECT_EQ(eq[3], 0.0);
    run_command("reset");
    EXPECT_EQ(clip_plane_on, 0);
    sv::trx = saved_tr[0], sv::try_ = saved_tr[1], sv::trz = saved_tr[2];
}

TEST_F(SpecialsView, BackdropFillsTheViewWithItsCornerColours)
{
    reset_backdrop_colours();
    run_command("special backdrop");
    Image image = draw_pass();
    // The default: dark blue along the bottom, dark purple along the top.
    EXPECT_TRUE(is_colour(image.at(1, 1), 0x22, 0x44, 0x88));
    EXPECT_TRUE(is_colour(image.at(SIZE - 2, SIZE - 2), 0x33, 0x00, 0x33));
    run_command("drop ca #f00; drop cb #0f0; drop cc #00f; drop cd #fff");
    image = draw_pass();
    auto near_colour = [](Rgb p, int r, int g, int b) {
        return std::abs(p.r - r) <= 8 && std::abs(p.g - g) <= 8 && std::abs(p.b - b) <= 8;
    };
    EXPECT_TRUE(near_colour(image.at(0, 0), 255, 0, 0));
    EXPECT_TRUE(near_colour(image.at(SIZE - 1, 0), 0, 255, 0));
    EXPECT_TRUE(near_colour(image.at(SIZE - 1, SIZE - 1), 0, 0, 255));
    EXPECT_TRUE(near_colour(image.at(0, SIZE - 1), 255, 255, 255));
    // Smooth shading blends them: the middle lies on the diagonal from a
    // to c, half red and half blue.
    EXPECT_TRUE(near_colour(image.at(SIZE / 2, SIZE / 2), 128, 0, 128));
    reset_backdrop_colours();
}

TEST_F(SpecialsView, WavefrontRingGrowsAtItsSpeedAboutItsCentre)
{
    fixture_ring(12, 4.0);
    run_command("wavefront nwaves 3; wavefront colour #f80; wavefront c 5");
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw_wavefronts();  // starts the emission: slot 0, the next ring in slot 1
    // A ring born a second ago about (1, -1, 0): radius 5 at speed 5.
    wavefronts[2] = {{1, -1, 0}, elapsed_seconds() - 1.0, 1};
    wavefronts[0].active = 0;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw_wavefronts();
    glFinish();
    Image image = read_window();
    auto orange = [](Rgb p) { return p.r > 200 && p.g > 100 && p.g < 160 && p.b < 40; };
    int on_ring = 0, elsewhere = 0;
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x)
            if (orange(image.at(x, y))) {
                const double d = pixel_distance(x, y, 1, -1);
                const double e = pixel_distance(x, y, 4, 0);  // the new ring at bead 0
                (std::fabs(d - 5.0) < 0.4 || e < 0.5 ? on_ring : elsewhere) += 1;
            }
    EXPECT_GT(on_ring, 100);
    EXPECT_EQ(elsewhere, 0);
    wavefront_reset();
    wavefronts.clear();
    wavefront_run = WavefrontRun{};
}
