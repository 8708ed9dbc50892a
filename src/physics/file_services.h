// Services of the relaxation modules that the link files and the link
// information use: the data recording file.  Until its module is built
// recording is off (weak definitions); a module that builds one takes its
// entry out of here.
#pragma once

#include <cstdint>

// A data file of recorded measurements is open.
extern uint8_t data_recording;
// Store a field for the next record under its code letter ('f' the name
// of the file just loaded, 'V' the volume of the box, 'R' the radius).
void record_data_string(int code, const char *text);
void record_data_real(int code, double value);
