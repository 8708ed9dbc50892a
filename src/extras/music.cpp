// MIDI music and speech.  The music device is not built yet: no note is
// played and there is nothing to close.  Texts are spoken by espeak-ng.
#include "extras/extras.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "common/common.h"

int midi_on = 0;

void play_success_note() {}

void play_walker_restart(int) {}

void midi_close() {}

// The settings of `play` (kept for the music device).
int play_volume = 100, play_success = 72, play_code_method = 1;

int play_command(CommandArgs &args)
{
    const int n = args.nargs;
    const char *w = n >= 1 ? args.words[1] : "";
    const bool two = strlen(w) >= 2;
    auto is = [&](const char *name, bool needs_two) { return w[0] && (!needs_two || two) && match_prefix(w, name); };
    if (is("init", false) || is("toggle", false)) {
        // No synthesizer is built in this version: MIDI stays off.
        if (!midi_on)
            complain("!no General MIDI synthesizer is available, MIDI stays off");
    } else if (is("play", false) || is("close", true)) {
    } else if (is("success", false)) {
        play_success = args.ints[1];
    } else if (is("code", true)) {
        if (n >= 2 && match_prefix(args.words[2], "method")) {
            if (n >= 3)
                play_code_method = args.ints[2];
            snprintf(message_buffer, sizeof message_buffer, "play code method set to %d\n", play_code_method);
            print_message(message_buffer);
        }
    } else if (is("volume", true)) {
        if (n >= 2)
            play_volume = args.ints[1];
        snprintf(message_buffer, sizeof message_buffer, "play volume is %d\n", play_volume);
        print_message(message_buffer);
    }
    // Notes, melodies and the walker sound only while MIDI runs.
    return 1;
}

// Speech: texts spoken by espeak-ng, started with an argument vector so no
// character of the text reaches a shell.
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
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, "espeak-ng", nullptr, nullptr, const_cast<char *const *>(argv.data()), environ);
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
    }
    return 1;
}

int say_command(CommandArgs &args)
{
    const int n = args.nargs;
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
    if (!say_enabled || n < 1)
        return 1;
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
