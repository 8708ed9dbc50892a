// What the timers read of the file readers and writers.  Weak
// placeholders in view_hooks.cpp until they record these times.
#pragma once

#include "model/snapshot.h"

// Program-clock seconds at the end of the last successful load and save;
// below 0 while nothing has been loaded or saved.
extern double link_load_time;
extern double link_save_time;
