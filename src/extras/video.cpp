// Video capture.  Not built yet: no capture runs, so there is no frame to
// grab.
#include "extras/extras.h"

uint8_t video_capturing = 0;

void video_autograb() {}

void video_reset() {}
