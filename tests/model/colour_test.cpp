// Colour specifications, the colour-name database, and the `colour` and
// `mcyl` commands.
#include "model/link_files_fixture.h"

#include "command/resources.h"
#include "model/colour.h"
#include "model/link.h"
#include "render/colour_command.h"

namespace {

// The channels start at -1, which no valid colour produces, so a test can tell an untouched output
// from a stored 0.
struct Parsed {
    int ok = 0;
    int R = -1, G = -1, B = -1, A = -1;
    double r = -1, g = -1, b = -1, a = -1;
    int packed = 0;
    std::string printed;
};

// Runs one specification through the parser and keeps the outputs together with the text printed
// meanwhile, so tests can check both.
Parsed parse(const char *spec)
{
    Parsed p;
    OutputCapture out;
    forget_last_complaint();
    p.ok = parse_colour_spec(spec, &p.R, &p.G, &p.B, &p.A, &p.r, &p.g, &p.b, &p.a, &p.packed);
    p.printed = out.take();
    return p;
}

// Saves three global colour settings and puts them back, so one test's hues don't leak into the
// next. Saturation and value are set to 1, which leaves the hue alone to decide an automatic
// colour.
class Colours : public LinkFilesTest {
  protected:
    void SetUp() override
    {
        LinkFilesTest::SetUp();
        // Saving comes after the base set-up and restoring before the base tear-down, so the two
        // nest.
        hstart_ = sv::hstart, saturation_ = sv::saturation, value_ = sv::value;
        sv::saturation = sv::value = 1;
    }
    void TearDown() override
    {
        sv::hstart = hstart_, sv::saturation = saturation_, sv::value = value_;
        LinkFilesTest::TearDown();
    }

  private:
    double hstart_ = 0, saturation_ = 0, value_ = 0;
};

} // namespace

TEST(ColourSpecs, TheGrammarOfSpecifications)
{
    struct Case {
        const char *spec;
        int R, G, B, A;
    };
    // Short forms double each digit, so 8 becomes 0x88 = 136, and in the four- and eight-digit
    // forms alpha comes first. Fractions are scaled by 255 and rounded: 0.5 gives 127.5, then 128.
    // Plain and 0x numbers hold red in the lowest byte, so 16711680 (0xFF0000) is blue while
    // #ff0000 is red.
    const Case cases[] = {
        {"#ff0000", 255, 0, 0, 255},  {"#f00", 255, 0, 0, 255},      {"0x0000ff", 255, 0, 0, 255},
        {"rgbi:255/0/0", 255, 0, 0, 255}, {"#80ff0000", 255, 0, 0, 128}, {"#8f00", 255, 0, 0, 136},
        {"rgb:1/0.5/0", 255, 128, 0, 255}, {"rgba:0/0/1/0.5", 0, 0, 255, 128}, {"hsv:120/1/1", 0, 255, 0, 255},
        {"16711680", 0, 0, 255, 255},  {"red", 255, 0, 0, 255},       {"Navy Blue", 0, 0, 128, 255},
        {"lightblue", 173, 216, 230, 255},
    };
    for (const Case &c : cases) {
        Parsed p = parse(c.spec);
        EXPECT_EQ(p.ok, 1) << c.spec << p.printed;
        EXPECT_EQ(p.R, c.R) << c.spec;
        EXPECT_EQ(p.G, c.G) << c.spec;
        EXPECT_EQ(p.B, c.B) << c.spec;
        EXPECT_EQ(p.A, c.A) << c.spec;
        // Red sits in the lowest byte and alpha in the highest. The sum is unsigned because an
        // alpha of 255 exceeds a signed int: opaque red is 0xFF0000FF, which is negative once
        // cast.
        EXPECT_EQ(p.packed, (int)((unsigned)c.R + 256u * c.G + 65536u * c.B + 16777216u * c.A)) << c.spec;
    }
    // Going through the rounded channel would give 128/255, about 0.502, instead of 0.5.
    Parsed half = parse("rgb:1/0.5/0");
    EXPECT_DOUBLE_EQ(half.g, 0.5) << "the parsed reals are kept";
    EXPECT_DOUBLE_EQ(parse("rgba:0/0/1/0.5").a, 0.5);
    EXPECT_DOUBLE_EQ(parse("#80ff0000").a, 128 / 255.0);
    // The 0x form is accepted but prints advice, so the text is searched for rather than compared
    // whole.
    EXPECT_NE(parse("0x0000ff").printed.find("Use one of `red', `rgbi:255/0/0', `#ff0000', or `rgb:1.00/0.00/0.00' "
                                             "instead.\n"),
              std::string::npos);
}

TEST(ColourSpecs, WhatIsRefused)
{
    struct Case {
        const char *spec, *complaint;
    };
    // A wrong number of parts isn't always reported as such: rgb:1/0 has two and ends up as a
    // failed name lookup. Five hex digits match none of the accepted lengths of 3, 4, 6 and 8.
    const Case cases[] = {
        {"rgb:1/0/x", " *** invalid triplet colour specification!\n"},
        {"rgba:1/0/1/", " *** invalid quad colour specification!\n"},
        {"rgb:1/0", " *** can't find colour `rgb:1/0' in database\n"},
        {"#12345", " *** invalid colour specification\n"},
        {"abc:1/2/3", " *** invalid colour spec `abc:1/2/3', use one of: rgb:  hsv:  rgbi:  rgba:\n"},
        {"no such colour", " *** can't find colour `no such colour' in database\n"},
    };
    for (const Case &c : cases) {
        Parsed p = parse(c.spec);
        EXPECT_EQ(p.ok, 0) << c.spec;
        EXPECT_EQ(p.printed, c.complaint) << c.spec;
        EXPECT_EQ(p.R, -1) << "outputs are left as they were";
    }
    int R = 0, G = 0, B = 0;
    // The lookup takes a writable buffer, since it may replace the name in it, as it does for
    // "random".
    char name[WORD_SLOT] = "nosuch";
    OutputCapture quiet;
    EXPECT_EQ(lookup_named_colour(name, &R, &G, &B), 0);
    // The parser leaves its outputs alone on failure, but the lookup beneath it does not, so a
    // direct caller must check the return value before using the channels.
    EXPECT_EQ(R, 102) << "a failed name lookup stores 102";
}

TEST(ColourSpecs, AutoStandsOutAgainstTheBackground)
{
    int32_t saved = sv::background;
    // Dark grey, white and green read the same with red and blue swapped, so the checks don't
    // depend on the byte order of the background.
    sv::background = 0x444444;
    EXPECT_EQ(parse("auto").R, 255);
    sv::background = 0xffffff;
    EXPECT_EQ(parse("auto").G, 0);
    sv::background = 0x00ff00;
    Parsed p = parse("auto");
    EXPECT_EQ(p.R, 255);
    EXPECT_EQ(p.G, 0);
    sv::background = saved;
}

TEST(ColourSpecs, RandomDigitsAndNames)
{
    Parsed p = parse("#rrr");
    EXPECT_EQ(p.ok, 1);
    // A random digit d is doubled like a written one, giving 17 * d, so each channel is a multiple
    // of 17.
    EXPECT_EQ(p.R % 17, 0);
    EXPECT_EQ(p.B % 17, 0);
    // The buffer needs the full word size because the drawn name, which may be longer than
    // "random", is written back into it.
    char name[WORD_SLOT] = "random";
    int R, G, B;
    OutputCapture quiet;
    EXPECT_NE(lookup_named_colour(name, &R, &G, &B), 0);
    EXPECT_STRNE(name, "random") << "the buffer names the entry drawn";
    EXPECT_TRUE(colour_name_equal("Light Blue", "lightblue"));
    // Spaces and letter case are ignored wherever they occur, but a mere prefix is not a match.
    EXPECT_TRUE(colour_name_equal(" l I g h t b l u e ", "LIGHTBLUE"));
    EXPECT_FALSE(colour_name_equal("lightblue", "lightblu"));
}

TEST(ColourSpecs, TheDatabaseHoldsTheStandardNames)
{
    std::string file = read_file(std::string(resource_subdir) + "/colours.txt");
    std::istringstream lines(file);
    int count = 0, entries = 0;
    // The first line states the number of entries. Extraction stops before its newline, so the
    // getline after it discards the rest of that line; otherwise it would be taken for the first
    // entry.
    lines >> count;
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line))
        if (!line.empty())
            ++entries;
    EXPECT_EQ(entries, count);
    EXPECT_GT(count, 500);
    // The spellings vary in spaces, case and gray against grey, all of which must resolve.
    for (const char *spec : {"white", "black", "dark slate gray", "DarkSlateGrey", "medium spring green", "gold"}) {
        Parsed p = parse(spec);
        EXPECT_EQ(p.ok, 1) << spec;
    }
}

TEST_F(Colours, ListingRecoloursOnlyWhenTheDrawingShowsAutomaticHues)
{
    fixture_square();
    fixture_square(1.0, {3, 0, 0});
    fixture_square(1.0, {6, 0, 0});
    knot_drawing_mode = 1;
    sv::scmode = 2;
    sv::hstart = 0;
    // Three components 120 apart get hues 0, 120 and 240. For hue 120, 120 * 0.01666666 is
    // 1.9999992, which falls 0.0000008 short of 2 and prints as 0.000001.
    sv::hincr = 120;
    run("colour");
    // The conversion's constant 0.01666666 leaves a trace of the next channel.
    EXPECT_EQ(output, "0: 1.000000 0.000000 0.000000\n1: 0.000001 1.000000 0.000000\n2: 0.000000 0.000002 1.000000\n");
    // Only red is changed here. The green of 1 listed below was stored by the first listing, which
    // shows that listing in mode 2 writes the hues into the records.
    component_table[1].red = 0.25;
    sv::scmode = 4;
    run("colour 1");
    EXPECT_EQ(output, "1: 0.250000 1.000000 0.000000\n") << "stored colours are listed unchanged";
}

TEST_F(Colours, SettingColoursByNameNumbersAndRanges)
{
    fixture_square();
    fixture_square(1.0, {3, 0, 0});
    fixture_square(1.0, {6, 0, 0});
    fixture_square(1.0, {9, 0, 0});
    knot_drawing_mode = 1;
    sv::scmode = 2;
    // Whole numbers are taken as RGB out of 255, so 120 is stored as 120/255. A decimal point in
    // one of them, as in the next command, turns the triplet into HSV.
    run("colour 0 120 1 1");
    EXPECT_EQ(output, "Setting colour of component #0 to RGB of (120, 1, 1).\n");
    EXPECT_DOUBLE_EQ(component_table[0].red, 120 / 255.0);
    EXPECT_EQ(sv::scmode, 4);
    run("colour 0 120 1 1.0");
    EXPECT_EQ(output, "Setting colour of component #0 to HSV of (120.000000, 1.000000, 1.000000).\n");
    EXPECT_DOUBLE_EQ(component_table[0].green, 1.0);
    EXPECT_NEAR(component_table[0].red, 0.0, 1e-5);
    // The ends of a range may come in either order; 3 1 is taken as 1 to 3.
    run("colour 3 1 red");
    EXPECT_EQ(output, "Setting colour of components #1 to #3 to `red'.\n");
    EXPECT_DOUBLE_EQ(component_table[2].red, 1);
    EXPECT_DOUBLE_EQ(component_table[2].green, 0);
    run("colour 7 blue");
    EXPECT_EQ(output, "Setting colour of component #7 to `blue'.\n") << "records past the link hold colours too";
    EXPECT_DOUBLE_EQ(component_table[7].blue, 1);
    // Unlike an explicit index such as 7, "all" stops at the last component of the link.
    run("colour all green");
    EXPECT_EQ(output, "Setting colour of components #0 to #3 to `green'.\n");
    // With five numbers the first two are the range and the last three the colour.
    run("colour 3 1 0 0 255");
    EXPECT_DOUBLE_EQ(component_table[1].blue, 1);
    // The successful commands above left the mode at 4, so it is put back to 2 to make an unwanted
    // change visible.
    sv::scmode = 2;
    sv::dirty = 0;
    run("colour 0 nosuchcolour");
    EXPECT_EQ(output, " *** can't find colour `nosuchcolour' in database\n");
    EXPECT_EQ(sv::scmode, 2) << "a colour that does not parse changes nothing";
    EXPECT_EQ(sv::dirty, 0);
    // Six numbers fit no form. Unlike the unknown colour name above, this refusal still leaves the
    // mode at 4.
    run("colour 1 2 3 4 5 6");
    EXPECT_EQ(output, " *** Bad parameters.\n");
    EXPECT_EQ(sv::scmode, 4);
}

TEST_F(Colours, ModesFollowTheDrawingStyle)
{
    fixture_square();
    knot_drawing_mode = 2 | 1;
    // Both modes start at 4, so the check shows which one the command touches: with bit 2 of the
    // drawing mode set, "off" changes ccmode and leaves scmode alone.
    sv::ccmode = 4;
    sv::scmode = 4;
    run("colour off");
    EXPECT_EQ(output, "Fancy colouring disabled.\n");
    EXPECT_EQ(sv::ccmode, 2);
    EXPECT_EQ(sv::scmode, 4);
    knot_drawing_mode = 1;
    // With only bit 1 set the commands act on scmode. "on" keeps the 4 already there, and "auto"
    // moves it to 2.
    run("colour on");
    EXPECT_EQ(output, "Fancy colouring enabled.\n");
    EXPECT_EQ(sv::scmode, 4);
    run("colour auto");
    EXPECT_EQ(sv::scmode, 2);
    EXPECT_DOUBLE_EQ(sv::hincr, 180);
}

TEST_F(Colours, RandomizeLookupAndTheViewer)
{
    fixture_square();
    fixture_square(1.0, {3, 0, 0});
    knot_drawing_mode = 1;
    // Naming red twice fixes the result whatever the random draw, and still meets the minimum of
    // two names.
    run("colour -randomize red red");
    EXPECT_EQ(output, "Fancy colouring enabled.\n");
    EXPECT_DOUBLE_EQ(component_table[1].red, 1);
    EXPECT_DOUBLE_EQ(component_table[1].green, 0);
    EXPECT_EQ(sv::scmode, 4);
    run("colour -randomize red");
    EXPECT_EQ(output, " *** need at least two colour names\n");
    run("colour -lookup red");
    EXPECT_EQ(output, "1.000000 0.000000 0.000000 255 0 0\n");
    run("colour -lookup nosuch");
    const std::string not_found = " *** colour `nosuch' not found\n";
    // Only the end of the output is compared, as other text may come before it. Without this check
    // a shorter output would make the unsigned subtraction wrap and substr throw.
    ASSERT_GE(output.size(), not_found.size());
    EXPECT_EQ(output.substr(output.size() - not_found.size()), not_found) << "the parse itself is silenced";
    // In secure mode the command is refused before it starts an outside program. The flag is
    // global, so it is cleared again below.
    secure_mode = 1;
    run("colour ?");
    EXPECT_EQ(output, " *** ALERT: Calls to system () are not allowed when running securely.\n");
    secure_mode = 0;
}

TEST_F(Colours, MultiValuedCylinders)
{
    fixture_square();
    fixture_square(1.0, {3, 0, 0});
    fixture_square(1.0, {6, 0, 0});
    fixture_square(1.0, {9, 0, 0});
    struct Case {
        const char *line;
        const char *printed;
    };
    // The cases run in this order on the same components, and the checks after the loop rely on
    // what they leave behind. A radius of 0 is refused but a negative one is accepted. 5 2 is put
    // in order and cut to the last component, giving 2 to 3.
    const Case cases[] = {
        {"mcyl 2 0", " *** Bad value for parameter.\n"},
        {"mcyl 1", " *** Needs another parameter.\n"},
        {"mcyl 2 -0.5", "Setting cyl-rad of components #2 to #2 to -0.500000.\n"},
        {"mcyl 5 2 0.3", "Setting cyl-rad of components #2 to #3 to 0.300000.\n"},
        {"mcyl off", "Multi-valued cylinders disabled.\n"},
        {"mcyl on", "Multi-valued cylinders enabled.\n"},
    };
    const std::string deprecated = " *** command `mcyl' is deprecated and may soon disappear, use `cyl-rad' instead\n";
    for (const Case &c : cases) {
        // Each run is expected to print the deprecation line again, so the remembered complaint is
        // cleared before every command.
        forget_last_complaint();
        EXPECT_EQ(run_command(c.line), deprecated + c.printed) << c.line;
    }
    EXPECT_EQ(mcyl_radii_initialised, 1);
    // No case names component 0, so its radius can only come from the initial fill.
    EXPECT_DOUBLE_EQ(component_table[0].radius, sv::cfat) << "the first run gives every record `cfat'";
    EXPECT_DOUBLE_EQ(component_table[3].radius, 0.3);
    EXPECT_EQ(per_component_radius, 1);
    // An empty link makes the range below run from 0 to -1, which must be refused.
    component_count = bead_count = 0;
    OutputCapture out;
    mcyl_set_radius(0, component_count - 1, 0.3);
    EXPECT_EQ(out.take(), " *** Bad value for parameter.\n");
}
