#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "engine/base/Ref.h"

namespace engine {

// Immutable text box. Numbers and flags read from data files arrive as text,
// so it also parses itself leniently, the way atoi and atof do.
class String : public Ref {
public:
    static String* create(std::string text);

    const char* getCString() const { return text_.c_str(); }
    const std::string& getString() const { return text_; }
    std::size_t length() const { return text_.size(); }

    // Leading blanks skipped, parsing stops at the first character that does not fit;
    // no digits gives 0. Values beyond the int range are clamped.
    int intValue() const;
    float floatValue() const;
    double doubleValue() const;
    // True for "true" and "yes" in any case, and for any non-zero number ("1", "-2", "0.5").
    bool boolValue() const;

    // True when `other` is a String with the same text.
    bool isEqual(const Ref* other) const;

private:
    explicit String(std::string text) : text_(std::move(text)) {}

    std::string text_;
};

}  // namespace engine
