// The `panel` command (pages, subpanels, rotation, dimming, the listing,
// colours, moving buttons, the picture) and the panel memo written at
// exit and read back at the next start.
#include <GL/glut.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "panel/panel.h"
#include "panel/upcalls.h"

// Typed words arrive at panel_action, which picks an option by prefix and hands it to a small
// handler; the handlers change the shared panel state (shown, active, angle, font, page masks) or
// pass the work to the colour and picture code. Pages and subpanels are typed as numbers or names
// but stored as one-bit masks, so numbers are range-checked before they are shifted. At exit
// write_panel_memo saves part of that state as ordinary `panel` commands, which go through the
// same handlers when they are run again.
int panel_memo_on = 1;

// The tab layout that `require cPanelTabLayout` asks for.
static const int PANEL_TAB_LAYOUT = 4;

static bool panel_usable()
{
    // The pointer is tested before it is read, since the main loop's flag may not have been hooked
    // up yet.
    return panel_window_exists && panel_upcalls.main_loop_started && *panel_upcalls.main_loop_started;
}

static void redisplay_panel()
{
    if (panel_upcalls.redisplay_window)
        panel_upcalls.redisplay_window(1);
}

// ---------------------------------------------------------------------------
// The listing
// ---------------------------------------------------------------------------

void panel_info()
{
    print_message("List of visible panel objects:\n");
    int total = 0, total_rounded = 0;
    // Anything that is neither a slider nor a button is taken as a radio group, and its first
    // label is read, so a group needs at least one.
    for (PanelWidget *w = panel_visible_widgets; w; w = w->next_visible) {
        std::string prefix;
        int size = 0;
        if (w->kind == WIDGET_SLIDER) {
            prefix = std::string("SLIDER ") + widget_slider(w)->label + " at ";
            size = widget_slider(w)->record_size;
        } else if (w->kind == WIDGET_BUTTON) {
            PanelButton *b = widget_button(w);
            prefix = std::string("BUTTON ") + b->alt_label + "/" + b->label + " at ";
            size = b->record_size;
        } else {
            PanelRadio *r = widget_radio(w);
            prefix = std::string("RADIO BUTTON ") + r->labels[0] + " at ";
            size = r->record_size;
        }
        int m = size + 88;
        // Rounds up to the next multiple of 16 strictly above m: a record of 100 bytes gives m =
        // 188 and 192, while m = 288, already a multiple, gives 304.
        int rounded = m / 16 * 16 + 16;
        total += m;
        total_rounded += rounded;
        char line[512];
        // The panel is printed as its mask, so a widget on page 3 shows 8. Text beyond the buffer
        // is cut off.
        snprintf(line, sizeof line, "%s (%.1f, %.1f), size (%.1f, %.1f), panel %d, %d (%d) bytes.\n", prefix.c_str(),
                 w->x0, w->y0, w->x1 - w->x0, w->y1 - w->y0, (int)w->panel_mask, m, rounded);
        print_message(line);
    }
    char line[128];
    snprintf(line, sizeof line, "Total memory used is %d (%d) bytes.\n", total, total_rounded);
    print_message(line);
    snprintf(line, sizeof line, "Current control panel is %d, subpanel %d\n", (int)current_panel,
             (int)current_subpanel);
    print_message(line);
}

// ---------------------------------------------------------------------------
// Options
// ---------------------------------------------------------------------------

static void panel_off()
{
    // The panel is still marked as shown during the redisplay call, but already inactive;
    // panel_shown is cleared last. panel_on sets both flags before its call.
    panel_install_mouse(0);
    panel_active = 0;
    redisplay_panel();
    panel_shown = 0;
}

static void panel_on()
{
    panel_install_mouse(1);
    panel_shown = 1;
    panel_active = 1;
    redisplay_panel();
}

static void panel_reset_view()
{
    panel_angle = 0;
    if (panel_upcalls.stroke_font_selected)
        *panel_upcalls.stroke_font_selected = 0;
    int w = panel_geometry.width;
    // The bitmap font follows the window width: 10 point up to 386, 12 point up to 516 and 18
    // point above, so a width of 400 gets Helvetica 12.
    panel_font = w <= 386 ? GLUT_BITMAP_HELVETICA_10 : w <= 516 ? GLUT_BITMAP_HELVETICA_12 : GLUT_BITMAP_HELVETICA_18;
}

static void panel_memo_option(int n)
{
    // The form with a further word is quiet, so the memo's own last line, `panel memo 1`, prints
    // nothing when it is read back.
    if (n >= 2) {
        panel_memo_on = 1;
        return;
    }
    if (panel_memo_on) {
        complain("!Already enabled, no need to enable again.");
        return;
    }
    panel_memo_on = 1;
    print_message("\n *** Panel settings upon Quorvane exit will be restored at next session.\n\n");
}

// A page number of a panel mask (a number typed as digits may be any);
// complains and answers false outside 0..31.
static bool page_in_range(const char *name, int number)
{
    // Callers shift 1u by this number and index last_subpanel with it, so neither may happen
    // before this test passes.
    if (number >= 0 && number <= 31)
        return true;
    complain_s("!Unknown control panel `%s'", name);
    return false;
}

static bool subpanel_in_range(int sub)
{
    if (sub >= 0 && sub <= 31)
        return true;
    complain_d("!Subpanel %d out of range (0 to 31)", sub);
    return false;
}

// Every button whose label begins with the word goes to the page.
static void panel_move(const char *label, const char *name, int number)
{
    if (!panel_number_from_name(name, &number) || !page_in_range(name, number))
        return;
    // The walk covers the full widget list, not just the visible page. The mask is replaced, not
    // added to, so a moved button leaves its former pages.
    for (PanelWidget *w = panel_widgets; w; w = w->next)
        if (w->kind == WIDGET_BUTTON && match_prefix(label, widget_button(w)->label))
            w->panel_mask = 1u << number;
}

static void panel_set_option(const char *name, int number, int sub, int n)
{
    // Subpanel 31 is turned away here although subpanel_in_range would accept it; the test counts
    // only when a subpanel was typed.
    if (n == 3 && sub == 31) {
        complain("Ignoring subpanel of 31.");
        return;
    }
    if (!panel_number_from_name(name, &number) || !page_in_range(name, number))
        return;
    if (n == 3 && !subpanel_in_range(sub))
        return;
    // `panel set 3 2` passes the masks 8 and 4. Without a subpanel the mask is 1, which is
    // subpanel 0.
    panel_set_page(1u << number, n == 3 ? 1u << sub : 1u);
}

static void panel_lastsubpanel(const char *name, int number, int sub)
{
    if (sub == 31) {
        complain("Ignoring lastsubpanel of 31.");
        return;
    }
    if (!panel_number_from_name(name, &number) || !page_in_range(name, number) || !subpanel_in_range(sub))
        return;
    // For page 5 and subpanel 2 this stores 4 in last_subpanel[5]; the hook, if there is one, gets
    // both values as masks.
    last_subpanel[number] = 1u << sub;
    if (panel_extra_hook)
        panel_extra_hook(1u << number, 1u << sub);
}

// Returns 1 in every case, even when the panel is not usable or the option is unknown. Numbers sit
// one index below their words: the word in words[2] has its integer in ints[1] and its real in
// reals[1]. The order of the tests matters, because an abbreviation that fits two options goes to
// the earlier one, such as `off` before `on` or `colmenu` before `colour`.
int panel_action(CommandArgs &a)
{
    if (!panel_usable())
        return 1;
    int n = a.nargs;
    const char *w = n >= 1 ? a.words[1] : "";
    if (match_prefix(w, "psout")) {
        // Counts the words after `psout`, so that panel_psout can tell a band limit that was typed
        // from the 0 put in for a missing one.
        int c = n - 1;
        panel_psout(c >= 1 ? a.words[2] : "cpanel", c >= 2 ? a.ints[2] : 0, c >= 3 ? a.ints[3] : 0, c);
    } else if (match_prefix(w, "off")) {
        panel_off();
    } else if (match_prefix(w, "on")) {
        panel_on();
    } else if (match_prefix(w, "set") && (n == 2 || n == 3)) {
        panel_set_option(a.words[2], a.ints[1], a.ints[2], n);
    } else if (match_prefix(w, "draw")) {
        draw_control_panel();
    } else if (match_prefix(w, "angle")) {
        // `invert` switches between 0 and half a turn, and any other angle goes back to 0. A
        // number is in degrees and is stored in radians, so 90 becomes about 1.571; no number
        // gives 0.
        if (n >= 2 && match_prefix(a.words[2], "invert"))
            panel_angle = panel_angle == 0 ? M_PI : 0;
        else
            panel_angle = (n >= 2 ? a.reals[1] : 0) * M_PI / 180;
    } else if (match_prefix(w, "reset")) {
        panel_reset_view();
    } else if (match_prefix(w, "info")) {
        panel_info();
    } else if (match_prefix(w, "lastsubpanel")) {
        if (n >= 3)
            panel_lastsubpanel(a.words[2], a.ints[1], a.ints[2]);
    } else if (match_prefix(w, "memo")) {
        // The memo is a script written into the preferences folder at exit.
        if (!confinement_refuses(REACH_WRITES_FILES, "panel memo"))
            panel_memo_option(n);
    } else if (match_prefix(w, "colmenu")) {
        if (n == 3)
            menu_add_colour_scheme(a.words[2], a.words[3]);
        else
            complain("!Wrong number of parameters.");
    } else if (match_prefix(w, "colour") || match_prefix(w, "color")) {
        // With one word, `-` inverts the scheme and anything else is a file name to write to; with
        // two, the first names the colour and the second gives it.
        if (n == 2) {
            if (strcmp(a.words[2], "-") == 0)
                panel_invert_colours();
            else
                panel_write_colours(a.words[2]);
        } else if (n == 3)
            panel_set_colour(a.words[2], a.words[3]);
    } else if (match_prefix(w, "move")) {
        if (n >= 3)
            panel_move(a.words[2], a.words[3], a.ints[2]);
    } else {
        complain("!Unknown option.");
    }
    return 1;
}

void panel_command(const char *word)
{
    if (!panel_usable())
        return;
    if (match_prefix(word, "on"))
        panel_on();
    else if (match_prefix(word, "off"))
        panel_off();
}

// ---------------------------------------------------------------------------
// The memo
// ---------------------------------------------------------------------------

void panel_memo_text(char *buffer, int size)
{
    std::string text;
    char line[64];
    snprintf(line, sizeof line, "require cPanelTabLayout %d\n\n", PANEL_TAB_LAYOUT);
    text += line;
    for (int i = 0; i < 32; ++i)
        if (last_subpanel[i] != 1 || i == PAGE_NEXALON) {
            snprintf(line, sizeof line, "panel lastsubpanel %d %d\n", i, panel_mask_index(last_subpanel[i]));
            text += line;
        }
    const uint32_t no_memo_pages = page_mask(PAGE_SKETCH) | page_mask(PAGE_EDIT) | page_mask(PAGE_BENCH) |
                                   page_mask(PAGE_TC) | page_mask(PAGE_CELTIC);
    // On these pages no `panel set` line is written, so the memo does not reopen them.
    if (!(current_panel & no_memo_pages)) {
        snprintf(line, sizeof line, "panel set %d %d\n", panel_mask_index(current_panel),
                 panel_mask_index(current_subpanel));
        text += line;
    }
    text += "panel memo 1\n";
    // Longer text is cut to the buffer. With two-digit numbers, 32 lines of 25 characters plus the
    // rest stay under 900, well within the 4096 that write_panel_memo provides.
    snprintf(buffer, size, "%s", text.c_str());
}

void write_panel_memo(const char *folder)
{
    // Returning here leaves a memo from an earlier session as it was.
    if (!graphics_enabled || !panel_window_exists || !panel_memo_on || !folder)
        return;
    std::string path = std::string(folder) + "/cpanelMemo.qvs";
    char text[4096];
    panel_memo_text(text, sizeof text);
    output_write_text(path.c_str(), text, OUTPUT_FIXED_NAME);
}
