// Alerts: complaints that ask the user to take note.
#include <cstring>

#include "common/messages.h"

int show_alert(const char *text, const char *word, const char *word2)
{
    if (strcmp(word, "OK") == 0 && strcmp(word2, "OK") != 0) {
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
