// The crossing_file fuzz target (fuzz_targets.h): the input as the
// crossing file of the entangling constructor QV-cons-carc, read by its
// second pass in one of its modes (plain, bridges, tight triangles,
// segmentations; chosen by the first byte) with the reply and the texture
// it writes.  A fatal error of the program (its error script) ends the
// input, not the process.  Files too large to search in a moment (more
// than CROSSINGS_MAX crossings) are read only in the plain mode.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <unistd.h>

#include "constructors/carc/carc.h"
#include "constructors/protocol.h"
#include "fuzz/file_guard.h"
#include "fuzz/fuzz_targets.h"

namespace {

constexpr int CROSSINGS_MAX = 12;

struct FatalError {};

void throwing_script(const char *)
{
    throw FatalError();
}

// The count on the third line, or -1.
int crossing_count(const std::string &text)
{
    size_t at = 0;
    for (int line = 0; line < 2; ++line) {
        at = text.find('\n', at);
        if (at == std::string::npos)
            return -1;
        ++at;
    }
    char word[64];
    int n = -1;
    if (sscanf(text.c_str() + at, "%63s %d", word, &n) != 2)
        return -1;
    return n;
}

} // namespace

int fuzz_crossing_file(const uint8_t *data, size_t size)
{
    static std::string base;
    if (base.empty()) {
        char pattern[] = "/tmp/qv-fuzz-carc-XXXXXX";
        if (!mkdtemp(pattern))
            abort();
        base = std::string(pattern) + "/QVbase";
        file_guard_allow(pattern);
        // The reply is not looked at.
        if (!getenv("QV_FUZZ_OUTPUT") && !freopen("/dev/null", "w", stdout))
            abort();
    }
    if (size == 0)
        return 0;
    std::string text(reinterpret_cast<const char *>(data) + 1, size - 1);
    FILE *f = fopen(base.c_str(), "wb");
    if (!f)
        abort();
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
    static const int modes[4] = {carc::MODE_PLAIN, carc::MODE_BRIDGES, carc::MODE_TRIANGLES,
                                 carc::MODE_SEGMENTATIONS};
    int n = crossing_count(text);
    char pass[] = "1", handshake[] = "0", program[] = "QV-cons-carc";
    char *argv[] = {program, const_cast<char *>(base.c_str()), pass, handshake, nullptr};
    cons_begin(4, argv);
    cons_set_error_script(throwing_script);
    carc::settings = carc::CarcSettings();
    carc::settings.mode = n >= 0 && n <= CROSSINGS_MAX ? modes[data[0] % 4] : carc::MODE_PLAIN;
    carc::settings.fill = data[0] & 0x30 ? carc::FILL_BOUNDARY : 0;
    carc::settings.tsize = 4 + data[0] / 64;
    carc::settings.wanted = data[0] & 8 ? 1 : carc::COUNT_ALL;
    carc::start_time = (long)time(nullptr);
    try {
        carc::run_pass_one();
    } catch (const FatalError &) {
    }
    fflush(stdout);
    return 0;
}
