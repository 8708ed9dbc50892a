// `information`, `coords` and `name`.
#include "model/link_files_fixture.h"

#include <cmath>
#include <regex>

#include "model/link.h"

namespace {

// The section and polygon counts in the expected texts depend on nsegments and ncurve, so these
// are fixed at 12 and 3. LinkFilesTest does not save these two, so this class puts them back
// itself.
class LinkInfo : public LinkFilesTest {
  protected:
    void SetUp() override
    {
        LinkFilesTest::SetUp();
        nsegments_ = sv::nsegments, ncurve_ = sv::ncurve;
        sv::nsegments = 12;
        sv::ncurve = 3;
    }
    void TearDown() override
    {
        sv::nsegments = nsegments_, sv::ncurve = ncurve_;
        LinkFilesTest::TearDown();
    }

  private:
    int nsegments_ = 0, ncurve_ = 0;
};

} // namespace

TEST_F(LinkInfo, InformationInItsShortAndLongForms)
{
    run("information");
    EXPECT_EQ(output, "nothing loaded (A)\n");
    fixture_square();
    // For one square of 4 beads, the count along the curve is 3 * 4 = 12 and the polygons are 12 *
    // 3 * 4 = 144. R is the distance from the centre to a corner, the square root of 2. V is the
    // volume of the bounding box, which is 0 for a flat link.
    const std::string long_form = "   Number of components = 1,  Number of beads = 4.\n"
                                  "   Number of sections: short direction (nseg) = 12,  int (ncur * nbeads) = 12\n"
                                  "   Total number of polygons (nseg * ncur * nbeads) = 144.\n"
                                  "   Link extent: x (-1, 1), y (-1, 1), z (0, 0).\n"
                                  "   Centre of mass = (0, 0, 0), R = 1.414, V = 0\n";
    EXPECT_EQ(run("information"), long_form);
    EXPECT_EQ(run("information x"), long_form) << "one letter other than s";
    // The short form gives the same numbers in the same order without words: counts, the three
    // ranges, the centre, R and V.
    EXPECT_EQ(run("information s"), "1 4 12 12 144 -1 1 -1 1 0 0 0 0 0 1.414 0\n");
}

// The form other writers use: their own stream and prefix, and the centre
// and radius handed back.
TEST_F(LinkInfo, InformationToAStreamHandsBackTheCentreAndRadius)
{
    fixture_square(2.0);
    // Moving the beads by 3 along x must move the centre to (3, 0, 0) and leave the radius as it
    // was.
    for (int i = 0; i < bead_count; ++i)
        bead_positions[i].x += 3;
    char *text = nullptr;
    size_t size = 0;
    FILE *stream = open_memstream(&text, &size);
    double x = 0, y = 0, r = 0;
    information(stream, "%", false, &x, &y, &r);
    // The text and size of a memory stream are up to date only after a flush or close, so they are
    // read after this. The buffer then belongs to the caller, who must free it.
    fclose(stream);
    std::string written(text, size);
    free(text);
    // The prefix and one space replace the three spaces that start each line of the form printed
    // on screen.
    EXPECT_EQ(written.rfind("% Number of components = 1,  Number of beads = 4.\n", 0), 0u) << written;
    EXPECT_NE(written.find("\n% Centre of mass = (3, 0, 0), R = 1.414, V = 0\n"), std::string::npos) << written;
    EXPECT_EQ(output, "");
    EXPECT_DOUBLE_EQ(x, 3);
    EXPECT_DOUBLE_EQ(y, 0);
    // The radius handed back has full precision, while the text rounds it to 1.414.
    EXPECT_NEAR(r, std::sqrt(2.0), 1e-12);
}

TEST_F(LinkInfo, InformationWithAFileNameWritesThePerComponentFile)
{
    fixture_square();
    // The chain puts beads 4 to 6 at x = 0, 1 and 2 and z = 2, away from the square, so the
    // figures of the whole link differ from those of either component.
    fixture_open_chain(3, 1.0, {0, 0, 2});
    component_table[1].red = 0.5;
    run("information short");
    EXPECT_EQ(output, "component info written to `short'\n");
    std::string text = read_file("short");
    std::istringstream lines(text);
    std::string first, square, chain;
    std::getline(lines, first);
    std::getline(lines, square);
    std::getline(lines, chain);
    // With 4 + 3 = 7 beads, the curve count is 3 * 7 = 21 and the polygons are 12 * 21 = 252. The
    // centre is x = (0 + 1 + 2) / 7 = 0.4286 and z = 6 / 7 = 0.8571. R = 1.943 reaches from there
    // to the chain end (2, 0, 2), and the box volume is 3 * 2 * 2 = 12.
    EXPECT_EQ(first, "2 7 12 21 252 -1 2 -1 1 0 2 0.4286 0 0.8571 1.943 12");
    // Each component line starts with the component number, then the x, y and z ranges, then the
    // centre.
    const std::string box_and_centre = "0 -1.000000 1.000000 -1.000000 1.000000 0.000000 0.000000 0.000000 0.000000 "
                                       "0.000000 ";
    EXPECT_EQ(square.substr(0, box_and_centre.size()), box_and_centre);
    const std::string colour_and_radius = " 0.500000 0.000000 0.000000 0.900000";
    // Without this check a line that is too short would make the unsigned subtraction below wrap,
    // and substr() would throw.
    ASSERT_GE(chain.size(), colour_and_radius.size());
    EXPECT_EQ(chain.substr(chain.size() - colour_and_radius.size()), colour_and_radius);
}

TEST_F(LinkInfo, CoordsListsNeighboursEdgesAndBends)
{
    fixture_ring(5, 1.0);
    run("coords");
    std::regex bend("bend ([0-9.]+)\n");
    // The matches are counted because a listing without any bend would otherwise pass the loop
    // unnoticed.
    int lines = 0;
    for (std::sregex_iterator it(output.begin(), output.end(), bend), end; it != end; ++it, ++lines)
        EXPECT_NEAR(std::stod((*it)[1]), 72.0, 1e-4);
    EXPECT_EQ(lines, 5);
    EXPECT_EQ(output.substr(0, 14), "\nComponent 0:\n");
    // The ring is closed, so bead 0 has bead 4 before it. The edge of a regular pentagon of radius
    // 1 is 2 * sin(36 degrees) = 1.176, and the bend at each corner is 360 / 5 = 72 degrees.
    EXPECT_NE(output.find("  4 <--   0 -->   1   loc = (1.000, 0.000, 0.000)  1.176 bend "), std::string::npos)
        << output;
    fixture_open_chain(3, 1.0, {5, 0, 0});
    run("coords");
    // Bead numbers run on through the link: the ring holds 0 to 4, so the middle bead of the chain
    // is 6.
    EXPECT_NE(output.find("  5 <--   6 -->   7   loc = (6.000, 0.000, 0.000)  1.000 bend 0.000000\n"),
              std::string::npos)
        << "straight on is 0 degrees";
    run("coords c.txt");
    EXPECT_EQ(output, "data output to file `c.txt'\n");
    // The file counts components from 1 and gives bare coordinates with six decimals, where the
    // screen form counts from 0.
    EXPECT_EQ(read_file("c.txt").substr(0, 36), "Component 1 of 2:\n1.000000 0.000000 ");
    run("delete all");
    run("coords empty.txt");
    EXPECT_EQ(output, " *** nothing to output\n") << "no link: no file, and no report of one";
    EXPECT_FALSE(file_exists("empty.txt"));
}

TEST_F(LinkInfo, NamingTheLinkAndItsComponents)
{
    run("name");
    EXPECT_EQ(output, "") << "nothing happens without components";
    fixture_square();
    fixture_square(1.0, {5, 0, 0});
    fixture_square(1.0, {9, 0, 0});
    EXPECT_EQ(run("name"), "knot is not named\n");
    run("name trefoil");
    run("name 1 ring");
    EXPECT_EQ(output, "component #1 named `ring'\n");
    // Components 0 and 2 have no name and are left out of the listing.
    EXPECT_EQ(run("name"), "trefoil\n1: ring\n");
    struct Refusal {
        const char *line, *complaint;
    };
    // Each line breaks one rule: a name without letters, a reserved word, 11 characters where 10
    // are allowed, a component number above 2, and a pattern whose conversion does not take an
    // integer. None of them may store a name.
    const Refusal refusals[] = {
        {"name 0 12", " *** name `12' is not alphabetic, please choose another name\n"},
        {"name 0 last", " *** name `last' is reserved, please choose another name\n"},
        {"name 0 abcdefghijk", " *** name `abcdefghijk' is too long (11), maximum length is 10\n"},
        {"name 7 x", " *** bad value (7) for component number\n"},
        {"name auto \"k%s\"", " *** naming pattern `k%s' must hold exactly one integer conversion\n"},
    };
    for (const Refusal &r : refusals)
        EXPECT_EQ(run(r.line), r.complaint) << r.line;
    EXPECT_STREQ(component_table[0].name, "");
    // A single dot as the name clears it.
    run("name 1 .");
    EXPECT_STREQ(component_table[1].name, "");
    // A plain prefix gets the component number appended.
    run("name auto knot");
    EXPECT_EQ(output, "component #0 named `knot0'\ncomponent #1 named `knot1'\ncomponent #2 named `knot2'\n");
    // "components2" has 11 characters, so the cut removes its number. A typed name of that length
    // is refused, but a generated one is shortened.
    run("name auto \"components%d\"");
    EXPECT_STREQ(component_table[2].name, "components") << "cut to 10 characters";
    EXPECT_EQ(run("name x auto"), "Usage:\nname auto PREFIX\nwhere PREFIX can be a simple string, or a string with "
                                  "printf-style format\n");
    EXPECT_EQ(run("name a b c"), "usage:\nname KNOT-NAME\nname COMPONENT-NUMBER COMPONENT-NAME\n");
    run("name reset");
    EXPECT_EQ(run("name"), "knot is not named\n");
    EXPECT_STREQ(component_table[2].name, "");
}
