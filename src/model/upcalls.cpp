/*
 * Defines the one shared call table, whose slots start out null.
 */
#include "model/upcalls.h"

ModelUpcalls model_upcalls;
