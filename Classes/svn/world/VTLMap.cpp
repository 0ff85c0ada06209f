#include "svn/world/VTLMap.h"

#include <cstdio>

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
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture.h"
#include "svn/core/VTLAnimationLoader.h"
#include "svn/core/VTLAnimationSet.h"
#include "svn/items/SuperItem.h"
#include "svn/world/Actor.h"

namespace {

engine::RefPtr<VTLMap>& sharedMap() {
    static engine::RefPtr<VTLMap> map;
    return map;
}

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

constexpr int kNumberZAboveActor = 500;
constexpr int kEventZAboveActor = 200;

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

}  // namespace

VTLMap* VTLMap::getSharedMap() {
    return sharedMap().get();
}

VTLMap* VTLMap::createForLoading() {
    destroySharedMap();
    auto* map = new VTLMap();
    sharedMap() = map;
    map->release();
    VTLLevel::setCurrentLevel(map);
    return map;
}

void VTLMap::destroySharedMap() {
    engine::RefPtr<VTLMap> map = sharedMap();
    if (!map) {
        return;
    }
    map->removeFromParentAndCleanup(true);
    if (VTLLevel::getCurrentLevel() == map.get()) {
        VTLLevel::setCurrentLevel(nullptr);
    }
    sharedMap() = nullptr;
}

VTLMap::VTLMap() : numbersLayer_(engine::Node::create()) {
    addChild(numbersLayer_.get(), kNumbersLayerZ);
    schedule(engine::scheduleSelector(&VTLMap::cleanupNumbers), 1.0f);
}

VTLMap::~VTLMap() {
    if (VTLLevel::getCurrentLevel() == this) {
        VTLLevel::setCurrentLevel(nullptr);
    }
}

void VTLMap::setPlayerAtSlot(int slot, Actor* player) {
    if (slot < 0 || slot >= kPlayerSlots) {
        return;
    }
    players_[slot] = player;
}

Actor* VTLMap::getPlayerAtSlot(int slot) const {
    return slot >= 0 && slot < kPlayerSlots ? players_[slot].get() : nullptr;
}

bool VTLMap::isPlayer(Actor* actor) const {
    if (actor == nullptr) {
        return false;
    }
    for (const engine::RefPtr<Actor>& player : players_) {
        if (player.get() == actor) {
            return true;
        }
    }
    return false;
}

std::optional<MapPoint> VTLMap::getAveragedPlayerMapPoint() const {
    int count = 0;
    MapPoint sum;
    for (const engine::RefPtr<Actor>& player : players_) {
        if (player) {
            sum = sum + player->getMapPoint();
            ++count;
        }
    }
    if (count == 0) {
        return std::nullopt;
    }
    return MapPointMake(sum.x / count, sum.y / count);
}

VTLCell VTLMap::cellOnGrid(MapPoint) const {
    return VTLCell{};
}

void VTLMap::displayDamageOverActor(Actor* actor, int amount, bool big) {
    displayNumberApplicationOverActor(actor, amount, "pixelfont-red.png", big);
}

void VTLMap::displayHealOverActor(Actor* actor, int amount, bool big) {
    displayNumberApplicationOverActor(actor, amount, "pixelfont-green.png", big);
}

void VTLMap::displayNumberApplicationOverActor(Actor* actor, int amount, const char* font, bool big) {
    if (actor == nullptr) {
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
    if (actor == nullptr || picture == nullptr) {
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
    for (; finished > 0; --finished) {
        numbersLayer_->removeChild(children.front().get(), true);
    }
}

void VTLMap::setMapSize(int width, int height) {
    const int columns = width > 0 ? width : 0;
    const int rows = height > 0 ? height : 0;
    tiles_.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), VTLTile());
    setGridSize(columns, rows);
}

bool VTLMap::isPointOnMap(MapPoint point) const {
    return point.x > 0 && point.y > 0 && point.x < getWidth() && point.y < getHeight();
}

VTLTile* VTLMap::getTileAtPoint(MapPoint point) {
    if (!isOnGrid(point)) {
        VTL_ASSERT(false);
        return nullptr;
    }
    return &tiles_[static_cast<std::size_t>(point.y) * static_cast<std::size_t>(getWidth()) +
                   static_cast<std::size_t>(point.x)];
}

void VTLMap::addItem(SuperItem* item, MapPoint point) {
    VTLTile* tile = getTileAtPoint(point);
    if (item == nullptr || tile == nullptr) {
        return;
    }
    if (SuperItem* lying = tile->getItem()) {
        if (item->isStackable() && item->getName() == lying->getName()) {
            lying->setCount(lying->getCount() + item->getCount());
        }
        return;
    }
    tile->setItem(item);
    engine::Sprite* picture = item->getDropSprite(true);
    if (picture != nullptr) {
        picture->stopAllActions();
        picture->setRotation(0.0f);
        picture->setPosition(engine::Vec2(static_cast<float>(point.x * tileSize() + tileSize() / 2),
                                          static_cast<float>(point.y * tileSize() + tileSize() / 2)));
        addChild(picture, kItemZOrder);
    }
    item->setMapPoint(point);
}

void VTLMap::removeItem(SuperItem* item) {
    if (item == nullptr) {
        return;
    }
    engine::RefPtr<SuperItem> held(item);
    const MapPoint point = item->getMapPoint();
    item->setMapPoint(MapPointMake(0, 0));
    // Asking for the picture with detaching takes it off the level.
    item->getDropSprite(true);
    VTLTile* tile = isOnGrid(point) ? getTileAtPoint(point) : nullptr;
    if (tile != nullptr && tile->getItem() == item) {
        tile->setItem(nullptr);
    }
}
