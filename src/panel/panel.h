// Control panels, menus and on-screen text.
#pragma once

// The alert routine: with word "OK" and word2 other than "OK" the text is
// complained as it is and 1 returned; otherwise "!ALERT: %s" is complained
// and 0 returned.
int show_alert(const char *text, const char *word, const char *word2);
void incorrect_usage(const char *command_word);
