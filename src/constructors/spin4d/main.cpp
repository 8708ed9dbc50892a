// QV-cons-spin4d: a surface in four dimensions as a spin-segment file (see
// spin4d.h).
#include "constructors/spin4d/spin4d.h"

int main(int argc, char **argv)
{
    return spin4d::spin4d_main(argc, argv);
}
