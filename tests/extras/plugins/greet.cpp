// A command plug-in that registers `tick' and, called with a word, builds a
// square of side 1 + rand_uniform() and echoes the word through the program.
#include <cstdio>

#include "plugin_interface.h"

// init fills these four pointers and tick calls through them, so init has to run first. find
// returns a bare pointer, so each cast there must match the signature declared here.
static double *(*start_component)(int);
static bool (*finish_component)();
static double (*rand_uniform)();
static int (*send_command)(const char *);

extern "C" void init(int, const char *greeting, set_callback_name_fn set_name, find_function_fn find)
{
    start_component = (double *(*)(int))find("start_component");
    finish_component = (bool (*)())find("finish_component");
    rand_uniform = (double (*)())find("rand_uniform");
    send_command = (int (*)(const char *))find("send_command");
    // Asks for a name the program does not offer, to draw its complaint; the result is dropped.
    find("no_such_function");
    char line[200];
    snprintf(line, sizeof line, "echo greeting was \"%s\"", greeting);
    send_command(line);
    set_name("tick");
}

extern "C" void tick(const char *argument)
{
    double side = 1 + rand_uniform();
    double *p = start_component(4);
    // Without storage for the beads nothing is written, finished or echoed.
    if (!p)
        return;
    const double corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        // Coordinates are packed as x, y, z triples: corner 2 fills p[6] to p[8] with (side, side,
        // 0).
        p[3 * i] = side * corners[i][0];
        p[3 * i + 1] = side * corners[i][1];
        p[3 * i + 2] = 0;
    }
    finish_component();
    char line[200];
    snprintf(line, sizeof line, "echo tick got %s", argument);
    send_command(line);
}
