// The dna command: sequences over one and two components, the triad
// recurrence recomputed here from triad 0, one triad shown and set, the
// refusals, the base-file reader, and speech through a recording stand-in
// and the real espeak-ng.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "fixtures/capture.h"
#include "model/link.h"
#include "model/primitives.h"
#include "tools/tools.h"

namespace {

// A plain substring search, so a check can name the telling part of a reply without fixing its
// whole wording.
bool has(const std::string &text, const char *part) { return text.find(part) != std::string::npos; }

// Two closed triangles of three beads each.
void two_triangles()
{
    // Starting from no beads puts beads 0 to 2 in component 0 and 3 to 5 in component 1, the
    // layout that the index 3 * c + i relies on.
    run_command("delete all");
    for (int c = 0; c < 2; ++c) {
        // The positions are written past the current bead_count and only then taken in by
        // append_component, so the loop has to finish before that call. Triangle c has radius 1
        // about x = 5 * c, which keeps the two apart.
        for (int k = 0; k < 3; ++k)
            set_vector(&bead_positions[bead_count + k], cos(2 * M_PI * k / 3) + 5 * c, sin(2 * M_PI * k / 3), 0);
        append_component(3, 1);
    }
}

TEST(Dna, SequencesRunCyclicallyOverAllBeads)
{
    run_command("unknot 10");
    // Ten beads use the four-letter word two and a half times, and a word typed in lower case is
    // answered in capitals.
    EXPECT_EQ(run_command("dna sequence atgc"), "#0: ATGCATGCAT\n");
    // The kind is a position in "ATGC": A is 0, T 1, G 2 and C 3, so with this word bead i has
    // kind i % 4.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(dna_triads[i].kind, i % 4);
    EXPECT_EQ(dna_triad_count, 10);
    EXPECT_EQ(base_string_count, 1);

    two_triangles();
    ASSERT_EQ(component_count, 2);
    // The word runs on across the component boundary instead of starting again: beads 0 to 2 take
    // A, T, G, bead 3 takes C, and beads 4 and 5 take A and T.
    EXPECT_EQ(run_command("dna sequence ATGC"), "#0: ATG\n#1: CAT\n");

    // Random letters cannot be predicted, so the check is that the two records of them,
    // base_strings and the kinds in dna_triads, agree bead by bead.
    run_command("dna randomize");
    for (int c = 0; c < 2; ++c) {
        ASSERT_EQ(strlen(base_strings[c]), 3u);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(base_strings[c][i], "ATGC"[dna_triads[3 * c + i].kind]);
    }
    EXPECT_TRUE(has(run_command("dna sequence"), "specify a word"));
}

// The recurrence of `dna twist`, from triad 0 as the program made it.
TEST(Dna, TwistFollowsTheRecurrenceFromTriadZero)
{
    // Angle 0 is reached through `dna standard`, which must therefore give the same triads as the
    // recurrence without any turn.
    for (double angle : {0.0, 36.0}) {
        run_command("unknot 10");
        run_command(angle == 0.0 ? "dna standard" : "dna twist 36");
        ASSERT_EQ(dna_triad_count, 10);
        const int n = 10;
        // The recurrence needs only the v of the triad before. It is seeded with the program's own
        // v, so for triad 0 it is w alone that gets checked here.
        Vector v = dna_triads[0].v;
        // Triad 0's w runs along the first edge.
        Vector e;
        sub_vector(&e, &bead_positions[1], &bead_positions[0]);
        normalize_vector(&e, &e);
        EXPECT_NEAR(dot_vector(&e, &dna_triads[0].w), 1.0, 1e-12);
        const double a = angle * M_PI / 180.0;
        for (int i = 1; i < n; ++i) {
            // The last bead takes the edge that leads into it, not the closing edge back to bead
            // 0, so triads 8 and 9 share one direction.
            Vector d, t = {0, 0, 0}, u, vv, w;
            if (i == n - 1)
                sub_vector(&d, &bead_positions[n - 1], &bead_positions[n - 2]);
            else
                sub_vector(&d, &bead_positions[i + 1], &bead_positions[i]);
            normalize_vector(&t, &d);
            // The old v crossed with the new edge t is perpendicular to both but not of unit
            // length, hence the normalizing. As vv is t x u, the product u x vv gives t again, so
            // w is the edge direction.
            cross_vector(&u, &v, &t);
            normalize_vector(&u, &u);
            cross_vector(&vv, &t, &u);
            cross_vector(&w, &u, &vv);
            Vector u2, v2;
            // Turns u by the twist angle about w, in the plane of u and vv; v2 = w x u2 then keeps
            // the triad right-handed.
            for (int k = 0; k < 3; ++k) {
                (&u2.x)[k] = cos(a) * (&u.x)[k] + sin(a) * (&vv.x)[k];
            }
            cross_vector(&v2, &w, &u2);
            const DnaTriad &got = dna_triads[i];
            EXPECT_NEAR(distance_vector(&got.u, &u2), 0.0, 1e-9) << angle << " bead " << i;
            EXPECT_NEAR(distance_vector(&got.v, &v2), 0.0, 1e-9) << angle << " bead " << i;
            EXPECT_NEAR(distance_vector(&got.w, &w), 0.0, 1e-9) << angle << " bead " << i;
            // The turned v is handed on, not vv, so the twist adds up from bead to bead.
            v = v2;
        }
    }
}

TEST(Dna, OneTriadShownAndSet)
{
    run_command("unknot 10");
    run_command("dna world 0 0 1");
    EXPECT_NEAR(dna_triads[4].w.z, 1.0, 1e-12);
    // The two vectors of the next command are parallel, and the refusal must leave the triad
    // unchanged byte for byte, its kind included.
    DnaTriad before = dna_triads[0];
    EXPECT_TRUE(has(run_command("dna set 0 1 0 0 2 0 0"), "vectors are either (anti-)parallel or one is null!"));
    EXPECT_EQ(memcmp(&before, &dna_triads[0], sizeof before), 0);
    // (2, 0, 0) normalizes to u = (1, 0, 0). Taking the part along u out of (1, 1, 0) leaves v =
    // (0, 1, 0), and w = u x v = (0, 0, 1).
    run_command("dna set 0 2 0 0 1 1 0");
    EXPECT_EQ(run_command("dna set 0"),
              "u = (1.000000, 0.000000, 0.000000), v = (0.000000, 1.000000, 0.000000), w = (0.000000, 0.000000, "
              "1.000000)\n");
    EXPECT_TRUE(has(run_command("dna world"), "u [0] is 1.000000"));
}

TEST(Dna, OptionsAndRefusals)
{
    run_command("unknot 10");
    run_command("dna world");
    // Each `said` is looked for as a part of the reply. Voice numbers out of range still select a
    // voice, and shape 2.6 is rounded to 3.
    struct Case {
        const char *line, *said;
    } cases[] = {
        {"dna voice 9", "voice set to Bells\n"},
        {"dna voice -3", "voice set to Pipe Organ\n"},
        {"dna scale 0.5", "scale is 0.500000\n"},
        {"dna dimensions 1 2 3", "dimensions are (1.000000, 2.000000, 3.000000)\n"},
        {"dna atom 200", "absurd number (200) of atoms requested"},
        {"dna atom shape 2.6", "using shape 3\n"},
        {"dna atom 1 2", "ridiculous usage of this command"},
        {"dna base 0", "detestable number (0) of bases requested"},
        {"dna base 2 -", "foolishly specified value (2) for label"},
        {"dna base x", "odius usage"},
        {"dna set 10", "absurd value of 10 for index"},
        {"dna set 1 2 3", "usage: bptriad set INDEX x1 y1 z1 x2 y2 z2"},
        {"dna try", "unknown option `try'"},
    };
    // Atoms left by earlier commands would defeat the "must have some atoms first!" check below.
    // The table's own atom lines are refused or set only the shape.
    dna_atoms.clear();
    for (const Case &c : cases)
        EXPECT_TRUE(has(run_command(c.line), c.said)) << c.line;
    run_command("dna base 2");
    EXPECT_TRUE(has(run_command("dna base 1 -"), "must have some atoms first!"));
    run_command("dna atom 2");
    EXPECT_TRUE(has(run_command("dna atom 5 1 1 0 0"), "foolishly specified value (5) for label"));
    run_command("dna base 2");
    EXPECT_TRUE(has(run_command("dna base 7 -"), "foolishly specified value (7) for label"));
    run_command("dna base 1 -");
    EXPECT_EQ(dna_bases[1].size(), 10u);
    // From the second command on, each is expected to change dna_fancy, so one that did nothing
    // would be noticed.
    run_command("dna draw fancy");
    EXPECT_EQ(dna_fancy, 1);
    run_command("dna draw 1");
    EXPECT_EQ(dna_fancy, 0);
    run_command("dna draw toggle");
    EXPECT_EQ(dna_fancy, 1);
    run_command("dna draw");
    EXPECT_EQ(dna_fancy, 0);
    // The table left the scale at 0.5 and the shape at 3, so both checks see a real change.
    dna_reset();
    EXPECT_DOUBLE_EQ(dna_scale, 5.0 / 17.0);
    EXPECT_EQ(dna_atom_shape, 0);
}

TEST(Dna, BaseFileSteps)
{
    FILE *f = tmpfile();
    // The q stands at offset 127, after 7 characters and 120 blanks.
    std::string long_line = "t 1 2 3" + std::string(120, ' ') + "q tail\n";
    fputs("% a comment\n\nP\na 2 0.5 0 0\nr 90 0 0 1\ns 2\nx nonsense\n", f);
    fputs(long_line.c_str(), f);
    fputs("p\n", f);
    rewind(f);
    std::vector<DnaBaseStep> steps;
    std::string said;
    {
        OutputCapture capture;
        dna_read_base_file(steps, f);
        said = capture.take();
    }
    fclose(f);
    EXPECT_TRUE(has(said, "unrecognized command `x'"));
    // The tail of the long line is dropped, not read as a line of its own.
    EXPECT_FALSE(has(said, "`q'"));
    // The comment, the blank line and the unknown x leave no step; the other lines give one each
    // in file order, so the a line is step 1 and the t line step 4.
    std::string ops;
    for (const DnaBaseStep &s : steps)
        ops += s.op;
    EXPECT_EQ(ops, "Parstp");
    EXPECT_EQ(steps[1].atom, 2);
    EXPECT_DOUBLE_EQ(steps[2].angle, 90.0);
    EXPECT_DOUBLE_EQ(steps[4].z, 3.0);
}

TEST(Dna, SpeechGoesByArgumentVector)
{
    // mkdtemp writes the name it chose over the six X's, so this must be a writable array.
    char dir[] = "/tmp/dna_speechXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string stand_in = std::string(dir) + "/espeak-ng", record = std::string(dir) + "/said";
    {
        // The inner block closes the script before it is run. The script puts brackets round each
        // argument, so the record shows where one ends and the next begins.
        std::ofstream s(stand_in);
        s << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > " << record << "\n";
    }
    chmod(stand_in.c_str(), 0755);
    std::string old_path = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (std::string(dir) + ":" + old_path).c_str(), 1);

    run_command("unknot 4");
    run_command("dna sequence gatc");
    run_command("dna voice 1");
    run_command("dna sing 0");
    // A voice typed on the line that is none of the five reaches the
    // program as one argument, blanks, quotes and semicolons untouched.
    for (int tries = 0; tries < 200; ++tries) {
        struct stat st;
        // The shell creates the record empty before printf writes to it, so the size is tested as
        // well as the existence.
        if (stat(record.c_str(), &st) == 0 && st.st_size > 0)
            break;
        // 200 waits of 10 ms allow the speaking program about two seconds.
        usleep(10000);
    }
    std::ifstream in(record);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "[-v][en+f2][G A T C]");
    remove(record.c_str());
    setenv("PATH", old_path.c_str(), 1);

    std::vector<std::string> v = dna_speech_vector(0, "x; touch /tmp/no \"'");
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[2], "x; touch /tmp/no \"'");
    // The link has only component 0, so component 5 yields no command at all.
    EXPECT_TRUE(dna_speech_vector(5, "Bells").empty());

    // The real espeak-ng takes the mapped voice.
    if (system("command -v espeak-ng >/dev/null 2>&1 && command -v soxi >/dev/null 2>&1") == 0) {
        std::vector<std::string> bells = dna_speech_vector(0, "Bells");
        std::string wav = std::string(dir) + "/bells.wav";
        std::string cmd = "espeak-ng -v '" + bells[2] + "' -w '" + wav + "' '" + bells[3] + "' 2>&1";
        EXPECT_EQ(system(cmd.c_str()), 0);
        // A zero exit status would not show that sound was written, so soxi reports the length of
        // the file in seconds.
        FILE *p = popen(("soxi -D '" + wav + "'").c_str(), "r");
        double seconds = 0;
        ASSERT_EQ(fscanf(p, "%lf", &seconds), 1);
        pclose(p);
        EXPECT_GT(seconds, 0.3);
        remove(wav.c_str());
    }
    // rmdir removes only an empty directory, so the files go first.
    remove(stand_in.c_str());
    rmdir(dir);
}

}  // namespace
