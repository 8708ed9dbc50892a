// The history: a doubly linked list, oldest first, of command lines and
// saved knots, through which the control panel's back and forward buttons
// and the reaction-path tool step.  A knot entry names a snapshot
// "history%d" (serial mod 100) of the store.  Adding an entry while the
// current one is not the newest discards everything after the current one.
#pragma once

#include <cstdint>

#include "common/line_runner.h"

constexpr int HISTORY_COMMAND = 0;
constexpr int HISTORY_KNOT = 1;
constexpr int HISTORY_KNOT_NAMES = 100;   // knot snapshots are named by serial mod this

struct HistoryEntry {
    double created;          // elapsed_seconds when made
    char *text;              // the command line, or the snapshot name
    int kind;                // HISTORY_COMMAND or HISTORY_KNOT
    int serial;
    uint32_t panel, subpanel;  // control-panel page shown when made
    double scale, trx, try_;   // view values
    LineOrigin origin;         // of the line that added it: the command runs with it
    HistoryEntry *next, *prev;
};

struct HistoryState {
    HistoryEntry *head, *tail;   // oldest, newest
    HistoryEntry *current;
    HistoryEntry *back_hop, *forward_hop;
    int retrieving;
    int enabled;
    int next_serial;
};

extern HistoryState history_state;

void history_add(int kind, const char *text);
void history_add_command(const char *text);
void history_save_knot();
void history_back();
void history_forward();
void retrieve_history(HistoryEntry *entry);
void history_update_view();
void history_list();
// Retrieves the entry with the serial (nothing when there is none); the
// hops stay as they are.
void history_get(int serial);
// Unlinks and frees the newest entry (nothing while history is disabled).
void history_delete_last();

struct CommandArgs;
int history_action(CommandArgs &args);
