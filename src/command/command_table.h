// The command table (internal to the command subsystem): every command name
// with its handler, grouped by first character in test order.
#pragma once

#include "command/command.h"

struct CommandEntry {
    const char *name;
    CommandHandler handler;
};

extern const CommandEntry command_table[];
extern const int command_table_size;

// The entry that a command word reaches (the first name of its group that
// the word abbreviates), or nullptr when the word names no command.
const CommandEntry *find_command(const char *word);
