// The "optik" and "raw" file modes, fed one known quad through the
// drawing table as the tube pass feeds it: optik writes the quad as the
// two patch triangles 0 1 2 and 0 2 3 (point and normal of each corner),
// raw its four corners and four normals as little-endian single floats.
#include "export/export_fixture.h"

#include <cstdint>

#include "export/drawing_emitters.h"

namespace {

class FileEmitters : public ExportTest {
protected:
    // The bytes one emit_quad writes in the mode.
    static std::string quad_in_mode(const char *mode)
    {
        char *data = nullptr;
        size_t size = 0;
        FILE *stream = open_memstream(&data, &size);
        FILE *saved = export_stream;
        export_stream = stream;
        set_drawing_function(mode);
        quad_points[0] = {0, 0, 0};
        quad_points[1] = {2, 0, 0};
        quad_points[2] = {2, 3, 0};
        quad_points[3] = {0, 3, -1.5};
        quad_normals[0] = {0, 0, 1};
        quad_normals[1] = {0, 1, 0};
        quad_normals[2] = {1, 0, 0};
        quad_normals[3] = {0.5, 0.5, -0.25};
        emit_quad();
        set_drawing_function("normal");
        export_stream = saved;
        fclose(stream);
        std::string bytes(data, size);
        free(data);
        return bytes;
    }
};

TEST_F(FileEmitters, OptikWritesTheQuadAsTwoPatchTriangles)
{
    EXPECT_EQ(quad_in_mode("optik"),
              "0.000000 0.000000 0.000000 0.000000 0.000000 1.000000 "
              "2.000000 0.000000 0.000000 0.000000 1.000000 0.000000 "
              "2.000000 3.000000 0.000000 1.000000 0.000000 0.000000\n"
              "0.000000 0.000000 0.000000 0.000000 0.000000 1.000000 "
              "2.000000 3.000000 0.000000 1.000000 0.000000 0.000000 "
              "0.000000 3.000000 -1.500000 0.500000 0.500000 -0.250000\n");
}

TEST_F(FileEmitters, RawWritesCornersThenNormalsAsLittleEndianFloats)
{
    // IEEE single precision of the values used, least significant byte
    // first.
    auto f32 = [](double v) -> std::string {
        uint32_t bits = v == 0      ? 0
                        : v == 1    ? 0x3F800000u
                        : v == 2    ? 0x40000000u
                        : v == 3    ? 0x40400000u
                        : v == -1.5 ? 0xBFC00000u
                        : v == 0.5  ? 0x3F000000u
                                    : 0xBE800000u;  // -0.25
        return std::string{char(bits), char(bits >> 8), char(bits >> 16), char(bits >> 24)};
    };
    const double values[24] = {0, 0, 0, 2, 0, 0, 2, 3, 0, 0, 3, -1.5,
                               0, 0, 1, 0, 1, 0, 1, 0, 0, 0.5, 0.5, -0.25};
    std::string want;
    for (double v : values)
        want += f32(v);
    std::string got = quad_in_mode("raw");
    ASSERT_EQ(got.size(), 96u);
    EXPECT_EQ(got, want);
}

} // namespace
