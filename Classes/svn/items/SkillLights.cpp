/*
 * Builds a row of light sprites over a holder picture and swaps each light's frame to match a
 * level. Making a row creates the lights, gives them their frames and then places them; later
 * changes go through setLevel alone and move nothing. The number of lights and the class are fixed
 * at construction.
 */
#include "svn/items/SkillLights.h"

#include "engine/base/Log.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

constexpr const char* kLightOff = "skills-light_01.png";
constexpr const char* kLightUnlimited = "skills-light_07.png";

const char* classColourFrame(PlayerClass playerClass) {
    switch (playerClass) {
        case PlayerClassBruiser:
            return "skills-light_05.png";
        case PlayerClassCrusader:
            return "skills-light_02.png";
        case PlayerClassScoundrel:
            return "skills-light_04.png";
        case PlayerClassWizard:
            return "skills-light_03.png";
        default:
            return "skills-light_06.png";
    }
}

}  // namespace

SkillLights* SkillLights::create(PlayerClass playerClass, int level, int count) {
    auto* lights = new SkillLights(playerClass, count);
    // The frames come before the layout, which measures the first light as it then stands.
    lights->setLevel(level);
    lights->layOutLights();
    lights->autorelease();
    return lights;
}

SkillLights::SkillLights(PlayerClass playerClass, int count) : playerClass_(playerClass) {
    addChild(engine::Sprite::create("skill-light-holder.png"));
    // At least one light is made, because layOutLights reads the front of the list without a
    // check.
    for (int index = 0; index < (count > 0 ? count : 1); ++index) {
        lights_.emplace_back(engine::Sprite::create("skill-lights.png"));
    }
}

// Lights lie one light's width apart; rows of one, two and three are centred on the node, starting
// at 0, -w/2 and -w.
void SkillLights::layOutLights() {
    const float width = lights_.front()->getContentSize().width;
    const std::size_t count = lights_.size();
    // With a width of 10, two lights sit at -5 and 5 and three at -10, 0 and 10; a longer row
    // starts at 0 and runs to the right.
    const float start = count == 2 ? -width / 2.0f : (count == 3 ? -width : 0.0f);
    for (std::size_t index = 0; index < count; ++index) {
        lights_[index]->setPosition(start + width * static_cast<float>(index), 0.0f);
        addChild(lights_[index].get(), 1);
    }
}

const char* SkillLights::frameNameForLight(int light, int level) const {
    // Tested first, since -2 would otherwise count as below zero and turn the light off.
    if (level == kBoughtUnlimitedLevel) {
        return kLightUnlimited;
    }
    if (level < light || level < 0) {
        return kLightOff;
    }
    return classColourFrame(playerClass_);
}

void SkillLights::setLevel(int level) {
    for (std::size_t index = 0; index < lights_.size(); ++index) {
        const char* name = frameNameForLight(static_cast<int>(index) + 1, level);
        engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().spriteFrameByName(name);
        if (frame == nullptr) {
            engine::logOnce(std::string("skill light ") + name, "SkillLights: the frame %s is missing", name);
            // A light whose frame is missing keeps the picture it had, and the others are still
            // updated.
            continue;
        }
        lights_[index]->setDisplayFrame(frame);
    }
}
