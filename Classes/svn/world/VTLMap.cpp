#include "svn/world/VTLMap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "engine/actions/Animate.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseSineOut.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Log.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture.h"
#include "engine/time/Director.h"
#include "svn/core/MessagePosting.h"
#include "svn/core/Random.h"
#include "svn/core/SoundEffects.h"
#include "svn/core/VTLAnimationLoader.h"
#include "svn/core/VTLAnimationSet.h"
#include "svn/interface/MaskNode.h"
#include "svn/items/ItemCatalogue.h"
#include "svn/items/ItemDropping.h"
#include "svn/items/LootTables.h"
#include "svn/items/SuperItem.h"
#include "svn/meta/GameSettings.h"
#include "svn/world/Actor.h"
#include "svn/world/Fog.h"
#include "svn/world/Monster.h"
#include "svn/world/Player.h"
#include "svn/world/TileAgent.h"

namespace {

engine::RefPtr<VTLMap>& sharedMap() {
    static engine::RefPtr<VTLMap> map;
    return map;
}

// No layout comes near this; larger sizes are broken files, not levels.
constexpr int kMaxGridSide = 256;
constexpr float kCameraSpeed = 400.0f;
constexpr float kCameraSlowDistance = 40.0f;
constexpr float kCameraSnapDistance = 3.0f;
constexpr int kNumberZAboveActor = 500;
constexpr int kEventZAboveActor = 200;
constexpr int kOpenDoorZ = VTLMap::kTemplateZ + 1;
constexpr int kClosedDoorZ = VTLMap::kTemplateZ + 200;
constexpr int kItemZ = VTLMap::kTemplateZ + 3;
constexpr float kChestFadeDelay = 0.5f;
constexpr float kChestFadeSeconds = 0.4f;
const MapPoint kNoCell(-1, -1);

// The picture of each event number; none for numbers without one.
const char* pictureForEvent(int event) {
    static const char* const pictures[] = {
        nullptr,         "events_05.png", "events_12.png", "events_01.png", "events_08.png",
        "events_04.png", "events_03.png", "events_15.png", "events_06.png", "events_07.png",
        "events_16.png", "events_02.png", "events_13.png", "events_14.png",
    };
    if (event < 1 || event >= static_cast<int>(sizeof(pictures) / sizeof(pictures[0]))) {
        return nullptr;
    }
    return pictures[event];
}

engine::FiniteTimeAction* levelUpIconAction() {
    VTLAnimationSet* events = VTLAnimationLoader::animationSetWithName("events", "events");
    engine::Animation* levelUp = events != nullptr ? events->getAnimation("levelUp") : nullptr;
    engine::FiniteTimeAction* flourish = levelUp != nullptr
                                             ? static_cast<engine::FiniteTimeAction*>(engine::Repeat::create(
                                                   engine::Animate::create(levelUp), 2))
                                             : engine::DelayTime::create(0.0f);
    return engine::Sequence::create(flourish, engine::FadeOut::create(0.2f), engine::Hide::create(), nullptr);
}

engine::FiniteTimeAction* risingIconAction() {
    engine::FiniteTimeAction* rise = engine::Spawn::create(
        engine::EaseSineOut::create(engine::MoveBy::create(0.4f, engine::Vec2(0.0f, 30.0f))),
        engine::ScaleTo::create(0.4f, 1.1f), nullptr);
    return engine::Sequence::create(rise, engine::DelayTime::create(0.2f), engine::FadeOut::create(0.3f),
                                    engine::Hide::create(), nullptr);
}

// The number made of the leading digits of the text; none without a digit or above the limit.
std::optional<int> leadingNumber(std::string_view text) {
    int value = 0;
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
        value = value * 10 + (text[digits] - '0');
        if (value > kMaxGridSide) {
            return std::nullopt;
        }
        ++digits;
    }
    if (digits == 0) {
        return std::nullopt;
    }
    return value;
}

void showFrameNamed(engine::Sprite* sprite, const char* frameName) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().spriteFrameByName(frameName);
    if (frame == nullptr) {
        engine::logOnce(std::string("map-frame:") + frameName, "Map: no sprite frame %s to show", frameName);
        return;
    }
    sprite->setDisplayFrame(frame);
}

void reorderInParent(engine::Node* node, int zOrder) {
    if (engine::Node* parent = node->getParent()) {
        parent->reorderChild(node, zOrder);
    }
}

bool containsCell(const std::vector<MapPoint>& cells, MapPoint point) {
    return std::find(cells.begin(), cells.end(), point) != cells.end();
}

// Moves the first matching cell from one list to the end of the other.
void moveCell(std::vector<MapPoint>& from, std::vector<MapPoint>& to, MapPoint point) {
    auto found = std::find(from.begin(), from.end(), point);
    if (found != from.end()) {
        from.erase(found);
        to.push_back(point);
    }
}

const char* treasureTableForWorld(int world) {
    switch (world) {
        case 1:
            return "Treasure-BanditHole";
        case 2:
            return "Treasure-Dungeon";
        default:
            return "Treasure-Hell";
    }
}

float lengthOf(const engine::Vec2& vector) {
    return std::sqrt(vector.x * vector.x + vector.y * vector.y);
}

}  // namespace

// --- The shared level ---

VTLMap* VTLMap::getSharedMap() {
    return sharedMap().get();
}

VTLMap* VTLMap::create(int level, int world) {
    destroySharedMap();
    auto* map = new VTLMap();
    map->levelNum_ = level;
    map->worldNum_ = world;
    share(map);
    return map;
}

VTLMap* VTLMap::createForLoading() {
    destroySharedMap();
    auto* map = new VTLMap();
    share(map);
    return map;
}

void VTLMap::share(VTLMap* map) {
    sharedMap() = map;
    map->release();
    VTLLevel::setCurrentLevel(&map->level_);
}

void VTLMap::destroySharedMap() {
    engine::RefPtr<VTLMap> map = sharedMap();
    if (!map) {
        return;
    }
    if (map->getParent() != nullptr) {
        map->removeFromParentAndCleanup(true);
    } else {
        map->cleanup();
    }
    if (VTLLevel::getCurrentLevel() == &map->level_) {
        VTLLevel::setCurrentLevel(nullptr);
    }
    sharedMap() = nullptr;
}

VTLMap::VTLMap()
    : offGridTile_(0, DoorDirectionNone, DoorStateNone, false, false),
      level_(*this),
      monsters_(engine::Array::create()),
      shopItems_(engine::Array::create()),
      numbersLayer_(engine::Node::create()) {
    addChild(numbersLayer_.get(), kNumbersLayerZ);
    schedule(engine::scheduleSelector(&VTLMap::updatePosition));
    schedule(engine::scheduleSelector(&VTLMap::cleanupNumbers), 1.0f);
}

VTLMap::~VTLMap() {
    engine::log("deallocating Map");
    if (VTLLevel::getCurrentLevel() == &level_) {
        VTLLevel::setCurrentLevel(nullptr);
    }
}

// --- Grid and geometry ---

bool VTLMap::initSize(std::string_view line) {
    const std::size_t comma = line.find(',');
    const std::optional<int> columns =
        comma == std::string_view::npos ? std::nullopt : leadingNumber(line.substr(0, comma));
    const std::optional<int> rows =
        comma == std::string_view::npos ? std::nullopt : leadingNumber(line.substr(comma + 1));
    if (!columns || !rows || *columns <= 0 || *rows <= 0) {
        engine::log("Map: the size line \"%.*s\" does not give two sizes from 1 to %i; no grid is made",
                    static_cast<int>(std::min<std::size_t>(line.size(), 40)), line.data(), kMaxGridSide);
        return false;
    }
    setMapSize(*columns + 2 * kBorderCells, *rows + 2 * kBorderCells);
    return true;
}

void VTLMap::setMapSize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    tiles_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), VTLTile());
    level_.setGrid(width_, height_);
}

bool VTLMap::isOnGrid(MapPoint point) const {
    return point.x >= 0 && point.y >= 0 && point.x < width_ && point.y < height_;
}

bool VTLMap::isPointOnMap(MapPoint point) const {
    return point.x > 0 && point.y > 0 && point.x < width_ && point.y < height_;
}

VTLTile* VTLMap::getTileAtPoint(MapPoint point) {
    if (isOnGrid(point)) {
        return &tileOnGrid(point);
    }
    offGridTile_ = VTLTile(0, DoorDirectionNone, DoorStateNone, false, false);
    return &offGridTile_;
}

VTLTile* VTLMap::tileToChange(MapPoint point, const char* operation) {
    if (isOnGrid(point)) {
        return &tileOnGrid(point);
    }
    engine::log("Map %s: (%i, %i) is off the grid; skipped", operation, point.x, point.y);
    return nullptr;
}

engine::Vec2 VTLMap::centerAtPoint(int x, int y) {
    const float side = static_cast<float>(tileSize());
    return engine::Vec2(side * static_cast<float>(x) + side / 2.0f,
                        side * static_cast<float>(y) + side / 2.0f);
}

engine::Vec2 VTLMap::centerOfPoint(MapPoint point) {
    return centerAtPoint(point.x, point.y);
}

GameSettings* VTLMap::getSettings() const {
    return getGameSettings();
}

// --- Actors ---

Actor* VTLMap::actorAtPoint(MapPoint point) {
    return isPointOnMap(point) ? tileOnGrid(point).getActor() : nullptr;
}

bool VTLMap::canActorMoveToPoint(Actor* actor, MapPoint point) {
    if (actor == nullptr) {
        return false;
    }
    const MapPoint step = point - actor->getMapPoint();
    for (std::size_t index = 0; index < actor->getNumMapPoints(); ++index) {
        const MapPoint cell = actor->getMapPointAtIndex(index) + step;
        if (!isOnGrid(cell) || !tileOnGrid(cell).canActorEnterTile()) {
            return false;
        }
    }
    return true;
}

void VTLMap::moveActorToPoint(Actor* actor, MapPoint point) {
    if (actor == nullptr) {
        return;
    }
    const engine::RefPtr<Actor> moving(actor);
    for (std::size_t index = 0; index < actor->getNumMapPoints(); ++index) {
        const MapPoint cell = actor->getMapPointAtIndex(index);
        VTLTile* tile = tileToChange(cell, "moveActorToPoint");
        if (tile == nullptr) {
            continue;
        }
        if (Actor* standing = tile->getActor()) {
            actorExitedTile(standing, cell);
        }
        tile->setActor(nullptr);
    }
    actor->setMapPoint(point);
    for (std::size_t index = 0; index < actor->getNumMapPoints(); ++index) {
        const MapPoint cell = actor->getMapPointAtIndex(index);
        VTLTile* tile = tileToChange(cell, "moveActorToPoint");
        if (tile == nullptr) {
            continue;
        }
        tile->setActor(actor);
        reorderActor(actor, actorZOrder(cell));
        actorEnteredTile(actor, cell);
    }
}

void VTLMap::addActor(Actor* actor) {
    if (actor == nullptr) {
        return;
    }
    const engine::RefPtr<Actor> entering(actor);
    for (std::size_t index = 0; index < actor->getNumMapPoints(); ++index) {
        const MapPoint cell = actor->getMapPointAtIndex(index);
        VTLTile* tile = tileToChange(cell, "addActor");
        if (tile == nullptr) {
            continue;
        }
        tile->setActor(actor);
        actorEnteredTile(actor, cell);
        reorderActor(actor, actorZOrder(cell));
    }
}

void VTLMap::removeActorFromMap(Actor* actor) {
    if (actor == nullptr) {
        return;
    }
    // The level may hold the last reference; the actor's callers still use it this frame.
    actor->retain();
    actor->autorelease();
    for (std::size_t index = 0; index < actor->getNumMapPoints(); ++index) {
        const MapPoint cell = actor->getMapPointAtIndex(index);
        VTLTile* tile = tileToChange(cell, "removeActorFromMap");
        if (tile == nullptr || tile->getActor() != actor) {
            continue;
        }
        actorExitedTile(actor, cell);
        tile->setActor(nullptr);
    }
}

void VTLMap::removeDeadActorFromMap(Actor* actor) {
    if (actor == nullptr) {
        return;
    }
    reorderInParent(actor, kDeadZ);
    removeActorFromMap(actor);
    monsters_->removeObject(actor);
}

void VTLMap::swapActors(Actor* a, Actor* b) {
    if (a == nullptr || b == nullptr) {
        return;
    }
    removeActorFromMap(a);
    removeActorFromMap(b);
    const MapPoint originOfA = a->getMapPoint();
    a->setMapPoint(b->getMapPoint());
    b->setMapPoint(originOfA);
    addActor(a);
    addActor(b);
}

void VTLMap::actorEnteredTile(Actor* actor, MapPoint) {
    const MapPoint origin = actor->getMapPoint();
    // By index: an agent's answer may add agents, which then hear the rest of this notice.
    for (std::size_t index = 0; index < tileAgents_.size(); ++index) {
        const engine::RefPtr<TileAgent> agent = tileAgents_[index];
        if (agent->getMapPoint() == origin) {
            agent->actorEnteredTile(actor);
        }
    }
}

void VTLMap::actorExitedTile(Actor* actor, MapPoint) {
    const MapPoint origin = actor->getMapPoint();
    for (std::size_t index = 0; index < tileAgents_.size(); ++index) {
        const engine::RefPtr<TileAgent> agent = tileAgents_[index];
        if (agent->getMapPoint() == origin) {
            agent->acterExitedTile(actor);
        }
    }
}

void VTLMap::reorderActor(Actor* actor, int zOrder) {
    if (actor->getParent() != nullptr) {
        actor->getParent()->reorderChild(actor, zOrder);
    }
}

// --- Players ---

int VTLMap::slotForClass(PlayerClass playerClass) {
    switch (playerClass) {
        case PlayerClassWizard:
            return 1;
        case PlayerClassScoundrel:
            return 2;
        case PlayerClassBruiser:
            return 3;
        default:
            return 0;
    }
}

void VTLMap::setPlayer(Player* player) {
    if (player == nullptr) {
        return;
    }
    players_[slotForClass(player->getPlayerClass())] = player;
    if (player->getParent() != nullptr) {
        player->removeFromParentAndCleanup(true);
    }
    const MapPoint origin = player->getMapPoint();
    addChild(player, height_ - origin.y);
    player->setPosition(centerOfPoint(origin));
    if (VTLTile* tile = tileToChange(origin, "setPlayer")) {
        tile->setActor(player);
    }
}

Player* VTLMap::getPlayer(PlayerClass playerClass) const {
    return players_[slotForClass(playerClass)].get();
}

bool VTLMap::isPlayer(const Actor* actor) const {
    if (actor == nullptr) {
        return false;
    }
    return std::any_of(players_.begin(), players_.end(),
                       [actor](const engine::RefPtr<Player>& player) { return player.get() == actor; });
}

bool VTLMap::hasPlayers() const {
    return std::any_of(players_.begin(), players_.end(),
                       [](const engine::RefPtr<Player>& player) { return static_cast<bool>(player); });
}

MapPoint VTLMap::getAveragedPlayerMapPoint() const {
    int count = 0;
    MapPoint sum;
    for (const engine::RefPtr<Player>& player : players_) {
        if (player) {
            sum = sum + player->getMapPoint();
            ++count;
        }
    }
    if (count == 0) {
        return kNoCell;
    }
    return MapPoint(sum.x / count, sum.y / count);
}

engine::Vec2 VTLMap::getAveragePlayerPosition() const {
    int count = 0;
    engine::Vec2 sum;
    for (const engine::RefPtr<Player>& player : players_) {
        if (player) {
            sum = sum + player->getPosition();
            ++count;
        }
    }
    if (count == 0) {
        return engine::Vec2();
    }
    return sum * (1.0f / static_cast<float>(count));
}

// --- Monsters and spawn points ---

void VTLMap::spawnNewMonster(Monster* monster) {
    if (monster == nullptr) {
        return;
    }
    monster->setDirection(static_cast<_VTLDirection>(randomInt(0, 3)));
    monsters_->addObject(monster);
    initMonsterOnMap(monster);
    for (std::size_t index = 0; index < monster->getNumMapPoints(); ++index) {
        if (VTLTile* tile = tileToChange(monster->getMapPointAtIndex(index), "spawnNewMonster")) {
            tile->setActor(monster);
        }
    }
}

void VTLMap::initMonsterOnMap(Monster* monster) {
    if (monster == nullptr) {
        return;
    }
    const MapPoint origin = monster->getMapPoint();
    if (monster->getParent() == this) {
        reorderChild(monster, actorZOrder(origin));
    } else {
        if (monster->getParent() != nullptr) {
            monster->removeFromParentAndCleanup(true);
        }
        addChild(monster, actorZOrder(origin));
    }
    monster->setPosition(centerOfPoint(origin));
    VTLAnimationSet* animations = monster->getAnimationSet();
    if (animations != nullptr && animations->getAnimation("enter") != nullptr) {
        monster->playAnimation("enter", false);
    } else {
        monster->idle();
    }
}

void VTLMap::addSpawnPoint(MapPoint point) {
    freeSpawnPoints_.push_back(point);
}

MapPoint VTLMap::randomSpawnPoint() {
    if (freeSpawnPoints_.empty()) {
        freeSpawnPoints_.swap(takenSpawnPoints_);
    }
    if (freeSpawnPoints_.empty()) {
        engine::log("Map: the level has no spawn point; none is given");
        return kNoCell;
    }
    const int index = randomInt(0, static_cast<int>(freeSpawnPoints_.size()) - 1);
    const MapPoint point = freeSpawnPoints_[static_cast<std::size_t>(index)];
    freeSpawnPoints_.erase(freeSpawnPoints_.begin() + index);
    takenSpawnPoints_.push_back(point);
    return point;
}

// --- Tile agents ---

void VTLMap::addTileAgent(TileAgent* agent) {
    if (agent == nullptr) {
        return;
    }
    engine::Sprite* sprite = agent->getSprite();
    if (sprite->getParent() != nullptr) {
        sprite->removeFromParentAndCleanup(false);
    }
    addChild(sprite, agent->getSitsAboveActors() ? kAgentAboveActorsZ : kAgentZ);
    sprite->setPosition(centerOfPoint(agent->getMapPoint()));
    tileAgents_.emplace_back(agent);
}

void VTLMap::updateTileAgents() {
    // Ticks may add agents (a burning step leaves fire); they first act at the next turn end.
    const std::vector<engine::RefPtr<TileAgent>> ticking = tileAgents_;
    std::vector<TileAgent*> expired;
    for (const engine::RefPtr<TileAgent>& agent : ticking) {
        agent->turnEnded(actorAtPoint(agent->getMapPoint()));
        if (agent->getDuration() == 0) {
            expired.push_back(agent.get());
        }
    }
    if (expired.empty()) {
        return;
    }
    std::vector<engine::Node*> sprites;
    sprites.reserve(expired.size());
    for (TileAgent* agent : expired) {
        sprites.push_back(agent->getSprite());
    }
    leaveList(expired);
    removeChildren(sprites, true);
}

void VTLMap::leaveList(const std::vector<TileAgent*>& expired) {
    // The expired agents come in list order and the list only grew while they ticked, so one walk
    // finds them; should the list have changed otherwise, the rest are looked for one by one.
    std::size_t next = 0;
    std::size_t kept = 0;
    for (std::size_t index = 0; index < tileAgents_.size(); ++index) {
        if (next < expired.size() && tileAgents_[index].get() == expired[next]) {
            ++next;
            continue;
        }
        if (kept != index) {
            tileAgents_[kept] = std::move(tileAgents_[index]);
        }
        ++kept;
    }
    tileAgents_.resize(kept);
    for (; next < expired.size(); ++next) {
        auto found = std::find(tileAgents_.begin(), tileAgents_.end(), expired[next]);
        if (found != tileAgents_.end()) {
            tileAgents_.erase(found);
        }
    }
}

// --- Doors ---

void VTLMap::addClosedDoor(MapPoint point) {
    closedDoors_.push_back(point);
}

void VTLMap::setDoorPicture(MapPoint point, engine::Sprite* picture) {
    for (auto& [cell, sprite] : doorPictures_) {
        if (cell == point) {
            sprite = picture;
            return;
        }
    }
    doorPictures_.emplace_back(point, picture);
}

engine::Sprite* VTLMap::getDoorPicture(MapPoint point) const {
    return pictureAt(doorPictures_, point);
}

engine::Sprite* VTLMap::pictureAt(
    const std::vector<std::pair<MapPoint, engine::RefPtr<engine::Sprite>>>& pictures, MapPoint point) const {
    for (const auto& [cell, sprite] : pictures) {
        if (cell == point) {
            return sprite.get();
        }
    }
    return nullptr;
}

bool VTLMap::isClosedDoorAtLocation(MapPoint point) const {
    return containsCell(closedDoors_, point);
}

void VTLMap::openDoorAtLocation(MapPoint point) {
    VTLTile* tile = tileToChange(point, "openDoorAtLocation");
    if (tile == nullptr) {
        return;
    }
    moveCell(closedDoors_, openDoors_, point);
    if (engine::Sprite* picture = getDoorPicture(point)) {
        tile->setTraversable(true);
        showFrameNamed(picture, "door_02.png");
        reorderInParent(picture, kOpenDoorZ);
    }
}

void VTLMap::closeDoorAtLocation(MapPoint point) {
    VTLTile* tile = tileToChange(point, "closeDoorAtLocation");
    if (tile == nullptr) {
        return;
    }
    moveCell(openDoors_, closedDoors_, point);
    if (engine::Sprite* picture = getDoorPicture(point)) {
        tile->setTraversable(false);
        showFrameNamed(picture, "door_01.png");
        reorderInParent(picture, kClosedDoorZ);
    }
}

// --- Chests ---

void VTLMap::addTreasure(MapPoint point) {
    treasures_.push_back(point);
}

void VTLMap::setChestPicture(MapPoint point, engine::Sprite* picture) {
    for (auto& [cell, sprite] : chestPictures_) {
        if (cell == point) {
            sprite = picture;
            return;
        }
    }
    chestPictures_.emplace_back(point, picture);
}

engine::Sprite* VTLMap::getChestPicture(MapPoint point) const {
    return pictureAt(chestPictures_, point);
}

bool VTLMap::isTreasureAtLocation(MapPoint point) const {
    return containsCell(treasures_, point);
}

void VTLMap::openTreasureAtLocation(MapPoint point) {
    VTLTile* tile = tileToChange(point, "openTreasureAtLocation");
    engine::Sprite* picture = getChestPicture(point);
    if (tile == nullptr || picture == nullptr) {
        return;
    }
    showFrameNamed(picture, "treasure-chest_02.png");
    picture->runAction(engine::Sequence::create(engine::DelayTime::create(kChestFadeDelay),
                                                engine::FadeOut::create(kChestFadeSeconds),
                                                engine::Hide::create(), nullptr));
    auto found = std::find(treasures_.begin(), treasures_.end(), point);
    if (found != treasures_.end()) {
        treasures_.erase(found);
    }
    tile->setHasTreasure(false);
    tile->setTraversable(true);
    dropTreasure(point);
}

void VTLMap::dropTreasure(MapPoint point) {
    const char* table = treasureTableForWorld(worldNum_);
    if (getGameSettings()->inTutorial) {
        if (SuperItem* wand = itemWithName("Wand", false)) {
            dropItemOnMap(wand, point);
        } else {
            engine::log("Map: the tutorial chest at (%i, %i) has no Wand to give", point.x, point.y);
        }
        return;
    }
    playSoundEffect("treasure-open.wav");
    SuperItem* item = createItemFromTable(table);
    if (item == nullptr) {
        engine::log("Map: the chest at (%i, %i) found nothing in %s", point.x, point.y, table);
        return;
    }
    char line[256];
    std::snprintf(line, sizeof(line), "Found %s in chest.", item->getDisplayName().c_str());
    postLogText(line);
    dropItemOnMap(item, point);
}

// --- Items on cells ---

bool VTLMap::addItem(SuperItem* item, MapPoint point) {
    if (item == nullptr) {
        return false;
    }
    VTLTile* tile = tileToChange(point, "addItem");
    if (tile == nullptr) {
        return false;
    }
    if (SuperItem* lying = tile->getItem()) {
        if (item->isStackable() && item->getName() == lying->getName()) {
            lying->setCount(lying->getCount() + item->getCount());
            return true;
        }
        engine::log("Map: %s cannot lie on (%i, %i), where %s lies; it is not placed",
                    item->getName().c_str(), point.x, point.y, lying->getName().c_str());
        return false;
    }
    tile->setItem(item);
    if (engine::Sprite* picture = item->getDropSprite(true)) {
        picture->stopAllActions();
        picture->setRotation(0.0f);
        picture->setPosition(centerOfPoint(point));
        addChild(picture, kItemZ);
    }
    item->setMapPoint(point);
    return true;
}

void VTLMap::removeItem(SuperItem* item) {
    if (item == nullptr) {
        return;
    }
    const engine::RefPtr<SuperItem> held(item);
    const MapPoint point = item->getMapPoint();
    item->setMapPoint(MapPoint(0, 0));
    // Asking for the picture with detaching takes it off the level.
    item->getDropSprite(true);
    VTLTile* tile = isOnGrid(point) ? &tileOnGrid(point) : nullptr;
    if (tile != nullptr && tile->getItem() == item) {
        tile->setItem(nullptr);
    }
}

// --- Camera ---

engine::Vec2 VTLMap::wantedPositionFor(const engine::Vec2& target) const {
    // The level's position is in the scene's points, so the middle is half the design size.
    const engine::Size window = engine::Director::getInstance().getWinSize();
    return target * -getScale() + engine::Vec2(window.width / 2.0f, window.height / 2.0f);
}

void VTLMap::updatePosition(float dt) {
    const bool players = hasPlayers();
    if (followsPlayers_) {
        if (!players) {
            return;
        }
        cameraTarget_ = getAveragePlayerPosition();
    } else {
        cameraTarget_ = focusPoint_;
    }
    engine::Vec2 delta = wantedPositionFor(cameraTarget_) - getPosition();
    const float distance = lengthOf(delta);
    if (darknessOverlay_ && players) {
        darknessOverlay_->setPosition(getAveragePlayerPosition());
    }
    if (distance >= kCameraSnapDistance) {
        delta = delta * (dt * kCameraSpeed / distance);
        if (distance < kCameraSlowDistance) {
            delta = delta * (distance / kCameraSlowDistance);
        }
    }
    if (fog_) {
        fog_->setPosition(cameraTarget_ - delta);
    }
    setPosition(getPosition() + delta);
}

void VTLMap::centerOnPlayers() {
    if (!hasPlayers()) {
        return;
    }
    setPosition(wantedPositionFor(getAveragePlayerPosition()));
}

void VTLMap::setFog(Fog* fog) {
    fog_ = fog;
}

Fog* VTLMap::getFog() const {
    return fog_.get();
}

void VTLMap::setDarknessOverlay(engine::Sprite* overlay) {
    darknessOverlay_ = overlay;
}

engine::Sprite* VTLMap::getDarknessOverlay() const {
    return darknessOverlay_.get();
}

void VTLMap::setMaskOverlay(MaskNode* overlay) {
    maskOverlay_ = overlay;
}

MaskNode* VTLMap::getMaskOverlay() const {
    return maskOverlay_.get();
}

// --- Numbers, icons and fades ---

void VTLMap::displayDamageOverActor(Actor* actor, int amount, bool big) {
    displayNumberApplicationOverActor(actor, amount, "pixelfont-red.png", big);
}

void VTLMap::displayHealOverActor(Actor* actor, int amount, bool big) {
    displayNumberApplicationOverActor(actor, amount, "pixelfont-green.png", big);
}

void VTLMap::displayNumberApplicationOverActor(Actor* actor, int amount, const char* font, bool big) {
    if (actor == nullptr || font == nullptr) {
        return;
    }
    char text[16];
    std::snprintf(text, sizeof(text), "%i", amount);
    engine::LabelAtlas* label = engine::LabelAtlas::create(text, font, 12, 15, '-');
    if (engine::Texture* texture = label->getTexture()) {
        texture->setAliasTexParameters();
    }
    numbersLayer_->addChild(label, actor->getZOrder() + kNumberZAboveActor);
    label->setPosition(actor->getPosition() + engine::Vec2(0.0f, 10.0f));
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->runAction(engine::Sequence::create(
        engine::EaseSineOut::create(engine::MoveBy::create(1.0f, engine::Vec2(0.0f, 16.0f))),
        engine::FadeOut::create(0.4f), engine::Hide::create(), nullptr));
    if (big) {
        label->runAction(engine::EaseSineOut::create(engine::ScaleTo::create(0.4f, 2.0f)));
    }
}

void VTLMap::displayEventOverActor(Actor* actor, int event) {
    const char* picture = pictureForEvent(event);
    if (picture == nullptr) {
        engine::logOnce("map-event:" + std::to_string(event), "Map: event %i has no icon; nothing is shown",
                        event);
        return;
    }
    if (actor == nullptr) {
        return;
    }
    engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(picture);
    numbersLayer_->addChild(icon, actor->getZOrder() + kEventZAboveActor);
    icon->setPosition(actor->getPosition());
    if (event == EventLevelUp) {
        icon->setPositionY(icon->getPositionY() + 30.0f);
        icon->runAction(levelUpIconAction());
        return;
    }
    icon->setScale(0.9f);
    icon->runAction(risingIconAction());
}

void VTLMap::cleanupNumbers(float) {
    std::size_t finished = 0;
    const auto& children = numbersLayer_->getChildren();
    while (finished < children.size() && !children[finished]->isVisible()) {
        ++finished;
    }
    std::vector<engine::Node*> done;
    done.reserve(finished);
    for (std::size_t i = 0; i < finished; ++i) {
        done.push_back(children[i].get());
    }
    numbersLayer_->removeChildren(done, true);
}

void VTLMap::fadeOut(float seconds) {
    if (maskOverlay_) {
        maskOverlay_->setColor(engine::Color3B{0, 0, 0});
        maskOverlay_->fadeIn(seconds);
    }
}

void VTLMap::fadeIn(float seconds) {
    if (maskOverlay_) {
        maskOverlay_->setColor(engine::Color3B{0, 0, 0});
        maskOverlay_->fadeOut(seconds);
    }
}

void VTLMap::dramaticMoment(float fadeSeconds, float holdSeconds, float clearSeconds) {
    if (maskOverlay_) {
        maskOverlay_->dramaticMoment(fadeSeconds, holdSeconds, clearSeconds);
    }
}

void VTLMap::dramaticWhiteout(float fadeSeconds, float holdSeconds, float clearSeconds) {
    if (maskOverlay_) {
        maskOverlay_->dramaticWhiteout(fadeSeconds, holdSeconds, clearSeconds);
    }
}

void VTLMap::dramaticFadeout() {
    if (maskOverlay_) {
        maskOverlay_->dramaticFadeOut();
    }
}
