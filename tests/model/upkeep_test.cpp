// Link upkeep: the reset of a new link, close and open, deleting and
// keeping components; the invariants must hold after every change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "command/command.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "model/native_file.h"
#include "model/snapshot.h"
#include "physics/physics.h"

namespace {

// The positions of one component, to recognise it wherever it moved.
std::vector<double> xs_of(int c)
{
    std::vector<double> xs;
    // last is the index of the final bead, not one past it. The weights fold a position into one
    // number, so (1,2,3) gives 321, and comparing the vectors also checks the order of the beads.
    for (int i = component_table[c].first; i <= component_table[c].last; ++i)
        xs.push_back(bead_positions[i].x + 10 * bead_positions[i].y + 100 * bead_positions[i].z);
    return xs;
}

// Three components of different sizes, told apart by their positions.
void three_components()
{
    // Starting from an empty link lets a test call this again to undo its own changes. The 15
    // beads lie at 0 to 3, 4 to 9 and 10 to 14; the square and the ring are closed and the chain
    // is open.
    fixture_empty_link();
    fixture_square(2.0);                   // 4 beads
    fixture_open_chain(6, 1.0, {0, 5, 0}); // 6 beads
    fixture_ring(5, 3.0);                  // 5 beads
    strcpy(component_table[0].name, "sq");
    strcpy(component_table[1].name, "chain");
    strcpy(component_table[2].name, "ring");
}

} // namespace

TEST(NewCommand, ResetsTheDynamicStateAndTakesTheLoadedIteration)
{
    fixture_empty_link();
    fixture_open_chain(4);
    for (int i = 0; i < bead_count; ++i)
        bead_velocities[i] = bead_forces[i] = {1, 2, 3};
    stuck_count = 5;
    anchors_set = 1;
    // The iteration number that came with a loaded link is waiting here. The new command moves it
    // to sv::iteration and sets this back to 0, so a later new link does not get it again.
    loaded_iteration = 77;
    // These start from values that a fresh link must not have, so the checks below fail if the
    // command leaves them alone.
    sv::dirty = sv::locdirty = 0;
    sv::nbeads = sv::ncomps = -1;
    run_command("new");
    EXPECT_EQ(bead_velocities[3].y, 0);
    EXPECT_EQ(bead_forces[0].z, 0);
    EXPECT_EQ(stuck_count, 0);
    EXPECT_EQ(anchors_set, 0);
    EXPECT_EQ(sv::iteration, 77);
    EXPECT_EQ(loaded_iteration, 0);
    EXPECT_EQ(sv::dirty, 1);
    EXPECT_EQ(sv::locdirty, 1);
    EXPECT_EQ(fixture_check_invariants(), "");

    // With zvareset at 0, new_command leaves the velocities as they are.
    sv::zvareset = 0;
    bead_velocities[2] = {4, 4, 4};
    new_command();
    EXPECT_EQ(bead_velocities[2].x, 4);
    // The switch is back on before zero runs, so this does not show whether zero takes any notice
    // of it.
    sv::zvareset = 1;
    run_command("zero");
    EXPECT_EQ(bead_velocities[2].x, 0);
}

TEST(CloseOpen, ListingPutsThreeComponentsOnALine)
{
    fixture_empty_link();
    // With no components the listing is just its closing newline.
    EXPECT_EQ(run_command("close"), "\n");
    for (int c = 0; c < 7; ++c)
        fixture_open_chain(3, 1.0, {0, (double)c, 0});
    component_table[4].closed = 1;
    // Without arguments open only lists and opens nothing: component 4, closed just above, is
    // still shown as closed. Seven entries fill two lines of three and leave one for the last
    // line.
    EXPECT_EQ(run_command("open"),
              "Component #0 is opened.  Component #1 is opened.  Component #2 is opened.  \n"
              "Component #3 is opened.  Component #4 is closed.  Component #5 is opened.  \n"
              "Component #6 is opened.  \n");
}

TEST(CloseOpen, RangesAreClippedAndInfoLinesRestoreTheState)
{
    fixture_empty_link();
    for (int c = 0; c < 3; ++c)
        fixture_open_chain(3, 1.0, {0, (double)c, 0});
    // Only components 0 to 2 exist, so the range 2 to 5 shrinks to component 2 without complaint.
    run_command("close 2 to 5");
    EXPECT_EQ(component_table[0].closed + component_table[1].closed, 0);
    EXPECT_EQ(component_table[2].closed, 1);
    // The larger number may come first; components 0 and 1 are both closed.
    run_command("close 1 0");
    EXPECT_EQ(component_table[0].closed + component_table[1].closed, 2);
    run_command("open 1");
    // Each line of this output is itself a command, so running the lines again restores the state.
    // The loop further down relies on that.
    std::string info = run_command("open info");
    EXPECT_EQ(info, "close 0\nopen 1\nclose 2\n");

    // Toggle turns closed, open, closed into open, closed, open. Opening everything afterwards
    // makes the replay start from a state that differs from the saved one.
    run_command("close toggle");
    EXPECT_EQ(component_table[0].closed, 0);
    EXPECT_EQ(component_table[1].closed, 1);
    run_command("open all");
    EXPECT_EQ(component_table[0].closed + component_table[1].closed + component_table[2].closed, 0);
    size_t at = 0;
    while (at < info.size()) {
        // Each line must end in a newline. Without one, find returns npos, and npos + 1 wraps to
        // 0, so the loop would begin again at the first line and not end.
        size_t end = info.find('\n', at);
        run_command(info.substr(at, end - at).c_str());
        at = end + 1;
    }
    EXPECT_EQ(run_command("open info"), info);
    EXPECT_EQ(run_command("close 1 2 3 4"), " *** unknown option `1'\n");
    EXPECT_EQ(fixture_check_invariants(), "");
}

TEST(DeleteKeep, DeletingAComponentMovesTheLastIntoItsPlace)
{
    three_components();
    std::vector<double> chain = xs_of(1), ring = xs_of(2);
    // Removing the 4 beads of the square leaves 11. The ring, last in the table, takes index 0
    // while the chain keeps index 1, so an index held from before a deletion may afterwards name
    // another component. Name and closed state move along with the beads.
    run_command("delete 0");
    ASSERT_EQ(component_count, 2);
    EXPECT_EQ(bead_count, 11);
    EXPECT_EQ(fixture_check_invariants(), "");
    EXPECT_STREQ(component_table[0].name, "ring");
    EXPECT_STREQ(component_table[1].name, "chain");
    EXPECT_EQ(xs_of(0), ring);
    EXPECT_EQ(xs_of(1), chain);
    EXPECT_EQ(component_table[0].closed, 1);
    EXPECT_EQ(component_table[1].closed, 0);

    run_command("delete last");
    ASSERT_EQ(component_count, 1);
    EXPECT_EQ(xs_of(0), ring);
    // An index beyond the table deletes nothing.
    run_command("delete 5");
    EXPECT_EQ(component_count, 1);
    EXPECT_EQ(fixture_check_invariants(), "");
}

TEST(DeleteKeep, DeleteAllAndDeleteByNameAndMissingArguments)
{
    three_components();
    std::vector<double> sq = xs_of(0), chain = xs_of(1);
    // The ring is the last component, so nothing has to move into its place and the other two keep
    // their indices.
    EXPECT_EQ(run_command("delete ring"), "");
    ASSERT_EQ(component_count, 2);
    EXPECT_EQ(xs_of(0), sq);
    EXPECT_EQ(xs_of(1), chain);
    forget_last_complaint();
    EXPECT_EQ(run_command("delete nosuch"), " *** no component with name `nosuch'\n");
    EXPECT_EQ(component_count, 2);
    forget_last_complaint();
    EXPECT_EQ(run_command("delete"), " *** needs an argument\n");
    EXPECT_EQ(run_command("delete bead"), " *** missing bead number\n");

    // Deleting everything must also wipe the table entries no longer in use. Flags or a name left
    // there could show up on the next component made at that index.
    component_table[0].flags = COMPONENT_HIDDEN | COMPONENT_SELECTED;
    cluster_count = 3;
    run_command("delete all");
    EXPECT_EQ(component_count, 0);
    EXPECT_EQ(bead_count, 0);
    EXPECT_EQ(cluster_count, 0);
    EXPECT_EQ(component_table[0].flags, 0);
    EXPECT_EQ(component_table[1].name[0], 0);
    // sv::nbeads has to follow bead_count down to 0 within the same command.
    EXPECT_EQ(sv::nbeads, 0);
}

TEST(DeleteKeep, DeletionsThatAreRefusedEndTheRandomLoops)
{
    // With dbmin 5 only the six-bead chain has a bead to spare: after one
    // deletion every attempt is refused, and the loops must still end.
    three_components();
    // All six commands share the one spare bead, so the total is 15 - 1 = 14 however often they
    // try. The test does not set dbmin itself, and the expected count depends on its being 5.
    for (const char *line : {"delete downto -10", "delete downto 3", "delete rrobin", "delete minaccel",
                             "delete bead 3 3", "delete us-bead 2 2"})
        run_command(line);
    EXPECT_EQ(bead_count, 14);
    EXPECT_EQ(fixture_check_invariants(), "");
}

TEST(DeleteKeep, DeleteOpenRandomAndBySelection)
{
    three_components();
    std::vector<double> sq = xs_of(0), ring = xs_of(2);
    run_command("delete open");
    ASSERT_EQ(component_count, 2);
    EXPECT_EQ(xs_of(0), sq);
    EXPECT_EQ(xs_of(1), ring);

    three_components();
    // Any of the three may go, so only the count and the invariants can be checked.
    run_command("delete random");
    EXPECT_EQ(component_count, 2);
    EXPECT_EQ(fixture_check_invariants(), "");

    three_components();
    component_table[1].flags |= COMPONENT_SELECTED;
    std::vector<double> chain = xs_of(1);
    // With 1 the selected component is kept and the others are deleted; with 0, below, the
    // selected one is deleted and the others stay.
    delete_components_by_selection(1);
    ASSERT_EQ(component_count, 1);
    EXPECT_EQ(xs_of(0), chain);

    three_components();
    component_table[1].flags |= COMPONENT_SELECTED;
    delete_components_by_selection(0);
    ASSERT_EQ(component_count, 2);
    EXPECT_EQ(fixture_check_invariants(), "");
    for (int c = 0; c < component_count; ++c)
        EXPECT_EQ(component_table[c].flags & COMPONENT_SELECTED, 0);
}

TEST(DeleteKeep, KeepMovesTheComponentToTheFront)
{
    three_components();
    std::vector<double> ring = xs_of(2);
    // The ring moves from beads 10 to 14 down to beads 0 to 4, in the same order and with its
    // name.
    run_command("keep 2");
    ASSERT_EQ(component_count, 1);
    EXPECT_EQ(bead_count, 5);
    EXPECT_EQ(xs_of(0), ring);
    EXPECT_STREQ(component_table[0].name, "ring");
    EXPECT_EQ(fixture_check_invariants(), "");

    three_components();
    EXPECT_EQ(run_command("keep"), " *** needs an argument\n");
    // Valid indices are 0 to 2. Both refused forms leave all three components in place.
    EXPECT_EQ(run_command("keep 3"), " *** invalid parameter\n");
    EXPECT_EQ(component_count, 3);
    run_command("keep largest");
    EXPECT_STREQ(component_table[0].name, "chain");

    fixture_empty_link();
    // Both squares have four beads, so by number of beads they tie and the first is kept. The
    // larger argument of the second does not count.
    fixture_square(2.0);
    fixture_square(4.0);
    std::vector<double> first = xs_of(0);
    run_command("keep largest");
    ASSERT_EQ(component_count, 1);
    EXPECT_EQ(xs_of(0), first);

    three_components();
    run_command("keep chain");
    ASSERT_EQ(component_count, 1);
    EXPECT_STREQ(component_table[0].name, "chain");
}

TEST(DeleteKeep, DuplicateAppendsOffsetCopies)
{
    three_components();
    // The offset is added to the x of each copy. It is set back to 0 afterwards because it is
    // global and would otherwise shift later copies too.
    sv::dofx = 10;
    run_command("duplicate ring");
    run_command("duplicate 0");
    sv::dofx = 0;
    ASSERT_EQ(component_count, 5);
    // The 15 beads gain 5 from the ring and 4 from the square. Copies go to the end of the table
    // in the order of the commands, so the ring's copy is component 3.
    EXPECT_EQ(bead_count, 24);
    EXPECT_EQ(fixture_check_invariants(), "");
    EXPECT_STREQ(component_table[3].name, "ring");
    EXPECT_EQ(component_table[3].closed, 1);
    for (int k = 0; k < 5; ++k)
        EXPECT_DOUBLE_EQ(bead_positions[component_table[3].first + k].x,
                         bead_positions[component_table[2].first + k].x + 10);
    // Only the five components present at the start are copied, not the copies as they are added,
    // so the counts double to 10 and 48.
    run_command("duplicate all");
    EXPECT_EQ(component_count, 10);
    EXPECT_EQ(bead_count, 48);
    EXPECT_EQ(fixture_check_invariants(), "");
}
