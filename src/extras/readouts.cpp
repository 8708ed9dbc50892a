// On-screen readouts and captions over the view: the frame of the readout
// line and its two caption lines.  draw_monitor_readouts runs after the
// view transform is popped (and alone for each zoo cell) and ends the
// lighting attribute group that draw_specials opened.
//
// The line holds, by the bits of special_mode, the energy, the crossing
// number and writhe, the radius of gyration, the edge-length ratios, the
// frame and iteration rates and the view angles, then the backdrop and the
// captions.
#include "extras/extras.h"

#include <GL/gl.h>
#include <cstdio>
#include <string>

#include "common/clocks.h"
#include "common/common.h"
#include "common/settings_vars.h"
#include "extras/upcalls.h"
#include "model/drawing_state.h"
#include "model/link.h"
#include "model/vector.h"
#include "physics/energy.h"
#include "physics/measures.h"

int frames_since_input = 0;
int fps_frame_count = 0;
char *caption_lines[2] = {nullptr, nullptr};
int readout_energy_stale = 1;
double readout_energy_value = 0;
RateRing fps_ring, ips_ring;
int ips_frame_count = 0;
double ips_average = 0;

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

// The next item, after the separator unless it is the first.
void draw_readout_item(const char *text)
{
    if (!readout_first_item && extras_upcalls.draw_label_text)
        extras_upcalls.draw_label_text(0, threed.font, ", ", 0, 0, 0);
    draw_readout_text(text);
}

std::string energy_text()
{
    if (readout_energy_stale) {
        readout_energy_value = energy_function ? energy_function() : 0.0;
        readout_energy_stale = 0;
    }
    char text[200];
    snprintf(text, sizeof text, energy_readout_format ? energy_readout_format : "E = %f", readout_energy_value);
    return text;
}

std::string lenrat_text()
{
    std::string text = "Length (mx / mn : aver) =";
    for (int c = 0; c < component_count; ++c) {
        double ratio = 0, mean = 0, total = 0;
        measure_component_length(0, c, &ratio, &mean, &total);
        char part[80];
        snprintf(part, sizeof part, " (%.3f %.3f)", ratio, mean);
        text += part;
    }
    return text;
}

}  // namespace

bool rate_ring_step(RateRing &ring, int now, double sample_numerator, double *average)
{
    if (now != ring.previous_time)
        ring.samples[ring.slot] = sample_numerator * 1000.0 / (now - ring.previous_time);
    ring.previous_time = now;
    ring.slot = (ring.slot + 1) % RATE_RING_SIZE;
    if (now - ring.last_average >= 556) {
        double sum = 0;
        for (double v : ring.samples)
            sum += v;
        *average = sum / RATE_RING_SIZE;
        ring.last_average = now;
    }
    if (ring.frames < 58) {
        ring.last_average = 0;
        ++ring.frames;
        return false;
    }
    ++ring.frames;
    return true;
}

std::string fps_readout_text(int now)
{
    // A user's act (a typed line, `reset', a panel gesture) zeroes
    // frames_since_input, the trackball zeroes fps_frame_count: either
    // starts the count of stabilizing frames again.
    if (frames_since_input == 0)
        fps_frame_count = 0;
    ++frames_since_input;
    fps_ring.frames = fps_frame_count;
    const bool settled = rate_ring_step(fps_ring, now, 1.0, &sv::fps);
    fps_frame_count = fps_ring.frames;
    if (!settled)
        return "stabilizing";
    char text[64];
    snprintf(text, sizeof text, "fps = %.2f", sv::fps);
    return text;
}

std::string ips_readout_text(int now)
{
    const double steps = (double)(sv::iteration - ips_ring.previous_value);
    ips_ring.previous_value = sv::iteration;
    ips_ring.frames = ips_frame_count;
    const bool settled = rate_ring_step(ips_ring, now, steps, &ips_average);
    ips_frame_count = ips_ring.frames;
    if (!settled)
        return "stabilizing";
    char text[64];
    snprintf(text, sizeof text, "ips = %.2f", ips_average);
    return text;
}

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
        const uint32_t set = (uint32_t)special_mode;
        char text[200];
        if (set & SPECIAL_ENERGY)
            draw_readout_item(energy_text().c_str());
        if (set & SPECIAL_ACN) {
            double acn = 0, writhe = 0;
            get_acn_and_writhe(&acn, &writhe);
            snprintf(text, sizeof text, "acn = %f, space writhe = %f", acn, writhe);
            draw_readout_item(text);
        }
        if (set & SPECIAL_ROG) {
            snprintf(text, sizeof text, "rog = %f", rog_first_component());
            draw_readout_item(text);
        }
        if (set & SPECIAL_LENRAT)
            draw_readout_item(lenrat_text().c_str());
        if (set & SPECIAL_FPS)
            draw_readout_item(fps_readout_text(elapsed_milliseconds()).c_str());
        if (set & SPECIAL_IPS)
            draw_readout_item(ips_readout_text(elapsed_milliseconds()).c_str());
        if (set & SPECIAL_EULER) {
            double rx = 0, ry = 0, rz = 0;
            euler_angles_from_matrix(&rx, &ry, &rz, view_rotation);
            snprintf(text, sizeof text, "%.1f %.1f %.1f", rz, ry, rx);
            draw_readout_item(text);
        }
        if (special_mode & SPECIAL_BACKDROP)
            draw_backdrop();
        if (special_mode & SPECIAL_CAPTIONS)
            for (const char *caption : caption_lines)
                if (caption)
                    draw_readout_text(caption);
    }
    specials_end_pass();
}


