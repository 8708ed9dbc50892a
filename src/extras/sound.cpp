// Positional sound sources through OpenAL: a table of sources, each looping
// one mono 16-bit WAVE file, at a fixed point or on a bead of the link.
// While the relaxation runs, attached sources follow their beads (position
// and velocity) and fade in; the listener sits at the origin, fixed in space
// or turning with the screen.  The `oal' command reads its words one after
// the other like a small script.  Nothing happens without graphics.
//
// libopenal is loaded by the first `oal` command, so a run that plays no
// sound never maps it (nor the sound servers' libraries it brings), and a
// machine without it still runs; its routines are called through a table.
#include "extras/extras.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <dlfcn.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/clocks.h"
#include "common/common.h"
#include "common/line_runner.h"
#include "common/random.h"
#include "common/settings_vars.h"
#include "common/switches.h"
#include "model/drawing_state.h"
#include "model/files.h"
#include "model/link.h"

// Plays looping sounds from a table of sources driven by one command. oal_command walks its words,
// picking a source, giving it a file and a place or bead, then starting it through
// oal_switch_source, which reads the WAVE file and hands its samples to OpenAL. The state `oal`
// and the table `oal_sources` carry the selection and settings from one word, and one command, to
// the next. Between commands oal_update moves attached sources and advances their fades. The order
// is fixed: load_openal, then oal_init, then sources; oal_close takes them down in reverse.
const char *openal_library = OPENAL_LIBRARY;

namespace {

// The library's routines that the sources use, looked up by name.
#define OPENAL_ROUTINES(X)                                                                                \
    X(alcOpenDevice) X(alcCloseDevice) X(alcCreateContext) X(alcDestroyContext) X(alcMakeContextCurrent) \
    X(alGetError) X(alGenBuffers) X(alDeleteBuffers) X(alBufferData) X(alGenSources) X(alDeleteSources)   \
    X(alSourcei) X(alSourcef) X(alSourcefv) X(alSourcePlay) X(alSourceStop) X(alListener3f)              \
    X(alListenerfv) X(alGetListener3f) X(alGetListenerfv) X(alDopplerFactor) X(alDopplerVelocity)

// One function pointer per routine in OPENAL_ROUTINES, so adding a name to that list both declares
// the slot and makes load_openal look it up. decltype takes the type from the OpenAL headers
// without using the function itself, which keeps the program from needing the library at link
// time.
struct OpenAlLibrary {
#define OPENAL_SLOT(name) decltype(&::name) name = nullptr;
    OPENAL_ROUTINES(OPENAL_SLOT)
#undef OPENAL_SLOT
};

// The pointers stay null until load_openal succeeds, so a call through this table is valid only
// after that. oal_command makes sure of it before it reads a word.
OpenAlLibrary openal;
bool openal_loaded = false;

// Loads libopenal once; false after the complaint saying why (the next
// `oal` command tries again).  The library stays loaded for the rest of
// the run: its mixing thread outlives a single device.
bool load_openal()
{
    // A second dlopen would be harmless but pointless; this flag also makes the call cheap enough
    // for oal_command to make on each command.
    if (openal_loaded)
        return true;
    // RTLD_NOW resolves the library's own symbols at once, so a broken installation fails here and
    // not in the middle of a later call. RTLD_LOCAL keeps its names from serving other libraries
    // loaded afterwards.
    void *library = dlopen(openal_library, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        // dlerror may return null, in which case the library's name stands in for the reason.
        const char *why = dlerror();
        complain_s("!no OpenAL library (%s): sound stays off", why ? why : openal_library);
        return false;
    }
    // The lookups go into a local table first; `openal` is overwritten only when it is complete,
    // so a library lacking one routine leaves the shared table as it was.
    OpenAlLibrary found;
    bool complete = true;
#define OPENAL_FIND(name)                                                      \
    found.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name)); \
    complete = complete && found.name;
    OPENAL_ROUTINES(OPENAL_FIND)
#undef OPENAL_FIND
    if (!complete) {
        complain_s("!`%s' lacks OpenAL routines this program needs: sound stays off", openal_library);
        // Nothing points into the library yet, since `found` is dropped on return, so it can be
        // unloaded here.
        dlclose(library);
        return false;
    }
    openal = found;
    openal_loaded = true;
    return true;
}

// Bit in OalSource::flags and OalState::pending_flags. With it set, oal_update takes position and
// velocity from a bead; without it, the source stays where `position` put it.
constexpr int ATTACHED = 8;
// What OalSource::index counts: beads for KIND_BEAD, components for the other two, which then
// follow the first or last bead of that component. A kind of 0, the default, is treated by
// followed_bead as a bead.
constexpr int KIND_BEAD = 1, KIND_FIRST = 2, KIND_LAST = 3;

// One slot of the table. The settings (file, place, kind, index) outlive turning the source off,
// so it can be turned on again without repeating them. `source` and `buffer` are OpenAL names that
// hold good only while `on` is true. `index` may be any integer, since followed_bead brings it
// into range. The fade times are on the clock of elapsed_seconds.
struct OalSource {
    bool on = false;
    int32_t flags = 0;
    int32_t index = 0;
    int32_t kind = 0;
    double fade_start = 0, fade_end = 0;
    std::string sound_file;
    float position[3] = {0, 0, 0};
    float velocity[3] = {0, 0, 0};
    float pitch = 1;
    float target_gain = 1;
    // The gain last sent to OpenAL. No real gain is negative, so -1 means none has been sent and
    // makes the next send_gain go through.
    float current_gain = -1;
    ALuint source = 0;
    ALuint buffer = 0;
};

// Settings shared by the whole command. `selection` is a slot of oal_sources, or -1 for the
// listener. `pending_flags` gathers what `attach` asks for until `on` passes it to
// oal_switch_source. `turned_on` counts successful starts since all_sources_off last ran.
struct OalState {
    ALCdevice *device = nullptr;
    ALCcontext *context = nullptr;
    bool initialised = false;
    int persistent = 0;
    int reverse = 0;
    int fixed_to = 0;  // 0 space, 1 screen
    int selection = -1;
    int pending_flags = 0;
    int turned_on = 0;
    // A fade-in that is not positive means no fade, and a velocity limit that is not positive
    // means no limit, so both defaults switch their feature off.
    double fadein = -108.0;
    double start_delay = 0;
    double velocity_multiplier = 1.0;
    double velocity_limit = -1.08;
    // Copy of the orientation last given, the `at` vector followed by the `up` vector. It is
    // compared before sending, so an unchanged view costs no OpenAL call.
    float orientation[6] = {0, 0, -1, 0, 1, 0};
};

std::vector<OalSource> oal_sources;
OalState oal;

const char *const NOT_INITIALISED = "!OpenAL not initialized, use the command `oal init'";

// Remainder that is never negative for a positive count, unlike plain %. With count 5, 7 gives 2,
// and -1 gives -1 + 5 = 4. A count of 0 or less gives 0.
int reduce(int v, int count) { return count > 0 ? ((v % count) + count) % count : 0; }

// The bead an attached source follows (0 without beads).
int followed_bead(const OalSource &s)
{
    if (s.kind == KIND_FIRST || s.kind == KIND_LAST) {
        if (component_count < 1)
            return 0;
        const Component &c = component_table[reduce(s.index, component_count)];
        return s.kind == KIND_FIRST ? c.first : c.last;
    }
    // The count is raised to at least 1, so with no beads the result is 0. That is not a valid
    // bead then, which is why oal_update tests bead_count before it uses the result.
    return reduce(s.index, bead_count > 1 ? bead_count : 1);
}

// The gain of the fade at time now, for the target gain: 0 until the fade
// starts, then rising to the target at its end.  The ramp never runs
// backwards (a fade-in that is not positive is none: fade end = fade start).
float faded_gain(const OalSource &s, float target, double now)
{
    // Written as a negation so that a fade of no length, or one already over, gives the full
    // target and never reaches the division below, where the length would be 0.
    if (!(s.fade_end > now))
        return target;
    if (now <= s.fade_start)
        return 0;
    // For a fade from 2 to 6 seconds and a target of 0.8, at time 3 this is 1 * 0.8 / 4 = 0.2.
    return (float)(now - s.fade_start) * target / (float)(s.fade_end - s.fade_start);
}

// The path by which gains reach OpenAL, both from oal_update and from the `gain` command. Equal
// values are dropped, so a source whose fade is over causes no further calls.
void send_gain(OalSource &s, float g)
{
    if (g != s.current_gain) {
        s.current_gain = g;
        openal.alSourcef(s.source, AL_GAIN, g);
    }
}

void stop_and_delete(OalSource &s)
{
    // The source goes before its buffer because OpenAL refuses to delete a buffer that a source
    // still uses. The slot's settings are left alone.
    openal.alSourceStop(s.source);
    openal.alDeleteSources(1, &s.source);
    openal.alDeleteBuffers(1, &s.buffer);
    s.on = false;
}

void all_sources_off()
{
    for (OalSource &s : oal_sources)
        if (s.on)
            stop_and_delete(s);
    oal.turned_on = 0;
}

// Little-endian readers that work byte by byte, so they depend neither on the machine's byte order
// nor on alignment. The casts in le32 keep the top byte from being shifted into a sign bit.
uint32_t le32(const unsigned char *b) { return b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24; }
int le16(const unsigned char *b) { return b[0] | b[1] << 8; }

void too_few(int missing) { complain_d("!too few arguments, %d more required", missing); }

}  // namespace

int oal_attached = 0;

int oal_max_sources = 64;

bool oal_initialised() { return oal.initialised; }

// Checks the headers in order and stops at the first thing wrong, with a complaint. The outputs
// are written only on success, so a caller that gets false must not use them. The accepted form is
// narrow (PCM, one channel, 16 bits) because oal_switch_source always hands the samples over as
// AL_FORMAT_MONO16, and OpenAL places only mono sounds in space.
bool read_wave_file(const char *file, int *format, std::vector<int16_t> *data, int *size, int *rate)
{
    FILE *f = nullptr;
    if (!open_file_quietly(file, "rb", &f) || !f) {
        complain("!impossible situation #7237645");
        return false;
    }
    // The real length of the file, used below to distrust the lengths written inside it.
    fseek(f, 0, SEEK_END);
    const long file_size = ftell(f);
    fseek(f, 0, SEEK_SET);
    unsigned char head[12], fmt[24];
    bool ok = false;
    auto refuse = [&](const char *format_text) { complain_s(format_text, file); };
    if (fread(head, 1, 12, f) != 12 || memcmp(head, "RIFF", 4) != 0)
        refuse("!`%s' is not a RIFF file");
    else if (memcmp(head + 8, "WAVE", 4) != 0)
        refuse("!`%s' is not a WAVE file");
    else if (fread(fmt, 1, 8, f) != 8 || memcmp(fmt, "fmt ", 4) != 0)
        refuse("!`%s' is missing fmt tag");
    else {
        const uint32_t chunk = le32(fmt + 4);
        if (sv::Debug) {
            printf("%s, fsize is %d\n", file, (int)le32(head + 4));
        }
        // The fields read next take 16 bytes, so a shorter chunk cannot hold them. The upper bound
        // keeps the offset computed from this length within reason.
        if (chunk < 16 || chunk > 100000000)
            complain_d("!absurd value of `%d' for chunk length", (int)chunk);
        else if (fread(fmt + 8, 1, 16, f) != 16)
            refuse("!`%s' is missing data tag");
        else {
            // The body of the chunk begins at fmt + 8, after its tag and length: format at 0,
            // channels at 2, frequency at 4, byte rate at 8, alignment at 12, bits at 14.
            const int form = le16(fmt + 8), channels = le16(fmt + 10), align = le16(fmt + 20),
                      bits = le16(fmt + 22);
            const int frequency = (int)le32(fmt + 12), byte_rate = (int)le32(fmt + 16);
            if (sv::Debug) {
                printf("freak = %d, rate = %d, align = %d\n", frequency, byte_rate, align);
                printf("chunk %d, form %d, chann %d, freq %d, rate %d, align %d, nbits %d\n", (int)chunk, form,
                       channels, frequency, byte_rate, align, bits);
            }
            if (form != 1 || channels != 1 || bits != 16) {
                char text[MESSAGE_BUFFER_SIZE];
                snprintf(text, sizeof text,
                         "!can only read format 1, 1-channel, 16-bit PCM, `%s' is format %d, %d-channel %d-bit\n",
                         file, form, channels, bits);
                complain(text);
            } else {
                // The rest of a longer fmt chunk, then every chunk before
                // the data (each padded to an even length), are skipped.
                long at = 12 + 8 + (long)chunk;
                unsigned char tag[8];
                bool found = false;
                while (fseek(f, at, SEEK_SET) == 0 && fread(tag, 1, 8, f) == 8) {
                    if (memcmp(tag, "data", 4) == 0) {
                        found = true;
                        break;
                    }
                    const uint32_t length = le32(tag + 4);
                    // Moves past a chunk's header, body and padding byte. A chunk of 5 bytes takes
                    // 8 + 5 + 1 = 14. Since `at` grows by at least 8 each time, the loop ends, and
                    // the test below stops it once a length points past the end.
                    at += 8 + (long)length + (long)(length & 1);
                    if (at > file_size)
                        break;
                }
                const uint32_t bytes = found ? le32(tag + 4) : 0;
                if (!found)
                    refuse("!`%s' is missing data tag");
                else if ((long long)bytes > (long long)file_size - (at + 8)) {
                    char text[MESSAGE_BUFFER_SIZE];
                    snprintf(text, sizeof text, "!`%s' promises %u bytes of samples but ends after %lld", file, bytes,
                             (long long)file_size - (at + 8));
                    complain(text);
                } else {
                    // The file position is already at the samples, because the loop stopped right
                    // after reading the data tag and its length.
                    std::vector<unsigned char> raw(bytes);
                    if (bytes && fread(raw.data(), 1, bytes, f) != bytes)
                        refuse("!`%s' is missing data tag");
                    else {
                        // Whole samples only: an odd last byte is dropped here and in the size, so
                        // 7 bytes give 3 samples and a size of 6. The cast to int16_t restores the
                        // sign, turning 65535 into -1.
                        data->assign(bytes / 2, 0);
                        for (size_t k = 0; k < data->size(); ++k)
                            (*data)[k] = (int16_t)le16(&raw[2 * k]);
                        *format = form;
                        *size = (int)(bytes & ~1u);
                        *rate = frequency;
                        if (sv::Debug)
                            printf("%d size, fsize - size %d, %f seconds\n\n", (int)bytes,
                                   (int)le32(head + 4) - (int)bytes, frequency ? bytes * 0.5 / frequency : 0.0);
                        ok = true;
                    }
                }
            }
        }
    }
    fclose(f);
    return ok;
}

// Opens the default device and puts the listener and settings at their defaults. On failure
// everything opened so far is closed again and `initialised` stays false, so the command can be
// repeated. Calling it when already initialised changes nothing.
void oal_init()
{
    if (oal.initialised || !load_openal())
        return;
    ALCdevice *device = openal.alcOpenDevice(nullptr);
    if (!device) {
        complain("!OpenAL found no audio device: sound stays off");
        return;
    }
    ALCcontext *context = openal.alcCreateContext(device, nullptr);
    // The context must be current before the al calls below, which act on the current context and
    // take no argument for it.
    if (!context || !openal.alcMakeContextCurrent(context)) {
        if (context)
            openal.alcDestroyContext(context);
        openal.alcCloseDevice(device);
        complain("!OpenAL could not make a context on the audio device: sound stays off");
        return;
    }
    oal.device = device;
    oal.context = context;
    openal.alListener3f(AL_POSITION, 0, 0, 0);
    openal.alListener3f(AL_VELOCITY, 0, 0, 0);
    const float orientation[6] = {0, 0, -1, 0, 1, 0};
    // The copy is set together with the listener so that later comparisons start from what OpenAL
    // really has.
    memcpy(oal.orientation, orientation, sizeof orientation);
    openal.alListenerfv(AL_ORIENTATION, orientation);
    oal.fixed_to = 0;
    // A factor of 0 turns the Doppler shift off until `oal doppler` sets another.
    openal.alDopplerFactor(0);
    openal.alDopplerVelocity(1);
    oal.velocity_multiplier = 1;
    oal.fadein = -108;
    oal.start_delay = 0;
    oal.velocity_limit = -1.08;
    oal.initialised = true;
    oal_attached = 1;
}

void oal_close()
{
    if (!oal.initialised)
        return;
    // Refusing here protects the device and the playing sources alike, since both are given up
    // below.
    if (oal.persistent) {
        complain("!persistent is on, use `oal persistent off' to turn off");
        return;
    }
    // Sources and buffers are deleted while their context is still current. It is then released
    // before it is destroyed, and the device is closed last, because OpenAL will not close one
    // that still has contexts.
    all_sources_off();
    openal.alcMakeContextCurrent(nullptr);
    openal.alcDestroyContext(oal.context);
    openal.alcCloseDevice(oal.device);
    oal.context = nullptr;
    oal.device = nullptr;
    oal.initialised = false;
    oal_attached = 0;
}

// One step of following: turns the listener with the view if it is fixed to the screen, then sends
// gain, position and velocity for the attached sources. Sources at a fixed point are passed over.
// The fade depends on the clock and not on the number of calls, so an irregular rhythm of calls
// does not change its length.
void oal_update()
{
    if (!oal.initialised) {
        complain(NOT_INITIALISED);
        return;
    }
    if (oal.fixed_to == 1) {
        // Takes the viewing direction and the upward direction of the screen out of the rotation.
        // Without rotation (ones at 5 and 10, zeros elsewhere here) this gives at = (0, 0, -1) and
        // up = (0, 1, 0), the same as the default set by oal_init.
        const float o[6] = {(float)-view_rotation[2], (float)-view_rotation[6], (float)-view_rotation[10],
                            (float)view_rotation[1],  (float)view_rotation[5],  (float)view_rotation[9]};
        if (memcmp(o, oal.orientation, sizeof o) != 0) {
            memcpy(oal.orientation, o, sizeof o);
            openal.alListenerfv(AL_ORIENTATION, o);
        }
    }
    const double now = elapsed_seconds();
    for (OalSource &s : oal_sources) {
        if (!(s.flags & ATTACHED))
            continue;
        send_gain(s, faded_gain(s, s.target_gain, now));
        // The gain is sent before this test, so a fade goes on even while there are no beads to
        // follow.
        if (bead_count < 1)
            continue;
        const int b = followed_bead(s);
        const Vector &p = bead_positions[b];
        const double sign = oal.reverse ? -1 : 1;
        s.position[0] = (float)(sign * p.x), s.position[1] = (float)(sign * p.y), s.position[2] = (float)(sign * p.z);
        openal.alSourcefv(s.source, AL_POSITION, s.position);
        const Vector &v = bead_velocities[b];
        double vx = v.x * oal.velocity_multiplier, vy = v.y * oal.velocity_multiplier,
               vz = v.z * oal.velocity_multiplier;
        const double speed = std::sqrt(vx * vx + vy * vy + vz * vz);
        // Shortens the vector to the limit and keeps its direction. With a limit of 2, the
        // velocity (3, 0, 4) has speed 5, so f is 0.4 and the result (1.2, 0, 1.6). The limit
        // applies after the multiplier.
        if (oal.velocity_limit > 0 && speed > oal.velocity_limit) {
            const double f = oal.velocity_limit / speed;
            vx *= f, vy *= f, vz *= f;
        }
        s.velocity[0] = (float)vx, s.velocity[1] = (float)vy, s.velocity[2] = (float)vz;
        openal.alSourcefv(s.source, AL_VELOCITY, s.velocity);
    }
}

// Turns source i on or off; false means nothing was switched. Turning on builds a fresh buffer and
// source from the stored file name, so a changed file is heard from the next `on`. The settings
// made by `pitch` and `gain` start again at 1. Each failure on the way releases the OpenAL names
// made before it.
bool oal_switch_source(int on, int flags, int i)
{
    if (!on) {
        if (i < 0 || i >= (int)oal_sources.size() || !oal_sources[(size_t)i].on)
            return false;
        stop_and_delete(oal_sources[(size_t)i]);
        return true;
    }
    if (!oal.initialised) {
        complain(NOT_INITIALISED);
        return false;
    }
    if (i == -1) {
        complain("!listener is always on!");
        return false;
    }
    if (i < 0 || i >= (int)oal_sources.size())
        return false;
    OalSource &s = oal_sources[(size_t)i];
    // A source that is already playing is taken down first; otherwise its old names would be
    // overwritten below and could no longer be deleted.
    if (s.on)
        oal_switch_source(0, flags, i);
    if (s.sound_file.empty()) {
        complain_d("!no sound file set for source %d", i);
        return false;
    }
    // OpenAL keeps an error until it is read. Reading it here throws away a leftover from some
    // earlier call, which would otherwise be taken for a failure of alGenBuffers.
    openal.alGetError();
    openal.alGenBuffers(1, &s.buffer);
    if (openal.alGetError() != AL_NO_ERROR)
        return false;
    int format = 0, size = 0, rate = 0;
    std::vector<int16_t> samples;
    if (!read_wave_file(s.sound_file.c_str(), &format, &samples, &size, &rate)) {
        // The reader said what is wrong with the file.
        openal.alDeleteBuffers(1, &s.buffer);
        return false;
    }
    // alBufferData copies the samples, so the vector is not needed after it.
    openal.alBufferData(s.buffer, AL_FORMAT_MONO16, samples.data(), size, rate);
    samples.clear();
    openal.alGenSources(1, &s.source);
    if (openal.alGetError() != AL_NO_ERROR) {
        openal.alDeleteBuffers(1, &s.buffer);
        complain("!alGenSources() failed");
        return false;
    }
    const double now = elapsed_seconds();
    openal.alSourcei(s.source, AL_BUFFER, (ALint)s.buffer);
    openal.alSourcef(s.source, AL_PITCH, 1);
    s.pitch = 1;
    s.target_gain = 1;
    // Makes the send_gain below reach OpenAL even if the last life of this slot ended with the
    // same gain.
    s.current_gain = -1;
    // At time 10 with a delay of 2 and a fade-in of 3, the fade runs from 12 to 15. Without a
    // fade-in both ends are 12, so the source is silent until then and jumps to its target.
    s.fade_start = now + oal.start_delay;
    s.fade_end = s.fade_start + (oal.fadein > 0 ? oal.fadein : 0);
    // Sent before alSourcePlay, so a source that is to fade in does not sound at full volume
    // first.
    send_gain(s, faded_gain(s, 1, now));
    openal.alSourcefv(s.source, AL_POSITION, s.position);
    openal.alSourcefv(s.source, AL_VELOCITY, s.velocity);
    openal.alSourcei(s.source, AL_LOOPING, AL_TRUE);
    if (openal.alGetError() != AL_NO_ERROR) {
        stop_and_delete(s);
        complain("!failed to set source properties");
        return false;
    }
    openal.alSourcePlay(s.source);
    if (openal.alGetError() != AL_NO_ERROR) {
        stop_and_delete(s);
        complain("!sumthin' bad happned!");
        return false;
    }
    // Set only once the source plays, so the flags describe the start that succeeded.
    s.flags = flags;
    s.on = true;
    char text[200];
    if (flags & ATTACHED)
        snprintf(text, sizeof text, "source %d attached to bead %d turned on\n", i, followed_bead(s));
    else
        snprintf(text, sizeof text, "source %d at position (%.3f, %.3f, %.3f) turned on\n", i, s.position[0],
                 s.position[1], s.position[2]);
    print_message(text);
    ++oal.turned_on;
    return true;
}

namespace {

void set_pitch(OalSource &s, int k, float p)
{
    s.pitch = p;
    openal.alSourcef(s.source, AL_PITCH, p);
    if (sv::verbose) {
        char text[100];
        snprintf(text, sizeof text, "pitch source #%d set to %f\n", k, p);
        print_message(text);
    }
}

void set_gain(OalSource &s, int k, float g)
{
    // Keeps the target within 0 and 1, so 1.7 becomes 1. Passing it through faded_gain lets a
    // change in the middle of a fade rescale the ramp and not cut it short.
    s.target_gain = g < 0 ? 0 : g > 1 ? 1 : g;
    send_gain(s, faded_gain(s, s.target_gain, elapsed_seconds()));
    if (sv::verbose) {
        char text[100];
        snprintf(text, sizeof text, "gain source #%d set to %f\n", k, s.target_gain);
        print_message(text);
    }
}

}  // namespace

// Carries out `pitch` (kind 'p') and `gain` for a source number, `all`, `random` or `dup`. Sources
// that are off are left alone. value_word is either the number itself, with its value in `value`,
// or letters saying how to read `value2`: r for a factor on the present setting, c for cents.
void oal_set_pitch_or_gain(int kind, const char *selector, int index, const char *value_word, double value,
                           double value2)
{
    const int count = (int)oal_sources.size();
    if (strcmp(selector, "dup") == 0) {
        const int n = round_to_int(value);
        if (n < 1) {
            complain_d("!ridiculous value of `%d' supplied", n);
            return;
        }
        // Repeats the settings of the first n sources over the rest: with n = 3, source 3 copies
        // 0, source 4 copies 1, source 5 copies 2 and source 6 copies 0 again. The slots copied
        // from lie below n and are never written here.
        for (int k = 0; n + k < count; ++k) {
            OalSource &to = oal_sources[(size_t)(n + k)];
            const OalSource &from = oal_sources[(size_t)(k % n)];
            if (!to.on)
                continue;
            if (kind == 'p')
                set_pitch(to, n + k, from.pitch);
            else
                set_gain(to, n + k, from.target_gain);
        }
        return;
    }
    const bool relative = strchr(value_word, 'r') != nullptr;
    if (relative)
        value = value2;
    if (strchr(value_word, 'c')) {
        if (kind != 'p') {
            complain("!cents option only makes sense for adjusting pitch");
            return;
        }
        const double cents = value2;
        // An octave is 1200 cents, so 1200 gives 2 and -1200 gives 0.5. With both letters, `rc
        // 1200` doubles the present pitch.
        value = std::pow(2.0, value2 / 1200);
        if (sv::verbose) {
            char text[120];
            snprintf(text, sizeof text, "%f cents equivalent to pitch multiplier of %f\n", cents, value);
            print_message(text);
        }
    }
    int first = index, last = index;
    if (strcmp(selector, "all") == 0)
        first = 0, last = count - 1;
    else if (strcmp(selector, "random") == 0)
        first = last = rand_integer(0, oal.turned_on);
    // Clips the range to the table, so a number outside it selects nothing or only what lies
    // inside.
    for (int k = first < 0 ? 0 : first; k <= last && k < count; ++k) {
        OalSource &s = oal_sources[(size_t)k];
        if (!s.on)
            continue;
        // The factor applies to the target gain, not to the momentary value of a fade, so the
        // result does not depend on when the command comes.
        if (kind == 'p')
            set_pitch(s, k, (float)(relative ? s.pitch * value : value));
        else
            set_gain(s, k, (float)(relative ? s.target_gain * value : value));
    }
}

// Stores the name once the file has proved to open; the contents are not examined until
// oal_switch_source reads them. The index is -1 while the listener is selected, which is refused
// here.
void oal_set_sound_file(const char *file, int index)
{
    if (index < 0 || index >= (int)oal_sources.size()) {
        complain("!the listener takes no sound file: select a source with `oal source N' first");
        return;
    }
    // The extra room is for the suffix added next.
    char name[WORD_SLOT + 8];
    snprintf(name, sizeof name, "%s", file);
    add_suffix(".wav", name);
    FILE *f = nullptr;
    if (!open_file_searched(name, "rb", &f))
        return;
    if (!f) {
        complain_s("!file `%s' cannot be opened", name);
        return;
    }
    fclose(f);
    oal_sources[(size_t)index].sound_file = name;
    char text[WORD_SLOT + 80];
    snprintf(text, sizeof text, "sound file for source %d set to `%s'\n", index, name);
    print_message(text);
}

// Exchanges pitches among the first ten slots by many random swaps. Only pairs of different,
// playing sources within the table are swapped, so the set of pitches heard stays the same. OpenAL
// is told once at the end, not at every swap.
void oal_shuffle_pitches()
{
    const int n = (int)oal_sources.size() < 10 ? (int)oal_sources.size() : 10;
    for (int k = 0; k < 108; ++k) {
        const int a = rand_integer(0, 10), b = rand_integer(0, 10);
        if (a != b && a < n && b < n && oal_sources[(size_t)a].on && oal_sources[(size_t)b].on)
            std::swap(oal_sources[(size_t)a].pitch, oal_sources[(size_t)b].pitch);
    }
    for (int k = 0; k < n; ++k)
        if (oal_sources[(size_t)k].on)
            openal.alSourcef(oal_sources[(size_t)k].source, AL_PITCH, oal_sources[(size_t)k].pitch);
}

void oal_test_stub() { print_message("not used (24 Oct 2011)\n"); }

// The index must lie within the table, as it is not checked here. The gain given is the one last
// sent, which follows the fade and is -1 before the first start.
void oal_source_state(int i, int *on, int *kind, int *index, float *gain, float *pitch)
{
    const OalSource &s = oal_sources[(size_t)i];
    *on = s.on, *kind = s.kind, *index = s.index, *gain = s.current_gain, *pitch = s.pitch;
}

unsigned oal_source_name(int i) { return oal_sources[(size_t)i].source; }

namespace {

const char *const OAL_WORDS[] = {"init",    "close",  "persistent", "listener", "fadein",     "start",
                                 "pitch",   "gain",   "orientation", "position", "location",  "attach",
                                 "demo",    "shuffle", "alloff",     "vinfo",    "maxsources", "doppler",
                                 "reverse", "screen", "space",      "vmlimit",  "source",     "velmul",
                                 "veldiv",  "on",     "off",        "wav",      "random",     "error"};

// Returns the table's own full name for a typed word, so oal_command can compare whole words. The
// first match wins, so the order of OAL_WORDS decides where a word would match several names.
const char *oal_word(const char *w)
{
    for (const char *name : OAL_WORDS)
        if (match_prefix(w, name))
            return name;
    return nullptr;
}

}  // namespace

// Reads the words from left to right. A word that takes arguments moves i past them, and one that
// returns ends the command there, ignoring what follows. The usual order is `source`, then `wav`
// and `position` or `attach`, then `on`. The selection lasts beyond the command, so a later one
// can go on with the same source.
int oal_command(CommandArgs &args)
{
    if (!graphics_enabled || !load_openal())
        return 1;
    // The table is made on the first command, and again after `maxsources` has emptied it. It must
    // exist before a selection is turned into a pointer below.
    if (oal_sources.empty())
        oal_sources.assign((size_t)oal_max_sources, OalSource{});
    const int n = args.nargs;
    char text[300];
    for (int i = 1; i <= n; ++i) {
        const char *w = args.words[i];
        const int left = n - i;  // words after this one
        // Words count from 1 but values from 0, so reals[j] belongs to words[j + 1]. In `oal
        // fadein 2` the word is at i = 1, and real(1) is reals[1], the value of words[2].
        auto real = [&](int k) { return args.reals[i + k - 1]; };
        auto integer = [&](int k) { return args.ints[i + k - 1]; };
        // A missing argument ends the whole command; the words before it have already taken
        // effect.
        auto need = [&](int count) {
            if (left >= count)
                return true;
            too_few(count - left);
            return false;
        };
        const char *name = oal_word(w);
        if (!name) {
            complain_s("!unknown option `%s'", w);
            // Only this word is skipped. Its arguments, if it had some, are then looked up as
            // words themselves.
            continue;
        }
        const std::string word = name;
        // Worked out anew for each word, since `source` and `listener` change the selection as the
        // command is read. Null stands for the listener.
        OalSource *selected = oal.selection >= 0 ? &oal_sources[(size_t)oal.selection] : nullptr;
        if (word == "init")
            oal_init();
        else if (word == "close")
            oal_close();
        else if (word == "persistent") {
            if (extras_upcalls.parse_on_off_int)
                extras_upcalls.parse_on_off_int(&oal.persistent, left >= 1 ? args.words[i + 1] : "",
                                                left >= 1 ? integer(1) : 0, left >= 1 ? 2 : 1, "persistent");
            // While this is set, oal_close refuses to work. A change by `maxsources` clears it.
            if (oal.persistent)
                complain("!warning: OpenAL will remain on!");
            return 1;
        } else if (word == "listener") {
            oal.selection = -1;
            oal.pending_flags = 0;
            if (left == 0 && oal.initialised) {
                float p[3] = {0, 0, 0}, o[6] = {0, 0, 0, 0, 0, 0};
                openal.alGetListener3f(AL_POSITION, &p[0], &p[1], &p[2]);
                openal.alGetListenerfv(AL_ORIENTATION, o);
                snprintf(text, sizeof text, "location = (%.2f, %.2f, %.2f), ", p[0], p[1], p[2]);
                print_message(text);
                snprintf(text, sizeof text, "at = (%.2f, %.2f, %.2f), up = (%.2f, %.2f, %.2f), fixed to %s\n", o[0],
                         o[1], o[2], o[3], o[4], o[5], oal.fixed_to ? "screen" : "space");
                print_message(text);
            }
        } else if (word == "fadein" || word == "start") {
            if (!need(1))
                return 1;
            (word == "fadein" ? oal.fadein : oal.start_delay) = real(1);
            i += 1;
        } else if (word == "pitch" || word == "gain") {
            if (!need(2))
                return 1;
            // The first letter, p or g, tells the two apart. The third argument is there only for
            // the r and c forms, so it may be missing.
            oal_set_pitch_or_gain(word[0], args.words[i + 1], integer(1), args.words[i + 2], real(2),
                                  left >= 3 ? real(3) : 0);
            return 1;
        } else if (word == "orientation") {
            if (!need(6))
                return 1;
            float o[6];
            for (int k = 0; k < 6; ++k)
                o[k] = (float)real(k + 1);
            if (memcmp(o, oal.orientation, sizeof o) != 0) {
                memcpy(oal.orientation, o, sizeof o);
                if (oal.initialised)
                    openal.alListenerfv(AL_ORIENTATION, o);
            }
            i += 6;
        } else if (word == "position" || word == "location") {
            if (!need(3))
                return 1;
            // For a source the place is only stored, and oal_switch_source sends it at the next
            // `on`. The listener has no slot in the table, so it is moved at once.
            if (selected)
                for (int k = 0; k < 3; ++k)
                    selected->position[k] = (float)real(k + 1);
            else if (oal.initialised)
                openal.alListener3f(AL_POSITION, (float)real(1), (float)real(2), (float)real(3));
            i += 3;
        } else if (word == "attach") {
            if (!need(2))
                return 1;
            if (selected) {
                const char *mode = args.words[i + 1];
                selected->kind = match_prefix(mode, "bcomp") ? KIND_FIRST : match_prefix(mode, "ecomp") ? KIND_LAST
                                                                                                      : KIND_BEAD;
                selected->index = integer(2);
                // Takes effect at the next `on`. Choosing a source or the listener clears it, so
                // `attach` has to come after `source`.
                oal.pending_flags |= ATTACHED;
            }
            i += 2;
        } else if (word == "demo") {
            execute_command_text("tfunc .1 <sound/oal4.qvs");
            return 1;
        } else if (word == "shuffle") {
            oal_shuffle_pitches();
            return 1;
        } else if (word == "alloff") {
            if (!oal.initialised)
                complain(NOT_INITIALISED);
            else
                all_sources_off();
            return 1;
        } else if (word == "vinfo") {
            if (oal.initialised)
                for (size_t k = 0; k < oal_sources.size(); ++k)
                    if (oal_sources[k].on) {
                        const float *v = oal_sources[k].velocity;
                        snprintf(text, sizeof text, "source #%d: velocity magnitude = %f\n", (int)k,
                                 std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]));
                        print_message(text);
                    }
            return 1;
        } else if (word == "maxsources") {
            if (left >= 1) {
                const int m = integer(1);
                if (m < 10 || m > 256) {
                    complain_d("!absurd value of `%d' ignored", m);
                    return 1;
                }
                if (m != oal_max_sources) {
                    // Cleared first, or oal_close would refuse and the sources would still be
                    // playing when their slots vanish. The table is emptied after closing, because
                    // closing needs the names stored in it.
                    oal.persistent = 0;
                    oal_close();
                    oal_max_sources = m;
                    oal_sources.clear();
                    // The old number could lie outside the new table.
                    oal.selection = -1;
                    oal.pending_flags = 0;
                }
            }
            print_message_d("maximum number of sources is %d\n", oal_max_sources);
            return 1;
        } else if (word == "doppler") {
            if (!need(2))
                return 1;
            if (real(1) < 0 || real(2) <= 0) {
                complain("!absurd values for doppler effect");
                return 1;
            }
            openal.alDopplerFactor((float)real(1));
            openal.alDopplerVelocity((float)real(2));
            i += 2;
        } else if (word == "reverse") {
            if (left >= 1)
                oal.reverse = integer(1) != 0;
            print_message(oal.reverse ? "reverse is on\n" : "reverse is off\n");
            return 1;
        } else if (word == "screen" || word == "space") {
            // Both words begin with s, so the second letter decides. With `screen`, oal_update
            // turns the listener from now on; with `space`, it keeps its last orientation.
            oal.fixed_to = w[1] == 'c' ? 1 : 0;
        } else if (word == "vmlimit") {
            if (left >= 1)
                oal.velocity_limit = real(1);
            if (left <= 1 || sv::verbose)
                print_message_f("limiting magnitudes of velocities to %f\n", oal.velocity_limit);
            return 1;
        } else if (word == "source") {
            if (!need(1))
                return 1;
            const int k = integer(1);
            if (k < 0 || k >= oal_max_sources) {
                complain_d("!parameter %d is invalid", k);
                return 1;
            }
            // Tested against oal_max_sources, the size the table was made with, so later uses of
            // the selection need no test of their own.
            oal.selection = k;
            oal.pending_flags = 0;
            i += 1;
        } else if (word == "velmul" || word == "veldiv") {
            if (!need(1)) {
                print_message_f("velocity multiplier set to %f\n", oal.velocity_multiplier);
                return 1;
            }
            // The fourth letter tells `veldiv` from `velmul`. A divider of 4 is kept as a
            // multiplier of 0.25, and 0 is refused because it has no inverse.
            if (w[3] == 'd') {
                if (real(1) == 0) {
                    complain_f("!hideous value of %f for velocity divider!", real(1));
                    return 1;
                }
                oal.velocity_multiplier = 1 / real(1);
            } else
                oal.velocity_multiplier = real(1);
            print_message_f("velocity multiplier set to %f\n", oal.velocity_multiplier);
            i += 1;
        } else if (word == "on") {
            // The listener's selection of -1 is passed on as it is; oal_switch_source refuses it
            // with its own complaint before the one here.
            if (!oal_switch_source(1, oal.pending_flags, oal.selection)) {
                complain("!operation `on' failed for some reason");
                return 1;
            }
        } else if (word == "off") {
            if (!oal.initialised)
                complain(NOT_INITIALISED);
            else if (!selected)
                complain("!listener is always on!");
            else
                oal_switch_source(0, 0, oal.selection);
        } else if (word == "wav") {
            if (!need(1))
                return 1;
            oal_set_sound_file(args.words[i + 1], oal.selection);
            i += 1;
        } else if (word == "random") {
            // Only the index changes; the sources play on and move to their new beads at the next
            // oal_update. followed_bead brings the number into range.
            if (oal.initialised)
                for (OalSource &s : oal_sources)
                    if ((s.flags & ATTACHED) && s.kind == KIND_BEAD)
                        s.index = rand_integer(0, bead_count);
        } else if (word == "error") {
            print_message("checkin' fer errors....\n");
            // Reading the error also clears it, so a second `oal error` reports only what happened
            // since.
            if (openal.alGetError() != AL_NO_ERROR)
                complain("!yep, sumthin' happened!");
            else
                print_message("seems ok\n");
        }
    }
    return 1;
}
