// The arc searches of QV-cons-carc: tight triangles, segmentations and
// 3-entanglings (see carc.h).
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "constructors/carc/carc.h"
#include "constructors/protocol.h"

namespace carc {

std::vector<ArcSpan> arc_list;
std::vector<int> segmentation_histogram;
uint32_t random_seed = 1;
long start_time = 0;

void check_time_limit()
{
    long elapsed = (long)time(nullptr) - start_time;
    if (elapsed > settings.tmax)
        CONS_FAIL("operation timed out at %d seconds", settings.tmax);
}

int random_in(int lo, int hi)
{
    int32_t s = (int32_t)random_seed;
    s = 16807 * (s % 127773) - 2836 * (s / 127773);
    if (s < 1)
        s += 2147483647;
    random_seed = (uint32_t)s;
    int v = (int)((double)(hi - lo) * s / 2147483647.0 + lo);
    return v > lo ? v : lo;
}

static void clear_segments(std::vector<PassageRecord> &passages)
{
    for (PassageRecord &p : passages)
        p.segment = -1;
}

// Arcs run past the last passage to the first: the index wraps once.
static void mark_arc(std::vector<PassageRecord> &passages, int start, int length, int segment)
{
    int M = (int)passages.size();
    int k = start % M;
    for (int j = 0; j < length; ++j) {
        passages[(size_t)k].segment = segment;
        if (++k == M)
            k = 0;
    }
}

bool is_over_under_arc(const std::vector<PassageRecord> &passages, int start, int length, int segment)
{
    int M = (int)passages.size();
    int k = start % M;
    int seen = 0;  // bit 1 an over passage, bit 0 an under one
    for (int j = 0; j < length; ++j) {
        const PassageRecord &p = passages[(size_t)k];
        if (passages[(size_t)p.partner].segment != segment)
            seen |= 1 << (p.over != 0);
        if (++k == M)
            k = 0;
    }
    return seen == 3;
}

static void fail_search(std::vector<PassageRecord> &passages)
{
    arc_list.clear();
    for (PassageRecord &p : passages)
        p.colour_label = 0;
}

bool find_tight_triangle(std::vector<PassageRecord> &passages, int wanted, int *count)
{
    if (wanted < 1)
        CONS_FAIL("Expects a positive number for triangle number");
    int M = (int)passages.size();
    arc_list.assign(3, ArcSpan{0, 2});
    *count = 0;
    for (int s0 = 0; s0 <= M - 5; ++s0)
        for (int s1 = s0 + 2; s1 <= M - 3; ++s1) {
            int last = s0 == 0 ? M - 2 : M - 1;
            for (int s2 = s1 + 2; s2 <= last; ++s2) {
                clear_segments(passages);
                int starts[3] = {s0, s1, s2};
                for (int a = 0; a < 3; ++a)
                    mark_arc(passages, starts[a], 2, a + 1);
                bool tight = true;
                for (int a = 0; a < 3 && tight; ++a)
                    tight = is_over_under_arc(passages, starts[a], 2, a + 1);
                for (int a = 0; a < 3 && tight; ++a)
                    for (int j = 0; j < 2 && tight; ++j)
                        tight = passages[(size_t)passages[(size_t)((starts[a] + j) % M)].partner].segment != -1;
                if (!tight)
                    continue;
                if (++*count == wanted) {
                    for (int a = 0; a < 3; ++a)
                        arc_list[(size_t)a] = ArcSpan{starts[a], 2};
                    return true;
                }
            }
        }
    fail_search(passages);
    return false;
}

// Tests one mask: bit i set starts an arc at passage i.  Returns the
// number of over/under arcs when valid, else -1.  The arcs are recorded
// in arc_list.
static int test_mask(std::vector<PassageRecord> &passages, uint32_t mask, int M)
{
    if (__builtin_popcount(mask & 0x7fffffffu) <= 2)
        return -1;
    arc_list.clear();
    int first = __builtin_ctz(mask);
    // Passages before the first set bit belong to the last arc.
    for (int i = first; i < M;) {
        int j = i + 1;
        while (j < M && !(mask & (1u << j)))
            ++j;
        int length = j - i;
        if (j == M)
            length += first;
        arc_list.push_back(ArcSpan{i, length});
        i = j;
    }
    int a = 0;
    for (const ArcSpan &arc : arc_list)
        mark_arc(passages, arc.start, arc.length, a++);
    int over_under = 0;
    a = 0;
    for (const ArcSpan &arc : arc_list)
        over_under += is_over_under_arc(passages, arc.start, arc.length, a++);
    return over_under >= 3 ? over_under : -1;
}

// The segmentation search's inner loop works on bit sets of passages.
// For each crossing (passages i < j): its over and under passages as
// bits, and the passages i+1..j, whose arc starts decide whether i and j
// lie in one arc.
struct CrossingBits {
    uint32_t between;
    uint32_t over, under;
};

// The over/under count of a mask's segmentation without recording it; -1
// when the mask is not valid.  Passages i and j share an arc exactly when
// no arc starts in i+1..j, or every arc does (the last arc runs on past
// the last passage to the first).  An arc is an over/under arc when it
// holds an over and an under passage of crossings between two arcs.
static int mask_over_under(uint32_t mask, int M, const std::vector<CrossingBits> &crossings)
{
    int arcs = __builtin_popcount(mask & 0x7fffffffu);
    if (arcs <= 2)
        return -1;
    uint32_t over = 0, under = 0;
    for (const CrossingBits &c : crossings) {
        uint32_t inside = mask & c.between;
        uint32_t apart = -(uint32_t)(inside != 0 && inside != mask);
        over |= c.over & apart;
        under |= c.under & apart;
    }
    int over_under = 0;
    int first = __builtin_ctz(mask);
    uint64_t before_first = ((uint64_t)1 << first) - 1;
    uint32_t rest = mask & (mask - 1);
    uint64_t a = (uint64_t)1 << first;
    while (rest) {
        uint64_t b = (uint64_t)1 << __builtin_ctz(rest);
        uint64_t arc = b - a;
        over_under += (over & arc) != 0 && (under & arc) != 0;
        a = b;
        rest &= rest - 1;
    }
    uint64_t last = (((uint64_t)1 << M) - a) | before_first;
    over_under += (over & last) != 0 && (under & last) != 0;
    return over_under >= 3 ? over_under : -1;
}

bool find_segmentation(std::vector<PassageRecord> &passages, int wanted, int *count, int *over_under)
{
    if (wanted < 1)
        CONS_FAIL("Expects a positive number");
    int M = (int)passages.size();
    segmentation_histogram.assign((size_t)M + 1, 0);
    *count = 0;
    *over_under = 0;
    int32_t limit = (int32_t)(M >= 32 ? 0u : (1u << M));
    std::vector<CrossingBits> crossings;
    if (M <= 30)
        for (int i = 0; i < M; ++i) {
            int j = passages[(size_t)i].partner;
            if (j <= i)
                continue;
            CrossingBits c{};
            c.between = (uint32_t)((((uint64_t)1 << (j + 1)) - 1) & ~(((uint64_t)1 << (i + 1)) - 1));
            for (int k : {i, j})
                (passages[(size_t)k].over ? c.over : c.under) |= 1u << k;
            crossings.push_back(c);
        }
    uint32_t mask = 1;
    do {
        int k = M <= 30 ? mask_over_under(mask, M, crossings) : -1;
        if (k >= 0) {
            if ((size_t)k < segmentation_histogram.size())
                ++segmentation_histogram[(size_t)k];
            if (++*count == wanted) {
                *over_under = test_mask(passages, mask, M);
                return true;
            }
            if (*count % 10000 == 1022)
                check_time_limit();
        }
        if ((mask & 0xffffu) == 0)
            check_time_limit();
        ++mask;
    } while ((int64_t)mask < (int64_t)limit);
    fail_search(passages);
    return false;
}

// Arc x passes the arc of segment s (the strength's test).
static bool passes(const std::vector<PassageRecord> &passages, const ArcSpan &x, int s, int strength)
{
    int M = (int)passages.size();
    int met = 0, over = 0;
    for (int j = 0; j < x.length; ++j) {
        const PassageRecord &p = passages[(size_t)((x.start + j) % M)];
        if (passages[(size_t)p.partner].segment != s)
            continue;
        ++met;
        over += p.over;
    }
    switch (strength) {
    case 0: return over >= 1;
    case 1: return met >= 1 && over == met;
    default: return met == 1 && over == 1;
    }
}

static bool arc_is_free(const std::vector<PassageRecord> &passages, int start, int length)
{
    int M = (int)passages.size();
    for (int j = 0; j < length; ++j)
        if (passages[(size_t)((start + j) % M)].segment != -1)
            return false;
    return true;
}

static void unmark_arc(std::vector<PassageRecord> &passages, const ArcSpan &a)
{
    mark_arc(passages, a.start, a.length, -1);
}

// One attempt: true with the three arcs in arc_list.
static bool entangling_attempt(std::vector<PassageRecord> &passages, int strength)
{
    int M = (int)passages.size();
    int draws = 0;
    auto draw = [&]() { return ++draws <= PANIC_LEVEL; };
    ArcSpan a0, a1, a2;
    do {
        if (!draw())
            return false;
        clear_segments(passages);
        a0 = ArcSpan{random_in(0, M), random_in(2, M - 4)};
        mark_arc(passages, a0.start, a0.length, 0);
    } while (!is_over_under_arc(passages, a0.start, a0.length, 0));
    for (;;) {
        if (!draw())
            return false;
        a1 = ArcSpan{random_in(0, M), random_in(2, M - a0.length - 2)};
        if (!arc_is_free(passages, a1.start, a1.length))
            continue;
        mark_arc(passages, a1.start, a1.length, 1);
        if (is_over_under_arc(passages, a1.start, a1.length, 1) && passes(passages, a0, 1, strength))
            break;
        unmark_arc(passages, a1);
    }
    for (;;) {
        if (!draw())
            return false;
        a2 = ArcSpan{random_in(0, M), random_in(2, M - a0.length - 2)};
        if (!arc_is_free(passages, a2.start, a2.length))
            continue;
        mark_arc(passages, a2.start, a2.length, 2);
        if (is_over_under_arc(passages, a2.start, a2.length, 2) && passes(passages, a1, 2, strength) &&
            passes(passages, a2, 0, strength))
            break;
        unmark_arc(passages, a2);
    }
    fprintf(stderr, "p%d\n", draws);
    arc_list = {a0, a1, a2};
    return true;
}

bool find_entangling(std::vector<PassageRecord> &passages, int order, int strength)
{
    random_seed = (uint32_t)(labs((long)time(nullptr)) + 2);
    for (int i = 0; i < 108; ++i)
        random_in(0, 1);
    int M = (int)passages.size();
    if (M < 3) {
        fail_search(passages);
        return false;
    }
    // Only three arcs are ever drawn: a 4-entangling has no search.
    if (order == 4)
        CONS_FAIL("Not yet implemented");
    static const char *const names[] = {"Weak", "Strong", "Very strong"};
    fprintf(stderr, "%s 3-entangling:\n", names[strength >= 0 && strength <= 2 ? strength : 2]);
    int attempts = 0;
    bool found = false;
    while (!found && attempts < PANIC_LEVEL) {
        ++attempts;
        found = entangling_attempt(passages, strength);
    }
    if (!found) {
        cons_line("echo \" *** WARNING! Arc colouring has reached maximum panic level of %d.  Panicking!\"",
                  PANIC_LEVEL);
        fail_search(passages);
        fprintf(stderr, "Panic level reached %d.\n", attempts);
        return false;
    }
    for (size_t a = 0; a < arc_list.size(); ++a) {
        fprintf(stderr, "%c crossing %d for %d crossings\n", 'A', arc_list[a].start + 1, arc_list[a].length);
        for (int j = 0; j < arc_list[a].length; ++j) {
            int k = (arc_list[a].start + j) % M;
            const PassageRecord &p = passages[(size_t)k];
            fprintf(stderr, "%c%d:%d:%d ", p.over ? 'o' : 'u', k + 1, p.partner + 1, p.segment);
        }
        fprintf(stderr, "\n");
    }
    fprintf(stderr, "Panic level reached %d.\n", attempts);
    return true;
}

void find_entwining()
{
    CONS_FAIL("Not yet implemented");
}

} // namespace carc
