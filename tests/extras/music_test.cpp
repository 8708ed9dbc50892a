// MIDI music: a recording sink sees every channel message of `play` (the
// program select, note-off before note-on, note names and refusals, the
// clamp, velocities, the knot code, the walkers, the success note), and
// fluidsynth's file driver renders notes whose spectrum peaks at their
// pitch.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/clocks.h"
#include "common/common.h"
#include "common/settings_vars.h"
#include "extras/extras.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "fixtures/scratch_folder.h"
#include "fixtures/sound_stubs.h"
#include "physics/dt_codes.h"

namespace {

class Midi : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without graphics the melodies do not wait.
        graphics_enabled = 0;
        run_command("play init");
        midi_recorded.clear();
    }
    void TearDown() override
    {
        play_volume = 127;
        play_success = 88;
        play_code_method = 1;
        graphics_enabled = saved_graphics;
    }
    // What the line sent, then forgotten.
    MidiNotes play(const char *line)
    {
        run_command(line);
        MidiNotes notes = recorder.notes();
        midi_recorded.clear();
        return notes;
    }
    MidiRecorder recorder;
    OutputCapture out;
    int saved_graphics = graphics_enabled;
};

TEST_F(Midi, InitSelectsTheFirstProgramAndCloseStopsTheDevice)
{
    midi_close();
    EXPECT_EQ(midi_recorder_closes, 1);
    EXPECT_EQ(midi_on, 0);
    run_command("play init");
    EXPECT_EQ(midi_on, 1);
    EXPECT_EQ(midi_recorded, (std::vector<MidiMessage>{{0xb0, 0, 0}, {0xc0, 0, 0}}));
    midi_recorded.clear();
    run_command("play init");
    EXPECT_TRUE(midi_recorded.empty());
    // `play cl` closes, `play toggle` starts and stops, `reset` stops.
    run_command("play cl");
    EXPECT_EQ(midi_on, 0);
    run_command("play toggle");
    EXPECT_EQ(midi_on, 1);
    run_command("play toggle");
    EXPECT_EQ(midi_on, 0);
    run_command("play init");
    run_command("reset");
    EXPECT_EQ(midi_on, 0);
    EXPECT_EQ(midi_recorder_closes, 4);
}

TEST_F(Midi, NamesAndNumbersSoundTheirNotesOffBeforeOn)
{
    struct Case {
        const char *line;
        int note, velocity;
    };
    const Case cases[] = {
        {"play c4", 60, 127},  {"play c", 60, 127},    {"play C", 60, 127},     {"play c#4", 61, 127},
        {"play bb3", 58, 127}, {"play a4", 69, 127},   {"play A4", 69, 127},    {"play g#2", 44, 127},
        {"play d0", 14, 127},  {"play 72", 72, 127},   {"play 72 100", 72, 100}, {"play e5 30", 76, 30},
        {"play 120", 114, 127}, {"play g9", 114, 127}, {"play 60 200", 60, 127}, {"play 0", 0, 127},
    };
    for (const Case &c : cases) {
        MidiNotes want;
        add_played_note(want, c.note, c.velocity);
        EXPECT_EQ(play(c.line), want) << c.line;
    }
    // Velocity 0 and below: only the note-on of velocity 0, the note-off.
    EXPECT_EQ(play("play 72 0"), (MidiNotes{{72, 0}}));
    EXPECT_EQ(play("play 72 -5"), (MidiNotes{{72, 0}}));
    // Without a velocity the volume is used.
    EXPECT_EQ(run_command("play volume 90"), "play volume is 90\n");
    MidiNotes want;
    add_played_note(want, 61, 90);
    EXPECT_EQ(play("play c#4"), want);
    // midi_play_note itself: the clamp to 0 .. 114.
    midi_recorded.clear();
    midi_play_note(-3, 50);
    midi_play_note(500, 127);
    MidiNotes clamped;
    add_played_note(clamped, 0, 50);
    add_played_note(clamped, 114, 127);
    EXPECT_EQ(recorder.notes(), clamped);
}

TEST_F(Midi, UnplayableNamesAreRefusedOnlyWhileOn)
{
    for (const char *name : {"e#4", "cb4", "b#3", "fb2", "h4", "x", "-5"}) {
        forget_last_complaint();
        const std::string text = run_command((std::string("play ") + name).c_str());
        EXPECT_EQ(text, std::string(" *** invalid note `") + name + "'\n") << name;
    }
    forget_last_complaint();
    EXPECT_EQ(run_command("play"), " *** invalid note `'\n");
    EXPECT_TRUE(midi_recorded.empty());
    // While off nothing is checked or played.
    midi_close();
    forget_last_complaint();
    EXPECT_EQ(run_command("play e#4; play 88; play c; play along; play bead"), "");
    EXPECT_TRUE(midi_recorded.empty());
}

TEST_F(Midi, TheKnotCodeSoundsNumbersAndBars)
{
    play_code_text("3+5-|", 10);
    MidiNotes want;
    add_played_note(want, 63, 127);
    add_played_note(want, 65, 127);
    add_played_note(want, 40, 127);
    EXPECT_EQ(recorder.notes(), want);
    // Bars climb by two; a blank stops the melody.
    midi_recorded.clear();
    play_code_text("|1+|2+ 3+", 10);
    want.clear();
    add_played_note(want, 40, 127);
    add_played_note(want, 61, 127);
    add_played_note(want, 42, 127);
    add_played_note(want, 62, 127);
    EXPECT_EQ(recorder.notes(), want);
    // Code method 2: velocity steps of 5 within 60 .. 127.
    EXPECT_EQ(run_command("play code method 2"), "play code method set to 2\n");
    play_volume = 118;
    midi_recorded.clear();
    play_code_text("1+2+3+4-", 10);
    want.clear();
    add_played_note(want, 61, 123);
    add_played_note(want, 62, 127);
    add_played_note(want, 63, 127);
    add_played_note(want, 64, 122);
    EXPECT_EQ(recorder.notes(), want);
    play_volume = 67;
    midi_recorded.clear();
    play_code_text("1-2-", 10);
    want.clear();
    add_played_note(want, 61, 62);
    add_played_note(want, 62, 60);
    EXPECT_EQ(recorder.notes(), want);
    // Method 1 keeps the volume.
    run_command("play code method 1");
    midi_recorded.clear();
    play_code_text("1-2-", 10);
    want.clear();
    add_played_note(want, 61, 67);
    add_played_note(want, 62, 67);
    EXPECT_EQ(recorder.notes(), want);
}

TEST_F(Midi, TheKnotCodeStopsAfterItsMaximumTime)
{
    forget_last_complaint();
    out.take();
    const int verbose = sv::verbose;
    sv::verbose = 0;
    play_code_text("1+2+3+", -1);
    sv::verbose = verbose;
    EXPECT_EQ(out.take(),
              " *** code playing went over maximum time of -1.0 seconds\n"
              "     enter `play code MAXTIME' where MAXTIME is the maximum number of seconds a knot is allowed to "
              "play\n");
    MidiNotes want;
    add_played_note(want, 61, 127);
    EXPECT_EQ(recorder.notes(), want);
}

TEST_F(Midi, PlayCodePlaysTheKnotsCode)
{
    // The trefoil's Gauss code numbers its crossings 1 2 3 1 2 3 along the
    // knot; `play co` is the code, not a note.
    fixture_trefoil(FIXTURE_RIGHT_HANDED);
    dt_code_mode = 0;
    MidiNotes want;
    for (int note : {61, 62, 63, 61, 62, 63})
        add_played_note(want, note, 127);
    EXPECT_EQ(play("play co"), want);
    // Its DT code "-4 -6 -2 ": the sign sounds 60 + 0, the blank after the
    // 4 ends the melody.
    dt_code_mode = 1;
    want.clear();
    add_played_note(want, 60, 127);
    EXPECT_EQ(play("play code"), want);
}

// A closed unit square in the xy plane, counter-clockwise from the origin:
// edges +x, +y, -x, -y (classes 0, 1, 3, 4: A4, B4, D4, E4).
void unit_square()
{
    fixture_empty_link();
    fixture_add_component({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true);
}

TEST_F(Midi, PlayAlongSoundsEveryChangeOfDirection)
{
    EXPECT_EQ(direction_class({0, 0, 0}), 0);
    EXPECT_EQ(direction_class({1, 1, 0}), 0);
    EXPECT_EQ(direction_class({0, -2, 1}), 4);
    EXPECT_EQ(direction_class({0.1, 0.2, -3}), 5);
    // A straight open chain along +x: the edge into bead 0 comes from the
    // last bead (class 3), so one note, A4.
    fixture_empty_link();
    fixture_open_chain(6);
    MidiNotes want;
    add_played_note(want, 69, 127);
    EXPECT_EQ(play("play along"), want);
    // The square: the edge into bead 0 is -y, so all four edges sound.
    unit_square();
    want.clear();
    for (int note : {69, 71, 62, 64})
        add_played_note(want, note, 127);
    EXPECT_EQ(play("play along 0.01"), want);
    // Fewer than three beads: nothing.
    fixture_empty_link();
    fixture_add_component({{0, 0, 0}, {1, 0, 0}}, false);
    EXPECT_TRUE(play("play along").empty());
}

TEST_F(Midi, TheBeadWalkerStepsAroundTheRing)
{
    unit_square();
    // Placing the walker forgets the last direction (class 0), so the
    // first step along +x is silent.
    EXPECT_TRUE(play("play bead 0").empty());
    EXPECT_TRUE(play("play bead").empty());
    MidiNotes want;
    add_played_note(want, 71, 127);
    EXPECT_EQ(play("play bead"), want);
    for (int note : {62, 64, 69}) {
        want.clear();
        add_played_note(want, note, 127);
        EXPECT_EQ(play("play bead"), want);
    }
    // A walker placed at bead 2 steps to bead 3 along -x.
    play("play bead 2 0");
    want.clear();
    add_played_note(want, 62, 127);
    EXPECT_EQ(play("play bead"), want);
    // A new link puts the walker back at bead 0.
    play_walker_restart(0);
    EXPECT_TRUE(play("play bead").empty());
}

TEST_F(Midi, TheSuccessNoteAndFailingStarts)
{
    run_command("play success 60");
    play_success_note();
    MidiNotes want;
    add_played_note(want, 60, 122);
    EXPECT_EQ(recorder.notes(), want);
    midi_recorded.clear();
    run_command("play success 120");
    play_success_note();
    want.clear();
    add_played_note(want, 114, 122);
    EXPECT_EQ(recorder.notes(), want);
    // A device that cannot start leaves MIDI off and drops the notes.
    midi_close();
    midi_recorded.clear();
    midi_recorder_refuses = true;
    forget_last_complaint();
    EXPECT_EQ(run_command("play init"), " *** the recorder refuses, MIDI stays off\n");
    EXPECT_EQ(midi_on, 0);
    run_command("play 60");
    play_success_note();
    EXPECT_TRUE(midi_recorded.empty());
}

// ---------------------------------------------------------------------------
// fluidsynth
// ---------------------------------------------------------------------------

// The first channel of a 16-bit PCM WAV file, read chunk by chunk.
std::vector<double> read_wav_channel(const std::string &path, int *rate)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u32 = [&](size_t at) {
        return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
               uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
    };
    auto u16 = [&](size_t at) { return unsigned(uint8_t(bytes[at])) | unsigned(uint8_t(bytes[at + 1])) << 8; };
    std::vector<double> samples;
    if (bytes.size() < 12 || memcmp(bytes.data(), "RIFF", 4) || memcmp(bytes.data() + 8, "WAVE", 4))
        return samples;
    unsigned channels = 0, bits = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint32_t size = u32(at + 4);
        const size_t body = at + 8;
        if (body + size > bytes.size())
            break;
        if (!memcmp(bytes.data() + at, "fmt ", 4) && size >= 16) {
            channels = u16(body + 2);
            *rate = int(u32(body + 4));
            bits = u16(body + 14);
        } else if (!memcmp(bytes.data() + at, "data", 4) && channels && bits == 16) {
            for (size_t s = body; s + 2 * channels <= body + size; s += 2 * channels)
                samples.push_back(int16_t(u16(s)) / 32768.0);
        }
        at = body + size + (size & 1);
    }
    return samples;
}

// The frequency of the strongest component from 50 Hz to 2 kHz: a Hann
// window, a radix-2 transform zero-padded to 2^17 points and a parabola
// through the peak's bin and its neighbours.
double peak_frequency(const std::vector<double> &samples, int rate)
{
    const size_t n = 1 << 17;
    std::vector<std::complex<double>> a(n);
    for (size_t i = 0; i < samples.size() && i < n; ++i)
        a[i] = samples[i] * (0.5 - 0.5 * cos(2 * M_PI * double(i) / double(samples.size() - 1)));
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2 * M_PI / double(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> t = 1;
            for (size_t k = 0; k < len / 2; ++k, t *= w) {
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * t;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
    const double bin = double(rate) / double(n);
    size_t best = size_t(50 / bin);
    for (size_t k = best; k < size_t(2000 / bin); ++k)
        if (std::abs(a[k]) > std::abs(a[best]))
            best = k;
    const double l = std::abs(a[best - 1]), c = std::abs(a[best]), r = std::abs(a[best + 1]);
    const double shift = 0.5 * (l - r) / (l - 2 * c + r);
    return (double(best) + shift) * bin;
}

class Fluidsynth : public ::testing::Test {
protected:
    void SetUp() override
    {
        midi_sink = &fluidsynth_midi_sink;
        if (access(midi_sound_font, R_OK) != 0)
            GTEST_SKIP() << "no sound font " << midi_sound_font;
    }
    void TearDown() override
    {
        midi_close();
        unsetenv("QUORVANE_MIDI_WAV");
        midi_sound_font = MIDI_SOUND_FONT;
    }
    ScratchFolder folder{"midi"};
    OutputCapture out;
};

TEST_F(Fluidsynth, RenderedNotesPeakAtTheirPitch)
{
    struct Case {
        const char *name;
        double hertz;
    };
    for (const Case &c : {Case{"a4", 440.0}, Case{"c#4", 277.18}, Case{"bb3", 233.08}}) {
        const std::string wav = folder.path + "/" + c.name + ".wav";
        setenv("QUORVANE_MIDI_WAV", wav.c_str(), 1);
        forget_last_complaint();
        EXPECT_EQ(run_command("play init"), "") << c.name;
        ASSERT_EQ(midi_on, 1);
        run_command((std::string("play ") + c.name).c_str());
        // The file driver renders in real time.
        wall_wait(0.4);
        run_command("play close");
        int rate = 0;
        const std::vector<double> samples = read_wav_channel(wav, &rate);
        ASSERT_EQ(rate, 44100) << c.name;
        ASSERT_GT(samples.size(), 8000u) << c.name;
        EXPECT_NEAR(peak_frequency(samples, rate), c.hertz, 2.0) << c.name;
    }
    // Nothing but the recordings was left in the folder.
    int entries = 0;
    for (auto &e : std::filesystem::directory_iterator(folder.path))
        entries += e.is_regular_file();
    EXPECT_EQ(entries, 3);
}

TEST_F(Fluidsynth, WithoutASoundFontOrAnOutputMidiStaysOff)
{
    midi_sound_font = "/nonexistent/none.sf2";
    forget_last_complaint();
    EXPECT_EQ(run_command("play init"), " *** no General MIDI sound font `/nonexistent/none.sf2', MIDI stays off\n");
    EXPECT_EQ(midi_on, 0);
    midi_sound_font = MIDI_SOUND_FONT;
    setenv("QUORVANE_MIDI_WAV", (folder.path + "/no/such/folder.wav").c_str(), 1);
    forget_last_complaint();
    EXPECT_EQ(run_command("play init"),
              " *** can't write the MIDI recording `" + folder.path + "/no/such/folder.wav', MIDI stays off\n");
    EXPECT_EQ(midi_on, 0);
    EXPECT_EQ(run_command("play 69; play along"), "");
}

}  // namespace
