// The history list of commands and saved knots, and its back and forward
// hops.
//
// Retrieving an entry runs arbitrary command lines, which may delete the
// entry being retrieved; entries are therefore found again by serial after
// a retrieval rather than trusted by pointer.
#include "model/history.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "common/common.h"
#include "model/snapshot.h"
#include "model/upcalls.h"

// Records command lines and names of saved snapshots in one list and replays them on request.
// Adding an entry drops whatever follows the current one, appends at the tail and makes the new
// entry current. The back and forward calls go through retrieve_history, then take both hops
// afresh from the neighbours of the entry reached. All of this shares history_state, whose
// retrieving flag makes additions and nested retrievals refuse while an entry is being replayed.
// Recording starts switched on, with serial 0.
HistoryState history_state = {nullptr, nullptr, nullptr, nullptr, nullptr, 0, 1, 0};

// Serials come from a counter that only goes up, so a serial can't match a later entry that
// happens to reuse freed memory. Null means the entry has been deleted or discarded.
static HistoryEntry *find_serial(int serial)
{
    for (HistoryEntry *e = history_state.head; e; e = e->next)
        if (e->serial == serial)
            return e;
    return nullptr;
}

static void free_entry(HistoryEntry *e)
{
    free(e->text);
    free(e);
}

// Must follow each change of the hops, or the panel's buttons would offer a step that no longer
// matches the list. The debug line prints -1 for an absent hop.
static void show_hops()
{
    HistoryState &h = history_state;
    model_upcalls.panel_set_history_buttons(h.back_hop != nullptr, h.forward_hop != nullptr);
    if (sv::Debug) {
        snprintf(message_buffer, sizeof message_buffer, "back_hop: %d, forward_hop: %d\n",
                 h.back_hop ? h.back_hop->serial : -1, h.forward_hop ? h.forward_hop->serial : -1);
        print_message(message_buffer);
    }
}

void history_add(int kind, const char *text)
{
    HistoryState &h = history_state;
    if (!h.enabled)
        return;
    // A replayed line may itself try to record something. Appending then could free entries around
    // the one being replayed, so the request is refused.
    if (h.retrieving) {
        complain("!\n");
        complain("!Attempt to save to history whilst retrieving history!\n");
        return;
    }
    // A command repeated straight after itself adds no entry: only its time is renewed, and its
    // origin rises to the larger of the two. Knots are not merged, since each names its own
    // snapshot.
    if (kind == HISTORY_COMMAND && h.tail && h.tail->kind == HISTORY_COMMAND && strcmp(h.tail->text, text) == 0) {
        h.tail->created = elapsed_seconds();
        if (current_line_origin > h.tail->origin)
            h.tail->origin = current_line_origin;
        return;
    }
    // With entries 0 to 4 and entry 2 current, 3 and 4 are freed and 2 becomes the tail that the
    // new entry is linked to.
    if (h.current && h.current != h.tail) {
        HistoryEntry *e = h.current->next;
        while (e) {
            HistoryEntry *next = e->next;
            free_entry(e);
            e = next;
        }
        h.current->next = nullptr;
        h.tail = h.current;
    }
    HistoryEntry *e = (HistoryEntry *)calloc(1, sizeof(HistoryEntry));
    char *copy = (char *)malloc(strlen(text) + 1);
    if (!e || !copy) {
        // Either allocation may have failed alone; free accepts null, so both can be released
        // without a test.
        free(e);
        free(copy);
        complain("!can't get memory for history");
        return;
    }
    strcpy(copy, text);
    e->created = elapsed_seconds();
    e->kind = kind;
    e->text = copy;
    e->serial = h.next_serial++;
    e->panel = *model_upcalls.current_panel;
    e->subpanel = *model_upcalls.current_subpanel;
    e->scale = sv::scale;
    e->trx = sv::trx;
    e->try_ = sv::try_;
    e->origin = current_line_origin;
    e->prev = h.tail;
    if (h.tail)
        h.tail->next = e;
    else
        h.head = e;
    h.tail = h.current = e;
    // The new entry is the state now on show, so back leads to the one before it and nothing lies
    // ahead.
    h.back_hop = e->prev;
    h.forward_hop = nullptr;
    show_hops();
}

void history_add_command(const char *text)
{
    history_add(HISTORY_COMMAND, text);
}

void history_save_knot()
{
    char name[32];
    // The name uses the serial that history_add will hand out next, so it must be built before
    // that call raises the counter. Serial 205 gives "history5"; names repeat after 100 serials.
    snprintf(name, sizeof name, "history%d", history_state.next_serial % HISTORY_KNOT_NAMES);
    snapshot_save(name);
    history_add(HISTORY_KNOT, name);
}

void retrieve_history(HistoryEntry *entry)
{
    HistoryState &h = history_state;
    if (h.retrieving) {
        complain("!\n");
        complain("!Attempt to retrieve history whilst already retrieving history!\n");
        return;
    }
    if (!entry) {
        complain("!NULL pointer found in retrieve_history()!!");
        return;
    }
    // Set before anything is replayed and cleared only at the end, so that history_add,
    // history_update_view and a nested retrieval all see it.
    h.retrieving = 1;
    model_upcalls.panel_set_page(entry->panel, entry->subpanel);
    // Everything needed after the replay is copied out now, because the replayed line may free
    // this entry. The text is copied too, as it must outlive the entry while the line runs.
    int serial = entry->serial;
    LineOrigin origin = entry->origin;
    double scale = entry->scale, trx = entry->trx, try_ = entry->try_;
    std::string text = entry->text;
    if (entry->kind == HISTORY_COMMAND) {
        execute_stored_line(text.c_str(), origin);
    } else {
        snapshot_load_replace(text.c_str());
        model_upcalls.set_interaction_mode(0);
    }
    // If the entry deleted itself, current stays wherever the replay left it.
    HistoryEntry *e = find_serial(serial);
    if (e)
        h.current = e;
    // The view values go back last, since the command or the snapshot load may have changed them.
    sv::scale = scale;
    sv::trx = trx;
    sv::try_ = try_;
    h.retrieving = 0;
}

void history_back()
{
    HistoryState &h = history_state;
    if (!h.back_hop) {
        complain("!NULL pointer found in history_back()!!");
        return;
    }
    // With serials 0, 1, 2 and 2 current, back_hop is 1. Retrieving it makes 1 current, then
    // forward_hop becomes 2 and back_hop 0. The serial is kept because back_hop may be freed or
    // moved during the retrieval.
    int serial = h.back_hop->serial;
    retrieve_history(h.back_hop);
    HistoryEntry *e = find_serial(serial);
    if (!e)
        return;
    h.forward_hop = e->next;
    h.back_hop = e->prev;
    show_hops();
}

void history_forward()
{
    HistoryState &h = history_state;
    if (!h.forward_hop) {
        complain("!NULL pointer found in history_forward()!!");
        return;
    }
    int serial = h.forward_hop->serial;
    retrieve_history(h.forward_hop);
    // When the retrieved entry has gone, the hops are left alone, as there are no neighbours to
    // take them from.
    HistoryEntry *e = find_serial(serial);
    if (!e)
        return;
    h.back_hop = e->prev;
    h.forward_hop = e->next;
    show_hops();
}

void history_update_view()
{
    HistoryState &h = history_state;
    // During a retrieval the view is in flux, and storing it would overwrite the values of an
    // entry that is still current.
    if (h.retrieving || !h.enabled || !h.current)
        return;
    h.current->scale = sv::scale;
    h.current->trx = sv::trx;
    h.current->try_ = sv::try_;
}

void history_list()
{
    int n = 0;
    double now = elapsed_seconds();
    for (HistoryEntry *e = history_state.head; e; e = e->next, ++n) {
        char age[64];
        format_duration(age, now - e->created);
        snprintf(message_buffer, sizeof message_buffer, "%d: age %s, %s, %s\n", e->serial, age,
                 e->kind == HISTORY_COMMAND ? "command" : "knot", e->text);
        print_message(message_buffer);
    }
    print_message_d("Number of history objects is %d\n", n);
}

void history_delete_last()
{
    HistoryState &h = history_state;
    if (!h.enabled || !h.tail)
        return;
    HistoryEntry *gone = h.tail;
    h.tail = gone->prev;
    if (h.tail)
        h.tail->next = nullptr;
    else
        h.head = nullptr;
    free_entry(gone);
    // Current moves to the new tail even when it stood further back. The hops are reset as after
    // an addition; deleting the sole entry leaves all of them null.
    h.current = h.tail;
    h.back_hop = h.tail ? h.tail->prev : nullptr;
    h.forward_hop = nullptr;
    show_hops();
}

void history_get(int serial)
{
    HistoryEntry *e = find_serial(serial);
    // Retrieval makes this entry current, so the next addition discards everything newer than it.
    if (e)
        retrieve_history(e);
}

// `history [list]`, `history save [COMMAND]`, `history delete last`,
// `history get SERIAL`, `history update`, `history on|off`.
int history_action(CommandArgs &args)
{
    HistoryState &h = history_state;
    const char *word = args.words[1];
    if (match_prefix(word, "save")) {
        if (!h.enabled)
            print_message("History not enabled.\n");
        else if (args.nargs < 2) {
            history_save_knot();
            print_message("Current knot saved to history\n");
        } else {
            history_add(HISTORY_COMMAND, args.words[2]);
            print_message_s("Command `%s' saved to history\n", args.words[2]);
        }
    } else if (match_prefix(word, "delete")) {
        if (match_prefix(args.words[2], "last"))
            history_delete_last();
    } else if (match_prefix(word, "get"))
        history_get(args.ints[1]);
    else if (match_prefix(word, "update"))
        history_update_view();
    else if (match_prefix(word, "on"))
        h.enabled = 1;
    else if (match_prefix(word, "off"))
        h.enabled = 0;
    else
        history_list();
    return 1;
}
