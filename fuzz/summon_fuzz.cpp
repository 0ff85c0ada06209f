// Feeds bytes to a summoning model as monster definitions and saves hand it over: the first line holds
// the placement style and the level, each line starting with "kind:" names a monster to summon, and
// every other line is one parameter text (the custom offsets). The action is built for a summoner on a
// small level, then its utility, its offsets and a cast without animations are run once.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "svn/actions/ActionsFactories.h"
#include "svn/actions/SummonMonster.h"
#include "svn/effects/EffectsFactories.h"
#include "svn/loop/SummonTurnActionModel.h"
#include "svn/world/Monster.h"
#include "svn/world/VTLMap.h"

namespace {

constexpr int kSide = 16;
constexpr std::size_t kMostKinds = 8;
const MapPoint kSummonerCell(8, 8);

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

Monster* fixtureSummoner(VTLMap* map) {
    static engine::RefPtr<Monster> summoner;
    if (!summoner) {
        summoner = Monster::create();
        summoner->setName("Candy Clown");
        summoner->setMaxHealth(10.0f);
        summoner->setHealth(10.0f);
        summoner->setMaxEnergy(50.0f);
        summoner->setMapPoint(kSummonerCell);
        map->addChild(summoner.get());
        map->addActor(summoner.get());
    }
    summoner->setEnergy(50.0f);
    summoner->getSummons()->removeAllObjects();
    return summoner.get();
}

SummonTurnActionModel* modelFrom(std::string_view text) {
    SummonTurnActionModel* model = SummonTurnActionModel::create("SpawnMonster");
    std::size_t start = 0;
    bool first = true;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line(text.substr(start, end - start));
        start = end + 1;
        if (first) {
            first = false;
            char* rest = nullptr;
            model->spawnTargetStyle =
                static_cast<_spawnerPlacementType>(std::strtol(line.c_str(), &rest, 10));
            model->setLevel(static_cast<int>(std::strtol(rest, nullptr, 10)));
        } else if (line.rfind("kind:", 0) == 0) {
            if (model->summonTypes.size() < kMostKinds) {
                model->summonTypes.push_back(line.substr(5));
            }
        } else {
            model->addParam(line.c_str());
        }
    }
    return model;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    VTLMap* map = fixtureLevel();
    Monster* summoner = fixtureSummoner(map);
    srand48(static_cast<long>(size));
    SummonMonster* summon = SummonMonster::createSummonMonster(
        summoner, modelFrom(std::string_view(reinterpret_cast<const char*>(data), size)));
    summon->utilityOfExecution();
    const std::vector<MapPoint> offsets = summon->getTargetingOffsets(1);
    summon->setTargetLocation(kSummonerCell + (offsets.empty() ? MapPoint(1, 0) : offsets.front()));
    summon->commonSetup();
    summon->noAnimExecute();
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
