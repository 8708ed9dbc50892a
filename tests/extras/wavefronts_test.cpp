// Wavefronts: `wavefront info' run back as a script restores the settings,
// reset restores the defaults and keeps the slots, and emission steps
// along the beads by the skip, reduced into the ring also when negative.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "command/command.h"
#include "extras/extras.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "model/link.h"

namespace {

struct WavefrontScope {
    ~WavefrontScope()
    {
        wavefront_reset();
        wavefronts.clear();
    }
};

}  // namespace

TEST(Wavefronts, InfoRunBackAsAScriptRestoresTheSettings)
{
    WavefrontScope scope;
    run_command("wavefront nwaves 30; wavefront nsegments 40 45; wavefront c 2.5; wavefront skip 3");
    run_command("wavefront start 7; wavefront rgb 0.1 0.2 0.3; wavefront rotate 0; wavefront mode 1");
    run_command("wavefront cmode 10 0.5 0.25 2");
    const std::string info = run_command("wavefront info");
    wavefront_reset();
    wavefronts.clear();
    EXPECT_EQ(wavefront_settings.segments, 102);
    EXPECT_EQ(wavefront_settings.rotate, 1);
    std::istringstream lines(info);
    for (std::string line; std::getline(lines, line);)
        run_command(line.c_str());
    EXPECT_EQ(run_command("wavefront info"), info);
    EXPECT_EQ(wavefronts.size(), 30u);
    // reset keeps the slots.
    wavefront_reset();
    EXPECT_EQ(wavefronts.size(), 30u);
    EXPECT_EQ(wavefront_settings.c, 5.0);
}

TEST(Wavefronts, EmissionStepsAlongTheBeadsAndRestartsWhenTheLinkChanges)
{
    WavefrontScope scope;
    fixture_empty_link();
    fixture_ring(10, 2.0);
    run_command("wavefront nwaves 4; wavefront start -1; wavefront skip -3");
    // Start -1 is bead 9, then 6, 3, 0, 7: each emission fills the next slot
    // and the fifth replaces the first.
    const int beads[] = {9, 6, 3, 0, 7};
    for (int k = 0; k < 5; ++k) {
        emit_wavefront(k);
        const Wavefront &w = wavefronts[(size_t)(k % 4)];
        EXPECT_EQ(w.active, 1);
        EXPECT_EQ(w.birth, (double)k);
        EXPECT_EQ(w.centre.x, bead_positions[beads[k]].x) << k;
        EXPECT_EQ(w.centre.y, bead_positions[beads[k]].y) << k;
    }
    // Another bead count starts again at the start bead with one ring.
    fixture_empty_link();
    fixture_ring(12, 2.0);
    emit_wavefront(10);
    int active = 0;
    for (const Wavefront &w : wavefronts)
        active += w.active;
    EXPECT_EQ(active, 1);
    EXPECT_NEAR(wavefronts[0].centre.x, bead_positions[11].x, 1e-12);
    EXPECT_NEAR(wavefronts[0].centre.y, bead_positions[11].y, 1e-12);
    // No beads, no emission.
    fixture_empty_link();
    emit_wavefront(11);
    EXPECT_EQ(wavefronts[1].active, 0);
}
