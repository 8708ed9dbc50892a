#include "physics/file_services.h"

[[gnu::weak]] uint8_t data_recording = 0;

[[gnu::weak]] void record_data_string(int, const char *) {}
[[gnu::weak]] void record_data_real(int, double) {}
