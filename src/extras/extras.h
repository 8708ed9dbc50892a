// Extras: scene objects, effects, media and peers: display specials,
// scenery, field lines, sound and music, speech, the shared-memory peer,
// plug-ins and video capture.
//
// What exists so far is what the link model calls when a new link starts.
#pragma once

#include "model/vector.h"

// The proximity map window is open.
extern int map_open;
// Recomputes the proximity map after a change of the link.
void map_update();
// Puts the note walker at the bead and forgets its last direction;
// nothing is played.
void play_walker_restart(int bead);

// Moves every scenery object marked movable by minus the vector (centring
// the link takes the movable scenery along).
void scenery_translate_movable(const Vector *by);
