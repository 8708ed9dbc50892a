// Metadata and aliases: two small tables of names and texts.
//
// The metadata of the link is a list of name and value pairs (creator,
// creation date, host, or anything set with `meta`).  It travels with the
// link in the native knot file as one META section per entry and is
// cleared whenever a link is loaded.  Aliases give a command line a name:
// the dispatcher asks the alias hook first, for every line, whether its
// command word is an alias, and an alias runs its stored line with the
// line's arguments put in the places marked $0 to $9.
//
// The META section (integers are big-endian int32):
//
//   +------+------+-----------+-----------------+-------------------+
//   | META | size | name len  | name            | value             |
//   +------+------+-----------+-----------------+-------------------+
//    4 bytes  4      4          name len bytes    size - name len - 4
//
//   size = name len + value len + 4; no terminators.  A reader accepts
//   name lengths 1..102 and value lengths 0..204.
//
// Types
//   NameValueEntry   one name and its text, in a doubly linked list
//   NameValueList    head and tail of such a list (new entries at the tail)
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "command/command.h"

struct NameValueEntry {
    char *name;
    char *value;
    NameValueEntry *prev;
    NameValueEntry *next;
};

struct NameValueList {
    NameValueEntry *head;
    NameValueEntry *tail;
};

extern NameValueList metadata_list;
extern NameValueList alias_list;

constexpr int META_NAME_MAX = 102;
constexpr int META_VALUE_MAX = 204;

// ---------------------------------------------------------------------------
// Name-value lists
// ---------------------------------------------------------------------------

// Appends a copy of the name and text at the tail; 0 when out of memory.
int nv_append(NameValueList &list, const char *name, const char *value);
// Removes every entry of exactly that name; a null name removes all.
void nv_remove(NameValueList &list, const char *name);
// The first entry of exactly that name, or none.
NameValueEntry *nv_find(const NameValueList &list, const char *name);
// Prints "Name: %s  Value: %s\n" for every entry, or for those whose name
// the prefix abbreviates (ignoring case) when a prefix is given.
void nv_print(const NameValueList &list, const char *prefix);

// ---------------------------------------------------------------------------
// Metadata
// ---------------------------------------------------------------------------

int meta_present();
// Sets the name to the text, removing the old entries of that name; refuses
// (with a complaint, returning 0) a name or text that a META section cannot
// carry.
int meta_set(const char *name, const char *value);
// Sets the name to x printed with "%f".
void meta_set_real(const char *name, double x);
void meta_delete(const char *name);

// Native file: writes one META section per entry, in list order; returns 1.
int write_meta_sections(FILE *file);
// Native file, after the tag "META" has been read: reads the rest of one
// section and appends the entry; returns 1, or 0 after a complaint.
int read_meta_section(FILE *file);
// The same from bytes in memory, starting after the tag.  On success the
// bytes the section took (header, name and value) are stored in *used.
int read_meta_section_bytes(const uint8_t *bytes, size_t available, size_t *used);

// ---------------------------------------------------------------------------
// Aliases
// ---------------------------------------------------------------------------

// Longest expanded alias line, and deepest chain of aliases run by aliases.
constexpr int ALIAS_LINE_MAX = 4096;
constexpr int ALIAS_DEPTH_MAX = 16;

// Stores the line under the name (braces become double quotes), replacing
// an alias of that name.
void alias_define(const char *name, const char *line);
// The dispatcher's alias hook (run_alias_if_defined, command.h) finds the
// alias that the command word names exactly and runs it here: expands it
// with the split line's arguments and runs it; returns 1 when the line was
// handled (even when the alias line was refused).
int alias_expand(const NameValueEntry &alias, const CommandArgs &args);
void remove_temporary_aliases();

// ---------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------

// The shortcuts of `meta`: the current UTC date as CreationDate, the user
// as Creator and the host as Hostname (each complains when the name is not
// known), and all three followed by the listing.
void meta_set_date();
void meta_set_creator();
void meta_set_hostname();
void meta_set_info();
void macro_command();
void age_command();

// Handlers: read the split line and call the routines above.
int meta_action(CommandArgs &args);
int alias_action(CommandArgs &args);
int macro_action(CommandArgs &args);
int age_action(CommandArgs &args);
