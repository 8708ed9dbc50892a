// Text objects: short strings drawn in a 2-D overlay over the view window
// after the scene.  All of them live in one doubly linked list, txt_list,
// in drawing order (which is also the order in which clicks are tested),
// and take their appearance from txt_settings, copied at creation.
//
// Window coordinates are GL's: x from the left, y from the bottom of the
// view window; a text's drawn corner is
//
//   X = W align_x + position.x + screen_offset.x (+ phantom_offset)
//   Y = H align_y + position.y + screen_offset.y
//
// for window texts, or the projection of its anchor point for the others.
// The box of a filled text, which is also its hit area, runs from
// X - margin_left to X + width + margin_right and from Y - margin_bottom
// to Y + margin_top.
#include <GL/gl.h>
#include <GL/glut.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/common.h"
#include "edit/edit.h"
#include "model/link.h"
#include "model/vector.h"
#include "panel/panel.h"
#include "panel/text_upcalls.h"

// Static storage leaves these pointers null until start-up fills the table; most routines below
// call through it without checking.
TxtUpcalls txt_upcalls;

TxtList txt_list;
TxtSettings txt_settings;
uint8_t txt_subwindows = 0;
int txt_object_active = 0;
// While nonzero, creating and deleting texts ask for no redisplay, so a batch of changes does not
// post one per text.
int txt_defer_redraw = 0;

namespace {

// The copy of the settings that `txt push` and the crossing labels keep.
struct TxtSaveSlot {
    // Settings left out of the slot, such as hspace, autohide, clobber, display and the border and
    // select colours, are not touched by a restore.
    double colour[4], fill_colour[4];
    int fill, select, silent;
    uint32_t default_flags;
    int group, alignment;
    double phantom, hide, awake;
    int awake_base_timer;
    double depth;
    void *font;
    double expire, lineskip;
    Vector voffset;
};

// Each slot is one level deep: a second save overwrites the first.
TxtSaveSlot user_slot, crossing_slot;

// Incremented before use, so the first text gets id 1 and 0 can stand for "no text" in pressed_id.
int id_counter = 0;
// Set once a text with a command is created and cleared by txt_reset; deleting that text leaves it
// set. While it is 0, clicks skip the search of the list.
int commands_present = 0;
// Id of the text under the last press. An id is kept instead of a pointer because the text may be
// deleted before the button comes up.
int pressed_id = 0;
// Time of the current frame, set at the top of txt_render so that expiry, waking and autohide are
// judged against the same moment.
double render_time = 0;
// Last mouse movement, click or command; autohide and cursor hiding count from here.
double last_activity = 0;
int cursor_hidden = 0;
int blend_needed = 0;
// The colour last given to GL by set_colour. A red of -1 matches no real colour and so forces the
// next call through.
double cached_colour[4] = {-1, 0, 0, 0};

// Placement memory.
double previous_x = 0, previous_y = 0, previous_align_y = 0;
// Width of the latest text after any phantom widening; the "r" and "l" placements step over it.
int previous_width = 0;
// A one-shot height for the next text placed with "a", valid while pending_y_set is 1.
double pending_y = 0;
int pending_y_set = 0;

// The single hover text, outside the list.
TxtObject *hover_text = nullptr;

// The view-window subwindow: scale, origin and the drag in progress.
double sub_scale = 2, sub_x = 0, sub_y = 0;
// Not cleared by txt_reset, so the first-draw work of the subwindow happens once per run.
bool sub_drawn_once = false;
enum SubDrag { SUB_NONE, SUB_MOVE, SUB_ZOOM, SUB_PANEL };
SubDrag sub_drag = SUB_NONE;
// State at the press. Motion is computed from these values and not from the last event, so
// rounding does not build up during a drag. The px and py values are in panel units, sub_press_x
// and sub_press_y in window pixels.
double sub_saved_scale, sub_saved_x, sub_saved_y, sub_press_px, sub_press_py;
int sub_press_x, sub_press_y;

void *const txt_fonts[TXT_FONT_COUNT] = {GLUT_BITMAP_TIMES_ROMAN_10, GLUT_BITMAP_TIMES_ROMAN_24,
                                         GLUT_BITMAP_HELVETICA_10,   GLUT_BITMAP_HELVETICA_12,
                                         GLUT_BITMAP_HELVETICA_18,   GLUT_BITMAP_8_BY_13,
                                         GLUT_BITMAP_9_BY_15};

void copy4(double *to, const double *from)
{
    memcpy(to, from, 4 * sizeof(double));
}

void set4(double *to, double r, double g, double b, double a)
{
    to[0] = r, to[1] = g, to[2] = b, to[3] = a;
}

int view_width()
{
    int w = 0, h = 0;
    txt_upcalls.view_window_size(&w, &h);
    return w;
}

int view_height()
{
    int w = 0, h = 0;
    txt_upcalls.view_window_size(&w, &h);
    return h;
}

void save_settings(TxtSaveSlot *slot)
{
    const TxtSettings &s = txt_settings;
    copy4(slot->colour, s.colour);
    copy4(slot->fill_colour, s.fill_colour);
    slot->fill = s.fill, slot->select = s.select, slot->silent = s.silent;
    slot->default_flags = s.default_flags;
    slot->group = s.group, slot->alignment = s.alignment;
    slot->phantom = s.phantom, slot->hide = s.hide, slot->awake = s.awake;
    slot->awake_base_timer = s.awake_base_timer;
    slot->depth = s.depth, slot->font = s.font, slot->expire = s.expire, slot->lineskip = s.lineskip;
    slot->voffset = s.voffset;
}

void restore_settings(const TxtSaveSlot *slot)
{
    TxtSettings &s = txt_settings;
    copy4(s.colour, slot->colour);
    copy4(s.fill_colour, slot->fill_colour);
    s.fill = slot->fill, s.select = slot->select, s.silent = slot->silent;
    s.default_flags = slot->default_flags;
    s.group = slot->group, s.alignment = slot->alignment;
    s.phantom = slot->phantom, s.hide = slot->hide, s.awake = slot->awake;
    s.awake_base_timer = slot->awake_base_timer;
    s.depth = slot->depth, s.font = slot->font, s.expire = slot->expire, s.lineskip = slot->lineskip;
    s.voffset = slot->voffset;
}

// Margins follow the width of "M" in the text's font: a 12 pixel M gives 6 left, right and below,
// and 15 above. Call it after the font is set.
void set_margins(TxtObject *t)
{
    double m = txt_upcalls.text_width(t->font, "M");
    t->margin_left = 0.5 * m;
    t->margin_right = 0.5 * m;
    t->margin_top = 1.25 * m;
    t->margin_bottom = 0.5 * m;
}

// The number after a placement letter ("c20" gives 20); the default when
// there is none.
double placement_number(const char *word, double fallback)
{
    return word[1] ? atof(word + 1) : fallback;
}

// With the display off a new text is not visible, so no redraw is posted.
void post_view_redisplay()
{
    if (txt_settings.display && !txt_defer_redraw)
        txt_upcalls.redisplay_window(0);
}

// The drawn corner of a window text (without the phantom offset).
void window_corner(const TxtObject *t, double *x, double *y)
{
    *x = view_width() * t->align_x + t->position[0] + t->screen_offset[0];
    *y = view_height() * t->align_y + t->position[1] + t->screen_offset[1];
}

// Leaves the text's own prev and next as they were, so it has to be freed or linked in again
// afterwards.
void unlink_text(TxtObject *t)
{
    if (t->prev)
        t->prev->next = t->next;
    else
        txt_list.head = t->next;
    // Without the tail branch, deleting the last text would leave txt_list.tail pointing at freed
    // memory for the next txt_create to append to.
    if (t->next)
        t->next->prev = t->prev;
    else
        txt_list.tail = t->prev;
}

void free_text(TxtObject *t)
{
    // The view display refills an attached readout buffer every frame, so it is detached before
    // the text is freed.
    if (t->flags & TXT_LIVE_CODE) {
        if (t->live_kind == 1)
            txt_upcalls.set_live_xing_text(nullptr);
        else
            txt_upcalls.set_live_code_text(nullptr);
    }
    // The strings come from strdup and go back through free; the object comes from new and needs
    // delete.
    free(t->text);
    free(t->command);
    delete t;
}

}  // namespace

void *txt_font(int number)
{
    // A number out of range falls back to entry 3, 12 point Helvetica, which is also the default
    // font.
    return number >= 0 && number < TXT_FONT_COUNT ? txt_fonts[number] : txt_fonts[3];
}

int txt_font_number(void *font)
{
    for (int i = 0; i < TXT_FONT_COUNT; i++)
        if (txt_fonts[i] == font)
            return i;
    // An unknown font reports the same entry that txt_font falls back to, so the two agree.
    return 3;
}

// Gives the state after txt_reset. Negative values switch features off: phantom applies only above
// 0, and an awake of -1.08 puts the waking time before creation, so the text shows at once.
static void reset_settings()
{
    TxtSettings &s = txt_settings;
    s.font = GLUT_BITMAP_HELVETICA_12;
    set4(s.colour, 1, 1, 1, 1);
    set4(s.fill_colour, 0.4, 0.4, 0.4, 1);
    set4(s.border_colour, 0, 0, 0, 1);
    set4(s.select_colour, 1, 1, 1, 1);
    set4(s.select_fill_colour, 0.4, 0.4, 0.4, 1);
    s.alpha = 1;
    // Added to the creation time in txt_create; it is so large that texts do not expire in
    // practice unless the setting is changed.
    s.expire = 1.08e12;
    s.awake = -1.08;
    s.awake_base_timer = 0;
    s.hide = 5.2;
    s.cursor_hide_delay = 10222333;
    s.depth = 0.05;
    s.hspace = 5;
    s.lineskip = 25;
    s.phantom = -1.08;
    s.alignment = 0;
    s.group = 0;
    s.default_flags = 0;
    s.fill = s.select = s.silent = 0;
    s.border = s.autohide = s.clobber = s.crossing_labels = 0;
    s.space_character = 0;
    s.voffset = Vector{0, 0, 0};
    s.display = 0;
}

// Differs from a later txt_reset in the fill colour alone, which a reset turns to opaque grey.
void txt_init_settings()
{
    reset_settings();
    // At start the fill colour is royal blue, half see-through.
    set4(txt_settings.fill_colour, 0.25, 0.41, 0.88, 0.7);
}

// ---------------------------------------------------------------------------
// Creating and deleting
// ---------------------------------------------------------------------------

TxtObject *txt_create(int mode, int index, const char *text, const char *command, const char *hword,
                      const char *vword, double beadpos, double x, double y, double depth)
{
    TxtSettings &s = txt_settings;
    int anchor_bead = 0;
    double fraction = 0;
    if (mode & TXT_BEAD) {
        // A bead position of 7.25 anchors to bead 7 with fraction 0.25, a quarter of the way to
        // the bead after it. A rejected value returns null before the list or the placement memory
        // has changed.
        anchor_bead = round_to_int(floor(beadpos));
        if (anchor_bead < 0 || anchor_bead > bead_capacity) {
            complain("!Illegal value for bead number.");
            return nullptr;
        }
        fraction = beadpos - anchor_bead;
    } else if (mode & (TXT_COMP_FIRST | TXT_COMP_LAST)) {
        if (index < 0 || index > component_capacity) {
            complain("!Illegal value for component number.");
            return nullptr;
        }
    }
    double now = elapsed_seconds();
    TxtObject *t = new TxtObject();
    t->expiry_time = now + s.expire;
    t->id = ++id_counter;
    t->group = s.group;
    // The mode bits are added to the default flags; the fill, select and silent settings add
    // theirs further down.
    t->flags = s.default_flags | (uint32_t)mode;
    t->text = strdup(text ? text : "");
    // With a space character set, say '_', "a_b" is shown as "a b". It works on the private copy,
    // so the caller's string is not altered.
    if (s.space_character)
        for (char *p = t->text; *p; p++)
            if (*p == s.space_character)
                *p = ' ';
    t->world_offset = s.voffset;
    copy4(t->colour, s.colour);
    copy4(t->fill_colour, s.fill_colour);
    copy4(t->border_colour, s.border_colour);
    copy4(t->select_colour, s.select_colour);
    copy4(t->select_fill_colour, s.select_fill_colour);
    t->anchor_index = (mode & TXT_BEAD) ? anchor_bead : index;
    t->anchor_fraction = fraction;
    // A command shorter than two characters counts as none, which is why the labels can pass "".
    if (command && strlen(command) >= 2) {
        t->command = strdup(command);
        t->command_origin = current_line_origin;
        commands_present = 1;
    }
    t->font = s.font;
    set_margins(t);
    if (s.fill)
        t->flags |= TXT_FILL;
    if (s.select)
        t->flags |= TXT_SELECTABLE;
    if (s.silent)
        t->flags |= TXT_SILENT;
    t->width = txt_upcalls.text_width(t->font, t->text);
    // Phantom gives the text a fixed width and centres the string in it: with phantom 100 and a 60
    // pixel string the offset is 20 and the width becomes 100. The box and the neighbours then use
    // 100.
    if (s.phantom > 0) {
        t->phantom_offset = (s.phantom - t->width) / 2;
        t->width = (int)s.phantom;
    }

    bool centred_x = false, centred_y = false;
    if (hword && hword[0]) {
        char letter = (char)tolower((unsigned char)hword[0]);
        if (letter == 'r' || letter == 'l') {
            if (s.alignment == 2) {
                snprintf(message_buffer, sizeof message_buffer,
                         "!option `%c' not available for centre aligned txt objects", hword[0]);
                complain(message_buffer);
            } else {
                // The step needs the width of whichever text lies between the two anchors.
                // Left-aligned texts are anchored at their left end, so "r" steps over the
                // previous text and "l" over the new one; right alignment swaps the two.
                int width = s.alignment == 1 ? (letter == 'r' ? t->width : previous_width)
                                             : (letter == 'r' ? previous_width : t->width);
                // With the previous text at x 100 and 40 wide, a margin of 6 and hspace 5, "r"
                // gives 100 + 40 + 12 + 5 = 157. The old box ends at 146 and the new one starts at
                // 151, which leaves hspace between them.
                if (letter == 'r')
                    x = previous_x + width + 2 * t->margin_left + s.hspace;
                else
                    x = previous_x - width - 2 * t->margin_left - s.hspace;
            }
        } else if (letter == 'c') {
            // Half the window width plus the number: "c-20" lies 20 pixels left of the middle.
            // centred_x keeps that negative x from being read as a distance from the right edge.
            t->align_x = 0.5;
            x = placement_number(hword, 0);
            centred_x = true;
        }
    }
    previous_width = t->width;
    previous_x = x;
    if (vword && vword[0]) {
        // "a" goes below the previous text: "a2" with a lineskip of 25 after y 200 gives 150. The
        // alignment is carried over so that lines hung from the top edge stay there.
        if (vword[0] == 'a') {
            if (pending_y_set) {
                y = pending_y;
                pending_y_set = 0;
            } else
                y = previous_y - placement_number(vword, 1) * s.lineskip;
            t->align_y = previous_align_y;
        } else if (vword[0] == 'k') {
            // "k" stacks upwards: texts at 30 and 55 put the new one at 80. If no text lies at 50
            // or lower, or the list is empty, it starts at 30. The new text is not linked yet and
            // does not count.
            bool all_high = true;
            double largest = 0;
            bool any = false;
            for (TxtObject *o = txt_list.head; o; o = o->next) {
                if (o->position[1] <= 50)
                    all_high = false;
                if (!any || o->position[1] > largest)
                    largest = o->position[1];
                any = true;
            }
            y = !any || all_high ? 30 : largest + 25;
        } else if (vword[0] == 'c') {
            t->align_y = 0.5;
            y = placement_number(vword, 0);
            centred_y = true;
        }
    }
    t->position[0] = x;
    t->position[1] = y;
    t->position[2] = depth;
    // A negative coordinate counts from the far edge: x = -80 in a window 800 wide is drawn at
    // 720. The test is for equality, so a mode with additional bits does not get this.
    if (mode == TXT_WINDOW) {
        if (x < 0 && !centred_x)
            t->align_x = 1;
        if (y < 0 && !centred_y)
            t->align_y = 1;
    }
    // An awake setting of 3 shows the text 3 seconds after its creation, or 3 seconds after the
    // `timer` clock started when awake_base_timer is set.
    t->awake_time = (s.awake_base_timer ? txt_upcalls.timer_start() : now) + s.awake;
    t->hide_delay = s.hide;
    // Alignment shifts the drawing and not the position: a text 60 wide moves left by 60 when
    // right-aligned and by 30 when centred. Placement of the next text therefore still works from
    // the anchor.
    if (s.alignment == 1)
        t->screen_offset[0] -= t->width;
    else if (s.alignment == 2)
        t->screen_offset[0] -= t->width / 2.0;
    // Clobber replaces a text with equal flags at nearly the same position. It runs before the new
    // text is linked, so it cannot find itself, and must leave the loop at once because o has been
    // freed.
    if (s.clobber)
        for (TxtObject *o = txt_list.head; o; o = o->next) {
            Vector a = {o->position[0], o->position[1], o->position[2]};
            Vector b = {t->position[0], t->position[1], t->position[2]};
            if (o->flags == t->flags && near_vector(&a, &b)) {
                txt_delete(o);
                break;
            }
        }
    t->prev = txt_list.tail;
    if (txt_list.tail)
        txt_list.tail->next = t;
    else
        txt_list.head = t;
    txt_list.tail = t;
    // Stored after the edge rule above, so a following "a" line inherits the final vertical
    // alignment.
    previous_y = y;
    previous_align_y = t->align_y;
    post_view_redisplay();
    return t;
}

// Sets the height for the next "a" placement and the edge it counts from: -20 means 20 pixels
// below the top edge, 20 means above the bottom.
void txt_set_pending_y(double y)
{
    pending_y = y;
    pending_y_set = 1;
    previous_align_y = y >= 0 ? 0 : 1;
}

// Unlinks and frees the text, so the caller's pointer is dead afterwards; null is accepted. The
// redisplay does not depend on the display setting.
void txt_delete(TxtObject *t)
{
    if (!t)
        return;
    unlink_text(t);
    free_text(t);
    if (!txt_defer_redraw)
        txt_upcalls.redisplay_window(0);
}

void txt_delete_group(int group)
{
    for (TxtObject *t = txt_list.head, *next; t; t = next) {
        // The successor is read first because txt_delete frees t.
        next = t->next;
        if (t->group == group)
            txt_delete(t);
    }
}

void txt_delete_knot_texts()
{
    for (TxtObject *t = txt_list.head, *next; t; t = next) {
        next = t->next;
        if (t->flags & TXT_KNOT)
            txt_delete(t);
    }
}

void txt_reset()
{
    for (TxtObject *t = txt_list.head, *next; t; t = next) {
        next = t->next;
        // Frees without unlinking, since both list ends are cleared right after the loop.
        free_text(t);
    }
    txt_list.head = txt_list.tail = nullptr;
    reset_settings();
    id_counter = 0;
    commands_present = 0;
    pressed_id = 0;
    txt_defer_redraw = 0;
    cursor_hidden = 0;
    blend_needed = 0;
    previous_x = previous_y = previous_align_y = 0;
    previous_width = 0;
    pending_y_set = 0;
    // The hover object itself is kept for reuse; a null text is what stops it from being drawn.
    if (hover_text) {
        free(hover_text->text);
        hover_text->text = nullptr;
    }
    // The check lets a reset run before start-up has filled the table.
    if (txt_upcalls.set_live_code_text) {
        txt_upcalls.set_live_code_text(nullptr);
        txt_upcalls.set_live_xing_text(nullptr);
    }
    if (exhibit_mode)
        txt_subwindows = 0;
}

void txt_push_pop_settings(int push)
{
    if (push)
        save_settings(&user_slot);
    else
        restore_settings(&user_slot);
}

// The crossing labels keep the settings in a slot of their own, so the
// user's `push`/`pop` slot is left alone.
void txt_enter_xing_group(int enter)
{
    // Calls come in pairs, 1 before the labels and 0 after them. Redraws are deferred before the
    // old labels are deleted, and the settings are saved before the group is changed, so leaving
    // brings back the user's group.
    if (enter) {
        txt_defer_redraw = 1;
        save_settings(&crossing_slot);
        txt_delete_group(TXT_XING_GROUP);
        txt_settings.group = TXT_XING_GROUP;
    } else {
        restore_settings(&crossing_slot);
        txt_defer_redraw = 0;
    }
}

// While nonzero, crossing labels lose their number and keep their sign.
int txt_lk_tw_wr_shown = 0;

// Puts the number 18 pixels from the crossing along angle and the sign 18 pixels away a quarter
// turn further: at (100, 100) with angle 0 they go to (118, 100) and (100, 118). The font, fill,
// select and alignment it sets stay changed until txt_enter_xing_group(0).
void txt_label_crossing(int sign, int number, double x, double y, double angle)
{
    TxtSettings &s = txt_settings;
    s.font = GLUT_BITMAP_HELVETICA_12;
    s.fill = s.select = 0;
    s.alignment = 2;
    int display = s.display;
    // With display at 0, txt_create posts no redisplay for each label; the old value is put back
    // at the end.
    s.display = 0;
    char text[24];
    if (txt_lk_tw_wr_shown)
        text[0] = 0;
    else
        snprintf(text, sizeof text, "%d", number < 0 ? -number : number);
    if (x > 0 && y > 0) {
        txt_create(TXT_WINDOW, 0, text, "", nullptr, nullptr, 0, x + 18 * cos(angle), y + 18 * sin(angle), s.depth);
        txt_create(TXT_WINDOW, 0, sign == 1 ? "+" : "-", "", nullptr, nullptr, 0, x + 18 * cos(angle + M_PI / 2),
                   y + 18 * sin(angle + M_PI / 2), s.depth);
    }
    s.display = display;
}

void txt_label_crossing_nop(int, const char *) {}

// The arguments are twice the real values: 6 prints as 3. An odd value, negative ones included,
// has no whole half, and the text becomes "?". The font and colour settings stay changed
// afterwards.
void txt_show_lk_tw_wr(int lk2, int tw2, int wr2)
{
    char text[96];
    if (lk2 % 2 || tw2 % 2 || wr2 % 2)
        snprintf(text, sizeof text, "?\n");
    else
        snprintf(text, sizeof text, "Lk = %d, Tw = %d, Wr = %d\n", lk2 / 2, tw2 / 2, wr2 / 2);
    txt_settings.font = GLUT_BITMAP_HELVETICA_18;
    set4(txt_settings.colour, 1, 1, 1, 1);
    txt_create(TXT_WINDOW, 0, text, "", nullptr, nullptr, 0, view_width() / 2.0, 108, txt_settings.depth);
}

// Shows text centred over the mouse position (x, y), with y counted from the top; null hides it.
// As the object is outside txt_list, expiry, clicks and group deletion do not reach it.
void txt_set_hover_text(const char *text, int x, int y)
{
    if (!hover_text) {
        hover_text = new TxtObject();
        hover_text->font = GLUT_BITMAP_HELVETICA_18;
        set_margins(hover_text);
        hover_text->flags = TXT_WINDOW | TXT_FILL;
        set4(hover_text->fill_colour, 1, 1, 1, 0.7);
        set4(hover_text->colour, 0, 0, 0, 1);
    }
    // The hover text keeps a copy of its own, so a caller's buffer may go.
    free(hover_text->text);
    hover_text->text = nullptr;
    hover_text->expiry_time = elapsed_seconds();
    if (!text)
        return;
    hover_text->text = strdup(text);
    hover_text->font = GLUT_BITMAP_HELVETICA_18;
    hover_text->position[0] = x;
    // Turns the mouse's y into GL's and lifts the text a little: y = 100 in a window 600 high
    // gives 510.2.
    hover_text->position[1] = view_height() + 10.2 - y;
    hover_text->position[2] = 0.05;
    hover_text->width = txt_upcalls.text_width(hover_text->font, hover_text->text);
    hover_text->screen_offset[0] = -hover_text->width / 2.0;
    blend_needed = 1;
}

// Looks the text up by id and converts its stored position, without alignment or screen offset. An
// unknown id gives the zero vector.
void txt_unproject_position(Vector *out, int id)
{
    for (TxtObject *t = txt_list.head; t; t = t->next)
        if (t->id == id) {
            double w[3];
            txt_upcalls.unproject_point(w, t->position);
            *out = Vector{w[0], w[1], w[2]};
            return;
        }
    *out = Vector{0, 0, 0};
}

// Rewrites the newest text in place, so the text meant for the version has to be the last one
// created. The width is measured again because the box and the hit area depend on it.
void txt_set_version_text()
{
    TxtObject *t = txt_list.tail;
    if (!t)
        return;
    char text[96];
    snprintf(text, sizeof text, "Quorvane Version %.4f (build %d%s)", txt_version_number, txt_build_number,
             txt_build_suffix);
    free(t->text);
    t->text = strdup(text);
    t->width = txt_upcalls.text_width(t->font, t->text);
}

double txt_version_number = 1.0;
int txt_build_number = 1;
const char *txt_build_suffix = "";

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------

static bool blend_was_on = false;

static void begin_overlay()
{
    txt_upcalls.update_projection_cache();
    int w = view_width(), h = view_height();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Near 0 and far -1 make a larger z lie farther away: a text at 0.05 lands at depth -0.9 and
    // its fill, at 0.06, at -0.88, just behind it.
    glOrtho(0, w, 0, h, 0, -1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    // The earlier blend state is remembered so that end_overlay turns blending off only if it was
    // off before. blend_needed must not change between the two calls.
    if (blend_needed) {
        blend_was_on = glIsEnabled(GL_BLEND);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
}

static void end_overlay()
{
    if (blend_needed && !blend_was_on)
        glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
    // Pops both matrices pushed by begin_overlay and leaves GL_MODELVIEW current, so the calls
    // must be paired.
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

// Skips the GL call when the colour is unchanged. Code that sets a colour directly has to spoil
// cached_colour, as draw_subwindow does.
static void set_colour(const double *c)
{
    if (memcmp(c, cached_colour, sizeof cached_colour) == 0)
        return;
    copy4(cached_colour, c);
    glColor4dv(c);
}

// The anchor point of a text in window coordinates; false when its bead
// or component no longer exists.
bool txt_anchor_point(const TxtObject *t, double *p)
{
    uint32_t kind = t->flags & 0x78;
    Vector point;
    if (kind == 0 || (t->flags & TXT_WINDOW)) {
        p[0] = t->position[0], p[1] = t->position[1], p[2] = t->position[2];
        return true;
    }
    if (kind == TXT_BEAD) {
        // The index is checked at each use because the knot can shrink after the text was made.
        // Such a text stays in the list and is merely not drawn.
        if (t->anchor_index >= bead_count)
            return false;
        lerp_vector(&point, &bead_positions[t->anchor_index], &bead_positions[bead_next[t->anchor_index]],
                    t->anchor_fraction);
    } else if (kind == TXT_COMP_FIRST || kind == TXT_COMP_LAST) {
        if (t->anchor_index >= component_count)
            return false;
        const Component &c = component_table[t->anchor_index];
        point = bead_positions[kind == TXT_COMP_FIRST ? c.first : c.last];
    } else
        point = Vector{t->position[0], t->position[1], t->position[2]};
    double in[3] = {point.x, point.y, point.z};
    // Moves the point along the line of sight by world_offset.z before the final projection. The y
    // is flipped because the ray routine takes mouse coordinates, which count from the top.
    if (t->flags & TXT_VOFFSET) {
        double w[3];
        txt_upcalls.project_point(w, in);
        Vector ray_point, towards;
        mouse_to_world_ray(round_to_int(w[0]), view_height() - round_to_int(w[1]), &ray_point, &towards);
        // The ray runs away from the viewer.
        for (int i = 0; i < 3; i++)
            in[i] -= t->world_offset.z * (&towards.x)[i];
    }
    txt_upcalls.project_point(p, in);
    return true;
}

static void txt_render_aux(TxtObject *t)
{
    if (t->flags & TXT_HIDDEN)
        return;
    if (render_time < t->awake_time)
        return;
    // With a last activity at 100 and a hide delay of 5.2, the text disappears after 105.2 and
    // returns with the next activity.
    if (txt_settings.autohide && last_activity + t->hide_delay < render_time)
        return;
    double anchor[3];
    if (!txt_anchor_point(t, anchor))
        return;
    // The colour has to be set before the text, because GL bitmaps take the colour that was
    // current when the raster position was set.
    set_colour((t->flags & TXT_SELECTED) ? t->select_colour : t->colour);
    int w = view_width(), h = view_height();
    double px = anchor[0] + t->screen_offset[0], py = anchor[1] + t->screen_offset[1],
           pz = anchor[2] + t->screen_offset[2];
    double X = w * t->align_x + px, Y = h * t->align_y + py;
    txt_upcalls.draw_text_in_font(t->font, t->text, X + t->phantom_offset, Y, pz);
    // The box starts at X without the phantom offset, so it spans the whole fixed width while the
    // string sits centred in it.
    if (t->flags & TXT_FILL) {
        set_colour((t->flags & TXT_SELECTED) ? t->select_fill_colour : t->fill_colour);
        glBegin(GL_QUADS);
        glVertex3d(X - t->margin_left, Y - t->margin_bottom, pz + 0.01);
        glVertex3d(X + t->width + t->margin_right, Y - t->margin_bottom, pz + 0.01);
        glVertex3d(X + t->width + t->margin_right, Y + t->margin_top, pz + 0.01);
        glVertex3d(X - t->margin_left, Y + t->margin_top, pz + 0.01);
        glEnd();
    }
}

static void draw_subwindow()
{
    double pw = 0, ph = 0;
    txt_upcalls.panel_extent(&pw, &ph);
    if (!sub_drawn_once) {
        // Set before the command runs, so a redraw caused by that command cannot start this block
        // again.
        sub_drawn_once = true;
        panel_set_pixel_size(pw * sub_scale, ph * sub_scale);
        // data() supplies a writable buffer, and the temporary string lives until the call has
        // returned.
        if (txt_upcalls.sstereo_on())
            run_command_line(std::string("tfunc .1 <vorsel_sstereo.qvs").data());
    }
    glPushMatrix();
    // The z scale is negative, so panel z points towards the viewer: the background at -0.1 ends
    // up at 0.43, behind panel items at z 0, which lie at 0.4.
    glTranslated(sub_x, sub_y, 0.4);
    glScaled(sub_scale, sub_scale, -0.3);
    glColor4d(0, 0, 0.25, 0.6);
    // glColor4d bypassed set_colour, so the remembered colour is no longer the current one.
    cached_colour[0] = -1;
    glBegin(GL_QUADS);
    glVertex3d(0, 0, -0.1);
    glVertex3d(pw, 0, -0.1);
    glVertex3d(pw, ph, -0.1);
    glVertex3d(0, ph, -0.1);
    glEnd();
    panel_draw_in_view();
    glPopMatrix();
}

// Expired texts are removed and the cursor is hidden even when nothing can be drawn; the drawing
// follows in list order, then the hover text, then the panel copy.
void txt_render()
{
    render_time = elapsed_seconds();
    for (TxtObject *t = txt_list.head, *next; t; t = next) {
        next = t->next;
        if (t->expiry_time < render_time)
            txt_delete(t);
    }
    // cursor_hidden makes this a single call per idle spell; txt_autohide_motion shows the cursor
    // again.
    if (render_time > last_activity + txt_settings.cursor_hide_delay && !cursor_hidden) {
        cursor_hidden = 1;
        txt_upcalls.set_cursor_mode(1);
    }
    blend_needed = 1;
    if (!graphics_enabled)
        return;
    if (txt_settings.display) {
        begin_overlay();
        // Other drawing has changed GL's colour since the last overlay, so the remembered one is
        // dropped.
        cached_colour[0] = -1;
        for (TxtObject *t = txt_list.head; t; t = t->next)
            txt_render_aux(t);
        if (hover_text && hover_text->text)
            txt_render_aux(hover_text);
        if (txt_subwindows)
            draw_subwindow();
        end_overlay();
    } else if (txt_subwindows) {
        begin_overlay();
        draw_subwindow();
        end_overlay();
    }
}


// ---------------------------------------------------------------------------
// Clicks, commands and the subwindow
// ---------------------------------------------------------------------------

void txt_run_command(TxtObject *t)
{
    if (!t || !t->command)
        return;
    // Selection is exclusive within a group: the other texts of the group lose the flag before
    // this one gets it.
    if (t->flags & TXT_SELECTABLE) {
        for (TxtObject *o = txt_list.head; o; o = o->next)
            if (o->group == t->group)
                o->flags &= ~TXT_SELECTED;
        t->flags |= TXT_SELECTED;
        sv::dirty = 1;
    }
    last_activity = elapsed_seconds();
    // Works on a copy, since the command may delete this very text; t must not be touched after
    // the call.
    std::string line = t->command;
    int silent = sv::silent;
    if (t->flags & TXT_SILENT)
        sv::silent = 1;
    // The command runs with the origin of the line that made the text.
    execute_stored_line(line.c_str(), t->command_origin);
    // The earlier silent state comes back, so a silent text does not quiet later commands.
    sv::silent = silent;
    if (sv::dirty)
        txt_upcalls.redisplay_view();
}

static bool text_hit(const TxtObject *t, int x, int y)
{
    double X, Y;
    // The box test matches the fill drawn by txt_render_aux. Its edges are exclusive, and y is
    // flipped to count from the bottom.
    window_corner(t, &X, &Y);
    double gy = view_height() - y;
    return X - t->margin_left < x && x < X + t->width + t->margin_right && Y - t->margin_bottom < gy &&
           gy < Y + t->margin_top;
}

static bool txt_subwindow_mouse(int button, int state, int x, int y)
{
    double pw = 0, ph = 0;
    txt_upcalls.panel_extent(&pw, &ph);
    // Undoes the translation and scaling of draw_subwindow: at scale 2 and origin 0, pixel 100 is
    // panel unit 50.
    double px = (x - sub_x) / sub_scale, py = (view_height() - y - sub_y) / sub_scale;
    // Returning false outside the panel lets txt_handle_click go on to the texts.
    if (px < 0 || px > pw || py < 0 || py > ph)
        return false;
    if (state == GLUT_UP) {
        if (sub_drag != SUB_NONE) {
            panel_mouse_at(button, 1, px, py);
            txt_upcalls.redisplay_window(0);
            sv::dirty = 1;
        }
        return true;
    }
    sub_saved_scale = sub_scale, sub_saved_x = sub_x, sub_saved_y = sub_y;
    sub_press_px = px, sub_press_py = py;
    sub_press_x = x, sub_press_y = y;
    // The right button zooms and the middle one moves. Any other button goes to the panel first
    // and moves the subwindow if the panel does not take it.
    if (button == GLUT_RIGHT_BUTTON)
        sub_drag = SUB_ZOOM;
    else if (button == GLUT_MIDDLE_BUTTON)
        sub_drag = SUB_MOVE;
    else
        sub_drag = panel_mouse_at(button, 0, px, py) ? SUB_PANEL : SUB_MOVE;
    return true;
}

void txt_subwindow_motion(int x, int y)
{
    if (!txt_subwindows)
        return;
    if (sub_drag == SUB_PANEL) {
        panel_motion_at((x - sub_x) / sub_scale, (view_height() - y - sub_y) / sub_scale);
    } else if (sub_drag == SUB_MOVE) {
        sub_x = sub_saved_x + (x - sub_press_x);
        sub_y = sub_saved_y + (sub_press_y - y);
    } else if (sub_drag == SUB_ZOOM) {
        // A drag of 300 pixels to the right doubles the scale, and one to the left halves it.
        sub_scale = sub_saved_scale * pow(2.0, (x - sub_press_x) / 300.0);
        // Keeps the pressed panel point under the mouse position of the press: with origin 10,
        // point 50 and scale 2 to 4 the origin becomes -90, and -90 + 200 equals the old 10 + 100.
        sub_x = sub_saved_x + sub_press_px * (sub_saved_scale - sub_scale);
        sub_y = sub_saved_y + sub_press_py * (sub_saved_scale - sub_scale);
        double pw = 0, ph = 0;
        txt_upcalls.panel_extent(&pw, &ph);
        panel_set_pixel_size(pw * sub_scale, ph * sub_scale);
    } else
        return;
    txt_upcalls.redisplay_window(0);
}

bool txt_handle_click(int button, int state, int x, int y)
{
    // The panel copy is drawn over the texts, so it gets the click first.
    if (txt_subwindows && txt_subwindow_mouse(button, state, x, y))
        return true;
    if (!commands_present || !txt_settings.display)
        return false;
    last_activity = elapsed_seconds();
    TxtObject *hit = nullptr;
    // A command runs on release, and only if the button comes up over the text it went down on.
    // The first match in the list wins; hidden texts and texts tied to knot points are passed
    // over.
    for (TxtObject *t = txt_list.head; t && !hit; t = t->next)
        if (t->command && (t->flags & (TXT_WINDOW | TXT_HIDDEN)) == TXT_WINDOW && text_hit(t, x, y) &&
            (state == GLUT_DOWN || t->id == pressed_id))
            hit = t;
    if (state == GLUT_DOWN) {
        pressed_id = hit ? hit->id : 0;
        return hit != nullptr;
    }
    if (hit) {
        // Cleared before the command runs, because the command may reset or delete texts.
        pressed_id = 0;
        txt_run_command(hit);
        return true;
    }
    pressed_id = 0;
    return false;
}

// Passive-motion callback installed by txt_arm_autohide; any movement brings back both the hidden
// texts and the cursor.
void txt_autohide_motion(int, int)
{
    last_activity = elapsed_seconds();
    if (cursor_hidden) {
        cursor_hidden = 0;
        txt_upcalls.set_cursor_mode(0);
    }
}

void txt_stamp_activity()
{
    last_activity = elapsed_seconds();
}

void txt_arm_autohide()
{
    if (!txt_settings.autohide)
        return;
    txt_upcalls.set_view_passive_motion(txt_autohide_motion);
    last_activity = elapsed_seconds();
    // The cursor then disappears after the same idle time that new texts get as their hide delay.
    txt_settings.cursor_hide_delay = txt_settings.hide;
}

void txt_mark_blend_needed()
{
    blend_needed = 1;
}
