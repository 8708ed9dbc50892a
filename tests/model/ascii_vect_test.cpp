// Ascii and VECT coordinate files, and the text listings: every listing
// checked against a small fixture written here, round trips where a reader
// exists, and VECT output read back by a parser of the test's own.
#include "model/link_files_fixture.h"

#include <cmath>
#include <map>

#include "model/link.h"

namespace {

// Fixture for the coordinate readers and text listings. Most tests build a link, save it and
// compare the text, or write a file, load it and look at the component table and the captured
// output. The two-component link it builds mixes a closed and an open component, so a listing that
// loses the closing flag, the bead order or the component break no longer matches its expected
// text.
class AsciiVect : public LinkFilesTest {
  protected:
    // A closed square of side 2 around the origin and an open chain of two
    // beads from the origin along x.
    void square_and_chain()
    {
        fixture_square();
        fixture_open_chain(2);
        // The colours differ between the components, and 0.5 and 0.25 are exact in binary, so the
        // vect listing must print them as 0.500000 and 0.250000 with no rounding to allow for.
        component_table[0].red = 1, component_table[0].green = 0, component_table[0].blue = 0.5;
        component_table[1].red = 0, component_table[1].green = 0.25, component_table[1].blue = 1;
    }
    // Runs the save command and hands back what it wrote. Tests that expect a refusal ignore the
    // return value and look at the output and at whether the file exists.
    std::string saved(const char *format, const char *name = "out.txt")
    {
        std::string line = std::string("save ") + name + " " + format;
        run(line.c_str());
        std::string html = std::string(name) + ".html";
        // The html listing is written under the name plus ".html", so that file is read when the
        // plain name does not exist. A file left under the plain name would be read first, hence a
        // separate name for each format in the tests that loop over formats.
        return read_file(file_exists(name) ? name : html);
    }
};

// The test's own reading of a VECT file: numbers after '#' are comments.
struct VectFile {
    // The three totals of the header line, which say how many entries the lists below must
    // receive.
    int polylines = 0, vertices = 0, colours = 0;
    // One entry per polyline. The bead counts keep their sign: a closed component of five beads is
    // -5, an open one of three is 3.
    std::vector<int> counts, colour_counts;
    std::vector<Vector> points;
    std::vector<std::vector<double>> colour_rows;
};

// Collects all numbers of the text into one flat list and then deals them out in file order: three
// totals, bead counts, colour counts, points, colour rows. Line breaks carry no meaning after the
// first line. Returns false when the numbers run out early or when some are left over.
bool parse_vect(const std::string &text, VectFile &v)
{
    std::istringstream in(text);
    std::string word;
    if (!(in >> word) || word != "VECT")
        return false;
    std::vector<double> numbers;
    std::string line;
    // Drops the rest of the line that holds the word VECT, so the number scan starts on the line
    // after it.
    std::getline(in, line);
    while (std::getline(in, line)) {
        // Without a '#' find gives npos, and substr then keeps the whole line.
        line = line.substr(0, line.find('#'));
        std::istringstream l(line);
        double x;
        while (l >> x)
            numbers.push_back(x);
    }
    size_t k = 0;
    // Takes the next number, or returns false and leaves x alone at the end of the list, so each
    // caller can give up at once on a short file.
    auto next = [&](double &x) {
        if (k >= numbers.size())
            return false;
        x = numbers[k++];
        return true;
    };
    double a, b, c;
    if (!next(a) || !next(b) || !next(c))
        return false;
    v.polylines = (int)a, v.vertices = (int)b, v.colours = (int)c;
    for (int i = 0; i < v.polylines; ++i) {
        if (!next(a))
            return false;
        v.counts.push_back((int)a);
    }
    for (int i = 0; i < v.polylines; ++i) {
        if (!next(a))
            return false;
        v.colour_counts.push_back((int)a);
    }
    // The number of points comes from the header total, not from the sum of the bead counts; a
    // test that cares about both compares them itself.
    for (int i = 0; i < v.vertices; ++i) {
        Vector p;
        if (!next(p.x) || !next(p.y) || !next(p.z))
            return false;
        v.points.push_back(p);
    }
    for (int i = 0; i < v.colours; ++i) {
        std::vector<double> row(4);
        for (double &x : row)
            if (!next(x))
                return false;
        v.colour_rows.push_back(row);
    }
    // Every number must be used up. For a header of 2 6 2 that means 3 + 2 + 2 + 18 + 8 = 33
    // numbers; a 34th would show that the totals and the data disagree.
    return k == numbers.size();
}

} // namespace

// ---------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------

TEST_F(AsciiVect, TuplesAndListsReadAsBlankSeparatedNumbers)
{
    // Each line uses another bracket and separator, a tab included, and the last adds an exponent,
    // a sign and a bare decimal point: 1e1 must read as 10 and .5 as 0.5. With no note line the
    // four beads form one closed component.
    write_file("t.txt", "(1, 2, 3)\n[4,5,6]\n{7\t8 9}\n<1e1, -2.5, .5>\n");
    ASSERT_EQ(load("t.txt"), 1) << output;
    ASSERT_EQ(bead_count, 4);
    EXPECT_EQ(component_count, 1);
    EXPECT_EQ(component_table[0].closed, 1);
    EXPECT_DOUBLE_EQ(bead_positions[1].y, 5);
    EXPECT_DOUBLE_EQ(bead_positions[2].z, 9);
    EXPECT_DOUBLE_EQ(bead_positions[3].x, 10);
    EXPECT_DOUBLE_EQ(bead_positions[3].z, 0.5);
}

// A lone number on the first line is a count. It cuts off surplus beads, only draws a warning when
// the file holds fewer, and stops the load when the value itself is unusable.
TEST_F(AsciiVect, ACountLineLimitsTheBeadsRead)
{
    // Six beads follow a count of 4, so the last two must be left unread.
    write_file("t.txt", "4\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n5 5 5\n6 6 6\n");
    ASSERT_EQ(load("t.txt"), 1) << output;
    EXPECT_EQ(bead_count, 4);
    write_file("t.txt", "  6  \n0 0 0\n1 0 0\n1 1 0\n");
    ASSERT_EQ(load("t.txt"), 1);
    EXPECT_NE(output.find(" *** warning: read 3 beads, expected 6\n"), std::string::npos) << output;
    // Four good beads follow, so the refusal comes from the count of 1 and not from a lack of
    // data.
    write_file("t.txt", "1\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n");
    EXPECT_EQ(load("t.txt"), 0);
    EXPECT_NE(output.find(" *** bad value (1) for number of vertices in file\n"), std::string::npos) << output;
    EXPECT_NE(output.find("aborting load"), std::string::npos);
}

TEST_F(AsciiVect, NoteLinesStartComponentsAndSetTheirFlags)
{
    // The beads fall into components 0 to 2, 3 to 4, 5 to 6 and 7 alone. The first note stands
    // before any bead and so sets the flag of the first component instead of leaving an empty one
    // in front. The run of % lines before 9 9 9 opens just one component, and also sets the
    // cylinder radius.
    write_file("t.txt", "% open\n0 0 0\n1 0 0\n1 1 0\nComp 2 open\n0 0 5\n1 0 5\n\n% comment\n% closed\n"
                        "% cyl-rad 0.3\n9 9 9\n8 8 8\nComp 4\n7 7 7\n");
    sv::verbose = 1;
    ASSERT_EQ(load("t.txt"), 1) << output;
    // The two Comp lines must follow each other directly in the output, so the % lines between
    // them are not echoed.
    EXPECT_NE(output.find("Comp 2 open\nComp 4\n"), std::string::npos) << output;
    ASSERT_EQ(component_count, 4);
    EXPECT_EQ(component_table[0].closed, 0);
    EXPECT_EQ(component_table[1].closed, 0);
    EXPECT_EQ(component_table[2].closed, 1) << "several note lines in a row start one component";
    EXPECT_EQ(component_table[3].closed, 1);
    EXPECT_EQ(component_table[2].first, 5);
    EXPECT_EQ(component_table[3].last, 7);
    EXPECT_DOUBLE_EQ(sv::cyl_rad, 0.3);
    EXPECT_EQ(fixture_check_invariants(), "");
}

// The line number in the message counts from 1. The two good beads read before the faulty line
// must not stay in the link.
TEST_F(AsciiVect, ALineWithTwoNumbersIsRefusedWithItsNumber)
{
    write_file("t.txt", "0 0 0\n1 0 0\n1 1\n");
    EXPECT_EQ(load("t.txt"), 0);
    EXPECT_NE(output.find(" *** file has deeply inappropriate data on line #3, expecting three numbers\n"),
              std::string::npos)
        << output;
    EXPECT_EQ(bead_count, 0);
}

// A first line made up of the letters N, E, W, S, U and D alone is a lattice path and is passed to
// the news command. One foreign letter, the X in NEWX, is enough to have the file read as
// coordinates, with that line giving no bead.
TEST_F(AsciiVect, NewsLettersGoToTheNewsCommandAndOtherLettersAreCoordinates)
{
    write_file("path.txt", "NEWSUDNNEE\n");
    EXPECT_EQ(load("path.txt"), 1);
    // 22 is the length of the expected message with its newline, so the message must be the very
    // first output.
    EXPECT_EQ(output.substr(0, 22), "using `news path.txt'\n") << output;
    write_file("newx.txt", "NEWX\n0 0 0\n1 0 0\n0 1 0\n");
    EXPECT_EQ(load("newx.txt"), 1) << output;
    EXPECT_EQ(bead_count, 3);
}

TEST_F(AsciiVect, VectFilesGiveClosedAndOpenComponentsAndTheirColours)
{
    // A count of -4 makes a closed component of beads 0 to 3, and the 3 after it an open one of
    // beads 4 to 6. The comment line between VECT and the totals must be skipped.
    write_file("v.vect", "VECT\n# a comment line\n2 7 2\n-4 3\n1 1\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n"
                         "5 5 5\n6 5 5\n7 5 5\n1 0 0 1\n0 0.5 1 0.3\n");
    // Automatic colouring is on, so the test shows that colours from the file win over it.
    sv::auto_colour = 1;
    ASSERT_EQ(load("v.vect"), 1) << output;
    ASSERT_EQ(component_count, 2);
    EXPECT_EQ(component_table[0].closed, 1);
    EXPECT_EQ(component_table[0].last, 3);
    EXPECT_EQ(component_table[1].closed, 0);
    EXPECT_EQ(component_table[1].last, 6);
    EXPECT_DOUBLE_EQ(component_table[1].green, 0.5) << "the file's colours are kept";
    EXPECT_DOUBLE_EQ(component_table[0].red, 1);
    EXPECT_DOUBLE_EQ(component_table[0].blue, 0);
    EXPECT_EQ(file_colours_given, 0) << "the colours given belong to the load that read them";
    EXPECT_DOUBLE_EQ(bead_positions[5].x, 6);
    EXPECT_EQ(fixture_check_invariants(), "");

    // The same name is loaded again, now without colours. Component 0 was pure red after the first
    // load, so finding it pure red again would mean that the old colours had leaked into this
    // load.
    write_file("v.vect", "VECT\n1 3 0\n3\n0\n0 0 0\n1 0 0\n2 0 0\n");
    ASSERT_EQ(load("v.vect"), 1) << output;
    EXPECT_FALSE(component_table[0].red == 1 && component_table[0].green == 0 && component_table[0].blue == 0)
        << "without colours the loader colours the link, whatever the load before gave";
    EXPECT_EQ(component_table[0].closed, 0);
}

TEST_F(AsciiVect, VectFilesThatCannotBeReadAreRefused)
{
    // A file text and the part of the message its refusal must contain.
    struct Case {
        std::string text;
        std::string complaint;
    };
    // Two counts that each fit but together do not: with a capacity of 1000 they are 500 and 501,
    // and the message names the sum, 1001. The sum is also one too many when the capacity is odd.
    const int cap = bead_capacity, half = bead_capacity / 2;
    // The cases follow the order in which the file is read, and each text is acceptable up to the
    // item complained about, so each reaches a later check than a broken header would. Two colours
    // for a component of three beads are refused, while two for two beads load with a warning, as
    // warn.vect shows below.
    const std::vector<Case> cases = {
        {"VECT\n1 2\n", "wrong number of items on line #2 of file, expecting three integers"},
        {"VECT\n0 3 0\n", "detestable value of 0 for number of components"},
        {"VECT\n1 0 0\n", "ridiculous value of 0 for number of vertices"},
        {"VECT\n1 " + std::to_string(cap + 1) + " 0\n",
         "ridiculous value of " + std::to_string(cap + 1) + " for number of vertices"},
        {"VECT\n1 3 4\n", "appalling value of 4 for number of colours"},
        {"VECT\n2 3 0\n3\n", "error reading number of beads in component"},
        {"VECT\n2 3 0\n3 0\n0 0\n", "can't have 0 beads in component"},
        {"VECT\n2 " + std::to_string(cap) + " 0\n" + std::to_string(half) + " " + std::to_string(cap - half + 1) +
             "\n0 0\n",
         "ridiculous value of " + std::to_string(cap + 1) + " for number of vertices"},
        {"VECT\n1 3 1\n3\n", "error reading number of colours in component"},
        {"VECT\n1 3 2\n3\n2\n", "hideous value of 2 seen for number of colours"},
        {"VECT\n1 3 0\n3\n0\n0 0 0\n1 0\n", "error reading coordinate line, expecting three numbers"},
        {"VECT\n1 2 1\n2\n1\n0 0 0\n1 0 0\n", "error reading colour line, possible end of file"},
        {"VECT\n1 2 1\n2\n1\n0 0 0\n1 0 0\n1 0 0\n", "error reading colour line, expecting four numbers"},
    };
    for (const Case &c : cases) {
        // Files shorter than a native header are refused before any reader.
        write_file("bad.vect", c.text + "# end of the test file\n");
        EXPECT_EQ(load("bad.vect"), 0) << c.text;
        EXPECT_NE(output.find(c.complaint), std::string::npos) << c.text << output;
        // Some cases fail only in the coordinate or colour rows, after the component counts were
        // accepted; they too must leave an empty link behind.
        EXPECT_EQ(bead_count, 0);
        EXPECT_EQ(component_count, 0);
    }
    // One colour per bead is accepted but reduced to a single one, the last row. Its red value of
    // 3 draws a warning and is stored as it stands, not clamped to 1.
    write_file("warn.vect", "VECT\n1 2 2\n2\n2\n0 0 0\n1 0 0\n0 0 0 1\n3 0 0 1\n");
    EXPECT_EQ(load("warn.vect"), 1);
    EXPECT_NE(output.find(" *** multiple colours per component not supported\n"), std::string::npos) << output;
    EXPECT_NE(output.find(" *** warning: colour value outside of acceptible range of [0, 1]\n"), std::string::npos);
    EXPECT_DOUBLE_EQ(component_table[0].red, 3) << "the last colour line counts";
}

// Counts beyond an int (or whose size is beyond the free beads) are refused
// with the number as the file gives it, never taken wrapped into range: a
// polyline count of -2147483648 once negated into a size that passed the
// capacity check and wrote past the bead arrays.
TEST_F(AsciiVect, VectCountsBeyondTheirRangeAreRefusedAsTheFileGivesThem)
{
    // More coordinate lines than the storage has beads. A reader that accepted a wrapped count
    // would find plenty of data to go on with, so the refusal has to come from the count and not
    // from the end of the file.
    std::string lines;
    for (int i = 0; i < bead_capacity + 1000; ++i)
        lines += "1 2 3\n";
    const std::string triangle = "0 0 0\n1 0 0\n2 0 0\n";
    struct Case {
        std::string text;
        std::string complaint;
    };
    // Most of these numbers would look right if cut down to 32 bits: 4294967297 is 2^32 + 1 and
    // becomes 1, 4294967299 becomes 3 and -4294967292 becomes 4, just the values that fit the rest
    // of the file. -2147483648 is the int that has no positive counterpart. A count that is too
    // large by itself is reported with its own sign and digits, not as a running sum.
    const std::vector<Case> cases = {
        {"VECT\n2 4 0\n-2147483648 4\n0\n" + lines, "ridiculous value of -2147483648 for number of vertices"},
        {"VECT\n2 4 0\n4 2147483648\n0\n" + lines, "ridiculous value of 2147483648 for number of vertices"},
        {"VECT\n1 4 0\n-4294967292\n0\n" + lines, "ridiculous value of -4294967292 for number of vertices"},
        {"VECT\n1 3 0\n" + std::to_string(-bead_capacity - 1) + "\n0\n" + lines,
         "ridiculous value of " + std::to_string(-bead_capacity - 1) + " for number of vertices"},
        {"VECT\n4294967297 3 0\n3\n0\n" + triangle, "detestable value of 4294967297 for number of components"},
        {"VECT\n1 4294967299 0\n3\n0\n" + triangle, "ridiculous value of 4294967299 for number of vertices"},
        {"VECT\n1 3 4294967297\n3\n1\n" + triangle + "1 0 0 1\n",
         "appalling value of 4294967297 for number of colours"},
        {"VECT\n1 3 1\n3\n4294967297\n" + triangle + "1 0 0 1\n",
         "hideous value of 4294967297 seen for number of colours"},
    };
    for (const Case &c : cases) {
        write_file("big.vect", c.text);
        EXPECT_EQ(load("big.vect"), 0) << c.complaint;
        // The complaint is matched with its leading stars and its newline, so a message that goes
        // on after it would not pass.
        EXPECT_NE(output.find(" *** " + c.complaint + "\n"), std::string::npos) << c.complaint << "\n" << output;
        EXPECT_EQ(bead_count, 0);
        EXPECT_EQ(component_count, 0);
    }
}

// ---------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------

TEST_F(AsciiVect, ListingsMatchTheirFixtures)
{
    // Beads 0 to 3 are the closed square and beads 4 and 5 the open chain; the expected texts
    // below rest on this order.
    square_and_chain();
    const std::string square = "-1 -1 0\n1 -1 0\n1 1 0\n-1 1 0\n", chain = "0 0 0\n1 0 0\n";
    // The same beads with six decimals, for the formats that print fixed decimals instead of the
    // shortest form.
    const std::string square_f = "-1.000000 -1.000000 0.000000\n1.000000 -1.000000 0.000000\n1.000000 1.000000 "
                                 "0.000000\n-1.000000 1.000000 0.000000\n",
                      chain_f = "0.000000 0.000000 0.000000\n1.000000 0.000000 0.000000\n";
    // The formats differ in how they show closure and breaks. The trace listing has 7 rows for 6
    // beads because the closed square repeats its first bead, and a leading 0 starts a component
    // while 1 continues it. The eobj listing numbers beads from 0 across the whole link and uses l
    // for the closed and s for the open component. The qhull listing gives the dimension and the
    // bead count and runs the components together.
    std::map<std::string, std::string> expected = {
        {"ascii", square + "\n" + chain},
        {"int", square + "\n" + chain},
        {"15", square + "\n" + chain},
        {"oascii", "Component 0 of 2 closed\n" + square + "Component 1 of 2 open\n" + chain},
        {"qhull", "3\n6\n" + square + chain},
        {"html", "<html><head></head><body><pre>\n" + square_f + "\n" + chain_f + "</pre></body></html>\n"},
        {"13", "-1 & -1 & 0\\\\\n1 & -1 & 0\\\\\n1 & 1 & 0\\\\\n-1 & 1 & 0\\\\\n\n0 & 0 & 0\\\\\n1 & 0 & 0\\\\\n"},
        {"trace", "7\n0 -1.000000 -1.000000 0.000000\n1 1.000000 -1.000000 0.000000\n1 1.000000 1.000000 "
                  "0.000000\n1 -1.000000 1.000000 0.000000\n1 -1.000000 -1.000000 0.000000\n"
                  "0 0.000000 0.000000 0.000000\n1 1.000000 0.000000 0.000000\n"},
        {"eobj", "# a knot\n6\n" + square + chain + "l 0 1 2 3\ns 4 5\n"},
        {"basepair", "a 0 -1.000000 -1.000000 0.000000\na 0 1.000000 -1.000000 0.000000\na 0 1.000000 1.000000 "
                     "0.000000\na 0 -1.000000 1.000000 0.000000\na 1 0.000000 0.000000 0.000000\n"
                     "a 1 1.000000 0.000000 0.000000\n"},
        {"vect", "VECT\n2 6 2\n-4 2\n1 1\n" + square + chain + "1.000000 0.000000 0.500000 1\n"
                 "0.000000 0.250000 1.000000 1\n"},
    };
    for (const auto &[format, text] : expected) {
        // A name of its own for each format, so a listing that wrote nothing cannot be mistaken
        // for the one before it.
        std::string name = "list-" + format;
        EXPECT_EQ(saved(format.c_str(), name.c_str()), text) << format;
        EXPECT_NE(output.find(" as plain text\n"), std::string::npos) << format << output;
    }
    EXPECT_TRUE(file_exists("list-html.html")) << "html gets its suffix";
}

TEST_F(AsciiVect, OneComponentListings)
{
    fixture_square();
    EXPECT_EQ(saved("ming"), "{4}\n-1,\t -1,\t 0\n1,\t -1,\t 0\n1,\t 1,\t 0\n-1,\t 1,\t 0\n");
    EXPECT_EQ(saved("oneline"), "4  -1 -1 0  1 -1 0  1 1 0  -1 1 0  \n");
    // Adds a second component, which turns a link both formats accept into one they must refuse.
    fixture_open_chain(2);
    for (const char *format : {"ming", "oneline"}) {
        // Fresh names are needed here: out.txt exists from the saves above and would hide whether
        // a refused save had written anything.
        std::string name = std::string("two-") + format;
        saved(format, name.c_str());
        EXPECT_NE(output.find(" *** must be a one component knot\n"), std::string::npos) << output;
        EXPECT_EQ(output.find("saved"), std::string::npos) << "no saved message for a refused link";
        EXPECT_FALSE(file_exists(name)) << "a refused listing leaves no file";
    }
}

TEST_F(AsciiVect, CoordinateFormatSetsTheDecimals)
{
    fixture_square();
    // '%' starts a comment on a command line, so the format is quoted.
    run("save -c \"%.4f\"");
    // The new format stays in force for later saves, which the ascii listing after this line
    // relies on.
    EXPECT_EQ(output, "coordinate output format set to %.4f\n");
    EXPECT_EQ(saved("ascii"), "-1.0000 -1.0000 0.0000\n1.0000 -1.0000 0.0000\n1.0000 1.0000 0.0000\n-1.0000 1.0000 "
                              "0.0000\n");
    // Each entry breaks the rule of exactly one real conversion in its own way: a string, two
    // conversions, a %n that in printf stores through a pointer, a * that takes its width from a
    // further argument, no conversion at all, and an integer. After each refusal the earlier %.4f
    // must still be set.
    for (const char *bad : {"%s", "%f%f", "%n", "%*f", "x", "%d"}) {
        std::string line = std::string("save -c \"") + bad + "\"";
        run(line.c_str());
        EXPECT_NE(output.find("must hold exactly one conversion of a real"), std::string::npos) << bad << output;
        EXPECT_STREQ(coordinate_format, "%.4f") << bad;
    }
}

TEST_F(AsciiVect, NewsudWritesLatticeLettersOrRefuses)
{
    fixture_add_component({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true);
    // From (0, 0, 0) the edges run E, N and W, and the closing edge S is written as well.
    EXPECT_EQ(saved("newsud", "sq.news"), "ENWS\n");
    EXPECT_NE(output.find("link saved to `sq.news' as NEWSUD\n"), std::string::npos) << output;
    fixture_add_component({{2, 0, 1}, {3, 0, 1}, {3, 0, 2}, {2, 0, 2}}, true);
    // Small letters are moves between components, made without an edge. The first ring ends back
    // at (0, 0, 0) and the second starts at (2, 0, 1), which gives eeu, followed by the edges
    // EUWD.
    EXPECT_EQ(saved("newsud", "two.news"), "ENWSeeuEUWD\n");
    fixture_open_chain(2);
    saved("newsud", "open.news");
    EXPECT_NE(output.find(" *** open-ended components not yet supported\n"), std::string::npos) << output;
    EXPECT_FALSE(file_exists("open.news"));
    // The open chain has to go first, or the refusal would be for the open component and not for
    // the edges that are longer than one lattice step.
    fixture_empty_link();
    fixture_square(3.0);
    saved("newsud", "big.news");
    EXPECT_NE(output.find(" *** knot not suitable for this output format\n"), std::string::npos) << output;
    EXPECT_FALSE(file_exists("big.news"));
}

// A move between components too long to count in letters (or an edge far
// beyond a lattice step) is refused before it is rounded to an int.
TEST_F(AsciiVect, NewsudRefusesMovesTooLongToCount)
{
    // 3e9 lies beyond the largest 32-bit int, 2147483647, and -3e9 beyond the smallest. At that
    // size a double still tells far from far + 1, so both rings keep unit edges and the move
    // between them is the sole reason to refuse. At 1e30 the added 1 is lost to rounding as well.
    for (double far : {1e30, 3e9, -3e9}) {
        fixture_empty_link();
        fixture_add_component({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true);
        fixture_add_component({{far, 0, 0}, {far + 1, 0, 0}, {far + 1, 1, 0}, {far, 1, 0}}, true);
        saved("newsud", "far.news");
        EXPECT_NE(output.find(" *** knot not suitable for this output format\n"), std::string::npos) << far << output;
        EXPECT_FALSE(file_exists("far.news")) << far;
    }
    fixture_empty_link();
    // Here the overlong step is an edge inside a single component, so no move between components
    // is involved.
    fixture_add_component({{0, 0, 0}, {1e30, 0, 0}, {1e30, 1, 0}, {0, 1, 0}}, true);
    saved("newsud", "edge.news");
    EXPECT_NE(output.find(" *** knot not suitable for this output format\n"), std::string::npos) << output;
    EXPECT_FALSE(file_exists("edge.news"));
}

TEST_F(AsciiVect, ListingsThatHaveReadersRoundTrip)
{
    // What survives a save and a load. The ascii and html listings separate components without
    // saying which are open, so the open chain comes back closed; oascii and vect keep the flag.
    // The html tolerance of 5e-7 is half a unit of its sixth decimal.
    struct Trip {
        const char *format;
        bool keeps_open_flag;
        double precision;
    };
    for (const Trip &t : {Trip{"ascii", false, 1e-12}, Trip{"oascii", true, 1e-12}, Trip{"html", false, 5e-7},
                          Trip{"vect", true, 1e-12}}) {
        fixture_empty_link();
        fixture_ring(7, 2.5);
        fixture_add_component({{0.125, 3.5, -1}, {1.25, 4, -1.5}, {2, 4.5, -2}}, false);
        // A copy is needed because the load below overwrites bead_positions.
        std::vector<Vector> before(bead_positions, bead_positions + bead_count);
        std::string name = std::string("rt-") + t.format + (strcmp(t.format, "vect") == 0 ? ".vect" : "");
        saved(t.format, name.c_str());
        // The save appended this suffix by itself, but the load has to be given the full name.
        if (strcmp(t.format, "html") == 0)
            name += ".html";
        fixture_empty_link();
        ASSERT_EQ(load(name.c_str()), 1) << t.format << output;
        ASSERT_EQ(component_count, 2) << t.format;
        ASSERT_EQ(bead_count, 10);
        for (int i = 0; i < bead_count; ++i) {
            EXPECT_NEAR(bead_positions[i].x, before[i].x, t.precision) << t.format;
            EXPECT_NEAR(bead_positions[i].y, before[i].y, t.precision) << t.format;
        }
        EXPECT_EQ(component_table[1].closed, t.keeps_open_flag ? 0 : 1) << t.format;
    }
}

TEST_F(AsciiVect, VectOutputReadsBackInAnIndependentParser)
{
    // Closed, open and closed again, so the signs of the bead counts must alternate: -5, 3, -4,
    // twelve beads in all.
    fixture_ring(5, 1.0);
    fixture_open_chain(3, 0.5, {1, 2, 3});
    fixture_square(1.0, {0, 0, 4});
    for (int c = 0; c < 3; ++c)
        component_table[c].red = 0.1 * c, component_table[c].green = 0.5, component_table[c].blue = 1 - 0.1 * c;
    std::string text = saved("vect", "check.vect");
    VectFile v;
    ASSERT_TRUE(parse_vect(text, v)) << text;
    EXPECT_EQ(v.polylines, 3);
    EXPECT_EQ(v.vertices, bead_count);
    EXPECT_EQ(v.colours, 3);
    EXPECT_EQ(v.counts, (std::vector<int>{-5, 3, -4}));
    EXPECT_EQ(v.colour_counts, (std::vector<int>{1, 1, 1}));
    for (int i = 0; i < bead_count; ++i) {
        EXPECT_NEAR(v.points[i].x, bead_positions[i].x, 1e-12);
        EXPECT_NEAR(v.points[i].z, bead_positions[i].z, 1e-12);
    }
    // The last component has red 0.1 * 2 = 0.2 and blue 1 - 0.2 = 0.8. Colours are written with
    // six decimals, so the tolerance is wider than for the coordinates.
    EXPECT_NEAR(v.colour_rows[2][0], 0.2, 1e-6);
    EXPECT_NEAR(v.colour_rows[2][2], 0.8, 1e-6);
    EXPECT_EQ(v.colour_rows[1][3], 1.0);
}

// An ascii file grows the storage when it holds more beads than the
// capacity, whether the full storage falls inside a component or just
// before a new one: every bead comes back in its component, with its
// position, in a plain load and in a combining one.  (It grows the
// storage, so it runs in a child process of its own.)
TEST_F(AsciiVect, AsciiFilesOfMoreBeadsThanTheCapacityGrowTheStorage)
{
    // A failed EXPECT in the child process would not reach the parent, so the checks are gathered
    // in one bool and reported through the exit code. With a capacity of 4, the first component
    // would take beads 0 to 3 and the open one beads 4 to 6. The capacity is then read again,
    // since it has grown, and that many beads are added to a link that already holds some, so the
    // storage must run full in the middle of the new component. The old beads are checked again
    // after the second growth.
    EXPECT_EXIT(
        {
            const int capacity = bead_capacity;
            // The first component fills the storage exactly; the second
            // starts at the bead that does not fit.
            std::string text;
            for (int i = 0; i < capacity; ++i)
                text += std::to_string(i) + " 0 0\n";
            text += "% open\n";
            for (int i = 0; i < 3; ++i)
                text += std::to_string(i) + " 1 0\n";
            write_file("full.txt", text);
            bool good = load("full.txt") == 1 && bead_count == capacity + 3 && component_count == 2 &&
                        component_table[0].last == capacity - 1 && component_table[1].closed == 0 &&
                        bead_positions[capacity - 1].x == capacity - 1 && bead_positions[capacity + 2].x == 2 &&
                        fixture_check_invariants() == "";
            // Combined with the link, the storage fills inside a component.
            const int beads = bead_count;
            const int now = bead_capacity;
            std::string more;
            for (int i = 0; i < now; ++i)
                more += std::to_string(i) + " 2 0\n";
            write_file("more.txt", more);
            good = good && load("more.txt", LOAD_COMBINE) == 1 && bead_count == beads + now && component_count == 3 &&
                   component_table[2].first == beads && bead_positions[beads + now - 1].x == now - 1 &&
                   bead_positions[0].x == 0 && bead_positions[capacity + 2].y == 1 && fixture_check_invariants() == "";
            exit(good ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
