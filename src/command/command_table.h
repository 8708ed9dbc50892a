// The command table (internal to the command subsystem): every command name
// with its handler and its reach, grouped by first character in test order.
#pragma once

#include "command/command.h"

struct CommandEntry {
    const char *name;
    CommandHandler handler;
    // CommandReach bits (common/line_runner.h): what the command may do
    // outside the program; the dispatcher refuses it on a confined line.
    uint8_t reach;
};

extern const CommandEntry command_table[];
extern const int command_table_size;

// The entry that a command word reaches (the first name of its group that
// the word abbreviates), or nullptr when the word names no command.
const CommandEntry *find_command(const char *word);
// Runs the entry's handler.  Storage it could not get (std::bad_alloc, or a
// std::length_error of a container) ends that command with "!Couldn't get
// memory: `NAME' stopped." and not the session; the result is then 1.
int run_command_handler(const CommandEntry &entry, CommandArgs &args);
