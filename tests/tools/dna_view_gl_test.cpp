// The fancy bases drawn on a real GL context (a GLUT window of the test's
// own; skipped without DISPLAY) and read back: they take the object
// material, slot 3, besides their atoms' colours.  Slot 3 is given a green
// emission and a red atom drawn lit: its pixels carry the green; with the
// emission taken away again they do not, and a plain triad box ignores it.
#include <gtest/gtest.h>

#include <optional>

#include <GL/freeglut.h>
#include <GL/gl.h>

#include <vector>

#include "fixtures/capture.h"
#include "fixtures/gl_window.h"
#include "fixtures/links.h"
#include "model/link.h"
#include "render/materials.h"
#include "render/windows.h"
#include "tools/tools.h"

namespace {

constexpr int SIZE = 64;

struct Rgb {
    int r, g, b;
};

class DnaView : public ::testing::Test {
  protected:
    static inline int window = 0;
    static void SetUpTestSuite()
    {
        if (!window)
            window = open_test_gl_window("dna", SIZE, SIZE, GLUT_RGBA | GLUT_DEPTH | GLUT_DOUBLE);
    }
    void SetUp() override
    {
        if (!window)
            GTEST_SKIP() << "needs a display (DISPLAY is not set)";
        drawing.emplace(window);
        saved_material = materials[MATERIAL_OBJECT];
        saved_atoms = dna_atoms;
        saved_bases = dna_bases;
        saved_fancy = dna_fancy;
        init_materials();
        glViewport(0, 0, SIZE, SIZE);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-4, 4, -4, 4, -50, 50);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glEnable(GL_NORMALIZE);
        const float light[4] = {0, 0, 1, 0};
        glLightfv(GL_LIGHT0, GL_POSITION, light);
        // No highlight: the face seen head-on would be white.
        const float no_specular[4] = {0, 0, 0, 1};
        glLightfv(GL_LIGHT0, GL_SPECULAR, no_specular);
        glClearColor(0, 0, 0, 1);
        // One bead at the origin with the identity triad; base 0 is one red
        // cube two units across (before the DNA scale).
        fixture_empty_link();
        fixture_add_component({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, true);
        dna_tables_fit();
        for (int i = 0; i < bead_count; i++)
            dna_triads[i] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 0};
        dna_triad_count = 1;
        dna_atoms = {{1, 2, 2.0 / dna_scale, 1, 0, 0}};
        dna_bases = {{{'a', 0, 0, 0, 0, 0}}};
    }
    void TearDown() override
    {
        if (!window)
            return;
        materials[MATERIAL_OBJECT] = saved_material;
        build_material_list(MATERIAL_OBJECT, &materials[MATERIAL_OBJECT]);
        dna_atoms = saved_atoms;
        dna_bases = saved_bases;
        dna_fancy = saved_fancy;
        dna_triad_count = 0;
        fixture_empty_link();
        drawing.reset();
    }
    // The pixel at the window's centre after drawing the triads.
    static Rgb centre()
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        dna_draw_triads();
        glFinish();
        unsigned char p[3];
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(SIZE / 2, SIZE / 2, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2]};
    }
    std::optional<GlDrawingScope> drawing;
    int saved_fancy = 0;
    Material saved_material{};
    std::vector<DnaAtom> saved_atoms;
    std::vector<std::vector<DnaBaseStep>> saved_bases;
};

}  // namespace

TEST_F(DnaView, FancyBasesTakeTheObjectMaterial)
{
    dna_fancy = 1;
    material_set_colour(MATERIAL_OBJECT, MATERIAL_PART_EMISSION, 0, 0, 0);
    Rgb plain = centre();
    EXPECT_GT(plain.r, 100) << "the lit red atom";
    EXPECT_LT(plain.g, 10);
    material_set_colour(MATERIAL_OBJECT, MATERIAL_PART_EMISSION, 0, 1, 0);
    // Another slot drawn last must not be what the bases use.
    use_material(MATERIAL_BEAD);
    Rgb green = centre();
    EXPECT_GT(green.r, 100);
    EXPECT_GT(green.g, 245) << "slot 3's emission";
    EXPECT_LT(green.b, 10);
    // The plain display draws boxes in the current material, not slot 3.
    dna_fancy = 0;
    use_material(MATERIAL_BEAD);
    Rgb box = centre();
    EXPECT_LT(box.g, 245) << box.r << " " << box.g << " " << box.b;
}
