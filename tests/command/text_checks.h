// Checks of printed texts that hold a value the test cannot know exactly
// (a duration, a date).
#pragma once

#include <cstdlib>
#include <string>

// Whether the text is the start, a number, and the end.
inline bool number_between(const std::string &text, const std::string &start, const std::string &end)
{
    if (text.size() < start.size() + end.size() || text.compare(0, start.size(), start) != 0 ||
        text.compare(text.size() - end.size(), end.size(), end) != 0)
        return false;
    std::string middle = text.substr(start.size(), text.size() - start.size() - end.size());
    char *stop = nullptr;
    strtod(middle.c_str(), &stop);
    return !middle.empty() && *stop == 0;
}
