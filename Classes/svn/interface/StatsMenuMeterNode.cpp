/*
 * Draws a portrait and three bars for health, energy and experience. The row labels and the
 * portrait are child nodes made once in initWithPlayer(), whereas the bars are painted in draw()
 * from values read at that moment. Labels, bar colours and filled widths are matched purely by
 * position, so a change to the order of one has to be made in all three.
 */
#include "svn/interface/StatsMenuMeterNode.h"

#include <algorithm>
#include <array>

#include "engine/actions/Animate.h"
#include "engine/actions/RepeatForever.h"
#include "engine/base/Log.h"
#include "engine/scene/Animation.h"
#include "engine/scene/CustomDrawing.h"
#include "engine/scene/Sprite.h"
#include "svn/core/VTLAnimationLoader.h"
#include "svn/interface/MenuSupport.h"
#include "svn/interface/TruncatedInt.h"
#include "svn/world/Player.h"

namespace {

constexpr engine::Size kSize{200.0f, 64.0f};
constexpr float kBarLeft = 8.0f;
constexpr float kBarHeight = 6.0f;
constexpr float kBarSpacing = 12.0f;
constexpr engine::Color4F kBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr std::array<engine::Color4F, 3> kBarColours{{
    {1.0f, 0.0f, 0.0f, 1.0f},
    {0.0f, 0.0f, 1.0f, 1.0f},
    {128.0f / 255.0f, 1.0f, 128.0f / 255.0f, 1.0f},
}};

}  // namespace

StatsMenuMeterNode* StatsMenuMeterNode::create(Player* player) {
    auto* node = new StatsMenuMeterNode();
    node->initWithPlayer(player);
    node->autorelease();
    return node;
}

bool StatsMenuMeterNode::initWithPlayer(Player* player) {
    player_ = player;
    setContentSize(kSize);
    const char* names[] = {"Health", "Energy", "Exp."};
    for (int row = 0; row < 3; ++row) {
        engine::Label* label =
            createMenuLabel(names[row], 12.0f, engine::Size(64.0f, 12.0f), engine::TextHAlignment::Right,
                            engine::TextVAlignment::Center, engine::Color3B{0, 0, 0});
        // The labels use the same spacing as the bars: they sit at 4, -8 and -20, beside bars
        // whose bottoms are at 0, -12 and -24.
        label->setPosition(-32.0f, 4.0f - kBarSpacing * static_cast<float>(row));
        addChild(label);
    }
    // Without a player the labels stand alone, and draw() paints no bars.
    if (player != nullptr) {
        addPortrait(player);
    }
    return true;
}

// The actor's picture, playing the first pass of its "idle-down" for ever; without that animation the
// picture stays as it is.
void StatsMenuMeterNode::addPortrait(Player* player) {
    engine::Sprite* portrait = engine::Sprite::create(player->getImageFilename() + ".png");
    portrait->setPosition(-80.0f, 0.0f);
    addChild(portrait);
    VTLAnimationSet* animations = VTLAnimationLoader::animationSetWithName(player->getAnimationPrefix(),
                                                                           player->getAnimationFilename());
    engine::Animation* idle = animations != nullptr ? animations->getAnimation("idle-down") : nullptr;
    // An animation without frames is treated like a missing one, because front() below needs at
    // least one frame.
    if (idle == nullptr || idle->getFrames().empty()) {
        engine::logOnce("portrait " + player->getAnimationFilename(),
                        "stats menu: the animation set %s has no idle-down; the portrait keeps its picture",
                        player->getAnimationFilename().c_str());
        return;
    }
    // Setting the first idle frame directly makes it show before the action has taken its first
    // step.
    portrait->setDisplayFrame(idle->getFrames().front().spriteFrame.get());
    portrait->runAction(engine::RepeatForever::create(engine::Animate::create(idle)));
}

int StatsMenuMeterNode::filledWidth(float value, float maximum) {
    // The negated comparison turns away NaN as well as zero and negative maxima, before the
    // division.
    if (!(maximum > 0.0f)) {
        return 0;
    }
    // Values outside the range stop at the ends: 25 of 100 fills a quarter of kBarWidth, 120 of
    // 100 fills all of it and -5 of 100 nothing.
    return std::clamp(truncatedInt(kBarWidth * value / maximum), 0, static_cast<int>(kBarWidth));
}

void StatsMenuMeterNode::draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWindow) {
    Player* player = player_.get();
    if (player == nullptr) {
        return;
    }
    const std::array<int, 3> filled{
        filledWidth(player->getHealth(), player->getMaxHealth()),
        filledWidth(player->getEnergy(), player->getMaxEnergy()),
        filledWidth(player->getExperience(), player->getExperienceToNextLevel()),
    };
    engine::CustomDrawing drawing(renderer, *this, "StatsMenuMeterNode", nodeToWindow);
    for (std::size_t bar = 0; bar < filled.size(); ++bar) {
        const float bottom = -kBarSpacing * static_cast<float>(bar);
        const float top = bottom + kBarHeight;
        const float right = kBarLeft + kBarWidth;
        const float fillEnd = kBarLeft + static_cast<float>(filled[bar]);
        drawing.setLineWidth(2.0f);
        drawing.drawRect(engine::Vec2(kBarLeft, bottom), engine::Vec2(right, top), kBlack);
        drawing.setLineWidth(1.0f);
        // The coloured part and the black remainder meet at fillEnd, so together they cover the
        // bar without overlapping. With 0 filled, the first rectangle has no width and the black
        // one spans the whole bar.
        drawing.drawSolidRect(engine::Vec2(kBarLeft, bottom), engine::Vec2(fillEnd, top), kBarColours[bar]);
        drawing.drawSolidRect(engine::Vec2(fillEnd, bottom), engine::Vec2(right, top), kBlack);
    }
}
