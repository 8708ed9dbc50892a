// Knot sound files (`sound'): the knot traversed once per cycle of a tone
// at the base frequency, the travelling point's two coordinates (on the
// screen with graphics, in the model without) the left and right samples.
// Sun/NeXT audio with 16-bit or float stereo samples, or 16-bit mono WAVE.
// A command line can run between cycles; it keeps the origin of the line
// that set it.
#include "extras/extras.h"

#include <cerrno>
#include <cmath>
#include <strings.h>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/clocks.h"
#include "common/common.h"
#include "common/line_runner.h"
#include "common/output_files.h"
#include "common/settings_vars.h"
#include "extras/upcalls.h"
#include "model/link.h"

// Set by sound_command and read by sound_write_file, so a setting lasts from one command to the
// next.
SoundSettings sound_settings;

namespace {

constexpr int SAMPLE_RATE = 44100;

bool ends_with_ci(const std::string &name, const char *tail)
{
    const size_t n = strlen(tail);
    // The size test comes first, so that a name shorter than the tail doesn't give a pointer
    // before the string's start.
    return name.size() >= n && strcasecmp(name.c_str() + name.size() - n, tail) == 0;
}

// Shifting out single bytes makes the file the same on machines of either byte order: 44100 is
// written as 00 00 AC 44.
void put_be32(FILE *f, uint32_t v)
{
    const unsigned char b[4] = {(unsigned char)(v >> 24), (unsigned char)(v >> 16), (unsigned char)(v >> 8),
                                (unsigned char)v};
    fwrite(b, 1, 4, f);
}

// The same number 44100 comes out as 44 AC 00 00, the order that WAVE needs.
void put_le32(FILE *f, uint32_t v)
{
    const unsigned char b[4] = {(unsigned char)v, (unsigned char)(v >> 8), (unsigned char)(v >> 16),
                                (unsigned char)(v >> 24)};
    fwrite(b, 1, 4, f);
}

void put_le16(FILE *f, uint16_t v)
{
    const unsigned char b[2] = {(unsigned char)v, (unsigned char)(v >> 8)};
    fwrite(b, 1, 2, f);
}

void put_be16(FILE *f, uint16_t v)
{
    const unsigned char b[2] = {(unsigned char)(v >> 8), (unsigned char)v};
    fwrite(b, 1, 2, f);
}

// The point at parameter u along the ring of beads.
Vector point_at(double u)
{
    // The whole part of u picks a bead and the fraction blends towards its successor: 2.25 is
    // three quarters of bead 2 and one quarter of the next. The link must have at least one bead,
    // or the clamping below ends at index -1.
    int i = (int)u;
    if (i < 0)
        i = 0;
    if (i >= bead_count)
        i = bead_count - 1;
    const double f = u - i;
    const Vector &a = bead_positions[i], &b = bead_positions[bead_next[i]];
    return {(1 - f) * a.x + f * b.x, (1 - f) * a.y + f * b.y, (1 - f) * a.z + f * b.z};
}

}  // namespace

int16_t sound_sample_16(double v)
{
    // Screen samples are not clipped to the window: clamp rather than let
    // the integer wrap round.
    const long s = std::lround(v * 32766.0);
    return (int16_t)(s < -32768 ? -32768 : s > 32767 ? 32767 : s);
}

void sound_sample_model(double *l, double *r, double u)
{
    // A model coordinate of 10 becomes full scale 1.0.
    const Vector p = point_at(u);
    *l = 0.1 * p.x;
    *r = 0.1 * p.y;
}

void sound_sample_screen(double *l, double *r, double u)
{
    const Vector p = point_at(u);
    const double in[3] = {p.x, p.y, p.z};
    double out[3] = {0, 0, 0};
    // Without this hook the output stays zero, so the samples don't follow the knot.
    if (extras_upcalls.project_point)
        extras_upcalls.project_point(out, in);
    int viewport[4] = {0, 0, 1, 1};
    if (extras_upcalls.projection_viewport)
        extras_upcalls.projection_viewport(viewport);
    // Maps the window's centre to 0 and its edges to -1 and 1: at width 800, x = 600 gives 0.5. An
    // empty viewport counts as size 1 to avoid dividing by zero.
    const double w = viewport[2] > 0 ? viewport[2] : 1, h = viewport[3] > 0 ? viewport[3] : 1;
    *l = (out[0] - w / 2) / (w / 2);
    *r = (out[1] - h / 2) / (h / 2);
}

// Makes its size and length checks before opening the file, so a refused request leaves no output.
// Returns 1 only once the file has been closed successfully.
int sound_write_file(const char *name, double seconds)
{
    SoundSettings &s = sound_settings;
    if (component_count != 1) {
        complain("!can only sound proper knots");
        return 0;
    }
    // A cycle must be a whole number of samples, which shifts the pitch slightly: 440 Hz needs
    // 100.2, so n is 100 and the tone is 441 Hz, about 3.9 cents sharp.
    const int n = round_to_int(SAMPLE_RATE / s.base_frequency);
    const double effective = (double)SAMPLE_RATE / n;
    char text[300];
    snprintf(text, sizeof text, "%.2fHz base, %d samples per cycle, %.2fHz effective freq (%.1f cents error)\n",
             s.base_frequency, n, effective, 1200.0 * std::log2(effective / s.base_frequency));
    print_message(text);
    const double frame_bytes = s.wide_frames ? 8 : 4;
    const double total = SAMPLE_RATE * seconds;
    // Checked before the rounding to int and the 32-bit casts further down, so that those values
    // stay in range.
    if (frame_bytes * total > 2e9) {
        complain("!File size would exceed 2 Gbyte, aborting...");
        return 0;
    }
    // Only whole cycles are written, so the length is rounded: one second at 100 samples per cycle
    // makes 441 cycles, and 0.001 seconds makes none.
    const int cycles = round_to_int(total / n);
    const double data = frame_bytes * n * cycles;
    snprintf(text, sizeof text, "%d cycles, %.3f seconds, %.2f megabytes (%.2f).\n", cycles,
             (double)n * cycles / SAMPLE_RATE, (24 + data) / 1e6, frame_bytes * total / 1e6);
    print_message(text);
    if (data > s.max_megabytes * 1e6) {
        complain_f("!File size would exceed %.1f megabytes, aborting...", s.max_megabytes);
        print_message("You can increase maximum file size with command `sound maxmegs <N>' where <N> is the maximum "
                      "file size in megabytes.\n");
        return 0;
    }
    if (cycles < 1 || seconds <= 0) {
        complain("!too short for one cycle of the tone, no file written");
        return 0;
    }
    std::string path = name;
    const char *tail = s.format == 8 ? ".wav" : ".au";
    // The comparison ignores case, so "TUNE.WAV" keeps its name and "tune" becomes "tune.wav".
    if (!ends_with_ci(path, tail))
        path += tail;
    OutputFile out;
    FILE *f = output_open(out, path.c_str(), false, OUTPUT_FOLLOW_LINKS);
    if (!f) {
        if (errno != ELOOP)
            complain_s("!can't write file `%s'", path.c_str());
        return 0;
    }
    const uint32_t d = (uint32_t)data;
    if (s.format == 8) {
        // A mono frame takes two bytes, so this is computed apart from d: 441 cycles of 100
        // samples are 88200 bytes.
        const uint32_t bytes = 2u * (uint32_t)n * (uint32_t)cycles;
        fwrite("RIFF", 1, 4, f);
        // The RIFF size leaves out the first 8 bytes of the file, which makes it the 36 remaining
        // header bytes plus the samples.
        put_le32(f, bytes + 36);
        fwrite("WAVEfmt ", 1, 8, f);
        put_le32(f, 16);
        // The two ones are the PCM format tag and the channel count.
        put_le16(f, 1);
        put_le16(f, 1);
        put_le32(f, SAMPLE_RATE);
        put_le32(f, 2 * SAMPLE_RATE);
        put_le16(f, 2);
        put_le16(f, 16);
        fwrite("data", 1, 4, f);
        put_le32(f, bytes);
    } else {
        fwrite(".snd", 1, 4, f);
        // The Sun header is six big-endian 4-byte words, so the samples start at byte 24.
        put_be32(f, 24);
        put_be32(f, d);
        // The setting goes into the file as the Sun encoding code, so 3 for 16-bit and 6 for float
        // can't be renumbered freely.
        put_be32(f, (uint32_t)s.format);
        put_be32(f, SAMPLE_RATE);
        put_be32(f, 2);
    }
    void (*sampler)(double *, double *, double) = graphics_enabled ? sound_sample_screen : sound_sample_model;
    for (int c = 0; c < cycles; ++c) {
        for (int j = 0; j < n; ++j) {
            // bead_count is read afresh for each sample because the command between cycles may
            // change it. With 50 beads and 100 samples u moves by 0.5 and ends at 49.5, on the
            // segment leaving the last bead.
            const double u = j * ((double)bead_count / n);
            double l = 0, r = 0;
            sampler(&l, &r, u);
            if (s.format == 3) {
                put_be16(f, (uint16_t)sound_sample_16(l));
                put_be16(f, (uint16_t)sound_sample_16(r));
            } else if (s.format == 8)
                put_le16(f, (uint16_t)sound_sample_16(r));
            else {
                float lf = (float)l, rf = (float)r;
                uint32_t lb, rb;
                // Copies the float's bits into an integer so that they can be written in
                // big-endian order. Floats are not clamped as the 16-bit samples are.
                memcpy(&lb, &lf, 4);
                memcpy(&rb, &rf, 4);
                put_be32(f, lb);
                put_be32(f, rb);
            }
        }
        // With period 3 the command runs after cycles 2, 5 and 8, counted from 0. The period must
        // be at least 1.
        if (!s.command.empty() && c % s.command_period == s.command_period - 1) {
            // A copy, because the line may itself run "sound" and change s.command while it is
            // being executed.
            const std::string line = s.command;
            execute_stored_line(line.c_str(), (LineOrigin)s.command_origin);
            // The command may have deleted or split the knot, and point_at can't work without
            // beads.
            if (component_count != 1 || bead_count < 1) {
                output_abandon(out);
                complain("!the command between cycles left no single knot: the sound file was not written");
                return 0;
            }
        }
    }
    // Success is reported only after this check, since a write error may show up as late as the
    // close.
    if (!output_close_checked(out, path.c_str()))
        return 0;
    print_message_s("Sound data written to file `%s' as ", path.c_str());
    print_message(s.format == 3 ? "16-bit shorts.\n" : s.format == 8 ? "16-bit shorts (mono).\n" : "32-bit floats.\n");
    return 1;
}

int sound_command(CommandArgs &args)
{
    SoundSettings &s = sound_settings;
    const int n = args.nargs;
    if (n == 0) {
        if (s.command.empty())
            print_message("sound command none\n");
        else {
            char text[600];
            snprintf(text, sizeof text, "sound command \"%s\" %d\n", s.command.c_str(), s.command_period);
            print_message(text);
        }
        return 1;
    }
    // Any other number of words is ignored without a message.
    if (n < 2 || n > 3)
        return 1;
    const char *w = args.words[1];
    if (strcmp(w, "base") == 0) {
        const double f = args.reals[1];
        // Within these limits a cycle has from 6 to 2205 samples.
        if (f >= 20 && f <= 8000) {
            s.base_frequency = f;
            print_message_f("Base frequency set to %.2fHz.\n", f);
        } else {
            char text[200];
            snprintf(text, sizeof text, "!Frequency of %.2fHz is outside of acceptable range (from %.0f to %.0f Hz).",
                     f, 20.0, 8000.0);
            complain(text);
        }
    } else if (strncmp(w, "comm", 4) == 0) {
        // Four letters are enough for these keywords, so a sound file whose name begins with
        // "comm", "form" or "maxm" can't be written under that name.
        if (match_prefix(args.words[2], "none"))
            s.command.clear();
        else {
            s.command = args.words[2];
            s.command_origin = current_line_origin;
        }
        // Raises zero and negative periods to 1, since the writer takes a remainder by this
        // number.
        if (n == 3)
            s.command_period = args.ints[2] > 0 ? args.ints[2] : 1;
    } else if (strncmp(w, "form", 4) == 0) {
        const char *f = args.words[2];
        if (match_prefix(f, "float")) {
            // format and wide_frames have to change together: one selects the sample writer, the
            // other the frame size used in the limits.
            s.format = 6;
            s.wide_frames = true;
        } else if (match_prefix(f, "short")) {
            s.format = 3;
            s.wide_frames = false;
        } else if (match_prefix(f, "wav1")) {
            s.format = 8;
            s.wide_frames = false;
        } else
            complain_s("!Unknown format `%s', choose from (float | short | wav).\n", f);
    } else if (strncmp(w, "maxm", 4) == 0) {
        double megabytes;
        // If the number can't be read, the old limit stays.
        if (arg_real(args, 1, &megabytes))
            s.max_megabytes = megabytes;
    } else {
        // A first word that is no setting is taken as a file name, and the refusal has to come
        // before the file is opened.
        if (confinement_refuses(REACH_WRITES_FILES, "sound FILE"))
            return 1;
        sound_write_file(w, args.reals[1]);
    }
    return 1;
}
