// QV-cons-CelticGrid: the Celtic designer's grid constructor (see
// celtic_grid.h).
#include "constructors/celtic_grid/celtic_grid.h"

int main(int argc, char **argv)
{
    return celticgrid::celtic_grid_main(argc, argv);
}
