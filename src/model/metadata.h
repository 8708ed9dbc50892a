// The link's metadata, and the name-value lists that hold it.
//
// The metadata of the link is a list of name and value pairs (creator,
// creation date, host, or anything set with `meta`).  It travels with the
// link in the native knot file as one META section per entry and is
// cleared whenever a link is loaded.  The aliases of the command language
// (command/aliases.h) are kept in a list of the same kind.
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

#include "common/common.h"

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
// Commands
// ---------------------------------------------------------------------------

// The shortcuts of `meta`: the current UTC date as CreationDate, the user
// as Creator and the host as Hostname (each complains when the name is not
// known), and all three followed by the listing.
void meta_set_date();
void meta_set_creator();
void meta_set_hostname();
void meta_set_info();
int meta_action(CommandArgs &args);
