// QV-cons-carc: the entangling constructor (see carc.h).
#include "constructors/carc/carc.h"

int main(int argc, char **argv)
{
    return carc::carc_main(argc, argv);
}
