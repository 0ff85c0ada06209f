/*
 * Checks what a controller adds to its monster: icons for certain traits when it is created, and a
 * clean-up buff when the monster dies. The first test reads the sprite's children directly; the
 * second posts death messages and counts the buffs applied in return, so the controller is
 * registered before them.
 */
#include <gtest/gtest.h>

#include "FlowTestSupport.h"
#include "engine/scene/Sprite.h"
#include "svn/effects/MonsterDeathController.h"
#include "svn/loop/MonsterController.h"

namespace {

using flow_test::FlowLevelTest;

class MonsterControllerTest : public FlowLevelTest {};

TEST_F(MonsterControllerTest, LoveAndPeaceBobOverTheSpriteAndOtherTraitsShowNothing) {
    Monster* monster = monsterAt(MapPoint(5, 5));
    monster->addTraitName("Love");
    monster->addTraitName("Stat Leech");
    monster->addTraitName("Peace");
    const std::size_t before = monster->getSprite()->getChildrenCount();
    engine::RefPtr<MonsterController> controller = MonsterController::create(monster);
    const auto& children = monster->getSprite()->getChildren();
    ASSERT_EQ(children.size(), before + 2);
    for (std::size_t index : {before, before + 1}) {
        auto* icon = dynamic_cast<engine::Sprite*>(children[index].get());
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->getDisplayName(), index == before ? "heart.png" : "peace.png");
        EXPECT_EQ(icon->getZOrder(), 1);
        EXPECT_EQ(icon->getPosition(), engine::Vec2(40, 32));
        EXPECT_EQ(icon->numberOfRunningActions(), 1u);
    }
    auto* heart = children[before].get();
    // The icon rises 12 points, from 32 to 44, in 0.8 s and sinks back in the next 0.8. Another
    // 0.4 s is halfway through the second rise, where a linear move would stand at 38; anything
    // above that shows the easing.
    turn_test::advance(0.8, 0.05f);
    EXPECT_NEAR(heart->getPosition().y, 44.0f, 0.01f);
    turn_test::advance(0.8, 0.05f);
    EXPECT_NEAR(heart->getPosition().y, 32.0f, 0.01f);
    turn_test::advance(0.4, 0.05f);
    EXPECT_GT(heart->getPosition().y, 38.0f) << "eased: more than half the rise in half the time, and again";
}

TEST_F(MonsterControllerTest, ADeadMonsterGetsOneCorpseCleanUpAndOnlyItsOwn) {
    Monster* monster = monsterAt(MapPoint(5, 5));
    Monster* other = monsterAt(MapPoint(9, 9));
    engine::RefPtr<MonsterController> controller = MonsterController::create(monster);
    controller->registerForMessages();
    turn_test::Recorder* applied = tap({MessageTypeBuffApplied});
    other->setHealth(0.0f);
    post(request(MessageTypeActorDied, other));
    EXPECT_EQ(applied->count(MessageTypeBuffApplied), 0);

    monster->setHealth(0.0f);
    VTLMessage* died = request(MessageTypeActorDied, monster);
    post(died);
    post(request(MessageTypeActorDied, monster));
    // The same death arrives twice over the bus and once by a direct call. Only the first may add
    // a clean-up, hence the exact count of one.
    controller->actorDied(died);
    ASSERT_EQ(applied->count(MessageTypeBuffApplied), 1);
    VTLMessage* cleanUp = applied->entries[0].message.get();
    EXPECT_EQ(cleanUp->objectForArg(MessageArgActor), monster);
    EXPECT_NE(dynamic_cast<MonsterDeathController*>(cleanUp->objectForArg(MessageArgBuff)), nullptr);
    EXPECT_NE(controller->buffControllerNamed("monsterDeath"), nullptr) << "the corpse took it";
}

}  // namespace
