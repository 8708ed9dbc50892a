// The colouring and broken-surface modes seen without a display: which
// quads the skipping mode lets through, the flat mode's face normal, the
// materials the ring colouring sets, the self-emission colour against a
// sum computed here, and the SE parameters.
#include "export/export_fixture.h"

#include "render/materials.h"

namespace {

class ColouringModes : public ExportTest {};

// Quads that reach the plain GL column, by their par-Npoly.
std::vector<int> gl_quads;
int vertices_seen = 0;

TEST_F(ColouringModes, SkippingDrawsOnlyTheChosenRunOfEveryPeriod)
{
    fixture_empty_link();
    fixture_ring(10, 3.0);
    sv::nsegments = 6;
    sv::ncurve = 2;
    sv::i = 0;
    sv::j = 10;
    sv::k = 10;
    gl_quads.clear();
    PointEmitter saved = default_drawing_functions.emit_vertex;
    default_drawing_functions.emit_vertex = [](const double *) {
        if (vertices_seen++ % 4 == 0)
            gl_quads.push_back(sv::par_Npoly);
    };
    vertices_seen = 0;
    set_drawing_function("skipping");
    draw_knot();
    default_drawing_functions.emit_vertex = saved;
    std::vector<int> expected;
    for (int q = 0; q < 6 * 2 * 10; ++q)
        if (q % 20 < 10)
            expected.push_back(q);
    EXPECT_EQ(gl_quads, expected);

    sv::i = sv::j = sv::k = 0;
    std::string out = run_command("draw skipping");
    EXPECT_NE(out.find("i + j + k must be greater than zero."), std::string::npos);
    EXPECT_EQ(sv::k, 102);
}

TEST_F(ColouringModes, FlatTakesTheFaceNormalOfTheQuad)
{
    set_drawing_function("flat");
    quad_points[0] = {0, 0, 0};
    quad_points[1] = {2, 0, 0};
    quad_points[2] = {2, 3, 0};
    quad_points[3] = {0, 3, 0};
    for (Vector &n : quad_normals)
        n = {1, 0, 0};
    emit_quad();
    EXPECT_EQ(quad_normals[0].x, 0);
    EXPECT_EQ(quad_normals[0].y, 0);
    EXPECT_EQ(quad_normals[0].z, 6);
}

// The hue of the "knot" material's diffuse colour after a pass.
double material_hue()
{
    const float *d = materials[MATERIAL_CYLINDER].diffuse;
    double r = d[0], g = d[1], b = d[2];
    double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    if (mx == mn)
        return 0;
    double h = mx == r ? (g - b) / (mx - mn) : mx == g ? 2 + (b - r) / (mx - mn) : 4 + (r - g) / (mx - mn);
    h *= 60;
    return h < 0 ? h + 360 : h;
}

TEST_F(ColouringModes, RingAndTurnColouringSetTheKnotMaterial)
{
    fixture_empty_link();
    fixture_ring(12, 3.0);
    sv::nsegments = 4;
    sv::ncurve = 2;
    sv::saturation = 1;
    sv::value = 1;
    // cnormal: the last ring of 24 starts at hue 23 * 360 / 24 = 345.
    set_drawing_function("cnormal");
    draw_knot();
    EXPECT_NEAR(material_hue(), 345, 1.0);
    // circ: a ring turning anticlockwise about z has p x d along +z at
    // every bead, so every quad takes hstart.
    sv::hstart = 120;
    set_drawing_function("circ");
    draw_knot();
    EXPECT_NEAR(material_hue(), 120, 1.0);
    // The same ring the other way round turns clockwise: hstart + 180.
    std::vector<Vector> reversed = fixture_ring_points(12, 3.0);
    std::reverse(reversed.begin(), reversed.end());
    fixture_empty_link();
    fixture_add_component(reversed, true);
    draw_knot();
    EXPECT_NEAR(material_hue(), 300, 1.0);
    // enormal: par0 |centre| + par1 * angle + par2, here par2 alone.
    sv::par0 = sv::par1 = 0;
    sv::par2 = 200;
    set_drawing_function("enormal");
    draw_knot();
    EXPECT_NEAR(material_hue(), 200, 1.0);
}

TEST_F(ColouringModes, SelfEmissionSumsTheBeadsInFront)
{
    fixture_empty_link();
    fixture_ring(5, 2.0);
    fixture_ring(4, 1.0, {0, 0, 3});
    sv::value = 3.0;
    SeRenderingParameters s;
    s.linear = 1.0;
    s.quadratic = 2.0;
    s.ambient = 0.25;
    s.clamp_given = true;
    s.clamp = 0;
    std::string out;
    {
        OutputCapture capture;
        set_se_rendering_parameters(s);
        out = capture.take();
    }
    EXPECT_EQ(out, "Rendering parameters set to:\nlinear = 1.000000, quadratic = 2.000000, ambient = 0.250000,\n"
                   "clamp = 0, maxdist = 1000.00 (not used)\n");
    Vector p = {0, 0, 1}, n = {0, 0, 1};
    double expected[3] = {0, 0, 0};
    // Drawn component 0 (the pass's last component is what drawn_component
    // holds after a pass; set it through one pass of component 0 only).
    first_drawn_component = last_drawn_component = 0;
    set_drawing_function("nothing");
    draw_knot();
    first_drawn_component = 0;
    last_drawn_component = 1000000000;
    component_table[0].red = 1;
    component_table[0].green = 0;
    component_table[0].blue = 0;
    component_table[1].red = 0;
    component_table[1].green = 0.5;
    component_table[1].blue = 1;
    expected[0] = 0.25 * 1;
    for (int b = 0; b < bead_count; ++b) {
        Vector d;
        sub_vector(&d, &bead_positions[b], &p);
        double c = dot_vector(&d, &n);
        if (c <= 0)
            continue;
        double L = length_vector(&d), w = 3.0 * (c / L) * (1.0 / 2 / L + 2.0 / (L * L));
        const Component &k = component_table[b < 5 ? 0 : 1];
        expected[0] += k.red * w;
        expected[1] += k.green * w;
        expected[2] += k.blue * w;
    }
    double rgb[3];
    se_corner_colour(p, n, rgb);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(rgb[i], expected[i], 1e-12) << i;
    EXPECT_GT(expected[2], 1.0);
    // Clamped, no channel passes 1; a negative term keeps its value.
    SeRenderingParameters clamp;
    clamp.linear = -1;
    clamp.clamp_given = true;
    clamp.clamp = 1;
    {
        OutputCapture quiet;
        set_se_rendering_parameters(clamp);
    }
    se_corner_colour(p, n, rgb);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(rgb[i], std::min(expected[i], 1.0), 1e-12) << i;
    {
        OutputCapture quiet;
        set_se_rendering_parameters(SeRenderingParameters{0.0, 1.0, 0.0, true, 0, true, 1000.0});
    }
}

} // namespace
