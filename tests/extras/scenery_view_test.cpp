// Scenery snapshots in a real GL window (skipped without a display): the
// picture's dark background has alpha 0, the link's pixels alpha 255, and
// the link keeps its beads and the view its scale after `fitto 9`.
#include <gtest/gtest.h>

#include <optional>

#include <GL/freeglut.h>
#include <GL/gl.h>

#include <cstdlib>
#include <vector>

#include "extras/extras.h"
#include "fixtures/gl_window.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "model/link.h"
#include "render/draw_knot.h"
#include "render/drawing_functions.h"
#include "render/materials.h"
#include "render/windows.h"

namespace {

// One window serves the whole suite, while the drawing scope is opened and closed around each
// test. GoogleTest calls TearDown even after SetUp has skipped, so both check the window.
class SceneryView : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        window = open_test_gl_window("scenery", 256, 256, GLUT_RGBA | GLUT_DEPTH | GLUT_DOUBLE);
    }
    void SetUp() override
    {
        if (!window)
            GTEST_SKIP() << "needs a display (DISPLAY is not set)";
        drawing.emplace(window);
        init_materials();
        set_drawing_function("normal");
        scenery_reset();
    }
    void TearDown() override
    {
        if (!window)
            return;
        // The clean-up comes before `drawing.reset()`, while the window's context can still be
        // used.
        scenery_reset();
        set_drawing_function("nothing");
        fixture_empty_link();
        drawing.reset();
    }
    static int window;
    std::optional<GlDrawingScope> drawing;
};
int SceneryView::window = 0;

TEST_F(SceneryView, ASnapshotIsTransparentWhereDarkAndKeepsTheLink)
{
    fixture_ring(60, 3.0);
    const std::vector<Vector> before(bead_positions, bead_positions + bead_count);
    const double scale_before = sv::scale;
    forget_last_complaint();
    const std::string text = run_command("scenery snapshot");
    // Both assertions must pass before the cast: the payload is a TexturedQuad only for this kind
    // of object.
    ASSERT_NE(scenery_tail, nullptr) << text;
    ASSERT_EQ(scenery_tail->kind, SCENERY_QUAD);
    const TexturedQuad *q = (const TexturedQuad *)scenery_tail->payload;
    ASSERT_NE(q->texture, 0u);
    glBindTexture(GL_TEXTURE_2D, q->texture);
    // The picture's size is asked of the texture, so the test does not depend on how the snapshot
    // chooses it.
    GLint w = 0, h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    ASSERT_GT(w * h, 0);
    std::vector<unsigned char> pixels((size_t)(w * h * 4));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    int clear = 0, opaque = 0, wrong = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        const int sum = pixels[i] + pixels[i + 1] + pixels[i + 2];
        if (pixels[i + 3] == 0)
            ++clear;
        else if (pixels[i + 3] == 255)
            ++opaque;
        // Counts a dark pixel that is not clear and a clear pixel that is not dark. The limit is
        // on the sum of the channels: 6 + 6 + 7 = 19 must have alpha 0, while 20 must not.
        if ((sum < 20) != (pixels[i + 3] == 0))
            ++wrong;
    }
    EXPECT_GT(clear, 0);
    EXPECT_GT(opaque, 0) << "the ring left no pixel in the picture";
    EXPECT_EQ(wrong, 0);
    // The centre of the ring is background, a corner too.
    EXPECT_EQ(pixels[(size_t)(((h / 2) * w + w / 2) * 4 + 3)], 0);
    // Index 3 is the alpha of the first pixel, the lower left corner in GL's row order.
    EXPECT_EQ(pixels[3], 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Guards the loop, which indexes the copy by the current bead count.
    ASSERT_EQ(bead_count, (int)before.size());
    for (int i = 0; i < bead_count; ++i)
        EXPECT_EQ(bead_positions[i].y, before[(size_t)i].y);
    EXPECT_EQ(sv::scale, scale_before);
}

}  // namespace
