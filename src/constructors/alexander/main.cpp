// QV-alex: the Alexander polynomial program (see alexander.h).
#include <cstdio>

#include "constructors/alexander/alexander.h"

int main(int argc, char **argv)
{
    return qvalex::alexander_main(argc, argv, stdin, stdout);
}
