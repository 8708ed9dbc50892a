// Knot sequence files: the formats told apart by their first bytes, each
// reader's knots and complaints, and the open, next and close steps.
#include "model/link_files_fixture.h"

#include "model/link.h"
#include "model/sequence.h"

namespace {

class Sequences : public LinkFilesTest {
  protected:
    // knot_sequence outlives a single test, so whatever a test left open is closed here. One
    // sequence_close ends only the output while an output is open and leaves the input alone,
    // hence two calls with the output first. Each is guarded because closing with nothing open
    // prints a complaint, and the capture swallows the closing messages.
    void TearDown() override
    {
        OutputCapture quiet;
        if (knot_sequence.output)
            sequence_close();
        if (knot_sequence.input)
            sequence_close();
        LinkFilesTest::TearDown();
    }
};

} // namespace

TEST_F(Sequences, CubicLatticeTextWithAndWithoutTheCount)
{
    // The four lines hold 13, 12, 14 and 3 numbers. Twelve is four x y z triples, and 13 is the
    // same with the count 4 in front. Fourteen fits neither shape, and three numbers make a single
    // vertex, too few for a knot.
    write_file("lattice.txt", "4 0 0 0 1 0 0 1 1 0 0 1 0\n\n0 0 0 1 0 0 1 1 0 0 1 0\n1 2 3 4 5 6 7 8 9 10 11 12 13 14\n"
                              "0 0 0\n");
    run("sequence open lattice.txt");
    EXPECT_EQ(output, "Sequence `lattice.txt' opened as text cubic lattice sequence\nKnot #1 loaded with 4 vertices\n");
    EXPECT_EQ(component_count, 1);
    EXPECT_EQ(component_table[0].closed, 1);
    // Bead 2 is the triple 1 1 0. If the leading 4 had been read as a coordinate, every value
    // would sit one place further on and this would fail.
    EXPECT_DOUBLE_EQ(bead_positions[2].x, 1);
    EXPECT_DOUBLE_EQ(bead_positions[2].y, 1);
    run("sequence next");
    EXPECT_EQ(output, "Knot #2 loaded with 4 vertices\n") << "empty lines are skipped";
    // The + option steps to the next knot just as next does. A refused line is used up, so the
    // following step reads the line after it.
    run("sequence +");
    EXPECT_EQ(output, " *** ridiculous number (14) of values on input line!\n");
    run("sequence next");
    EXPECT_EQ(output, " *** worrisome value (1) for number of vertices!\n");
    run("sequence next");
    // Running off the end is reported once and marks the sequence as ended; a further next then
    // prints nothing.
    EXPECT_EQ(output, "end of sequence reached\n");
    EXPECT_EQ(sequence_is_ended(), 1);
    run("sequence next");
    EXPECT_EQ(output, "");
}

TEST_F(Sequences, CubicLatticeTextRefusesBadLines)
{
    // The first line has 13 numbers, so its 7 is taken as a count, but only four triples follow
    // it. The second has a letter where a number belongs.
    write_file("bad.txt", "7 0 0 0 1 0 0 1 1 0 0 1 0\n0 0 0 1 x 0\n");
    run("sequence open bad.txt");
    // Opening loads the first knot at once, so its complaint comes after the line that announces
    // the format. That is why the text is searched for and not compared whole.
    EXPECT_NE(output.find(" *** unexpected number (7) of vertices!\n"), std::string::npos) << output;
    run("sequence next");
    EXPECT_EQ(output, " *** bad input seen!\n");
}

TEST_F(Sequences, ThreeDimensionalText)
{
    write_file("3d.txt", "3\n0.5 0 0\n1 0 0\n1 1 0\n2\n0 0 0\n1 0 0\n");
    run("sequence open 3d.txt");
    EXPECT_EQ(output, "Sequence `3d.txt' opened as 3D sequence\nKnot #1 loaded with 3 vertices\n");
    EXPECT_DOUBLE_EQ(bead_positions[0].x, 0.5);
    run("sequence next");
    // A count of 2 is refused before a knot is made from the two vertices below it. The refusal
    // also ends the sequence, so the next step is silent and prints no end message.
    EXPECT_EQ(output, " *** Unacceptable value of 2 for number of vertices\n");
    run("sequence next");
    EXPECT_EQ(output, "") << "the sequence has ended";
}

TEST_F(Sequences, LatticePaths)
{
    // A path is a start point followed by step codes, with -111 closing the knot. In the first, 0
    // 0 0 and the codes 1 3 2 4 give the start plus four steps, five vertices.
    write_file("paths.vesk", "Vesk lattice paths\n0 0 0 1 3 2 4 -111\n5 5 5 1 1 0 3 -5 2 2 4 -111\n1 1 1 9 -111\n-999\n");
    run("sequence open paths.vesk");
    EXPECT_EQ(output, "Sequence `paths.vesk' opened as lattice path sequence\nKnot #1 loaded with 5 vertices\n");
    EXPECT_DOUBLE_EQ(bead_positions[2].x, 1);
    EXPECT_DOUBLE_EQ(bead_positions[2].y, 1);
    run("sequence next");
    EXPECT_EQ(output, "Knot #2 loaded with 7 vertices\n") << "0 and other negative codes are skipped";
    // Two steps of code 1 from x = 5 reach x = 7. The codes that count are 1 1 3 2 2 4, six steps
    // plus the start, which makes seven vertices; 0 and -5 add none.
    EXPECT_DOUBLE_EQ(bead_positions[2].x, 7);
    run("sequence next");
    EXPECT_EQ(output, " *** absurd value of 9 found for increment\n");
    // The start 1 1 1 was already read when code 9 was refused, yet no partial knot is left in the
    // link.
    EXPECT_EQ(bead_count, 0);
}

TEST_F(Sequences, ALatticePathCutShortEndsTheSequence)
{
    // No -111 follows the last code, so the file ends inside the knot. The vertices read so far
    // are dropped and the sequence is marked as ended.
    write_file("cut.vesk", "Vesk\n0 0 0 1 3 2\n");
    run("sequence open cut.vesk");
    EXPECT_NE(output.find(" *** end of file inside a lattice path knot\n"), std::string::npos) << output;
    EXPECT_EQ(bead_count, 0);
    EXPECT_EQ(sequence_is_ended(), 1);
}

TEST_F(Sequences, ShortPathsMakeTwoOpenComponents)
{
    write_file("short.txt", "EN:S:E:W\nNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN:E:E:E\n");
    run("sequence open short.txt");
    EXPECT_EQ(output, "Sequence `short.txt' opened as short path sequence\nKnot #1 loaded with 7 vertices\n");
    ASSERT_EQ(component_count, 2);
    // Part one (0,0,0) E N reversed, then part two from the start: S.
    EXPECT_DOUBLE_EQ(bead_positions[0].x, 1);
    EXPECT_DOUBLE_EQ(bead_positions[0].y, 1);
    // Bead 2 is the shared start (0,0,0), which part one reaches last once reversed. Joining the
    // parts gives (1,1), (1,0), (0,0), (0,-1): four beads, so the first component ends at index 3.
    EXPECT_DOUBLE_EQ(bead_positions[2].x, 0);
    EXPECT_DOUBLE_EQ(bead_positions[3].y, -1);
    EXPECT_EQ(component_table[0].last, 3);
    EXPECT_EQ(component_table[0].closed, 0);
    EXPECT_EQ(component_table[1].closed, 0);
    // Parts three and four are joined the same way around (1,0,0): E reversed gives (2,0), (1,0),
    // then W adds (0,0). These are beads 4 to 6, and seven in all.
    EXPECT_DOUBLE_EQ(bead_positions[4].x, 2) << "part three starts from (1, 0, 0)";
    EXPECT_DOUBLE_EQ(bead_positions[6].x, 0);
    EXPECT_EQ(fixture_check_invariants(), "");
    run("sequence next");
    EXPECT_NE(output.find("longer than the format allows, ending the sequence"), std::string::npos) << output;
    EXPECT_EQ(sequence_is_ended(), 1);
}

TEST_F(Sequences, ShortPathsRefuseOtherLetters)
{
    write_file("short.txt", "EN:Q:E:W\n");
    run("sequence open short.txt");
    // The message shows the character code of the letter, and Q is 81 in ASCII.
    EXPECT_NE(output.find(" *** impossible direction `81' found\n"), std::string::npos) << output;
}

TEST_F(Sequences, OpenCloseWriteAndNothingOpen)
{
    // With nothing open, next stays silent while close complains.
    run("sequence next");
    EXPECT_EQ(output, "");
    run("sequence close");
    EXPECT_EQ(output, " *** no sequence opened\n");
    run("sequence frob");
    EXPECT_EQ(output, " *** unknown option `frob'\n");
    write_file("3d.txt", "3\n0.5 0 0\n1 0 0\n1 1 0\n");
    run("sequence open 3d.txt");
    // Without a file name, open reports the sequence that is open and does not change it.
    run("sequence open");
    EXPECT_EQ(output, "Sequence `3d.txt' is open\n");
    run("sequence write out.seq");
    EXPECT_FALSE(file_exists("out.seq")) << "the file is put in place when it is closed";
    run("sequence close");
    EXPECT_EQ(output, "write sequence closed\n") << "closing the output leaves the input open";
    EXPECT_TRUE(file_exists("out.seq"));
    EXPECT_NE(knot_sequence.input, nullptr);
    run("sequence close");
    EXPECT_EQ(output, "closing sequence `3d.txt'\n");
    run("sequence open nosuch.txt");
    EXPECT_EQ(output, " *** can't open file `nosuch.txt'\n");
}

TEST_F(Sequences, ANativeSequenceOfDamagedDataEnds)
{
    // Two records stand back to back, each with its own header. The first has three floats in its
    // LOCF section, which is one vertex; the second has a comp tag but no positions.
    NativeBytes f;
    f.header().tag("comp").section("LOCF", NativeBytes().f32(1).f32(2).f32(3)).end();
    f.header().tag("comp").end();
    write_file("two.k", f.str());
    run("sequence open two.k");
    EXPECT_EQ(output, "Sequence `two.k' opened as Quorvane native file sequence\nKnot #1 loaded with 1 vertices\n");
    run("sequence next");
    // The damaged record empties the link, so the vertex of knot 1 does not linger, and it ends
    // the sequence as well.
    EXPECT_EQ(output, " *** some bad data seen!\n");
    EXPECT_EQ(bead_count, 0);
    EXPECT_EQ(sequence_is_ended(), 1);
}

// Numbers too large for an int are seen as they are, not wrapped: a count
// of 4294967299 once read as 3, and an increment of 4294967297 as 1.
TEST_F(Sequences, NumbersBeyondAnIntAreRefusedNotWrapped)
{
    // The '.' within the first twelve bytes makes it a 3-D text sequence.
    write_file("3d.txt", "4294967299\n.5 0 0\n1 0 0\n1 1 0\n");
    run("sequence open 3d.txt");
    EXPECT_EQ(output, "Sequence `3d.txt' opened as 3D sequence\n"
                      " *** Unacceptable value of 4294967299 for number of vertices\n");
    EXPECT_EQ(bead_count, 0);

    // The earlier sequence is not closed first, and the check below searches for the complaint so
    // that other lines printed by open do not matter.
    write_file("big.vesk", "Vesk\n0 0 0 1 4294967297 -111\n-999\n");
    run("sequence open big.vesk");
    EXPECT_NE(output.find(" *** absurd value of 4294967297 found for increment\n"), std::string::npos) << output;
    EXPECT_EQ(bead_count, 0);
    // The start plus the codes 1, 3, 2 and 4 makes five vertices, so the number in the middle adds
    // none.
    write_file("big.vesk", "Vesk\n0 0 0 1 3 -4294967185 2 4 -111\n-999\n");
    run("sequence open big.vesk");
    EXPECT_NE(output.find("Knot #1 loaded with 5 vertices\n"), std::string::npos)
        << "a large negative number is skipped, not taken for the end of the knot\n"
        << output;
}
