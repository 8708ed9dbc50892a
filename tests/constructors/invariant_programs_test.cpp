// The invariant programs' own code: QV-alex's polynomial against the
// published Alexander polynomials, and `homfly''s term text against the
// library's own text.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

extern "C" {
#include <homfly.h>
}

#include "constructors/alexander/alexander.h"
#include "constructors/homfly/homfly_program.h"

namespace {

qvalex::Polynomial polynomial_of(const char *data)
{
    std::string text = data;
    FILE *f = fmemopen(const_cast<char *>(text.data()), text.size(), "r");
    std::vector<qvalex::CrossingRow> rows;
    std::string error;
    EXPECT_TRUE(qvalex::read_crossing_data(f, rows, error)) << error;
    fclose(f);
    qvalex::Polynomial delta;
    EXPECT_TRUE(qvalex::alexander_polynomial(rows, delta, error)) << error;
    return delta;
}

std::vector<long long> coefficients(const qvalex::Polynomial &p)
{
    return std::vector<long long>(p.begin(), p.end());
}

TEST(AlexanderProgram, PolynomialsOfSmallKnots)
{
    // Crossing data as the main program writes it (standard diagrams).
    struct Case {
        const char *data;
        std::vector<long long> delta;
    } cases[] = {
        {"\n3\n3 1\n1 1\n2 1\n", {1, -1, 1}},            // trefoil
        {"\n3\n3 -1\n1 -1\n2 -1\n", {1, -1, 1}},         // its mirror
        {"\n5\n4 1\n5 1\n1 1\n2 1\n3 1\n", {1, -1, 1, -1, 1}},  // 5_1
        {"", {1}},                                       // no crossings
        {"\n1\n1 1\n", {1}},                             // one kink
    };
    for (const Case &c : cases)
        EXPECT_EQ(coefficients(polynomial_of(c.data)), c.delta) << c.data;
}

TEST(AlexanderProgram, RefusesBrokenData)
{
    for (const char *data : {"\nx\n", "\n3\n3 1\n1 1\n", "\n3\n4 1\n1 1\n2 1\n", "\n2\n1 0\n2 1\n", "\n-1\n"}) {
        std::string text = data;
        FILE *f = fmemopen(const_cast<char *>(text.data()), text.size(), "r");
        std::vector<qvalex::CrossingRow> rows;
        std::string error;
        EXPECT_FALSE(qvalex::read_crossing_data(f, rows, error)) << data;
        fclose(f);
    }
}

TEST(AlexanderProgram, Evaluations)
{
    qvalex::Coefficient v;
    ASSERT_TRUE(qvalex::evaluate_absolute({1, -1, 1, -1, 1, -1, 1}, -2, v));
    EXPECT_EQ(qvalex::coefficient_text(v), "127");
    ASSERT_TRUE(qvalex::evaluate_absolute({2, -3, 2}, -2, v));
    EXPECT_EQ(qvalex::coefficient_text(v), "16");
    EXPECT_EQ(qvalex::coefficient_text(-(static_cast<qvalex::Coefficient>(1) << 100)),
              "-1267650600228229401496703205376");
}

TEST(HomflyProgram, TermTextIsTheLibrarysText)
{
    for (const char *data : {
             "1\n\n6\n\n0 1  1 -1  2 1  0 -1  1 1  2 -1  \n\n0 1\n1 1\n2 1\n",
             "1\n\n6\n\n0 1  1 -1  2 1  0 -1  1 1  2 -1  \n\n0 -1\n1 -1\n2 -1\n",
             "2\n\n2\n\n0 1  1 -1 \n\n2\n\n0 -1 1 1\n\n0 1\n1 1\n",
             "1\n\n8\n\n0 1  1 -1  2 1  3 -1  1 1  0 -1  3 1  2 -1  \n\n0 1\n1 1\n2 -1\n3 -1\n",
         }) {
        std::vector<char> a(data, data + strlen(data) + 1), b = a;
        std::string library = homfly_str(a.data());
        Poly *p = homfly(b.data());
        qvhomfly::Terms terms;
        for (long i = 0; i < p->len; i++)
            terms[{p->term[i].m, p->term[i].l}] += p->term[i].coef;
        EXPECT_EQ(qvhomfly::terms_text(terms), library) << data;
    }
}

TEST(HomflyProgram, SplitUnknotsMultiplyByDelta)
{
    EXPECT_EQ(qvhomfly::terms_text(qvhomfly::delta_power(0)), "1");
    EXPECT_EQ(qvhomfly::terms_text(qvhomfly::delta_power(1)), " - M^-1L^-1 - M^-1L");
    EXPECT_EQ(qvhomfly::terms_text(qvhomfly::delta_power(2)), "M^-2L^-2 + 2M^-2 + M^-2L^2");
    qvhomfly::CrossingData data;
    std::string error;
    ASSERT_TRUE(qvhomfly::read_crossing_data("3\n\n0\n\n2\n\n0 1 0 -1\n\n0\n\n0 1\n", data, error)) << error;
    EXPECT_EQ(data.crossingless, 2);
    EXPECT_EQ(data.library_text, "1\n\n2\n\n0 1  0 -1  \n\n0 1\n");
    for (const char *bad : {"1\n\n2\n\n0 1 0 1\n\n0 1\n", "1\n\n2\n\n0 1 0 -1\n\n", "1\n\n2\n\n0 1 0 -1\n\n0 2\n",
                            "1\n\n1\n\n0 1\n\n0 1\n", "x"})
        EXPECT_FALSE(qvhomfly::read_crossing_data(bad, data, error)) << bad;
}

// The program's output for the crossing data: the polynomial's line, or
// the whole output when it is not "The polynomial is:" and one line.
std::string homfly_output(const std::string &data)
{
    FILE *in = tmpfile(), *out = tmpfile();
    fputs(data.c_str(), in);
    rewind(in);
    char name[] = "homfly", option[] = "-stdin";
    char *argv[] = {name, option, nullptr};
    int status = qvhomfly::homfly_main(2, argv, in, out);
    rewind(out);
    std::string text;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, out)) > 0)
        text.append(buffer, got);
    fclose(in);
    fclose(out);
    const std::string head = "The polynomial is:\n";
    if (status != 0 || text.rfind(head, 0) != 0)
        return "status " + std::to_string(status) + ": " + text;
    return text.substr(head.size());
}

qvhomfly::Terms library_polynomial(const std::string &data)
{
    std::vector<char> a(data.begin(), data.end());
    a.push_back('\0');
    Poly *p = homfly(a.data());
    qvhomfly::Terms terms;
    for (long i = 0; p && i < p->len; i++)
        terms[{p->term[i].m, p->term[i].l}] += p->term[i].coef;
    return terms;
}

// A split diagram (blocks that no crossing joins) is computed block by
// block: the polynomial of a split union is the product of the blocks'
// times delta for each block after the first, as the skein relation on
// split unknots gives.
TEST(HomflyProgram, SplitDiagramsAreTheProductOfTheirBlocks)
{
    const std::string trefoil = "1\n\n6\n\n0 1  1 -1  2 1  0 -1  1 1  2 -1  \n\n0 1\n1 1\n2 1\n";
    const std::string mirror = "1\n\n6\n\n0 1  1 -1  2 1  0 -1  1 1  2 -1  \n\n0 -1\n1 -1\n2 -1\n";
    const std::string hopf = "2\n\n2\n\n0 1  1 -1 \n\n2\n\n0 -1 1 1\n\n0 1\n1 1\n";
    const qvhomfly::Terms P = library_polynomial(trefoil), Q = library_polynomial(mirror),
                          H = library_polynomial(hopf);
    ASSERT_EQ(qvhomfly::terms_text(P), " - L^-4 - 2L^-2 + M^2L^-2");
    using qvhomfly::delta_power;
    using qvhomfly::multiply;
    using qvhomfly::terms_text;
    struct Case {
        const char *what;
        std::string data;
        qvhomfly::Terms want;
    } cases[] = {
        {"two trefoils side by side",
         "2\n\n6\n\n0 1 1 -1 2 1 0 -1 1 1 2 -1\n\n6\n\n3 1 4 -1 5 1 3 -1 4 1 5 -1\n\n"
         "0 1\n1 1\n2 1\n3 1\n4 1\n5 1\n",
         multiply(multiply(P, P), delta_power(1))},
        // The blocks' crossings interleaved, a split unknot between them,
        // a Hopf link as the third block.
        {"a trefoil, an unknot, a mirror trefoil and a Hopf link",
         "5\n\n6\n\n0 1 2 -1 4 1 0 -1 2 1 4 -1\n\n0\n\n6\n\n1 1 3 -1 5 1 1 -1 3 1 5 -1\n\n"
         "2\n\n6 1 7 -1\n\n2\n\n6 -1 7 1\n\n"
         "0 1\n1 -1\n2 1\n3 -1\n4 1\n5 -1\n6 1\n7 1\n",
         multiply(multiply(multiply(P, Q), H), delta_power(3))},
    };
    for (const Case &c : cases)
        EXPECT_EQ(homfly_output(c.data), terms_text(c.want) + "\n") << c.what;
    // A connected diagram goes to the library whole, as before.
    EXPECT_EQ(homfly_output(hopf), terms_text(H) + "\n");
}

} // namespace
