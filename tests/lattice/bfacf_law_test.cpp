// The law of the BFACF chain: exact detailed balance of the selector over
// every polygon of up to 8 edges (with the stationary weight n z^n, the
// edge being drawn uniformly), the cubic-lattice polygon counts as an
// independent check of that enumeration, the mean length at small z
// against the exact series, the critical point, and q = 1 of BFACFq.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <map>
#include <set>
#include <string>

#include "common/random.h"
#include "fixtures/lattice_knots.h"

namespace {

// The polygon's NEWS text, walked from its first edge.
std::string news_of(const LatticeKnot *k)
{
    std::string s((size_t)k->edge_count + 8, '\0');
    get_news_string(&s[0], k);
    s.resize(strlen(s.c_str()));
    return s;
}

struct Interval {
    double lo, hi;
};

// The intervals of u between the selector's thresholds.
std::vector<Interval> u_intervals(const LatticeComponent *c)
{
    std::set<double> cuts = {0.0, 1.0};
    for (double t : {c->p_minus, c->p_zero, c->straight, c->ell, c->u, c->crank_zero, c->crank})
        if (t > 0 && t < 1)
            cuts.insert(t);
    std::vector<Interval> out;
    double prev = 0;
    for (double t : cuts)
        if (t > 0) {
            out.push_back({prev, t});
            prev = t;
        }
    return out;
}

// The intervals of w on which (int)(w k) is constant for k = 2, 3, 4.
const Interval w_intervals[] = {{0, 0.25}, {0.25, 1.0 / 3}, {1.0 / 3, 0.5}, {0.5, 2.0 / 3}, {2.0 / 3, 0.75}, {0.75, 1}};

// Every outcome of one attempt from the polygon, with its probability, by
// polygon key (the polygon itself for a refused move).
std::map<std::string, double> transitions(const std::string &news, double z, std::map<std::string, std::string> *news_by_key)
{
    std::map<std::string, double> out;
    LatticeKnot *probe = lattice_knot_of_news(news, z);
    int n = probe->edge_count;
    std::vector<Interval> us = u_intervals(probe->first_component);
    free_lattice_knot(probe);
    for (int i = 0; i < n; i++)
        for (const Interval &u : us) {
            auto attempt = [&](double w, double weight, bool *picked) {
                LatticeKnot *k = lattice_knot_of_news(news, z);
                LatticeEdge *e = k->first_component->first_edge;
                for (int j = 0; j < i; j++)
                    e = e->next;
                bfacf_move_scripted(k, e, (u.lo + u.hi) / 2, w, picked);
                EXPECT_EQ(check_lattice_knot(k), 0);
                std::string key = polygon_key(k);
                (*news_by_key)[key] = news_of(k);
                out[key] += weight;
                free_lattice_knot(k);
            };
            bool picked = false;
            // First without knowing whether a direction is drawn; when it
            // is, the draw is enumerated instead.
            LatticeKnot *k = lattice_knot_of_news(news, z);
            LatticeEdge *e = k->first_component->first_edge;
            for (int j = 0; j < i; j++)
                e = e->next;
            bfacf_move_scripted(k, e, (u.lo + u.hi) / 2, 0.1, &picked);
            free_lattice_knot(k);
            double base = (u.hi - u.lo) / n;
            if (!picked)
                attempt(0.1, base, nullptr);
            else
                for (const Interval &w : w_intervals)
                    attempt((w.lo + w.hi) / 2, base * (w.hi - w.lo), nullptr);
        }
    return out;
}

int length_of_key(const std::map<std::string, std::string> &news_by_key, const std::string &key)
{
    return (int)news_by_key.at(key).size();
}

}  // namespace

TEST(BfacfLaw, DetailedBalanceHoldsExactlyOnEveryPolygonUpToEightEdges)
{
    SmallLattice small(24);
    const double z = 0.2;
    std::map<std::string, std::string> news_by_key;
    std::map<std::string, std::map<std::string, double>> T;
    LatticeKnot *square = lattice_knot_of_news("NESW", z);
    std::string start = polygon_key(square);
    news_by_key[start] = "NESW";
    free_lattice_knot(square);
    std::deque<std::string> queue = {start};
    std::set<std::string> seen = {start};
    while (!queue.empty()) {
        std::string key = queue.front();
        queue.pop_front();
        T[key] = transitions(news_by_key[key], z, &news_by_key);
        for (const auto &[to, p] : T[key]) {
            if (seen.count(to))
                continue;
            seen.insert(to);
            if (length_of_key(news_by_key, to) <= 8)
                queue.push_back(to);
            else
                T[to] = transitions(news_by_key[to], z, &news_by_key);
        }
    }
    // The classes reached are the cubic-lattice polygons up to translation:
    // 3, 22 and 207 of 4, 6 and 8 edges.
    std::map<int, int> count;
    for (const std::string &key : seen)
        count[length_of_key(news_by_key, key)]++;
    EXPECT_EQ(count[4], 3);
    EXPECT_EQ(count[6], 22);
    EXPECT_EQ(count[8], 207);
    // Probabilities add up to 1, and pi(P) T(P -> Q) = pi(Q) T(Q -> P) with
    // pi(P) = n z^n.
    int pairs = 0;
    for (const auto &[from, row] : T) {
        double total = 0;
        for (const auto &[to, p] : row)
            total += p;
        EXPECT_NEAR(total, 1.0, 1e-12);
        int n = length_of_key(news_by_key, from);
        if (n > 8)
            continue;
        for (const auto &[to, p] : row) {
            if (to == from)
                continue;
            int m = length_of_key(news_by_key, to);
            double back = T.count(to) && T[to].count(from) ? T[to][from] : 0.0;
            double lhs = n * pow(z, n) * p, rhs = m * pow(z, m) * back;
            EXPECT_NEAR(lhs, rhs, 1e-12 * std::max(lhs, rhs)) << news_by_key[from] << " -> " << news_by_key[to];
            pairs++;
        }
    }
    EXPECT_GT(pairs, 1000);
}

namespace {

// Mean length and its standard error (batch means) after a burn-in.
void mean_length(double z, long long moves, double *mean, double *error)
{
    sRand(4711);
    LatticeKnot *k = lattice_knot_of_news("NESW", z);
    for (int i = 0; i < 20000; i++)
        bfacf_move(k);
    const int batches = 50;
    long long per = moves / batches;
    std::vector<double> means;
    for (int b = 0; b < batches; b++) {
        double sum = 0;
        for (long long i = 0; i < per; i++) {
            bfacf_move(k);
            sum += k->edge_count;
        }
        means.push_back(sum / per);
    }
    EXPECT_EQ(check_lattice_knot(k), 0);
    free_lattice_knot(k);
    double m = 0, v = 0;
    for (double x : means)
        m += x;
    m /= batches;
    for (double x : means)
        v += (x - m) * (x - m);
    *mean = m;
    *error = sqrt(v / (batches - 1) / batches);
}

// sum n^2 p_n z^n / sum n p_n z^n, the mean length of n p_n z^n, with
// the cubic-lattice polygon counts per site for n = 4 .. 22.
double exact_mean_length(double z)
{
    const double p[] = {3, 22, 207, 2412, 31754, 452640, 6840774, 108088232, 1768560270, 29764630632.0};
    double num = 0, den = 0;
    for (int i = 0; i < 10; i++) {
        int n = 4 + 2 * i;
        num += n * n * p[i] * pow(z, n);
        den += n * p[i] * pow(z, n);
    }
    return num / den;
}

}  // namespace

TEST(BfacfLaw, MeanLengthAtSmallZFollowsTheRootedPolygonSeries)
{
    // The series (its terms beyond n = 22 add less than 0.002 at 0.15).
    EXPECT_NEAR(exact_mean_length(0.1), 4.258, 0.0005);
    EXPECT_NEAR(exact_mean_length(0.15), 4.764, 0.002);
    const struct {
        double z, mean;
    } cases[] = {{0.1, 4.258}, {0.15, 4.764}};
    for (const auto &c : cases) {
        double mean, error;
        mean_length(c.z, 4000000, &mean, &error);
        EXPECT_GT(error, 0);
        EXPECT_LT(error, 0.01);
        EXPECT_NEAR(mean, c.mean, 4 * error + 0.0005) << "z = " << c.z << ", error " << error;
    }
}

// The z-value table's promise, checked with a run of our own: a trefoil
// run at the table's z for length 60 has mean length 60 over the moves it
// makes (the table's convention; over the moves attempted the mean is a
// few per cent shorter, since compact conformations refuse more moves),
// within three standard errors of this run and the table's own error.
TEST(BfacfLaw, TrefoilAtTheTableZHasTheTableLength)
{
    double z = 0;
    ASSERT_EQ(lookup_z_value(60, "3_1", &z), 1);
    SmallLattice lattice(128);
    sRand(4711);
    LatticeKnot *k = lattice_knot_of_news("UUEEEDDWSWWUWNNEESSSWWDDENNU", z, 20000);
    ASSERT_EQ(polygon_determinant(lattice_polygons(k)[0]), 3);
    for (int i = 0; i < 1000000; i++)
        bfacf_move(k);
    const int batches = 20;
    const long long per = 1000000;
    double made = 0, made2 = 0, attempted = 0;
    for (int b = 0; b < batches; b++) {
        double sum = 0, all = 0;
        long long count = 0;
        for (long long i = 0; i < per; i++) {
            if (bfacf_move(k)) {
                sum += k->edge_count;
                count++;
            }
            all += k->edge_count;
        }
        made += sum / count;
        made2 += (sum / count) * (sum / count);
        attempted += all / per;
    }
    double mean = made / batches;
    double error = sqrt((made2 / batches - mean * mean) / (batches - 1));
    EXPECT_EQ(polygon_determinant(lattice_polygons(k)[0]), 3);
    free_lattice_knot(k);
    EXPECT_LT(error, 2.0);
    EXPECT_NEAR(mean, 60, 3 * error + 0.3) << "error " << error;
    EXPECT_LT(attempted / batches, mean - 0.5);
}

TEST(BfacfLaw, LengthGrowsWithoutBoundAboveTheCriticalPointOnly)
{
    SmallLattice big(256);
    sRand(99);
    LatticeKnot *below = lattice_knot_of_news("NESW", 0.20, 20000);
    LatticeKnot *above = lattice_knot_of_news("NESW", 0.23, 20000);
    double sum_below = 0;
    int samples = 0;
    for (int i = 0; i < 3000000; i++) {
        bfacf_move(below);
        bfacf_move(above);
        if (i > 1000000 && i % 100 == 0) {
            sum_below += below->edge_count;
            samples++;
        }
    }
    EXPECT_LT(sum_below / samples, 60);
    EXPECT_GT(above->edge_count, 600);
    EXPECT_EQ(check_lattice_knot(above), 0);
    free_lattice_knot(below);
    free_lattice_knot(above);
}

TEST(BfacfLaw, BfacfqWithQOneIsBfacf)
{
    LatticeKnot *k = lattice_knot_of_news("NESW", 0.2);
    init_q_probabilities(k, 100, false, 0.2, 1.0);
    const LatticeComponent *c = k->first_component;
    for (int n = 4; n < 100; n++) {
        const LengthTableRecord &r = k->length_table[n];
        EXPECT_NEAR(r.p_plus, c->p_plus, 1e-15);
        EXPECT_NEAR(r.p_zero, c->p_zero, 1e-15);
        EXPECT_NEAR(r.p_minus, c->p_minus, 1e-15);
        EXPECT_NEAR(r.straight, c->straight, 1e-15);
        EXPECT_NEAR(r.ell, c->ell, 1e-15);
        EXPECT_NEAR(r.u, c->u, 1e-15);
        EXPECT_NEAR(r.crank_zero, c->crank_zero, 1e-15);
        EXPECT_NEAR(r.crank, c->crank, 1e-15);
    }
    EXPECT_EQ(k->length_table[3].p_plus, 0.0);
    // The same draws give the same run under both selectors.
    LatticeKnot *q = lattice_knot_of_news("NESW", 0.2);
    init_q_probabilities(q, 1000, false, 0.2, 1.0);
    sRand(5);
    for (int i = 0; i < 200000; i++)
        bfacf_move(k);
    sRand(5);
    for (int i = 0; i < 200000; i++)
        bfacfq_move(q);
    EXPECT_EQ(polygon_key(k), polygon_key(q));
    // q = 2 at n = 4, z = 0.20815, as the formula says.
    double z = 0.20815, z2 = z * z;
    init_q_probabilities(q, 16, false, z, 2.0);
    EXPECT_NEAR(q->length_table[4].p_plus, z2 * 6 / (3 * z2 * 6 + 4), 1e-15);
    EXPECT_NEAR(q->length_table[4].p_minus, 2 / (3 * z2 * 4 + 2), 1e-15);
    free_lattice_knot(k);
    free_lattice_knot(q);
}
