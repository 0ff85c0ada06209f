/*
 * Reads text, numbers and nested dictionaries from a definition; intForKey goes through textForKey
 * and intForText, so missing keys and number limits are each handled in one place.
 */
#include "svn/items/DefinitionText.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "engine/data/Dictionary.h"
#include "engine/data/String.h"

const std::string& textForKey(engine::Dictionary* dictionary, const char* key) {
    // Static because callers receive a reference that must outlive this call.
    static const std::string kMissing;
    auto* text = dictionary != nullptr ? dictionary->objectForKeyAs<engine::String>(key) : nullptr;
    return text != nullptr ? text->getString() : kMissing;
}

int intForText(const std::string& text) {
    // strtoll stops at its own limits on overflow, so the clamp also holds for longer numbers.
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

int intForKey(engine::Dictionary* dictionary, const char* key) {
    return intForText(textForKey(dictionary, key));
}

engine::Dictionary* dictionaryForKey(engine::Dictionary* dictionary, const char* key) {
    return dictionary != nullptr ? dictionary->objectForKeyAs<engine::Dictionary>(key) : nullptr;
}
