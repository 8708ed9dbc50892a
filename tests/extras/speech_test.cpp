// Speech: `say` hands the joined words to espeak-ng as one argument (a stub
// on PATH records what it got), only after `say -on`; shell syntax in the
// text runs nothing; a missing tool is a complaint.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "extras/extras.h"
#include "fixtures/capture.h"
#include "fixtures/scratch_folder.h"

namespace {

class Speech : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_path = getenv("PATH") ? getenv("PATH") : "";
        // The stub writes each argument on a line of its own.
        std::ofstream stub(folder.path + "/espeak-ng");
        stub << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> " << folder.path << "/said\n";
        stub.close();
        chmod((folder.path + "/espeak-ng").c_str(), 0755);
        setenv("PATH", (folder.path + ":/usr/bin:/bin").c_str(), 1);
    }
    void TearDown() override
    {
        say_reset();
        run_command("say -voice");
        setenv("PATH", saved_path.c_str(), 1);
    }
    std::string said()
    {
        std::ifstream in(folder.path + "/said");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    ScratchFolder folder{"speech"};
    std::string saved_path;
};

TEST_F(Speech, WordsAreSpokenAsOneArgumentOnlyWhenOn)
{
    run_command("say hello_world");
    EXPECT_EQ(said(), "");
    run_command("say -on");
    run_command("say hello_world again");
    EXPECT_EQ(said(), "hello world again\n");
    run_command("say -voice en-gb");
    run_command("say \"$(touch planted)\" ;rm");
    EXPECT_NE(said().find("-v\nen-gb\n$(touch planted)"), std::string::npos) << said();
    EXPECT_NE(access("planted", F_OK), 0);
    run_command("say -off");
    run_command("say quiet");
    EXPECT_EQ(said().find("quiet"), std::string::npos);
}

TEST_F(Speech, AMissingToolIsAComplaint)
{
    setenv("PATH", (folder.path + "/none").c_str(), 1);
    forget_last_complaint();
    const std::string text = run_command("say -on; say hello");
    EXPECT_NE(text.find("can't run espeak-ng to speak"), std::string::npos) << text;
}

}  // namespace

namespace {

// Without a synthesizer the notes of `play` (the sketch mode's clicks play
// 88 and 66) are dropped without a word; starting MIDI says why it stays off.
TEST(Play, SilentWithoutASynthesizer)
{
    forget_last_complaint();
    EXPECT_EQ(run_command("play 88; play 66; play c#4; play along; play bead 3"), "");
    EXPECT_EQ(midi_on, 0);
    const std::string text = run_command("play init");
    EXPECT_NE(text.find("no General MIDI synthesizer is available, MIDI stays off"), std::string::npos) << text;
    EXPECT_EQ(midi_on, 0);
    EXPECT_EQ(run_command("play volume 90"), "play volume is 90\n");
    EXPECT_EQ(run_command("play code method 2"), "play code method set to 2\n");
}

}  // namespace
