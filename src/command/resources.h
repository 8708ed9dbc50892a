// The resource folder and the user's preferences folder.
#pragma once

extern char *resource_dir;
extern char *resource_subdir;
extern char *preferences_folder;

// Finds the resource folder; returns 1 when found.
int find_resource_dir();
