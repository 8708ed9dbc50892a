// OpenAL sound sources: the WAVE reader's acceptances and refusals on files
// built byte by byte; with graphics and OpenAL Soft's null driver, every
// word of `oal` and its refusals, attached sources following their beads
// (position, velocity, reverse, limit) and the fade-in of oal_update; no
// audio device.  OpenAL Soft reads its configuration once per process and
// the command needs graphics, so each OpenAL case runs in a child process
// that reports what went wrong as text.
#include <gtest/gtest.h>

#include <AL/al.h>
#include <dlfcn.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "common/messages.h"
#include "common/settings_vars.h"
#include "common/switches.h"
#include "extras/extras.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "fixtures/scratch_folder.h"
#include "model/link.h"

namespace {

// The name has no extension because the `wav` word adds `.wav` to it: the expected messages name
// TONE + ".wav", and `nothere` is looked for as `nothere.wav`. A name that already ends in `.wav`,
// like the temporary file further down, is taken as it stands.
const std::string TONE = std::string(QV_FUZZ_HOME) + "/demos/sound/tone";

// Runs the body in a child with graphics on and the driver given
// (ALSOFT_DRIVERS); returns what the body returned, or a note of how the
// child ended.
std::string in_child(const char *driver, const std::function<std::string()> &body)
{
    // The pipe carries the body's report from the child to the parent. The child writes to fds[1]
    // and the parent reads from fds[0], each closing the end it does not use.
    int fds[2];
    if (pipe(fds) != 0)
        return "no pipe";
    // Text still waiting in stdio buffers would be copied by the fork and could come out twice, so
    // it is flushed first.
    fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // The environment has to be set before the body runs its first `oal` command, since that
        // loads the library and its configuration is then fixed for the process. These settings
        // and the two flags below change the child alone, so other tests in the parent keep
        // theirs.
        setenv("ALSOFT_DRIVERS", driver, 1);
        setenv("ALSOFT_LOGLEVEL", "0", 1);
        unsetenv("ALSOFT_CONF");
        graphics_enabled = 1;
        sv::verbose = 0;
        const std::string text = body();
        size_t done = 0;
        // A write to a pipe may take only part of the text, so the loop goes on from `done` until
        // all of it is sent.
        while (done < text.size()) {
            const ssize_t n = write(fds[1], text.data() + done, text.size() - done);
            if (n <= 0)
                break;
            done += (size_t)n;
        }
        // _exit leaves at once, without the exit handlers and static destructors inherited from
        // the test program. Status 0 also tells the parent that the body came to its end.
        _exit(0);
    }
    // The parent must give up its own write end before reading. While it stayed open, read would
    // never return 0 and the loop below would wait for ever.
    close(fds[1]);
    std::string text;
    char buffer[4096];
    ssize_t n;
    // The report is read to its end before waitpid. A pipe holds a limited amount, so with a long
    // report the child would block in write while the parent waited for it to exit.
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, (size_t)n);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A crash or a non-zero exit adds a note, so the result is not empty even if the child sent
    // nothing, and the caller's comparison with "" fails. The number is the raw wait status: an
    // exit code of 1 shows as 256 on Linux.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        text += "[child ended with status " + std::to_string(status) + "]";
    return text;
}

// Lines and what they must print, run in order; the mismatches as text.
std::string run_lines(const std::vector<std::pair<const char *, std::string>> &lines)
{
    // An empty result means that every line printed exactly what was expected. A mismatch does not
    // stop the run, because later lines build on the state left by earlier ones and are still
    // worth comparing.
    std::string wrong;
    for (const auto &[line, expected] : lines) {
        const std::string got = run_command(line);
        if (got != expected)
            wrong += std::string("`") + line + "' printed\n" + got + "instead of\n" + expected + "\n";
    }
    return wrong;
}

// A routine of the OpenAL library the program loaded (null before the
// first `oal` command loaded it), to read back what was sent.
template <class Routine>
Routine loaded_openal(const char *name)
{
    // RTLD_NOLOAD gives a handle only if the library is already mapped and never loads it. The
    // routine found is therefore from the same copy the program uses and sees the program's
    // context. Callers that use the result directly must come after a successful `oal init`.
    void *library = dlopen(OPENAL_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    return library ? (Routine)dlsym(library, name) : nullptr;
}

// Lowest byte first, as WAVE files store numbers: 8000 is 0x1F40 and becomes 40 1F 00 00. The
// braced list makes a string of exactly four characters, so zero bytes are kept instead of ending
// it.
std::string le32(uint32_t v) { return {(char)v, (char)(v >> 8), (char)(v >> 16), (char)(v >> 24)}; }
// Only the low 16 bits are kept, so 0x8000 becomes 00 80.
std::string le16(uint32_t v) { return {(char)v, (char)(v >> 8)}; }

// A WAVE file: the fmt chunk (extra bytes after its 16), chunks before the
// data, the data size field and the samples actually present.
std::string wave(int format, int channels, int bits, const std::string &fmt_extra, const std::string &before_data,
                 uint32_t data_size, const std::string &samples)
{
    // Rate 8000, 16000 bytes a second and 2 bytes a frame are fixed, also for the stereo and
    // 32-bit cases; only format, channels and bits vary. With nothing extra the layout is: RIFF at
    // byte 0, its length at 4, WAVE at 8, the fmt tag at 12, its length at 16, its fields from 20
    // to 35 and the data tag at 36. The refusal cases patch and cut by these offsets. `data_size`
    // is independent of `samples`, so a header can promise more than the file holds.
    std::string fmt = le16(format) + le16(channels) + le32(8000) + le32(16000) + le16(2) + le16(bits) + fmt_extra;
    std::string body = "WAVEfmt " + le32((uint32_t)fmt.size()) + fmt + before_data + "data" + le32(data_size) + samples;
    return "RIFF" + le32((uint32_t)body.size()) + body;
}

}  // namespace

// Three layouts of the same four samples must give the same answer, so what differs between them
// is only what the reader has to skip.
TEST(WaveReader, AcceptsMono16BitPcmSkippingExtraFmtBytesAndChunksBeforeTheData)
{
    ScratchFolder folder("wave");
    // Read as signed 16-bit numbers these are 1, -1, 32767 and -32768, which covers the sign and
    // both ends of the range.
    const std::string samples = le16(1) + le16(0xFFFF) + le16(0x7FFF) + le16(0x8000);
    struct Case {
        const char *name;
        std::string bytes;
    };
    // le16(0) makes the fmt chunk 18 bytes long instead of 16. The LIST chunk has an odd length of
    // 3 and is followed by one padding byte that its length does not count; a reader that skipped
    // just 3 bytes would take that zero for the start of the next tag and miss `fact`.
    const Case cases[] = {
        {"plain", wave(1, 1, 16, "", "", 8, samples)},
        {"longer fmt", wave(1, 1, 16, le16(0), "", 8, samples)},
        {"odd chunks before data", wave(1, 1, 16, le16(0), "LIST" + le32(3) + "abc" + std::string(1, '\0') +
                                                               "fact" + le32(4) + le32(4), 8, samples)},
    };
    for (const Case &c : cases) {
        const std::string path = folder.path + "/ok.wav";
        // The stream is a temporary that closes at the end of the statement, so the bytes are in
        // the file before the reader opens it.
        std::ofstream(path, std::ios::binary) << c.bytes;
        int format = 0, size = 0, rate = 0;
        std::vector<int16_t> data;
        std::string printed;
        bool ok = false;
        {
            OutputCapture capture;
            ok = read_wave_file(path.c_str(), &format, &data, &size, &rate);
            printed = capture.take();
        }
        EXPECT_TRUE(ok) << c.name << ": " << printed;
        EXPECT_EQ(format, 1) << c.name;
        // The size is in bytes, not samples: four samples of 2 bytes each.
        EXPECT_EQ(size, 8) << c.name;
        EXPECT_EQ(rate, 8000) << c.name;
        EXPECT_EQ(data, (std::vector<int16_t>{1, -1, 32767, -32768})) << c.name;
    }
}

// Each file is a good one with one thing spoilt, and must give exactly one complaint that names
// that thing.
TEST(WaveReader, RefusesWhatItCannotPlayWithOneComplaint)
{
    ScratchFolder folder("wave");
    const std::string path = folder.path + "/bad.wav";
    const std::string samples = le16(1) + le16(2);
    std::string riff_as_rifx = wave(1, 1, 16, "", "", 4, samples);
    // The patches follow the layout made by `wave`: byte 3 ends the RIFF tag, byte 8 starts WAVE,
    // byte 12 starts the fmt tag and byte 16 its length. A length of 8 is too short for the 16
    // bytes of fields.
    riff_as_rifx[3] = 'X';
    std::string not_wave = wave(1, 1, 16, "", "", 4, samples);
    not_wave.replace(8, 4, "AVI ");
    std::string no_fmt = wave(1, 1, 16, "", "", 4, samples);
    no_fmt.replace(12, 4, "junk");
    std::string short_chunk = wave(1, 1, 16, "", "", 4, samples);
    short_chunk.replace(16, 4, le32(8));
    struct Case {
        std::string bytes;
        std::string complaint;
    };
    // "RIF" ends inside the first tag. Cutting at 36 keeps everything up to the end of the fmt
    // fields, and the LIST chunk put there promises 2 bytes that never come, so the search for the
    // data runs off the end of the file. The size 0xFFFFFFF0 is 4294967280, which would be -16 as
    // a signed int; the message must show it unsigned and count the 4 bytes really present.
    const Case cases[] = {
        {riff_as_rifx, "`" + path + "' is not a RIFF file"},
        {"RIF", "`" + path + "' is not a RIFF file"},
        {not_wave, "`" + path + "' is not a WAVE file"},
        {no_fmt, "`" + path + "' is missing fmt tag"},
        {short_chunk, "absurd value of `8' for chunk length"},
        {wave(1, 2, 16, "", "", 4, samples),
         "can only read format 1, 1-channel, 16-bit PCM, `" + path + "' is format 1, 2-channel 16-bit"},
        {wave(3, 1, 32, "", "", 4, samples),
         "can only read format 1, 1-channel, 16-bit PCM, `" + path + "' is format 3, 1-channel 32-bit"},
        {wave(1, 1, 16, "", "", 4, "").substr(0, 36) + "LIST" + le32(2), "`" + path + "' is missing data tag"},
        {wave(1, 1, 16, "", "", 6, samples), "`" + path + "' promises 6 bytes of samples but ends after 4"},
        {wave(1, 1, 16, "", "", 0xFFFFFFF0u, samples),
         "`" + path + "' promises 4294967280 bytes of samples but ends after 4"},
    };
    for (const Case &c : cases) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        int format = 0, size = 0, rate = 0;
        std::vector<int16_t> data;
        OutputCapture capture;
        // The counter runs on through the whole program, so only its growth during this one call
        // is compared.
        const int before = complaint_count;
        EXPECT_FALSE(read_wave_file(path.c_str(), &format, &data, &size, &rate)) << c.complaint;
        const std::string printed = capture.take();
        EXPECT_NE(printed.find(c.complaint), std::string::npos) << printed;
        EXPECT_EQ(complaint_count - before, 1) << printed;
    }
    OutputCapture capture;
    int format, size, rate;
    std::vector<int16_t> data;
    // A missing file is reported by the reader as an impossible situation. Given through the
    // command, it is met with "can't open file" instead, as the `nothere` line of the next test
    // expects.
    EXPECT_FALSE(read_wave_file((folder.path + "/gone.wav").c_str(), &format, &data, &size, &rate));
    EXPECT_NE(capture.take().find("impossible situation #7237645"), std::string::npos);
}

// One long session in one child: the lines depend on the source selected, the settings and the
// switches left by the lines before them, so inserting or moving a line can change what later ones
// print.
TEST(OpenAl, EveryWordAndRefusal)
{
    const std::string wrong = in_child("null", [] {
        fixture_empty_link();
        fixture_ring(10, 2.0);
        const std::string tone_set = "sound file for source 0 set to `" + TONE + ".wav'\n";
        // The first lines run before `oal init`, where `oal listener` prints nothing; once
        // initialised it prints the listener's state. Words on a line are carried out from left to
        // right, and an unknown one is reported without stopping the rest, as `oal bogus listener`
        // shows. When `on` fails, the reason comes first and the general message second. The
        // c_str() pointers come from temporary strings that live until the whole call has
        // returned, so they stay valid while run_lines uses them.
        std::string text = run_lines({
            {"oal on", " *** OpenAL not initialized, use the command `oal init'\n"
                       " *** operation `on' failed for some reason\n"},
            {"oal alloff", " *** OpenAL not initialized, use the command `oal init'\n"},
            {"oal off", " *** OpenAL not initialized, use the command `oal init'\n"},
            {"oal listener", ""},
            {"oal init listener", "location = (0.00, 0.00, 0.00), at = (0.00, 0.00, -1.00), up = (0.00, 1.00, "
                                  "0.00), fixed to space\n"},
            {"oal on", " *** listener is always on!\n *** operation `on' failed for some reason\n"},
            {"oal off", " *** listener is always on!\n"},
            {"oal wav hum", " *** the listener takes no sound file: select a source with `oal source N' first\n"},
            {"oal source 64", " *** parameter 64 is invalid\n"},
            {"oal source -1", " *** parameter -1 is invalid\n"},
            {"oal source", " *** too few arguments, 1 more required\n"},
            {"oal orientation 1 2", " *** too few arguments, 4 more required\n"},
            {"oal position 1", " *** too few arguments, 2 more required\n"},
            {"oal source 1 on", " *** no sound file set for source 1\n *** operation `on' failed for some reason\n"},
            {"oal source 1 wav nothere", " *** can't open file `nothere.wav'\n"},
            {"oal bogus listener", " *** unknown option `bogus'\nlocation = (0.00, 0.00, 0.00), at = (0.00, 0.00, "
                                   "-1.00), up = (0.00, 1.00, 0.00), fixed to space\n"},
            {"oal orientation 1 0 0 0 0 1 position 1 2 3 screen listener",
             "location = (1.00, 2.00, 3.00), at = (1.00, 0.00, 0.00), up = (0.00, 0.00, 1.00), fixed to screen\n"},
            {"oal space position 0 0 0 orientation 0 0 -1 0 1 0", ""},
            {("oal source 0 wav " + TONE + " attach bead 5 on").c_str(),
             tone_set + "source 0 attached to bead 5 turned on\n"},
            {("oal source 1 wav " + TONE + " position 4 0 0 on").c_str(),
             "sound file for source 1 set to `" + TONE + ".wav'\nsource 1 at position (4.000, 0.000, 0.000) turned on\n"},
            {"oal gain 0", " *** too few arguments, 1 more required\n"},
            {"oal pitch 0 c 1200", ""},
            {"oal gain 0 c 3", " *** cents option only makes sense for adjusting pitch\n"},
            {"oal gain dup 0", " *** ridiculous value of `0' supplied\n"},
            {"oal maxsources", "maximum number of sources is 64\n"},
            {"oal maxsources 300", " *** absurd value of `300' ignored\n"},
            {"oal maxsources 9", " *** absurd value of `9' ignored\n"},
            {"oal maxsources 64", "maximum number of sources is 64\n"},
            {"oal doppler -1 1", " *** absurd values for doppler effect\n"},
            {"oal doppler 1 0", " *** absurd values for doppler effect\n"},
            {"oal doppler 1", " *** too few arguments, 1 more required\n"},
            {"oal doppler 1 343 reverse", "reverse is off\n"},
            {"oal reverse 1 listener", "reverse is on\n"},
            {"oal reverse 0", "reverse is off\n"},
            {"oal vmlimit", "limiting magnitudes of velocities to -1.080000\n"},
            {"oal vmlimit 2", "limiting magnitudes of velocities to 2.000000\n"},
            {"oal velmul", " *** too few arguments, 1 more required\nvelocity multiplier set to 1.000000\n"},
            {"oal veldiv 0", " *** hideous value of 0.000000 for velocity divider!\n"},
            {"oal veldiv 4", "velocity multiplier set to 0.250000\n"},
            {"oal vinfo", "source #0: velocity magnitude = 0.000000\nsource #1: velocity magnitude = 0.000000\n"},
            {"oal error", "checkin' fer errors....\nseems ok\n"},
            {"oal persistent on", "persistent is on\n *** warning: OpenAL will remain on!\n"},
            {"oal close", " *** persistent is on, use `oal persistent off' to turn off\n"},
            {"oal persistent off", "persistent is off\n"},
        });
        int on, kind, index;
        float gain, pitch;
        // Each call refills all five variables, so a check looks only at the value its last
        // command was meant to change.
        oal_source_state(0, &on, &kind, &index, &gain, &pitch);
        // 1200 cents are an octave, so the earlier `pitch 0 c 1200` gives 2 to the power
        // 1200/1200, which is 2.
        if (pitch != 2.0f)
            text += "cents 1200: pitch " + std::to_string(pitch) + "\n";
        // `rc` is relative to the present pitch: 2 times 2 to the power -1 is 1 again. Taken as an
        // absolute value, -1200 cents would give 0.5.
        run_command("oal pitch 0 rc -1200");
        oal_source_state(0, &on, &kind, &index, &gain, &pitch);
        if (std::fabs(pitch - 1.0f) > 1e-6)
            text += "relative cents -1200: pitch " + std::to_string(pitch) + "\n";
        // Relative gain on a target of 1, then all sources clamped to 1;
        // dup 1 copies source 0's pitch onto every other playing source.
        run_command("oal gain 1 r 0.5");
        oal_source_state(1, &on, &kind, &index, &gain, &pitch);
        if (gain != 0.5f)
            text += "relative gain: " + std::to_string(gain) + "\n";
        run_command("oal gain all 2");
        oal_source_state(1, &on, &kind, &index, &gain, &pitch);
        if (gain != 1.0f)
            text += "gain all 2: " + std::to_string(gain) + "\n";
        run_command("oal pitch 0 3");
        run_command("oal pitch dup 1");
        oal_source_state(1, &on, &kind, &index, &gain, &pitch);
        if (pitch != 3.0f)
            text += "pitch dup 1: " + std::to_string(pitch) + "\n";
        // A file the reader refuses fails the turn-on with the reader's
        // complaint (and the word's), and leaves the source off.
        const std::string bad = "/tmp/qv-oal-" + std::to_string(getpid()) + ".wav";
        // The child's process number in the name keeps test runs at the same time apart. The
        // content does not begin with RIFF, so the file opens but the reader refuses it.
        std::ofstream(bad) << "hello";
        // `oal error` afterwards checks that the refused file left no OpenAL error pending.
        text += run_lines({
            {("oal source 9 wav " + bad + " on").c_str(),
             "sound file for source 9 set to `" + bad + "'\n *** `" + bad + "' is not a RIFF file\n"
             " *** operation `on' failed for some reason\n"},
            {"oal error", "checkin' fer errors....\nseems ok\n"},
        });
        unlink(bad.c_str());
        oal_source_state(9, &on, &kind, &index, &gain, &pitch);
        if (on)
            text += "source 9 on after a refused file\n";
        // Turning a source off twice prints nothing. After `oal close` the words behave as before
        // `oal init`, and a maximum of 20 makes 19 the last valid source number, so 20 is refused.
        text += run_lines({
            {"oal source 1 off off", ""},
            {"oal alloff", ""},
            {"oal close", ""},
            {"oal on", " *** OpenAL not initialized, use the command `oal init'\n"
                       " *** operation `on' failed for some reason\n"},
            {"oal maxsources 20", "maximum number of sources is 20\n"},
            {"oal source 19 source 20", " *** parameter 20 is invalid\n"},
        });
        if (oal_initialised() || oal_attached)
            text += "still initialised after close\n";
        return text;
    });
    EXPECT_EQ(wrong, "");
}

// Positions and velocities are read back from OpenAL itself, so the test covers what oal_update
// sends and not just what the program remembers.
TEST(OpenAl, AttachedSourcesFollowTheirBeads)
{
    const std::string wrong = in_child("null", [] {
        fixture_empty_link();
        fixture_ring(10, 2.0);
        // The second ring makes 15 beads in all: component 0 has beads 0 to 9 and component 1 has
        // beads 10 to 14.
        fixture_ring(5, 1.0, {0, 0, 5});
        std::string text;
        // This local pointer hides the library's function of the same name. decltype uses only its
        // type, so the test does not need to be linked with OpenAL. The lambda below holds the
        // pointer by reference and must not be called before it is set.
        decltype(&::alGetSource3f) alGetSource3f = nullptr;  // once `oal init` loaded the library
        auto expect_at = [&](int source, const Vector &p, const char *what) {
            float x, y, z;
            alGetSource3f(oal_source_name(source), AL_POSITION, &x, &y, &z);
            if (std::fabs(x - p.x) > 1e-5 || std::fabs(y - p.y) > 1e-5 || std::fabs(z - p.z) > 1e-5)
                text += std::string(what) + ": at " + std::to_string(x) + " " + std::to_string(y) + " " +
                        std::to_string(z) + "\n";
        };
        // `bcomp` attaches to the first bead of a component and `ecomp` to the last: component -1
        // is component 1 and gives bead 10, and `ecomp 1` gives bead 14. Only the attachment lines
        // are searched for, since the output also names the sound files.
        const std::string on = run_command(("oal init fadein 0 source 0 wav " + TONE + " attach bead -1 on source 1 wav " +
                                            TONE + " attach bcomp -1 on source 2 wav " + TONE +
                                            " attach ecomp 1 on source 3 wav " + TONE + " attach bead 27 on")
                                               .c_str());
        // Negative numbers are reduced into the counts: bead 14 of 15, the
        // second component; bead 27 is 27 mod 15.
        for (const char *line : {"source 0 attached to bead 14 turned on", "source 1 attached to bead 10 turned on",
                                 "source 2 attached to bead 14 turned on", "source 3 attached to bead 12 turned on"})
            if (on.find(line) == std::string::npos)
                text += std::string("missing: ") + line + "\n" + on;
        alGetSource3f = loaded_openal<decltype(&::alGetSource3f)>("alGetSource3f");
        oal_update();
        expect_at(0, bead_positions[14], "bead -1");
        expect_at(1, bead_positions[10], "first bead of component -1");
        expect_at(2, bead_positions[14], "last bead of component 1");
        // The bead moves: the source follows at the next update, with the
        // bead's velocity times the multiplier, cut to the limit.
        bead_positions[14] = {7, -1, 2};
        // The velocity has length 5. Times the multiplier 2 it becomes (6, 0, 8), of length 10.
        bead_velocities[14] = {3, 0, 4};
        run_command("oal velmul 2");
        oal_update();
        expect_at(0, bead_positions[14], "moved bead");
        float vx, vy, vz;
        alGetSource3f(oal_source_name(0), AL_VELOCITY, &vx, &vy, &vz);
        if (vx != 6.0f || vy != 0.0f || vz != 8.0f)
            text += "velocity " + std::to_string(vx) + " " + std::to_string(vz) + "\n";
        // Length 10 is cut to 5 by scaling the whole vector, which gives (3, 0, 4) and keeps its
        // direction. Cutting each component by itself would give (5, 0, 5).
        run_command("oal vmlimit 5");
        oal_update();
        alGetSource3f(oal_source_name(0), AL_VELOCITY, &vx, &vy, &vz);
        if (std::fabs(vx - 3.0f) > 1e-5 || std::fabs(vz - 4.0f) > 1e-5)
            text += "limited velocity " + std::to_string(vx) + " " + std::to_string(vz) + "\n";
        // The magnitude shown is the one after multiplier and limit: 5, not 10.
        const std::string vinfo = run_command("oal vinfo");
        if (vinfo.find("source #0: velocity magnitude = 5.000000\n") == std::string::npos)
            text += "vinfo: " + vinfo;
        // Reversing negates all three coordinates, so (7, -1, 2) is sent as (-7, 1, -2).
        run_command("oal reverse 1");
        oal_update();
        expect_at(0, {-7, 1, -2}, "reversed");
        // With one bead every bead number is bead 0.
        run_command("oal reverse 0");
        // The playing sources hang on beads 10, 12 and 14, which the one-bead chain does not have,
        // so they are turned off before the model is replaced.
        run_command("oal alloff");
        fixture_empty_link();
        fixture_open_chain(1);
        bead_positions[0] = {1, 2, 3};
        const std::string one = run_command(("oal source 5 wav " + TONE + " attach bead 7 on").c_str());
        if (one != "sound file for source 5 set to `" + TONE + ".wav'\nsource 5 attached to bead 0 turned on\n")
            text += "one bead: " + one;
        oal_update();
        expect_at(5, {1, 2, 3}, "the one bead");
        run_command("oal close");
        return text;
    });
    EXPECT_EQ(wrong, "");
}

// The gain depends on real time here, so the checks during the ramp allow a range and only those
// outside it ask for exact values.
TEST(OpenAl, FadeInRaisesTheGainOfAttachedSourcesOnly)
{
    const std::string wrong = in_child("null", [] {
        fixture_empty_link();
        fixture_ring(10, 2.0);
        std::string text;
        run_command(("oal init fadein 0.6 source 1 wav " + TONE + " attach bead 0 on source 2 wav " + TONE +
                     " position 1 0 0 on")
                        .c_str());
        int on, kind, index;
        float gain1, gain2, pitch;
        oal_source_state(1, &on, &kind, &index, &gain1, &pitch);
        oal_source_state(2, &on, &kind, &index, &gain2, &pitch);
        // The bound is a little above 0 because some time passes between turning on and reading:
        // on a straight ramp of 0.6 seconds, 0.05 is reached after 30 milliseconds.
        if (gain1 > 0.05f || gain2 > 0.05f)
            text += "gains at turn-on " + std::to_string(gain1) + " " + std::to_string(gain2) + "\n";
        // Half of the fade-in time, so a gain near 0.5 is expected. The wide range, 0.35 to 0.8,
        // leaves room for a sleep that lasts longer than asked.
        usleep(300000);
        oal_update();
        oal_source_state(1, &on, &kind, &index, &gain1, &pitch);
        oal_source_state(2, &on, &kind, &index, &gain2, &pitch);
        float sent = -1;
        // The value held by OpenAL must equal the program's own exactly. `sent` starts at -1,
        // which is no possible gain, so a read that failed would show as a mismatch.
        loaded_openal<decltype(&alGetSourcef)>("alGetSourcef")(oal_source_name(1), AL_GAIN, &sent);
        if (gain1 < 0.35f || gain1 > 0.8f || sent != gain1)
            text += "attached gain halfway " + std::to_string(gain1) + " sent " + std::to_string(sent) + "\n";
        if (gain2 > 0.05f)
            text += "the source without attach changed its gain to " + std::to_string(gain2) + "\n";
        // About 0.7 seconds have now passed, more than the 0.6 of the ramp. The gain must stop at
        // exactly 1, where the bare quotient 0.7 / 0.6 would be about 1.17.
        usleep(400000);
        oal_update();
        oal_source_state(1, &on, &kind, &index, &gain1, &pitch);
        if (gain1 != 1.0f)
            text += "attached gain after the fade " + std::to_string(gain1) + "\n";
        // A gain word on the unattached source applies its fade at once.
        run_command("oal gain 2 0.5");
        oal_source_state(2, &on, &kind, &index, &gain2, &pitch);
        if (gain2 != 0.5f)
            text += "gain word after the fade " + std::to_string(gain2) + "\n";
        // A start delay keeps the gain at 0 until the ramp begins.
        run_command(("oal fadein 0.2 start 10 source 3 wav " + TONE + " attach bead 3 on").c_str());
        oal_update();
        float gain3;
        oal_source_state(3, &on, &kind, &index, &gain3, &pitch);
        if (gain3 != 0.0f)
            text += "gain during the start delay " + std::to_string(gain3) + "\n";
        // A fade-in that is not positive is no ramp, also after a start
        // delay: silent during the delay, never above the target.
        run_command(("oal fadein -108 start 200 source 4 wav " + TONE + " attach bead 4 on").c_str());
        // Dividing by this fade-in without a check would give about (0 - 200) / -108, or 1.85, at
        // turn-on. The gain is read both at turn-on and after an update, and must be 0 each time.
        float gain4;
        oal_source_state(4, &on, &kind, &index, &gain4, &pitch);
        oal_update();
        float gain4_updated;
        oal_source_state(4, &on, &kind, &index, &gain4_updated, &pitch);
        if (gain4 != 0.0f || gain4_updated != 0.0f)
            text += "negative fade-in after a delay: " + std::to_string(gain4) + " " +
                    std::to_string(gain4_updated) + "\n";
        // Without a delay, a fade-in that is not positive gives the full gain at turn-on, before
        // any oal_update.
        run_command(("oal fadein -1 start 0 source 5 wav " + TONE + " attach bead 5 on").c_str());
        float gain5;
        oal_source_state(5, &on, &kind, &index, &gain5, &pitch);
        if (gain5 != 1.0f)
            text += "no fade-in: " + std::to_string(gain5) + "\n";
        run_command("oal close");
        return text;
    });
    EXPECT_EQ(wrong, "");
}

// The driver name matches no driver, so the library loads but finds no device. The failed `oal
// init` must leave the state as it was before: turning on is refused with the same message, and
// `oal listener` and `oal close` print nothing.
TEST(OpenAl, NoDeviceLeavesItUninitialised)
{
    const std::string wrong = in_child("nosuchdriver", [] {
        std::string text = run_lines({
            {"oal init", " *** OpenAL found no audio device: sound stays off\n"},
            {"oal source 0 on", " *** OpenAL not initialized, use the command `oal init'\n"
                                " *** operation `on' failed for some reason\n"},
            {"oal listener", ""},
            {"oal close", ""},
        });
        if (oal_initialised() || oal_attached)
            text += "initialised without a device\n";
        return text;
    });
    EXPECT_EQ(wrong, "");
}

// Without the library the `oal` command says why and does nothing; the
// library is not mapped before the first `oal` command.
TEST(OpenAl, MissingLibraryIsNamedAndNothingHappens)
{
    // The driver given is a working one, so the library's name is the only cause of failure.
    const std::string wrong = in_child("null", [] {
        std::string text;
        // This must come before any `oal` command here. The child also inherits what the parent
        // has mapped, so it holds only as long as no test runs `oal` in the parent process.
        if (dlopen(OPENAL_LIBRARY, RTLD_NOW | RTLD_NOLOAD))
            text += "OpenAL mapped before any `oal` command\n";
        openal_library = "libquorvane-no-such-openal.so.1";
        const std::string said = run_command("oal init source 0 wav tone on");
        // The complaint must open the output, hence the comparison with 0. The middle of the
        // message is the loader's own text, so only its start and the closing words are checked.
        if (said.find(" *** no OpenAL library (libquorvane-no-such-openal.so.1: cannot open shared object file") != 0 ||
            said.find("sound stays off\n") == std::string::npos || said.find("turned on") != std::string::npos)
            text += "without the library: " + said;
        if (oal_initialised() || oal_attached)
            text += "initialised without the library\n";
        // The next command tries again.
        openal_library = OPENAL_LIBRARY;
        text += run_lines({{"oal init", ""}, {"oal close", ""}});
        // The library is still found after `oal close`, so closing does not unload it.
        if (!dlopen(OPENAL_LIBRARY, RTLD_NOW | RTLD_NOLOAD))
            text += "the `oal` command did not load OpenAL\n";
        return text;
    });
    EXPECT_EQ(wrong, "");
}
