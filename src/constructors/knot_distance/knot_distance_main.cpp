// The run of QV-cons-KnotDistance: launch words, the knot-distance file,
// the neighbour list and its reply (see knot_distance.h).
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <zlib.h>

#include "constructors/handshake.h"
#include "constructors/knot_distance/knot_distance.h"

namespace knot_distance {

// Decodes the launch words into kd_args, unpacks the distance matrix and then takes one of two
// ways: graph_scene() with flag 8, otherwise a neighbour list written to the temporary base and
// announced by a tsolver line. The error script must be registered before the first check, and the
// rational table filled before a slot is looked up. Failures go through kd_fail, and the script
// they produce depends on whether the reply's header is out, so the list is finished and closed
// before cons_header() is called.
KdArguments kd_args;
std::vector<unsigned char> distance_matrix;
bool result_file_opened = false;
bool version_mismatch = false;

namespace {

const char *build_date = __DATE__;

// The text group of the scene error script.
constexpr int ERROR_TEXT_GROUP = 838534414;
// The longest message an error line carries.
constexpr size_t MESSAGE_SHOWN_MAX = 400;

void argument_error_script(const std::string &text)
{
    cons_header();
    cons_line("silent=f");
    cons_line("echo;echo;echo;echo *** KnotDistance error: %s", text.c_str());
    if (!result_file_opened)
        cons_no_temp_files();
    cons_line("reset all");
    cons_line("txt font 4");
    cons_line("txt centre");
    cons_line("txt c -30 \"KnotDistance error: %s\"", text.c_str());
    cons_line("txt font 3");
    if (version_mismatch) {
        cons_line("cons -whereis KnotDistance");
        cons_line("txt c a \"(see command window for diagnostic)\"");
    }
    cons_line("txt c a \" \";txt c a \"(arguments to constructor written to stderr)\"");
    cons_line("txt on");
    cons_write_arguments("Arguments to constructor:", "%d: %s\n");
}

void scene_error_script(const std::string &text)
{
    cons_line("txt init");
    cons_line("txt group %d", ERROR_TEXT_GROUP);
    cons_line("txt font 4");
    cons_line("txt centre");
    cons_line("txt c -40 \"%s\"", text.c_str());
    cons_line("txt fill on");
    cons_line("txt font 3");
    cons_line("txt c -65 ok \"txt delete group %d\"", ERROR_TEXT_GROUP);
    cons_line("txt on");
    cons_line("echo;echo;echo \"%s\"", text.c_str());
}

// Ends the run for a failure. The cleaned and shortened text goes into the reply, while standard
// error gets the message as it came. Where exit statuses keep eight bits, as on POSIX, a parent
// sees 1022 & 255 = 254.
void error_script(const char *message)
{
    std::string whole = message;
    while (!whole.empty() && whole.back() == '\n')
        whole.pop_back();
    std::string text = cons_safe_text(whole.c_str());
    if (text.size() > MESSAGE_SHOWN_MAX)
        text.resize(MESSAGE_SHOWN_MAX);
    // Once the header is out the reply has begun, and the scene script adds lines to it; before
    // that, the argument script writes the header itself.
    if (cons_header_written())
        scene_error_script(text);
    else
        argument_error_script(text);
    fprintf(stderr, "%s\n", message);
    fflush(stdout);
    exit(1022);
}

int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads at most size + 1 bytes, so that a longer file shows.
int read_plain(const std::string &path, std::vector<unsigned char> &data)
{
    FILE *f = fopen(path.c_str(), "rb");
    if (!f)
        kd_fail("Can't open distance file `%s'", path.c_str());
    size_t n = fread(data.data(), 1, data.size(), f);
    fclose(f);
    return (int)n;
}

int read_gzip(const std::string &path, std::vector<unsigned char> &data)
{
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f)
        kd_fail("Can't open distance file `%s'", path.c_str());
    size_t n = 0;
    // gzread may deliver less than asked, so the count is built up until the buffer is full or the
    // data ends. A read error ends the loop too, and the caller then judges by the count.
    while (n < data.size()) {
        int got = gzread(f, data.data() + n, (unsigned)(data.size() - n));
        if (got <= 0)
            break;
        n += got;
    }
    if (gzclose(f) != Z_OK)
        kd_fail("Failed to close file.");
    return (int)n;
}

void write_neighbour_list(int A, int B, int limit, int flags)
{
    FILE *f = fopen(cons_base, "wb");
    if (!f)
        kd_fail("Can't open neighbour list file `%s'", cons_base);
    result_file_opened = true;
    // -INT_MIN does not fit an int, so these values are turned away before the sign change below.
    if (A == INT_MIN || B == INT_MIN) {
        fclose(f);
        kd_fail("Rational knot %d/%d not found in database", A, B);
    }
    // -3/1 becomes 3/-1. find_knot_slot compares modulo A, so the negative B may stay: -1 is 2
    // modulo 3 and matches a slot holding 3/2.
    if (A < 0) {
        A = -A;
        B = -B;
    }
    int a = find_knot_slot(A, B);
    if (a < 0) {
        fclose(f);
        kd_fail("Rational knot %d/%d not found in database", A, B);
    }
    int count = 0;
    bool ok = true;
    for (int k = 0; k < TABLE_SLOTS; ++k) {
        if (!adjacent(a, k) || !slot_usable(k))
            continue;
        const Slot &s = rational_table[k];
        // With a limit of 4 a neighbour 7/3 is dropped: 7/3 = 2 + 1/3 gives 2 + 3 = 5 crossings.
        if (limit != NO_CROSSING_LIMIT && Nxings(s.p, s.q) > limit)
            continue;
        int32_t pair[2] = {s.p, s.q};
        ok = ok && fwrite(pair, sizeof pair, 1, f) == 1;
        ++count;
    }
    // Buffered data may fail to reach the disk only at the close, so fclose is tested too, and
    // first, which closes the file even after a failed write.
    if (fclose(f) != 0 || !ok)
        kd_fail("Can't write neighbour list file `%s'", cons_base);
    // The name goes between quotes in the reply, and a refusal has to come while the header is
    // still unwritten.
    if (!cons_quotable(cons_base))
        kd_fail("Temporary file name `%s' cannot be passed on", cons_base);
    cons_header();
    if ((flags & KD_FLAG_VERBOSE) && !(flags & KD_FLAG_REACTION_PATH)) {
        cons_line("echo");
        cons_line("echo");
        cons_line("echo Version %s", build_date);
        cons_line("echo ");
    }
    if (!(flags & KD_FLAG_REACTION_PATH))
        cons_line("tsolver distances \"%s\" %d", cons_base, count);
    else
        cons_line("tsolver rpdata %d %d %d \"%s\"", A, B, count, cons_base);
}

} // namespace

// The message is formatted here, cut to 1023 characters, and handed on through "%s", so that a
// percent sign in a file name is not read as a format again.
void kd_fail(const char *format, ...)
{
    char message[1024];
    va_list ap;
    va_start(ap, format);
    vsnprintf(message, sizeof message, format, ap);
    va_end(ap);
    cons_fail_at(__FILE__, __LINE__, "%s", message);
}

// "a#20b" becomes "a b"; an incomplete or non-hexadecimal sequence stays as it is. A decoded byte
// is not looked at again, so "#2341" gives "#41".
std::string unescape_path(const char *word)
{
    std::string out;
    for (const char *p = word; *p; ++p) {
        if (*p == '#' && p[1] && p[2]) {
            int hi = hex_digit(p[1]), lo = hex_digit(p[2]);
            // "#00" stays literal, since a zero byte would end the name early in fopen.
            if (hi >= 0 && lo >= 0 && (hi | lo) != 0) {
                out += (char)(hi * 16 + lo);
                p += 2;
                continue;
            }
        }
        out += *p;
    }
    return out;
}

void read_distance_file(const std::string &path, int flags)
{
    // One byte more than the expected 1504 * 1504 / 8 = 282752, so a longer file yields 282753 and
    // is refused like a short one.
    std::vector<unsigned char> data(DISTANCE_FILE_BYTES + 1);
    int n = (flags & KD_FLAG_GZIP) ? read_gzip(path, data) : read_plain(path, data);
    if (n != DISTANCE_FILE_BYTES)
        kd_fail("%d items read, expected %d", n, DISTANCE_FILE_BYTES);
    if (flags & KD_FLAG_VERBOSE)
        fprintf(stderr, "%d bytes successfully read from %s data file.\n", n,
                (flags & KD_FLAG_GZIP) ? "compressed" : "uncompressed");
    distance_matrix.assign((size_t)TABLE_SLOTS * TABLE_SLOTS, 0);
    // Cell (1, 2) is k = 1504 + 2 = 1506: byte 188, bit 2 counted from the lowest.
    for (size_t k = 0; k < distance_matrix.size(); ++k)
        distance_matrix[k] = (data[k / 8] >> (k % 8)) & 1;
    if (flags & KD_FLAG_VERBOSE)
        fprintf(stderr, "Data unpacked (bindex = %d).\n", n);
}

int knot_distance_main(int argc, char **argv)
{
    cons_begin(argc, argv);
    cons_set_error_script(error_script);
    result_file_opened = false;
    version_mismatch = false;
    // Seven words cover argv[0] to argv[6], so those are read below without further tests; the
    // later words are optional and each is tested against argc.
    if (argc < KD_WORDS_MIN)
        kd_fail("Needs at least six arguments.");
    int caller_version;
    if (!cons_handshake_ok(argv[3], KNOT_DISTANCE_HANDSHAKE_BASE, KNOT_DISTANCE_VERSION, &caller_version)) {
        version_mismatch = true;
        kd_fail("Version mismatch! (Quorvane %d, KnotDistance %d)", caller_version, KNOT_DISTANCE_VERSION);
    }
    setup_rational_table();
    KdArguments &a = kd_args;
    a.A = cons_decimal(argv[4]);
    a.B = cons_decimal(argv[5]);
    a.flags = argc > 8 ? cons_decimal(argv[8]) : 0;
    a.has_n9 = argc > 9, a.has_n10 = argc > 10, a.has_n11 = argc > 11;
    a.n9 = a.has_n9 ? cons_decimal(argv[9]) : 0;
    a.n10 = a.has_n10 ? cons_decimal(argv[10]) : 0;
    a.n11 = a.has_n11 ? cons_decimal(argv[11]) : 0;
    const char *folder_word = argc > 7 ? argv[7] : ".";
    a.distance_file = unescape_path(argv[6]);
    a.folder = unescape_path(folder_word);
    bool verbose = a.flags & KD_FLAG_VERBOSE;
    if (verbose) {
        if (a.distance_file != argv[6])
            fprintf(stderr, "KnotDistance: unescaped %s to %s\n", argv[6], a.distance_file.c_str());
        if (a.folder != folder_word)
            fprintf(stderr, "KnotDistance: unescaped %s to %s\n", folder_word, a.folder.c_str());
    }
    int limit = a.has_n9 ? a.n9 : NO_CROSSING_LIMIT;
    if (verbose) {
        fprintf(stderr, "args: ");
        for (int i = 0; i < argc; ++i)
            fprintf(stderr, "%d: %s ", i, argv[i]);
        fprintf(stderr, "\n");
        fprintf(stderr, "KnotDistance: temp file is %s\n", cons_base);
        fprintf(stderr, "A is %d, B is %d, xingmax is %d\n", a.A, a.B, limit);
        fprintf(stderr, "distance file is %s\n", a.distance_file.c_str());
    }
    read_distance_file(a.distance_file, a.flags);
    if (a.flags & KD_FLAG_SCENE) {
        int status = graph_scene();
        fflush(stdout);
        return status;
    }
    write_neighbour_list(a.A, a.B, limit, a.flags);
    fflush(stdout);
    return 0;
}

} // namespace knot_distance
