/*
 * Creates autoreleased text objects and parses their text anew on each request, caching nothing.
 * The float and double readers share a check on how the text starts before calling the C parser,
 * and boolValue falls back on doubleValue.
 */
#include "engine/data/String.h"

#include <strings.h>
#include <cctype>
#include <climits>
#include <cstdlib>

namespace engine {
namespace {

const char* skipBlanks(const char* text) {
    // The cast matters because isspace is undefined for negative char values. The loop stops at
    // the terminating zero, which is no blank.
    while (std::isspace(static_cast<unsigned char>(*text))) {
        ++text;
    }
    return text;
}

// Words such as "nan" or "inf" are not numbers in data files.
bool startsLikeNumber(const char* text) {
    // One sign and one dot may precede the digit: "-.5" passes, "-inf" and "." do not.
    if (*text == '+' || *text == '-') {
        ++text;
    }
    if (*text == '.') {
        ++text;
    }
    return std::isdigit(static_cast<unsigned char>(*text));
}

}  // namespace

String* String::create(std::string text) {
    auto* string = new String(std::move(text));
    string->autorelease();
    return string;
}

int String::intValue() const {
    // strtol saturates at the limits of long, so even longer numbers end up clamped.
    long value = std::strtol(text_.c_str(), nullptr, 10);
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

float String::floatValue() const {
    const char* text = skipBlanks(text_.c_str());
    if (!startsLikeNumber(text)) {
        return 0.0f;
    }
    return std::strtof(text, nullptr);
}

double String::doubleValue() const {
    const char* text = skipBlanks(text_.c_str());
    if (!startsLikeNumber(text)) {
        return 0.0;
    }
    return std::strtod(text, nullptr);
}

bool String::boolValue() const {
    const char* text = skipBlanks(text_.c_str());
    if (strcasecmp(text, "true") == 0 || strcasecmp(text, "yes") == 0) {
        return true;
    }
    return doubleValue() != 0.0;
}

bool String::isEqual(const Ref* other) const {
    const auto* string = dynamic_cast<const String*>(other);
    return string != nullptr && string->text_ == text_;
}

}  // namespace engine
