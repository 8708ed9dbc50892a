/*
 * Supplies do-nothing bodies, so callers link and run with no effect.
 */
#include "extras/startup_services.h"

uint8_t video_capturing = 0;

void reset_strings() {}
void reset_backdrop_colours() {}
void threedoptions_defaults(double) {}
void shm_start() {}
void shm_notify_quit(int) {}
void midi_close() {}
