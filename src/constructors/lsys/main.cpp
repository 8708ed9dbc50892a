// QV-cons-lsys: the L-system constructor (see lsys.h).
#include "constructors/lsys/lsys.h"

int main(int argc, char **argv)
{
    return lsys::lsys_main(argc, argv);
}
