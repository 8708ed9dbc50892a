// QV-cons-carc, the entangling constructor: arc colourings, segmentations,
// tight triangles and 3-entanglings of a one-component knot diagram,
// shown as a one-pixel-wide PPM texture along the tube.
//
// Launch words (after the temporary base and the pass):
//   HANDSHAKE [OPTION ...]
// Pass 0 makes the main program write the crossing file (the temporary
// base itself) and asks for pass 1; pass 1 reads it, searches, writes
// BASE.ppm and the reply that maps it onto the tube.  With `buttons` pass
// 1 prints the button panel instead (status 1022).  Fatal errors end the
// run through the error script with status 1022.
//
// The crossing file: "BEADS COMPONENTS", a line not used (the password),
// "found N crossings ..." (the leading word in any case), then 2N passage
// lines "LABEL SIGN UNDEREDGE OVEREDGE UNDERFRACTION OVERFRACTION", LABEL
// being the 1-based number of the partner passage, negative for an over
// passage.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace carc {

struct PassageRecord {
    int32_t label;
    int32_t partner;
    int32_t sign;
    double position;
    int32_t texture_row;
    int32_t over;
    int32_t colour_label;
    int32_t segment;
};

struct ArcSpan {
    int start, length;
};

// Modes.
constexpr int MODE_PLAIN = 2;
constexpr int MODE_BRIDGES = 3;
constexpr int MODE_ENTANGLING = 4;
constexpr int MODE_ENTWINING = 5;
constexpr int MODE_SEGMENTATIONS = 6;
constexpr int MODE_TRIANGLES = 7;
// Fill flags of the texture.
constexpr int FILL_BOUNDARY = 2;
constexpr int FILL_AGREEING = 4;
// The wanted number that counts all.
constexpr int COUNT_ALL = 2000000000;
constexpr int PANIC_LEVEL = 1022;

struct CarcSettings {
    int mode = MODE_PLAIN;
    int fill = 0;
    int order = 3;
    int strength = 2;      // 0 weak, 1 strong, 2 very strong
    bool text_labels = false;
    char silent = 'f';
    int tmax = 102;
    int nvalid = 0;
    int wanted = 1;
    int tsize = 10;
    std::vector<ArcSpan> given_arcs;  // starts as given (from 1)
    bool arcs_given = false;
    bool panel = false;
    bool time_report = false;
};
extern CarcSettings settings;

// The arc list the searches leave behind.
extern std::vector<ArcSpan> arc_list;
// Entry k: valid segmentations met with k over/under arcs.
extern std::vector<int> segmentation_histogram;
extern uint32_t random_seed;
// The program's start (seconds since the epoch), for the time limit.
extern long start_time;

// Reads the option words from word 4 on; fatal errors end the run.
void read_options(int argc, char **argv);
// The first option name the word begins (case ignored, not longer than
// the name), as its 1-based number; 0 for none.
int match_option(const char *word);

// Reads the passage lines of the crossing file after its count line.
void read_passages(FILE *f, int M, std::vector<PassageRecord> &passages);

// The searches.
bool is_over_under_arc(const std::vector<PassageRecord> &passages, int start, int length, int segment);
bool find_tight_triangle(std::vector<PassageRecord> &passages, int wanted, int *count);
bool find_segmentation(std::vector<PassageRecord> &passages, int wanted, int *count, int *over_under);
bool find_entangling(std::vector<PassageRecord> &passages, int order, int strength);
[[noreturn]] void find_entwining();
// The minimal standard generator: random in [lo, hi).
int random_in(int lo, int hi);
// The time limit: a fatal error once it is passed.
void check_time_limit();

// The texture.
uint32_t hsv_to_rgb(double hue, double saturation, double value, int *r, int *g, int *b);
std::vector<int> paint_texture(std::vector<PassageRecord> &passages, double bead_count, int height, int fill);
std::vector<uint8_t> build_palette(int mode, int order, int arc_count, int labels_in_use);
// The image bytes of the rows (header included).
std::string texture_ppm(const std::vector<int> &rows, const std::vector<uint8_t> &palette);

// Pass 1: reads the crossing file named by the base, searches, writes
// BASE.ppm and the reply (with `buttons' the panel, then exit 1022).
void run_pass_one();

// The button panel lines.
void write_button_panel();

// The whole run; returns the exit status.
int carc_main(int argc, char **argv);

} // namespace carc
