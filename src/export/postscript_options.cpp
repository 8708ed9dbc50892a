// The PostScript options.  Not built yet: there are no page sizes to read
// and no defaults to set.
#include "export/export.h"

void psoption_defaults() {}
