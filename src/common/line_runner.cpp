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
    int was = sv::silent;
    sv::silent = 1;
    int r = run_command_line(line);
    sv::silent = was;
    return r;
}

int execute_command_d(const char *format, int n)
{
    snprintf(message_buffer2, sizeof message_buffer2, format, n, n);
    std::string copy(message_buffer2);
    return run_command_line(copy.data());
}

int execute_command_text(const char *text)
{
    std::string copy(text);
    return run_command_line(copy.data());
}

int execute_stored_line(const char *text, int secure)
{
    int was_secure = secure_mode;
    if (secure)
        secure_mode = 1;
    int r = execute_command_text(text);
    secure_mode = was_secure;
    return r;
}
