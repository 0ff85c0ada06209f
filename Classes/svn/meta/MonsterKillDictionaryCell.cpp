/*
 * Builds one cell of the kill tally as three children stacked around the node's origin: picture,
 * name and points line. The height of the picture decides where the two labels go, so it is made
 * first.
 */
#include "svn/meta/MonsterKillDictionaryCell.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

#include "svn/core/FormattedText.h"

namespace {

constexpr const char* kFont = "PixAntiqua.ttf";

}  // namespace

MonsterKillDictionaryCell* MonsterKillDictionaryCell::create(const std::string& name, int count, int points) {
    // The new cell is autoreleased, so the caller has to add it to a parent or retain it to keep
    // it.
    auto* cell = new MonsterKillDictionaryCell();
    cell->initWithKills(name, count, points);
    cell->autorelease();
    return cell;
}

int MonsterKillDictionaryCell::totalPoints(int count, int points) {
    // Multiplied in 64 bits, where two ints cannot overflow: 100000 kills of 30000 points give
    // 3000000000, which is then cut to 2147483647.
    const std::int64_t product = static_cast<std::int64_t>(count) * points;
    return static_cast<int>(std::clamp<std::int64_t>(product, INT_MIN, INT_MAX));
}

void MonsterKillDictionaryCell::initWithKills(const std::string& name, int count, int points) {
    const std::string frameName = formattedText("%s Idle.png", name.c_str());
    engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(frameName);
    if (engine::SpriteFrameCache::getInstance().spriteFrameByName(frameName) == nullptr) {
        // A kind without an idle picture keeps its place in the tally, unseen.
        picture->setOpacity(0);
    }
    addChild(picture, 1);
    const float pictureHeight = picture->getContentSize().height;

    engine::Label* nameLabel = engine::Label::create(name, kFont, 20.0f, engine::Size(192.0f, 24.0f),
                                                     engine::TextHAlignment::Center);
    nameLabel->setColor(engine::Color3B{0, 0, 0});
    nameLabel->setPosition(0.0f, -pictureHeight / 2.0f);
    addChild(nameLabel, 1);

    const std::string tally = formattedText("%i x %i Exp: %i", count, points, totalPoints(count, points));
    engine::Label* pointsLabel = engine::Label::create(tally, kFont, 16.0f, engine::Size(128.0f, 32.0f),
                                                       engine::TextHAlignment::Center);
    pointsLabel->setColor(engine::Color3B{0, 0, 0});
    pointsLabel->setPosition(0.0f, -pictureHeight / 2.0f - 24.0f);
    addChild(pointsLabel, 1);
}
