// A test fixture for the relaxation: every test starts and ends with the
// settings at their defaults, the force parameters reset and no run in
// progress, so the relaxation's globals do not leak between tests.  Tests
// run without graphics, as the batch program does.
#pragma once

#include <gtest/gtest.h>

#include "command/command.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "physics/physics.h"

class RelaxTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        kept_graphics = graphics_enabled;
        graphics_enabled = 0;
        restore();
    }
    void TearDown() override
    {
        restore();
        graphics_enabled = kept_graphics;
    }
    int kept_graphics = 0;

    static void restore()
    {
        reset_parameters();
        reset_force_parameters();
        collision_scan = COLLISION_SCAN_GRID;
        bead_masses_on = 0;
        pull_state = 0;
        pulled_bead = -1;
        relax_running = 0;
        program_running = 0;
        anchors_set = 0;
        cluster_count = 0;
        stuck_count = 0;
        relax_step_hook = nullptr;
        compute_force_constants();
    }
};
