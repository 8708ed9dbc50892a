// The link storage, its allocation and the parsing of component and bead
// references.
//
// The allocators only ever grow the storage.  A growth parks the current
// link in the snapshot store as ".alloc" (the caller restores it) and
// builds the new arrays before it releases the old ones, so that a refused
// allocation leaves the storage and the link as they were.
#include "model/link.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "common/common.h"
#include "model/snapshot.h"
#include "model/upcalls.h"

// Owns the global component table and the parallel bead arrays, grows them, and resolves words
// that refer to components or beads. A growth obtains its new memory, saves the present link as a
// snapshot, and only then replaces the old arrays. allocate_storage wraps the two allocators and
// reads alloc_link_parked to learn whether a snapshot must be loaded back. A caller that uses
// allocate_beads directly has to do that itself, because the bead arrays come back empty.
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

int alloc_link_parked = 0;

RationalFraction rational_fraction = {0, 0};
TangleHolder tangle_holder_table[MAX_TANGLE_HOLDERS];
int tangle_holder_count = 0;
int anchors_set = 0;
int stuck_count = 0;
int bead_masses_on = 0;
int drag_bead = -1;
int spin_plane_positioned = 0;
int dna_loop_type = 0;

// Growths so far; the first of each kind (start-up) is silent.
static int component_growths = 0;
static int bead_growths = 0;

// A capacity of 0 means not allocated yet; each storage is tested by itself, so a repeated call
// changes nothing.
void link_storage_init()
{
    if (bead_capacity == 0)
        allocate_beads(INITIAL_BEAD_CAPACITY);
    if (component_capacity == 0)
        allocate_components(INITIAL_COMPONENT_CAPACITY);
}

// Units are decimal, and the digits after the point shrink as the size grows: 672000 gives "672
// kilobytes", 1344000 "1.34 megabytes" and 12345678 "12.3 megabytes". The write is unbounded, so
// the buffer must have room; print_growth passes 64 bytes.
void format_memory_size(char *buffer, long long bytes)
{
    double b = (double)bytes;
    if (bytes <= 999999)
        sprintf(buffer, "%.0f kilobytes", b / 1000);
    else if (bytes <= 9999999)
        sprintf(buffer, "%.2f megabytes", b / 1e6);
    else if (bytes <= 99999999)
        sprintf(buffer, "%.1f megabytes", b / 1e6);
    else
        sprintf(buffer, "%.0f megabytes", b / 1e6);
}

// The format must take an int, a string and a long long in that order.
static void print_growth(const char *format, long long count, long long bytes)
{
    char size[64];
    format_memory_size(size, bytes);
    snprintf(message_buffer, sizeof message_buffer, format, (int)count, size, bytes);
    print_message(message_buffer);
}

// Parks a present link as ".alloc"; 0 when it could not be kept.
static int park_link()
{
    // Components without beads yet (a load in progress) hold nothing to park.
    if (component_count == 0 || bead_count == 0)
        return 1;
    if (!snapshot_save(".alloc"))
        return 0;
    alloc_link_parked = 1;
    return 1;
}

void print_component_capacity()
{
    // The capacity includes the slack, so it is taken off again: start-up asks for 1022, stores
    // 1024 and prints 1022.
    print_message_d("Current maximum number of components is %d.\n", component_capacity - COMPONENT_TABLE_SLACK);
}

void allocate_components(int n)
{
    // The sum is formed in 64 bits, as n may be close to the largest int. A request for 1022
    // against a capacity of 1024 fits exactly and returns.
    if (n <= 0 || (long long)n + COMPONENT_TABLE_SLACK <= component_capacity)
        return;
    // Twice the slack: the capacity recorded below is n + 2, and two more records lie past it.
    long long records = (long long)n + 2 * COMPONENT_TABLE_SLACK;
    Component *table = (Component *)calloc((size_t)records, sizeof(Component));
    if (!table) {
        complain_d("!can't get memory for %d components", n);
        return;
    }
    if (!park_link()) {
        free(table);
        return;
    }
    // Defaults go into every record first; the copy below then overwrites those in use.
    for (long long i = 0; i < records; ++i) {
        table[i].radius = COMPONENT_DEFAULT_RADIUS;
        table[i].ncur = COMPONENT_DEFAULT_NCUR;
        table[i].nseg = COMPONENT_DEFAULT_NSEG;
    }
    // The records in use travel along, so a caller that does not restore
    // ".alloc" still has its link.
    if (component_table && component_count > 0)
        memcpy(table, component_table, sizeof(Component) * (size_t)component_count);
    free(component_table);
    component_table = table;
    long long usable = (long long)n + COMPONENT_TABLE_SLACK;
    if (component_growths++ > 0)
        print_growth("got memory for %d components: %s (%lld bytes)\n", usable, usable * COMPONENT_RECORD_BYTES);
    component_capacity = (int)usable;
}

struct BeadArrays {
    Vector *positions, *velocities, *forces, *scratch;
    double *mass_factors;
    int32_t *prev, *next;
};

static void free_bead_arrays(BeadArrays &a)
{
    free(a.positions);
    free(a.velocities);
    free(a.forces);
    free(a.scratch);
    free(a.mass_factors);
    free(a.prev);
    free(a.next);
    // Clearing the pointers lets the same struct be freed again without harm.
    a = BeadArrays{};
}

void print_bead_capacity()
{
    print_message_d("current maximum number of beads is %d\n", bead_capacity);
}

void allocate_beads(int n)
{
    // Zero and negative requests end here too, since the capacity is never below 0.
    if (n <= bead_capacity)
        return;
    // The slack is needed, not just spare: the entry at index bead_capacity holds the drag target.
    size_t entries = (size_t)n + BEAD_ARRAY_SLACK;
    BeadArrays fresh;
    fresh.positions = (Vector *)calloc(entries, sizeof(Vector));
    fresh.velocities = (Vector *)calloc(entries, sizeof(Vector));
    fresh.forces = (Vector *)calloc(entries, sizeof(Vector));
    fresh.scratch = (Vector *)calloc(entries, sizeof(Vector));
    fresh.mass_factors = (double *)calloc(entries, sizeof(double));
    // The rings are kept in graph-mode storage too: the upkeep and the
    // snapshot restore rebuild them whatever the mode.
    fresh.prev = (int32_t *)calloc(entries, sizeof(int32_t));
    fresh.next = (int32_t *)calloc(entries, sizeof(int32_t));
    bool ok = fresh.positions && fresh.velocities && fresh.forces && fresh.scratch && fresh.mass_factors &&
              fresh.prev && fresh.next;
    // One failure drops the whole set; calloc's null results pass harmlessly through free. The
    // arrays in use have not been touched yet.
    if (!ok) {
        free_bead_arrays(fresh);
        complain_d("!can't get memory for %d beads", n);
        return;
    }
    if (!park_link()) {
        free_bead_arrays(fresh);
        return;
    }
    // The last step that can refuse, so it stands before the old arrays are released. The link is
    // already parked by now, and allocate_storage will reload it even after a refusal.
    if (sv::HVA && !model_upcalls.graph_allocate_tables((int)entries)) {
        free_bead_arrays(fresh);
        complain_d("!can't get memory for %d beads", n);
        return;
    }
    if (bead_capacity != 0) {
        print_message("freeing bead memory\n");
        BeadArrays old = {bead_positions, bead_velocities, bead_forces, bead_scratch,
                          bead_mass_factors, bead_prev, bead_next};
        free_bead_arrays(old);
    }
    bead_positions = fresh.positions;
    bead_velocities = fresh.velocities;
    bead_forces = fresh.forces;
    bead_scratch = fresh.scratch;
    bead_mass_factors = fresh.mass_factors;
    bead_prev = fresh.prev;
    bead_next = fresh.next;

    sv::dirty = 1;
    // The new arrays hold zeros, so both counts must drop to 0 or the component records would
    // point at beads that no longer exist.
    component_count = 0;
    bead_count = 0;
    bead_capacity = n;
    // Cluster entries are renewed only when the array was in use. It gets n entries without slack,
    // all zero.
    if (bead_clusters) {
        free(bead_clusters);
        bead_clusters = (int8_t *)calloc((size_t)n, 1);
        if (!bead_clusters)
            complain("!Can't get memory for cluster array.");
    }
    if (bead_growths++ > 0)
        print_growth("\ngot memory for %d beads: %s (%lld bytes)\n", n, (long long)n * BEAD_STORAGE_BYTES);
}

void allocate_storage(AllocateTarget target, int n)
{
    // Cleared first, because the allocators only ever set the flag and a leftover 1 would load an
    // outdated snapshot.
    alloc_link_parked = 0;
    if (target == ALLOCATE_COMPONENTS)
        allocate_components(n);
    else
        allocate_beads(n);
    if (alloc_link_parked) {
        alloc_link_parked = 0;
        snapshot_load(".alloc", SNAPSHOT_REPLACE);
    }
}

// `allocate [N]`, `allocate beads [N]`, `allocate comps|components [N]`:
// one number grows the storage, anything else prints the current maximum.
int allocate_action(CommandArgs &args)
{
    AllocateTarget target = ALLOCATE_BEADS;
    // For `allocate 8000` the number is ints[0] and nargs is 1. For `allocate beads 8000` it is
    // ints[1], and taking off the word again leaves one number. `allocate beads` leaves none and
    // prints the maximum.
    int n = args.ints[0], numbers = args.nargs;
    if (match_prefix(args.words[1], "components") || match_prefix(args.words[1], "comps")) {
        target = ALLOCATE_COMPONENTS;
        n = args.ints[1];
        numbers = args.nargs - 1;
    } else if (match_prefix(args.words[1], "beads")) {
        n = args.ints[1];
        numbers = args.nargs - 1;
    }
    if (n != 0 && numbers == 1)
        allocate_storage(target, n);
    else if (target == ALLOCATE_COMPONENTS)
        print_component_capacity();
    else
        print_bead_capacity();
    return 1;
}

// The result is not checked against the link: "last" gives -1 when there are no components, and
// "ntlast" gives -1 when there is one. Callers must test the range.
int parse_component_word(const char *word, int default_value)
{
    if (match_prefix(word, "last"))
        return component_count - 1;
    if (match_prefix(word, "ntlast"))
        return component_count - 2;
    return default_value;
}

// Returns 0 only for a component number out of range, after a complaint. A word of another form
// returns 1 with the bead unchanged, so the caller must set it beforehand.
int parse_bead_reference(int *bead, const char *word)
{
    char letter = (char)tolower((unsigned char)word[0]);
    if ((letter != 'f' && letter != 'l' && letter != 'm') || !isdigit((unsigned char)word[1]))
        return 1;
    long n = strtol(word + 1, nullptr, 10);
    if (n < 0 || n >= component_count) {
        // The number is capped before the cast, since a long may hold more than the int that the
        // message prints.
        complain_d("!bad value (%d) for component number", n > 2147483647L ? 2147483647 : (int)n);
        return 0;
    }
    const Component &c = component_table[n];
    if (letter == 'f')
        *bead = c.first;
    else if (letter == 'l')
        *bead = c.last;
    else
        *bead = (c.first + c.last) / 2;
    return 1;
}

int component_of_bead(int bead)
{
    // Components tile the beads in table order, so the first whose last bead reaches this one
    // holds it. With last beads 4 and 9, bead 5 is in component 1. A result of 0 may also mean the
    // bead lies past the end.
    for (int c = 0; c < component_count; ++c)
        if (component_table[c].last >= bead)
            return c;
    return 0;
}
