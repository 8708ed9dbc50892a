// On-screen strings: the 20 string slots drawn over the view.  Not built
// yet: there are no slots to clear.
#include "extras/extras.h"

void reset_strings() {}
