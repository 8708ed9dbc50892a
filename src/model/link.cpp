#include "model/link.h"

Component *component_table = nullptr;
int component_count = 0;
int component_capacity = 0;

int bead_count = 0;
int bead_capacity = 0;
Vector *bead_positions = nullptr;
Vector *bead_velocities = nullptr;
Vector *bead_forces = nullptr;
Vector *bead_scratch = nullptr;
double *bead_mass_factors = nullptr;
int32_t *bead_prev = nullptr;
int32_t *bead_next = nullptr;
int8_t *bead_clusters = nullptr;
int cluster_count = 0;
