// The command dispatcher: alias hook, output redirection, lookup by
// abbreviation, the loaded-file rules of the command's reach, the handler,
// the timing line and the redraw check.
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

#include "command/command.h"
#include "command/command_table.h"
#include "model/files.h"

int command_timing_enabled = 1;

const CommandEntry *find_command(const char *word)
{
    char c = word[0];
    if (c < '2' || c > 'z')
        return nullptr;
    for (int i = 0; i < command_table_size; ++i) {
        const CommandEntry &e = command_table[i];
        if (e.name[0] == c && match_prefix(word, e.name))
            return &e;
    }
    return nullptr;
}

// Every size a user gives is bounded before it is allocated, so storage a
// handler could not get is the machine's memory running out: that command
// ends, the session goes on.
int run_command_handler(const CommandEntry &entry, CommandArgs &args)
{
    try {
        return entry.handler(args);
    } catch (const std::bad_alloc &) {
    } catch (const std::length_error &) {
    }
    complain_s("!Couldn't get memory: `%s' stopped.", entry.name);
    return 1;
}

// The command being dispatched, put back however its handler ends.
struct RunningCommand {
    const char *was;
    explicit RunningCommand(const char *name) : was(running_command_name) { running_command_name = name; }
    ~RunningCommand() { running_command_name = was; }
    RunningCommand(const RunningCommand &) = delete;
    RunningCommand &operator=(const RunningCommand &) = delete;
};

// Echo into a file (`CMD ... > FILE`, `>> FILE`) writes that file: a
// confined line may not, and its command does not run at all.
static bool redirection_refused(const CommandArgs &args)
{
    int n = args.nargs;
    if (!line_confined() || n < 2)
        return false;
    const char *op = args.words[n - 1];
    if (strcmp(op, ">") != 0 && strcmp(op, ">>") != 0)
        return false;
    const CommandEntry *e = find_command(args.words[0]);
    std::string what = std::string(e ? e->name : args.words[0]) + " " + op;
    return confinement_refuses(REACH_WRITES_FILES, what.c_str()) != 0;
}

int dispatch_command(CommandArgs &args)
{
    if (run_alias_if_defined(args))
        return 1;
    if (redirection_refused(args))
        return 1;

    FILE *saved_echo = echo_file;
    // The output goes into the file whole, once the command finished.
    OutputFile opened;
    std::string opened_name;
    bool redirected = false;
    int n = args.nargs;
    if (n >= 2 && (strcmp(args.words[n - 1], ">") == 0 || strcmp(args.words[n - 1], ">>") == 0)) {
        const char *mode = args.words[n - 1][1] ? "a" : "w";
        if (open_output_searched(args.words[n], mode, opened)) {
            if (sv::Debug)
                printf("opened file %s for echo\n", args.words[n]);
            opened_name = args.words[n];
            echo_file = opened.stream;
            redirected = true;
            args.nargs -= 2;
        }
    }
    if (!redirected && args.nargs >= 1 && strcmp(args.words[args.nargs], ">") == 0) {
        echo_file = stdout;
        if (sv::Debug)
            printf("using `stdout' for command echo");
        redirected = true;
        args.nargs -= 1;
    }

    double start;
    wall_seconds(&start);

    const CommandEntry *entry = find_command(args.words[0]);
    int result = 1;
    if (entry) {
        RunningCommand running(entry->name);
        if ((entry->reach & REACH_SOME_WORDS) || !confinement_refuses(entry->reach, entry->name))
            result = run_command_handler(*entry, args);
    } else
        complain_s("!Unknown command: %s", args.words[0]);

    if (redirected) {
        echo_file = saved_echo;
        if (opened.stream)
            output_close_checked(opened, opened_name.c_str());
    }
    if (result == 0)
        return 0;

    if (command_timing_enabled && sv::verbose >= 3) {
        double now;
        wall_seconds(&now);
        snprintf(message_buffer, sizeof message_buffer, "T = %.2f\n", now - start);
        print_message(message_buffer);
    }
    check_if_redraw_needed();
    return 1;
}
