// The control-panel window and its pages.  Not built yet: the window never
// opens, so no page is shown or drawn.
#include "panel/panel.h"
#include "common/messages.h"

uint32_t current_panel = 1;
uint32_t current_subpanel = 1;
int panel_window_exists = 0;
int panel_to_back = 0;

void install_panel_hooks() {}

void open_control_panel_window(int, int) {}

void panel_enter(unsigned) {}

void panel_set_page(uint32_t, uint32_t) {}

void draw_control_panel() {}

// Without pages only page numbers are known: a word of digits keeps its
// number, a name names no page yet.
int panel_number_from_name(const char *word, int *number)
{
    bool digits = word[0] != '\0';
    for (const char *p = word; *p; ++p)
        if (*p < '0' || *p > '9')
            digits = false;
    if (digits)
        return 1;
    *number = 0;
    complain_s("!Unknown control panel `%s'", word);
    return 0;
}

void panel_set_pixel_size(double, double) {}

void panel_draw_in_view() {}

int panel_mouse_at(int, int, double, double) { return 0; }

void panel_motion_at(double, double) {}
