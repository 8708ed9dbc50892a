// Captures what print_message writes, through the record file (which every
// message reaches, silenced or not), and quiets standard output meanwhile.
#pragma once

#include <cstdio>
#include <string>

#include "command/command.h"

class OutputCapture {
  public:
    OutputCapture() : saved_record_(record_file), saved_silent_(sv::silent)
    {
        file_ = tmpfile();
        record_file = file_;
        sv::silent = 1;
    }
    ~OutputCapture()
    {
        record_file = saved_record_;
        sv::silent = saved_silent_;
        fclose(file_);
    }
    OutputCapture(const OutputCapture &) = delete;
    OutputCapture &operator=(const OutputCapture &) = delete;

    // Everything printed since the capture began or since the last take().
    std::string take()
    {
        fflush(file_);
        long end = ftell(file_);
        std::string text(end - offset_, '\0');
        fseek(file_, offset_, SEEK_SET);
        size_t got = fread(text.data(), 1, text.size(), file_);
        text.resize(got);
        offset_ = end;
        fseek(file_, 0, SEEK_END);
        return text;
    }

  private:
    FILE *file_;
    FILE *saved_record_;
    int saved_silent_;
    long offset_ = 0;
};
