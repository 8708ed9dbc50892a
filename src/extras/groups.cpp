// Component groups: the link frozen into a two-state line figure that the
// scenery shows and animates.  The first half of the components is state
// 0, the second half state 1; the figure drawn is the bead-by-bead blend
// between them, tilted, placed, spun about an axis and morphed over time.
// Angles are in degrees, times in seconds of the program clock.
#include "extras/extras.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>

#include "common/common.h"
#include "model/link.h"

// Null means that there are no groups yet; group_count() reads that as 0. A group's number is its
// place in this vector.
std::vector<ComponentGroup> *group_table = nullptr;
float group_line_width = 1.0f;

namespace {

// A usable group has an index in range and a non-empty name. The drawing and query functions start
// with this test, so a bad index does nothing there.
bool group_exists(int g)
{
    return group_table && g >= 0 && g < (int)group_table->size() && !(*group_table)[(size_t)g].name.empty();
}

// Clears the motion but keeps the frozen geometry, the tilt axis and the times of the morph.
void reset_group(ComponentGroup &g)
{
    g.state = 0;
    g.rolling = false;
    g.tilt_angle = g.rotation_frequency = g.rotation_phase = g.current_rotation = 0;
    g.position = {0, 0, 0};
    g.spin_axis = {0, 0, 1};
}

// The number of word w is args.reals[w - 1], so a vector starting at word 3 is read from reals[2],
// reals[3] and reals[4].
Vector vector_at(const CommandArgs &args, int word)
{
    return {args.reals[word - 1], args.reals[word], args.reals[word + 1]};
}

}  // namespace

// Overwrites the pointer without deleting an old table, so call it only while group_table is null,
// as group_add does.
void init_groups()
{
    print_message("init_groups () NOT MEMORY MANAGED PROPERLY!!\n");
    group_table = new std::vector<ComponentGroup>();
}

// Leaves the pointer null, so a second call is harmless and the next group_add builds a fresh
// table.
void free_groups()
{
    delete group_table;
    group_table = nullptr;
}

int group_count()
{
    return group_table ? (int)group_table->size() : 0;
}

// Freezes the current link into a new group and then deletes the link. The refusals all come
// before the table or the link is changed, so after a failure the link is still there.
bool group_add(const char *name, int states)
{
    if (!group_table)
        init_groups();
    if (bead_count < 3) {
        complain("!nothing to add");
        return false;
    }
    // Must come before the modulo below, which would divide by zero for 0 states.
    if (states < 1) {
        complain("!must have at least one state");
        return false;
    }
    const int nc = component_count, nb = bead_count;
    if (nc % states != 0) {
        complain_dd("!number of components (%d) must be multiple of number of states (%d)", nc, states);
        return false;
    }
    if (states != 2) {
        complain("!can only handle 2 states for now!");
        return false;
    }
    if (group_count() >= MAX_GROUPS) {
        complain_d("!too many groups (at most %d)", MAX_GROUPS);
        return false;
    }
    ComponentGroup g;
    g.component_beads.resize((size_t)nc);
    g.copies.resize((size_t)nc);
    for (int c = 0; c < nc; ++c) {
        const Component &k = component_table[c];
        g.component_beads[(size_t)c] = k.last - k.first + 1;
        g.copies[(size_t)c] = {k.first, k.last, {k.red, k.green, k.blue}};
    }
    // Component k morphs into component k + nc / 2, so the two need equal bead counts: with 4
    // components, 0 pairs with 2 and 1 with 3. This also makes nb / 2 the exact size of one state.
    for (int k = 0; k < nc / 2; ++k)
        if (g.component_beads[(size_t)k] != g.component_beads[(size_t)(k + nc / 2)]) {
            complain_dd("!number of beads (%d) is not equal to (%d)", g.component_beads[(size_t)k],
                        g.component_beads[(size_t)(k + nc / 2)]);
            return false;
        }
    g.name = name;
    g.states = 2;
    g.beads = nb;
    g.components = nc;
    g.components_per_state = nc / 2;
    g.beads_per_state = nb / 2;
    // The group owns a copy of both states' beads, while points has room for one blended state
    // only.
    g.positions.assign(bead_positions, bead_positions + nb);
    g.points.assign((size_t)(nb / 2), Vector{0, 0, 0});
    const double now = elapsed_seconds();
    g.zero_time = g.last_drawing = now;
    g.spin_axis = {0, 0, 1};
    // About 115 days ahead, so group_advance sees no morph due until the "transform" option sets a
    // real start.
    g.transform_start = now + 9999999.9;
    // The largest distance from the origin among the beads of state 0; group_roll_distance uses it
    // as the wheel's radius.
    for (int i = 0; i < nb / 2; ++i)
        g.radius = std::max(g.radius, length_vector(&g.positions[(size_t)i]));
    group_table->push_back(std::move(g));
    // Comes last because the positions, colours and bead ranges had to be copied out of the link
    // first.
    execute_command_text("delete all");
    return true;
}

// The name must match exactly, and among duplicates the earliest group wins.
int group_find(const char *name)
{
    for (int g = 0; g < group_count(); ++g)
        if ((*group_table)[(size_t)g].name == name)
            return g;
    return NO_GROUP;
}

// Leaves *out untouched when there is no such group, so the caller should set it beforehand.
void group_position(int g, Vector *out)
{
    if (group_exists(g))
        *out = (*group_table)[(size_t)g].drawn_position;
}

double group_roll_distance(int g, double since)
{
    if (!group_exists(g))
        return 0;
    const ComponentGroup &k = (*group_table)[(size_t)g];
    // Turns made times the circumference. At 90 degrees per second and radius 2, 4 seconds give 1
    // turn, or about 12.57. The present frequency is applied to the whole span.
    return (elapsed_seconds() - since) * k.rotation_frequency / 360.0 * 2 * M_PI * k.radius;
}

// Brings state, rotation and drawn position up to time now. It moves last_drawing, so a second
// call with the same time adds no further frequency term.
void group_advance(int g, double now)
{
    if (!group_exists(g))
        return;
    ComponentGroup &k = (*group_table)[(size_t)g];
    // The morph is linear and stops at 1: with start 10 and duration 4, time 11 gives 0.25. A
    // duration of zero or less jumps to 1. Before the start, the state set by hand stays.
    if (now > k.transform_start)
        k.state = k.transform_duration > 0 ? std::min(1.0, (now - k.transform_start) / k.transform_duration) : 1.0;
    // Scaling by the elapsed time keeps the spin rate independent of the frame rate: 0.1 seconds
    // at 90 degrees per second adds 9 degrees.
    k.current_rotation += (now - k.last_drawing) * k.rotation_frequency + k.rotation_phase;
    k.last_drawing = now;
    k.drawn_position = k.position;
}

void group_blend_points(int g)
{
    if (!group_exists(g))
        return;
    ComponentGroup &k = (*group_table)[(size_t)g];
    const int half = k.beads_per_state;
    // Bead i is blended with its partner half a table further on: with 50 beads per state, bead 7
    // goes with bead 57.
    for (int i = 0; i < half; ++i)
        lerp_vector(&k.points[(size_t)i], &k.positions[(size_t)i], &k.positions[(size_t)(i + half)], k.state);
}

void draw_group(int g)
{
    if (!group_exists(g))
        return;
    ComponentGroup &k = (*group_table)[(size_t)g];
    // The blend uses the state that the previous drawing left.
    group_blend_points(g);
    // Without graphics the clock-driven values still move on, but no GL call is made.
    if (!graphics_enabled) {
        group_advance(g, elapsed_seconds());
        return;
    }
    glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glPushMatrix();
    // GL applies the last transformation to the vertices first: the figure is spun, then moved to
    // its position, then tilted, so the tilt swings the position too.
    glRotated(k.tilt_angle, k.tilt_axis.x, k.tilt_axis.y, k.tilt_axis.z);
    // Has to precede the translation and the spin below, which read the values it updates.
    group_advance(g, elapsed_seconds());
    glLineWidth(group_line_width);
    glTranslated(k.drawn_position.x, k.drawn_position.y, k.drawn_position.z);
    glRotated(k.current_rotation, k.spin_axis.x, k.spin_axis.y, k.spin_axis.z);
    // Only the first half of the copies is drawn, since points holds one blended figure in the
    // bead numbering of state 0.
    for (int c = 0; c < k.components_per_state; ++c) {
        const GroupComponent &copy = k.copies[(size_t)c];
        glColor3dv(copy.colour);
        glBegin(GL_LINE_LOOP);
        // The range includes copy.last; the second test keeps the index inside points.
        for (int i = copy.first; i <= copy.last && i < k.beads_per_state; ++i)
            glVertex3d(k.points[(size_t)i].x, k.points[(size_t)i].y, k.points[(size_t)i].z);
        glEnd();
    }
    glPopMatrix();
    glPopAttrib();
}

namespace {

// The options of one named group from word `from` on.
void group_options(ComponentGroup &g, int index, CommandArgs &args, int from)
{
    const int n = args.nargs;
    // Here args.reals[i] is the number of the word after w. Each branch skips its own values, and
    // the loop's ++i then reaches the next option.
    for (int i = from; i <= n; ++i) {
        const char *w = args.words[i];
        // An option with too few words after it fails this test and ends up reported as unknown.
        auto has = [&](int values) { return i + values <= n; };
        if (match_prefix(w, "axis") && has(3)) {
            g.tilt_axis = vector_at(args, i + 1);
            i += 3;
        } else if (match_prefix(w, "raxis") && has(3)) {
            g.spin_axis = vector_at(args, i + 1);
            i += 3;
        } else if (match_prefix(w, "position") && has(3)) {
            g.position = vector_at(args, i + 1);
            i += 3;
        } else if (match_prefix(w, "angle") && has(1)) {
            g.tilt_angle = args.reals[i];
            i += 1;
        } else if (match_prefix(w, "rotation") && has(3)) {
            g.rotation_frequency = args.reals[i];
            g.rotation_phase = args.reals[i + 1];
            g.current_rotation = args.reals[i + 2];
            i += 3;
        } else if (match_prefix(w, "transform") && has(2)) {
            // The start is given relative to now: "transform 2 3" begins in 2 seconds and is
            // complete after 5.
            g.transform_start = elapsed_seconds() + args.reals[i];
            g.transform_duration = args.reals[i + 1];
            i += 2;
        } else if (match_prefix(w, "state") && has(1)) {
            g.state = args.reals[i];
            i += 1;
        } else if (match_prefix(w, "rolling") && has(1)) {
            if (args.reals[i] != 0)
                complain("!rolling is not working!");
            g.rolling = false;
            i += 1;
        } else if (match_prefix(w, "info")) {
            snprintf(message_buffer, sizeof message_buffer, "Group %s (%d) in state %f (%d states)\n",
                     g.name.c_str(), index, g.state, g.states);
            print_message(message_buffer);
            snprintf(message_buffer, sizeof message_buffer, "axis %f %f %f\n", g.tilt_axis.x, g.tilt_axis.y,
                     g.tilt_axis.z);
            print_message(message_buffer);
            snprintf(message_buffer, sizeof message_buffer, "rotation freq %f phase %f current %f\n",
                     g.rotation_frequency, g.rotation_phase, g.current_rotation);
            print_message(message_buffer);
        } else
            complain_s("!unknown option `%s'", w);
    }
}

}  // namespace

// The first word is tried as a keyword before it is looked up as a group name, so a group whose
// name matches a keyword can't be addressed here.
int group_action(CommandArgs &args)
{
    const int n = args.nargs;
    const char *w = n >= 1 ? args.words[1] : "";
    if (match_prefix(w, "add")) {
        // A missing state count is passed as 0, which group_add refuses with its own message.
        group_add(n >= 2 ? args.words[2] : "", n >= 3 ? args.ints[2] : 0);
    } else if (match_prefix(w, "list")) {
        for (int g = 0; g < group_count(); ++g) {
            const ComponentGroup &k = (*group_table)[(size_t)g];
            snprintf(message_buffer, sizeof message_buffer, "#%d: %s ns %d nb %d nc %d ra %f\n", g, k.name.c_str(),
                     k.states, k.beads, k.components, k.radius);
            print_message(message_buffer);
        }
    } else if (match_prefix(w, "reset")) {
        for (int g = 0; g < group_count(); ++g)
            reset_group((*group_table)[(size_t)g]);
        group_line_width = 1.0f;
        print_message("groups reset\n");
    } else if (match_prefix(w, "rolling")) {
    } else if (match_prefix(w, "state")) {
        for (int g = 0; g < group_count(); ++g)
            (*group_table)[(size_t)g].state = args.reals[1];
    } else if (match_prefix(w, "width")) {
        group_line_width = (float)args.reals[1];
    } else if (match_prefix(w, "zerotime")) {
        const double now = elapsed_seconds();
        for (int g = 0; g < group_count(); ++g)
            (*group_table)[(size_t)g].zero_time = now;
    } else if (match_prefix(w, "init")) {
        // Only drops the table; the next "add" creates a new one.
        free_groups();
    } else {
        if (!group_table) {
            complain("!no groups");
            return 1;
        }
        int g = group_find(w);
        if (g == NO_GROUP) {
            complain_s("!no group with name `%s'", w);
            return 1;
        }
        group_options((*group_table)[(size_t)g], g, args, 2);
    }
    return 1;
}
