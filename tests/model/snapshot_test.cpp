// The snapshot store (save, restore, append, listing, the least recently
// used slot), the undo ring across more than 21 points, and redo.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <regex>
#include <string>
#include <thread>

#include "command/command.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "model/files.h"
#include "model/native_file.h"
#include "model/snapshot.h"
#include "physics/physics.h"

namespace {

// Names such as ? and *x make snapshot_load print a listing instead of loading, and it returns 0
// because no link was restored. Ages depend on the clock, so they are replaced by T to allow exact
// comparison.
std::string listing(const char *which)
{
    OutputCapture out;
    EXPECT_EQ(snapshot_load(which, 0), 0);
    return std::regex_replace(out.take(), std::regex("age = [0-9.]+ seconds"), "age = T");
}

// A link whose bead 0 sits at x = k, so each state is recognisable.
void mark_state(double k)
{
    bead_positions[0].x = k;
}

} // namespace

TEST(Snapshots, ReplaceAndAppendRestoreTheLinkWithRingsRebuilt)
{
    fixture_empty_link();
    fixture_linked_squares();
    strcpy(component_table[1].name, "hopf");
    component_table[0].radius = 0.3;
    ASSERT_EQ(snapshot_save("two"), 1);
    Vector b5 = bead_positions[5];

    run_command("delete all");
    fixture_open_chain(3, 1.0, {9, 9, 9});
    // The ring links of the three beads now in the link are spoiled on purpose. Right neighbours
    // after the load can then only come from rebuilding them, not from values left in the arrays.
    for (int i = 0; i < bead_count; ++i)
        bead_prev[i] = bead_next[i] = -1;
    ASSERT_EQ(snapshot_load("two", SNAPSHOT_REPLACE), 1);
    EXPECT_EQ(component_count, 2);
    EXPECT_EQ(bead_count, 8);
    EXPECT_STREQ(component_table[1].name, "hopf");
    EXPECT_EQ(component_table[0].radius, 0.3);
    EXPECT_EQ(bead_positions[5].z, b5.z);
    EXPECT_EQ(fixture_check_invariants(), "");

    // Appending puts the saved link behind the present one and shifts its indices by the 8 beads
    // and 2 components already there. Saved component 1 began at bead 4, so it becomes component 3
    // beginning at bead 12, and saved bead 5 becomes bead 13.
    ASSERT_EQ(snapshot_load("two", SNAPSHOT_APPEND), 1);
    EXPECT_EQ(component_count, 4);
    EXPECT_EQ(bead_count, 16);
    EXPECT_EQ(component_table[3].first, 12);
    EXPECT_STREQ(component_table[3].name, "hopf");
    EXPECT_EQ(bead_positions[13].z, b5.z);
    EXPECT_EQ(fixture_check_invariants(), "");
}

TEST(Snapshots, RefusalsChangeNothing)
{
    fixture_empty_link();
    OutputCapture out;
    EXPECT_EQ(snapshot_save("empty"), 0);
    // Half the capacity plus one fits once but not twice: with room for 100 beads, 51 can be
    // saved, while appending them to themselves would need 102. The append must be refused before
    // anything is written.
    fixture_open_chain(bead_capacity / 2 + 1);
    EXPECT_EQ(snapshot_save(""), 0);
    EXPECT_EQ(snapshot_load("", 0), 0);
    ASSERT_EQ(snapshot_save("big"), 1);
    EXPECT_EQ(snapshot_load("big", SNAPSHOT_APPEND), 0);
    EXPECT_EQ(snapshot_load("big", 2), 0);
    EXPECT_EQ(snapshot_load("nosuch", 0), 0);
    // Clearing the flag lets one missing file be reported, and the load sets it back to 1. That is
    // why two loads of nosuch leave only one complaint in the expected text.
    missing_file_quiet = 0;
    EXPECT_EQ(snapshot_load("nosuch", 0), 0);
    EXPECT_EQ(missing_file_quiet, 1);
    EXPECT_EQ(out.take(), " *** bad file name\n"
                          " *** bad file name\n"
                          " *** too many beads\n"
                          " *** option not supported\n"
                          " *** file `nosuch' not found\n");
    // The link is still the one long chain after every refusal, so none of the failed loads
    // cleared it first.
    EXPECT_EQ(component_count, 1);
    EXPECT_EQ(bead_count, bead_capacity / 2 + 1);
    EXPECT_EQ(fixture_check_invariants(), "");
}

TEST(Snapshots, MassFactorsTravelOnlyWhileBeadMassesAreOn)
{
    fixture_empty_link();
    fixture_square();
    bead_masses_on = 1;
    bead_mass_factors[2] = 0.25;
    snapshot_save("heavy");
    bead_masses_on = 0;
    snapshot_save("plain");
    // The live factor is overwritten so that the 0.25 seen below can only come from the snapshot.
    bead_mass_factors[2] = 1;
    EXPECT_EQ(run_command("echo"), "\n");
    OutputCapture out;
    snapshot_load("heavy", 0);
    EXPECT_EQ(bead_masses_on, 1);
    EXPECT_EQ(bead_mass_factors[2], 0.25);
    // Loading heavy again changes no setting and prints nothing, so the expected output has one
    // enabled line although heavy is loaded twice.
    snapshot_load("heavy", 0);
    snapshot_load("plain", 0);
    EXPECT_EQ(bead_masses_on, 0);
    EXPECT_EQ(out.take(), "bead masses enabled\nbead masses disabled\n");
}

TEST(Snapshots, AFullStoreReplacesTheLeastRecentlyUsedSlot)
{
    fixture_empty_link();
    fixture_square();
    // The undo point takes one slot and the loop below fills the other SNAPSHOT_SLOTS - 1, so from
    // then on each new name must push out an old one.
    save_undo_point();
    ASSERT_TRUE(snapshot_exists("undo00"));
    for (int k = 1; k < SNAPSHOT_SLOTS; ++k)
        ASSERT_EQ(snapshot_save(("s" + std::to_string(k)).c_str()), 1);
    // Loading counts as use. undo00 is the oldest by saving, but after this s1 is the one used
    // longest ago, so fresh replaces s1 and again replaces s2.
    ASSERT_EQ(snapshot_load("undo00", 0), 1);   // now the most recently used
    snapshot_save("fresh");
    EXPECT_TRUE(snapshot_exists("undo00"));
    EXPECT_FALSE(snapshot_exists("s1"));
    EXPECT_TRUE(snapshot_exists("fresh"));
    snapshot_save("again");
    EXPECT_FALSE(snapshot_exists("s2"));
    snapshot_save("s3");                        // an existing name keeps its slot
    EXPECT_TRUE(snapshot_exists("s4"));
    // Saving s3 again reused its slot and pushed nothing out, but it did renew its use. The
    // longest unused is now s4, so that is the one to go.
    snapshot_save("more");
    EXPECT_FALSE(snapshot_exists("s4"));
    EXPECT_TRUE(snapshot_exists("s3"));
}

TEST(Snapshots, TheShortListingHidesTheProgramsOwnNames)
{
    fixture_empty_link();
    fixture_linked_squares();
    snapshot_save("plain");
    snapshot_save(".alloc");
    snapshot_save("undo07");
    snapshot_save("redo");
    snapshot_save("history42");
    // The link name is saved with the link and listed in brackets after the snapshot name. It is
    // cleared again once saved, so only this snapshot carries it.
    replace_string(&link_name, "hopf");
    snapshot_save("named");
    replace_string(&link_name, nullptr);
    // The total covers just the knots listed and is rounded to the nearest kilobyte: two of 416
    // bytes are 832, shown as 1, while all six are 2496, shown as 2. A single one rounds down to
    // 0.
    EXPECT_EQ(listing("?"), "plain, nbeads = 8, ncomps = 2, age = T.\n"
                            "named, (hopf), nbeads = 8, ncomps = 2, age = T.\n"
                            "1 kilobytes used for 2 knots\n");
    EXPECT_EQ(listing("*x"), "plain, nbeads = 8, ncomps = 2, size = 416, age = T.\n"
                             ".alloc, nbeads = 8, ncomps = 2, size = 416, age = T.\n"
                             "undo07, nbeads = 8, ncomps = 2, size = 416, age = T.\n"
                             "redo, nbeads = 8, ncomps = 2, size = 416, age = T.\n"
                             "history42, nbeads = 8, ncomps = 2, size = 416, age = T.\n"
                             "named, (hopf), nbeads = 8, ncomps = 2, size = 416, age = T.\n"
                             "2 kilobytes used for 6 knots\n");
    ASSERT_EQ(snapshot_load("named", 0), 1);
    EXPECT_STREQ(link_name, "hopf");
    // link_name is global, so it is cleared before the next snapshot is saved; otherwise the line
    // for one would show (hopf).
    replace_string(&link_name, nullptr);

    // The name ~ empties the whole store. It returns 0, as the listings do, since no link is
    // loaded.
    EXPECT_EQ(snapshot_load("~", 0), 0);
    EXPECT_EQ(listing("?"), "0 kilobytes used for 0 knots\n");
    snapshot_save("one");
    EXPECT_EQ(listing("?"), "one, nbeads = 8, ncomps = 2, age = T.\n0 kilobytes used for 1 knot\n");
}

TEST(Undo, TheRingKeepsTheLast21PointsAndRedoReturns)
{
    fixture_empty_link();
    EXPECT_EQ(run_command("undo"), " *** nothing in history to undo to\n");
    fixture_open_chain(4);
    // Thirty points are saved, more than the ring holds, so those of states 0 to 8 are overwritten
    // and 9 to 29 remain. Saving works only while undo_armed is set and clears it, which makes the
    // second call in each round do nothing.
    for (int k = 0; k < 30; ++k) {
        mark_state(k);
        undo_armed = 1;
        save_undo_point();
        save_undo_point();   // disarmed: no second point for one action
    }
    mark_state(30);
    EXPECT_EQ(run_command("undo 22"), " *** not that many levels of undo\n");
    // The refused undo leaves the current state in place; it does not go to the oldest point
    // instead.
    EXPECT_EQ(bead_positions[0].x, 30);
    EXPECT_EQ(run_command("undo 1"), "");
    EXPECT_EQ(bead_positions[0].x, 29);
    EXPECT_EQ(run_command("undo redo"), "");
    EXPECT_EQ(bead_positions[0].x, 30);
    // A numeric level counts back from the newest point, not from where the last undo landed: 21
    // levels give 30 - 21 = 9, and then 5 levels give 25, not something older than 9.
    run_command("undo 21");
    EXPECT_EQ(bead_positions[0].x, 9);
    run_command("undo 5");
    EXPECT_EQ(bead_positions[0].x, 25);
    EXPECT_EQ(fixture_check_invariants(), "");

    // The store is emptied while the link stays at x = 25. The first undo save records that state
    // and disarms, so the second records nothing and there is no level 2.
    snapshot_clear_all();
    undo_armed = 1;
    run_command("undo save");
    mark_state(-1);
    run_command("undo save");   // disarmed by the first
    EXPECT_EQ(run_command("undo 2"), " *** nothing more in history to undo to\n");
    run_command("undo 1");
    EXPECT_EQ(bead_positions[0].x, 25);
}

TEST(Undo, RepeatedUndoGoesDeeperUntilAPause)
{
    fixture_empty_link();
    fixture_open_chain(3);
    for (int k = 0; k < 4; ++k) {
        mark_state(k);
        undo_armed = 1;
        save_undo_point();
    }
    mark_state(4);
    // The saved points are 0 to 3 and the link is at 4. Level 1 gives 3, and a plain undo soon
    // after continues to level 2.
    run_command("undo 1");   // a numeric level, whatever came before
    EXPECT_EQ(bead_positions[0].x, 3);
    run_command("undo");
    EXPECT_EQ(bead_positions[0].x, 2);
    // After a pause of over a second a plain undo starts again at level 1, so x returns to 3
    // instead of going on to 1. The test runs on real time, and the undo before the pause must
    // follow closely on the one before it.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    run_command("undo");
    EXPECT_EQ(bead_positions[0].x, 3);
}

TEST(Undo, StructuralCommandsLeaveOneUndoPointPerAction)
{
    fixture_empty_link();
    fixture_linked_squares();
    fixture_square(1.0, {5, 5, 5});
    undo_armed = 1;
    run_command("delete 0");
    run_command("delete 0");   // not armed again: still one point
    ASSERT_EQ(component_count, 1);
    // Both deletions share the point saved before the first, so one level brings back all three
    // components, not two.
    run_command("undo 1");
    EXPECT_EQ(component_count, 3);
    EXPECT_EQ(fixture_check_invariants(), "");
    // The flag must be set again, or keep would save no point of its own.
    undo_armed = 1;
    run_command("keep 1");
    EXPECT_EQ(component_count, 1);
    run_command("undo 1");
    EXPECT_EQ(component_count, 3);
}
