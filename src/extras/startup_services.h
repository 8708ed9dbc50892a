// Services of the extras (scene objects, effects, media and peers) that
// start-up and exit call.  Until their modules are built each is a silent
// no-op; a module that builds one takes its entry out of here.
#pragma once

#include <cstdint>

// Set while a video capture runs; exit then closes the capture.
extern uint8_t video_capturing;

// Clears the 20 on-screen string slots.
void reset_strings();
// Sets the four backdrop corner colours for anaglyph or normal display.
void reset_backdrop_colours();
// Re-issues the `3doptions` defaults; a non-zero mode gives grey colour keys.
void threedoptions_defaults(double mode);
// Starts the shared-memory peer (-shm); the child returns as the drawing process.
void shm_start();
// The quit handshake with the shared-memory peer.
void shm_notify_quit(int is_child);
// Stops the MIDI music device if one runs.
void midi_close();
