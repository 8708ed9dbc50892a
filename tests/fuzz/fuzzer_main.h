// What every libFuzzer program of this folder shares: the engine's start
// hook, which lets the engine write its findings (into -artifact_prefix,
// by default the folder the program was started in) while the program
// runs in its scratch folder.  Each program defines FUZZ_ENTRY and
// includes this header.
#pragma once

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    std::string prefix;
    for (int i = 1; i < *argc; ++i)
        if (strncmp((*argv)[i], "-artifact_prefix=", 17) == 0)
            prefix = (*argv)[i] + 17;
    char here[PATH_MAX];
    if (prefix.empty() || prefix[0] != '/') {
        // The engine names its findings relative to the current folder,
        // which is the scratch folder while an input runs: make the prefix
        // absolute and hand it back to the engine.
        if (!getcwd(here, sizeof here))
            return 0;
        prefix = std::string(here) + "/" + prefix;
        static std::string flag = "-artifact_prefix=" + prefix;
        static char **arguments = new char *[*argc + 2];
        for (int i = 0; i < *argc; ++i)
            arguments[i] = (*argv)[i];
        arguments[*argc] = flag.data();
        arguments[*argc + 1] = nullptr;
        *argv = arguments;
        ++*argc;
    }
    // The prefix is a folder and a file-name start ("out/crash-" style):
    // allow its folder.
    size_t slash = prefix.rfind('/');
    fuzz_allow_artifacts(prefix.substr(0, slash == std::string::npos ? 0 : slash + 1).c_str());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return FUZZ_ENTRY(data, size);
}
