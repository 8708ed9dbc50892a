// The native knot file: the program's own binary format for a whole link.
//
// Layout (integers big-endian, floats IEEE-754 singles big-endian; the one
// exception is VIEW, whose 16 doubles are copied in host byte order):
//
//   "Quorvane 1.0" ' ' ' ' '\f' '\n'        16-byte header
//   NAME META* DNAL IDEN VIEW Iter Date FRAC WORM* BLOK*    link-wide
//   for each component:
//     comp Attr [Mcyl] [COLR] [Twst] [NAMC] LOCF|LOCS|LOCC|LOCI|LOCD|CUBE
//     [TRIA] [ATGC]
//   CELT THOL                                               link-wide
//   "endf" '\n' '\n' '\n' '\n'
//
// Each section starts with a 4-byte tag compared case-sensitively.  `comp`
// and `endf` have no payload; Attr, Mcyl, Twst, Iter and Date carry one
// 32-bit value; every other section carries a 32-bit length and that many
// bytes.  An unknown tag is skipped by the same rule read off its letters:
// lower-case first letter, no payload; upper then lower, one 32-bit value;
// two upper-case letters, a length and that many bytes.
//
// Per-component sections apply to the component most recently opened by a
// `comp` section of the file being read.  Bead sections append the
// component's beads after the beads already present, so a combining load
// adds to the current link.
//
// Bead encodings (n beads):
//   LOCF  12n        n x (f32 x, y, z)
//   LOCS  6n + 16    f32 scale, f32 min x, y, z, n x (u16 qx, qy, qz);
//                    position = min + scale * q per axis
//   LOCC  3(n-1)+24  f32 scale x, y, z, f32 first x, y, z, (n-1) x (s8 dx,
//                    dy, dz); bead k = bead k-1 + (dx sx, dy sy, dz sz)
//   LOCI  12n        n x (i32 x, y, z)
//   LOCD  24n        n x (f64 x, y, z)
#pragma once

#include <cstdint>
#include <cstdio>

#include "model/files.h"
#include "model/link.h"

constexpr char NATIVE_HEADER[] = "Quorvane 1.0";
constexpr int NATIVE_HEADER_LENGTH = 12;

// Longest command line a COMM section may carry.
constexpr int COMM_LINE_MAX = 180;
// Lengths of 1,000,001 bytes or more are taken as damage, not data.
constexpr uint32_t SECTION_LENGTH_LIMIT = 1000001;
// The most bytes of a bead section's header (LOCC).
constexpr int BEAD_SECTION_HEADER_MAX = 24;
// A bead section is read in one piece and the bead storage grows to the
// beads it holds, whatever the capacity: its length is bounded only by the
// largest file any reader takes (lengths of that many bytes or more are
// damage), and the beads by what the storage can count (BEAD_COUNT_LIMIT).
constexpr uint32_t BEAD_SECTION_LENGTH_LIMIT = (uint32_t)READ_FILE_SIZE_MAX;
// Most beads whose cluster bytes IDEN can index (16-bit bead numbers).
constexpr int IDEN_BEAD_LIMIT = 64000;
// Identity clusters are numbered 1..127 in signed bytes.
constexpr int CLUSTER_NUMBER_MAX = 127;
// LOCS quantises each axis into this many steps of the largest extent.
constexpr double LOCS_STEPS = 64000.0;
// LOCC scales each axis so that the largest step is 125 units of a byte.
constexpr double LOCC_SCALE_FACTOR = 0.008;

// ---------------------------------------------------------------------------
// State of the link that the file carries
// ---------------------------------------------------------------------------

extern char *link_name;           // heap string, null when the link is unnamed

// Set up by the loader before a read and acted on after it.
extern int twist_sections_seen;   // a Twst section was read
extern int loaded_iteration;      // Iter; new_command copies it into `iteration`
extern RationalFraction loaded_fraction;
extern int load_bead_offset;      // beads present before a combining load
extern uint32_t loaded_save_time; // Date: seconds since 1970, kept only

// Raised only around an in-memory export; while it is up and `itw` is on,
// the writer emits each component's twist.
extern int twist_export_flag;

// ---------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------

// Reads from anywhere in or after the header up to and including "endf".
// Returns 1 when "endf" was reached, 0 on any failure (after a complaint).
int read_knot_sections(FILE *stream);

// Section readers, called after the tag: 1 to go on, 0 to fail the read.
int read_comp_section(FILE *stream);
int read_attr_section(FILE *stream);
int read_mcyl_section(FILE *stream);
int handle_Twst_section(FILE *stream);
int read_locf_section(FILE *stream);
int read_locs_section(FILE *stream);
int read_locc_section(FILE *stream);
int read_loci_section(FILE *stream);
int read_locd_section(FILE *stream);
int read_colr_section(FILE *stream);
int read_namc_section(FILE *stream);
int read_name_section(FILE *stream);
int read_iden_section(FILE *stream);
int read_view_section(FILE *stream);
int read_iter_section(FILE *stream);
int read_date_section(FILE *stream);
int read_comm_section(FILE *stream);
int read_thol_section(FILE *stream);
// Always returns 1.
int read_frac_section(FILE *stream, RationalFraction *fraction);
int skip_unknown_section(FILE *stream, const char *tag);

// Passes over a section by its length: a 32-bit length, then that many
// bytes and `extra` more.  A length of SECTION_LENGTH_LIMIT or more is
// refused with a complaint and fails the section (0).  A section of another
// subsystem that this build does not read also fails when its length is
// cut short ("!bad length (%d) for a section"); an unknown tag's length is
// taken as it was read, traced while `Debug` is on, so that a cut shows at
// the next tag ("Unknown section has anomolous length of %d bytes.").
enum SectionSkip { SKIP_OTHER_SUBSYSTEM, SKIP_UNKNOWN_TAG };
int skip_section_by_length(FILE *stream, int extra, SectionSkip kind = SKIP_OTHER_SUBSYSTEM);

// The reader of each known tag, in the order the tags are tested.  META is
// the metadata's (model/metadata.h).  WORM, TRIA, ATGC, DNAL and CELT
// belong to the tools and BLOK to the extras: their owners set their
// readers at start-up (command/connect.cpp); a tag whose reader is null is
// skipped like an unknown one.  CUBE records go through the lattice
// engine's reader (model/upcalls.h) once the component is checked.
struct SectionReader {
    char tag[5];
    int (*read)(FILE *stream);
};
constexpr int SECTION_READER_COUNT = 27;
extern SectionReader section_readers[SECTION_READER_COUNT];
// Sets the reader of a known tag; 0 when the tag is not in the table.
int set_section_reader(const char *tag, int (*read)(FILE *stream));

// ---------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------

// Writes the header and every section in the writer's order, with the bead
// encoding chosen by `sformat` (0 LOCF, 1 LOCS, 2 LOCC, 4 LOCI, 14 LOCD,
// 21 CUBE).  Returns 1, or 0 when a component could not be written (the
// file is then incomplete and must not be kept): a CUBE component that is
// not a lattice path, or a component whose coordinates LOCI, LOCS or LOCC
// cannot hold (beyond 32-bit integers for LOCI, spans beyond the largest
// double, or not numbers), refused with a complaint before its section.
int write_native_file(FILE *stream);

// Section writers: 1 when written, 0 when nothing was written.
int write_name_section(FILE *stream);
int write_iden_section(FILE *stream);
int write_view_section(FILE *stream);
int write_iter_section(FILE *stream);
int write_date_section(FILE *stream);
int write_frac_section(FILE *stream);
int write_attr_section(FILE *stream, int component);
int write_colr_section(FILE *stream, int component);
int write_twst_section(FILE *stream, int component);
int write_namc_section(FILE *stream, int component);
int write_locf_section(FILE *stream, int component);
int write_locs_section(FILE *stream, int component);
int write_locc_section(FILE *stream, int component);
int write_loci_section(FILE *stream, int component);
int write_locd_section(FILE *stream, int component);
int write_thol_section(FILE *stream);
