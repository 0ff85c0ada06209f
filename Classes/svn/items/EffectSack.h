#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/data/Dictionary.h"
#include "svn/core/VTLRange.h"
#include "svn/items/SuperItemEffect.h"

// Effect sacks are bags of weighted marbles in an item definition:
//   "Number of Effects to Grab" {"Min", "Max"} and "Effects in Sack", an array of entries
//   {"Number of Marbles", "Type of Marble" {"Effect Type", "Arguments", "Effect Name", "Stack Type",
//   "Duration", "Chance to Occur", "Summary", "Primary Adjective", "Secondary Adjective"}}.
// Every scalar is a text; a missing key reads as "" or 0.

// Draws the effects of one sack, in draw order. The bias is the percent chance of each extra draw:
// 0 for the consume sacks, 6 for the weapon trigger, equip and impact sacks. Marbles below 0 count as
// 0, no entry is drawn twice, and "ReflectDamage" and "HealthLeech" effects are drawn but dropped.
// None or an empty sack draws nothing.
std::vector<engine::RefPtr<SuperItemEffect>> effectSetForEffectSack(engine::Dictionary* sack, int bias);

// The effect a marble type describes, with its random arguments rolled.
SuperItemEffect* createEffectFromMarbleType(engine::Dictionary* marbleType);

// The roll of a text that, without white space, starts with "rand(", holds a "," and then a ")":
// uniform over a … b, both included, bounds swapped when a > b. None for any other text.
std::optional<int> parseRand(const std::string& text);
// An argument as the effect keeps it: the decimal roll of a "rand(a,b)" text, any other text unchanged.
std::string rolledArgument(const std::string& text);

// A range from the integer texts "Min" and "Max" (missing keys read as 0): location Min, length
// Max − Min. Max below Min gives length 0 with a log line.
VTLRange rangeFromDictionary(engine::Dictionary* dictionary);

// True when every character is a digit 0 to 9; the empty text counts as a number.
bool isNumber(const std::string& text);

// Replaces each "%" and the one character after it by argument N (that character as a digit, 0 when
// it is not one) read as an integer; a missing argument reads as 0, and a "%" ending the text is
// replaced alone by argument 0.
std::string fillPlaceholders(const std::string& text, const std::vector<std::string>& arguments);

// The two word lists that rename an item while it is built; both always have the same length.
struct ItemNameWords {
    std::vector<std::string> primary;
    std::vector<std::string> secondary;
};

// Adds the effect's words when it has an adjective: each list takes its own adjective, or the other
// one when its own is empty. False, adding nothing, when the effect has no adjective.
bool addAdjectiveWords(const SuperItemEffect& effect, ItemNameWords& words);

// The item name renamed by the words: "<name> of <primary word>", with the remaining secondary words
// put in front one by one (the last ending up first). The primary word is the one whose second
// character has the lowest code below '{' (a one-letter word counts as 0; the earlier wins a tie; the
// first word when none qualifies). No words leave the name as it is.
std::string renamedItemName(const std::string& name, const ItemNameWords& words);
