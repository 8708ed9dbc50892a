// On-screen readouts and captions over the view: the frame of the readout
// line and its two caption lines.  draw_monitor_readouts runs after the
// view transform is popped (and alone for each zoo cell) and ends the
// lighting attribute group that draw_specials opened.
//
// The measured items of the line (energy, crossing number and writhe,
// radius of gyration, edge-length ratios, frame and iteration rates, view
// angles) are not built yet: the line holds the backdrop and the captions.
#include "extras/extras.h"

#include <GL/gl.h>

#include "common/common.h"
#include "extras/upcalls.h"

int frames_since_input = 0;
int fps_frame_count = 0;
char *caption_lines[2] = {nullptr, nullptr};

namespace {

// 1 while no item of the current pass has been drawn: the first item
// sets the raster position at `ipos`, later ones follow it.
bool readout_first_item = true;

void draw_readout_text(const char *text)
{
    if (!extras_upcalls.draw_label_text)
        return;
    if (readout_first_item) {
        // `ipos` counts from the corner of the viewport, so that each zoo
        // cell (drawn through the viewport of the first) carries its own
        // line at the same place.
        int viewport[4] = {0, 0, 0, 0};
        if (extras_upcalls.projection_viewport)
            extras_upcalls.projection_viewport(viewport);
        const double in[3] = {viewport[0] + threed.ipos[0], viewport[1] + threed.ipos[1], threed.ipos[2]};
        double at[3] = {0, 0, 0};
        if (extras_upcalls.unproject_point_camera)
            extras_upcalls.unproject_point_camera(at, in);
        extras_upcalls.draw_label_text(1, threed.font, text, at[0], at[1], at[2]);
    } else
        extras_upcalls.draw_label_text(0, threed.font, text, 0, 0, 0);
    readout_first_item = false;
}

}  // namespace

void set_caption_line(int slot, const char *text)
{
    if (slot == 0) {
        replace_string(&caption_lines[0], nullptr);
        replace_string(&caption_lines[1], nullptr);
    } else if (slot == 1 || slot == 2)
        replace_string(&caption_lines[slot - 1], text);
}

void draw_monitor_readouts()
{
    if (special_mode != 0 && graphics_enabled) {
        const int stereo = hardware_stereo_on || sstereo_on ||
                           (extras_upcalls.anaglyph_on && extras_upcalls.anaglyph_on());
        if (stereo) {
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
        }
        if (extras_upcalls.set_packed_colour)
            extras_upcalls.set_packed_colour((int)threed.cole);
        readout_first_item = true;
        if (special_mode & SPECIAL_BACKDROP)
            draw_backdrop();
        if (special_mode & SPECIAL_CAPTIONS)
            for (const char *caption : caption_lines)
                if (caption)
                    draw_readout_text(caption);
    }
    specials_end_pass();
}


