/*
 * Checks which frame each light of a skill shows and where the lights stand. The fixture fills the
 * shared sprite frame cache with seven small frames, as creating the lights looks them up by name.
 * The helpers then read frame names and x positions back from the finished nodes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture.h"
#include "svn/items/SkillLights.h"

namespace {

class SkillLightsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The texture is 70 wide for seven frames of 10, so frame 1 starts at x 0 and frame 7 at
        // 60.
        engine::Texture* texture = engine::Texture::createWithSize("skill-lights.png", {70, 10});
        for (int frame = 1; frame <= 7; ++frame) {
            engine::SpriteFrameCache::getInstance().addSpriteFrame(
                engine::SpriteFrame::create(texture, {10.0f * static_cast<float>(frame - 1), 0, 10, 10}),
                "skills-light_0" + std::to_string(frame) + ".png");
        }
    }
    void TearDown() override {
        // The cache is shared, so frames left in it would be visible to later tests.
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        engine::AutoreleasePool::getInstance().drain();
    }

    static std::vector<std::string> frames(SkillLights* lights) {
        std::vector<std::string> names;
        for (const auto& light : lights->getLights()) {
            names.push_back(light->getDisplayFrame()->getName());
        }
        return names;
    }
    static std::vector<float> positions(SkillLights* lights) {
        std::vector<float> xs;
        for (const auto& light : lights->getLights()) {
            xs.push_back(light->getPositionX());
        }
        return xs;
    }
};

TEST_F(SkillLightsTest, LightsShowTheLevelInTheClassColour) {
    using Frames = std::vector<std::string>;
    // Wizard at level 2 with three lights shows two in frame 03 and the last in 01. A level above
    // the count, such as 5 with two lights, lights the whole row. Level -1 shows 01 throughout and
    // -2 shows 07. A count of 0 or below still gives one light.
    const struct {
        PlayerClass playerClass;
        int count;
        int level;
        Frames shown;
    } cases[] = {
        {PlayerClassWizard, 3, 2, {"skills-light_03.png", "skills-light_03.png", "skills-light_01.png"}},
        {PlayerClassBruiser, 2, 1, {"skills-light_05.png", "skills-light_01.png"}},
        {PlayerClassCrusader, 1, 1, {"skills-light_02.png"}},
        {PlayerClassScoundrel, 2, 5, {"skills-light_04.png", "skills-light_04.png"}},
        {NoPlayerClass, 1, 1, {"skills-light_06.png"}},
        {PlayerClassWizard, 2, -1, {"skills-light_01.png", "skills-light_01.png"}},
        {PlayerClassWizard, 2, -2, {"skills-light_07.png", "skills-light_07.png"}},
        {PlayerClassWizard, 0, 1, {"skills-light_03.png"}},
        {PlayerClassWizard, -4, 0, {"skills-light_01.png"}},
    };
    for (const auto& c : cases) {
        SkillLights* lights = SkillLights::create(c.playerClass, c.level, c.count);
        EXPECT_EQ(frames(lights), c.shown) << c.count << " lights at " << c.level;
    }
    SkillLights* lights = SkillLights::create(PlayerClassCrusader, 0, 3);
    // Changing the level afterwards must repaint the lights that already exist.
    lights->setLevel(3);
    EXPECT_EQ(frames(lights), (Frames(3, "skills-light_02.png")));
}

TEST_F(SkillLightsTest, RowsAreCentredOnTheHolder) {
    // Neighbours are 10 apart, the frame width, and the row's middle is at 0: two lights stand at
    // -5 and 5, three at -10, 0 and 10.
    EXPECT_EQ(positions(SkillLights::create(PlayerClassWizard, 0, 1)), (std::vector<float>{0.0f}));
    EXPECT_EQ(positions(SkillLights::create(PlayerClassWizard, 0, 2)), (std::vector<float>{-5.0f, 5.0f}));
    EXPECT_EQ(positions(SkillLights::create(PlayerClassWizard, 0, 3)),
              (std::vector<float>{-10.0f, 0.0f, 10.0f}));
    SkillLights* lights = SkillLights::create(PlayerClassWizard, 0, 2);
    // Two lights but three children: the extra one has z order 0 and so lies behind the lights at
    // 1.
    ASSERT_EQ(lights->getChildrenCount(), 3u);
    EXPECT_EQ(lights->getChildren().front()->getZOrder(), 0);
    EXPECT_EQ(lights->getLights()[0]->getZOrder(), 1);
}

}  // namespace
