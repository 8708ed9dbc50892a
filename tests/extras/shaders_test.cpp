// The `glsl` words that need no GL context, and the animated offset of the
// noise shaders stepping and turning at its bounds.
#include <gtest/gtest.h>

#include "common/settings_vars.h"
#include "extras/extras.h"
#include "fixtures/capture.h"

namespace {

class Shaders : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_graphics = graphics_enabled;
        saved_state = shader_state;
        saved_use = glsl_use_bits;
        graphics_enabled = 1;  // no program is loaded, so no GL call is made
    }
    void TearDown() override
    {
        shader_state = saved_state;
        glsl_use_bits = saved_use;
        graphics_enabled = saved_graphics;
    }
    int saved_graphics = 0, saved_use = 1;
    ShaderState saved_state;
};

TEST_F(Shaders, AnimatedOffsetTurnsAtItsBounds)
{
    ShaderState &s = shader_state;
    s.animated = true;
    for (int k = 0; k < 3; ++k)
        s.offset[k] = s.minimum[k] = s.maximum[k] = s.velocity[k] = 0;
    s.minimum[0] = -0.5f, s.maximum[0] = 0.75f, s.velocity[0] = 0.25f;
    // y has no room at all: it leaves 0 and turns at once, every time.
    s.velocity[1] = 0.5f;
    const float x[] = {0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f, -0.25f, -0.5f, -0.75f, -0.5f, -0.25f};
    const float y[] = {0.5f, 0.0f, -0.5f, 0.0f, 0.5f, 0.0f, -0.5f, 0.0f, 0.5f, 0.0f, -0.5f, 0.0f, 0.5f};
    for (size_t i = 0; i < sizeof x / sizeof x[0]; ++i) {
        orb_animate_offset();
        // Not clamped: the step that crosses a bound is kept.
        EXPECT_EQ(s.offset[0], x[i]) << "frame " << i;
        EXPECT_EQ(s.offset[1], y[i]) << "frame " << i;
        EXPECT_EQ(s.offset[2], 0.0f);
    }
    EXPECT_EQ(s.velocity[0], 0.25f);
    // Without animation the offset stays.
    s.animated = false;
    orb_animate_offset();
    EXPECT_EQ(s.offset[0], -0.25f);
}

TEST_F(Shaders, GlslWordsAndRefusals)
{
    struct Case {
        const char *line;
        const char *output;
        int use_bits;  // after the line
        bool dirty;
    };
    const Case cases[] = {
        {"glsl bogus", " *** unknown option `bogus'\n", 1, false},
        {"glsl use scenery", "", 2, true},
        {"glsl use zap", " *** unknown option `zap'\n", 2, true},
        {"glsl use all", "", 3, true},
        {"glsl use k", "", 1, true},
        {"glsl moff 2.5", "", 1, true},
        {"glsl colour red", "", 1, true},
        {"glsl brcl 1 0 0", " *** no shader program is loaded\n", 1, true},
        {"glsl shader none", "", 1, true},
        {"glsl off", "", 1, true},
    };
    glsl_use_bits = 1;
    for (const Case &c : cases) {
        sv::dirty = 0;
        forget_last_complaint();
        EXPECT_EQ(run_command(c.line), c.output) << c.line;
        EXPECT_EQ(glsl_use_bits, c.use_bits) << c.line;
        EXPECT_EQ(sv::dirty != 0, c.dirty) << c.line;
        EXPECT_EQ(glsl_program, 0u) << c.line;
    }
    EXPECT_EQ(shader_state.offset_scale, 2.5);
    // The use mask and the offset scale outlive a reset.
    glsl_use_bits = 2;
    glsl_reset();
    EXPECT_EQ(glsl_use_bits, 2);
    EXPECT_EQ(shader_state.offset_scale, 2.5);
    // Without graphics the command does nothing.
    graphics_enabled = 0;
    forget_last_complaint();
    EXPECT_EQ(run_command("glsl bogus"), "");
}

}  // namespace
