// QV-cons-lsys run as the runner runs it, its knot file read by a reader
// of the test's own, and the same systems through the main program's
// `lsys` and `news` commands.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <memory>

#include "command/command.h"
#include "command/constructor.h"
#include "common/switches.h"
#include "constructors/constructor_runs.h"
#include "construct/lsystem.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "fixtures/scratch_folder.h"
#include "model/files.h"

namespace {

// The handshake word is a base number plus the version in decimal. The mismatch case below reads
// 102709 as version 9 against 3, so the base is 102700 and this word is "102703".
const std::string LS = std::to_string(LSYS_HANDSHAKE_BASE + LSYS_VERSION);

// Points stay in single precision, as the file stores them, so comparisons with exact coordinates
// need a tolerance.
struct ReadComponent {
    bool closed = false;
    std::vector<std::array<float, 3>> points;
};

// Reads four bytes, highest first. The casts through unsigned char matter where char is signed: a
// byte such as 0x80 would otherwise be sign-extended and fill the higher bits with ones. The
// caller sees to it that four bytes remain at the offset.
uint32_t be32(const std::string &s, size_t at)
{
    return (uint32_t)(unsigned char)s[at] << 24 | (uint32_t)(unsigned char)s[at + 1] << 16 |
           (uint32_t)(unsigned char)s[at + 2] << 8 | (uint32_t)(unsigned char)s[at + 3];
}

// The native knot file as the constructor writes it: header, then "comp"
// records of an Attr and a LOCF section, then "endf".  Fails the test on
// anything else.
std::vector<ReadComponent> read_knot_file(const std::string &bytes)
{
    std::vector<ReadComponent> out;
    const std::string header = "Quorvane 1.0  \f\n";
    EXPECT_EQ(bytes.substr(0, header.size()), header);
    // From here on the offset stands at the start of a record whenever the loop condition is
    // tested.
    size_t at = header.size();
    while (at + 4 <= bytes.size() && bytes.compare(at, 4, "comp") == 0) {
        ReadComponent c;
        at += 4;
        EXPECT_EQ(bytes.substr(at, 4), "Attr");
        // The string is built by count, because a literal of zero bytes would be taken as empty.
        EXPECT_EQ(bytes.substr(at + 4, 3), std::string(3, '\0'));
        // The fourth byte after the three zeros is the closed flag; a value other than 1 reads as
        // open.
        c.closed = bytes[at + 7] == 1;
        at += 8;
        EXPECT_EQ(bytes.substr(at, 4), "LOCF");
        // The length counts bytes, not points: three floats of 4 bytes make 12 a point, so a
        // square of 4 points has length 48.
        uint32_t length = be32(bytes, at + 4);
        at += 8;
        EXPECT_EQ(length % 12, 0u);
        // The bound is tested before the floats are read. ASSERT macros need a function returning
        // void, so the failure is added by hand and the components read so far are returned.
        if (at + length > bytes.size()) {
            ADD_FAILURE() << "LOCF past the end";
            return out;
        }
        for (uint32_t k = 0; k < length; k += 12) {
            std::array<float, 3> p;
            for (int i = 0; i < 3; ++i) {
                uint32_t u = be32(bytes, at + k + 4 * i);
                // The bits are copied as they are; an assignment would convert the integer's
                // value, turning 0x3F800000 into about 1.07e9 instead of 1.0.
                memcpy(&p[i], &u, 4);
            }
            c.points.push_back(p);
        }
        at += length;
        out.push_back(c);
    }
    // The comparison runs to the end of the file, so an unknown record, which stops the loop, and
    // bytes after the end mark both fail here.
    EXPECT_EQ(bytes.substr(at), "endf");
    return out;
}

// Each test gets a scratch folder of its own. A test runs the constructor with a list of words,
// checks the reply, then calls knot() to parse the file that run left behind.
class LsysProgram : public ::testing::Test {
  protected:
    ScratchFolder scratch{"lsys", false};
    // Built from the scratch path, so it must be declared after the folder: members are
    // initialised in the order of declaration. The knot file is this name with ".k", the
    // definition file the same with ".qvs".
    std::string base = scratch.path + "/b";
    ProgramRun run(const std::vector<std::string> &words)
    {
        // The words go in as they stand: base name, pass, mode, handshake, then the numbers and
        // the system itself.
        return run_constructor_program(constructor_path("lsys"), words, scratch.path);
    }
    std::vector<ReadComponent> knot() { return read_knot_file(read_whole_file(base + ".k")); }
};

// The tolerance takes up single precision and the small residue that turns through sines and
// cosines leave.
void expect_point(const std::array<float, 3> &p, double x, double y, double z)
{
    EXPECT_NEAR(p[0], x, 1e-5);
    EXPECT_NEAR(p[1], y, 1e-5);
    EXPECT_NEAR(p[2], z, 1e-5);
}

TEST_F(LsysProgram, ASquareClosesAndItsRepeatedStartIsDropped)
{
    // The numbers before the axiom are N, delta and alpha, as the second echo line confirms: no
    // generations, turns of 90 degrees, alpha 0. With N = 0 the axiom itself is drawn.
    ProgramRun r = run({base, "0", "0", LS, "0", "90", "0", "F+F+F+F"});
    EXPECT_EQ(r.status, 0);
    // The whole reply is compared, so the order counts too: the load stands between silent=t and
    // silent=f, and centre comes after it. The blank after "component" stands where the plural has
    // its s.
    EXPECT_EQ(r.out, "% Quorvane\n"
                     "echo \"axiom: F+F+F+F\"\n"
                     "echo \"N = 0, delta = 90.000000, alpha = 0.000000\"\n"
                     "silent=t\n"
                     "load " + base + ".k\n"
                     "silent=f\n"
                     "centre\n"
                     "echo \"Total number of beads is 4 in 1 component \"\n");
    std::vector<ReadComponent> k = knot();
    // Stops the test here on a wrong count, since the next lines index the first component.
    ASSERT_EQ(k.size(), 1u);
    EXPECT_TRUE(k[0].closed);
    // Four moves visit five points, and the fifth is the origin again. It makes the component
    // closed and is not written as a bead.
    ASSERT_EQ(k[0].points.size(), 4u);
    // '+' turns by -delta: the square runs clockwise from the origin.
    expect_point(k[0].points[0], 0, 0, 0);
    expect_point(k[0].points[1], 1, 0, 0);
    expect_point(k[0].points[2], 1, -1, 0);
    expect_point(k[0].points[3], 0, -1, 0);
}

TEST_F(LsysProgram, ABranchStartsAComponentAndReturnsToItsParent)
{
    // The branch draws from the origin to x = 1, the closing bracket takes the turtle back to the
    // origin, and the second E draws the same segment again. The '.' then begins a component that
    // gets no move.
    ProgramRun r = run({base, "0", "0", LS, "[E]E."});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("echo \"Total number of beads is 4 in 2 components\"\n"), std::string::npos) << r.out;
    std::vector<ReadComponent> k = knot();
    ASSERT_EQ(k.size(), 2u) << "the empty component after '.' is not written";
    // Both components are the same segment, so the check does not depend on which is written
    // first.
    for (const ReadComponent &c : k) {
        EXPECT_FALSE(c.closed);
        ASSERT_EQ(c.points.size(), 2u);
        expect_point(c.points[0], 0, 0, 0);
        expect_point(c.points[1], 1, 0, 0);
    }
}

TEST_F(LsysProgram, RulesExpandEveryGeneration)
{
    // E -> ENESE twice: ENESE N ENESE S ENESE, 17 unit moves ending at x = 9.
    ProgramRun r = run({base, "0", "0", LS, "2", "E", "E", "ENESE"});
    EXPECT_EQ(r.status, 0);
    // The heading is echoed without a newline, so the first rule shows on the same line as "rules:
    // ".
    EXPECT_NE(r.out.find("echo -n \"rules: \"\necho \"E --> ENESE\"\n"), std::string::npos) << r.out;
    std::vector<ReadComponent> k = knot();
    ASSERT_EQ(k.size(), 1u);
    // One point more than the moves, for the start. Of the 17 moves 9 are E, 4 are N and 4 are S,
    // so north and south cancel out.
    ASSERT_EQ(k[0].points.size(), 18u);
    expect_point(k[0].points.back(), 9, 0, 0);
    // A last single word replaces the axiom.
    r = run({base, "0", "0", LS, "1", "E", "E", "EE", "N"});
    // Words after the axiom are taken in pairs, a symbol and its replacement. Here E and EE make a
    // rule, and N is left without a partner.
    EXPECT_NE(r.out.find("echo \"axiom: N\"\n"), std::string::npos) << r.out;
}

TEST_F(LsysProgram, TwoPassesReadTheDefinitionFile)
{
    // Mode 1 takes the system from a definition file. Pass 0 draws nothing: it replies with the
    // command that writes the rules and asks to be run again.
    ProgramRun r = run({base, "0", "1", LS, "1"});
    // An exit status keeps its low 8 bits, so 1022 arrives as 254. This tells "run again" apart
    // from an error, which ends with 1.
    EXPECT_EQ(r.status, 1022 & 255);
    EXPECT_EQ(r.out, "% Quorvane\nlsys rules " + base + ".qvs\n% run again\n");
    // The axiom, an empty rule (a line of the symbol alone), a rule with a
    // double quote, and a line past the length limit cut.
    write_binary_file(base + ".qvs", "EAE\nA\nQ say\"hi\x01 ignored\nE " + std::string(150, 'N') + "\n");
    r = run({base, "1", "1", LS, "1"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("echo \"axiom: EAE\"\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("echo \"A --> \"\n"), std::string::npos) << r.out;
    // The text stops at the byte 0x01, so " ignored" is gone. The double quote has become a single
    // one, since it would end the quoted text of the echo line early.
    EXPECT_NE(r.out.find("echo \"Q --> say'hi\"\n"), std::string::npos) << r.out;
    // Of the 150 letters 99 are kept.
    EXPECT_NE(r.out.find("echo \"E --> " + std::string(99, 'N') + "\"\n"), std::string::npos) << r.out;
    std::vector<ReadComponent> k = knot();
    ASSERT_EQ(k.size(), 1u);
    // One generation turns EAE into 99 N, nothing, and 99 N: 198 moves and so 199 points in one
    // component.
    EXPECT_EQ(k[0].points.size(), 199u);
}

TEST_F(LsysProgram, AFileOfTurtleSymbolsIsDrawnAsItStands)
{
    // The string is joined from pieces because a hex escape takes in the hex digits that follow
    // it, and E is one: written together, "\xffEEEE" would be a single escape out of range.
    write_binary_file(scratch.path + "/moves", std::string("ENWSuU") + "\xff" + "EEEE");
    ProgramRun r = run({base, "0", "4", LS, scratch.path + "/moves"});
    EXPECT_EQ(r.status, 0);
    // Unlike the drawings from an axiom above, this mode leaves the coordinates uncentred.
    EXPECT_EQ(r.out.find("centre"), std::string::npos) << r.out;
    std::vector<ReadComponent> k = knot();
    ASSERT_EQ(k.size(), 2u);
    EXPECT_TRUE(k[0].closed);
    EXPECT_EQ(k[0].points.size(), 4u);
    // The square ends at the origin. The small u then lifts the turtle to z = 1 without drawing,
    // so a new component starts there, and the capital U draws up to z = 2.
    expect_point(k[1].points[0], 0, 0, 1);
    expect_point(k[1].points[1], 0, 0, 2);
}

TEST_F(LsysProgram, TheRandomSystemIsFourQuarterTurnsOfOneWord)
{
    // Mode 8 draws nothing and replies with the commands that define a system. The word is random,
    // so the test checks its form and not its letters.
    ProgramRun r = run({base, "0", "8", LS, "12"});
    EXPECT_EQ(r.status, 0);
    std::vector<std::string> lines = r.lines();
    // Header, temp-file line, init, axiom and four rules make 8 lines; the indexing below relies
    // on that.
    ASSERT_EQ(lines.size(), 8u) << r.out;
    EXPECT_EQ(lines[1], "% no temp files");
    EXPECT_EQ(lines[2], "lsys init");
    EXPECT_EQ(lines[3], "lsys axiom ENWS");
    // Skips the 7 characters of "lsys E " to get at the replacement word.
    std::string word = lines[4].substr(7);
    EXPECT_GE(word.size(), 2u);
    EXPECT_LE(word.size(), 12u);
    // Read position by position, the two strings are a quarter turn to the left: E to N, N to W, W
    // to S, S to E.
    const std::string turn_from = "ENWS", turn_to = "NWSE";
    for (int i = 0; i < 4; ++i) {
        // The rule for the letter at position i must be the first word turned i times. If E has
        // "EN", then N has "NW", W has "WS" and S has "SE".
        EXPECT_EQ(lines[4 + i], std::string("lsys ") + "ENWS"[i] + " " + word);
        // Opposite directions lie two apart in "ENWS": E and W at 0 and 2, N and S at 1 and 3. A
        // difference of 2 would mean a move that goes straight back over the one before. E and S
        // differ by 3 and are allowed.
        for (size_t j = 1; j < word.size(); ++j)
            EXPECT_NE(std::abs((int)turn_from.find(word[j]) - (int)turn_from.find(word[j - 1])), 2)
                << "a letter follows its opposite in " << word;
        // The word is turned in place, so the next round compares against the turned one.
        for (char &c : word)
            c = turn_to[turn_from.find(c)];
    }
}

TEST_F(LsysProgram, ErrorsEndWithTheErrorScript)
{
    const std::string big(24, '[');
    // Each case stops at a different check: the version, the count of numbers, the files, the size
    // and the turtle's stack. Twenty doublings of A would give 2^20 = 1048576 symbols, and the
    // lone closing bracket has nothing to return to.
    struct Case {
        std::vector<std::string> words;
        std::string message;
    } cases[] = {
        {{base, "0", "0", "102709", "E"}, "L-systems version mismatch (Quorvane 9, L-systems 3)"},
        {{base, "0", "0", LS, "1", "2", "3", "4"}, "Too many numeric arguments."},
        {{base, "1", "1", LS, "1"}, "Can't open definition file `" + base + ".qvs'"},
        {{base, "0", "4", LS, scratch.path + "/none"}, "Can't open file `" + scratch.path + "/none'"},
        {{scratch.path + "/no/such/b", "0", "0", LS, "E"}, "can't open knot file for output!"},
        {{base, "0", "0", LS, "20", "A", "A", "AA"}, "size limit exceeded"},
        {{base, "0", "0", LS, "108001", "E"}, "size limit exceeded"},
        {{base, "0", "0", LS, big}, "Stack overflow!"},
        {{base, "0", "0", LS, "E]"}, "Stack underflow"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        ProgramRun r = run(c.words);
        EXPECT_EQ(r.status, 1);
        // After the header and, for errors of the drawing, the echo lines
        // of the definition.
        const std::string script = "% no temp files\necho\necho\necho \"  *** L-systems error: " + c.message + "\"\n";
        // Searching backwards from position 0 can match there alone, so this asks whether the
        // reply begins with the header.
        EXPECT_EQ(r.out.rfind("% Quorvane\n", 0), 0u) << r.out;
        // Without this stop the subtraction below would wrap around on a short reply.
        ASSERT_GE(r.out.size(), script.size());
        EXPECT_EQ(r.out.substr(r.out.size() - script.size()), script);
        // A failed run must not tell the main program to load a knot file.
        EXPECT_EQ(r.out.find("load "), std::string::npos) << r.out;
    }
    // Once the definition file has been opened the runner removes the files.
    write_binary_file(base + ".qvs", "A\nA AA\n");
    // A doubles in each generation, so 30 of them would need 2^30 symbols; the limit is met after
    // the file has been read.
    ProgramRun r = run({base, "1", "1", LS, "30"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.find("% no temp files"), std::string::npos) << r.out;
    // The newline in front makes sure that the script starts on a line of its own.
    EXPECT_NE(r.out.find("\necho\necho\necho \"  *** L-systems error: size limit exceeded\"\n"), std::string::npos)
        << r.out;
}

// The main program's `lsys` and `news` with the real constructor.
class LsysThroughTheProgram : public ::testing::Test {
  protected:
    ScratchFolder scratch{"lsys-main"};
    // Owns the characters that the search node points to, so it has to live as long as the node is
    // in use.
    std::string programs = QV_CONSTRUCTOR_FOLDER;
    SearchPathNode node{nullptr, nullptr};
    SearchPathNode *saved_list = nullptr;
    char *saved_scratch = nullptr;
    void SetUp() override
    {
        fixture_empty_link();
        node.folder = programs.data();
        saved_list = x_search_list;
        // The program's search list is replaced by this one node, so the constructor is looked for
        // in the folder of the build under test.
        x_search_list = &node;
        saved_scratch = scratch_dir;
        scratch_dir = scratch.path.data();
        secure_mode = 0;
        lsys_init();
        lsystem.two_pass = 0;
    }
    void TearDown() override
    {
        // Both globals point into members of this fixture. They are put back before the members
        // are destroyed, or they would be left dangling for the next test.
        x_search_list = saved_list;
        scratch_dir = saved_scratch;
    }
};

// The closed square of 4 beads of side 1, wherever the centring put it.
void expect_unit_square()
{
    // An ASSERT in a helper leaves the helper and not the calling test; it keeps the loop below
    // from reading beads that are not there.
    ASSERT_EQ(component_count, 1);
    EXPECT_TRUE(component_table[0].closed);
    ASSERT_EQ(bead_count, 4);
    for (int i = 0; i < 4; ++i) {
        // The remainder wraps the last bead to the first, so the closing side from bead 3 to bead
        // 0 is measured as well.
        const Vector &a = bead_positions[i], &b = bead_positions[(i + 1) % 4];
        EXPECT_NEAR(std::hypot(std::hypot(a.x - b.x, a.y - b.y), a.z - b.z), 1.0, 1e-5);
    }
    EXPECT_EQ(fixture_check_invariants(), "");
}

TEST_F(LsysThroughTheProgram, LsysDrawsOnOneOrTwoPasses)
{
    // The same system is drawn with the rules given as words and then by way of the definition
    // file; both must give the same square.
    for (int two_pass = 0; two_pass < 2; ++two_pass) {
        SCOPED_TRACE(two_pass);
        fixture_empty_link();
        lsys_init();
        lsystem.two_pass = two_pass;
        run_command("lsys axiom F+F+F+F");
        run_command("lsys delta 90");
        run_command("lsys alpha 0");
        // A bare number draws that generation. The constructor's reply is carried out on the way,
        // so the text holds what its echo lines print and not the echo commands.
        std::string text = run_command("lsys 0");
        EXPECT_NE(text.find("axiom: F+F+F+F\n"), std::string::npos) << text;
        EXPECT_NE(text.find("Total number of beads is 4 in 1 component \n"), std::string::npos) << text;
        expect_unit_square();
    }
    lsys_init();
    run_command("lsys axiom [E]E");
    run_command("lsys 0");
    // The square of the last round is still loaded when this system is drawn, so a count of 2 also
    // shows that the new drawing took its place.
    ASSERT_EQ(component_count, 2);
    EXPECT_EQ(bead_count, 4);
    for (int c = 0; c < 2; ++c)
        EXPECT_FALSE(component_table[c].closed);
    // Centring shifts the link as a whole, so the beads are compared with each other and not with
    // the origin. Beads 0 and 1 are one segment, 2 and 3 the other.
    EXPECT_DOUBLE_EQ(bead_positions[0].x, bead_positions[2].x);
    EXPECT_DOUBLE_EQ(bead_positions[1].x, bead_positions[3].x);
}

TEST_F(LsysThroughTheProgram, NewsDrawsAFileOfMovesAndTheRandomSystemSetsTheRules)
{
    // The four moves return to their start, so the file gives the same closed square as the axiom
    // with turns.
    write_binary_file(scratch.path + "/square.news", "ENWS");
    std::string text = run_command(("news " + scratch.path + "/square.news").c_str());
    EXPECT_NE(text.find("Total number of beads is 4 in 1 component \n"), std::string::npos) << text;
    expect_unit_square();

    // Here the main program carries out the random system's reply, so the result is read from its
    // state and not from the text.
    run_command("lsys anewsud 9");
    ASSERT_NE(lsystem.axiom, nullptr);
    EXPECT_STREQ(lsystem.axiom, "ENWS");
    for (char c : std::string("ENWS")) {
        // Rules are kept in a table indexed by symbol, counted from the first symbol allowed.
        const char *rule = lsystem.rules[c - LSYS_FIRST_SYMBOL];
        ASSERT_NE(rule, nullptr) << c;
        EXPECT_GE(strlen(rule), 2u);
    }
}

}  // namespace
