// Running command lines from any floor.
//
// The executor (command/executor.cpp) sits on the top floor, above every
// subsystem whose commands it dispatches; code on the floors below runs a
// line through these routines, which hand it to the executor that start-up
// connects (command/connect.cpp).  Until then a line does nothing and
// counts as run (1).
#pragma once

#include <cstdint>
#include <cstdio>

// The executor: runs one command line in place (the buffer is modified);
// 0 when the line asks the program to stop, otherwise 1.
extern int (*line_executor)(char *line);

// Executes the line in place (the buffer is modified).
int run_command_line(char *line);
// The same with `silent` on while it runs.
int execute_silently(char *line);
// The format filled with n (twice, for formats that name it twice).
int execute_command_d(const char *format, int n);
// Copies the text into a buffer of its own and executes that.
int execute_command_text(const char *text);
// The same for a line the program runs for itself as part of a tool (a
// caption switched on or off): while it runs program_line_depth is above
// 0, and notes meant for the user's own lines (that a word is deprecated)
// stay quiet.
int execute_program_line(const char *text);
extern int program_line_depth;

// What read_bounded_line found.
enum class LineRead : uint8_t {
    Fits,     // a line that fits
    TooLong,  // a line longer than the limit, read to its end and dropped
    End,      // the end of the stream (or a read error): no line
};

// Reads one line of at most max_chars characters (its line end kept when
// there is room for it) into line, a buffer of max_chars + 1 bytes.  A
// longer line is read on to its line end a byte at a time and nothing of it
// is kept: the caller refuses it whole (so no piece of it ever runs as a
// line of its own), and line holds the empty string.  A last line without
// a line end counts as read.  Every reader of command lines from a stream
// (standard input, scripts, a constructor's reply) reads through it.
LineRead read_bounded_line(FILE *stream, char *line, int max_chars);

// ---------------------------------------------------------------------------
// Where a line comes from, and what a loaded file's lines may not do
// ---------------------------------------------------------------------------
//
// A knot file may come from anyone, so the lines it carries (a native
// file's command section) never act for its sender: such a line is
// confined.  It starts no outside program, writes no file and changes no
// program or folder location, and every line it keeps to run later (a timed
// event, a binding, an alias, a button, ...) keeps that origin and is just
// as confined when it runs, whoever triggers it.
//
// Every store of a line records current_line_origin beside the line and
// runs it through execute_stored_line with that origin.  The command table
// says which commands write files or set locations (its `reach` column);
// the dispatcher refuses them on a confined line, and handlers of commands
// that do so only with some words ask confinement_refuses themselves.

enum LineOrigin : uint8_t {
    LINE_FROM_USER = 0,         // typed, the user's scripts and start-up, the program's own lines
    LINE_FROM_LOADED_FILE = 1,  // a loaded file's command section, and every line it keeps
};

// The origin of the line running now.
extern LineOrigin current_line_origin;

// True while the running line comes from a loaded file.
inline bool line_confined()
{
    return current_line_origin == LINE_FROM_LOADED_FILE;
}

// Called when the user's lines hand over to a loaded file's (begins) and
// when they take over again: confinement_begins keeps the user's output
// settings (`silent`, `verbose`, -supersilent) and confinement_ends puts
// them back, so that a file's lines may print as they like while the
// user's lines after them print as the user left them.  Both call
// confinement_edge_hook (the preferences the exit writes keep the user's
// values through it, command/resources.cpp).
void confinement_begins();
void confinement_ends();
extern void (*confinement_edge_hook)(bool begins);

// Runs the lines of its lifetime with the origin given, or with the one in
// force when that is more confined (a user's alias run by a file's line is
// still the file's), and puts the previous origin back however it ends.
struct LineOriginScope {
    LineOrigin was;
    explicit LineOriginScope(LineOrigin origin) : was(current_line_origin)
    {
        if (origin > current_line_origin) {
            current_line_origin = origin;
            if (was == LINE_FROM_USER)
                confinement_begins();
        }
    }
    ~LineOriginScope()
    {
        const bool ends = was == LINE_FROM_USER && current_line_origin != LINE_FROM_USER;
        current_line_origin = was;
        if (ends)
            confinement_ends();
    }
    LineOriginScope(const LineOriginScope &) = delete;
    LineOriginScope &operator=(const LineOriginScope &) = delete;
};

// While one lives (a load of a knot file), the user's output settings
// come back only when it ends, not after each of the file's lines: the
// file's `silent = 1` holds for all of its command sections.
struct UserOutputHold {
    UserOutputHold();
    ~UserOutputHold();
    UserOutputHold(const UserOutputHold &) = delete;
    UserOutputHold &operator=(const UserOutputHold &) = delete;
};

// Runs a line that was kept to run later (a timed event, a key binding, an
// idle line, a button, ...) with the origin recorded when it was kept.
int execute_stored_line(const char *text, LineOrigin origin);

// The refusals of confined lines so far (every complaint "... refused: a
// loaded file's ..." counts one).
extern unsigned confinement_refusals;

// Runs a line that a scheduler runs again and again (the idle line, a
// timed event's repetitions, a frame's lines, ...) with its origin.
// Returns 1 when the line is a loaded file's and something of it was
// refused: the scheduler then drops it, and a complaint naming the
// scheduler (`what`) says so, once, instead of a refusal at every run.
int run_scheduled_line(const char *text, LineOrigin origin, const char *what);

// What a command may do outside the program (the command table's `reach`
// column; handlers pass the bits of the form they are about to run).
enum CommandReach : uint8_t {
    REACH_NONE = 0,
    REACH_WRITES_FILES = 1,   // writes or removes files
    REACH_SETS_FOLDER = 2,    // sets a folder the program reads or writes in
    REACH_SETS_PROGRAM = 4,   // sets which outside program runs; -securely refuses it too
    REACH_SOME_WORDS = 8,     // only some forms do the above: the handler asks confinement_refuses
    REACH_STORES_LINE = 16,   // keeps a line to run later, with its origin
    REACH_USER_FILES = 32,    // closes or changes a file the user has open (its records go in as REACH_WRITES_FILES)
    REACH_WINDOWS = 64,       // closes or hides windows, or the output shown in them
    REACH_LATER_PROGRAMS = 128,  // keeps a setting that a later program start reads
};

// The command being dispatched now (its table name), or null between
// commands; the refusals name it.
extern const char *running_command_name;

// Refuses, with a complaint naming `what` (the running command when null),
// what the reach bits say when the running line may not do it: a confined
// line may not write files, set folders or set programs, close or change
// the user's open files, close windows or keep a setting for a later
// program start; with -securely no program location is set either.
// Returns 1 when refused.
int confinement_refuses(int reach, const char *what);
