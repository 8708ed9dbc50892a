// The proximity map's page (panel 20): the picture's offset, zoom and turn,
// the heat maps' settings, the distance mode and heat-map radio groups,
// and the paint buttons.  Every slider redraws the map window; the radio
// groups and buttons run `map` and view command lines, so that the page
// and the command do the same.
#include "extras/extras.h"
#include "panel/panel.h"

static bool map_panel_built = false;

void build_map_panel()
{
    if (map_panel_built)
        return;
    map_panel_built = true;
    const uint32_t P = page_mask(PAGE_MAP);
    const uint32_t c = panel_default_button_colour;
    const double H = 10;
    panel_slider(0x182, &map_xoff, nullptr, " xoff", map_redisplay, P, 4, 255, H, 74, -10.8, 10.8);
    panel_slider(0x182, &map_yoff, nullptr, " yoff", map_redisplay, P, 82, 255, H, 74, -10.8, 10.8);
    panel_slider(0x81, &map_view_scale, nullptr, " scale", map_redisplay, P, 4, 243, H, 152, 0.2, 10);
    panel_slider(0x82, &map_angle, nullptr, " angle", map_redisplay, P, 4, 231, H, 152, 0, 360);
    panel_button_sub(nullptr, map_button, 2, "untran", nullptr, c, c, P, 1, 4, 216.6, 40, H);
    panel_slider(0x82, &map_hue_start, nullptr, " hstart", map_redisplay, P, 4, 192.6, H, 152, 0, 360);
    panel_slider(0x82, &map_hue_range, nullptr, " hrange", map_redisplay, P, 4, 180.6, H, 152, 0, 360);
    panel_slider(0x81, &map_clamp_distance, nullptr, " cldist", map_redisplay, P, 4, 168.6, H, 152, 0.5, 108);
    panel_slider(0x81, &map_step_length, nullptr, " M", map_redisplay, P, 4, 156.6, H, 152, 0.05, 108);
    panel_slider(0x81, nullptr, &map_step_count, " steps", map_redisplay, P, 4, 144.6, H,
                 152, 2, 22);
    panel_slider(0x81, &map_band_centre, nullptr, " D", map_redisplay, P, 4, 132.6, H, 152, 0.5, 108);
    panel_slider(0x81, &map_band_width, nullptr, " W", map_redisplay, P, 4, 120.6, H, 152, 0.1, 54);
    panel_label_sub("mode:", P, 1, 4, 106.2, 40, 8);
    // Rows of 5 units, as the heat-map group's: in rows of 4.5 the labels
    // ran into each other.
    panel_radio_sub(RADIO_ONE_OF, reinterpret_cast<uint32_t *>(&map_mode), " edges| beads| lattice| angle",
                    map_mode_radio, P, 1, 4, 85.629, 50, 20);
    panel_label_sub("heatmap:", P, 1, 58, 106.2, 40, 8);
    panel_radio_sub(RADIO_ONE_OF, &map_heatmap_mask, " 0| 1| 2| 3| 4", map_heatmap_radio, P, 1, 58, 78.772, 30, 25);
    panel_button_sub(nullptr, map_button, 0, "paint", nullptr, c, c, P, 1, 4, 58.2, 40, H);
    panel_button_sub(nullptr, map_button, 1, "no paint", nullptr, c, c, P, 1, 48, 58.2, 40, H);
}
