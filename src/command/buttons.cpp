// The `button` command, its layout and the button records.
#include "command/buttons.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "panel/panel.h"
#include "render/windows.h"

// Head and tail are both null while no button is recorded. register_button and the removal in
// button_pressed must keep both ends right.
ButtonRecord *button_list_head = nullptr;
ButtonRecord *button_list_tail = nullptr;
ButtonLayout button_layout;

// Shares out what the gaps leave of the page. With the defaults a column is (160 - 5 * 5) / 4 =
// 33.75 units, so k = 2 gives 5 + 67.5 = 72.5.
double button_columns_width(int k)
{
    const ButtonLayout &l = button_layout;
    double column = (BUTTON_PAGE_WIDTH - (l.Nbuttons + 1) * l.hspace) / l.Nbuttons;
    return (k - 1) * l.hspace + k * column;
}

ButtonPlace button_place(double x, double y, double width, double height)
{
    ButtonLayout &l = button_layout;
    ButtonPlace p;
    // A width of -2 spans two columns; 0 or a fraction such as -0.5 truncates to 0 and is raised
    // to one column.
    p.width = width > 0 ? width : button_columns_width(std::max((int)-width, 1));
    p.height = height < 0.0001 ? l.height : height;
    if (x == -2)
        x = l.hspace;
    // Rows advance toward smaller y, by the gap plus this button's own height: from 0 with the
    // defaults, the next row is at -15.
    double new_row_y = l.next_y - l.vspace - p.height;
    if (x < 0) {
        // The small tolerance absorbs rounding. In a row starting at x = 5, the fourth default
        // button gives 121.25 + 33.75 + 5 = 160, exactly the page width, and must still fit. When
        // the row is full, the button wraps and a given y is ignored.
        if (l.next_x + p.width + l.hspace <= BUTTON_PAGE_WIDTH + 0.0001) {
            p.x = l.next_x;
            p.y = y >= 0 ? y : l.next_y;
        } else {
            p.x = l.hspace;
            p.y = new_row_y;
        }
    } else {
        p.x = x;
        p.y = y >= 0 ? y : new_row_y;
    }
    // Explicitly placed buttons move the position too, so a following button with negative x
    // continues beside them.
    l.next_x = p.x + p.width + l.hspace;
    l.next_y = p.y;
    return p;
}

static bool command_on_a_button(const char *command)
{
    for (ButtonRecord *r = button_list_head; r; r = r->next)
        if (strcmp(r->command, command) == 0)
            return true;
    return false;
}

// One of the layout words: sets its value and returns true.
static bool set_layout_value(const char *word, const char *word2, double value)
{
    // The first matching word wins, so the order of the tests matters for abbreviations. `pos`
    // takes a count of columns to skip: 2 gives 3 * 5 + 2 * 33.75 = 82.5, and next_y stays as it
    // was.
    ButtonLayout &l = button_layout;
    if (match_prefix(word, "vspace"))
        l.vspace = value;
    else if (match_prefix(word, "hspace"))
        l.hspace = value;
    else if (match_prefix(word, "Nbuttons"))
        l.Nbuttons = value;
    else if (match_prefix(word, "height"))
        l.height = value;
    else if (match_prefix(word, "pos"))
        l.next_x = (value + 1) * l.hspace + value * (BUTTON_PAGE_WIDTH - (l.Nbuttons + 1) * l.hspace) / l.Nbuttons;
    else if (match_prefix(word, "blank"))
        l.blank = word2[0];
    else
        return false;
    return true;
}

void button_command(const char *word1, int int1, const char *label, const char *command, double real2,
                    double x, double y, double width, double height, int flags, int subpanel, int nargs)
{
    if (strncmp(label, "BFACF ", 6) == 0) {
        fprintf(stderr, " *** Ignoring button with label `%s'\n", label);
        return;
    }
    // There is a single saved position, so a second push overwrites the first, and pop can restore
    // it repeatedly.
    if (nargs == 1) {
        if (match_prefix(word1, "push")) {
            button_layout.saved_x = button_layout.next_x;
            button_layout.saved_y = button_layout.next_y;
        } else if (match_prefix(word1, "pop")) {
            button_layout.next_x = button_layout.saved_x;
            button_layout.next_y = button_layout.saved_y;
        } else {
            complain("!error!  Error!  ERROR!");
        }
        return;
    }
    if (nargs < 1) {
        complain("!error!  Error!  ERROR!");
        return;
    }
    // Layout words are tried before page names, so a word that matches one never reaches the page
    // lookup.
    if (set_layout_value(word1, label, real2))
        return;

    // Tested before button_place, so a skipped duplicate leaves no hole in the row. The match is
    // on the exact command text, whatever page the earlier button is on.
    if ((flags & BUTTON_UNIQUE_COMMAND) && command_on_a_button(command)) {
        if (sv::Debug)
            fprintf(stderr, "Ignoring this button addition.\n");
        return;
    }
    ButtonPlace p = button_place(x, y, width, height);
    int page = int1;
    if (!panel_number_from_name(word1, &page))
        return;
    // Both numbers become shift counts for 32-bit masks, where a negative count or one of 32 or
    // more is undefined.
    if (page < 0 || page > 30 || subpanel < 0 || subpanel > 31) {
        complain("!button: page or subpanel number out of range");
        return;
    }
    unsigned page_mask = 1u << page, subpanel_mask = 1u << subpanel;
    // A label takes a place in the row but gets no id or record, so the duplicate test never sees
    // it.
    if (flags & BUTTON_LABEL_ONLY) {
        panel_label_sub(label, page_mask, subpanel_mask, p.x, p.y, p.width, p.height);
    } else {
        std::string shown = label;
        std::replace(shown.begin(), shown.end(), button_layout.blank, ' ');
        int id = button_layout.next_id++;
        PanelWidget *widget =
            panel_button_sub(nullptr, [](uint32_t button) { button_pressed((int)button); }, id, shown.c_str(), nullptr, panel_default_button_colour,
                             panel_default_button_colour, page_mask, subpanel_mask, p.x, p.y, p.width, p.height);
        register_button(command, flags, id, widget);
    }
    if (current_panel == page_mask && panel_window_exists) {
        panel_enter(page_mask);
        redisplay_window(1);
        view_window_make_current();
    }
}

int button_action(CommandArgs &args)
{
    int n = args.nargs;
    // Missing words become empty strings. The second word serves both as label and, through
    // reals[1], as the value of a layout word.
    const char *label = n >= 2 ? args.words[2] : "";
    const char *command = n >= 3 ? args.words[3] : "";
    button_command(n >= 1 ? args.words[1] : "", args.ints[0], label, command, args.reals[1], args.reals[3],
                   args.reals[4], args.reals[5], args.reals[6], args.ints[7], args.ints[8], n);
    return 1;
}

void register_button(const char *command, int flags, int id, PanelWidget *widget)
{
    ButtonRecord *r = new ButtonRecord;
    r->next = nullptr;
    r->prev = button_list_tail;
    r->id = (uint16_t)id;
    r->flags = (uint16_t)flags;
    r->active = 1;
    r->origin = current_line_origin;
    // The record owns this copy, which button_pressed releases with free when it removes the
    // button.
    r->command = strdup(command);
    r->widget = widget;
    if (button_list_tail)
        button_list_tail->next = r;
    else
        button_list_head = r;
    button_list_tail = r;
    panel_widget_set_enabled(widget, 1);
}

static ButtonRecord *find_button(int id)
{
    for (ButtonRecord *r = button_list_head; r; r = r->next)
        if (r->id == id)
            return r;
    return nullptr;
}

// Runs the button's command if it is active, then applies the one-shot and removal flags, which
// take effect even when the command was skipped.
void button_pressed(int id)
{
    ButtonRecord *r = find_button(id);
    if (!r)
        return;
    if (r->active) {
        // The command may make or remove buttons: run a copy, then find the
        // record again.
        std::string line = r->command;
        execute_stored_line(line.c_str(), r->origin);
        print_prompt();
        if (sv::Debug)
            fprintf(stderr, "Button #%d.\n", id);
        r = find_button(id);
        if (!r)
            return;
    }
    // The record and widget stay, but later presses no longer run the command.
    if (r->flags & BUTTON_ONE_SHOT)
        r->active = 0;
    if (r->flags & (BUTTON_REMOVE_AFTER | BUTTON_REMOVE_QUIETLY)) {
        if (r->prev)
            r->prev->next = r->next;
        else
            button_list_head = r->next;
        if (r->next)
            r->next->prev = r->prev;
        else
            button_list_tail = r->prev;
        unsigned old_mask = panel_widget_hide(r->widget);
        // Read before the record is deleted, because the redraw decision is needed afterwards.
        bool redraw = !(r->flags & BUTTON_REMOVE_QUIETLY);
        free(r->command);
        delete r;
        if (redraw && old_mask)
            panel_enter(old_mask);
    }
}
