#include <gtest/gtest.h>

#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/interface/HudLayer.h"
#include "svn/world/Player.h"

namespace {

class HudLayerTest : public ::testing::Test {
protected:
    void SetUp() override { VTLMessageRouter::sharedMessageController()->clear(); }
    void TearDown() override {
        VTLMessageRouter::sharedMessageController()->clear();
        engine::AutoreleasePool::getInstance().drain();
    }

    static Player* player(PlayerClass playerClass) {
        Player* player = Player::create();
        player->initWithPlayerClass(playerClass, nullptr);
        return player;
    }
};

TEST_F(HudLayerTest, RegistersForItsSeventeenTypesInOrder) {
    HudLayer::PlayerSlots slots{};
    slots[2] = player(PlayerClassScoundrel);
    engine::RefPtr<HudLayer> hud(HudLayer::create(slots));
    ASSERT_NE(hud->getHud(), nullptr);
    EXPECT_EQ(hud->getHud()->getScale(), 1.0f);

    hud->registerForMessages();
    EXPECT_TRUE(hud->isRegistered());
    const std::vector<_messageType> expected{MessageTypeLogRequested,
                                             MessageTypeInventoryRequested,
                                             MessageTypeRadialRequested,
                                             MessageTypeSkillsMenuRequested,
                                             MessageTypeStatsMenuRequested,
                                             MessageTypeSettingsMenuRequested,
                                             MessageTypeShopRequested,
                                             MessageTypeCutsceneBegan,
                                             MessageTypeCutsceneEnded,
                                             MessageTypeCutsceneTextRequested,
                                             MessageTypeTutorialNodeRequested,
                                             MessageTypeTutorialNodeDismissed,
                                             MessageTypePlayerTurnDecided,
                                             MessageTypeTurnEnded,
                                             MessageTypeItemDropped,
                                             MessageTypeItemPickedUp,
                                             MessageTypeActorMoved};
    EXPECT_EQ(hud->getRegistry(), expected);
}

}  // namespace
