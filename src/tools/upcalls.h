// What the specialist tools call on the floors above them.
//
// The Nexalon tool hands paths to the knot-distance constructor escaped
// the way the resource code escapes them, and gives it the preferences
// folder; both belong to start-up (command/), which fills this table
// (command/connect.cpp) before any command runs.  While a slot is empty
// the tool treats the path as unknown.
#pragma once

struct ToolsUpcalls {
    // A heap copy of the path with blanks, '#' and '%' as "#20", "#23",
    // "#25" (command/resources.h); the caller frees it.
    char *(*escape_path)(const char *path);
    // The preferences folder, escaped the same way (null when none).
    char **preferences_folder_escaped;
};

extern ToolsUpcalls tools_upcalls;
