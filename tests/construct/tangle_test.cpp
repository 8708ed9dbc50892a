// The tangle calculus: the elementary and integer tangles, the turns and
// mirrors on nodes and ends, sums and padding, the closure and the
// conversion into the link, duplication and the order of the stack, the
// continued fractions of rational tangles, and the calculator view's grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "command/command.h"
#include "common/rational_tangles.h"
#include "construct/construct.h"
#include "construct/tangles.h"
#include "construct/upcalls.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "physics/crossings.h"
#include "physics/linking.h"

namespace {

// A tangle as positions in list order and its ends as list indices.
struct TangleShape {
    std::vector<Vector> positions;
    // Indices into positions, or -1 for an end that is not in the tangle's list.
    int ends[4];
};

// Turns the node pointers into list indices, so that shapes taken from different tangles, or from
// one tangle before and after an operation, can be compared although the pointers differ. The
// result is a copy and stays valid after the tangle is changed or freed.
TangleShape shape_of(const Tangle *t)
{
    TangleShape s;
    std::vector<const TangleBead *> nodes;
    for (const TangleBead *b = t->first; b; b = b->next) {
        nodes.push_back(b);
        s.positions.push_back(b->position);
    }
    for (int k = 0; k < 4; ++k) {
        s.ends[k] = -1;
        for (size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i] == t->ends[k])
                s.ends[k] = (int)i;
    }
    return s;
}

// Compares list order as well as geometry: two tangles with the same curve but nodes listed in
// another order are different here. The links between nodes are not compared; expect_consistent
// looks at those.
void expect_same_shape(const TangleShape &a, const TangleShape &b)
{
    // A failed ASSERT returns from this helper only, before the loop could index past the shorter
    // list; the calling test goes on.
    ASSERT_EQ(a.positions.size(), b.positions.size());
    for (size_t i = 0; i < a.positions.size(); ++i) {
        EXPECT_NEAR(a.positions[i].x, b.positions[i].x, 1e-12) << "node " << i;
        EXPECT_NEAR(a.positions[i].y, b.positions[i].y, 1e-12) << "node " << i;
        EXPECT_NEAR(a.positions[i].z, b.positions[i].z, 1e-12) << "node " << i;
    }
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(a.ends[k], b.ends[k]) << "end " << k;
}

// Every node's neighbours name it back, and exactly the four ends are free.
void expect_consistent(const Tangle *t)
{
    int free_nodes = 0;
    for (const TangleBead *b = t->first; b; b = b->next) {
        // n is the number of links of this node: 2 inside a strand or a closed loop, 1 at a free
        // end. A node without links is not counted as free, so a stray one does not make up for a
        // missing end.
        int n = 0;
        for (const TangleBead *m : b->neighbour)
            if (m) {
                ++n;
                EXPECT_TRUE(m->neighbour[0] == b || m->neighbour[1] == b);
            }
        free_nodes += n == 1;
    }
    EXPECT_EQ(free_nodes, t->free_ends);
    for (const TangleBead *e : t->ends)
        EXPECT_NE(e, nullptr);
}

class TangleTest : public ::testing::Test {
protected:
    // The settings are saved before they are overwritten, and the stack is emptied so that counts
    // in the tests start from zero. tangle_calc_load_settings comes last, after the values of this
    // fixture are in place.
    void SetUp() override
    {
        fixture_empty_link();
        run_command("tangle clear");
        saved_tgas_ = sv::tgas;
        saved_sense_ = tangle_sense;
        sv::tgas = 0;
        tangle_padding = 0;
        tangle_calc_load_settings();
    }
    void TearDown() override
    {
        run_command("tangle clear");
        sv::tgas = saved_tgas_;
        tangle_sense = saved_sense_;
        tangle_padding = 0;
    }
    // Applies the operators of the text.
    std::string apply(const char *text)
    {
        OutputCapture capture;
        // The calculator gets one character at a time, so a number in parentheses is collected
        // over several calls: "(7/3)" is five calls and one tangle. What the calls print is
        // returned, which is how the tests see refusals.
        for (const char *p = text; *p; ++p)
            tangle_calc_apply(*p);
        return capture.take();
    }

private:
    int saved_tgas_ = 1, saved_sense_ = TANGLE_SENSE_MATH;
};

}  // namespace

TEST_F(TangleTest, IntegerTangleThree)
{
    const double s = sv::tgspace;
    apply("3");
    ASSERT_EQ(tangle_stack.count, 1);
    Tangle *t = tangle_stack.top;
    // An integer n has 6n + 2 nodes: 8 for 1, 14 for 2, 20 for 3. Other tests use these counts to
    // tell tangles apart and to work out when a capacity is exceeded.
    EXPECT_EQ(tangle_bead_count(t), 20);
    // The ends in index order: upper left, upper right, lower right, lower left. The tangle is 3n
    // spacings wide and 3 high, so 9 by 3 here.
    const double want[4][2] = {{0, 3 * s}, {9 * s, 3 * s}, {9 * s, 0}, {0, 0}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(t->ends[k]->position.x, want[k][0], 1e-12) << k;
        EXPECT_NEAR(t->ends[k]->position.y, want[k][1], 1e-12) << k;
        EXPECT_EQ(t->ends[k]->position.z, 0.0);
    }
    // Two nodes lie low for each of the three crossings. The comparison is exact, so the low level
    // has to be the setting itself and not a rounded result.
    int low = 0;
    for (const TangleBead *b = t->first; b; b = b->next)
        low += b->position.z == sv::tgzlow;
    EXPECT_EQ(low, 6);
    expect_consistent(t);

    EXPECT_EQ(first_marked_tangle_bead(t), nullptr);
    EXPECT_EQ(first_unmarked_tangle_bead(t), t->first);
    EXPECT_EQ(mark_tangle_beads(t), 20);
    EXPECT_EQ(first_marked_tangle_bead(t), t->first);
    EXPECT_EQ(first_unmarked_tangle_bead(t), nullptr);
    // The second argument is how many tangles to go through from the given one towards the older
    // ones. Asking for two below, with one on the stack, runs off the end: that is reported and
    // gives 0, while asking for none gives 0.
    EXPECT_EQ(find_first_marked_bead_in_tangles(tangle_stack.top, 1), t->first);
    for (TangleBead *b = t->first; b; b = b->next)
        b->mark = 0;
    OutputCapture capture;
    EXPECT_EQ(mark_beads_in_tangles(tangle_stack.top, 2), 0);
    EXPECT_EQ(capture.take(), " *** mark_beads_in_tangles (): null TanglePtr\n");
    EXPECT_EQ(mark_beads_in_tangles(tangle_stack.top, 0), 0);
}

TEST_F(TangleTest, NegativeIntegerInOneSenseIsThePositiveInTheOther)
{
    tangle_calc_push_integer(-2);
    TangleShape math = shape_of(tangle_stack.top);
    tangle_sense = TANGLE_SENSE_BIOLOGY;
    tangle_calc_push_integer(2);
    expect_same_shape(shape_of(tangle_stack.top), math);
    // The biology sense mirrors the pushed digit itself too.
    apply("1");
    TangleShape biology_one = shape_of(tangle_stack.top);
    // Back to the mathematical sense before the comparison: here the mirror must come from the 'Z'
    // alone, where the biology sense applied it while pushing.
    tangle_sense = TANGLE_SENSE_MATH;
    apply("1Z");
    expect_same_shape(shape_of(tangle_stack.top), biology_one);
}

TEST_F(TangleTest, FourQuarterTurnsAreTheIdentity)
{
    // The starts differ in kind: a plain integer, a sum, a rational tangle built with turns of its
    // own, and a digit followed by another operator. Since expect_same_shape compares list order
    // and end indices too, four turns must bring back the naming of the ends and not just the
    // positions.
    for (const char *start : {"3", "2i#", "(7/3)", "1+"}) {
        run_command("tangle clear");
        apply(start);
        ASSERT_EQ(tangle_stack.count, 1) << start;
        TangleShape before = shape_of(tangle_stack.top);
        apply("@@@@");
        expect_same_shape(shape_of(tangle_stack.top), before);
        expect_consistent(tangle_stack.top);
    }
}

TEST_F(TangleTest, ReflectionsInBothAxesAreTwoQuarterTurns)
{
    for (const char *start : {"3", "2i#", "(7/3)", "1-"}) {
        run_command("tangle clear");
        apply(start);
        // The reflections are done on a copy. The '~' further down drops that copy and uncovers
        // the untouched original, which then gets the two turns. Without the copy the turns would
        // act on the reflected tangle and compare it with itself.
        apply("!");
        apply("xy");
        TangleShape reflected = shape_of(tangle_stack.top);
        apply("~@@");
        expect_same_shape(shape_of(tangle_stack.top), reflected);
    }
}

TEST_F(TangleTest, MirrorsTwiceRestoreEveryLevel)
{
    apply("(5/3)");
    TangleShape before = shape_of(tangle_stack.top);
    apply("ZZ");
    expect_same_shape(shape_of(tangle_stack.top), before);
    // 'z' takes a level z to zlow - z, so 0 becomes zlow and zlow becomes 0; doing it again gives
    // zlow - (zlow - z) = z.
    apply("zz");
    expect_same_shape(shape_of(tangle_stack.top), before);
    // One 'Z' negates every level, one 'z' exchanges 0 and zlow.
    apply("Z");
    TangleShape once = shape_of(tangle_stack.top);
    for (size_t i = 0; i < once.positions.size(); ++i)
        EXPECT_NEAR(once.positions[i].z, -before.positions[i].z, 1e-12);
    // The top is still negated from the step before. This 'Z' undoes that, so the 'z' acts on the
    // original levels and the result is compared with before, not with once.
    apply("Zz");
    TangleShape exchanged = shape_of(tangle_stack.top);
    for (size_t i = 0; i < once.positions.size(); ++i)
        EXPECT_NEAR(exchanged.positions[i].z, sv::tgzlow - before.positions[i].z, 1e-12);
}

TEST_F(TangleTest, SumOfOnesAndPadding)
{
    const double s = sv::tgspace;
    apply("11");
    // The top of the stack is the right summand. Its upper right end must become that of the sum
    // as the same node: '#' takes over the nodes of both tangles, 8 + 8 = 16, and makes no copies.
    TangleBead *right_ne = tangle_stack.top->ends[TANGLE_NE];
    apply("#");
    ASSERT_EQ(tangle_stack.count, 1);
    Tangle *t = tangle_stack.top;
    EXPECT_EQ(tangle_bead_count(t), 16);
    EXPECT_EQ(t->ends[TANGLE_NE], right_ne);
    Vector lo, hi;
    centre_tangle(t, &lo, &hi);
    // Each 1 is 3 spacings wide and the sum leaves one spacing between them: 3 + 1 + 3 = 7.
    EXPECT_NEAR(hi.x - lo.x, 7 * s, 1e-12);
    expect_consistent(t);

    // Equal heights: padding adds nothing.
    run_command("tangle clear");
    tangle_padding = 1;
    apply("3i#");
    // 20 nodes of the 3 and 8 of the i, with none added although padding is on.
    EXPECT_EQ(tangle_bead_count(tangle_stack.top), 28);
    // A taller left summand pads the right one's ends out to the corners.
    apply("~2@3#");
    // The pointer has to be fetched again, because the clear and the sums since then have replaced
    // the tangle it named.
    t = tangle_stack.top;
    EXPECT_EQ(tangle_bead_count(t), 14 + 20 + 2);
    centre_tangle(t, &lo, &hi);
    EXPECT_NEAR(t->ends[TANGLE_NE]->position.y, hi.y, 1e-12);
    EXPECT_NEAR(t->ends[TANGLE_SE]->position.y, lo.y, 1e-12);
    EXPECT_NEAR(t->ends[TANGLE_NE]->position.x, hi.x, 1e-12);
    expect_consistent(t);
}

TEST_F(TangleTest, DuplicateIsAnExactCopy)
{
    // No end leads to the nodes of a closed loop, so a copy made by following the strands from the
    // four ends would lose them. The node count in expect_same_shape would show it.
    apply("ii#");  // the summed vertical arcs make a closed loop
    apply("(2/5)#");
    TangleShape before = shape_of(tangle_stack.top);
    int serial = tangle_stack.top->serial;
    apply("!");
    ASSERT_EQ(tangle_stack.count, 2);
    expect_same_shape(shape_of(tangle_stack.top), before);
    EXPECT_GT(tangle_stack.top->serial, serial);
    expect_consistent(tangle_stack.top);
    // The copy shares no node with the tangle it was made from.
    for (const TangleBead *a = tangle_stack.top->first; a; a = a->next)
        for (const TangleBead *b = tangle_stack.top->older->first; b; b = b->next)
            ASSERT_NE(a, b);
}

TEST_F(TangleTest, StackOrder)
{
    apply("123");
    // Lists the node counts from the top down and then the bottom's once more. The repeated last
    // number checks that the bottom pointer was moved along with the list.
    auto serials = [] {
        std::vector<int> v;
        for (const Tangle *t = tangle_stack.top; t; t = t->older)
            v.push_back(tangle_bead_count(t));
        v.push_back(tangle_bead_count(tangle_stack.bottom));
        return v;
    };
    // Node counts name the tangles: 1 has 8, 2 has 14, 3 has 20.
    EXPECT_EQ(serials(), (std::vector<int>{20, 14, 8, 8}));
    // 'e' exchanges the two topmost tangles, '>' sends the top to the bottom and '<' brings the
    // bottom to the top, so the last two undo each other.
    apply("e");
    EXPECT_EQ(serials(), (std::vector<int>{14, 20, 8, 8}));
    apply(">");
    EXPECT_EQ(serials(), (std::vector<int>{20, 8, 14, 14}));
    apply("<");
    EXPECT_EQ(serials(), (std::vector<int>{14, 20, 8, 8}));
    // Two drops leave one tangle, and an exchange that lacks its second operand must leave that
    // one in place.
    apply("~~e");
    EXPECT_EQ(serials(), (std::vector<int>{8, 8}));
    // The first pop empties the stack and the second finds it empty; both return 0. The bottom
    // pointer must be null afterwards, or the next push would link to a freed tangle.
    EXPECT_EQ(pop_tangle(), 0);
    EXPECT_EQ(pop_tangle(), 0);
    EXPECT_EQ(tangle_stack.bottom, nullptr);
    EXPECT_EQ(apply("~"), " *** Wrong number of tangles (0) for `~' command (expecting at least 1).\n");
}

TEST_F(TangleTest, ConversionOfTheZeroTangle)
{
    // The zero tangle is two strands of 4 nodes. Closing with 'N' adds two beads to each of its
    // two components, giving 6, while '.' converts the strands open, as they are. The second
    // conversion replaces the link, so there are 2 components and not 4.
    apply("0N");
    EXPECT_EQ(tangle_stack.count, 0);
    ASSERT_EQ(component_count, 2);
    for (int c = 0; c < 2; ++c) {
        EXPECT_EQ(component_table[c].closed, 1);
        EXPECT_EQ(component_table[c].last - component_table[c].first + 1, 6);
    }
    apply("0.");
    ASSERT_EQ(component_count, 2);
    for (int c = 0; c < 2; ++c) {
        EXPECT_EQ(component_table[c].closed, 0);
        EXPECT_EQ(component_table[c].last - component_table[c].first + 1, 4);
    }
    EXPECT_EQ(fixture_check_invariants(), "");
}

TEST_F(TangleTest, ClosuresOfIntegerTangles)
{
    OutputCapture quiet;
    // N(n): n crossings of one sign; one component for odd n, two linked
    // n/2 times for even n.
    int odd_sign = 0;
    for (const char *text : {"3", "34#", "(9)", "5", "2", "4", "(12)", "22#", "(-3)"}) {
        run_command((std::string("tangle ") + text).c_str());
        int writhe = linking_writhe(false);
        int n = count_crossings();
        // The writhe adds up the signs of the crossings, so its size equals their number only if
        // no two of them cancel.
        EXPECT_EQ(std::abs(writhe), n) << text;
        if (component_count == 1) {
            // The first text, "3", sets the reference sign. The later odd ones are compared with
            // it, so the test does not depend on which sign a crossing is given.
            if (odd_sign == 0)
                odd_sign = writhe > 0 ? 1 : -1;
            EXPECT_EQ(n % 2, 1) << text;
            // Every positive one has the sign of N(3); N(-3) has the other.
            EXPECT_EQ(writhe * odd_sign > 0, text[1] != '-') << text;
        } else {
            ASSERT_EQ(component_count, 2) << text;
            EXPECT_EQ(n % 2, 0) << text;
            EXPECT_EQ(std::abs(fixture_linking_number(0, 1)), n / 2) << text;
        }
    }
    // The loop compares the counts with each other only; these lines fix the actual values, 3 + 4
    // = 7 crossings and a linking number of 12 / 2 = 6 with its sign.
    run_command("tangle 34#");
    EXPECT_EQ(count_crossings(), 7);
    run_command("tangle (12)");
    EXPECT_EQ(fixture_linking_number(0, 1), 6);
}

TEST_F(TangleTest, NegativeIntegerClosesIntoTheMirror)
{
    // The same diagram with every crossing changed: the beads lie where
    // they lay seen along z, and every crossing has the other sign.  (The
    // closing arcs run above the tangle in both.)
    OutputCapture quiet;
    for (int tgas : {0, 1}) {
        sv::tgas = tgas;
        run_command("tangle 3");
        // A copy is needed, because the next command writes its beads over the same array.
        std::vector<Vector> plain(bead_positions, bead_positions + bead_count);
        int writhe = linking_writhe(false);
        run_command("tangle (-3)");
        ASSERT_EQ((size_t)bead_count, plain.size());
        for (int b = 0; b < bead_count; ++b) {
            EXPECT_NEAR(bead_positions[b].x, plain[b].x, 1e-12);
            EXPECT_NEAR(bead_positions[b].y, plain[b].y, 1e-12);
        }
        EXPECT_EQ(linking_writhe(false), -writhe);
        EXPECT_EQ(count_crossings(), 3);
    }
}

TEST_F(TangleTest, RefusedConversionsLeaveLinkAndStack)
{
    fixture_square();
    apply("3");
    {
        OutputCapture capture;
        EXPECT_EQ(tangles_to_link(2), 0);
        EXPECT_EQ(capture.take(), " *** too few tangles to perform operation\n");
    }
    EXPECT_EQ(bead_count, 4);
    EXPECT_EQ(tangle_stack.count, 1);
    // More nodes than the link can hold.
    int saved = bead_capacity;
    // One less than the 20 nodes of the 3. The capacity is put back before the next ASSERT, which
    // could otherwise leave the test with the lowered value still set.
    bead_capacity = 19;
    {
        OutputCapture capture;
        EXPECT_EQ(tangles_to_link(1), 0);
        EXPECT_EQ(capture.take(), " *** too many beads (20) in tangle\n");
    }
    bead_capacity = saved;
    EXPECT_EQ(bead_count, 4);
    ASSERT_EQ(tangle_stack.count, 1);
    // A refusal must also take back its marks, since the marking functions share this one field
    // and would find nodes left over from the failed attempt.
    for (const TangleBead *b = tangle_stack.top->first; b; b = b->next)
        EXPECT_EQ(b->mark, 0);
    // 6 * 99999999 + 2 = 599999996: the size is worked out from the number and refused before any
    // tangle is pushed. In the next line the number itself is too large for an int, and the count
    // stops at the largest int instead of wrapping to a small or negative size that would pass.
    EXPECT_EQ(apply("(99999999)"), " *** too many beads (599999996) in tangle\n");
    EXPECT_EQ(apply("(123456789012)"), " *** too many beads (2147483647) in tangle\n");
    EXPECT_EQ(tangle_stack.count, 1);
}

TEST_F(TangleTest, ARefusedCubeLeavesTheSixTanglesApart)
{
    apply("0i1(-2)3(2/5)");
    std::vector<TangleShape> before;
    for (const Tangle *t = tangle_stack.top; t; t = t->older)
        before.push_back(shape_of(t));
    int saved = bead_capacity;
    // The first five tangles alone have 8 + 8 + 8 + 14 + 20 = 58 nodes, so with those of the 2/5
    // the cube is over 60.
    bead_capacity = 60;
    std::string out = apply("c");
    bead_capacity = saved;
    EXPECT_NE(out.find(" *** too many beads ("), std::string::npos) << out;
    ASSERT_EQ(tangle_stack.count, 6);
    size_t k = 0;
    for (const Tangle *t = tangle_stack.top; t; t = t->older, ++k) {
        expect_same_shape(shape_of(t), before[k]);
        expect_consistent(t);
    }
    // Each tangle closes on its own, touching none of the others.
    apply("N~~~~~");
    EXPECT_EQ(tangle_stack.count, 0);
    apply("0i1(-2)3(2/5)c");
    EXPECT_EQ(tangle_stack.count, 0);
    EXPECT_GT(component_count, 0);
}

// Every neighbour of a tangle's nodes is a node of the same tangle.
void expect_apart(const Tangle *t)
{
    // expect_consistent cannot see a joint between two tangles, because such a link is named back
    // from the other side like one within a tangle. Hence the search among the tangle's own nodes.
    std::vector<const TangleBead *> own;
    for (const TangleBead *b = t->first; b; b = b->next)
        own.push_back(b);
    for (const TangleBead *b : own)
        for (const TangleBead *m : b->neighbour) {
            if (m) {
                EXPECT_NE(std::find(own.begin(), own.end(), m), own.end()) << "tangle " << t->serial;
            }
        }
}

TEST_F(TangleTest, ARefusedTemplateLeavesTheTanglesApart)
{
    // Template S (three holders) on three tangles, refused for room: the
    // tangles stay as they were, with none of the template's nodes, and
    // converting one of them leaves the others whole.  The template is
    // loaded first, at the full capacity.
    const int capacity = bead_capacity;
    apply("111S");
    ASSERT_EQ(tangle_stack.count, 0);
    apply("1(2)(-3)");
    std::vector<TangleShape> before;
    for (const Tangle *t = tangle_stack.top; t; t = t->older)
        before.push_back(shape_of(t));
    // The three tangles have 8 + 14 + 20 = 42 nodes, already more than 40 before the template adds
    // its own.
    bead_capacity = 40;
    std::string out = apply("S");
    bead_capacity = capacity;
    EXPECT_NE(out.find(" *** too many beads ("), std::string::npos) << out;
    ASSERT_EQ(tangle_stack.count, 3);
    size_t k = 0;
    for (const Tangle *t = tangle_stack.top; t; t = t->older, ++k) {
        expect_same_shape(shape_of(t), before[k]);
        expect_consistent(t);
        expect_apart(t);
    }
    // The top is the -3, whose 20 nodes become 20 beads. The 'S' after it then has two tangles for
    // three holders and must leave them on the stack.
    apply(".");
    ASSERT_EQ(tangle_stack.count, 2);
    EXPECT_EQ(bead_count, 20);
    for (const Tangle *t = tangle_stack.top; t; t = t->older) {
        expect_consistent(t);
        expect_apart(t);
    }
    apply("S");
    EXPECT_EQ(tangle_stack.count, 2);
    // The line that read freed nodes: a template refused for room, one
    // tangle converted, then the cube on what is left.
    run_command("tangle clear");
    // A 900 has 5402 nodes. 'S' takes the top three, 8 + 5402 + 5402 = 10812, and the template
    // brings the total to 10974. '.' then converts the 1 on top, and the cube counts the next six:
    // 2 * 5402 + 4 * 8 = 10836. Any template node left in a tangle would change that second
    // number. Seven of the eight tangles remain.
    out = apply("11111(900)(900)1S.c");
    EXPECT_NE(out.find(" *** too many beads (10974) in tangle\n"), std::string::npos) << out;
    EXPECT_NE(out.find(" *** too many beads (10836) in tangle\n"), std::string::npos) << out;
    EXPECT_EQ(tangle_stack.count, 7);
    for (const Tangle *t = tangle_stack.top; t; t = t->older) {
        expect_consistent(t);
        expect_apart(t);
    }
    // The conversion grew the storage; the tests after this one see the
    // capacity they started with.
    bead_capacity = std::min(bead_capacity, capacity);
}

TEST_F(TangleTest, CopiesStopAtWhatAConversionCouldTake)
{
    // The numbers below hold for this capacity only: 56 doubled six times is 3584, and a seventh
    // doubling to 7168 would pass 6000. From then on the copy is refused and '#' lacks a second
    // operand, so the remaining rounds leave the tangle as it is.
    ASSERT_EQ(bead_capacity, 6000);
    // Each "!#" doubles the 56 nodes of the 9 until a copy would pass the
    // capacity; the same with the backquote's copies.
    std::string doubling = "9";
    for (int i = 0; i < 100; ++i)
        doubling += "!#";
    std::string out = apply(doubling.c_str());
    EXPECT_NE(out.find(" *** too many beads (7168) in tangle\n"), std::string::npos);
    ASSERT_EQ(tangle_stack.count, 1);
    EXPECT_EQ(tangle_bead_count(tangle_stack.top), 3584);
    run_command("tangle clear");
    std::string backquoted = "9";
    for (int i = 0; i < 100; ++i)
        backquoted += "`#";
    apply(backquoted.c_str());
    ASSERT_EQ(tangle_stack.count, 1);
    EXPECT_EQ(tangle_bead_count(tangle_stack.top), 3584);
}

TEST_F(TangleTest, ConversionSavesAnUndoPoint)
{
    fixture_square();
    // The link must be restorable after the stack has replaced it: the square's 4 beads give way
    // to 20 nodes and 4 closing beads, and undo brings the 4 back.
    undo_armed = 1;
    run_command("tangle 3");
    EXPECT_EQ(component_count, 1);
    EXPECT_EQ(bead_count, 24);
    run_command("undo");
    EXPECT_EQ(bead_count, 4);
}

TEST(RationalTangles, CalculatorStrings)
{
    // The terms of the continued fraction are written last first, with a star after each but the
    // first one written. 7/3 = 2 + 1/(2 + 1/1) has terms 2, 2, 1 and gives "12*2*". Terms of two
    // digits need parentheses, as the calculator would read 12 as two tangles. A negative fraction
    // is the positive one followed by a single 'z', and two minus signs cancel.
    const struct {
        int p, q;
        const char *want;
    } cases[] = {
        {7, 3, "12*2*"}, {-7, 3, "12*2*z"}, {7, -3, "12*2*z"}, {-7, -3, "12*2*"}, {1, 0, "i"}, {12, 1, "(12)"},
        {5, 1, "5"}, {0, 5, "0"}, {2, 5, "22*0*"}, {-1, 1, "1z"}, {3, 2, "11*1*"}, {25, 2, "11*(12)*"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(rational_to_tcalc_string(c.p, c.q), c.want) << c.p << "/" << c.q;
    OutputCapture capture;
    EXPECT_EQ(rational_to_tcalc_string(0, 0), "");
    EXPECT_EQ(capture.take(), " *** rational_to_tcalc_string () called with arguments (0,0)\n");
    // Consecutive Fibonacci numbers expand into ones: 19 terms fit, 20 not.
    EXPECT_EQ(rational_to_tcalc_string(10946, 6765).size(), 19u + 18u);
    EXPECT_EQ(rational_to_tcalc_string(17711, 10946), "");
    EXPECT_EQ(capture.take(), "error\n *** rational_to_tcalc_string (): bad value for length\n");
    // The smallest int has no positive counterpart, so its sign cannot be split off; the result is
    // empty.
    EXPECT_EQ(rational_to_tcalc_string(INT32_MIN, 1), "");
}

TEST(RationalTangles, FractionExpand)
{
    int terms[FRACTION_EXPAND_MAX_TERMS + 1];
    // The number of terms is kept odd by splitting a last term when needed: 7/3 = 2 + 1/3 would
    // have two terms, so the 3 becomes 2 + 1/1. For a negative fraction each nonzero term carries
    // the sign.
    ASSERT_EQ(FractionExpand(7, 3, terms), 3);
    EXPECT_EQ(std::vector<int>(terms, terms + 3), (std::vector<int>{2, 2, 1}));
    ASSERT_EQ(FractionExpand(5, 1, terms), 1);
    EXPECT_EQ(terms[0], 5);
    ASSERT_EQ(FractionExpand(1, 1, terms), 1);
    EXPECT_EQ(terms[0], 1);
    ASSERT_EQ(FractionExpand(-3, 5, terms), 5);
    EXPECT_EQ(std::vector<int>(terms, terms + 5), (std::vector<int>{0, -1, -1, -1, -1}));
    ASSERT_EQ(FractionExpand(-4, -7, terms), 5);
    EXPECT_EQ(std::vector<int>(terms, terms + 5), (std::vector<int>{0, 1, 1, 2, 1}));
    // A zero denominator gives the single term 1, the same as 1/1. A caller that must tell
    // infinity from one has to look at the denominator itself.
    ASSERT_EQ(FractionExpand(3, 0, terms), 1);
    EXPECT_EQ(terms[0], 1);
    // The expansion is the fraction: a0 + 1/(a1 + 1/(...)).
    for (int p = 1; p < 40; ++p)
        for (int q = 1; q < 40; ++q) {
            int n = FractionExpand(p, q, terms);
            ASSERT_EQ(n % 2, 1);
            double x = terms[n - 1];
            // Folds the terms from the innermost outwards. For 7/3: 1, then 2 + 1/1 = 3, then 2 +
            // 1/3 = 7/3.
            for (int i = n - 2; i >= 0; --i)
                x = terms[i] + 1.0 / x;
            EXPECT_NEAR(x, (double)p / q, 1e-9) << p << "/" << q;
        }
}

TEST_F(TangleTest, FractionsPushTheirStringsSilently)
{
    sv::verbose = 2;
    // At this level a fraction reports its string in one line, and the exact match shows that the
    // operators run from that string print nothing of their own.
    EXPECT_EQ(apply("(-7/3)"), "(-7/3) --> 12*2*z\n");
    TangleShape paren = shape_of(tangle_stack.top);
    apply("~");
    tangle_calc_push_fraction(7, -3);
    expect_same_shape(shape_of(tangle_stack.top), paren);
    apply("~");
    apply("12*2*z");
    expect_same_shape(shape_of(tangle_stack.top), paren);
    sv::verbose = 1;
    EXPECT_EQ(apply("(2a/5)"), " *** ignoring `a' whilst inside parentheses.\n");
    // The tangle typed as "12*2*z" and the 2/5: the stray letter is skipped and the fraction
    // around it is still pushed.
    EXPECT_EQ(tangle_stack.count, 2);
}

TEST(TangleView, GridOfCells)
{
    // The grid is the smallest square with room for the count: 4 fit in 2 by 2, while 5 need 3 by
    // 3.
    EXPECT_EQ(tangle_calc_grid_size(1), 1);
    EXPECT_EQ(tangle_calc_grid_size(4), 2);
    EXPECT_EQ(tangle_calc_grid_size(5), 3);
    EXPECT_EQ(tangle_calc_grid_size(9), 3);
    EXPECT_EQ(tangle_calc_grid_size(10), 4);
    // Cells run from the right column to the left and then on to the next row: in a grid of 3, k =
    // 4 gives column 2 - 4 % 3 = 1 and row 4 / 3 = 1.
    const int want[5][2] = {{2, 0}, {1, 0}, {0, 0}, {2, 1}, {1, 1}};
    for (int k = 0; k < 5; ++k) {
        int column, row;
        tangle_calc_cell(k, 3, &column, &row);
        EXPECT_EQ(column, want[k][0]) << k;
        EXPECT_EQ(row, want[k][1]) << k;
    }
}

namespace {

// What the view asked of the floors above.
struct ViewCalls {
    int mode = 0, mode_sets = 0, parsaves = 0, buttons = 0, redisplays = 0;
};
// Global because the lambdas stored in the upcalls capture nothing and have no other way to reach
// the counters.
ViewCalls view_calls;

class TangleViewCalls : public TangleTest {
protected:
    void SetUp() override
    {
        TangleTest::SetUp();
        saved_upcalls_ = construct_upcalls;
        saved_graphics_ = graphics_enabled;
        view_calls = ViewCalls();
        // The code under test reads the mode through this pointer, and the setter below writes the
        // same variable, so a change of mode is visible to it at once.
        construct_upcalls.interaction_mode = &view_calls.mode;
        construct_upcalls.set_interaction_mode = [](int m) {
            view_calls.mode = m;
            ++view_calls.mode_sets;
        };
        // Calls count only with the expected argument, here and for the button below; one with
        // another value would leave the counter at zero and fail the test.
        construct_upcalls.parsave_command = [](int which) { view_calls.parsaves += which == 0; };
        construct_upcalls.main_panel_callback = [](int id) { view_calls.buttons += id == 101; };
        construct_upcalls.redisplay_view = [] { ++view_calls.redisplays; };
    }
    void TearDown() override
    {
        // The view is switched off and the real upcalls are back before the base class runs its
        // clear, so that command does not act on a view that is still shown. The order is the
        // reverse of SetUp.
        tangle_calc_active = 0;
        construct_upcalls = saved_upcalls_;
        graphics_enabled = saved_graphics_;
        TangleTest::TearDown();
    }

private:
    ConstructUpcalls saved_upcalls_{};
    int saved_graphics_ = 0;
};

}  // namespace

TEST_F(TangleViewCalls, EnteringAndLeaving)
{
    // Without graphics there is no view to show, so entering must change neither the mode nor the
    // active flag.
    graphics_enabled = 0;
    tangle_calc_enter();
    EXPECT_EQ(view_calls.mode_sets, 0);
    EXPECT_EQ(tangle_calc_active, 0);

    graphics_enabled = 1;
    tangle_calc_enter();
    // Entering while already in the view does nothing more: the save and the button press below
    // are counted once for the two calls.
    tangle_calc_enter();
    EXPECT_EQ(view_calls.mode, TANGLE_CALC_MODE);
    EXPECT_EQ(view_calls.parsaves, 1);
    EXPECT_EQ(view_calls.buttons, 1);
    EXPECT_EQ(tangle_calc_active, 1);

    // While the view is shown `tangle` leaves its result on the stack, and
    // every operator redraws.
    run_command("tangle 3");
    EXPECT_EQ(tangle_stack.count, 1);
    EXPECT_EQ(view_calls.redisplays, 1);
    EXPECT_EQ(component_count, 0);

    tangle_calc_leave();
    EXPECT_EQ(view_calls.mode, 0);
    EXPECT_EQ(tangle_calc_active, 0);
    // A key pressed outside the view enters it first and is then applied. The 3 has stayed on the
    // stack through the leaving, so the 4 makes two, and this second entry does not save the
    // parameters again.
    tangle_calc_press_key('4');
    EXPECT_EQ(view_calls.mode, TANGLE_CALC_MODE);
    EXPECT_EQ(tangle_calc_active, 1);
    EXPECT_EQ(tangle_stack.count, 2);
    EXPECT_EQ(view_calls.parsaves, 1);
}
