/*
 * Gives callers linkable drawing entry points that do nothing, except that check_for_dirt reports
 * sv::dirty.
 */
#include "render/startup_services.h"

#include "command/command.h"

void set_max_nseg(int) {}
void reset_arrows() {}
void nonprop_command(int, double, double, double) {}
void clrfun_command(int, const char *, int) {}
void dbuffer_command(int) {}
void set_drawing_function(const char *) {}
int check_for_dirt() { return sv::dirty; }
