// Runs a constructor program as the runner does (an argument vector, no
// shell, standard input from /dev/null) and keeps its status and output;
// writes synthetic knot-distance files.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "constructors/handshake.h"

struct ProgramRun {
    int status = -1;  // the exit status, or -1 after a signal
    std::string out, err;
    std::vector<std::string> lines() const
    {
        std::vector<std::string> v;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            v.push_back(line);
        return v;
    }
};

inline std::string constructor_path(const char *key)
{
    return std::string(QV_CONSTRUCTOR_FOLDER) + "/QV-cons-" + key;
}

inline std::string read_whole_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the program with the words; output files go into folder.
inline ProgramRun run_constructor_program(const std::string &program, const std::vector<std::string> &words,
                                          const std::string &folder)
{
    std::string out_path = folder + "/program.out", err_path = folder + "/program.err";
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(program.c_str()));
    for (const std::string &w : words)
        argv.push_back(const_cast<char *>(w.c_str()));
    argv.push_back(nullptr);
    fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        int in = open("/dev/null", O_RDONLY);
        int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    ProgramRun run;
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = read_whole_file(out_path);
    run.err = read_whole_file(err_path);
    return run;
}

// The knot-distance file with the pairs of slots at distance 1 (both ways).
constexpr int TEST_SLOTS = 1504;
inline std::string distance_bits(const std::vector<std::pair<int, int>> &edges)
{
    std::string bits(TEST_SLOTS * TEST_SLOTS / 8, '\0');
    for (auto [i, j] : edges)
        for (auto [a, b] : {std::pair{i, j}, std::pair{j, i}}) {
            long k = (long)a * TEST_SLOTS + b;
            bits[k / 8] = (char)(bits[k / 8] | (1 << (k % 8)));
        }
    return bits;
}

inline void write_binary_file(const std::string &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}
