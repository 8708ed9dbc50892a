// Extras: scene objects, effects, media and peers: display specials,
// on-screen readouts, scenery, blocks, field lines, the proximity map,
// sound and music, the shared-memory peer, plug-ins, shaders and video
// capture.
//
// The folder owns these objects and services and the BLOK section of the
// native knot file.  It does not own the drawing pass that draws them
// (render/draw_knot.h calls its drawers every frame), the relaxation step
// that calls its per-step services (through physics/upcalls.h), nor the
// native file's reader table (model/native_file.h).  What the extras need
// of the drawing code they call through extras/upcalls.h.
//
// Types
//   UtilitySphere   centre and radius of the sphere (physics/upcalls.h,
//                   where the sphere container reads it)
//   ExtrasUpcalls   what the extras call in the drawing code, the panel,
//                   the image readers and the lattice engine (upcalls.h)
//   ThreeDOptions   the look of the display specials (`3doptions`)
//   Block           a named box of the scene (BLOK sections)
//   ComponentGroup  a link frozen into a two-state figure (`group`)
//   eOBJ, EobjEntity   entity objects and their entities (eobj.h)
//
// Invariants
//   1. The drawers are called by the drawing pass with the view window
//      current; draw_specials and the scene objects inside the view
//      transform, every frame.
//   2. Scenery marked movable moves with the link when it is centred.
//   3. When special_mode is non-empty, draw_specials leaves the lighting
//      attribute group pushed and draw_monitor_readouts pops it in the
//      same pass; the readouts alone pop nothing.
//
// Module headers
//   upcalls.h   what the extras call in the drawing code (included here)
//   eobj.h      entity objects and the EOBJ file (included here)
//
// ---------------------------------------------------------------------------
// Calls other folders make
// ---------------------------------------------------------------------------
//
// The table the top floor fills (command/connect.cpp)
//   extras_upcalls   the slots of ExtrasUpcalls (upcalls.h)
//
// Built (below): the plot strip chart, the display specials and their
// readout line, `3doptions`, the axes and labels, blocks, component
// groups, entity objects, the plug-in libraries, the shared-memory peer,
// the utility sphere (with its panel group), the clip plane (with the
// handle's mouse dragging), on-screen strings, the backdrop, the
// background image and the sky box, colour orbs and the orbit, the GLSL
// shader effects, knot sound files, MIDI music and speech, sound
// wavefronts, field lines, the OpenAL sound sources, the proximity map
// (matrix, files, window, `map`), video capture through ffmpeg (`video`),
// the developer bench `test` with its harnesses, `exhibit` and the small
// commands, and the ProComp simulator with its panel page.  Calls, by
// caller:
//   render/    load_clip_plane and readout_energy_stale (every display
//              pass, after the view transform and before drawing)
//   render/    the drawers (draw_specials, draw_monitor_readouts,
//              draw_skybox, draw_background_image with its switch
//              bgimage_as_background, draw_scenery, draw_blocks,
//              draw_field_lines, draw_dla, draw_wavefronts), their
//              switches, point_in_utility_sphere, sphere_output_file,
//              emit_view_normal, mult_matrix_frame, line_width_setting,
//              random_emission_flash, random_view_preset, shm_poll,
//              video_capturing, video_autograb, the shader state and
//              set_bead_shader_uniforms, orb_animate_offset,
//              procomp_display_on, procomp_update
//   physics/   special_mode, gravity_direction, utility_sphere, the scenery
//              dynamics and obstacles, exhibit_step_hook,
//              check_user_interrupt, map_open, map_compute,
//              update_plugin_step, oal_attached, oal_update (through
//              physics/upcalls.h)
//   edit/      scenery_translate_movable, map_open, map_update, the map's
//              picked cell and mode, line_width_setting (through
//              edit/upcalls.h; the overlay marks the picked pair)
//   panel/     the map page's variables and callbacks (map_page.cpp),
//              special_mode, specials_scale, sphere_panel_toggle,
//              frames_since_input, clip_plane_on, update_clip_plane,
//              shm_enabled (the control panel's pages and window)
//   model/     write_blok_sections, reset_blocks, map_open, map_update,
//              midi_on, play_success_note, play_walker_restart (through
//              model/upcalls.h)
//   command/   start-up and exit: threedoptions_defaults,
//              reset_backdrop_colours, reset_strings, field_reset,
//              read_blok_section (registered with set_section_reader),
//              shm_start, shm_notify_quit, midi_close, frames_since_input,
//              video_capturing, and filling the tables above
//   lattice/   plot_add_value (the engine's value after each step)
//   render/    draw_plot_overlay (the view window's overlay, every frame)
//   command/   `plot`, `special`, `show`, `3doptions`, `block`, `group`
//              (plot_action, special_action, show_action,
//              threedoptions_action, block_action, group_action)
//   construct/ set_caption_line, special_mode (the zoo, through
//              construct/upcalls.h)
//   edit/      threed.cols, the select highlight's colour (through
//              edit/upcalls.h)
//   command/   `plugin` (plugin_action), `shm` and `osc` (shm_action)
//   command/   `glsl` (glsl_command)
//   tools/     add_sphere_panel_objects (the DNA looping display page)
//   tools/     draw_specials, specials_end_pass, draw_strings,
//              find_string_at, run_string_tag and the strings' style
//              (the equation box's quadrants, strings and mouse)
//   command/   from `reset`: say_reset, plot_reset, special_command,
//              specials_drawing, background_image_alpha, shaders_on,
//              glsl_reset, utility_sphere_drag
//
// Until they are built each routine does nothing or answers the plain
// value and each module's state stands at its start value, so that the
// drawing pass, the relaxation, the loaders and start-up work as they will
// once the module exists.
#pragma once

#include <cstdint>
#include <cstdio>
#include <list>
#include <string>
#include <vector>

#include "common/line_runner.h"
#include "common/values.h"
#include "model/vector.h"
#include "extras/eobj.h"
#include "extras/upcalls.h"
#include "physics/upcalls.h"

// ===========================================================================
// Built
// ===========================================================================

// ---------------------------------------------------------------------------
// The plot strip chart (strip_chart.cpp)
// ---------------------------------------------------------------------------

// `reset`: the strip chart off and empty.
void plot_reset();
// The chart's state (read by the tests and the drawing).
extern bool plot_on;
extern int plot_numvalues, plot_written, plot_overwritten;
// A new, zeroed ring buffer of n values (`plot numvalues`); outside
// 40 .. 10000 the view window's width less the origin's x and 5, with the
// message "using `plot numvalues %d'".
void plot_set_numvalues(int n);
// Stores |value| in the ring buffer (nothing before `plot numvalues`).
void plot_add_value(double value);
// Value i of the chart from the left (the oldest first); 0 without one.
double plot_value_at(int i);
// The chart in the current model-view (window pixels).
void draw_plot();
// While the plot is on, draws it over a view window of the given size in
// window pixels, with a projection of its own.
void draw_plot_overlay(int width, int height);
// `plot`
int plot_action(CommandArgs &args);

// ---------------------------------------------------------------------------
// Display specials: modes and master draw (display_specials.cpp)
// ---------------------------------------------------------------------------

// Bits of special_mode (SPECIAL_LABELS, 0x1, is physics/upcalls.h's).
constexpr uint32_t SPECIAL_AXES = 0x2;
constexpr uint32_t SPECIAL_GRID = 0x4;
constexpr uint32_t SPECIAL_ORIENTATION = 0x8;
constexpr uint32_t SPECIAL_ATTITUDE = 0x10;
constexpr uint32_t SPECIAL_THOLDERS = 0x20;
constexpr uint32_t SPECIAL_ENERGY = 0x40;
constexpr uint32_t SPECIAL_EULER = 0x80;
constexpr uint32_t SPECIAL_ACN = 0x100;
constexpr uint32_t SPECIAL_ROG = 0x200;
constexpr uint32_t SPECIAL_SPHERE = 0x400;
constexpr uint32_t SPECIAL_BACKDROP = 0x800;
constexpr uint32_t SPECIAL_SCENERY = 0x1000;
constexpr uint32_t SPECIAL_BGIMAGE = 0x2000;
constexpr uint32_t SPECIAL_CLIPPLANE = 0x4000;
constexpr uint32_t SPECIAL_FAXES = 0x8000;
constexpr uint32_t SPECIAL_LENRAT = 0x10000;
constexpr uint32_t SPECIAL_SPIN = 0x20000;
constexpr uint32_t SPECIAL_COFMASS = 0x40000;
constexpr uint32_t SPECIAL_FPS = 0x80000;
constexpr uint32_t SPECIAL_IPS = 0x100000;
constexpr uint32_t SPECIAL_CPANEL = 0x200000;
constexpr uint32_t SPECIAL_SKYBOX = 0x400000;
constexpr uint32_t SPECIAL_MONITOR = 0x800000;
constexpr uint32_t SPECIAL_SPLINES = 0x2000000;
constexpr uint32_t SPECIAL_CAPTIONS = 0x8000000;
constexpr uint32_t SPECIAL_WORMS = 0x10000000;
constexpr uint32_t SPECIAL_ROTORS = 0x20000000;
constexpr uint32_t SPECIAL_BFACF = 0x40000000;

// The set of shown specials (an int for the panel's radio groups and the
// lower floors' pointers; read as 32 bits).
extern int special_mode;
// The set the last `special` stored (decides whether the view is dirty),
// and the set that `show toggle` parked.
extern uint32_t special_mode_previous;
extern uint32_t saved_special_mode;
// Set while draw_specials' lighting attribute group is pushed.
extern bool specials_pushed;
// Set while the specials draw their extra pass (0 at start).
extern int specials_drawing;
// The drawing scale of the special displays (1 at start; the " scale"
// slider that the main panel builds on the DemoB page): the display
// factor of the background image's quad.
extern double specials_scale;
// `special WORD`: '+' sets, '-' clears, '!' or '~' toggles the keyword's
// bit, '?' prints the set, a plain word (or none, or null) makes the set
// that bit alone.
void special_command(const char *word);
// The bit a keyword names (0 for none), by the keyword order.
uint32_t special_keyword_bit(const char *keyword);
// `show WORD...`: the first word as `special` has it, later words that
// begin with a letter added; `show toggle` parks or restores the set.
void show_command(const char *const *words, int n);
int special_action(CommandArgs &args);
int show_action(CommandArgs &args);
// Every shown special, inside the view transform, every frame.
void draw_specials();
// Pops the lighting attribute group when draw_specials pushed it (the
// readouts' last step; callers drawing the specials alone call it too).
void specials_end_pass();

// ---------------------------------------------------------------------------
// On-screen readouts and captions (readouts.cpp)
// ---------------------------------------------------------------------------

// Frames drawn since the last user input (the Return key clears it).
extern int frames_since_input;
// Set by each display pass from locdirty: the energy item computes the
// energy again only then.
extern int readout_energy_stale;
// A ring of instantaneous rates of the fps or ips item: the slot, the time
// of the previous frame and of the last averaging (ms), the frames drawn
// and, for ips, the iteration count at the previous frame.
constexpr int RATE_RING_SIZE = 54;
struct RateRing {
    double samples[RATE_RING_SIZE] = {};
    int slot = 0;
    int previous_time = 0;
    int last_average = 0;
    int frames = 0;
    int previous_value = 0;
};
extern RateRing fps_ring, ips_ring;
extern int ips_frame_count;
extern double ips_average;
// One frame of a ring at time now: the sample numerator (1 for frames, the
// iterations done for ips) over the time since the previous frame; every
// 556 ms the average of the ring goes to *average.  False during the first
// 58 frames.
bool rate_ring_step(RateRing &ring, int now, double sample_numerator, double *average);
// The fps and ips items' texts at time now ("stabilizing" at first).
std::string fps_readout_text(int now);
std::string ips_readout_text(int now);
// Frames counted towards the frame-rate readout's average (a mouse drag
// starts a new average).
extern int fps_frame_count;
// The two caption lines (null when empty).
extern char *caption_lines[2];
// Slot 0 empties both captions, 1 or 2 sets that line (null empties it).
void set_caption_line(int slot, const char *text);
// The readout line at `ipos`, after the view transform; ends the pass of
// draw_specials.
void draw_monitor_readouts();

// ---------------------------------------------------------------------------
// The 3doptions settings (threedoptions.cpp)
// ---------------------------------------------------------------------------

// The look of the specials; colours packed (red in bits 0-7, alpha 24-31).
struct ThreeDOptions {
    char *axis_labels[3];  // axes: x, y, z labels
    int font;              // font index handed to the label text
    double ascale;         // axis length
    uint32_t colx, coly, colz, colg, colG, cole;
    uint32_t cols;         // select-mode hover highlight
    uint32_t colt;         // axis labels and on-screen strings
    uint32_t cola, colb, colc, cold;  // bead labels, leaders, texts, component leaders
    uint32_t colF;         // field lines
    uint32_t colo;         // orientation arrows
    double oscale;
    int ostep, ostart;
    uint8_t anagtex;       // PAM textures loaded as anaglyph textures
    double ipos[3];        // readout place: window x, y and depth
};
extern ThreeDOptions threed;
// The utility sphere's wire colour (`3doptions colus`, `sphere colour`).
extern uint32_t utility_sphere_colour;
// Line width of the line drawing mode (`3doptions line width`).
extern double line_width_setting;
// The unit direction of gravity (`3doptions gravity`).
extern Vector gravity_direction;
// One option with up to three value words; n counts the words after the
// command word.  1 when it succeeded (the view is then dirty).
int threedoptions_command(const char *option, const char *a, const char *b, const char *c, int n);
int threedoptions_action(CommandArgs &args);
// The value of a word of `3doptions` (a number, a variable, ...; 0 for
// an empty or null word).
double threedoptions_value(const char *word);
// Every option's default; a non-zero anaglyph flag gives the grey scheme.
void threedoptions_defaults(double anaglyph);

// ---------------------------------------------------------------------------
// Axes, grid, labels, attitude and orientation arrows (axes.cpp)
// ---------------------------------------------------------------------------

void draw_axes();
void draw_grid(uint32_t major_colour, uint32_t minor_colour, int nmajor, int nminor, double size);
void draw_bead_labels();
// The principal-axis arrow of a component of more than two beads.
void draw_attitude_arrow(int component);
void draw_tholder_markers();
void draw_orientation_arrows();
// The beads that carry orientation arrows, in drawing order (none in
// graph storage).
std::vector<int> orientation_arrow_beads();
// Passes the view's z axis to the current emit_normal slot of the drawing
// functions.
void emit_view_normal();
// Multiplies the current GL matrix by the frame (x, y, z axes as columns).
void mult_matrix_frame(const Vector *x, const Vector *y, const Vector *z);
// The frame of a bead: across, along the knot, towards the view's z axis
// (or y axis, or the fixed z axis).
void bead_frame_view_z(int bead);
void bead_frame_view_y(int bead);
void bead_frame_fixed_z(int bead);
// The view's axes in model coordinates; any output may be null.
void get_view_axes(Vector *x, Vector *y, Vector *z);

// ---------------------------------------------------------------------------
// Blocks and the BLOK section (blocks.cpp)
// ---------------------------------------------------------------------------

struct Block {
    std::string name;
    Vector position;     // the centre
    double colour[3];
    Vector size;         // edge lengths along x, y, z
};
extern std::list<Block> block_list;
// Blocks are drawn (set by every create and BLOK read).
extern int blocks_on;
// The colour of new blocks (green at start, never reset).
extern double block_colour[3];
// The first block of that name, or null.
Block *find_block(const char *name);
// A new block at the end of the list (origin and 1 x 1 x 1 when null).
Block *block_create(const char *name, const Vector *position, const Vector *size);
bool block_delete(const char *name);
int block_action(CommandArgs &args);
void draw_blocks();
// For every block, lines and " NAME" labels out along the offset from
// both corners.
void draw_block_labels(const Vector *offset);
// After the tag "BLOK": reads one block; 0 fails the native read.
int read_blok_section(FILE *stream);
// One BLOK section per block; 1 when there was a block.
int write_blok_sections(FILE *stream);
// Frees every block and clears blocks_on; the loader calls it before every
// file read.
void reset_blocks();

// ---------------------------------------------------------------------------
// Component groups (groups.cpp)
// ---------------------------------------------------------------------------

// The table holds at most MAX_GROUPS groups; NO_GROUP stands for none.
constexpr int MAX_GROUPS = 10123;
constexpr int NO_GROUP = 10123;

struct GroupComponent {
    int first, last;
    double colour[3];
};

struct ComponentGroup {
    std::string name;
    int states = 2;
    int beads = 0, components = 0;
    int components_per_state = 0, beads_per_state = 0;
    double state = 0;
    std::vector<Vector> positions;
    std::vector<int> component_beads;
    std::vector<GroupComponent> copies;
    Vector tilt_axis = {0, 0, 0};
    double tilt_angle = 0;
    double rotation_frequency = 0, rotation_phase = 0, current_rotation = 0;
    Vector spin_axis = {0, 0, 1};
    double zero_time = 0, last_drawing = 0;
    bool rolling = false;
    double radius = 0;
    Vector position = {0, 0, 0}, drawn_position = {0, 0, 0};
    double transform_start = 0, transform_duration = 0;
    std::vector<Vector> points;
};

// Null until the first `group add`, and after `group init`.
extern std::vector<ComponentGroup> *group_table;
extern float group_line_width;
int group_count();
// The link as a new group of two states; the link is then deleted.
bool group_add(const char *name, int states);
int group_find(const char *name);
void group_position(int group, Vector *out);
double group_roll_distance(int group, double since);
// One drawing's step of the morph and the spin at time now.
void group_advance(int group, double now);
// The blended points of the group's current state.
void group_blend_points(int group);
// The figure in the current model-view (kind-3 scenery).
void draw_group(int group);
int group_action(CommandArgs &args);
void free_groups();

// ---------------------------------------------------------------------------
// Colour orbs and the orbit animation (orbs.cpp)
// ---------------------------------------------------------------------------

// One bead's orb: phase lengths in seconds (cycle is their sum), its age
// and its high and low colours.
struct Orb {
    double high_hold = 3.0, low_hold = 5.0, rise = 0.3, fall = 1.02, cycle = 9.32, age = 0;
    double high_colour[3] = {1, 1, 1};
    double low_colour[3] = {0, 0, 0};
};
extern std::vector<Orb> orbs;
extern double orb_time_origin;
// One orb per bead slot of the arena (with "allocated %d orbs at time %f"
// while verbose).
void ensure_orbs();
// The orb's colour t seconds after the time origin.
void orb_colour_at(const Orb &orb, double t, double colour[3]);
// The code of an orb keyword, or 0 after a complaint.
int orb_keyword(const char *word);
int orb_command(CommandArgs &args);
// Sets "OrbColour" of the current program to the colour of the bead's orb
// now; complains "no such uniform named `OrbColour'" when it has none.
void orb_colour(int bead);
// One frame's step of the shaders' animated offset: each component moves
// by its velocity, which turns once the component lies outside its bounds
// (it is not clamped); then "Offset" of the program gets the offset.
void orb_animate_offset();
// The orbit: radii and periods of the two beads, radius scale, seconds per
// period unit and the start time.
struct OrbitState {
    double rv = 0, tv = 0, re = 0, te = 0, sr = 0, st = 0, start = 0;
};
extern OrbitState orbit_state;
// The two beads' places at time now; false after a complaint while the
// period TV or the time scale ST is 0.
bool orbit_positions(double now, Vector *first, Vector *second);
int orbit_command(CommandArgs &args);

// ---------------------------------------------------------------------------
// GLSL shader effects (shaders.cpp)
// ---------------------------------------------------------------------------

// The current shader program (0 none), what it is used for (1 the knot,
// 2 the scenery, 3 both; 1 at start, kept by loads and resets) and its
// 3-D noise texture (0 none).
extern unsigned glsl_program;
extern int glsl_use_bits;
extern unsigned glsl_texture_3d;
// Set while the program takes a value per bead (per-bead mode not 0): the
// bead spheres then call set_bead_shader_uniforms.
extern int bead_shader_on;
// 1 while a program is loaded (`reset` clears it before glsl_reset).
extern int shaders_on;
// The rest of the shader state.  Per-bead mode: 0 none, 1 the bead's
// position into the animated offset, 2 the position times offset_scale
// into "Offset", 3 the bead's orb colour into "OrbColour".  The offset
// moves by velocity every frame while animated, turning outside its
// bounds.  "Offset" is found once per load with its size (1, 2 or 3
// floats).  colour_options: the named colour options of the last load.
struct ShaderState {
    unsigned vertex_shader = 0, fragment_shader = 0;
    int per_bead_mode = 0;
    double offset_scale = 1.0;
    bool animated = false;
    float offset[3] = {0, 0, 0}, minimum[3] = {0, 0, 0}, maximum[3] = {0, 0, 0}, velocity[3] = {0, 0, 0};
    int offset_location = -1, offset_components = 3;
    double colour_options[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
};
extern ShaderState shader_state;
int glsl_command(CommandArgs &args);
// `glsl shader NAME ...` (nargs words after `glsl`): reads, compiles and
// links shaders/NAME.vert and .frag (NAME capitalised) and sets the
// uniforms of the known shaders.  A missing file, a compile or a link
// failure is a complaint (with the driver's log) and leaves no program.
void load_shader_program(CommandArgs &args, int nargs);
// The whole text of "shaders/NAME.EXTENSION" found on the read search
// list; empty when it is missing or empty.
std::string read_shader_source(const char *name, const char *extension);
// The colour after the option word (matched by abbreviation, any case)
// among the words after NAME, else the default.
void shader_colour_option(double destination[3], const char *keyword, const CommandArgs &args, int nargs, double r,
                          double g, double b);
// The location of a uniform of the program (-1 without it; a checked
// lookup then complains "no such uniform named `NAME'").
int shader_uniform_location(const char *name, bool checked);
// Sets "Offset" of the current program (as many components as it has).
void shader_set_offset_uniform(const float offset[3], bool checked);
// While a program is loaded and drawing, sets its per-bead uniform.
void set_bead_shader_uniforms(int bead);
// No program in use, program, shaders and noise texture deleted, the
// silhouette pass and the animation off.  `reset` and `glsl off`.
void glsl_reset();

// ---------------------------------------------------------------------------
// The developer command `test` (test_command.cpp, test_harnesses.cpp)
// ---------------------------------------------------------------------------

// `test WORD ...`: the words in a fixed order of comparison; `select` lets
// it go on (so "s" runs `select` and `sphere`).  `png`, `cell`, `data
// NAME`, `data run`, `bracket` and `diagram` are refused on a loaded
// file's line.  The free keywords: `circumsphere` (the sphere through beads
// 0-3) and `hemisample [N]` (the sampling check).
struct CommandArgs;
// `test bezier A B C`: the link emptied, then cubic arcs of
// BEZIER_FAMILY_EDGES edges between two random points and directions, of
// lengths A/B, A/B C, A/B C^2, ... below A B (C must exceed 1), made as
// the DNA looping search makes its arcs (in units of the utility sphere's
// radius about its centre).  `test fan
// A` and `test cone A` add a segment about the utility sphere's centre: a
// fan turning by up to A/2 degrees about the kept direction, or one of the
// cone of full opening A degrees about +z at the sphere's radius.
constexpr int BEZIER_FAMILY_EDGES = 66;
extern Vector fan_base, fan_direction;
void test_bezier_family(double a, double b, double c);
void test_segment_fan(double angle);
void test_cone_segment(double angle);
int test_action(CommandArgs &args);
// The orientation at t (0 .. 1) between the frames (u0, v0) and (u1, v1)
// (interpolate_rotation of their matrices), as its first two columns;
// false when a frame has u = 0, v = 0 or v along u.
bool interpolate_frames(const Vector *u0, const Vector *v0, const Vector *u1, const Vector *v1, double t, Vector *u,
                        Vector *v);
// Appends an open component of two beads at a and b (when there is room).
void add_segment_component(const Vector *a, const Vector *b);
// x rounded, with a ',' before every group of three digits from the right.
void format_with_commas(char *out, size_t size, double x);
// Reduces p/q, builds its tangle and prints its crossing number.
void test_nxings(int p, int q);
// The nine "%d %d\n" lines of the sampling check with n directions.
void test_hemisample(int n);
// The listing of a folder ("no directory" on standard error).
void test_dir(const char *path);
// `test link N`: BFACF runs until both first components have N - 4 .. N + 4
// beads, at most 400 runs of 25000 moves (then a complaint).
void test_link(int n);
// The positions after "Mercury:", "Venus:" and "Mars:" (seven numbers
// each) as vectors in AU; 0 when the stream does not hold them.
int read_planet_positions(FILE *in, Vector out[3], bool print);

// Trials: parameters, the trial counter and the lines echoed so far.
extern int trial_segments, trial_views, trial_number, echoed_line_count;
extern double trial_radius;
bool trial_file_open();
// `test data [NAME | close | run N | S R V]`: the first word after `data`,
// the integers of the first three words after it and the real of the
// second, count the number of those words.  The file is written whole
// when it is closed.
void data_test_command(const char *name, int n1, int n2, int n3, int count, double r2);
void trial_run(int n);
// Puts the open trial file in place (the program's exit: the trials run so
// far are kept).
void close_trial_file();
// The diagram test: the file's lines one per idle call; its counters.
extern int diagram_passes, diagram_failures;
void diagram_test_start(const char *file);
void diagram_test_step();
// The digits and '-' of the code with single separators.
void normalise_code(char *out, size_t size, const char *in);
// A line "A B CODE": the two numbers and the normalised code; 0 when the
// numbers are missing (the target is then empty).
int diagram_test_parse_line(const char *line, int *a, int *b, char *target, size_t size);
// `test cell NAME N`: the link as an EOBJ cell mesh of slices of N
// components (N >= 1).
void cell_slices(const char *name, int n);
// `test bracket T`: "0.ppm", "1.ppm", "2.ppm" merged into "out.ppm", then
// `convert out.ppm T.png`.  Missing images or unequal sizes: nothing made.
void bracket_merge(int t);
// The three images' streams (opened, to be closed by the caller) and their
// common size; 0 after a complaint.
int bracket_read_images(FILE *in[3], int *width, int *height);
// The merged PPM of the three streams; 0 when one ends early.
int bracket_merge_streams(FILE *in[3], FILE *out, int width, int height, int t, bool progress);
// `test waste [WORD [N]]`: count the words after `waste`.
extern int waste_stage, waste_bills, waste_value;
extern double waste_total, waste_last_time;
void waste_counter(const char *word, int n, int count);

// ---------------------------------------------------------------------------
// Exhibit mode and small commands (exhibit.cpp)
// ---------------------------------------------------------------------------

void exhibit_step_hook();
// `exhibit interrupt CMD`, `restart CMD [D1 [D2]]`, `test`, `fullscreen
// go|N`: word1..3 and the values of words 1-4 (ints[i], reals[i] of word
// i + 1), nargs the words after the command.  The interrupt line keeps
// the origin of the line that set it.
void exhibit_command(const char *word1, const char *word2, const char *word3, const int *ints,
                     const double *reals, int nargs, bool word2_is_number);
int exhibit_action(CommandArgs &args);
// Set by `exhibit fullscreen 0`: `exhibit fullscreen go` does nothing.
extern int exhibit_fullscreen_blocked;
// `abcd`: prints "0 0".
int abcd_command(CommandArgs &args);
// `while` and `do`: "!not implemented yet!", nothing else.
int not_implemented_command(CommandArgs &args);
// 1 when the user asked to interrupt a long computation.
int check_user_interrupt(int a, int b, int c, int d);

// ---------------------------------------------------------------------------
// ProComp channel mapping (procomp.cpp)
// ---------------------------------------------------------------------------

// The simulator's settings: per channel A-H gain, offset and last value,
// the mapped channels (-1: none) and the ranges of the mapped settings.
struct ProCompState {
    int reset_disables = 0;
    double gain[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    double offset[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    double value[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    int cyl_channel = -1, twist_channel = -1, hstart_channel = -1;
    double cylmin = 0.1, cylmax = 2.0;
    double hstamin = 0.0, hstamax = 360.0;
    double x_scale = -1.0, y_scale = -1.0;
    int row_channel[4] = {0, 1, 2, 3};
};
extern ProCompState procomp;
// The device reading: always (0, 0) here.
void procomp_read_channels(int *x, int *y);
void procomp_show_status();
// The ProComp page's sliders and button, made once (`PCcom channels` and
// the page's first entry).
extern bool procomp_panel_built;
void add_procomp_panel_objects();
int PCcom_command(CommandArgs &args);
int PCmap_command(CommandArgs &args);
// The simulator is enabled: the display callbacks run procomp_update.
extern int procomp_display_on;
void procomp_update();
// `reset`: clears the device display flag.
void procomp_reset();

// ---------------------------------------------------------------------------
// The utility sphere (utility_sphere.cpp)
// ---------------------------------------------------------------------------

extern UtilitySphere utility_sphere;
// True when the point lies inside the utility sphere.
bool point_in_utility_sphere(const Vector *p);
// `reset`: the utility sphere back to its start place.
void reset_utility_sphere();
// Set while the utility sphere is being dragged.
extern int utility_sphere_drag;
// The sphere output file, when open.
extern FILE *sphere_output_file;
// Callback of the Main page's display-extras group (the sphere item
// shows or hides the sphere's own controls).
void sphere_panel_toggle(uint32_t previous, uint32_t *bits);
// The sphere special's solid (wire false) or wire drawing.
void draw_utility_sphere(bool wire);
// Styles of the sphere: lit solid icosphere, wire globe, wire icosphere,
// solid teapot.
enum : int { SPHERE_LUXO = 1, SPHERE_CHEAPO = 2, SPHERE_ICOS = 4, SPHERE_TEAPOT = 8 };
// One display list of a style: its GL id (0 before the first build) and
// whether it holds the present geometry.
struct SphereList {
    unsigned id = 0;
    bool valid = false;
};
extern int sphere_style, sphere_level, sphere_ncolat, sphere_nlong;
extern double sphere_colat_start;
// The globe, the solid icosphere, the wire icosphere and the teapot.
extern SphereList sphere_lists[4];
extern uint8_t icos_vertex_dump_requested;
// The panel's " show" box, and the level and style the panel last saw.
extern int sphere_show_state, sphere_panel_level_seen, sphere_panel_style_seen;
extern void (*sphere_wire_function)();
extern void (*sphere_solid_function)();
// The step between colatitudes of the globe (0 for a single circle).
double sphere_colatitude_step();
// A unit globe of line strips: nlong meridians through ncolat points, then
// ncolat circles (angles in degrees).
void draw_latlong_sphere(int ncolat, int nlong, double colat_start, double colat_step, double long_start,
                         double long_step);
// The four style lists: replayed when valid, else rebuilt.
void usphere_globe_list();
void usphere_solid_icosphere_list();
void usphere_wire_icosphere_list();
void usphere_teapot_list();
// `sphere WORD [values]`: reals[i], ints[i] are the values of word i + 1,
// n the number of words after the command.
void sphere_command(const char *word1, const char *word2, const double *reals, const int *ints, int n);
int sphere_action(CommandArgs &args);
// The panel group's change callback.
void sphere_panel_changed();
// Adds the "Utility sphere" group to a control-panel page at (x, y): the
// " show" box, the " radius" and " refine" sliders (w and h handed on as
// the panel library's slider takes its two sizes, in that order) and the
// style group " luxo| cheapo| icos| other" at x = 90 of the page, below
// the sliders (from y - 51 to y - 27).
void add_sphere_panel_objects(uint32_t panel_mask, uint32_t subpanel_mask, double x, double y, double w, double h);

// ---------------------------------------------------------------------------
// The clip plane (clip_plane.cpp)
// ---------------------------------------------------------------------------

// The plane: a point and a unit normal in model coordinates, the equation
// handed to GL and the placement frame of the handle (columns w, u, the
// normal and the origin, u the unit perpendicular of the normal).
struct ClipPlane {
    Vector point;
    Vector normal;
    double equation[4];
    double placement[16];
};
extern ClipPlane clip_plane;
extern int clip_plane_on;
// The pointer is on the handle; 0 no drag, 1 turning, 2 moving.
extern int clip_hover, clip_drag_mode;
// (normal, -(normal . point)).
void clip_plane_equation(double equation[4]);
void clip_plane_placement(double m[16]);
// Hands the plane to GL clip plane 0 under the present matrix (the display
// pass calls it after the view transform).
void load_clip_plane();
// `clipplane [WORD [X Y Z]]`; silent without graphics.
int clipplane_command(const char *word, int n, double x, double y, double z);
int clipplane_action(CommandArgs &args);
// Sets GL clip plane 0 from the plane under the present view transform.
void update_clip_plane();
// The clip-plane special's handle.
void draw_clip_plane_handle();
// A drag of the handle: the point's window position and the mouse
// position when a move began; the turning frame (view rotation times
// placement) that the trackball turns, and the inverse view rotation;
// whether the pointer was on the handle before the last motion.
struct ClipDrag {
    double window_start[3] = {0, 0, 0};
    int mouse_start[2] = {0, 0};
    double frame[16] = {}, inverse_view[16] = {};
    int hover_before = 0;
};
extern ClipDrag clip_drag;
// The view window's GLUT callbacks while the plane is on (`clipplane on`
// installs them).  The pointer within 1 model unit of the point is on the
// handle; there a press with Shift alone or with another button than the
// left starts a move, a left press a turn.  Off the handle, or with the
// plane off, the events go to the trackball.
void clipplane_passive_motion(int x, int y);
void clipplane_mouse(int button, int state, int x, int y);
void clipplane_motion(int x, int y);

// ---------------------------------------------------------------------------
// Backdrop, background image and sky box (backdrop.cpp)
// ---------------------------------------------------------------------------

// Sets the four backdrop corner colours for anaglyph or normal display.
void reset_backdrop_colours();
// A corner of the backdrop: a (lower left), b, c, d (upper left) of the
// viewport, in camera space, and its packed colour.
struct BackdropCorner {
    Vector position{0, 0, 0};
    uint32_t colour = 0;
};
extern BackdropCorner backdrop_corners[4];
// `drop WORD [COLOUR | X Y Z]': 'c' or 'p' then the corner letter.
void drop_command(const char *word, const char *colour_word, int n, double x, double y, double z);
int drop_action(CommandArgs &args);
void draw_backdrop();

// The background image: its texture (0 for none), the quad's lower-left
// and upper-right corners in model units, its depth, the scales (image
// pixels per model unit: the default of a scale 0, the multiplier and the
// one in use) and the colour made transparent.  The quad is drawn at
// specials_scale times its size, at specials_scale x depth - 6 in z.
struct BackgroundImage {
    unsigned texture = 0;
    Vector lower{0, 0, 0}, upper{0, 0, 0};
    double depth = 0, default_scale = 54.0, multiplier = 1.0, scale = 10.0;
    int transparent[3] = {0, 0, 0};
};
extern BackgroundImage bgimage;
// Set by `3doptions bgimage FILE SCALE background': the display draws the
// image behind everything (draw_background_image); it stays set.
extern uint8_t bgimage_as_background;
// 1 while pixels of the transparent colour are read as transparent.
extern uint8_t background_image_alpha;
// `3doptions bgimage WORD [VALUE [THIRD]]', m the words after bgimage:
// alpha on|off, scale S, multiplier M, depth [D], or an image file ("*"
// for the view window) with a scale and "background".
void bgimage_command(const char *word, const char *value, const char *third, int m);
// The bgimage special's quad in model space; the same quad behind
// everything, depth test and lighting off (before the view transform).
void draw_background_quad();
void draw_background_image();
// The sky box: the textures of the faces up, down, back, front, left,
// right (0 where none was loaded) and whether all six were loaded once.
extern unsigned skybox_textures[6];
extern uint8_t skybox_loaded;
// Reads up.ppm, dn.ppm, bk.ppm, ft.ppm, lf.ppm and rt.ppm (in that order)
// into the textures; false at the first that fails (its reader
// complained), the faces before it staying loaded.
bool load_skybox();
// While the skybox special is on and the faces are loaded: the cube of the
// faces about the eye, turning with the view, behind everything (the
// display pass calls it right after clearing).  The front face lies ahead
// at -z, the back face behind, the left and right faces at -x and +x.
void draw_skybox();

// ---------------------------------------------------------------------------
// On-screen strings (strings.cpp)
// ---------------------------------------------------------------------------

constexpr int STRING_SLOTS = 20;
// One slot: its text and the tag of a clickable string, the raster
// position (camera space for `nstring'), layer (1 `nstring', 0 `string'),
// font, shown and clickable flags, the equation box's style (box colour)
// and the box: camera-space and window corners, lower left, lower right,
// upper right, upper left.  The tag of a clickable string is a command
// line kept to run on a click, with the origin of the line that placed it.
struct OnScreenString {
    char text[200] = "";
    char tag[40] = "";
    LineOrigin origin = LINE_FROM_USER;
    double position[3] = {0, 0, 0};
    int layer = 0, font = 0, shown = 0, clickable = 0, style = 0;
    double box[4][3] = {};
    int box_window[4][2] = {};
};
extern OnScreenString onscreen_strings[STRING_SLOTS];
extern int any_string_clickable;
// A character that `nstring' turns into blanks (0 none).
extern char string_blank_char;
// `reset' and start-up: every slot empty.
void reset_strings();
// The window x and y of the position language of `nstring'.
int string_x_position(const char *spec, int width, int text_width);
int string_y_position(const char *spec, int height);
// `nstring X Y TEXT N [TAG]' (n words after the command).
void nstring_command(int slot, const char *x_spec, const char *y_spec, const char *text, const char *tag, int n);
// `string N ...': position the reals of words 2 to 4, font word 5.
void string_command(int layer, int slot, const double *position, int font, const char *text2, const char *text6,
                    int n);
int nstring_action(CommandArgs &args);
int string_action(CommandArgs &args);
// Draws the shown strings of one layer in `colt', the boxes of clickable
// ones in their style's colour.
void draw_strings(int layer);
// The clickable slot whose window box holds the mouse point (y from the
// top), or -1.
int find_string_at(int x, int y);
// Runs the tag of a clickable slot as a command line, with the origin it
// was placed with; 1 when nothing ran (no such string) or the line ran.
int run_string_tag(int slot);

// ---------------------------------------------------------------------------
// Knot sound files (knot_sound.cpp)
// ---------------------------------------------------------------------------

// `sound' settings: base frequency (20..8000 Hz), largest data size in
// megabytes, format (3 16-bit stereo .au, 6 float stereo .au, 8 16-bit
// mono WAVE), 8-byte frames (format 6), and the command line run after
// every period-th cycle with the origin of the line that set it.
struct SoundSettings {
    double base_frequency = 261.63;
    double max_megabytes = 30;
    int format = 3;
    bool wide_frames = false;
    std::string command;
    uint8_t command_origin = 0;
    int command_period = 1;
};
extern SoundSettings sound_settings;
// A sample as a 16-bit integer: v x 32766 rounded, clamped to 16 bits.
int16_t sound_sample_16(double v);
// The two samplers at parameter u in [0, bead count).
void sound_sample_model(double *l, double *r, double u);
void sound_sample_screen(double *l, double *r, double u);
// Writes the knot's tone for the seconds; 1 when written.
int sound_write_file(const char *name, double seconds);
int sound_command(CommandArgs &args);

// ---------------------------------------------------------------------------
// MIDI music and speech (music.cpp)
// ---------------------------------------------------------------------------

// Where the MIDI channel messages go: fluidsynth's synthesizer, or a
// recorder in tests.  open starts the device (false after a complaint);
// send takes a status byte (0x90 note-on, 0xB0 control change, 0xC0
// program change, channel in the low four bits) and two data bytes
// (0 .. 127; a note-on of velocity 0 is the note-off); close stops it.
struct MidiSink {
    bool (*open)();
    void (*send)(int status, int data1, int data2);
    void (*close)();
};
extern const MidiSink fluidsynth_midi_sink;
// The sink midi_init opens (fluidsynth's unless a test put in another).
extern const MidiSink *midi_sink;
// The sound font fluidsynth plays (program 0 of bank 0).
constexpr char MIDI_SOUND_FONT[] = "/usr/share/sounds/sf2/default-GM.sf2";
extern const char *midi_sound_font;
// Notes above this one are played as this one.
constexpr int MIDI_HIGHEST_NOTE = 114;

// Set while the MIDI device runs; notes asked for while it is off are
// dropped without a word.
extern int midi_on;
// `play init`: starts the device and selects bank 0, program 0 (nothing
// when on; MIDI stays off after a complaint).
void midi_init();
// Stops the device if one runs (`play close`, `reset`, exit).
void midi_close();
// The note clamped to 0 .. 114 and the velocity to at most 127: a note-off
// first when the velocity is above 0, then the note-on (velocity 0 when
// negative).
void midi_play_note(int note, int velocity);
// The settings of `play`: velocity of notes without one, the success note,
// the knot-code method (2 changes the velocity on '+' and '-').
extern int play_volume, play_success, play_code_method;
// The success note at velocity 122 (the saver, after a saved knot improved).
void play_success_note();
// One note named ("c#4", "bb3", "a": octave 4 without a digit) or numbered
// (a number kind); the velocity when nargs >= 2, else the volume.  0 after
// the complaint "!invalid note `%s'"; nothing at all while MIDI is off.
int play_note_string(const char *word, int number, int kind, int velocity, int nargs);
// The direction class of d: 0 .. 5 for +x +y +z -x -y -z, the first of the
// largest dot products.
int direction_class(const Vector &d);
// Walks every edge, sounding each change of direction class; each step
// waits the duration (0.05 s unless nargs >= 2).
void play_along(int nargs, double duration);
// nargs >= 1 puts the walker at the bead (nargs >= 2 sets its pause too)
// and forgets its last direction; nargs 0 takes one step and moves the
// scenery's bead marker.
void play_bead_step(int bead, int nargs, double pause);
// play_bead_step(bead, 1, 0): after every change of the link.
void play_walker_restart(int bead);
// Plays a knot-code text: numbers sound at '+' and '-' (60 + number),
// bars at '|' (40, 42, ...), 'a' and 'b' shorten and lengthen the notes,
// anything else stops; a complaint after maxtime seconds.
void play_code_text(const char *text, double maxtime);
// The DT code of the current knot through play_code_text (10.8 s unless
// nargs >= 2).
void play_knot_code(int nargs, double maxtime);
int play_command(CommandArgs &args);

// `reset`: speech off and background mode off (the voice stays).
void say_reset();
// Speaks the text with espeak-ng (as one argument, never through a shell);
// 0 after a complaint.
int say_text(const char *text);
int say_command(CommandArgs &args);
extern int say_enabled, say_background;

// ---------------------------------------------------------------------------
// Scenery objects (scenery.cpp)
// ---------------------------------------------------------------------------

// Objects drawn around the link: entity objects (kind 2), pictures of the
// link on textured quads (kind 1) and component groups (kind 3), fixed or
// attached to beads, component ends, centroids or texts.
constexpr unsigned SCENERY_BILLBOARD = 0x1, SCENERY_BCOMP = 0x2, SCENERY_ECOMP = 0x4, SCENERY_BEAD = 0x8,
                   SCENERY_TXT = 0x10, SCENERY_UNSCALED = 0x20, SCENERY_ORIENTATION = 0x40,
                   SCENERY_YORIENTATION = 0x80, SCENERY_WALK = 0x100, SCENERY_TESTING = 0x200,
                   SCENERY_4D = 0x400, SCENERY_ARCLENGTH = 0x800, SCENERY_CMCOMP = 0x1000,
                   SCENERY_MOVABLE = 0x2000, SCENERY_DYNAMIC = 0x8000;
constexpr unsigned SCENERY_ATTACHMENT_MASK = 0x181e, SCENERY_ORIENTATION_MASK = 0x3c1;
constexpr int SCENERY_QUAD = 1, SCENERY_EOBJ = 2, SCENERY_GROUP = 3;

struct TexturedQuad {
    double corners[4][3];
    double texture_coordinates[4][3];
    unsigned texture;
};

struct SceneryObject {
    SceneryObject *next, *prev;
    void *payload;  // kind 2 eOBJ (one reference), kind 1 TexturedQuad (owned)
    int32_t group;
    uint32_t flags;
    int32_t kind;
    int32_t index;
    double fraction;
    int32_t id;
    int32_t scenery_group;
    int32_t priority;
    int32_t rolling;
    double current_scale, target_scale, grow_rate, shrink_rate;
    double turn_rate, turn_phase;
    double last_roll;
    Vector position, drift, turn_axis;
    double point_4d[4];
    double window_position[3];
    Vector extra_offset;
};

extern SceneryObject *scenery_head, *scenery_tail;
extern int scenery_on;
extern int scenery_next_id, scenery_group_number, scenery_priority;
extern double scenery_scale, scenery_grow_rate, scenery_shrink_rate, scenery_display_scale;
extern Vector scenery_offset;
extern unsigned scenery_orientation_mode;
extern int scenery_rolling, scenery_movable, scenery_sort_on, scenery_avoid;
extern int scenery_eobj_flags;
extern double scenery_alpha;
extern double scenery_eobj_colour[3];
extern eOBJ *resident_eobj;
SceneryObject *new_scenery_object(int kind, unsigned flags);
void draw_scenery();
// The objects of the list (draw_scenery draws them, then the sphere).
void draw_scenery_objects();
// Triangles of the sphere of knots's last generation.
int scenery_sphere_triangles();
void scenery_sort();
void scenery_delete_all();
void scenery_delete_named(const char *name);
void scenery_delete_group(int n);
void scenery_cull_groups(double level);
void scenery_set_bead_marker(int bead);
int scenery_rasterize_into_lattice(int id, int value, uint8_t *grid, int n, const int origin[3]);
// Places the EOBJ file at the point, as `scenery object FILE X Y Z`.
void scenery_add_eobj_at(const char *file, const Vector *point);
// The location word's attachment bit and the bead or component it names,
// 0 after a complaint (the complaints of `scenery object` or, with
// group_words, of `scenery knot`).
unsigned scenery_parse_location(const char *word, double value, int *index, double *fraction, bool group_words);
// `scenery save`: 1 when written.
int save_scenery(const char *file, const char *name, int n);
void scenery_list_objects();
int scenery_command(CommandArgs &args);
// Moves every scenery object marked movable by minus the vector (centring
// the link takes the movable scenery along).
void scenery_translate_movable(const Vector *by);
// Dynamic scenery objects move in the link's field; obstacles bounce beads.
extern int scenery_dynamics;
void scenery_dynamics_step();
// `reset`: deletes every scenery object and restores the defaults.
void scenery_reset();
extern int scenery_obstacles;
int scenery_contains_point(const Vector *p);

// ---------------------------------------------------------------------------
// Field lines (field_lines.cpp)
// ---------------------------------------------------------------------------

// Curves traced from start points through a field: the link as a wire
// carrying a steady current (magnetic), the Lorenz system (with the
// `nlorenz` parameters) and the standard map in two and three dimensions;
// the start points are the beads, a square or cubic grid, or the custom
// locations of `field install`.

// Field types and tracer methods, in the order of their names.
enum FieldType { FIELD_LORENZ, FIELD_MAGNETIC, FIELD_STANDARD_MAP, FIELD_3D_STANDARD_MAP };
enum FieldTracer { TRACER_BEADS, TRACER_GRID, TRACER_CUBIC, TRACER_CUSTOM };
struct FieldSettings {
    int type = FIELD_LORENZ;
    int tracer = TRACER_BEADS;
    int npoints = 432, ncells = 8;
    double step = 0.02, gsize = 10.0, deltat = 0.001;
    double K = 0.6;  // kept by `reset`
    double poff = 0, toff = 0;
    double start = 0;  // point size of the red start markers (drawn above 0.5)
    std::vector<Vector> custom;
    int points_drawn = 0, lines_drawn = 0;
};
extern FieldSettings field_settings;
// The field of the link's edges at q by the law of a straight current
// segment (up to a constant factor); an edge whose line passes through q
// adds nothing.
Vector magnetic_field(const Vector &q);
// The field lines (inside the view transform; mode letter F).
void draw_field_lines();
// The defaults (start-up and `reset`); frees the custom locations.
void field_reset();
int field_command(CommandArgs &args);

// ---------------------------------------------------------------------------
// Diffusion-limited aggregation (dla.cpp)
// ---------------------------------------------------------------------------

// The cluster is shown (set by `dla seed knot` and `dla points knot`).
extern int dla_on;
// Segments, walkers and settings of the aggregate.
extern std::vector<Vector> dla_midpoints, dla_walkers;
extern double dla_cluster_radius, dla_threshold, dla_capture_radius2, dla_step_size;
extern int dla_luxo, dla_2d;
int dla_segment_count();
// The segment k's two ends.
void dla_segment_ends(int k, Vector *a, Vector *b);
void dla_add_segment(const Vector &a, const Vector &b);
// Puts the walker on the sphere of 1.08 times the cluster radius.
void dla_respawn(Vector *w);
// Count sweeps of every walker: a random step, then capture within the
// threshold as a segment from the nearest cluster point to the walker.
void dla_sweeps(int count);
void draw_dla();
// `reset`: forgets the aggregate (luxo mode and shown are kept).
void dla_reset();
int dla_command(CommandArgs &args);

// ---------------------------------------------------------------------------
// The proximity map (proximity_map.cpp)
// ---------------------------------------------------------------------------

// The picked cell (i, j) of the map; picked says a cell was picked.
struct MapPick {
    int picked = 0;
    int i = 0, j = 0;
};
// A heat map: the colour (0..1) of a distance.
using HeatmapFunction = void (*)(double *r, double *g, double *b, double d);

// The proximity map window is open; its GLUT id (0 when closed) and its
// shorter side in pixels at the last reshape.
extern int map_open;
extern int map_window;
extern double map_min_side;
// Distance mode: 1 edges, 2 beads, 4 lattice, 8 angle.
extern int map_mode;
extern const char map_mode_names[4][8];
extern int map_bead_limit, map_warned_count;
// The largest bead limit `map nbeads' sets: the triangle of n (n + 1) / 2
// distances is then 400 MB.
constexpr int MAP_BEADS_MAX = 10000;
// n: the bead count the matrix was built for (0 before the first).
extern int map_size;
extern MapPick map_pick;
extern double map_hue_start, map_hue_range, map_clamp_distance, map_band_centre, map_band_width, map_step_length;
extern int map_step_count, map_heatmap;
extern uint32_t map_heatmap_mask;
extern HeatmapFunction map_heatmap_function;
extern HeatmapFunction map_heatmaps[5];
// The picture transform of the map window (map_view_scale: its zoom).
extern double map_xoff, map_yoff, map_angle, map_view_scale;
extern int map_ontop, map_shift_x, map_shift_y;
void heatmap_hue_ramp(double *r, double *g, double *b, double d);
void heatmap_grey(double *r, double *g, double *b, double d);
void heatmap_cmode(double *r, double *g, double *b, double d);
void heatmap_steps(double *r, double *g, double *b, double d);
void heatmap_band(double *r, double *g, double *b, double d);
// The distance of cell (i, j) by the current mode, computed afresh.
double map_value(int i, int j);
// The stored entry (i, j) of the last computation (either order).
double map_stored(int i, int j);
// Recomputes the proximity map after a change of the link.
void map_update();
// Recomputes the matrix: nothing under 4 beads; over the bead limit one
// complaint per distinct bead count, the old matrix kept.
void map_compute();
// `reset`: clears the picked cell.
void map_clear_pick();
// The CSV (the whole square, "%f", ", ") and PPM (P6, last row first,
// the current heat map) files; name word and the count of words from it.
void map_write_csv(const char *word, int count);
void map_write_ppm(const char *word, int count);
void map_set_heatmap(int k);
int map_command(CommandArgs &args);
// The map window (without graphics nothing opens): opening with how size
// values given (0: 432 x 432, 1: w x w, 2: w x h), closing, and its GLUT
// callbacks.
void map_open_window(int w, int h, int how);
void map_close_window();
void map_reshape(int w, int h);
void map_display();
void map_mouse(int button, int state, int x, int y);
void map_motion(int x, int y);
void map_key(unsigned char key, int x, int y);
void map_special_key(int key, int x, int y);
// Moves the cell (i, j) to the largest (key GLUT_KEY_PAGE_UP) or smallest
// value of its 3 x 3 neighbourhood (wrapping), the first of equals.
void map_step_to_extremum(int *i, int *j, int key);
// The callbacks of the map page (panel page 20, built by panel/): the
// sliders' redraw, the mode and heat-map radio groups, and the buttons
// paint (0), no paint (1) and untran (2).
void map_redisplay();
void map_mode_radio(uint32_t previous, uint32_t *mask);
void map_heatmap_radio(uint32_t previous, uint32_t *mask);
void map_button(uint32_t index);

// ---------------------------------------------------------------------------
// Hand tracking (hand_tracking.cpp)
// ---------------------------------------------------------------------------

// The first `leap` line only sets up the map; later ones drive the scene.
extern int leap_initialised, leap_frame_counter;
// The tracker point (times 0.1) mapped into the scene.
Vector leap_map(double x, double y, double z);
int leap_command(CommandArgs &args);

// ---------------------------------------------------------------------------
// The `stats` command (stats.cpp)
// ---------------------------------------------------------------------------

// The last pierce count and the eight octant counts of the last `octant`
// (octant 4(x<0) + 2(y<0) + (z<0)).
extern int pierce_count;
extern int octant_counts[8];
// Counts the crossings of the link with the sphere of the radius about the
// origin (an edge dipping in and out counts 2); with count 3 writes each
// crossing point to the file.
void stats_pierce(const char *file, int count, double radius);
// Counts the beads at or beyond the radius by octant, prints the shares and
// labels the octants with text objects of group 777.
void stats_octant(int count, double radius);
int stats_command(CommandArgs &args);

// ---------------------------------------------------------------------------
// `identify`, the `Fun` command and the random scene presets (fun.cpp)
// ---------------------------------------------------------------------------

// The oracle's marks (knot 9.(i + 1) for entry i), the marks of the last
// draw and the draws since the set-up.
extern int oracle_marks[49];
extern int oracle_mark_count, oracle_consults;
int identify_command(CommandArgs &args);
int Fun_command(CommandArgs &args);
// One draw of the oracle (`test 649`): exactly six marks, coloured.
void oracle_draw();
// The reveal of the six marks; "!something is wrong" without a draw.
void oracle_reveal();
// Flashes the knot material's emission now and then.
void random_emission_flash();
// Random axis flips and rotations of the view (about y only with spin).
void random_view_preset(int spin);

// ---------------------------------------------------------------------------
// Shared-memory parent and child (shm.cpp)
// ---------------------------------------------------------------------------

// Starts the shared-memory peer; the child returns as the drawing process.
// With -nographics it complains and clears shm_enabled (the program reads
// its input itself).  The semaphore is private to the pair (0600, unlinked
// at once); the block is anonymous.
void shm_start();
// The quit handshake with the shared-memory peer.
void shm_notify_quit(int is_child);
// The child's poll of the block: commands, pings, the parent's quit; the
// view is redrawn when the commands changed what it shows.  The -cel loop
// calls it between GLUT steps, a timer of the GLUT main loop otherwise.
void shm_poll();
// The `shm` and `osc` command.
int shm_action(CommandArgs &args);
// The block and semaphore without the fork (shm_start's first steps);
// false after the system's report.
bool shm_setup_block();
// The longest parent line for a command slot, its marker included.
constexpr int SHM_PARENT_LINE_MAX = 95;
enum ShmLineResult { SHM_LINE_IGNORED, SHM_LINE_STORED, SHM_LINE_QUIT, SHM_LINE_REFUSED };
// One line of the parent's input: a command for a slot ("/|$#@"), a ping
// ('?'), or a value line (parD, scale, cyl-rad; NAME VALUE or NAME =
// VALUE); a line too long for a slot, and a value line that is not one of
// those forms, is refused whole with a complaint on standard error.
int shm_parent_line(const char *line);
// The parent's input cut into lines as it arrives.  No line is held longer
// than SHM_PARENT_LINE_MAX characters: a longer one is refused (on
// standard error) as soon as it passes the limit, and the rest of it up to
// its newline is dropped as it is read.
struct ShmParentInput {
    std::string partial;    // the line read so far
    bool dropping = false;  // within a refused line
};
// The whole lines (without their newlines) the bytes complete.
std::vector<std::string> shm_parent_input(ShmParentInput &input, const char *bytes, size_t n);
// At the end of the input: the last line, when it had no newline.
std::vector<std::string> shm_parent_input_end(ShmParentInput &input);
// What the block holds (the real at a byte offset; command slot 1 to 5).
double shm_block_real(int offset);
const char *shm_block_slot(int slot);
// Copies this process's shared parameters (par0 to par9, scale, cyl-rad)
// into the shared block.
void shm_publish_parameters();

// ---------------------------------------------------------------------------
// Plug-in libraries (plugins.cpp)
// ---------------------------------------------------------------------------

// Libraries are found by absolute path in the program folders ("x" list)
// only, owned by the user or root and writable by nobody else, through
// folders and links nobody else could change; names hold no '/'.  Loading is refused in secure mode and for a loaded file's lines.

// A library file found in the program folders and checked, held open (a
// null stream when none was found, after a complaint unless quiet).
struct TrustedLibrary {
    std::string path;
    FILE *stream = nullptr;
};
TrustedLibrary find_trusted_library(const std::string &file, bool quiet);
// Loads the library through its open descriptor, so that a file put in
// its place after the check is never the one loaded, binding every symbol
// now; closes the stream.  Null after the complaint (with the path) unless
// quiet.
void *load_trusted_library(TrustedLibrary &library, const char *complaint, bool quiet);

// The `plugin` command.
int plugin_action(CommandArgs &args);
// Loads the command plug-in lib<name>.so into a free slot and runs its init.
bool plugin_load(const char *name);
// Opens libupdate.so (`plugin tinit`).
bool open_update_plugin();
// Calls update() of the update library with the bead coordinates, opening
// the library first when it is not open (a failure is said once).
void update_plugin_step();
// `plugin tcopy`, `tpaste`, `tupdate`.
void plugin_copy();
void plugin_paste();
void plugin_call_update();
// `plugin genHH load` (word "load") and `plugin genHH N`.
void plugin_genHH(const char *word, int n);
// The program functions a command plug-in may look up by name.
double *start_component(int n);
bool finish_component();
int send_command(const char *line);

// ---------------------------------------------------------------------------
// OpenAL sound sources (sound.cpp)
// ---------------------------------------------------------------------------

// A table of oal_max_sources sources (64 at start; 10..256 through `oal
// maxsources`), each looping one mono 16-bit WAVE file at a fixed point or
// on a bead, allocated by the first `oal` command; the listener at the
// origin.  Without graphics the `oal` command does nothing.  The OpenAL
// library is loaded by the first `oal` command (with graphics); when it
// cannot be, that command complains and does nothing.
constexpr char OPENAL_LIBRARY[] = "libopenal.so.1";
// The library loaded (tests name a missing one).
extern const char *openal_library;

// Set while OpenAL is initialised: the relaxation's redraw steps then call
// oal_update, which moves every attached source to its bead (position and
// velocity, both sent) and brings its gain along its fade-in.
extern int oal_attached;
extern int oal_max_sources;
void oal_update();
// Opens the default device and a context (nothing when initialised); when
// either fails it complains and OpenAL stays uninitialised.
void oal_init();
// `reset`, `oal close`: every source stopped and deleted, the device
// closed; refused while persistent.
void oal_close();
bool oal_initialised();
// Turns source i on (after the complaint, false: not initialised, the
// listener (-1), no sound file, a file the reader refuses) or off.
bool oal_switch_source(int on, int flags, int i);
// The `pitch` and `gain` words (kind 'p' or 'g'; selector "dup", "all",
// "random" or the source `index`; the value word with r relative, c cents).
void oal_set_pitch_or_gain(int kind, const char *selector, int index, const char *value_word, double value,
                           double value2);
// Stores the file (".wav" added) for source index once it opens on the
// search list; refused for the listener.
void oal_set_sound_file(const char *file, int index);
void oal_shuffle_pitches();
// `test openal`.
void oal_test_stub();
// Reads a RIFF/WAVE file found on the search list: format 1, one channel,
// 16 bits only; the rest of a longer `fmt ` chunk and chunks before `data`
// are skipped; a data size past the end of the file is refused.  The
// samples, their size in bytes and the sample rate; false after the
// complaint.
bool read_wave_file(const char *file, int *format, std::vector<int16_t> *data, int *size, int *rate);
// For the tests: a source's record (its gain: the one last sent) and its
// OpenAL name.
void oal_source_state(int i, int *on, int *kind, int *index, float *gain, float *pitch);
unsigned oal_source_name(int i);
int oal_command(CommandArgs &args);

// ---------------------------------------------------------------------------
// Sound wavefronts (wavefronts.cpp)
// ---------------------------------------------------------------------------

// One ring of the ring buffer: the bead's place and the time at emission.
struct Wavefront {
    Vector centre{0, 0, 0};
    double birth = 0;
    int active = 0;
};
// The `wavefront' settings: vertices per ring and the first one's angle,
// growth speed, beads between emissions, first bead, fixed colour,
// additive blending, rings facing the viewer, colour mode (0 fixed, 1 hue
// by birth time) and the hue rate, saturation, value and hue drift.
struct WavefrontSettings {
    int segments = 102;
    double start_angle = 90;
    double c = 5.0;
    int skip = 1, start = 0;
    double colour[3] = {1.0, 0.5, 0.0};
    int blending = 0, rotate = 1, mode = 0;
    double hue_rate = 33.33, saturation = 1.0, value = 1.0, hue_drift = 0.0;
};
// The ring list, the next slot and bead, and the counts seen last.
struct WavefrontRun {
    unsigned list = 0;
    bool list_built = false;
    int next_slot = 0, next_bead = 0, seen_beads = 0, seen_slots = 0;
    bool initialised = false;
};
extern std::vector<Wavefront> wavefronts;
// The most ring slots `wavefront nwaves' makes (at 60 frames a second a
// ring then lives for hours); more is refused as storage not to be had.
constexpr int WAVEFRONT_SLOTS_MAX = 1000000;
extern WavefrontSettings wavefront_settings;
extern WavefrontRun wavefront_run;
void draw_wavefronts();
// One emission at time now (none without beads or slots).
void emit_wavefront(double now);
void build_wavefront_ring();
// `reset': the settings back to their defaults (the slots stay).
void wavefront_reset();
int wavefront_command(CommandArgs &args);

// ---------------------------------------------------------------------------
// Video capture front end (video.cpp)
// ---------------------------------------------------------------------------

// Set while a video capture runs; exit then closes the capture.
extern uint8_t video_capturing;
// After each drawn frame: one frame grabbed when the capture mode's bit 0
// is set and the capture interval passed (bit 1: every frame).
void video_autograb();
// `reset`: the capture settings back to their defaults.
void video_reset();
// The `video` command (the encoder is ffmpeg, writing AVI; nothing without
// graphics) and its subcommands; `movie` accepts its words and does
// nothing.
int video_command(CommandArgs &args);
int movie_command(CommandArgs &args);
void video_open(const char *name, bool has_name);
void video_close();
void video_add_codec(const char *long_name, const char *short_name, int nargs);
void video_select_codec(const char *name, bool has_name);
void video_set_soundtrack(const char *file, bool has_file);
// The frame count of ffmpeg's progress report (the last "frame=" line), -1
// when there is none.
int ffmpeg_progress_frames(const char *text, size_t length);

// ---------------------------------------------------------------------------
