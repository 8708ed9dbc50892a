// Ending this process and starting other programs (see process.h).
#include "common/process.h"

#include <cstdlib>

void (*process_exit_hook)(int status) = nullptr;
void (*process_start_hook)(const char *program) = nullptr;

void process_exit(int status)
{
    if (process_exit_hook)
        process_exit_hook(status);
    exit(status);
}

void process_starting(const char *program)
{
    if (process_start_hook)
        process_start_hook(program);
}
