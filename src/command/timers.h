// The `timer` command's clock (internal to the command subsystem).
#pragma once

extern double timer_base;
// Writes the time since the timer was started, in the duration format,
// over the text (the \E value word).
void timer_write_elapsed(char *text);
// The program-clock time set by `tmax`.
extern double tmax_deadline;
