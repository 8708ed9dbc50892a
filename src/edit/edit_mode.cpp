// Edit mode and its mouse operations: the press/release machine of the
// view window's edit callbacks, the keyboard drag modes that share their
// state with the relaxation's drag force, and the edit keys.
//
// A press records the hover pair (picking.cpp) and, while prohibit
// unsafeness is on, saves the link as the snapshot ".temp"; the release
// over a target does the current action and then the release clean-up,
// whose safety test restores ".temp" when the edit left two strands closer
// than `close`.  Presses on the background and other buttons go to the
// trackball.  GLUT: button 0 left, state 0 press, 1 release, y down.
#include <GL/freeglut.h>
#include <cmath>
#include <cstdio>

#include "common/clocks.h"
#include "common/common.h"
#include "edit/edit.h"
#include "model/link.h"
#include "model/primitives.h"
#include "model/snapshot.h"

// Turns mouse and key events in the view window into edits of the link. set_edit_mode or
// set_edit_callbacks routes the view's events here through edit_upcalls; edit_mouse stores the
// press and sends hits on beads or cylinders to target_action, which installs the motion callback
// that suits edit_action. Some motion callbacks pick again, so a release acts on what the latest
// one left in hover_kind and hover_index. edit_mode_keyboard changes edit_action and must then
// call set_edit_hover_drawer for the overlay to match. The dragged bead's target lives in
// bead_positions[bead_capacity], past the link's own beads.
int edit_action = EDIT_MOVE;
int edit_default_action = EDIT_MOVE;
int edit_mode_on = 0;
int edit_pick_active = 0;
int edit_mouse_released = 1;
// Set when a key goes up while a mouse button is held: the action under way must finish as it
// began, so release_clean_up goes back to the default action afterwards.
int action_restore_pending = 0;
int press_kind = HOVER_NONE, press_index = -1, press_x = 0, press_y = 0;
int passive_hover_bead = -1;
int join_candidate[2] = {-1, -1};
int edit_key_held = 0;
int last_key_down = 0;
int drag_push = 0;
int drag_push_sign = 1;
Vector drag_ray = {0, 0, 1};
// x and y follow the mouse, with y counted upwards; z keeps the depth the bead had at the press,
// so the target slides in a plane of constant depth.
Vector drag_target_window = {0, 0, 0};
// Taken at the press. Motion scales this stored half vector and not the current edge, so the
// length depends on the mouse position alone and rounding does not pile up.
Vector length_centre = {0, 0, 0}, length_half_vector = {0, 0, 0};
int pivot_angle_index = 0;
int pivot_to_end = 0;
WormSegment *pivot_segment = nullptr;
static double pivot_start_angle = 0, pivot_press_time = 0;
int edit_prohibit_unsafe = 1;
int edit_join_ends = 1;
int add_loop_nbead = 8;
double add_loop_edge_length = 1.0;
int add_loop_offset_mode = 2;
double add_loop_offset = 0.0;
int add_loop_fix[2] = {1, 1};

// Pixels per doubling of a cylinder in the length action.
static const double LENGTH_DOUBLING_PIXELS = 200.0;
// The join search reaches four pick radii.
static const double JOIN_REACH = 4.0 * pick_radius;
// Both the starting best distance and the distance given to pairs out of reach; the search wants a
// strictly smaller one, so such pairs lose.
static const double JOIN_FAR = 1e8;

// Keyboard drag keys of a running relaxation.
static const int KEY_DELETE = 127, KEY_CTRL_Z = 26, KEY_CTRL_A = 1;

// GLUT counts y downwards and the projection upwards, so callers use view_height() - y: in a
// window 600 high, mouse y 398 becomes 202.
static int view_height()
{
    int w = 0, h = 0;
    edit_upcalls.view_window_size(&w, &h);
    return h;
}

static bool hovering_target() { return hover_kind == HOVER_BEAD || hover_kind == HOVER_CYLINDER; }

// ---------------------------------------------------------------------------
// Installing the callbacks
// ---------------------------------------------------------------------------

static void install_edit_callbacks()
{
    set_pick_targets("bc");
    edit_pick_active = 1;
    edit_upcalls.set_view_motion(nullptr);
    edit_upcalls.set_view_mouse(edit_mouse);
    edit_upcalls.set_view_passive(edit_passive_motion);
}

static void restore_trackball_callbacks()
{
    edit_pick_active = 0;
    edit_upcalls.set_view_mouse(edit_upcalls.trackball_mouse_callback);
    edit_upcalls.set_view_motion(edit_upcalls.trackball_motion_callback);
    edit_upcalls.set_view_passive(*edit_upcalls.txt_awake ? edit_upcalls.txt_wake_motion : nullptr);
}

void set_edit_mode(int on)
{
    on = on ? 1 : 0;
    if (edit_mode_on == on)
        return;
    edit_mode_on = on;
    if (on) {
        // Both actions become EDIT_DRAG unless the default lies above 9999, when both stay. This
        // must come before set_edit_hover_drawer, which reads edit_action.
        if (edit_default_action <= 9999)
            edit_default_action = edit_action = EDIT_DRAG;
        set_edit_hover_drawer();
        install_edit_callbacks();
    } else {
        restore_trackball_callbacks();
        drag_bead = -1;
        passive_hover_bead = -1;
        hover_kind = HOVER_NONE;
    }
}

// Switches the callbacks without touching edit_mode_on, the action or the drag state, so mouse
// editing can run outside edit mode proper.
void set_edit_callbacks(int on)
{
    if (on)
        install_edit_callbacks();
    else
        restore_trackball_callbacks();
}

void edit_passive_motion(int x, int y)
{
    // passive_hover_bead holds beads alone, so passing over a cylinder or a handle clears it.
    // start_bead_drag takes its bead from here, not from hover_index.
    pick_at_mouse(x, y);
    passive_hover_bead = hover_kind == HOVER_BEAD ? hover_index : -1;
    if (*edit_upcalls.txt_awake)
        edit_upcalls.txt_wake_motion(x, y);
}

// ---------------------------------------------------------------------------
// Safety and joining
// ---------------------------------------------------------------------------

static void release_clean_up()
{
    join_candidate[0] = join_candidate[1] = -1;
    passive_hover_bead = -1;
    drag_bead = -1;
    hover_kind = HOVER_NONE;
    press_index = -1;
    press_kind = HOVER_NONE;
    edit_upcalls.set_view_motion(nullptr);
    if (action_restore_pending) {
        edit_action = edit_default_action;
        set_edit_hover_drawer();
        action_restore_pending = 0;
    }
    // The link is judged as the whole gesture left it, so going back to the snapshot also undoes
    // what the motion callbacks did to the beads since the press.
    if (edit_prohibit_unsafe && !edit_upcalls.is_position_safe()) {
        edit_upcalls.post_redisplay();
        snapshot_load(".temp", SNAPSHOT_REPLACE);
        print_message("\n");
        complain("!Prohibiting operation because it creates an unsafe position.");
    }
}

static void end_of(int c, int *first, int *last)
{
    *first = component_table[c].first;
    *last = component_table[c].last;
}

// Finds the closest pair of one end of the hovered bead's component and one end of an open
// component, itself included. Distances are between projected points, so nearness is judged in the
// window, with depth as third coordinate.
void find_join_candidate()
{
    join_candidate[0] = join_candidate[1] = -1;
    if (!edit_join_ends || hover_index == -1 || component_count <= 0 || hover_index >= bead_count)
        return;
    int c = component_of_bead(hover_index);
    if (component_table[c].closed)
        return;
    int cf, cl;
    end_of(c, &cf, &cl);
    double best = JOIN_FAR;
    for (int j = 0; j < component_count; ++j) {
        if (component_table[j].closed || component_table[j].first > component_table[j].last)
            continue;
        int jf, jl;
        end_of(j, &jf, &jl);
        // Either end may meet either end. When j is c itself, first-first and last-last name the
        // same bead and are skipped, which leaves the pair that closes the component into a ring.
        const int pairs[4][2] = {{jf, cf}, {jf, cl}, {jl, cf}, {jl, cl}};
        for (const auto &pair : pairs) {
            if (pair[0] == pair[1])
                continue;
            Vector a, b;
            *edit_upcalls.projection_cache_state = 1;
            edit_upcalls.project_point(&a, &bead_positions[pair[0]]);
            edit_upcalls.project_point(&b, &bead_positions[pair[1]]);
            double d = distance_vector(&a, &b);
            if (d > JOIN_REACH)
                d = JOIN_FAR;
            if (d < best) {
                join_candidate[0] = pair[0];
                join_candidate[1] = pair[1];
                best = d;
            }
        }
    }
}

void join_after_drag()
{
    if (join_candidate[0] < 0 || join_candidate[1] < 0)
        return;
    undo_armed = 1;
    save_undo_point();
    join_end_beads(join_candidate[0], join_candidate[1]);
    edit_upcalls.post_redisplay();
    // This test does not depend on edit_prohibit_unsafe: with that off, an unsafe drag stays but
    // an unsafe join is still taken back.
    if (!edit_upcalls.is_position_safe()) {
        // Back to the undo point saved just above: the link as it was just
        // before the join, with every edit since the press kept.
        undo_to_level(1);
        complain("Not allowing join because it would lead to unsafe position.");
    } else
        print_message("\n\n *** Joining ends, click `undo' button if you didn't want that.\n\n");
}

// ---------------------------------------------------------------------------
// Add loop
// ---------------------------------------------------------------------------

static void bead_bend_normal(Vector *n, int i)
{
    // Gives a unit vector in the plane of the three beads, square to the chord from prev to next
    // and pointing from the chord to bead i. With prev (-1,0,0), bead (0,1,0) and next (1,0,0), c
    // is (2,0,0), a x b is (0,0,-2) and the product (0,4,0) becomes (0,1,0). An open end gets the
    // zero vector.
    zero_vector(n);
    if (bead_is_open_end(i))
        return;
    const Vector &p = bead_positions[i], &prev = bead_positions[bead_prev[i]], &next = bead_positions[bead_next[i]];
    Vector a, b, c, ab;
    sub_vector(&a, &p, &prev);
    sub_vector(&b, &next, &p);
    sub_vector(&c, &next, &prev);
    cross_vector(&ab, &a, &b);
    cross_vector(n, &c, &ab);
    normalize_vector(n, n);
}

void add_loop_geometry(Vector *u, Vector *v, Vector *centre, double *radius, int *count, int kind, int index)
{
    Vector t, n;
    int next = bead_next[index], prev = bead_prev[index];
    if (kind == HOVER_BEAD) {
        *centre = bead_positions[index];
        int c = component_of_bead(index);
        const Component &k = component_table[c];
        // The ends of an open component lack a neighbour, so their direction comes from a single
        // edge; elsewhere the chord between both neighbours favours neither edge.
        if (!k.closed && index == k.first)
            sub_vector(&t, &bead_positions[next], &bead_positions[index]);
        else if (!k.closed && index == k.last)
            sub_vector(&t, &bead_positions[index], &bead_positions[prev]);
        else
            sub_vector(&t, &bead_positions[next], &bead_positions[prev]);
        bead_bend_normal(&n, index);
    } else {
        midpoint_vector(centre, &bead_positions[index], &bead_positions[next]);
        sub_vector(&t, &bead_positions[next], &bead_positions[index]);
        Vector n2;
        bead_bend_normal(&n, index);
        bead_bend_normal(&n2, next);
        add_vector(&n, &n, &n2);
        normalize_vector(&n, &n);
    }
    normalize_vector(&t, &t);
    perpendicular_vector(u, &t);
    normalize_vector(u, u);
    cross_vector(v, &t, u);
    *count = add_loop_nbead;
    *radius = add_loop_edge_length / (2.0 * sin(M_PI / add_loop_nbead));
    // With mode 2, an offset of 0.5 and a radius of 1.307, the centre moves about 0.65 along n; in
    // mode 1 it moves 0.5.
    double offset = add_loop_offset_mode == 1 ? add_loop_offset : add_loop_offset * *radius;
    Vector shift;
    mult_vector(&shift, &n, offset);
    add_vector(centre, centre, &shift);
}

static void add_loop_at_press()
{
    int saved_new = sv::new_;
    sv::new_ = 0;
    Vector u, v, centre;
    double radius;
    int count;
    // Uses the press pair, not the hover pair: the loop belongs where the button went down.
    add_loop_geometry(&u, &v, &centre, &radius, &count, press_kind, press_index);
    undo_armed = 1;
    edit_upcalls.make_unknot(count, u, v, centre, radius);
    sv::new_ = saved_new;
    edit_upcalls.post_redisplay();
}

// ---------------------------------------------------------------------------
// Motion callbacks
// ---------------------------------------------------------------------------

static void edit_press_motion(int x, int y)
{
    // The hover pair survives only while the pointer is on the pressed target. Sliding off cancels
    // the edit, and sliding back before the release revives it, since the pick runs afresh.
    pick_at_mouse(x, y);
    if (hover_kind != press_kind || hover_index != press_index) {
        hover_kind = HOVER_NONE;
        hover_index = -1;
    }
}

// For the flex action: the target may change during the press, and the bead last picked is the one
// flexed at the release.
static void pick_only_motion(int x, int y) { pick_at_mouse(x, y); }

static void move_drag_motion(int x, int y)
{
    if (hovering_target()) {
        region_drag_motion(x, y);
        find_join_candidate();
    }
}

// ---------------------------------------------------------------------------
// Worm-segment angles
// ---------------------------------------------------------------------------

WormSegment *hovered_worm_segment()
{
    if (hover_kind != HOVER_BEAD || !edit_upcalls.worms_present || !*edit_upcalls.worms_present ||
        !edit_upcalls.find_worm_segment)
        return nullptr;
    return edit_upcalls.find_worm_segment(hover_index);
}

static void redisplay_view()
{
    if (edit_upcalls.redisplay_window)
        edit_upcalls.redisplay_window(0);
}

// One radian per 108 pixels from the press, kept in 0 <= angle < 2 pi; with
// Shift held at the press the following segments of the chain take the
// same angle.
static void worm_angle_motion(int x, int)
{
    pivot_segment = hovered_worm_segment();
    if (!pivot_segment)
        return;
    // Moving 216 pixels left from a start of 1 gives -2 + 1 = -1. fmod keeps the sign, so 2 pi is
    // added below and the angle becomes about 5.283.
    double angle = std::fmod((x - press_x) / 108.0 + pivot_start_angle, 2 * M_PI);
    if (angle < 0)
        angle += 2 * M_PI;
    for (WormSegment *s = pivot_segment; s; s = pivot_to_end ? edit_upcalls.next_worm_segment(s) : nullptr)
        *edit_upcalls.worm_segment_angle(s, pivot_angle_index) = angle;
    redisplay_view();
}

// A press keeps the angle and the time; a quick release where it was
// pressed is a click, which chooses the next angle (theta, phi, tau); any
// other release rebuilds the link from the worms.
static void worm_angle_press(int state, int x)
{
    pivot_segment = hovered_worm_segment();
    if (!pivot_segment)
        return;
    pivot_to_end = (edit_upcalls.get_modifiers() & GLUT_ACTIVE_SHIFT) != 0;
    double t = elapsed_seconds();
    if (state == GLUT_DOWN) {
        pivot_press_time = t;
        pivot_start_angle = *edit_upcalls.worm_segment_angle(pivot_segment, pivot_angle_index);
    } else if (t - pivot_press_time < 0.2 && std::abs(x - press_x) <= 9) {
        pivot_angle_index = (pivot_angle_index + 1) % 3;
    } else {
        edit_upcalls.worm_embed_all();
    }
    redisplay_view();
}

static void cylinder_length_motion(int x, int)
{
    if (hover_kind != HOVER_CYLINDER || hover_index < 0 || hover_index >= bead_count)
        return;
    edit_upcalls.post_redisplay();
    // The power keeps the factor positive, so the ends do not change places: 200 pixels right
    // doubles the length, 100 pixels left multiplies it by about 0.707.
    double s = pow(2.0, (x - press_x) / LENGTH_DOUBLING_PIXELS);
    Vector h;
    mult_vector(&h, &length_half_vector, s);
    add_vector(&bead_positions[bead_next[hover_index]], &length_centre, &h);
    sub_vector(&bead_positions[hover_index], &length_centre, &h);
    sv::locdirty = sv::dirty = 1;
}

static void do_nothing_motion(int, int) {}

static void drag_target_motion(int x, int y)
{
    if (hover_kind != HOVER_BEAD)
        return;
    drag_target_window.x = x;
    drag_target_window.y = view_height() - y;
    if (!drag_push)
        edit_upcalls.unproject_point(&bead_positions[bead_capacity], &drag_target_window);
    find_join_candidate();
    edit_upcalls.post_redisplay();
}

// ---------------------------------------------------------------------------
// Press and release
// ---------------------------------------------------------------------------

static void cylinder_length_drag(int state)
{
    edit_upcalls.post_redisplay();
    if (state == GLUT_DOWN) {
        if (hover_kind == HOVER_CYLINDER) {
            const Vector &a = bead_positions[hover_index], &b = bead_positions[bead_next[hover_index]];
            midpoint_vector(&length_centre, &a, &b);
            // The order b - a matters: motion puts the next bead at centre plus this vector and
            // the hovered one at centre minus it.
            sub_vector(&length_half_vector, &b, &a);
            mult_vector(&length_half_vector, &length_half_vector, 0.5);
            print_message("\n\n *** Move mouse to the left to decrease length, to the right to increase length.\n\n");
            edit_upcalls.set_cursor(GLUT_CURSOR_LEFT_RIGHT);
        } else
            print_message("\n\n *** Not implemented for beads yet, try clicking on a cylinder.\n\n");
    } else {
        edit_upcalls.set_cursor(-1);
        join_candidate[0] = join_candidate[1] = -1;
        passive_hover_bead = -1;
        drag_bead = -1;
    }
}

static void start_bead_drag(int state, int x, int y)
{
    if (hover_kind != HOVER_BEAD)
        return;
    edit_upcalls.post_redisplay();
    // On a release this measures the final positions just before join_after_drag uses the result;
    // a running relaxation may have moved the beads since the last motion.
    find_join_candidate();
    if (state == GLUT_UP) {
        join_after_drag();
        join_candidate[0] = join_candidate[1] = -1;
        passive_hover_bead = -1;
        drag_bead = -1;
        return;
    }
    Vector point;
    mouse_to_world_ray(x, y, &point, &drag_ray);
    drag_bead = passive_hover_bead;
    if (drag_bead < 0 || drag_bead >= bead_count) {
        printf("hover_bead is %d!!\n", drag_bead);
        drag_bead = -1;
        return;
    }
    // The target starts on the bead so that projecting it yields the bead's depth; the mouse then
    // replaces x and y. A bead seen at (100, 200, 0.4) with the pointer at (103, 202) gives (103,
    // 202, 0.4), a target under the pointer at the bead's depth. While pushing, the target stays
    // on the bead.
    Vector &target = bead_positions[bead_capacity];
    target = bead_positions[drag_bead];
    *edit_upcalls.projection_cache_state = 1;
    edit_upcalls.project_point(&drag_target_window, &target);
    drag_target_window.x = x;
    drag_target_window.y = view_height() - y;
    if (!drag_push)
        edit_upcalls.unproject_point(&target, &drag_target_window);
    find_join_candidate();
    edit_upcalls.post_redisplay();
}

static void hand_to_trackball(int button, int state, int x, int y)
{
    edit_upcalls.set_view_motion(edit_upcalls.trackball_motion_callback);
    edit_upcalls.trackball_mouse_callback(button, state, x, y);
}

// The action of a press or release over a bead or cylinder.
static void target_action(int state, int x, int y)
{
    // Runs for the press and again for the release. The cases set their motion callback both
    // times, and release_clean_up removes it, so where that call is made it comes last.
    bool release = state == GLUT_UP;
    switch (edit_action) {
    case EDIT_MOVE:
        edit_upcalls.set_view_motion(move_drag_motion);
        begin_region_drag(state, x, y);
        find_join_candidate();
        edit_upcalls.post_redisplay();
        if (release) {
            // The join reads the candidate that the next line clears, and the clean-up then tests
            // the link with the join in it.
            join_after_drag();
            join_candidate[0] = join_candidate[1] = -1;
            passive_hover_bead = -1;
            drag_bead = -1;
            release_clean_up();
        }
        break;
    case EDIT_DELETE:
        edit_upcalls.set_view_motion(edit_press_motion);
        edit_upcalls.post_redisplay();
        if (release) {
            if (hover_kind == press_kind && hover_index == press_index) {
                undo_armed = 1;
                // A cylinder carries the index of its first bead, so the same number names the
                // bead to delete or the place to cut.
                if (hover_kind == HOVER_CYLINDER)
                    cut_at_bead(hover_index, 1);
                else
                    edit_upcalls.delete_bead(hover_index);
            }
            release_clean_up();
        }
        break;
    case EDIT_SPLIT:
        edit_upcalls.set_view_motion(edit_press_motion);
        // A bead cannot be split; clearing both kinds means the later release finds no target.
        if (!release && hover_kind == HOVER_BEAD) {
            press_kind = HOVER_NONE;
            hover_kind = HOVER_NONE;
            edit_upcalls.post_redisplay();
            break;
        }
        if (release) {
            if (hover_kind == HOVER_CYLINDER && hover_kind == press_kind && hover_index == press_index) {
                undo_armed = 1;
                SplitOptions options;
                options.mode = SPLIT_CYLINDER;
                options.edge = hover_index;
                options.count = 1;
                split_edges(options);
                edit_upcalls.post_redisplay();
            }
            release_clean_up();
        }
        break;
    case EDIT_ADD_LOOP:
        edit_upcalls.set_view_motion(do_nothing_motion);
        if (release) {
            if ((press_kind == HOVER_BEAD || press_kind == HOVER_CYLINDER) && press_index >= 0 &&
                press_index < bead_count)
                add_loop_at_press();
            release_clean_up();
        }
        break;
    case EDIT_LENGTH:
        edit_upcalls.set_view_motion(cylinder_length_motion);
        cylinder_length_drag(state);
        if (release)
            release_clean_up();
        break;
    case EDIT_FLEX:
        if (hover_kind == HOVER_BEAD) {
            edit_upcalls.set_view_motion(pick_only_motion);
            if (release && hover_kind == HOVER_BEAD && bead_can_flex(hover_index)) {
                flex_bead(hover_index);
                edit_upcalls.post_redisplay();
            }
        }
        if (release)
            release_clean_up();
        break;
    case EDIT_WORM_ANGLES:
        // Only over a bead, and no release clean-up.
        if (hover_kind == HOVER_BEAD) {
            edit_upcalls.set_view_motion(worm_angle_motion);
            worm_angle_press(state, x);
        }
        break;
    case EDIT_PUSH_AWAY:
    case EDIT_PUSH_TOWARDS:
    case EDIT_DRAG:
        edit_upcalls.set_view_motion(drag_target_motion);
        start_bead_drag(state, x, y);
        if (release)
            release_clean_up();
        break;
    default:
        if (release)
            release_clean_up();
        break;
    }
}

void edit_mouse(int button, int state, int x, int y)
{
    // The pair and the snapshot are taken for every button, before the event is sorted, so they
    // are set even when the trackball gets the press.
    if (state == GLUT_DOWN) {
        pick_at_mouse(x, y);
        press_kind = hover_kind;
        press_index = hover_index;
        press_x = x;
        press_y = y;
        if (edit_prohibit_unsafe)
            snapshot_save(".temp");
    }
    if (button != GLUT_LEFT_BUTTON) {
        hover_kind = HOVER_NONE;
        edit_mouse_released = state;
        hand_to_trackball(button, state, x, y);
        return;
    }
    edit_mouse_released = state;
    if (hover_kind == HOVER_HANDLE) {
        // hover_index is a component number here, not a bead. Selection flips on the press itself,
        // and without a motion callback the handle cannot be dragged.
        if (state == GLUT_DOWN) {
            if (hover_index >= 0 && hover_index < component_count)
                component_table[hover_index].flags ^= COMPONENT_SELECTED;
            edit_upcalls.set_view_motion(nullptr);
            edit_upcalls.post_redisplay();
        } else
            release_clean_up();
        return;
    }
    // A target picked before the link was replaced is no target now.
    if (hovering_target() && (hover_index < 0 || hover_index >= bead_count))
        hover_kind = HOVER_NONE;
    if (!hovering_target()) {
        hand_to_trackball(button, state, x, y);
        return;
    }
    target_action(state, x, y);
}

// ---------------------------------------------------------------------------
// Keys
// ---------------------------------------------------------------------------

static int action_of_letter(int key)
{
    switch (key) {
    case 'm':
        return EDIT_MOVE;
    case 'c':
    case 'd':
        return EDIT_DELETE;
    case 's':
        return EDIT_SPLIT;
    case 'u':
        return EDIT_ADD_LOOP;
    case 'a':
        return EDIT_LENGTH;
    case 'f':
        return EDIT_FLEX;
    case 'p':
        return EDIT_WORM_ANGLES;
    default:
        return 0;
    }
}

void edit_mode_keyboard(int key, int down, int x, int y)
{
    // Cleared on every key event: another key during a drag cancels the pending return to the
    // default action, and w or q sets drag_push again below as it repeats.
    action_restore_pending = 0;
    drag_push = 0;
    last_key_down = down;
    if (key == KEY_DELETE && down) {
        // Compared for equality, so Shift has to be the sole modifier; Shift with Ctrl counts as
        // plain DEL.
        delete_components_by_selection(edit_upcalls.get_modifiers() == GLUT_ACTIVE_SHIFT);
        edit_upcalls.post_redisplay();
        return;
    }
    if (key == KEY_CTRL_Z || key == KEY_CTRL_A) {
        if (down) {
            for (int c = 0; c < component_count; ++c) {
                if (key == KEY_CTRL_Z)
                    component_table[c].flags ^= COMPONENT_SELECTED;
                else
                    component_table[c].flags |= COMPONENT_SELECTED;
            }
            edit_upcalls.post_redisplay();
        }
        return;
    }
    // This comes before the edit_mouse_released test so that e, w and q can switch between
    // dragging and pushing while the mouse button is held.
    if (*edit_upcalls.relax_running && (edit_action & EDIT_DRAG_MODES)) {
        if (down) {
            Vector point;
            mouse_to_world_ray(x, y, &point, &drag_ray);
            if (key == 'e' || key == 'w' || key == 'q') {
                if (key == 'e')
                    edit_action = EDIT_DRAG;
                else {
                    drag_push_sign = key == 'w' ? 1 : -1;
                    drag_push = 1;
                    edit_action = key == 'w' ? EDIT_PUSH_TOWARDS : EDIT_PUSH_AWAY;
                }
                set_edit_hover_drawer();
                return;
            }
            printf("%d\n", key);
        } else if (key == 'e' || key == 'q' || key == 'w') {
            edit_action = EDIT_DRAG;
            set_edit_hover_drawer();
            return;
        }
    }
    // A new action between press and release would finish one operation with another's code, so a
    // key press is ignored and a key release is put off until release_clean_up.
    if (!edit_mouse_released) {
        if (!down)
            action_restore_pending = 1;
        return;
    }
    if (!down) {
        edit_action = edit_default_action;
        edit_key_held = 0;
        edit_upcalls.trackball_constrain(0, 0);
        set_edit_hover_drawer();
        return;
    }
    int action = action_of_letter(key);
    if (action)
        edit_action = action;
    else if (key == 'x' || key == 'y' || key == 'z') {
        // The letter gives the axis: x, y, z are 0, 1, 2, as are i, j, k below with kind 2 instead
        // of 1.
        edit_key_held = 1;
        edit_upcalls.trackball_constrain(1, key - 'x');
    } else if (key == 'i' || key == 'j' || key == 'k') {
        edit_key_held = 1;
        edit_upcalls.trackball_constrain(2, key - 'i');
    } else
        typing_in_graphics_window_nag();
    set_edit_hover_drawer();
}
