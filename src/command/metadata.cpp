// The link's metadata: the `meta` command, the `age` and `macro` commands,
// and the META sections of the native knot file (layout in metadata.h).
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "command/metadata.h"

// ---------------------------------------------------------------------------
// Entries
// ---------------------------------------------------------------------------

int meta_present()
{
    // Entries are added and removed through the list's own routines, so an empty list is one whose
    // head is null.
    return metadata_list.head != nullptr;
}

void meta_delete(const char *name)
{
    // A null name goes straight through and empties the whole list, which is how `meta delall` and
    // `meta init` work.
    nv_remove(metadata_list, name);
}

// Whether a META section can carry the entry, so that every saved file
// loads again.
static int meta_entry_fits(const char *name, const char *value)
{
    // Lengths are in bytes without the terminator. A name of 102 and a value of 204 just pass; an
    // empty value passes, an empty name does not.
    size_t n = strlen(name), v = strlen(value);
    if (n >= 1 && n <= META_NAME_MAX && v <= META_VALUE_MAX)
        return 1;
    snprintf(format_buffer, sizeof format_buffer,
             "!metadata names have 1 to %d characters and values at most %d, not setting `%.40s'", META_NAME_MAX,
             META_VALUE_MAX, name);
    complain(format_buffer);
    return 0;
}

static int meta_append(const char *name, const char *value)
{
    // Appending leaves earlier entries of the same name in place, so callers that want one entry
    // remove the old ones first. The check is repeated here because the section readers come
    // straight to this routine.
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
    // Checked before the removal, so that a refused text leaves the old entry as it was.
    if (!meta_entry_fits(name, value))
        return 0;
    nv_remove(metadata_list, name);
    return meta_append(name, value);
}

void meta_set_real(const char *name, double x)
{
    char text[64];
    snprintf(text, sizeof text, "%f", x);
    meta_set(name, text);
}

// ---------------------------------------------------------------------------
// META sections
// ---------------------------------------------------------------------------

static void put_be32(std::vector<uint8_t> &out, uint32_t v)
{
    // Shifting puts the highest byte first whatever the machine's own byte order: 300 goes out as
    // 0, 0, 1, 44.
    out.push_back((uint8_t)(v >> 24));
    out.push_back((uint8_t)(v >> 16));
    out.push_back((uint8_t)(v >> 8));
    out.push_back((uint8_t)v);
}

static int32_t get_be32(const uint8_t *p)
{
    // Each byte is widened to unsigned before its shift, since a byte of 128 or more moved up by
    // 24 would not fit a signed int. A set top bit makes the result negative, which
    // meta_lengths_valid refuses.
    return (int32_t)((uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | (uint32_t)p[3]);
}

int write_meta_sections(FILE *file)
{
    std::vector<uint8_t> section;
    for (const NameValueEntry *e = metadata_list.head; e; e = e->next) {
        uint32_t n = (uint32_t)strlen(e->name), v = (uint32_t)strlen(e->value);
        section.clear();
        section.insert(section.end(), {'M', 'E', 'T', 'A'});
        // The 4 counts the name length field: name `Creator` with value `abc` gives size 7 + 3 + 4
        // = 14, then name length 7.
        put_be32(section, n + v + 4);
        put_be32(section, n);
        section.insert(section.end(), e->name, e->name + n);
        section.insert(section.end(), e->value, e->value + v);
        fwrite(section.data(), 1, section.size(), file);
    }
    return 1;
}

// Checks the two lengths of a section header; 0 after the complaint.
static int meta_lengths_valid(int32_t size, int32_t name_length, int32_t *value_length)
{
    *value_length = (int32_t)((int64_t)size - name_length - 4);
    // The 64-bit subtraction above cannot overflow; size 14 and name length 7 give 3. If the
    // narrowing wraps for an acceptable name length, the result is far above 204 and is refused as
    // well.
    if (name_length < 1 || name_length > META_NAME_MAX || *value_length < 0 || *value_length > META_VALUE_MAX) {
        complain_dd("!META section: hideous values for sizeName (%d) or sizeValue (%d)", name_length,
                    *value_length);
        return 0;
    }
    return 1;
}

int read_meta_section(FILE *file)
{
    uint8_t header[META_HEADER_BYTES] = {0};
    // A short header reads as zeros, which the length check refuses.
    size_t got = fread(header, 1, sizeof header, file);
    (void)got;
    // An acceptable name length lies wholly in the last byte of its field, so a header cut short
    // leaves that byte zero and gives a multiple of 256, which is out of range.
    int32_t name_length = get_be32(header + 4), value_length;
    if (!meta_lengths_valid(get_be32(header), name_length, &value_length))
        return 0;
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
    // Appended rather than set, so several entries of one name in a file all load, in file order.
    // A text ends at its first zero byte, so a name that starts with one counts as empty and is
    // refused.
    return meta_append(name, value);
}

int read_meta_section_bytes(const uint8_t *bytes, size_t available, size_t *used)
{
    uint8_t header[META_HEADER_BYTES] = {0};
    // Copies no more than is there; the bytes left at zero make a cut header fail the length
    // check.
    memcpy(header, bytes, available < sizeof header ? available : sizeof header);
    int32_t name_length = get_be32(header + 4), value_length;
    if (!meta_lengths_valid(get_be32(header), name_length, &value_length))
        return 0;
    // Guards the unsigned subtraction, which would wrap to a huge count when fewer bytes than a
    // header are available.
    size_t rest = available > META_HEADER_BYTES ? available - META_HEADER_BYTES : 0;
    if (rest < (size_t)name_length) {
        complain_dd("!Only read %d characters for META name, expecting %d", (int)rest, name_length);
        return 0;
    }
    rest -= (size_t)name_length;
    if (rest < (size_t)value_length) {
        complain_dd("!Only read %d characters for META value, expecting %d", (int)rest, value_length);
        return 0;
    }
    const char *p = (const char *)bytes + META_HEADER_BYTES;
    std::string name(p, (size_t)name_length), value(p + name_length, (size_t)value_length);
    // *used is written only after the entry is in the list, so a failure leaves the caller's value
    // alone.
    if (!meta_append(name.c_str(), value.c_str()))
        return 0;
    *used = META_HEADER_BYTES + (size_t)name_length + (size_t)value_length;
    return 1;
}

// ---------------------------------------------------------------------------
// meta, macro, age
// ---------------------------------------------------------------------------

static void meta_set_date()
{
    char date[64];
    utc_date_string(date);
    meta_set("CreationDate", date);
}

static void meta_set_known(const char *delete_line, const char *name, const char *value, const char *unknown)
{
    if (!value) {
        complain(unknown);
        return;
    }
    // Runs as a command line, through the dispatcher. It comes after the null check, so an unknown
    // user or host leaves the earlier entry in place.
    execute_command_text(delete_line);
    meta_append(name, value);
}

void meta_command(const char *word1, const char *word2, int nargs)
{
    if (nargs == 0) {
        nv_print(metadata_list, nullptr);
        return;
    }
    if (nargs == 1) {
        if (strcmp(word1, "delall") == 0 || strcmp(word1, "init") == 0)
            meta_delete(nullptr);
        else if (strcmp(word1, "setdate") == 0)
            meta_set_date();
        else if (strcmp(word1, "setme") == 0)
            meta_set_known("meta del Creator", "Creator", user_name, "!user is unknown");
        else if (strcmp(word1, "sethost") == 0)
            meta_set_known("meta del Hostname", "Hostname", host_name, "!hostname is unknown");
        else if (strcmp(word1, "setinfo") == 0) {
            execute_command_text("meta setme");
            execute_command_text("meta setdate");
            execute_command_text("meta sethost");
            nv_print(metadata_list, nullptr);
        } else
            nv_print(metadata_list, word1);
        return;
    }
    if (nargs == 2) {
        if (strcmp(word1, "del") == 0 || strcmp(word1, "-") == 0)
            meta_delete(word2);
        else
            meta_set(word1, word2);
    }
}

int meta_action(CommandArgs &args)
{
    // Copied because the shortcuts run further command lines, which overwrite the argument record
    // while meta_command still uses the words.
    std::string w1 = args.words[1], w2 = args.words[2];
    meta_command(w1.c_str(), w2.c_str(), args.nargs);
    return 1;
}

void macro_command() {}

int macro_action(CommandArgs &)
{
    macro_command();
    return 1;
}

// The moment the program's age is counted from (1992-05-29 20:25:11 UTC).
constexpr time_t BIRTH_SECONDS = 707171111;

void age_command()
{
    char duration[64];
    format_duration(duration, (double)(time(nullptr) - BIRTH_SECONDS));
    print_message_s("I am %s old!\n", duration);
}

int age_action(CommandArgs &)
{
    age_command();
    return 1;
}
