// Aliases: command words of the user's own, and the `macro` and `age`
// commands.
//
// The dispatcher asks the alias hook first, for every line, whether its
// command word is an alias, and an alias runs its stored line with the
// line's arguments put in the places marked $0 to $9.  The aliases are a
// name-value list (model/metadata.h).
#pragma once

#include "command/command.h"
#include "model/metadata.h"

extern NameValueList alias_list;

// Longest expanded alias line, and deepest chain of aliases run by aliases.
constexpr int ALIAS_LINE_MAX = 4096;
constexpr int ALIAS_DEPTH_MAX = 16;

// Defines (or redefines) the alias with the origin of the running line; a
// confined line may not define a name that reaches a command or that the
// user's own alias has (a complaint naming it).
void alias_define(const char *name, const char *line);
// The origin of the line that defined the alias (the user's for a name
// that is no alias).
LineOrigin alias_origin(const char *name);
// Expands and runs the alias for the split line; returns 1 when the line
// was handled (even when the alias line was refused).
int alias_expand(const NameValueEntry &alias, const CommandArgs &args);
void remove_temporary_aliases();

void macro_command();
void age_command();

// Handlers: read the split line and call the routines above.
int alias_action(CommandArgs &args);
int macro_action(CommandArgs &args);
int age_action(CommandArgs &args);
