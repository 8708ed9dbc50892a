// Edit-mode state that the link model keeps up to date, until edit mode
// is built.
// The definitions are weak placeholders that the owning modules'
// definitions replace.
#include "edit/edit.h"

[[gnu::weak]] int drag_bead = -1;
