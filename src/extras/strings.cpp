// On-screen strings: 20 slots of short texts that scripts place on the view
// window (`nstring` in window pixels by a small position language, `string`
// at three numbers as given), some clickable with a box round them.  The
// equation box draws layer 1 and asks which clickable string the mouse is
// on.
#include "extras/extras.h"

#include <GL/gl.h>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/common.h"
#include "common/settings_vars.h"
#include "extras/upcalls.h"

OnScreenString onscreen_strings[STRING_SLOTS];
int any_string_clickable = 0;
char string_blank_char = 0;

void reset_strings()
{
    // Position, font and box keep their old values; with shown and clickable at 0, neither
    // draw_strings nor find_string_at reads them.
    for (OnScreenString &s : onscreen_strings) {
        s.text[0] = 0;
        s.tag[0] = 0;
        s.shown = 0;
        s.clickable = 0;
        s.style = 0;
    }
    any_string_clickable = 0;
}

namespace {

// Step 12 of both commands: copies the text into the slot.
void set_string_text(OnScreenString &s, const char *text)
{
    // On null or overlong text the slot keeps its old text, while fields the caller has already
    // set stay changed.
    if (!text) {
        fputs("null string!\n", stdout);
        return;
    }
    if (strlen(text) >= sizeof s.text - 1) {
        complain("!text is too long");
        return;
    }
    strcpy(s.text, text);
}

}  // namespace

// Reads the letters and signs from left to right, then one number that ends the scan. In a window
// 800 wide with a text 100 wide, "r-10" gives 800 - 10 - 100 = 690 and "cm+10" gives 400 + 10 - 50
// = 360.
int string_x_position(const char *spec, int width, int text_width)
{
    int align = 0;  // 0 left, 1 centre, 2 right
    bool middle = false;
    int sign = 1, origin = 0, offset = 0;
    for (const char *p = spec; *p; ++p) {
        const char c = *p;
        if (c == 'c')
            align = 1;
        else if (c == 'l')
            align = 0;
        else if (c == 'r')
            align = 2;
        else if (c == 'm') {
            // From here on a sign only sets the direction of the offset; without 'm' it also
            // chooses the edge to count from, '+' the left and '-' the right.
            middle = true;
            origin = width / 2;
            sign = 1;
        } else if (c == '+') {
            sign = 1;
            if (!middle)
                origin = 0;
        } else if (c == '-') {
            sign = -1;
            if (!middle)
                origin = width;
        } else if (c == 'f')
            continue;
        else {
            // atoi takes the whole run of digits, so the scan must stop here; another character
            // that is not in the language ends it with offset 0.
            if (isdigit((unsigned char)c))
                offset = atoi(p);
            break;
        }
    }
    int x = sign * offset + origin;
    if (align == 1)
        x -= text_width / 2;
    else if (align == 2)
        x -= text_width;
    return x;
}

// As for x, a sign after 'm' counts from the middle: the equation box puts
// its upper row at "cm+N", above the middle, and its lower row at "+N".
int string_y_position(const char *spec, int height)
{
    // In a window 600 high "cm+20" gives 320, "+20" gives 20 and "-15" gives 585. The alignment
    // letters are skipped, so both axes can share a spelling.
    bool middle = false;
    int sign = 1, origin = 0, offset = 0;
    for (const char *p = spec; *p; ++p) {
        const char c = *p;
        if (c == '+') {
            sign = 1;
            if (!middle)
                origin = 0;
        } else if (c == '-') {
            sign = -1;
            if (!middle)
                origin = height;
        } else if (c == 'm') {
            middle = true;
            sign = 1;
            origin = height / 2;
        } else if (c == 'c' || c == 'f' || c == 'l' || c == 'r')
            continue;
        else {
            if (isdigit((unsigned char)c))
                offset = atoi(p);
            break;
        }
    }
    return sign * offset + origin;
}

void nstring_command(int slot, const char *x_spec, const char *y_spec, const char *text, const char *tag, int n)
{
    if (sstereo_on)
        return;
    // The number of words selects the action: none clears all slots, one or two can only be
    // `repos` or `blank`, and placing a string needs at least three.
    if (n == 0) {
        reset_strings();
        return;
    }
    if (n == 1 && match_prefix(x_spec, "repos"))
        return;
    if (n == 2 && strcmp(x_spec, "blank") == 0) {
        // An empty word stores 0, which turns the replacement by spaces off again.
        string_blank_char = y_spec[0];
        return;
    }
    if (n < 3)
        return;
    if (slot < 0 || slot >= STRING_SLOTS) {
        complain("!Parameter out of bounds.");
        return;
    }
    // Checked before the slot is touched, because the tag is copied below with strcpy, which has
    // no bound of its own.
    if (n >= 5 && strlen(tag) >= sizeof onscreen_strings[0].tag) {
        complain("!tag is too long");
        return;
    }
    // Declared at function level because shown_text may point into it until set_string_text has
    // copied the text at the end.
    std::string own;
    const char *shown_text = text;
    if (text && string_blank_char) {
        own = text;
        for (char &c : own)
            if (c == string_blank_char)
                c = ' ';
        shown_text = own.c_str();
    }
    int viewport[4] = {0, 0, 0, 0};
    if (extras_upcalls.projection_viewport)
        extras_upcalls.projection_viewport(viewport);
    // Measured after the blanks are replaced, so that alignment and box fit the text that is
    // drawn.
    const int tw = shown_text && extras_upcalls.text_width_current_font
                       ? extras_upcalls.text_width_current_font(shown_text)
                       : 0;
    if (extras_upcalls.view_window_make_current)
        extras_upcalls.view_window_make_current();
    const int x = string_x_position(x_spec, viewport[2], tw), y = string_y_position(y_spec, viewport[3]);
    OnScreenString &s = onscreen_strings[slot];
    auto camera = [](double *out, int wx, int wy, double depth) {
        const double in[3] = {(double)wx, (double)wy, depth};
        out[0] = out[1] = out[2] = 0;
        if (extras_upcalls.unproject_point_camera)
            extras_upcalls.unproject_point_camera(out, in);
    };
    if (n >= 5) {
        s.clickable = 1;
        any_string_clickable = 1;
        strcpy(s.tag, tag);
        // The tag runs later, on a click; run_string_tag then passes this origin on, so the line
        // counts as coming from where the string was placed.
        s.origin = current_line_origin;
        // Counter-clockwise from the lower left, an order find_string_at relies on. With x = 100,
        // y = 40 and a text 50 wide the box spans 90 to 160 across and 30 to 60 up.
        const int corners[4][2] = {{x - 10, y - 10}, {x + tw + 10, y - 10}, {x + tw + 10, y + 20}, {x - 10, y + 20}};
        for (int k = 0; k < 4; ++k) {
            s.box_window[k][0] = corners[k][0];
            s.box_window[k][1] = corners[k][1];
            // The window corners serve the mouse test and these unprojected ones the drawing.
            // Depth 0.6 against the text's 0.5 puts the box behind the text under the usual depth
            // range.
            camera(s.box[k], corners[k][0], corners[k][1], 0.6);
        }
    } else {
        // any_string_clickable stays set, since other slots may still be clickable; it only spares
        // find_string_at a search when no slot can match.
        s.clickable = 0;
        s.tag[0] = 0;
    }
    sv::dirty = 1;
    camera(s.position, x, y, 0.5);
    s.shown = 1;
    s.layer = 1;
    s.font = 0;
    set_string_text(s, shown_text);
}

void string_command(int layer, int slot, const double *position, int font, const char *text2, const char *text6,
                    int n)
{
    sv::dirty = 1;
    if (sstereo_on)
        return;
    if (n == 0) {
        reset_strings();
        return;
    }
    if (slot < 0 || slot >= STRING_SLOTS) {
        complain("!Parameter out of bounds.");
        return;
    }
    OnScreenString &s = onscreen_strings[slot];
    // One word toggles visibility, two replace the text, three empty it, and four or more place
    // the string. With exactly four the slot keeps its font.
    if (n == 1)
        s.shown = !s.shown;
    else if (n == 2)
        set_string_text(s, text2);
    else if (n == 3)
        set_string_text(s, "");
    else {
        for (int k = 0; k < 3; ++k)
            s.position[k] = position[k];
        s.shown = 1;
        s.layer = layer;
        if (n >= 5)
            s.font = font;
        set_string_text(s, n >= 6 ? text6 : "");
    }
}

int nstring_action(CommandArgs &args)
{
    const int n = args.nargs;
    // The numbers sit one place before their words: ints[3] belongs to words[4], the slot. The
    // order on the line is x, y, text, slot, tag.
    nstring_command(n >= 4 ? args.ints[3] : 0, n >= 1 ? args.words[1] : "", n >= 2 ? args.words[2] : "",
                    n >= 3 ? args.words[3] : nullptr, n >= 5 ? args.words[5] : "", n);
    return 1;
}

int string_action(CommandArgs &args)
{
    const int n = args.nargs;
    const double position[3] = {args.reals[1], args.reals[2], args.reals[3]};
    // Here the slot comes first, then the position, the font and the text, and the layer is fixed
    // at 0.
    string_command(0, n >= 1 ? args.ints[0] : 0, position, n >= 5 ? args.ints[4] : 0, n >= 2 ? args.words[2] : "",
                   n >= 6 ? args.words[6] : "", n);
    return 1;
}

void draw_strings(int layer)
{
    if (extras_upcalls.set_packed_colour)
        extras_upcalls.set_packed_colour((int)threed.colt);
    for (OnScreenString &s : onscreen_strings) {
        if (!s.shown || s.layer != layer)
            continue;
        if (extras_upcalls.draw_label_text)
            extras_upcalls.draw_label_text(1, s.font, s.text, s.position[0], s.position[1], s.position[2]);
        if (!s.clickable)
            continue;
        switch (s.style) {
        case 0:
        case 3: glColor3d(0.1, 0.7, 0.3); break;
        case 1: glColor3d(0.7, 0.1, 0.3); break;
        case 2: glColor3d(0.1, 0.3, 0.7); break;
        default: break;
        }
        glBegin(GL_POLYGON);
        for (const double *corner : s.box)
            glVertex3dv(corner);
        glEnd();
        // The box changed the current colour, so the text colour is set again for the next string.
        if (extras_upcalls.set_packed_colour)
            extras_upcalls.set_packed_colour((int)threed.colt);
    }
}

int find_string_at(int x, int y)
{
    if (!any_string_clickable)
        return -1;
    int viewport[4] = {0, 0, 0, 0};
    if (extras_upcalls.projection_viewport)
        extras_upcalls.projection_viewport(viewport);
    // Mouse y counts down from the top and the boxes count up from the bottom: y = 550 in a window
    // 600 high becomes 50.
    const int yy = viewport[3] - y;
    int found = -1;
    for (int i = 0; i < STRING_SLOTS; ++i) {
        const OnScreenString &s = onscreen_strings[i];
        // The box edges themselves do not count as hits. The search goes on after a hit, so where
        // boxes overlap the highest slot wins, which is also the one drawn last.
        if (s.clickable && s.box_window[0][0] < x && x < s.box_window[1][0] && s.box_window[1][1] < yy &&
            yy < s.box_window[2][1])
            found = i;
    }
    return found;
}

int run_string_tag(int slot)
{
    // A slot out of range, such as the -1 of find_string_at, is accepted and runs nothing.
    if (slot < 0 || slot >= STRING_SLOTS || !onscreen_strings[slot].clickable)
        return 1;
    // A copy: the line may place strings again.
    const OnScreenString &s = onscreen_strings[slot];
    const std::string line = s.tag;
    return execute_stored_line(line.c_str(), s.origin);
}
