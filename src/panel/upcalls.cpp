/*
 * Defines the one shared upcall table, zero-initialised with null slots.
 */
#include "panel/upcalls.h"

PanelUpcalls panel_upcalls;
