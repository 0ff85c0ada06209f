// Feeds bytes as the text of a saved run holding tile and tile-agent records (with the items, actors and
// cells they refer to), puts every restored agent on a level and runs a turn end, and saves what came
// back again.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/TextureCache.h"
#include "svn/core/ArchivePolicy.h"
#include "svn/core/ArchiveReader.h"
#include "svn/core/ArchiveWriter.h"
#include "svn/core/CoreSerializeableTypes.h"
#include "svn/core/ObjectFactory.h"
#include "svn/effects/EffectsSerializeableTypes.h"
#include "svn/items/ItemsSerializeableTypes.h"
#include "svn/loop/LoopSerializeableTypes.h"
#include "svn/world/Monster.h"
#include "svn/world/TileAgent.h"
#include "svn/world/VTLMap.h"
#include "svn/world/VTLTile.h"
#include "svn/world/WorldSerializeableTypes.h"

namespace {

// The root of the file, standing where the level stands in a saved run: its tiles, agents and actors.
class LevelRecords : public engine::Ref, public VTLSerializeableObject {
public:
    void serializeCustomData() override {
        std::vector<VTLSerializeableObject*> tileRecords;
        for (const auto& tile : tiles) {
            tileRecords.push_back(tile.get());
        }
        serializeVec("tL", tileRecords);
        std::vector<VTLSerializeableObject*> agentRecords(agents.begin(), agents.end());
        serializeVec("tAL", agentRecords);
        std::vector<VTLSerializeableObject*> actorRecords(actors.begin(), actors.end());
        serializeVec("monsterLoader", actorRecords);
    }
    void initWithArchive(engine::Dictionary* dictionary) override {
        tiles = takeValueVec<VTLTile>(dictionary, "tL");
        for (TileAgent* agent : deserializeVecOf<TileAgent>(dictionary, "tAL")) {
            agents.emplace_back(agent);
            retained.emplace_back(agent);
        }
        for (Actor* actor : deserializeVecOf<Actor>(dictionary, "monsterLoader")) {
            actors.emplace_back(actor);
            retained.emplace_back(actor);
        }
    }
    int getSerializeableType() const override { return 36; }

    std::vector<std::unique_ptr<VTLTile>> tiles;
    std::vector<TileAgent*> agents;
    std::vector<Actor*> actors;
    std::vector<engine::RefPtr<engine::Ref>> retained;
};

void registerTypes() {
    registerCoreSerializeableTypes();
    registerLoopSerializeableTypes();
    registerEffectsSerializeableTypes();
    registerItemsSerializeableTypes();
    registerWorldSerializeableTypes();
    ObjectFactory& factory = ObjectFactory::getInstance();
    factory.unregisterType(36);
    factory.registerEngineType<LevelRecords>(36, "LevelRecords");
    if (!factory.isRegistered(34)) {
        factory.registerEngineType<Monster>(34, "Monster");
    }
    ArchiveWriter::setEchoToStandardOutput(false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = (registerTypes(), true);
    (void)registered;
    static const ArchivePolicy policy(36, {7, 18, 29, 30, 34, 37, 38, 39, 52, 53, 55, 58});
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::RefPtr<engine::Ref> root = restoreObjectFromArchiveText(text, policy);
    if (auto* records = dynamic_cast<LevelRecords*>(root.get())) {
        VTLMap* map = VTLMap::createForLoading();
        map->setMapSize(20, 20);
        for (Actor* actor : records->actors) {
            map->addActor(actor);
        }
        for (TileAgent* agent : records->agents) {
            map->addTileAgent(agent);
        }
        map->updateTileAgents();
        ArchiveWriter writer;
        writer.buildArchiveText(records);
        VTLMap::destroySharedMap();
    }
    root = nullptr;
    engine::AutoreleasePool::getInstance().drain();
    // Every picture name in the input would otherwise stay cached for the whole run.
    engine::TextureCache::getInstance().removeAllTextures();
    return 0;
}
