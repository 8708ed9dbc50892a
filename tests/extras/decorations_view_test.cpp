// The view decorations drawn on a real GL context (a GLUT window of the
// test's own; skipped without DISPLAY) and read back: the sky box about the
// eye at several view turns and a failed face keeping the set, the
// background image in model space and as a background, the readout line at
// `ipos` in `cole`, dragging the clip plane's handle, and the orbit's two
// beads.
//
// The view looks down the z axis orthographically: model (x, y) in
// -10..10 fills the 128 x 128 window, 6.4 pixels to the unit.
#include <gtest/gtest.h>

#include <optional>

#include <GL/freeglut.h>
#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "common/clocks.h"
#include "common/settings_vars.h"
#include "extras/extras.h"
#include "fixtures/capture.h"
#include "fixtures/gl_window.h"
#include "fixtures/links.h"
#include "fixtures/scratch_folder.h"
#include "model/drawing_state.h"
#include "model/link.h"
#include "model/vector.h"
#include "render/camera.h"
#include "render/primitives.h"
#include "render/trackball.h"
#include "render/windows.h"

namespace {

constexpr int SIZE = 128;
constexpr double HALF = 10.0;

struct Rgb {
    int r, g, b;
};

bool near_colour(Rgb p, Rgb q, int tolerance = 6)
{
    return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance && std::abs(p.b - q.b) <= tolerance;
}

struct Image {
    std::vector<unsigned char> rgb;  // bottom row first
    Rgb at(int x, int y) const
    {
        const unsigned char *p = &rgb[(size_t)(3 * (y * SIZE + x))];
        return {p[0], p[1], p[2]};
    }
    // The pixel under the model point (x, y).
    Rgb at_model(double x, double y) const
    {
        return at((int)std::floor((x + HALF) / (2 * HALF) * SIZE), (int)std::floor((y + HALF) / (2 * HALF) * SIZE));
    }
    // The box of the pixels of a colour: x0, y0, x1, y1 (x0 > x1 when none).
    std::vector<int> box(Rgb colour) const
    {
        std::vector<int> b = {SIZE, SIZE, -1, -1};
        for (int y = 0; y < SIZE; ++y)
            for (int x = 0; x < SIZE; ++x)
                if (near_colour(at(x, y), colour, 2)) {
                    b[0] = std::min(b[0], x), b[1] = std::min(b[1], y);
                    b[2] = std::max(b[2], x), b[3] = std::max(b[3], y);
                }
        return b;
    }
};

Image read_window()
{
    glFinish();
    Image image;
    image.rgb.resize(3 * SIZE * SIZE);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, SIZE, SIZE, GL_RGB, GL_UNSIGNED_BYTE, image.rgb.data());
    return image;
}

// A raw PPM file of the size whose pixel (column, row from the top) has the
// colour of the function.
void write_ppm(const char *name, int width, int height, const std::function<Rgb(int, int)> &colour)
{
    FILE *f = fopen(name, "wb");
    ASSERT_NE(f, nullptr);
    fprintf(f, "P6\n%d %d\n255\n", width, height);
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) {
            const Rgb c = colour(col, row);
            fputc(c.r, f), fputc(c.g, f), fputc(c.b, f);
        }
    fclose(f);
}

void write_plain_ppm(const char *name, Rgb c)
{
    write_ppm(name, 8, 8, [=](int, int) { return c; });
}

void set_view_rotation(double degrees, double ax, double ay, double az)
{
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glRotated(degrees, ax, ay, az);
    glGetDoublev(GL_MODELVIEW_MATRIX, view_rotation);
    glPopMatrix();
}

// A white square of model half-size 2 about the origin at depth z.
void white_square(double z)
{
    glDisable(GL_LIGHTING);
    glColor3d(1, 1, 1);
    glBegin(GL_QUADS);
    glVertex3d(-2, -2, z);
    glVertex3d(2, -2, z);
    glVertex3d(2, 2, z);
    glVertex3d(-2, 2, z);
    glEnd();
}

class DecorationsView : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!window)
            window = open_test_gl_window("decorations", SIZE, SIZE, GLUT_RGBA | GLUT_DEPTH | GLUT_DOUBLE);
    }

    void SetUp() override
    {
        if (!window)
            GTEST_SKIP() << "needs a display (DISPLAY is not set)";
        drawing.emplace(window);
        saved_scale = sv::scale;
        sv::scale = 1;
        saved_verbose = sv::verbose;
        sv::verbose = 0;
        saved_tr[0] = sv::trx, saved_tr[1] = sv::try_, saved_tr[2] = sv::trz;
        sv::trx = sv::try_ = sv::trz = 0;
        threedoptions_defaults(0);
        glViewport(0, 0, SIZE, SIZE);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-HALF, HALF, -HALF, HALF, -50, 50);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        set_view_rotation(0, 0, 0, 1);
        fixture_empty_link();
        run_command("special");
    }

    void TearDown() override
    {
        if (!window)
            return;
        run_command("special");
        threedoptions_defaults(0);
        set_view_rotation(0, 0, 0, 1);
        specials_scale = 1.0;
        fixture_empty_link();
        sv::scale = saved_scale;
        sv::verbose = saved_verbose;
        sv::trx = saved_tr[0], sv::try_ = saved_tr[1], sv::trz = saved_tr[2];
        drawing.reset();
    }

    static int window;
    std::optional<GlDrawingScope> drawing;
    double saved_scale = 1, saved_tr[3] = {0, 0, 0};
    int32_t saved_verbose = 0;
};

int DecorationsView::window = 0;

constexpr Rgb UP = {255, 0, 0}, DOWN = {0, 255, 0}, BACK = {0, 0, 255}, FRONT = {255, 255, 0}, LEFT = {0, 255, 255},
              RIGHT = {255, 0, 255};

}  // namespace

TEST_F(DecorationsView, SkyBoxSurroundsTheEyeAndTurnsWithTheView)
{
    ScratchFolder scratch("skybox");
    const char *names[6] = {"up.ppm", "dn.ppm", "bk.ppm", "ft.ppm", "lf.ppm", "rt.ppm"};
    const Rgb colours[6] = {UP, DOWN, BACK, FRONT, LEFT, RIGHT};
    for (int face = 0; face < 6; ++face)
        write_plain_ppm(names[face], colours[face]);
    EXPECT_EQ(run_command("special skybox"), "");
    EXPECT_EQ(special_mode, (int)SPECIAL_SKYBOX);
    EXPECT_EQ(skybox_loaded, 1);
    // The face ahead fills the middle of the window at each turn of the
    // view: a turn of 90 degrees about y brings +x ahead, about x -y.
    struct Case {
        double degrees, ax, ay, az;
        Rgb ahead;
    };
    const Case cases[] = {{0, 0, 0, 1, FRONT},  {180, 0, 1, 0, BACK}, {90, 0, 1, 0, RIGHT},
                          {-90, 0, 1, 0, LEFT}, {90, 1, 0, 0, DOWN},  {-90, 1, 0, 0, UP}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.degrees);
        set_view_rotation(c.degrees, c.ax, c.ay, c.az);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        draw_skybox();
        Image image = read_window();
        EXPECT_TRUE(near_colour(image.at(SIZE / 2, SIZE / 2), c.ahead));
        EXPECT_TRUE(near_colour(image.at(SIZE / 4, SIZE / 2), c.ahead));
    }
    // Behind everything: a square drawn afterwards at the far end of the
    // depth range shows over it; the matrices are as they were.
    set_view_rotation(0, 0, 0, 1);
    double before[16], after[16];
    glGetDoublev(GL_PROJECTION_MATRIX, before);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw_skybox();
    glGetDoublev(GL_PROJECTION_MATRIX, after);
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(before[k], after[k]);
    white_square(-49);
    Image image = read_window();
    EXPECT_TRUE(near_colour(image.at_model(0, 0), {255, 255, 255}));
    EXPECT_TRUE(near_colour(image.at_model(5, 5), FRONT));
    // Without the special nothing of it is drawn.
    run_command("special axes");
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw_skybox();
    EXPECT_TRUE(near_colour(read_window().at(SIZE / 2, SIZE / 2), {0, 0, 0}));

    // A face that cannot be read: the special set stays as it was, the
    // faces read before it are the new ones, those after it the old.
    unlink("lf.ppm");
    write_plain_ppm("ft.ppm", {255, 255, 255});
    EXPECT_NE(run_command("special +skybox").find("lf.ppm"), std::string::npos);
    EXPECT_EQ(special_mode, (int)SPECIAL_AXES);
    special_mode = SPECIAL_SKYBOX;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw_skybox();
    EXPECT_TRUE(near_colour(read_window().at(SIZE / 2, SIZE / 2), {255, 255, 255}));
    set_view_rotation(-90, 0, 1, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw_skybox();
    EXPECT_TRUE(near_colour(read_window().at(SIZE / 2, SIZE / 2), LEFT));
}

TEST_F(DecorationsView, BackgroundImageInModelSpaceAndBehindEverything)
{
    ScratchFolder scratch("bgimage");
    // 640 x 480: red on the left half, green on the right, a black block
    // in the top left quarter.
    write_ppm("pic.ppm", 640, 480, [](int col, int row) -> Rgb {
        if (col < 320 && row < 240)
            return {0, 0, 0};
        return col < 320 ? Rgb{255, 0, 0} : Rgb{0, 255, 0};
    });
    EXPECT_EQ(run_command("3doptions bgimage pic 0"), "bgimage_scale set to 54.000000\n");
    ASSERT_NE(bgimage.texture, 0u);
    EXPECT_NEAR(bgimage.lower.x, -640.0 / 54, 1e-12);
    EXPECT_NEAR(bgimage.lower.y, -480.0 / 54, 1e-12);
    EXPECT_NEAR(bgimage.upper.x, 640.0 / 54, 1e-12);
    EXPECT_NEAR(bgimage.upper.y, 480.0 / 54, 1e-12);
    EXPECT_EQ(bgimage_as_background, 0);
    // The special draws it in model space: 11.85 by 8.89 units each side.
    run_command("special bgimage");
    auto pass = [] {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        draw_specials();
        specials_end_pass();
        return read_window();
    };
    Image image = pass();
    EXPECT_TRUE(near_colour(image.at_model(-5, -4), {255, 0, 0}));
    EXPECT_TRUE(near_colour(image.at_model(5, 4), {0, 255, 0}));
    EXPECT_TRUE(near_colour(image.at_model(-5, 4), {0, 0, 0}));
    EXPECT_TRUE(near_colour(image.at_model(5, 9.5), {0, 0, 0}));
    // The Main page's " scale" halves it.
    specials_scale = 0.5;
    image = pass();
    EXPECT_TRUE(near_colour(image.at_model(3, -2), {0, 255, 0}));
    EXPECT_TRUE(near_colour(image.at_model(7, -2), {0, 0, 0}));
    EXPECT_TRUE(near_colour(image.at_model(3, -5), {0, 0, 0}));
    specials_scale = 1.0;

    // With transparency on, the black block lets the clear colour through.
    EXPECT_EQ(run_command("3doptions bgimage alpha on"),
              "bgimage alpha turned on, setting pixels with colour rgbi:0/0/0 to transparent\n");
    run_command("3doptions bgimage pic 0");
    glClearColor(0, 0, 1, 1);
    image = pass();
    EXPECT_TRUE(near_colour(image.at_model(-5, 4), {0, 0, 255}));
    EXPECT_TRUE(near_colour(image.at_model(-5, -4), {255, 0, 0}));
    glClearColor(0, 0, 0, 1);
    EXPECT_EQ(run_command("3doptions bgimage alpha off"), "bgimage alpha turned off\n");
    EXPECT_EQ(run_command("3doptions bgimage alpha oops"), "bgimage alpha turned  *** odious use of command\n");

    // As a background: behind everything, a square far behind its plane
    // still shows over it.
    EXPECT_EQ(run_command("3doptions bgimage pic 27 background"),
              "bgimage_scale set to 27.000000, image used as a background\n");
    EXPECT_EQ(bgimage_as_background, 1);
    run_command("special");
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw_background_image();
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    white_square(-45);
    image = read_window();
    EXPECT_TRUE(near_colour(image.at_model(0.5, 0.5), {255, 255, 255}));
    EXPECT_TRUE(near_colour(image.at_model(-7, -7), {255, 0, 0}));
    EXPECT_TRUE(near_colour(image.at_model(7, 7), {0, 255, 0}));
    // Scales, depth and a file that cannot be read.
    EXPECT_EQ(run_command("3doptions bgimage scale 20"), "default scale set to 20.000000\n");
    EXPECT_EQ(run_command("3doptions bgimage multiplier 2"), "default image scale multiplier set to 2.000000\n");
    EXPECT_EQ(run_command("3doptions bgimage depth"), "image depth is 0.000000\n");
    EXPECT_EQ(run_command("3doptions bgimage depth 2.5"), "image depth is 2.500000\n");
    sv::dirty = 0;
    std::string missing = run_command("3doptions bgimage missing 0");
    EXPECT_EQ(missing.rfind("bgimage_scale set to 40.000000\n", 0), 0u) << missing;
    EXPECT_NE(missing.find("missing.ppm"), std::string::npos) << missing;
    EXPECT_EQ(bgimage.texture, 0u);
    EXPECT_EQ(sv::dirty, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw_background_image();
    EXPECT_TRUE(near_colour(read_window().at_model(-7, -7), {0, 0, 0}));
    // "*" takes the view window's own picture, here a 32-pixel square of
    // it: as wide as 1280 pixels at the scale of 40.
    run_command("3doptions bgimage * 0 32");
    EXPECT_NE(bgimage.texture, 0u);
    EXPECT_NEAR(bgimage.lower.x, -16.0, 1e-12);
    EXPECT_NEAR(bgimage.upper.y, 16.0, 1e-12);
    bgimage = BackgroundImage{};
    bgimage_as_background = 0;
}

TEST_F(DecorationsView, ReadoutLineAtIposInColeOnOneLine)
{
    fixture_ring(12, 4.0);
    run_command("3doptions cole #0f0; 3doptions ipos 20 30");
    const Rgb green = {0, 255, 0};
    auto pass = [] {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        draw_specials();
        draw_monitor_readouts();
        return read_window();
    };
    // fps says "stabilizing" for 58 frames, then its rate.
    run_command("special fps");
    frames_since_input = 0;
    fps_ring = RateRing{};
    Image first = pass();
    const std::vector<int> box = first.box(green);
    EXPECT_GE(box[0], 19);
    EXPECT_LE(box[0], 23);
    EXPECT_GE(box[1], 26);
    EXPECT_LE(box[1], 31);
    EXPECT_GT(box[2] - box[0], 40);
    int same = 1;
    for (int frame = 1; frame < 58; ++frame)
        same += pass().rgb == first.rgb;
    EXPECT_EQ(same, 58);
    EXPECT_NE(pass().rgb, first.rgb);
    // Items follow one another on one line: the view angles alone, then
    // after the fps item and its separator.
    run_command("3doptions ipos 2 30");
    run_command("special euler");
    const std::vector<int> one = pass().box(green);
    EXPECT_LT(one[2], SIZE - 10);
    run_command("special +fps");
    const std::vector<int> two = pass().box(green);
    EXPECT_LE(std::abs(two[0] - one[0]), 2);
    EXPECT_GT(two[2], one[2] + 30);
    EXPECT_LT(two[3] - two[1], 16);
    EXPECT_LE(std::abs(two[1] - one[1]), 3);
}

TEST_F(DecorationsView, DraggingTheClipPlaneHandleMovesAndTurnsThePlane)
{
    window_slots[VIEW_SLOT].height = SIZE;
    window_slots[VIEW_SLOT].viewport_width = window_slots[VIEW_SLOT].viewport_height = SIZE;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    mark_projection_stale();
    static int modifiers = 0;
    int (*saved_modifiers)() = trackball_get_modifiers;
    trackball_get_modifiers = [] { return modifiers; };
    run_command("clipplane reset; clipplane on");
    // The pointer on the point (the window's middle) is on the handle; a
    // corner is not.
    clipplane_passive_motion(SIZE / 2, SIZE / 2);
    EXPECT_EQ(clip_hover, 1);
    clipplane_passive_motion(120, 8);
    EXPECT_EQ(clip_hover, 0);
    clipplane_passive_motion(SIZE / 2 + 3, SIZE / 2 - 3);
    ASSERT_EQ(clip_hover, 1);
    // Shift and the left button: the point follows the pointer in the
    // screen's plane, 32 pixels being 5 units.
    modifiers = GLUT_ACTIVE_SHIFT;
    clipplane_mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, SIZE / 2, SIZE / 2);
    EXPECT_EQ(clip_drag_mode, 2);
    clipplane_motion(SIZE / 2 + 32, SIZE / 2 - 16);
    EXPECT_NEAR(clip_plane.point.x, 5.0, 1e-6);
    EXPECT_NEAR(clip_plane.point.y, 2.5, 1e-6);
    EXPECT_NEAR(clip_plane.point.z, 0.0, 1e-6);
    clipplane_mouse(GLUT_LEFT_BUTTON, GLUT_UP, SIZE / 2 + 32, SIZE / 2 - 16);
    EXPECT_EQ(clip_drag_mode, 0);
    // The left button alone turns the normal about the point: a drag to
    // the right tips it towards +x about the screen's y axis.
    modifiers = 0;
    const int px = SIZE / 2 + 32, py = SIZE / 2 - 16;
    clipplane_mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, px, py);
    EXPECT_EQ(clip_drag_mode, 1);
    clipplane_motion(px + 10, py);
    EXPECT_GT(clip_plane.normal.x, 0.1);
    EXPECT_NEAR(clip_plane.normal.y, 0.0, 1e-6);
    EXPECT_NEAR(length_vector(&clip_plane.normal), 1.0, 1e-6);
    EXPECT_NEAR(clip_plane.point.x, 5.0, 1e-6);
    clipplane_mouse(GLUT_LEFT_BUTTON, GLUT_UP, px + 10, py);
    // Off the handle the trackball has the mouse: the view turns, the
    // plane does not.
    clip_hover = 0;
    const Vector normal = clip_plane.normal;
    clipplane_mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 10, 10);
    clipplane_motion(30, 10);
    clipplane_mouse(GLUT_LEFT_BUTTON, GLUT_UP, 30, 10);
    EXPECT_NE(view_rotation[0], 1.0);
    EXPECT_EQ(clip_plane.normal.x, normal.x);
    trackball_get_modifiers = saved_modifiers;
    run_command("clipplane off; clipplane reset");
    glDisable(GL_CLIP_PLANE0);
    clip_plane_on = 0;
}

TEST_F(DecorationsView, OrbitPutsTheTwoBeadsOnTheirCircles)
{
    // Both beads a quarter turn on (a quarter of the 1000-second period
    // has passed): the first at radius 2, the second at radius 6, both on
    // the y axis; the line drawing joins them.
    EXPECT_EQ(run_command("orbit set 2 1 6 1"), "2.000000 1.000000 6.000000 1.000000\n");
    EXPECT_EQ(run_command("orbit scale 1 1000"), "1.000000 1000.000000\n");
    ASSERT_EQ(bead_count, 2);
    orbit_state.start = elapsed_seconds() - 250;
    run_command("orbit update");
    component_table[0].red = component_table[0].green = component_table[0].blue = 1;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw_component_lines();
    const std::vector<int> box = read_window().box({255, 255, 255});
    const int pixel_y2 = (int)std::floor((2 + HALF) / (2 * HALF) * SIZE),
              pixel_y6 = (int)std::floor((6 + HALF) / (2 * HALF) * SIZE);
    EXPECT_LE(std::abs(box[1] - pixel_y2), 1);
    EXPECT_LE(std::abs(box[3] - pixel_y6), 1);
    EXPECT_LE(box[2] - box[0], 1);
    EXPECT_LE(std::abs(box[0] - SIZE / 2), 1);
    // A half turn later both lie on the negative y axis.
    orbit_state.start -= 500;
    run_command("orbit update");
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw_component_lines();
    const std::vector<int> later = read_window().box({255, 255, 255});
    EXPECT_LE(std::abs(later[3] - (SIZE - 1 - pixel_y2)), 1);
    EXPECT_LE(std::abs(later[1] - (SIZE - 1 - pixel_y6)), 1);
    orbit_state = OrbitState{};
}
