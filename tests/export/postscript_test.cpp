// The PostScript export's pieces: page sizes and dimensions, number
// formats, the hexadecimal images, the depth order, the crossing search
// against the crossings of the `crossing` command, the fragment counts of
// the two passes, rod subdivision and the old method's line order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/common.h"
#include "export/export.h"
#include "export/postscript.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "fixtures/scratch_folder.h"
#include "model/drawing_state.h"
#include "model/files.h"
#include "physics/crossings.h"

namespace {

// A file that can't be opened reads as an empty text, since nothing is copied from the stream; a
// missing export therefore shows up as a failed text check.
std::string read_file(const char *name)
{
    std::ifstream in(name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// getline drops the line break, so endings are given without one. The length test comes first
// because the subtraction would wrap round for a line shorter than the ending.
int count_lines_ending(const std::string &text, const std::string &ending)
{
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line))
        if (line.size() >= ending.size() && line.compare(line.size() - ending.size(), ending.size(), ending) == 0)
            n++;
    return n;
}

// What an image writer writes, as text.
template <class F> std::string image_text(F write)
{
    // The image writers want a FILE, so the text goes through a temporary file that disappears
    // when it is closed.
    FILE *f = tmpfile();
    write(f);
    // Besides going back to the start, this is the step C requires between writing and reading on
    // one stream.
    rewind(f);
    std::string out;
    // An int and not a char, so that EOF stays distinct from the byte 0xff.
    int c;
    while ((c = fgetc(f)) != EOF)
        out += (char)c;
    fclose(f);
    return out;
}

}  // namespace

TEST(PostscriptOptions, DimensionsAndPageSizes)
{
    // The results are points, 72 to the inch: 8.5in is 612, 210mm is 210 / 25.4 x 72 = 595.28, and
    // 1FT is 12 x 72 = 864, so the case of the unit doesn't matter. A bare number is already in
    // points, and text that can't be read gives 0.
    struct Case {
        const char *text;
        double points;
    } cases[] = {{"", 0},       {"10", 10},   {"8.5in", 612},  {"210mm", 595.2755905511812},
                 {"2cm", 56.69291338582677}, {"1FT", 864}, {"1x", 0}, {"2yy", 0}};
    for (const Case &c : cases)
        EXPECT_NEAR(parse_dimension(c.text), c.points, 1e-9) << c.text;
    // A word under three characters that ends in a letter is a parsing error.
    std::string out = run_command("psoption pagesize 1x 2y");
    EXPECT_NE(out.find("Error in parsing dimension."), std::string::npos) << out;
    EXPECT_NE(out.find("neither width nor height may be zero"), std::string::npos) << out;
    // Three characters get past the length check, so here the unit itself is looked up and
    // refused.
    out = run_command("psoption pagesize 1xx 2y");
    EXPECT_NE(out.find("Unrecognized unit, choose from (mm in cm ft)."), std::string::npos) << out;

    run_command("psoption pagesize 210mm 297mm");
    EXPECT_EQ(ps_options.page_name, "custom");
    EXPECT_NEAR(ps_options.page_width, 595.28, 0.005);
    EXPECT_NEAR(ps_options.page_height, 841.89, 0.005);
    // The drawing square keeps 36 points from the left and right and is centred in height. Its
    // side is 595.28 - 72 = 523.28, its bottom (841.89 - 523.28) / 2 = 159.3 and its top 682.6,
    // each rounded to a whole number.
    EXPECT_EQ(ps_options.square_llx, 36);
    EXPECT_EQ(ps_options.square_lly, 159);
    EXPECT_EQ(ps_options.square_urx, 559);
    EXPECT_EQ(ps_options.square_ury, 683);
    // The resource file's first page is letter, the default.
    psoption_defaults();
    ASSERT_FALSE(ps_page_sizes.empty());
    EXPECT_EQ(ps_page_sizes[0].name, "letter");
    EXPECT_EQ(ps_options.page_name, "letter");
    // Letter is 612 x 792, so the side is 540, the bottom (792 - 540) / 2 = 126 and the top 666.
    EXPECT_EQ(ps_options.square_lly, 126);
    EXPECT_EQ(ps_options.square_ury, 666);
}

TEST(PostscriptOptions, NumberFormatsAreOneRealConversion)
{
    // Flags, width and precision are accepted around one e, f or g conversion in either case,
    // because the format is later given a single real number.
    const char *good[] = {"%.2f", "%.3f", "%8.3e", "%-g", "%+.1E", "%G", "%#5.1f"};
    // Text before or after the conversion, a second conversion, a width taken from an argument and
    // the length letter in "%.2lf" are all refused, even though printf itself would accept some of
    // them.
    const char *bad[] = {"", "%", "%s", "%d", "%n", "%.2f%s", "x%.2f", "%.2f ", "%*.2f", "%10.2fxx",
                         "%%", "%.2lf"};
    for (const char *w : good)
        EXPECT_TRUE(ps_number_format_valid(w)) << w;
    for (const char *w : bad)
        EXPECT_FALSE(ps_number_format_valid(w)) << w;
    psoption_defaults();
    run_command("psoption format \"%.3f\"");
    // Each coordinate is followed by a space, the last one too, so that points can be joined
    // without a separator.
    EXPECT_EQ(ps_point(1, -2.5), "1.000 -2.500 ");
    std::string out = run_command("psoption format \"%s\"");
    EXPECT_NE(out.find("bad number format"), std::string::npos) << out;
    EXPECT_EQ(ps_point(1, 2), "1.000 2.000 ");  // refused: kept
    // Length is checked apart from the form and has its own message: these nine characters are too
    // long, while the eight of "%10.2fxx" are listed above as a bad form.
    out = run_command("psoption format \"%.3fxxxxx\"");
    EXPECT_NE(out.find("String too long."), std::string::npos) << out;
    psoption_defaults();
    EXPECT_EQ(ps_point(1, 2), "1.00 2.00 ");
}

TEST(PostscriptData, HexImageBytes)
{
    // The shade is multiplied by 253 and cut down to a whole number: 0.99999 gives 252, which is
    // fc, and 0.5 gives 126.5 and so 126.
    EXPECT_EQ(ps_image_byte(0.99999), 0xfc);
    EXPECT_EQ(ps_image_byte(1e-6), 0x00);
    EXPECT_EQ(ps_image_byte(0.5), 126);
    int saved = sv::pszinfo;
    sv::pszinfo = 0;
    // One byte for m = n = 1: the shade at the centre.
    std::string one = image_text([](FILE *f) { write_grey_triangle_image(f, 1, 1, 0.2, 0.6, 0.8); });
    char want[16];
    // The shade starts at the first corner and goes half of the way towards each of the others:
    // 0.2 + 0.4 / 2 + 0.6 / 2 = 0.7. Times 253 that is 177, written as b1.
    snprintf(want, sizeof want, "{<%02x>}\n", (int)((0.2 + 0.2 + 0.3) * 253));
    EXPECT_EQ(one, want);
    std::string top = image_text([](FILE *f) { write_grey_triangle_image(f, 1, 1, 0.99999, 0.99999, 0.99999); });
    EXPECT_EQ(top, "{<fc>}\n");
    std::string grid = image_text([](FILE *f) { write_grey_triangle_image(f, 4, 4, 0.5, 0.5, 0.5); });
    // Two opening characters, two digits for each of the 16 bytes, and three closing characters
    // including the line break.
    EXPECT_EQ(grid.size(), 2 + 32 + 3u);
    std::string none = image_text([](FILE *f) { write_grey_triangle_image(f, 0, 4, 0.5, 0.5, 0.5); });
    EXPECT_EQ(none, "{<>}\n");
    // With this setting the image ends in a space instead of a line break, so other text can
    // follow on the same line.
    sv::pszinfo = 1;
    std::string spaced = image_text([](FILE *f) { write_grey_triangle_image(f, 1, 1, 0.5, 0.5, 0.5); });
    EXPECT_EQ(spaced, "{<7e>} ");
    sv::pszinfo = saved;
}

TEST(PostscriptExport, DepthOrderPutsMarkersAndCrossingsByKey)
{
    std::vector<PsFragment> list;
    // Twenty-one markers with keys from -3600 to 4400 in steps of 400. x0 carries the depth, to
    // show later that whole fragments were moved and not just their keys.
    for (int z = -10; z <= 10; z++) {
        PsFragment m{};
        m.kind = PS_KIND_MARKER;
        m.x0 = z;
        m.key = 400.0 * z + 400;
        list.push_back(m);
    }
    // The -2000 ties with the marker at depth -6, so the order check below allows equal keys. The
    // 4500 lies beyond the last marker and has to come out at the end.
    for (double key : {399.0, 401.0, -2000.0, 4500.0}) {
        PsFragment g{};
        g.key = key;
        list.push_back(g);
    }
    PsFragment x{};
    x.kind = PS_KIND_CROSSING;
    x.key = 400 * 0.0 + 400;
    list.push_back(x);
    ps_sort_fragments(list.data(), (int)list.size());
    for (size_t k = 1; k < list.size(); k++)
        EXPECT_LE(list[k - 1].key, list[k].key);
    EXPECT_EQ(list.front().kind, PS_KIND_MARKER);
    EXPECT_EQ(list.front().x0, -10);
    EXPECT_EQ(list.back().key, 4500.0);
    // A crossing at psxpos 0 sorts between the geometry below and above
    // depth 0.
    size_t at_399 = 0, at_crossing = 0, at_401 = 0;
    for (size_t k = 0; k < list.size(); k++) {
        if (list[k].key == 399.0)
            at_399 = k;
        if (list[k].kind == PS_KIND_CROSSING)
            at_crossing = k;
        if (list[k].key == 401.0)
            at_401 = k;
    }
    EXPECT_LT(at_399, at_crossing);
    EXPECT_LT(at_crossing, at_401);
}

TEST(PostscriptExport, CrossingSearchAgreesWithTheCrossingCommand)
{
    Vector X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1};
    fixture_empty_link();
    fixture_torus_knot(2, 3, 90, 0.5);
    // Without a list the search just counts, which tells the caller how much room to make for the
    // second call that fills it.
    int n = find_crossings(nullptr, nullptr, X, Y, Z);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(n, count_crossings());
    std::vector<PsFragment> list(n);
    int count = 0;
    find_crossings(list.data(), &count, X, Y, Z);
    ASSERT_EQ(count, 3);
    for (int k = 0; k < n; k++) {
        EXPECT_EQ(list[k].kind, PS_KIND_CROSSING);
        // y2 holds the running number of the crossing and x2 its sign, which must be the same for
        // all three crossings of this knot.
        EXPECT_EQ(list[k].y2, k);
        EXPECT_EQ(list[k].x2, list[0].x2);  // one sign
    }
    // The sign agrees with the writhe of the crossing command.
    count_crossings();
    // Three equal signs add up to the writhe, so one of them times 3 must match it.
    EXPECT_EQ(list[0].x2 * 3, crossing_writhe);

    // Crossings that fall exactly on beads are found once each.
    fixture_empty_link();
    fixture_squares_crossing_on_beads();
    EXPECT_EQ(find_crossings(nullptr, nullptr, X, Y, Z), 2);

    // An open component's closing segment is no edge: an open U whose
    // missing side would cross a bar crosses nothing.
    fixture_empty_link();
    // The missing side would run along y = 0 from x = 2 to x = 0. The loop above it crosses that
    // line at x = 1 and x = 1.5, so treating the U as closed would give 2 instead of 0. The loop
    // stays inside the other three sides.
    fixture_add_component({{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}}, false);
    fixture_add_component({{1, -1, 1}, {1, 1, 1}, {1.5, 1, 1}, {1.5, -1, 1}}, true);
    EXPECT_EQ(find_crossings(nullptr, nullptr, X, Y, Z), 0);
}

TEST(PostscriptExport, BothPassesCountTheSameFragments)
{
    ScratchFolder folder("psout");
    fixture_empty_link();
    fixture_torus_knot(2, 3, 60, 0.5);
    // These settings are global and this test has no fixture to reset them, so they are saved here
    // and put back at the end.
    int saved_mode = sv::psmode, saved_xing = sv::psxing;
    uint32_t saved_drawing = knot_drawing_mode;
    knot_drawing_mode = DRAW_SMOOTH;
    sv::psxing = 1;
    psoption_defaults();

    // Curve path: one piece per bead of the closed component, the 21
    // markers and the three crossings.
    sv::psmode = 40;
    std::string out = run_command("psout curves");
    // The first pass counts the fragments and the second stores them; the export prints this text
    // when the two disagree.
    EXPECT_EQ(out.find("number of fragments"), std::string::npos) << out;
    std::string text = read_file("curves.eps");
    EXPECT_EQ(count_lines_ending(text, " P0"), 60);
    EXPECT_EQ(count_lines_ending(text, "crossing  % crossing 0") + count_lines_ending(text, "crossing  % crossing 1") +
                  count_lines_ending(text, "crossing  % crossing 2"),
              3);
    int markers = 0;
    // The line break in front ties the match to the start of a line, and the search goes on one
    // character past each hit.
    for (size_t at = text.find("\n% z="); at != std::string::npos; at = text.find("\n% z=", at + 1))
        markers++;
    EXPECT_EQ(markers, 21);

    // Patch path: every quad the data pass offered is one patch line.
    sv::psmode = 1;
    run_command("psout patches");
    text = read_file("patches.eps");
    int patches = count_lines_ending(text, " Patch0");
    EXPECT_GT(patches, 0);
    // The transform still holds the quad count of the last run, so it must be compared before
    // another psout.
    EXPECT_EQ(patches, ps_transform.quad_counter);
    // Without the back-face test every quad drawn is kept: more of them.
    sv::psbackface = 0;
    run_command("psout all");
    EXPECT_GT(count_lines_ending(read_file("all.eps"), " Patch0"), patches);
    sv::psbackface = 1;

    sv::psmode = saved_mode;
    sv::psxing = saved_xing;
    knot_drawing_mode = saved_drawing;
}

TEST(PostscriptExport, OldMethodLeavesNoScratchFile)
{
    ScratchFolder folder("psold");
    fixture_empty_link();
    fixture_torus_knot(2, 3, 60, 0.5);
    int saved_mode = sv::psmode, saved_old = sv::psold;
    sv::psmode = 1;
    sv::psold = 1;
    std::string out = run_command("psout old");
    EXPECT_NE(out.find("reverting to old method"), std::string::npos) << out;
    EXPECT_NE(out.find("PostScript written to file `old.eps'"), std::string::npos) << out;
    // opendir needs a real path, so the test stops here if no scratch folder has been set.
    ASSERT_NE(scratch_dir, nullptr);
    DIR *d = opendir(scratch_dir);
    ASSERT_NE(d, nullptr);
    int left = 0;
    // Names starting with QV are taken as scratch files of the export; other entries in the folder
    // are ignored.
    while (dirent *e = readdir(d))
        if (strncmp(e->d_name, "QV", 2) == 0)
            left++;
    closedir(d);
    EXPECT_EQ(left, 0);
    sv::psmode = saved_mode;
    sv::psold = saved_old;
}

TEST(PostscriptOld, LinesSortAsSortDashN)
{
    // "x" counts as 0 and "1e2" as 1, not 100, so both land between -5 and 2.5. The two lines
    // starting with 10 are a tie, and their letters decide.
    std::vector<std::string> lines = {"10 b\n", "-5 x\n", "10 a\n", "2.5 z\n", "400.000000 1 -2\n", "x\n",
                                      "1e2 q\n", "-40480 0 1 -3\n"};
    ps_sort_lines(lines);
    // Numerically by the leading number as sort -n reads it (optional
    // minus, digits, a decimal point; no exponent; none reads 0), ties
    // bytewise.
    std::vector<std::string> want = {"-40480 0 1 -3\n", "-5 x\n", "x\n", "1e2 q\n", "2.5 z\n", "10 a\n", "10 b\n",
                                     "400.000000 1 -2\n"};
    EXPECT_EQ(lines, want);
}

TEST(BallsAndSticks, SplitStickPieceCounts)
{
    // A rod is halved until its pieces are shorter than the limit. Length 1.0 with limit 0.2 goes
    // to 0.5, 0.25 and 0.125, three halvings and so 8 pieces. A length equal to the limit is still
    // split, and a negative one stays whole.
    struct Case {
        double limit, length;
        int pieces;
    } cases[] = {{0.2, 0.1, 1}, {0.2, 0.2, 2}, {0.2, 1.0, 8}, {0.2, 0.39, 2}, {0.5, 3.0, 8}, {0.2, -0.5, 1},
                 // A rod of huge length is halved 8 times, not until its
                 // halves are short (which would take 2^56 fragments).
                 {0.2, 1e16, 256}, {0.2, 51.1, 256}, {0.2, 1e308, 256}};
    double saved = sv::pssdl;
    for (const Case &c : cases) {
        sv::pssdl = c.limit;
        ps_fragments = PsFragments{};
        // Pass 0 stores nothing and adds up the capacity, so no array is needed here.
        ps_fragments.pass = 0;
        ps_piece_counter = 0;
        double p[3] = {0, 0, 1}, q[3] = {c.length, 0, 3};
        split_stick(1, c.length, p, q);
        EXPECT_EQ(ps_fragments.capacity, c.pieces) << c.limit << " " << c.length;
        EXPECT_EQ(ps_piece_counter, c.pieces);
    }
    // The pieces run from the far end; only the first has element 0.
    sv::pssdl = 0.2;
    std::vector<PsFragment> store(8);
    ps_fragments = PsFragments{};
    // The array is borrowed from the local vector. The reset at the end of the test drops the
    // pointer before the vector goes away.
    ps_fragments.array = store.data();
    ps_fragments.capacity = 8;
    ps_fragments.pass = 1;
    double p[3] = {0, 0, 1}, q[3] = {1, 0, 3};
    split_stick(1, 1.0, p, q);
    EXPECT_EQ(ps_fragments.count, 8);
    EXPECT_EQ(store[0].element, PS_ELEMENT_FIRST_PIECE);
    for (int k = 1; k < 8; k++) {
        EXPECT_EQ(store[k].element, PS_ELEMENT_PIECE);
        // Each piece starts where the one before it ended, so the rod has no gaps, and the keys
        // grow with depth.
        EXPECT_NEAR(store[k].x0, store[k - 1].x1, 1e-12);
        EXPECT_GT(store[k].key, store[k - 1].key);
    }
    // The key is the depth at the middle of the piece. From 1 to 3 in eight steps is 0.25 each, so
    // the first piece spans 1 to 1.25 and has its middle at 1.125.
    EXPECT_NEAR(store[0].key, 1.125, 1e-12);
    ps_fragments = PsFragments{};
    sv::pssdl = saved;
}

TEST(PostscriptHeader, StringsAreEscaped)
{
    // Parentheses delimit a PostScript string and the backslash is its escape character, so all
    // three get a backslash in front.
    EXPECT_EQ(ps_escape("a(b)c\\d"), "a\\(b\\)c\\\\d");
    EXPECT_EQ(ps_escape(""), "");
}

TEST(PostscriptExport, FileFramesTitleAndShowpage)
{
    ScratchFolder folder("psframe");
    fixture_empty_link();
    fixture_torus_knot(2, 3, 60, 0.5);
    int saved_mode = sv::psmode, saved_bad = sv::badEPSF;
    sv::psmode = 40;
    psoption_defaults();
    std::filesystem::create_directories("dir/sub");
    run_command("name Knot(1)");
    // The option is a toggle: this call turns the name on and the one near the end turns it off
    // again for later tests.
    run_command("psoption name");
    sv::badEPSF = 1;
    run_command("psout dir/sub/knot");
    std::string text = read_file("dir/sub/knot.eps");
    // The title drops the folders while the Filename comment further down keeps them, and `.eps'
    // has been added to the bare name.
    EXPECT_EQ(text.rfind("%!PS-Adobe-2.0 EPSF-2.0\n%%Title: knot.eps\n%%Creator: Quorvane\n", 0), 0u) << text.substr(0, 200);
    EXPECT_NE(text.find("\n% Filename: dir/sub/knot.eps\n"), std::string::npos);
    EXPECT_NE(text.find("moveto (Knot\\(1\\)) dup\n"), std::string::npos);
    const std::string end = "% End data\n\n% showpage\n\n\ngrestore\n\n";
    // Without this a file shorter than the ending would make the subtraction below wrap round.
    ASSERT_GE(text.size(), end.size());
    EXPECT_EQ(text.substr(text.size() - end.size()), end);
    sv::badEPSF = 0;
    // An extension in capitals is recognised, so no second one is added. With the setting at 0,
    // showpage is written as a command instead of a comment.
    run_command("psout dir/sub/plain.EPS");
    text = read_file("dir/sub/plain.EPS");
    const std::string plain_end = "% End data\n\nshowpage\n\n\ngrestore\n\n";
    EXPECT_EQ(text.substr(text.size() - plain_end.size()), plain_end);
    run_command("psoption name");
    sv::psmode = saved_mode;
    sv::badEPSF = saved_bad;
}
