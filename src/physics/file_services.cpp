/*
 * Gives record_data_string an empty weak body, which a strong definition replaces at link time.
 */
#include "physics/file_services.h"

[[gnu::weak]] void record_data_string(int, const char *) {}
