// What the lattice engine calls on the floors above it, through a table
// that start-up fills (command/connect.cpp): the on/off word reader that
// `bfacf` options share with the rest of the language, and the scenery and
// MIDI of the extras, which `bfacf object` and the site markers use.
#pragma once

#include <cstdint>

#include "model/vector.h"

struct LatticeUpcalls {
    // Sets the flag from the word (on, off, toggle, a number) when n >= 2,
    // then prints "%s is on" or "off"; 0 for a word it does not know.
    int (*parse_on_off_int)(int *flag, const char *word, int value, int n, const char *name);

    // The scenery (extras/): object id rasterised into a cubic occupancy
    // grid of side n, sites inside it set to value, the object's
    // coordinates taken relative to origin (0 after a complaint); an EOBJ
    // file (or "|" for the resident object) placed at a point; every object
    // of a scenery group deleted; the placement settings that the markers
    // set for a while (movable, group number).
    int (*scenery_rasterize_into_lattice)(int id, int value, uint8_t *grid, int n, const int origin[3]);
    void (*scenery_add_eobj_at)(const char *file, const Vector *point);
    void (*scenery_delete_group)(int group);
    int *scenery_movable;
    int *scenery_group_number;

    // One MIDI note (extras/): note number and velocity; it plays only
    // while MIDI is on.  Start-up fills the slot once the MIDI notes are
    // built; while it is empty the engine's notes are dropped.
    void (*midi_play_note)(int note, int velocity);
};

extern LatticeUpcalls lattice_upcalls;
