// Rotors and component draw styles.
//
// A rotor is a point that runs along a fixed track (a copy of one
// component's polygon) by `rate` of the track per relaxation step.  Beads
// attached to it are pulled toward the point by a spring force or carried
// by it.  The phase p in [0, 1) places the point uniformly per track
// segment: s = (n - 1) p on an open track, n p on a closed one, the point
// between track points floor(s) and floor(s) + 1 (point 0 after the last).
//
// The draw styles draw every component by the letters of its style string
// ('b' bead spheres, 'c' cylinders, 's' smooth tube, 'x' trough, 'B' the
// component's beads); the trough sweeps `trough_section` along the
// smoothed path of the component.
#pragma once

#include "common/common.h"
#include "model/vector.h"

// Rotor flags.
constexpr int ROTOR_CLOSED = 1;
constexpr int ROTOR_ENABLED = 2;
constexpr int ROTOR_ON = 4;
constexpr int ROTOR_SHOWN = 8;
constexpr int ROTOR_MOVE = 16;
constexpr int ROTOR_PULL = 32;
constexpr int ROTOR_REVERSE = 64;

// What a rotor acts on: nothing, a bead, the first or last bead of a
// component, or a whole component.
enum RotorAttachment {
    ATTACH_NONE = 0,
    ATTACH_BEAD = 1,
    ATTACH_FIRST_BEAD = 2,
    ATTACH_LAST_BEAD = 3,
    ATTACH_COMPONENT = 4,
    // Of every component's first and last bead, the nearest to the rotor
    // point (only as a request; it is stored as 2 or 3).
    ATTACH_OPEN_END = 5,
};
enum RotorMethod { ROTOR_METHOD_PULL, ROTOR_METHOD_MOVE };

struct Rotor {
    Rotor *next, *prev;
    double phase;
    double rate;
    double period;
    int point_count;
    int attachment;
    int attachment_index;
    int anchor_bead;
    double red, green, blue;
    int flags;
    Vector point;
    char *name;
    int group;
    Vector *track;
};

struct RotorList {
    Rotor *first, *last;
};
extern RotorList rotor_list;
extern int rotors_present;

struct RotorDefaults {
    double marker_scale;
    double period;
    double phase;
    int group;
    double red, green, blue;
};
extern RotorDefaults rotor_defaults;

constexpr int TROUGH_MAX_POINTS = 1000;
struct TroughSection {
    Vector points[TROUGH_MAX_POINTS];
    int count;
    int open;
};
extern TroughSection trough_section;

// ---------------------------------------------------------------------------
// Rotors
// ---------------------------------------------------------------------------

// Frees every rotor and restores the defaults.
void reset_rotors();
// One rotor per component, named NAME (one component) or NAME0, NAME1, ...
void rotor_add(const char *name);
// The rotor of that exact name, or null.
Rotor *find_rotor(const char *name);
void rotor_delete(const char *name);
// The rotor's track becomes the whole link, when the bead counts agree.
void rotor_replace_track(const char *name);
// Attaches the rotor (all rotors for "all") to the beads by the method.
void rotor_attach_by_name(const char *name, RotorMethod method, RotorAttachment attachment, int index);
void rotor_attach(Rotor *r, RotorMethod method, RotorAttachment attachment, int index);
// Sets (on) or clears a flag of the named rotor, or of all for "all".
void rotor_set_flag(const char *name, int flag, bool on);
// rate = a rate + b.
void rotor_change_rate(const char *name, double a, double b);
// The default period; 0 is refused and becomes 100.
void rotor_set_default_period(double period);
void rotor_set_default_colour(double r, double g, double b);
// Places the rotor point for the rotor's phase.
void rotor_update_point(Rotor *r);
// One relaxation step of every rotor, in list order.
void step_rotors();
void step_rotor(Rotor *r);
// The shown rotors, inside the view transform (with graphics).
void draw_rotors();
void list_rotor(const Rotor *r);
void list_rotors();

// The current link, a tenth of its size, becomes the trough section.
void install_trough_section();

// ---------------------------------------------------------------------------
// Draw styles
// ---------------------------------------------------------------------------

// The scene-draw function of `dfunc new`.
void draw_components_by_style();
void draw_component_by_style(int c);
void draw_component_cylinders(int c);
// Mode 1 the smooth tube, mode 2 the trough, of `drawn_component`.
void draw_component_tube(int mode);

int rotor_action(CommandArgs &args);
