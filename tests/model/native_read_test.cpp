// Reading native knot files written by the tests' own writer: every bead
// encoding, the attributes and link-wide sections, unknown sections, and
// every malformed case with its complaint, "aborting load" and the link
// as it was before the load.
#include "model/link_files_fixture.h"

#include <cmath>

#include "model/link.h"
#include "model/snapshot.h"

namespace {

// Builds a whole file of one component: header, comp, an Attr word whose bit 0 is the closed flag,
// one bead section and endf. The encoding doubles as the section's tag, so a test varies only the
// bytes of the body.
NativeBytes one_component(const char *encoding, const NativeBytes &body, bool closed = true)
{
    NativeBytes f;
    f.header().tag("comp").tag("Attr").u32(closed ? 1 : 0).section(encoding, body).end();
    return f;
}

// The index is not checked against bead_count, so a caller first asserts that the load succeeded.
// The EXPECT forms let all three coordinates of a bead be reported at once.
void expect_bead(int i, double x, double y, double z)
{
    EXPECT_DOUBLE_EQ(bead_positions[i].x, x) << "bead " << i;
    EXPECT_DOUBLE_EQ(bead_positions[i].y, y) << "bead " << i;
    EXPECT_DOUBLE_EQ(bead_positions[i].z, z) << "bead " << i;
}

class NativeRead : public LinkFilesTest {};

} // namespace

TEST_F(NativeRead, EachBeadEncodingDecodes)
{
    {
        NativeBytes b;
        // Two beads of three 32-bit floats, 24 bytes, so the component must span beads 0 to 1.
        // Each value is exact in single precision, which lets expect_bead compare it as a double.
        b.f32(1.5f).f32(-2).f32(0.25f).f32(3).f32(4).f32(5);
        ASSERT_EQ(load_bytes(one_component("LOCF", b, false).str()), 1) << output;
        ASSERT_EQ(component_count, 1);
        EXPECT_EQ(component_table[0].first, 0);
        EXPECT_EQ(component_table[0].last, 1);
        EXPECT_EQ(component_table[0].closed, 0);
        expect_bead(0, 1.5, -2, 0.25);
        expect_bead(1, 3, 4, 5);
    }
    {
        NativeBytes b;
        // 0.1, -1e-9 and 12345.678901234 are not exact in single precision, so a reader that
        // passed the values through float would fail here. Nine doubles of 8 bytes make three
        // beads.
        b.f64(0.1).f64(-1e-9).f64(12345.678901234).f64(2).f64(3).f64(4).f64(5).f64(6).f64(7);
        ASSERT_EQ(load_bytes(one_component("LOCD", b).str()), 1) << output;
        ASSERT_EQ(bead_count, 3);
        expect_bead(0, 0.1, -1e-9, 12345.678901234);
        expect_bead(2, 5, 6, 7);
        EXPECT_EQ(component_table[0].closed, 1);
    }
    {
        NativeBytes b;
        // The negative entries check that the 32-bit words are read as signed.
        b.i32(-3).i32(7).i32(2000000).i32(0).i32(0).i32(-1);
        ASSERT_EQ(load_bytes(one_component("LOCI", b).str()), 1) << output;
        expect_bead(0, -3, 7, 2000000);
        expect_bead(1, 0, 0, -1);
    }
    {
        // position = minimum + scale * q, q unsigned
        NativeBytes b;
        // The scale comes first, then the minimum (1, 2, -3), then three 16-bit numbers for each
        // bead. For bead 0, y is 2 + 0.5 * 10 = 7. The 65535 shows that q is unsigned: read as -1
        // it would give z = -3.5 in place of 32764.5.
        b.f32(0.5f).f32(1).f32(2).f32(-3).u16(0).u16(10).u16(65535).u16(4).u16(0).u16(2);
        ASSERT_EQ(load_bytes(one_component("LOCS", b).str()), 1) << output;
        ASSERT_EQ(bead_count, 2);
        expect_bead(0, 1, 7, -3 + 0.5 * 65535);
        expect_bead(1, 3, 2, -2);
    }
    {
        // bead k = bead k-1 + (dx sx, dy sy, dz sz), d signed bytes
        NativeBytes b;
        b.f32(0.5f).f32(0.25f).f32(2).f32(1).f32(1).f32(1);
        // With scales 0.5, 0.25 and 2, the first step is (-1.5, 1, 254) and the second (-64, 0,
        // -2). The steps add up, so bead 2 depends on bead 1 being right. 127 and -128 are the
        // ends of the signed byte range.
        b.byte(-3).byte(4).byte(127).byte(-128).byte(0).byte(-1);
        ASSERT_EQ(load_bytes(one_component("LOCC", b).str()), 1) << output;
        ASSERT_EQ(bead_count, 3);
        expect_bead(0, 1, 1, 1);
        expect_bead(1, 1 - 1.5, 1 + 1, 1 + 254);
        expect_bead(2, 1 - 1.5 - 64, 2, 255 - 2);
    }
    {
        // One bead: the six floats and no steps.
        NativeBytes b;
        b.f32(1).f32(1).f32(1).f32(9).f32(8).f32(7);
        ASSERT_EQ(load_bytes(one_component("LOCC", b).str()), 1) << output;
        ASSERT_EQ(bead_count, 1);
        expect_bead(0, 9, 8, 7);
    }
    EXPECT_EQ(fixture_check_invariants(), "");
}

TEST_F(NativeRead, AttributesAndLinkWideSections)
{
    sv::auto_colour = 0;
    knot_drawing_mode = 3;  // smooth tubes and cylinders
    NativeBytes name, meta, iden, frac, thol, view, namc, colr, comm;
    name.raw("Hopf link");
    // The length, 20, counts the 4-byte name length, the 5 letters of the name and the 11 of the
    // value. The value's own length is not stored: it is what remains, 20 - 4 - 5 = 11. Since the
    // length is already in these bytes, META is added below with tag and raw, not with section.
    meta.i32(5 + 11 + 4).i32(5).raw("title").raw("two circles");
    // A 32-bit count of clusters, then a 16-bit bead number and a signed byte for each bead that
    // belongs to one. Beads not listed, such as bead 0, must read back as 0.
    iden.u32(2).u16(1).byte(1).u16(5).byte(-2);
    frac.u16(3).u16(0xfffb);  // 3/-5, sign-extended
    // One holder is four 32-bit bead numbers. The minus sign on bead 1 is not part of the number:
    // it sets the hand flag, so the holder must come back with hand 1 and beads[1] equal to 1.
    thol.i32(0).i32(-1).i32(2).i32(3);
    for (int i = 0; i < 16; ++i) {
        double d = i * 0.5;
        char bytes[8];
        // The sixteen doubles go in as they lie in memory, through raw and not through f64, so
        // VIEW is in the machine's own byte order. They fill 128 bytes, and the last is 15 * 0.5 =
        // 7.5.
        memcpy(bytes, &d, 8);
        view.raw(std::string(bytes, 8));
    }
    namc.raw("ring");
    colr.f32(1).f32(0.5f).f32(0.25f);
    NativeBytes f;
    // IDEN stands before any bead section, so the cluster of bead 5 has to be kept until the
    // components that supply beads 0 to 5 have been read.
    f.header().section("NAME", name).tag("META").raw(meta.str()).section("IDEN", iden).section("VIEW", view);
    f.tag("Iter").u32(4321).tag("Date").u32(1234567890).section("FRAC", frac);
    // One unknown tag of each kind: capitals carry a length and a body, mixed case with digits
    // carries a single 4-byte word, and all small letters carry nothing. Misjudging one would
    // leave the reader in the middle of data when it looks for the next tag.
    f.section("ZZZZ", NativeBytes().raw("skipped bytes")).tag("Zq17").u32(99).tag("zzzz");
    // Every bit of Attr is set except bit 0, so a reader that tested the whole word for non-zero
    // would wrongly close this component.
    f.tag("comp").tag("Attr").u32(0xfffffffe).tag("Mcyl").f32(0.75f).section("COLR", colr).tag("Twst").f32(30);
    f.section("NAMC", namc);
    f.section("LOCF", NativeBytes().f32(0).f32(0).f32(0).f32(1).f32(0).f32(0).f32(1).f32(1).f32(0));
    // This component has no Attr, so it takes the default. Its NAMC follows the beads while that
    // of the first component came before them; both orders must be accepted.
    f.tag("comp").section("LOCF", NativeBytes().f32(5).f32(5).f32(5).f32(6).f32(6).f32(6).f32(7).f32(7).f32(7));
    f.section("NAMC", NativeBytes().raw("elevenchars"));
    // The holder's numbers count through the whole link: beads 0 to 2 are in the first component
    // and bead 3 is the first bead of the second.
    f.section("THOL", thol).end();

    ASSERT_EQ(load_bytes(f.str()), 1) << output;
    // The holder names bead 1, inside the open component: computing its
    // geometry after the load complains, and the holder stays as read.
    EXPECT_EQ(output, "link loaded from `t.k'\n *** all beads must be at the end point of an open component\n"
                      "Hopf link\nRational knot with fraction 3/-5.\n");
    ASSERT_EQ(component_count, 2);
    EXPECT_EQ(component_table[0].closed, 0) << "bit 0 of Attr only";
    EXPECT_EQ(component_table[1].closed, 1) << "a component is closed unless Attr says otherwise";
    EXPECT_DOUBLE_EQ(component_table[0].radius, 0.75);
    EXPECT_DOUBLE_EQ(component_table[0].red, 1);
    EXPECT_DOUBLE_EQ(component_table[0].green, 0.5);
    EXPECT_DOUBLE_EQ(component_table[0].blue, 0.25);
    EXPECT_EQ(sv::scmode, 4);
    EXPECT_EQ(sv::ccmode, 4);
    EXPECT_DOUBLE_EQ(component_table[0].twist, 30);
    EXPECT_EQ(sv::itw, 1) << "a Twst section turns per-component twist on";
    EXPECT_STREQ(component_table[0].name, "ring");
    EXPECT_STREQ(component_table[1].name, "") << "an 11-character name is dropped";
    // Stops the test on a null name, because the string comparison that follows would read through
    // the pointer.
    ASSERT_NE(link_name, nullptr);
    EXPECT_STREQ(link_name, "Hopf link");
    NameValueEntry *e = nv_find(metadata_list, "title");
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->value, "two circles");
    EXPECT_EQ(cluster_count, 2);
    EXPECT_EQ(bead_clusters[1], 1);
    EXPECT_EQ(bead_clusters[5], -2);
    EXPECT_EQ(bead_clusters[0], 0);
    EXPECT_EQ(sv::iteration, 4321);
    EXPECT_EQ(loaded_save_time, 1234567890u);
    EXPECT_EQ(rational_fraction.p, 3);
    EXPECT_EQ(rational_fraction.q, -5);
    EXPECT_DOUBLE_EQ(view_rotation[15], 7.5);
    ASSERT_EQ(tangle_holder_count, 1);
    EXPECT_EQ(tangle_holder_table[0].hand, 1);
    EXPECT_EQ(tangle_holder_table[0].beads[1], 1);
    EXPECT_EQ(tangle_holder_table[0].beads[3], 3);
    EXPECT_DOUBLE_EQ(tangle_holder_table[0].mass, 1.0);
    EXPECT_EQ(fixture_check_invariants(), "");
}

TEST_F(NativeRead, HeaderAndEndfOnlyGiveNoComponents)
{
    // Reading stops at endf, so what follows need not be a valid section. A file without any comp
    // loads with success; only a comp that gets no beads is an error.
    EXPECT_EQ(load_bytes(NativeBytes().header().end().raw("trailing bytes are free").str()), 1) << output;
    EXPECT_EQ(component_count, 0);
}

TEST_F(NativeRead, FracOfOddLengthWarnsAndReadingGoesOn)
{
    NativeBytes f;
    // Six bytes fit neither the 4-byte nor the 8-byte form of FRAC. The reader warns but must
    // still step over all six, or it would not find the comp tag after them.
    f.header().section("FRAC", NativeBytes().raw("abcdef"));
    f.tag("comp").section("LOCF", NativeBytes().f32(1).f32(2).f32(3)).end();
    EXPECT_EQ(load_bytes(f.str()), 1);
    EXPECT_NE(output.find(" *** Unknown size of 6 for FRAC chunk.\n"), std::string::npos) << output;
    EXPECT_EQ(bead_count, 1);
    expect_bead(0, 1, 2, 3);
}

TEST_F(NativeRead, FracOfEightBytesAndCommOfNoBytes)
{
    NativeBytes f;
    // Eight bytes hold p and q as 32-bit numbers. 40000 needs this form, since sign extension from
    // 16 bits would turn it into 40000 - 65536 = -25536. The empty COMM must be accepted as a
    // command line with nothing in it.
    f.header().section("FRAC", NativeBytes().i32(40000).i32(3)).section("COMM", NativeBytes());
    f.tag("comp").section("LOCF", NativeBytes().f32(1).f32(2).f32(3)).end();
    EXPECT_EQ(load_bytes(f.str()), 1) << output;
    EXPECT_EQ(rational_fraction.p, 40000);
    EXPECT_EQ(rational_fraction.q, 3);
}

TEST_F(NativeRead, CommRunsItsLineConfined)
{
    // The user's own switch is off, so the refusal expected below can come only from the line
    // having been read out of a file.
    secure_mode = 0;
    sv::hincr = 1;
    NativeBytes f;
    f.header().section("COMM", NativeBytes().raw(".echo this must not run; hincr = 33"));
    f.tag("comp").section("LOCF", NativeBytes().f32(1).f32(2).f32(3)).end();
    EXPECT_EQ(load_bytes(f.str()), 1);
    EXPECT_NE(output.find(" *** program start refused: a loaded file's commands start no programs\n"), std::string::npos)
        << output;
    EXPECT_EQ(output.find("this must not run\n"), std::string::npos);
    EXPECT_EQ(secure_mode, 0) << "the user's switch is left alone";
    EXPECT_EQ(current_line_origin, LINE_FROM_USER) << "the file's origin ends with its section";
}

TEST_F(NativeRead, CommSeesOnlyTheComponentsWhoseBeadsHaveCome)
{
    // The second component is open but has no beads yet when the command
    // runs; it comes back afterwards and takes its beads.
    NativeBytes f;
    f.header().tag("comp").section("LOCF", NativeBytes().f32(0).f32(0).f32(0).f32(1).f32(0).f32(0).f32(0).f32(1).f32(0));
    // The command stands after Attr and before the beads, when the second component exists but is
    // empty. The echo must therefore count 1 component and 3 beads, and centre must work on those
    // alone.
    f.tag("comp").tag("Attr").u32(0).section("COMM", NativeBytes().raw("echo components \\cnc beads \\cnb; centre"));
    f.section("LOCF", NativeBytes().f32(5).f32(5).f32(5).f32(6).f32(5).f32(5)).end();
    EXPECT_EQ(load_bytes(f.str()), 1) << output;
    EXPECT_NE(output.find("components 1 beads 3\n"), std::string::npos) << output;
    ASSERT_EQ(component_count, 2);
    // The new beads continue after the three of the first component, at 3 and 4. The open flag was
    // read before the command ran, so it has to survive while the component is set aside.
    EXPECT_EQ(component_table[1].first, 3);
    EXPECT_EQ(component_table[1].last, 4);
    EXPECT_EQ(component_table[1].closed, 0);
}

TEST_F(NativeRead, ClustersAbove127AreRefusedAndTheSectionSkipped)
{
    NativeBytes f;
    // 200 is more than a signed cluster byte can number, yet it is only refused, whereas the
    // absurd count of 2000000 in the malformed cases aborts the load. The three bytes after the
    // count must still be skipped for comp to be found.
    f.header().section("IDEN", NativeBytes().u32(200).u16(0).byte(5));
    f.tag("comp").section("LOCF", NativeBytes().f32(1).f32(2).f32(3)).end();
    EXPECT_EQ(load_bytes(f.str()), 1) << output;
    EXPECT_NE(output.find("too many clusters (200)"), std::string::npos) << output;
    EXPECT_EQ(cluster_count, 0);
    EXPECT_EQ(bead_count, 1);
}

TEST_F(NativeRead, TangleHolderBeadsOutsideTheLinkAreRefusedAndTheSectionSkipped)
{
    NativeBytes f;
    f.header().tag("comp").section("LOCF", NativeBytes().f32(1).f32(2).f32(3).f32(4).f32(5).f32(6));
    // The link has only beads 0 and 1. The sign of -7 is the hand flag, so the complaint names
    // bead 7. One bad number drops the whole holder, but the load still succeeds and keeps the
    // beads.
    f.section("THOL", NativeBytes().i32(0).i32(1).i32(-7).i32(1)).end();
    EXPECT_EQ(load_bytes(f.str()), 1) << output;
    EXPECT_NE(output.find("bead number (7) of a tangle holder is not in the link"), std::string::npos) << output;
    EXPECT_EQ(tangle_holder_count, 0);
}

TEST_F(NativeRead, TooManyTangleHoldersAreReportedAndSkipped)
{
    // Only the count is set; the table entries are not filled in. The combining load keeps these
    // 29, and the two holders in the file would make 31. Neither is added, so the count must stay
    // at 29 and not stop part of the way.
    tangle_holder_count = 29;
    NativeBytes thol;
    for (int h = 0; h < 2; ++h)
        thol.i32(0).i32(0).i32(0).i32(0);
    NativeBytes f;
    f.header().tag("comp").section("LOCF", NativeBytes().f32(1).f32(2).f32(3));
    f.section("THOL", thol).end();
    write_file("t.k", f.str());
    EXPECT_EQ(load("t.k", LOAD_COMBINE), 1) << output;
    EXPECT_NE(output.find("\n *** too many (31) tangle holders\n\n"), std::string::npos) << output;
    EXPECT_EQ(tangle_holder_count, 29);
}

TEST_F(NativeRead, MalformedFilesAbortTheLoadAndLeaveTheLinkAsItWas)
{
    NativeBytes good_bead;
    good_bead.f32(1).f32(2).f32(3);
    struct Case {
        const char *what;
        // A std::string and not a char pointer, because the files contain zero bytes.
        std::string bytes;
        // Only a part of the expected message, searched for in the output.
        const char *complaint;
    };
    // Adds the header alone. A case that should have an endf writes it itself, so that others can
    // end in the middle of a section.
    auto with = [&](const std::function<void(NativeBytes &)> &fill) {
        NativeBytes f;
        f.header();
        fill(f);
        return f.str();
    };
    // The fill functions run while this table is built, so bead_capacity is read before any of the
    // loads. Its value is not fixed, which is why that case matches only the end of its message.
    // The ten bytes of LOCD are fewer than the 24 of one bead and so count as no beads.
    std::vector<Case> cases = {
        {"tag cut to two bytes", with([&](NativeBytes &f) { f.tag("comp").section("LOCF", good_bead).raw("en"); }),
         "end of data before end of file"},
        {"no form feed", "Quorvane 1.0 and nothing else", "end of data before the end of the file header"},
        {"COLR of length 16",
         with([&](NativeBytes &f) {
             // Four floats make 16 bytes where a colour has three, 12 bytes. A wrong COLR size
             // ends the load, while a wrong FRAC size only warns.
             f.tag("comp").section("COLR", NativeBytes().f32(1).f32(1).f32(1).f32(1)).section("LOCF", good_bead).end();
         }),
         "COLR section wrong size"},
        {"COMM of 181 bytes", with([&](NativeBytes &f) { f.section("COMM", NativeBytes().raw(std::string(181, 'x'))).end(); }),
         "Command line too long in COMM section."},
        {"absurd cluster count", with([&](NativeBytes &f) { f.section("IDEN", NativeBytes().u32(2000000)).end(); }),
         "Absurd value of 2000000 found for number of clusters."},
        {"cluster offset beyond the beads whose clusters are saved",
         with([&](NativeBytes &f) { f.section("IDEN", NativeBytes().u32(1).u16(65000).byte(1)).end(); }),
         "Offset (65000) greater than maximum allowed (63999)."},
        {"component without beads",
         with([&](NativeBytes &f) { f.tag("comp").section("LOCF", good_bead).tag("comp").end(); }),
         "null component found (no beads)"},
        {"bead section of no beads",
         with([&](NativeBytes &f) { f.tag("comp").section("LOCD", NativeBytes().raw(std::string(10, '\0'))).end(); }),
         "null component found (no beads)"},
        {"bead section before any comp", with([&](NativeBytes &f) { f.section("LOCF", good_bead).end(); }),
         "`LOCF' section found before any `comp' section"},
        {"Attr before any comp", with([&](NativeBytes &f) { f.tag("Attr").u32(1).end(); }),
         "`Attr' section found before any `comp' section"},
        {"NAMC before any comp", with([&](NativeBytes &f) { f.section("NAMC", NativeBytes().raw("a")).end(); }),
         "`NAMC' section found before any `comp' section"},
        {"Twst before any comp", with([&](NativeBytes &f) { f.tag("Twst").f32(1).end(); }),
         "Bad value for number of components in  handle_Twst_section ().\n"},
        {"negative bead length",
         with([&](NativeBytes &f) { f.tag("comp").tag("LOCF").i32(-12).raw(good_bead.str()).end(); }),
         "bad length (-12) for `LOCF' section"},
        {"negative name length", with([&](NativeBytes &f) { f.tag("NAME").i32(-1).end(); }),
         "bad length (-1) for `NAME' section"},
        {"name too long to take", with([&](NativeBytes &f) { f.tag("NAME").u32(0x7fffffff).end(); }),
         "bad length (2147483647) for `NAME' section"},
        // The storage grows only for beads the file holds: twelve bytes
        // cannot make the program allocate room for thousands of beads.
        {"more beads than the capacity in a file too short for them",
         with([&](NativeBytes &f) { f.tag("comp").tag("LOCF").u32(12 * ((uint32_t)bead_capacity + 10)).raw(good_bead.str()); }),
         "for `LOCF' section: the file ends 12 bytes on"},
        {"a length of millions of beads and no bytes",
         with([&](NativeBytes &f) { f.tag("comp").tag("LOCC").u32(BEAD_SECTION_LENGTH_LIMIT - 1); }),
         "bad length (1073741823) for `LOCC' section: the file ends 0 bytes on"},
        {"bead section of the largest file's length",
         with([&](NativeBytes &f) { f.tag("comp").tag("LOCD").u32(BEAD_SECTION_LENGTH_LIMIT); }),
         "bad length (1073741824) for `LOCD' section"},
        {"fewer tangle-holder bytes than one holder",
         with([&](NativeBytes &f) { f.section("THOL", NativeBytes().i32(1)).end(); }),
         "Non-positive number of tangle holders."},
        {"short VIEW", with([&](NativeBytes &f) { f.tag("VIEW").u32(128).raw("short"); }), "Read error."},
        {"unknown section of absurd length", with([&](NativeBytes &f) { f.tag("QQQQ").u32(1000001).end(); }),
         "Unknown section has anomolous length of 1000001 bytes."},
        {"bad META",
         with([&](NativeBytes &f) { f.tag("META").i32(4).i32(0).end(); }),
         "META section: hideous values for sizeName (0) or sizeValue (0)"},
        {"LOCS shorter than its scale and minimum",
         with([&](NativeBytes &f) { f.tag("comp").section("LOCS", NativeBytes().f32(1)).end(); }),
         "bad length (4) for `LOCS' section"},
    };
    for (const Case &c : cases) {
        // Every case starts from a fresh link of one square, so damage done by one case cannot
        // show up as a failure of the next.
        fixture_empty_link();
        fixture_square();
        // A copy and not a reference, since the load under test may overwrite or replace the bead
        // storage.
        Vector corner = bead_positions[2];
        EXPECT_EQ(load_bytes(c.bytes), 0) << c.what;
        EXPECT_NE(output.find(c.complaint), std::string::npos) << c.what << ": " << output;
        EXPECT_NE(output.find(" *** aborting load\n"), std::string::npos) << c.what << ": " << output;
        // The square that was there before the load is there after it.
        ASSERT_EQ(component_count, 1) << c.what;
        EXPECT_EQ(bead_count, 4) << c.what;
        EXPECT_DOUBLE_EQ(bead_positions[2].x, corner.x) << c.what;
        EXPECT_DOUBLE_EQ(bead_positions[2].y, corner.y) << c.what;
        EXPECT_EQ(fixture_check_invariants(), "") << c.what;
    }
}

TEST_F(NativeRead, UnknownSectionsAreSkippedByTheLettersOfTheirTags)
{
    NativeBytes f;
    // xyzw has no data, Ab12 has one word, and QRST has a length and 40 bytes. Success depends on
    // each being passed over by its exact size, since comp comes directly after them.
    f.header().tag("xyzw").tag("Ab12").u32(0x11223344).section("QRST", NativeBytes().raw(std::string(40, '\0')));
    f.tag("comp").section("LOCF", NativeBytes().f32(1).f32(2).f32(3)).end();
    EXPECT_EQ(load_bytes(f.str()), 1) << output;
    EXPECT_EQ(bead_count, 1);
    expect_bead(0, 1, 2, 3);
}

TEST_F(NativeRead, SectionsOfLaterSubsystemsAreSkippedCleanly)
{
    NativeBytes f;
    f.header();
    // WORM: the length does not count the 12 bytes of the origin.
    f.tag("WORM").u32(16 + 4).u32(0).f32(0).f32(0).f32(0).f32(1).f32(0).f32(0).f32(0);
    f.section("BLOK", NativeBytes().raw("wall").raw(std::string(36, '\0')));
    f.section("DNAL", NativeBytes().raw(std::string(104, '\0')));
    f.tag("comp").section("LOCF", NativeBytes().f32(1).f32(2).f32(3));
    // These sections follow the beads of an open comp, so skipping them must not disturb the
    // component already read.
    f.section("TRIA", NativeBytes().raw(std::string(24, '\0'))).section("ATGC", NativeBytes().raw("A"));
    f.section("CELT", NativeBytes().raw("Mesh").u32(0)).end();
    EXPECT_EQ(load_bytes(f.str()), 1) << output;
    EXPECT_EQ(component_count, 1);
    expect_bead(0, 1, 2, 3);
}

TEST_F(NativeRead, AFailedLoadOfAnyModeLeavesTheLinkAsItWas)
{
    fixture_linked_squares();
    strcpy(component_table[1].name, "second");
    set_link_name("two squares");
    meta_set("creator", "test");
    Vector before = bead_positions[5];
    NativeBytes f;
    // The first component is complete and the fault, a comp without beads, comes only at the end.
    // The load has thus already taken in new data when it fails and has something to undo.
    f.header().tag("comp").section("LOCF", NativeBytes().f32(1).f32(2).f32(3)).tag("comp").end();
    write_file("bad.k", f.str());
    // The link is not rebuilt between the modes, so each load meets what the failed one before it
    // left behind.
    for (int mode : {LOAD_REPLACE, LOAD_COMBINE, LOAD_OSUM}) {
        EXPECT_EQ(load("bad.k", mode), 0) << mode;
        EXPECT_NE(output.find("aborting load"), std::string::npos);
        ASSERT_EQ(component_count, 2) << mode;
        EXPECT_EQ(bead_count, 8);
        EXPECT_DOUBLE_EQ(bead_positions[5].x, before.x);
        EXPECT_STREQ(component_table[1].name, "second");
        ASSERT_NE(link_name, nullptr);
        EXPECT_STREQ(link_name, "two squares");
        ASSERT_NE(nv_find(metadata_list, "creator"), nullptr);
        EXPECT_EQ(fixture_check_invariants(), "");
    }
}

TEST_F(NativeRead, CombiningShiftsTangleHolderBeadsByTheBeadsPresent)
{
    fixture_square();
    NativeBytes f;
    f.header().tag("comp").section("LOCF", NativeBytes().f32(1).f32(2).f32(3).f32(4).f32(5).f32(6));
    // The numbers count from the first bead of the file. The square already holds beads 0 to 3, so
    // 0 and 1 must become 4 and 5.
    f.section("THOL", NativeBytes().i32(0).i32(1).i32(0).i32(1)).end();
    write_file("t.k", f.str());
    EXPECT_EQ(load("t.k", LOAD_COMBINE), 1) << output;
    EXPECT_EQ(component_count, 2);
    EXPECT_EQ(bead_count, 6);
    ASSERT_EQ(tangle_holder_count, 1);
    EXPECT_EQ(tangle_holder_table[0].beads[0], 4);
    EXPECT_EQ(tangle_holder_table[0].beads[1], 5);
    EXPECT_EQ(fixture_check_invariants(), "");
}

// A bead number is checked as the file gives it: negating INT_MIN, or
// shifting INT_MAX by the beads a combining load found, overflowed before
// the check.  The complaint names the bead the number would have meant.
TEST_F(NativeRead, TangleHolderBeadNumbersAtTheEndsOfTheIntegerRangeAreRefused)
{
    struct Case {
        // The number as the file stores it, with the sign that carries the hand flag.
        int32_t bead;
        bool combine;
        // Kept as text because the numbers named go beyond the 32-bit range.
        const char *named;
    };
    // The sign is dropped first, so INT32_MIN names 2147483648. A combining load then adds the
    // square's 4 beads: 2147483647 + 4 = 2147483651. In the last case 2 + 4 = 6 is the first
    // number past the end of a link with beads 0 to 5.
    const Case cases[] = {
        {INT32_MIN, false, "2147483648"},
        {INT32_MAX, false, "2147483647"},
        {INT32_MAX, true, "2147483651"},
        {-INT32_MAX, true, "2147483651"},
        {2, true, "6"},
    };
    for (const Case &c : cases) {
        // Clears the beads and holders of the case before, so that the shift is exactly 4 or 0.
        fixture_empty_link();
        if (c.combine)
            fixture_square();
        NativeBytes f;
        f.header().tag("comp").section("LOCF", NativeBytes().f32(1).f32(2).f32(3).f32(4).f32(5).f32(6));
        f.section("THOL", NativeBytes().i32(0).i32(c.bead).i32(1).i32(0)).end();
        write_file("t.k", f.str());
        EXPECT_EQ(load("t.k", c.combine ? LOAD_COMBINE : LOAD_REPLACE), 1) << output;
        EXPECT_NE(output.find(std::string(" *** bead number (") + c.named +
                              ") of a tangle holder is not in the link, skipping THOL section\n"),
                  std::string::npos)
            << c.bead << "\n" << output;
        EXPECT_EQ(tangle_holder_count, 0);
        // Only the holder is lost. The two beads of the file are kept, alone or after the four of
        // the square.
        EXPECT_EQ(bead_count, c.combine ? 6 : 2);
    }
}
