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
//   ExtrasUpcalls   the drawing code's normal emitter (upcalls.h)
//
// Invariants
//   1. The drawers are called by the drawing pass with the view window
//      current; draw_specials and the scene objects inside the view
//      transform, every frame.
//   2. Scenery marked movable moves with the link when it is centred.
//
// Module headers
//   upcalls.h   what the extras call in the drawing code (included here)
//
// ---------------------------------------------------------------------------
// Calls other folders make
// ---------------------------------------------------------------------------
//
// The table the top floor fills (command/connect.cpp)
//   extras_upcalls   the slots of ExtrasUpcalls (upcalls.h)
//
// The plot strip chart, the plug-in libraries and the shared-memory peer
// are built (below); every other call is to a placeholder below, by caller:
//   render/    the drawers (draw_specials, draw_monitor_readouts,
//              draw_background_image, draw_scenery, draw_blocks,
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
//   edit/      scenery_translate_movable (through edit/upcalls.h)
//   panel/     special_mode, specials_scale, sphere_panel_toggle,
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
//   command/   `plot` (plot_action), `plugin` (plugin_action), `shm` and
//              `osc` (shm_action)
//   command/   from `reset`: say_reset, plot_reset, special_command,
//              specials_drawing, background_image_alpha, shaders_on,
//              utility_sphere_drag
//
// Until they are built each routine does nothing or answers the plain
// value and each module's state stands at its start value, so that the
// drawing pass, the relaxation, the loaders and start-up work as they will
// once the module exists.
#pragma once

#include <cstdint>
#include <cstdio>

#include "common/values.h"
#include "model/vector.h"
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

// ===========================================================================
// Not built yet
// ===========================================================================
//
// Each module below has one source file named after it, holding the
// placeholders that the rest of the program calls; the module's own code
// replaces them.

// ---------------------------------------------------------------------------
// The developer command `test` (test_command.cpp)
// ---------------------------------------------------------------------------

// `test load FILE` reads a graph file; the other subcommands are not
// built yet and give "!Unknown test `%s'".
struct CommandArgs;
int test_action(CommandArgs &args);

// ---------------------------------------------------------------------------
// Display specials: modes and master draw (display_specials.cpp)
// ---------------------------------------------------------------------------

// Bit set of the special displays (0x1 bead labels, 0x40 the energy
// display, ...).
extern int special_mode;
// Draws the special displays in the view transform, every frame.
void draw_specials();
// Set while the specials draw their extra pass (0 at start).
extern int specials_drawing;
// The drawing scale of the special displays (1 at start; the DemoB
// page's " scale" slider).
extern double specials_scale;
// The `special` command; no keyword gives the defaults.
void special_command(const char *keyword);

// ---------------------------------------------------------------------------
// On-screen readouts and captions (readouts.cpp)
// ---------------------------------------------------------------------------

// Frames drawn since the last user input (the Return key clears it).
extern int frames_since_input;
// Frames counted towards the frame-rate readout's average (a mouse drag
// starts a new average).
extern int fps_frame_count;
// The overlay readouts selected by special_mode.
void draw_monitor_readouts();

// ---------------------------------------------------------------------------
// The 3doptions settings (threedoptions.cpp)
// ---------------------------------------------------------------------------

// Re-issues the `3doptions` defaults; a non-zero mode gives grey colour
// keys.
void threedoptions_defaults(double mode);
// Line width of the line drawing mode (the line option).
extern double line_width_setting;
// The direction of gravity (the gravity option).
extern Vector gravity_direction;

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

// ---------------------------------------------------------------------------
// The clip plane (clip_plane.cpp)
// ---------------------------------------------------------------------------

extern int clip_plane_on;
// Sets GL clip plane 0 from the plane under the present view transform.
void update_clip_plane();

// ---------------------------------------------------------------------------
// Axes, grid, labels, attitude and orientation arrows (axes.cpp)
// ---------------------------------------------------------------------------

// Passes the view's z axis to the current emit_normal slot of the drawing
// functions.
void emit_view_normal();
// Multiplies the current GL matrix by the frame (x, y, z axes as columns).
void mult_matrix_frame(const Vector *x, const Vector *y, const Vector *z);

// ---------------------------------------------------------------------------
// Backdrop, background image and sky box (backdrop.cpp)
// ---------------------------------------------------------------------------

// Sets the four backdrop corner colours for anaglyph or normal display.
void reset_backdrop_colours();
extern uint8_t background_image_on;
void draw_background_image();
// 1 when the background image is drawn with its alpha.
extern uint8_t background_image_alpha;

// ---------------------------------------------------------------------------
// On-screen strings (strings.cpp)
// ---------------------------------------------------------------------------

// Clears the 20 on-screen string slots.
void reset_strings();

// ---------------------------------------------------------------------------
// Scenery objects (scenery.cpp)
// ---------------------------------------------------------------------------

extern int scenery_on;
void draw_scenery();
// Moves every scenery object marked movable by minus the vector (centring
// the link takes the movable scenery along).
void scenery_translate_movable(const Vector *by);
// Dynamic scenery objects move in the link's field; obstacles bounce beads.
extern int scenery_dynamics;
void scenery_dynamics_step();
// `reset`: deletes every scenery object.
void scenery_reset();
extern int scenery_obstacles;
int scenery_contains_point(const Vector *p);

// ---------------------------------------------------------------------------
// Blocks and the BLOK section (blocks.cpp)
// ---------------------------------------------------------------------------

extern int blocks_on;
void draw_blocks();
// After the tag "BLOK": reads one block; 0 fails the native read.
int read_blok_section(FILE *stream);
// One BLOK section per block; 1 when there was a block.
int write_blok_sections(FILE *stream);
// Frees every block; the loader calls it before every file read.
void reset_blocks();

// ---------------------------------------------------------------------------
// Field lines (field_lines.cpp)
// ---------------------------------------------------------------------------

void draw_field_lines();
// The field-line defaults (start-up with graphics).
void field_reset();

// ---------------------------------------------------------------------------
// Exhibit mode and small commands (exhibit.cpp)
// ---------------------------------------------------------------------------

void exhibit_step_hook();
// 1 when the user asked to interrupt a long computation.
int check_user_interrupt(int a, int b, int c, int d);

// ---------------------------------------------------------------------------
// Diffusion-limited aggregation (dla.cpp)
// ---------------------------------------------------------------------------

extern int dla_on;
void draw_dla();
// `reset`: forgets the aggregate.
void dla_reset();

// ---------------------------------------------------------------------------
// The proximity map (proximity_map.cpp)
// ---------------------------------------------------------------------------

// The proximity map window is open.
extern int map_open;
// Recomputes the proximity map after a change of the link.
void map_update();
// Recomputes the proximity map and redisplays its window (each step).
void map_compute();
// `reset`: forgets the map's picked pixel.
void map_clear_pick();

// ---------------------------------------------------------------------------
// `identify`, the `Fun` command and the random scene presets (fun.cpp)
// ---------------------------------------------------------------------------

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
// The child's poll of the block: commands, pings, the parent's quit.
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
// VALUE); a line too long for a slot is refused whole.
int shm_parent_line(const char *line);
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
// only, owned by the user or root and writable by nobody else; names hold
// no '/'.  Loading is refused in secure mode and for a loaded file's lines.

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

// The listener and the sound sources move with the link.
extern int oal_attached;
void oal_update();
// `reset`: shuts the sound sources down.
void oal_close();

// ---------------------------------------------------------------------------
// MIDI music and speech (music.cpp)
// ---------------------------------------------------------------------------

// Set while the MIDI music device runs.
extern int midi_on;
void play_success_note();
// Puts the note walker at the bead and forgets its last direction;
// nothing is played.
void play_walker_restart(int bead);
// Stops the MIDI music device if one runs.
void midi_close();
// `reset`: clears the speech flags.
void say_reset();

// ---------------------------------------------------------------------------
// Sound wavefronts (wavefronts.cpp)
// ---------------------------------------------------------------------------

void draw_wavefronts();
// `reset`: clears the running waves.
void wavefront_reset();

// ---------------------------------------------------------------------------
// Video capture front end (video.cpp)
// ---------------------------------------------------------------------------

// Set while a video capture runs; exit then closes the capture.
extern uint8_t video_capturing;
void video_autograb();
// `reset`: the capture settings back to their defaults.
void video_reset();

// ---------------------------------------------------------------------------
// GLSL shader effects (shaders.cpp)
// ---------------------------------------------------------------------------

// The current shader program (0 none), what it is used for (1 the knot,
// 2 the scenery) and its 3-D texture (0 none).
extern unsigned glsl_program;
extern int glsl_use_bits;
extern unsigned glsl_texture_3d;
// Set while beads are drawn through the bead shader.
extern int bead_shader_on;
// 1 while the shaders are switched on.
extern int shaders_on;
// While a shader is in use, sets its per-bead uniform.
void set_bead_shader_uniforms(int bead);
// `reset`: stops and deletes the shaders.
void glsl_reset();

// ---------------------------------------------------------------------------
// Colour orbs and the orbit animation (orbs.cpp)
// ---------------------------------------------------------------------------

// Advances the animated "Offset" uniform of the current shader by a frame.
void orb_animate_offset();

// ---------------------------------------------------------------------------
// ProComp channel mapping (procomp.cpp)
// ---------------------------------------------------------------------------

extern int procomp_display_on;
void procomp_update();
// `reset`: clears the device display flag.
void procomp_reset();

