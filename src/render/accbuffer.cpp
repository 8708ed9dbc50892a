// The accumulation buffer, in GL or emulated on buffers of our own.
#include "render/accbuffer.h"

#include <GL/freeglut.h>
#include <GL/gl.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "render/camera.h"
#include "render/windows.h"

int accbuffer_on = 0;
int accbuffer_cleared = 0;
int accbuffer_hardware = 0;
uint8_t hardware_accum_available = 0;
AccbufferFactors accbuffer_factors = {1.0, 1.0, 1.0};
double accbuffer_depth = 0.0;

float *soft_accum_buffer = nullptr;
uint8_t *soft_pixel_buffer = nullptr;
int soft_accum_width = 0, soft_accum_height = 0;
// The pixel count the buffers were made for.
static long soft_accum_pixels = 0;
static float soft_clear_colour[4] = {0, 0, 0, 0};

// Starts on the emulation, in step with `accbuffer_hardware` at 0; accbuffer_use_hardware and
// accbuffer_use_software change the table and the flag together.
AccumOperations accum_operations = {soft_clear_accum_colour, soft_clear_accum, qvAccum};

static void hard_clear_accum_colour(float r, float g, float b, float a) { glClearAccum(r, g, b, a); }
static void hard_clear(unsigned mask) { glClear(mask); }
static void hard_accum(unsigned operation, float value) { glAccum(operation, value); }

static const AccumOperations soft_operations = {soft_clear_accum_colour, soft_clear_accum, qvAccum};
static const AccumOperations hard_operations = {hard_clear_accum_colour, hard_clear, hard_accum};

// ---------------------------------------------------------------------------
// The software buffers
// ---------------------------------------------------------------------------

void soft_accum_resize(int width, int height)
{
    // A negative size is treated as an empty window.
    if (width < 0 || height < 0)
        width = height = 0;
    long pixels = (long)width * height;
    soft_accum_width = width;
    soft_accum_height = height;
    // Only the pixel count decides: going from 800 x 600 to 600 x 800 keeps 480000 pixels, so the
    // buffers and what they hold stay, while the width and height above are already the new ones.
    if (pixels == soft_accum_pixels && (soft_accum_buffer || pixels == 0))
        return;
    free(soft_accum_buffer);
    free(soft_pixel_buffer);
    soft_accum_buffer = nullptr;
    soft_pixel_buffer = nullptr;
    // Zeroed before the allocation, so that after a failure the count does not match a real size
    // and the next call tries again.
    soft_accum_pixels = 0;
    if (pixels == 0)
        return;
    soft_accum_buffer = (float *)calloc(4 * pixels, sizeof(float));
    soft_pixel_buffer = (uint8_t *)calloc(4 * pixels, 1);
    // One buffer is of no use without the other, so both are released, and a width and height of 0
    // go with them.
    if (!soft_accum_buffer || !soft_pixel_buffer) {
        free(soft_accum_buffer);
        free(soft_pixel_buffer);
        soft_accum_buffer = nullptr;
        soft_pixel_buffer = nullptr;
        soft_accum_width = soft_accum_height = 0;
        complain("!no memory for the software accumulation buffer");
        return;
    }
    soft_accum_pixels = pixels;
    if (sv::Debug) {
        printf("allocated %d numpix for software accumulation buffer\n", (int)pixels);
        fflush(stdout);
    }
}

void ensure_soft_accum_buffers()
{
    // Without a window there is no size to ask for, and the buffers stay as they are.
    if (glut_ready())
        soft_accum_resize(glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT));
}

// Number of channel values, four to a pixel. It is 0 without a buffer, which turns the loops of
// the routines below into no-ops.
static long soft_values()
{
    return soft_accum_buffer ? 4 * soft_accum_pixels : 0;
}

void soft_clear_accum_colour(float r, float g, float b, float a)
{
    soft_clear_colour[0] = r;
    soft_clear_colour[1] = g;
    soft_clear_colour[2] = b;
    soft_clear_colour[3] = a;
}

// The mask is there only to fit the signature in AccumOperations and is ignored.
void soft_clear_accum(unsigned)
{
    long n = soft_values();
    // The low two bits of i give the channel: i = 6 is channel 2, the blue of the second pixel.
    for (long i = 0; i < n; ++i)
        soft_accum_buffer[i] = soft_clear_colour[i & 3];
}

void soft_accum_add(const uint8_t *pixels, float value)
{
    // Scales bytes to fractions of full intensity in the same step: with value 0.5 a byte of 255
    // adds 0.5. Sums may pass 1 here; they are limited only on return.
    float k = value / 255;
    long n = soft_values();
    for (long i = 0; i < n; ++i)
        soft_accum_buffer[i] += k * pixels[i];
}

void soft_accum_mult(float value)
{
    long n = soft_values();
    for (long i = 0; i < n; ++i)
        soft_accum_buffer[i] *= value;
}

void soft_accum_return(float value)
{
    // An accumulation of 1.2 with value 1 gives 306 and is stored as 255. The accumulation itself
    // is not changed, so later frames build on the unlimited sum.
    double k = (double)value * 255;
    long n = soft_values();
    for (long i = 0; i < n; ++i) {
        int byte = round_to_int(soft_accum_buffer[i] * k);
        soft_pixel_buffer[i] = (uint8_t)(byte < 0 ? 0 : byte > 255 ? 255 : byte);
    }
}

// Draws the returned pixels over the whole window from its lower-left
// corner, at the window depth `accbuffer_depth`.
static void draw_returned_pixels()
{
    // State 2 makes update_projection_cache take the modelview from GL as it stands, the same
    // matrix glRasterPos3dv will apply. The corner unprojected here therefore lands back on window
    // position (0, 0) at the wanted depth.
    projection_cache_state = 2;
    double corner[3] = {0, 0, accbuffer_depth}, world[3];
    unproject_point(world, corner);
    // The cache now holds the modelview of this step: later conversions
    // recompose it from the view transform.
    projection_cache_state = 1;
    glRasterPos3dv(world);
    glDrawPixels(soft_accum_width, soft_accum_height, GL_RGBA, GL_UNSIGNED_BYTE, soft_pixel_buffer);
}

// Emulates three operations of glAccum. The frame read and the result drawn share
// `soft_pixel_buffer`, so GL_RETURN overwrites the frame that GL_ACCUM read.
void qvAccum(unsigned operation, float value)
{
    switch (operation) {
    case GL_ACCUM:
        if (!soft_accum_buffer)
            return;
        // Rows are packed without padding, because the arithmetic walks the buffer as one run of
        // values; glFinish completes the drawing before it is read.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glFinish();
        glReadPixels(0, 0, soft_accum_width, soft_accum_height, GL_RGBA, GL_UNSIGNED_BYTE, soft_pixel_buffer);
        soft_accum_add(soft_pixel_buffer, value);
        break;
    case GL_MULT:
        soft_accum_mult(value);
        break;
    case GL_RETURN:
        if (!soft_accum_buffer)
            return;
        soft_accum_return(value);
        draw_returned_pixels();
        break;
    default:
        fprintf(stderr, "qvAccum(): impossible situation\n");
    }
}

// ---------------------------------------------------------------------------
// The step and its upkeep
// ---------------------------------------------------------------------------

void clear_accbuffer()
{
    // Goes through the table, so it clears whichever buffer is in use. The flag then keeps
    // accbuffer_frame from clearing at the next step.
    accum_operations.clear_colour(0, 0, 0, 0);
    accum_operations.clear(GL_ACCUM_BUFFER_BIT);
    accbuffer_cleared = 1;
}

void accbuffer_frame()
{
    // Checked at each step, since the window may have changed size; it comes before the clear so
    // that the clear covers the buffer now in use.
    if (!accbuffer_hardware)
        ensure_soft_accum_buffers();
    if (!accbuffer_cleared)
        clear_accbuffer();
    glFlush();
    // Both glAccum and the emulation's glReadPixels take the frame from the read buffer chosen
    // here.
    glReadBuffer(GL_BACK);
    const AccbufferFactors &f = accbuffer_factors;
    // A decay of 1 or more skips the multiplication. With decay 0.9, accum 0.1 and return 1, a
    // still picture of intensity 1 settles at 0.9 x 1 + 0.1 x 1 = 1.
    if (f.decay < 1)
        accum_operations.accumulate(GL_MULT, (float)f.decay);
    accum_operations.accumulate(GL_ACCUM, (float)f.accum);
    accum_operations.accumulate(GL_RETURN, (float)f.ret);
}

void reset_accbuffer()
{
    accbuffer_factors.decay = 1;
    accum_operations.clear_colour(0, 0, 0, 0);
    accbuffer_factors.accum = accbuffer_factors.ret = 1;
    accbuffer_on = 0;
}

// ---------------------------------------------------------------------------
// The `accbuffer` command
// ---------------------------------------------------------------------------

void accbuffer_report()
{
    print_message("using ");
    print_message(accbuffer_hardware ? "hard" : "soft");
    print_message("ware accumulation buffer\n");
    snprintf(message_buffer, sizeof message_buffer, "accbuff decay %f\naccbuff accum %f\naccbuff return %f\n",
             accbuffer_factors.decay, accbuffer_factors.accum, accbuffer_factors.ret);
    print_message(message_buffer);
}

void accbuffer_depth_command(const double *depth)
{
    if (depth)
        accbuffer_depth = *depth;
    print_message_f("current depth is %f", accbuffer_depth);
    printf("%f\n", accbuffer_depth);
}

void accbuffer_switch(int on)
{
    accbuffer_on = on;
    if (on)
        accbuffer_cleared = 0;
}

void accbuffer_clear_command()
{
    if (accbuffer_on)
        clear_accbuffer();
}

void accbuffer_set_factor(double *factor, double value)
{
    *factor = value;
}

void accbuffer_use_hardware()
{
    if (!hardware_accum_available) {
        complain("!graphics has no hardware accumulation buffer");
        return;
    }
    // The GL buffer starts from zero: nothing the emulation has accumulated is carried over.
    accum_operations = hard_operations;
    accbuffer_hardware = 1;
    glClearAccum(0, 0, 0, 0);
    glClear(GL_ACCUM_BUFFER_BIT);
    accbuffer_cleared = 1;
}

void accbuffer_use_software()
{
    accum_operations = soft_operations;
    accbuffer_hardware = 0;
    soft_clear_accum_colour(0, 0, 0, 0);
    soft_clear_accum(GL_ACCUM_BUFFER_BIT);
    accbuffer_cleared = 1;
}

int accbuffer_action(CommandArgs &args)
{
    if (!graphics_enabled)
        return 1;
    if (args.nargs == 0) {
        accbuffer_report();
        return 1;
    }
    // Words count from 1 but reals and kinds from 0, so the argument after the keyword is
    // words[2], reals[1] and kinds[1].
    const char *word = args.words[1];
    bool has_value = args.nargs >= 2;
    double value = args.reals[1];
    // A factor or depth that is not a number would set 0 unseen.
    bool takes_value = match_prefix(word, "depth") || match_prefix(word, "decay") || match_prefix(word, "accum") ||
                       match_prefix(word, "return");
    if (takes_value && has_value && !is_number_kind(args.kinds[1])) {
        complain_s("!unknown option `%s'", args.words[2]);
        return 1;
    }
    if (match_prefix(word, "depth")) {
        accbuffer_depth_command(has_value ? &value : nullptr);
        return 1;
    }
    // The size query and the GL calls below act on the current window, so the view window has to
    // be selected first.
    view_window_make_current();
    if (!accbuffer_hardware)
        ensure_soft_accum_buffers();
    AccbufferFactors &f = accbuffer_factors;
    if (match_prefix(word, "on"))
        accbuffer_switch(1);
    else if (match_prefix(word, "off"))
        accbuffer_switch(0);
    else if (match_prefix(word, "clear"))
        accbuffer_clear_command();
    else if (match_prefix(word, "decay") || match_prefix(word, "accum") || match_prefix(word, "return")) {
        // `depth` has already returned above, so a first letter d can only mean decay here.
        double *factor = word[0] == 'd' ? &f.decay : word[0] == 'a' ? &f.accum : &f.ret;
        if (has_value)
            accbuffer_set_factor(factor, value);
    } else if (match_prefix(word, "hardware"))
        accbuffer_use_hardware();
    else if (match_prefix(word, "software"))
        accbuffer_use_software();
    else
        complain_s("!unknown option `%s'", word);
    return 1;
}
