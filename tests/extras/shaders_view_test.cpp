// GLSL shaders in a real GL window (skipped without a display): test
// shaders that paint a uniform show the starting values in pixels, every
// shipped shader compiles, links and holds the starting value of every
// uniform of its row (read back with glGetUniform), a broken shader is
// reported with the driver's log and left unused, and the use bits decide
// which pass draws through the program.
#define GL_GLEXT_PROTOTYPES
#include <gtest/gtest.h>

#include <optional>

#include <GL/freeglut.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "extras/extras.h"
#include "fixtures/capture.h"
#include "fixtures/gl_window.h"
#include "fixtures/links.h"
#include "fixtures/scratch_folder.h"
#include "model/link.h"
#include "render/draw_knot.h"
#include "render/drawing_functions.h"
#include "render/gl_state.h"
#include "render/materials.h"
#include "render/view_display.h"
#include "render/windows.h"

namespace {

// The window's side in pixels. With the projection of SetUp, 10 units wide, one unit is 6.4 pixels
// and x lands at (x + 5) * 6.4; the pixel positions in the tests are worked out this way.
constexpr int SIZE = 64;

// ftransform applies the fixed-function matrices, so a painted shape covers the same pixels with
// and without a program.
const char PASS_VERTEX[] = "#version 120\nvoid main() { gl_Position = ftransform(); }\n";

// A fragment shader of the declarations and the colour expression; the
// uniforms it only declares are made active by a test no value passes.
void write_shader(const std::string &name, const std::string &declarations, const std::string &colour,
                  const std::string &keep_active = "false")
{
    std::filesystem::create_directories("shaders");
    std::ofstream("shaders/" + name + ".vert") << PASS_VERTEX;
    // A GLSL compiler may drop a uniform that cannot affect the result, and its location is then
    // -1. The `keep_active` test reads the uniforms, and the compiler cannot know that their sum
    // never falls below -1e30.
    std::ofstream("shaders/" + name + ".frag")
        << "#version 120\n"
        << declarations << "\nvoid main() {\n  gl_FragColor = vec4(" << colour << ", 1.0);\n  if (" << keep_active
        << ") gl_FragColor = vec4(0.5);\n}\n";
}

// Keeps one window for the suite and gives each test the same matrices, depth test and use bits.
// Tests that draw through the view add their own link, scenery and drawing function and must undo
// them, because TearDown only resets the shader state.
class ShadersView : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        window = open_test_gl_window("shaders", SIZE, SIZE, GLUT_RGBA | GLUT_DEPTH | GLUT_DOUBLE);
    }
    void SetUp() override
    {
        if (!window)
            GTEST_SKIP() << "needs a display (DISPLAY is not set)";
        // Held in an optional because it can only be made once the window is known to exist, and
        // must end in TearDown after the last GL call.
        drawing.emplace(window);
        glsl_use_bits = 1;
        glViewport(0, 0, SIZE, SIZE);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // A plain orthographic view from -5 to 5: no perspective, so pixel positions follow from x
        // and y alone.
        glOrtho(-5, 5, -5, 5, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Set for each test, because loading a shader can change face culling, as the Lattice row
        // does.
        glDisable(GL_CULL_FACE);
        glEnable(GL_DEPTH_TEST);
        forget_last_complaint();
    }
    void TearDown() override
    {
        if (!window)
            return;
        // Needs the context, so it comes before the drawing scope ends.
        glsl_reset();
        // The reset leaves the use bits as they are, so they are put back separately for the next
        // test.
        glsl_use_bits = 1;
        drawing.reset();
    }
    // The colour of one pixel after the program painted the whole window.
    std::array<int, 3> painted(int x = SIZE / 2, int y = SIZE / 2)
    {
        // Black background: a quad that fails to draw reads as 0, 0, 0 and cannot pass for a
        // painted colour.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // When no program is loaded this is 0, which selects fixed-function drawing. The broken
        // shader test relies on that to see the plain current colour.
        glUseProgram(glsl_program);
        glBegin(GL_QUADS);
        // The corners are the limits of the projection, so the quad fills the window and the pixel
        // asked for is always covered.
        glVertex3d(-5, -5, 0);
        glVertex3d(5, -5, 0);
        glVertex3d(5, 5, 0);
        glVertex3d(-5, 5, 0);
        glEnd();
        // Drops the program before returning, so the check for a current program in the tests sees
        // only what the commands left behind.
        glUseProgram(0);
        return pixel(x, y);
    }
    // Reads from the lower left corner, with y counting upwards as in the projection.
    static std::array<int, 3> pixel(int x, int y)
    {
        unsigned char rgb[3] = {0, 0, 0};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
        return {rgb[0], rgb[1], rgb[2]};
    }
    static int window;
    std::optional<GlDrawingScope> drawing;
};
int ShadersView::window = 0;

// Each channel within 1 of value * 255.
void expect_colour(const std::array<int, 3> &got, double r, double g, double b, const std::string &what)
{
    // A channel is stored in 8 bits, and values such as 0.7 * 255 = 178.5 may round either way.
    // The tolerance of just over 1 allows for that.
    const double want[3] = {r * 255, g * 255, b * 255};
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(got[(size_t)k], want[k], 1.01) << what << ", channel " << k;
}

TEST_F(ShadersView, UniformsPaintTheirStartingValues)
{
    // Shaders in the current folder are taken before the shipped ones, so the files written here
    // stand in under the shipped names and get the same starting values.
    ScratchFolder folder{"shaders"};
    // Warm on the left half, cool on the right.
    write_shader("Gooch",
                 "uniform vec3 WarmColor, CoolColor, SurfaceColor, LightPosition;\n"
                 "uniform float DiffuseWarm, DiffuseCool;",
                 "gl_FragCoord.x < 32.0 ? WarmColor : CoolColor",
                 "SurfaceColor.x + LightPosition.x + DiffuseWarm + DiffuseCool < -1e30");
    // Only BrickColor is painted. The other uniforms are kept active so that loading finds each
    // name it sets.
    write_shader("Brick", "uniform vec3 BrickColor, MortarColor, LightPosition;\nuniform vec2 BrickSize, BrickPct;",
                 "BrickColor", "MortarColor.x + LightPosition.x + BrickSize.x + BrickPct.x < -1e30");
    // Scale halved, so that 1.5 stays below 1.
    write_shader("Inferno",
                 "uniform float Scale, Extent, Offset;\nuniform vec3 FireColor1, FireColor2;\n"
                 "uniform sampler3D sampler3d;",
                 "vec3(Scale * 0.5, Extent, 0.0)",
                 "FireColor1.x + FireColor2.x + Offset + texture3D(sampler3d, vec3(0.0)).x < -1e30");
    struct Case {
        const char *line;
        int x;
        double r, g, b;
    };
    // The rows run in order and some build on the one before: `glsl brcl` changes the program
    // loaded by the brick row. For Gooch, x = 8 reads the warm half and x = 56 the cool half. For
    // Inferno, red is half of Scale: 0.6 gives 0.3 and 1.5 gives 0.75, while green is Extent,
    // which the second number sets.
    const Case cases[] = {
        {"glsl shader gooch 2", 8, 0.5, 0.7, 0.2},     {"glsl shader gooch 2", 56, 0.0, 0.0, 0.5},
        {"glsl shader Gooch 7", 8, 0.6, 0.6, 0.0},     {"glsl shader Gooch 7", 56, 0.0, 0.0, 0.6},
        {"glsl shader gooch 3", 8, 1.0, 0.0, 0.0},     {"glsl shader gooch", 56, 0.0, 0.0, 0.6},
        {"glsl shader brick", 32, 1.0, 0.3, 0.3},      {"glsl brcl 0 1 0.5", 32, 0.0, 1.0, 0.5},
        {"glsl shader inferno", 32, 0.3, 0.7, 0.0},    {"glsl shader inferno 1.5", 32, 0.75, 0.7, 0.0},
        {"glsl shader inferno 1.5 0.4", 32, 0.75, 0.4, 0.0},
    };
    for (const Case &c : cases) {
        const std::string text = run_command(c.line);
        EXPECT_EQ(text, "") << c.line;
        // Must hold before painting, since program 0 would draw the fixed-function colour and give
        // a misleading failure.
        ASSERT_NE(glsl_program, 0u) << c.line << ": " << text;
        expect_colour(painted(c.x, 32), c.r, c.g, c.b, c.line);
        // Starts at -1, which is no program name, so a query that writes nothing fails the check
        // as well.
        GLint current = -1;
        glGetIntegerv(GL_CURRENT_PROGRAM, &current);
        EXPECT_EQ(current, 0) << c.line << " left the program current";
    }
    // Gooch turns the silhouette pass on; a load of another shader, off.
    run_command("glsl shader gooch 1");
    EXPECT_EQ(silhouette_on, 1);
    run_command("glsl shader brick");
    EXPECT_EQ(silhouette_on, 0);
    run_command("glsl shader none");
    EXPECT_EQ(glsl_program, 0u);
}

// The uniforms of each shipped shader's row and the values loading gives
// them.
struct UniformValue {
    const char *name;
    // Its length is the number of components compared: one for a float, two to four for a vector.
    std::vector<double> values;
    // Set for samplers that are read back as integers, where the value is a texture unit and only
    // the first entry is compared.
    bool integer = false;
};
struct ShaderRow {
    const char *line;
    // Whether loading must leave a 3-D texture behind. Rows without noise follow rows with it, so
    // the table also checks that the texture is given up again.
    bool noise;
    std::vector<UniformValue> uniforms;
};

// Built once on the first call. Callers get a reference that stays valid for the rest of the run.
const std::vector<ShaderRow> &shipped_rows()
{
    // Words on a command line replace starting values, and the row lists the result. In the fire
    // row, #331100 gives 0x33 / 255 = 0.2 for red and 0x11 / 255 for green. The Lattice row must
    // stay last, because the test looks at the culling state it leaves.
    static const std::vector<ShaderRow> rows = {
        {"glsl shader gooch 1",
         false,
         {{"WarmColor", {1.0, 0.7, 0.1}},
          {"CoolColor", {0.3, 0.1, 0.5}},
          {"SurfaceColor", {0.75, 0.75, 0.75}},
          {"LightPosition", {0, 10, 0}},
          {"DiffuseWarm", {0.4}},
          {"DiffuseCool", {0.4}}}},
        {"glsl shader orb", false, {{"OrbColour", {1.0, 0.3, 0}}}},
        {"glsl shader fire col1 red col2 #331100",
         true,
         {{"LightPosition", {0, 0, 4}},
          {"NoiseScale", {1.2}},
          {"Scale", {0.4}},
          {"Color1", {1, 0, 0}},
          {"Color2", {0.2, 0x11 / 255.0, 0}},
          {"Offset", {0, 0, 0}},
          {"Noise", {0}}}},
        {"glsl shader inferno",
         true,
         {{"Scale", {0.6}},
          {"Extent", {0.7}},
          {"FireColor1", {0.8, 0.7, 0}},
          {"FireColor2", {0.6, 0.1, 0}},
          {"sampler3d", {0}, true},
          {"Offset", {0}}}},
        {"glsl shader polkadot",
         false,
         {{"LightPosition", {2, 1, 4}},
          {"SpecularContribution", {0.36}},
          {"Spacing", {0.6, 0.6, 0.5}},
          {"DotSize", {0.26}},
          {"ModelColor", {0.75, 0.2, 0.1}},
          {"PolkaDotColor", {1, 1, 1}}}},
        {"glsl shader eroded",
         true,
         {{"LightPosition", {0, 0, 4}}, {"Scale", {0.6}}, {"Offset", {0, 0, 0}}, {"sampler3d", {0}, true}}},
        {"glsl shader cloud1 skyc blue",
         true,
         {{"LightPos", {0, 0, 4}},
          {"Scale", {0.6}},
          {"SkyColor", {0, 0, 1}},
          {"CloudColor", {0.8, 0.8, 0.8}},
          {"Noise", {0}, true}}},
        {"glsl shader brick",
         false,
         {{"BrickColor", {1.0, 0.3, 0.3}},
          {"MortarColor", {0.85, 1.0, 0.84}},
          {"BrickSize", {0.6, 0.3}},
          {"BrickPct", {0.9, 0.85}},
          {"LightPosition", {5, 5, 10}}}},
        {"glsl shader wood1",
         false,
         {{"GrainSizeRecip", {1.0}},
          {"Scale", {1.0}},
          {"LightPosition", {0, 0, 4}},
          {"DarkColor", {0.6, 0.3, 0.1}},
          {"spread", {0.15, 0.075, 0}}}},
        {"glsl shader wood2",
         true,
         {{"LightPos", {0, 0, 4}},
          {"Scale", {2.0}},
          {"LightWoodColor", {0.6, 0.3, 0.1}},
          {"DarkWoodColor", {0.4, 0.2, 0.07}},
          {"RingFreq", {4.0}},
          {"NoiseScale", {0.5, 0.1, 0.1}},
          {"Noisiness", {3.0}},
          {"Noise", {0}, true},
          {"GrainThreshold", {0.5}},
          {"LightGrains", {1.0}},
          {"GrainScale", {27.0}}}},
        {"glsl shader toon",
         false,
         {{"Edge", {0.5}}, {"Phong", {0.98}}, {"DiffuseColor", {0, 0.25, 1.0}}, {"PhongColor", {0.75, 0.75, 1.0}}}},
        {"glsl shader lattice",
         false,
         {{"LightPosition", {4, 4, 4}},
          {"LightColor", {0.9, 0.8, 0.7}},
          {"EyePosition", {0, 0, 4}},
          {"Specular", {0.2, 0.2, 0.2}},
          {"Ambient", {0.2, 0.2, 0.2}},
          {"Kd", {0.8}},
          {"SurfaceColor", {0.9, 0.7, 0.25}},
          {"Scale", {10, 10}},
          {"Threshold", {0.13, 0.13}}}},
    };
    return rows;
}

TEST_F(ShadersView, EveryShippedShaderLinksWithItsStartingUniforms)
{
    // An empty current folder: the shaders come from the program's home.
    ScratchFolder folder{"shaders-home"};
    fixture_empty_link();
    fixture_ring(20, 2.0);
    // Catches a row lost from the table, which would otherwise just go unchecked.
    ASSERT_EQ(shipped_rows().size(), 12u);
    for (const ShaderRow &row : shipped_rows()) {
        const std::string text = run_command(row.line);
        // Complaints start with three stars. Other output is allowed here, since the text of a
        // successful load is not fixed by this test.
        EXPECT_EQ(text.find("***"), std::string::npos) << row.line << ": " << text;
        EXPECT_EQ(text.find("no such uniform"), std::string::npos) << row.line << ": " << text;
        ASSERT_NE(glsl_program, 0u) << row.line << ": " << text;
        EXPECT_EQ(glsl_texture_3d != 0, row.noise) << row.line;
        for (const UniformValue &u : row.uniforms) {
            // A location of -1 means that the linked program does not use the name. The assertion
            // stops there, because a query with -1 is a GL error.
            const GLint at = glGetUniformLocation(glsl_program, u.name);
            ASSERT_GE(at, 0) << row.line << ": " << u.name << " is not an active uniform";
            if (u.integer) {
                GLint value = -1;
                glGetUniformiv(glsl_program, at, &value);
                EXPECT_EQ(value, (int)u.values[0]) << row.line << ": " << u.name;
                continue;
            }
            // Starts from a value that no row expects, so a component the query leaves unwritten
            // shows up as a mismatch.
            GLfloat values[4] = {-9, -9, -9, -9};
            glGetUniformfv(glsl_program, at, values);
            for (size_t k = 0; k < u.values.size(); ++k)
                EXPECT_NEAR(values[k], u.values[k], 1e-6) << row.line << ": " << u.name << "[" << k << "]";
        }
        // Drawn once through the view's knot pass: no GL error.
        while (glGetError() != GL_NO_ERROR) {
        }
        // draw_knot is called directly here and not through the view, so the test itself makes the
        // program current and drops it again.
        glUseProgram(glsl_program);
        draw_knot();
        glUseProgram(0);
        // The error queue was emptied just before, so an error seen here comes from this row's
        // drawing.
        EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR) << row.line;
    }
    // The Lattice row ran its script: the inside faces are drawn.
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    // The animated rows' bounds.
    run_command("glsl shader inferno");
    EXPECT_TRUE(shader_state.animated);
    EXPECT_EQ(shader_state.minimum[0], -10000.0f);
    EXPECT_EQ(shader_state.maximum[0], 0.0f);
    EXPECT_EQ(shader_state.velocity[0], -0.01f);
    EXPECT_EQ(shader_state.per_bead_mode, 1);
    // Inferno's Offset is one float: a frame's step reaches it all the same.
    glUseProgram(glsl_program);
    orb_animate_offset();
    // Two steps of -0.01 from 0 make the -0.02 expected below.
    orb_animate_offset();
    glUseProgram(0);
    // Filled with 9 so that a value never written is noticed. A float uniform fills only the first
    // entry.
    GLfloat offset[3] = {9, 9, 9};
    glGetUniformfv(glsl_program, glGetUniformLocation(glsl_program, "Offset"), offset);
    EXPECT_FLOAT_EQ(offset[0], -0.02f);
    // Setting a float uniform with a three-component call would raise GL_INVALID_OPERATION, so
    // this shows that the step used a call of the right size.
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    // Here Offset has three components and the motion is along y: one step gives 0.001, while x
    // has no speed and stays exactly 0.
    run_command("glsl shader eroded");
    EXPECT_EQ(shader_state.minimum[1], -0.45f);
    EXPECT_EQ(shader_state.maximum[1], 0.25f);
    EXPECT_EQ(shader_state.velocity[1], 0.001f);
    glUseProgram(glsl_program);
    orb_animate_offset();
    glUseProgram(0);
    glGetUniformfv(glsl_program, glGetUniformLocation(glsl_program, "Offset"), offset);
    EXPECT_FLOAT_EQ(offset[1], 0.001f);
    EXPECT_EQ(offset[0], 0.0f);
    fixture_empty_link();
}

TEST_F(ShadersView, ABrokenShaderIsReportedAndLeftUnused)
{
    ScratchFolder folder{"shaders-broken"};
    write_shader("Paint", "", "vec3(1.0, 0.0, 1.0)");
    std::filesystem::create_directories("shaders");
    std::ofstream("shaders/Broken.vert") << PASS_VERTEX;
    // The statement lacks its semicolon, so this file fails in the compiler.
    std::ofstream("shaders/Broken.frag") << "#version 120\nvoid main() { gl_FragColor = vec4(1.0) }\n";
    std::ofstream("shaders/Nomain.vert") << PASS_VERTEX;
    // Compiles, since a function without main is valid by itself, and fails only at linking. This
    // separates the two reports.
    std::ofstream("shaders/Nomain.frag") << "#version 120\nvoid helper() { gl_FragColor = vec4(1.0); }\n";
    // Has no fragment file, so the load must stop before compiling, with the same message as for a
    // name with no file at all.
    std::ofstream("shaders/Onlyvert.vert") << PASS_VERTEX;
    struct Case {
        const char *line;
        const char *complaint;
    };
    const Case cases[] = {
        {"glsl shader broken", " *** `shaders/Broken.frag' does not compile:\n"},
        {"glsl shader nomain", " *** `shaders/Nomain.vert' and `shaders/Nomain.frag' do not link:\n"},
        {"glsl shader onlyvert", " *** one or more shaders not found\n"},
        {"glsl shader nothere", " *** one or more shaders not found\n"},
    };
    for (const Case &c : cases) {
        // Each case starts with a working program. Program 0 after the failure then proves that
        // the old program was let go, not merely that none was ever loaded.
        ASSERT_EQ(run_command("glsl shader paint"), "");
        ASSERT_NE(glsl_program, 0u);
        forget_last_complaint();
        const std::string text = run_command(c.line);
        // Only the beginning is compared, because the log behind it is the driver's own wording.
        // substr accepts a text shorter than the complaint.
        ASSERT_EQ(text.substr(0, strlen(c.complaint)), c.complaint) << text;
        // The driver's log follows a compile or link failure.
        if (text.find("compile") != std::string::npos || text.find("link") != std::string::npos) {
            // More than a few characters must follow the complaint, enough to tell a log from a
            // bare line end.
            EXPECT_GT(text.size(), strlen(c.complaint) + 5) << text;
        }
        EXPECT_EQ(glsl_program, 0u) << c.line;
        // The program must also be out of use in GL itself: a current program stays in effect even
        // after it has been marked for deletion.
        GLint current = -1;
        glGetIntegerv(GL_CURRENT_PROGRAM, &current);
        EXPECT_EQ(current, 0) << c.line;
        // Drawing is fixed-function again: the current colour, white.
        ASSERT_EQ(painted(), (std::array<int, 3>{255, 255, 255})) << c.line;
    }
}

TEST_F(ShadersView, UseBitsChooseTheKnotOrTheScenery)
{
    ScratchFolder folder{"shaders-use"};
    write_shader("Paint", "", "vec3(1.0, 0.0, 1.0)");
    std::ofstream("cube.eobj")
        << "# cube\n8\n-1 -1 -1\n1 -1 -1\n1 1 -1\n-1 1 -1\n-1 -1 1\n1 -1 1\n1 1 1\n-1 1 1\n"
           "f 4 5 6 7\nf 0 3 2 1\nf 1 2 6 5\nf 0 4 7 3\nf 3 7 6 2\nf 0 1 5 4\n";
    init_materials();
    set_drawing_function("normal");
    fixture_empty_link();
    // A ring of radius 1.5 about x = -2.5 crosses y = 0 at x = -1, clear of the cube, which spans
    // 1.5 to 3.5.
    fixture_ring(48, 1.5, {-2.5, 0, 0});
    sv::cyl_rad = 0.5;
    scenery_reset();
    run_command("scenery object cube 2.5 0 0; scenery on");
    ASSERT_NE(scenery_head, nullptr);
    // The painted colour ignores light and material, so a pixel drawn through the program is
    // exactly magenta.
    ASSERT_EQ(run_command("glsl shader paint"), "");
    // The scene must be drawn with the matrices of this test, or the pixel positions below would
    // not hold. It is a global and is put back at the end.
    view_transform_off = 1;
    struct Case {
        // The use bits persist, so each row sets them itself and does not depend on the row
        // before.
        const char *use;
        bool knot_painted, cube_painted;
    };
    const Case cases[] = {
        {"glsl use knots", true, false},
        {"glsl use scenery", false, true},
        {"glsl use all", true, true},
    };
    const std::array<int, 3> magenta = {255, 0, 255};
    for (const Case &c : cases) {
        // Only the use bits change between rows. The program stays loaded, so a difference in
        // colour can come only from the choice of pass.
        run_command(c.use);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        draw_view_scene();
        // The ring's tube crosses x = -1; the cube covers x = 2.5.
        const std::array<int, 3> knot = pixel(25, 32), cube = pixel(48, 32);
        // Checked before the colours: an object that was not drawn is not magenta either and would
        // satisfy the rows that expect no paint.
        EXPECT_NE(knot, (std::array<int, 3>{0, 0, 0})) << c.use << ": the knot is not drawn there";
        EXPECT_NE(cube, (std::array<int, 3>{0, 0, 0})) << c.use << ": the cube is not drawn there";
        EXPECT_EQ(knot == magenta, c.knot_painted) << c.use;
        EXPECT_EQ(cube == magenta, c.cube_painted) << c.use;
        GLint current = -1;
        // Drawing a frame must leave no program current, whichever pass used it, or later
        // fixed-function drawing would go through the shader.
        glGetIntegerv(GL_CURRENT_PROGRAM, &current);
        EXPECT_EQ(current, 0) << c.use;
    }
    view_transform_off = 0;
    // The scenery, the drawing function and the link are globals that TearDown leaves alone, so
    // the test clears them itself while the context is still there.
    scenery_reset();
    set_drawing_function("nothing");
    fixture_empty_link();
}

// The Orb shader takes each bead's orb colour while the tube is drawn:
// beads 0-23 of the ring (its upper half) red orbs, the rest blue.
TEST_F(ShadersView, TheOrbShaderPaintsEachBeadsOrb)
{
    ScratchFolder folder{"shaders-orb"};
    // Paints the uniform without light, so a pixel holds the exact orb colour of the bead whose
    // piece of tube covers it.
    write_shader("Orb", "uniform vec3 OrbColour;", "OrbColour");
    init_materials();
    set_drawing_function("normal");
    fixture_empty_link();
    fixture_ring(48, 3.0);
    sv::cyl_rad = 0.5;
    ASSERT_EQ(run_command("glsl shader orb").find("***"), std::string::npos);
    // The mode that makes the drawing set OrbColour bead by bead; Inferno loads with mode 1.
    EXPECT_EQ(shader_state.per_bead_mode, 3);
    // Both colours of each orb are set alike, so the result does not depend on which of the two
    // the shader is given.
    run_command("orb 0 23 hcolour red; orb 0 23 lcolour red; orb 24 47 hcolour blue; orb 24 47 lcolour blue");
    view_transform_off = 1;
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    draw_view_scene();
    view_transform_off = 0;
    // The ring passes (0, 3) at the top (bead 12) and (0, -3) at the
    // bottom (bead 36).
    const std::array<int, 3> top = pixel(32, 51), bottom = pixel(32, 12);
    EXPECT_EQ(top, (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(bottom, (std::array<int, 3>{0, 0, 255}));
    set_drawing_function("nothing");
    fixture_empty_link();
}

}  // namespace
