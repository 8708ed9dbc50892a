// Start-up values that the start-up module will own; weak until it lands.
#include "command/startup.h"

[[gnu::weak]] unsigned display_mode = 0;
[[gnu::weak]] char *initial_folder = nullptr;
[[gnu::weak]] int started_from_command_line = 0;
[[gnu::weak]] int main_loop_started = 0;
[[gnu::weak]] int screen_width(int w) { return w ? 0 : 1280; }
[[gnu::weak]] int screen_height(int h) { return h ? 0 : 1024; }
