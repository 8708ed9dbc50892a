#include "command/timers.h"

#include "command/command.h"

double timer_base = 0.0;

void timer_write_elapsed(char *text)
{
    format_duration(text, elapsed_seconds() - timer_base);
}
