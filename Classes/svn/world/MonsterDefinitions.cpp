#include "svn/world/MonsterDefinitions.h"

#include <unordered_set>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "svn/items/DefinitionText.h"

namespace {

struct DefinitionCache {
    engine::RefPtr<engine::Dictionary> definitions = engine::Dictionary::create();
    // The names whose file gave no definition; their empty definitions are cached all the same.
    std::unordered_set<std::string> unreadable;
};

DefinitionCache& cache() {
    // A static local is built on the first call, so the cache is ready even for callers that run
    // during static initialization.
    static DefinitionCache definitions;
    return definitions;
}

std::string definitionFileName(const std::string& name) {
    return name + " Def.plist";
}

}  // namespace

engine::Dictionary* sharedMonsterDefinitions() {
    return cache().definitions.get();
}

engine::Dictionary* initializeMonsterDefinitionFromFile(const std::string& name) {
    const std::string fileName = definitionFileName(name);
    const std::string path = engine::FileUtils::getInstance().findFilename(fileName);
    engine::Dictionary* definition =
        path.empty() ? nullptr : engine::Dictionary::createWithContentsOfFile(path);
    if (definition == nullptr) {
        engine::log("Monster: no readable definition \"%s\"; the monster is built without one",
                    fileName.c_str());
    }
    return definition;
}

engine::Dictionary* monsterDefinitionNamed(const std::string& name) {
    DefinitionCache& definitions = cache();
    if (auto* cached = definitions.definitions->objectForKeyAs<engine::Dictionary>(name)) {
        return cached;
    }
    engine::Dictionary* definition = initializeMonsterDefinitionFromFile(name);
    if (definition == nullptr) {
        definitions.unreadable.insert(name);
        definition = engine::Dictionary::create();
    }
    definitions.definitions->setObject(definition, name);
    return definition;
}

bool hasMonsterDefinition(const std::string& name) {
    DefinitionCache& definitions = cache();
    return definitions.definitions->objectForKey(name) != nullptr && definitions.unreadable.count(name) == 0;
}

void resetMonsterDefinitions() {
    DefinitionCache& definitions = cache();
    // Both parts go together: a name left in the set would still count as having no definition
    // after its file was read successfully.
    definitions.definitions->removeAllObjects();
    definitions.unreadable.clear();
}

MapPoint mapPointFromDictionary(engine::Dictionary* dictionary) {
    return MapPointMake(intForKey(dictionary, "X"), intForKey(dictionary, "Y"));
}
