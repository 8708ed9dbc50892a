// The data recording file: measurements collected into one text file, one
// record per line.
//
// While a data file is open every measuring command also stores its
// result in the slot of a code letter (record_data_*).  `data` then writes
// a record by walking the format: "/X" is field X, "\\", "\n" and "\t" are
// a backslash, a newline and a tab, and every other character is copied.
// A header line writes each field's title instead of its value.  Every
// character written goes to the console too.  In averaging mode the values of
// the trials are summed into the slots ("data +" closes a trial) and a
// record writes slot / trials.
//
// A format is checked whole before anything is written, so a bad escape
// or field letter never leaves half a record in the file.
#pragma once

#include <cstdint>

// Size of the text slots of 'd' and 'h', and the running length a text
// must stay below to be appended.
constexpr int DATA_TEXT_SIZE = 1012;
constexpr int DATA_TEXT_LIMIT = 1008;

extern uint8_t data_recording;
extern uint8_t data_averaging;
// The same flag under the name the reset uses.
extern uint8_t &record_averaging;
extern char *data_format;
extern int data_trial_number;
extern int data_records_written;
extern int data_average_count;
extern uint8_t data_output_on;
extern uint8_t data_no_newline;

// ---------------------------------------------------------------------------
// Recording (callers record only while data_recording is set)
// ---------------------------------------------------------------------------

void record_data_int(int code, int value);
// For 'B' which chooses the counter: 2, 0, anything else meaning -2.
void record_data_int_slot(int code, int value, int which);
void record_data_real(int code, double value);
// For 'F' only: a copy of the n x n matrix, row by row.
void record_data_matrix(int code, const int *matrix, int n);
void record_data_string(int code, const char *text);

// ---------------------------------------------------------------------------
// The file and its records
// ---------------------------------------------------------------------------

// Closes the file open (if any) and opens the named one for new records.
void open_data_file(const char *name);
// "data currently being written to file `NAME'" or "no data file
// currently opened".
void print_data_file();
void close_data_file();
// 1 on success, 0 on a format error (after its complaint).
int write_data_record(int header, const char *format);
// A record without the closing newline.
void write_data_record_unterminated(const char *format);
// Checks the format by writing its header unseen; a bad one is dropped
// (no format set) after the complaint.
void set_data_format(const char *format);
// "current format is `FORMAT'" or "no format set".
void print_data_format();
void set_data_trial_number(int number);
// "next data trial number is N".
void print_data_trial_number();
// Closes one trial of the averaging mode (`data +`).
void end_data_trial();
void set_data_averaging(bool on);
// "recording averages: yes" or "no".
void print_data_averaging();

struct CommandArgs;
int data_action(CommandArgs &args);
