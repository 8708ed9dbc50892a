// Writing the native knot file: the section writers of this subsystem and
// the writer's order (see native_file.h for the layout).
#include <cmath>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>

#include "common/common.h"
#include "model/byte_order.h"
#include "model/drawing_state.h"
#include "model/extents.h"
#include "model/link.h"
#include "model/metadata.h"
#include "model/native_file.h"
#include "model/upcalls.h"

// Largest magnitude of a fraction written with 16-bit numbers.
static constexpr int FRAC_SHORT_LIMIT = 32000;
// A LOCI bead moved further than this by the rounding is reported.
static constexpr double LOCI_MOVE_LIMIT = 0.01;
// Largest coordinate magnitude LOCI can hold: rounded, it still fits the
// file's signed 32 bits.
static constexpr double LOCI_COORDINATE_LIMIT = 2147483647.0;
// LOCS holds unsigned 16-bit steps and LOCC signed bytes.
static constexpr double LOCS_STEP_LIMIT = 65535.0;
static constexpr double LOCC_STEP_LIMIT = 127.0;
// A section's tag and its 32-bit length.
static constexpr size_t SECTION_HEAD_BYTES = 8;

static void put_tag(FILE *stream, const char *tag)
{
    fwrite(tag, 1, 4, stream);
}

static void put_u32(FILE *stream, uint32_t value)
{
    write_be32(&value, stream);
}

static void put_i32(FILE *stream, int32_t value)
{
    write_be32(&value, stream);
}

static void put_float(FILE *stream, double value)
{
    write_double_as_be_float(&value, stream);
}

static int bead_total(int component)
{
    return component_table[component].last - component_table[component].first + 1;
}

// The integer encodings convert coordinates to integers only after every
// value of the component is known to fit (NaN fits nothing): a component
// that does not fit is refused before its section is begun, and the save
// then writes nothing.  LOCF and LOCD hold any coordinate.
static bool fits(double value, double limit)
{
    return std::fabs(value) <= limit;
}

static int refuse_encoding(int component, const char *tag)
{
    char text[200];
    snprintf(text, sizeof text,
             "!coordinates of component %d are too large for `%s', nothing saved (save as float or double)", component,
             tag);
    complain(text);
    return 0;
}

// ---------------------------------------------------------------------------
// Link-wide sections
// ---------------------------------------------------------------------------

int write_name_section(FILE *stream)
{
    if (!link_name || !link_name[0])
        return 0;
    uint32_t n = (uint32_t)strlen(link_name);
    put_tag(stream, "NAME");
    put_u32(stream, n);
    fwrite(link_name, 1, n, stream);
    return 1;
}

int write_iden_section(FILE *stream)
{
    if (cluster_count <= 0)
        return 0;
    if (bead_count > IDEN_BEAD_LIMIT) {
        complain_d("!too many beads (%d) to save clusters", bead_count);
        return 0;
    }
    int k = 0;
    if (bead_clusters)
        for (int i = 0; i < bead_count; ++i)
            k += bead_clusters[i] != 0;
    put_tag(stream, "IDEN");
    put_u32(stream, (uint32_t)(4 + 3 * k));
    put_u32(stream, (uint32_t)cluster_count);
    if (bead_clusters)
        for (int i = 0; i < bead_count; ++i)
            if (bead_clusters[i]) {
                uint16_t index = (uint16_t)i;
                write_be16(&index, stream);
                fputc((uint8_t)bead_clusters[i], stream);
            }
    return 1;
}

int write_view_section(FILE *stream)
{
    if (!sv::str_vm)
        return 0;
    put_tag(stream, "VIEW");
    put_u32(stream, sizeof(double) * 16);
    fwrite(view_rotation, 1, sizeof(double) * 16, stream);
    return 1;
}

int write_iter_section(FILE *stream)
{
    if (!sv::itsave)
        return 0;
    put_tag(stream, "Iter");
    put_i32(stream, sv::iteration);
    return 1;
}

int write_date_section(FILE *stream)
{
    if (!sv::svdate)
        return 0;
    put_tag(stream, "Date");
    put_u32(stream, (uint32_t)time(nullptr));
    return 1;
}

int write_frac_section(FILE *stream)
{
    int32_t p = rational_fraction.p, q = rational_fraction.q;
    if (q == 0)
        return 0;
    put_tag(stream, "FRAC");
    if (p >= -FRAC_SHORT_LIMIT && p <= FRAC_SHORT_LIMIT && q >= -FRAC_SHORT_LIMIT && q <= FRAC_SHORT_LIMIT) {
        put_u32(stream, 4);
        uint32_t up = (uint32_t)p, uq = (uint32_t)q;
        write_be16_low(&up, stream);
        write_be16_low(&uq, stream);
    } else {
        put_u32(stream, 8);
        put_i32(stream, p);
        put_i32(stream, q);
    }
    return 1;
}

int write_thol_section(FILE *stream)
{
    if (tangle_holder_count <= 0)
        return 0;
    put_tag(stream, "THOL");
    put_u32(stream, (uint32_t)(16 * tangle_holder_count));
    for (int h = 0; h < tangle_holder_count; ++h) {
        const TangleHolder &t = tangle_holder_table[h];
        for (int32_t b : t.beads)
            put_i32(stream, t.hand == 1 ? -b : b);
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Per-component sections
// ---------------------------------------------------------------------------

int write_attr_section(FILE *stream, int component)
{
    put_tag(stream, "Attr");
    put_u32(stream, component_table[component].closed ? 1u : 0u);
    if (per_component_radius) {
        put_tag(stream, "Mcyl");
        put_float(stream, component_table[component].radius);
    }
    return 1;
}

int write_colr_section(FILE *stream, int component)
{
    if (sv::scmode != 4 && sv::ccmode != 4)
        return 0;
    const Component &c = component_table[component];
    put_tag(stream, "COLR");
    put_u32(stream, 12);
    put_float(stream, c.red);
    put_float(stream, c.green);
    put_float(stream, c.blue);
    return 1;
}

int write_twst_section(FILE *stream, int component)
{
    if (!sv::itw || !twist_export_flag)
        return 0;
    put_tag(stream, "Twst");
    put_float(stream, component_table[component].twist);
    return 1;
}

int write_namc_section(FILE *stream, int component)
{
    const char *name = component_table[component].name;
    if (!name[0])
        return 0;
    uint32_t n = (uint32_t)strnlen(name, COMPONENT_NAME_SIZE);
    put_tag(stream, "NAMC");
    put_u32(stream, n);
    fwrite(name, 1, n, stream);
    return 1;
}

// A bead section is encoded in memory and given to the stream in one
// write: its tag, its length and the payload, the same bytes as the value
// routines of byte_order.h write one by one.  A write error shows on the
// stream as before (the save reports it when it puts the file in place).
struct SectionBytes {
    std::unique_ptr<unsigned char[]> bytes;
    unsigned char *payload = nullptr;
    size_t length = 0;
};

// Room for a section of `length` payload bytes, its tag and length set;
// false after a complaint when no memory could be had.
static bool begin_section(SectionBytes &s, const char *tag, size_t length)
{
    s.bytes.reset(new (std::nothrow) unsigned char[SECTION_HEAD_BYTES + length]);
    if (!s.bytes) {
        complain_s("!can't get memory for the `%s' section, nothing saved", tag);
        return false;
    }
    memcpy(s.bytes.get(), tag, 4);
    put_be32_at(s.bytes.get() + 4, (uint32_t)length);
    s.payload = s.bytes.get() + SECTION_HEAD_BYTES;
    s.length = length;
    return true;
}

static void put_section(FILE *stream, const SectionBytes &s)
{
    fwrite(s.bytes.get(), 1, SECTION_HEAD_BYTES + s.length, stream);
}

int write_locf_section(FILE *stream, int component)
{
    const Component &c = component_table[component];
    SectionBytes s;
    if (!begin_section(s, "LOCF", 12 * (size_t)bead_total(component)))
        return 0;
    unsigned char *b = s.payload;
    for (int i = c.first; i <= c.last; ++i, b += 12)
        put_be_float_vector_at(b, bead_positions[i]);
    put_section(stream, s);
    return 1;
}

int write_locd_section(FILE *stream, int component)
{
    const Component &c = component_table[component];
    SectionBytes s;
    if (!begin_section(s, "LOCD", 24 * (size_t)bead_total(component)))
        return 0;
    unsigned char *b = s.payload;
    for (int i = c.first; i <= c.last; ++i, b += 24) {
        put_be64_at(b, bead_positions[i].x);
        put_be64_at(b + 8, bead_positions[i].y);
        put_be64_at(b + 16, bead_positions[i].z);
    }
    put_section(stream, s);
    return 1;
}

int write_locs_section(FILE *stream, int component)
{
    const Component &c = component_table[component];
    Vector hi, lo;
    get_component_bounding_box(&hi, &lo, component);
    double extent = std::fmax(hi.x - lo.x, std::fmax(hi.y - lo.y, hi.z - lo.z));
    // Coinciding beads: every quantised value is 0, any scale decodes them.
    double scale = extent > 0 ? extent / LOCS_STEPS : 1.0;
    // An extent beyond the largest double (or a coordinate that is not a
    // number) leaves steps that are not numbers.
    auto step = [&](double x, double low) { return (x - low) / scale + 0.5; };
    for (int i = c.first; i <= c.last; ++i) {
        const Vector &p = bead_positions[i];
        double q[3] = {step(p.x, lo.x), step(p.y, lo.y), step(p.z, lo.z)};
        for (double v : q)
            if (!(v >= 0 && v <= LOCS_STEP_LIMIT))
                return refuse_encoding(component, "LOCS");
    }
    SectionBytes s;
    if (!begin_section(s, "LOCS", 6 * (size_t)bead_total(component) + 16))
        return 0;
    unsigned char *b = s.payload;
    put_be_float_at(b, scale);
    put_be_float_vector_at(b + 4, lo);
    b += 16;
    for (int i = c.first; i <= c.last; ++i, b += 6) {
        const Vector &p = bead_positions[i];
        put_be16_at(b, (uint16_t)step(p.x, lo.x));
        put_be16_at(b + 2, (uint16_t)step(p.y, lo.y));
        put_be16_at(b + 4, (uint16_t)step(p.z, lo.z));
    }
    put_section(stream, s);
    return 1;
}

int write_locc_section(FILE *stream, int component)
{
    const Component &c = component_table[component];
    int end = c.closed ? c.last : c.last - 1;
    double dx = 0, dy = 0, dz = 0;
    for (int i = c.first; i <= end; ++i) {
        Vector d;
        sub_vector(&d, &bead_positions[bead_next[i]], &bead_positions[i]);
        dx = std::fmax(dx, std::fabs(d.x));
        dy = std::fmax(dy, std::fabs(d.y));
        dz = std::fmax(dz, std::fabs(d.z));
    }
    Vector scale{LOCC_SCALE_FACTOR * dx, LOCC_SCALE_FACTOR * dy, LOCC_SCALE_FACTOR * dz};
    if (scale.x == 0)
        scale.x = 1.0;
    if (scale.y == 0)
        scale.y = 1.0;
    if (scale.z == 0)
        scale.z = 1.0;
    // Finite edges give steps of at most 125; edges beyond the largest
    // double (or not numbers) do not.
    for (int i = c.first; i < c.last; ++i) {
        Vector d;
        sub_vector(&d, &bead_positions[bead_next[i]], &bead_positions[i]);
        if (!fits(d.x / scale.x, LOCC_STEP_LIMIT) || !fits(d.y / scale.y, LOCC_STEP_LIMIT) ||
            !fits(d.z / scale.z, LOCC_STEP_LIMIT))
            return refuse_encoding(component, "LOCC");
    }
    SectionBytes s;
    if (!begin_section(s, "LOCC", 3 * ((size_t)bead_total(component) - 1) + 24))
        return 0;
    unsigned char *b = s.payload;
    put_be_float_vector_at(b, scale);
    put_be_float_vector_at(b + 12, bead_positions[c.first]);
    b += 24;
    for (int i = c.first; i < c.last; ++i, b += 3) {
        Vector d;
        sub_vector(&d, &bead_positions[bead_next[i]], &bead_positions[i]);
        b[0] = (uint8_t)(int8_t)round_to_int(d.x / scale.x);
        b[1] = (uint8_t)(int8_t)round_to_int(d.y / scale.y);
        b[2] = (uint8_t)(int8_t)round_to_int(d.z / scale.z);
    }
    put_section(stream, s);
    return 1;
}

int write_loci_section(FILE *stream, int component)
{
    if (component == 0)
        model_upcalls.translate_to_cubic_lattice();
    const Component &c = component_table[component];
    for (int i = c.first; i <= c.last; ++i) {
        const Vector &p = bead_positions[i];
        if (!fits(p.x, LOCI_COORDINATE_LIMIT) || !fits(p.y, LOCI_COORDINATE_LIMIT) || !fits(p.z, LOCI_COORDINATE_LIMIT))
            return refuse_encoding(component, "LOCI");
    }
    SectionBytes s;
    if (!begin_section(s, "LOCI", 12 * (size_t)bead_total(component)))
        return 0;
    unsigned char *b = s.payload;
    int moved = 0;
    for (int i = c.first; i <= c.last; ++i, b += 12) {
        const Vector &p = bead_positions[i];
        int32_t q[3] = {round_to_int(p.x), round_to_int(p.y), round_to_int(p.z)};
        put_be32_at(b, (uint32_t)q[0]);
        put_be32_at(b + 4, (uint32_t)q[1]);
        put_be32_at(b + 8, (uint32_t)q[2]);
        Vector r{(double)q[0], (double)q[1], (double)q[2]};
        if (distance_vector(&r, &p) > LOCI_MOVE_LIMIT)
            ++moved;
    }
    put_section(stream, s);
    if (moved)
        complain_d("!some vertices (%d) had locations moved significantly", moved);
    return 1;
}

// The bead section of one component by `sformat`; 0 when the component
// could not be written at all.
static int write_bead_section(FILE *stream, int component)
{
    switch (sv::sformat) {
    case 0: return write_locf_section(stream, component);
    case 1: return write_locs_section(stream, component);
    case 2: return write_locc_section(stream, component);
    case 4: return write_loci_section(stream, component);
    case 14: return write_locd_section(stream, component);
    case 21:
        if (!model_upcalls.write_cube_section(stream, component)) {
            complain("!bad increment seen!  this file format is for cubic lattice knots only");
            return 0;
        }
        return 1;
    default:
        complain_d("!bad value (%d) for save format", sv::sformat);
        return 1;
    }
}

int write_native_file(FILE *stream)
{
    fputs("Quorvane 1.0  \f\n", stream);
    write_name_section(stream);
    if (meta_present())
        write_meta_sections(stream);
    if (*model_upcalls.dnal_present)
        model_upcalls.write_dnal_section(stream);
    write_iden_section(stream);
    write_view_section(stream);
    write_iter_section(stream);
    write_date_section(stream);
    write_frac_section(stream);
    if (*model_upcalls.worms_present)
        model_upcalls.write_worm_sections(stream);
    model_upcalls.write_blok_sections(stream);
    for (int c = 0; c < component_count; ++c) {
        put_tag(stream, "comp");
        write_attr_section(stream, c);
        write_colr_section(stream, c);
        write_twst_section(stream, c);
        write_namc_section(stream, c);
        if (!write_bead_section(stream, c))
            return 0;
        if (*model_upcalls.dna_triad_count > 0)
            model_upcalls.write_tria_section(stream, c);
        if (*model_upcalls.base_string_count > 0)
            model_upcalls.write_atgc_section(stream, c);
    }
    if (*model_upcalls.celtic_grid_present)
        model_upcalls.write_celt_section(stream);
    write_thol_section(stream);
    fputs("endf\n\n\n\n", stream);
    return 1;
}
