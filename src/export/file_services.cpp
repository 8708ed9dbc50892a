/*
 * Supplies a weak, empty twfix_command, which a strong definition replaces at link time.
 */
#include "export/file_services.h"

[[gnu::weak]] void twfix_command(int, double) {}
