#include "model/link.h"

int bead_count = 0;
int component_count = 0;
