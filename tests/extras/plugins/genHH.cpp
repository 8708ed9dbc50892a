// The generator library: a regular n-gon of radius 10 in the xy plane,
// with z drawn from the generator it is given; it fails for n = 13.
#include <cmath>

extern "C" unsigned char genHH(int n, double *p, double (*rand_uniform)())
{
    if (n == 13)
        return 0;
    for (int i = 0; i < n; ++i) {
        p[3 * i] = 10 * cos(2 * M_PI * i / n);
        p[3 * i + 1] = 10 * sin(2 * M_PI * i / n);
        p[3 * i + 2] = rand_uniform() * 0.01;
    }
    return 1;
}
