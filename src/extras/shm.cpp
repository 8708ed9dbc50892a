// The shared-memory peer (-shm).  Not built yet: no peer is started, so
// there is nothing to poll or to tell about the quit.
#include "extras/extras.h"

void shm_start() {}

void shm_notify_quit(int) {}

void shm_poll() {}

void shm_publish_parameters() {}
