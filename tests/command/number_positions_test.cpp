// Words in number positions: a line whose words drew a complaint while they
// were read does not run, and every handler that takes a number refuses a
// word that is no finite number (or a count outside its range) with one
// complaint naming the word, leaving the link, the settings and the utility
// sphere as they were.  Keywords and component names keep their meaning.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "command/command.h"
#include "command/timers.h"
#include "construct/families.h"
#include "construct/tangles.h"
#include "export/export.h"
#include "extras/extras.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "fixtures/scratch_folder.h"
#include "physics/data_file.h"
#include "physics/measures.h"
#include "tools/fourd.h"

namespace {

// What a refused line must leave alone.
struct State {
    // Beads and colours are copied out of the global tables, so a snapshot does not change when a
    // later command does.
    std::vector<Vector> beads;
    int components;
    std::vector<double> colours;
    double sphere_radius;
    Vector sphere_centre;
    double cyl_rad, scale, charge, hstart;
    int bridge_views;
    // Settings of the commands whose words are on/off or counts.
    std::vector<int> switches;
};

State current_state()
{
    State s;
    s.beads.assign(bead_positions, bead_positions + bead_count);
    s.components = component_count;
    // Three numbers go in for each component, in component order, so the vector can be compared as
    // a whole.
    for (int c = 0; c < component_count; ++c)
        s.colours.insert(s.colours.end(), {component_table[c].red, component_table[c].green, component_table[c].blue});
    s.sphere_radius = utility_sphere.radius;
    s.sphere_centre = utility_sphere.centre;
    s.cyl_rad = sv::cyl_rad;
    s.scale = sv::scale;
    s.charge = sv::charge;
    s.hstart = sv::hstart;
    s.bridge_views = default_bridge_views;
    // The values are compared by position, so their order is free as long as every snapshot is
    // built here. A command whose setting must survive a refused line needs its variable in this
    // list, or a change to it goes unnoticed.
    s.switches = {projection_mode_4d, interrupt_script_number, spool_closed, map_ontop, map_shift_x,
                  map_heatmap, data_averaging, tangle_padding, mrc_size};
    return s;
}

// The comparison is exact, with no tolerance, since a refused line must not touch a coordinate at
// all. NaN is not equal to itself, so a NaN that slipped into a bead counts as a move.
bool same_vector(const Vector &a, const Vector &b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Returns the first difference found as text, or an empty string when the states agree. Callers
// compare the result with "", so a failing test prints what changed.
std::string difference(const State &a, const State &b)
{
    // Sizes are compared first because the loop below indexes both bead vectors with the range of
    // the first one.
    if (a.beads.size() != b.beads.size() || a.components != b.components)
        return "the link's counts changed";
    for (size_t i = 0; i < a.beads.size(); ++i)
        if (!same_vector(a.beads[i], b.beads[i]))
            return "bead " + std::to_string(i) + " moved";
    if (a.colours != b.colours)
        return "a colour changed";
    if (a.sphere_radius != b.sphere_radius || !same_vector(a.sphere_centre, b.sphere_centre))
        return "the utility sphere changed";
    if (a.cyl_rad != b.cyl_rad || a.scale != b.scale || a.charge != b.charge || a.hstart != b.hstart)
        return "a setting changed";
    if (a.bridge_views != b.bridge_views)
        return "the default bridge views changed";
    if (a.switches != b.switches)
        return "a command's setting changed";
    return "";
}

// The Hopf link of two squares, component 1 named blue_one.
class NumberPositions : public ::testing::Test {
  protected:
    // The order matters: parameters are reset first, then the old link is cleared and the squares
    // are built, and only then is there a component 1 to name. Lines such as "colour blue_one nan
    // 0 0" need that name to get past the component word and reach the bad number.
    void SetUp() override
    {
        OutputCapture quiet;
        reset_parameters();
        fixture_empty_link();
        fixture_linked_squares();
        run_command("name 1 blue_one");
        // Known starting values for the settings that the lines try to change. The mrcout
        // complaints quote the size that stays, so the 200 here has to match the 200 in their
        // expected text.
        utility_sphere.radius = 6.0;
        utility_sphere.centre = {0, 0, 0};
        default_bridge_views = 1022;
        mrc_size = 200;
    }
    void TearDown() override { reset_parameters(); }
};

// The complaint is stored without the leading " *** " and the final newline, which the test adds
// before comparing.
struct RefusedLine {
    const char *line;
    const char *complaint;
};

// Each row is a whole command line with the one complaint it must draw. Counts beyond the int
// range are clamped before they are judged: 4294967297 is reported as 2147483647 for heatmap, and
// 1e12 likewise for the mrcout size. A finite word can also be refused for its effect, as with
// 1e308, which would make the coordinates too large. Component numbers run from 0 to 1 because the
// fixture's link has two components. New rows should put a valid word in every position before the
// bad one, so the intended check is the one reached.
const RefusedLine refused_lines[] = {
    // Words that the reader refuses stop the line before its command.
    {"addbead 1 2 1e400", "`1e400' is not a number"},
    {"mbead 0 1e400 5 5", "`1e400' is not a number"},
    {"sphere 1e400", "`1e400' is not a number"},
    {"addbead 1 \\cnosuch 2", "Unknown constant `nosuch'."},
    {"translate \\rrx 0 0", "badly formed random number specification"},
    // Words that are no number in a handler's number position.
    {"addbead foo 1 2", "`foo' is not a number"},
    {"addbead nan nan nan", "`nan' is not a number"},
    {"mbead 0 foo 5 5", "`foo' is not a number"},
    {"mbead 0 nan 5 5", "`nan' is not a number"},
    {"mbead 0 to 1 inf 2", "`inf' is not a number"},
    {"mbead nan 1 1 1", "`nan' is not a number"},
    {"sphere nan", "`nan' is not a number"},
    {"sphere 2 inf 0 0", "`inf' is not a number"},
    {"sphere icos foo", "`foo' is not a number"},
    {"scale nan", "`nan' is not a number"},
    {"scale inf", "`inf' is not a number"},
    {"scale 1e308", "scale factor `1e308' makes coordinates too large"},
    {"scale keep nan", "`nan' is not a number"},
    {"scale 2 2 2 nosuch", "`nosuch' is no component number or name"},
    {"scale 2 2 2 7", "`7' is not a number from 0 to 1"},
    {"colour nosuch red", "`nosuch' is no component number or name"},
    {"colour blue_one nan 0 0", "`nan' is not a number"},
    {"colour 0 1 inf 0 0", "`inf' is not a number"},
    {"torus 2 3 nan", "`nan' is not a number"},
    {"torus 2 foo", "`foo' is not a number"},
    {"torus 2 3 40 5 inf", "`inf' is not a number"},
    {"torus number nan", "`nan' is not a number"},
    {"knot -1", "`-1' is not a number from 1 to 4"},
    {"knot 1e9", "`1e9' is not a number from 1 to 4"},
    {"knot numbr", "unknown option `numbr', choose from: special vary catalog number name cdknot 1 2 3 4"},
    {"knot number foo", "`foo' is not a number"},
    {"knot cdknot nan", "`nan' is not a number"},
    {"abn 0", "`0' is not a number from 1 to 100000"},
    {"abn -5", "`-5' is not a number from 1 to 100000"},
    {"abn 10 nan", "`nan' is not a number"},
    {"abn nviews -3", "`-3' is not a number from 1 to 100000"},
    {"charge = foo", "`foo' is not a number"},
    {"charge *= \\cnosuch", "Unknown constant `nosuch'."},
    // Number positions that the audit of every command word found read the
    // same way.
    {"translate 1 nan 0", "`nan' is not a number"},
    {"translate to 0 0 0 foo", "`foo' is not a number"},
    {"translate bead 0 inf 0 0", "`inf' is not a number"},
    {"shift 1 nan", "`nan' is not a number"},
    {"skew foo", "`foo' is no axis (x, y or z) nor a number"},
    {"skew x nan", "`nan' is not a number"},
    {"stretch x 0 1 nan", "`nan' is not a number"},
    {"align stick nan", "`nan' is not a number"},
    {"project 1 nan 1", "`nan' is not a number"},
    {"project b 0 foo", "`foo' is not a number"},
    {"revbeads nan", "`nan' is no component number or name"},
    {"flex foo", "`foo' is not a number"},
    {"delete bead nan", "`nan' is not a number"},
    {"delete downto foo", "`foo' is not a number"},
    {"cut longer nan", "`nan' is not a number"},
    {"split foo", "`foo' is not a number"},
    {"split cylinder nan", "`nan' is not a number"},
    {"twfix nan", "`nan' is not a number"},
    {"embed circle inf", "`inf' is not a number"},
    {"fitto radius nan", "`nan' is not a number"},
    {"jitter 1 nan", "`nan' is not a number"},
    {"line 0 0 0 nan 0 0", "`nan' is not a number"},
    {"unknot 40 nan", "`nan' is not a number"},
    {"lissajous 3 2 nan", "`nan' is not a number"},
    {"2lissajous 3 2 5 nan", "`nan' is not a number"},
    {"hopf 1 nan", "`nan' is not a number"},
    {"trform radcyl nan", "`nan' is not a number"},
    {"warp x nan", "`nan' is not a number"},
    {"bend nan", "`nan' is not a number"},
    {"cgraph nan", "`nan' is not a number"},
    {"random chain nan", "`nan' is not a number"},
    {"mangle 1 nan", "`nan' is not a number"},
    {"go nan", "`nan' is not a number"},
    {"about x nan", "`nan' is not a number"},
    {"sunny nan", "`nan' is not a number"},
    {"mangle nan 1", "`nan' is not a number"},
    {"mass 0 nan", "`nan' is not a number"},
    {"mass comp 0 foo", "`foo' is not a number"},
    {"3doptions ochmax nan", "`nan' is not a number"},
    {"pairs dhist nan", "`nan' is not a number"},
    {"acn bf nan", "`nan' is not a number"},
    {"aa 0 0 30 0 0 -1 0 nan 0", "`nan' is not a number"},
    {"rocket centre 1 1 nan", "`nan' is not a number"},
    {"hide nbeads nan", "`nan' is not a number"},
    {"objout maxcomps nan", "`nan' is not a number"},
    {"map angle nan", "`nan' is not a number"},
    {"lsystem alpha foo", "`foo' is not a number"},
    {"dla threshold nan", "`nan' is not a number"},
    {"plugin alloc nan", "`nan' is not a number"},
    {"stats octant nan", "`nan' is not a number"},
    {"eqclass settings 1 nan 1", "`nan' is not a number"},
    {"wavefront skip nan", "`nan' is not a number"},
    {"wavefront cmode 1 - nan", "`nan' is not a number"},
    {"sound maxm foo", "`foo' is not a number"},
    {"mrcout -smult nan", "`nan' is not a number"},
    {"spactivate -90 nan", "`nan' is not a number"},
    {"surface colour nan red", "`nan' is not a number"},
    {"tsolver rpath 1 nan", "`nan' is not a number"},
    {"4doptions mrg 1 nan", "`nan' is not a number"},
    {"imgout depth 1 nan", "`nan' is not a number"},
    {"block create a at 0 0 5 size 2 nan 2", "`nan' is not a number"},
    {"povray skip 1 1 nan 1", "`nan' is not a number"},
    {"angle nan", "`nan' is not a number"},
    {"length foo", "`foo' is not a number"},
    {"fly follow nan", "`nan' is not a number"},
    {"fly foo", "`foo' is not a number"},
    {"play volume nan", "`nan' is not a number"},
    {"PCcom enable nan", "`nan' is not a number"},
    {"cmode 1 1 nan", "`nan' is not a number"},
    {"breakup t 1 nan 1", "`nan' is not a number"},
    {"exhibit restart nop 1 nan", "`nan' is not a number"},
    {"frame 1 to nan", "`nan' is not a number"},
    {"4dplane nan 1 1", "`nan' is not a number"},
    {"4dplane 0 3 foo", "`foo' is not a number"},
    {"4dplane 4294967296 1 2", "`4294967296' is not a number from -2147483647 to 2147483647"},
    {"4dto3d nan", "`nan' is no projection (orthographic, perspective, hopf or test) nor a number"},
    {"4dto3d foo", "`foo' is no projection (orthographic, perspective, hopf or test) nor a number"},
    {"leap pos nan 0 0", "`nan' is not a number"},
    {"leap right_spos 0 inf 0", "`inf' is not a number"},
    {"leap right_pinch foo", "`foo' is not a number"},
    {"fly lmethod nan", "`nan' is not a number"},
    {"minterrupt abc nan", "`nan' is not a number"},
    {"selfavoid 1 nan", "`nan' is not a number"},
    {"snaff trace nan", "`nan' is not a number"},
    {"snaff trace 2 inf", "`inf' is not a number"},
    {"pzoo nan", "`nan' is not a number"},
    {"pzoo 3 ncomp foo", "`foo' is not a number"},
    {"voxel nan 5 1", "`nan' is not a number"},
    {"voxel 10 5 foo", "`foo' is not a number"},
    {"ovoxel nan", "`nan' is not a number"},
    {"ovoxel 20 inf check", "`inf' is not a number"},
    {"spool nan", "`nan' is not a number"},
    {"spool 80 10 foo", "`foo' is not a number"},
    {"spool closed nan", "`nan' is not a number"},
    {"map heatmap nan", "`nan' is not a number"},
    {"map heatmap 4294967297", "shocking value of 2147483647 for heatmap"},
    {"map ontop nan", "`nan' is not a number"},
    {"map shift foo 1", "`foo' is not a number"},
    {"data average nan", "`nan' is not a number"},
    {"data trial foo", "`foo' is not a number"},
    {"spline centre nan", "`nan' is not a number"},
    {"tangle padding nan", "`nan' is not a number"},
    // The size of the cube mrcout holds in memory.
    {"mrcout -size nan", "`nan' is not a number"},
    {"mrcout -size 5000", "mrcout size (5000) must be from 1 to 512 voxels a side, the size stays 200"},
    {"mrcout -size 1e12", "mrcout size (2147483647) must be from 1 to 512 voxels a side, the size stays 200"},
    {"mrcout -size 0", "mrcout size (0) must be from 1 to 512 voxels a side, the size stays 200"},
};

TEST_F(NumberPositions, RefusedWordsChangeNothingAndRunNothing)
{
    // Some of the lines write files when they run.
    ScratchFolder folder("refused-lines");
    for (const RefusedLine &c : refused_lines) {
        // The snapshot is taken anew for each line, so a line that does change something is
        // reported once and does not make the later ones fail too.
        const State before = current_state();
        // The whole output is compared, not searched, so a second complaint or a message from a
        // command that ran after all also fails the line.
        EXPECT_EQ(run_command(c.line), std::string(" *** ") + c.complaint + "\n") << c.line;
        EXPECT_EQ(difference(before, current_state()), "") << c.line;
        // Neighbouring rows often draw exactly the same text, and each has to be judged on its
        // own, so the last complaint is dropped between them.
        forget_last_complaint();
    }
}

TEST_F(NumberPositions, KeywordsAndNamesStillReachTheirHandlers)
{
    std::string text;
    // Copies made before any command runs, used further down to show that commands aimed at
    // component 1 leave component 0 alone.
    const Vector bead0 = bead_positions[0];
    const double green0 = component_table[0].green;
    // A component name and a colour name both stand where numbers could. Red must come out as 1.0
    // with green at 0.0.
    text += run_command("colour blue_one red");
    EXPECT_EQ(component_table[1].red, 1.0);
    EXPECT_EQ(component_table[1].green, 0.0);
    EXPECT_EQ(component_table[0].green, green0) << "component 0 was recoloured";
    // "last" picks component 1 here, as the link has two. Blue given as 255 is stored as 1.0, so
    // the table holds fractions and not the typed values.
    text += run_command("colour last 0 0 255");
    EXPECT_EQ(component_table[1].blue, 1.0);
    // The word after the three factors limits the scaling to one component: bead 0 has to equal
    // its copy from the start, while bead 4 shows the scaled coordinates.
    text += run_command("scale 2 2 2 blue_one");
    EXPECT_TRUE(same_vector(bead_positions[0], bead0)) << "component 0 was scaled";
    EXPECT_EQ(bead_positions[4].x, 0.0);
    EXPECT_EQ(bead_positions[4].z, -2.0);
    // "to" stands where the first number of a move could be, and makes the three numbers the
    // bead's new position instead of an offset.
    text += run_command("mbead 0 to 1 2 3");
    EXPECT_TRUE(same_vector(bead_positions[0], {1, 2, 3}));
    // "on" takes the place of the radius and must not be refused as a bad number. The next line
    // then gives a radius followed by a centre.
    text += run_command("sphere on");
    text += run_command("sphere 3 1 2 3");
    EXPECT_EQ(utility_sphere.radius, 3.0);
    EXPECT_TRUE(same_vector(utility_sphere.centre, {1, 2, 3}));
    text += run_command("abn nviews 40");
    EXPECT_EQ(default_bridge_views, 40);
    // On/off words and names where a number may also stand.
    text += run_command("4dto3d hop");
    EXPECT_EQ(projection_mode_4d, FOURD_HOPF);
    text += run_command("4dto3d 1");
    EXPECT_EQ(projection_mode_4d, FOURD_ORTHOGRAPHIC);
    // The setting is switched on and then off, so at least one of the two commands has to change
    // it, whatever its value was before.
    text += run_command("data average on");
    EXPECT_EQ(data_averaging, 1);
    text += run_command("data average off");
    EXPECT_EQ(data_averaging, 0);
    text += run_command("spool closed off");
    EXPECT_EQ(spool_closed, 0);
    // Toggle is tested right after "off", so its result is known: 0 becomes 1.
    text += run_command("spool closed toggle");
    EXPECT_EQ(spool_closed, 1);
    // "yes" counts as on, next to the on, off and toggle words used around it.
    text += run_command("map ontop yes");
    EXPECT_EQ(map_ontop, 1);
    text += run_command("tangle padding off");
    EXPECT_EQ(tangle_padding, 0);
    // The number is far beyond the int range, yet it is not clamped as the heatmap count is: its
    // last digits survive and give 23.
    text += run_command("minterrupt abc 1000000000023");
    EXPECT_EQ(interrupt_script_number, 23);
    // 512 is the largest size accepted, the counterpart of the refused sizes 0 and 5000 in the
    // table.
    text += run_command("mrcout -size 512");
    EXPECT_EQ(mrc_size, 512);
    // These settings are global and outlive the test, so they are given settled values again. The
    // output of these lines is left out of the text checked below.
    run_command("4dto3d persp");
    run_command("spool closed on");
    run_command("map ontop off");
    mrc_size = 200;
    // The text of the commands above was gathered so that a single search for the complaint mark
    // covers them all; a failure prints the whole text.
    EXPECT_EQ(text.find("***"), std::string::npos) << text;
}

// Coordinates and settings read from a file meet the checks typed ones do.
TEST_F(NumberPositions, FilesWithNumbersThatAreNotFiniteChangeNothing)
{
    // The files below are opened by bare name and the complaints quote `case.txt' without a
    // folder, so the test works inside a scratch folder.
    ScratchFolder folder("number-positions");
    // The bad value follows at least one good bead in each case, so a loader that replaced the
    // link while still reading would be caught. The 1e400 is written as an ordinary number but is
    // too large for a double, and it must be refused like a spelled-out nan or inf.
    struct FileCase {
        const char *text;
        const char *complaint;
    } cases[] = {
        {"0 0 0\n1 0 0\n1 nan 0\n", "a coordinate in `case.txt' is not a finite number"},
        {"0 0 0\n1 0 0\n1 1 -inf\n", "a coordinate in `case.txt' is not a finite number"},
        {"0 0 0\n1 1e400 0\n1 1 0\n", "a coordinate in `case.txt' is not a finite number"},
    };
    for (const FileCase &c : cases) {
        FILE *f = fopen("case.txt", "w");
        ASSERT_TRUE(f);
        fputs(c.text, f);
        fclose(f);
        const State before = current_state();
        const std::string text = run_command("load case.txt");
        // Searched for and not compared whole, because loading may print other messages around the
        // complaint.
        EXPECT_NE(text.find(std::string(" *** ") + c.complaint + "\n"), std::string::npos) << c.text << text;
        // The previous link must still be there bead for bead, so a refused file may not leave a
        // partly loaded or empty link behind.
        EXPECT_EQ(difference(before, current_state()), "") << c.text;
        forget_last_complaint();
    }

    FILE *f = fopen("radius.txt", "w");
    ASSERT_TRUE(f);
    // Here the coordinates are good and only the setting in the % line is bad. The complaint
    // concerns that setting alone, and the radius must keep its value.
    fputs("% cyl-rad nan\n0 0 0\n1 0 0\n1 1 0\n", f);
    fclose(f);
    // Remembered just before the load, since the test needs the radius to stay the same and not to
    // have a particular value.
    const double radius = sv::cyl_rad;
    const std::string text = run_command("load radius.txt");
    EXPECT_EQ(sv::cyl_rad, radius);
    EXPECT_NE(text.find("value nan is not a finite number, `cyl-rad' not set"), std::string::npos);
    f = fopen("radius.txt", "w");
    ASSERT_TRUE(f);
    // The same file with a finite radius. It shows that a % line does reach the setting, so the
    // unchanged radius above is due to the refusal and not to the line being ignored.
    fputs("% cyl-rad 0.25\n0 0 0\n1 0 0\n1 1 0\n", f);
    fclose(f);
    run_command("load radius.txt");
    EXPECT_EQ(sv::cyl_rad, 0.25);
}

}  // namespace
