// `www` and `require`.
#include "command/web_links.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "command/resources.h"
#include "command/timers.h"
#include "common/process.h"
#include "physics/collision.h"
#include "render/accbuffer.h"
#include "render/stereo.h"
#include "render/windows.h"

// ---------------------------------------------------------------------------
// www
// ---------------------------------------------------------------------------

// Starts the desktop opener with the target as its one argument and does
// not wait for it (a middle child exits at once, so no zombie is left).
// Its standard input is /dev/null, so that it cannot take the commands
// meant for this program.
static void start_desktop_opener(const std::string &target)
{
    if (outside_programs_refused())
        return;
    // Looked up before forking, while a missing opener can still be reported to the user.
    std::string opener = find_on_path(DESKTOP_OPENER);
    if (opener.empty()) {
        complain_s("!cannot open `%s': the desktop opener xdg-open is not on the PATH", target.c_str());
        return;
    }
    // Writes out pending output first, so that it appears ahead of anything the opener prints.
    fflush(nullptr);
    process_starting(opener.c_str());
    pid_t child = fork();
    if (child == 0) {
        if (fork() == 0) {
            int null_fd = open("/dev/null", O_RDONLY);
            if (null_fd >= 0)
                dup2(null_fd, 0);
            // No shell is involved: spaces and quotes in the target reach the opener unchanged, as
            // part of one argument.
            const char *argv[] = {opener.c_str(), target.c_str(), nullptr};
            execv(argv[0], const_cast<char *const *>(argv));
            // Reached only when execv fails. _exit skips the exit handlers and the stdio buffers
            // inherited from the parent, which belong to the main program.
            _exit(127);
        }
        _exit(0);
    }
    // The middle child exits right after its own fork, so this wait is short however long the
    // opener runs.
    if (child > 0)
        waitpid(child, nullptr, 0);
    else
        complain("!could not start the desktop opener");
}

// One word is an address, or `nowarn`; two words open the local file named by the second. Any
// other count does nothing.
void www_command(const char *word1, const char *word2, int nargs)
{
    // What is refused says so and nothing more: no line about a browser
    // starting comes before the refusal.
    if (nargs == 1 && strcmp(word1, "nowarn") == 0) {
        if (confinement_refuses(REACH_LATER_PROGRAMS, "www nowarn"))
            return;
    } else if ((nargs == 1 || nargs == 2) && outside_programs_refused())
        return;
    if (nargs == 1) {
        if (strcmp(word1, "nowarn") == 0) {
            set_www_warning_off();
            print_message("\n\n*** Not showing this warning ever again!\n\n");
            return;
        }
        // A long address may be cut in this message, but the target below is built from the whole
        // word.
        snprintf(message_buffer, sizeof message_buffer,
                 "\n\nStarting your default web browser and going to `%s'  ...\nThis might take a few moments ...\n\t",
                 word1);
        print_message(message_buffer);
        // A bare address gets "http://"; one that already names its scheme
        // is left alone, so that it is not made "http://http://...".
        std::string target = word1;
        if (strncmp(word1, "file:", 5) != 0 && strncasecmp(word1, "http://", 7) != 0 &&
            strncasecmp(word1, "https://", 8) != 0)
            target = "http://" + target;
        start_desktop_opener(target);
    } else if (nargs == 2) {
        snprintf(message_buffer, sizeof message_buffer,
                 "\n\nOpening the local file `%s' with default application ...\n\t", word2);
        print_message(message_buffer);
        std::string file = word2;
        // With `demos:` the file is taken from the demos directory under the resources, or from
        // ./demos when no resource directory is set. Any other first word leaves the path as
        // given.
        if (strcmp(word1, "demos:") == 0)
            file = std::string(resource_dir ? resource_dir : ".") + "/demos/" + file;
        start_desktop_opener(file);
    }
}

int www_action(CommandArgs &args)
{
    www_command(args.words[1], args.words[2], args.nargs);
    return 1;
}

// Acts only on state 0 and goes through the command line, so the `www` command's own refusals and
// messages apply here too.
void open_sketching_tutorial(int state)
{
    if (state != 0)
        return;
    std::string line = std::string("www ") + TUTORIALS_ADDRESS + "/basic-sketching";
    run_command_line(line.data());
}

// ---------------------------------------------------------------------------
// require
// ---------------------------------------------------------------------------

// The requirement words in the order in which abbreviations are tried, and
// how many value words follow each.
enum Requirement {
    // The order must match requirement_words, because requirement_of turns a table index straight
    // into this type. REQ_OTHER stays last: it equals the table's length and must not be used as
    // an index.
    REQ_BUILD, REQ_TAB_LAYOUT, REQ_WINSIZE, REQ_NONANAGLYPH, REQ_SAFE, REQ_VIDEO, REQ_AUDIO, REQ_MIDI,
    REQ_NOPENDING, REQ_ACCBUFF, REQ_HWACCBUFF, REQ_IFNOT, REQ_OTHER
};

struct RequirementWord {
    const char *name;
    bool ignore_case;
    int values;
};

static const RequirementWord requirement_words[] = {
    {"QVbuild", true, 1},    {"cPanelTabLayout", true, 1}, {"winsize", false, 2},
    {"nonanaglyph", false, 0}, {"safe", false, 0},         {"video", false, 0},
    {"audio", false, 0},     {"midi", false, 0},           {"nopendingtfuncs", false, 0},
    {"accbuff", false, 0},   {"hwaccbuff", false, 0},      {"ifnot", false, 1},
};

// The control panel's tab layout that this program has.
static constexpr int PANEL_TAB_LAYOUT = 4;

// The first fitting entry wins. A word that fits none becomes REQ_OTHER, which takes no values and
// does not affect the result of require_command.
static Requirement requirement_of(const char *word)
{
    int n = (int)(sizeof requirement_words / sizeof requirement_words[0]);
    for (int i = 0; i < n; ++i) {
        const RequirementWord &r = requirement_words[i];
        if (r.ignore_case ? match_prefix_ci(word, r.name) : match_prefix(word, r.name))
            return (Requirement)i;
    }
    return REQ_OTHER;
}

// Returns 1 when no requirement failed, else 0. Checking goes on after a failure, so one call can
// report several unmet requirements; only missing values end it early.
int require_command(char words[][WORD_SLOT], const int32_t *ints, const double *reals, const uint8_t *kinds,
                    int nargs)
{
    (void)reals;
    int result = 1;
    std::string fallback;
    bool have_fallback = false;
    // Word i is words[i]; its integer is ints[i - 1].
    for (int i = 1; i <= nargs; ++i) {
        Requirement req = requirement_of(words[i]);
        int values = req == REQ_OTHER ? 0 : requirement_words[req].values;
        // For `require winsize 640`, i is 1 and two values are needed, but nargs is 2: 1 + 2 > 2,
        // so the check stops before reading past the words given.
        if (i + values > nargs) {
            complain_s("!require: `%s' is missing its values", words[i]);
            result = 0;
            break;
        }
        bool numbers_ok = true;
        // The kind of word i + v is at index i + v - 1. The value of `ifnot` is a command line, so
        // it is exempt.
        if (req != REQ_IFNOT)
            for (int v = 1; v <= values; ++v)
                if (!is_number_kind(kinds[i + v - 1]))
                    numbers_ok = false;
        if (!numbers_ok) {
            complain_s("!require: `%s' needs numbers", words[i]);
            result = 0;
            // The values are skipped here as well, or the loop would take them for requirement
            // words.
            i += values;
            continue;
        }
        switch (req) {
        case REQ_BUILD:
            if (QUORVANE_BUILD < ints[i]) {
                complain_dd("!requires Quorvane build number of at least %d,\n     you are running %d", ints[i],
                            QUORVANE_BUILD);
                result = 0;
            }
            break;
        case REQ_TAB_LAYOUT:
            // The layout must match exactly, whereas a build number only has to be high enough. A
            // mismatch is explained only in debug mode.
            if (ints[i] != PANEL_TAB_LAYOUT) {
                if (sv::Debug)
                    complain_dd("!requires Control Panel tab layout %d, you have %d", ints[i], PANEL_TAB_LAYOUT);
                result = 0;
            }
            break;
        case REQ_WINSIZE:
            if (!graphics_enabled) {
                complain("must be in graphics mode");
                result = 0;
            } else if (window_slots[0].width != ints[i] || window_slots[0].height != ints[i + 1]) {
                snprintf(message_buffer2, sizeof message_buffer2,
                         "!requires view window dimensions of %dx%d, you have %dx%d", ints[i], ints[i + 1],
                         window_slots[0].width, window_slots[0].height);
                complain(message_buffer2);
                result = 0;
            }
            break;
        // Fails without a complaint, as `safe` and `accbuff` do, so a script has to give its own
        // message through `ifnot`.
        case REQ_NONANAGLYPH:
            if (anaglyph_on)
                result = 0;
            break;
        case REQ_SAFE:
            if (!is_position_safe())
                result = 0;
            break;
        case REQ_AUDIO:
            complain("!Requires support for audio");
            result = 0;
            break;
        case REQ_NOPENDING: {
            double longest = 0.0;
            // The call reports whether events are pending and fills in longest, the waiting time
            // told to the user.
            if (pending_timed_events(&longest)) {
                complain_f("!not possible due a technical limitation, please try again in %f seconds", longest);
                result = 0;
            }
            break;
        }
        case REQ_ACCBUFF:
            if (!graphics_enabled)
                result = 0;
            break;
        case REQ_HWACCBUFF:
            // Graphics is tested first, so without it the requirement fails silently and the
            // hardware complaint is not shown.
            if (!graphics_enabled) {
                result = 0;
            } else if (!hardware_accum_available) {
                complain("!Requires graphics hardware support for the accumulation buffer");
                result = 0;
            }
            break;
        // Only stored here and run after the loop, so `ifnot` also covers requirements that follow
        // it. If it is given twice, the last line is kept.
        case REQ_IFNOT:
            fallback = words[i + 1];
            have_fallback = true;
            break;
        case REQ_VIDEO:
        case REQ_MIDI:
        case REQ_OTHER:
            break;
        }
        i += values;
    }
    // The fallback does not repair the result: 0 is still returned after it has run. It runs from
    // its own copy, because running a command can overwrite the words.
    if (have_fallback && result == 0)
        run_command_line(fallback.data());
    return result;
}

int require_action(CommandArgs &args)
{
    return require_command(args.words, args.ints, args.reals, args.kinds, args.nargs);
}
