// QV-cons-carc run as the runner runs it, on small crossing files: the
// alternating trefoil diagram (passages 1..6 alternately over and under,
// crossings joining 1 and 4, 3 and 6, 5 and 2, at beads 5, 15, ..., 55 of
// 60), its tight triangles and segmentations, the option words, the
// errors, the texture of each mode byte for byte, and the button panel.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <ctime>
#include <string>
#include <vector>

#include "constructors/carc/carc.h"
#include "constructors/protocol.h"
#include "constructors/constructor_runs.h"
#include "fixtures/scratch_folder.h"

namespace {

const std::string HANDSHAKE = std::to_string(CARC_HANDSHAKE_BASE + CARC_VERSION);

const char *const TREFOIL = "60 1\n"
                            "a\n"
                            "found 3 crossings using `view' projection\n"
                            "-4 1 5 5 0 0\n"
                            "5 1 15 15 0 0\n"
                            "-6 1 25 25 0 0\n"
                            "1 1 35 35 0 0\n"
                            "-2 1 45 45 0 0\n"
                            "3 1 55 55 0 0\n";

class CarcProgram : public ::testing::Test {
protected:
    std::unique_ptr<ScratchFolder> scratch;
    std::string dir, base;

    void SetUp() override
    {
        scratch = std::make_unique<ScratchFolder>("carc", false);
        dir = scratch->path;
        base = dir + "/QVbase";
    }

    ProgramRun run(const std::string &crossings, const std::vector<std::string> &words, const char *pass = "1")
    {
        write_binary_file(base, crossings);
        std::vector<std::string> all = {base, pass, HANDSHAKE};
        all.insert(all.end(), words.begin(), words.end());
        return run_constructor_program(constructor_path("carc"), all, dir);
    }

    std::string texture() { return read_whole_file(base + ".ppm"); }
};

bool has_line(const ProgramRun &r, const std::string &line)
{
    for (const std::string &l : r.lines())
        if (l == line)
            return true;
    return false;
}

// The image of 16 rows from the labels of rows 0..15 (-1 black) and the
// palette entries they name.
std::string image16(const std::vector<int> &rows, const std::vector<std::vector<int>> &palette)
{
    std::string out = "P6\n1 16\n255\n";
    for (int k = 15; k >= 0; --k)
        for (int c = 0; c < 3; ++c)
            out += (char)(rows[(size_t)k] < 0 ? 0 : palette[(size_t)rows[(size_t)k]][(size_t)c]);
    return out;
}

} // namespace

TEST_F(CarcProgram, TrefoilTrianglesAndSegmentations)
{
    ProgramRun r = run(TREFOIL, {"ntriangles", "txt"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.lines()[0], "% Quorvane");
    EXPECT_EQ(r.lines()[1], "% RELEASE");
    EXPECT_TRUE(has_line(r, "echo \"Number of crossings is 3, number of beads is 60.\"")) << r.out;
    EXPECT_TRUE(has_line(r, "echo \"Gauss code: -4 5 -6 1 -2 3\"")) << r.out;
    EXPECT_TRUE(has_line(r, "echo \"Xing location: 5.00 15.00 25.00 35.00 45.00 55.00\"")) << r.out;
    EXPECT_TRUE(has_line(r, "entangling -nvalid 2")) << r.out;
    EXPECT_TRUE(has_line(r, "par5 = 2")) << r.out;
    EXPECT_TRUE(has_line(r, "txt 20 20 \"2 tight triangles\"")) << r.out;
    EXPECT_TRUE(has_line(r, "texture " + base + ".ppm")) << r.out;
    EXPECT_EQ(r.lines().back(), "silent=f");

    r = run(TREFOIL, {"nseg", "txt"});
    EXPECT_TRUE(has_line(r, "entangling -nvalid 2")) << r.out;
    EXPECT_TRUE(has_line(r, "echo \"3:2 \"")) << r.out;
    EXPECT_TRUE(has_line(r, "echo \"Average is 3.000\"")) << r.out;
    EXPECT_TRUE(has_line(r, "txt 20 20 \"2 segmentations\"")) << r.out;

    // The second triangle: arcs (1, 3, 5) counted from 0, coloured 1, 2, 3.
    r = run(TREFOIL, {"tri", "2", "nvalid", "2", "txt", "tsize", "4"});
    EXPECT_TRUE(has_line(r, "txt bcomp 0 \"        START\"")) << r.out;
    EXPECT_TRUE(has_line(r, "txt 20 20 \"Tight triangle #2 of 2\"")) << r.out;
    EXPECT_FALSE(has_line(r, "entangling -nvalid 2"));
    // Passages 1,2 label 1; 3,4 label 2; 5,0 label 3.  Midpoint rows 3, 5,
    // 8, 11, 13 and 0 (the last midpoint, at the bead count, wraps round);
    // black stays only where the colour changes (after passages 0, 2, 4).
    std::vector<std::vector<int>> hues = {{108, 108, 108}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    std::string want = image16({3, 3, 3, -1, 1, 1, 1, 1, -1, 2, 2, 2, 2, -1, 3, 3}, hues);
    EXPECT_EQ(texture(), want);
}

TEST_F(CarcProgram, TexturesOfTheModes)
{
    // Plain: every passage its own colour, black at every midpoint.
    std::vector<std::vector<int>> plain = {{108, 0, 255}, {168, 60, 59}, {32, 180, 179},
                                           {92, 44, 43},  {212, 104, 163}, {16, 224, 27}};
    run(TREFOIL, {"tsize", "2"});
    EXPECT_EQ(texture(), image16({-1, 0, 0, -1, 1, -1, 2, 2, -1, 3, 3, -1, 4, -1, 5, 5}, plain));
    std::vector<std::vector<int>> bridges = {{255, 204, 0}, {0, 127, 229}};
    run(TREFOIL, {"bover", "tsize", "4"});
    EXPECT_EQ(texture(), image16({-1, 0, 0, -1, 1, -1, 0, 0, -1, 1, 1, -1, 0, -1, 1, 1}, bridges));
    run(TREFOIL, {"aover", "tsize", "4"});
    EXPECT_EQ(texture(), image16({0, 0, 0, 1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1}, bridges));
    // Over and under alternate, so `over' keeps every boundary.
    run(TREFOIL, {"over", "tsize", "4"});
    EXPECT_EQ(texture(), image16({-1, 0, 0, -1, 1, -1, 0, 0, -1, 1, 1, -1, 0, -1, 1, 1}, bridges));
    // Arcs given (passages 1-3 and 4-5 counted from 0): labels 1 and 2
    // over the plain palette, boundaries only where the colour changes.
    run(TREFOIL, {"tsize", "4", "arcs", "2", "3", "5", "2"});
    EXPECT_EQ(texture(), image16({-1, 0, 0, -1, 1, 1, 1, 1, 1, 1, 1, -1, 2, 2, 2, 2}, plain));
    // The sizes.
    std::string image;
    run(TREFOIL, {"tsize", "20"});
    image = texture();
    EXPECT_EQ(image.substr(0, 14), "P6\n1 4096\n255\n");
    EXPECT_EQ(image.size(), 14u + 3 * 4096);
    run(TREFOIL, {});
    EXPECT_EQ(texture().substr(0, 14), "P6\n1 1024\n255\n");
}

TEST_F(CarcProgram, FailedSearchesPaintOneGrey)
{
    // Two crossings: no tight-triangle candidate, no valid segmentation.
    const char *twice = "40 1\na\nFOUND 2 crossings\n-3 1 5 5 0 0\n4 1 15 15 0 0\n1 1 25 25 0 0\n-2 1 35 35 0 0\n";
    for (const char *word : {"ntriangles", "nsegmentations"}) {
        ProgramRun r = run(twice, {word, "tsize", "4"});
        EXPECT_TRUE(has_line(r, "entangling -nvalid 0")) << word << r.out;
        EXPECT_EQ(texture(), image16(std::vector<int>(16, 0), {{108, 108, 108}})) << word;
    }
    ProgramRun r = run(twice, {"3tangle", "txt"});
    EXPECT_TRUE(has_line(r, "echo \" *** WARNING! Arc colouring has reached maximum panic level of 1022.  "
                            "Panicking!\""))
        << r.out;
    EXPECT_TRUE(has_line(r, "txt 10 60 \"Very Strong 3-Entangling\"")) << r.out;
    EXPECT_TRUE(has_line(r, "txt 10 35 \"Failed!\"")) << r.out;
    // The trefoil has a very strong 3-entangling.
    r = run(TREFOIL, {"3ent", "vstrong", "txt"});
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(has_line(r, "txt 10 35 \"Failed!\"")) << r.out;
    EXPECT_NE(r.err.find("Panic level reached"), std::string::npos);
}

// The search's bit-set count against arcs marked one by one and tested
// with is_over_under_arc, on alternating diagrams where passage i crosses
// passage c - i (c odd).
TEST(CarcSearches, SegmentationCountsMatchArcByArcTests)
{
    carc::settings.tmax = 1000000;
    carc::start_time = (long)time(nullptr);
    for (int c : {5, 7, 9, 11}) {
        const int M = 12;
        std::vector<carc::PassageRecord> passages((size_t)M);
        for (int i = 0; i < M; ++i) {
            passages[(size_t)i].partner = ((c - i) % M + M) % M;
            passages[(size_t)i].over = i % 2 == 0;
        }
        int count = 0, over_under = 0;
        carc::find_segmentation(passages, carc::COUNT_ALL, &count, &over_under);
        std::vector<int> histogram = carc::segmentation_histogram;
        int want = 0;
        std::vector<int> want_histogram((size_t)M + 1, 0);
        for (uint32_t mask = 1; mask < (1u << M); ++mask) {
            if (__builtin_popcount(mask) <= 2)
                continue;
            std::vector<carc::ArcSpan> arcs;
            int first = __builtin_ctz(mask);
            for (int i = first; i < M;) {
                int j = i + 1;
                while (j < M && !(mask & (1u << j)))
                    ++j;
                arcs.push_back({i, j - i + (j == M ? first : 0)});
                i = j;
            }
            for (carc::PassageRecord &p : passages)
                p.segment = -1;
            for (size_t a = 0; a < arcs.size(); ++a)
                for (int k = 0; k < arcs[a].length; ++k)
                    passages[(size_t)((arcs[a].start + k) % M)].segment = (int)a;
            int ou = 0;
            for (size_t a = 0; a < arcs.size(); ++a)
                ou += carc::is_over_under_arc(passages, arcs[a].start, arcs[a].length, (int)a);
            if (ou >= 3) {
                ++want;
                ++want_histogram[(size_t)ou];
            }
        }
        EXPECT_EQ(count, want) << c;
        EXPECT_EQ(histogram, want_histogram) << c;
        // The wanted one is recorded with its marks.
        ASSERT_TRUE(carc::find_segmentation(passages, want, &count, &over_under)) << c;
        EXPECT_GE(over_under, 3);
        EXPECT_GE(carc::arc_list.size(), 3u);
    }
}

TEST(CarcOptions, PrefixesPickTheFirstOptionTheyBegin)
{
    struct Case {
        const char *word;
        int option;
    } cases[] = {{"s", 10}, {"se", 16}, {"si", 14}, {"t", 13},   {"tr", 18}, {"ts", 22},   {"n", 15},
                 {"ns", 17}, {"b", 3},  {"bu", 25}, {"a", 2},    {"e", 8},   {"ech", 9},   {"3ent", 5},
                 {"3t", 4},  {"OVER", 1}, {"overs", 0}, {"x", 0}, {"", 0},   {"tmax", 23}, {"time", 21}};
    for (const Case &c : cases)
        EXPECT_EQ(carc::match_option(c.word), c.option) << c.word;
}

TEST_F(CarcProgram, PassZeroAsksForTheCrossingFile)
{
    ProgramRun r = run("", {}, "0");
    EXPECT_EQ(r.out, "% Quorvane\n% RELEASE\n% run again\nsilent=t\ndowker proj view\ndowker -pinfo " + base +
                         "\nsilent=f\n");
    r = run("", {"buttons", "0.2", "silent"}, "0");
    EXPECT_EQ(r.out, "% Quorvane\n% RELEASE\n% run again\nsilent=t\nentangling -pinfo " + base + "\nsilent=t\n");
    r = run("", {}, "3");
    EXPECT_EQ(r.out, "% Quorvane\n% RELEASE\n");
    EXPECT_EQ(r.err, "\n *** Called with an absurd value of 3!\n\n");
}

TEST_F(CarcProgram, Errors)
{
    auto error_of = [](const ProgramRun &r) {
        for (const std::string &l : r.lines())
            if (l.rfind("echo \" *** ERROR! ", 0) == 0)
                return l.substr(18, l.size() - 19);
        return std::string("(none)");
    };
    struct Case {
        std::string crossings;
        std::vector<std::string> words;
        const char *error;
    } cases[] = {
        {TREFOIL, {"foo"}, "Unknown option `foo'."},
        {TREFOIL, {"overs"}, "Unknown option `overs'."},
        {TREFOIL, {"arcs", "0", "3"}, "Arc #0 is invalid with start -1 and length 3"},
        {TREFOIL, {"arcs", "1"}, "Expecting some more data"},
        {TREFOIL, {"4tangle"}, "Not yet implemented"},
        {TREFOIL, {"entwining"}, "Not yet implemented"},
        {TREFOIL, {"triangle", "0"}, "Expects a positive number for triangle number"},
        {TREFOIL, {"segmentation", "0"}, "Expects a positive number"},
        {"60 1\na\nfound 3 crossings\n-4 1 5 5 0\n", {}, "5 values found on input line, expecting 6!  Panicking!"},
        {"60 1\na\nfound 3 crossings\n-4 1 5 5 0 0\n", {}, "0 values found on input line, expecting 6!  Panicking!"},
        {"60 1\na\nfound 0 crossings\n", {}, "Your `knot' has no crossings!  Anger at maximum!"},
        {"60 1\na\nlost 3 crossings\n", {}, "Failed to read number of crossings!  Panicking!"},
        {"60\n", {}, "Failed to read number of beads/components."},
        {"20 1\na\nfound 1 crossings\n7 1 5 5 0 0\n-1 1 15 15 0 0\n", {}, "Passage 1 names the partner 7, outside 1 to 2"},
        {"20 1\na\nfound 2000000000 crossings\n", {}, "Too many crossings (2000000000), at most 100000"},
        // A position far past the beads (whose texture row was once an
        // out-of-range conversion), and one before them.
        {"60 1\na\nfound 1 crossings\n-2 1 5 5 0 0\n1 1 15 15 0 1e49\n", {},
         "Passage 2 lies at 1e+49, outside the 60 beads"},
        {"60 1\na\nfound 1 crossings\n-2 1 -5 5 0 0\n1 1 15 15 0 0\n", {},
         "Passage 1 lies at -5, outside the 60 beads"},
    };
    for (const Case &c : cases) {
        ProgramRun r = run(c.crossings, c.words);
        EXPECT_EQ(r.status, 1022 & 0xff) << c.error;
        EXPECT_EQ(error_of(r), c.error) << r.out;
        EXPECT_TRUE(has_line(r, "% no temp files")) << c.error;
        EXPECT_EQ(r.lines().back(), "txt init") << c.error;
    }
    // Two components: one line after the header, status 0.
    ProgramRun r = run("60 2\na\nfound 3 crossings\n", {});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "% Quorvane\n% RELEASE\necho \"Can only do proper knots at the moment.\"\n");
    // No crossing file, a wrong handshake, no handshake.
    std::remove(base.c_str());
    r = run_constructor_program(constructor_path("carc"), {base, "1", HANDSHAKE}, dir);
    EXPECT_EQ(error_of(r), "Can't open crossing file `" + base + "'!");
    r = run_constructor_program(constructor_path("carc"), {base, "1", std::to_string(CARC_HANDSHAKE_BASE + 5)}, dir);
    EXPECT_EQ(error_of(r), "Version mismatch: using version 5, Quorvane expects version 6");
    r = run_constructor_program(constructor_path("carc"), {base, "1"}, dir);
    EXPECT_EQ(error_of(r), "Missing arguments.");
    // Missing values are warnings, the run goes on.
    r = run(TREFOIL, {"tsize"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(has_line(r, "echo \" *** WARNING! Expecting a value for tsize.\"")) << r.out;
}

// The second pass run in this process, as a harness runs it, with an error
// script that leaves by an exception: however the pass fails, the crossing
// file is closed.
struct CarcFatal {};

size_t open_descriptors()
{
    size_t n = 0;
    for (const auto &e : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)e;
        ++n;
    }
    return n;
}

TEST(CarcPassOne, AFatalErrorLeavesTheCrossingFileClosed)
{
    ScratchFolder scratch("carc-fd", false);
    std::string base = scratch.path + "/QVbase";
    char pass[] = "1", handshake[] = "0", program[] = "QV-cons-carc";
    char *argv[] = {program, base.data(), pass, handshake, nullptr};
    const size_t before = open_descriptors();
    for (const char *crossings :
         {"60 1\na\nfoound &&&&3\n", "60 1\na\nfound 3 crossings\n-4 1 5 5 0\n",
          "60 1\na\nfound 1 crossings\n-2 1 5 5 0 0\n1 1 15 15 0 1e49\n", "60\n"}) {
        SCOPED_TRACE(crossings);
        write_binary_file(base, crossings);
        for (int round = 0; round < 20; ++round) {
            cons_begin(4, argv);
            cons_set_error_script([](const char *) { throw CarcFatal(); });
            carc::settings = carc::CarcSettings();
            testing::internal::CaptureStdout();
            EXPECT_THROW(carc::run_pass_one(), CarcFatal);
            testing::internal::GetCapturedStdout();
        }
    }
    cons_set_error_script(nullptr);
    EXPECT_EQ(open_descriptors(), before);
}

TEST_F(CarcProgram, ButtonPanel)
{
    ProgramRun r = run(TREFOIL, {"buttons", "0.2"});
    EXPECT_EQ(r.status, 1022 & 0xff);
    std::vector<std::string> lines = r.lines();
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(lines[2], "button Nbuttons 3");
    EXPECT_EQ(lines[5].rfind("button Comp \"Entangling Version 6 (", 0), 0u) << lines[5];
    EXPECT_NE(lines[5].find(")\"  nop -2 180 55 10 4"), std::string::npos) << lines[5];
    EXPECT_EQ(lines[6], "button Comp \"3-entangling (vs)\" \"entang -entstrength vs;entangling 3ent vstrong txt\" "
                        "-2 -1 0 10");
    EXPECT_TRUE(has_line(r, "button Comp \"-1000\" \"entangling .tmax .ent entang .step -1000 .nvalid txt\" -2 -1 0 "
                            "10"));
    EXPECT_TRUE(has_line(r, "button Comp \"+1000\" \"entangling .tmax tri .step +1000 .nvalid txt\" -1 -1 0 10"));
    EXPECT_TRUE(has_line(r, "button Comp \"first segmentation\" \"entangling .tmax seg .first .nvalid txt\" -1 -1 "
                            "0 10"));
    EXPECT_TRUE(has_line(r, "button comp \"7-xing\" \"enta -setthin;txt off;texture off;sat=1;<7xing.qvs\" -1 -1 0 "
                            "10"));
    EXPECT_TRUE(has_line(r, "button comp \"rand 5\" \"enta -random 5\" -1 -1 0 10"));
    EXPECT_EQ(lines.back(), "button comp \"refl rr\" \"refl rr\" -1 -1 0 10");
    // The two header lines; the entangling group (its three group lines,
    // the title and three strengths, three rows, three group lines and
    // eight steps); the segmentation and triangle groups (three group
    // lines, three rows, three group lines, eight steps); the last group
    // (three group lines and 19 rows).
    EXPECT_EQ(lines.size(), 2u + (3 + 4 + 3 + 3 + 8) + 2 * (3 + 3 + 3 + 8) + (3 + 19));
}
