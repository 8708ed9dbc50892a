// Timed events: scheduling, listing, firing (called directly, as GLUT's
// timer would), cancelling with priorities and sticky events, repetition,
// the full table; the demo choice and the exhibit log; the stopwatch.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "command/timers.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "fixtures/scratch_folder.h"
#include "fixtures/windows.h"
#include "common/random.h"
#include "model/load.h"
#include "model/save.h"

namespace {

// Adds a lookup by command text to the windows fixture, so that the tests need not assume which
// slot an event gets.
class TimersTest : public WindowsTest {
protected:
    // The slot holding the command, or -1.
    int slot_of(const char *command) const
    {
        // The table may still be null when nothing has been scheduled, and the search then gives
        // -1. Only EVENT_IN_USE is required, so cancelled events that still hold their slot are
        // found too.
        for (int i = 0; timed_events && i < TIMED_EVENT_SLOTS; ++i)
            if ((timed_events[i].flags & EVENT_IN_USE) && timed_events[i].command &&
                std::string(timed_events[i].command) == command)
                return i;
        return -1;
    }
};

// Demos start the exhibit log, which is written in the current folder: the
// demo tests run in a scratch folder of their own.
class DemoTest : public TimersTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the scratch folder exists only
        // while the windows state does.
        TimersTest::SetUp();
        ASSERT_TRUE(mkdtemp(folder_));
        ASSERT_TRUE(getcwd(here_, sizeof here_));
        ASSERT_EQ(chdir(folder_), 0);
    }
    void TearDown() override
    {
        // Cleared here so that exhibit mode does not outlast the test and change how later ones
        // behave.
        exhibit_mode = 0;
        // The folder is left before it is removed, as the tests that follow need a current folder
        // that exists.
        EXPECT_EQ(chdir(here_), 0);
        std::string cleanup = std::string("rm -rf ") + folder_;
        EXPECT_EQ(system(cleanup.c_str()), 0);
        TimersTest::TearDown();
    }

private:
    // mkdtemp overwrites the X's in place. Each test gets a new fixture object, so the pattern is
    // whole again every time.
    char folder_[32] = "/tmp/qv-exhibit-XXXXXX";
    char here_[4096] = "";
};

TEST_F(TimersTest, AnEventIsListedAndRunsWhenItFires)
{
    OutputCapture out;
    execute_command_text("tfunc 2 \"echo later\"");
    int slot = slot_of("echo later");
    ASSERT_GE(slot, 0);
    EXPECT_EQ(timer_events_pending, 1);
    // The line gives no priority, so the event gets the default, 51.
    EXPECT_EQ(timed_events[slot].priority, 51);
    // `due' is a time on the elapsed_seconds clock, not a delay, so the current time is
    // subtracted; the margin allows for the time spent since the scheduling.
    EXPECT_NEAR(timed_events[slot].due - elapsed_seconds(), 2.0, 0.05);
    out.take();
    execute_command_text("tfunc");
    std::string listing = out.take();
    EXPECT_EQ(listing.rfind("Number of pending tfuncs is 1.\n`echo later' in ", 0), 0u) << listing;
    EXPECT_NE(listing.find(", offset was 2.000000, expected at "), std::string::npos) << listing;
    EXPECT_NE(listing.find(", priority = 51\n"), std::string::npos) << listing;
    // Firing by hand runs the event at once. That frees its slot and counts it as fired, and also
    // as bad, because it comes about two seconds before it is due.
    fire_timer_event(slot);
    EXPECT_EQ(out.take(), "later\n");
    EXPECT_EQ(timer_events_pending, 0);
    EXPECT_EQ(slot_of("echo later"), -1);
    EXPECT_EQ(timer_events_fired, 1);
    EXPECT_EQ(timer_events_bad, 1) << "fired two seconds early";
}

TEST_F(TimersTest, ResetCancelsBelowItsLimitAndCancelledEventsStayListed)
{
    OutputCapture out;
    execute_command_text("tfunc 5 \"echo low\" 99");
    execute_command_text("tfunc 5 \"echo high\" 100");
    out.take();
    // Without a number the limit is 100, and only priorities strictly below it are cancelled: 99
    // goes and 100 stays.
    execute_command_text("tfunc reset");
    EXPECT_EQ(out.take(), "1 timer event with priority less than 100 cancelled\n");
    int low = slot_of("echo low"), high = slot_of("echo high");
    ASSERT_GE(low, 0);
    ASSERT_GE(high, 0);
    execute_command_text("tfunc");
    std::string listing = out.take();
    // Cancelling only marks the event. It keeps its slot and is listed with `ignore' until its
    // timer fires, since a GLUT timer cannot be withdrawn.
    EXPECT_NE(listing.find("priority = 99, ignore\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("priority = 100\n"), std::string::npos) << listing;
    fire_timer_event(low);
    EXPECT_EQ(out.take(), "") << "a cancelled event does not run";
    EXPECT_EQ(timer_events_pending, 1);
    // A limit of 101 reaches the event of priority 100 that the default limit spared.
    execute_command_text("tfunc reset 101");
    EXPECT_EQ(out.take(), "1 timer event with priority less than 101 cancelled\n");
}

TEST_F(TimersTest, StickyEventsResistCancellingUntilTheirTimeIsUp)
{
    OutputCapture out;
    execute_command_text("tfunc sticky 10");
    EXPECT_EQ(out.take(), "sticky time set to 10.000000 seconds\n");
    // The event takes its protection from the sticky time in force when it is scheduled. Turning
    // sticky off afterwards affects later events, not this one, so the reset below still reports
    // it as stuck.
    execute_command_text("tfunc 3 \"echo stuck\"");
    execute_command_text("tfunc sticky");
    EXPECT_EQ(out.take(), "sticky off\n");
    execute_command_text("tfunc reset");
    EXPECT_EQ(out.take(), "event echo stuck stuck\n");
    int slot = slot_of("echo stuck");
    ASSERT_GE(slot, 0);
    // The end of the protection is moved one second into the past, which saves the test from
    // waiting ten seconds.
    timed_events[slot].sticky_until = (float)(elapsed_seconds() - 1);
    execute_command_text("tfunc reset");
    EXPECT_EQ(out.take(), "1 timer event with priority less than 100 cancelled\n");
}

TEST_F(TimersTest, ANegativeDelayRepeatsWithoutRunningFirst)
{
    OutputCapture out;
    // A negative delay means `do not run at the first firing'. That firing comes after 0.01
    // seconds and only schedules the next one, 5 seconds on. The priority 0 stands for the
    // default.
    execute_command_text("tfunc -1 \"echo tick\" 0 repeat 5");
    int first = slot_of("echo tick");
    ASSERT_GE(first, 0);
    EXPECT_EQ(timed_events[first].skip_run, 1);
    EXPECT_FLOAT_EQ(timed_events[first].offset, 0.01f);
    EXPECT_FLOAT_EQ(timed_events[first].repeat_min, 5.0f);
    fire_timer_event(first);
    EXPECT_EQ(out.take(), "");
    // The repetition is a new event and may sit in another slot, so it is looked up again and the
    // old index is not reused.
    int second = slot_of("echo tick");
    ASSERT_GE(second, 0);
    EXPECT_NEAR(timed_events[second].due - elapsed_seconds(), 5.0, 0.05);
    // The repetition carries on the priority 51 that the first event had been given in place of 0.
    EXPECT_EQ(timed_events[second].priority, 51);
    fire_timer_event(second);
    EXPECT_EQ(out.take(), "tick\n");
    EXPECT_GE(slot_of("echo tick"), 0) << "it comes back again";
    EXPECT_EQ(timer_events_pending, 1);
}

TEST_F(TimersTest, RepeatBoundsComeFromWordsFiveAndSix)
{
    OutputCapture out;
    // Counting from tfunc as word 0, the priority is word 3, `rep' is word 4 and the bounds are
    // words 5 and 6. The keyword may be abbreviated.
    execute_command_text("tfunc 1 nop 60 rep 2 4");
    int slot = slot_of("nop");
    ASSERT_GE(slot, 0);
    EXPECT_EQ(timed_events[slot].priority, 60);
    EXPECT_FLOAT_EQ(timed_events[slot].repeat_min, 2.0f);
    EXPECT_FLOAT_EQ(timed_events[slot].repeat_max, 4.0f);
    // The flags are compared as a whole, so a stray bit such as the cancelled mark would fail here
    // too.
    EXPECT_EQ(timed_events[slot].flags, EVENT_IN_USE | EVENT_REPEAT);
}

// The handler fills what the line leaves out: the default priority, and
// repetition bounds equal to the offset (0.01 for a negative delay).
TEST_F(TimersTest, ScheduledEventsKeepTheOptionsTheyWereGiven)
{
    OutputCapture out;
    // This call goes past the command handler, so the options must arrive in the slot as they are;
    // the defaults are tried with the two lines below.
    int slot = schedule_timed_event("nop", {.delay = 3, .priority = 7, .repeat = true, .repeat_min = 1, .repeat_max = 2});
    EXPECT_EQ(slot_of("nop"), slot);
    EXPECT_EQ(timed_events[slot].priority, 7);
    EXPECT_FLOAT_EQ(timed_events[slot].offset, 3.0f);
    EXPECT_FLOAT_EQ(timed_events[slot].repeat_min, 1.0f);
    EXPECT_FLOAT_EQ(timed_events[slot].repeat_max, 2.0f);
    execute_command_text("tfunc 2 \"echo two\" 0 repeat");
    // The bounds copy the offset and not the number typed: -4 becomes an offset of 0.01, so the
    // event repeats every 0.01 seconds and not every 4.
    execute_command_text("tfunc -4 \"echo soon\" 0 repeat");
    struct Case {
        const char *command;
        float bound;
    } cases[] = {{"echo two", 2.0f}, {"echo soon", 0.01f}};
    for (const Case &c : cases) {
        int s = slot_of(c.command);
        ASSERT_GE(s, 0) << c.command;
        EXPECT_EQ(timed_events[s].priority, 51) << c.command;
        EXPECT_FLOAT_EQ(timed_events[s].repeat_min, c.bound) << c.command;
        EXPECT_FLOAT_EQ(timed_events[s].repeat_max, c.bound) << c.command;
    }
}

TEST_F(TimersTest, ARepeatingEventThatCancelsItselfStops)
{
    OutputCapture out;
    execute_command_text("tfunc 1 \"tfunc reset\" 0 repeat");
    int slot = slot_of("tfunc reset");
    ASSERT_GE(slot, 0);
    // The command cancels the event that is running it: the default priority 51 lies below the
    // reset's limit of 100. The mark must still be seen after the command has run, or the event
    // would schedule itself again and one would stay pending.
    fire_timer_event(slot);
    EXPECT_EQ(timer_events_pending, 0);
}

TEST_F(TimersTest, AFullTableRefusesMoreEvents)
{
    OutputCapture out;
    for (int i = 0; i < TIMED_EVENT_SLOTS; ++i)
        execute_command_text("tfunc 9 nop");
    EXPECT_EQ(timer_events_pending, TIMED_EVENT_SLOTS);
    out.take();
    // The refusal returns 0, which is also an index in the table, so the message and the unchanged
    // count are what show that nothing was scheduled.
    EXPECT_EQ(schedule_timed_event("nop", {.delay = 9}), 0);
    EXPECT_EQ(out.take(), " *** no timer events available\n");
    EXPECT_EQ(timer_events_pending, TIMED_EVENT_SLOTS);
}

TEST_F(TimersTest, KeywordsAndMissingArguments)
{
    OutputCapture out;
    // A delay without a command is incomplete and is refused before anything is scheduled.
    execute_command_text("tfunc 3");
    EXPECT_EQ(out.take(), " *** Needs another argument.\n");
    execute_command_text("tfunc allowreset");
    EXPECT_EQ(out.take(), " *** Option `allowreset' is now obsolete.\n\n");
    // With nothing fired there is no share to work out, so the command prints nothing instead of
    // dividing by zero.
    execute_command_text("tfunc bad");
    EXPECT_EQ(out.take(), "") << "nothing has fired yet";
    // The counters are set by hand to give a known share: 2 of 8 is 25.0%.
    timer_events_fired = 8;
    timer_events_bad = 2;
    execute_command_text("tfunc bad");
    EXPECT_EQ(out.take(), "2 of 8 (25.0%) were bad\n");
}

TEST_F(TimersTest, WithoutGraphicsNothingIsScheduled)
{
    graphics_enabled = 0;
    OutputCapture out;
    // Without graphics there is no GLUT timer to fire the event. The request is dropped without a
    // message, and even the listing's heading is left out.
    EXPECT_EQ(schedule_timed_event("echo x", {.delay = 1}), 0);
    execute_command_text("tfunc");
    EXPECT_EQ(out.take(), "");
    EXPECT_EQ(timer_events_pending, 0);
}

TEST_F(TimersTest, PendingEventsReportTheLongestWait)
{
    double longest = -1;
    // With no event pending the result is 0 and the variable passed in keeps its value, here -1.
    EXPECT_EQ(pending_timed_events(&longest), 0);
    EXPECT_EQ(longest, -1);
    OutputCapture out;
    execute_command_text("tfunc 1 nop");
    execute_command_text("tfunc 4 nop");
    // The result says whether there are events, not how many: two are pending and it is still 1.
    // The wait is that of the later one, 4 and not 1.
    EXPECT_EQ(pending_timed_events(&longest), 1);
    EXPECT_NEAR(longest, 4.0, 0.05);
}

TEST_F(TimersTest, TimerCheckRightAfterStartIsShort)
{
    OutputCapture out;
    execute_command_text("timer start");
    execute_command_text("timer check");
    std::string text = out.take();
    double seconds = 1;
    ASSERT_EQ(sscanf(text.c_str(), "%lf seconds", &seconds), 1) << text;
    EXPECT_LT(seconds, 0.3);
    // The point at index 1 means a single digit before it; together with the length of the whole
    // line this fixes the number at six decimals without knowing its value.
    EXPECT_EQ(text.find('.'), 1u) << "six decimals: " << text;
    EXPECT_EQ(text.size(), std::string("0.000000 seconds\n").size()) << text;
    EXPECT_LT(timer_seconds(), 0.3);
}

// `timer saved' and `timer loaded' tell the time since the last save and
// the last load of a link.
TEST_F(TimersTest, SavedAndLoadedTellTheTimeSinceTheLastSaveAndLoad)
{
    ScratchFolder folder("timer-files");
    fixture_empty_link();
    fixture_square();
    OutputCapture out;
    // A negative time marks that nothing has been saved or loaded yet. Earlier tests may have done
    // either, so the start-up state is put back by hand.
    last_save_time = last_load_time = -1;  // nothing yet, as at start-up
    execute_command_text("timer saved");
    execute_command_text("timer loaded");
    EXPECT_EQ(out.take(), "nothing has been saved\nnothing has been loaded\n");
    struct Case {
        // The order of the cases matters, because the load reads the file that the save has just
        // written.
        const char *command, *timer, *since;
    } cases[] = {{"save square.k", "timer saved", " seconds since something saved\n"},
                 {"load square.k", "timer loaded", " seconds since something loaded\n"}};
    for (const Case &c : cases) {
        execute_command_text(c.command);
        // What the save or load prints is thrown away, so that the text read next begins with the
        // number of seconds.
        out.take();
        execute_command_text(c.timer);
        std::string text = out.take();
        double seconds = -1;
        ASSERT_EQ(sscanf(text.c_str(), "%lf", &seconds), 1) << text;
        EXPECT_GE(seconds, 0) << text;
        EXPECT_LT(seconds, 0.3) << text;
        EXPECT_EQ(text.substr(text.find(' ')), c.since) << text;
    }
    fixture_empty_link();
}

// The demo choice never gives an entry back before `lag` other choices.
TEST_F(DemoTest, DemosDoNotComeBackWithinTheLag)
{
    OutputCapture out;
    execute_command_text("demo Ndemos 4");
    // Without a second number the lag is set from the count: 4 demos give 2.
    EXPECT_EQ(demo_lag, 2);
    std::string text = out.take();
    EXPECT_NE(text.find("Ndemos set to 4, demo lag set to 2.\n"), std::string::npos) << text;
    // A fixed seed makes the 300 choices the same on every run, so a failure can be repeated.
    sRand(7);
    // The places start with negative numbers, which no choice can equal, so the first choices are
    // compared with nothing real.
    int last[3] = {-1, -2, -3};
    for (int k = 0; k < 300; ++k) {
        int i = choose_demo();
        ASSERT_GE(i, 0);
        ASSERT_LT(i, 4);
        EXPECT_NE(i, last[0]);
        EXPECT_NE(i, last[1]);
        last[1] = last[0];
        last[0] = i;
    }
    // A lag of 9 is cut to 3, one less than the number of demos, so that at least one entry is
    // free to be chosen.
    execute_command_text("demo Ndemos 4 9");
    EXPECT_EQ(demo_lag, 3);
}

TEST_F(DemoTest, ADemoWithWeightZeroIsNotChosen)
{
    OutputCapture out;
    // The lag is 0, so an entry may come up twice running and the weights alone decide which are
    // chosen.
    execute_command_text("demo Ndemos 3 0");
    execute_command_text("demo prob 1 0 never");
    for (int k = 0; k < 100; ++k)
        EXPECT_NE(choose_demo(), 1);
    // Now no weight is left to draw by, and the choice must still end and give an entry.
    execute_command_text("demo prob 0 0");
    execute_command_text("demo prob 2 0");
    for (int k = 0; k < 3; ++k)
        EXPECT_GE(choose_demo(), 0) << "all weights 0 still give an answer";
}

TEST_F(DemoTest, ADemoNumberSchedulesItsScript)
{
    OutputCapture out;
    execute_command_text("demo Ndemos 4");
    execute_command_text("tfunc 5 \"echo waiting\" 102");
    // There are only 4 demos, so 7 is refused and the waiting event remains the only one pending.
    execute_command_text("demo 7");
    EXPECT_EQ(timer_events_pending, 1);
    execute_command_text("demo 2");
    int slot = slot_of("read demo2.qvs");
    ASSERT_GE(slot, 0);
    // A demo's script is scheduled with priority 102 and a delay of 0.02 seconds. Starting it also
    // cancels the waiting event, although that has priority 102 as well and an ordinary `tfunc
    // reset' would have spared it.
    EXPECT_EQ(timed_events[slot].priority, 102);
    EXPECT_NEAR(timed_events[slot].offset, 0.02, 1e-6);
    EXPECT_TRUE(timed_events[slot_of("echo waiting")].flags & EVENT_CANCELLED);
    execute_command_text("demo intro 3");
    EXPECT_GE(slot_of("read intro3.qvs"), 0);
}

TEST_F(DemoTest, TheExhibitLogCountsTheChoices)
{
    OutputCapture out;
    // With 3 demos and a lag of 2, each choice must differ from the two before it, which leaves a
    // single candidate. The demos then come round in a fixed cycle, so 30 choices give exactly 10
    // each, whatever the random numbers.
    execute_command_text("demo Ndemos 3 2");
    execute_command_text("demo prob 0 1 first");
    execute_command_text("demo TestP 30");
    // The log can be read at once because the TestP run has already written the exit line and the
    // statistics. Sequence #2 was given no name, so its brackets are empty.
    std::ifstream log("QVexhibit.log");
    std::stringstream text;
    text << log.rdbuf();
    std::string s = text.str();
    EXPECT_EQ(s.rfind("Quorvane exhibit started at ", 0), 0u) << s;
    EXPECT_NE(s.find(" with 3 sequences.\nQuorvane exhibit exited at  "), std::string::npos) << s;
    EXPECT_NE(s.find("30 demo sequences called.\n"), std::string::npos) << s;
    EXPECT_NE(s.find("Sequence #0 (first) called 10 times (1.000, 1.000).\n"), std::string::npos) << s;
    EXPECT_NE(s.find("Sequence #2 () called 10 times (1.000, 1.000).\n"), std::string::npos) << s;
}

} // namespace
