/*
 * Holds the one shared level: its tiles, players, monsters, tile agents, doors, chests, items,
 * camera and run save. A new level goes from create through initWithFilename, which reads the
 * layout text into tiles, picks chest and spawn cells, stocks the shop and calls populate to build
 * the pictures. A restored one starts empty from createForLoading; describe reads the record into
 * staged lists, and postLoadInit rebuilds the grid from the layout, checks the staged lists
 * against it and only then applies them, through the same populate. Tiles, lists and scene nodes
 * mirror one another, so they change together.
 */
#include "svn/world/VTLMap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseSineOut.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture.h"
#include "engine/scene/TileMapLayer.h"
#include "engine/time/Director.h"
#include "svn/core/MessagePosting.h"
#include "svn/core/Random.h"
#include "svn/core/SoundEffects.h"
#include "svn/core/VTLAnimationLoader.h"
#include "svn/core/VTLAnimationSet.h"
#include "svn/core/VTLDirection.h"
#include "svn/interface/MaskNode.h"
#include "svn/items/ItemCatalogue.h"
#include "svn/items/ItemDropping.h"
#include "svn/items/LootTables.h"
#include "svn/items/SuperItem.h"
#include "svn/meta/GameSettings.h"
#include "svn/world/Actor.h"
#include "svn/world/FallbackLayout.h"
#include "svn/world/Fog.h"
#include "svn/world/LayoutFile.h"
#include "svn/world/Monster.h"
#include "svn/world/MonsterPopulation.h"
#include "svn/world/Player.h"
#include "svn/world/TileAgent.h"

namespace {

engine::RefPtr<VTLMap>& sharedMap() {
    static engine::RefPtr<VTLMap> map;
    return map;
}

// No layout comes near this; larger sizes are broken files, not levels.
constexpr int kMaxGridSide = 256;
// Points per second. Within 40 points of its goal the camera's step shrinks with the distance, and
// below 3 it takes the rest in one step.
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
    // Event numbers start at 1, so slot 0 is empty; with 14 entries the numbers 1 to 13 have a
    // picture.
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
    // 0.4 seconds of rising and growing, 0.2 of rest and 0.3 of fading; the closing hide is what
    // lets cleanupNumbers remove the icon once those 0.9 seconds are over.
    return engine::Sequence::create(rise, engine::DelayTime::create(0.2f), engine::FadeOut::create(0.3f),
                                    engine::Hide::create(), nullptr);
}

// The number made of the leading digits of the text; none without a digit or above the limit.
std::optional<int> leadingNumber(std::string_view text) {
    int value = 0;
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
        value = value * 10 + (text[digits] - '0');
        // Tested after each digit, so the value is at most 256 before it is multiplied and cannot
        // overflow: 256 * 10 + 9 = 2569 at worst.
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
    // A cell missing from the first list changes neither, so opening an open door does not list it
    // twice.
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
    // The old level goes before the new one exists, so one at a time is shared. share comes before
    // initWithFilename, so code that runs while the level is being built already finds it through
    // getSharedMap and as the current level.
    destroySharedMap();
    auto* map = new VTLMap();
    share(map);
    map->initWithFilename(getGameSettings()->inTutorial ? "Tutorial.map" : kLayoutFile, level, world);
    return map;
}

// Gives an empty level with no grid, for a record to be read into through describe; postLoadInit
// then has to succeed before the level can be used.
VTLMap* VTLMap::createForLoading() {
    destroySharedMap();
    auto* map = new VTLMap();
    share(map);
    return map;
}

void VTLMap::share(VTLMap* map) {
    // Order matters: the shared reference is taken first, then the one from new is given up, which
    // leaves the shared one as owner. Released first, the map would be destroyed before it was
    // stored.
    sharedMap() = map;
    map->release();
    VTLLevel::setCurrentLevel(&map->level_);
}

void VTLMap::destroySharedMap() {
    // This second reference keeps the map alive through the steps below, when its parent and the
    // shared pointer let go of it; it is destroyed as the function returns, unless someone else
    // still holds it.
    engine::RefPtr<VTLMap> map = sharedMap();
    if (!map) {
        return;
    }
    if (map->getParent() != nullptr) {
        map->removeFromParentAndCleanup(true);
    } else {
        // Without a parent there is no removal to do the cleanup, so the map's schedules and
        // actions are stopped directly.
        map->cleanup();
    }
    if (VTLLevel::getCurrentLevel() == &map->level_) {
        VTLLevel::setCurrentLevel(nullptr);
    }
    sharedMap() = nullptr;
}

// A new map has no tiles; the grid comes later from a layout. The camera step runs each frame and
// the removal of finished numbers once a second. Numbers and icons get a layer of their own, so
// cleanupNumbers can walk it without meeting other nodes of the level.
VTLMap::VTLMap()
    : offGridTile_(0, DoorDirectionNone, DoorStateNone, false, false),
      level_(*this),
      monsters_(engine::Array::create()),
      shopItems_(engine::Array::create()),
      stagedAgents_(engine::Array::create()),
      stagedPlayers_(engine::Array::create()),
      stagedMonsters_(engine::Array::create()),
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
    // Reads "columns,rows". Digits have to follow at once, so "20, 30" is refused for its space,
    // as are a missing comma, a zero and sizes over 256.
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
    // The border goes on both sides, so cell (0, 0) of the grid is border and the layout's own
    // cells start kBorderCells further in.
    setMapSize(*columns + 2 * kBorderCells, *rows + 2 * kBorderCells);
    return true;
}

void VTLMap::setMapSize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // Each tile is replaced by a fresh one, which drops the actors and items recorded on the old
    // grid. The sides are widened before the product is taken. The level gets the same size, so
    // that both agree on the grid.
    tiles_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), VTLTile());
    level_.setGrid(width_, height_);
}

bool VTLMap::isOnGrid(MapPoint point) const {
    return point.x >= 0 && point.y >= 0 && point.x < width_ && point.y < height_;
}

bool VTLMap::isPointOnMap(MapPoint point) const {
    // Stricter than isOnGrid: row 0 and column 0 are left out, so (0, 5) is on the grid but not on
    // the map.
    return point.x > 0 && point.y > 0 && point.x < width_ && point.y < height_;
}

VTLTile* VTLMap::getTileAtPoint(MapPoint point) {
    if (isOnGrid(point)) {
        return &tileOnGrid(point);
    }
    // Reset at each call, so what a caller wrote into the spare tile does not show up for the
    // next. Off-grid answers share this one tile, so a pointer to it should not be kept.
    offGridTile_ = VTLTile(0, DoorDirectionNone, DoorStateNone, false, false);
    return &offGridTile_;
}

// For callers that write: off the grid they get null and a log line naming the operation, where
// getTileAtPoint would hand out the spare tile and lose the change.
VTLTile* VTLMap::tileToChange(MapPoint point, const char* operation) {
    if (isOnGrid(point)) {
        return &tileOnGrid(point);
    }
    engine::log("Map %s: (%i, %i) is off the grid; skipped", operation, point.x, point.y);
    return nullptr;
}

engine::Vec2 VTLMap::centerAtPoint(int x, int y) {
    const float side = static_cast<float>(tileSize());
    // Half a side is added to reach the middle: with a side of 32, cell (2, 1) would be centred at
    // (80, 48).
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
    // The whole body is shifted by the step of its origin: from (5, 5) to (6, 5) the step is (1,
    // 0), and each cell the actor covers has to be enterable one column on.
    const MapPoint step = point - actor->getMapPoint();
    for (std::size_t index = 0; index < actor->getNumMapPoints(); ++index) {
        const MapPoint cell = actor->getMapPointAtIndex(index) + step;
        if (!isOnGrid(cell) || !tileOnGrid(cell).canActorEnterTile()) {
            return false;
        }
    }
    return true;
}

// Leaves the old cells, changes the actor's point, then enters the new ones. The order is needed
// because the covered cells and the notices to tile agents go by the actor's current point. The
// new cells are not checked here; canActorMoveToPoint answers that beforehand.
void VTLMap::moveActorToPoint(Actor* actor, MapPoint point) {
    if (actor == nullptr) {
        return;
    }
    const engine::RefPtr<Actor> moving(actor);
    for (std::size_t index = 0; index < actor->getNumMapPoints(); ++index) {
        const MapPoint cell = actor->getMapPointAtIndex(index);
        VTLTile* tile = tileToChange(cell, "moveActorToPoint");
        // A tile that records someone else by now (a charger that landed where a victim slides away
        // from) keeps its actor.
        if (tile == nullptr || tile->getActor() != actor) {
            continue;
        }
        actorExitedTile(actor, cell);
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
        // The agents are told after the tile records the actor and its depth is set. For an actor
        // of several cells the last cell decides the depth.
        reorderActor(actor, actorZOrder(cell));
        actorEnteredTile(actor, cell);
    }
}

// Records the actor on its cells without asking who stands there, so a tile's former actor is
// overwritten. The actor's point has to be set beforehand.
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
    // The node stays in the scene, sunk to the depth of the dead, while the actor leaves its tiles
    // and the monster list. The player slots are not touched.
    reorderInParent(actor, kDeadZ);
    removeActorFromMap(actor);
    monsters_->removeObject(actor);
}

void VTLMap::swapActors(Actor* a, Actor* b) {
    if (a == nullptr || b == nullptr) {
        return;
    }
    // Both leave before either point changes, since removal finds the cells through the actor's
    // current point. With a at (2, 3) and b at (5, 3), both cells are empty in between, then a
    // enters (5, 3) and b enters (2, 3).
    removeActorFromMap(a);
    removeActorFromMap(b);
    const MapPoint originOfA = a->getMapPoint();
    a->setMapPoint(b->getMapPoint());
    b->setMapPoint(originOfA);
    addActor(a);
    addActor(b);
}

void VTLMap::actorEnteredTile(Actor* actor, MapPoint) {
    // Agents are matched with the actor's origin, not with the cell passed in, so a move has to
    // set the actor's point before this call.
    const MapPoint origin = actor->getMapPoint();
    // By index: an agent's answer may add agents, which then hear the rest of this notice.
    for (std::size_t index = 0; index < tileAgents_.size(); ++index) {
        // Held for the call, as the agent's answer may change the list it sits in.
        const engine::RefPtr<TileAgent> agent = tileAgents_[index];
        if (agent->getMapPoint() == origin) {
            agent->actorEnteredTile(actor);
        }
    }
}

void VTLMap::actorExitedTile(Actor* actor, MapPoint) {
    // Goes by the origin too, so it has to run while the actor still has its old point.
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
    // Each class has a fixed slot, so a level holds at most one player of a class; a class without
    // a case uses slot 0.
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
    // Stored before the removal below, so the slot's reference keeps the player alive when the
    // parent lets go. A former player in the same slot is replaced.
    players_[slotForClass(player->getPlayerClass())] = player;
    if (player->getParent() != nullptr) {
        player->removeFromParentAndCleanup(true);
    }
    const MapPoint origin = player->getMapPoint();
    // Rows further down the screen have a smaller y and so a greater depth, which draws them in
    // front: at height 40, row 10 gets 30 and row 30 gets 10.
    addChild(player, height_ - origin.y);
    player->setPosition(centerOfPoint(origin));
    // Only the origin's tile is set and no tile agent is told, unlike in addActor.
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
    // Whole-number division: players at (4, 5) and (7, 6) add up to (11, 11) and give cell (5, 5),
    // which need not be one that can be walked on.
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
    // Listed, put into the scene, then recorded on its cells. The monster's point has to be set by
    // the caller, and tile agents on its cell are not told of the arrival.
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
    // A monster already in this level is just given its depth again; one hanging under another
    // node has to leave it first, since a node has one parent.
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
        // When the free points run out, the taken ones become free again by trading the two lists,
        // so no point comes up twice before each has come up once.
        freeSpawnPoints_.swap(takenSpawnPoints_);
    }
    // Still empty after the trade means that there is no point to give; callers get (-1, -1),
    // which lies off the grid.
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
    // The agent's point has to be set before this call, as the sprite is placed from it.
    engine::Sprite* sprite = agent->getSprite();
    if (sprite->getParent() != nullptr) {
        // Without cleanup, so the looping animation started by initSprite goes on under the new
        // parent.
        sprite->removeFromParentAndCleanup(false);
    }
    addChild(sprite, agent->getSitsAboveActors() ? kAgentAboveActorsZ : kAgentZ);
    sprite->setPosition(centerOfPoint(agent->getMapPoint()));
    tileAgents_.emplace_back(agent);
}

void VTLMap::updateTileAgents() {
    // Ticks may add agents (a burning step leaves fire); they first act at the next turn end.
    const std::vector<engine::RefPtr<TileAgent>> ticking = tileAgents_;
    // Plain pointers are enough, as the copied list above holds the agents until the function
    // returns.
    std::vector<TileAgent*> expired;
    for (const engine::RefPtr<TileAgent>& agent : ticking) {
        // The count goes down inside turnEnded, so an agent on its last turn ticks and is then
        // found at 0; a negative count does not get there.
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
    // Closes the gaps in place: of A, B, C, D with B and D expired, A stays, C moves to slot 1 and
    // the list is cut to two.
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
    // Only lists the cell; whoever calls it also has to make the tile unwalkable, as readMapLine
    // does.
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
    // The lists change first; walkability, frame and depth follow for a cell with a door picture,
    // which populate makes for each listed door.
    moveCell(closedDoors_, openDoors_, point);
    if (engine::Sprite* picture = getDoorPicture(point)) {
        tile->setTraversable(true);
        showFrameNamed(picture, "door_02.png");
        // Lowered to just above the floor, so that whoever stands in the doorway is drawn over it.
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
    // Both are needed: a cell off the grid or without a chest picture leaves the chest list as it
    // is and drops nothing.
    if (tile == nullptr || picture == nullptr) {
        return;
    }
    showFrameNamed(picture, "treasure-chest_02.png");
    // The open chest shows for 0.5 seconds and fades over 0.4; the sprite stays, hidden, as a
    // child of its parent.
    picture->runAction(engine::Sequence::create(engine::DelayTime::create(kChestFadeDelay),
                                                engine::FadeOut::create(kChestFadeSeconds),
                                                engine::Hide::create(), nullptr));
    auto found = std::find(treasures_.begin(), treasures_.end(), point);
    if (found != treasures_.end()) {
        treasures_.erase(found);
    }
    tile->setHasTreasure(false);
    tile->setTraversable(true);
    // Comes last, when the cell no longer counts as a chest and can be walked on.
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
    // A very long name is cut at 255 characters rather than running past the buffer.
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
    // A cell holds one item. A stackable item of the same name joins the pile, so 3 dropped on 2
    // leaves 5, and the passed item itself is not placed; another pairing is refused with false
    // and changes nothing on the cell.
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
    // removeItem finds the tile through this point.
    item->setMapPoint(point);
    return true;
}

void VTLMap::removeItem(SuperItem* item) {
    if (item == nullptr) {
        return;
    }
    const engine::RefPtr<SuperItem> held(item);
    // Read before it is reset on the next line, since the tile is looked up from it.
    const MapPoint point = item->getMapPoint();
    item->setMapPoint(MapPoint(0, 0));
    // Asking for the picture with detaching takes it off the level.
    item->getDropSprite(true);
    VTLTile* tile = isOnGrid(point) ? &tileOnGrid(point) : nullptr;
    // The tile is emptied only if it still holds this very item, so an item that lies nowhere,
    // with its point at (0, 0), cannot clear another's cell.
    if (tile != nullptr && tile->getItem() == item) {
        tile->setItem(nullptr);
    }
}

// --- Camera ---

engine::Vec2 VTLMap::wantedPositionFor(const engine::Vec2& target) const {
    // The level's position is in the scene's points, so the middle is half the design size.
    const engine::Size window = engine::Director::getInstance().getWinSize();
    // A point of the level shows at position + point * scale, so the position that puts the target
    // in the middle is middle - target * scale. With a 480 x 320 window, scale 2 and target (100,
    // 50) that is (240 - 200, 160 - 100) = (40, 60).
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
        // The darkness stays on the players even while the camera looks elsewhere.
        darknessOverlay_->setPosition(getAveragePlayerPosition());
    }
    if (distance >= kCameraSnapDistance) {
        // Scales the way left to this frame's step: at 0.016 seconds that is 6.4 points whatever
        // the distance. At 20 points the next test halves it to 3.2, so the camera slows as it
        // arrives. Under 3 points delta is left whole and closes the gap, which keeps the camera
        // from creeping on and on.
        delta = delta * (dt * kCameraSpeed / distance);
        if (distance < kCameraSlowDistance) {
            delta = delta * (distance / kCameraSlowDistance);
        }
    }
    if (fog_) {
        // The fog is a child of the level, so it is placed in the level's own points, by the
        // target and this frame's step.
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

// A busy turn shows numbers by the hundred, so each is made without formatting or building lists: the
// font names are made once, and the rise, the fade and the hide are chained two by two as a sequence
// of three would chain them.
void VTLMap::displayDamageOverActor(Actor* actor, int amount, bool big) {
    static const std::string red = "pixelfont-red.png";
    displayNumberApplicationOverActor(actor, amount, red, big);
}

void VTLMap::displayHealOverActor(Actor* actor, int amount, bool big) {
    static const std::string green = "pixelfont-green.png";
    displayNumberApplicationOverActor(actor, amount, green, big);
}

void VTLMap::displayNumberApplicationOverActor(Actor* actor, int amount, const std::string& font, bool big) {
    if (actor == nullptr) {
        return;
    }
    // The font picture starts at '-', so minus signs can be drawn as well as digits; a glyph is 12
    // x 15.
    engine::LabelAtlas* label = engine::LabelAtlas::create(std::to_string(amount), font, 12, 15, '-');
    if (engine::Texture* texture = label->getTexture()) {
        texture->setAliasTexParameters();
    }
    numbersLayer_->addChild(label, actor->getZOrder() + kNumberZAboveActor);
    label->setPosition(actor->getPosition() + engine::Vec2(0.0f, 10.0f));
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    engine::FiniteTimeAction* rise =
        engine::EaseSineOut::create(engine::MoveBy::create(1.0f, engine::Vec2(0.0f, 16.0f)));
    engine::FiniteTimeAction* fade = engine::FadeOut::create(0.4f);
    engine::FiniteTimeAction* hide = engine::Hide::create();
    // One second of rising, then 0.4 of fading, then the hide that marks the label as finished for
    // cleanupNumbers.
    engine::Sequence* riseAndFade = engine::Sequence::createWithTwoActions(rise, fade);
    label->runAction(engine::Sequence::createWithTwoActions(riseAndFade, hide));
    if (big) {
        label->runAction(engine::EaseSineOut::create(engine::ScaleTo::create(0.4f, 2.0f)));
    }
}

void VTLMap::displayEventOverActor(Actor* actor, int event) {
    const char* picture = pictureForEvent(event);
    // Tested before the actor, so an unknown number is logged, once for each number, even when
    // there is no actor.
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
    // Counts from the front and stops at the first visible child, so a hidden one behind it waits
    // for a later call. The finished ones are copied into a list before the removal, which changes
    // the children being read.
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

// --- Layouts ---

namespace {

// A layout is a few kilobytes; anything near this is not one.
constexpr std::size_t kMaxLayoutBytes = std::size_t{1} << 20;
// The template counts its rows from the top and the grid from the bottom, so grid row 0 belongs to
// template row 79.
constexpr int kTemplateTopRow = 79;
const char* const kTemplateLayer = "Tile Layer 1";

// The layout `generateRandomMap` chose but could not write, until the next new level takes it.
struct PendingLayout {
    bool present = false;
    std::string text;
};

PendingLayout& pendingLayout() {
    static PendingLayout pending;
    return pending;
}

std::optional<std::string> readLayoutAt(const std::string& path) {
    if (path.empty()) {
        return std::nullopt;
    }
    engine::FileUtils::FileRead read = engine::FileUtils::getInstance().readFile(path, kMaxLayoutBytes);
    if (read.status != engine::FileUtils::FileRead::Status::Read) {
        return std::nullopt;
    }
    return std::move(read.data);
}

std::optional<std::string> readShippedLayout(const std::string& name) {
    return readLayoutAt(engine::FileUtils::getInstance().findFilename(name));
}

std::optional<std::string> readWrittenLayout(const std::string& name) {
    // Tested before the name is joined to the writable path; a name that is not a bare file name
    // is treated as missing.
    if (!engine::FileUtils::isBareFilename(name)) {
        return std::nullopt;
    }
    engine::FileUtils& files = engine::FileUtils::getInstance();
    return readLayoutAt(files.getWritablePath() + name);
}

void logRefusal(const std::string& source, const std::vector<LayoutRules::Failure>& failures, bool mirrored) {
    // Reads the first failure, so callers have to pass a list that is not empty. One failure is
    // spelled out and the rest are counted: three give "(and 2 more)".
    const std::string more =
        failures.size() > 1 ? " (and " + std::to_string(failures.size() - 1) + " more)" : std::string();
    engine::log("Map: layout %s%s refused: %s%s", source.c_str(), mirrored ? ", drawn mirrored," : "",
                LayoutRules::describe(failures.front(), source).c_str(), more.c_str());
}

// The text of a shipped layout as it would be drawn, when it passes the rules for its kind.
std::optional<std::string> passingShippedLayout(const std::string& file, LayoutKind kind, bool mirrored) {
    std::optional<std::string> text = readShippedLayout(file);
    if (!text) {
        engine::log("Map: layout %s is missing or cannot be read", file.c_str());
        return std::nullopt;
    }
    if (mirrored) {
        // Mirrored before the check, so the rules judge the text that will really be drawn.
        text = LayoutFile::mirroredText(*text);
    }
    const std::vector<LayoutRules::Failure> failures =
        LayoutRules::checkLevel(LayoutFile::parse(*text), kind);
    if (!failures.empty()) {
        logRefusal(file, failures, mirrored);
        return std::nullopt;
    }
    return text;
}

std::string randomLayoutName(int number) {
    return "randomDungeon_" + std::to_string(number) + ".map";
}

// From the drawn number on, the first random layout that passes; the fallback room when none does.
std::string chooseRandomLayout(int drawn, bool mirrored) {
    for (int tried = 0; tried < VTLMap::kRandomLayouts; ++tried) {
        // Walks round the ring from the drawn number, so each layout is tried at most once: with
        // ten layouts and 9 drawn, the order would be 9, 10, 1, 2 and on to 8.
        const int number = (drawn - 1 + tried) % VTLMap::kRandomLayouts + 1;
        if (std::optional<std::string> text =
                passingShippedLayout(randomLayoutName(number), LayoutKind::Random, mirrored)) {
            return std::move(*text);
        }
    }
    engine::log("Map: no random layout can be used; the level is the fallback room");
    return FallbackLayout::textFor(LayoutKind::Random);
}

}  // namespace

// Chooses and stores the layout for the next level; the present grid stays as it is. Without a
// name it draws a random layout, mirrored about half the time; a named one is taken unmirrored and
// judged by the rules for its file name. The fallback room stands in for layouts that fail, so
// there is a text to store either way.
void VTLMap::generateRandomMap(const char* name) {
    const std::string wanted = name != nullptr ? name : "";
    std::string text;
    if (wanted.empty()) {
        const int drawn = randomInt(1, kRandomLayouts);
        const bool mirrored = d100Check(50);
        text = chooseRandomLayout(drawn, mirrored);
    } else {
        const std::string file = wanted + ".map";
        const LayoutKind kind = LayoutRules::kindForFileName(file);
        std::optional<std::string> shipped = passingShippedLayout(file, kind, false);
        if (!shipped) {
            engine::log("Map: the level for %s is the fallback room", file.c_str());
        }
        text = shipped ? std::move(*shipped) : FallbackLayout::textFor(kind);
    }
    // The old save belongs to the layout about to be replaced; left in place, it would be restored
    // against other rooms.
    deleteMapFile();
    engine::FileUtils& files = engine::FileUtils::getInstance();
    const bool written = files.writeFileAtomically(files.getWritablePath() + kLayoutFile, text);
    if (!written) {
        engine::log(
            "Map: \"%s\" could not be written; the next level is built from the chosen layout, which "
            "a save writes again",
            kLayoutFile);
    }
    // A successful write also clears an older pending text, which initWithFilename would otherwise
    // prefer to the file.
    pendingLayout() = written ? PendingLayout{} : PendingLayout{true, std::move(text)};
}

LayoutKind VTLMap::layoutKindFor(int level, int world, bool tutorial) {
    if (tutorial) {
        return LayoutKind::Tutorial;
    }
    if (level != 4) {
        return LayoutKind::Random;
    }
    switch (world) {
        case 1:
            return LayoutKind::Genie;
        case 2:
            return LayoutKind::Pope;
        default:
            return LayoutKind::Satan;
    }
}

bool VTLMap::readMapFromFile(const char* name, std::vector<MapPoint>& roomCells) {
    const std::string file = name != nullptr ? name : "";
    const std::optional<std::string> text =
        getGameSettings()->inTutorial ? readShippedLayout(file) : readWrittenLayout(file);
    if (!text) {
        engine::log("Map: layout %s is missing or cannot be read; no tile is made", file.c_str());
        return false;
    }
    return readMapFromText(*text, file, roomCells);
}

bool VTLMap::readMapFromText(std::string_view text, const std::string& source,
                             std::vector<MapPoint>& roomCells) {
    const LayoutFile layout = LayoutFile::parse(text);
    const std::vector<LayoutRules::Failure> failures = LayoutRules::checkFormat(layout);
    // Checked before anything is reset, so a refused text leaves the present grid as it was. Only
    // the format is judged here; the rules for the kind of level are applied by trustedLayoutText.
    if (!failures.empty()) {
        logRefusal(source, failures, false);
        return false;
    }
    resetLayoutState();
    // Has to come before the rows are read: it makes the tiles that readMapLine fills.
    if (!initSize(layout.getSizeLine().text)) {
        return false;
    }
    TileKeyTable keys;
    for (const LayoutFile::KeyLine& line : layout.getKeyLines()) {
        auto [key, description] = loadTileKeyIntoTileKeyDictionary(line.text);
        // A plain char may be negative, so it is made unsigned before it serves as an index.
        std::optional<TileDescription>& entry = keys[static_cast<unsigned char>(key)];
        // The first line for a key wins; later ones are ignored.
        if (!entry) {
            entry = std::move(description);
        }
    }
    // The text runs from top to bottom and y grows upwards, so reading starts at the highest row.
    // With a border of b cells, the first row of the text lands at height_ - 1 - b.
    int y = height_ - 1;
    const std::string border(static_cast<std::size_t>(width_), LayoutFile::kBorderKey);
    const std::string padding(kBorderCells, LayoutFile::kBorderKey);
    for (int row = 0; row < kBorderCells; ++row) {
        readMapLine(border, keys, roomCells, y--);
    }
    for (const LayoutFile::Line& row : layout.getRows()) {
        readMapLine(padding + row.text + padding, keys, roomCells, y--);
    }
    for (int row = 0; row < kBorderCells; ++row) {
        readMapLine(border, keys, roomCells, y--);
    }
    return true;
}

void VTLMap::resetLayoutState() {
    // Clears what readMapLine adds to or sets, so a second read does not pile up on the first. The
    // tiles are renewed by setMapSize, and the lava batch is made again by the first lava cell.
    closedDoors_.clear();
    openDoors_.clear();
    stairsUp_ = MapPoint();
    stairsDownLocation_ = MapPoint();
    shopLocation_ = MapPoint();
    if (lavaBatch_) {
        lavaBatch_->removeFromParentAndCleanup(true);
        lavaBatch_ = nullptr;
    }
}

std::pair<char, VTLMap::TileDescription> VTLMap::loadTileKeyIntoTileKeyDictionary(std::string_view line) {
    TileDescription description = TileDescription::fromKeyLine(line);
    const char key = description.key;
    return {key, std::move(description)};
}

void VTLMap::readMapLine(std::string_view row, const TileKeyTable& keys, std::vector<MapPoint>& roomCells,
                         int y) {
    for (std::size_t column = 0; column < row.size(); ++column) {
        const std::optional<TileDescription>& entry = keys[static_cast<unsigned char>(row[column])];
        if (!entry) {
            continue;
        }
        const TileDescription& description = *entry;
        const MapPoint cell(static_cast<int>(column), y);
        // The picture is drawn at random here for each tile; room floors draw again below with
        // other odds.
        VTLTile tile(mapIndexForTileDescription(description), DoorDirectionDown, DoorStateNone,
                     description.traversable, false);
        switch (description.meaning()) {
            case TileMeaning::Torch:
                tile.setHasTorch(true);
                break;
            case TileMeaning::Door:
                addClosedDoor(cell);
                tile.setTraversable(false);
                break;
            case TileMeaning::RoomFloor:
                tile.setInRoom(true);
                // Chests and spawn points are later picked from this list, which keeps the reading
                // order: top row first, left to right.
                roomCells.push_back(cell);
                tile.setTileAtlasIndex(randomGroundTileIndex(description.base, description.range));
                break;
            case TileMeaning::StairsDown:
                stairsDownLocation_ = cell;
                break;
            case TileMeaning::StairsUp:
                stairsUp_ = cell;
                break;
            case TileMeaning::Shopkeeper:
                shopLocation_ = cell;
                break;
            case TileMeaning::LavaInHell:
                // worldNum_ has to be set before a layout is read, or the lava is left out.
                if (worldNum_ == 3) {
                    addLava(cell);
                }
                break;
            case TileMeaning::Plain:
                break;
        }
        if (isOnGrid(cell)) {
            tileOnGrid(cell) = tile;
        }
    }
}

void VTLMap::addLava(MapPoint cell) {
    if (!lavaBatch_) {
        lavaBatch_ = engine::SpriteBatchNode::create("hellLava.png");
        addChild(lavaBatch_.get(), kTemplateZ);
    }
    engine::Sprite* lava = engine::Sprite::create("hellLava.png");
    lava->setPosition(centerOfPoint(cell));
    const std::string pulse = "pulse-" + std::to_string(randomInt(1, 3));
    if (engine::Animation* animation =
            VTLAnimationLoader::animationSetWithName("hellLava", "hellLava")->getAnimation(pulse)) {
        lava->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
    } else {
        engine::logOnce("map-lava:" + pulse, "Map: the lava has no animation %s; it stands still",
                        pulse.c_str());
    }
    lavaBatch_->addChild(lava);
}

int VTLMap::mapIndexForTileDescription(const TileDescription& description) {
    // Both ends count: base 10 with range 3 draws from 10, 11, 12 and 13.
    return randomInt(description.base, description.base + description.range);
}

int VTLMap::randomGroundTileIndex(int base, int range) {
    return groundTileIndexForRoll(base, range, randomInt(0, 100));
}

// Takes the roll as an argument, so the result is fixed for a given roll. Of the rolls 0 to 100,
// 60 give the base picture, 10 each the next two and 5 each the two after; 90 to 98 give base + 2
// again, so with base 20 a roll of 95 gives 22.
int VTLMap::groundTileIndexForRoll(int base, int range, int roll) {
    if (roll < 60) {
        return base;
    }
    if (roll < 70) {
        return base + 1;
    }
    if (roll < 80) {
        return base + 2;
    }
    if (roll < 85) {
        return base + 3;
    }
    if (roll < 90) {
        return base + 4;
    }
    return roll < 99 ? base + 2 : range;
}

void VTLMap::makeTMXMap() {
    const char* templateName = nullptr;
    const char* texture = nullptr;
    switch (worldNum_) {
        case 1:
            templateName = "bandit-hole-blank_spaced.tmx";
            texture = "tiles_bandit.png";
            break;
        case 2:
            templateName = "dungeon-spaced-blank.tmx";
            texture = "dungeon.png";
            break;
        case 3:
            templateName = "hell-spaced-blank.tmx";
            texture = "hell.png";
            break;
        default:
            return;
    }
    // The old template has to leave the scene before its reference is replaced, or it would go on
    // being drawn. The new one is not attached here; addFloorTemplates does that.
    if (tileMapTemplate_ && tileMapTemplate_->getParent() != nullptr) {
        tileMapTemplate_->removeFromParentAndCleanup(true);
    }
    tileMapTemplate_ = engine::TileMap::create(templateName);
    mapTextureFilename_ = texture;
    templateSkipLogged_ = false;
}

void VTLMap::loadQuadsFromTiles() {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            addQuadToMapTexture(x, y, tileOnGrid(MapPoint(x, y)).getTileAtlasIndex());
        }
    }
}

void VTLMap::addQuadToMapTexture(int x, int y, int index) {
    engine::TileMapLayer* layer = tileMapTemplate_ ? tileMapTemplate_->layerNamed(kTemplateLayer) : nullptr;
    if (layer == nullptr) {
        if (!templateSkipLogged_) {
            engine::log("Map: no template layer \"%s\" for world %i; the floor is not drawn", kTemplateLayer,
                        worldNum_);
            templateSkipLogged_ = true;
        }
        return;
    }
    // Grid row 0 goes to template row 79 and grid row 79 to template row 0; a taller grid gives a
    // negative row, which the test below refuses.
    const int row = kTemplateTopRow - y;
    // Picture indexes count from 0 and the template's tile numbers from 1, where 0 stands for an
    // empty cell. Widened so that adding 1 cannot overflow.
    const auto gid = static_cast<std::int64_t>(index) + 1;
    const bool hasTile =
        std::any_of(tileMapTemplate_->getTileSets().begin(), tileMapTemplate_->getTileSets().end(),
                    [gid](const engine::TileSet& set) {
                        return gid >= set.firstGid && gid < set.firstGid + std::int64_t{set.tileCount};
                    });
    if (x < 0 || row < 0 || x >= static_cast<int>(layer->getColumns()) ||
        row >= static_cast<int>(layer->getRows()) || !hasTile) {
        if (!templateSkipLogged_) {
            engine::log(
                "Map: cell (%i, %i) with picture %i has no place in the template; such cells are skipped", x,
                y, index);
            templateSkipLogged_ = true;
        }
        return;
    }
    layer->setTileGID(static_cast<std::uint32_t>(gid), x, row);
}

bool VTLMap::writeLayoutFile() {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    // On failure layoutNeedsWriting_ stays as it was, so a later save can try again.
    if (!files.writeFileAtomically(files.getWritablePath() + kLayoutFile, layoutText_)) {
        engine::log("Map: the level's layout could not be written to \"%s\"", kLayoutFile);
        return false;
    }
    layoutNeedsWriting_ = false;
    return true;
}

// --- Dressing a new level ---

namespace {

constexpr int kFogZ = -10000000;
constexpr int kFadeZ = 10000;
constexpr int kDarknessZ = 2;
constexpr int kTutorialAssetsZ = 4;
constexpr int kClosedDoorAtStartAboveHeight = 100;
constexpr int kFrameAboveHeight = 501;
const MapPoint kTutorialChest(21, 20);

engine::Sprite* nearestSprite(const char* file) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (engine::Texture* texture = sprite->getTexture()) {
        // Nearest-pixel sampling keeps the edges sharp when the level is scaled.
        texture->setAliasTexParameters();
    }
    return sprite;
}

engine::Color3B grey(int step) {
    // A step of 64 gives 191 in each channel; 0 gives 255, which leaves the sprite's colours
    // unchanged. Steps outside 0 to 255 would wrap.
    const auto level = static_cast<std::uint8_t>(255 - step);
    return engine::Color3B{level, level, level};
}

}  // namespace

// Builds a new level step by step, each resting on the one before: the world and level numbers
// first, as the template, the lava and the chests depend on them; then the layout, which yields
// the room cells and the up stairs; then the chests, and the spawn points, which keep off the
// chests; the pictures come last.
void VTLMap::initWithFilename(const char* name, int level, int world) {
    followsPlayers_ = true;
    levelNum_ = level;
    worldNum_ = world;
    makeTMXMap();
    const bool tutorial = getGameSettings()->inTutorial;
    const std::string file = name != nullptr ? name : "";
    std::optional<std::string> text;
    // A layout that could not be written takes precedence over the file, which may still hold an
    // older one. Taking it empties the pending slot, so it serves a single level.
    if (!tutorial && pendingLayout().present) {
        text = std::move(pendingLayout().text);
        layoutNeedsWriting_ = true;
        pendingLayout() = PendingLayout{};
    } else {
        text = tutorial ? readShippedLayout(file) : readWrittenLayout(file);
    }
    const std::string chosen = text.value_or("");
    layoutText_ = trustedLayoutText(chosen, file, layoutKindFor(level, world, tutorial));
    // A layout the file does not hold is written with the run, so a restore reads the same one.
    if (!tutorial && layoutText_ != chosen) {
        layoutNeedsWriting_ = true;
    }
    std::vector<MapPoint> roomCells;
    readMapFromText(layoutText_, file, roomCells);
    placeChests(roomCells);
    chooseSpawnPoints(roomCells);
    stockShop();
    populate();
}

std::string VTLMap::trustedLayoutText(const std::string& text, const std::string& source,
                                      LayoutKind kind) const {
    // Gives back the text itself when it passes the rules for its kind, and a fallback text
    // otherwise, so that the reader has something to build from.
    if (text.empty()) {
        engine::log("Map: layout %s is missing or cannot be read; the level is the fallback room",
                    source.c_str());
        return FallbackLayout::textFor(kind);
    }
    const std::vector<LayoutRules::Failure> failures = LayoutRules::checkLevel(LayoutFile::parse(text), kind);
    if (failures.empty()) {
        return text;
    }
    logRefusal(source, failures, false);
    engine::log("Map: the level is the fallback room");
    return FallbackLayout::textFor(kind);
}

void VTLMap::placeChests(const std::vector<MapPoint>& roomCells) {
    // Level 1 asks for 6 to 8 chests, level 3 for 8 to 10.
    const int target = levelNum_ + 4 + randomInt(1, 3);
    // Cleared before the early returns, so a level 4 ends up with none.
    treasures_.clear();
    if (getGameSettings()->inTutorial) {
        treasures_.push_back(kTutorialChest);
        return;
    }
    if (levelNum_ == 4) {
        return;
    }
    auto farEnough = [this](MapPoint cell) {
        // Strictly further: a cell exactly at the limit gets no chest. The up stairs must have
        // been read by then.
        return cheapDistanceBetweenPoints(cell, stairsUp_) > LayoutRules::kChestDistance;
    };
    // The rules keep enough far room cells in every random layout; any other level gets what it has.
    const auto eligible = static_cast<int>(std::count_if(roomCells.begin(), roomCells.end(), farEnough));
    const int wanted = std::min(target, eligible);
    if (wanted < target) {
        engine::log("Map: only %i room cells lie far enough from the up stairs for %i chests", eligible,
                    target);
    }
    std::vector<bool> taken(roomCells.size(), false);
    // Draws until enough are found. It ends because wanted is at most the number of eligible cells
    // and a taken cell is not counted twice; with no room cells wanted is 0 and nothing is drawn
    // from the empty list.
    while (static_cast<int>(treasures_.size()) < wanted) {
        const auto index = static_cast<std::size_t>(randomInt(0, static_cast<int>(roomCells.size()) - 1));
        if (taken[index] || !farEnough(roomCells[index])) {
            continue;
        }
        treasures_.push_back(roomCells[index]);
        taken[index] = true;
    }
}

void VTLMap::chooseSpawnPoints(const std::vector<MapPoint>& roomCells) {
    const bool genieLevel = worldNum_ == 1 && levelNum_ == 4;
    bool considered = false;
    for (MapPoint cell : roomCells) {
        // The first world's level 4 takes its spawn points only from this 7 x 7 square.
        const bool inGenieHall = cell.x >= 19 && cell.x <= 25 && cell.y >= 16 && cell.y <= 22;
        // Takes every second room cell, provided it has an even x + y and no chest. If the first
        // room cells are x = 5 to 9 at y = 10, the flag lets 6 and 8 through, and both sums, 16
        // and 18, are even. The flag runs on from row to row, so an odd number of cells shifts the
        // next row.
        if (considered && !isTreasureAtLocation(cell) && (cell.x + cell.y) % 2 == 0 &&
            (!genieLevel || inGenieHall)) {
            addSpawnPoint(cell);
        }
        considered = !considered;
    }
}

const char* VTLMap::shopFoodForRoll(int roll) {
    // Of the rolls 1 to 100, 9 give the first food, then 30, 15, 15 and 31 the others in turn.
    if (roll < 10) {
        return "Rotten Food";
    }
    if (roll < 40) {
        return "Drumstick";
    }
    if (roll < 55) {
        return "Gingerbread Head";
    }
    return roll < 70 ? "Heal Meal" : "Roasted Food";
}

void VTLMap::stockShop() {
    shopItems_->removeAllObjects();
    const char* food = shopFoodForRoll(randomInt(1, 100));
    if (SuperItem* item = itemWithName(food, false)) {
        shopItems_->addObject(item);
    } else {
        engine::log("Map: the shop has no %s to sell", food);
    }
    for (int drawn = 0; drawn < 5; ++drawn) {
        if (SuperItem* item = createItemFromTable(kShopTable)) {
            shopItems_->addObject(item);
        } else {
            engine::log("Map: the shop's table %s gave no item; the shop sells one less", kShopTable);
        }
    }
}

// Builds the scene from the tiles and lists, for a new level and for a restored one alike, so
// those have to be filled before it runs. Doors and chests are drawn from closedDoors_, openDoors_
// and treasures_ as they stand.
void VTLMap::populate() {
    addFloorTemplates();
    replaceFogAndFade();
    putActorsOnLevel();
    addTorchesAndItems();
    addDoorPictures();
    addStairsPictures();
    if (getGameSettings()->inTutorial) {
        addTutorialAssets();
    }
    addChestPictures();
}

void VTLMap::addFloorTemplates() {
    loadQuadsFromTiles();
    if (tileMapTemplate_ && tileMapTemplate_->getParent() == nullptr) {
        addChild(tileMapTemplate_.get(), kTemplateZ);
    }
    addDarknessOverlay();
    if (getGameSettings()->inTutorial && !tutorialTemplate_) {
        tutorialTemplate_ = engine::TileMap::create("tutorial-blank.tmx");
        if (tutorialTemplate_) {
            const float border = static_cast<float>(kBorderCells * tileSize());
            tutorialTemplate_->setPosition(engine::Vec2(-border, -border));
            addChild(tutorialTemplate_.get(), kTemplateZ);
        }
    }
}

void VTLMap::addDarknessOverlay() {
    if (darknessOverlay_) {
        darknessOverlay_->removeFromParentAndCleanup(true);
        darknessOverlay_ = nullptr;
    }
    // Only level 3 of a world is dark. The old overlay is removed before this test, so a lit level
    // is left without one.
    if (levelNum_ != 3) {
        return;
    }
    darknessOverlay_ = engine::Sprite::create("mask-node.png");
    darknessOverlay_->setColor(engine::Color3B{0, 0, 0});
    darknessOverlay_->setOpacity(64);
    darknessOverlay_->setScale(30.0f);
    addChild(darknessOverlay_.get(), kDarknessZ);
}

void VTLMap::replaceFogAndFade() {
    if (fog_) {
        fog_->removeFromParentAndCleanup(true);
    }
    fog_ = Fog::create();
    if (fog_) {
        addChild(fog_.get(), kFogZ);
    }
    if (maskOverlay_) {
        maskOverlay_->removeFromParentAndCleanup(true);
    }
    maskOverlay_ = MaskNode::create(0.0f, 0.0f, 0.0f, 255.0f);
    if (maskOverlay_) {
        addChild(maskOverlay_.get(), kFadeZ);
    }
}

void VTLMap::putActorsOnLevel() {
    for (const engine::RefPtr<Player>& player : players_) {
        if (player) {
            // setPlayer assigns to the very slot this loop is reading and detaches the player, so
            // a reference of its own keeps the player alive.
            const engine::RefPtr<Player> kept = player;
            setPlayer(kept.get());
            kept->postLoadInit();
        }
    }
    // The loop below works on a copy with its own references, so monsters_ may change while
    // postLoadInit runs.
    std::vector<engine::RefPtr<Monster>> monsters;
    for (engine::Ref* entry : *monsters_) {
        if (auto* monster = dynamic_cast<Monster*>(entry)) {
            monsters.emplace_back(monster);
        }
    }
    for (const engine::RefPtr<Monster>& monster : monsters) {
        monster->postLoadInit();
        initMonsterOnMap(monster.get());
    }
}

int VTLMap::brightnessStep() const {
    return levelNum_ == 3 ? 64 : 0;
}

void VTLMap::addTorchesAndItems() {
    // Cuts the four characters of the extension: "dungeon.png" gives "flicker-dungeon". A name
    // shorter than that gives an empty stem.
    const std::string textureStem =
        mapTextureFilename_.size() >= 4 ? mapTextureFilename_.substr(0, mapTextureFilename_.size() - 4) : "";
    const std::string flicker = "flicker-" + textureStem;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const MapPoint cell(x, y);
            VTLTile& tile = tileOnGrid(cell);
            if (tile.getHasTorch()) {
                engine::Sprite* torch = nearestSprite("torches.png");
                torch->setPosition(centerOfPoint(cell));
                addChild(torch, kTemplateZ + 1);
                if (engine::Animation* animation =
                        VTLAnimationLoader::animationSetWithName("torches", "torch")->getAnimation(flicker)) {
                    if (const engine::AnimationFrame* first = animation->getFrame(0)) {
                        torch->setDisplayFrame(first->spriteFrame.get());
                    }
                    torch->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
                } else {
                    engine::logOnce("map-torch:" + flicker, "Map: no torch animation %s; torches stand still",
                                    flicker.c_str());
                }
                torch->setColor(grey(brightnessStep()));
            } else if (SuperItem* item = tile.getItem()) {
                if (engine::Sprite* picture = item->getDropSprite(true)) {
                    picture->setPosition(centerOfPoint(cell));
                    addChild(picture, kItemZ);
                }
            }
        }
    }
}

void VTLMap::addDoorPictures() {
    for (MapPoint cell : closedDoors_) {
        addDoorPicture(cell, false);
    }
    for (MapPoint cell : openDoors_) {
        addDoorPicture(cell, true);
    }
}

void VTLMap::addDoorPicture(MapPoint cell, bool open) {
    engine::Sprite* door = nearestSprite("door-treasure.png");
    showFrameNamed(door, open ? "door_02.png" : "door_01.png");
    door->setPosition(centerOfPoint(cell));
    // A closed door starts above height_, the greatest depth setPlayer gives to a row of the grid;
    // after its first opening and closing it has kClosedDoorZ instead.
    addChild(door, open ? kOpenDoorZ : height_ + kClosedDoorAtStartAboveHeight);
    setDoorPicture(cell, door);
    engine::Sprite* frame = makeFrame();
    frame->setPosition(door->getPosition());
    if (engine::Texture* texture = frame->getTexture()) {
        texture->setAliasTexParameters();
    }
    addChild(frame, height_ + kFrameAboveHeight);
    // The door faces the first room floor beside it, looking up, right, down and left in turn.
    float rotation = 0.0f;
    for (_VTLDirection direction : {DirectionUp, DirectionRight, DirectionDown, DirectionLeft}) {
        const MapPoint beside = mapPointInDirection(cell, direction);
        if (isOnGrid(beside) && tileOnGrid(beside).isInRoom()) {
            // Quarter turns by the number of the direction; a door without room floor beside it
            // stays at 0.
            rotation = 90.0f * static_cast<float>(direction);
            break;
        }
    }
    door->setRotation(rotation);
    frame->setRotation(std::trunc(rotation));
}

engine::Sprite* VTLMap::overhangSprite(const char* frameName) {
    engine::Sprite* sprite = engine::Sprite::create("map-overhangs.png");
    showFrameNamed(sprite, frameName);
    return sprite;
}

engine::Sprite* VTLMap::makeFrame() {
    const char* picture = worldNum_ == 1   ? "door-overhang-bandithole.png"
                          : worldNum_ == 2 ? "door-overhang-dungeon.png"
                                           : "door-overhang-hell.png";
    engine::Sprite* frame = overhangSprite(picture);
    // An anchor above the picture's top edge hangs the frame below its position, with a gap of 0.3
    // of its height.
    frame->setAnchorPoint(engine::Vec2(0.5f, 1.3f));
    return frame;
}

engine::Sprite* VTLMap::makeStairFrame() {
    static const char* const pictures[] = {"stair-overhangs_01.png", "stair-overhangs_02.png",
                                           "stair-overhangs_03.png", "stair-overhangs_04.png"};
    // Worlds 1 to 3 take pictures 0 to 2; any other number takes the fourth, so the index stays in
    // range.
    const int index = worldNum_ >= 1 && worldNum_ <= 3 ? worldNum_ - 1 : 3;
    engine::Sprite* frame = overhangSprite(pictures[index]);
    frame->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    return frame;
}

void VTLMap::addStairsPictures() {
    const bool firstWorld = worldNum_ == 1;
    // Kept as a member, since the crumbling later plays on this sprite; the down stairs need no
    // handle.
    upStairsOverhang_ = overhangSprite(firstWorld ? "map-overhangs_02.png" : "map-overhangs_10.png");
    engine::Sprite* downStairs = overhangSprite(firstWorld ? "map-overhangs_01.png" : "map-overhangs_09.png");
    const std::pair<engine::Sprite*, MapPoint> stairs[] = {{upStairsOverhang_.get(), stairsUp_},
                                                           {downStairs, stairsDownLocation_}};
    for (const auto& [overhang, cell] : stairs) {
        overhang->setPosition(centerOfPoint(cell));
        overhang->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
        addChild(overhang, kTemplateZ + 1);
        engine::Sprite* frame = makeStairFrame();
        frame->setColor(grey(brightnessStep()));
        frame->setPosition(overhang->getPosition() - engine::Vec2(0.0f, worldNum_ == 2 ? 4.0f : 0.0f));
        frame->setVisible(!getGameSettings()->inTutorial);
        addChild(frame, height_ + kFrameAboveHeight);
    }
}

void VTLMap::addTutorialAssets() {
    engine::Sprite* table = engine::Sprite::create("bar-table.png");
    table->setPosition(engine::Vec2(340.0f, 560.0f));
    addChild(table, kTutorialAssetsZ);
}

void VTLMap::addChestPictures() {
    for (MapPoint cell : treasures_) {
        engine::Sprite* chest = nearestSprite("door-treasure.png");
        showFrameNamed(chest, "treasure-chest_01.png");
        chest->setPosition(centerOfPoint(cell));
        addChild(chest, kTemplateZ + 1);
        setChestPicture(cell, chest);
        if (VTLTile* tile = tileToChange(cell, "addChestPictures")) {
            // Marks the tile as well as drawing the chest, so a chest from a save is known to its
            // tile too.
            tile->setHasTreasure(true);
        }
    }
}

void VTLMap::addMonsters() {
    for (engine::Ref* entry : *monsters_) {
        // Summons that came along with the players do not count. A monster of any other origin
        // means that the level is already filled, and nothing is added.
        const bool summoned = std::any_of(players_.begin(), players_.end(), [entry](const auto& player) {
            return player && player->getSummons()->containsObject(entry);
        });
        if (!summoned) {
            return;
        }
    }
    const engine::RefPtr<engine::Array> arriving = loadMonstersOntoMap();
    for (engine::Ref* entry : *arriving) {
        if (auto* monster = dynamic_cast<Monster*>(entry)) {
            spawnNewMonster(monster);
        }
    }
}

void VTLMap::addPlayersToNewMap(const std::array<Player*, kPlayerSlots>& slots) {
    // The steps add up from player to player: with the up stairs at (10, 20) the four arrive at
    // (10, 19), (11, 19), (11, 18) and (12, 17). Empty slots use no step.
    static const MapPoint steps[] = {MapPoint(0, 0), MapPoint(1, 0), MapPoint(0, -1), MapPoint(1, -1)};
    MapPoint arrival(stairsUp_.x, stairsUp_.y - 1);
    std::vector<engine::RefPtr<Actor>> summons;
    int placed = 0;
    for (Player* player : slots) {
        if (player == nullptr) {
            continue;
        }
        arrival = arrival + steps[std::min(placed, 3)];
        ++placed;
        engine::Array* own = player->getSummons();
        // Backwards, because a removal shifts the entries behind it. Summons that are dead, and
        // entries that are no actors, are dropped, which is what makes the unchecked cast below
        // hold.
        for (std::size_t index = own->count(); index-- > 0;) {
            auto* summon = dynamic_cast<Actor*>(own->objectAtIndex(index));
            if (summon == nullptr || summon->getHealth() <= 0.0f) {
                own->removeObjectAtIndex(index);
            }
        }
        for (engine::Ref* entry : *own) {
            summons.emplace_back(static_cast<Actor*>(entry));
        }
        player->setMapPoint(arrival);
        setPlayer(player);
    }
    std::size_t next = 0;
    // Looks for room in the 7 x 3 block beside and above the last arrival, column by column from
    // the left, which gives at most 21 places. Cells that cannot be entered are skipped without
    // using up a summon.
    for (int j = -3; j <= 3 && next < summons.size(); ++j) {
        for (int i = 0; i <= 2 && next < summons.size(); ++i) {
            const MapPoint cell(arrival.x + j, arrival.y + i);
            if (!isOnGrid(cell) || !tileOnGrid(cell).canActorEnterTile()) {
                continue;
            }
            auto* monster = dynamic_cast<Monster*>(summons[next++].get());
            if (monster == nullptr) {
                engine::log("Map: a summon that is no monster cannot arrive; it stays behind");
                continue;
            }
            if (monster->getParent() != nullptr) {
                monster->removeFromParentAndCleanup(true);
            }
            monster->setMapPoint(cell);
            spawnNewMonster(monster);
        }
    }
    if (next < summons.size()) {
        engine::log("Map: %zu summons found no room beside the arrivals and stay behind",
                    summons.size() - next);
    }
}

engine::Animation* VTLMap::crumbleAnimation() {
    if (!overhangAnimations_) {
        overhangAnimations_ = VTLAnimationLoader::animationSetWithName("map-overhangs", "map-overhangs");
    }
    const char* name = worldNum_ == 1 ? "stair-crumble-bandit" : "stair-crumble";
    engine::Animation* animation = overhangAnimations_ ? overhangAnimations_->getAnimation(name) : nullptr;
    // Tests everything the crumbling needs, the sprite included, so both callers have just null to
    // look for.
    if (animation == nullptr || animation->getFrames().empty() || !upStairsOverhang_) {
        engine::logOnce(std::string("map-crumble:") + name,
                        "Map: no animation %s for the up stairs; they stay as they are", name);
        return nullptr;
    }
    return animation;
}

void VTLMap::crumbleStairs() {
    if (engine::Animation* animation = crumbleAnimation()) {
        upStairsOverhang_->runAction(engine::Sequence::create(
            engine::Animate::create(animation), engine::CallFunc::create(this, &VTLMap::stairBoom), nullptr));
    }
}

void VTLMap::setStairsCrumbled() {
    if (engine::Animation* animation = crumbleAnimation()) {
        // Shows the end state at once, without the animation and without stairBoom.
        upStairsOverhang_->setDisplayFrame(animation->getFrames().back().spriteFrame.get());
    }
}

// --- The run save ---

namespace {

std::string runFilePath() {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    return files.getWritablePath() + VTLMap::kRunSaveFile;
}

std::string cellText(MapPoint cell) {
    return "(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")";
}

template <typename T>
std::vector<T*> entriesOf(engine::Array* array) {
    std::vector<T*> entries;
    // Keeps the entries of the wanted type and passes over the others. The result holds plain
    // pointers without references, so the array has to keep the entries alive meanwhile.
    for (engine::Ref* entry : *array) {
        if (T* typed = dynamic_cast<T*>(entry)) {
            entries.push_back(typed);
        }
    }
    return entries;
}

}  // namespace

bool VTLMap::saveDataExists() {
    // deleteMapFile empties the file instead of removing it, so its size decides, not its
    // presence.
    return engine::FileUtils::getInstance().getFileSize(runFilePath()) > kEmptySaveBytes;
}

void VTLMap::deleteMapFile() {
    const std::string path = runFilePath();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        engine::log("Map: the run save \"%s\" could not be emptied", path.c_str());
        return;
    }
    std::fclose(file);
}

// One list of fields serves both directions. Writing stages the live state first. Reading fills
// mostly staged members, so postLoadInit can refuse a broken record before its tiles, doors or
// actors are applied; the world and level numbers, the texture name and the shop items go straight
// to their members.
void VTLMap::describe(RecordArchive& archive) {
    if (archive.isWriting()) {
        preSave();
    }
    archive.field("mapTextureFilename", mapTextureFilename_);
    // The size read is kept apart from the grid's own, as restoreFault compares the two.
    archive.computed(
        "height", [this] { return height_; }, [this](int height) { savedHeight_ = height; });
    archive.computed(
        "width", [this] { return width_; }, [this](int width) { savedWidth_ = width; });
    archive.field("wN", worldNum_);
    archive.field("levN", levelNum_);
    archive.field("tL", stagedTiles_);
    archive.field("tAL", stagedAgents_, holding<TileAgent>);
    archive.field("playerLoader", stagedPlayers_, holding<Player>);
    archive.field("openDoors", stagedOpenDoors_);
    archive.field("closedDoors", stagedClosedDoors_);
    archive.field("treasures", stagedTreasures_);
    if (archive.isWriting()) {
        // Written but not read back: on a restore the stairs and the shop come from the layout.
        archive.field("stairsUp", stairsUp_);
        archive.field("stairsDown", stairsDownLocation_);
        archive.field("locker", locker_);
        archive.field("shopkeeper", shopLocation_);
    }
    archive.field("monsterLoader", stagedMonsters_, holding<Monster>);
    archive.field("spawnPoints", stagedSpawnPoints_);
    archive.field("shopItems", shopItems_, holding<SuperItem>);
}

void VTLMap::preSave() {
    // Starts from empty lists, or a second save would list things twice.
    clearStaged();
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            VTLTile& tile = tileOnGrid(MapPoint(x, y));
            if (tile.shouldSerialize()) {
                // A restore puts the copy back by this location, so it is set before the copy is
                // made.
                tile.setLocation(MapPoint(x, y));
                stagedTiles_.push_back(std::make_unique<VTLTile>(tile));
            }
        }
    }
    for (const engine::RefPtr<Player>& player : players_) {
        if (player) {
            player->preSave();
            stagedPlayers_->addObject(player.get());
        }
    }
    for (Monster* monster : entriesOf<Monster>(monsters_.get())) {
        monster->preSave();
        stagedMonsters_->addObject(monster);
    }
    for (const engine::RefPtr<TileAgent>& agent : tileAgents_) {
        stagedAgents_->addObject(agent.get());
    }
    stagedOpenDoors_ = openDoors_;
    stagedClosedDoors_ = closedDoors_;
    stagedTreasures_ = treasures_;
    // Free and taken points are saved as one list, so after a restore each of them is free again.
    stagedSpawnPoints_ = freeSpawnPoints_;
    stagedSpawnPoints_.insert(stagedSpawnPoints_.end(), takenSpawnPoints_.begin(), takenSpawnPoints_.end());
}

void VTLMap::clearStaged() {
    stagedTiles_.clear();
    stagedAgents_->removeAllObjects();
    stagedPlayers_->removeAllObjects();
    stagedMonsters_->removeAllObjects();
    stagedOpenDoors_.clear();
    stagedClosedDoors_.clear();
    stagedTreasures_.clear();
    stagedSpawnPoints_.clear();
}

bool VTLMap::postLoadInit() {
    // Comes first, because makeTMXMap has a template only for worlds 1 to 3.
    if (worldNum_ < 1 || worldNum_ > 3 || levelNum_ < 1 || levelNum_ > 4) {
        engine::log("Map: the saved run is refused: world %i, level %i is no level of the game", worldNum_,
                    levelNum_);
        return false;
    }
    makeTMXMap();
    // The run belongs with the layout written beside it, whatever the tutorial setting says.
    std::optional<std::string> text = readWrittenLayout(kLayoutFile);
    std::vector<MapPoint> unusedRoomCells;
    if (!text || !readMapFromText(*text, kLayoutFile, unusedRoomCells)) {
        engine::log("Map: the saved run is refused: its layout \"%s\" is missing or broken", kLayoutFile);
        return false;
    }
    layoutText_ = std::move(*text);
    layoutNeedsWriting_ = false;
    // Just after a layout is read, each of its doors is in closedDoors_, so that list stands for
    // the doors of the layout.
    const std::string fault = restoreFault(closedDoors_);
    if (!fault.empty()) {
        engine::log("Map: the saved run is refused: %s", fault.c_str());
        return false;
    }
    // Reached only when the checks above have passed, so a refused run adds no saved actor or tile
    // to the map.
    applyStagedRun();
    return true;
}

std::string VTLMap::restoreFault(const std::vector<MapPoint>& layoutDoors) const {
    // The size comes first, since the saved cells are tested against the layout's grid and would
    // mean little on another.
    if (savedWidth_ != width_ || savedHeight_ != height_) {
        return "it was saved " + std::to_string(savedWidth_) + " x " + std::to_string(savedHeight_) +
               " cells large, but its layout is " + std::to_string(width_) + " x " + std::to_string(height_);
    }
    std::string fault = cellFault();
    // Run only when cellFault found nothing: listFault uses the saved cells as indexes without
    // testing them.
    if (fault.empty()) {
        fault = listFault();
    }
    if (!fault.empty()) {
        return fault;
    }
    for (const std::vector<MapPoint>* doors : {&stagedOpenDoors_, &stagedClosedDoors_}) {
        for (MapPoint cell : *doors) {
            if (!containsCell(layoutDoors, cell)) {
                return "the door at " + cellText(cell) + " is no door of its layout";
            }
        }
    }
    const std::vector<Player*> players = entriesOf<Player>(stagedPlayers_.get());
    // One living player is enough; a save without players is refused as well.
    if (std::none_of(players.begin(), players.end(),
                     [](Player* player) { return player->getHealth() > 0.0f; })) {
        return "no player is alive";
    }
    return "";
}

std::string VTLMap::cellFault() const {
    auto offGrid = [this](MapPoint cell, const char* what) {
        return isOnGrid(cell) ? std::string()
                              : std::string(what) + " at " + cellText(cell) + " lies off the level";
    };
    for (const std::unique_ptr<VTLTile>& tile : stagedTiles_) {
        if (std::string fault = offGrid(tile->getLocation(), "a saved tile"); !fault.empty()) {
            return fault;
        }
    }
    for (engine::Array* actors : {stagedPlayers_.get(), stagedMonsters_.get()}) {
        for (Actor* actor : entriesOf<Actor>(actors)) {
            // Each cell of a large actor is tested, not just its origin.
            for (std::size_t index = 0; index < actor->getNumMapPoints(); ++index) {
                if (std::string fault = offGrid(actor->getMapPointAtIndex(index), actor->getName().c_str());
                    !fault.empty()) {
                    return fault;
                }
            }
        }
    }
    for (TileAgent* agent : entriesOf<TileAgent>(stagedAgents_.get())) {
        if (std::string fault = offGrid(agent->getMapPoint(), "a tile agent"); !fault.empty()) {
            return fault;
        }
    }
    const std::pair<const std::vector<MapPoint>*, const char*> cellLists[] = {
        {&stagedOpenDoors_, "an open door"},
        {&stagedClosedDoors_, "a closed door"},
        {&stagedTreasures_, "a chest"},
        {&stagedSpawnPoints_, "a spawn point"},
    };
    for (const auto& [cells, what] : cellLists) {
        for (MapPoint cell : *cells) {
            if (std::string fault = offGrid(cell, what); !fault.empty()) {
                return fault;
            }
        }
    }
    return "";
}

std::string VTLMap::listFault() const {
    std::vector<bool> tileSeen(tiles_.size(), false);
    for (const std::unique_ptr<VTLTile>& tile : stagedTiles_) {
        const MapPoint cell = tile->getLocation();
        // Row by row: with a width of 30, cell (4, 2) is entry 2 * 30 + 4 = 64.
        const std::size_t index = static_cast<std::size_t>(cell.y) * static_cast<std::size_t>(width_) +
                                  static_cast<std::size_t>(cell.x);
        if (tileSeen[index]) {
            return "two saved tiles lie on " + cellText(cell);
        }
        tileSeen[index] = true;
    }
    // The three lists are searched as one, by address, so an object that appears in two of them is
    // caught too.
    std::vector<const engine::Ref*> listed;
    for (engine::Array* entries : {stagedPlayers_.get(), stagedMonsters_.get(), stagedAgents_.get()}) {
        for (engine::Ref* entry : *entries) {
            if (std::find(listed.begin(), listed.end(), entry) != listed.end()) {
                return "an actor or agent is listed twice";
            }
            listed.push_back(entry);
        }
    }
    return "";
}

void VTLMap::applyStagedRun() {
    for (std::unique_ptr<VTLTile>& staged : stagedTiles_) {
        VTLTile& tile = tileOnGrid(staged->getLocation());
        // The actor and the item are set again after the assignment, so the tile has them whatever
        // an assignment of tiles carries over.
        tile = *staged;
        tile.setActor(staged->getActor());
        tile.setItem(staged->getItem());
        if (SuperItem* item = tile.getItem()) {
            item->postLoadInit();
        }
    }
    for (Monster* monster : entriesOf<Monster>(stagedMonsters_.get())) {
        // Monsters and players have to be in place before populate, whose putActorsOnLevel walks
        // them.
        monsters_->addObject(monster);
    }
    for (Player* player : entriesOf<Player>(stagedPlayers_.get())) {
        setPlayer(player);
    }
    stagedTiles_.clear();
    openDoors_ = stagedOpenDoors_;
    for (MapPoint cell : openDoors_) {
        // Reading the layout closed every door, so the open ones have to be made walkable again;
        // populate then draws them open.
        tileOnGrid(cell).setTraversable(true);
    }
    closedDoors_ = stagedClosedDoors_;
    treasures_.insert(treasures_.end(), stagedTreasures_.begin(), stagedTreasures_.end());
    populate();
    for (TileAgent* agent : entriesOf<TileAgent>(stagedAgents_.get())) {
        addTileAgent(agent);
    }
    freeSpawnPoints_.insert(freeSpawnPoints_.end(), stagedSpawnPoints_.begin(), stagedSpawnPoints_.end());
    for (SuperItem* item : entriesOf<SuperItem>(shopItems_.get())) {
        item->postLoadInit();
    }
    // Gives up the staged references, which would otherwise keep actors alive after they leave the
    // level.
    clearStaged();
}
