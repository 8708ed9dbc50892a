// Writing native knot files: round trips through `save` and `load` for
// every bead encoding (positions within each encoding's precision,
// component attributes, names, metadata), the writer's order, and the
// sections whose form depends on the data.
#include "model/link_files_fixture.h"

#include <cmath>

#include "model/byte_order.h"
#include "model/link.h"

namespace {

class NativeWrite : public LinkFilesTest {
  protected:
    // Two components with attributes of their own, named, with metadata.
    void build_link()
    {
        fixture_ring(12, 5.0);
        fixture_add_component({{0.3, 0.1, 2.2}, {1.7, -0.4, 2.9}, {2.6, 0.8, 3.7}}, false, "tail");
        component_table[0].red = 1, component_table[0].green = 0.5, component_table[0].blue = 0.25;
        component_table[1].red = 0, component_table[1].green = 1, component_table[1].blue = 0.75;
        component_table[0].radius = 0.4;
        component_table[1].radius = 1.25;
        set_link_name("ring and tail");
        meta_set("title", "round trip");
        sv::scmode = 4;
        per_component_radius = 1;
        sv::auto_colour = 0;
    }
    std::vector<Vector> positions() const { return std::vector<Vector>(bead_positions, bead_positions + bead_count); }
};

double largest_error(const std::vector<Vector> &a)
{
    double e = 0;
    for (int i = 0; i < (int)a.size(); ++i)
        e = std::fmax(e, std::fmax(std::fabs(a[i].x - bead_positions[i].x),
                                   std::fmax(std::fabs(a[i].y - bead_positions[i].y),
                                             std::fabs(a[i].z - bead_positions[i].z))));
    return e;
}

} // namespace

TEST_F(NativeWrite, RoundTripsKeepPositionsAttributesNamesAndMetadata)
{
    struct Encoding {
        const char *word;
        const char *tag;
        double tolerance;
    };
    // LOCS: half a step of the largest extent (10 / 64000) plus float
    // rounding; LOCC: half a step of 0.008 of the largest edge per bead
    // along the component; LOCF: single precision.
    const Encoding encodings[] = {
        {"float", "LOCF", 1e-6}, {"short", "LOCS", 10.0 / 64000}, {"char", "LOCC", 12 * 0.004 * 2.6},
        {"double", "LOCD", 0.0},
    };
    for (const Encoding &e : encodings) {
        fixture_empty_link();
        build_link();
        std::vector<Vector> before = positions();
        std::string line = std::string("save r.k ") + e.word;
        run(line.c_str());
        EXPECT_NE(output.find("link saved to `r.k'\n"), std::string::npos) << output;
        EXPECT_EQ(sv::sformat, 0) << "a format word applies to one save only";
        std::vector<Section> sections = split_sections(read_file("r.k"));
        EXPECT_NE(tags_of(sections).find(e.tag), std::string::npos) << tags_of(sections);

        fixture_empty_link();
        sv::scmode = 2;
        per_component_radius = 0;
        ASSERT_EQ(load("r.k"), 1) << output;
        ASSERT_EQ(component_count, 2) << e.word;
        ASSERT_EQ(bead_count, 15);
        EXPECT_LE(largest_error(before), e.tolerance) << e.word;
        EXPECT_EQ(component_table[0].closed, 1);
        EXPECT_EQ(component_table[1].closed, 0);
        EXPECT_STREQ(component_table[1].name, "tail");
        EXPECT_FLOAT_EQ(component_table[0].green, 0.5f);
        EXPECT_FLOAT_EQ(component_table[1].blue, 0.75f);
        EXPECT_FLOAT_EQ(component_table[0].radius, 0.4f);
        EXPECT_FLOAT_EQ(component_table[1].radius, 1.25f);
        ASSERT_NE(link_name, nullptr);
        EXPECT_STREQ(link_name, "ring and tail");
        NameValueEntry *m = nv_find(metadata_list, "title");
        ASSERT_NE(m, nullptr);
        EXPECT_STREQ(m->value, "round trip");
        EXPECT_EQ(fixture_check_invariants(), "");
    }
}

TEST_F(NativeWrite, IntegerEncodingMovesTheLinkOntoTheLatticeAndSaysWhatMoved)
{
    fixture_add_component({{0.25, 0, 0}, {1.25, 0, 0}, {1.25, 1, 0}, {0.75, 1.5, 0}}, true);
    run("save i.k LOCI");
    EXPECT_NE(output.find("translated by (-0.250000, 0.000000, 0.000000) to cubic lattice\n"), std::string::npos)
        << output;
    EXPECT_NE(output.find(" *** some vertices (1) had locations moved significantly\n"), std::string::npos) << output;
    fixture_empty_link();
    ASSERT_EQ(load("i.k"), 1);
    EXPECT_DOUBLE_EQ(bead_positions[1].x, 1);
    EXPECT_DOUBLE_EQ(bead_positions[3].x, 1) << "0.5 rounds away from zero";
    EXPECT_DOUBLE_EQ(bead_positions[3].y, 2) << "1.5 rounds away from zero";
}

TEST_F(NativeWrite, ShortEncodingOfCoincidingBeadsReadsBackExactly)
{
    fixture_add_component({{1.5, -2, 3}, {1.5, -2, 3}, {1.5, -2, 3}}, true);
    run("save s.k short");
    fixture_empty_link();
    ASSERT_EQ(load("s.k"), 1) << output;
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(bead_positions[i].x, 1.5);
        EXPECT_DOUBLE_EQ(bead_positions[i].y, -2);
        EXPECT_DOUBLE_EQ(bead_positions[i].z, 3);
    }
}

TEST_F(NativeWrite, SectionsComeInTheWritersOrder)
{
    build_link();
    cluster_count = 1;
    if (!bead_clusters)
        bead_clusters = static_cast<int8_t *>(calloc((size_t)bead_capacity, 1));
    memset(bead_clusters, 0, (size_t)bead_count);
    bead_clusters[2] = 1;
    bead_clusters[3] = -1;
    rational_fraction = {4, 3};
    tangle_holder_count = 1;
    tangle_holder_table[0] = TangleHolder{{0, 1, 2, 3}, 1, 1, 1.0, 0.0, {}, {}, {}, {}};
    sv::str_vm = 1;
    sv::itsave = 1;
    sv::svdate = 1;
    sv::iteration = 77;
    run("save o.k");
    std::vector<Section> s = split_sections(read_file("o.k"));
    EXPECT_EQ(tags_of(s), "NAME META IDEN VIEW Iter Date FRAC comp Attr Mcyl COLR LOCF comp Attr Mcyl COLR NAMC LOCF "
                          "THOL endf");
    EXPECT_EQ(read_file("o.k").substr(0, 16), std::string("Quorvane 1.0  \f\n"));
    std::string file = read_file("o.k");
    EXPECT_EQ(file.substr(file.size() - 8), "endf\n\n\n\n");
    // IDEN: the count, then index and byte of each bead with a non-zero byte.
    EXPECT_EQ(s[2].body, std::string("\0\0\0\1\0\2\1\0\3\xff", 10));
    EXPECT_EQ(s[4].body, std::string("\0\0\0\x4d", 4));
    // FRAC of small numbers: 16-bit p and q.
    EXPECT_EQ(s[6].body, std::string("\0\4\0\3", 4));
    // THOL: the bead numbers, negated for the hand flag.
    const Section &thol = s[s.size() - 2];
    ASSERT_EQ(thol.body.size(), 16u);
    EXPECT_EQ(be32_at(thol.body, 0), 0u);
    EXPECT_EQ(be32_at(thol.body, 4), (uint32_t)-1);
    EXPECT_EQ(be32_at(thol.body, 12), (uint32_t)-3);
}

TEST_F(NativeWrite, LargeFractionsUseThirtyTwoBits)
{
    fixture_square();
    rational_fraction = {40000, 3};
    run("save f.k");
    std::vector<Section> s = split_sections(read_file("f.k"));
    ASSERT_EQ(s[0].tag, "FRAC");
    EXPECT_EQ(s[0].body, std::string("\0\0\x9c\x40\0\0\0\3", 8));
}

// Grows the bead storage, so it runs in a child process of its own.
TEST_F(NativeWrite, ClustersOfMoreThan64000BeadsAreLeftOutAndTheRestIsWritten)
{
    EXPECT_EXIT(
        {
            allocate_beads(64100);
            fixture_empty_link();
            fixture_ring(64001, 100.0);
            cluster_count = 1;
            run("save big.k");
            bool complained = output.find(" *** too many beads (64001) to save clusters\n") != std::string::npos;
            bool written = tags_of(split_sections(read_file("big.k"))) == "comp Attr LOCF endf";
            exit(complained && written ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(NativeWrite, SavingNeverWritesTwist)
{
    fixture_square();
    sv::itw = 1;
    component_table[0].twist = 45;
    run("save t.k");
    EXPECT_EQ(tags_of(split_sections(read_file("t.k"))), "comp Attr LOCF endf");
}

// The integer encodings refuse coordinates they cannot hold (beyond 32 bits
// for LOCI; spans beyond the largest double, or not numbers, for LOCS and
// LOCC) instead of converting them out of range: nothing is written and the
// old file stays.  The float encodings take such links.
TEST_F(NativeWrite, CoordinatesAnIntegerEncodingCannotHoldRefuseTheSave)
{
    struct Case {
        std::vector<Vector> beads;
        const char *word;
        const char *tag;
    };
    const double huge = 1e308;
    const std::vector<Case> cases = {
        {{{0, 0, 0}, {1e30, 0, 0}, {1e30, 1, 0}}, "LOCI", "LOCI"},
        {{{0, 0, 0}, {0, -3e9, 0}, {0, 1, 0}}, "LOCI", "LOCI"},
        {{{0, 0, 0}, {0, 0, NAN}, {0, 1, 0}}, "LOCI", "LOCI"},
        {{{huge, 0, 0}, {-huge, 0, 0}, {0, 1, 0}}, "short", "LOCS"},
        {{{huge, 0, 0}, {-huge, 0, 0}, {0, 1, 0}}, "char", "LOCC"},
    };
    for (const Case &c : cases) {
        fixture_empty_link();
        fixture_add_component(c.beads, true);
        write_file("keep.k", "old contents");
        std::string line = std::string("save keep.k ") + c.word;
        run(line.c_str());
        EXPECT_NE(output.find(std::string(" *** coordinates of component 0 are too large for `") + c.tag +
                              "', nothing saved (save as float or double)\n"),
                  std::string::npos)
            << c.tag << output;
        EXPECT_EQ(output.find("link saved"), std::string::npos) << output;
        EXPECT_EQ(read_file("keep.k"), "old contents") << c.tag;
        EXPECT_EQ(folder_files(), std::vector<std::string>{"keep.k"}) << c.tag;
    }

    fixture_empty_link();
    fixture_add_component({{0, 0, 0}, {1e30, 0, 0}, {1e30, 1, 0}}, true);
    for (const char *word : {"double", "float", "short", "char"}) {
        std::string line = std::string("save far.k ") + word;
        run(line.c_str());
        EXPECT_NE(output.find("link saved to `far.k'\n"), std::string::npos) << word << output;
    }
    run("save far.k double");
    fixture_empty_link();
    ASSERT_EQ(load("far.k"), 1) << output;
    EXPECT_DOUBLE_EQ(bead_positions[1].x, 1e30);
}

// The bead sections that keep every value as it is (floats, doubles, and
// integers once on the lattice) hold, after their tag and length, each
// coordinate as the byte-order stream routines write it: awkward values
// (signed zero, subnormal, beyond the float range) included, for a
// component of its own and for one after another.
TEST_F(NativeWrite, ExactBeadSectionsHoldEachValueAsTheByteOrderRoutinesWriteIt)
{
    fixture_add_component({{0, -0.0, 1e-310}, {3.4e38, 1e39, -1.0 / 3}, {1e300, -7.25, 2}}, true);
    fixture_ring(40, 3.7);
    struct Encoding {
        const char *word, *tag;
        size_t size;
        void (*put)(const Vector &, FILE *);
    };
    const Encoding encodings[] = {
        {"float", "LOCF", 12, [](const Vector &v, FILE *f) { write_vector_as_be_floats(&v, f); }},
        {"double", "LOCD", 24,
         [](const Vector &v, FILE *f) {
             double xyz[3] = {v.x, v.y, v.z};
             write_be64x3(xyz, f);
         }},
    };
    for (const Encoding &e : encodings) {
        std::string line = std::string("save x.k ") + e.word;
        run(line.c_str());
        std::vector<Section> sections = split_sections(read_file("x.k"));
        int component = 0;
        for (const Section &s : sections) {
            if (s.tag != e.tag)
                continue;
            ASSERT_LT(component, component_count);
            const Component &c = component_table[component++];
            FILE *f = tmpfile();
            for (int i = c.first; i <= c.last; ++i)
                e.put(bead_positions[i], f);
            long n = ftell(f);
            std::string expected((size_t)n, 0);
            rewind(f);
            ASSERT_EQ(fread(&expected[0], 1, (size_t)n, f), (size_t)n);
            fclose(f);
            EXPECT_EQ(s.body.size(), e.size * (size_t)(c.last - c.first + 1)) << e.tag;
            EXPECT_TRUE(s.body == expected) << e.tag << " of component " << component - 1;
        }
        EXPECT_EQ(component, 2) << e.tag;
    }
    // LOCI: the link on the lattice, every coordinate a signed 32-bit value.
    fixture_empty_link();
    fixture_add_component({{0, 0, 0}, {-70000, 3, 0}, {-70000, 3, 2147483000}, {5, -1, 2147483000}}, true);
    run("save i.k LOCI");
    std::vector<Section> sections = split_sections(read_file("i.k"));
    ASSERT_EQ(tags_of(sections), "comp Attr LOCI endf");
    const int32_t expected[] = {0, 0, 0, -70000, 3, 0, -70000, 3, 2147483000, 5, -1, 2147483000};
    ASSERT_EQ(sections[2].body.size(), sizeof expected);
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ((int32_t)be32_at(sections[2].body, 4 * (size_t)k), expected[k]) << k;
}
