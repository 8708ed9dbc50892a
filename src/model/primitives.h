// Component and bead editing primitives: the structural changes every
// construction, editing command and loader is built from.  They keep the
// invariants of model/link.h (components tile the bead range in table
// order; each component is a ring).
//
// Cutting and joining move only the bead range and closed flag of the
// records that shift along the table; colour, radius, style, twist,
// segment counts and name stay with the table slot.  Swapping,
// duplicating and deleting move whole records.  Reorderings build the new
// bead order in the velocity or scratch array and exchange that array's
// pointer with the positions, so velocities and scratch contents do not
// survive them.
#pragma once

#include "common/common.h"

// Beads and components a growing construction adds beyond the total.
constexpr int CONSTRUCTION_BEAD_SPARE = 1022;
constexpr int CONSTRUCTION_COMPONENT_SPARE = 102;

// Makes the n positions already written from bead_count on into a new
// component, with the given closed flag; recolours and runs new_command.
void append_component(int n, int closed);
// 1 when new_beads and new_components fit (counted on top of the link
// unless replacing), growing the storage and keeping the link when the
// total is below twice the capacity; 0 after a complaint otherwise.
int check_room_for_construction(int new_beads, int new_components, int replacing);

// Renumbers component c cyclically: the bead at relative index j moves to
// (j + amount) mod size.  Open components are left alone.
void renumber_component(int c, int amount);
// The renumbering behind `shift`: by the amount, or with the words "minx"
// .. "maxz" making the extreme bead the first; mode 2 means component c
// alone, else every closed component.
void shift_component_beads(int amount, int c, const char *word, int mode);
// `revbeads [N | random]`
void revbeads_command(const char *word, int c, int nargs);
// Exchanges components a and b, their records and their blocks of beads
// (mass factors move with their beads, velocities are lost).  Mode 0 both
// drawn at random, mode 1 b drawn at random, mode >= 2 both given.
void swap_components(int a, int b, int mode);
void join_end_beads(int a, int b);
// Appends a copy of component c offset by (dofx, dofy, dofz).
void duplicate_component(int c);
// "all" every component present, "last" the last one, else component c;
// then recolours when auto-colour is on.
void duplicate_components(const char *word, int c, int nargs);
// Cuts the link after bead b; flag > 0 when a bead number was given.
void cut_at_bead(int b, int flag);
void delete_open_components();

int revbeads_action(CommandArgs &args);
