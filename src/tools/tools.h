// Specialist modelling tools: worms and DNA, the DNA looping search, the
// Celtic designer, the tangle solver and its windows, height grids and the
// four-dimensional knots.
//
// The folder owns these tools, their windows and their sections of the
// native knot file (WORM, TRIA, ATGC, DNAL, CELT).  It does not own the
// native file's layout nor its reader table (model/native_file.h): its
// section readers are registered there by start-up and its writers are
// called by the link model through model/upcalls.h.  Its windows get
// their callbacks from the interaction modes (render/modes.h).
//
// Invariants
//   1. A section reader is called after its tag and reads exactly its
//      section; 0 fails the native read.
//   2. A tool's sections are written only while its flag says it holds
//      something (worms_present, dna_triad_count, base_string_count,
//      dnal_present, celtic_grid_present).
//
// ---------------------------------------------------------------------------
// Calls other folders make
// ---------------------------------------------------------------------------
//
// By caller:
//   command/   the section readers read_worm_section, read_tria_section,
//              read_atgc_section, read_dnal_section, read_celt_section
//              (registered with set_section_reader), ldna_write_guipref,
//              tsolver_write_guipref, the tsolver_set_*_preference
//              setters, and filling
//              model/upcalls.h with the calls below
//   model/     worms_present, dna_triad_count, base_string_count,
//              write_worm_sections, write_tria_section, write_atgc_section,
//              free_worms, dnal_present, write_dnal_section,
//              celtic_grid_present, write_celt_section, read_afm_file
//              (through model/upcalls.h)
//   edit/      worms_present, find_worm_segment, worm_embed_all and a
//              segment's angles and successor (the worm-angle edit
//              action, through edit/upcalls.h)
//   physics/   entangling_password (through physics/upcalls.h)
//   construct/ tsolver_zoo_entry, tsolver_zoo_target (the rational zoo,
//              through construct/upcalls.h)
//   panel/     enter_nexalon_page (the page hook, through panel/upcalls.h)
//   command/   the handlers tsolver_action (`tsolver', `nexalon'),
//              zangle_action (`ZANGLE'), entangling_action; it fills
//              tools/upcalls.h (escape_path, the escaped preferences
//              folder), which the Nexalon tool calls
//   extras/    draw_worm_frames (the display specials)
//   render/    dna_draw_triads, ldna_draw_mode, ldna_draw_empty,
//              ldna_draw_geometry, eqbox_view, and the window callbacks
//              celtic_*, rpath_*, eqbox_*
//   command/   from `reset`: celtic_designer_value, ldna_draw_state,
//              ldna_reset; the handler ldna_command (`ldna'); the
//              Constructions page's enter hook enter_ldna_panel
//              (set_tool_page_hooks, the DNA looping pages)
//
// The four-dimensional knots (fourd.h) are built: render/ calls
// draw_4d_scene, the dirt test reads projection_mode_4d and
// fourd_display_mode, panel/ the 4D page's variables and callbacks,
// command/ the commands, fourd_reset (start-up and `reset`) and the old
// PostScript method's two slots, extras/ position_spin_plane and
// project_4d_point.  The tools reach the drawing code and the panel
// through tools/upcalls.h, which start-up fills.
//
// Until they are built the section readers skip their sections, the
// writers write nothing, the drawers draw nothing, the window callbacks
// take and drop their events, and each module's state stands at its start
// value.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "model/vector.h"

// ---------------------------------------------------------------------------
// The Celtic knot designer (celtic_*.cpp; its model in celtic.h)
// ---------------------------------------------------------------------------
//
//   celtic_paths.cpp    cells and the tracing of the strands
//   celtic_grid.cpp     making grids and the grid operations
//   celtic_section.cpp  the CELT section of the native knot file
//   celtic_copy.cpp     copying the strands into the link
//   celtic_command.cpp  the `celtic` command
//   celtic_designer.cpp the designer's window (interaction mode 17)
//   celtic_page.cpp     the "Celtic knotting" page and the reset hook
//
// The designer reaches the window code through tools/celtic_upcalls.h,
// which start-up fills.

extern int celtic_grid_present;  // the Celtic save flag (CELT)
int read_celt_section(FILE *stream);
void write_celt_section(FILE *stream);

void celtic_display_function();
void celtic_mouse(int button, int state, int x, int y);
void celtic_motion(int x, int y);
void celtic_passive_motion(int x, int y);
void celtic_reshape(int w, int h);
void celtic_keyboard_up(unsigned char key, int x, int y);
void celtic_keyboard(unsigned char key, int x, int y);
void celtic_idle_step();
// `reset`: the Celtic designer's settings back to their defaults.
void celtic_reset();
// A value of the designer that `reset` sets to 0.
extern int celtic_designer_value;
// The `celtic` command.
struct CommandArgs;
int celtic_command(CommandArgs &args);
// The page's enter and leave hooks (page number 23).
void enter_celtic_panel(uint32_t panel, uint32_t subpanel);
void leave_celtic_panel(uint32_t panel, uint32_t subpanel);

#include "tools/fourd.h"

// ---------------------------------------------------------------------------
// Worm chains and DNA bases (worms.cpp)
// ---------------------------------------------------------------------------

struct WormSegment {
    WormSegment *next;      // the next segment of the same worm, null for the last
    Vector start;           // its first bead after the last embedding
    double length;
    Vector u, v, w;         // its frame; the segment runs along w
    double theta, phi, tau; // radians
    int32_t bead;           // index of its first bead after the last embedding
};

struct Worm {
    Worm *previous, *next;  // worm_list, in creation order
    Vector origin;
    std::vector<WormSegment> segments;
    int32_t segment_count;
    int32_t number;         // shown only when the embedding fails
};

// A right-handed orthonormal frame per bead and its base kind 0..3 (A T G C).
struct DnaTriad {
    Vector u, v, w;
    int32_t kind;
};

// Means and standard deviations of the random worm (angles in degrees).
struct WormDistributions {
    double number_mean, number_sd, length_mean, length_sd;
    double theta_mean, theta_sd, phi_mean, phi_sd, tau_mean, tau_sd;
};

extern Worm *worm_list;
extern Worm *worm_list_tail;
extern WormDistributions worm_distributions;
extern int worms_present;        // WORM sections are written while set
// One triad per bead (dna_triad_capacity entries, the bead capacity when
// the table was made) and one base string per component.
extern DnaTriad *dna_triads;
extern int dna_triad_capacity;
extern int dna_triad_count;      // TRIA sections are written while > 0
extern char **base_strings;
extern int base_string_capacity;
extern int base_string_count;    // ATGC sections are written while > 0

// The rotation R(theta, phi, tau) from one segment frame to the next, and
// its exact inverse (phi in [-pi/2, pi/2]).
void worm_rotation(Mat3 r, double theta, double phi, double tau);
void worm_angles_from_rotation(const Mat3 r, double *theta, double *phi, double *tau);
// A worm of random segments (segment_count < 1 draws the count), appended
// to the list; with embed, the link is rebuilt from every worm.
Worm *new_worm(const Vector *origin, int embed, int segment_count);
// Appends the worm as one open component; 0 when it could not.
int embed_worm(Worm *worm);
// Empties the link and embeds every worm in list order.
void worm_embed_all();
// `worm current`: one worm per component, then the link rebuilt from them.
int worms_from_link();
// The first segment whose first bead is `bead`, or null.
WormSegment *find_worm_segment(int bead);
// Sets the angles (degrees) of the segment at bead `first` and the segments
// after it in its worm up to bead `last`, then re-embeds; 0 after the
// complaint when no segment starts at `first`.
int worm_set_angles(int first, int last, double theta, double phi, double tau);
// Remakes the triad and base-string tables when the capacities changed.
void dna_tables_fit();
// Replaces component c's base string.
void set_base_string(int c, const std::string &letters);
struct CommandArgs;
int worm_command(CommandArgs &args);

// Section readers, after the tag: 0 fails the native read.
int read_worm_section(FILE *stream);
int read_tria_section(FILE *stream);
int read_atgc_section(FILE *stream);
void write_worm_sections(FILE *stream);
int write_tria_section(FILE *stream, int component);
int write_atgc_section(FILE *stream, int component);
// Frees every worm; the loader calls it before every file read.
void free_worms(int a, int b);
// The worm segment frames of the display specials (inside the view
// transform), axes in the three packed colours.
void draw_worm_frames(uint32_t colx, uint32_t coly, uint32_t colz);

// ---------------------------------------------------------------------------
// The dna command and triad display (dna.cpp)
// ---------------------------------------------------------------------------

struct DnaBox {
    double x, y, z;
};
// One atom shape: made, shape 0..6 (sphere, tetrahedron, cube, octahedron,
// dodecahedron, icosahedron, teapot), size and colour.
struct DnaAtom {
    int made, shape;
    double size, r, g, b;
};
// One step of a base shape: 'a' atom at (x, y, z), 'r' angle about
// (x, y, z), 's' scale by angle, 't' translate, 'P' push, 'p' pop.
struct DnaBaseStep {
    char op;
    int atom;
    double angle, x, y, z;
};
constexpr int DNA_VOICE_COUNT = 5;

extern DnaBox dna_box;
extern double dna_scale;
extern int dna_fancy;
extern int dna_atom_shape;
extern int dna_voice;
extern std::vector<DnaAtom> dna_atoms;
extern std::vector<std::vector<DnaBaseStep>> dna_bases;
extern const char *const dna_voice_names[DNA_VOICE_COUNT];
extern const char *const dna_voice_espeak[DNA_VOICE_COUNT];

int dna_command(CommandArgs &args);
// Triads along every component, each from the previous one's v, turned by
// the angle (degrees) per bead.
void dna_twist_triads(double angle_degrees);
// The same frame at every bead: w along (x, y, z) when given, else the
// identity.
void dna_world_frame(int given, double x, double y, double z);
// Base strings for every component: random kinds and frames (word null)
// or the word's letters taken cyclically over all beads.
void dna_make_bases(const char *word);
// Shows (a null) or sets triad `index` from u along a and w along a x b.
int dna_set_triad(int index, const double *a, const double *b);
// The argument vector that speaks base string n in the voice (a name of
// dna_voice_names is mapped to its espeak-ng variant); empty when there is
// no such string.
std::vector<std::string> dna_speech_vector(int n, const char *voice);
void dna_sing(int n, const char *voice);
void dna_text_objects();
// The steps of a base file, lines of at most 101 characters.
int dna_read_base_file(std::vector<DnaBaseStep> &steps, FILE *stream);
// A base-pair triad at every bead that has one.
void dna_draw_triads();
// `reset`: atom shape 0 and the DNA scale back to 5/17.
void dna_reset();

// ---------------------------------------------------------------------------
// AFM height-grid reader (afm.cpp)
// ---------------------------------------------------------------------------

// Reads a height-grid file into one component: n columns when `given` >= 2
// (else 256), m rows when `given` >= 3 (else n); ".afm" is added to the
// name when missing.  0, the link unchanged, when nothing could be read.
int read_afm_file(const char *name, int n, int m, int given, double x, double y);

// ===========================================================================
// Built
// ===========================================================================

// ---------------------------------------------------------------------------
// The DNA looping search (dna_looping_search.cpp), its results and the
// DNAL section (dna_looping_results.cpp), its drawing
// (dna_looping_drawing.cpp) and its two pages (dna_looping_pages.cpp)
// ---------------------------------------------------------------------------
//
// Points are kept on the unit sphere; the loops lie at c + R p, c and R
// the utility sphere's (physics_upcalls.utility_sphere).  The solution is
// kept in the snapshots "inv" and "dir"; dnal_present is the solution flag
// and dna_loop_type (model/link.h) the loop type.

constexpr int LDNA_DIRECT = 1, LDNA_INVERSE = 2;
constexpr int LDNA_PRE = 4, LDNA_POST = 8, LDNA_HOLLIDAY = 16;

// The measures of one kind of loops.
struct LdnaLoops {
    double acn = 0, writhe = 0;              // by the chosen ACN function
    double acn_total = 0, writhe_total = 0;  // over all edge pairs
    double length[2] = {0, 0};               // in units of R after a search
    double separation[2] = {0, 0};           // distances of the loop ends
};

struct LdnaState {
    double length0 = 7.2, length1 = 14.4;
    int32_t nedges = 10;
    double acni_min = 0, acni_max = 0.1, acnd_min = 0.6, acnd_max = 3.0;
    double arc_min = 90, arc_max = 90;
    double cone = 60, fangle = 60;
    double intangle_min = 0, intangle_max = 180, cos_intangle_min = 1, cos_intangle_max = -1;
    double close_angle = 0, cos_close = 1;
    int32_t method = 1, join = 2, exclude = 1, acnsplit = 3;
    double search_time = 1.02;
    int32_t svlevel = 0;
    Vector t0{}, u0{}, v0{}, w0{}, dir_t{}, dir_u{}, dir_v{}, dir_w{};
    double last_arc = 90, angle_t = 0, angle_v = 0, fan_u = 0, fan_w = 0, interior_angle = 0;
    int edges0 = 0, edges1 = 0;
    LdnaLoops inv, dir;
    double acn_post = 0, writhe_post = 0;
    // Drawing settings.
    double cone_height = 1.0, fan_height = 1.0, label_offset = 0.7, vector_scale = 1.0;
    int32_t cone_slices = 16, cone_stacks = 10;
    uint32_t label_font = 1;
};
extern LdnaState ldna;

struct CommandArgs;
int ldna_command(CommandArgs &args);
// A search of `trials` trials (or for `seconds`; neither: the search-time
// setting); retry schedules "ldna try WORD" again after a failure.
// 1 on success.
int ldna_search(int trials, double seconds, int retry, const char *number_word);
int ldna_trial();
// Type LDNA_INVERSE or LDNA_DIRECT; 1 when both loops were built and passed.
int make_loop(int type, int check, double r2);
// A Bezier arc of n edges and the target length (unit-sphere units) from a
// along da to b along -db, appended as an open component in the world.
int dna_fit_bezier_arc(const Vector *a, const Vector *da, const Vector *b, const Vector *db, int n, double target);
void ldna_remake();
void ldna_reset();
// The chosen ACN function (interdomainal or all pairs); writhe_sum holds
// its writhe.
double ldna_acn(int pieces);
void ldna_set_close(double degrees);
void ldna_set_intangle(double a, double b);
double ldna_sphere_radius();
Vector ldna_sphere_centre();
// The n points as a new open component.
void ldna_append_component(const Vector *points, int n);
void ldna_empty_link();
void ldna_recolour();

extern int dnal_present;         // a looping solution is held (DNAL)
int read_dnal_section(FILE *stream);
void write_dnal_section(FILE *stream);
// 103 pre, 104 post.
void dna_make_pre_post(int which);
void dna_make_holliday_junction();
void ldna_undo_holliday();
extern int ldna_holliday_shown;
void ldna_csv_open(const char *name, int start, int words);
void ldna_csv_close();
void ldna_csv_record();
// Whether `ldna fopen' has a record file open.
bool ldna_csv_is_open();
void ldna_write_results(const char *name);
void ldna_read_results(const char *name);
// Loads "inv" (type 2) or "dir" (type 1) as the panel's buttons do.
int ldna_fetch(int type);
// Browsing numbered solutions.
extern int32_t ldna_browse_index, ldna_browse_count, ldna_browse_digits;
void ldna_browse_step(int step);
void ldna_browse_slider();
void ldna_format_slider();

// Bit set of the DNA-looping search display (1 at start).
extern int ldna_draw_mode;
// The looping search's drawing state (0 nothing drawn).
extern int ldna_draw_state;
extern int ldna_zone_list_valid;
// Writes "ldna draw N" when the draw mode is not 1.
void ldna_write_guipref(FILE *stream);
void ldna_draw_empty();
void ldna_draw_geometry();
// The caption's text: "Direct ", "Inverse " or "No solution" and the
// recombination state; ldna_caption shows it (after every panel action,
// draw-mode change and search).
std::string ldna_caption_text();
void ldna_caption();
// The knot drawing mode's bit 0 follows the draw mode's.
void ldna_follow_draw_mode();
// The zone cap: its circles of latitude and the rim (degrees).
int ldna_zone_circles(double close_degrees);

void make_ldna_search_panel();
void make_ldna_display_panel();
void ldna_panel_action(uint32_t code);
// The Constructions page's enter hook (panel 524288, subpanels 2 and 4).
void enter_ldna_panel(uint32_t panel, uint32_t subpanel);

// ---------------------------------------------------------------------------
// The Nexalon tangle tool (tsolver.cpp and the files of tools/nexalon.h,
// its module header)
// ---------------------------------------------------------------------------

struct CommandArgs;
// `tsolver` and `nexalon`, and `ZANGLE (P/Q)`.
int tsolver_action(CommandArgs &args);
int zangle_action(CommandArgs &args);
// The control panel's enter hook for the Nexalon pages (page 9): builds
// the subpanel's pages at their first entry, stops a relaxation of the
// Dyna page and sets the tool's flavour (2 on Nexalon-R, else 1).
void enter_nexalon_page(uint32_t subpanel);
// The link-model hook after a load or a construction: the equation box
// and the reaction-path tree, which draw their own picture in the view
// window, end (mode 0), so that the view shows the new link.
void tsolver_link_replaced();

// Writes the solver's preference lines that differ from the defaults.
void tsolver_write_guipref(FILE *stream);
// Where the values that tsolver_write_guipref writes are kept, with their
// sizes in bytes: TSOLVER_PREFERENCE_FIELDS of each.
constexpr int TSOLVER_PREFERENCE_FIELDS = 5;
void tsolver_preference_fields(void *where[TSOLVER_PREFERENCE_FIELDS], size_t sizes[TSOLVER_PREFERENCE_FIELDS]);
// The Nexalon tool's preferences: its zoo size and zoo mode, the zoo
// knot scale and tube radius, and the 3-D reaction-path switch.
void tsolver_set_zoo_preference(int size, int mode);
void tsolver_set_tube_preference(double scale, double radius);
void tsolver_set_3d_rpath_preference(int choice);
// The rational zoo's cells: builds (build 1) or picks (build 0) entry
// number, leaving its line in message_buffer; the zoo target (0 A and B,
// 1 and 4 Z and V, 2 f1 and g1, 3 f2 and g2).
void tsolver_zoo_entry(int number, int build);
extern int tsolver_zoo_target;

// ---------------------------------------------------------------------------
// The reaction-path graph window (reaction_path_window.cpp)
// ---------------------------------------------------------------------------

void rpath_reshape(int w, int h);
void rpath_display_function();
void rpath_mouse(int button, int state, int x, int y);
void rpath_motion(int x, int y);
void rpath_passive_motion(int x, int y);

// ---------------------------------------------------------------------------
// The equation box (equation_box.cpp)
// ---------------------------------------------------------------------------

// The equation box's own scale, x and y translation.
extern double eqbox_view[3];
void eqbox_display_function();
void eqbox_mouse(int button, int state, int x, int y);
void eqbox_motion(int x, int y);
void eqbox_passive_motion(int x, int y);

// ---------------------------------------------------------------------------
// The entangling command (entangling.cpp)
// ---------------------------------------------------------------------------

// The password the entangling command holds (null when none is set); the
// crossing file of `dowker -pinfo` carries it as its second line.
extern char *entangling_password;

struct EntanglingState {
    double tmax;        // time limit handed to the constructor
    double thin;        // `-setthin' copies it into cyl-rad
    int nvalid;         // valid segmentations last reported
    int choice;         // the segmentation chosen last (from 0)
    int trials, total;  // `-nvalid' reports and the sum of their values
    const char *strength;
};
extern EntanglingState entangling;

int entangling_action(CommandArgs &args);
// The constructor run of the words (dot-words expanded); 0 when refused.
int entangling_run(const std::vector<std::string> &words);
// The crossing file without crossings: "0 0" and the password line.
int entangling_write_pinfo(const char *path);
void entangling_random(double x);
