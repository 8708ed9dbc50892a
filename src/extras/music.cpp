// MIDI music and speech.
//
// Notes go to a General MIDI synthesizer as channel messages on channel 0:
// note-on is status 0x90 with the note and its velocity, and a note-on of
// velocity 0 is the note-off.  The synthesizer is fluidsynth, playing
// program 0 (bank 0) of the GM sound font through the default audio
// driver, or, with QUORVANE_MIDI_WAV=FILE in the environment, rendering in
// real time into that WAV file (fluidsynth's file driver), which is only
// put in place when MIDI closes.  libfluidsynth is loaded on the first
// `play init`, so a run that plays nothing never maps it (nor the sound
// servers' libraries it brings) and a machine without it still runs.
// Every message passes through a sink (MidiSink), so tests can record them.
//
// Direction classes of the walkers: the unit vectors +x, +y, +z, -x, -y, -z
// are classes 0 .. 5, and class k sounds the note named 'A' + k in octave 4
// (A4 B4 C4 D4 E4 F4, notes 69 71 60 62 64 65).
//
// Texts are spoken by espeak-ng, started with an argument vector so no
// character of the text reaches a shell.
#include "extras/extras.h"

#include <dlfcn.h>
#include <fluidsynth.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "common/common.h"
#include "common/output_files.h"
#include "common/settings_vars.h"
#include "model/link.h"
#include "physics/dt_codes.h"

// ---------------------------------------------------------------------------
// The synthesizer: libfluidsynth, loaded when MIDI first starts
// ---------------------------------------------------------------------------

const char *midi_sound_font = MIDI_SOUND_FONT;

namespace {

// The library's routines that the sink uses, looked up by name.
#define FLUID_ROUTINES(X)                                                                            \
    X(new_fluid_settings) X(delete_fluid_settings) X(fluid_settings_setstr) X(fluid_settings_setint) \
    X(new_fluid_synth) X(delete_fluid_synth) X(fluid_synth_sfload) X(fluid_synth_noteon)             \
    X(fluid_synth_cc) X(fluid_synth_program_change) X(new_fluid_audio_driver)                        \
    X(delete_fluid_audio_driver) X(fluid_set_log_function)

struct FluidLibrary {
#define FLUID_SLOT(name) decltype(&::name) name = nullptr;
    FLUID_ROUTINES(FLUID_SLOT)
#undef FLUID_SLOT
};

FluidLibrary fluid;
bool fluid_loaded = false;

// The library's last error, kept for the complaint (its audio thread may
// report too).
std::mutex fluid_error_lock;
std::string fluid_last_error;

void fluid_keep_error(int, const char *message, void *)
{
    std::lock_guard<std::mutex> hold(fluid_error_lock);
    fluid_last_error = message ? message : "";
}

void fluid_drop_message(int, const char *, void *) {}

std::string fluid_take_error()
{
    std::lock_guard<std::mutex> hold(fluid_error_lock);
    std::string text = fluid_last_error.empty() ? "no reason given" : fluid_last_error;
    fluid_last_error.clear();
    return text;
}

// Loads libfluidsynth once; false with the reason in why.
bool fluid_load(std::string &why)
{
    if (fluid_loaded)
        return true;
    void *library = dlopen("libfluidsynth.so.3", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        library = dlopen("libfluidsynth.so", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char *error = dlerror();
        why = error ? error : "libfluidsynth not found";
        return false;
    }
    FluidLibrary found;
    bool complete = true;
#define FLUID_FIND(name)                                                       \
    found.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name)); \
    complete = complete && found.name;
    FLUID_ROUTINES(FLUID_FIND)
#undef FLUID_FIND
    if (!complete) {
        why = "libfluidsynth lacks routines this program needs";
        dlclose(library);
        return false;
    }
    // The library stays loaded for the rest of the run: its threads and
    // settings tables outlive a single device.
    fluid = found;
    fluid.fluid_set_log_function(FLUID_PANIC, fluid_keep_error, nullptr);
    fluid.fluid_set_log_function(FLUID_ERR, fluid_keep_error, nullptr);
    fluid.fluid_set_log_function(FLUID_WARN, fluid_drop_message, nullptr);
    fluid.fluid_set_log_function(FLUID_INFO, fluid_drop_message, nullptr);
    fluid.fluid_set_log_function(FLUID_DBG, fluid_drop_message, nullptr);
    fluid_loaded = true;
    return true;
}

// The running device.
fluid_settings_t *fluid_settings = nullptr;
fluid_synth_t *fluid_synth = nullptr;
fluid_audio_driver_t *fluid_driver = nullptr;
// The WAV being rendered (QUORVANE_MIDI_WAV), put in place at close.
OutputFile *fluid_recording = nullptr;

void fluidsynth_close()
{
    // The driver first: it stops the audio thread and finishes the WAV.
    if (fluid_driver)
        fluid.delete_fluid_audio_driver(fluid_driver);
    if (fluid_synth)
        fluid.delete_fluid_synth(fluid_synth);
    if (fluid_settings)
        fluid.delete_fluid_settings(fluid_settings);
    fluid_driver = nullptr;
    fluid_synth = nullptr;
    fluid_settings = nullptr;
    if (fluid_recording) {
        output_close_checked(*fluid_recording, fluid_recording->path.c_str());
        delete fluid_recording;
        fluid_recording = nullptr;
    }
}

// Gives up a device half built: nothing stays open and no recording is
// left behind.
void fluidsynth_abandon()
{
    if (fluid_recording) {
        output_abandon(*fluid_recording);
        delete fluid_recording;
        fluid_recording = nullptr;
    }
    fluidsynth_close();
}

bool fluidsynth_open()
{
    std::string why;
    if (!fluid_load(why)) {
        complain_s("!no General MIDI synthesizer is available (%s), MIDI stays off", why.c_str());
        return false;
    }
    if (access(midi_sound_font, R_OK) != 0) {
        complain_s("!no General MIDI sound font `%s', MIDI stays off", midi_sound_font);
        return false;
    }
    fluid_take_error();
    fluid_settings = fluid.new_fluid_settings();
    if (!fluid_settings) {
        complain("!can't start the General MIDI synthesizer, MIDI stays off");
        return false;
    }
    // Only the samples of the program in use are read, so starting takes
    // a fraction of the time of reading the whole sound font.
    fluid.fluid_settings_setint(fluid_settings, "synth.dynamic-sample-loading", 1);
    const char *wav = getenv("QUORVANE_MIDI_WAV");
    if (wav && *wav) {
        fluid_recording = new OutputFile;
        if (!output_open(*fluid_recording, wav, false, OUTPUT_FOLLOW_LINKS) || fluid_recording->in_place) {
            if (errno != ELOOP || fluid_recording->in_place)
                complain_s("!can't write the MIDI recording `%s', MIDI stays off", wav);
            fluidsynth_abandon();
            return false;
        }
        // fluidsynth writes the new file by name (our stream stays open and
        // unwritten); it is renamed over the recording's name at close.
        fluid.fluid_settings_setstr(fluid_settings, "audio.driver", "file");
        fluid.fluid_settings_setstr(fluid_settings, "audio.file.name", fluid_recording->temp_path.c_str());
        fluid.fluid_settings_setstr(fluid_settings, "audio.file.type", "wav");
    }
    fluid_synth = fluid.new_fluid_synth(fluid_settings);
    if (!fluid_synth) {
        complain_s("!can't start the General MIDI synthesizer (%s), MIDI stays off", fluid_take_error().c_str());
        fluidsynth_abandon();
        return false;
    }
    if (fluid.fluid_synth_sfload(fluid_synth, midi_sound_font, 1) == FLUID_FAILED) {
        complain_s("!can't read the General MIDI sound font `%s', MIDI stays off", midi_sound_font);
        fluidsynth_abandon();
        return false;
    }
    fluid_driver = fluid.new_fluid_audio_driver(fluid_settings, fluid_synth);
    if (!fluid_driver) {
        complain_s("!no audio output for MIDI (%s), MIDI stays off", fluid_take_error().c_str());
        fluidsynth_abandon();
        return false;
    }
    return true;
}

void fluidsynth_send(int status, int data1, int data2)
{
    if (!fluid_synth)
        return;
    switch (status & 0xf0) {
    case 0x90:
        // A velocity of 0 is the note-off.
        fluid.fluid_synth_noteon(fluid_synth, status & 0x0f, data1, data2);
        break;
    case 0xb0:
        fluid.fluid_synth_cc(fluid_synth, status & 0x0f, data1, data2);
        break;
    case 0xc0:
        fluid.fluid_synth_program_change(fluid_synth, status & 0x0f, data1);
        break;
    }
}

}  // namespace

const MidiSink fluidsynth_midi_sink = {fluidsynth_open, fluidsynth_send, fluidsynth_close};
const MidiSink *midi_sink = &fluidsynth_midi_sink;

// ---------------------------------------------------------------------------
// The device and single notes
// ---------------------------------------------------------------------------

int midi_on = 0;
// The settings of `play`.
int play_volume = 127, play_success = 88, play_code_method = 1;

namespace {

// The device in use while MIDI is on (midi_sink may change meanwhile).
const MidiSink *open_sink = nullptr;

// The melodies' shared note duration, the bead walker and the direction
// class of the last edge played.
double note_duration = 0.15;
int walker_bead = 0;
double walker_pause = 0;
int last_direction = 0;

void midi_send(int status, int data1, int data2)
{
    if (midi_on && open_sink)
        open_sink->send(status, std::clamp(data1, 0, 127), std::clamp(data2, 0, 127));
}

}  // namespace

void midi_init()
{
    if (midi_on)
        return;
    if (!midi_sink->open())
        return;
    open_sink = midi_sink;
    midi_on = 1;
    // Bank select 0, then program 0: the piano of the GM set.
    midi_send(0xb0, 0, 0);
    midi_send(0xc0, 0, 0);
}

void midi_close()
{
    if (!midi_on)
        return;
    midi_on = 0;
    open_sink->close();
    open_sink = nullptr;
}

void midi_play_note(int note, int velocity)
{
    if (!midi_on)
        return;
    note = std::clamp(note, 0, MIDI_HIGHEST_NOTE);
    velocity = std::min(velocity, 127);
    if (velocity > 0)
        midi_send(0x90, note, 0);
    midi_send(0x90, note, std::max(velocity, 0));
}

void play_success_note()
{
    midi_play_note(play_success, 122);
}

int play_note_string(const char *word, int number, int kind, int velocity, int nargs)
{
    if (!midi_on)
        return 1;
    int note = number;
    if (!is_number_kind(static_cast<uint8_t>(kind))) {
        // The letter's note in the octave below middle C's, raised by the
        // accidental and moved to the octave of a closing digit (else 4).
        static const int letter_offsets[7] = {21, 23, 12, 14, 16, 17, 19};
        const size_t length = strlen(word);
        const char letter = static_cast<char>(tolower(static_cast<unsigned char>(word[0])));
        const char second = length >= 1 ? word[1] : '\0';
        const int accidental = second == '#' ? 1 : second == 'b' ? -1 : 0;
        const char last = length ? word[length - 1] : '\0';
        const int octave_base = isdigit(static_cast<unsigned char>(last)) ? 12 * (last - '0') : 48;
        if (letter < 'a' || letter > 'g' || (accidental == 1 && (letter == 'b' || letter == 'e')) ||
            (accidental == -1 && (letter == 'c' || letter == 'f'))) {
            complain_s("!invalid note `%s'", word);
            return 0;
        }
        note = octave_base + accidental + letter_offsets[letter - 'a'];
    }
    midi_play_note(note, nargs >= 2 ? velocity : play_volume);
    return 1;
}

// ---------------------------------------------------------------------------
// Melodies: the walk along the knot, the bead walker, the knot code
// ---------------------------------------------------------------------------

int direction_class(const Vector &d)
{
    const double dots[6] = {d.x, d.y, d.z, -d.x, -d.y, -d.z};
    double best = -1;
    int found = -1;
    for (int k = 0; k < 6; ++k)
        if (dots[k] > best) {
            best = dots[k];
            found = k;
        }
    return found;
}

namespace {

Vector edge_direction(int from, int to)
{
    const Vector &a = bead_positions[from], &b = bead_positions[to];
    return Vector{b.x - a.x, b.y - a.y, b.z - a.z};
}

// Sounds the class's note at full velocity when the direction changed.
void play_direction(int direction)
{
    if (direction != last_direction) {
        char name[8];
        snprintf(name, sizeof name, "%c4", 'A' + direction);
        play_note_string(name, 0, KIND_NOT_NUMBER, 127, 2);
    }
    last_direction = direction;
}

void play_along_edge(int a, int, int b, int)
{
    play_direction(direction_class(edge_direction(a, b)));
    busy_wait(note_duration);
}

}  // namespace

void play_along(int nargs, double duration)
{
    if (bead_count < 3)
        return;
    note_duration = nargs >= 2 ? duration : 0.05;
    last_direction = direction_class(edge_direction(bead_prev[0], 0));
    for_each_edge_ends(play_along_edge);
}

void play_bead_step(int bead, int nargs, double pause)
{
    if (nargs >= 1) {
        walker_bead = bead;
        if (nargs >= 2)
            walker_pause = pause;
        last_direction = 0;
        return;
    }
    if (bead_count < 1)
        return;
    // The link may have shrunk since the walker was set.
    if (walker_bead < 0 || walker_bead >= bead_count)
        walker_bead = 0;
    const int next = bead_next[walker_bead];
    play_direction(direction_class(edge_direction(walker_bead, next)));
    walker_bead = next;
    busy_wait(walker_pause);
    scenery_set_bead_marker(next);
}

void play_walker_restart(int bead)
{
    play_bead_step(bead, 1, 0);
}

void play_code_text(const char *text, double maxtime)
{
    const double start = elapsed_seconds();
    note_duration = 0.15;
    int velocity = play_volume;
    int number = 0, bar = 0;
    for (const char *c = text; *c; ++c) {
        if (isdigit(static_cast<unsigned char>(*c))) {
            // Longer numbers all sound the highest note.
            if (number < 100000)
                number = 10 * number + (*c - '0');
        } else if (*c == '+' || *c == '-') {
            if (play_code_method == 2)
                velocity = std::max(60, std::min(127, velocity + (*c == '+' ? 5 : -5)));
            midi_play_note(60 + number, velocity);
            busy_wait(std::min(note_duration, 5.0));
            const double taken = elapsed_seconds() - start;
            if (taken > maxtime) {
                complain_f("!code playing went over maximum time of %.1f seconds", maxtime);
                print_message("     enter `play code MAXTIME' where MAXTIME is the maximum number of seconds a knot is "
                              "allowed to play\n");
                if (sv::verbose) {
                    snprintf(message_buffer, sizeof message_buffer, "knot took %.1f seconds to play\n", taken);
                    print_message(message_buffer);
                }
                return;
            }
            number = 0;
        } else if (*c == '|') {
            midi_play_note(40 + bar, velocity);
            bar += 2;
            busy_wait(std::min(note_duration, 5.0));
        } else if (*c == 'a') {
            note_duration /= 1.5;
        } else if (*c == 'b') {
            note_duration *= 1.5;
        } else {
            return;
        }
    }
    if (sv::verbose) {
        snprintf(message_buffer, sizeof message_buffer, "knot took %.1f seconds to play\n", elapsed_seconds() - start);
        print_message(message_buffer);
    }
}

void play_knot_code(int nargs, double maxtime)
{
    // The code text may fill the code routines' whole buffer.
    std::vector<char> code(DT_CODE_BUFFER_SIZE), summary(DT_CODE_BUFFER_SIZE);
    get_dt_code_for_display(code.data(), summary.data());
    play_code_text(code.data(), nargs >= 2 ? maxtime : 10.8);
}

// ---------------------------------------------------------------------------
// The `play` command
// ---------------------------------------------------------------------------

namespace {

// The test phrase: 108 notes of 108 ms around middle C and the E above
// the treble staff.
void play_test_phrase()
{
    if (!midi_on)
        return;
    for (int i = 0; i < 108; ++i) {
        const int m = i % ((i % 5) + 13);
        const int notes[4] = {60 + m, 80 - m, 60 - m, 80 + m};
        const int note = notes[i % 4];
        midi_send(0x90, note, play_volume);
        wall_wait(0.108);
        midi_send(0x90, note, 0);
    }
}

}  // namespace

int play_command(CommandArgs &args)
{
    const int n = args.nargs;
    const char *w = n >= 1 ? args.words[1] : "";
    const bool two = strlen(w) >= 2;
    auto is = [&](const char *name, bool needs_two) { return w[0] && (!needs_two || two) && match_prefix(w, name); };
    if (is("init", false)) {
        midi_init();
    } else if (is("play", false)) {
        play_test_phrase();
    } else if (is("close", true)) {
        midi_close();
    } else if (is("toggle", false)) {
        if (midi_on)
            midi_close();
        else
            midi_init();
    } else if (is("success", false)) {
        play_success = args.ints[1];
    } else if (is("code", true)) {
        if (n >= 2 && match_prefix(args.words[2], "method")) {
            if (n >= 3)
                play_code_method = args.ints[2];
            snprintf(message_buffer, sizeof message_buffer, "play code method set to %d\n", play_code_method);
            print_message(message_buffer);
        } else {
            play_knot_code(n, args.reals[1]);
        }
    } else if (is("volume", true)) {
        if (!args_real_from(args, 1))
            return 1;
        if (n >= 2)
            play_volume = args.ints[1];
        snprintf(message_buffer, sizeof message_buffer, "play volume is %d\n", play_volume);
        print_message(message_buffer);
    } else if (is("along", true)) {
        play_along(n, args.reals[1]);
    } else if (is("bead", true)) {
        play_bead_step(args.ints[1], n - 1, args.reals[2]);
    } else {
        const bool digit = isdigit(static_cast<unsigned char>(w[0]));
        play_note_string(w, n >= 1 ? args.ints[0] : 0, digit ? int(args.kinds[0]) : int(KIND_NOT_NUMBER), args.ints[1], n);
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Speech
// ---------------------------------------------------------------------------

// Texts go to espeak-ng as one argument.
int say_enabled = 0;
int say_background = 0;
std::string say_voice;

namespace {

// Speakers left running in background mode, collected when they end.
std::vector<pid_t> background_speakers;

void reap_background_speakers()
{
    std::vector<pid_t> running;
    for (pid_t pid : background_speakers)
        if (waitpid(pid, nullptr, WNOHANG) == 0)
            running.push_back(pid);
    background_speakers.swap(running);
}

}  // namespace

int say_text(const char *text)
{
    if (outside_programs_refused())
        return 0;
    reap_background_speakers();
    std::vector<const char *> argv = {"espeak-ng"};
    if (!say_voice.empty()) {
        argv.push_back("-v");
        argv.push_back(say_voice.c_str());
    }
    argv.push_back(text);
    argv.push_back(nullptr);
    if (sv::verbose >= 2 && !say_enabled) {
        std::string line = "espeak-ng";
        for (size_t i = 1; argv[i]; ++i)
            line += std::string(" ") + argv[i];
        line += "\n";
        print_message(line.c_str());
    }
    // In the foreground the speaker's standard error comes back through a
    // pipe: without an audio output it says "error: ..." there and still
    // ends with status 0, and with graphics its standard error is out of
    // sight.
    int err_pipe[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!say_background && pipe(err_pipe) == 0) {
        posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);
        posix_spawn_file_actions_addclose(&actions, err_pipe[0]);
        posix_spawn_file_actions_addclose(&actions, err_pipe[1]);
    }
    pid_t pid = 0;
    const int failed =
        posix_spawnp(&pid, "espeak-ng", &actions, nullptr, const_cast<char *const *>(argv.data()), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err_pipe[1] >= 0)
        close(err_pipe[1]);
    std::string errors;
    if (!failed && err_pipe[0] >= 0) {
        char chunk[512];
        ssize_t got;
        while ((got = read(err_pipe[0], chunk, sizeof chunk)) > 0 || (got < 0 && errno == EINTR))
            if (got > 0 && errors.size() < 4096)
                errors.append(chunk, (size_t)got);
    }
    if (err_pipe[0] >= 0)
        close(err_pipe[0]);
    if (failed) {
        complain_s("!can't run espeak-ng to speak: %s", strerror(failed));
        return 0;
    }
    if (say_background)
        background_speakers.push_back(pid);
    else {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
            complain("!can't run espeak-ng to speak: it was not found");
            return 0;
        }
        // The speaker's own last line of error ("error: ..."), or its exit
        // status, says why nothing was heard.
        std::string reason;
        size_t at = errors.rfind("error:");
        if (at != std::string::npos)
            reason = errors.substr(at, errors.find('\n', at) - at);
        else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            reason = "it ended with status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        if (!reason.empty()) {
            complain_s("!espeak-ng could not speak (no audio output?): %s", reason.c_str());
            return 0;
        }
    }
    return 1;
}

int say_command(CommandArgs &args)
{
    const int n = args.nargs;
    // Speech on, the voice and background speaking are read by the user's
    // later `say` when it starts the speaker: a loaded file sets none.
    if (n >= 1 && line_confined()) {
        const char *w = args.words[1];
        for (const char *option : {"-on", "-voice", "-bg"})
            if (match_prefix(w, option)) {
                confinement_refuses(REACH_LATER_PROGRAMS, (std::string("say ") + option).c_str());
                return 1;
            }
    }
    if (n >= 1 && args.words[1][0] == '-') {
        const char *w = args.words[1];
        if (match_prefix(w, "-on"))
            say_enabled = 1;
        else if (match_prefix(w, "-off"))
            say_enabled = 0;
        else if (match_prefix(w, "-voice"))
            say_voice = n >= 2 ? args.words[2] : "";
        else if (match_prefix(w, "-bg"))
            say_background = 1;
        return 1;
    }
    if (n < 1)
        return 1;
    if (!say_enabled) {
        print_message("speech is off (`say -on' turns it on)\n");
        return 1;
    }
    std::string text;
    for (int i = 1; i <= n; ++i) {
        if (i > 1)
            text += ' ';
        text += args.words[i];
    }
    std::replace(text.begin(), text.end(), '_', ' ');
    say_text(text.c_str());
    return 1;
}

void say_reset()
{
    say_enabled = 0;
    say_background = 0;
    reap_background_speakers();
}
