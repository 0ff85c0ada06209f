#include "svn/items/ItemCatalogue.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/data/Array.h"
#include "engine/data/Dictionary.h"
#include "engine/data/String.h"
#include "engine/io/FileUtils.h"
#include "svn/items/SuperItem.h"

namespace {

engine::RefPtr<engine::Dictionary>& catalogue() {
    static engine::RefPtr<engine::Dictionary> definitions;
    return definitions;
}

void addDefinitionsFromFile(engine::Dictionary* definitions, const char* fileName) {
    const std::string path = engine::FileUtils::getInstance().fullPathForFilename(fileName);
    if (path.empty()) {
        return;
    }
    engine::Dictionary* root = engine::Dictionary::createWithContentsOfFile(path);
    auto* items = root != nullptr ? root->objectForKeyAs<engine::Array>("Items") : nullptr;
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
        definitions->setObject(definition, name->getString());
    }
}

}  // namespace

void initItemDict() {
    if (catalogue()) {
        return;
    }
    engine::Dictionary* definitions = engine::Dictionary::create();
    for (const char* fileName :
         {"Armors.plist", "Consumables.plist", "Miscellaneous.plist", "ShieldDefinitions.plist", "Weapons.plist"}) {
        addDefinitionsFromFile(definitions, fileName);
    }
    catalogue() = definitions;
}

SuperItem* itemWithName(const char* name, bool noMods) {
    initItemDict();
    auto* definition = catalogue()->objectForKeyAs<engine::Dictionary>(name != nullptr ? name : "");
    if (definition == nullptr) {
        engine::log("No item is named %s", name != nullptr ? name : "");
        return nullptr;
    }
    return SuperItem::create(definition, !noMods);
}

void resetItemDict() {
    catalogue() = nullptr;
}
