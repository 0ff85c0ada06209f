#pragma once

#include <string>

namespace engine {
class Dictionary;
}

// Readers of item definitions. Every scalar of a definition is text, and any key may be missing: a
// missing dictionary or key reads as "", 0 or none.
const std::string& textForKey(engine::Dictionary* dictionary, const char* key);
// Leading blanks, a sign and decimal digits, as atoi reads them, clamped to the int range.
int intForText(const std::string& text);
int intForKey(engine::Dictionary* dictionary, const char* key);
engine::Dictionary* dictionaryForKey(engine::Dictionary* dictionary, const char* key);
