// QV-cons-KnotDistance run as the runner runs it, on small synthetic
// knot-distance files (slots of the table: 0 the unknot 1/1, 1 and 2 the
// trefoils 3/1 and 3/2, 3 the figure eight 5/3, 4 5/1, 16 7/1, 39 a knot
// that is not rational).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <zlib.h>

#include "constructors/constructor_runs.h"
#include "fixtures/scratch_folder.h"

namespace {

// The handshake word is the base plus the version. The mismatch messages expected further down put
// the base at 102300 and the version at 23, so a matching word reads 102323.
const std::string HANDSHAKE = std::to_string(KNOT_DISTANCE_HANDSHAKE_BASE + KNOT_DISTANCE_VERSION);

// Fixture that gives a test its own distance file and runs the program on it. Tests that need
// another graph overwrite the file before calling run(); SetUp writes the standard one again for
// the next test.
class KnotDistanceProgram : public ::testing::Test {
protected:
    std::unique_ptr<ScratchFolder> scratch;
    // base is the program's first word and also the path where it leaves the binary neighbour
    // list, so neighbour_list() reads this same path after a run.
    std::string dir, base, file;

    void SetUp() override
    {
        scratch = std::make_unique<ScratchFolder>("knotdistance", false);
        dir = scratch->path;
        base = dir + "/QVbase";
        file = dir + "/dist.dat";
        // Each pair is one edge, stored in both directions by distance_bits. Slot 1 (3/1) gets the
        // neighbours 0, 3, 4, 16 and 39; since 39 is not rational, the lists expected for 3/1 have
        // four entries and not five.
        write_binary_file(file, distance_bits({{0, 1}, {0, 2}, {0, 3}, {1, 4}, {1, 3}, {1, 16}, {1, 39}, {2, 7}}));
    }

    // Puts the base path and "0" before the test's words. With the program as argument 0, the
    // handshake is therefore argument 3, and a test that passes the handshake, a fraction and a
    // file reaches the minimum of six arguments.
    ProgramRun run(const std::vector<std::string> &words)
    {
        std::vector<std::string> all = {base, "0"};
        all.insert(all.end(), words.begin(), words.end());
        return run_constructor_program(constructor_path("KnotDistance"), all, dir);
    }

    // Decodes the list the last run left at base: records of two native 32-bit integers, p then q.
    // A missing file reads as no bytes and so gives an empty list, the same as a list without
    // neighbours.
    std::vector<std::pair<int, int>> neighbour_list()
    {
        std::string bytes = read_whole_file(base);
        std::vector<std::pair<int, int>> pairs;
        // The bound k + 8 <= size keeps memcpy inside the string when the last record is
        // incomplete. Such a tail is not decoded, but the size check after the loop still reports
        // it.
        for (size_t k = 0; k + 8 <= bytes.size(); k += 8) {
            int32_t v[2];
            memcpy(v, bytes.data() + k, 8);
            pairs.push_back({v[0], v[1]});
        }
        EXPECT_EQ(bytes.size() % 8, 0u);
        return pairs;
    }

    // Reads a script that a scene run wrote beside its output. This works because the scene tests
    // pass dir as the folder word; with "." the script would not be looked for in the right place.
    std::string script(const std::string &name) { return read_whole_file(dir + "/" + name); }
};

using Pairs = std::vector<std::pair<int, int>>;

} // namespace

TEST_F(KnotDistanceProgram, NeighbourListsWithAndWithoutTheCrossingLimit)
{
    // The number that ends a reply is the count of pairs in the list. A limit of 5 drops 7/1, so 4
    // becomes 3. With flag 1 the reply names the normalised fraction and then the count: "5 2 2"
    // is 5/2 with two neighbours.
    struct Case {
        std::vector<std::string> words;
        std::string reply;
        Pairs pairs;
    } cases[] = {
        // The folder and the flags may be missing.
        {{HANDSHAKE, "3", "1", file}, "tsolver distances \"" + base + "\" 4", {{1, 1}, {5, 3}, {5, 1}, {7, 1}}},
        {{HANDSHAKE, "3", "1", file, ".", "0", "5"}, "tsolver distances \"" + base + "\" 3", {{1, 1}, {5, 3}, {5, 1}}},
        // -5/-2 is 5/2, the knot of slot 3 (5/3).
        {{HANDSHAKE, "-5", "-2", file, ".", "1"}, "tsolver rpdata 5 2 2 \"" + base + "\"", {{1, 1}, {3, 1}}},
        // 7/3 is the knot of 7/5, which has no neighbours here.
        {{HANDSHAKE, "7", "3", file, ".", "0"}, "tsolver distances \"" + base + "\" 0", {}},
    };
    for (const Case &c : cases) {
        ProgramRun r = run(c.words);
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_EQ(r.lines(), (std::vector<std::string>{"% Quorvane", c.reply}));
        // The runs share one base path, so the last case, which expects no pairs, also shows that
        // a new run replaces the longer list left by the run before it.
        EXPECT_EQ(neighbour_list(), c.pairs) << c.reply;
    }
    // Verbose: the version lines before the reply, the diagnostics on
    // standard error.
    ProgramRun r = run({HANDSHAKE, "3", "1", file, ".", "2"});
    std::vector<std::string> lines = r.lines();
    // Stops the test here if the output is shorter, since the lines below index into the vector.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[3].rfind("echo Version ", 0), 0u);
    EXPECT_EQ(lines[4], "echo ");
    // No limit was passed, so the value shown is the default, 1000000000, large enough to keep 7/1
    // in the first case.
    EXPECT_NE(r.err.find("A is 3, B is 1, xingmax is 1000000000\n"), std::string::npos);
    // 282752 is the size of the whole bit table: 1504 * 1504 = 2262016 bits, divided by 8.
    EXPECT_NE(r.err.find("282752 bytes successfully read from uncompressed data file.\n"), std::string::npos);
    EXPECT_NE(r.err.find("Data unpacked (bindex = 282752).\n"), std::string::npos);
}

TEST_F(KnotDistanceProgram, CompressedFilesAndEscapedPaths)
{
    std::string bits = read_whole_file(file);
    // The name holds a blank, a '#' and a '%'. In the escaped form these become #20, #23 and #25,
    // a '#' followed by the two hexadecimal digits of the character; the '#' itself has to be
    // escaped or "#an" would be read as text only by luck of its letters.
    std::string gz = dir + "/with blank#and%.gz";
    gzFile f = gzopen(gz.c_str(), "wb");
    ASSERT_TRUE(f);
    ASSERT_EQ(gzwrite(f, bits.data(), (unsigned)bits.size()), (int)bits.size());
    // The file must be closed before the program runs, because gzclose writes out the data still
    // buffered and the gzip trailer.
    ASSERT_EQ(gzclose(f), Z_OK);
    std::string escaped = dir + "/with#20blank#23and#25.gz";
    ProgramRun r = run({HANDSHAKE, "3", "1", escaped, ".", "6"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    // The compressed file holds the same bits as the plain one, so the list must equal the one
    // from the uncompressed run.
    EXPECT_EQ(neighbour_list(), (Pairs{{1, 1}, {5, 3}, {5, 1}, {7, 1}}));
    EXPECT_NE(r.err.find("KnotDistance: unescaped " + escaped + " to " + gz + "\n"), std::string::npos);
    EXPECT_NE(r.err.find("282752 bytes successfully read from compressed data file.\n"), std::string::npos);
    // A '#' without two hexadecimal digits stands for itself.
    std::string odd = dir + "/odd#zz#4";
    write_binary_file(odd, bits);
    r = run({HANDSHAKE, "3", "1", odd});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
}

TEST_F(KnotDistanceProgram, ArgumentAndFileErrorsWriteTheErrorScript)
{
    std::string bits = read_whole_file(file);
    // Dropping one byte and adding one give 282751 and 282753 bytes, one on either side of the
    // expected size, so both a short and an overlong file must be refused.
    write_binary_file(dir + "/short.dat", bits.substr(1));
    write_binary_file(dir + "/long.dat", bits + "x");
    // Builds the expected error script; inside this test the name hides the fixture's script().
    // mismatch adds the two lines that point to the command window, and keep_files adds the "% no
    // temp files" line, expected only for errors raised before the neighbour list is open.
    auto script = [](const std::string &message, bool mismatch, bool keep_files) {
        std::vector<std::string> lines = {"% Quorvane", "silent=f",
                                          "echo;echo;echo;echo *** KnotDistance error: " + message};
        if (keep_files)
            lines.push_back("% no temp files");
        for (const char *l : {"reset all", "txt font 4", "txt centre"})
            lines.push_back(l);
        lines.push_back("txt c -30 \"KnotDistance error: " + message + "\"");
        lines.push_back("txt font 3");
        if (mismatch) {
            lines.push_back("cons -whereis KnotDistance");
            lines.push_back("txt c a \"(see command window for diagnostic)\"");
        }
        lines.push_back("txt c a \" \";txt c a \"(arguments to constructor written to stderr)\"");
        lines.push_back("txt on");
        return lines;
    };
    // The first number in a mismatch message is the handshake word minus the base: 102345 - 102300
    // = 45. The word "twenty" counts as 0, which gives -102300.
    struct Case {
        std::vector<std::string> words;
        std::vector<std::string> lines;
    } cases[] = {
        {{HANDSHAKE, "3", "1"}, script("Needs at least six arguments.", false, true)},
        {{"102345", "3", "1", file}, script("Version mismatch! (Quorvane 45, KnotDistance 23)", true, true)},
        {{"twenty", "3", "1", file}, script("Version mismatch! (Quorvane -102300, KnotDistance 23)", true, true)},
        {{HANDSHAKE, "3", "1", dir + "/short.dat"}, script("282751 items read, expected 282752", false, true)},
        {{HANDSHAKE, "3", "1", dir + "/long.dat"}, script("282753 items read, expected 282752", false, true)},
        {{HANDSHAKE, "3", "1", dir + "/none.dat"}, script("Can't open distance file `" + dir + "/none.dat'", false, true)},
        // Once the neighbour list is open the runner removes the files.
        {{HANDSHAKE, "4", "1", file}, script("Rational knot 4/1 not found in database", false, false)},
        {{HANDSHAKE, "-2147483648", "1", file},
         script("Rational knot -2147483648/1 not found in database", false, false)},
    };
    for (const Case &c : cases) {
        ProgramRun r = run(c.words);
        // An exit status keeps only its low eight bits, so 1022 (0x3FE) arrives here as 254
        // (0xFE).
        EXPECT_EQ(r.status, 1022 & 0xff);
        EXPECT_EQ(r.lines(), c.lines);
        EXPECT_EQ(r.err.rfind("Arguments to constructor:\n0: ", 0), 0u) << r.err;
        // Entry 3 of the listing is the handshake, after the program, base and "0" that run()
        // supplies.
        EXPECT_NE(r.err.find("\n3: " + c.words[0] + "\n"), std::string::npos) << r.err;
    }
}

TEST_F(KnotDistanceProgram, ShortestPathSceneOfKnotsAtDistanceOne)
{
    // With 3/1 - 5/1 as the only edge the graph has two levels with one knot each, so the whole
    // scene is small enough to compare line by line.
    write_binary_file(file, distance_bits({{1, 4}}));
    // The words after the flags are the second fraction, 5/1, and a number that is padded to two
    // digits in the names of the files: 7 gives __3drpImages07.qvs and __3drpTemp07.k.
    ProgramRun r = run({HANDSHAKE, "3", "1", file, dir, "168", "5", "1", "7"});
    EXPECT_EQ(r.status, 102) << r.err;
    // The complete output in order, blank lines included. The one edge is one component of two
    // beads, whose first end (bcomp 0) is labelled 3/1 and whose last end (ecomp 0) is labelled
    // 5/1.
    std::vector<std::string> want = {
        "% Quorvane",
        "% no temp files",
        "echo",
        "echo \"Finding paths between 3/1 (3.1) and 5/1 (5.1) (knots #1 and #4 in table)\"",
        "echo -f",
        "echo -f",
        "echo -f",
        "reset all",
        "silent=t",
        "verbose=f",
        "txt init",
        "txt font 2",
        "txt centre",
        "delete all",
        "silent=t",
        "",
        "fixcofm=t",
        "cyl-rad=.1",
        "clust=.4",
        "",
        "alloc bead 3000",
        "alloc comp 1000",
        "go beadlimit 3000",
        "",
        "dstep=7",
        "itsave=t",
        "new=f",
        "line num 2",
        "mode ck",
        // Level 0 at y = 4.5 d, level 1 at 4.5 d - 9, one knot each (x 0).
        "line 0.000000 4.500000 0.000000 0.000000 -4.500000 0.000000",
        "func silent",
        "func 1 \"go 0;nop fix;align ax;trans bcomp 0 0 0 0;select on;untran;save &__3drpTemp07.k LOCC\"",
        "txt voff 0.0 0.6 .6",
        "select init",
        "select action 0 \"set A/B to 3/1 and Z/V to 5/1 and solve\" \"txt init;scenery off;select off;mode s;colour "
        "off;nexalon 3 1 5 1\"",
        "txt bcomp 0 \"3/1  3.1\"",
        "txt ecomp 0 \"5/1  5.1\"",
        "",
        "% colours",
        "",
        "colour 0 0 red",
        "colour 0 0 SlateGray",
        "",
        "txt on",
        "select on",
        "",
        "% 1 components, 2 beads",
        "txt clobber on",
        "txt left",
        "txt font 2",
        "txt fcolour hsv:102.2/.4/.4 .6",
        "txt fill on",
        "txt lineskip -22",
        "txt 20 20 \"load images\" \"<&__3drpImages07.qvs\"",
        "txt right;txt -20 20 \"random knot pair\" \"nexalon 3dr short \\ri1503 \\ri1503\"",
        "txt -20 45 \"reverse\" \"pars;nexalon 3dr short  5 1 3 1;parr\"",
        "txt centre",
        ";txt c 20 \"show in cat mode\" \"nexalon option cat;pars;nexalon 3dr short 3 1 5 1;parr;<&__3drpImages07.qvs\"",
        "func c 1 \"echo *** Click the `fix positions' button to stop relaxing and fix positions",
        "func c 2 \"echo *** Click the `relax more' button if the knot is not sufficiently relaxed",
        "func c 3 \"echo *** Quorvane suggests clicking the `relax more' button now",
        "txt fill off",
        "colour all SwedishBlue",
        "txt font 4",
        "txt centre",
        "txt c -20 \"Paths between knots 3/1 (3.1) and 5/1 (5.1)\"",
        "txt font 3",
        "txt c -50 \"Distance is 1\"",
        "txt c -68 \"Graph has 2 nodes and 1 edge\"",
        "func 1 \"go 0;nop fix;align ax;select on;untran;about z 45;save &__3drpTemp07.k LOCC\"",
        "save &__3drpTemp07.k LOCC",
        "silent=f",
        "nexalon action memo 3 1 5 1",
        "history update",
    };
    EXPECT_EQ(r.lines(), want);
    // The snapshots go to bcomp 0 and ecomp 0, the same two ends that carry the labels in the
    // scene, so picture and label must name the same knot at each end.
    EXPECT_EQ(script("__3drpImages07.qvs"), "% spath\n% 3 1 5 1\n% 1 2 1\nsave &__3drpTemp07.k LOCC\nparsave\n"
                                            "colour off\nscenery init\nscenery offset 0 0 .5\ntangle (3/1)\nfitto 10\n"
                                            "scenery snapshot bcomp 0\ntangle (5/1)\nfitto 10\n"
                                            "scenery snapshot ecomp 0\n\nparrestore\nload &__3drpTemp07.k\n"
                                            "scenery on\ntex mode norm\n");
    std::string annote = script("__3drpAnnote07.qvs");
    EXPECT_NE(annote.find("txt c -20 \"Shortest paths between knots 3/1 and 5/1\"\n"), std::string::npos);
    EXPECT_NE(annote.find("txt bcomp 0 \"3/1  3.1\"\ntxt ecomp 0 \"5/1  5.1\"\n"), std::string::npos);
}

TEST_F(KnotDistanceProgram, LongerPathsGlueTheEndsOfOneKnot)
{
    // 1/1 - 3/1 - 5/1 and 1/1 - 3/2 - 5/1: two paths of length 2.
    write_binary_file(file, distance_bits({{0, 1}, {1, 4}, {0, 2}, {2, 4}}));
    // Both flag values draw the same graph. 168 is 40 + 128, and the added 128 selects the flat
    // drawing, where the joins are written as "nop" lines in place of "glue".
    for (const char *flags : {"168", "40"}) {
        bool flat = std::string(flags) == "168";
        ProgramRun r = run({HANDSHAKE, "1", "1", file, dir, flags, "5", "1", "2"});
        EXPECT_EQ(r.status, 102) << r.err;
        std::vector<std::string> lines = r.lines(), glue;
        // rfind with position 0 tests for a prefix, so the "nop fix" inside a func line is not
        // collected.
        for (const std::string &l : lines)
            if (l.rfind("nop ", 0) == 0 || l.rfind("glue ", 0) == 0)
                glue.push_back(l);
        // Edges 0 (1/1-3/1), 1 (1/1-3/2), 2 (3/1-5/1), 3 (3/2-5/1).
        std::string g = flat ? "nop" : "glue";
        // f and l are the first and last bead of an edge, and a join names two edge ends at one
        // knot. Both paths start at 1/1 (f0 f1), pass 3/1 (l0 f2) or 3/2 (l1 f3), and meet at 5/1
        // (l2 l3).
        EXPECT_EQ(glue, (std::vector<std::string>{g + " f0 f1", g + " l0 f2", g + " l1 f3", g + " l2 l3"}));
        auto has = [&](const std::string &line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
        if (flat) {
            // Level 1 holds two knots: x = 4 r - 2.
            EXPECT_TRUE(has("line 0.000000 9.000000 0.000000 -2.000000 0.000000 0.000000"));
            // The distance is 2, so level 0 lies at 4.5 * 2 = 9 and level 1 at 9 - 9 = 0. The
            // places r = 0 and r = 1 give x = -2 and x = 2.
            EXPECT_TRUE(has("line 0.000000 9.000000 0.000000 2.000000 0.000000 0.000000"));
            EXPECT_FALSE(has("force 1"));
        } else {
            // One component is drawn and then duplicated for the other edges, so four edges need
            // three duplicates.
            EXPECT_TRUE(has("#3 dupl"));
            EXPECT_TRUE(has("force 1"));
            EXPECT_TRUE(has("ago until 333 6"));
        }
        EXPECT_TRUE(has("txt c -68 \"Graph has 4 nodes and 4 edges\""));
    }
}

TEST_F(KnotDistanceProgram, NeighbourhoodAndReactionPathScenes)
{
    // The unknot next to twelve knots: twelve edges of 5 beads.
    std::vector<std::pair<int, int>> edges;
    for (int k = 1; k <= 12; ++k)
        edges.push_back({0, k});
    write_binary_file(file, distance_bits(edges));
    // Here the two words before the file are a slot and a distance, not a fraction: slot 0 and 13,
    // which return as "neigh000-13" in the images script.
    ProgramRun r = run({HANDSHAKE, "0", "13", file, dir, "24", "0", "0", "1"});
    EXPECT_EQ(r.status, 102) << r.err;
    std::vector<std::string> lines = r.lines();
    // has refers to lines by reference, so after lines is assigned again below it searches the
    // output of the newer run.
    auto has = [&](const std::string &line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    // Twelve edges of five beads make 60 beads, and eleven duplicates follow the first component.
    // The allocation lines are the same as in the scene with a single edge.
    for (const char *l : {"alloc bead 3000", "alloc comp 1000", "go beadlimit 3000", "line num 5", "#11 dupl",
                          "% 12 components, 60 beads", "colour 0 11 SlateGray"})
        EXPECT_TRUE(has(l)) << l;
    // No second knot: no reverse or show buttons, no memo.
    for (const std::string &l : lines) {
        EXPECT_EQ(l.find("reverse"), std::string::npos);
        EXPECT_EQ(l.find("show in"), std::string::npos);
        EXPECT_EQ(l.find("action memo"), std::string::npos);
    }
    // The thirteen knots are the unknot and its twelve neighbours. The flags 24 do not contain the
    // 2 of the verbose runs, so this line is expected on standard error without it.
    EXPECT_NE(r.err.find("Number of knots is 13, number of edges is 12.\n"), std::string::npos);
    EXPECT_EQ(script("__3drpImages01.qvs").rfind("% neigh000-13\n% 1 1\n", 0), 0u);

    // Reaction paths: 2 knots become 3, nbeads 0 is 5, nbeads 3 is the usage.
    r = run({HANDSHAKE, "2", "0", file, dir, "8", "0", "0", "4"});
    EXPECT_EQ(r.status, 102) << r.err;
    lines = r.lines();
    EXPECT_TRUE(has("line num 5"));
    EXPECT_TRUE(has("% 2 components, 10 beads"));
    EXPECT_EQ(script("__3drpImages04.qvs").rfind("% rpath003\n", 0), 0u);
    // Asking for 3 beads brings the usage text with the status 102 of a finished scene, not the
    // 254 of an error.
    r = run({HANDSHAKE, "10", "3", file, dir, "8"});
    EXPECT_EQ(r.status, 102);
    EXPECT_EQ(r.lines(), (std::vector<std::string>{"% Quorvane", "% no temp files",
                                                   "echo;echo Usage: nexalon 3drpath nknots nbeads",
                                                   "echo nknots is the number of knots examined",
                                                   "echo nbeads is number of beads per component (defaults to 5 if "
                                                   "omitted)"}));
    r = run({HANDSHAKE, "200", "0", file, dir, "8"});
    EXPECT_EQ(r.lines(), (std::vector<std::string>{"% Quorvane", "% no temp files", "echo", "echo",
                                                   "echo *** nknots should be less than 127", "echo"}));
}

TEST_F(KnotDistanceProgram, SceneErrorsWriteTheSceneErrorScript)
{
    // The ten lines that end the output after a scene error. The group number occurs twice because
    // the ok button deletes the group that holds the message.
    auto script = [](const std::string &message) {
        return std::vector<std::string>{"txt init",
                                        "txt group 838534414",
                                        "txt font 4",
                                        "txt centre",
                                        "txt c -40 \"" + message + "\"",
                                        "txt fill on",
                                        "txt font 3",
                                        "txt c -65 ok \"txt delete group 838534414\"",
                                        "txt on",
                                        "echo;echo;echo \"" + message + "\""};
    };
    // Flags 40 ask for a path between two fractions, flags 24 for a neighbourhood. 6/2 reduces to
    // 3/1, so the ends coincide; 1504 is one past the last slot, 1503; and slot 5 occurs in no
    // pair of the standard file, so its graph is empty.
    struct Case {
        std::vector<std::string> words;
        std::string message;
    } cases[] = {
        {{HANDSHAKE, "3", "0", file, dir, "40", "5", "1"}, "Illegal value of 0 for one or more parameters"},
        {{HANDSHAKE, "3", "1", file, dir, "40", "6", "2"}, "Knot 3/1 is the same as knot 6/2"},
        {{HANDSHAKE, "4", "1", file, dir, "40", "5", "1"}, "Rational knot 4/1 not found in database"},
        {{HANDSHAKE, "1504", "2", file, dir, "24"}, "Bad value of 1504 for knot index"},
        {{HANDSHAKE, "3", "0", file, dir, "24"}, "Bad value of 0 for distance"},
        {{HANDSHAKE, "5", "1", file, dir, "24"}, "Graph has no edges!"},
        // The most negative int has no negative: the second knot of a path
        // scene is refused, not negated (a vector command-line fuzzing found).
        {{HANDSHAKE, "13", "65536", file, "\"", "40", "-2147483648", "-2147483648"},
         "Rational knot -2147483648/-2147483648 not found in database"},
    };
    for (const Case &c : cases) {
        ProgramRun r = run(c.words);
        EXPECT_EQ(r.status, 1022 & 0xff) << r.out;
        std::vector<std::string> lines = r.lines();
        std::vector<std::string> want = script(c.message);
        // The subtraction below needs at least as many lines as the script has; with fewer it
        // would point before the start of the vector.
        ASSERT_GE(lines.size(), want.size());
        // Only the tail is compared, because the lines printed before an error are not part of the
        // error script.
        EXPECT_EQ(std::vector<std::string>(lines.end() - want.size(), lines.end()), want);
        EXPECT_EQ(lines[0], "% Quorvane");
    }
}
