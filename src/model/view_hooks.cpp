/*
 * Gives both times a weak definition, which a strong one elsewhere replaces at link time.
 */
#include "model/view_hooks.h"

[[gnu::weak]] double link_load_time = -1.0;
[[gnu::weak]] double link_save_time = -1.0;
