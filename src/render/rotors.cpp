// Rotors and component draw styles.
#include "render/rotors.h"

#include <GL/freeglut.h>
#include <GL/gl.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "model/colour.h"
#include "model/extents.h"
#include "model/link.h"
#include "physics/forces.h"
#include "render/colour_command.h"
#include "render/draw_knot.h"
#include "render/drawing_functions.h"
#include "render/materials.h"
#include "render/primitives.h"
#include "render/render.h"
#include "render/tube_frames.h"

// The list is doubly linked and owns its rotors; when it is empty both ends are null.
RotorList rotor_list = {nullptr, nullptr};
int rotors_present = 0;

// The fields run marker_scale, period, phase, group, then the colour, so a fresh rotor gets period
// 100 and phase 0. The set is const because reset_rotors copies it back over the editable
// rotor_defaults.
static const RotorDefaults ROTOR_START_DEFAULTS = {0.3, 100, 0, 0, 0.3, 0.5, 0.7};
RotorDefaults rotor_defaults = ROTOR_START_DEFAULTS;

// The count is 0 until install_trough_section succeeds, and draw_trough draws nothing for a count
// below 2.
TroughSection trough_section = {};

// ---------------------------------------------------------------------------
// The list
// ---------------------------------------------------------------------------

static void free_rotor(Rotor *r)
{
    // The rotor owns both arrays, allocated with new[] in rotor_add. Its neighbours' links are not
    // touched here, so a rotor must go through unlink_rotor first unless the whole list is being
    // dropped.
    delete[] r->name;
    delete[] r->track;
    delete r;
}

// Redirects the neighbours around r. A missing neighbour means r is at that end, so the list's own
// end pointer moves instead; for a sole rotor both ends become null.
static void unlink_rotor(Rotor *r)
{
    if (r->prev)
        r->prev->next = r->next;
    else
        rotor_list.first = r->next;
    if (r->next)
        r->next->prev = r->prev;
    else
        rotor_list.last = r->prev;
}

void reset_rotors()
{
    Rotor *r = rotor_list.first;
    while (r) {
        // The link is read before the rotor is freed, because r may not be touched afterwards.
        Rotor *next = r->next;
        free_rotor(r);
        r = next;
    }
    rotor_list = {nullptr, nullptr};
    rotors_present = 0;
    rotor_defaults = ROTOR_START_DEFAULTS;
}

Rotor *find_rotor(const char *name)
{
    // Searches in order of adding. rotor_add does not refuse a name already in use, so among
    // duplicates the oldest is found.
    for (Rotor *r = rotor_list.first; r; r = r->next)
        if (strcmp(r->name, name) == 0)
            return r;
    return nullptr;
}

static void no_rotor_named(const char *name)
{
    complain_s("!No rotor with name `%s'", name);
}

// Copies each component's bead positions, so the track stays put while the beads move on. Period,
// phase, colour and group are taken from rotor_defaults now; later changes of those defaults do
// not reach this rotor.
void rotor_add(const char *name)
{
    if (component_count <= 0) {
        complain("!Nothing to use!");
        return;
    }
    for (int c = 0; c < component_count; ++c) {
        const Component &comp = component_table[c];
        // Both bounds are inclusive: beads 10 to 14 make 5 track points.
        int n = comp.last - comp.first + 1;
        Rotor *r = new Rotor{};
        r->point_count = n;
        // At least one element is allocated, so that track[0] below lies within the array even for
        // a component without beads.
        r->track = new Vector[n > 0 ? n : 1];
        for (int i = 0; i < n; ++i)
            r->track[i] = bead_positions[comp.first + i];
        // The rotor starts enabled, running and shown, but without ROTOR_PULL or ROTOR_MOVE it
        // acts on no bead until rotor_attach sets one of them.
        r->flags = ROTOR_ENABLED | ROTOR_ON | ROTOR_SHOWN | (comp.closed ? ROTOR_CLOSED : 0);
        r->phase = rotor_defaults.phase;
        r->period = rotor_defaults.period;
        // The rate is the share of the track covered per step: period 100 gives 0.01, a lap of 100
        // steps. rotor_set_default_period keeps 0 out of this division.
        r->rate = 1.0 / rotor_defaults.period;
        r->red = rotor_defaults.red;
        r->green = rotor_defaults.green;
        r->blue = rotor_defaults.blue;
        r->group = rotor_defaults.group;
        r->attachment = ATTACH_NONE;
        r->anchor_bead = 0;
        char label[WORD_SLOT + 16];
        if (component_count == 1)
            snprintf(label, sizeof label, "%s", name);
        else
            snprintf(label, sizeof label, "%s%d", name, c);
        r->name = new char[strlen(label) + 1];
        strcpy(r->name, label);
        // Set before rotor_update_point, which leaves the point alone when it refuses. A one-bead
        // open component is refused at any phase, so its point stays on track[0].
        r->point = r->track[0];
        rotor_update_point(r);
        r->prev = rotor_list.last;
        r->next = nullptr;
        if (rotor_list.last)
            rotor_list.last->next = r;
        else
            rotor_list.first = r;
        rotor_list.last = r;
        rotors_present = 1;
    }
}

void rotor_delete(const char *name)
{
    Rotor *r = find_rotor(name);
    if (!r) {
        no_rotor_named(name);
        return;
    }
    // Unlinking reads r's own links, so it has to come before the free.
    unlink_rotor(r);
    free_rotor(r);
    sv::dirty = 1;
}

void rotor_replace_track(const char *name)
{
    Rotor *r = find_rotor(name);
    if (!r) {
        no_rotor_named(name);
        return;
    }
    // The track is overwritten in place, so its length may not change. bead_count covers the whole
    // link: a rotor made from a 50-bead component of a 100-bead link is refused.
    if (bead_count != r->point_count) {
        snprintf(message_buffer, sizeof message_buffer,
                 "!rotor has %d beads but replacement has %d beads (must be the same)", r->point_count, bead_count);
        complain(message_buffer);
        return;
    }
    for (int i = 0; i < bead_count; ++i)
        r->track[i] = bead_positions[i];
}

// ---------------------------------------------------------------------------
// Attaching and flags
// ---------------------------------------------------------------------------

void rotor_attach(Rotor *r, RotorMethod method, RotorAttachment attachment, int index)
{
    // Both method bits are cleared before one is set, so attaching again switches between pull and
    // move instead of combining them.
    r->flags &= ~(ROTOR_MOVE | ROTOR_PULL);
    r->flags |= method == ROTOR_METHOD_PULL ? ROTOR_PULL : ROTOR_MOVE;
    if (attachment != ATTACH_OPEN_END) {
        r->attachment = attachment;
        // The index is not compared with the link here; step_rotor does that at each step.
        r->attachment_index = index;
        return;
    }
    // The nearest end of all components (the first found on ties).
    double best = -1;
    // The negative best means no candidate yet. Distances are taken from the rotor's present
    // point, and the chosen end is kept even if another comes nearer later. Without components the
    // former attachment stays.
    for (int c = 0; c < component_count; ++c) {
        const int ends[2] = {component_table[c].first, component_table[c].last};
        for (int e = 0; e < 2; ++e) {
            double d = distance2_vector(&bead_positions[ends[e]], &r->point);
            if (best < 0 || d < best) {
                best = d;
                r->attachment = e == 0 ? ATTACH_FIRST_BEAD : ATTACH_LAST_BEAD;
                r->attachment_index = c;
            }
        }
    }
}

void rotor_attach_by_name(const char *name, RotorMethod method, RotorAttachment attachment, int index)
{
    // An open-end request ignores its index, so the sign matters for the other kinds only.
    if (attachment != ATTACH_OPEN_END && index < 0) {
        complain("!Index cannot be negative");
        return;
    }
    bool all = strcmp(name, "all") == 0;
    // For `all` the walk starts at the head of the list; for a single name the loop's step
    // expression ends it after one pass. With `all` an empty list is no error.
    Rotor *r = all ? rotor_list.first : find_rotor(name);
    if (!r) {
        if (!all)
            no_rotor_named(name);
        return;
    }
    for (; r; r = all ? r->next : nullptr)
        rotor_attach(r, method, attachment, index);
}

void rotor_set_flag(const char *name, int flag, bool on)
{
    // The word `all` is tested before the lookup, so a rotor that bears this name cannot be
    // addressed alone here.
    bool all = strcmp(name, "all") == 0;
    Rotor *r = all ? rotor_list.first : find_rotor(name);
    if (!r && !all)
        no_rotor_named(name);
    for (; r; r = all ? r->next : nullptr) {
        if (on)
            r->flags |= flag;
        else
            r->flags &= ~flag;
    }
    sv::dirty = 1;
}

void rotor_change_rate(const char *name, double a, double b)
{
    Rotor *r = find_rotor(name);
    if (!r) {
        no_rotor_named(name);
        return;
    }
    // One formula serves for scaling and setting: a = 2, b = 0 doubles the rate, while a = 0, b =
    // 0.02 makes it 0.02.
    r->rate = a * r->rate + b;
}

void rotor_set_default_period(double period)
{
    // Zero would be a divisor in rotor_add. A negative period is accepted and gives a negative
    // rate, so the rotor runs backwards.
    if (period == 0) {
        complain("!Can't have period of 0, setting period to default");
        period = 100;
    }
    rotor_defaults.period = period;
}

void rotor_set_default_colour(double r, double g, double b)
{
    rotor_defaults.red = r;
    rotor_defaults.green = g;
    rotor_defaults.blue = b;
}

// ---------------------------------------------------------------------------
// Stepping
// ---------------------------------------------------------------------------

// A point outside the track (a phase outside 0 ... 1 or a track too short
// to run along) is refused, and the point stays where it was.
void rotor_update_point(Rotor *r)
{
    // s measures the position in segments. An open track of 5 points has 4, so phase 0.3 gives s =
    // 1.2, k = 1, f = 0.2: a fifth of the way from track[1] to track[2].
    int n = r->point_count;
    bool closed = r->flags & ROTOR_CLOSED;
    double s = closed ? n * r->phase : (n - 1) * r->phase;
    int k = (int)s;
    double f = s - k;
    if (k < 0) {
        complain("!rotor error: K less than 0");
        return;
    }
    // An open track has no segment after its last point, so k may reach n - 2 at most; phase 1
    // gives n - 1 and is refused.
    if (!closed && k >= n - 1) {
        snprintf(message_buffer, sizeof message_buffer, "!rotor open error: %d %d\n", k, n);
        complain(message_buffer);
        return;
    }
    if (closed && k >= n) {
        snprintf(message_buffer, sizeof message_buffer, "!rotor closed error: %d %d\n", k, n);
        complain(message_buffer);
        return;
    }
    // The wrap to point 0 occurs on closed tracks only. With 5 points and phase 0.9, s = 4.5, so
    // the point lies halfway between track[4] and track[0].
    const Vector &a = r->track[k], &b = r->track[k + 1 == n ? 0 : k + 1];
    r->point = {(1 - f) * a.x + f * b.x, (1 - f) * a.y + f * b.y, (1 - f) * a.z + f * b.z};
}

static void pull_bead(int bead, const Vector *to)
{
    Vector force;
    // The pull is added to the forces already gathered for the bead; its position is left alone.
    spring_force_between_points(&bead_positions[bead], to, &force);
    add_vector(&bead_forces[bead], &bead_forces[bead], &force);
}

void step_rotor(Rotor *r)
{
    // A disabled rotor neither acts nor advances. Clearing ROTOR_ON instead stops only the advance
    // at the end, so the rotor keeps acting on its beads from a fixed point.
    if (!(r->flags & ROTOR_ENABLED))
        return;
    int n = r->attachment_index;
    // The index is checked against the present counts because the link may have changed since
    // attaching. If it no longer fits, bead stays -1 and the rotor runs on without acting.
    int bead = -1;
    if (r->attachment == ATTACH_BEAD && n < bead_count)
        bead = n;
    else if (r->attachment == ATTACH_FIRST_BEAD && n < component_count)
        bead = component_table[n].first;
    else if (r->attachment == ATTACH_LAST_BEAD && n < component_count)
        bead = component_table[n].last;
    if (bead >= 0) {
        // Kept for rotor_line_bead, which needs to know where the line from the point ends.
        r->anchor_bead = bead;
        if (r->flags & ROTOR_PULL)
            pull_bead(bead, &r->point);
        if (r->flags & ROTOR_MOVE)
            bead_positions[bead] = r->point;
    } else if (r->attachment == ATTACH_COMPONENT && n < component_count) {
        const Component &c = component_table[n];
        r->anchor_bead = c.first;
        // Each bead gets its own pull toward the same point, which can change the component's
        // shape; the move below keeps it.
        if (r->flags & ROTOR_PULL)
            for (int b = c.first; b <= c.last; ++b)
                pull_bead(b, &r->point);
        if (r->flags & ROTOR_MOVE) {
            // One offset shifts all beads alike. With the centre at (1, 0, 0) and the point at (3,
            // 0, 0), each bead moves by (2, 0, 0).
            Vector centre = {0, 0, 0}, by;
            get_component_centroid(&centre, n);
            sub_vector(&by, &r->point, &centre);
            for (int b = c.first; b <= c.last; ++b)
                add_vector(&bead_positions[b], &bead_positions[b], &by);
        }
    }
    if (!(r->flags & ROTOR_ON))
        return;
    double sense = r->flags & ROTOR_REVERSE ? -1 : 1;
    // The advance follows the action, so the beads have felt the point of the previous update.
    // Reversed from phase 0 at rate 0.01, the sum -0.01 wraps to 0.99.
    r->phase = positive_mod(r->phase + r->rate * sense, 1.0);
    if (r->phase < 0) {
        complain("!rotor phase zero");
        r->phase = 0;
    }
    // Wrapping a tiny negative phase can round to exactly 1, which rotor_update_point would
    // refuse; 0 is the same place on a closed track.
    if (r->phase == 1.0)
        r->phase = 0;
    rotor_update_point(r);
}

void step_rotors()
{
    for (Rotor *r = rotor_list.first; r; r = r->next)
        step_rotor(r);
}

// ---------------------------------------------------------------------------
// Drawing and listing
// ---------------------------------------------------------------------------

// The line to the beads: a whole component's goes to its first bead.
static int rotor_line_bead(const Rotor *r)
{
    if (r->attachment == ATTACH_COMPONENT)
        return r->attachment_index < component_count ? component_table[r->attachment_index].first : -1;
    // anchor_bead is written by step_rotor, so after a new attachment the line follows at the next
    // step. The bound covers a link that has since become shorter.
    return r->attachment != ATTACH_NONE && r->anchor_bead < bead_count ? r->anchor_bead : -1;
}

static void draw_rotor(const Rotor *r)
{
    if (!(r->flags & ROTOR_SHOWN))
        return;
    // Unlit, so that the lines show the rotor's own colour.
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    // The pushed attribute groups hold the enable switches and the current colour, so glPopAttrib
    // undoes these three calls.
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glColor3d(r->red, r->green, r->blue);
    glBegin(r->flags & ROTOR_CLOSED ? GL_LINE_LOOP : GL_LINE_STRIP);
    for (int i = 0; i < r->point_count; ++i)
        glVertex3d(r->track[i].x, r->track[i].y, r->track[i].z);
    glEnd();
    if (r->flags & ROTOR_ENABLED) {
        int bead = rotor_line_bead(r);
        if (bead >= 0) {
            glBegin(GL_LINES);
            glVertex3d(r->point.x, r->point.y, r->point.z);
            glVertex3d(bead_positions[bead].x, bead_positions[bead].y, bead_positions[bead].z);
            glEnd();
        }
        glPushMatrix();
        glTranslated(r->point.x, r->point.y, r->point.z);
        // The marker size is read from the shared defaults at drawing time, so changing it resizes
        // the markers of existing rotors too.
        double s = rotor_defaults.marker_scale;
        glScaled(s, s, s);
        // The marker's shape tells a running rotor (icosahedron) from a stopped one (tetrahedron).
        if (r->flags & ROTOR_ON)
            glutWireIcosahedron();
        else
            glutWireTetrahedron();
        glPopMatrix();
    }
    glPopAttrib();
}

void draw_rotors()
{
    if (!graphics_enabled)
        return;
    for (Rotor *r = rotor_list.first; r; r = r->next)
        draw_rotor(r);
}

// Indexed by the stored attachment, 0 to 4. ATTACH_OPEN_END needs no entry, since rotor_attach
// stores the end it found instead.
static const char *const ATTACHMENT_NAMES[] = {"none", "bead", "fbead", "lbead", "comp"};

void list_rotor(const Rotor *r)
{
    snprintf(message_buffer, sizeof message_buffer, "%s: period %.2f phase %.2f %f colour %.2f %.2f %.2f group %d ",
             r->name, r->period, r->phase, r->rate, r->red, r->green, r->blue, r->group);
    print_message(message_buffer);
    print_message(r->flags & ROTOR_ENABLED ? "enabled " : "disabled ");
    print_message(r->flags & ROTOR_ON ? "on " : "off ");
    print_message(r->flags & ROTOR_SHOWN ? "show " : "noshow ");
    if (r->flags & (ROTOR_PULL | ROTOR_MOVE)) {
        if (r->flags & ROTOR_PULL)
            print_message("pull ");
        if (r->flags & ROTOR_MOVE)
            print_message("move ");
        int kind = r->attachment >= 0 && r->attachment <= ATTACH_COMPONENT ? r->attachment : 0;
        snprintf(message_buffer, sizeof message_buffer, "%s %d ", ATTACHMENT_NAMES[kind], r->attachment_index);
        print_message(message_buffer);
    }
    print_message("\n");
}

void list_rotors()
{
    for (Rotor *r = rotor_list.first; r; r = r->next)
        list_rotor(r);
}

// ---------------------------------------------------------------------------
// The trough section
// ---------------------------------------------------------------------------

void install_trough_section()
{
    // The upper bound is the size of the points array. A refused link leaves the earlier section
    // installed.
    if (bead_count < 3 || bead_count > TROUGH_MAX_POINTS) {
        complain_d("!bad value of `%d' for number of beads", bead_count);
        return;
    }
    // The beads of all components are stored in one run. z is copied as well, but draw_trough uses
    // only x and y.
    for (int i = 0; i < bead_count; ++i)
        mult_vector(&trough_section.points[i], &bead_positions[i], 0.1);
    trough_section.count = bead_count;
    trough_section.open = component_count > 0 && !component_table[0].closed;
    print_message_d("current knot with %d beads installed as trough cross section\n", bead_count);
}

// ---------------------------------------------------------------------------
// Draw styles
// ---------------------------------------------------------------------------

void draw_component_cylinders(int ci)
{
    if (sv::ccmode == 1)
        use_material(MATERIAL_CYLINDER);
    // This runs before the component's colours are read below, so that any it assigns are used in
    // this drawing.
    if (sv::ccmode == 2)
        auto_colour_components(1);
    const Component &c = component_table[ci];
    if (sv::ccmode == 2 || sv::ccmode == 4)
        material_set_colour(MATERIAL_CYLINDER, MATERIAL_PART_DIFFUSE_AND_AMBIENT, c.red, c.green, c.blue);
    if (c.first == c.last)
        return;
    // Each cylinder joins a bead to its successor, so an open component stops one bead early: 10
    // beads give 9 cylinders when open and 10 when closed.
    int end = c.closed ? c.last : c.last - 1;
    for (int b = c.first; b <= end; ++b) {
        drawn_bead = b;
        draw_cylinder(&bead_positions[b], &bead_positions[bead_next[b]], c.radius);
    }
}

// One band of the trough: the quads between the previous and the current
// ring of the section.
static void emit_trough_band(const Vector *previous, const Vector *current, int points)
{
    for (int k = 1; k < points; ++k) {
        Vector e1, e2, n;
        // The normal comes from the two edges that meet at previous[k - 1] and serves the whole
        // quad, so each face is shaded flat.
        sub_vector(&e1, &previous[k], &previous[k - 1]);
        sub_vector(&e2, &current[k - 1], &previous[k - 1]);
        cross_vector(&n, &e1, &e2);
        normalize_vector(&n, &n);
        drawing_functions.begin_polygon();
        // Passing the address of x relies on x, y and z lying next to each other in Vector.
        drawing_functions.emit_normal(&n.x);
        drawing_functions.emit_vertex(&current[k - 1].x);
        drawing_functions.emit_vertex(&previous[k - 1].x);
        drawing_functions.emit_vertex(&previous[k].x);
        drawing_functions.emit_vertex(&current[k].x);
        drawing_functions.end_polygon();
    }
}

// The trough: the section swept along the Bezier path of the beads start
// ... end, in a frame carried along the path.
static void draw_trough(int start, int end)
{
    const TroughSection &s = trough_section;
    // A closed section needs three points to enclose an area, an open one only two. Paths of fewer
    // than 7 beads are not drawn.
    if (s.count < 2 || (s.count == 2 && !s.open) || end - start < 6)
        return;
    // Ring points: the section's, and point 0 again on a closed section.
    int points = s.count + (s.open ? 0 : 1);
    // Only two neighbouring rings are needed at a time, so two buffers are swapped by pointer. The
    // extra element holds the repeated first point of a closed section of the greatest size.
    static Vector rings[2][TROUGH_MAX_POINTS + 1];
    Vector *previous_ring = rings[0], *ring = rings[1];
    Vector previous_q = {0, 0, 0}, previous_u = {0, 0, 0};
    int steps = 0;
    double b = sv::bezcpp;
    for (int p = start; p <= end; ++p) {
        drawn_bead = p;
        const Vector &P = bead_positions[p], &A = bead_positions[bead_prev[p]], &B = bead_positions[bead_next[p]];
        // The piece for bead P runs from the midpoint before it to the midpoint after it, so the
        // pieces of neighbouring beads meet at the midpoint they share.
        Vector m0 = {(A.x + P.x) / 2, (A.y + P.y) / 2, (A.z + P.z) / 2};
        Vector m1 = {(P.x + B.x) / 2, (P.y + B.y) / 2, (P.z + B.z) / 2};
        // bezcpp slides both control points along the edges: at 1 they sit on the bead, at 0 on
        // the midpoints, which makes the piece a straight line.
        Vector c0 = {b * P.x + (1 - b) * m0.x, b * P.y + (1 - b) * m0.y, b * P.z + (1 - b) * m0.z};
        Vector c1 = {b * P.x + (1 - b) * m1.x, b * P.y + (1 - b) * m1.y, b * P.z + (1 - b) * m1.z};
        for (int j = 0; j < sv::ncurve; ++j) {
            // t stops short of 1 because that point is the next bead's t = 0; sampling it twice
            // would give a zero tangent.
            double t = (double)j / sv::ncurve, u = 1 - t;
            double w0 = u * u * u, w1 = 3 * t * u * u, w2 = 3 * t * t * u, w3 = t * t * t;
            Vector q = {w0 * m0.x + w1 * c0.x + w2 * c1.x + w3 * m1.x, w0 * m0.y + w1 * c0.y + w2 * c1.y + w3 * m1.y,
                        w0 * m0.z + w1 * c0.z + w2 * c1.z + w3 * m1.z};
            ++steps;
            // The first sample has no predecessor and so no tangent; it only supplies previous_q.
            if (steps > 1) {
                Vector tangent, normal, up;
                sub_vector(&tangent, &q, &previous_q);
                normalize_vector(&tangent, &tangent);
                // The first frame takes an arbitrary perpendicular. Later ones cross the tangent
                // with the previous up, which leaves that up minus its part along the new tangent,
                // so the section does not spin about the path.
                if (steps == 2)
                    perpendicular_vector(&normal, &tangent);
                else
                    cross_vector(&normal, &tangent, &previous_u);
                normalize_vector(&normal, &normal);
                cross_vector(&up, &normal, &tangent);
                for (int k = 0; k < points; ++k) {
                    // The section's x runs along up and its y along normal, scaled by cyl_rad;
                    // index s.count returns to point 0.
                    const Vector &xy = s.points[k < s.count ? k : 0];
                    double x = sv::cyl_rad * xy.x, y = sv::cyl_rad * xy.y;
                    ring[k] = {q.x + x * up.x + y * normal.x, q.y + x * up.y + y * normal.y,
                               q.z + x * up.z + y * normal.z};
                }
                // Step 2 builds the first ring, so there is nothing to join it to before step 3.
                if (steps > 2)
                    emit_trough_band(previous_ring, ring, points);
                Vector *swap = previous_ring;
                previous_ring = ring;
                ring = swap;
                previous_u = up;
            }
            previous_q = q;
        }
    }
}

void draw_component_tube(int mode)
{
    const Component &c = component_table[drawn_component];
    int n = c.last - c.first + 1;
    sv::HVB = 0;
    // One full turn is spread over all samples of the component: 50 beads with ncurve 10 give 500
    // steps of 2 pi / 500.
    sv::HVC = 2 * M_PI / (n * sv::ncurve);
    tube_texture_steps[0] = c.u_repeat / sv::nsegments;
    tube_texture_steps[1] = c.v_repeat / (n * sv::ncurve);
    // In mode 2 cyl_rad keeps its current value, which then scales the trough section.
    if (mode == 1)
        sv::cyl_rad = c.radius;
    if (sv::itw)
        sv::twist = c.twist;
    tube_path_restart(1);
    sv::par_Npoly = 0;
    if (sv::scmode == 1)
        use_material(MATERIAL_SMOOTH);
    else if (sv::scmode == 2 || sv::scmode == 4)
        material_set_colour(MATERIAL_SMOOTH, MATERIAL_PART_DIFFUSE_AND_AMBIENT, c.red, c.green, c.blue);
    // The end beads of an open component lack a neighbour on one side, so the path covers the
    // inner beads only.
    int start = c.closed ? c.first : bead_next[c.first];
    int end = c.closed ? c.last : bead_prev[c.last];
    if (mode == 2) {
        draw_trough(start, end);
        return;
    }
    if (!c.closed)
        draw_tube_end_cap(0, drawn_component);
    for (int b = start; b <= end; ++b) {
        drawn_bead = b;
        draw_smooth_tube_bead(&bead_positions[b], &bead_positions[bead_prev[b]], &bead_positions[bead_next[b]]);
    }
    if (c.closed)
        tube_path_close();
    else
        draw_tube_end_cap(1, drawn_component);
}

void draw_component_by_style(int ci)
{
    sv::npoly = 0;
    // draw_component_tube takes the component from this global instead of a parameter, so it must
    // be set before the letters are handled.
    drawn_component = ci;
    const Component &c = component_table[ci];
    // The size bound ends the loop when the letters fill the array without a terminating zero.
    // Styles add up in string order: `bs` draws the spheres, then the tube.
    for (int i = 0; i < (int)sizeof c.style && c.style[i]; ++i) {
        switch (c.style[i]) {
        case 'b':
            use_material(MATERIAL_BEAD);
            for (int b = c.first; b <= c.last; ++b)
                draw_sphere(&bead_positions[b], sv::bead_radius);
            break;
        case 'c': draw_component_cylinders(ci); break;
        case 's': draw_component_tube(1); break;
        case 'x': draw_component_tube(2); break;
        case 'B': draw_component_beads(ci); break;
        default: break;
        }
    }
}

void draw_components_by_style()
{
    // Called once, ahead of the components, since their tubes share these tables.
    update_tube_tables();
    for (int c = 0; c < component_count; ++c)
        draw_component_by_style(c);
}

// ---------------------------------------------------------------------------
// The `rotor` command
// ---------------------------------------------------------------------------

namespace {

// A remembered action: its name word, and for the flag pairs the sense.
struct RotorRequest {
    bool given = false;
    std::string name;
    bool on = false;
};

// The keywords in matching order.
enum RotorKeyword {
    KW_INIT, KW_LIST, KW_ADD, KW_LET, KW_DELETE, KW_REPLACE, KW_CHANGE, KW_MOVE, KW_PULL, KW_ENABLE, KW_DISABLE,
    KW_ON, KW_OFF, KW_FORWARD, KW_REVERSE, KW_SHOW, KW_NOSHOW, KW_PHASE, KW_GROUP, KW_PERIOD, KW_SCALE,
    KW_COLOUR, KW_COLOR, KW_COUNT
};
// The strings must stay in the order of RotorKeyword, because the index found is used as the
// keyword.
const char *const ROTOR_KEYWORDS[KW_COUNT] = {
    "init", "list", "add", "let", "delete", "replace", "change", "move", "pull", "enable", "disable", "on",
    "off", "forward", "reverse", "show", "noshow", "phase", "group", "period", "scale", "colour", "color"};

int rotor_keyword(const char *word)
{
    // The first match wins, so a short word such as `re`, which begins both replace and reverse,
    // is taken as the earlier one.
    for (int k = 0; k < KW_COUNT; ++k)
        if (match_prefix(word, ROTOR_KEYWORDS[k]))
            return k;
    return -1;
}

const char *const ATTACHMENT_WORDS[] = {"bead", "fbead", "lbead", "comp", "open"};
// Runs parallel to ATTACHMENT_WORDS; an entry added to one needs its partner here and a higher
// bound in rotor_action's search.
const RotorAttachment ATTACHMENT_KINDS[] = {ATTACH_BEAD, ATTACH_FIRST_BEAD, ATTACH_LAST_BEAD, ATTACH_COMPONENT,
                                            ATTACH_OPEN_END};

}  // namespace

int rotor_action(CommandArgs &a)
{
    int n = a.nargs;
    // Most keywords are only noted while the words are read and carried out after the loop, so
    // their order on the line does not matter. If a keyword is repeated, the last one counts.
    RotorRequest add, attach_name, remove, replace, change, enable, on, show, reverse;
    double change_a = 0, change_b = 0;
    bool attach_given = false;
    RotorMethod method = ROTOR_METHOD_PULL;
    std::string attachment_word;
    int attachment_index = 0;
    for (int i = 1; i <= n; ++i) {
        const char *w = a.words[i];
        int k = rotor_keyword(w);
        if (k < 0) {
            complain_s("!Unknown option `%s'\n", w);
            return 1;
        }
        // The number of words that must follow the keyword. move and pull take two even for
        // `open`, whose index is then ignored.
        int needs = k == KW_INIT || k == KW_LIST ? 0 : k == KW_CHANGE ? 3 : k == KW_MOVE || k == KW_PULL ? 2 : 1;
        if (i + needs > n) {
            complain(needs > 1 ? "!Missing parameters" : "!Missing parameter");
            return 1;
        }
        const char *next = a.words[i + 1];
        switch (k) {
        case KW_INIT: reset_rotors(); break;
        case KW_LIST: list_rotors(); break;
        // add also names the rotor for a later move or pull on the same line; let names an
        // existing one without adding.
        case KW_ADD: add = attach_name = {true, next}; break;
        case KW_LET: attach_name = {true, next}; break;
        case KW_DELETE: remove = {true, next}; break;
        case KW_REPLACE: replace = {true, next}; break;
        case KW_CHANGE:
            change = {true, next};
            // reals and ints start at the first argument while words starts at the command, so
            // words[i + 2] is reals[i + 1].
            change_a = a.reals[i + 1];
            change_b = a.reals[i + 2];
            break;
        case KW_MOVE:
        case KW_PULL:
            attach_given = true;
            method = k == KW_PULL ? ROTOR_METHOD_PULL : ROTOR_METHOD_MOVE;
            attachment_word = next;
            attachment_index = a.ints[i + 1];
            break;
        case KW_ENABLE:
        case KW_DISABLE: enable = {true, next, k == KW_ENABLE}; break;
        case KW_ON:
        case KW_OFF: on = {true, next, k == KW_ON}; break;
        case KW_FORWARD:
        case KW_REVERSE: reverse = {true, next, k == KW_REVERSE}; break;
        case KW_SHOW:
        case KW_NOSHOW: show = {true, next, k == KW_SHOW}; break;
        // Defaults change at once, before the deferred add, so `rotor add r period 50` gives r
        // period 50. They also stay changed if a later word is refused.
        case KW_PHASE: rotor_defaults.phase = a.reals[i]; break;
        case KW_GROUP: rotor_defaults.group = a.ints[i]; break;
        case KW_PERIOD: rotor_set_default_period(a.reals[i]); break;
        case KW_SCALE: rotor_defaults.marker_scale = a.reals[i]; break;
        case KW_COLOUR:
        case KW_COLOR: {
            int R, G, B;
            double r = 0, g = 0, b = 0;
            parse_colour_to_ints_and_doubles(next, &R, &G, &B, &r, &g, &b);
            rotor_set_default_colour(r, g, b);
            break;
        }
        default: break;
        }
        i += needs;
    }
    // Deletion comes before adding, so a name can be deleted and added again in one command;
    // attaching and flags come after adding, so they can reach the new rotor.
    if (replace.given)
        rotor_replace_track(replace.name.c_str());
    if (remove.given)
        rotor_delete(remove.name.c_str());
    if (add.given)
        rotor_add(add.name.c_str());
    if (attach_name.given && attach_given) {
        int kind = -1;
        for (int k = 0; k < 5 && kind < 0; ++k)
            if (match_prefix(attachment_word.c_str(), ATTACHMENT_WORDS[k]))
                kind = k;
        if (kind < 0)
            complain_s("!Unknown attachment `%s'\n", attachment_word.c_str());
        else
            rotor_attach_by_name(attach_name.name.c_str(), method, ATTACHMENT_KINDS[kind], attachment_index);
    }
    if (enable.given)
        rotor_set_flag(enable.name.c_str(), ROTOR_ENABLED, enable.on);
    if (on.given)
        rotor_set_flag(on.name.c_str(), ROTOR_ON, on.on);
    if (show.given)
        rotor_set_flag(show.name.c_str(), ROTOR_SHOWN, show.on);
    if (reverse.given)
        rotor_set_flag(reverse.name.c_str(), ROTOR_REVERSE, reverse.on);
    if (change.given)
        rotor_change_rate(change.name.c_str(), change_a, change_b);
    return 1;
}
