// On-screen readouts and captions over the view.  Not built yet: the
// readouts draw nothing; the frame counter of the frame-rate readout is kept.
#include "extras/extras.h"

int frames_since_input = 0;
int fps_frame_count = 0;

void draw_monitor_readouts() {}
