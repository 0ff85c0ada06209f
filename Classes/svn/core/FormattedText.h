#pragma once

#include <string>

// printf-style text as a string, of any length: scenes and menus build picture names, captions and
// labels from the patterns they are known by ("END 01 %s.png", "Final Score: %i").
std::string formattedText(const char* format, ...) __attribute__((format(printf, 1, 2)));
