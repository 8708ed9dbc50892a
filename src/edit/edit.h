// Interactive editing and deformation: edit mode, selection, sketching,
// bead and component editing, deformations, surgery and satellites.
//
// The structural primitives that constructions, loaders and editing are
// built on (appending, making room, renumbering, reversing, swapping,
// joining, duplicating, cutting and deleting components) belong to the
// link model: model/primitives.h.
//
// Modules so far
//   motions.h      centring, translation, rotation, scaling, stretching
#pragma once

#include "edit/motions.h"
#include "model/vector.h"

// ---------------------------------------------------------------------------
// Edit mode and picking, as the relaxation uses them (not built yet: weak
// placeholders in relaxation_stubs.cpp)
// ---------------------------------------------------------------------------

// Edit mode on or off.
void set_edit_mode(int on);
extern int drag_push;
extern int drag_push_sign;
extern Vector drag_ray;
extern Vector drag_target_window;
// A window point as a near-plane point and a unit direction.
void mouse_to_world_ray(int x, int y, Vector *point, Vector *direction);
// The bead seen closest to the ray.
int nearest_bead_to_ray(const Vector *point, const Vector *direction);
