// What the relaxation calls in other subsystems: their headers, and the
// routines and state whose modules are not built yet.  Each of those is a
// weak placeholder (in relaxation_stubs.cpp of the owning folder) that does
// nothing or answers the plain value; the owner's module replaces it, and
// its declaration then moves to the owner's header.
#pragma once

#include "construct/construct.h"
#include "edit/edit.h"
#include "edit/motions.h"
#include "extras/extras.h"
#include "model/link.h"
#include "model/snapshot.h"
#include "model/vector.h"
#include "render/render.h"
#include "render/startup_services.h"

// ---------------------------------------------------------------------------
// Drawing, windows and views
// ---------------------------------------------------------------------------

constexpr int VIEW_WINDOW_SLOT = 0;
constexpr int PANEL_WINDOW_SLOT = 1;

extern int interaction_mode;
void redisplay_window(int slot);
void post_redisplay();
// Makes the window of the slot the current GLUT window.
void make_window_current(int slot);
void display_view_window();
extern void (*display_function)();
extern int rotors_on;
void step_rotors();

// ---------------------------------------------------------------------------
// Control panel
// ---------------------------------------------------------------------------

void draw_control_panel();

// ---------------------------------------------------------------------------
// Editing
// ---------------------------------------------------------------------------

void set_edit_mode(int on);
extern int drag_push;
extern int drag_push_sign;
extern Vector drag_ray;
extern Vector drag_target_window;
void mouse_to_world_ray(int x, int y, Vector *point, Vector *direction);
int nearest_bead_to_ray(const Vector *point, const Vector *direction);

// ---------------------------------------------------------------------------
// Construction: graph mode and tangle holders
// ---------------------------------------------------------------------------

void graph_relax_steps(int n);
// 1 when a tangle holder uses the bead.
int tangle_holders_use_bead(int bead);
// Renumbers the holders' beads after the bead was deleted.
void tangle_holders_bead_deleted(int bead);

// ---------------------------------------------------------------------------
// Extras: the hooks of the step, the utility sphere, gravity
// ---------------------------------------------------------------------------

struct UtilitySphere {
    Vector centre;
    double radius;
};
extern UtilitySphere utility_sphere;
extern Vector gravity_direction;
extern unsigned int special_mode;
constexpr unsigned int SPECIAL_LABELS = 0x1;

extern int scenery_dynamics;
extern int scenery_obstacles;
extern int oal_attached;
void update_plugin_step();
void scenery_dynamics_step();
int scenery_contains_point(const Vector *p);
void oal_update();
void exhibit_step_hook();
void map_compute();
int check_user_interrupt(int a, int b, int c, int d);
