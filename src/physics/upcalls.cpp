/*
 * Holds the one shared table, whose slots start out null.
 */
#include "physics/upcalls.h"

PhysicsUpcalls physics_upcalls;
