// The history list: adding, stepping back and forward, discarding what
// lies ahead, knot entries, and the refusal to nest.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "command/command.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "model/history.h"
#include "model/snapshot.h"

namespace {

// The age in each listing line depends on the clock, so it is cut to the fixed text "age T" and
// the rest of the listing can be compared exactly.
std::string history_listing()
{
    return std::regex_replace(run_command("history"), std::regex("age [0-9.]+ seconds"), "age T");
}

// A null entry gives -1, so a failed comparison prints a number instead of reading through a null
// pointer.
int serial_of(HistoryEntry *e)
{
    return e ? e->serial : -1;
}

} // namespace

TEST(History, BackAndForwardRetrieveTheHopsAndAddingDiscardsWhatIsAhead)
{
    fixture_empty_link();
    // Expected serials are counted from the value found here, so the test holds whatever number
    // earlier entries have reached.
    int s0 = history_state.next_serial;
    for (const char *line : {"dofx = 1", "dofx = 2", "dofx = 3"})
        history_add_command(line);
    history_add_command("dofx = 3");   // same as the newest: refreshed, not added
    // The newest entry, s0 + 2, is the current one, so one step back is s0 + 1. The repeated line
    // took no serial: the next new entry below gets s0 + 3.
    EXPECT_EQ(serial_of(history_state.back_hop), s0 + 1);
    EXPECT_EQ(history_state.forward_hop, nullptr);

    history_back();
    // history_add_command() only recorded the lines; a value of 2 shows that stepping back runs
    // the stored command.
    EXPECT_EQ(sv::dofx, 2);
    EXPECT_EQ(serial_of(history_state.current), s0 + 1);
    EXPECT_EQ(serial_of(history_state.back_hop), s0);
    EXPECT_EQ(serial_of(history_state.forward_hop), s0 + 2);
    history_back();
    EXPECT_EQ(sv::dofx, 1);
    EXPECT_EQ(history_state.back_hop, nullptr);
    EXPECT_EQ(run_command("echo"), "\n");
    OutputCapture out;
    // Stepping back from the oldest entry reports and does not move: the step forward that follows
    // reaches s0 + 1 and sets dofx to 2.
    history_back();
    EXPECT_EQ(out.take(), " *** NULL pointer found in history_back()!!\n");
    history_forward();
    EXPECT_EQ(sv::dofx, 2);

    // The current entry is s0 + 1, so adding here drops s0 + 2 from the list. Its serial is not
    // reused, which leaves the gap between s0 + 1 and s0 + 3 in the listing.
    history_add_command("dofx = 9");
    EXPECT_EQ(history_listing(), std::to_string(s0) + ": age T, command, dofx = 1\n" + std::to_string(s0 + 1) +
                                     ": age T, command, dofx = 2\n" + std::to_string(s0 + 3) +
                                     ": age T, command, dofx = 9\n" + "Number of history objects is 3\n");
    EXPECT_EQ(history_state.forward_hop, nullptr);
    OutputCapture none;
    history_forward();
    EXPECT_EQ(none.take(), " *** NULL pointer found in history_forward()!!\n");
    // The replayed commands changed a global setting, so it is set to 0 before other tests run.
    sv::dofx = 0;
}

TEST(History, KnotEntriesRestoreTheirSnapshots)
{
    fixture_empty_link();
    fixture_linked_squares();
    int serial = history_state.next_serial;
    EXPECT_EQ(run_command("history save"), "Current knot saved to history\n");
    // The snapshot name holds only the last two digits of the serial, without padding: serial 107
    // would give "history7".
    std::string name = "history" + std::to_string(serial % 100);
    EXPECT_TRUE(snapshot_exists(name.c_str()));
    run_command("delete all");
    // The link was emptied just before, so two components can only have come from the snapshot.
    run_command(("history get " + std::to_string(serial)).c_str());
    EXPECT_EQ(component_count, 2);
    EXPECT_EQ(fixture_check_invariants(), "");

    // A knot entry saved while the link is empty names no snapshot.
    run_command("delete all");
    int empty = history_state.next_serial;
    run_command("history save");
    std::string out = run_command(("history get " + std::to_string(empty)).c_str());
    EXPECT_EQ(out, " *** file `history" + std::to_string(empty % 100) + "' not found\n");
}

TEST(History, RetrievalRefusesToNestAndSurvivesDeletingItself)
{
    fixture_empty_link();
    int s0 = history_state.next_serial;
    // The text can name its own entry before that exists, because next_serial is the serial the
    // next added entry receives.
    std::string get_itself = "history get " + std::to_string(s0);
    history_add_command(get_itself.c_str());
    history_add_command("history save x");
    history_add_command("history delete last");
    EXPECT_EQ(run_command(("history get " + std::to_string(s0)).c_str()),
              " *** \n\n *** Attempt to retrieve history whilst already retrieving history!\n\n");
    // Unlike the nested retrieval, the nested save goes on after its complaint, so the expected
    // text holds the refusal and the success line.
    EXPECT_EQ(run_command(("history get " + std::to_string(s0 + 1)).c_str()),
              " *** \n\n *** Attempt to save to history whilst retrieving history!\n\n"
              "Command `x' saved to history\n");
    // Entry s0 + 2 deletes the last entry while it is itself being retrieved. Afterwards the
    // current entry must be the new tail, and the retrieving flag must be 0 again or later
    // retrievals would be refused.
    run_command(("history get " + std::to_string(s0 + 2)).c_str());
    EXPECT_EQ(serial_of(history_state.tail), s0 + 1);
    EXPECT_EQ(serial_of(history_state.current), s0 + 1);
    EXPECT_EQ(history_state.retrieving, 0);
    EXPECT_EQ(serial_of(history_state.back_hop), s0);

    run_command("history delete last");
    run_command("history delete last");
    EXPECT_EQ(history_state.head, nullptr);
    EXPECT_EQ(history_state.current, nullptr);
    // The list is already empty here, and a further delete must leave the count at 0.
    run_command("history delete last");
    EXPECT_EQ(history_listing(), "Number of history objects is 0\n");
}

TEST(History, ViewValuesAndSwitchingOff)
{
    fixture_empty_link();
    sv::scale = 2.5;
    history_add_command("scale = 1");
    sv::scale = 4;
    run_command("history update");
    sv::scale = 1;
    history_add_command("dofx = 0");
    history_back();
    // The first entry was recorded at scale 2.5, and `history update' replaced that with 4. Its
    // command sets the scale to 1, so a result of 4 shows that the stored view value wins over
    // both.
    EXPECT_EQ(sv::scale, 4);
    EXPECT_EQ(run_command("history off"), "");
    EXPECT_EQ(run_command("history save"), "History not enabled.\n");
    // With history off the line is dropped, not held back: it is still absent from the listing
    // once history is on again.
    history_add_command("ignored");
    run_command("history on");
    EXPECT_EQ(history_listing().find("ignored"), std::string::npos);
    sv::scale = 1;
}
