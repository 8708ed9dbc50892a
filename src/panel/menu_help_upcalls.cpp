/*
 * The single table; static storage leaves its slots null until start-up.
 */
#include "panel/menu_help_upcalls.h"

MenuHelpUpcalls menu_help_upcalls;
