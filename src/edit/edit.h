// Interactive editing and deformation: edit mode, selection, sketching,
// bead and component editing, deformations, surgery and satellites.
//
// What exists so far are the structural primitives that the link upkeep
// and the constructions need: exchanging, duplicating and deleting
// components, and making room for a construction.
#pragma once

// The bead that edit mode's keyboard drag and the drag force act on (-1
// none); renumbering carries it to the bead's new number.
extern int drag_bead;

// Exchanges components a and b (their records and their blocks of beads)
// keeping the link tiled and linked.  Mode 0 draws both at random, mode 1
// draws b, mode 2 or more takes both.  Velocities are not preserved.
void swap_components(int a, int b, int mode);
// Appends a copy of component c offset by (dofx, dofy, dofz).
void duplicate_component(int c);
// "all" every component present, "last" the last one, else component c;
// then recolours when auto-colour is on.
void duplicate_components(const char *word, int c, int nargs);
// Deletes every open component, last first.
void delete_open_components();
// 1 when the new beads and components fit (growing the storage, link kept,
// when the total is below twice the capacity); 0 after a complaint.
int check_room_for_construction(int new_beads, int new_components, int replacing);
