// Braid words: the `braid` command, the parser of braid words, the builder
// that lays one open component per braid string down the page, the TeX
// macro of a word, and the Braids page of the control panel.
//
// Conventions
//   - A lower-case letter is the generator sigma_k, k = letter - 'a' + 1,
//     which crosses the strings at positions k and k + 1 (counted from 1);
//     the upper-case letter is its inverse; '0' is a step in which every
//     string goes straight on.  A word needs max(k + 1) strings.
//   - A word is a product ('*', or juxtaposition, which the preprocessing
//     makes explicit) of generators, bracketed words and powers (w^n, '^'
//     binding tighter than '*'); '@' may stand for '^', and '[' ']' for
//     '(' ')'.  The flat word is the word with products and powers
//     expanded: a string of generator letters and '0'.
//   - Strings run down the page: each step moves a string by braid_vspace
//     (9.2 down in y); neighbouring positions lie braid_hspace (5.000056
//     in x) apart; string 0 starts at braid_origin, which centres the braid
//     on the origin.
//   - Crossing sense: in sigma_k the string moving left (from position
//     k + 1 to k) passes over, z rising to +0.6; the one moving right
//     passes under.  The inverse negates z.
//   - Pieces: a step appends the points of one stored shape (move-left,
//     move-right or straight) after its first point, offset from the
//     string's position at the start of the step.  Luxo (and super) shapes
//     have 9, 9 and 5 points, so a crossing adds 8 beads to each of its two
//     strings and a straight step 4; cheapo shapes have 3, 3 and 2.
#pragma once

#include <string>

#include "common/common.h"
#include "model/vector.h"

// The joined word of `braid` lives in a buffer of this size (799
// characters and the terminator); a longer word is refused.
constexpr int BRAID_WORD_BUFFER = 800;
// Entries of the state stack of the braid and Conway parsers; deeper
// nesting is "parser stack overflow".
constexpr int NOTATION_PARSER_STACK_LIMIT = 10000;
// The gap across which a closed braid's ends meet when it is wrapped.
constexpr double BRAID_CLOSING_GAP = 5.0;
// Most characters of a generator word on the Braids page.
constexpr int BRAID_PANEL_WORD_MAX = 22;

// 'l' luxo, 'c' cheapo or 's' super (the luxo shapes).
extern char braid_style;
// Set by -closed, cleared by -open: `braid` closes the braid into a ring.
extern int braid_closing;
// The -strings value of the current command, -1 when not given.
extern int braid_requested_strings;
// 1 when the last parse built a braid.
extern int braid_result;
// The builder stops when the bead count passes it: bead_capacity less the
// largest piece's point count less 2.
extern int braid_bead_limit;
// The start of string 0 of the last braid built.
extern Vector braid_origin;
// The step between neighbouring positions and the step down the page.
extern Vector braid_hspace, braid_vspace;

// The Braids page: its word (padded with '0'), the word's length, the
// page-ready flag, and the two sliders' values.
extern char braid_panel_word[BRAID_PANEL_WORD_MAX + 1];
extern int braid_panel_length;
extern int braid_panel_ready;
extern int braid_panel_ngens;
extern int braid_panel_nstrings;

// ---------------------------------------------------------------------------
// The word and its parser (braid_word.cpp)
// ---------------------------------------------------------------------------

// Turns '@' into '^', '[' into '(' and ']' into ')' in the word itself,
// and returns a copy with '*' made explicit between neighbours: after a
// character that is none of '(' '^' '*' and before '(' or a letter.
std::string preprocess_braid_word(char *word);
// The strings a flat word needs: max(k + 1) over its letters, 0 when it
// has none.
int braid_strings_needed(const char *flat_word);
// Parses a preprocessed word and, when it is a braid word, builds the
// braid (rule 1 below); 0 when the parse succeeded, 1 after " *** Braid
// error: %s" (a syntax error or a stack overflow).
//
//   braid  -> word                      build the braid from the flat word
//   word   -> GEN | word '*' word | '(' word ')' | word '^' number
//   number -> DIGIT | number DIGIT
//
// A digit is a DIGIT right after '^' (and the digits after it), otherwise
// a GEN; a GEN other than a letter or '0' reaches the flat word and is
// refused there ("!Syntax error in braid word.").
int braid_parse(const char *input);
// Parses the word (changed in place by the preprocessing) and builds its
// braid with the style and at least the strings asked (-1 none); writes
// the TeX macro when a file is named (whether or not a braid was built).
// Returns 1 when a braid was built.
int make_braid(char style, int strings, const char *tex_file, const char *tex_macro, char *word);
// Appends "\def\MACRO{$ ... $}" for the word as typed to FILE (".tex"
// added unless it ends so).
void write_braid_tex(const char *word, const char *file, const char *macro);
// `braid` once its options are read: the word built (make_braid), closed
// into a ring when braid_closing is set, and coloured.
void braid_command(int strings, const char *tex_file, const char *tex_macro, char *word);

int braid_action(CommandArgs &args);

// ---------------------------------------------------------------------------
// The builder and the Braids page (braids.cpp)
// ---------------------------------------------------------------------------

// Replaces the link by n open strings laid through the flat word of the
// given length; 1 on success.  "Too many strings in braid to make knot."
// leaves the link as it was, "!Too many beads in braid. Limit is %d."
// leaves it empty.
int build_braid_strings(int n, int length, const char *word);
// `reset`: the luxo style and no closing.
void reset_braid_style();
// Lays out the Braids page at height y on the pages of the mask: the
// style and edit buttons, two rows of generator buttons and the two
// sliders.  The panel code calls it when it builds the page.
void braids_panel(unsigned panel_mask, double y);
// The handlers of the page's buttons (the id is the generator letter or a
// BraidPanelButton) and of its two sliders.
enum BraidPanelButton {
    BRAID_PANEL_RESET = 1,
    BRAID_PANEL_CHEAPO,
    BRAID_PANEL_LUXO,
    BRAID_PANEL_CLOSE,
    BRAID_PANEL_DELETE,
};
void braid_panel_button(uint32_t id);
void braid_panel_slider();
