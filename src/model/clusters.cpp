// Identity clusters: beads glued together so that they stand for one point
// of space.  `glue` makes them, one pair at a time or automatically for
// every pair of close open-chain ends; `glue fix` moves every cluster back
// onto one point.
//
// A cluster entry k > 0 marks a member of cluster k, -k a neighbour along
// its chain of a member of cluster k (such a bead may not be glued), 0
// neither.  With cluster_count 0 clusters are off, whatever the array still
// holds; the next glue starts again from a zeroed array.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/common.h"
#include "model/link.h"
#include "model/native_file.h"
#include "model/snapshot.h"
#include "model/vector.h"

int identity_clusters_alloc()
{
    auto *clusters = static_cast<int8_t *>(calloc((size_t)bead_capacity, 1));
    if (!clusters) {
        complain("!Can't get memory for cluster array.");
        return 0;
    }
    free(bead_clusters);
    bead_clusters = clusters;
    return 1;
}

void identity_clusters_initialize()
{
    cluster_count = 0;
    print_message("freeing clusters...\n");
}

void identity_clusters_show()
{
    if (cluster_count == 0 || !bead_clusters) {
        print_message("Identity clusters not enabled.\n");
        return;
    }
    int shown = 0;
    for (int i = 0; i < bead_count; ++i) {
        if (bead_clusters[i] == 0)
            continue;
        snprintf(message_buffer, sizeof message_buffer, "Bead #%d in cluster %d. ", i, bead_clusters[i]);
        print_message(message_buffer);
        if (++shown % 4 == 0)
            print_message("\n");
    }
    if (shown % 4 != 0)
        print_message("\n");
}

void mark_cluster_neighbours(int bead, int value)
{
    int c = component_of_bead(bead);
    const Component &r = component_table[c];
    if (sv::verbose >= 2) {
        snprintf(message_buffer, sizeof message_buffer, "bead #%d in component #%d\n", bead, c);
        print_message(message_buffer);
    }
    auto set = [value](int neighbour) {
        bead_clusters[neighbour] = (int8_t)value;
        if (sv::verbose >= 2) {
            snprintf(message_buffer, sizeof message_buffer, "setting bead #%d to %d\n", neighbour, value);
            print_message(message_buffer);
        }
    };
    if (r.closed || bead != r.first)
        set(bead_prev[bead]);
    if (r.closed || bead != r.last)
        set(bead_next[bead]);
}

// The refusals of a glue are shown only while `verbose` is on.
static int refuse(const char *text)
{
    if (sv::verbose)
        complain(text);
    return 0;
}

int glue_beads(int a, int b, int nargs)
{
    if (a < 0)
        a = rand_integer(0, bead_count);
    if (b < 0)
        b = rand_integer(0, bead_count);
    if (nargs < 2 || a == b || a >= bead_count || b >= bead_count) {
        if (sv::verbose)
            complain_dd("!invalid arguments (2): %d %d", a, b);
        return 0;
    }
    if (a == bead_next[b] || a == bead_prev[b]) {
        const Component &r = component_table[component_of_bead(a)];
        bool ends = (a == r.first && b == r.last) || (a == r.last && b == r.first);
        if (r.closed || !ends)
            return refuse("!beads can't be adjacent");
    }
    if (cluster_count == 0 || !bead_clusters)
        if (!identity_clusters_alloc())
            return 1;
    int ka = bead_clusters[a], kb = bead_clusters[b];
    if (ka < 0 || kb < 0)
        return refuse("!one of those beads is already adjacent to a cluster");
    if (ka != 0 && kb != 0)
        return refuse("!union of clusters not yet implemented");
    int k = ka > kb ? ka : kb;
    if (k == 0) {
        // Only a pair that needs a new cluster meets the limit: a bead may
        // still join a cluster that exists.
        if (cluster_count >= CLUSTER_NUMBER_MAX)
            return refuse("!too many clusters");
        k = ++cluster_count;
    }
    save_undo_point();
    bead_clusters[a] = bead_clusters[b] = (int8_t)k;
    mark_cluster_neighbours(a, -k);
    mark_cluster_neighbours(b, -k);
    bead_positions[b] = bead_positions[a];
    sv::dirty = 1;
    return 1;
}

void fix_clusters()
{
    if (cluster_count < 1 || !bead_clusters)
        return;
    for (int i = 0; i < bead_count; ++i) {
        int k = bead_clusters[i];
        if (k <= 0)
            continue;
        for (int j = i + 1; j < bead_count; ++j)
            if (bead_clusters[j] == k)
                bead_positions[j] = bead_positions[i];
    }
    sv::dirty = 1;
}

int glue_auto(float threshold)
{
    float limit = threshold * threshold;
    save_undo_point();
    int saved_verbose = sv::verbose;
    sv::verbose = 0;
    int count = 0;
    static const char *const lines[4] = {"glue f%d f%d\n", "glue f%d l%d\n", "glue l%d f%d\n", "glue l%d l%d\n"};
    for (int i = 0; i < component_count; ++i) {
        if (component_table[i].closed)
            continue;
        for (int j = i; j < component_count; ++j) {
            if (component_table[j].closed)
                continue;
            // The pairs first-first, first-last, last-first, last-last.
            for (int p = 0; p < 4; ++p) {
                // A glue before may have moved these beads: read them afresh.
                const Component &ci = component_table[i], &cj = component_table[j];
                int a = p < 2 ? ci.first : ci.last;
                int b = p % 2 == 0 ? cj.first : cj.last;
                if (!(distance2_vector(&bead_positions[a], &bead_positions[b]) < limit))
                    continue;
                if (glue_beads(a, b, 2)) {
                    snprintf(message_buffer, sizeof message_buffer, lines[p], i, j);
                    print_message(message_buffer);
                    ++count;
                }
            }
        }
    }
    print_message_d("glue count was %d\n", count);
    sv::verbose = saved_verbose;
    return count;
}

// `glue A B` (bead numbers, or F<n>, L<n>, M<n> for the first, last and
// middle bead of component n), `glue initialize`, `glue show`, `glue fix`,
// `glue auto THRESHOLD-DISTANCE`.
int glue_action(CommandArgs &args)
{
    const char *word1 = args.words[1];
    if (strlen(word1) >= 3 && match_prefix(word1, "fixclusters")) {
        fix_clusters();
        return 1;
    }
    if (match_prefix(word1, "auto")) {
        if (args.nargs == 2 && is_number_kind(args.kinds[1]))
            glue_auto((float)args.reals[1]);
        else
            print_message("Usage: glue auto THRESHOLD-DISTANCE\n");
        return 1;
    }
    if (match_prefix(word1, "initialize")) {
        identity_clusters_initialize();
        return 1;
    }
    if (match_prefix(word1, "show")) {
        identity_clusters_show();
        return 1;
    }
    int a = args.ints[0], b = args.ints[1];
    if (!parse_bead_reference(&a, word1) || !parse_bead_reference(&b, args.words[2]))
        return 1;
    glue_beads(a, b, args.nargs);
    return 1;
}
