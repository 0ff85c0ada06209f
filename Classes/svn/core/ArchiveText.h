#pragma once

#include <string>
#include <string_view>

// The value forms of archive lines.
//
// Text values are escaped so that no value can end a line, make a reference or open a block:
// backslash, line feed, carriage return, '>' and '{' are written as \\ \n \r \x3E \x7B. Reading
// decodes exactly these five sequences; any other backslash sequence stays as written.
std::string escapeArchiveText(std::string_view text);
std::string unescapeArchiveText(std::string_view text);

// Integers as "%i" writes them; floats widened to double as "%f" writes them in the C locale, with six
// decimals, whatever the process locale.
void appendArchiveInt(std::string& into, long long value);
void appendArchiveFloat(std::string& into, float value);

// Leading blanks and an optional sign, then decimal digits, as strtol reads them; no digits gives 0.
// Values beyond the int range are clamped to it.
int parseArchiveInt(const std::string& text);
// A decimal number read in the C locale, narrowed to float and clamped to the float range; a text that
// is no number, or not a number at all (NaN), gives 0.
float parseArchiveFloat(const std::string& text);
