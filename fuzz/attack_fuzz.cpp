// Feeds bytes to a melee attack's model parameters, as monster definitions and items hand them over:
// each line is one parameter text. The attack is built for a monster standing on a small level, and its
// targeting, reach and utility are asked once.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "svn/actions/ActionsFactories.h"
#include "svn/actions/Attack.h"
#include "svn/effects/EffectsFactories.h"
#include "svn/loop/TurnActionModelMakers.h"
#include "svn/world/Monster.h"
#include "svn/world/VTLMap.h"

namespace {

constexpr int kSide = 16;
const MapPoint kMonsterCell(8, 8);

VTLMap* fixtureLevel() {
    static bool built = false;
    if (!built) {
        built = true;
        registerEffectsFactories();
        registerActionsFactories();
        VTLMap::createForLoading()->setMapSize(kSide, kSide);
    }
    return VTLMap::getSharedMap();
}

Monster* fixtureMonster(VTLMap* map) {
    static engine::RefPtr<Monster> monster;
    if (!monster) {
        monster = Monster::create();
        monster->setName("Fuzzed");
        monster->setMaxHealth(10.0f);
        monster->setHealth(10.0f);
        monster->setMapPoint(kMonsterCell);
        map->addChild(monster.get());
        map->addActor(monster.get());
    }
    return monster.get();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    VTLMap* map = fixtureLevel();
    Monster* monster = fixtureMonster(map);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TurnActionModel* model = makeAttackTurnActionModel("0");
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        model->addParam(std::string(text.substr(start, end - start)).c_str());
        start = end + 1;
    }
    srand48(static_cast<long>(size));
    Attack* attack = Attack::create(monster, model);
    attack->setTargetLocation(kMonsterCell + MapPoint(1, 0));
    attack->getTargetingOffsets(1);
    attack->canExecuteTurnAction();
    attack->utilityOfExecution();
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
