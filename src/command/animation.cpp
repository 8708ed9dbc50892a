// `animate`: sweeps of a settings variable and tweens between key frames;
// `display`: one frame now, a frame-rate limit and posted redisplays.
#include "command/animation.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "model/segment.h"
#include "model/vector.h"
#include "render/render.h"
#include "render/view_display.h"
#include "render/windows.h"
#include "tools/tools.h"

static void draw_view_now()
{
    display_view_window();
}

// The sweeps, the tweens and `display` reach the screen through these pointers, so replacing one
// redirects their drawing without touching the loops.
AnimationHooks animation_hooks = {draw_view_now, redisplay_view};

// Seconds of tween time that one frame stands for. It is used only once set_tincr has cleared
// tween_follows_clock.
double tincr = 0.0;
// Longest time in seconds for a sweep: parameter_sweep_steps stops midway when it runs out, and
// parameter_sweep_seconds refuses a longer request before it starts.
double animation_tmax = 60.0;
int sweep_running = 0;
char *tween_frame_command = nullptr;
// Origin of the line that set the frame command. The command later runs with this origin, not with
// that of the line that starts the tween.
static LineOrigin tween_frame_command_origin = LINE_FROM_USER;
// True until the first successful set_tincr; nothing sets it back, so later tweens keep to the
// fixed step.
static bool tween_follows_clock = true;

// One stored view: two axes of the rotation, the translation, the scale and cyl_rad. The flag set
// tells a stored frame from an unused slot.
struct KeyFrame {
    Vector axis1, axis2;
    double trx, try_, trz, scale, cyl_rad;
    bool set;
};
// Null until store_key_frame first runs, so tween_key_frames tests it before looking at a slot.
static KeyFrame *key_frames = nullptr;

// ---------------------------------------------------------------------------
// Sweeps
// ---------------------------------------------------------------------------

static const char TMAX_COMPLAINT[] =
    "!Maximum time for animation exceeded (use `anim Tmax <<max time>>' to increase).";

// The value at fraction f: linear, or logarithmic with the sign of start
// (start and stop share it).
static double sweep_value(double start, double stop, double f, int log_mode)
{
    if (!log_mode)
        return start + (stop - start) * f;
    // The logarithms need positive numbers, so the sign is taken out and put back at the end. From
    // -1 to -100 at f = 0.5: a = 1, b = 100, exp(0.5 * ln 100) = 10, and the result is -10.
    double sign = start < 0 ? -1.0 : 1.0;
    double a = start * sign, b = stop * sign;
    return sign * a * exp(f * (log(b) - log(a)));
}

// Sets the parameter and draws one frame. The step number k and the fraction f serve only the
// message.
static void sweep_frame(const char *name, int k, double f, double value)
{
    if (sv::verbose >= 3) {
        char line[400];
        snprintf(line, sizeof line, "Step #%d (%.2f):  %s = %f\n", k, f, name, value);
        print_message(line);
    }
    // The value is handed over both as an integer and as a real, because the sweep itself does not
    // know the type of the variable.
    set_parameter(name, round_to_int(value), value);
    animation_hooks.draw_view();
}

static bool sweep_signs_ok(double start, double stop, int log_mode)
{
    // Zero has no logarithm, and a curve of constant ratio cannot cross zero, so both ends must be
    // nonzero and of one sign. A linear sweep takes any pair.
    if (log_mode && (start == 0 || stop == 0 || (start < 0) != (stop < 0))) {
        complain("start and stop should be same sign for log.");
        return false;
    }
    return true;
}

// Leaves the line open after "in "; the caller ends it with the steps or the seconds, at the same
// verbose level of 3.
static void sweep_announce(const char *name, double start, double stop, int log_mode)
{
    if (sv::verbose < 3)
        return;
    char line[400];
    snprintf(line, sizeof line, "Animating %s %s%.3g to %.3g in ", name,
             log_mode ? "logarithmically from " : "linearly from ", start, stop);
    print_message(line);
}

// Draws a fixed number of frames however long each takes, unless animation_tmax runs out. Without
// graphics it returns at once and leaves the parameter alone.
void parameter_sweep_steps(const char *name, double start, double stop, int steps, int log_mode)
{
    if (!graphics_enabled)
        return;
    // With a single step the fraction below would divide by steps - 1 = 0.
    if (steps < 2) {
        complain("!Number of steps should be greater than 1.");
        return;
    }
    if (!sweep_signs_ok(start, stop, log_mode))
        return;
    sweep_announce(name, start, stop, log_mode);
    if (sv::verbose >= 3)
        print_message_d("%d steps.\n", steps);
    sweep_running = 1;
    double t0 = elapsed_seconds();
    for (int k = 1; k <= steps; ++k) {
        // Checked before each frame, so one slow frame may overrun the limit. After a stop here
        // the parameter keeps the value of the last frame drawn.
        if (elapsed_seconds() > t0 + animation_tmax) {
            complain(TMAX_COMPLAINT);
            break;
        }
        // Runs from 0 to 1 with both ends included: 5 steps give 0, 0.25, 0.5, 0.75 and 1.
        double f = (double)(k - 1) / (steps - 1);
        // The last step sets the stop value itself, not a rounded image of it.
        double value = k == steps ? stop : sweep_value(start, stop, f, log_mode);
        sweep_frame(name, k, f, value);
    }
    sweep_running = 0;
}

// Takes the fraction from the clock, so the duration is fixed and the number of frames depends on
// the drawing speed.
void parameter_sweep_seconds(const char *name, double start, double stop, double seconds, int log_mode)
{
    if (!graphics_enabled)
        return;
    if (seconds <= 0) {
        complain("!Number of seconds should be positive.");
        return;
    }
    if (seconds > animation_tmax) {
        complain(TMAX_COMPLAINT);
        return;
    }
    if (!sweep_signs_ok(start, stop, log_mode))
        return;
    sweep_announce(name, start, stop, log_mode);
    if (sv::verbose >= 3)
        print_message_f("%.3f seconds.\n", seconds);
    sweep_running = 1;
    double t0 = elapsed_seconds();
    int k = 1;
    // The first frame shows start exactly, but the last may fall short of stop. With 2 seconds and
    // 0.8 seconds a frame, f is 0, 0.4 and 0.8, and at 2.4 seconds the loop ends.
    for (double now = t0; now <= t0 + seconds; now = elapsed_seconds(), ++k) {
        double f = (now - t0) / seconds;
        sweep_frame(name, k, f, sweep_value(start, stop, f, log_mode));
    }
    sweep_running = 0;
}

// `animate NAME START STOP LENGTH [log|linear]` and `animate Tmax [T]`.
static void parameter_sweep(CommandArgs &args)
{
    if (!graphics_enabled)
        return;
    const char *name = args.words[1];
    // Tested before the argument count, since this form needs no more words: alone it prints the
    // limit, with a number it sets the limit first.
    if (match_prefix(name, "Tmax")) {
        if (args.nargs >= 2 && is_number_kind(args.kinds[1]))
            animation_tmax = args.reals[1];
        print_message_f("Current Tmax is %.1f seconds.\n", animation_tmax);
        return;
    }
    if (args.nargs < 4) {
        complain("!Too few parameters.");
        return;
    }
    int log_mode = 0;
    if (args.nargs >= 5) {
        if (match_prefix(args.words[5], "log"))
            log_mode = 1;
        else if (!match_prefix(args.words[5], "linear")) {
            complain("!Unknown option, choose from: log linear");
            return;
        }
    }
    std::string copy = name;  // the steps run command lines
    // The arrays reals, ints and kinds count from the first argument, but words counts from the
    // command word. So START, which is words[2], is reals[1].
    double start = args.reals[1], stop = args.reals[2];
    // The way LENGTH is written picks the kind of sweep: 10 means ten steps, 10.5 means ten and a
    // half seconds.
    if (args.kinds[3] == KIND_INTEGER)
        parameter_sweep_steps(copy.c_str(), start, stop, args.ints[3], log_mode);
    else if (args.kinds[3] == KIND_REAL)
        parameter_sweep_seconds(copy.c_str(), start, stop, args.reals[3], log_mode);
    else
        complain("!Bad data type for parameter.");
}

// ---------------------------------------------------------------------------
// Key frames
// ---------------------------------------------------------------------------

void store_key_frame(int n)
{
    if (!key_frames) {
        // The empty parentheses zero the array, so set is false in every slot until a frame is
        // stored there.
        key_frames = new KeyFrame[KEY_FRAME_COUNT]();
        print_message_d("space for up to %d key frames allocated\n", KEY_FRAME_COUNT);
    }
    if (n < 0 || n >= KEY_FRAME_COUNT) {
        complain("!value outside permitted range");
        return;
    }
    KeyFrame &k = key_frames[n];
    // The elements of each axis lie four apart here, whereas tween_key_frames reads its right and
    // up vectors from consecutive elements of the interpolated matrix. Keep the two layouts apart
    // when changing either.
    k.axis1 = {view_rotation[0], view_rotation[4], view_rotation[8]};
    k.axis2 = {view_rotation[1], view_rotation[5], view_rotation[9]};
    k.trx = sv::trx;
    k.try_ = sv::try_;
    k.trz = sv::trz;
    k.scale = sv::scale;
    k.cyl_rad = sv::cyl_rad;
    k.set = true;
}

// Expects key_frames to be allocated and n to be in range; tween_key_frames checks both before
// calling it.
static bool key_frame_ready(int n)
{
    if (!key_frames[n].set) {
        complain_d("!key frame #%d not set", n);
        return false;
    }
    return true;
}

void tween_key_frames(int a, int b, double seconds)
{
    if (!key_frames) {
        complain("!no key frames set");
        return;
    }
    if (a < 0 || a >= KEY_FRAME_COUNT || b < 0 || b >= KEY_FRAME_COUNT) {
        complain("!value outside permitted range");
        return;
    }
    if (!key_frame_ready(a) || !key_frame_ready(b))
        return;
    if (seconds < 0)
        return;
    // Keeps the division for s below from being 0 / 0.
    if (seconds == 0)
        seconds = 0.000001;
    // Copies, not references: the frame command run in the loop may store key frame a or b again,
    // and the running tween must keep its end points.
    const KeyFrame A = key_frames[a], B = key_frames[b];
    Mat4 ma, mb, m;
    mat4_from_frame(ma, &A.axis1, &A.axis2);
    mat4_from_frame(mb, &B.axis1, &B.axis2);
    // Called at fraction 1 only for the angle it returns, in radians. The matrix it leaves in m is
    // overwritten by the first pass of the loop.
    if (sv::verbose >= 2)
        print_message_f("angle of rotation is %f degrees\n", interpolate_rotation(m, ma, mb, 1.0) * 180.0 / M_PI);
    // With a fixed tincr the time is counted from 0 and not read from the clock, so the views do
    // not depend on how fast frames are drawn.
    double t0 = tween_follows_clock ? elapsed_seconds() : 0.0;
    double end = t0 + seconds;
    double t = t0;
    // The test comes last, so at least one frame, the one at s = 0, is drawn. With tincr 0.25 and
    // seconds 1 there are five frames, at s = 0, 0.25, 0.5, 0.75 and 1.
    do {
        double s = (t - t0) / seconds;
        interpolate_rotation(m, ma, mb, s);
        Vector right = {m[0], m[1], m[2]}, up = {m[4], m[5], m[6]};
        viewmatrix_set(&right, &up);
        sv::trx = (1 - s) * A.trx + s * B.trx;
        sv::try_ = (1 - s) * A.try_ + s * B.try_;
        sv::trz = (1 - s) * A.trz + s * B.trz;
        sv::scale = (1 - s) * A.scale + s * B.scale;
        sv::cyl_rad = (1 - s) * A.cyl_rad + s * B.cyl_rad;
        sv::dirty = 1;
        animation_hooks.draw_view();
        // The time is taken before the frame command runs, so when the clock is followed, the time
        // that command takes first shows in the frame after next.
        t = tween_follows_clock ? elapsed_seconds() : t + tincr;
        if (tween_frame_command)
            execute_stored_line(tween_frame_command, tween_frame_command_origin);
    } while (t <= end);
}

bool set_tincr(double seconds)
{
    // Written as a negation so that a NaN is refused along with zero and negative values. A step
    // that is not positive would keep the tween loop from reaching its end.
    if (!(seconds > 0)) {
        complain("!bad value for tincr");
        return false;
    }
    tincr = seconds;
    tween_follows_clock = false;
    if (sv::verbose)
        print_message_f("tincr set to %.3f seconds\n", tincr);
    return true;
}

int animate_action(CommandArgs &args)
{
    // The keywords are matched before the word is taken for a variable's name, so a variable whose
    // name matches one of them cannot be swept.
    const char *w1 = args.words[1];
    if (args.nargs >= 1 && match_prefix(w1, "keyframe")) {
        store_key_frame(args.ints[1]);
    } else if (args.nargs >= 1 && match_prefix(w1, "tween")) {
        tween_key_frames(args.ints[1], args.ints[2], args.reals[3]);
    } else if (args.nargs >= 1 && match_prefix(w1, "tincr")) {
        double a = 0, b = 0;
        char rest = 0;
        // Accepts a fraction such as 1/25, which gives 0.04. The trailing %c catches leftovers:
        // 1/25x converts three items, not two, and is not taken as a fraction.
        if (sscanf(args.words[2], "%lf/%lf%c", &a, &b, &rest) == 2) {
            if (a > 0 && b > 0)
                set_tincr(a / b);
            else
                complain("!bad value for tincr");
        } else if (args.nargs >= 2 && is_number_kind(args.kinds[1]))
            set_tincr(args.reals[1]);
        else
            complain("!bad value for tincr");
    } else if (args.nargs >= 1 && match_prefix(w1, "command")) {
        // Without a further word nothing changes and the current command is only reported.
        if (args.nargs >= 2) {
            replace_string(&tween_frame_command, args.words[2]);
            tween_frame_command_origin = current_line_origin;
        }
        if (!tween_frame_command)
            print_message("no animation command set\n");
        else
            print_message_s("will execute `%s' each animation frame\n", tween_frame_command);
    } else
        parameter_sweep(args);
    return 1;
}

// ---------------------------------------------------------------------------
// display
// ---------------------------------------------------------------------------

double display_min_interval = -1.0;
// The last 30 intervals between displays, in seconds. ring_index is the slot written next, so it
// wraps from 29 to 0.
static double frame_interval_ring[30];
static int ring_index = 0;
static double previous_display = -1.0;
static int refresh_counter = 0;

// Called by display_action before it draws. Spins until display_min_interval has passed since this
// call began, then records the interval, wait included.
void display_wait_and_record()
{
    double now = elapsed_seconds();
    if (display_min_interval > 0) {
        double until = now + display_min_interval;
        while (now < until)
            now = elapsed_seconds();
    }
    frame_interval_ring[ring_index] = now - previous_display;
    previous_display = now;
    ring_index = (ring_index + 1) % 30;
}

void display_refresh(int n)
{
    // Also guards the remainder below against a division by zero.
    if (n < 1)
        return;
    // The old count is tested, so the first call posts a redisplay. With n = 3, calls 1, 4 and 7
    // post; the count is shared by all values of n.
    int seen = refresh_counter++;
    if (seen % n == 0)
        animation_hooks.post_redisplay();
}

void display_set_limit(double rate)
{
    // A rate of 0 or less would ask for an endless wait: it removes the limit.
    display_min_interval = rate > 0 ? 1.0 / rate : -1.0;
}

int display_action(CommandArgs &args)
{
    if (!graphics_enabled)
        return 1;
    display_wait_and_record();
    // Saved because the one-word form below forces Drawing to 1, which is meant for that single
    // frame; the line at the end restores it.
    int drawing = sv::Drawing;
    const char *w1 = args.words[1];
    if (args.nargs == 0) {
        animation_hooks.draw_view();
    } else if (args.nargs == 1 && match_prefix(w1, "query")) {
        std::string text;
        char item[64];
        for (int i = 0; i < 30; ++i) {
            // Shown as frames per second: an interval of 0.04 prints as 25.000. The slots come in
            // storage order, not from oldest to newest.
            snprintf(item, sizeof item, "%.3f ", 1.0 / frame_interval_ring[i]);
            text += item;
            if (i % 6 == 5)
                text += "\n";
        }
        print_message(text.c_str());
        view_window_make_current();
        animation_hooks.draw_view();
    } else if (args.nargs == 1 && match_prefix(w1, "celtic")) {
        celtic_display_function();
        return 1;
    } else if (args.nargs == 1) {
        sv::Drawing = 1;
        view_window_make_current();
        animation_hooks.draw_view();
    } else if (args.nargs == 2 && match_prefix(w1, "limit")) {
        display_set_limit(args.reals[1]);
    } else if (args.nargs == 2 && match_prefix(w1, "refresh")) {
        display_refresh(args.ints[1]);
    }
    sv::Drawing = drawing;
    return 1;
}
