// QV-cons-arrow: the arrow and tube constructor (see arrow.h).
#include "constructors/arrow/arrow.h"

int main(int argc, char **argv)
{
    return arrow::arrow_main(argc, argv);
}
