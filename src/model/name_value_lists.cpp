// Lists of names with texts, shared by the metadata and the aliases.
#include <cstdlib>
#include <cstring>

#include "model/metadata.h"

// Keeps names with their texts in doubly linked lists whose entries own heap copies of both
// strings. Appending does not look for an existing name, so duplicates can coexist: lookup returns
// the oldest, removal takes them all.
NameValueList metadata_list = {nullptr, nullptr};

int nv_append(NameValueList &list, const char *name, const char *value)
{
    // Zeroed memory leaves next null, which marks the new entry as the tail.
    NameValueEntry *e = (NameValueEntry *)calloc(1, sizeof(NameValueEntry));
    if (!e)
        return 0;
    e->name = strdup(name);
    e->value = strdup(value);
    // The list is still untouched here, so a failed copy leaves it as it was; free accepts the
    // null one.
    if (!e->name || !e->value) {
        free(e->name);
        free(e->value);
        free(e);
        return 0;
    }
    e->prev = list.tail;
    if (list.tail)
        list.tail->next = e;
    else
        list.head = e;
    list.tail = e;
    return 1;
}

// Removing the sole entry sets both head and tail to null.
static void unlink_entry(NameValueList &list, NameValueEntry *e)
{
    if (e->prev)
        e->prev->next = e->next;
    else
        list.head = e->next;
    if (e->next)
        e->next->prev = e->prev;
    else
        list.tail = e->prev;
    free(e->name);
    free(e->value);
    free(e);
}

void nv_remove(NameValueList &list, const char *name)
{
    for (NameValueEntry *e = list.head; e;) {
        // Saved first, because unlink_entry frees e.
        NameValueEntry *next = e->next;
        if (!name || strcmp(e->name, name) == 0)
            unlink_entry(list, e);
        e = next;
    }
}

NameValueEntry *nv_find(const NameValueList &list, const char *name)
{
    for (NameValueEntry *e = list.head; e; e = e->next)
        if (strcmp(e->name, name) == 0)
            return e;
    return nullptr;
}

void nv_print(const NameValueList &list, const char *prefix)
{
    for (const NameValueEntry *e = list.head; e; e = e->next) {
        if (prefix && !match_prefix_ci(prefix, e->name))
            continue;
        // Printed in pieces, so no fixed buffer limits the text's length.
        print_message("Name: ");
        print_message(e->name);
        print_message("  Value: ");
        print_message(e->value);
        print_message("\n");
    }
}
