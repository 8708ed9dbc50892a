// Alerts: complaints that ask the user to take note.
#include <cstring>

#include "common/messages.h"

int show_alert(const char *text, const char *answer1, const char *answer2)
{
    if (strcmp(answer1, "OK") == 0 && strcmp(answer2, "OK") != 0) {
        complain(text);
        return 1;
    }
    complain_s("!ALERT: %s", text);
    return 0;
}

void incorrect_usage(const char *command_word)
{
    complain_s("!Incorrect usage of `%s' command\n", command_word);
}
