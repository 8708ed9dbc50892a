// MIDI music and speech.  Not built yet: no music device runs, so there is
// no note to play and nothing to close.
#include "extras/extras.h"

int midi_on = 0;

void play_success_note() {}

void play_bead_step(int, int, double) {}

void midi_close() {}
