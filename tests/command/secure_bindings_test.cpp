// A line kept to run later (a function key, a timed event, a key binding,
// the idle line, the lines of `until execute`, a demo script, a blinker,
// the completion line of `head`, a command of the history, the exhibit
// interrupt) that a loaded file's line gave runs confined later on, as the
// file's line did; one the user gave runs its line as it is.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

#include "command/command.h"
#include "command/conditions.h"
#include "command/keyboard.h"
#include "command/timers.h"
#include "fixtures/links.h"
#include "fixtures/scratch_folder.h"
#include "fixtures/windows.h"
#include "model/history.h"
#include "output_capture.h"
#include "render/render.h"

namespace {

const char *const REFUSAL = "program start refused: a loaded file's commands start no programs";

bool file_exists(const std::string &path)
{
    return access(path.c_str(), F_OK) == 0;
}

TEST(SecureBindings, AKeyBoundInSecureModeStartsNoProgramLater)
{
    char folder[] = "/tmp/qv-bindings-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string planted = std::string(folder) + "/planted", own = std::string(folder) + "/own";
    OutputCapture out;
    int was_graphics = graphics_enabled;
    graphics_enabled = 1;  // keys are bound only with graphics
    function_keys_init();
    std::string line = "function 3 .touch " + planted;
    {
        LineOriginScope from_file(LINE_FROM_LOADED_FILE);
        execute_command_line(line.data());
    }
    line = "function 4 .touch " + own;
    execute_command_line(line.data());
    graphics_enabled = was_graphics;
    out.take();

    function_key_pressed(0, 0, 2);
    EXPECT_NE(out.take().find(REFUSAL), std::string::npos);
    EXPECT_FALSE(file_exists(planted));
    EXPECT_EQ(current_line_origin, LINE_FROM_USER) << "the file's origin ends with the key's line";

    function_key_pressed(0, 0, 3);
    EXPECT_TRUE(file_exists(own));

    function_keys_init();
    unlink(own.c_str());
    rmdir(folder);
}

// Fires every pending timed event once, in slot order, as GLUT would.
void fire_pending_events()
{
    for (int i = 0; timed_events && i < TIMED_EVENT_SLOTS; ++i)
        if (timed_events[i].flags & EVENT_IN_USE)
            fire_timer_event(i);
}

// One way of keeping a line: `store` keeps the shell line given, `run`
// later runs what was kept, `forget` clears it.
struct LineStore {
    const char *name;
    std::function<void(const std::string &line)> store;
    std::function<void()> run;
    std::function<void()> forget;
};

void run_text(const std::string &text)
{
    execute_command_text(text.c_str());
}

const LineStore line_stores[] = {
    {"tfunc", [](const std::string &line) { run_text("tfunc 0.01 \"" + line + "\""); }, fire_pending_events,
     [] { clear_timed_events(); }},
    // The repetition is a new event in another slot: it keeps the mode too.
    {"tfunc repeat", [](const std::string &line) { run_text("tfunc -1 \"" + line + "\" 0 repeat 0.01"); },
     [] {
         fire_pending_events();  // the first firing only schedules the next
         fire_pending_events();
     },
     [] { clear_timed_events(); }},
    {"bindkey", [](const std::string &line) { run_text("bindkey j \"" + line + "\""); },
     [] { bound_key_up_callback('j', 0, 0); }, [] { run_text("bindkey j"); }},
    {"idlefunc", [](const std::string &line) { run_text("idlefunc \"" + line + "\""); }, idle_command_callback,
     [] { run_text("idlefunc none"); }},
    {"until execute success", [](const std::string &line) { run_text("until execute success \"" + line + "\""); },
     [] { run_text("until nbeadslt 1000000 nop"); }, [] { run_text("until execute success"); }},
    // `demo WORD N` schedules the script WORDN.qvs, which holds the line.
    {"demo script",
     [](const std::string &line) {
         std::ofstream("planted1.qvs") << line << "\n";
         run_text("demo planted 1");
     },
     fire_pending_events, [] { clear_timed_events(); }},
    // A blinker runs with ";disp t" after it, which a shell line hands to
    // the shell too: a shell comment keeps it from running there.
    {"blink",
     [](const std::string &line) {
         run_text("blink init");
         run_text("blink add \"" + line + " #\"");
         run_text("blink add nop");
     },
     [] { run_text("blink"); }, [] { run_text("blink init"); }},
    {"head", [](const std::string &line) { run_text("head tset 1 0.001 \"" + line + "\""); },
     [] { run_text("head tdraw"); }, [] { run_text("head off"); }},
    {"history", [](const std::string &line) { run_text("history save \"" + line + "\""); },
     [] { retrieve_history(history_state.tail); }, [] {}},
    // The exhibit interrupt reports on standard output, which is kept out
    // of the test's output.
    {"exhibit interrupt",
     [](const std::string &line) {
         testing::internal::CaptureStdout();
         set_exhibit_interrupt(line.c_str());
         testing::internal::GetCapturedStdout();
     },
     [] {
         // Pointer movement interrupts only once the program has run two
         // seconds, and once per timed event fired.
         while (elapsed_seconds() < 2.0)
             usleep(10000);
         timer_fired_since_interrupt = 1;
         testing::internal::CaptureStdout();
         exhibit_passive_motion_callback(0, 0);
         testing::internal::GetCapturedStdout();
     },
     [] { clear_exhibit_interrupt(); }},
};

class SecureStores : public WindowsTest {};

TEST_F(SecureStores, ALineKeptInSecureModeStartsNoProgramLater)
{
    ScratchFolder folder("stores");
    fixture_empty_link();
    for (const LineStore &s : line_stores) {
        SCOPED_TRACE(s.name);
        OutputCapture out;
        const std::string planted = folder.path + "/planted", own = folder.path + "/own";

        {
            LineOriginScope from_file(LINE_FROM_LOADED_FILE);
            s.store(".touch " + planted);
        }
        out.take();
        s.run();
        EXPECT_NE(out.take().find(REFUSAL), std::string::npos);
        EXPECT_FALSE(file_exists(planted));
        EXPECT_EQ(current_line_origin, LINE_FROM_USER) << "the file's origin ends with the kept line";
        s.forget();

        s.store(".touch " + own);
        s.run();
        EXPECT_TRUE(file_exists(own)) << "a line the user kept runs as it is";
        EXPECT_EQ(out.take().find(REFUSAL), std::string::npos);
        s.forget();
        unlink(own.c_str());
    }
}

// A timed event scheduled by a line that runs confined (here a script read
// by a file's event) is confined too.
TEST_F(SecureStores, EventsScheduledBySecureEventsAreSecure)
{
    ScratchFolder folder("stores");
    OutputCapture out;
    const std::string planted = folder.path + "/planted";
    std::ofstream("inner.qvs") << "tfunc 0.01 \".touch " << planted << "\"\n";
    {
        LineOriginScope from_file(LINE_FROM_LOADED_FILE);
        run_text("tfunc 0.01 <inner.qvs");
    }
    fire_pending_events();
    fire_pending_events();
    EXPECT_NE(out.take().find(REFUSAL), std::string::npos);
    EXPECT_FALSE(file_exists(planted));
    clear_timed_events();
}

}  // namespace
