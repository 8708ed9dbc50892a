/*
 * Storage for the callback table the constructions share.
 */
#include "construct/upcalls.h"

// Static storage: every pointer starts null until start-up assigns it.
ConstructUpcalls construct_upcalls;
