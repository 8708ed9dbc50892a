// The tube texture of QV-cons-carc: one column of rows along the knot,
// each passage's stretch in its colour, black rows at the midpoints
// between passages unless the fill flags remove them (see carc.h).
#include <cmath>
#include <cstdio>

#include "constructors/carc/carc.h"

namespace carc {

// Hue is in degrees, saturation and value are fractions. The channels are truncated to 0..255 and
// also packed with red in the lowest byte and a full top byte, so pure red returns 0xFF0000FF.
uint32_t hsv_to_rgb(double hue, double saturation, double value, int *r, int *g, int *b)
{
    // Twenty whole turns leave the colour unchanged and bring a hue down to -7200 up to zero or
    // more; fmod keeps the sign, so a negative hue would miss the sector cases.
    if (hue < 0)
        hue += 7200;
    value = value < 0 ? 0 : value > 1 ? 1 : value;
    double red, green, blue;
    if (saturation <= 0) {
        red = green = blue = value;
    } else {
        double s = saturation > 1 ? 1 : saturation, v = value;
        // The factor falls just short of 1/60, so hue 60 gives h = 0.9999996, stays in sector 0
        // and yields (255, 254, 0) at full saturation and value.
        double h = hue * 0.01666666;
        int sector = (int)fmod(trunc(h), 6.0);
        double f = h - trunc(h);
        double p = v * (1 - s);
        switch (sector) {
        case 0: red = v, green = v * (1 - (1 - f) * s), blue = p; break;
        case 1: red = v * (1 - s * f), green = v, blue = p; break;
        case 2: red = p, green = v, blue = v * (1 - (1 - f) * s); break;
        case 3: red = p, green = v * (1 - s * f), blue = v; break;
        case 4: red = v * (1 - (1 - f) * s), green = p, blue = v; break;
        default: red = v, green = p, blue = v * (1 - s * f); break;
        }
    }
    *r = (int)(red * 255);
    *g = (int)(green * 255);
    *b = (int)(blue * 255);
    return (uint32_t)(*r & 255) | (uint32_t)(*g & 255) << 8 | (uint32_t)(*b & 255) << 16 | 255u << 24;
}

// Marks each midpoint row with -1 and the row after it with the next passage's label, spreads the
// labels up to the next mark, then fills marks if asked. It also stores each midpoint row in
// texture_row. With passages present, H must be at least 1.
std::vector<int> paint_texture(std::vector<PassageRecord> &passages, double B, int H, int fill)
{
    std::vector<int> rows((size_t)H, 0);
    int M = (int)passages.size();
    if (M == 0 || B <= 0)
        return rows;
    for (int i = 0; i < M; ++i) {
        double m;
        if (i < M - 1)
            m = (passages[(size_t)i].position + passages[(size_t)i + 1].position) / 2;
        else {
            // The last midpoint spans the closing of the knot, hence the added B: with B = 100,
            // positions 10 and 90 give 100, which wraps to row 0.
            m = (passages[0].position + passages[(size_t)M - 1].position + B) / 2;
            if (m > B)
                m -= B;
        }
        // A midpoint at the bead count would be row H: rows wrap round.
        // The row is reduced while it is a double, so that no position,
        // however far out, is converted beyond the range of an integer.
        double row = std::fmod(trunc(m * H / B + 0.5), (double)H);
        long r = std::isfinite(row) ? (long)row : 0;
        // fmod keeps the sign, so a negative row is shifted up: -3 with H = 10 becomes 7.
        r = ((r % H) + H) % H;
        passages[(size_t)i].texture_row = (int)r;
        rows[(size_t)r] = -1;
        rows[(size_t)((r + 1) % H)] = passages[(size_t)((i + 1) % M)].colour_label;
    }
    for (int i = 0; i < M; ++i) {
        int row = (passages[(size_t)i].texture_row + 1) % H;
        // A later midpoint has claimed this row, so the passage has no row left to colour.
        if (rows[(size_t)row] == -1)
            continue;
        int value = rows[(size_t)row];
        // The count ends the walk when no -1 is left to stop it, as with H = 1, where the label
        // overwrites the only mark.
        for (int k = 0; k < H + 10; ++k) {
            int at = (row + k) % H;
            if (rows[(size_t)at] == -1)
                break;
            rows[(size_t)at] = value;
        }
    }
    if (fill & FILL_BOUNDARY)
        for (int i = 0; i < H; ++i) {
            if (rows[(size_t)i] != -1)
                continue;
            int before = rows[(size_t)((i - 1 + H) % H)], after = rows[(size_t)((i + 1) % H)];
            if (fill & FILL_AGREEING) {
                if (before == after)
                    rows[(size_t)i] = before;
            } else
                rows[(size_t)i] = after;
        }
    return rows;
}

std::vector<uint8_t> build_palette(int mode, int order, int arc_count, int labels_in_use)
{
    int entries = labels_in_use + 3 > 5 ? labels_in_use + 3 : 5;
    std::vector<uint8_t> palette((size_t)entries * 3, 0);
    auto set = [&](int i, int r, int g, int b) {
        // Labels beyond the table are dropped, so a large order or arc count cannot write past the
        // palette.
        if (i >= 0 && i < entries) {
            palette[(size_t)i * 3] = (uint8_t)r;
            palette[(size_t)i * 3 + 1] = (uint8_t)g;
            palette[(size_t)i * 3 + 2] = (uint8_t)b;
        }
    };
    auto hues = [&](int k) {
        set(0, 108, 108, 108);
        for (int j = 1; j <= k; ++j) {
            int r, g, b;
            // The hues are spaced evenly round the circle: k = 3 gives 0, 120 and 240 degrees,
            // that is red, green and blue.
            hsv_to_rgb(360.0 * (j - 1) / k, 1, 1, &r, &g, &b);
            set(j, r, g, b);
        }
    };
    switch (mode) {
    case MODE_PLAIN: {
        int r = 108, g = 0, b = 255;
        for (int i = 0; i < entries; ++i) {
            set(i, r, g, b);
            // The steps depend on the entry number, so the channels drift apart: entry 0 is (108,
            // 0, 255), entry 1 (168, 60, 59), entry 2 (32, 180, 179).
            r = (r + (i % 2 ? 120 : 60)) % 256;
            g = (g + (i % 3 ? 120 : 60)) % 256;
            b = (b + (i % 5 ? 120 : 60)) % 256;
        }
        break;
    }
    case MODE_BRIDGES:
        set(0, 255, 204, 0);
        set(1, 0, 127, 229);
        break;
    case MODE_ENTANGLING:
    case MODE_ENTWINING:
        hues(order);
        break;
    case MODE_SEGMENTATIONS:
    case MODE_TRIANGLES:
        hues(arc_count);
        break;
    default:
        break;
    }
    return palette;
}

std::string texture_ppm(const std::vector<int> &rows, const std::vector<uint8_t> &palette)
{
    char header[64];
    snprintf(header, sizeof header, "P6\n1 %d\n255\n", (int)rows.size());
    std::string out = header;
    size_t entries = palette.size() / 3;
    // Rows go out last first, which puts row 0 at the bottom of the picture. Testing before
    // decrementing keeps the unsigned index from wrapping.
    for (size_t k = rows.size(); k-- > 0;) {
        int label = rows[k];
        if (label < 0 || (size_t)label >= entries)
            out.append(3, '\0');
        else
            out.append((const char *)&palette[(size_t)label * 3], 3);
    }
    return out;
}

} // namespace carc
