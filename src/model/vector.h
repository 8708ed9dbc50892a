// Vectors and matrices of the link model.
#pragma once

struct Vector {
    double x, y, z;
};
