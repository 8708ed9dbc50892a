// Clocks and the small routines that every subsystem uses: the wall clock,
// the program clock, durations in words, rounding and the HSV conversion.
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/time.h>

#include "common/clocks.h"

#include "common/switches.h"

double hsv_saturation_factor = 1.0;
GuiClock gui_clock = {nullptr, nullptr};

// Largest hue used as it is; beyond it the sector number would overflow.
static const double HSV_HUE_LIMIT = 1e9;

static double wall_base = 0.0;
static bool wall_base_read = false;

static double wall_now()
{
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    return tv.tv_sec + tv.tv_usec / 1e6;
}

void wall_seconds(double *seconds)
{
    double now = wall_now();
    if (!wall_base_read) {
        wall_base = now;
        wall_base_read = true;
        *seconds = 0.0;
        return;
    }
    *seconds = now - wall_base;
}

// The longest single sleep of wall_wait: the wall clock is read again after
// each, so a long wait is a run of sleeps of at most this length.
static const double WALL_WAIT_STEP = 0.25;

void wall_wait(double seconds)
{
    // The program is blocked for the whole wait, as a busy wait would
    // block it, but it sleeps instead of keeping a processor busy.
    double start, now;
    wall_seconds(&start);
    for (;;) {
        wall_seconds(&now);
        const double left = seconds - (now - start);
        if (!(left > 0))
            return;
        const double step = left < WALL_WAIT_STEP ? left : WALL_WAIT_STEP;
        struct timespec pause;
        pause.tv_sec = (time_t)step;
        pause.tv_nsec = (long)((step - (double)pause.tv_sec) * 1e9);
        nanosleep(&pause, nullptr);
    }
}

double elapsed_seconds()
{
    if (graphics_enabled && gui_clock.available && gui_clock.available())
        return gui_clock.elapsed_milliseconds() / 1000.0;
    double s;
    wall_seconds(&s);
    return s;
}

int elapsed_milliseconds()
{
    if (graphics_enabled && gui_clock.available && gui_clock.available())
        return gui_clock.elapsed_milliseconds();
    double s;
    wall_seconds(&s);
    return (int)(s * 1000.0);
}

void format_duration(char *buffer, double seconds)
{
    if (seconds < 0.3)
        sprintf(buffer, "%f seconds", seconds);
    else if (seconds < 60)
        sprintf(buffer, "%.2f seconds", seconds);
    else if (seconds < 3600)
        sprintf(buffer, "%.2f minutes", seconds / 60);
    else if (seconds < 86400)
        sprintf(buffer, "%.2f hours", seconds / 3600);
    else if (seconds < 365.24 * 86400)
        sprintf(buffer, "%.2f days", seconds / 86400);
    else
        sprintf(buffer, "%.4f years", seconds / 86400 / 365.24);
}

void wall_clock_text(char *buffer)
{
    time_t now = time(nullptr);
    strcpy(buffer, ctime(&now));
    size_t n = strlen(buffer);
    if (n > 0 && buffer[n - 1] == '\n')
        buffer[n - 1] = 0;
}

void utc_date_string(char *buffer)
{
    static const char *days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char *months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    time_t now = time(nullptr);
    struct tm t;
    gmtime_r(&now, &t);
    sprintf(buffer, "%s %s %02d %02d:%02d:%02d %d UTC", days[t.tm_wday], months[t.tm_mon], t.tm_mday, t.tm_hour,
            t.tm_min, t.tm_sec, t.tm_year + 1900);
}

int round_to_int(double x)
{
    // Beyond the ends of the int range the nearest int is that end; a NaN
    // is near none and gives 0.
    if (std::isnan(x))
        return 0;
    if (x >= (double)INT_MAX + 0.5)
        return INT_MAX;
    if (x <= (double)INT_MIN + 0.5)
        return INT_MIN;
    return x < 0 ? -(int)(-x + 0.5) : (int)(x + 0.5);
}

double positive_mod(double a, double b)
{
    return a - floor(a / b) * b;
}

void flatten_newlines(char *text)
{
    for (char *p = text; *p; ++p) {
        if (*p == '\n') {
            if (p[1] == 0) {
                *p = 0;
                break;
            }
            *p = ' ';
        }
    }
}

int is_blank_char(int c)
{
    return c == 8 || c == 9 || c == 10 || c == 13 || c == 32;
}

int hsv_to_rgb(double *r_out, double *g_out, double *b_out, double hue, double saturation, double value)
{
    if (value < 0)
        value = 0;
    if (value > 1)
        value = 1;
    double s = saturation * hsv_saturation_factor;
    if (s > 1)
        s = 1;
    double r, g, b;
    if (s <= 0) {
        r = g = b = value;
    } else {
        if (hue < 0)
            hue += 7200;
        // Hues still below zero, or too large for the integer sector, are
        // taken round the wheel first.
        if (hue < 0 || hue > HSV_HUE_LIMIT)
            hue = positive_mod(hue, 360.0);
        double h = hue * 0.01666666;
        int i = (int)h;
        double f = h - i;
        int sector = i % 6;
        double p = value * (1 - s), q = value * (1 - s * f), t = value * (1 - s * (1 - f));
        switch (sector) {
        case 0: r = value, g = t, b = p; break;
        case 1: r = q, g = value, b = p; break;
        case 2: r = p, g = value, b = t; break;
        case 3: r = p, g = q, b = value; break;
        case 4: r = t, g = p, b = value; break;
        default: r = value, g = p, b = q; break;
        }
    }
    if (r_out)
        *r_out = r;
    if (g_out)
        *g_out = g;
    if (b_out)
        *b_out = b;
    return (int)(0xFF000000u + 65536u * (unsigned)(255 * b) + 256u * (unsigned)(255 * g) + (unsigned)(255 * r));
}
