// MIDI music and speech.  Not built yet: no music device runs, so there is
// no note to play and nothing to close.
#include "extras/extras.h"

int midi_on = 0;

void play_success_note() {}

void play_walker_restart(int) {}

void midi_close() {}

void say_reset() {}
