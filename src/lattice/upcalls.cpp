/*
 * Defines the single table of upcalls, its slots null until filled.
 */
#include "lattice/upcalls.h"

LatticeUpcalls lattice_upcalls;
