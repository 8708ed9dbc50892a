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

extern void (*process_exit_hook)(int status);
extern void (*process_start_hook)(const char *program);

// Ends the process with the status (after the hook, when one is set).
[[noreturn]] void process_exit(int status);

// Called right before another program is started.
void process_starting(const char *program);
