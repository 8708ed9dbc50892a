// The z-value table (the fugacity that gives a wanted mean length of a
// named knot type) and the engine's pair energy with its report.
//
// The table has 32 lengths by 93 knot types; a value above 1 means "not
// known".  The values are measured with the engine itself and written into
// z_value_table.cpp by scripts/make_z_values.py.
#include "lattice/lattice.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int Z_LENGTHS = Z_TABLE_LENGTHS;
constexpr int Z_TYPES = 93;

const int z_lengths[Z_LENGTHS] = {56,  60,  65,  70,  75,  80,  85,  90,  95,  100, 105, 110, 115, 120, 124, 125,
                                  130, 135, 140, 145, 150, 155, 160, 165, 170, 175, 180, 185, 190, 195, 200, 300};

// The names in column order of the z-value table, built once during static initialisation. The
// ranges add up to exactly Z_TYPES (1+1+1+2+3+7+21+49+2+1+5 = 93), so changing one means changing
// the table's columns too. The longest names, such as "9_49", fill the five bytes with their
// terminator.
struct ZNames {
    char names[Z_TYPES][5];
    ZNames()
    {
        int n = 0;
        auto add = [&](const char *prefix, int from, int to) {
            for (int i = from; i <= to; i++)
                snprintf(names[n++], 5, "%s_%d", prefix, i);
        };
        add("0", 1, 1);
        add("3", 1, 1);
        add("4", 1, 1);
        add("5", 1, 2);
        add("6", 1, 3);
        add("7", 1, 7);
        add("8", 1, 21);
        add("9", 1, 49);
        add("6c", 1, 2);
        add("7c", 1, 1);
        add("8c", 1, 5);
    }
};
const ZNames z_names;

double table_value(int row, int column)
{
    return z_value_table[row][column];
}

// Row and column of a lookup; false when the name or length is not in the
// table.
bool z_position(int length, const char *name, int *row, int *column)
{
    // Five characters allow a four-character name plus a final 's', and still fit key with the
    // terminator.
    if (strlen(name) > 5)
        return false;
    char key[6];
    strcpy(key, name);
    size_t n = strlen(key);
    // One final 's' is dropped, so "3_1s" finds the column of "3_1".
    if (n > 0 && key[n - 1] == 's')
        key[n - 1] = 0;
    *row = -1;
    // Only exact lengths match: 60 gives row 1, while 62 is refused rather than interpolated.
    for (int r = 0; r < Z_LENGTHS; r++)
        if (z_lengths[r] == length)
            *row = r;
    if (*row < 0)
        return false;
    for (int c = 0; c < Z_TYPES; c++)
        if (strcmp(z_names.names[c], key) == 0) {
            *column = c;
            return true;
        }
    return false;
}

}  // namespace

double energy_A = 0.01, energy_kappa = 0.32, energy_nu = -0.26;

int lookup_z_value(int length, const char *name, double *z)
{
    int row, column;
    if (!z_position(length, name, &row, &column))
        return 0;
    *z = table_value(row, column);
    // An entry above 1 is still stored in *z, so callers must go by the return value.
    return *z <= 1.0 ? 1 : 0;
}

// Returns a calloc'd string that the caller must free, empty when no length is known. All 32
// lengths take 9 * 3 + 23 * 4 = 119 bytes, which fits the 130.
char *known_z_lengths(const char *name)
{
    char *text = (char *)calloc(130, 1);
    size_t used = 0;
    for (int r = 0; r < Z_LENGTHS; r++) {
        double z;
        if (lookup_z_value(z_lengths[r], name, &z) && used + 5 < 130)
            used += (size_t)snprintf(text + used, 130 - used, "%d ", z_lengths[r]);
    }
    return text;
}

void set_energy_A(double v)
{
    energy_A = v;
}

void set_energy_kappa(double v)
{
    energy_kappa = v;
}

void set_energy_nu(double v)
{
    energy_nu = v;
}

void format_energy_parameters(char *buffer)
{
    snprintf(buffer, MESSAGE_BUFFER_SIZE, "A = %f, kappa = %f, nu = %f", energy_A, energy_kappa, energy_nu);
}

// Sums over pairs of vertices of the first component only, in time quadratic in its edges; without
// a knot or edges E stays 0.
void energy_report(const LatticeKnot *knot, char *buffer)
{
    double E = 0;
    const LatticeComponent *c = knot ? knot->first_component : nullptr;
    if (c && c->edge_count > 0) {
        int n = c->edge_count;
        // Edge starts are copied from the linked list into an array so that the pair loop can
        // index them.
        int32_t *v = (int32_t *)malloc(sizeof(int32_t) * 3 * (size_t)n);
        const LatticeEdge *e = c->first_edge;
        for (int i = 0; i < n; i++, e = e->next)
            for (int k = 0; k < 3; k++)
                v[3 * i + k] = e->start[k];
        for (int i = 0; i < n; i++)
            for (int j = i + 2; j < n; j++) {
                // The first and last vertices are neighbours around the closed polygon, like the
                // pairs that j = i + 2 leaves out.
                if (i == 0 && j == n - 1)
                    continue;
                int d = abs(v[3 * i] - v[3 * j]) + abs(v[3 * i + 1] - v[3 * j + 1]) + abs(v[3 * i + 2] - v[3 * j + 2]);
                if (d == 0)
                    continue;
                // With the initial parameters, d = 1 adds 0.01 * exp(-0.32) = 0.0073, then the
                // contact term -0.26.
                E += energy_A * exp(-energy_kappa * d) / d;
                if (d == 1)
                    E += energy_nu;
            }
        free(v);
    }
    snprintf(buffer, MESSAGE_BUFFER_SIZE, "A = %f, kappa = %f, nu = %f, E = %f\n", energy_A, energy_kappa, energy_nu, E);
}
