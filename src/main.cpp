/*
 * Hands the command line to quorvane_main, whose result becomes the exit status.
 */
#include "command/command.h"

int main(int argc, char **argv)
{
    return quorvane_main(argc, argv);
}
