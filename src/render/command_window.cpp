#include "render/render.h"

#include <cstdio>

// Until the Command Window exists, messages go to standard output.
int command_window_available()
{
    return 0;
}

void command_window_print(const char *text)
{
    fputs(text, stdout);
    fflush(stdout);
}

int glut_clock_available()
{
    return 0;
}

int glut_elapsed_milliseconds()
{
    return 0;
}

// The view is always in its identity orientation until views exist.
void view_rotation_command(const char *orientation, int mode, double angle)
{
    (void)orientation, (void)mode, (void)angle;
}

void gl_finish_view_window()
{
}

void gl_info_report(int nargs, const char *word1)
{
    (void)nargs, (void)word1;
}

void gl_print_matrices()
{
}

// Frames drawn since the last key or function key (read by demonstrations).
int frames_since_input = 0;
