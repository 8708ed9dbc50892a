// Reaction-path trees with the built knot-distance program on synthetic
// distance files (slots of its table: 0 the unknot 1/1, 1 and 2 the
// trefoils 3/1 and 3/2, 3 the figure eight 5/3, 4 5/1), plain and gzip:
// the tree, the crossing limit, the remembered trees and `tdist'; and the
// flags of the graph launches.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <zlib.h>

#include "command/constructor.h"
#include "common/common.h"
#include "common/line_runner.h"
#include "constructors/constructor_runs.h"
#include "fixtures/capture.h"
#include "fixtures/tsolver_scratch.h"
#include "model/files.h"
#include "tools/nexalon.h"
#include "tools/upcalls.h"

namespace {

class ReactionPaths : public TsolverScratch {
protected:
    void SetUp() override
    {
        set_up_scratch("rpath");
        // 3/1 neighbours the unknot, the other trefoil 3/2, the figure
        // eight and 5/1; 3/2 neighbours the unknot too.
        std::string bits = distance_bits({{1, 0}, {1, 2}, {1, 3}, {1, 4}, {2, 0}});
        write_binary_file(dir + "/tDistvalues3.dat", bits);
        gzFile g = gzopen((dir + "/tDistvalues3.dat.gz").c_str(), "wb");
        gzwrite(g, bits.data(), (unsigned)bits.size());
        gzclose(g);
    }

    std::string rpath(int p, int q)
    {
        std::string line = "tsolver rpath " + std::to_string(p) + " " + std::to_string(q);
        return run_command(line.c_str());
    }
};

std::vector<std::string> labels(const RpathNode *root)
{
    std::vector<std::string> v;
    for (const RpathNode *n = root; n; n = n->next)
        v.push_back(n->label + (n->expanded ? "+" : ""));
    return v;
}

} // namespace

TEST_F(ReactionPaths, TreesFromBothFiles)
{
    std::string out = rpath(3, 1);
    EXPECT_NE(out.find("Reaction pathway from N(3/1) to unknot, maximum crossing number of 3\n"), std::string::npos)
        << out;
    EXPECT_NE(out.find("found rpath in "), std::string::npos) << out;
    ASSERT_NE(rpath_root, nullptr);
    // Depth first, each fraction expanded once; 5/3 and 5/1 have more
    // crossings than the root.  The second 3/1 is not expanded again.
    EXPECT_EQ(labels(rpath_root), (std::vector<std::string>{"3_1 3/1+", "0_1 1/1", "3_1* 3/2+", "0_1 1/1",
                                                             "3_1 3/1"}));
    ASSERT_EQ(rpath_root->children.size(), 2u);
    EXPECT_EQ(rpath_root->children[1]->children.size(), 2u);
    EXPECT_EQ(rpath_root->children[1]->children[0]->depth, 2);
    EXPECT_EQ(rpath_root->children[1]->children[1]->children.size(), 0u);
    // The same fraction again: the remembered tree, nothing launched.
    RpathNode *first = rpath_root;
    out = rpath(3, 1);
    EXPECT_EQ(rpath_root, first);
    EXPECT_EQ(out, "");
    // The uncompressed file makes a tree of its own.
    run_command("tsolver tdist uncomp");
    EXPECT_EQ(tsolver.distances_mode, 2);
    EXPECT_TRUE(tsolver.distances_file_path.empty());
    out = rpath(3, 1);
    EXPECT_NE(rpath_root, first);
    EXPECT_EQ(labels(rpath_root).size(), 5u);
    EXPECT_NE(tsolver.distances_file_path.find("tDistvalues3.dat"), std::string::npos);
    EXPECT_EQ(tsolver.distances_file_path.find(".gz"), std::string::npos);
    RpathNode *second = rpath_root;
    run_command("tsolver tdist comp");
    rpath(3, 1);
    EXPECT_EQ(rpath_root, first);
    run_command("tsolver tdist uncomp");
    rpath(3, 1);
    EXPECT_EQ(rpath_root, second);
    // Below two crossings: one node, no launch.
    rpath(1, 1);
    EXPECT_EQ(labels(rpath_root), (std::vector<std::string>{"0_1 1/1"}));
    // The largest crossing number may be given.
    out = rpath(5, 3);
    EXPECT_NE(out.find("N(5/3) to unknot, maximum crossing number of 4\n"), std::string::npos) << out;
    EXPECT_NE(run_command("tsolver rpath 5 1 9").find("N(5/1) to unknot, maximum crossing number of 9\n"),
              std::string::npos);
}

TEST_F(ReactionPaths, MissingFilesAndStrayReplies)
{
    // Neither the scratch folder nor any folder of the read path (the
    // home ships the files) holds one.
    std::remove((dir + "/tDistvalues3.dat.gz").c_str());
    SearchPathNode *read_list = read_search_list;
    read_search_list = nullptr;
    EXPECT_EQ(run_command("tsolver rpath 3 1"), " *** Can't find knot distances file (compressed bitfield version).\n");
    EXPECT_EQ(run_command("tsolver 3drpath 10 20"),
              " *** Can't find knot distances file (compressed bitfield version).\n *** no way!\n");
    read_search_list = read_list;
    // A reply line with no tree being expanded is refused.
    EXPECT_EQ(run_command("tsolver rpdata 3 1 1 \"x\""), " *** No reaction-path node is being expanded.\n");
}

TEST_F(ReactionPaths, GraphLaunchFlags)
{
    // The launches are kept instead of run; every other line runs.
    std::vector<std::string> kept;
    static std::vector<std::string> *lines;
    static int (*saved)(char *);
    lines = &kept;
    saved = line_executor;
    line_executor = [](char *line) {
        if (strncmp(line, "construct ", 10) != 0)
            return saved(line);
        lines->push_back(line);
        return 1;
    };
    std::string path;
    ASSERT_EQ(find_distances_file(), 1);
    path = tsolver.distances_file_path;
    tsolver.zoo_mode = 1;
    tsolver.dist_graph_choice = 1;
    struct Case {
        const char *line;
        const char *launch;
    } cases[] = {
        {"tsolver 3drpath 10 20", "10 20 FILE TEMP 396"},
        {"tsolver 3d neighbours 3 2", "3 2 FILE TEMP 412"},
        {"nexalon 3dr short 5 7", "5 7 FILE TEMP 492 0 0 0"},
        {"nexalon 3dr short 3 1 5 2", "3 1 FILE TEMP 428 5 2 0"},
    };
    const char *folder = tools_upcalls.preferences_folder_escaped && *tools_upcalls.preferences_folder_escaped
                             ? *tools_upcalls.preferences_folder_escaped
                             : ".";
    for (const Case &c : cases) {
        kept.clear();
        run_command(c.line);
        ASSERT_EQ(kept.size(), 1u) << c.line;
        std::string want = std::string("construct KnotDistance 102323 ") + c.launch;
        want.replace(want.find("FILE"), 4, path);
        want.replace(want.find("TEMP"), 4, folder);
        EXPECT_EQ(kept[0], want) << c.line;
    }
    // A flat graph is off with " 3D", the catalogue off with "rat".
    tsolver.dist_graph_choice = 2;
    tsolver.zoo_mode = 2;
    kept.clear();
    run_command("tsolver 3drpath 10 20");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_NE(kept[0].find(" 12"), std::string::npos) << kept[0];
    EXPECT_EQ(kept[0].substr(kept[0].size() - 3), " 12");
    // Another word after three words launches nothing.
    kept.clear();
    run_command("tsolver 3drpath foo 1 2");
    EXPECT_TRUE(kept.empty());
    line_executor = saved;
}
