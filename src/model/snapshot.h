// The snapshot store: whole links held in memory under names, with the
// undo ring on top of it.
//
// The store has 108 slots, created on the first save.  A save takes the
// slot that already has the name, else the slot with the lowest serial
// (free slots first, in order; once all are used, the one least recently
// stored or restored).  A snapshot holds the positions, the component
// records, the mass factors when bead masses are on, the link name and the
// DNA loop type; rings are rebuilt on restore.  Names beginning with '.'
// are the program's own parking places (".alloc", ".temp", ...); they, the
// undo points "undo00".."undo20", "redo" and "history..." are hidden from
// the short listing.
#pragma once

#include <cstdint>

constexpr int SNAPSHOT_SLOTS = 108;
constexpr int UNDO_RING_SIZE = 21;
constexpr int SNAPSHOT_BEAD_BYTES = 24;       // size counted per bead in listings
constexpr double UNDO_REPEAT_SECONDS = 1.0;   // an undo this soon goes one level deeper

// Restore modes of snapshot_load.
constexpr int SNAPSHOT_REPLACE = 0;
constexpr int SNAPSHOT_APPEND = 1;

// ---------------------------------------------------------------------------
// Store
// ---------------------------------------------------------------------------

// 1 when stored; 0 when there are no beads or the name is empty.
int snapshot_save(const char *name);
// Restores (mode 0 replace, 1 append) and returns 1.  "?..." and "*..." list
// the store, "~" empties it; these return 0.
int snapshot_load(const char *name, int mode);
void snapshot_load_replace(const char *name);
void snapshot_clear_all();
// Whether a slot holds the name (for callers that must not complain).
int snapshot_exists(const char *name);

// ---------------------------------------------------------------------------
// Undo
// ---------------------------------------------------------------------------

extern int undo_armed;
void save_undo_point();
// Level 1 is the newest undo point, 21 the oldest the ring keeps.
// UNDO_LEVEL_REPEAT is 1, or one level deeper than the last undo when that
// was less than UNDO_REPEAT_SECONDS ago.
constexpr int UNDO_LEVEL_REPEAT = 0;
// Saves the link as "redo" and restores the undo point of the level.
void undo_to_level(int level);
// Restores "redo".
void undo_redo();

struct CommandArgs;
int undo_action(CommandArgs &args);
