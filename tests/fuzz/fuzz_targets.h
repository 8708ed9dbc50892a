// The fuzz targets: one entry function for each reader of outside input,
// taking one input as bytes.  The libFuzzer programs of this folder call
// them, and so does the unit test that replays the seed corpus and the
// regression inputs, so every crash found by fuzzing stays a test of the
// normal build.
//
//   native_file     the input as a native knot file, loaded, then loaded
//                   again as a combining load
//   ascii_file      the input as an ascii or VECT coordinate file, loaded
//   sequence_file   the input as a knot sequence file: opened, stepped to
//                   its end (at most SEQUENCE_STEPS knots), closed
//   image_file      the input as an image file (PNM, PAM, PIX, MATTE),
//                   read by every image reader
//   constructor_words the input as launch words of the constructor
//                   programs, through their word and number readers, the
//                   knot table's lookups and the tangle solver (it runs
//                   in the fuzzing process, outside the program's start)
//   mrc_file        the input as an MRC volume, read by read_mrc_file
//   diagram_lines   the input as the file of the diagram test, each line
//                   parsed into its two numbers and normalised code
//   planet_positions the input as the file "loc" of `test tetra`
//   bracket_images  the input as the three PPM exposures of `test
//                   bracket` (split at "\n%%\n"), read and merged
//   graph_file      the input as a graph file, read back in graph mode in
//                   the matrix and then the list representation
//   obj_spline      the input as an OBJ file of B-spline curves, loaded,
//                   sampled into the link, then freed
//   ps_texture      the input as the raw PGM texture of PostScript psmode
//                   30, read by the texture reader
//   command_lines   the input as standard input: one command line a line,
//                   in pieces of at most 547 characters, as the input loop
//                   reads them, until a line asks to stop; the work folder
//                   holds the three images of `test bracket'
//   help_file       the input as a help file, read for the help window
//   program_output  the input as output of the invariant programs and as
//                   their crossing data (program_output.cpp)
//   lsys_files      the input as the L-system constructor's definition
//                   file (expanded and drawn), turtle file and launch
//                   words (lsys_files.cpp)
//   arrow_files     the input as the arrow constructor's counts file and
//                   OBJ tube, written in both layouts (arrow_files.cpp)
//   shm_lines       the input as the shared-memory parent's standard
//                   input, line by line through its line reader
//                   (shm_lines.cpp)
//   special_collection the input as "SpecialKnots.txt": read by the first
//                   `knot special`, then three pictures picked
//   fraction_table  the input as a fraction table of the Nexalon tool
//                   ("ConwayFractions.txt"), read and looked up
//   pair_file       the input as a pair file of the constructors' replies
//                   (`tsolver distances', `rpdata', `tzoo'), read with
//                   counts at, above and below what it holds
//   crossing_file   the input after its first byte as the crossing file of
//                   the entangling constructor, read by its second pass in
//                   the mode the first byte picks (crossing_file.cpp; it
//                   runs in the fuzzing process, outside the program's
//                   start)
//   eobj_file       the input as an EOBJ entity-object file, read plain and
//                   as a wireframe obstacle, written back, rasterised and
//                   released
//   blok_section    the input as BLOK sections of a native file (each after
//                   its tag), read until one fails, then written back
//   celt_section    the input as a CELT section after its tag, read by
//                   read_celt_section; a grid read is traced and written
//                   back
//   celtic_picture  the input as the picture of the Celtic grid
//                   constructor, read by its picture reader; the cells are
//                   linked and written as a knot file (celtic_inputs.cpp,
//                   outside the program's start)
//   spin_file       the input as a spin-segment file (.4ds): loaded,
//                   reprojected, partly hidden and saved again
//   polytope_file   the input as a polytope file ("%dcell.ascii"), read and
//                   its edges drawn
//   sdl_scene       the input as an SDL scene, split around the movie's
//                   patch block
//   dna_sections    the input after its first byte as WORM, TRIA, ATGC or
//                   DNAL sections (the byte picks), each after its tag,
//                   over a link of twelve beads, then written back
//   afm_file        the input after its first byte as a height grid, read
//                   at the loader's size (byte 0) or at a small size the
//                   byte picks
//   cube_section    the input as CUBE sections of a native file (each after
//                   its tag), each into a new component, read until one
//                   fails, then written back
//   class_file      the input as the files of two equivalence classes,
//                   loaded with `eqclass load`, listed and saved back
//   wave_file       the input as the RIFF/WAVE sound file of an OpenAL
//                   source, read by read_wave_file
//   ffmpeg_progress the input as the video encoder's progress report, read
//                   for the frame count
//
// An input that would run a command that only takes long (a relaxation, a
// busy wait, an `until` loop, many repetitions) or memory (`allocate`) is
// skipped, in a COMM section of a native file too.
//
// The first entry call starts the program as `quorvane -nographics
// -securely` would start (with FUZZ_BEAD_CAPACITY beads), in a scratch folder of its own under /tmp that
// is both HOME and the current folder.  Before each input the entry puts
// back what inputs change (the link and the capacity of its storage, the
// settings, the switches, the search lists, aliases, snapshots, open
// files, the current folder) and
// removes the files that earlier inputs made, so an input behaves the
// same whatever ran before it.  From the start standard output goes to
// /dev/null (unless QV_FUZZ_OUTPUT is set).  While an input runs:
//   - the file-system guard (file_guard.h) refuses every write outside
//     the scratch folder (and the fuzzing engine's artifact folder);
//   - an end of the program (`quit force`, a panic, an error under `duc`)
//     ends the input and nothing else;
//   - a start of another program (a shell line, a constructor, the
//     desktop's opener), which -securely must never allow, is a finding:
//     the entry names it on standard error and aborts.
// Inputs that a target leaves to another (a native file given to the ascii
// target, say) are skipped.  Every entry returns 0.
#pragma once

#include <cstddef>
#include <cstdint>

// Knots that the sequence target steps through at most.
constexpr int SEQUENCE_STEPS = 8;
// Beads the link storage holds at the start (the program's is 6000): the
// crossings of a 6000-bead torus knot take minutes to find.
constexpr int FUZZ_BEAD_CAPACITY = 1000;

int fuzz_native_file(const uint8_t *data, size_t size);
int fuzz_ascii_file(const uint8_t *data, size_t size);
int fuzz_sequence_file(const uint8_t *data, size_t size);
int fuzz_image_file(const uint8_t *data, size_t size);
int fuzz_mrc_file(const uint8_t *data, size_t size);
int fuzz_command_lines(const uint8_t *data, size_t size);
int fuzz_ps_texture(const uint8_t *data, size_t size);
int fuzz_help_file(const uint8_t *data, size_t size);
int fuzz_special_collection(const uint8_t *data, size_t size);
// The launch words of the constructor programs (constructor_words.cpp).
int fuzz_constructor_words(const uint8_t *data, size_t size);
int fuzz_graph_file(const uint8_t *data, size_t size);
int fuzz_obj_spline(const uint8_t *data, size_t size);
// What the invariant programs exchange (program_output.cpp).
int fuzz_program_output(const uint8_t *data, size_t size);
int fuzz_fraction_table(const uint8_t *data, size_t size);
int fuzz_pair_file(const uint8_t *data, size_t size);
// The entangling constructor's crossing file (crossing_file.cpp).
int fuzz_crossing_file(const uint8_t *data, size_t size);
int fuzz_eobj_file(const uint8_t *data, size_t size);
int fuzz_blok_section(const uint8_t *data, size_t size);
int fuzz_celt_section(const uint8_t *data, size_t size);
int fuzz_celtic_picture(const uint8_t *data, size_t size);
// The 4-D tool's readers.
int fuzz_spin_file(const uint8_t *data, size_t size);
int fuzz_polytope_file(const uint8_t *data, size_t size);
int fuzz_sdl_scene(const uint8_t *data, size_t size);
// The files of the L-system constructor (lsys_files.cpp).
int fuzz_lsys_files(const uint8_t *data, size_t size);
// The files of the arrow constructor (arrow_files.cpp).
int fuzz_arrow_files(const uint8_t *data, size_t size);
// The shared-memory parent's input lines (shm_lines.cpp).
int fuzz_shm_lines(const uint8_t *data, size_t size);
int fuzz_dna_sections(const uint8_t *data, size_t size);
int fuzz_afm_file(const uint8_t *data, size_t size);
int fuzz_cube_section(const uint8_t *data, size_t size);
int fuzz_class_file(const uint8_t *data, size_t size);
int fuzz_wave_file(const uint8_t *data, size_t size);
int fuzz_diagram_lines(const uint8_t *data, size_t size);
int fuzz_planet_positions(const uint8_t *data, size_t size);
int fuzz_bracket_images(const uint8_t *data, size_t size);
int fuzz_ffmpeg_progress(const uint8_t *data, size_t size);

// The targets by name; the name is also the folder of the target's seed
// corpus (tests/fuzz/corpus/NAME) and regression inputs
// (tests/fuzz/regressions/NAME).
struct FuzzTarget {
    const char *name;
    int (*entry)(const uint8_t *data, size_t size);
};
extern const FuzzTarget fuzz_targets[];
extern const int fuzz_target_count;

// Lets the fuzzing engine write its findings into the folder while an
// input runs (the engine writes a crashing input before the process ends).
void fuzz_allow_artifacts(const char *folder);

// Removes the scratch folder; for a process that ends without exit().
void fuzz_remove_scratch();
