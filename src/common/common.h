// The ground floor: what every subsystem calls.
//
// The folder owns the language core (the one split command line and the
// value words, messages and complaints, the settings variables and their
// table), the clocks and small text routines, the program's one random
// generator, the start-up switches with the host, folders and prompt, and
// the entry through which any floor runs a command line.  It owns no link,
// no window and no command table: nothing here includes a header of
// another folder.  Where the ground needs a service of a higher floor (the
// Command Window's text, GLUT's clock, the executor, the link's counts for
// value words) it calls through a table that start-up fills
// (command/connect.cpp).
//
// Types (each declared by the module header named)
//   CommandArgs     one split command line, overwritten by every line (values.h)
//   ValueKind       the number class of one word (values.h)
//   CommandHandler  the handler of a command: int (CommandArgs &) (values.h)
//   ValueSources    what the backslash words read of the floors above (values.h)
//   MessageWindow   the message window of the floors above (messages.h)
//   GuiClock        GLUT's clock, once it runs (clocks.h)
//   TileLayout      the window layout of the start-up switches (switches.h)
//
// Invariants
//   1. There is one CommandArgs record (command_args, command/command.h,
//      filled by the executor): running another
//      line overwrites it, so a handler takes what it needs of its words
//      before it runs one.
//   2. Every settings variable has one entry in the settings table, so
//      `set`, `show` and assignments find it by the same name.
//   3. Every random number of the program comes from the one generator of
//      random.h, so `seed` repeats a run.
//   4. The tables to the floors above (message_window, gui_clock,
//      value_sources, the line executor) are filled before any command runs.
//
// Module headers (included here)
//   values.h        CommandArgs, value words, keyword matching
//   messages.h      print_message, complain, the alert, small text routines
//   settings.h      the settings variables (settings_vars.h) and `set`,
//                   `show`, the reset of the settings
//   clocks.h        the program clock, rounding, HSV colours
//   random.h        the one random generator and `seed`
//   switches.h      start-up switches, host, folders, the prompt
//   line_runner.h   running command lines through the executor
//   output_files.h  OutputFile: every file written whole or not at all
//   rational_tangles.h   continued fractions and the calculator strings
//                   of rational tangles, shared with the constructors
//   number_format.h printf's text in the C locale, made fast with
//                   std::to_chars (the text exports)
// Internal (used only in this folder, not included here)
//   settings_table.h   the table of the settings variables
//
// ---------------------------------------------------------------------------
// Calls other folders make
// ---------------------------------------------------------------------------
//
// Messages and complaints (messages.h, every floor)
//   print_message, print_message_s, print_message_d, print_message_f
//                            a line to the console and the Command Window
//   complain, complain_s, complain_d, complain_dd, complain_f,
//   complain_at_line         a "!" complaint (complaint_count counts them)
//   incorrect_usage          the usage complaint of a command
//   print_progress           a progress line of a long load
//   panic_exit               writes the panic file and stops
//   show_alert               the alert box (command/)
//   message_buffer, format_buffer, MESSAGE_BUFFER_SIZE   scratch text
//   replace_string, ends_with_ci, add_suffix, busy_wait  small routines
//   log_file, echo_file      the log and echo streams (command/)
//   message_window           the table the top floor fills
//
// Words and values (values.h)
//   match_prefix, match_prefix_ci, match_prefix_ci_min   keyword by abbreviation
//   parse_value, is_number_kind   a word's value and number class
//   parse_setting_value      the value of an assignment (nan and inf kept)
//   WORD_SLOT, MAX_WORDS, MAX_WORD_LENGTH, STDIN_LINE_BUFFER   line sizes
//   value_sources            the table the top floor fills
//
// Settings (settings.h)
//   the settings variables themselves (settings_vars.h, every floor)
//   set_parameter, show_parameter, query_parameter, reset_parameters
//                            `set`, `show`, queries and the reset (command/)
//
// Clocks and small routines (clocks.h)
//   elapsed_seconds, elapsed_milliseconds   the program clock
//   wall_seconds, wall_wait, wall_clock_text, utc_date_string
//   format_duration          a duration as text
//   round_to_int, positive_mod   rounding and remainders
//   hsv_to_rgb, hsv_saturation_factor   HSV colours
//   flatten_newlines         a text on one line
//   gui_clock                the table the top floor fills
//
// Random numbers (random.h)
//   rand_uniform, rand_integer, rand_real   draws from the one generator
//   set_sRand                `seed` (command/)
//
// Start-up switches (switches.h)
//   graphics_enabled, secure_mode, exhibit_mode, program_running,
//   program_exiting, ... the switches and modes of the run
//   home_dir, resource_dir, preferences_folder, host_name, user_name, ...
//                            the host and the folders
//   executable_folder        the folder of the running program (command/,
//                            and export/ for the image codecs' plug-in)
//   prompt_text, build_tag   the prompt and the build
//
// Writing files (output_files.h, every floor)
//   OutputFile, output_open, output_commit, output_close_checked
//                            a file written through a new file and renamed
//   output_open_log          a log of a fixed name, never through a link
//
// Ending the process (process.h, command/)
//   catch_end_signals        SIGTERM, SIGHUP and SIGINT end cleanly
//
// Running command lines (line_runner.h)
//   execute_command_text, run_command_line, execute_stored_line
//                            one line through the executor, from any floor
//   read_bounded_line        one command line of a stream; a longer one
//                            is dropped whole for its reader to refuse
//   LineOrigin, current_line_origin, LineOriginScope, line_confined
//                            where the running line comes from (a loaded
//                            file's lines are confined)
//   CommandReach, confinement_refuses   what a confined line may not do
//
// Number formatting (number_format.h)
//   numfmt_fprintf, numfmt_snprintf, numfmt_vsnprintf   printf's bytes in
//                            the C locale, many times faster (export/)
//
// Rational tangles (rational_tangles.h)
//   FractionExpand, rational_to_tcalc_string   the continued fraction of
//                            p/q and its calculator string (construct/)
#pragma once

#include "common/clocks.h"
#include "common/line_runner.h"
#include "common/messages.h"
#include "common/output_files.h"
#include "common/number_format.h"
#include "common/random.h"
#include "common/rational_tangles.h"
#include "common/settings.h"
#include "common/switches.h"
#include "common/values.h"
