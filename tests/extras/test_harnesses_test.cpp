// The developer `test` subcommands with oracles of their own: crossing
// numbers from continued fractions, the cyclic and linear `par` forms,
// circumspheres, the cell-slice EOBJ file read back, the bracketing merge
// against a pixel-by-pixel choice, the trial CSV and its echoed lines, the
// folder listing, PAM and MRC loads (the MRC file written by mrcfile), the
// planets' tetrahedron and the code normaliser.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/process.h"
#include "common/settings_vars.h"
#include "common/switches.h"
#include "extras/eobj.h"
#include "extras/extras.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "fixtures/scratch_folder.h"
#include "model/link.h"
#include "render/view_display.h"
#include "tools/tools.h"

namespace {

// The words run as without windows.
struct NoGraphics {
    // This initialiser runs before the constructor's body, so it holds the caller's value before
    // the flag is zeroed. The destructor puts it back on any way out of the test, a failed ASSERT
    // included.
    int was = graphics_enabled;
    NoGraphics() { graphics_enabled = 0; }
    ~NoGraphics() { graphics_enabled = was; }
};

std::string stdout_of(const char *line)
{
    testing::internal::CaptureStdout();
    std::string said = run_command(line);
    // The returned text goes first and the captured text after it, whichever was produced first,
    // so a comparison shows nothing about how the two interleave.
    return said + testing::internal::GetCapturedStdout();
}

std::string file_text(const char *name)
{
    // Binary mode keeps each byte as it is, which the PNG signature needs with its \r\n and \n. A
    // file that can't be opened gives an empty string, so a missing file shows up as a failed
    // comparison.
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool exists(const char *name)
{
    // F_OK asks just whether the name is there, not whether it can be read.
    return access(name, F_OK) == 0;
}

// The sum of the partial quotients of |p|/|q|, as the tangle's crossing
// number: p when q is 1 (but 0 for 1/1), 0 when either is 0.
int partial_quotient_sum(int p, int q)
{
    // The sign plays no part: -5/3 sums like 5/3, which is 1 + 1 + 2 = 4.
    p = std::abs(p), q = std::abs(q);
    if (p == 0 || q == 0)
        return 0;
    // The loop below would give p for p/1 as well, but 1 for 1/1, where 0 is wanted; this branch
    // is there for that case.
    if (q == 1)
        return p == 1 ? 0 : p;
    int sum = 0;
    // Euclid's algorithm, adding up the quotients. 17/12 gives 1, 2, 2, 2 with remainders 5, 2, 1,
    // 0, so 7. A fraction below 1 just starts with a quotient of 0: 2/5 gives 0, 2, 2, so 4.
    while (q) {
        sum += p / q;
        int r = p % q;
        p = q;
        q = r;
    }
    return sum;
}

TEST(TestBench, NxingsReducesTheFractionAndSumsItsPartialQuotients)
{
    OutputCapture out;
    struct Case {
        int p, q, rp, rq;
    };
    // Two cases, 6/4 and 10/25, have a common factor to take out. The others are in lowest terms
    // already and cover a fraction below 1, a whole number and a negative numerator, whose sign
    // must stay in the printed fraction.
    for (const Case &c : {Case{6, 4, 3, 2}, Case{3, 5, 3, 5}, Case{17, 12, 17, 12}, Case{7, 1, 7, 1},
                          Case{-5, 3, -5, 3}, Case{10, 25, 2, 5}}) {
        char line[64], want[64];
        snprintf(line, sizeof line, "test nxings %d %d", c.p, c.q);
        snprintf(want, sizeof want, "%d/%d:  nxings is %d\n", c.rp, c.rq, partial_quotient_sum(c.rp, c.rq));
        std::string said = run_command(line);
        EXPECT_NE(said.find(want), std::string::npos) << line << ": " << said;
        EXPECT_GT(component_count, 0) << "the tangle of " << line << " was built";
    }
    forget_last_complaint();
    // With both numbers zero there is no common factor to divide by; the command must complain,
    // print the fraction as given and answer 0.
    EXPECT_EQ(run_command("test nxings 0 0"), " *** Nxings (0, 0) called\n0/0:  nxings is 0\n");
}

TEST(TestBench, ParTakesTheCyclicOrTheLinearFormByItsFourthLetter)
{
    OutputCapture out;
    // The variable is global, so it is put back at the end. The checks in between are EXPECTs,
    // which do not return, so a failed one still reaches that line.
    const double saved = sv::par3;
    sv::par3 = 4;
    // The expected values fit x becoming (a x + b) / c, with c taken as 1 when absent: here (2 * 4
    // + 1) / 1 = 9, and below (1 * 9 + 3) / 4 = 3.
    run_command("test par 3 2 1");
    EXPECT_EQ(sv::par3, 9.0);
    run_command("test paradjust 3 1 3 4");
    EXPECT_EQ(sv::par3, 3.0);
    // The cyclic form adds the step and reduces by the modulus. From 3 with step 1 and modulus 5
    // the value goes to 4, wraps to 0, then goes to 1.
    for (double want : {4.0, 0.0, 1.0}) {
        run_command("test parm 3 1 5");
        EXPECT_EQ(sv::par3, want);
    }
    // 1 - 2 is -1, which must come out as 4: the result lies in 0 to 4 for a negative step too.
    run_command("test parmod 3 -2 5");
    EXPECT_EQ(sv::par3, 4.0);
    forget_last_complaint();
    EXPECT_EQ(run_command("test parmod 3 1 0"), " *** parmod needs a modulus other than 0\n");
    // A refused modulus leaves the variable as it was.
    EXPECT_EQ(sv::par3, 4.0);
    sv::par3 = saved;
}

TEST(TestBench, SpheresThroughFourBeads)
{
    NoGraphics no_windows;
    OutputCapture out;
    fixture_empty_link();
    // The first four beads lie on the unit sphere about the origin, so the answer is known
    // exactly. The three after them are there to be moved by `test s`.
    fixture_add_component({{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {5, 5, 5}, {7, 1, 2}, {0, 3, 3}}, false);
    EXPECT_EQ(run_command("test circumsphere"), "Sphere of radius 1.000 at (0.000, 0.000, 0.000)\n"
                                                "Checking: 1.000000 1.000000 1.000000 1.000000\n");
    // `s` runs `select` (nothing without graphics) and then `sphere`.
    std::vector<Vector> before(bead_positions, bead_positions + 7);
    run_command("test s");
    EXPECT_NEAR(bead_positions[4].x, 0, 1e-12);
    EXPECT_NEAR(bead_positions[4].z, 0, 1e-12);
    // Each bead from the fifth on must be equally far from the four before it. The positions are
    // the final ones, so bead 5 is measured against bead 4 where it was moved to, not where it
    // started. The tolerance grows with the radius r.
    for (int k = 0; k + 4 < bead_count; ++k) {
        double r = distance_vector(&bead_positions[k + 4], &bead_positions[k]);
        for (int j = 1; j < 4; ++j)
            EXPECT_NEAR(distance_vector(&bead_positions[k + 4], &bead_positions[k + j]), r, 1e-9 * r) << k;
    }
    EXPECT_EQ(bead_positions[0].x, before[0].x) << "the first four stay";
}

// The strips of an EOBJ file: one vector of indices a line.
std::vector<std::vector<int>> strips_of(const std::string &text)
{
    std::vector<std::vector<int>> strips;
    std::istringstream lines(text);
    std::string line;
    // A line counts as a strip when its first character is `s`. The numbers after it are read
    // until something that is not an integer, so comment and vertex lines are passed over.
    while (std::getline(lines, line))
        if (!line.empty() && line[0] == 's') {
            std::istringstream w(line.substr(1));
            std::vector<int> s;
            int i;
            while (w >> i)
                s.push_back(i);
            strips.push_back(s);
        }
    return strips;
}

TEST(TestBench, CellSlicesMakeAnEobjFileOfStrips)
{
    ScratchFolder here("cell");
    OutputCapture out;
    fixture_empty_link();
    // Four triangles stacked at z = 0 to 3. Corner k of component c becomes vertex 3c + k, which
    // is how the strips below are numbered.
    for (int c = 0; c < 4; ++c)
        fixture_add_component({{0, 0, double(c)}, {1, 0, double(c)}, {1, 1, double(c)}}, true);
    EXPECT_EQ(run_command("test cell slab 2"), "components per slice is 2\nnumber of slices is 2\n");
    std::string text = file_text("slab.eobj");
    ASSERT_EQ(text.rfind("# cell\n12\n0.000000 0.000000 0.000000\n", 0), 0u) << text;
    // The comparison is exact in order as well as content. With two components a slice, the strips
    // join c to c + 1 inside a slice, such as {0, 3}, and c to c + 2 between slices, such as {0,
    // 6}: 4 + 6 + 6 strips in all.
    std::vector<std::vector<int>> want = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {9, 10, 11},
                                          // across the two components of each slice
                                          {0, 3}, {1, 4}, {2, 5}, {6, 9}, {7, 10}, {8, 11},
                                          // across the slices
                                          {0, 6}, {1, 7}, {2, 8}, {3, 9}, {4, 10}, {5, 11}};
    EXPECT_EQ(strips_of(text), want);
    FILE *in = fopen("slab.eobj", "r");
    ASSERT_NE(in, nullptr);
    eOBJ *read = read_eobj(in, 0, 1.0);
    fclose(in);
    EXPECT_NE(read, nullptr) << "the entity-object reader takes the file";
    if (read)
        release_eobj(read);

    // 4 components in slices of 3: only the components' own strips.
    forget_last_complaint();
    // 4 / 3 in whole numbers is 1 slice with one component left over, so the components can't be
    // paired up. The file is still written, with the four outlines alone.
    EXPECT_EQ(run_command("test cell odd 3"),
              "components per slice is 3\nnumber of slices is 1\n *** does not computer, panicking1\n");
    EXPECT_EQ(strips_of(file_text("odd.eobj")).size(), 4u);
    forget_last_complaint();
    EXPECT_EQ(run_command("test cell none 0"), " *** test cell needs at least 1 component per slice, not 0\n");
    // The bad count is refused before a file is made.
    EXPECT_FALSE(exists("none.eobj"));
}

// The caller must give w * h * 3 bytes, since the size is not checked here. The stream closes on
// return, so the file is complete before a command reads it.
void write_ppm(const char *name, int w, int h, const std::vector<unsigned char> &rgb)
{
    std::ofstream f(name, std::ios::binary);
    f << "P6\n" << w << " " << h << "\n255\n";
    f.write(reinterpret_cast<const char *>(rgb.data()), rgb.size());
}

TEST(TestBench, BracketKeepsThePixelNearestTheGreyLevel)
{
    ScratchFolder here("bracket");
    OutputCapture out;
    const int w = 3, h = 2;
    std::vector<unsigned char> img[3];
    // A fixed seed gives the same images on each run with the same C library, so a failure can be
    // repeated.
    srand(7);
    for (auto &i : img)
        for (int k = 0; k < w * h * 3; ++k)
            i.push_back(static_cast<unsigned char>(rand() % 256));
    // Ties go to the earlier image: pixel 0 equal in all three.
    for (auto &i : img)
        i[0] = i[1] = i[2] = 50;
    for (int k = 0; k < 3; ++k)
        write_ppm((std::to_string(k) + ".ppm").c_str(), w, h, img[k]);
    run_command("test bracket 120");
    std::string want = "P6\n3 2\n255\n";
    for (int p = 0; p < w * h; ++p) {
        // The starting distance is far above the largest possible one, so image 0 is taken first.
        // After that the strict < lets a later image win only when it is nearer, which sends ties
        // to the earlier one.
        int best = 0, best_d = 1 << 30;
        for (int k = 0; k < 3; ++k) {
            // The grey level is the whole-number mean of the three channels: (50 + 50 + 50) / 3 =
            // 50, which is 70 away from 120. The division drops the remainder, so the choice can
            // hang on that rounding.
            int d = std::abs((img[k][3 * p] + img[k][3 * p + 1] + img[k][3 * p + 2]) / 3 - 120);
            if (d < best_d)
                best = k, best_d = d;
        }
        // All three bytes come from the one chosen image; channels are not mixed between images.
        want.append(reinterpret_cast<const char *>(&img[best][3 * p]), 3);
    }
    EXPECT_EQ(file_text("out.ppm"), want);
    EXPECT_EQ(file_text("120.png").substr(0, 8), "\x89PNG\r\n\x1a\n") << "convert made the PNG";

    // Unequal sizes, and a missing image: nothing is written.
    unlink("out.ppm");
    // 2x3 needs the same 18 bytes as 3x2, so the images differ in their dimensions alone and a
    // comparison of data lengths would not notice.
    write_ppm("1.ppm", 2, 3, img[1]);
    forget_last_complaint();
    EXPECT_EQ(run_command("test bracket 9"), " *** test bracket: the three images differ in size\n");
    // 1.ppm still has the other shape here, yet the complaint must be about the missing image.
    unlink("2.ppm");
    forget_last_complaint();
    EXPECT_NE(run_command("test bracket 9").find("can't read the image `2.ppm'"), std::string::npos);
    EXPECT_FALSE(exists("out.ppm"));
    EXPECT_FALSE(exists("9.png"));
}

// With -securely the merge is made but the converter never starts.
std::vector<std::string> bracket_starts;

TEST(TestBench, BracketSecurelyStartsNoConverter)
{
    ScratchFolder here("bracket");
    for (const char *name : {"0.ppm", "1.ppm", "2.ppm"})
        write_ppm(name, 1, 1, {10, 20, 30});
    void (*saved_hook)(const char *) = process_start_hook;
    // The hook is a plain function pointer, so the lambda can't capture anything; that is why the
    // list it fills is at namespace scope.
    process_start_hook = [](const char *program) { bracket_starts.push_back(program); };
    secure_mode = 1;
    std::string text = run_command("test bracket 100");
    // Secure mode and the hook are put back before the checks, so a failure below can't leave
    // either one set for the tests that follow.
    secure_mode = 0;
    process_start_hook = saved_hook;
    EXPECT_NE(text.find(" *** ALERT: Calls to system () are not allowed when running securely.\n"), std::string::npos)
        << text;
    EXPECT_EQ(bracket_starts, std::vector<std::string>{});
    EXPECT_FALSE(exists("100.png"));
}

TEST(TestBench, TrialsWriteTheirCsvAndEchoTheFirstNineLines)
{
    NoGraphics no_windows;
    ScratchFolder here("trials");
    OutputCapture out;
    forget_last_complaint();
    EXPECT_EQ(run_command("test data run 5"), " *** Data file not opened.\n");
    EXPECT_EQ(run_command("test data 12 4.5 20"), "Nsegs = 12, Radius = 4.50, Views = 20\n\t");
    // A word that is no keyword names a new data file, to which .csv is added. The settings given
    // on the line before are kept and shown again.
    EXPECT_EQ(run_command("test data series"),
              "File `series.csv' opened to receive data!\nNsegs = 12, Radius = 4.50, Views = 20\n\t");
    forget_last_complaint();
    // One file is open at a time: a second name is refused, and the check further down that
    // other.csv does not exist confirms it.
    EXPECT_EQ(run_command("test data other"), " *** You must do a `test data close' first!\n");
    for (const char *line : {"test data run 0", "test data run 10001"}) {
        forget_last_complaint();
        EXPECT_NE(run_command(line).find("Absurd value of"), std::string::npos) << line;
    }
    // The count of echoed lines runs on through the whole process, so the exact text can be
    // compared only if no earlier test has echoed anything. The rise in the count is checked
    // either way.
    const int echoed = echoed_line_count;
    testing::internal::CaptureStderr();
    run_command("test data run 4");
    std::string err = testing::internal::GetCapturedStderr();
    run_command("test data close");
    EXPECT_FALSE(exists("other.csv"));
    if (echoed == 0) {
        EXPECT_EQ(err, "unknot 12\njitter 1.0e19\nfitto sphere 4.500000\n"
                       "unknot 12\njitter 1.0e19\nfitto sphere 4.500000\n"
                       "unknot 12\njitter 1.0e19\nfitto sphere 4.500000\n");
    }
    // Four trials of three commands each make 12. The count goes on past the ninth line, where the
    // echo to stderr stops, so the expected text above holds three trials and not four.
    EXPECT_EQ(echoed_line_count, echoed + 12);
    std::istringstream csv(file_text("series.csv"));
    std::string line;
    int rows = 0;
    double last_length = 0;
    while (std::getline(csv, line)) {
        int t, segs, views;
        double length, acn, bridge, radius;
        // All seven fields must be read. This is an ASSERT because a short line would leave some
        // of the variables without a value.
        ASSERT_EQ(sscanf(line.c_str(), "%d, %lf, %lf, %lf, %d, %lf, %d", &t, &length, &acn, &bridge, &segs, &radius,
                         &views),
                  7)
            << line;
        EXPECT_EQ(t, rows);
        EXPECT_EQ(segs, 12);
        // Exact comparison is fine here, as 4.5 has an exact binary form and survives being
        // printed and read.
        EXPECT_EQ(radius, 4.5);
        EXPECT_EQ(views, 20);
        EXPECT_GE(acn, 0);
        EXPECT_GE(bridge, 1);
        last_length = length;
        ++rows;
    }
    // The two refused runs, of 0 and 10001 trials, must have added no rows.
    EXPECT_EQ(rows, 4);
    // The last trial's length is the closed polygon now in place.
    double sum = 0;
    // Following bead_next takes in the edge from the last bead back to the first, which a plain i
    // to i + 1 walk would leave out.
    for (int i = 0; i < bead_count; ++i)
        sum += distance_vector(&bead_positions[i], &bead_positions[bead_next[i]]);
    // The tolerance is relative and loose, because the length has been through the decimal text of
    // the file.
    EXPECT_NEAR(last_length, sum, 1e-5 * sum);
    forget_last_complaint();
    EXPECT_EQ(run_command("test data close"), " *** no data file opened\n");

    // The exit puts an open file in place with the trials run so far.
    run_command("test data kept");
    run_command("test data run 1");
    EXPECT_FALSE(exists("kept.csv")) << "written whole when closed";
    close_trial_file();
    const std::string kept = file_text("kept.csv");
    // One trial gives one line, so the file has no heading row.
    EXPECT_EQ(std::count(kept.begin(), kept.end(), '\n'), 1) << kept;
    EXPECT_FALSE(trial_file_open());
}

TEST(TestBench, DirListsTheFolder)
{
    ScratchFolder here("dir");
    OutputCapture out;
    // Each stream is a temporary that closes at the end of its statement, so both files exist
    // before the folder is read.
    for (const char *name : {"alpha", "beta"})
        std::ofstream(name) << "x";
    std::string said = stdout_of("test dir");
    const std::string head = "Directory stream is now open";
    ASSERT_EQ(said.rfind(head, 0), 0u) << said;
    // The total of 4 is the two files plus the entries `.` and `..`.
    size_t end = said.find("\n\nreaddir() found a total of 4 files\n\nDirectory stream is now closed");
    ASSERT_NE(end, std::string::npos) << said;
    std::istringstream names(said.substr(head.size(), end - head.size()));
    // readdir gives names in no set order, so they are compared as a set.
    std::set<std::string> got;
    std::string n;
    while (names >> n)
        got.insert(n);
    EXPECT_EQ(got, (std::set<std::string>{".", "..", "alpha", "beta"}));

    testing::internal::CaptureStderr();
    run_command("test dir no-such-folder");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "no directory `no-such-folder'\nNo such file or directory\n");
}

TEST(TestBench, PamAndMrcLoadsReportTheirSizes)
{
    ScratchFolder here("pam");
    OutputCapture out;
    {
        // The block closes the stream, so the file is whole before it is loaded. The 18 bytes of
        // data are 3 * 2 pixels of 3 channels.
        std::ofstream f("pic.pam", std::ios::binary);
        f << "P7\nWIDTH 3\nHEIGHT 2\nDEPTH 3\nMAXVAL 255\nTUPLTYPE RGB\nENDHDR\n" << std::string(18, 'a');
    }
    EXPECT_NE(run_command("test pam pic.pam").find("good load of PAM of size 3x2\n"), std::string::npos);
    forget_last_complaint();
    EXPECT_NE(run_command("test pam missing.pam").find(" *** test failed\n"), std::string::npos);

    // numpy lists the slowest axis first, so the shape (2, 3, 4) is z, y, x and the load must
    // report 4x3x2.
    const char *script = "import mrcfile, numpy\n"
                         "with mrcfile.new('vol.mrc') as m:\n"
                         "    m.set_data(numpy.arange(24, dtype=numpy.float32).reshape(2, 3, 4))\n";
    std::ofstream("make.py") << script;
    // Any failure of the script skips the rest of the test; the PAM checks above have been made by
    // then.
    if (system("/usr/bin/python3 make.py 2>/dev/null") != 0)
        GTEST_SKIP() << "python3-mrcfile is not installed";
    EXPECT_NE(run_command("test mrc vol.mrc").find("\ngood load of MRC of size 4x3x2\n"), std::string::npos);
    forget_last_complaint();
    EXPECT_NE(run_command("test mrc").find(" *** test failed\n"), std::string::npos) << "no default map here";
}

TEST(TestBench, TetraGivesTheVolumeOfThePlanetsTetrahedron)
{
    ScratchFolder here("tetra");
    OutputCapture out;
    forget_last_complaint();
    EXPECT_EQ(run_command("test tetra"), " *** test tetra needs the file `loc' in the current folder\n");
    // RA 0h, 6h and DEC 0, 0, +90: the vectors (d, 0, 0), (0, d, 0), (0, 0, d).
    std::ofstream("loc") << "Mercury: 0 0 0 0 0 0 0.5\nVenus: 6 0 0 0 0 0 0.75\nMars: 0 0 0 90 0 0 1.5\n";
    std::string said = stdout_of("test tetra");
    char want[64];
    // Three vectors at right angles from the origin span a tetrahedron of a sixth of the product
    // of their lengths: 0.5 * 0.75 * 1.5 / 6 = 0.09375, printed as 0.093750.
    snprintf(want, sizeof want, "%f cubic AU\n", 0.5 * 0.75 * 1.5 / 6);
    EXPECT_NE(said.find(want), std::string::npos) << said;
    EXPECT_NE(said.find("Venus:\nRA: 6h0m0.0s (6.000000)   DEC: 0d0m0.0s (0.000000)   DIST: 0.75000000\n"),
              std::string::npos)
        << said;
    // Five numbers where a planet needs seven: three for RA, three for DEC and the distance.
    std::ofstream("loc") << "Mercury: 0 0 0 0 0\n";
    forget_last_complaint();
    EXPECT_NE(stdout_of("test tetra").find(" *** bad planet positions in `loc'\n"), std::string::npos);
}

TEST(TestBench, CodesAreNormalisedToSignedIntegersWithSingleSeparators)
{
    NoGraphics no_windows;
    char out[108];
    normalise_code(out, sizeof out, "   3  -5  7\n");
    EXPECT_STREQ(out, "3 -5 7");
    // A comma is dropped without parting the digits, so 4,6 becomes 46. `(x)` goes too, and the
    // blanks on its two sides become one.
    normalise_code(out, sizeof out, "4,6 (x) 8");
    EXPECT_STREQ(out, "46 8");
    int a, b;
    // The first two numbers go to a and b, and just the remainder of the line is normalised into
    // the code. A line that does not begin with numbers gives 0, as checked below.
    EXPECT_EQ(diagram_test_parse_line("7 2   4 -8 10 2\n", &a, &b, out, sizeof out), 1);
    EXPECT_EQ(a, 7);
    EXPECT_EQ(b, 2);
    EXPECT_STREQ(out, "4 -8 10 2");
    EXPECT_EQ(diagram_test_parse_line("seven\n", &a, &b, out, sizeof out), 0);
    OutputCapture capture;
    forget_last_complaint();
    EXPECT_EQ(run_command("test diagram x"), " *** nuthin' yet\n") << "the diagram test needs graphics";
}

TEST(TestBench, SamplingCheckAndTheWindowWordsWithoutGraphics)
{
    NoGraphics no_windows;
    OutputCapture out;
    EXPECT_EQ(stdout_of("test hemisample"), "0 0\n10 0\n20 0\n30 0\n40 0\n50 0\n60 0\n70 0\n80 0\n");
    std::istringstream rows(stdout_of("test hemisample 9000"));
    int angle, count, k = 0;
    while (rows >> angle >> count) {
        EXPECT_EQ(angle, 10 * k++);
        if (angle == 0) {
            // Polar angles uniform in 0..90: one in nine lies within 10 degrees of the pole.
            EXPECT_NEAR(count, 1000, 5 * sqrt(1000.0));
        }
    }
    EXPECT_EQ(k, 9);
    fixture_empty_link();
    fixture_square();
    std::vector<Vector> before(bead_positions, bead_positions + bead_count);
    // Without graphics these words must say nothing and leave the link alone; one coordinate of
    // bead 2 stands for the link.
    for (const char *line : {"test select 1", "test rotate 0.9 0.9 2 0", "test unproject", "test depth", "test bug"})
        EXPECT_EQ(stdout_of(line), "") << line;
    EXPECT_EQ(bead_positions[2].x, before[2].x);
}

// The length of component c along its beads.
double component_length(int c)
{
    double length = 0;
    // The walk stops at the last bead, so the length is that of an open chain: an edge closing the
    // component is not counted, and a single bead gives 0.
    for (int i = component_table[c].first; i < component_table[c].last; ++i)
        length += distance_vector(&bead_positions[i], &bead_positions[i + 1]);
    return length;
}

double angle_between(const Vector &a, const Vector &b)
{
    // Rounding can push the cosine of nearly parallel vectors just past 1, where acos gives NaN,
    // hence the clamp. Neither vector may be zero. The answer is in degrees.
    return acos(std::clamp(dot_vector(&a, &b) / (length_vector(&a) * length_vector(&b)), -1.0, 1.0)) * 180 / M_PI;
}

TEST(TestBench, ArcsAndSegmentsAboutTheLoopingSphere)
{
    NoGraphics no_graphics;
    extras_upcalls.dna_fit_bezier_arc = dna_fit_bezier_arc;
    const UtilitySphere saved = utility_sphere;
    // A centre away from the origin and a radius other than 1, so that a forgotten shift or scale
    // shows in the checks below.
    utility_sphere = {{1, -2, 3}, 6};
    const Vector z = utility_sphere.centre;
    sRand(5);

    // Bezier family A 4, B 2, C 1.5: target lengths 2, 3, 4.5 and 6.75, each
    // an arc between the same two points (none when they lie farther
    // apart than the length).  The arcs are made as the looping search
    // makes them, in units of the sphere's radius about its centre.
    fixture_square();
    EXPECT_EQ(run_command("test bezier 4 2 1.5"), "");
    // The targets are B times powers of C: 2, 2 * 1.5 = 3, 3 * 1.5 = 4.5 and 4.5 * 1.5 = 6.75.
    const double targets[] = {2, 3, 4.5, 6.75};
    ASSERT_GE(component_count, 1);
    // An arc is left out when its length is too short to span the two points, so the missing ones
    // are the first. With three components this is 1, and component 0 is matched with target 3.
    const int first_arc = 4 - component_count;
    const Vector p = bead_positions[component_table[0].first], q = bead_positions[component_table[0].last];
    for (int c = 0; c < component_count; ++c) {
        EXPECT_EQ(component_table[c].last - component_table[c].first, BEZIER_FAMILY_EDGES) << c;
        // Bead positions are in full units, so the length is divided by the radius 6 to compare it
        // with the target, to within one per cent.
        EXPECT_NEAR(component_length(c) / 6, targets[first_arc + c], 0.01 * targets[first_arc + c]) << c;
        EXPECT_NEAR(distance_vector(&bead_positions[component_table[c].first], &p), 0, 1e-9) << c;
        EXPECT_NEAR(distance_vector(&bead_positions[component_table[c].last], &q), 0, 1e-9) << c;
    }
    for (int k = 0; k < first_arc; ++k)
        EXPECT_GT(distance_vector(&p, &q) / 6, targets[k]) << "an arc was left out that could be made";
    for (const char *line : {"test bezier 4 2 1", "test bezier 4 0 2"}) {
        const int beads = bead_count;
        EXPECT_EQ(run_command(line), " *** test bezier needs B not 0 and C above 1 (the lengths grow by C)\n");
        EXPECT_EQ(bead_count, beads) << line;
    }

    // The fan: from an empty link a segment of length 1 ending at P + Z with
    // |P| the sphere's radius; each further one ends at the base moved by Z
    // and leaves perpendicular to the kept direction, within half the fan.
    // With no direction chosen yet the fan starts afresh on a link that has
    // components too (the kept direction is zero: no perpendicular).
    fan_direction = fan_base = Vector{0, 0, 0};
    fixture_empty_link();
    fixture_square();
    EXPECT_EQ(run_command("test fan 40"), "");
    ASSERT_EQ(component_count, 2);
    Vector fresh;
    sub_vector(&fresh, &bead_positions[component_table[1].last], &z);
    EXPECT_NEAR(length_vector(&fresh), 6, 1e-12);
    fixture_empty_link();
    EXPECT_EQ(run_command("test fan 40"), "");
    ASSERT_EQ(component_count, 1);
    Vector end = bead_positions[1], start = bead_positions[0], base;
    sub_vector(&base, &end, &z);
    EXPECT_NEAR(length_vector(&base), 6, 1e-12);
    Vector d;
    sub_vector(&d, &start, &end);
    EXPECT_NEAR(length_vector(&d), 1, 1e-12);
    for (int k = 1; k <= 20; ++k) {
        Vector expected_end;
        // The expected end must be worked out before the command runs, because the command moves
        // fan_base on to the next base.
        add_vector(&expected_end, &fan_base, &z);
        EXPECT_EQ(run_command("test fan 40"), "");
        ASSERT_EQ(component_count, k + 1);
        const Vector s0 = bead_positions[component_table[k].first], s1 = bead_positions[component_table[k].last];
        EXPECT_NEAR(distance_vector(&s1, &expected_end), 0, 1e-12) << k;
        Vector u, n, from_d;
        sub_vector(&u, &s0, &s1);
        EXPECT_NEAR(length_vector(&u), 1, 1e-12) << k;
        // d is the direction of the first segment. Each later one must stay at right angles to it,
        // not to the segment just before.
        EXPECT_NEAR(dot_vector(&u, &d), 0, 1e-12) << k;
        // The fan is measured from D x n, n = unit(P x D), P the base before
        // this call.
        Vector before_base;
        sub_vector(&before_base, &expected_end, &z);
        // n is not scaled to unit length, which does no harm: angle_between divides by the
        // lengths.
        cross_vector(&n, &before_base, &d);
        cross_vector(&from_d, &d, &n);
        // The whole fan is 40 degrees wide, so a segment may lean 20 to either side; the small
        // extra is for rounding.
        EXPECT_LE(angle_between(u, from_d), 20 + 1e-9) << k;
    }

    // The cone: segments ending at (0, 0, R) + Z from within 15 degrees of +z.
    fixture_empty_link();
    // The apex is the top of the sphere: (1, -2, 3 + 6) = (1, -2, 9).
    const Vector apex{z.x, z.y, z.z + 6}, up{0, 0, 1};
    for (int k = 0; k < 50; ++k)
        EXPECT_EQ(run_command("test cone 30"), "");
    ASSERT_EQ(component_count, 50);
    for (int c = 0; c < 50; ++c) {
        const Vector s0 = bead_positions[component_table[c].first], s1 = bead_positions[component_table[c].last];
        EXPECT_NEAR(distance_vector(&s1, &apex), 0, 1e-12) << c;
        Vector u;
        sub_vector(&u, &s0, &s1);
        EXPECT_NEAR(length_vector(&u), 1, 1e-12) << c;
        EXPECT_LE(angle_between(u, up), 15 + 1e-9) << c;
    }
    utility_sphere = saved;
}

TEST(TestBench, ViewTurnsToTheOrientationBetweenTwoFrames)
{
    OutputCapture out;
    const Vector x = {1, 0, 0}, y = {0, 1, 0}, minus_x = {-1, 0, 0}, minus_y = {0, -1, 0}, z = {0, 0, 1};
    Vector u, v;
    // The second frame is the first turned 90 degrees about z, so a quarter of the way is 22.5
    // degrees, or pi / 8.
    ASSERT_TRUE(interpolate_frames(&x, &y, &y, &minus_x, 0.25, &u, &v));
    const double a = M_PI / 8;
    EXPECT_NEAR(u.x, cos(a), 1e-9);
    EXPECT_NEAR(u.y, sin(a), 1e-9);
    EXPECT_NEAR(v.x, -sin(a), 1e-9);
    EXPECT_NEAR(v.y, cos(a), 1e-9);
    // The ends are the frames themselves.
    ASSERT_TRUE(interpolate_frames(&x, &y, &y, &z, 0, &u, &v));
    EXPECT_NEAR(u.x, 1, 1e-12);
    EXPECT_NEAR(v.y, 1, 1e-12);
    ASSERT_TRUE(interpolate_frames(&x, &y, &y, &z, 1, &u, &v));
    EXPECT_NEAR(u.y, 1, 1e-9);
    EXPECT_NEAR(v.z, 1, 1e-9);
    // Half a turn about z: the way round stays in the plane.
    ASSERT_TRUE(interpolate_frames(&x, &y, &minus_x, &minus_y, 0.5, &u, &v));
    EXPECT_NEAR(u.z, 0, 1e-9);
    EXPECT_NEAR(length_vector(&u), 1, 1e-9);
    // The first frame's two vectors are the same, so they fix no orientation and the call must
    // report failure.
    EXPECT_FALSE(interpolate_frames(&x, &x, &y, &z, 0.5, &u, &v));

    // T = 1 / 2 of a quarter turn about z.
    run_command("test view 1 0 0 0 1 0 0 1 0 -1 0 0 1 2");
    // The rotation is stored with four entries to a step: the x and y of u are at 0 and 4, those
    // of v at 1 and 5.
    EXPECT_NEAR(view_rotation[0], cos(M_PI / 4), 1e-9);
    EXPECT_NEAR(view_rotation[4], sin(M_PI / 4), 1e-9);
    EXPECT_NEAR(view_rotation[1], -sin(M_PI / 4), 1e-9);
    EXPECT_NEAR(view_rotation[5], cos(M_PI / 4), 1e-9);
    forget_last_complaint();
    EXPECT_EQ(run_command("test view 0 0 0 0 1 0 0 1 0 -1 0 0 1"),
              " *** test view needs two vectors across each other in each frame\n");
    // The view is global, so it is turned back for the tests that follow.
    run_command("rotate home");
}

TEST(TestBench, LinkStopsAfterFourHundredRunsWithTheLengthsReached)
{
    OutputCapture out;
    fixture_empty_link();
    fixture_square();
    forget_last_complaint();
    // The square is a single component, so the command must refuse before it makes any moves.
    EXPECT_EQ(run_command("test link 20"), " *** test link needs two components\n");

    NoGraphics no_windows;
    run_command("torus 2 4 40; test clkembed; bfacf load");
    ASSERT_EQ(component_count, 2);
    forget_last_complaint();
    std::string said = run_command("test link 1000");
    int n0 = 0, n1 = 0;
    size_t at = said.find(" *** no lengths near 1000 after 400 runs (10000000 moves): the components have ");
    ASSERT_NE(at, std::string::npos) << said;
    // The lengths reached depend on the run, so they are read out of the message and compared with
    // the link itself.
    ASSERT_EQ(sscanf(said.c_str() + at, " *** no lengths near 1000 after 400 runs (10000000 moves): the components "
                                         "have %d and %d beads",
                     &n0, &n1),
              2);
    // first and last are both beads of the component, hence the + 1.
    EXPECT_EQ(n0, component_table[0].last - component_table[0].first + 1);
    EXPECT_EQ(n1, component_table[1].last - component_table[1].first + 1);
    run_command("bfacf init");
}

TEST(TestBench, WasteShowsItsTextsFromTheThirdCall)
{
    OutputCapture out;
    run_command("test waste value 10");
    run_command("test waste nbills 5");
    // The reset is itself the first call: it leaves stage 1 and a total of one round, 10 * 5 = 50.
    // Two further calls bring stage 3 and 150.
    run_command("test waste reset");
    EXPECT_EQ(waste_stage, 1);
    EXPECT_EQ(waste_total, 50.0);
    run_command("test waste");
    run_command("test waste");
    EXPECT_EQ(waste_stage, 3);
    EXPECT_EQ(waste_total, 150.0);
    run_command("test waste clear");
    EXPECT_EQ(waste_total, 0.0);
    // Clearing empties the total but keeps the stage, so the texts stay on show.
    EXPECT_EQ(waste_stage, 3);
    char grouped[32];
    format_with_commas(grouped, sizeof grouped, 1234567.0);
    EXPECT_STREQ(grouped, "1,234,567");
    // Six digits after a minus sign: the sign must not count as a digit, which would give
    // -,123,456.
    format_with_commas(grouped, sizeof grouped, -123456.0);
    EXPECT_STREQ(grouped, "-123,456");
    // The value and the number of bills outlast the test, so they are not left at the small
    // figures used above.
    run_command("test waste value 100");
    run_command("test waste nbills 100");
}

}  // namespace
