/*
 * Draws random effects from a weighted bag and turns effects into item wording.
 * effectSetForEffectSack rolls a target count, fills the bag from the sack and draws entries
 * without putting them back. createEffectFromMarbleType makes a drawn entry into an effect, and
 * any "rand(a,b)" argument is rolled into a plain number at that point, so it stays the same
 * afterwards. For the wording, fillPlaceholders puts arguments into a text, and addAdjectiveWords
 * gathers the words that renamedItemName joins to a name.
 */
#include "svn/items/EffectSack.h"

#include <cctype>
#include <climits>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/data/Array.h"
#include "engine/data/String.h"
#include "svn/core/Random.h"
#include "svn/items/DefinitionText.h"

namespace {

// One entry of the bag while a sack is drawn.
struct Marble {
    // Null when the entry names no such dictionary. Its marbles still take part in the draw, but
    // drawing it yields no effect.
    engine::Dictionary* type;
    int count;
};

int clampToInt(long long value) {
    if (value > INT_MAX) {
        return INT_MAX;
    }
    return value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

std::vector<std::string> rolledArguments(engine::Array* texts) {
    std::vector<std::string> arguments;
    if (texts == nullptr) {
        return arguments;
    }
    for (engine::Ref* element : *texts) {
        auto* text = engine::refAs<engine::String>(element);
        // An element that is not text still takes a place in the list, so the arguments after it
        // keep the indexes that placeholders use.
        arguments.push_back(text != nullptr ? rolledArgument(text->getString()) : "");
    }
    return arguments;
}

_stackType stackTypeForText(const std::string& text) {
    return text.empty() ? StackTypeStack : stackTypeForString(text.c_str());
}

// The bag in sack order. Weights below 0 count as 0, and the total is kept within the int range so
// that a draw over it stays a valid range.
std::vector<Marble> fillBag(engine::Array* entries, int& total) {
    std::vector<Marble> bag;
    total = 0;
    if (entries == nullptr) {
        return bag;
    }
    bag.reserve(entries->count());
    for (engine::Ref* element : *entries) {
        auto* entry = engine::refAs<engine::Dictionary>(element);
        if (entry == nullptr) {
            engine::log("effect sack: an entry of \"Effects in Sack\" is not a dictionary, skipped");
            continue;
        }
        const int marbles = intForKey(entry, "Number of Marbles");
        // With a total of 2147483000, an entry of 1000 marbles is cut to the 647 that still fit.
        const int count = marbles > 0 ? std::min(marbles, INT_MAX - total) : 0;
        bag.push_back({entry->objectForKeyAs<engine::Dictionary>("Type of Marble"), count});
        total += count;
    }
    return bag;
}

// Takes the first entry at which the running sum of marbles reaches r out of the bag.
Marble drawMarble(std::vector<Marble>& bag, int& total) {
    const int r = randomInt(0, total);
    long long sum = 0;
    // The bag must not be empty, or this index would wrap around; the caller checks that. For
    // counts of 3 and 5 and an r of 4 the sums are 3 and 8, so the second entry is drawn.
    std::size_t drawn = bag.size() - 1;
    for (std::size_t index = 0; index < bag.size(); ++index) {
        sum += bag[index].count;
        if (sum >= r) {
            drawn = index;
            break;
        }
    }
    const Marble marble = bag[drawn];
    bag.erase(bag.begin() + static_cast<std::ptrdiff_t>(drawn));
    // Keeps the total equal to the marbles left in the bag, on which the next draw and the
    // caller's loop depend.
    total -= marble.count;
    return marble;
}

bool isDroppedEffect(const std::string& name) {
    return name == "ReflectDamage" || name == "HealthLeech";
}

std::string withoutWhiteSpace(const std::string& text) {
    std::string stripped;
    for (char c : text) {
        // The cast is needed because isspace is undefined for negative values, which a plain char
        // may hold.
        if (!std::isspace(static_cast<unsigned char>(c))) {
            stripped.push_back(c);
        }
    }
    return stripped;
}

int argumentAsInt(const std::vector<std::string>& arguments, int index) {
    return static_cast<std::size_t>(index) < arguments.size() ? intForText(arguments[index]) : 0;
}

// The code by which a word competes to be the primary word: its second character, or 0 for a word of
// one letter.
int primaryWordCode(const std::string& word) {
    return word.size() >= 2 ? static_cast<unsigned char>(word[1]) : 0;
}

std::size_t primaryWordIndex(const std::vector<std::string>& words) {
    std::size_t chosen = 0;
    // In ASCII '{' comes right after 'z', so any unaccented letter is lower. Between "Fire" and
    // "Ice" the codes are those of 'i' and 'c', and "Ice" wins. On a tie the earlier word stays
    // chosen.
    int lowest = '{';
    for (std::size_t index = 0; index < words.size(); ++index) {
        const int code = primaryWordCode(words[index]);
        if (code < lowest) {
            lowest = code;
            chosen = index;
        }
    }
    return chosen;
}

}  // namespace

std::vector<engine::RefPtr<SuperItemEffect>> effectSetForEffectSack(engine::Dictionary* sack, int bias) {
    std::vector<engine::RefPtr<SuperItemEffect>> effects;
    auto biasRoll = [bias] { return d100Check(100 - bias); };

    const VTLRange grab = rangeFromDictionary(
        sack != nullptr ? sack->objectForKeyAs<engine::Dictionary>("Number of Effects to Grab") : nullptr);
    // A Min below 0 gives a target of 0 to start from. With Min 0 and Max 2 the length is 2, so
    // the loop can add at most 2, and the first failed roll ends it.
    std::size_t target = grab.location > 0 ? static_cast<std::size_t>(grab.location) : 0;
    // The counter starts at Min but is compared with the range's length, so Min 1 Max 2 adds nothing.
    for (int counter = grab.location; counter < grab.length && biasRoll(); ++counter) {
        ++target;
    }

    int total = 0;
    std::vector<Marble> bag =
        fillBag(sack != nullptr ? sack->objectForKeyAs<engine::Array>("Effects in Sack") : nullptr, total);
    // The total reaches 0 when just entries without marbles remain, and those are not drawn.
    while (total > 0 && !bag.empty()) {
        // The target is not a limit: once it is reached, drawing stops when two rolls in a row
        // fail and otherwise goes on for another marble.
        if (effects.size() >= target && !biasRoll() && !biasRoll()) {
            break;
        }
        const Marble marble = drawMarble(bag, total);
        if (marble.type == nullptr) {
            continue;
        }
        SuperItemEffect* effect = createEffectFromMarbleType(marble.type);
        // A dropped effect has used up its marbles but does not count towards the target, so
        // another entry can take its place.
        if (!isDroppedEffect(effect->getName())) {
            effects.emplace_back(effect);
        }
    }
    return effects;
}

SuperItemEffect* createEffectFromMarbleType(engine::Dictionary* marbleType) {
    // Any type text other than "Skill", a missing one included, makes a buff.
    const _superItemEffectType type =
        textForKey(marbleType, "Effect Type") == "Skill" ? SuperItemEffectTypeSkill : SuperItemEffectTypeBuff;
    std::vector<std::string> arguments = rolledArguments(
        marbleType != nullptr ? marbleType->objectForKeyAs<engine::Array>("Arguments") : nullptr);
    return SuperItemEffect::create(
        type, std::move(arguments), textForKey(marbleType, "Effect Name"),
        stackTypeForText(textForKey(marbleType, "Stack Type")), intForKey(marbleType, "Duration"),
        intForKey(marbleType, "Chance to Occur"), textForKey(marbleType, "Summary"),
        textForKey(marbleType, "Primary Adjective"), textForKey(marbleType, "Secondary Adjective"));
}

std::optional<int> parseRand(const std::string& text) {
    // With blanks removed, "rand(3, 7)" becomes "rand(3,7)": the low bound lies between the
    // bracket and the comma, the high one between the comma and the closing bracket. Text after
    // that bracket is ignored. Reversed bounds are swapped, so "rand(7,3)" draws over the same
    // range.
    const std::string stripped = withoutWhiteSpace(text);
    const std::string prefix = "rand(";
    if (stripped.compare(0, prefix.size(), prefix) != 0) {
        return std::nullopt;
    }
    const std::size_t comma = stripped.find(',', prefix.size());
    if (comma == std::string::npos) {
        return std::nullopt;
    }
    const std::size_t close = stripped.find(')', comma + 1);
    if (close == std::string::npos) {
        return std::nullopt;
    }
    int low = intForText(stripped.substr(prefix.size(), comma - prefix.size()));
    int high = intForText(stripped.substr(comma + 1, close - comma - 1));
    if (low > high) {
        std::swap(low, high);
    }
    return randomInt(low, high);
}

std::string rolledArgument(const std::string& text) {
    const std::optional<int> roll = parseRand(text);
    return roll ? std::to_string(*roll) : text;
}

VTLRange rangeFromDictionary(engine::Dictionary* dictionary) {
    const int least = intForKey(dictionary, "Min");
    const int most = intForKey(dictionary, "Max");
    if (most < least) {
        engine::log("range: Max %d is below Min %d, read as %d alone", most, least, least);
        return VTLRange(least, 0);
    }
    // The second number is a length, not an end: Min 2 and Max 5 give 2 and 3. The subtraction is
    // done in long long because a negative Min with a large Max can exceed the int range.
    return VTLRange(least, clampToInt(static_cast<long long>(most) - least));
}

bool isNumber(const std::string& text) {
    // Digits alone pass, so "-5" and "1.5" do not count as numbers, while empty text does because
    // no character fails the test.
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

std::string fillPlaceholders(const std::string& text, const std::vector<std::string>& arguments) {
    std::string line;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '%') {
            line.push_back(text[at]);
            continue;
        }
        int index = 0;
        if (at + 1 < text.size()) {
            ++at;
            // One character after the sign is used up as the index, so "%12" means argument 1
            // followed by a 2. A character that is not a digit stands for argument 0, and an
            // argument that is not there prints as 0.
            index = text[at] >= '0' && text[at] <= '9' ? text[at] - '0' : 0;
        }
        line += std::to_string(argumentAsInt(arguments, index));
    }
    return line;
}

bool addAdjectiveWords(const SuperItemEffect& effect, ItemNameWords& words) {
    if (!effect.hasAdjective()) {
        return false;
    }
    const std::string& primary = effect.getPrimaryAdjective();
    const std::string& secondary = effect.getSecondaryAdjective();
    // Both lists grow together, with one word standing in for a missing other, so an index means
    // the same effect in each. renamedItemName relies on this.
    words.primary.push_back(primary.empty() ? secondary : primary);
    words.secondary.push_back(secondary.empty() ? primary : secondary);
    return true;
}

std::string renamedItemName(const std::string& name, const ItemNameWords& words) {
    if (words.primary.empty()) {
        return name;
    }
    const std::size_t chosen = primaryWordIndex(words.primary);
    std::string renamed = name + " of " + words.primary[chosen];
    for (std::size_t index = 0; index < words.secondary.size(); ++index) {
        if (index != chosen) {
            // The chosen effect gives the ending and the others go in front, later ones outermost.
            // "Sword" with primary words "Fire" and "Ice" and secondary words "Fiery" and "Icy"
            // becomes "Fiery Sword of Ice".
            renamed = words.secondary[index] + " " + renamed;
        }
    }
    return renamed;
}
