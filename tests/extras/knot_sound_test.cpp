// Knot sound files read back byte by byte and compared with samples this
// test computes from the bead positions itself (the model sampler: a tenth
// of x and y along the ring), for the three formats; the clamp of samples
// beyond the 16-bit range; the refusals that write no file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "command/command.h"
#include "extras/extras.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "fixtures/scratch_folder.h"
#include "model/link.h"

namespace {

std::vector<unsigned char> bytes_of(const char *name)
{
    std::ifstream in(name, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

uint32_t be32(const std::vector<unsigned char> &b, size_t at)
{
    return (uint32_t)b[at] << 24 | (uint32_t)b[at + 1] << 16 | (uint32_t)b[at + 2] << 8 | b[at + 3];
}
uint32_t le32(const std::vector<unsigned char> &b, size_t at)
{
    return (uint32_t)b[at + 3] << 24 | (uint32_t)b[at + 2] << 16 | (uint32_t)b[at + 1] << 8 | b[at];
}
int16_t be16(const std::vector<unsigned char> &b, size_t at) { return (int16_t)(b[at] << 8 | b[at + 1]); }
int16_t le16(const std::vector<unsigned char> &b, size_t at) { return (int16_t)(b[at + 1] << 8 | b[at]); }

// The ring point at parameter u, by this test's own walk round the beads
// in their order (a fixture ring is one component in bead order).
void expected_sample(double u, double *l, double *r)
{
    const int i = (int)u, k = (i + 1) % bead_count;
    const double f = u - i;
    *l = 0.1 * ((1 - f) * bead_positions[i].x + f * bead_positions[k].x);
    *r = 0.1 * ((1 - f) * bead_positions[i].y + f * bead_positions[k].y);
}

struct SoundScope {
    int saved = graphics_enabled;
    SoundSettings settings = sound_settings;
    SoundScope() { graphics_enabled = 0; }
    ~SoundScope()
    {
        graphics_enabled = saved;
        sound_settings = settings;
    }
};

}  // namespace

TEST(KnotSound, FilesHoldTheKnotsSamplesInEachFormat)
{
    SoundScope scope;
    ScratchFolder scratch("knot-sound");
    fixture_empty_link();
    fixture_ring(12, 5.0);
    run_command("sound base 440");
    run_command("sound tone 1");
    std::vector<unsigned char> au = bytes_of("tone.au");
    // N = 100, 441 cycles.
    ASSERT_EQ(au.size(), 24u + 4u * 44100u);
    EXPECT_EQ(std::string(au.begin(), au.begin() + 4), ".snd");
    EXPECT_EQ(be32(au, 4), 24u);
    EXPECT_EQ(be32(au, 8), 4u * 44100u);
    EXPECT_EQ(be32(au, 12), 3u);
    EXPECT_EQ(be32(au, 16), 44100u);
    EXPECT_EQ(be32(au, 20), 2u);
    for (int frame : {0, 1, 37, 99, 100, 44099}) {
        double l, r;
        expected_sample((frame % 100) * (12.0 / 100), &l, &r);
        EXPECT_EQ(be16(au, 24 + 4 * (size_t)frame), (int16_t)std::lround(l * 32766)) << frame;
        EXPECT_EQ(be16(au, 26 + 4 * (size_t)frame), (int16_t)std::lround(r * 32766)) << frame;
    }

    run_command("sound base 261.63; sound format wav; sound tone 0.5");
    std::vector<unsigned char> wav = bytes_of("tone.wav");
    // N = 169, C = 130: 21970 mono samples.
    ASSERT_EQ(wav.size(), 44u + 43940u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(le32(wav, 4), 43940u + 36u);
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(le32(wav, 16), 16u);
    EXPECT_EQ(le32(wav, 24), 44100u);
    EXPECT_EQ(le32(wav, 28), 88200u);
    EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
    EXPECT_EQ(le32(wav, 40), 43940u);
    for (int j : {0, 5, 168, 169, 21969}) {
        double l, r;
        expected_sample((j % 169) * (12.0 / 169), &l, &r);
        EXPECT_EQ(le16(wav, 44 + 2 * (size_t)j), (int16_t)std::lround(r * 32766)) << j;
    }

    run_command("sound format float; sound tone 0.1");
    std::vector<unsigned char> fl = bytes_of("tone.au");
    EXPECT_EQ(be32(fl, 12), 6u);
    ASSERT_EQ(fl.size(), 24u + be32(fl, 8));
    double l, r;
    expected_sample(3 * (12.0 / 169), &l, &r);
    uint32_t bits = be32(fl, 24 + 8 * 3);
    float value;
    memcpy(&value, &bits, 4);
    EXPECT_EQ(value, (float)l);
}

TEST(KnotSound, SamplesBeyondTheRangeAreClampedAndRefusalsWriteNothing)
{
    SoundScope scope;
    ScratchFolder scratch("knot-sound-refused");
    EXPECT_EQ(sound_sample_16(0.5), 16383);
    EXPECT_EQ(sound_sample_16(1.5), 32767);
    EXPECT_EQ(sound_sample_16(-3.0), -32768);
    fixture_empty_link();
    fixture_ring(12, 5.0);
    for (const char *line : {"sound tone 2000", "sound tone 0.00001", "sound base 10"}) {
        run_command(line);
        EXPECT_NE(access("tone.au", F_OK), 0) << line;
    }
    EXPECT_EQ(sound_settings.base_frequency, 261.63);
    // A between-cycle command that leaves two components stops the write
    // and leaves no file.
    run_command("sound command \"torus 2 4 20\"");
    const std::string text = run_command("sound tone 0.1");
    EXPECT_NE(text.find(" *** the command between cycles left no single knot"), std::string::npos) << text;
    EXPECT_NE(access("tone.au", F_OK), 0);
    EXPECT_EQ(run_command("sound"), "sound command \"torus 2 4 20\" 1\n");
    run_command("sound command none");
    EXPECT_EQ(run_command("sound"), "sound command none\n");
}
