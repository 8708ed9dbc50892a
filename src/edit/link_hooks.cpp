// Edit-mode state that the link model keeps up to date, until edit mode
// is built.
#include "edit/edit.h"

int drag_bead = -1;
