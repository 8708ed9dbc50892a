#include "model/view_hooks.h"

[[gnu::weak]] int undo_armed = 0;
[[gnu::weak]] void save_undo_point() {}
[[gnu::weak]] double link_load_time = -1.0;
[[gnu::weak]] double link_save_time = -1.0;
