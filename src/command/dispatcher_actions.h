// Handlers of the commands that the command subsystem itself performs:
// the dispatcher's own actions, the console commands and the settings
// commands.  Each takes the split line and returns 1, or 0 to stop.
#pragma once

#include "command/command.h"

int qvpid_action(CommandArgs &args);
int xing_action(CommandArgs &args);
int untran_action(CommandArgs &args);
int cheapo_action(CommandArgs &args);
int luxo_action(CommandArgs &args);
int accepted_action(CommandArgs &args);
int initialize_action(CommandArgs &args);
int parameters_action(CommandArgs &args);
int read_action(CommandArgs &args);
int chkmouse_action(CommandArgs &args);
int gflush_action(CommandArgs &args);
int ppp_action(CommandArgs &args);
int alert_action(CommandArgs &args);
int obsolete_action(CommandArgs &args);
int deprecated_action(CommandArgs &args);
int quit_action(CommandArgs &args);
int echo_action(CommandArgs &args);
int function_action(CommandArgs &args);
int record_action(CommandArgs &args);
int prompt_action(CommandArgs &args);
int version_action(CommandArgs &args);
int glinfo_action(CommandArgs &args);
int glmatrix_action(CommandArgs &args);
// `trackmouse` (trackmouse_command.cpp).
int trackmouse_action(CommandArgs &args);
int trough_action(CommandArgs &args);
