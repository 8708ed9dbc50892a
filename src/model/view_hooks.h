// What the keyboard, the timers and `project` use of the snapshot store
// and the file readers and writers.  Weak placeholders in view_hooks.cpp
// until they are built.
#pragma once

// Set by user-action entry points so that the first change they make
// saves one undo point.
extern int undo_armed;
void save_undo_point();
// Program-clock seconds at the end of the last successful load and save;
// below 0 while nothing has been loaded or saved.
extern double link_load_time;
extern double link_save_time;
