/*
 * Defines the single upcall table, whose slots are null until start-up fills them.
 */
#include "render/upcalls.h"

RenderUpcalls render_upcalls;
