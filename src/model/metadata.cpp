// The link's metadata: the `meta` command and the META sections of the
// native knot file (layout in metadata.h).
#include <cstdio>
#include <cstring>
#include <string>

#include "model/metadata.h"

#include "model/byte_order.h"

// ---------------------------------------------------------------------------
// Entries
// ---------------------------------------------------------------------------

int meta_present()
{
    return metadata_list.head != nullptr;
}

void meta_delete(const char *name)
{
    // `meta delall` and `meta init` arrive here with a null name, so nv_remove has to accept one.
    nv_remove(metadata_list, name);
}

// Whether a META section can carry the entry, so that every saved file
// loads again.
static int meta_entry_fits(const char *name, const char *value)
{
    // Lengths are in bytes without the terminator. An empty value is allowed, an empty name is
    // not; read_meta_section applies the same limits.
    size_t n = strlen(name), v = strlen(value);
    if (n >= 1 && n <= META_NAME_MAX && v <= META_VALUE_MAX)
        return 1;
    snprintf(format_buffer, sizeof format_buffer,
             "!metadata names have 1 to %d characters and values at most %d, not setting `%.40s'", META_NAME_MAX,
             META_VALUE_MAX, name);
    complain(format_buffer);
    return 0;
}

// Does not remove an entry of the same name; callers that want a replacement delete the old one
// first.
static int meta_append(const char *name, const char *value)
{
    if (!meta_entry_fits(name, value))
        return 0;
    if (!nv_append(metadata_list, name, value)) {
        complain("!can't get memory for metadata");
        return 0;
    }
    return 1;
}

int meta_set(const char *name, const char *value)
{
    // Checked before the removal, so that a refused value leaves the old entry in place.
    if (!meta_entry_fits(name, value))
        return 0;
    nv_remove(metadata_list, name);
    return meta_append(name, value);
}

void meta_set_real(const char *name, double x)
{
    char text[64];
    // Six decimals are kept: 0.1234567 is stored as 0.123457, and 0.0000001 as 0.000000.
    snprintf(text, sizeof text, "%f", x);
    meta_set(name, text);
}

// ---------------------------------------------------------------------------
// META sections
// ---------------------------------------------------------------------------

int write_meta_sections(FILE *file)
{
    for (const NameValueEntry *e = metadata_list.head; e; e = e->next) {
        uint32_t n = (uint32_t)strlen(e->name), v = (uint32_t)strlen(e->value);
        // The size counts the name length field and both strings, but not the tag or itself. Name
        // "Creator" with value "ann" gives 7 + 3 + 4 = 14, in a section of 22 bytes. The strings
        // are written without terminators, so the reader depends on these counts.
        uint32_t size = n + v + 4;
        fwrite("META", 1, 4, file);
        write_be32(&size, file);
        write_be32(&n, file);
        fwrite(e->name, 1, n, file);
        fwrite(e->value, 1, v, file);
    }
    return 1;
}

// Starts at the size field, so the caller must already have consumed the "META" tag.
int read_meta_section(FILE *file)
{
    // A header cut short reads as zeros in its missing bytes, which the
    // length check refuses.
    int32_t size = 0, name_length = 0;
    read_be32(&size, file);
    read_be32(&name_length, file);
    // Subtracts in 64 bits because both numbers come from the file and could overflow 32. A size
    // of 14 with a name of 7 leaves a value of 3.
    int32_t value_length = (int32_t)((int64_t)size - name_length - 4);
    // Must come before the reads: it keeps both lengths within the buffers below, each of which
    // has one spare byte for the terminator.
    if (name_length < 1 || name_length > META_NAME_MAX || value_length < 0 || value_length > META_VALUE_MAX) {
        complain_dd("!META section: hideous values for sizeName (%d) or sizeValue (%d)", name_length, value_length);
        return 0;
    }
    char name[META_NAME_MAX + 1], value[META_VALUE_MAX + 1];
    int n = (int)fread(name, 1, (size_t)name_length, file);
    if (n != name_length) {
        complain_dd("!Only read %d characters for META name, expecting %d", n, name_length);
        return 0;
    }
    name[n] = 0;
    value[0] = 0;
    if (value_length > 0) {
        int v = (int)fread(value, 1, (size_t)value_length, file);
        if (v != value_length) {
            complain_dd("!Only read %d characters for META value, expecting %d", v, value_length);
            return 0;
        }
        value[v] = 0;
    }
    // An entry of the same name is not removed first, unlike in meta_set. The strings are measured
    // again up to their first zero byte, so a name that begins with one counts as empty and is
    // refused.
    return meta_append(name, value);
}

int read_meta_section_bytes(const uint8_t *bytes, size_t available, size_t *used)
{
    // The stream is opened for reading only, so the bytes stay untouched despite the cast.
    FILE *f = fmemopen(const_cast<uint8_t *>(bytes), available, "rb");
    if (!f) {
        complain("!can't read the META section");
        return 0;
    }
    int ok = read_meta_section(f);
    // Set only on success. The count starts at the size field, so a caller that skipped the tag
    // must add its 4 bytes itself.
    if (ok)
        *used = (size_t)ftell(f);
    fclose(f);
    return ok;
}

// ---------------------------------------------------------------------------
// meta, macro, age
// ---------------------------------------------------------------------------

void meta_set_date()
{
    char date[64];
    utc_date_string(date);
    meta_set("CreationDate", date);
}

static void meta_set_known(const char *delete_line, const char *name, const char *value, const char *unknown)
{
    // Tested before the deletion, so an unknown user or host leaves any earlier entry alone.
    if (!value || !value[0]) {
        complain(unknown);
        return;
    }
    // Runs the deletion as a command line, so delete_line must name the same entry as name. With
    // the old entry gone, a plain append is enough.
    execute_command_text(delete_line);
    meta_append(name, value);
}

void meta_set_creator()
{
    meta_set_known("meta del Creator", "Creator", user_name, "!user is unknown");
}

void meta_set_hostname()
{
    meta_set_known("meta del Hostname", "Hostname", host_name, "!hostname is unknown");
}

void meta_set_info()
{
    // Each line comes back through meta_action as a command of its own; the listing runs last so
    // that it shows the new entries.
    execute_command_text("meta setme");
    execute_command_text("meta setdate");
    execute_command_text("meta sethost");
    nv_print(metadata_list, nullptr);
}

// `meta` lists; `meta delall|init|setdate|setme|sethost|setinfo`,
// `meta PREFIX` (the entries it abbreviates), `meta del|- NAME`,
// `meta NAME VALUE`.  The keywords are compared exactly.
int meta_action(CommandArgs &args)
{
    // The shortcuts run command lines, which overwrite the command record.
    std::string w1 = args.words[1], w2 = args.words[2];
    int n = args.nargs;
    if (n == 0)
        nv_print(metadata_list, nullptr);
    else if (n == 1) {
        // Keywords count only when they stand alone: `meta setdate X` sets an entry called
        // setdate. Any other single word is a prefix to list, and that includes a bare `del`.
        if (w1 == "delall" || w1 == "init")
            meta_delete(nullptr);
        else if (w1 == "setdate")
            meta_set_date();
        else if (w1 == "setme")
            meta_set_creator();
        else if (w1 == "sethost")
            meta_set_hostname();
        else if (w1 == "setinfo")
            meta_set_info();
        else
            nv_print(metadata_list, w1.c_str());
    } else if (n == 2) {
        // These two words are taken as deletion, so `meta del X` never sets an entry called del.
        if (w1 == "del" || w1 == "-")
            meta_delete(w2.c_str());
        else
            meta_set(w1.c_str(), w2.c_str());
    }
    // Also reached after a refused entry, and with more than two words, where nothing is done.
    return 1;
}
