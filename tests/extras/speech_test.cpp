// Speech: `say` hands the joined words to espeak-ng as one argument (a stub
// on PATH records what it got), only after `say -on`; shell syntax in the
// text runs nothing; a missing tool, or one that cannot speak, is a
// complaint.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "common/settings_vars.h"
#include "extras/extras.h"
#include "fixtures/capture.h"
#include "fixtures/scratch_folder.h"
#include "fixtures/sound_stubs.h"

namespace {

class Speech : public ::testing::Test {
protected:
    void TearDown() override
    {
        say_reset();
        run_command("say -voice");
    }
    std::string said() { return stub.said(); }
    EspeakStub stub;
    ScratchFolder folder{"speech"};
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

TEST_F(Speech, VerboseShowsTheLineOfATextSpokenWhileSayIsOff)
{
    const int verbose = sv::verbose;
    sv::verbose = 2;
    run_command("say -voice de");
    EXPECT_EQ(run_command("say -off"), "");
    OutputCapture out;
    EXPECT_EQ(say_text("guten Tag"), 1);
    EXPECT_EQ(out.take(), "espeak-ng -v de guten Tag\n");
    sv::verbose = verbose;
    EXPECT_EQ(said(), "-v\nde\nguten Tag\n");
}

TEST_F(Speech, AMissingToolIsAComplaint)
{
    setenv("PATH", (folder.path + "/none").c_str(), 1);  // the stub puts PATH back
    forget_last_complaint();
    const std::string text = run_command("say -on; say hello");
    EXPECT_NE(text.find("can't run espeak-ng to speak"), std::string::npos) << text;
}

// Without an audio output espeak-ng prints "error: ..." on its standard
// error and still ends with status 0: the complaint carries its words.
TEST_F(Speech, ASpeakerWithNoAudioOutputIsAComplaint)
{
    {
        std::ofstream mute(stub.folder.path + "/espeak-ng");
        mute << "#!/bin/sh\necho 'ALSA lib pcm.c: Unknown PCM default' >&2\necho 'error: No such file or directory' >&2\n";
    }
    forget_last_complaint();
    const std::string text = run_command("say -on; say hello");
    EXPECT_NE(text.find("espeak-ng could not speak (no audio output?): error: No such file or directory"),
              std::string::npos)
        << text;
    {
        std::ofstream failing(stub.folder.path + "/espeak-ng");
        failing << "#!/bin/sh\nexit 3\n";
    }
    forget_last_complaint();
    EXPECT_NE(run_command("say hello").find("it ended with status 3"), std::string::npos);
}

}  // namespace

namespace {

// While MIDI is off the notes of `play` (the sketch mode's clicks play 88
// and 66) are dropped without a word; a start that fails says why MIDI
// stays off.
TEST(Play, SilentWithoutASynthesizer)
{
    forget_last_complaint();
    EXPECT_EQ(run_command("play 88; play 66; play c#4; play along; play bead 3"), "");
    EXPECT_EQ(midi_on, 0);
    midi_sound_font = "/nonexistent/default-GM.sf2";
    const std::string text = run_command("play init");
    midi_sound_font = MIDI_SOUND_FONT;
    EXPECT_NE(text.find("no General MIDI sound font `/nonexistent/default-GM.sf2', MIDI stays off"), std::string::npos)
        << text;
    EXPECT_EQ(midi_on, 0);
    EXPECT_EQ(run_command("play volume 90"), "play volume is 90\n");
    EXPECT_EQ(run_command("play code method 2"), "play code method set to 2\n");
    run_command("play volume 127; play code method 1");
}

}  // namespace
