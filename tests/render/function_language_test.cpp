// The function language: compiled programs give the tube radius from the
// bottom of the stack, compile errors leave the wave formula, and bead
// colours reach the rings of their beads.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "command/command.h"
#include "construct/torus.h"
#include "fixtures/capture.h"
#include "model/link.h"
#include "render/draw_links.h"
#include "render/drawing_functions.h"
#include "render/function_language.h"
#include "render/materials.h"
#include "render/tube_frames.h"

namespace {

// The commands under test leave their results in globals: the compiled program, the radius mode,
// the bead colours and the drawing table. The fixture resets these around each test, so that no
// test depends on what ran before it.
class FunctionLanguage : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_graphics = graphics_enabled;
        graphics_enabled = 0;
        reset_drawing_state();
        reset_bead_colours(1);
        reset_surface();
    }
    // The last test overwrites the drawing table by hand, so a known drawing function is selected
    // again here, besides the resets that SetUp also does.
    void TearDown() override
    {
        reset_bead_colours(1);
        reset_surface();
        set_drawing_function("nothing");
        graphics_enabled = saved_graphics;
        fixture_empty_link();
    }
    // Evaluates the tube radius at one angle. Input and output both pass through globals, so
    // whatever the program or the wave formula reads, such as sv::cyl_rad, must be set before the
    // call.
    double radius_at(double hvb)
    {
        sv::HVB = hvb;
        tube_radius_hook();
        return tube_radius;
    }
    int saved_graphics = 1;
};

TEST_F(FunctionLanguage, ExampleProgramGivesTheSineWave)
{
    // Traced for cyl 0.9 at hvb pi/2, the stack goes 0.9 1.571, then 0.9 1 after sin, 0.9 0.3
    // after mul, 0.9 1.3 after add, and ends as 1.17. The eight words give the program size
    // checked below.
    run_command("surface radfunction cyl arc sin 0.3 mul 1 add mul");
    EXPECT_EQ(tube_radius_mode, 1);
    EXPECT_EQ(function_program_size(), 8);
    // The radius changes here without another compile, so `cyl' has to be read when the program
    // runs, not when it is compiled.
    for (double cyl : {0.9, 0.25}) {
        sv::cyl_rad = cyl;
        for (double hvb : {0.0, 0.5, M_PI / 2, 2.0, M_PI, 4.4, 3 * M_PI / 2, 6.1})
            EXPECT_NEAR(radius_at(hvb), cyl * (1 + 0.3 * sin(hvb)), 1e-12) << cyl << " " << hvb;
    }
}

TEST_F(FunctionLanguage, EveryWordComputesItsValue)
{
    sv::cyl_rad = 0.8;
    sv::vcA = 0.4;
    sv::vcphi = 1.25;
    sv::vcn = 3;
    // Binary words take the value below the top as left operand: "7 2 sub" is 7 - 2, and "1 2 exch
    // sub" becomes 2 - 1. In "5 init 4" the 5 is dropped, which makes 4 the bottom value.
    struct Case {
        const char *program;
        double radius;
    } cases[] = {
        {"2 cos", cos(2.0)},
        {"9 sqrt", 3},
        {"-4 sqrt", -4},  // a negative root is left alone
        {"1.5 clamp", 1},
        {"-.5 clamp", 0},
        {"7 2 sub", 5},
        {"7 2 div", 3.5},
        {"7 0 div", 7},  // division by zero leaves the dividend
        {"3 dup mul", 9},
        {"1 2 exch sub", 1},
        {"3 5 min", 3},
        {"3 5 max", 5},
        {"pi", M_PI},
        {"piby4 piby2 add twopi add", M_PI / 4 + M_PI / 2 + 2 * M_PI},
        {"vcA vcphi add vcn add", 0.4 + 1.25 + 3},
        {"cyl +2 mul", 1.6},
        {"1 2", 1},  // the bottom value is the radius
        {"5 init 4", 4},
        {"1 csaw", triangle_cos(1)},
        {"2 ssaw", triangle_sin(2)},
        {"0.3 csquare", square_cos(0.3)},
        {"4 ssquare", square_sin(4)},
    };
    // No program here uses `arc', so the fixed angle 0.3 has no influence on the expected values.
    for (const Case &c : cases) {
        std::string line = std::string("surface radfunction ") + c.program;
        run_command(line.c_str());
        EXPECT_EQ(tube_radius_mode, 1) << c.program;
        EXPECT_NEAR(radius_at(0.3), c.radius, 1e-12) << c.program;
    }
}

TEST_F(FunctionLanguage, CompileErrorsLeaveTheWaveFormula)
{
    // These values make the wave radius 1 + 0.5 cos(2 hvb), about 1.348 at 0.4, well away from the
    // 2 of the valid program loaded before each case.
    sv::cyl_rad = 1;
    sv::vcA = 0.5;
    sv::vcphi = 0;
    sv::vcn = 2;
    // Underflow is judged by what earlier words leave behind: in "1 2 min add", min turns two
    // values into one, so add lacks an operand. Words are case-sensitive, and an unknown one is
    // taken for a number.
    struct Case {
        const char *program;
        const char *complaint;
    } cases[] = {
        {"add", "stack underflow for `add' command"},
        {"1 2 min add", "stack underflow for `add' command"},
        {"1 exch", "stack underflow for `exch' command"},
        {"cos", "stack underflow for `cos' command"},
        {"1 2 3 init add", "stack underflow for `add' command"},
        {"1 bogus", "parameter `bogus' is not a number"},
        {"1 Sin", "parameter `Sin' is not a number"},
        {"1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1", "Stack overflow."},
        // A full stack refuses any word, not only a push.
        {"1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 add", "Stack overflow."},
    };
    for (const Case &c : cases) {
        // A working program comes first, so that mode 0 and size 0 afterwards show that the failed
        // compile removed it.
        run_command("surface radfunction 2");
        ASSERT_EQ(tube_radius_mode, 1);
        std::string line = std::string("surface radfunction ") + c.program;
        std::string out = run_command(line.c_str());
        EXPECT_NE(out.find(c.complaint), std::string::npos) << c.program << ": " << out;
        EXPECT_EQ(tube_radius_mode, 0) << c.program;
        EXPECT_EQ(function_program_size(), 0) << c.program;
        EXPECT_NEAR(radius_at(0.4), 1 + 0.5 * cos(2 * 0.4), 1e-12) << c.program;
        forget_last_complaint();
    }
    // Sixteen values fit.
    run_command("surface radfunction 5 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1");
    EXPECT_EQ(tube_radius_mode, 1);
    // The bottom value differs from the ones above it, so taking the radius from the top would
    // give 1.
    EXPECT_EQ(radius_at(0), 5);
    // Nothing left after init: the wave formula.
    run_command("surface radfunction 1 init");
    EXPECT_EQ(tube_radius_mode, 0);
    std::string out = run_command("surface bogus");
    EXPECT_NE(out.find("unknown option, choose one of: radfunc  colour"), std::string::npos) << out;
}

// A drawing table that records the smooth-tube material and the bead
// being drawn at every vertex.
struct ColouredVertex {
    int bead;
    float r, g, b;
};
// The recorder is a plain function with no context argument, so it collects its vertices here.
std::vector<ColouredVertex> coloured;

// Samples the material when the vertex is issued, so a bead's colour counts only if it was set
// before that bead's vertices.
void record_coloured_vertex(const double *)
{
    const float *d = materials[MATERIAL_SMOOTH].diffuse;
    coloured.push_back({drawn_bead, d[0], d[1], d[2]});
}

TEST_F(FunctionLanguage, BeadColoursReachTheirRings)
{
    loops_link({circle_points(6, 3)});
    sv::scmode = 4;
    // Grey differs from both red and blue in every channel, so a bead drawn in the wrong colour
    // cannot pass.
    component_table[0].red = component_table[0].green = component_table[0].blue = 0.5;
    // The arguments are pairs of bead number and colour. The ring has beads 0 to 5, so -1 and
    // 99999999 name none and must not disturb the valid pairs.
    std::string out = run_command("surface colour 2 #ff0000 4 rgb:0/0/1 -1 red 99999999 red");
    EXPECT_NE(out.find("colour at bead #2 set to (1.00, 0.00, 0.00)"), std::string::npos) << out;
    EXPECT_NE(out.find("colour at bead #4 set to (0.00, 0.00, 1.00)"), std::string::npos) << out;
    EXPECT_EQ(out.find("#-1"), std::string::npos) << out;
    run_command("surface radfunction cyl");
    // Only the second entry, which receives the vertices, does any work; the empty others let the
    // pass run without GL.
    DrawingFunctions table = {[](const double *) {}, record_coloured_vertex, [] {}, [] {}, [] {}, [] {}, [] {},
                              [] {}, [] {}, [] {}};
    auto draw = [&] {
        coloured.clear();
        drawing_functions = table;
        sv::nsegments = 4;
        sv::ncurve = 2;
        knot_drawing_mode = DRAW_SMOOTH;
        draw_knot();
    };
    draw();
    // With no vertices the loop below would check nothing and still pass.
    ASSERT_FALSE(coloured.empty());
    bool saw_red = false, saw_blue = false;
    for (const ColouredVertex &v : coloured) {
        // Beads 0 and 1 keep the component's colour; bead 2 turns red and
        // bead 3 stays red (it has no colour of its own); 4 and 5 blue.
        float want[3] = {0.5f, 0.5f, 0.5f};
        if (v.bead == 2 || v.bead == 3)
            want[0] = 1, want[1] = want[2] = 0, saw_red = true;
        else if (v.bead >= 4)
            want[0] = want[1] = 0, want[2] = 1, saw_blue = true;
        EXPECT_FLOAT_EQ(v.r, want[0]) << v.bead;
        EXPECT_FLOAT_EQ(v.g, want[1]) << v.bead;
        EXPECT_FLOAT_EQ(v.b, want[2]) << v.bead;
    }
    // Vertices of beads 0 and 1 alone would satisfy the loop, so both coloured stretches must have
    // been seen.
    EXPECT_TRUE(saw_red && saw_blue);
    // init takes the colours away again.
    run_command("surface colour init");
    draw();
    // Red alone is enough here: it would be 1 on a bead still red and 0 on one still blue, against
    // 0.5 for the component's grey.
    for (const ColouredVertex &v : coloured)
        EXPECT_FLOAT_EQ(v.r, 0.5f) << v.bead;
}

}  // namespace
