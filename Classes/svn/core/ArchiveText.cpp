/*
 * Converts text, integers and floats to the forms used in archive lines and back. Unescaping an
 * escaped text gives the original, because every backslash in it was doubled. The number writers
 * append to the caller's string without clearing it. The number readers report no error: they fall
 * back to 0 or to the nearest limit.
 */
#include "svn/core/ArchiveText.h"

#include <locale.h>

#include <cerrno>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// The C locale, made once: numbers in files never follow the process locale.
locale_t cLocale() {
    static locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

bool needsEscape(char character) {
    return character == '\\' || character == '\n' || character == '\r' || character == '>' ||
           character == '{';
}

}  // namespace

std::string escapeArchiveText(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char character : text) {
        if (!needsEscape(character)) {
            escaped.push_back(character);
            continue;
        }
        switch (character) {
            case '\\':
                escaped += "\\\\";
                break;
            case '\n':
                escaped += "\\n";
                break;
            case '\r':
                escaped += "\\r";
                break;
            case '>':
                escaped += "\\x3E";
                break;
            default:
                escaped += "\\x7B";
                break;
        }
    }
    return escaped;
}

std::string unescapeArchiveText(std::string_view text) {
    // Without a backslash there is nothing to decode, so the text is copied whole.
    if (text.find('\\') == std::string_view::npos) {
        return std::string(text);
    }
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t position = 0; position < text.size(); ++position) {
        std::string_view rest = text.substr(position);
        // A doubled backslash is consumed as a pair, so that two backslashes followed by n decode
        // to one backslash and the letter n, not to a line feed.
        if (rest.starts_with("\\\\")) {
            decoded.push_back('\\');
            position += 1;
        } else if (rest.starts_with("\\n")) {
            decoded.push_back('\n');
            position += 1;
        } else if (rest.starts_with("\\r")) {
            decoded.push_back('\r');
            position += 1;
        } else if (rest.starts_with("\\x3E")) {
            decoded.push_back('>');
            // Three here and one from the loop step over the four characters of the sequence.
            position += 3;
        } else if (rest.starts_with("\\x7B")) {
            decoded.push_back('{');
            position += 3;
        } else {
            // Also keeps a lone backslash at the end, and \x3e in lower case, since matching is
            // exact.
            decoded.push_back(text[position]);
        }
    }
    return decoded;
}

void appendArchiveInt(std::string& into, long long value) {
    char buffer[24];
    // The longest 64-bit value, -9223372036854775808, takes 20 characters, so the buffer always
    // suffices.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    into.append(buffer, result.ptr);
}

void appendArchiveFloat(std::string& into, float value) {
    // to_chars with a precision writes what printf's "%f" writes in the C locale.
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                std::chars_format::fixed, 6);
    // to_chars writes no terminating zero; result.ptr marks the end.
    into.append(buffer, result.ptr);
}

int parseArchiveInt(const std::string& text) {
    errno = 0;
    long value = std::strtol(text.c_str(), nullptr, 10);
    // strtol itself stops at the limits of long, so where long is wider than int these two checks
    // do the clamping: "3000000000" gives INT_MAX.
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

float parseArchiveFloat(const std::string& text) {
    double value = strtod_l(text.c_str(), nullptr, cLocale());
    // Tested before the limits, because every comparison with NaN is false and it would pass both.
    if (std::isnan(value)) {
        return 0.0f;
    }
    // Also catches the infinity that strtod_l gives for a number too large for double.
    if (value > FLT_MAX) {
        return FLT_MAX;
    }
    if (value < -FLT_MAX) {
        return -FLT_MAX;
    }
    return static_cast<float>(value);
}
