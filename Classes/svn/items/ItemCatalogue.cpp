/*
 * Reads item definitions from property list files into one dictionary keyed by item name, and
 * builds items from it. A request for an item first makes sure the dictionary is there, then looks
 * the name up and hands the definition to SuperItem::create. The dictionary sits in a single
 * static pointer, and an empty pointer is the sign that the files still have to be read.
 */
#include "svn/items/ItemCatalogue.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/data/Array.h"
#include "engine/data/Dictionary.h"
#include "engine/data/String.h"
#include "engine/io/FileUtils.h"
#include "svn/items/SuperItem.h"

namespace {

// Returned by reference, so that building, looking up and resetting all work on the same pointer.
engine::RefPtr<engine::Dictionary>& catalogue() {
    static engine::RefPtr<engine::Dictionary> definitions;
    return definitions;
}

// The save format ends a text at a line feed and reads '>' and '{' as its own marks, so an item text
// holding one of them would not come back from a saved run as it was.
bool holdsUnsavableCharacter(const std::string& text) {
    return text.find_first_of("\n>{") != std::string::npos;
}

// Walks lists and dictionaries down to their texts. Only values are checked, not keys, and nothing
// is changed or refused: the definition is stored whatever is logged here.
void logUnsavableTexts(engine::Ref* entry, const std::string& itemName) {
    if (auto* text = dynamic_cast<engine::String*>(entry)) {
        if (holdsUnsavableCharacter(text->getString())) {
            engine::log("Item %s: the text \"%s\" holds a line feed, '>' or '{', which a save cannot carry",
                        itemName.c_str(), text->getCString());
        }
    } else if (auto* list = dynamic_cast<engine::Array*>(entry)) {
        for (engine::Ref* element : *list) {
            logUnsavableTexts(element, itemName);
        }
    } else if (auto* dictionary = dynamic_cast<engine::Dictionary*>(entry)) {
        for (const auto& [key, value] : *dictionary) {
            logUnsavableTexts(value, itemName);
        }
    }
}

void addDefinitionsFromFile(engine::Dictionary* definitions, const char* fileName) {
    const std::string path = engine::FileUtils::getInstance().fullPathForFilename(fileName);
    // A missing file is logged by the file lookup.
    if (path.empty()) {
        return;
    }
    engine::Dictionary* root = engine::Dictionary::createWithContentsOfFile(path);
    auto* items = root != nullptr ? root->objectForKeyAs<engine::Array>("Items") : nullptr;
    // An unreadable file and a file without the list both end here, and the other files are still
    // read.
    if (items == nullptr) {
        engine::log("Item file %s holds no \"Items\" list", fileName);
        return;
    }
    for (engine::Ref* entry : *items) {
        auto* definition = dynamic_cast<engine::Dictionary*>(entry);
        auto* name = definition != nullptr ? definition->objectForKeyAs<engine::String>("Name") : nullptr;
        if (name == nullptr) {
            engine::log("Item file %s: an entry without a name is skipped", fileName);
            continue;
        }
        logUnsavableTexts(definition, name->getString());
        definitions->setObject(definition, name->getString());
    }
}

}  // namespace

void initItemDict() {
    if (catalogue()) {
        return;
    }
    engine::Dictionary* definitions = engine::Dictionary::create();
    for (const char* fileName : {"Armors.plist", "Consumables.plist", "Miscellaneous.plist",
                                 "ShieldDefinitions.plist", "Weapons.plist"}) {
        addDefinitionsFromFile(definitions, fileName);
    }
    // Set only after all the files are read. It is set even when they gave no items, so a later
    // call does not try them again until resetItemDict.
    catalogue() = definitions;
}

SuperItem* itemWithName(const char* name, bool noMods) {
    initItemDict();
    auto* definition = catalogue()->objectForKeyAs<engine::Dictionary>(name != nullptr ? name : "");
    if (definition == nullptr) {
        engine::log("No item is named %s", name != nullptr ? name : "");
        return nullptr;
    }
    // The flag is turned round: the second argument of create asks for the random effects, while
    // noMods asks to leave them out.
    return SuperItem::create(definition, !noMods);
}

void resetItemDict() {
    catalogue() = nullptr;
}
