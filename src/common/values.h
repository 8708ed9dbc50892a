// Command lines and argument values: the one split command line that every
// handler reads, the number class of each of its words, and the routines
// that give a word its value and match words against names.
//
// A word is read by parse_value: integers, decimals with a point,
// numbers with an exponent (read whole: 2e3 is 2000, 2E3 too),
// fractions, boolean words (on, true, yes, off, false, no) and the
// backslash words (\E the timers' elapsed times, \t and \T rates, \c named
// constants, \p settings values, \r random values).  Keywords are matched
// by abbreviation: a word matches a name when the name begins with it.
//
// Types
//   ValueKind      number class of one argument word
//   CommandArgs    one split command line (a single instance, overwritten
//                  by every executed line; see command/command.h)
//   ValueSources   what the backslash words read of the floors above
#pragma once

#include <cstdint>

// ---------------------------------------------------------------------------
// Command lines
// ---------------------------------------------------------------------------

constexpr int MAX_WORDS = 54;        // the command word and 53 arguments
constexpr int MAX_ARGS = MAX_WORDS - 1;
constexpr int WORD_SLOT = 260;       // bytes per word slot
constexpr int MAX_WORD_LENGTH = 258; // characters per word
constexpr int STDIN_LINE_BUFFER = 548;

// Number class of an argument word.  A word is a number when kind & 3.
enum ValueKind : uint8_t {
    KIND_REAL = 1,        // decimal with a point, fraction, real backslash word
    KIND_INTEGER = 2,     // integer, boolean word, integer backslash word
    KIND_NOT_NUMBER = 4,
    KIND_BAD_RANDOM = 0x80,
};

// One tokenised command line.  Element i of ints/reals/kinds belongs to
// word i+1 (the first argument is element 0); words[0] is the command.
struct CommandArgs {
    int32_t ints[MAX_WORDS];
    int32_t nargs;
    double reals[MAX_WORDS];
    uint8_t kinds[MAX_WORDS];
    char words[MAX_WORDS][WORD_SLOT];
};

// A command handler.  Returns 1 normally, 0 when the line asks the reader
// to stop (quit, exit, stop, an unmet require).
using CommandHandler = int (*)(CommandArgs &args);

inline bool is_number_kind(uint8_t kind) { return (kind & 3) != 0; }

// ---------------------------------------------------------------------------
// Argument values and keyword matching
// ---------------------------------------------------------------------------

uint8_t parse_value(char *word, int32_t *int_out, double *real_out);
// Counts the words that parse_value refused with a complaint (a broken or
// infinite exponent form, an unknown \c constant, a malformed random
// word): the executor runs no line whose words raised it.
extern int value_words_refused;
// parse_value for the value of an assignment to a settings variable: a word
// that is no number to parse_value but reads whole as one that is not
// finite (nan, inf, -inf, infinity, ...) gives that value as its real, so
// that set_parameter refuses it instead of storing the 0 of a word.
uint8_t parse_setting_value(char *word, int32_t *int_out, double *real_out);
int match_prefix(const char *word, const char *name);
int match_prefix_ci(const char *word, const char *name);
int match_prefix_ci_min(const char *word, const char *name, int min);
int parse_hex_or_decimal(const char *text);
void rate_times_elapsed(const char *text, double *real_out);
int random_integer_spec(const char *text);
int random_real_spec(const char *text, double *real_out);
int random_log_spec(const char *text, double *real_out);
int named_constant_value(const char *name);

extern double rate_clock_last;

// ---------------------------------------------------------------------------
// A handler's number positions
// ---------------------------------------------------------------------------

// Argument I (0 the first) as a finite real; a word that is none (foo, nan,
// inf, a missing word) is refused with "!`WORD' is not a number".
bool arg_real(const CommandArgs &args, int i, double *out);
// Arguments FIRST to the last, each as arg_real reads it; false after the
// complaint about the first that is no finite number.
bool args_real_from(const CommandArgs &args, int first);
// Argument I as a whole number from LO to HI (a real is rounded); a number
// outside is refused with "!`WORD' is not a number from LO to HI", any
// other word as arg_real refuses it.
bool arg_int(const CommandArgs &args, int i, int lo, int hi, int *out);

// ---------------------------------------------------------------------------
// What the backslash words read of the floors above
// ---------------------------------------------------------------------------

// The link's bead and component counts (\cnb, \cnc, \rb, \rc) and the
// timers' elapsed-time text (\E).  Start-up fills the slots
// (command/connect.cpp); while a slot is empty its words read 0 and \E
// leaves the word as it is.
struct ValueSources {
    int (*bead_count)();
    int (*component_count)();
    // Replaces the word "\E..." by the text of the elapsed times.
    void (*write_elapsed)(char *word);
};
extern ValueSources value_sources;
