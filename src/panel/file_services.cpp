/*
 * Supplies an empty weak default that a strong definition elsewhere overrides at link time.
 */
#include "panel/file_services.h"

[[gnu::weak]] void refresh_component_panel() {}
