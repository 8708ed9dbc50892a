/*
 * Defines the one callback table, whose pointers are null until start-up fills it.
 */
#include "edit/upcalls.h"

EditUpcalls edit_upcalls;
