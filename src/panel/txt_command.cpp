// The `txt` command: creates, places, styles, groups, hides and deletes
// text objects (text_objects.cpp), and switches the view-window subwindow
// and autohide.
//
// Word 1 is tested against the options in a fixed order; an option
// matches when the first four characters of word 1 equal its first four
// (so "on", "off", "pop" and "set" match only themselves, and any word
// beginning with "cent" is centre).  An option whose argument count does
// not fit falls through to the later tests; what is left are the forms
// that place a text by coordinates or placement words.
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/common.h"
#include "model/colour.h"
#include "model/link.h"
#include "model/load.h"
#include "model/native_file.h"
#include "panel/panel.h"
#include "panel/text_upcalls.h"
#include "physics/linking.h"

namespace {

// strncmp stops at the end of a shorter word, so "colo" and "colouring" both match "colour", while
// "col" does not: its terminator is compared with the second "o".
bool option_is(const char *word, const char *option)
{
    return strncmp(word, option, 4) == 0;
}

// While txt_defer_redraw is set no redraw is requested here, so whoever sets it has to ask for one
// afterwards.
void redisplay_unless_deferred()
{
    if (!txt_defer_redraw)
        txt_upcalls.redisplay_window(0);
}

void set_display(int on)
{
    // A repeated "on" or "off" ends here and costs no redraw.
    if (txt_settings.display == on)
        return;
    txt_settings.display = on;
    redisplay_unless_deferred();
}

// The five colour options; target by the option's first letters.
void colour_option(CommandArgs &a)
{
    // n counts the words after the command name, so word i is words[i] and its numeric value is
    // reals[i - 1]. Two or three words are the option and a colour word, then perhaps alpha; four
    // or five are the option and three components, then perhaps alpha.
    int n = a.nargs;
    if (n < 2 || n > 5) {
        complain("!Wrong number of arguments");
        return;
    }
    double rgba[4];
    int R, G, B;
    if (n == 2 || n == 3) {
        // An alpha left out is taken from the current `alpha` setting, so `txt alpha 0.5` followed
        // by a colour word gives that colour at 0.5.
        rgba[3] = n == 3 ? a.reals[2] : txt_settings.alpha;
        parse_colour_to_ints_and_doubles(a.words[2], &R, &G, &B, &rgba[0], &rgba[1], &rgba[2]);
    } else {
        for (int i = 0; i < 3; i++)
            rgba[i] = a.reals[1 + i];
        rgba[3] = n == 5 ? a.reals[4] : txt_settings.alpha;
    }
    if (rgba[3] != 1)
        txt_mark_blend_needed();
    // In anaglyph stereo the colour becomes a grey of the same mean: (1, 0.5, 0) is stored as 0.5
    // three times. Alpha is left out of the mean.
    if (txt_upcalls.anaglyph_on()) {
        double mean = (rgba[0] + rgba[1] + rgba[2]) / 3;
        rgba[0] = rgba[1] = rgba[2] = mean;
    }
    const char *w = a.words[1];
    // The dispatcher has already limited word 1 to the five options, so one or two letters tell
    // them apart: "sf" is the selection fill and any other "s" the selection colour. A new colour
    // option needs its own letters here, or it lands in select_colour.
    double *target = w[0] == 'b'                   ? txt_settings.border_colour
                     : w[0] == 'c'                 ? txt_settings.colour
                     : w[0] == 'f'                 ? txt_settings.fill_colour
                     : w[0] == 's' && w[1] == 'f' ? txt_settings.select_fill_colour
                                                   : txt_settings.select_colour;
    // Copies all four doubles, alpha included, so every target has to be an array of four.
    memcpy(target, rgba, sizeof rgba);
}

// Unlike the colour options this changes the objects already in the list and leaves txt_settings
// as it is. Each object becomes opaque, whatever alpha it had.
void recolour_option(CommandArgs &a)
{
    double rgb[3];
    int R, G, B;
    parse_colour_to_ints_and_doubles(a.words[2], &R, &G, &B, &rgb[0], &rgb[1], &rgb[2]);
    if (txt_upcalls.anaglyph_on())
        rgb[0] = rgb[1] = rgb[2] = (rgb[0] + rgb[1] + rgb[2]) / 3;
    for (TxtObject *t = txt_list.head; t; t = t->next) {
        memcpy(t->colour, rgb, sizeof rgb);
        t->colour[3] = 1;
    }
}

void switch_option(CommandArgs &a)
{
    const char *w = a.words[1];
    // The null entry stands for `subwindows`, whose variable is a uint8_t and so cannot be reached
    // through an int pointer. It is worked on in a local int and copied back below.
    int *flag = w[0] == 'b'                   ? &txt_settings.border
                : w[0] == 'a'                 ? &txt_settings.autohide
                : w[0] == 's' && w[1] == 'e' ? &txt_settings.select
                : w[0] == 's' && w[1] == 'u' ? nullptr
                                              : &txt_settings.fill;
    int subwindows = txt_subwindows;
    int *value = flag ? flag : &subwindows;
    if (!flag)
        redisplay_unless_deferred();
    // With no value word, or with one that is not recognised, the flag keeps its value, but
    // autohide is still armed at the end.
    if (a.nargs == 2) {
        const char *v = a.words[2];
        if (strcmp(v, "on") == 0)
            *value = 1;
        else if (strcmp(v, "off") == 0)
            *value = 0;
        else if (match_prefix(v, "toggle"))
            *value = !*value;
    }
    if (!flag)
        txt_subwindows = (uint8_t)subwindows;
    txt_arm_autohide();
}

void awake_option(CommandArgs &a)
{
    // A word starting with a letter chooses what the awake time is counted from; anything else is
    // read as the number of seconds. The cast is needed because isalpha is undefined for negative
    // char values.
    if (a.nargs == 2 && isalpha((unsigned char)a.words[2][0])) {
        if (match_prefix(a.words[2], "timer"))
            txt_settings.awake_base_timer = 1;
        else if (match_prefix(a.words[2], "create"))
            txt_settings.awake_base_timer = 0;
        else {
            complain_s("!unknown option `%s'", a.words[2]);
            return;
        }
    } else if (a.nargs >= 2)
        txt_settings.awake = a.reals[1];
    // Reached also with no argument, so a bare `txt awake` reports the present setting in verbose
    // mode. An unknown word has returned before this.
    if (sv::verbose) {
        snprintf(message_buffer, sizeof message_buffer, "awake time is %.1f seconds after %s\n", txt_settings.awake,
                 txt_settings.awake_base_timer ? "timer" : "create");
        print_message(message_buffer);
    }
}

void hack_option()
{
    if (component_count != 2) {
        // The command runner is given a writable buffer here, not a string literal; the temporary
        // string lives until the call returns.
        run_command_line(std::string("txt c 60 \"must have two components\"").data());
        return;
    }
    // The helper commands run silently, and the user's own setting is put back before the result
    // is shown.
    int silent = sv::silent;
    sv::silent = 1;
    // The order matters: `lnknum` runs while both components are present, `writhe` after `keep 0`,
    // and the save and load under the same name enclose the reduction to one component.
    for (const char *line : {"lnknum", "save |h", "keep 0", "writhe", "load |h"})
        run_command_line(std::string(line).data());
    sv::silent = silent;
    // Even with two eleven-character numbers the line needs fewer than 60 bytes. The twist is not
    // computed: its question mark is printed literally.
    char text[96];
    snprintf(text, sizeof text, "txt c 60 \"Lk = %d, Tw = ?, Wr = %d\"", last_linking_total, last_writhe);
    run_command_line(text);
}

void list_option()
{
    // Each object takes one output line written in two parts; the newline comes with the command,
    // which is printed as empty when there is none.
    for (TxtObject *t = txt_list.head; t; t = t->next) {
        snprintf(message_buffer, sizeof message_buffer, "%d/%d: >%s< (%f, %f, %f) %d %d %.2f ", t->id, t->group,
                 t->text, t->position[0], t->position[1], t->position[2], (int)t->flags, t->width, t->align_y);
        print_message(message_buffer);
        print_message_s(">%s<\n", t->command ? t->command : "");
    }
}

// The comparison is case-sensitive and the earliest object in the list wins. An empty prefix
// matches the first object, and null is returned when nothing matches.
TxtObject *first_starting_with(const char *prefix)
{
    size_t n = strlen(prefix);
    for (TxtObject *t = txt_list.head; t; t = t->next)
        if (strncmp(t->text, prefix, n) == 0)
            return t;
    return nullptr;
}

// `delete`: true when the words fitted one of its forms.
bool delete_option(CommandArgs &a)
{
    if (a.nargs == 2) {
        const char *w = a.words[2];
        // These three words are reserved and must match exactly; any other word is a prefix of the
        // text to delete. A text that is itself called "last" is reached with `delete match last`.
        // On an empty list, or without a match, txt_delete receives null.
        if (strcmp(w, "first") == 0)
            txt_delete(txt_list.head);
        else if (strcmp(w, "last") == 0)
            txt_delete(txt_list.tail);
        else if (strcmp(w, "all") == 0)
            while (txt_list.head)
                txt_delete(txt_list.head);
        else
            txt_delete(first_starting_with(w));
        return true;
    }
    if (a.nargs == 3 && match_prefix(a.words[2], "match")) {
        txt_delete(first_starting_with(a.words[3]));
        return true;
    }
    if (a.nargs == 3 && match_prefix(a.words[2], "group")) {
        txt_delete_group(a.ints[2]);
        return true;
    }
    // False sends the dispatcher on to its later tests, so a bare `txt delete` ends at the
    // unknown-option complaint.
    return false;
}

void enable_option(CommandArgs &a)
{
    // Only `enable` and `disable` lead here, so the first letter decides. The bit is chosen before
    // the loop, and an unknown word therefore changes no object.
    bool on = a.words[1][0] == 'e';
    uint32_t bit;
    if (match_prefix(a.words[2], "fill"))
        bit = TXT_FILL;
    else if (match_prefix(a.words[2], "select"))
        bit = TXT_SELECTABLE;
    else {
        complain_s("!Unknown option `%s'", a.words[2]);
        return;
    }
    for (TxtObject *t = txt_list.head; t; t = t->next)
        t->flags = on ? t->flags | bit : t->flags & ~bit;
    redisplay_unless_deferred();
}

void group_visibility(CommandArgs &a)
{
    bool all = match_prefix(a.words[2], "all");
    int group = a.ints[1];
    const char *how = a.words[3];
    for (TxtObject *t = txt_list.head; t; t = t->next) {
        // For "all" the number read from the same word is ignored.
        if (!all && t->group != group)
            continue;
        // Any word other than these two hides the text. Toggling works on each object by itself,
        // so a group with some texts hidden stays mixed, the other way round.
        if (match_prefix(how, "on"))
            t->flags &= ~TXT_HIDDEN;
        else if (match_prefix(how, "toggle"))
            t->flags ^= TXT_HIDDEN;
        else
            t->flags |= TXT_HIDDEN;
    }
    redisplay_unless_deferred();
}

// Works on the last object in the list. The text is heap memory owned by the object, hence the
// free and the fresh copy, and the stored width has to be measured again whenever the text
// changes.
void set_tail_text(const char *text)
{
    TxtObject *t = txt_list.tail;
    if (!t)
        return;
    free(t->text);
    t->text = strdup(text);
    t->width = txt_upcalls.text_width(t->font, t->text);
}

void set_live_buffer(int kind)
{
    TxtObject *t = txt_list.tail;
    if (!t) {
        complain("!no txt objects to set");
        return;
    }
    // The writer that receives the buffer has to stay within these sizes, terminator included.
    // calloc makes it an empty string until something is written.
    size_t size = kind == 1 ? 300 : 15555;
    char *buffer = (char *)calloc(size, 1);
    // The buffer is obtained before the old text is freed, so a failed allocation leaves the
    // object as it was.
    if (!buffer) {
        complain("!can't get memory");
        return;
    }
    // A text that held the other buffer lets it go first.
    if (t->flags & TXT_LIVE_CODE) {
        // live_kind still holds the old kind here, which decides whose pointer to clear. This must
        // come before the free below, or the writer would keep a pointer to released memory.
        if (t->live_kind == 1)
            txt_upcalls.set_live_xing_text(nullptr);
        else
            txt_upcalls.set_live_code_text(nullptr);
    }
    free(t->text);
    // The object and the writer share this one buffer: what is written through the upcall appears
    // in the text without another `set`.
    t->text = buffer;
    t->flags |= TXT_LIVE_CODE;
    t->live_kind = kind;
    if (kind == 1)
        txt_upcalls.set_live_xing_text(buffer);
    else
        txt_upcalls.set_live_code_text(buffer);
}

void set_option(CommandArgs &a)
{
    const char *what = a.words[2];
    if (match_prefix(what, "name")) {
        if (!link_name)
            complain("!Knot is not named");
        else
            set_tail_text(link_name);
    } else if (match_prefix(what, "lastloaded")) {
        if (last_loaded_file)
            set_tail_text(last_loaded_file);
    } else if (match_prefix(what, "xinginfo"))
        set_live_buffer(1);
    else if (match_prefix(what, "dowker"))
        set_live_buffer(0);
    else if (match_prefix(what, "ypos")) {
        // Returns without a redraw, as does an unknown word; the other forms reach the redraw at
        // the end.
        txt_set_pending_y(a.reals[2]);
        return;
    } else if (match_prefix(what, "selected")) {
        if (txt_list.tail)
            txt_list.tail->flags |= TXT_SELECTED;
    } else if (match_prefix(what, "QVbuild"))
        txt_set_version_text();
    else
        return;
    redisplay_unless_deferred();
}

void xing_option(CommandArgs &a)
{
    if (match_prefix(a.words[2], "toggle"))
        txt_settings.crossing_labels = !txt_settings.crossing_labels;
    else
        txt_settings.crossing_labels = a.ints[1] != 0;
    // Switching the labels off also deletes the ones already made; switching them on creates none
    // here.
    if (!txt_settings.crossing_labels)
        txt_delete_group(TXT_XING_GROUP);
}

void file_option(CommandArgs &a)
{
    FILE *in;
    if (!open_file_searched(a.words[4], "r", &in))
        return;
    // fgets takes at most 107 characters at a time, so a longer line of the file becomes several
    // texts.
    char line[108];
    bool first = true;
    while (fgets(line, sizeof line, in)) {
        // The first line takes the vertical placement given in the command; each later one passes
        // "a" and 0 instead, with the same horizontal word.
        flatten_newlines(line);
        if (first)
            txt_create(TXT_WINDOW, 0, line, "", a.words[1], a.words[2], 0, a.reals[0], a.reals[1], txt_settings.depth);
        else
            txt_create(TXT_WINDOW, 0, line, "", a.words[1], "a", 0, a.reals[0], 0, txt_settings.depth);
        first = false;
    }
    fclose(in);
}

void exec_option(CommandArgs &a)
{
    if (a.nargs < 2) {
        complain("!wrong number of arguments");
        return;
    }
    // The text must be equal in full and the group must agree. When nothing matches, nothing
    // happens and nothing is reported.
    for (TxtObject *t = txt_list.head; t; t = t->next)
        if (t->group == a.ints[2] && strcmp(t->text, a.words[2]) == 0) {
            txt_run_command(t);
            // Leaving at once runs the first match only, and keeps the loop from following t->next
            // after a command that may have changed the list.
            return;
        }
}

bool all_numbers(CommandArgs &a, int from, int to)
{
    // from and to are word numbers counted from 1, while kinds starts at 0.
    for (int i = from; i <= to; i++)
        if (!is_number_kind(a.kinds[i - 1]))
            return false;
    return true;
}

}  // namespace

// Word i of the line, or an empty word past the last: the words of a
// redirection ("> FILE") that the dispatcher took off stay unread.
static const char *word_at(const CommandArgs &a, int i)
{
    return i <= a.nargs ? a.words[i] : "";
}

void txt_command(CommandArgs &a)
{
    // Without graphics, or in vjmode, the command is ignored without a complaint.
    if (!graphics_enabled || vjmode)
        return;
    const char *w = a.words[1];
    int n = a.nargs;
    TxtSettings &s = txt_settings;
    if (option_is(w, "init") && n == 1) {
        txt_reset();
    } else if (option_is(w, "bcomp") || option_is(w, "ecomp")) {
        // Word 2 is the component number, word 3 the text and word 4 its command; the last two may
        // be absent.
        txt_create(w[0] == 'b' ? TXT_COMP_FIRST : TXT_COMP_LAST, a.ints[1], word_at(a, 3), word_at(a, 4), nullptr,
                   nullptr, 0, 0, 0, 0);
    } else if (option_is(w, "bead")) {
        txt_create(TXT_BEAD, 0, word_at(a, 3), word_at(a, 4), nullptr, nullptr, a.reals[1], 0, 0, 0);
    } else if (option_is(w, "colour") || option_is(w, "bcolour") || option_is(w, "fcolour") ||
               option_is(w, "scolour") || option_is(w, "sfcolour")) {
        colour_option(a);
    } else if (option_is(w, "recolour")) {
        recolour_option(a);
    } else if (option_is(w, "border") || option_is(w, "fill") || option_is(w, "select") ||
               option_is(w, "subwindows") || option_is(w, "autohide")) {
        switch_option(a);
    } else if (option_is(w, "hide")) {
        if (n >= 2)
            s.hide = a.reals[1];
        // Activity is stamped even when no new time is given.
        txt_stamp_activity();
    } else if (option_is(w, "awake")) {
        awake_option(a);
    } else if (option_is(w, "hspace")) {
        if (n >= 2)
            s.hspace = a.reals[1];
        print_message_f("hspace is %f\n", s.hspace);
    } else if (option_is(w, "voffset")) {
        s.voffset = Vector{a.reals[1], a.reals[2], a.reals[3]};
        // The offset alone is not enough: the flag goes into the default flags with it.
        s.default_flags |= TXT_VOFFSET;
    } else if (option_is(w, "hack")) {
        hack_option();
    } else if (option_is(w, "expire")) {
        if (n >= 2)
            s.expire = a.reals[1];
        if (sv::verbose) {
            char duration[64];
            format_duration(duration, s.expire);
            print_message_s("txt objects expire %s after creation\n", duration);
        }
    } else if (option_is(w, "on")) {
        set_display(1);
    } else if (option_is(w, "off")) {
        set_display(0);
    } else if (option_is(w, "toggle")) {
        set_display(!s.display);
    } else if (option_is(w, "right")) {
        s.alignment = 1;
    } else if (option_is(w, "left")) {
        s.alignment = 0;
    } else if (option_is(w, "centre")) {
        s.alignment = 2;
    } else if (option_is(w, "depth")) {
        s.depth = a.reals[1];
    } else if (option_is(w, "list")) {
        list_option();
    } else if (option_is(w, "push") || option_is(w, "pop")) {
        // The second letter tells "push" from "pop".
        txt_push_pop_settings(w[1] == 'u');
    } else if (option_is(w, "delete") && delete_option(a)) {
    } else if (option_is(w, "unselect") && n == 3) {
        // Word 3 is the group. With another argument count the line is not taken as `unselect`.
        for (TxtObject *t = txt_list.head; t; t = t->next)
            if (t->group == a.ints[2])
                t->flags &= ~TXT_SELECTED;
    } else if (option_is(w, "enable") || option_is(w, "disable")) {
        enable_option(a);
    } else if (option_is(w, "font") && n >= 2) {
        // The index is checked before txt_font sees it, and the current font stays in place on a
        // bad number.
        if (a.ints[1] < 0 || a.ints[1] >= TXT_FONT_COUNT)
            complain("!Invalid number, use from 0 to 6");
        else
            s.font = txt_font(a.ints[1]);
    } else if (option_is(w, "space") && n == 2) {
        s.space_character = a.words[2][0];
    } else if (option_is(w, "lineskip") && n == 2) {
        s.lineskip = a.reals[1];
    } else if (option_is(w, "group") && n == 2) {
        s.group = a.ints[1];
    } else if (option_is(w, "group") && n == 3) {
        group_visibility(a);
    } else if (option_is(w, "set")) {
        set_option(a);
    } else if (option_is(w, "clobber")) {
        s.clobber = a.ints[1] != 0;
    } else if (option_is(w, "silent")) {
        s.silent = a.ints[1] != 0;
    } else if (option_is(w, "xing")) {
        xing_option(a);
    } else if (option_is(w, "alpha")) {
        s.alpha = a.reals[1];
    } else if (n == 4 && strcmp(a.words[3], "file") == 0) {
        // Tested after the options above, so a placement word that matches one of them never gets
        // this far.
        file_option(a);
    } else if (option_is(w, "exec")) {
        exec_option(a);
    } else if (option_is(w, "phantom")) {
        // Word 2 is measured in the font current now; a later change of font does not update the
        // stored width. An empty word stores -1.08.
        s.phantom = a.words[2][0] ? txt_upcalls.text_width(s.font, a.words[2]) : -1.08;
    } else if (n < 3) {
        complain_s("!Unknown option `%s'", w);
    } else if (n == 3) {
        // Placement, placement and text, as in `txt c 60 hello`; such a text has no command.
        txt_create(TXT_WINDOW, 0, a.words[3], "", a.words[1], a.words[2], 0, a.reals[0], a.reals[1], s.depth);
    } else if (all_numbers(a, 1, 3)) {
        // Three leading numbers are a point in space: `txt 1 2 3 hello` puts the text at (1, 2,
        // 3). A text that is a number and is followed by a command, as in `txt 10 20 30 list`, is
        // read this way too, with 30 as z.
        Vector p = {a.reals[0], a.reals[1], a.reals[2]};
        txt_create(TXT_WORLD, 0, word_at(a, 4), word_at(a, 5), nullptr, nullptr, 0, p.x, p.y, p.z);
    } else {
        txt_create(TXT_WINDOW, 0, word_at(a, 3), word_at(a, 4), a.words[1], a.words[2], 0, a.reals[0], a.reals[1],
                   s.depth);
    }
}

// Returns 1 also after a complaint, so the result does not tell whether the command succeeded.
int txt_action(CommandArgs &args)
{
    txt_command(args);
    return 1;
}
