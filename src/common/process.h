// Ending this process and starting other programs.
//
// The program ends its own process only through process_exit, and starts
// another program (the shell of a `.` line, a constructor program, the
// desktop's opener) only right after process_starting.  So there is one
// place that sees every end and every start, and a harness can watch them
// through the two hooks, which are null in the program itself:
//
//   process_exit_hook (status)      called by process_exit before exit; when
//                                   it returns, the process ends as usual.
//                                   A harness may leave it by throwing, to
//                                   go on with its next input instead.
//   process_start_hook (program)    called by process_starting with the
//                                   program's path or name (for a shell
//                                   line, the line); the start goes ahead
//                                   when it returns.
#pragma once
#include <string>
#include <vector>

extern void (*process_exit_hook)(int status);
extern void (*process_start_hook)(const char *program);

// Ends the process with the status (after the hook, when one is set).
[[noreturn]] void process_exit(int status);

// Called right before another program is started.
void process_starting(const char *program);

// The full path of an executable regular file of that name in a folder of
// PATH (an empty entry is the current folder; /usr/bin:/bin without
// PATH), or "" when there is none.
std::string find_on_path(const char *program);

// Starts the program (argv[0], looked up on PATH) with the arguments, never
// through a shell, and waits for it.  False after the refusal of
// outside_programs_refused (common/switches.h), or the complaint "!Can't
// start `%s'." or "!`%s' failed." (it ended with another status than 0).
bool run_program_and_wait(const std::vector<std::string> &argv);

// ---------------------------------------------------------------------------
// End signals
// ---------------------------------------------------------------------------
//
// SIGTERM, SIGHUP and SIGINT end the program cleanly: the handler makes only
// async-signal-safe calls.  It removes every new file an OutputFile is
// writing (output_files.h) and the private scratch folder with its files,
// and ends the process with 128 + the signal's number.  Nothing is written
// half: a file being saved keeps its old contents.  A SIGHUP ignored when
// the program started (nohup) stays ignored.

// Installs the handler, and the removal of the new files still being
// written at a normal exit; the program calls it once at start-up.
void catch_end_signals();
// Keeps a path for the handler to remove; the slot to forget it by, or -1
// when every slot is taken (the file then is not watched).
int end_signal_watch_file(const char *path);
void end_signal_forget_file(int slot);
// The folder the handler empties and removes (null: none).
void end_signal_watch_folder(const char *path);
