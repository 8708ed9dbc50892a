// The snapshot store and the undo ring.
//
// Slots are chosen by name, else by the lowest serial: every store and
// every restore takes the next serial, so free slots (serial 0) go first
// and then the least recently used one.  Time stamps are milliseconds of
// the program clock.
#include "model/snapshot.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "common/common.h"
#include "model/files.h"
#include "model/link.h"
#include "model/native_file.h"
#include "model/upcalls.h"

// Keeps copies of the current link in memory under names, brings them back, and builds undo on top
// of that. snapshot_save copies the global bead, component and mass arrays into one of a fixed
// number of slots, allocated at the first save; snapshot_load copies a slot back, replacing the
// link or appending to it. Undo points are ordinary snapshots whose numbered names are used in
// rotation, and the present state is saved as "redo" before going back. A slot owns the heap
// blocks it points to, and a null name marks it as free.
struct Snapshot {
    int32_t bead_count;
    int32_t component_count;
    uint32_t time_stamp;
    uint32_t serial;
    // Set from the name at each save; the '?' listing leaves such slots out, the '*' listing shows
    // them.
    int32_t hidden;
    int32_t loop_type;
    char *name;
    char *link_name;
    Vector *positions;
    // Null when bead masses were off at the time of the save, and loading the slot then turns them
    // off.
    double *mass_factors;
    Component *components;
};

static Snapshot *snapshot_store = nullptr;
// Slot indices in the order of the last listing. Sorting these instead of the slots keeps pointers
// into the store valid.
static int listing_order[SNAPSHOT_SLOTS];
static uint32_t running_serial = 1;

// Allows one undo point; save_undo_point clears it, so it must be set again before another point
// is taken.
int undo_armed = 1;
// Index of the undo name to be written next, so the newest point is one behind it.
static int undo_ring_index = 0;
// Undo points asked for since the last clear. It may exceed the ring size, which undo_to_level
// therefore checks separately.
static int undo_count = 0;
// Far in the past, so that the first undo without a level does not count as a repeat.
static double last_undo_time = -1e30;
static int last_undo_level = 0;

// Three of these tests look only at the beginning of the name, which covers the numbered undo
// names such as undo07.
static int hidden_name(const char *name)
{
    return strncmp(name, "undo", 4) == 0 || strcmp(name, "redo") == 0 || strncmp(name, "history", 7) == 0 ||
           name[0] == '.';
}

static char *copy_text(const char *text)
{
    if (!text)
        return nullptr;
    size_t n = strlen(text) + 1;
    char *s = (char *)malloc(n);
    if (s)
        memcpy(s, text, n);
    return s;
}

static void free_slot(Snapshot &s)
{
    free(s.name);
    free(s.link_name);
    free(s.positions);
    free(s.mass_factors);
    free(s.components);
    // Besides dropping the freed pointers, this sets the serial to 0, which puts the slot first in
    // line for reuse.
    s = Snapshot{};
}

static Snapshot *find_slot(const char *name)
{
    if (!snapshot_store)
        return nullptr;
    for (int i = 0; i < SNAPSHOT_SLOTS; ++i)
        if (snapshot_store[i].name && strcmp(snapshot_store[i].name, name) == 0)
            return &snapshot_store[i];
    return nullptr;
}

int snapshot_exists(const char *name)
{
    return find_slot(name) != nullptr;
}

static int create_store()
{
    if (snapshot_store)
        return 1;
    // Zeroed memory makes every slot free from the start: null pointers and serial 0.
    snapshot_store = (Snapshot *)calloc(SNAPSHOT_SLOTS, sizeof(Snapshot));
    if (!snapshot_store) {
        complain("!can't get memory for snapshots");
        return 0;
    }
    for (int i = 0; i < SNAPSHOT_SLOTS; ++i)
        listing_order[i] = i;
    return 1;
}

int snapshot_save(const char *name)
{
    if (bead_count < 1)
        return 0;
    if (!name || !name[0]) {
        complain("!bad file name");
        return 0;
    }
    if (!create_store())
        return 0;
    // A name already in the store is overwritten in place, so names stay unique. Otherwise the
    // slot with the lowest serial gives way, and on a tie the one with the lower index.
    Snapshot *slot = find_slot(name);
    if (!slot) {
        slot = &snapshot_store[0];
        for (int i = 1; i < SNAPSHOT_SLOTS; ++i)
            if (snapshot_store[i].serial < slot->serial)
                slot = &snapshot_store[i];
    }

    // Everything is copied into fresh storage first, so a refused
    // allocation leaves the slot as it was.
    bool same_size = slot->positions && slot->bead_count == bead_count && slot->component_count == component_count;
    // Storage of exactly the right size is reused. Its contents are not touched until every
    // allocation has succeeded.
    Vector *positions = same_size ? slot->positions : (Vector *)malloc(sizeof(Vector) * (size_t)bead_count);
    Component *components =
        same_size ? slot->components : (Component *)malloc(sizeof(Component) * (size_t)std::max(component_count, 1));
    // A request for at least one record is needed because malloc of zero bytes may return null,
    // which would pass for a lack of memory.
    double *masses = bead_masses_on ? (double *)malloc(sizeof(double) * (size_t)bead_count) : nullptr;
    char *new_name = slot->name && strcmp(slot->name, name) == 0 ? slot->name : copy_text(name);
    char *new_link_name = link_name ? copy_text(link_name) : nullptr;
    if (!positions || !components || (bead_masses_on && !masses) || !new_name || (link_name && !new_link_name)) {
        // Blocks that were reused still belong to the slot, so only those allocated in this call
        // may be freed. The same holds for the name below.
        if (!same_size) {
            free(positions);
            free(components);
        }
        free(masses);
        if (new_name != slot->name)
            free(new_name);
        free(new_link_name);
        complain("!can't get memory for snapshot");
        return 0;
    }
    // From here on nothing can fail, so the old blocks can go.
    if (!same_size) {
        free(slot->positions);
        free(slot->components);
    }
    if (new_name != slot->name)
        free(slot->name);
    free(slot->link_name);
    free(slot->mass_factors);

    slot->time_stamp = (uint32_t)elapsed_milliseconds();
    slot->serial = running_serial++;
    slot->name = new_name;
    slot->link_name = new_link_name;
    slot->bead_count = bead_count;
    slot->component_count = component_count;
    slot->loop_type = dna_loop_type;
    slot->positions = positions;
    slot->components = components;
    memcpy(positions, bead_positions, sizeof(Vector) * (size_t)bead_count);
    memcpy(components, component_table, sizeof(Component) * (size_t)component_count);
    slot->mass_factors = masses;
    if (masses)
        memcpy(masses, bead_mass_factors, sizeof(double) * (size_t)bead_count);
    slot->hidden = hidden_name(name);
    return 1;
}

static int snapshot_size(const Snapshot &s)
{
    return SNAPSHOT_BEAD_BYTES * s.bead_count + COMPONENT_RECORD_BYTES * s.component_count;
}

static void list_store(char which)
{
    // Oldest first; slots stored within the same millisecond keep the order
    // in which they were stored or restored.
    std::stable_sort(listing_order, listing_order + SNAPSHOT_SLOTS, [](int a, int b) {
        const Snapshot &x = snapshot_store[a], &y = snapshot_store[b];
        return x.time_stamp != y.time_stamp ? x.time_stamp < y.time_stamp : x.serial < y.serial;
    });
    long long total = 0;
    int listed = 0;
    uint32_t now = (uint32_t)elapsed_milliseconds();
    for (int k = 0; k < SNAPSHOT_SLOTS; ++k) {
        const Snapshot &s = snapshot_store[listing_order[k]];
        if (!s.name || (which == '?' && s.hidden))
            continue;
        char age[64];
        // The unsigned subtraction still gives the right age when the millisecond clock has
        // wrapped once between the save and now.
        format_duration(age, (now - s.time_stamp) / 1000.0);
        print_message(s.name);
        if (s.link_name)
            print_message_s(", (%s)", s.link_name);
        if (which == '*')
            snprintf(message_buffer, sizeof message_buffer, ", nbeads = %d, ncomps = %d, size = %d, age = %s.\n",
                     s.bead_count, s.component_count, snapshot_size(s), age);
        else
            snprintf(message_buffer, sizeof message_buffer, ", nbeads = %d, ncomps = %d, age = %s.\n", s.bead_count,
                     s.component_count, age);
        print_message(message_buffer);
        total += snapshot_size(s);
        ++listed;
    }
    char size[64];
    format_memory_size(size, total);
    snprintf(message_buffer, sizeof message_buffer, "%s used for %d knot", size, listed);
    print_message(message_buffer);
    print_message(listed == 1 ? "\n" : "s\n");
}

void snapshot_clear_all()
{
    if (snapshot_store)
        for (int i = 0; i < SNAPSHOT_SLOTS; ++i)
            free_slot(snapshot_store[i]);
    // The undo points went with the slots, so the history starts again from empty.
    undo_ring_index = 0;
    undo_count = 0;
}

int snapshot_load(const char *name, int mode)
{
    if (!name || !name[0]) {
        complain("!bad file name");
        return 0;
    }
    if (!snapshot_store) {
        complain("!nothing saved");
        return 0;
    }
    // These first characters and the name "~" are commands rather than names. They return 0
    // because no link is loaded.
    if (name[0] == '?' || name[0] == '*') {
        list_store(name[0]);
        return 0;
    }
    if (strcmp(name, "~") == 0) {
        snapshot_clear_all();
        return 0;
    }
    Snapshot *slot = find_slot(name);
    if (!slot) {
        // A zero here silences the complaint for one missing name only, and the flag goes back to
        // 1 at once.
        if (!missing_file_quiet)
            missing_file_quiet = 1;
        else
            complain_s("!file `%s' not found", name);
        return 0;
    }
    if (mode != SNAPSHOT_REPLACE && mode != SNAPSHOT_APPEND) {
        complain("!option not supported");
        return 0;
    }
    int base_beads = mode == SNAPSHOT_APPEND ? bead_count : 0;
    int base_components = mode == SNAPSHOT_APPEND ? component_count : 0;
    // Added as long long so that the sum cannot overflow. Both capacity checks come before the
    // first change, so a refusal leaves the link intact.
    if ((long long)base_beads + slot->bead_count > bead_capacity) {
        complain("!too many beads");
        return 0;
    }
    if ((long long)base_components + slot->component_count > component_capacity) {
        complain("!too many components");
        return 0;
    }
    // Equal pointers here mean that both are null, and there is then nothing to replace.
    if (slot->link_name != link_name)
        replace_string(&link_name, slot->link_name);

    bead_count = base_beads;
    component_count = base_components;
    slot->time_stamp = (uint32_t)elapsed_milliseconds();
    // A restore counts as a use, so a slot just loaded is among the last to be given up to a new
    // name.
    slot->serial = running_serial++;
    memcpy(bead_positions + bead_count, slot->positions, sizeof(Vector) * (size_t)slot->bead_count);
    for (int c = 0; c < slot->component_count; ++c) {
        Component r = slot->components[c];
        // Stored ranges count from bead 0 of the snapshot. Appended to 100 beads, a component
        // 0..49 becomes 100..149; in replace mode the shift is 0.
        r.first += bead_count;
        r.last += bead_count;
        component_table[component_count + c] = r;
    }
    // Remembered before bead_count grows, because the mass factors below must land on the same
    // beads as the positions.
    int first_new_bead = bead_count;
    bead_count += slot->bead_count;
    component_count += slot->component_count;
    dna_loop_type = slot->loop_type;
    relink_all_components();

    int masses_were_on = bead_masses_on;
    if (slot->mass_factors) {
        bead_masses_on = 1;
        memcpy(bead_mass_factors + first_new_bead, slot->mass_factors, sizeof(double) * (size_t)slot->bead_count);
    } else
        bead_masses_on = 0;
    if (bead_masses_on != masses_were_on) {
        print_message("bead masses ");
        print_message(bead_masses_on ? "enabled\n" : "disabled\n");
    }
    sv::locdirty = 1;
    sv::dirty = 1;
    model_upcalls.refresh_component_panel();
    return 1;
}

void snapshot_load_replace(const char *name)
{
    snapshot_load(name, SNAPSHOT_REPLACE);
}

// ---------------------------------------------------------------------------
// Undo
// ---------------------------------------------------------------------------

static void undo_slot_name(char *buffer, int index)
{
    sprintf(buffer, "undo%02d", index);
}

void save_undo_point()
{
    if (!undo_armed || bead_count <= 0)
        return;
    ++undo_count;
    // Further calls do nothing until the flag is set again, so several changes can share one undo
    // point.
    undo_armed = 0;
    char name[16];
    undo_slot_name(name, undo_ring_index);
    snapshot_save(name);
    // After the last index the ring starts over, and the oldest undo name is overwritten.
    undo_ring_index = (undo_ring_index + 1) % UNDO_RING_SIZE;
}

void undo_redo()
{
    snapshot_load("redo", SNAPSHOT_REPLACE);
}

void undo_to_level(int level)
{
    double now = elapsed_seconds();
    // An undo without a level goes one step further back when it follows the last one closely
    // enough, else it starts again at level 1.
    if (level == UNDO_LEVEL_REPEAT)
        level = now - last_undo_time < UNDO_REPEAT_SECONDS ? std::max(last_undo_level + 1, 1) : 1;
    if (undo_count == 0 || level > undo_count) {
        complain(undo_count > 0 ? "!nothing more in history to undo to" : "!nothing in history to undo to");
        return;
    }
    if (level > UNDO_RING_SIZE) {
        complain("!not that many levels of undo");
        return;
    }
    last_undo_level = level;
    last_undo_time = now;
    // Must come before the load below, which replaces the link that redo is meant to bring back.
    snapshot_save("redo");
    char name[16];
    // Level 1 is the newest point: with the next index at 3 it gives undo02, and level 2 gives
    // undo01. Adding the ring size keeps the left side of % from going negative. The index itself
    // does not move, so levels are counted from the newest saved point.
    undo_slot_name(name, (UNDO_RING_SIZE - level + undo_ring_index) % UNDO_RING_SIZE);
    snapshot_load(name, SNAPSHOT_REPLACE);
}

// `undo [LEVEL]`, `undo save`, `undo redo`.
int undo_action(CommandArgs &args)
{
    // words[1] is the first argument, while kinds[0] and ints[0] describe that same argument.
    const char *word = args.words[1];
    if (match_prefix(word, "save"))
        save_undo_point();
    else if (match_prefix(word, "redo"))
        undo_redo();
    else if (args.nargs >= 1 && is_number_kind(args.kinds[0]))
        undo_to_level(std::max(args.ints[0], 1));
    else
        // A word that is not a number counts as no level.
        undo_to_level(UNDO_LEVEL_REPEAT);
    return 1;
}
