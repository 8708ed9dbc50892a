/*
 * Funnels the routines that run a line into run_command_line and tracks whose line is running.
 * Stored and scheduled lines raise the origin through LineOriginScope, whose outer edges call
 * confinement_begins and confinement_ends to keep and restore the output settings.
 * confinement_refuses judges a command by that origin and counts its refusals; run_scheduled_line
 * compares the count before and after a run to decide whether the line is dropped.
 */
#include "common/line_runner.h"

#include <cstdio>
#include <string>

#include "common/messages.h"
#include "common/settings.h"
#include "common/switches.h"

int (*line_executor)(char *line) = nullptr;

int run_command_line(char *line)
{
    return line_executor ? line_executor(line) : 1;
}

int execute_silently(char *line)
{
    // Putting the old value back also undoes a change the line itself makes to `silent`.
    int was = sv::silent;
    sv::silent = 1;
    int r = run_command_line(line);
    sv::silent = was;
    return r;
}

int execute_command_d(const char *format, int n)
{
    snprintf(message_buffer2, sizeof message_buffer2, format, n, n);
    // The line runs from a copy because the executor modifies its buffer and a nested call may
    // refill message_buffer2.
    std::string copy(message_buffer2);
    return run_command_line(copy.data());
}

int execute_command_text(const char *text)
{
    std::string copy(text);
    return run_command_line(copy.data());
}

int program_line_depth = 0;

int execute_program_line(const char *text)
{
    ++program_line_depth;
    const int result = execute_command_text(text);
    --program_line_depth;
    return result;
}

LineRead read_bounded_line(FILE *stream, char *line, int max_chars)
{
    // Byte by byte rather than through fgets: a NUL inside a line must not
    // hide where fgets stopped, or the rest of the line would come back as
    // a line of its own.
    int n = 0, c;
    bool too_long = false;
    while ((c = getc(stream)) != EOF) {
        if (c == '\n') {
            // With max_chars 3, "ab" keeps its line end, "abc" fits without it and "abcd" is too
            // long.
            if (n < max_chars)
                line[n++] = '\n';
            break;
        }
        if (n < max_chars)
            line[n++] = (char)c;
        else
            too_long = true;
    }
    if (too_long) {
        line[0] = 0;
        return LineRead::TooLong;
    }
    line[n] = 0;
    // With max_chars 0 an empty line also leaves n at 0; c then tells it from the end of the
    // stream.
    return n > 0 || c == '\n' ? LineRead::Fits : LineRead::End;
}

LineOrigin current_line_origin = LINE_FROM_USER;
const char *running_command_name = nullptr;

void (*confinement_edge_hook)(bool begins) = nullptr;
unsigned confinement_refusals = 0;

// The user's output settings while a loaded file's lines run.
static struct {
    bool kept;
    int silent, verbose, supersilent;
} user_output = {false, 0, 0, 0};
static int user_output_holds = 0;

static void restore_user_output()
{
    if (!user_output.kept)
        return;
    user_output.kept = false;
    sv::silent = user_output.silent;
    sv::verbose = user_output.verbose;
    supersilent = user_output.supersilent;
}

void confinement_begins()
{
    // Under a hold, a later confined line finds kept already set, so the file's own values are not
    // mistaken for the user's.
    if (!user_output.kept)
        user_output = {true, sv::silent, sv::verbose, supersilent};
    if (confinement_edge_hook)
        confinement_edge_hook(true);
}

void confinement_ends()
{
    // The hook runs while the file's output settings are still in force.
    if (confinement_edge_hook)
        confinement_edge_hook(false);
    if (user_output_holds == 0)
        restore_user_output();
}

UserOutputHold::UserOutputHold()
{
    ++user_output_holds;
}

UserOutputHold::~UserOutputHold()
{
    // A hold that ends inside a confined line leaves the restore to confinement_ends.
    if (--user_output_holds == 0 && !line_confined())
        restore_user_output();
}

int execute_stored_line(const char *text, LineOrigin origin)
{
    LineOriginScope scope(origin);
    return execute_command_text(text);
}

int run_scheduled_line(const char *text, LineOrigin origin, const char *what)
{
    // The counter is global, so refusals in lines nested under this one count too.
    const unsigned before = confinement_refusals;
    execute_stored_line(text, origin);
    if (origin != LINE_FROM_LOADED_FILE || confinement_refusals == before)
        return 0;
    std::string said = std::string("!the `") + what + "' line of a loaded file was refused: it is dropped";
    complain(said.c_str());
    return 1;
}

int confinement_refuses(int reach, const char *what)
{
    if (!what)
        what = running_command_name ? running_command_name : "this command";
    const char *why = nullptr;
    // The first match gives the reason: a confined line with reach 5 (1 + 4) is told about files.
    // REACH_SOME_WORDS or REACH_STORES_LINE alone matches no branch and passes.
    if (line_confined() && (reach & REACH_WRITES_FILES))
        why = "a loaded file's commands write no files";
    else if (line_confined() && (reach & (REACH_SETS_FOLDER | REACH_SETS_PROGRAM)))
        why = "a loaded file's commands set no program or folder location";
    else if (line_confined() && (reach & REACH_USER_FILES))
        why = "a loaded file's commands change none of the user's open files";
    else if (line_confined() && (reach & REACH_WINDOWS))
        why = "a loaded file's commands close no windows";
    else if (line_confined() && (reach & REACH_LATER_PROGRAMS))
        why = "a loaded file's commands leave no setting a later program start reads";
    else if (secure_mode && (reach & REACH_SETS_PROGRAM))
        why = "no program location is set when running securely";
    if (!why)
        return 0;
    std::string text = std::string("!`") + what + "' refused: " + why;
    // Counted even when complain prints nothing, as in exhibit mode, so run_scheduled_line still
    // notices.
    ++confinement_refusals;
    complain(text.c_str());
    return 1;
}
