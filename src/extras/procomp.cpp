// ProComp channel mapping: a simulator of an eight-channel biofeedback
// input whose channels, each with a gain and an offset, can drive the tube
// radius (`cyl-rad`), `twist` or `hstart` at every drawn frame.  No device
// is attached: the two-coordinate reading is always (0, 0), so channel A
// reads 0, B reads 1 and C-H read 0.
//
// The ProComp page of the control panel holds four rows of a gain and an
// offset slider, each row pointed at a channel by `PCcom channels`, the
// ranges of the mapped settings and the enable button.
#include "extras/extras.h"

#include <cctype>
#include <cstdio>

#include "common/common.h"
#include "common/settings_vars.h"
#include "extras/upcalls.h"

ProCompState procomp;
int procomp_display_on = 0;
bool procomp_panel_built = false;
// The gain and offset sliders of the four rows (panel widgets).
static void *row_sliders[4][2];
// The labels the rows show, " mA" and " bA" for channel A.
static char row_labels[4][2][8];

// The page of the control panel the objects stand on.
constexpr uint32_t PROCOMP_PAGE_MASK = 0x20000;
// Slider flags: a horizontal track (0x80) with a linear law (0x2).
constexpr int PROCOMP_SLIDER_FLAGS = 0x82;

static void procomp_button_pressed(uint32_t)
{
    procomp_show_status();
}

// A slider of the page at x 4, 10 high and 152 wide.
static void *procomp_slider(double *value, const char *label, double y, double min, double max)
{
    return extras_upcalls.panel_slider(PROCOMP_SLIDER_FLAGS, value, label, PROCOMP_PAGE_MASK, 4, y, 10, 152, min,
                                       max);
}

void add_procomp_panel_objects()
{
    if (procomp_panel_built || !extras_upcalls.panel_slider || !extras_upcalls.panel_button)
        return;
    procomp_panel_built = true;
    print_message("\n\nAdding ProComp control panel objects.\n");
    double y = 260;
    for (int row = 0; row < 4; ++row) {
        const int c = procomp.row_channel[row];
        snprintf(row_labels[row][0], sizeof row_labels[row][0], " %c%c", 'm', 'A' + c);
        snprintf(row_labels[row][1], sizeof row_labels[row][1], " %c%c", 'b', 'A' + c);
        row_sliders[row][0] = procomp_slider(&procomp.gain[c], row_labels[row][0], y, -5, 5);
        row_sliders[row][1] = procomp_slider(&procomp.offset[c], row_labels[row][1], y - 12, -4, 4);
        y -= 24;
    }
    procomp_slider(&procomp.cylmin, " cylmin", 164, -3, 5);
    procomp_slider(&procomp.cylmax, " cylmax", 152, -3, 5);
    procomp_slider(&procomp.hstamin, " hstamin", 140, -360, 360);
    procomp_slider(&procomp.hstamax, " hstamax", 128, -360, 360);
    extras_upcalls.panel_button(&procomp_display_on, procomp_button_pressed, "disable", "enable", 0x00FF00,
                                0x0000FF, PROCOMP_PAGE_MASK, 4, 116, 22, 10);
}

void procomp_read_channels(int *x, int *y)
{
    *x = 0;
    *y = 0;
}

static void procomp_raw(double raw[8])
{
    int x = 0, y = 0;
    procomp_read_channels(&x, &y);
    for (int k = 0; k < 8; ++k)
        raw[k] = 0.0;
    // Before the first `PCmap`, and without graphics, the scales are not
    // positive: the reading then counts as 0 (no division by 0, no -0).
    raw[0] = procomp.x_scale > 0 ? x / procomp.x_scale : 0.0;
    raw[1] = 1.0 - (procomp.y_scale > 0 ? y / procomp.y_scale : 0.0);
}

void procomp_update()
{
    double raw[8];
    procomp_raw(raw);
    for (int k = 0; k < 8; ++k)
        procomp.value[k] = raw[k] * procomp.gain[k] + procomp.offset[k];
    if (procomp.twist_channel >= 0)
        sv::twist = procomp.value[procomp.twist_channel];
    if (procomp.cyl_channel >= 0)
        sv::cyl_rad = (procomp.cylmax - procomp.cylmin) * procomp.value[procomp.cyl_channel] + procomp.cylmin;
    if (procomp.hstart_channel >= 0)
        sv::hstart =
            (procomp.hstamax - procomp.hstamin) * procomp.value[procomp.hstart_channel] + procomp.hstamin;
}

void procomp_reset()
{
    if (procomp.reset_disables)
        procomp_display_on = 0;
}

void procomp_show_status()
{
    print_message("ProComp simulator is ");
    print_message(procomp_display_on ? "enabled." : "disabled.");
    print_message(procomp.reset_disables ? "  Use command `reset' to disable.\n"
                                         : "  Use command `PCcom disable' to disable.\n");
}

// Points panel row `row` at the channel letter; 0 after the complaint.
static int procomp_point_row(int row, char letter)
{
    char c = static_cast<char>(tolower(static_cast<unsigned char>(letter)));
    if (c < 'a' || c > 'h') {
        snprintf(format_buffer, MESSAGE_BUFFER_SIZE, "!Bad value of `%c' for channel (use A-H or a-h).", letter);
        complain(format_buffer);
        return 0;
    }
    const int channel = c - 'a';
    procomp.row_channel[row] = channel;
    char *m = row_labels[row][0], *b = row_labels[row][1];
    snprintf(m, sizeof row_labels[row][0], " m%c", toupper(static_cast<unsigned char>(c)));
    snprintf(b, sizeof row_labels[row][1], " b%c", toupper(static_cast<unsigned char>(c)));
    if (extras_upcalls.panel_slider_point) {
        extras_upcalls.panel_slider_point(row_sliders[row][0], &procomp.gain[channel], m);
        extras_upcalls.panel_slider_point(row_sliders[row][1], &procomp.offset[channel], b);
    }
    printf("%s %s\n", m, b);
    fflush(stdout);
    return 1;
}

int PCcom_command(CommandArgs &args)
{
    const int n = args.nargs;
    const char *w = args.words[1];
    if (n >= 1) {
        if (match_prefix(w, "enable")) {
            if (!args_real_from(args, 1))
                return 1;
            procomp_display_on = 1;
            procomp.reset_disables = n >= 2 ? args.ints[1] : 0;
        } else if (match_prefix(w, "disable")) {
            procomp_display_on = 0;
        } else if (match_prefix(w, "channels")) {
            if (n != 5) {
                complain("!Needs four arguments.");
            } else {
                add_procomp_panel_objects();
                for (int row = 0; row < 4; ++row)
                    if (!procomp_point_row(row, args.words[2 + row][0]))
                        break;
                if (extras_upcalls.panel_refresh)
                    extras_upcalls.panel_refresh();
            }
        } else {
            complain("!Unknown option, choose one of (enable, disable, channels), or no arguments.");
            return 1;
        }
    }
    double raw[8];
    procomp_raw(raw);
    snprintf(format_buffer, MESSAGE_BUFFER_SIZE, "A = %f, B = %f, C = %f, D = %f, ", raw[0], raw[1], raw[2], raw[3]);
    print_message(format_buffer);
    snprintf(format_buffer, MESSAGE_BUFFER_SIZE, "E = %f, F = %f, G = %f, H = %f\n", raw[4], raw[5], raw[6], raw[7]);
    print_message(format_buffer);
    procomp_show_status();
    return 1;
}

int PCmap_command(CommandArgs &args)
{
    const int n = args.nargs;
    int w = extras_upcalls.screen_width ? extras_upcalls.screen_width() : 0;
    int h = extras_upcalls.screen_height ? extras_upcalls.screen_height() : 0;
    procomp.x_scale = w - 1.0;
    procomp.y_scale = h - 1.0;
    if (n >= 1) {
        const char *word = args.words[1];
        int channel = isalpha(static_cast<unsigned char>(word[0]))
                          ? tolower(static_cast<unsigned char>(word[0])) - 'a'
                          : args.ints[0];
        if (channel < 0 || channel > 7) {
            snprintf(format_buffer, MESSAGE_BUFFER_SIZE,
                     "!Bad value of %c (%d) for channel number (use A-H, a-h, or 0-7).", 'A' + channel, channel);
            complain(format_buffer);
            return 1;
        }
        if (n < 4) {
            snprintf(format_buffer, MESSAGE_BUFFER_SIZE, "Channel%c unmapped.\n", 'A' + channel);
            print_message(format_buffer);
            for (int *m : {&procomp.cyl_channel, &procomp.twist_channel, &procomp.hstart_channel})
                if (*m == channel)
                    *m = -1;
            return 1;
        }
        const char *target = args.words[2];
        int *slot = match_prefix(target, "twist")    ? &procomp.twist_channel
                    : match_prefix(target, "cyl")    ? &procomp.cyl_channel
                    : match_prefix(target, "hstart") ? &procomp.hstart_channel
                                                     : nullptr;
        if (!slot) {
            complain_s("!Unrecognized option: `%s' (choose one of `cyl', `twist', `hstart').", target);
            return 1;
        }
        *slot = channel;
        procomp.gain[channel] = args.reals[2];
        procomp.offset[channel] = args.reals[3];
        if (extras_upcalls.panel_refresh)
            extras_upcalls.panel_refresh();
        return 1;
    }
    if (procomp.cyl_channel >= 0) {
        int c = procomp.cyl_channel;
        snprintf(format_buffer, MESSAGE_BUFFER_SIZE, "cyl <-- (%f * channel%c + (%f)) * (%f - %f) + (%f)\n",
                 procomp.gain[c], 'A' + c, procomp.offset[c], procomp.cylmax, procomp.cylmin, procomp.cylmin);
        print_message(format_buffer);
    }
    if (procomp.twist_channel >= 0) {
        int c = procomp.twist_channel;
        snprintf(format_buffer, MESSAGE_BUFFER_SIZE, "twist <-- %f * channel%c + (%f)\n", procomp.gain[c], 'A' + c,
                 procomp.offset[c]);
        print_message(format_buffer);
    }
    if (procomp.hstart_channel >= 0) {
        int c = procomp.hstart_channel;
        snprintf(format_buffer, MESSAGE_BUFFER_SIZE, "hstart <-- (%f * channel%c + (%f)) * (%f - %f) + (%f)\n",
                 procomp.gain[c], 'A' + c, procomp.offset[c], procomp.hstamax, procomp.hstamin, procomp.hstamin);
        print_message(format_buffer);
    }
    procomp_show_status();
    return 1;
}
