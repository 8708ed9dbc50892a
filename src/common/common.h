// The ground floor: what every subsystem calls.
//
// The language core (command lines and argument values, messages and
// complaints, settings variables), the clocks and small routines, the
// program's random generator, the start-up switches, and the entry through
// which any floor runs a command line.  Nothing here includes a header of
// another folder; where the ground needs a service of a higher floor (the
// Command Window's text, GLUT's clock, the executor, the link's counts for
// value words) it calls through a table that start-up fills
// (command/connect.cpp).
//
// Modules
//   values.h        CommandArgs, value words, keyword matching
//   messages.h      print_message, complain, the alert, small text routines
//   settings.h      the settings variables (settings_vars.h) and their table
//   clocks.h        the program clock, rounding, HSV colours
//   random.h        the one random generator and `seed`
//   switches.h      start-up switches, host, folders, the prompt
//   line_runner.h   running command lines through the executor
#pragma once

#include "common/clocks.h"
#include "common/line_runner.h"
#include "common/messages.h"
#include "common/random.h"
#include "common/settings.h"
#include "common/switches.h"
#include "common/values.h"
