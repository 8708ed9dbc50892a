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
// Grows the bead storage to the capacity and puts the link back (positions,
// velocities, forces, mass factors, clusters, rings); false when the
// storage could not grow (after the allocator's complaint).
bool grow_beads_keeping_link(int capacity);
// The same for the component table, to hold n components.
bool grow_components_keeping_link(int n);
// The sizes a growing link's storage takes to hold `needed` beads or
// components: the need and the spare of a construction, and half again
// what the storage holds at least, so that a link grown a little at a time
// (a load section by section, `duplicate` component by component) is
// copied a number of times logarithmic in its size.  Beads stay within
// BEAD_COUNT_LIMIT; components below twice the table's capacity, the most
// a construction or a load may ask for.
int grown_bead_capacity(long long needed);
int grown_component_capacity(long long needed);
// Grows the bead storage to grown_bead_capacity when it holds fewer than
// `beads` (at most BEAD_COUNT_LIMIT), keeping the link; false after the
// allocator's complaint.  Every growth of a construction or a load goes
// through it.
bool grow_beads_to_hold(long long beads);
// The start of a construction that adds beads and components: the room
// check (replacing the link when `new` is on), an undo point, and the
// link deleted when `new` is on; 0 after the room complaint.
int begin_construction(int new_beads, int new_components);

// Renumbers component c cyclically: the bead at relative index j moves to
// (j + amount) mod size.  Open components are left alone.
void renumber_component(int c, int amount);
// The renumbering behind `shift`: component c (an open one keeps its
// order; a number outside the table gives "!no component with that
// number" when `verbose` is on), or every closed component, by the
// amount.
void shift_component_beads(int c, int amount);
void shift_closed_components(int amount);
// The same by the amount that makes the bead of least (or greatest)
// coordinate axis (0, 1, 2) the first: of component c among its beads, or
// of the whole link (its bead number as the amount of every closed
// component).
void shift_extreme_bead_first(int c, int axis, bool least);
void shift_closed_components_by_extreme(int axis, bool least);
// The extreme words of `shift`, for its handler: 1 with the axis and
// sense of "minx" .. "maxz", 0 for a word that abbreviates none, -1 after
// the complaint for one that abbreviates one but is not four letters.
int read_shift_extreme(const char *word, int *axis, bool *least);
// Reverses the bead order of every component of first..last (the part
// inside the table), or with at_random of each with probability 1/2; a
// random number is drawn for every component visited.
void reverse_bead_order(int first, int last, bool at_random);
// Which components swap_components exchanges.
enum SwapPick {
    SWAP_BOTH_AT_RANDOM,     // two distinct components drawn at random
    SWAP_SECOND_AT_RANDOM,   // a with another drawn at random
    SWAP_GIVEN,              // a and b
};
// Exchanges components a and b, their records and their blocks of beads
// (mass factors move with their beads, velocities are lost).
void swap_components(int a, int b, SwapPick pick);
void join_end_beads(int a, int b);
// Appends a copy of component c offset by (dofx, dofy, dofz).
void duplicate_component(int c);
// Duplicates components first..last (each one present at the start, in
// order; a number outside the table complains), then recolours when
// auto-colour is on.
void duplicate_components(int first, int last);
// Cuts the link after bead b; flag > 0 when a bead number was given.
void cut_at_bead(int b, int flag);
void delete_open_components();

int revbeads_action(CommandArgs &args);
