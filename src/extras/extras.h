// Extras: scene objects, effects, media and peers: display specials,
// scenery, field lines, sound and music, speech, the shared-memory peer,
// plug-ins and video capture.
//
// What exists so far is what the link model calls when a new link starts.
#pragma once

#include "model/vector.h"
#include "physics/upcalls.h"

// The proximity map window is open.
extern int map_open;
// Recomputes the proximity map after a change of the link.
void map_update();
// Sets the bead at which the note walker stands (nargs >= 1) and its step
// time (nargs >= 2).
void play_bead_step(int bead, int nargs, double dt);

// Moves every scenery object marked movable by minus the vector (centring
// the link takes the movable scenery along).
void scenery_translate_movable(const Vector *by);

// ---------------------------------------------------------------------------
// What the relaxation step calls (plug-in, scenery, sound, exhibit, the
// proximity map) and the state it reads
// ---------------------------------------------------------------------------

// Calls update() of the plug-in library with the bead coordinates.
void update_plugin_step();
// Dynamic scenery objects move in the link's field; obstacles bounce beads.
extern int scenery_dynamics;
void scenery_dynamics_step();
extern int scenery_obstacles;
int scenery_contains_point(const Vector *p);
// The listener and the sound sources move with the link.
extern int oal_attached;
void oal_update();
void exhibit_step_hook();
// Recomputes the proximity map and redisplays its window.
void map_compute();
int check_user_interrupt(int a, int b, int c, int d);

extern UtilitySphere utility_sphere;
extern Vector gravity_direction;
