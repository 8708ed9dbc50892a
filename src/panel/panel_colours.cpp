// The panel colour table, `panel colour` (one colour, the inverse scheme,
// the colour command file) and the step that gives the table's colours to
// every widget.  Colours are packed: red in bits 0-7, green 8-15, blue
// 16-23, alpha 24-31.
#include <cstdio>
#include <cstring>

#include "model/colour.h"
#include "model/files.h"
#include "panel/panel.h"
#include "panel/upcalls.h"

// A colour change takes two steps: a setter writes packed values into this shared table, then
// panel_apply_colours copies them into the slider and button records, which hold their own copies,
// and asks for a redraw. Named colours come in through panel_set_colour and store_colour, while
// the inversion rewrites the table in place. The writer goes the other way and turns the table
// into command lines that panel_set_colour can take back. Code that writes the table directly must
// call panel_apply_colours afterwards, or the widgets keep their old colours.
PanelColours panel_colours = {
    .svalue = 0xFF0088EEu,
    .sbox = 0xFF0033CCu,
    .sbutton = 0xFFBB7700u,
    .label = 0xFF0099FFu,
    .rbfill = 0xFF0099FFu,
    .rbborder = 0xFF0033CCu,
    .press = 0xFFB0B0B0u,
    .high = 0,
    .low = 0,
    .highlab = 0,
    .lowlab = 0xFF000000u,
    .ghost = 0x88777777u,
    .bgcolour = 0xFF330000u,
};
// Kept outside the table: store_colour writes it for `low` and `button`, and the inversion and the
// file writer leave it alone.
uint32_t panel_default_button_colour = 0xFF778899u;

void panel_apply_colours()
{
    const PanelColours &c = panel_colours;
    for (PanelWidget *w = panel_widgets; w; w = w->next) {
        if (w->kind == WIDGET_SLIDER)
            widget_slider(w)->knob_colour = c.sbutton;
        if (w->kind != WIDGET_BUTTON)
            continue;
        PanelButton *b = widget_button(w);
        b->on_colour = c.high;
        b->off_colour = c.low;
        // Labels and tabs use one text colour for both states; other buttons get highlab when on
        // and lowlab when off.
        if (b->label_only || b->tab)
            b->on_text_colour = b->off_text_colour = c.label;
        else {
            b->on_text_colour = c.highlab;
            b->off_text_colour = c.lowlab;
        }
        b->press_colour = c.press;
    }
    // Before the window exists the new values are just stored in the records.
    if (panel_window_exists && panel_upcalls.redisplay_window)
        panel_upcalls.redisplay_window(1);
}

// Sets the colour of that name; false for an unknown name.
static bool store_colour(const char *name, uint32_t colour)
{
    PanelColours &c = panel_colours;
    struct Entry {
        const char *name;
        uint32_t *slot;
        // Further slots that take the same colour, or null; `button` fills three slots at once.
        uint32_t *also;
        uint32_t *also2;
    } entries[] = {
        {"svalue", &c.svalue, nullptr, nullptr},
        {"background", &c.bgcolour, nullptr, nullptr},
        {"bgcolor", &c.bgcolour, nullptr, nullptr},
        {"bgcolour", &c.bgcolour, nullptr, nullptr},
        {"sbox", &c.sbox, nullptr, nullptr},
        {"sbutton", &c.sbutton, nullptr, nullptr},
        {"label", &c.label, nullptr, nullptr},
        {"rbfill", &c.rbfill, nullptr, nullptr},
        {"rbborder", &c.rbborder, nullptr, nullptr},
        {"ghost", &c.ghost, nullptr, nullptr},
        {"press", &c.press, nullptr, nullptr},
        {"high", &c.high, nullptr, nullptr},
        {"low", &c.low, &panel_default_button_colour, nullptr},
        {"highlab", &c.highlab, nullptr, nullptr},
        {"lowlab", &c.lowlab, nullptr, nullptr},
        {"blab", &c.highlab, &c.lowlab, nullptr},
        {"button", &panel_default_button_colour, &c.low, &c.high},
    };
    // The first match wins, so the order of the table settles abbreviations: `high` must stand
    // before `highlab` to be reachable by its full name.
    for (const Entry &e : entries)
        if (match_prefix_ci(name, e.name)) {
            *e.slot = colour;
            if (e.also)
                *e.also = colour;
            if (e.also2)
                *e.also2 = colour;
            return true;
        }
    return false;
}

// The colour parser's own messages are kept quiet (`silent` on while it
// runs); an unknown colour name is still said, once `silent` is back.
void panel_set_colour(const char *name, const char *spec)
{
    int32_t silent = sv::silent;
    sv::silent = 1;
    int R, G, B;
    bool unknown = false;
    if (strcmp(name, "set") != 0 &&
        parse_colour_spec(spec, &R, &G, &B, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr)) {
        // The parts are not masked, so each must be 0 to 255: 255, 136, 0 packs to 0xFF0088FF.
        // Alpha is set to opaque.
        uint32_t colour = (uint32_t)R | (uint32_t)G << 8 | (uint32_t)B << 16 | 0xFF000000u;
        unknown = !store_colour(name, colour);
        panel_apply_colours();
    }
    sv::silent = silent;
    if (unknown)
        complain_s("!Unrecognized option `%s'.", name);
}

void panel_invert_colours()
{
    PanelColours &c = panel_colours;
    uint32_t *slots[] = {&c.svalue, &c.sbox, &c.sbutton, &c.label, &c.rbfill, &c.rbborder, &c.ghost,
                         &c.press,  &c.high, &c.low,     &c.highlab, &c.lowlab, &c.bgcolour};
    // The XOR flips red, green and blue but keeps alpha: 0xFF0088EE becomes 0xFFFF7711. A second
    // call restores the scheme, and a slot listed twice would cancel itself out.
    for (uint32_t *s : slots)
        *s ^= 0xFFFFFFu;
    panel_apply_colours();
}

int panel_write_colours(const char *file)
{
    char name[WORD_SLOT + 8];
    snprintf(name, sizeof name, "%s", file);
    add_suffix(".qvs", name);
    OutputFile out;
    if (!open_output_searched(name, "w", out))
        return 0;
    FILE *f = out.stream;
    const PanelColours &c = panel_colours;
    struct Entry {
        const char *name;
        uint32_t colour;
    } entries[] = {{"svalue", c.svalue},   {"sbox", c.sbox},       {"sbutton", c.sbutton}, {"label", c.label},
                   {"rbfill", c.rbfill},   {"rbborder", c.rbborder}, {"press", c.press},   {"high", c.high},
                   {"low", c.low},         {"highlab", c.highlab}, {"lowlab", c.lowlab},   {"ghost", c.ghost},
                   {"bgcolour", c.bgcolour}};
    // Red is the lowest byte, so 0xFF0088EE is written as #ee8800. The names must stay ones that
    // store_colour knows, or the file cannot be run back.
    for (const Entry &e : entries)
        fprintf(f, "panel colour %s #%02x%02x%02x\n", e.name, e.colour & 0xFF, (e.colour >> 8) & 0xFF,
                (e.colour >> 16) & 0xFF);
    // Success is reported after the checked close, so a failed close gives 0 and no message.
    if (!output_close_checked(out, name))
        return 0;
    print_message_s("Panel colour commands written to file `%s'.\n", name);
    return 1;
}
