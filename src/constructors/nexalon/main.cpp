// QV-cons-Nexalon: the tangle-equation solver (see nexalon.h).
#include "constructors/nexalon/nexalon.h"

int main(int argc, char **argv)
{
    return nexalon::nexalon_main(argc, argv);
}
