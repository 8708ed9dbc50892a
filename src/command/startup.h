// Start-up, command-line options and exit: the globals that start-up sets
// and the rest of the program reads.  The most used switches
// (graphics_enabled, stdin_mode, secure_mode, ...) are declared in
// command/command.h; the rest are here.
#pragma once

#include "command/command.h"

// ---------------------------------------------------------------------------
// Environment and host
// ---------------------------------------------------------------------------

extern const char *platform_name;  // "Linuxi" on little-endian processors, else "Linux"
extern char *user_name;            // USER, or null
extern char host_name[20];         // the host name up to its first '.', at most 19 characters

// ---------------------------------------------------------------------------
// Switches of the options
// ---------------------------------------------------------------------------

extern int sstereo_on;
extern int hardware_stereo_on;

// Refuses, with the secure-mode alert, when outside programs may not be
// started (-securely); returns 1 when refused.  Every start of an outside
// program asks it first.
int outside_programs_refused();
