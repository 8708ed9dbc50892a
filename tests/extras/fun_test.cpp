// `Fun` and its oracle: an unknown word is refused, each draw marks
// exactly six of the 49 knots, the reveal prints those six numbers once and
// complains without a draw; `identify` refuses a link without crossings
// to code and runs nothing.
#include <gtest/gtest.h>

#include <string>

#include "common/random.h"
#include "common/settings_vars.h"
#include "extras/extras.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "fixtures/sound_stubs.h"

namespace {

TEST(Fun, OracleDrawsSixMarksAndRevealsThemOnce)
{
    OutputCapture out;
    MidiRecorder recorder;
    EspeakStub speech;
    forget_last_complaint();
    EXPECT_EQ(run_command("Fun nothing"), " *** Fun is disabled until further notice!  Sorry....\n");
    oracle_mark_count = 0;
    forget_last_complaint();
    EXPECT_EQ(run_command("Fun soothsayer pick"), " *** something is wrong\n");

    sRand(11);
    fixture_empty_link();
    // The oracle's set-up turns verbose off, so the colours say nothing.
    int verbose = sv::verbose;
    sv::verbose = 0;
    for (int round = 0; round < 5; ++round) {
        // Each draw sounds note 30 + i for every marked knot i.
        run_command("play init");
        midi_recorded.clear();
        run_command("test 649");
        MidiNotes drawn;
        for (int i = 0; i < 49; ++i)
            if (oracle_marks[i])
                add_played_note(drawn, 30 + i, 127);
        EXPECT_EQ(recorder.notes(), drawn);
        midi_close();
        int marks = 0;
        for (int m : oracle_marks)
            marks += m;
        ASSERT_EQ(marks, 6);
        ASSERT_EQ(oracle_mark_count, 6);
    }
    EXPECT_EQ(oracle_consults, 5);
    std::string numbers, spoken = "Congratulations!  Your winning numbers might be: \t\n";
    MidiNotes revealed, flashed;
    for (int i = 0; i < 49; ++i)
        if (oracle_marks[i]) {
            numbers += std::to_string(i + 1) + " \t";
            spoken += std::to_string(i + 1) + " \t\n";
            add_played_note(revealed, 30 + i, 127);
        }
    // The reveal starts MIDI, sounds the six notes as it shows them and
    // again as it flashes them, closes MIDI, and speaks the numbers.
    midi_recorded.clear();
    midi_recorder_closes = 0;
    oracle_reveal();
    MidiNotes want = revealed;
    want.insert(want.end(), revealed.begin(), revealed.end());
    EXPECT_EQ(recorder.notes(), want);
    ASSERT_GE(midi_recorded.size(), 2u);
    EXPECT_EQ(midi_recorded[0], (MidiMessage{0xb0, 0, 0}));
    EXPECT_EQ(midi_recorded[1], (MidiMessage{0xc0, 0, 0}));
    EXPECT_EQ(midi_on, 0);
    EXPECT_EQ(midi_recorder_closes, 1);
    EXPECT_EQ(speech.said(), spoken);
    std::string text = out.take();
    EXPECT_NE(text.find("Congratulations!  Your winning numbers might be: \t" + numbers + "\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("oracle was consulted 5 times during a time period of "), std::string::npos) << text;
    forget_last_complaint();
    oracle_reveal();
    EXPECT_EQ(out.take(), " *** something is wrong\n");
    sv::verbose = verbose;
}

TEST(Fun, IdentifyOfNothingComplainsAndRunsNothing)
{
    OutputCapture out;
    fixture_empty_link();
    forget_last_complaint();
    std::string text = run_command("identify");
    EXPECT_NE(text, "");
    EXPECT_EQ(text.find("construct"), std::string::npos) << text;
    EXPECT_EQ(run_command("identify -r 3_1"), "") << "recording is off: nothing";
}

}  // namespace
