// homfly: the HOMFLY polynomial program (see homfly_program.h).
#include <cstdio>

#include "constructors/homfly/homfly_program.h"

int main(int argc, char **argv)
{
    return qvhomfly::homfly_main(argc, argv, stdin, stdout);
}
