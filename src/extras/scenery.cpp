// Scenery objects: entity objects, pictures of the link and component
// groups drawn around the link, fixed or attached to beads, component ends,
// centroids and texts; they grow, turn, drift and follow the centred link.
// The list is drawn in depth order (untextured opaque objects first), and
// the `scenery` command places, changes, lists, deletes and saves them.
#include "extras/extras.h"

#include <GL/freeglut.h>
#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/common.h"
#include "common/line_runner.h"
#include "model/colour.h"
#include "model/drawing_state.h"
#include "model/extents.h"
#include "model/files.h"
#include "model/link.h"
#include "physics/crossings.h"
#include "physics/forces.h"
#include "physics/measures.h"
#include "extras/upcalls.h"

// Keeps placed objects in a doubly linked list and draws them in one pass: draw_scenery_objects
// builds the billboard matrix, scenery_sort relinks the list from far to near, and draw_one finds
// an object's place, eases its scale and draws its payload. scenery_command reads a command line
// and either changes the settings here or places objects, and new_scenery_object copies the
// current settings into the new object. EOBJ data are shared between objects by reference count,
// while a one-entry file cache points at the last object read. The sphere is separate from the
// list: it is compiled into a display list and rebuilt at its next drawing after a change that
// affects its triangles or colours.
SceneryObject *scenery_head = nullptr, *scenery_tail = nullptr;
int scenery_on = 0;
// Ids count up from 0 and are not reused after a deletion; scenery_reset starts them again once it
// clears the list. The group number and priority are stamped on objects as they are created, so
// changing them leaves earlier objects as they were.
int scenery_next_id = 0, scenery_group_number = 0, scenery_priority = 0;
double scenery_scale = 1.0, scenery_grow_rate = 1.0, scenery_shrink_rate = 1.0, scenery_display_scale = 1.0;
Vector scenery_offset = {0, 0, 0};
unsigned scenery_orientation_mode = 0;
int scenery_dynamics = 0, scenery_rolling = 0, scenery_movable = 0, scenery_sort_on = 1, scenery_avoid = 0;
// Turns 1 when a file is read whose object carries EOBJ_OBSTACLE. scenery_reset sets it back to 0;
// deleting the object does not.
int scenery_obstacles = 0;
int scenery_eobj_flags = 0;
double scenery_alpha = 1.0;
double scenery_eobj_colour[3] = {1, 1, 1};
// Holds a reference of its own, so the data outlive the scenery objects that show them. `scenery
// object |` places another object from it without reading a file.
eOBJ *resident_eobj = nullptr;

namespace {

double billboard_matrix[16];
// Column-major, as glMultMatrixd expects. `scenery test` fills its first three columns, and
// objects with SCENERY_TESTING are drawn through it.
double test_matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// Time of the last drawing pass in seconds. draw_one subtracts it from the present time to get the
// step by which scales grow or shrink.
double previous_pass_time = 0;
// Kept between passes to save allocations. It grows but does not shrink, so entries past the
// current count may be left over from a longer list and must not be read.
std::vector<SceneryObject *> sort_array;

// The EOBJ file cache: the name last typed, the object read from it (no
// reference of its own) and the load flags it was read with.
std::string cached_name;
eOBJ *cached_object = nullptr;
int cached_flags = 0;

// The slot of `scenery push` and `scenery pop`.
struct SavedSettings {
    int group_number;
    double vertex_scale, scale;
    int priority;
};
// There is one slot, not a stack: a second push overwrites the first, and a pop without a push
// brings back group 0, both scales 1 and priority 0.
SavedSettings saved_settings = {0, 1.0, 1.0, 0};

// Forgets the object without releasing it, because the cache owns no reference. delete_one needs
// this since its release may have freed the data. `scenery alpha` needs it since the alpha is not
// part of the cache key, and a hit would return data made with the old value.
void clear_cache()
{
    cached_object = nullptr;
}

// A row of the column-major view rotation, that is, the direction in the link's space that the
// view turns onto a screen axis: row 1 points up on the screen and row 2 towards the viewer.
Vector view_row(int row)
{
    return {view_rotation[row], view_rotation[4 + row], view_rotation[8 + row]};
}

// A frame at bead b with reference r: across, along the link, the third.
void bead_frame(int b, const Vector &r)
{
    if (b < 0 || b >= bead_count)
        return;
    // The direction of the link at b is taken from its previous to its next bead, so it does not
    // favour either of the two edges that meet there.
    const Vector &a = bead_positions[bead_prev[b]], &c = bead_positions[bead_next[b]];
    Vector t = {c.x - a.x, c.y - a.y, c.z - a.z};
    double l = std::sqrt(t.x * t.x + t.y * t.y + t.z * t.z);
    // Without a direction no frame exists, so the matrix is left as it is and the object is drawn
    // unturned. The same happens further down when r is parallel to the link and the cross product
    // vanishes.
    if (l == 0)
        return;
    t = {t.x / l, t.y / l, t.z / l};
    Vector n = {t.y * r.z - t.z * r.y, t.z * r.x - t.x * r.z, t.x * r.y - t.y * r.x};
    l = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (l == 0)
        return;
    n = {n.x / l, n.y / l, n.z / l};
    // The third axis is r without its part along the link. With t = (0, 1, 0) and r = (0, 0, 1), n
    // is (1, 0, 0) and u is (0, 0, 1), a right-handed frame whose third axis faces along r.
    Vector u = {n.y * t.z - n.z * t.y, n.z * t.x - n.x * t.z, n.x * t.y - n.y * t.x};
    mult_matrix_frame(&n, &t, &u);
}

// Frees what the object owns, then takes it out of the list and deletes it. A missing neighbour
// means that scenery_head or scenery_tail is changed instead. The caller must have read o->next
// beforehand if it goes on walking the list.
void delete_one(SceneryObject *o)
{
    if (o->kind == SCENERY_EOBJ) {
        release_eobj((eOBJ *)o->payload);
        clear_cache();
    } else if (o->kind == SCENERY_QUAD && o->payload) {
        TexturedQuad *q = (TexturedQuad *)o->payload;
        // A texture belongs to one quad and goes with it. Without graphics the GL call is left out
        // and just the memory is freed.
        if (q->texture && graphics_enabled)
            glDeleteTextures(1, &q->texture);
        delete q;
    }
    (o->prev ? o->prev->next : scenery_head) = o->next;
    (o->next ? o->next->prev : scenery_tail) = o->prev;
    delete o;
}

// The position of an attached object now; false when its index is out of
// range (the object is skipped in this pass).
bool attachment_position(SceneryObject *o, int *frame_bead)
{
    *frame_bead = 0;
    // The indices are checked here in each pass, because the link can lose beads or components
    // after an object was attached. Texts, centroids and unattached objects leave *frame_bead at
    // 0, so an orientation mode takes its frame from bead 0 for them.
    switch (o->flags & SCENERY_ATTACHMENT_MASK) {
    case SCENERY_BCOMP:
    case SCENERY_ECOMP:
        if (o->index < 0 || o->index >= component_count)
            return false;
        *frame_bead = (o->flags & SCENERY_BCOMP) ? component_table[o->index].first : component_table[o->index].last;
        o->position = bead_positions[*frame_bead];
        return true;
    case SCENERY_BEAD: {
        if (o->index < 0 || o->index >= bead_count)
            return false;
        // The fraction moves the object along the edge to the next bead: with f = 0.25 it stands
        // at three quarters of a plus one quarter of b.
        const Vector &a = bead_positions[o->index], &b = bead_positions[bead_next[o->index]];
        const double f = o->fraction;
        o->position = {(1 - f) * a.x + f * b.x, (1 - f) * a.y + f * b.y, (1 - f) * a.z + f * b.z};
        *frame_bead = o->index;
        return true;
    }
    case SCENERY_TXT:
        extras_upcalls.txt_unproject_position(&o->position, o->index);
        return true;
    case SCENERY_CMCOMP:
        if (o->index < 0 || o->index >= component_count)
            return false;
        get_component_centroid(&o->position, o->index);
        return true;
    default:
        return true;
    }
}

// Points in four dimensions stand where their first three coordinates say
// (the projection of the four-dimensional view is an orthographic one).
void project_4d(SceneryObject *o)
{
    o->position = {o->point_4d[0], o->point_4d[1], o->point_4d[2]};
}

void draw_quad(const TexturedQuad *q, bool *texturing)
{
    // Texturing is switched on at the first quad of a pass and then stays on; the flag spares
    // later quads the call. The glPopAttrib in draw_scenery_objects restores the state.
    if (!*texturing) {
        glEnable(GL_TEXTURE_2D);
        *texturing = true;
    }
    glBindTexture(GL_TEXTURE_2D, q->texture);
    // The default texture environment multiplies the texture by the current colour, so white keeps
    // the colours of the picture and drops whatever the object drawn before left set.
    glColor3d(1, 1, 1);
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i) {
        glTexCoord2dv(q->texture_coordinates[i]);
        glVertex3dv(q->corners[i]);
    }
    glEnd();
}

// Draws one object at time `now`. `s` is the inverse of the view scale. The object itself is
// updated on the way: its position, roll time and current scale are stored for later passes.
void draw_one(SceneryObject *o, double now, double s, bool *texturing)
{
    int frame_bead = 0;
    if (!attachment_position(o, &frame_bead))
        return;
    if (o->flags & SCENERY_4D)
        project_4d(o);
    // group_roll_distance gives the fall since last_roll, and last_roll then moves to now so that
    // no stretch of time is counted twice. Objects that are not groups roll with group 0.
    if (o->rolling) {
        o->position.y -= group_roll_distance(o->kind == SCENERY_GROUP ? o->group : 0, o->last_roll);
        o->last_roll = now;
    }
    // GL applies the last of these transforms to the vertices first: the turn, then the extra
    // offset, the scales, the orientation and at last the move into place. So the object spins
    // about its own origin, and its offset is scaled and oriented but does not circle with the
    // spin.
    glPushMatrix();
    glTranslated(o->position.x, o->position.y, o->position.z);
    if (o->flags & SCENERY_BILLBOARD)
        glMultMatrixd(billboard_matrix);
    else if (o->flags & SCENERY_ORIENTATION) {
        // The frame's third axis leans towards the viewer, and the shift along it lifts the object
        // off the link. With a cyl_rad of 0.9 it is 0.9 * 1.2 + 0.1 = 1.18.
        bead_frame(frame_bead, view_row(2));
        glTranslated(0, 0, sv::cyl_rad * 1.2 + 0.1);
    } else if (o->flags & SCENERY_WALK)
        bead_frame(frame_bead, {0, 0, 1});
    else if (o->flags & SCENERY_YORIENTATION)
        bead_frame(frame_bead, view_row(1));
    else if (o->flags & SCENERY_TESTING)
        glMultMatrixd(test_matrix);
    // Cancels the scale of the view, so the object keeps its size on the screen while the user
    // zooms.
    if (o->flags & SCENERY_UNSCALED)
        glScaled(s, s, s);
    // The scale moves by rate times elapsed seconds: from 1 towards 2 at rate 1, a pass after 0.25
    // s gives 1.25. After a pause in drawing dt is large, and min and max stop the scale exactly
    // on the target, which also ends this branch.
    if (o->current_scale != o->target_scale) {
        const double dt = now - previous_pass_time;
        if (o->target_scale > o->current_scale)
            o->current_scale = std::min(o->target_scale, o->current_scale + dt * o->grow_rate);
        else
            o->current_scale = std::max(o->target_scale, o->current_scale - dt * o->shrink_rate);
    }
    const double k = o->current_scale * scenery_display_scale;
    glScaled(k, k, k);
    glTranslated(o->extra_offset.x, o->extra_offset.y, o->extra_offset.z);
    // std::fmod keeps the sign of its first argument, so a negative rate or phase gives a negative
    // rest; -90 becomes 270. The reduction also keeps the angle small however long the program
    // runs.
    double angle = std::fmod(o->turn_rate * now + o->turn_phase, 360.0);
    if (angle < 0)
        angle += 360.0;
    glRotated(angle, o->turn_axis.x, o->turn_axis.y, o->turn_axis.z);
    if (o->kind == SCENERY_GROUP)
        draw_group(o->group);
    else if (o->kind == SCENERY_EOBJ)
        draw_eobj((const eOBJ *)o->payload);
    else if (o->kind == SCENERY_QUAD && o->payload)
        draw_quad((const TexturedQuad *)o->payload, texturing);
    glPopMatrix();
}

// Reads the EOBJ file (through the cache); null after a complaint.
eOBJ *load_eobj_file(const char *file, bool *instance)
{
    *instance = false;
    // A hit returns the same eOBJ, not a copy, so a later change of its colour or alpha shows on
    // all the objects that share it. The load flags are compared too, since they change what the
    // reader builds.
    if (cached_object && cached_name == file && cached_flags == scenery_eobj_flags) {
        *instance = true;
        return cached_object;
    }
    // The name is stored and the pointer cleared before the file is tried. If opening or reading
    // then fails, the cache holds no object, and the old one cannot be returned under the new
    // name.
    cached_name = file;
    cached_object = nullptr;
    // The extra bytes leave room for the suffix after a name that fills a whole word slot.
    char name[WORD_SLOT + 8];
    snprintf(name, sizeof name, "%s", file);
    if (!ends_with_ci(".eobj", name))
        add_suffix(".eobj", name);
    FILE *stream = nullptr;
    if (!open_file_searched(name, "r", &stream))
        return nullptr;
    eOBJ *object = read_eobj(stream, scenery_eobj_flags, scenery_alpha);
    fclose(stream);
    if (!object)
        return nullptr;
    // The cache takes no reference here. scenery_attach_eobj adds one for the scenery object that
    // it makes from the result.
    cached_object = object;
    cached_flags = scenery_eobj_flags;
    if (scenery_alpha != 1.0)
        set_eobj_alpha(object, scenery_alpha);
    const bool active = (object->flags & EOBJ_OBSTACLE) != 0;
    if (active)
        scenery_obstacles = 1;
    if (sv::verbose) {
        print_message("EOBJ ");
        if (object->name) {
            snprintf(message_buffer, sizeof message_buffer, "`%s' ", object->name);
            print_message(message_buffer);
        }
        if (active)
            print_message("(ACTIVE) ");
        print_message("successfully read\n");
    }
    return object;
}

// A parsed location of `scenery object` and `scenery knot`.
struct Location {
    Vector position = {0, 0, 0};
    // The attachment kind, or 0 for a fixed position. `index` and `fraction` have a meaning when
    // it is set.
    unsigned bit = 0;
    int index = 0;
    double fraction = 0;
    // Set for a place typed as three coordinates, and not for a bead midpoint or a point in four
    // dimensions. finish_placement makes just such objects movable.
    bool point_placement = false;
    bool four_d = false;
    double point_4d[4] = {0, 0, 0, 0};
};

// Words 3 on (after the subcommand and its object word); false after a
// complaint or a silent end.
bool parse_location_words(const CommandArgs &args, Location &loc, bool group_words)
{
    // The number of words decides the form: a location word with its value, three coordinates or
    // `mbead` with two beads, or four coordinates. Numeric values sit one place before their word,
    // so words[3] has its number in reals[2], and reals[3] belongs to the word after the location
    // word.
    const int n = args.nargs;
    if (n == 4) {
        loc.bit = scenery_parse_location(args.words[3], args.reals[3], &loc.index, &loc.fraction, group_words);
        return loc.bit != 0;
    }
    if (n == 5) {
        if (match_prefix(args.words[3], "mbead")) {
            const double b1 = args.reals[3], b2 = args.reals[4];
            // Bead numbers may have a fraction, which bead_interpolate resolves. This test rejects
            // numbers outside the range up to the capacity without a message.
            if (b1 < 0 || b1 > bead_capacity || b2 < 0 || b2 > bead_capacity)
                return false;
            Vector p1 = {0, 0, 0}, p2 = {0, 0, 0};
            if (!bead_interpolate(&p1, b1) || !bead_interpolate(&p2, b2))
                return false;
            // The midpoint is worked out once and stored as a fixed position; the object does not
            // follow the two beads afterwards.
            loc.position = {(p1.x + p2.x) / 2, (p1.y + p2.y) / 2, (p1.z + p2.z) / 2};
            snprintf(message_buffer, sizeof message_buffer,
                     "scenery located at (%f, %f, %f) midpoint of beads %.1f and %.1f\n", loc.position.x,
                     loc.position.y, loc.position.z, b1, b2);
            print_message(message_buffer);
            return true;
        }
        loc.position = {args.reals[2], args.reals[3], args.reals[4]};
        loc.point_placement = true;
        return true;
    }
    if (n == 6) {
        loc.four_d = true;
        for (int i = 0; i < 4; ++i)
            loc.point_4d[i] = args.reals[2 + i];
        loc.position = {loc.point_4d[0], loc.point_4d[1], loc.point_4d[2]};
        return true;
    }
    // With no location words the defaults stand: an unattached object at the origin.
    return true;
}

// Applies a parsed location to a new object. The bits are added to the flags that
// new_scenery_object has set, so SCENERY_DYNAMIC survives. The current orientation mode is copied
// in, and a later `scenery rotate` does not turn this object unless `scenery set rotate` follows.
void finish_placement(SceneryObject *o, const Location &loc)
{
    o->position = loc.position;
    o->flags |= loc.bit;
    if (loc.four_d) {
        o->flags |= SCENERY_4D;
        std::copy(loc.point_4d, loc.point_4d + 4, o->point_4d);
        project_4d(o);
    }
    if (scenery_movable && loc.point_placement)
        o->flags |= SCENERY_MOVABLE;
    o->index = loc.index;
    o->fraction = loc.fraction;
    o->flags |= scenery_orientation_mode;
}

// `scenery object FILE ...`.
void scenery_attach_eobj(const CommandArgs &args)
{
    const int n = args.nargs;
    const char *file = n >= 2 ? args.words[2] : "";
    // Avoidance compares the attachment kind and the whole index, not the fraction: with an object
    // at bead 10.2, one for bead 10.7 is turned away. An arclength counts as the bead it falls on,
    // because scenery_parse_location returns SCENERY_BEAD for both.
    if (scenery_avoid && n == 4) {
        int index = 0;
        double fraction = 0;
        const unsigned bit = scenery_parse_location(args.words[3], args.reals[3], &index, &fraction, false);
        if (!bit)
            return;
        for (SceneryObject *o = scenery_head; o; o = o->next)
            if ((o->flags & SCENERY_ATTACHMENT_MASK) == bit && o->index == index) {
                snprintf(message_buffer, sizeof message_buffer, "something already attached %s %f, ignoring\n",
                         args.words[3], args.reals[3]);
                print_message(message_buffer);
                return;
            }
    }
    // Handled ahead of the file forms, so that `.flags` is not taken for a file name. Without a
    // number it reports the present flags.
    if (n >= 2 && strcmp(file, ".flags") == 0) {
        if (n >= 3)
            scenery_eobj_flags = args.ints[2];
        snprintf(message_buffer, sizeof message_buffer, "eobj flags set to %d\n", scenery_eobj_flags);
        print_message(message_buffer);
        return;
    }
    if (n < 2) {
        complain("!Needs a filename");
        return;
    }
    if (n > 6) {
        complain("!bad use of this command");
        return;
    }
    Location loc;
    int link_mode = 0;
    bool resident = false;
    if (n == 2) {
        if (file[0] == '.' && match_prefix(file, ".comp"))
            link_mode = 1;
        else if (file[0] == '.' && match_prefix(file, ".link"))
            link_mode = 2;
        else if (file[0] == '.' && match_prefix(file, ".filament"))
            link_mode = 4;
        else if (file[0] == '.' && match_prefix(file, ".tube")) {
            // This form hands over to another command and adds nothing to the scenery list here.
            execute_stored_line("cons arrow tube", current_line_origin);
            return;
        }
    } else if (n == 3) {
        if (match_prefix(args.words[3], "resident")) {
            print_message("making scenery resident\n");
            loc.position = {108, 16008, 1022};
            resident = true;
        }
    } else if (!parse_location_words(args, loc, false))
        return;
    eOBJ *object = nullptr;
    bool instance = false;
    if (link_mode) {
        object = eobj_from_link(link_mode, scenery_eobj_flags);
        if (!object) {
            complain("!Something terrible happened, can't do it!");
            return;
        }
        print_message("Current link installed as scenery object\n");
    } else if (file[0] == '|') {
        if (!resident_eobj) {
            complain("!no resident EOBJ loaded");
            return;
        }
        object = resident_eobj;
    } else {
        object = load_eobj_file(file, &instance);
        if (!object)
            return;
    }
    if (resident) {
        // The new reference is taken before the old one is dropped. With `scenery object |
        // resident` both are the same object, and releasing first could free it while it is still
        // needed.
        ++object->reference_count;
        release_eobj(resident_eobj);
        resident_eobj = object;
    }
    // The object is created once everything that can fail is done, so a complaint above leaves the
    // list unchanged. Its reference is counted here and given back in delete_one.
    SceneryObject *o = new_scenery_object(SCENERY_EOBJ, 0);
    o->payload = object;
    ++object->reference_count;
    finish_placement(o, loc);
    if (instance && sv::Debug)
        print_message("data instance of previous scenery object\n");
}

// `scenery knot GROUP ...` and `scenery oknot GROUP ...`.
void scenery_place_group(const CommandArgs &args, bool oriented)
{
    const int n = args.nargs;
    if (n == 1) {
        complain("!needs an index");
        return;
    }
    // Three words cannot be a placement: after the group a location takes two, three or four more
    // words, or none.
    if (n == 3 || n < 1 || n > 6) {
        complain("!bad use of this command");
        return;
    }
    const char *word = args.words[2];
    int group = args.ints[1];
    // A name is looked up when the group stands alone and does not start with a digit. When a
    // location follows, the group is taken from the number in ints[1].
    if (n == 2 && !isdigit((unsigned char)word[0])) {
        group = group_table ? group_find(word) : NO_GROUP;
        if (group == NO_GROUP) {
            complain_s("!unknown group name `%s", word);
            return;
        }
    }
    Location loc;
    if (!parse_location_words(args, loc, true))
        return;
    SceneryObject *o = new_scenery_object(SCENERY_GROUP, 0);
    o->group = group;
    finish_placement(o, loc);
    if (oriented) {
        // draw_group puts the group at its own position, so that position is subtracted to bring
        // it onto the chosen point. For the point (5, 0, 0) and a group at (2, 0, 0) the object
        // stands at (3, 0, 0).
        Vector g = {0, 0, 0};
        group_position(group, &g);
        o->position = {o->position.x - g.x, o->position.y - g.y, o->position.z - g.z};
    }
}

void print_setting(const char *what, double value)
{
    if (!sv::verbose)
        return;
    snprintf(message_buffer, sizeof message_buffer, "scenery %s set to %f\n", what, value);
    print_message(message_buffer);
}

void print_switch(const char *text, int value, const char *on, const char *off)
{
    print_message(text);
    print_message(value ? on : off);
}

// `scenery set OPTION...`.
void scenery_set_command(const CommandArgs &args)
{
    // The options are all read first and applied in a single walk at the end. An unknown option or
    // a zero axis returns before that walk, so a faulty line changes no object.
    const int n = args.nargs;
    bool rotate = false, offset = false, alpha = false, colour = false, zrot = false, axis = false;
    int low = -1, high = 1000111000;
    double zr[4] = {0, 0, 0, 0};
    Vector turn_axis = {0, 0, 1};
    for (int i = 2; i <= n; ++i) {
        const char *w = args.words[i];
        if (match_prefix(w, "rotate"))
            rotate = true;
        else if (match_prefix(w, "offset"))
            offset = true;
        else if (match_prefix(w, "alpha"))
            alpha = true;
        else if (match_prefix(w, "colour") || match_prefix(w, "color")) {
            colour = true;
            // kinds[i] and ints[i] describe word i + 1, and ++i then consumes that word. `colour
            // 5` selects the count 5 alone, and `colour 7 3` is put in order as 3 to 7; without
            // numbers the wide range set above applies.
            int values[2], count = 0;
            while (count < 2 && i + 1 <= n && (args.kinds[i] & KIND_INTEGER)) {
                values[count++] = args.ints[i];
                ++i;
            }
            if (count == 1)
                low = high = values[0];
            else if (count == 2) {
                low = std::min(values[0], values[1]);
                high = std::max(values[0], values[1]);
            }
        } else if ((match_prefix(w, "zrot") || match_prefix(w, "autorotate")) && i + 4 <= n) {
            zrot = true;
            for (int k = 0; k < 4; ++k)
                zr[k] = atof(args.words[i + 1 + k]);
            i += 4;
            if (sv::verbose) {
                snprintf(message_buffer, sizeof message_buffer,
                         "setting scenery auto rotation to (%f, %f) * T + (%f, %f)\n", zr[0], zr[1], zr[2], zr[3]);
                print_message(message_buffer);
            }
        } else if (match_prefix(w, "axis") && i + 3 <= n) {
            Vector v = {atof(args.words[i + 1]), atof(args.words[i + 2]), atof(args.words[i + 3])};
            i += 3;
            // The test comes before the division, as a vector of nearly no length has no usable
            // direction.
            if (std::fabs(v.x) < 1e-5 && std::fabs(v.y) < 1e-5 && std::fabs(v.z) < 1e-5) {
                complain("!can't have the zero vector as a rotation axis");
                return;
            }
            const double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
            turn_axis = {v.x / l, v.y / l, v.z / l};
            axis = true;
            if (sv::verbose) {
                snprintf(message_buffer, sizeof message_buffer,
                         "setting scenery auto rotation axis to (%f, %f, %f)\n", turn_axis.x, turn_axis.y,
                         turn_axis.z);
                print_message(message_buffer);
            }
        } else if (match_prefix(w, "scale")) {
        } else {
            snprintf(message_buffer, sizeof message_buffer,
                     "unknown option `%s', choose from: rotate offset alpha colour autorotate\n", w);
            print_message(message_buffer);
            return;
        }
    }
    // Objects of all scenery groups are changed. The orientation bits are cleared before the new
    // mode is put in, since draw_one picks one mode and two set at once would hide the newer.
    for (SceneryObject *o = scenery_head; o; o = o->next) {
        if (rotate)
            o->flags = (o->flags & ~SCENERY_ORIENTATION_MASK) | scenery_orientation_mode;
        if (offset)
            o->extra_offset = scenery_offset;
        if (alpha && o->kind == SCENERY_EOBJ)
            set_eobj_alpha((eOBJ *)o->payload, scenery_alpha);
        if (colour && o->kind == SCENERY_EOBJ)
            set_eobj_colour_by_count((eOBJ *)o->payload, scenery_eobj_colour, low, high);
        // The objects get separate draws, so they do not turn in step. With `zrot 10 30 0 360` a
        // draw of 0.5 for both values gives 20 degrees per second and a phase of 180.
        if (zrot) {
            o->turn_rate = zr[0] + rand_uniform() * (zr[1] - zr[0]);
            o->turn_phase = zr[2] + rand_uniform() * (zr[3] - zr[2]);
        }
        if (axis)
            o->turn_axis = turn_axis;
    }
}

const char *eobj_name(const SceneryObject *o)
{
    const eOBJ *e = (const eOBJ *)o->payload;
    return e && e->name ? e->name : "";
}

// The sphere of knots: triangles of a subdivided icosahedron coloured by
// the crossings the link shows seen from each one's direction.
int sphere_on = 0, sphere_level = 4, sphere_min_crossings = 0;
double sphere_hue_start = 0.0, sphere_hue_increment = 20.0, sphere_radius = 10.0, sphere_time_limit = 8.0;
// Counts the crossings seen from a direction. `scenery acn acn` and `scenery acn degree` choose
// between the two functions.
int (*sphere_count)(Vector) = count_projection_crossings;
bool sphere_regenerate = true;
// The origin of the line that last set the sphere up: the advice script
// that a later drawing pass runs keeps it.
LineOrigin sphere_origin = LINE_FROM_USER;
// The GL display list of the sphere, or 0 while none exists; generate_sphere asks for one when it
// finds 0.
unsigned sphere_list = 0;
// Scratch of one generation.
int sphere_triangle_counter = 0, sphere_colour_changes = 0, sphere_expected = 0;
double sphere_previous_hue = 0, sphere_previous_alpha = -1022;

// Called back for the triangles by icosphere_walk_timed, between the glBegin and glEnd of
// generate_sphere. It may therefore make only GL calls that are allowed there, such as colours and
// vertices.
void sphere_triangle(const Vector *a, const Vector *b, const Vector *c)
{
    if (sv::verbose && sphere_triangle_counter % 10220 == 0)
        print_progress(sphere_triangle_counter + 1, sphere_expected);
    ++sphere_triangle_counter;
    // The sum of the corners points to the middle of the triangle. Its length does not matter, so
    // the division by 3 is left out and the vector brought to length 1.
    Vector d = {a->x + b->x + c->x, a->y + b->y + c->y, a->z + b->z + c->z};
    const double l = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (l > 0)
        d = {d.x / l, d.y / l, d.z / l};
    // Up to the minimum k is 0 and the triangle fully transparent. With 5 crossings, a minimum of
    // 2 and the default hues, k is 3, the alpha 0.75 and the hue 60. The alpha stops rising at k =
    // 3, the hue at k = 20.
    const int k = std::clamp(sphere_count(d) - sphere_min_crossings, 0, 20);
    const double alpha = std::min(k, 3) * 0.25;
    const double hue = k * sphere_hue_increment + sphere_hue_start;
    // GL keeps the current colour, so it is sent again just when it changes. Neighbouring
    // triangles often share one, which keeps the display list shorter.
    if (hue != sphere_previous_hue || alpha != sphere_previous_alpha) {
        double r = 0, g = 0, bl = 0;
        hsv_to_rgb(&r, &g, &bl, hue, 1, 1);
        glColor4d(r, g, bl, alpha);
        ++sphere_colour_changes;
        sphere_previous_hue = hue;
        sphere_previous_alpha = alpha;
    }
    glVertex3d(a->x, a->y, a->z);
    glVertex3d(b->x, b->y, b->z);
    glVertex3d(c->x, c->y, c->z);
}

void generate_sphere()
{
    // Cleared at the start, so a generation that runs out of time is not tried again in the next
    // drawing; the part that was built stays in use until a setting changes.
    sphere_regenerate = false;
    const double t0 = elapsed_seconds();
    sphere_colour_changes = 0;
    sphere_triangle_counter = 0;
    // Triangles have an alpha of 0, 0.25, 0.5 or 0.75, so this value makes the first one set its
    // colour, even if its hue equals the last hue of the previous generation.
    sphere_previous_alpha = -1022;
    // The 20 faces of the icosahedron split into four at each level: level 4 gives 20 * 256 = 5120
    // triangles.
    sphere_expected = (int)std::lround(20 * std::pow(4.0, sphere_level));
    if (sv::verbose) {
        snprintf(message_buffer, sizeof message_buffer,
                 "Generating scenery sphere at level %d, minimum xing number %d, hue start/incr = %.1f/%.1f...\n",
                 sphere_level, sphere_min_crossings, sphere_hue_start, sphere_hue_increment);
        print_message(message_buffer);
    }
    if (!sphere_list)
        sphere_list = glGenLists(1);
    glNewList(sphere_list, GL_COMPILE);
    // These state changes are compiled into the list together with the matching pop, so they are
    // replayed and undone at each glCallList.
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBegin(GL_TRIANGLES);
    double estimate = 0;
    // The walk returns false when the time limit stops it, and then `estimate` serves to advise
    // the user. The triangles made until then are already in the list.
    const bool complete = extras_upcalls.icosphere_walk_timed(&estimate, sphere_level, sphere_triangle, sphere_time_limit);
    glEnd();
    glPopAttrib();
    glEndList();
    char duration[80];
    if (sv::verbose) {
        format_duration(duration, elapsed_seconds() - t0);
        snprintf(message_buffer, sizeof message_buffer, "\nDone!  (%d triangles (%d), %s)\n", sphere_expected,
                 sphere_colour_changes, duration);
        print_message(message_buffer);
    }
    if (!complete) {
        execute_stored_line("<icos_subd_timout.qvs", sphere_origin);
        snprintf(message_buffer, sizeof message_buffer, "Current settings equivalent to `scenery acn time %.1f'\n",
                 sphere_time_limit);
        print_message(message_buffer);
        // A small margin is added to the estimate: 100 seconds are advised as about 102, so the
        // suggested limit does not just miss.
        const double e = 1.022 * estimate;
        format_duration(duration, e);
        snprintf(message_buffer, sizeof message_buffer,
                 "Required time for subdivision level %d is about %s (%.0f secs),\nenter command `scenery acn time "
                 "%.0f' to allow enough time.\n",
                 sphere_level, duration, e, e);
        print_message(message_buffer);
    }
}

void draw_scenery_sphere()
{
    if (sphere_regenerate)
        generate_sphere();
    glPushMatrix();
    // The radius is applied at drawing and is not part of the display list, which is why `scenery
    // acn radius` needs no new generation.
    glScaled(sphere_radius, sphere_radius, sphere_radius);
    glCallList(sphere_list);
    glPopMatrix();
}

void sphere_command(const CommandArgs &args)
{
    const int n = args.nargs;
    const char *w = n >= 2 ? args.words[2] : "";
    auto is = [&](const char *name) { return w[0] && match_prefix(w, name); };
    sphere_origin = current_line_origin;
    if (is("off"))
        sphere_on = 0;
    else if (is("on"))
        sphere_on = 1;
    else if (is("time")) {
        if (n >= 3)
            sphere_time_limit = args.reals[2];
        char duration[80];
        format_duration(duration, sphere_time_limit);
        snprintf(message_buffer, sizeof message_buffer, "Subdivision time limit set to %s (%.1f seconds).\n",
                 duration, sphere_time_limit);
        print_message(message_buffer);
    } else if (is("level")) {
        // The upper bound keeps the triangle count within reach: level 10 already means 20 * 4^10
        // = 20971520 triangles, four times as many as level 9.
        if (n >= 3 && args.ints[2] >= 0 && args.ints[2] <= 10) {
            sphere_level = args.ints[2];
            sphere_regenerate = true;
        } else
            complain("!the sphere's level must lie between 0 and 10");
    } else if (is("minxing")) {
        sphere_min_crossings = args.ints[2];
        sphere_regenerate = true;
    } else if (is("hue")) {
        sphere_hue_start = args.reals[2];
        sphere_hue_increment = args.reals[3];
        sphere_regenerate = true;
    } else if (is("radius"))
        sphere_radius = args.reals[2];
    else if (is("acn")) {
        sphere_count = count_projection_crossings;
        sphere_regenerate = true;
    } else if (is("bridge"))
        complain("!not implemented yet");
    else if (is("degree")) {
        sphere_count = count_level_crossings;
        sphere_regenerate = true;
    }
}

// Snapshots: pictures of the link on billboard quads.
int snapshot_size = 128, snapshot_size_reset = 128, snapshot_luxo = 0, snapshot_counter = 0;
double snapshot_cyl_rad = 0.9;

// `scenery snapshot [LOC N | N]`; m counts the words after "snapshot".
void scenery_snapshot(const CommandArgs &args, int m)
{
    // Without a location word the picture hangs on the first bead of a component, the numbered one
    // or, with no number, the next by snapshot_counter, so repeated snapshots move on from
    // component to component.
    unsigned bit = SCENERY_BCOMP;
    int index = 0;
    double fraction = 0;
    if (m == 2) {
        const char *loc = args.words[2];
        if (loc[0] && match_prefix(loc, "arclength"))
            bit = SCENERY_ARCLENGTH;
        else if (!(bit = scenery_parse_location(loc, args.ints[2], &index, &fraction, false)))
            return;
        index = args.ints[2];
    } else if (m >= 1)
        index = args.ints[1];
    else
        index = snapshot_counter++;
    // The picture is taken of the link fitted to the box, and the user's
    // link keeps its beads.
    const std::vector<Vector> beads(bead_positions, bead_positions + bead_count);
    // Saves the drawing parameters that the next lines change; `restore` brings them back and must
    // run on each way out from here.
    extras_upcalls.parsave(0);
    knot_drawing_mode = DRAW_SMOOTH;
    sv::cyl_rad = snapshot_cyl_rad;
    execute_stored_line("fitto 9", current_line_origin);
    if (snapshot_luxo)
        execute_stored_line("luxo", current_line_origin);
    const int size = snapshot_size;
    auto restore = [&] {
        extras_upcalls.parsave(1);
        // The beads are put back only if their number is still the same, because the copy would
        // otherwise not match the link's arrays.
        if (bead_count == (int)beads.size())
            std::copy(beads.begin(), beads.end(), bead_positions);
    };
    // Without a GL context nothing can be drawn or read back.
    if (!glGetString(GL_VERSION)) {
        complain("!no picture of the link could be read back");
        restore();
        return;
    }
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(-10, 10, -10, 10, -10, 10);
    // The viewport and the clear colour are saved here and come back with the glPopAttrib near the
    // end. The two matrices are saved separately on their own stacks.
    glPushAttrib(GL_VIEWPORT_BIT | GL_COLOR_BUFFER_BIT);
    glViewport(0, 0, size, size);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    gluLookAt(0, 0, 5, 0, 0, 0, 0, 1, 0);
    extras_upcalls.draw_knot();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    std::vector<unsigned char> pixels((size_t)size * size * 4, 0);
    // The picture is drawn in the back buffer and read from there, with no buffer swap in between.
    // A pack alignment of 1 makes the rows follow each other without padding, as the vector
    // expects.
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // The alpha is made from the brightness, so the black background becomes transparent. A pixel
    // of (6, 6, 6) sums to 18 and vanishes, (7, 7, 7) sums to 21 and is opaque; very dark parts of
    // the link vanish too.
    for (size_t i = 0; i < pixels.size(); i += 4)
        pixels[i + 3] = pixels[i] + pixels[i + 1] + pixels[i + 2] < 20 ? 0 : 255;
    SceneryObject *o = new_scenery_object(SCENERY_QUAD, bit | SCENERY_BILLBOARD);
    o->index = index;
    if (bit == SCENERY_TXT)
        o->flags |= SCENERY_UNSCALED;
    TexturedQuad *q = (TexturedQuad *)o->payload;
    q->texture = extras_upcalls.make_texture(pixels.data(), size, size, GL_RGBA);
    // These calls act on the texture that is bound at the moment, so they belong directly after
    // make_texture.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glPopAttrib();
    restore();
}

void snapshot_size_command(const CommandArgs &args)
{
    if (args.nargs >= 2) {
        const int want = args.ints[1];
        // The picture is read from the window's own buffer, and pixels outside the window have no
        // defined content, so its smaller side is the limit.
        const int limit = std::min(glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT));
        if (want > limit) {
            complain_d("!snapshot viewport size must not be greater than minimum window dimensions (%d).", limit);
            return;
        }
        if (want < 4 || want > 4096) {
            complain_d("!Absurd value of %d for snapshot viewport size.", want);
            return;
        }
        // Both values are set, so scenery_reset goes back to the size the user chose last and not
        // to 128.
        snapshot_size = snapshot_size_reset = want;
    }
    snprintf(message_buffer, sizeof message_buffer,
             "Scenery snapshot is %d pixels, will reset to %d pixels upon a Quorvane reset.\n", snapshot_size,
             snapshot_size_reset);
    print_message(message_buffer);
}

}  // namespace

// Appends an object that starts with the current settings; the list owns it from then on. For
// SCENERY_EOBJ the caller must still set the payload and count its reference, for SCENERY_GROUP
// the group. A quad gets its payload here, with no texture yet.
SceneryObject *new_scenery_object(int kind, unsigned flags)
{
    SceneryObject *o = new SceneryObject();
    o->prev = scenery_tail;
    (scenery_tail ? scenery_tail->next : scenery_head) = o;
    scenery_tail = o;
    o->id = scenery_next_id++;
    o->scenery_group = scenery_group_number;
    o->priority = scenery_priority;
    o->kind = kind;
    o->flags = flags;
    o->turn_axis = {0, 0, 1};
    if (scenery_dynamics)
        o->flags |= SCENERY_DYNAMIC;
    o->rolling = scenery_rolling ? 1 : 0;
    // Both scales start equal, so a new object appears at full size; the rates come into play once
    // `scenery wmsize` moves the target.
    o->current_scale = o->target_scale = scenery_scale;
    o->grow_rate = scenery_grow_rate;
    o->shrink_rate = scenery_shrink_rate;
    // Rolling counts from the moment of creation. Starting from 0 would make the first drawing
    // drop the object by the roll of the whole run so far.
    o->last_roll = elapsed_seconds();
    o->extra_offset = scenery_offset;
    if (kind == SCENERY_QUAD) {
        TexturedQuad *q = new TexturedQuad();
        // A square of side 2 about the origin. Its lower left corner has texture coordinates (0,
        // 0), which matches glReadPixels, whose first row is the bottom one. The third texture
        // coordinate is padding that glTexCoord2dv does not read.
        const double corners[4][3] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
        const double tex[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        memcpy(q->corners, corners, sizeof corners);
        memcpy(q->texture_coordinates, tex, sizeof tex);
        q->texture = 0;
        o->payload = q;
    }
    return o;
}

// Orders the list itself, not a copy, so the first object in the list is afterwards the farthest
// and not the oldest. Functions that act on the first match depend on this order.
void scenery_sort()
{
    int count = 0;
    for (SceneryObject *o = scenery_head; o; o = o->next) {
        // Uses the position stored in the object. For attached objects draw_one renews it after
        // the sort, so their depth here is that of the pass before.
        extras_upcalls.project_point(o->window_position, &o->position.x);
        if (o->kind == SCENERY_EOBJ) {
            // An object whose first entity has no texture and whose EOBJ_COLOUR_SET flag is off
            // counts as opaque. The large depth puts it ahead of the others, so that blended
            // objects are drawn over it.
            const eOBJ *e = (const eOBJ *)o->payload;
            if (!e) {
                if (sv::Debug)
                    fprintf(stderr, "NULL pointer in scenery_sort()!\n");
            } else if (!e->first_entity) {
                if (sv::Debug)
                    fprintf(stderr, "NULL pointer (first_entity) in scenery_sort()!\n");
            } else if (!e->first_entity->texture && !(e->flags & EOBJ_COLOUR_SET))
                o->window_position[2] = 100000.0;
        }
        ++count;
    }
    if (count < 2)
        return;
    // Only the first `count` entries are filled and sorted. Those behind may point to objects that
    // have since been deleted.
    if ((int)sort_array.size() < count)
        sort_array.resize((size_t)count);
    int i = 0;
    for (SceneryObject *o = scenery_head; o; o = o->next)
        sort_array[(size_t)i++] = o;
    // Larger depth comes first, so blending works from back to front. At equal depth the higher
    // priority is drawn first, which also orders the opaque objects, as they share one depth. With
    // equal priorities the order is open, since std::sort is not stable.
    std::sort(sort_array.begin(), sort_array.begin() + count, [](const SceneryObject *a, const SceneryObject *b) {
        if (a->window_position[2] != b->window_position[2])
            return a->window_position[2] > b->window_position[2];
        return a->priority > b->priority;
    });
    scenery_head = sort_array[0];
    scenery_tail = sort_array[(size_t)count - 1];
    for (i = 0; i < count; ++i) {
        sort_array[(size_t)i]->prev = i > 0 ? sort_array[(size_t)i - 1] : nullptr;
        sort_array[(size_t)i]->next = i + 1 < count ? sort_array[(size_t)i + 1] : nullptr;
    }
}

void draw_scenery()
{
    if (scenery_head)
        draw_scenery_objects();
    if (sphere_on)
        draw_scenery_sphere();
}

int scenery_sphere_triangles()
{
    return sphere_triangle_counter;
}

void draw_scenery_objects()
{
    // The inverse of a rotation is its transpose. Multiplied after the view rotation it cancels
    // it, so a billboard faces the viewer however the link is turned.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            billboard_matrix[c * 4 + r] = view_rotation[r * 4 + c];
    billboard_matrix[3] = billboard_matrix[7] = billboard_matrix[11] = 0;
    billboard_matrix[12] = billboard_matrix[13] = billboard_matrix[14] = 0;
    billboard_matrix[15] = 1;
    if (scenery_sort_on)
        scenery_sort();
    const double s = sv::scale != 0 ? 1.0 / sv::scale : 1.0;
    // Saves the enable switches, the current colour and the texture state, which the objects
    // change as they are drawn.
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_TEXTURE_BIT);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    bool texturing = false;
    // One time is used for the whole pass, and previous_pass_time is set after the loop, so the
    // objects all grow and turn by the same step.
    const double now = elapsed_seconds();
    for (SceneryObject *o = scenery_head; o; o = o->next)
        draw_one(o, now, s, &texturing);
    glPopAttrib();
    previous_pass_time = now;
}

void scenery_delete_all()
{
    // delete_one moves scenery_head to the next object, so the loop ends when the list is empty.
    while (scenery_head)
        delete_one(scenery_head);
    clear_cache();
}

void scenery_delete_named(const char *name)
{
    // Deletes the first object in list order whose name matches exactly, and returns at once
    // because o is no longer valid. Further objects of that name stay.
    for (SceneryObject *o = scenery_head; o; o = o->next)
        if (o->kind == SCENERY_EOBJ && strcmp(eobj_name(o), name) == 0) {
            delete_one(o);
            extras_upcalls.post_redisplay();
            return;
        }
}

void scenery_delete_group(int n)
{
    for (SceneryObject *o = scenery_head, *next = nullptr; o; o = next) {
        // Read before the deletion, because o may be gone when the loop moves on.
        next = o->next;
        if (o->scenery_group == n)
            delete_one(o);
    }
}

void scenery_cull_groups(double level)
{
    for (SceneryObject *o = scenery_head, *next = nullptr; o; o = next) {
        next = o->next;
        if (o->kind != SCENERY_GROUP)
            continue;
        Vector g = {0, 0, 0};
        group_position(o->group, &g);
        // A group is drawn at its own position plus that of the object, so its height is the sum:
        // an object at y = 3 with a group at y = -5 stands at -2 and is removed for a level of 0.
        if (o->position.y + g.y < level)
            delete_one(o);
    }
}

// Subtracts the same vector from the movable objects that centring takes from the link, so they
// keep their place beside it.
void scenery_translate_movable(const Vector *by)
{
    for (SceneryObject *o = scenery_head; o; o = o->next)
        if (o->flags & SCENERY_MOVABLE)
            o->position = {o->position.x - by->x, o->position.y - by->y, o->position.z - by->z};
}

void scenery_dynamics_step()
{
    Vector up = {0, 1, 0};
    get_view_axes(nullptr, &up, nullptr);
    for (SceneryObject *o = scenery_head; o; o = o->next) {
        if (!(o->flags & SCENERY_DYNAMIC))
            continue;
        // The move is made once for each call and does not depend on elapsed time: par0 weighs the
        // link's field at the object, par1 a drift along the up direction of the view. An attached
        // object is set back to its bead or component when it is next drawn.
        electric_field_at_point(&o->drift, &o->position);
        o->position.x += sv::par0 * o->drift.x + sv::par1 * up.x;
        o->position.y += sv::par0 * o->drift.y + sv::par1 * up.y;
        o->position.z += sv::par0 * o->drift.z + sv::par1 * up.z;
    }
}

int scenery_contains_point(const Vector *p)
{
    for (SceneryObject *o = scenery_head; o; o = o->next)
        if (o->kind == SCENERY_EOBJ && o->payload && eobj_contains_point((const eOBJ *)o->payload, p))
            return 1;
    return 0;
}

// Returns 1 after filling the lattice, and 0 with a complaint when the id is unknown or belongs to
// a group or a quad, which have no EOBJ data.
int scenery_rasterize_into_lattice(int id, int value, uint8_t *grid, int n, const int origin[3])
{
    for (SceneryObject *o = scenery_head; o; o = o->next)
        if (o->id == id) {
            if (o->kind != SCENERY_EOBJ || !o->payload) {
                complain_d("!scenery object #%d is not of the right kind", id);
                return 0;
            }
            rasterize_eobj_into_lattice((const eOBJ *)o->payload, value, grid, n, origin);
            return 1;
        }
    complain_d("!no scenery with ID number %d", id);
    return 0;
}

void scenery_set_bead_marker(int bead)
{
    // Moves the first bead-attached object in the list and keeps its fraction along the edge.
    for (SceneryObject *o = scenery_head; o; o = o->next)
        if (o->flags & SCENERY_BEAD) {
            o->index = bead;
            extras_upcalls.post_redisplay();
            return;
        }
}

unsigned scenery_parse_location(const char *word, double value, int *index, double *fraction, bool group_words)
{
    // Both tables run in parallel and must keep the same order. The first match wins, so an
    // abbreviation that fits both `bcomp` and `bead` means bcomp.
    static const char *const words[] = {"bcomp", "ecomp", "cmcomp", "bead", "arclength", "txt"};
    static const unsigned bits[] = {SCENERY_BCOMP, SCENERY_ECOMP, SCENERY_CMCOMP, SCENERY_BEAD, SCENERY_ARCLENGTH,
                                    SCENERY_TXT};
    int k = 0;
    while (k < 6 && !(word[0] && match_prefix(word, words[k])))
        ++k;
    if (k == 6) {
        complain("!Unknown option, try one of:  bead  bcomp  ecomp  arclength  txt");
        return 0;
    }
    *fraction = 0;
    if (bits[k] == SCENERY_BEAD || bits[k] == SCENERY_ARCLENGTH) {
        // An arclength is a share of the whole link: 0.25 of 402 beads gives x = 100.5, so index
        // 100 and fraction 0.5. From here on it is a plain bead location that no longer depends on
        // the bead count.
        const double x = bits[k] == SCENERY_ARCLENGTH ? bead_count * value : value;
        const double b = std::floor(x);
        // Written as a negated range so that a NaN is refused as well. The bound is the capacity,
        // not the present count: an object may name a bead that does not exist yet, and
        // attachment_position skips it until it does.
        if (!(b >= 0 && b <= bead_capacity)) {
            if (group_words)
                complain("!illegal value for bead number");
            else
                complain_d("!absurd value of %d for bead number", (int)std::max(-2e9, std::min(2e9, b)));
            return 0;
        }
        *index = (int)b;
        *fraction = x - b;
        return SCENERY_BEAD;
    }
    const double c = std::floor(value);
    if (bits[k] != SCENERY_TXT && !(c >= 0 && c <= component_capacity)) {
        if (group_words)
            complain("!illegal value for component number");
        else
            complain_d("!ridiculous value of %d for component number", (int)std::max(-2e9, std::min(2e9, c)));
        return 0;
    }
    *index = (int)std::max(-2e9, std::min(2e9, c));
    return bits[k];
}

void scenery_add_eobj_at(const char *file, const Vector *point)
{
    // Builds the arguments as if `scenery object FILE x y z` had been typed, with values and kinds
    // one place before their words. Seventeen digits are enough to give back a double exactly.
    CommandArgs args = {};
    args.nargs = 5;
    snprintf(args.words[0], WORD_SLOT, "scenery");
    snprintf(args.words[1], WORD_SLOT, "object");
    snprintf(args.words[2], WORD_SLOT, "%s", file);
    const double p[3] = {point->x, point->y, point->z};
    for (int i = 0; i < 3; ++i) {
        snprintf(args.words[3 + i], WORD_SLOT, "%.17g", p[i]);
        args.reals[2 + i] = p[i];
        args.kinds[2 + i] = KIND_REAL;
    }
    scenery_attach_eobj(args);
}

void scenery_list_objects()
{
    if (!scenery_head) {
        complain("!no scenery loaded");
        return;
    }
    int count = 0;
    for (SceneryObject *o = scenery_head; o; o = o->next, ++count) {
        snprintf(message_buffer, sizeof message_buffer, "#%d, ", o->id);
        print_message(message_buffer);
        if (o->kind == SCENERY_EOBJ) {
            snprintf(message_buffer, sizeof message_buffer, "object: %s ", eobj_name(o));
            print_message(message_buffer);
            snprintf(message_buffer, sizeof message_buffer, " loc %f %f %f  scale %f %f %f %f  flags %d\n",
                     o->position.x, o->position.y, o->position.z, o->current_scale, o->target_scale, o->grow_rate,
                     o->shrink_rate, (int)o->flags);
            print_message(message_buffer);
        } else if (o->kind == SCENERY_QUAD)
            print_message("textured quad: \n");
    }
    snprintf(message_buffer, sizeof message_buffer, "number of scenery objects is %d\n", count);
    print_message(message_buffer);
}

int save_scenery(const char *file, const char *name, int n)
{
    // The file opens with the vertex count, so this must be known before anything is written. A
    // total of 0 stops here, before an existing file of that name is touched.
    int total = 0;
    for (SceneryObject *o = scenery_head; o; o = o->next)
        if (o->kind == SCENERY_EOBJ && o->payload)
            total += ((const eOBJ *)o->payload)->vertex_count;
    if (total == 0) {
        complain("!nothing to save");
        return 0;
    }
    char path[WORD_SLOT + 8];
    // n is the word count of the command line: below 2 no file was given, and below 3 no title,
    // for which the path stands in.
    snprintf(path, sizeof path, "%s", n < 2 ? "scenery" : file);
    if (!ends_with_ci(".eobj", path))
        add_suffix(".eobj", path);
    OutputFile out;
    if (!open_output_searched(path, "w", out))
        return 0;
    fprintf(out.stream, "# %s\n%d\n", n < 3 ? path : name, total);
    for (SceneryObject *o = scenery_head; o; o = o->next)
        if (o->kind == SCENERY_EOBJ && o->payload)
            write_eobj(out.stream, (const eOBJ *)o->payload, 0, 0);
    // All vertices are written before the second part, where vertex numbers run through the whole
    // file. Objects of 100 and 50 vertices give a header of 150 and offsets of 0 and 100.
    int offset = 0;
    for (SceneryObject *o = scenery_head; o; o = o->next)
        if (o->kind == SCENERY_EOBJ && o->payload) {
            write_eobj(out.stream, (const eOBJ *)o->payload, 1, offset);
            offset += ((const eOBJ *)o->payload)->vertex_count;
        }
    // Buffered output can fail as late as the closing, so success is reported after that check.
    if (!output_close_checked(out, path))
        return 0;
    if (sv::verbose) {
        snprintf(message_buffer, sizeof message_buffer, "scenery saved to file `%s'\n", path);
        print_message(message_buffer);
    }
    return 1;
}

void scenery_reset()
{
    release_eobj(resident_eobj);
    resident_eobj = nullptr;
    old_fancy_normals = 0;
    scenery_movable = 0;
    scenery_dynamics = 0;
    scenery_sort_on = 1;
    scenery_priority = 0;
    scenery_next_id = 0;
    scenery_group_number = 0;
    scenery_eobj_flags = cached_flags = 0;
    scenery_vertex_scale = 1.0;
    snapshot_cyl_rad = 0.9;
    snapshot_size = snapshot_size_reset;
    // Deletes the objects and also clears the cache, which could still point at data freed by the
    // release of the resident object above.
    scenery_delete_all();
    scenery_on = 0;
    scenery_rolling = 0;
    scenery_scale = 1.0;
    scenery_display_scale = 1.0;
    scenery_alpha = 1.0;
    scenery_offset = {0, 0, 0};
    scenery_avoid = 0;
    scenery_obstacles = 0;
    scenery_orientation_mode = 0;
    sphere_count = count_projection_crossings;
    sphere_time_limit = 8.0;
    sphere_on = 0;
    // The display list is deleted next, so the sphere must be generated again before it can be
    // drawn.
    sphere_regenerate = true;
    if (sphere_list && graphics_enabled)
        glDeleteLists(sphere_list, 1);
    sphere_list = 0;
}

int scenery_command(CommandArgs &args)
{
    // Without graphics the command is accepted and does nothing, so scripts that set up scenery
    // still run.
    if (!graphics_enabled)
        return 1;
    // Snapshots, texture deletion and display lists need the GL context of the view window to be
    // current.
    extras_upcalls.view_window_make_current();
    const int n = args.nargs;
    const char *w = n >= 1 ? args.words[1] : "";
    // The tests run in order and the first match wins, so the order of the branches decides what
    // an abbreviation means: one shared by several options goes to the branch that stands highest.
    // Keep this in mind when adding an option.
    auto is = [&](const char *name) { return w[0] && match_prefix(w, name); };
    bool redisplay = true;
    if (is("snapshot"))
        scenery_snapshot(args, n - 1);
    else if (is("on"))
        scenery_on = 1;
    else if (is("off"))
        scenery_on = 0;
    else if (is("toggle"))
        scenery_on = !scenery_on;
    else if (is("init"))
        scenery_reset();
    else if (is("delete")) {
        if (n == 3 && match_prefix(args.words[2], "group"))
            scenery_delete_group(args.ints[2]);
        else if (n >= 2)
            scenery_delete_named(args.words[2]);
        else
            scenery_delete_all();
    } else if (is("offset")) {
        scenery_offset = {args.reals[1], args.reals[2], args.reals[3]};
        redisplay = false;
    } else if (is("avoid")) {
        if (n >= 2)
            scenery_avoid = args.ints[1] != 0;
        print_switch("scenery avoidance is ", scenery_avoid, "on\n", "off\n");
    } else if (is("dynamic")) {
        if (n >= 2)
            scenery_dynamics = args.ints[1] != 0;
        print_switch("scenery dynamics is ", scenery_dynamics, "on\n", "off\n");
    } else if (is("rolling")) {
        if (n >= 2) {
            scenery_rolling = args.ints[1] != 0;
            execute_stored_line(scenery_rolling ? "group roll on" : "group roll off", current_line_origin);
        }
        print_switch("scenery rolling is ", scenery_rolling, "on\n", "off\n");
    } else if (is("movable"))
        scenery_movable = 1;
    else if (is("set"))
        scenery_set_command(args);
    else if (is("translate")) {
        for (SceneryObject *o = scenery_head; o; o = o->next)
            o->position = {o->position.x + args.reals[1], o->position.y + args.reals[2],
                           o->position.z + args.reals[3]};
    } else if (is("shift")) {
        // Moves the bead attachments along the link and wraps round at its end. The remainder
        // keeps the sign of the sum: index 2 shifted by -5 on 100 beads gives -3, which becomes
        // 97. The sum is made in long long so that it cannot overflow.
        if (bead_count > 0)
            for (SceneryObject *o = scenery_head; o; o = o->next)
                if (o->flags & SCENERY_BEAD) {
                    const long long k = ((long long)o->index + args.ints[1]) % bead_count;
                    o->index = (int)(k < 0 ? k + bead_count : k);
                }
    } else if (is("rotate")) {
        const char *m = n >= 2 ? args.words[2] : "";
        if (m[0] && match_prefix(m, "billboard"))
            scenery_orientation_mode = SCENERY_BILLBOARD;
        else if (m[0] && match_prefix(m, "orientation"))
            scenery_orientation_mode = SCENERY_ORIENTATION;
        else if (m[0] && match_prefix(m, "yorientation"))
            scenery_orientation_mode = SCENERY_YORIENTATION;
        else if (m[0] && match_prefix(m, "walk"))
            scenery_orientation_mode = SCENERY_WALK;
        else if (m[0] && match_prefix(m, "testing"))
            scenery_orientation_mode = SCENERY_TESTING;
        else if (m[0] && match_prefix(m, "none"))
            scenery_orientation_mode = 0;
        else
            complain("!Unknown option, choose from: none  billboard  orientation  yorientation  walk");
    } else if (is("cull"))
        scenery_cull_groups(args.reals[2]);
    else if (is("sort")) {
        if (n >= 2)
            scenery_sort_on = args.ints[1] != 0;
        print_switch("Snapshot sorting is ", scenery_sort_on, "on.\n", "off.\n");
    } else if (is("snsize")) {
        snapshot_size_command(args);
    } else if (is("sncyl")) {
        if (n >= 2)
            snapshot_cyl_rad = args.reals[1];
        snprintf(message_buffer, sizeof message_buffer, "Scenery snapshot cyl-rad is %f.\n", snapshot_cyl_rad);
        print_message(message_buffer);
    } else if (is("snluxo")) {
        if (n >= 2)
            snapshot_luxo = args.ints[1] != 0;
        print_switch("Scenery snapshot luxo mode is ", snapshot_luxo, "on.\n", "off.\n");
    } else if (is("scale")) {
        if (n >= 2)
            scenery_scale = args.reals[1];
        print_setting("scale", scenery_scale);
    } else if (is("wmincr")) {
        if (n >= 2)
            scenery_grow_rate = args.reals[1];
        print_setting("wmincr", scenery_grow_rate);
    } else if (is("wmdecr")) {
        if (n >= 2)
            scenery_shrink_rate = args.reals[1];
        print_setting("wmdecr", scenery_shrink_rate);
    } else if (is("wmsize")) {
        const char *name = n >= 2 ? args.words[2] : "";
        // Just the length of the given name is compared, so it works as a prefix, and an empty
        // name fits all EOBJ objects. Only the target is set; draw_one moves the scale there over
        // the next passes.
        for (SceneryObject *o = scenery_head; o; o = o->next)
            if (o->kind == SCENERY_EOBJ && strncmp(eobj_name(o), name, strlen(name)) == 0)
                o->target_scale = args.reals[2];
    } else if (is("vscale")) {
        if (n >= 2)
            scenery_vertex_scale = args.reals[1];
        print_setting("vertex scale", scenery_vertex_scale);
    } else if (is("alpha")) {
        if (n >= 2) {
            scenery_alpha = args.reals[1];
            clear_cache();
        }
        print_setting("alpha", scenery_alpha);
    } else if (is("dscale")) {
        if (n >= 2)
            scenery_display_scale = args.reals[1];
        print_setting("display scale", scenery_display_scale);
    } else if (is("detach")) {
        // With the attachment bits gone the object keeps the position that the last pass stored,
        // so it stays where it was seen and no longer follows the link.
        const char *name = n >= 2 ? args.words[2] : "";
        for (SceneryObject *o = scenery_head; o; o = o->next)
            if (o->kind == SCENERY_EOBJ && strcmp(eobj_name(o), name) == 0)
                o->flags &= ~SCENERY_ATTACHMENT_MASK;
    } else if (is("zrot")) {
        snprintf(message_buffer, sizeof message_buffer, "%f * T + %f\n", args.reals[1], args.reals[2]);
        print_message(message_buffer);
    } else if (is("acn") || is("map")) {
        sphere_command(args);
        // A new time limit changes nothing in the picture, so no drawing is asked for.
        if (n >= 2 && args.words[2][0] && match_prefix(args.words[2], "time"))
            redisplay = false;
    } else if (is("group") && n == 2)
        scenery_group_number = args.ints[1];
    else if (is("priority") && n == 2)
        scenery_priority = args.ints[1];
    else if (is("push"))
        saved_settings = {scenery_group_number, scenery_vertex_scale, scenery_scale, scenery_priority};
    else if (is("pop")) {
        scenery_group_number = saved_settings.group_number;
        scenery_vertex_scale = saved_settings.vertex_scale;
        scenery_scale = saved_settings.scale;
        scenery_priority = saved_settings.priority;
    } else if (is("object"))
        scenery_attach_eobj(args);
    else if (is("knot"))
        scenery_place_group(args, false);
    else if (is("oknot"))
        scenery_place_group(args, true);
    else if (is("list")) {
        scenery_list_objects();
        redisplay = false;
    } else if (is("colour") || is("color")) {
        if (n == 4) {
            scenery_eobj_colour[0] = args.reals[1];
            scenery_eobj_colour[1] = args.reals[2];
            scenery_eobj_colour[2] = args.reals[3];
        } else if (n == 2) {
            // The specification is read into a copy, so a colour that cannot be parsed leaves the
            // present one unchanged.
            double rgb[3] = {scenery_eobj_colour[0], scenery_eobj_colour[1], scenery_eobj_colour[2]};
            if (parse_colour_spec(args.words[2], nullptr, nullptr, nullptr, nullptr, &rgb[0], &rgb[1], &rgb[2],
                                  nullptr, nullptr))
                std::copy(rgb, rgb + 3, scenery_eobj_colour);
        }
        snprintf(message_buffer, sizeof message_buffer, "scenery EOBJ colour set to (%f, %f, %f)\n",
                 scenery_eobj_colour[0], scenery_eobj_colour[1], scenery_eobj_colour[2]);
        print_message(message_buffer);
    } else if (is("ofn")) {
        if (n >= 2)
            old_fancy_normals = args.ints[1] != 0;
        print_switch("using old fancy normals: ", old_fancy_normals, "yes\n", "no\n");
    } else if (is("save")) {
        // The check comes first, so a refused save opens no file.
        if (!confinement_refuses(REACH_WRITES_FILES, "scenery save"))
            save_scenery(n >= 2 ? args.words[2] : "", n >= 3 ? args.words[3] : "", n);
    } else if (is("tritri")) {
    } else if (is("test")) {
        // The six numbers are the first two columns of the matrix and the third is their cross
        // product. They are not brought to length 1, so the matrix may also stretch or shear.
        const Vector a = {args.reals[1], args.reals[2], args.reals[3]};
        const Vector b = {args.reals[4], args.reals[5], args.reals[6]};
        const Vector c = {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
        const Vector cols[3] = {a, b, c};
        for (int k = 0; k < 3; ++k) {
            test_matrix[k * 4] = cols[k].x;
            test_matrix[k * 4 + 1] = cols[k].y;
            test_matrix[k * 4 + 2] = cols[k].z;
        }
    } else {
        complain_s("!scenery: unknown option `%s'", w);
        redisplay = false;
    }
    if (redisplay)
        extras_upcalls.post_redisplay();
    return 1;
}
