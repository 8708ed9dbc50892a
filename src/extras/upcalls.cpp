/*
 * Defines the one table of function and data pointers, all null until filled.
 */
#include "extras/upcalls.h"

ExtrasUpcalls extras_upcalls;
