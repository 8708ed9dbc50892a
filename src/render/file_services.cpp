/*
 * Gives the view rotation an identity default that a strong definition overrides.
 */
#include "render/file_services.h"

[[gnu::weak]] double view_rotation[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
