// Sound wavefronts (letter w of the drawing mode): every drawn frame emits
// a ring from a bead, stepping along the knot, and every live ring grows at
// the speed c.  The rings share one display list of a unit circle, turned
// to face the viewer while `rotate' is on.
#include "extras/extras.h"

#include <GL/gl.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "common/clocks.h"
#include "common/common.h"
#include "common/settings_vars.h"
#include "model/colour.h"
#include "model/drawing_state.h"
#include "model/link.h"
#include "model/vector.h"

// The slots for the rings, reused in a circle. The size is the number of rings that can be alive
// at once; while it is empty nothing is emitted or drawn.
std::vector<Wavefront> wavefronts;
WavefrontSettings wavefront_settings;
WavefrontRun wavefront_run;

namespace {

// Counts the unknown options, so that the long note about the old command appears for the first
// five and then stops.
int unknown_option_notes = 0;

// Wraps v into 0..count-1 even when v is negative, since % keeps the sign of v: with count 10, -3
// % 10 is -3, and adding 10 gives 7. A count of 0 or less gives 0 instead of a division by zero.
int reduce(int v, int count) { return count > 0 ? ((v % count) + count) % count : 0; }

}  // namespace

// Compiles the unit circle into the display list, taking a list name on the first call and reusing
// it afterwards. It needs a current GL context, so the command and the reset just clear list_built
// and leave the building to the next draw_wavefronts.
void build_wavefront_ring()
{
    WavefrontSettings &s = wavefront_settings;
    // The bad count is replaced in the settings themselves, so the complaint does not come back
    // with the next build.
    if (s.segments < 3 || s.segments > 1022) {
        complain_d("!hilarious choice of %d for number of segments is being ignored", s.segments);
        s.segments = 102;
    }
    if (!wavefront_run.list)
        wavefront_run.list = glGenLists(1);
    glNewList(wavefront_run.list, GL_COMPILE);
    glBegin(GL_LINE_LOOP);
    // The start angle is in degrees. With 102 segments the step is about 3.53 degrees, and
    // GL_LINE_LOOP joins the last point to the first, so the first is not repeated.
    const double start = s.start_angle * M_PI / 180, step = 2 * M_PI / s.segments;
    for (int k = 0; k < s.segments; ++k)
        glVertex3d(std::cos(start + k * step), std::sin(start + k * step), 0);
    glEnd();
    glEndList();
    wavefront_run.list_built = true;
}

// Starts one ring per call. Once every slot has been used, the next one in the circle holds the
// oldest ring, which is overwritten: with 222 slots a ring lasts for 222 calls.
void emit_wavefront(double now)
{
    WavefrontRun &r = wavefront_run;
    const int slots = (int)wavefronts.size();
    if (slots == 0 || bead_count < 1)
        return;  // no beads, no emission
    // A new number of beads or slots restarts the run, as next_bead or next_slot might lie beyond
    // the end of the new arrays. Clearing initialised asks for the same restart.
    if (!(r.initialised && r.seen_beads == bead_count && r.seen_slots == slots)) {
        r.next_slot = 0;
        r.next_bead = reduce(wavefront_settings.start, bead_count);
        for (Wavefront &w : wavefronts)
            w.active = 0;
    }
    r.seen_beads = bead_count;
    r.seen_slots = slots;
    r.initialised = true;
    Wavefront &w = wavefronts[(size_t)r.next_slot];
    w.active = 1;
    w.centre = bead_positions[r.next_bead];
    w.birth = now;
    r.next_slot = (r.next_slot + 1) % slots;
    // The skip may be negative or larger than the knot. With 10 beads, a start of 0 and a skip of
    // 3, the rings come from beads 0, 3, 6, 9, 2 and so on.
    r.next_bead = reduce(r.next_bead + wavefront_settings.skip, bead_count);
}

// Emits one ring and draws the live ones, so the rate of emission follows the frame rate while the
// size of a ring follows the clock. A mode other than 0 or 1 still emits but draws nothing.
void draw_wavefronts()
{
    const WavefrontSettings &s = wavefront_settings;
    if (!wavefront_run.list_built)
        build_wavefront_ring();
    if (wavefronts.empty())
        return;
    double billboard[16];
    if (s.rotate) {
        // In OpenGL's column order elements 2, 6 and 10 form the third row of the rotation, the
        // viewing axis in the model's coordinates. The columns of the billboard are u, v and w, so
        // the circle, which lies in z = 0, is laid in the plane of u and v.
        const Vector w = {view_rotation[2], view_rotation[6], view_rotation[10]};
        Vector u, v;
        frame_around_vector(&u, &v, &w);
        const double m[16] = {u.x, u.y, u.z, 0, v.x, v.y, v.z, 0, w.x, w.y, w.z, 0, 0, 0, 0, 1};
        std::memcpy(billboard, m, sizeof m);
    }
    glDisable(GL_LIGHTING);
    if (s.blending) {
        // Adds the colours, so rings that cross grow brighter there.
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
    }
    const double now = elapsed_seconds();
    // Emission and radius use the same time, so a new ring starts with radius 0.
    emit_wavefront(now);
    if (s.mode == 0)
        glColor3d(s.colour[0], s.colour[1], s.colour[2]);
    if (s.mode == 0 || s.mode == 1) {
        for (const Wavefront &w : wavefronts) {
            if (!w.active)
                continue;
            if (s.mode == 1) {
                double r, g, b;
                // The birth time gives each ring its own hue, and the drift term shifts the hues
                // of all rings together as time passes.
                hsv_to_rgb(&r, &g, &b, w.birth * s.hue_rate + s.hue_drift * now, s.saturation, s.value);
                glColor3d(r, g, b);
            }
            glPushMatrix();
            glTranslated(w.centre.x, w.centre.y, w.centre.z);
            // A ring born at 2 and drawn at 5 with c = 1.5 has radius 4.5.
            const double radius = (now - w.birth) * s.c;
            glScaled(radius, radius, radius);
            if (s.rotate)
                glMultMatrixd(billboard);
            glCallList(wavefront_run.list);
            glPopMatrix();
        }
    }
    glEnable(GL_LIGHTING);
    if (s.blending)
        glDisable(GL_BLEND);
}

void wavefront_reset()
{
    // The compiled circle can stay if it came from 102 segments starting at 90 degrees. This has
    // to be tested before the assignment below overwrites the settings.
    const bool keep_list = wavefront_settings.segments == 102 && wavefront_settings.start_angle == 90;
    wavefront_settings = WavefrontSettings{};
    wavefront_run.initialised = false;
    if (!keep_list)
        wavefront_run.list_built = false;
}

// Word i + 1 has its values in ints[i] and reals[i], so the first value after the option is
// words[2] and reals[1]. The options are tested from top to bottom and may be abbreviated, so
// their order decides which one a short word selects.
int wavefront_command(CommandArgs &args)
{
    WavefrontSettings &s = wavefront_settings;
    const int n = args.nargs;
    const char *w = n >= 1 ? args.words[1] : "";
    char text[600];
    // The options whose words are numbers (`-' keeps a value of cmode).
    static const char *const numeric[] = {"nwaves", "nsegments", "c", "skip", "start", "rgb", "mode", "rotate"};
    // The numbers are checked before anything is stored, so a bad word leaves the settings as they
    // were.
    for (const char *o : numeric)
        if (n >= 1 && match_prefix(w, o) && !args_real_from(args, 1))
            return 1;
    for (int i = 1; n >= 1 && match_prefix(w, "cmode") && i < n; ++i) {
        double v;
        if (strcmp(args.words[i + 1], "-") != 0 && !arg_real(args, i, &v))
            return 1;
    }
    if (n >= 1 && match_prefix(w, "nwaves")) {
        if (n >= 2) {
            // Compared as a real, so that a request beyond the range of int still meets the limit.
            // Anything below 1 asks for 222 slots.
            const double asked = args.reals[1];
            const int count = asked < 1 ? 222 : args.ints[1];
            // The old slots are given up before the new ones are requested, so a refused or failed
            // request leaves no slots and the rings are off.
            wavefronts.clear();
            wavefronts.shrink_to_fit();
            wavefront_run.initialised = false;
            if (asked > WAVEFRONT_SLOTS_MAX) {
                complain("!Couldn't get memory.");
                return 1;
            }
            try {
                wavefronts.assign((size_t)count, Wavefront{});
            } catch (const std::bad_alloc &) {
                wavefronts = {};
                complain("!Couldn't get memory.");
            }
        } else
            print_message_d("Current number of soundwaves is %d.\n", (int)wavefronts.size());
    } else if (n >= 2 && match_prefix(w, "nsegments")) {
        s.segments = args.ints[1];
        if (n >= 3)
            s.start_angle = args.reals[2];
        // The list is compiled again at the next draw; a bad segment count is also caught there.
        wavefront_run.list_built = false;
    } else if (n >= 2 && match_prefix(w, "c"))
        s.c = args.reals[1];
    else if (n >= 2 && match_prefix(w, "skip"))
        s.skip = args.ints[1];
    else if (n >= 2 && match_prefix(w, "start"))
        s.start = args.ints[1];
    else if (n >= 1 && match_prefix(w, "init"))
        wavefront_run.initialised = false;
    else if (n >= 1 && match_prefix(w, "blending")) {
        if (n >= 2) {
            const char *v = args.words[2];
            // At least three letters are needed for toggle; a shorter word is read as a number,
            // where 0 is off.
            if (strlen(v) >= 3 && match_prefix(v, "toggle"))
                s.blending = !s.blending;
            else
                s.blending = args.ints[1] != 0;
        }
        if (sv::verbose)
            print_message(s.blending ? "blending is on\n" : "blending is off\n");
    } else if (n >= 4 && match_prefix(w, "rgb")) {
        s.colour[0] = args.reals[1], s.colour[1] = args.reals[2], s.colour[2] = args.reals[3];
    } else if (n >= 2 && match_prefix(w, "colour"))
        parse_colour_to_doubles(args.words[2], s.colour);
    else if (n >= 2 && match_prefix(w, "rotate"))
        s.rotate = args.ints[1];
    else if (n >= 1 && match_prefix(w, "info")) {
        snprintf(text, sizeof text,
                 "wavefront rotate %d\nwavefront nsegments %d %f\nwavefront start %d\nwavefront skip %d\nwavefront c "
                 "%f\nwavefront nwaves %d\nwavefront rgb %f %f %f\n",
                 s.rotate, s.segments, s.start_angle, s.start, s.skip, s.c, (int)wavefronts.size(), s.colour[0],
                 s.colour[1], s.colour[2]);
        print_message(text);
        snprintf(text, sizeof text, "wavefront cmode %f %f %f %f\nwavefront mode %d\n", s.hue_rate, s.saturation,
                 s.value, s.hue_drift, s.mode);
        print_message(text);
    } else if (n >= 2 && match_prefix(w, "mode"))
        s.mode = args.ints[1];
    else if (n >= 1 && match_prefix(w, "cmode")) {
        double *values[4] = {&s.hue_rate, &s.saturation, &s.value, &s.hue_drift};
        // A `-' keeps the old value: `cmode 0.5 - 1' sets hue_rate to 0.5 and value to 1 and
        // leaves saturation and hue_drift alone.
        for (int k = 0; k < 4 && k + 2 <= n; ++k)
            if (strcmp(args.words[k + 2], "-") != 0)
                *values[k] = args.reals[k + 1];
        snprintf(text, sizeof text, "wave cmod %f %f %f %f\n", s.hue_rate, s.saturation, s.value, s.hue_drift);
        print_message(text);
    } else {
        complain("!Unknown option.");
        if (unknown_option_notes++ < 5)
            print_message("Note: the old `wavefront' command has been repurposed.\n     Use `objout' if you want to "
                          "export Alias|Wavefront OBJ files.");
    }
    return 1;
}
