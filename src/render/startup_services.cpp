#include "render/startup_services.h"

#include "command/command.h"

void redisplay_view() {}
int glut_screen_width() { return 0; }
int glut_screen_height() { return 0; }
