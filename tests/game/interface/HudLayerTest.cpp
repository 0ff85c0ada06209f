/*
 * Drives the HUD through the message router and checks what it builds, opens and shows. Players
 * are added to the map before buildHud, which creates the panels, coins, labels and menus for
 * them; after that a test posts a message and reads the HUD's parts or the messages recorded by a
 * tap. Two different numbers matter: the slot, which depends on the player's class and finds its
 * menus, coin and labels, and the panel index, which decides where things are placed. The later
 * fixtures add helpers for the turn coins and for the tutorial's help pages.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Log.h"
#include "support/HudTestSupport.h"
#include "svn/core/VTLAnimationLoader.h"
#include "svn/interface/InventoryMenu.h"
#include "svn/interface/Radial.h"
#include "svn/interface/SettingsMenu.h"
#include "svn/interface/Shop.h"
#include "svn/interface/StatsMenu.h"
#include "svn/items/SkillsMenu.h"
#include "svn/loop/PassAction.h"
#include "svn/world/VTLTile.h"

namespace {

using hud_test::HelpPage;
using hud_test::HudTest;
using hud_test::MessageTap;

// Where a node is drawn in the root's space.
engine::Vec2 inRoot(HudLayer* hud, engine::Node* node) {
    // getPosition is relative to a node's parent, so it cannot be compared with HUD coordinates
    // for a nested node. Going through world space takes all the parents into account.
    return hud->getHud()->convertToNodeSpace(node->convertToWorldSpace(engine::Vec2()));
}

// Compares each part with a tolerance for rounding, since positions that went through scaling or
// conversion may be off in the last bits.
void expectAt(const engine::Vec2& actual, float x, float y) {
    EXPECT_FLOAT_EQ(actual.x, x);
    EXPECT_FLOAT_EQ(actual.y, y);
}

using HudLayerTest = HudTest;

TEST_F(HudLayerTest, RegistersForItsSeventeenTypesInOrder) {
    addPlayer(PlayerClassScoundrel);
    HudLayer* hud = buildHud();
    ASSERT_NE(hud->getHud(), nullptr);
    EXPECT_EQ(hud->getHud()->getScale(), 1.0f);
    EXPECT_TRUE(hud->isRegistered());
    // The comparison covers order as well as content, so a type that is added, removed or moved in
    // the HUD's registration needs the same change here.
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

TEST_F(HudLayerTest, PanelsGoByPanelIndexAndEmptySlotsBuildNothing) {
    struct Case {
        bool withCrusader;
        int panel;
        engine::Vec2 meters, inventory, pickup, backstab;
    };
    // The scoundrel's slot is the same in both cases, but its panel is not: alone it takes panel
    // 0, and beside a crusader it moves to panel 1. Its inventory, pickup and backstab positions
    // move along with it.
    const Case cases[] = {
        {false, 0, {162, 552}, {204, 630}, {320, 370}, {142, 252}},
        {true, 1, {1404, 580}, {1034, 630}, {892, 370}, {1204, 830}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        // Each round starts on a fresh map, so the players of the round before are not counted
        // when panels are given out.
        map_ = VTLMap::createForLoading();
        map_->setMapSize(20, 20);
        addPlayer(PlayerClassScoundrel);
        if (c.withCrusader) {
            addPlayer(PlayerClassCrusader, MapPoint{6, 6});
        }
        HudLayer* hud = buildHud();
        const int scoundrelSlot = VTLMap::slotForClass(PlayerClassScoundrel);
        expectAt(hud->getStatMeterGroup(c.panel)->getPosition(), c.meters.x, c.meters.y);
        expectAt(hud->getInventoryMenu(scoundrelSlot)->getPosition(), c.inventory.x, c.inventory.y);
        expectAt(hud->getPickupLabel(scoundrelSlot)->getPosition(), c.pickup.x, c.pickup.y);
        expectAt(hud->getBackstabLabel(scoundrelSlot)->getPosition(), c.backstab.x, c.backstab.y);
        EXPECT_TRUE(hud->getBackstabLabel(scoundrelSlot)->isVisible());
        // The coin hangs 176 below the stat meters of the same panel, so in the first case it is
        // drawn at y = 552 - 176 = 376. It is not a direct child of the root, hence the
        // conversion.
        expectAt(inRoot(hud, hud->getCoin(scoundrelSlot)), c.meters.x, c.meters.y - 176.0f);
        // Slots 1 and 3 belong to classes that are absent in both cases. Slot 0 is the crusader's
        // and has a coin just in the second case.
        EXPECT_EQ(hud->getCoin(1), nullptr);
        EXPECT_EQ(hud->getCoin(3), nullptr);
        EXPECT_EQ(hud->getCoin(0) != nullptr, c.withCrusader);
        if (c.withCrusader) {
            // The crusader has a backstab label too, but it stays hidden, so a test for null would
            // not tell the classes apart.
            EXPECT_FALSE(hud->getBackstabLabel(0)->isVisible());
        }
        expectAt(hud->getLog()->getPosition(), 892, 36);
        expectAt(hud->getCutscenePanel()->getPosition(), 640, 220);
        EXPECT_FALSE(hud->getCutscenePanel()->isVisible());
        expectAt(hud->getFog()->getPosition(), 640, 360);
        EXPECT_FLOAT_EQ(hud->getFog()->getScale(), 3.0f);
        EXPECT_EQ(hud->getTutorialIndicator(), nullptr);
        // The first HUD has to leave the scene and the router before the next is built, or it
        // would go on being drawn and receiving messages alongside it.
        hud->getHud()->removeFromParent();
        hud->unregisterForMessages();
    }
}

TEST_F(HudLayerTest, TheTutorialShowsItsReminderAndHidesTheCoins) {
    // Must be set before buildHud, because the reminder already exists when that returns.
    getGameSettings()->inTutorial = true;
    addPlayer(PlayerClassWizard);
    HudLayer* hud = buildHud();
    ASSERT_NE(hud->getTutorialIndicator(), nullptr);
    expectAt(hud->getTutorialIndicator()->getPosition(), 130, 84);
    // The renderer has the label's text to find only after a frame has been drawn.
    frame();
    EXPECT_NE(renderer.find("Label", "Press R2 to review your objective"), nullptr);
    EXPECT_FALSE(hud->getCoin(VTLMap::slotForClass(PlayerClassWizard))->isVisible());
}

// Each request opens its player's menu where the player is drawn, then pushes it, after the request's
// other receivers.
TEST_F(HudLayerTest, MenusOpenAtThePlayerAndArePushedAfterTheRequest) {
    // With the map moved, a player's position in the map differs from where it is drawn, so a menu
    // placed by the plain map position would miss the expected point.
    map_->setPosition(100.0f, 50.0f);
    Player* wizard = addPlayer(PlayerClassWizard);
    HudLayer* hud = buildHud();
    const engine::Vec2 drawn = hud->getHud()->convertToNodeSpace(wizard->convertToWorldSpace(engine::Vec2()));
    const int slot = VTLMap::slotForClass(PlayerClassWizard);
    struct Case {
        _messageType request;
        engine::Node* menu;
        // How far below the player the menu opens. The skills menu is the one that is lowered.
        float drop;
    };
    const Case cases[] = {
        {MessageTypeInventoryRequested, hud->getInventoryMenu(slot), 0.0f},
        {MessageTypeRadialRequested, hud->getRadial(slot), 0.0f},
        {MessageTypeSkillsMenuRequested, hud->getSkillsMenu(slot), 48.0f},
        {MessageTypeStatsMenuRequested, hud->getStatsMenu(slot), 0.0f},
        {MessageTypeSettingsMenuRequested, hud->getSettingsMenu(slot), 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        // A new tap for each case, listening to two types, so its record holds just this request
        // and the push that answers it. The order of the two is checked and not merely their
        // presence.
        MessageTap* order = MessageTap::create({c.request, MessageTypePushResponder});
        order->registerForMessages();
        post(c.request, wizard);
        EXPECT_EQ(order->types(), (std::vector<int>{c.request, MessageTypePushResponder}));
        VTLMessage* push = order->first(MessageTypePushResponder);
        ASSERT_NE(push, nullptr);
        EXPECT_EQ(hud_test::integerOf(push, MessageArgKind), 1);
        EXPECT_EQ(push->objectForArg(MessageArgActor), wizard);
        EXPECT_EQ(push->objectForArg(MessageArgNode), c.menu);
        EXPECT_TRUE(c.menu->isVisible());
        expectAt(c.menu->getPosition(), drawn.x, drawn.y - c.drop);
        order->unregisterForMessages();
        // Nothing in this test closes the menu, so it is hidden by hand and the next case starts
        // with it out of sight.
        c.menu->setVisible(false);
    }
}

TEST_F(HudLayerTest, RequestsForAPlayerTheHudDoesNotHoldAreIgnoredWithOneLine) {
    addPlayer(PlayerClassWizard);
    buildHud();
    // A valid player that was never added to the map, so the HUD has no slot filled with it.
    Player* stranger = Player::create();
    for (_messageType request :
         {MessageTypeInventoryRequested, MessageTypeRadialRequested, MessageTypeSkillsMenuRequested,
          MessageTypeStatsMenuRequested, MessageTypeSettingsMenuRequested, MessageTypeShopRequested}) {
        SCOPED_TRACE(request);
        // The capture lives for one round, so the count of 2 is one line for the stranger and one
        // for the null player. The shop request is refused in the same way as the menus.
        engine::LogCapture log;
        post(request, stranger);
        post(request, nullptr);
        EXPECT_EQ(log.count("for a player it does not hold"), 2);
    }
    EXPECT_EQ(tap_->count(MessageTypePushResponder), 0);
}

TEST_F(HudLayerTest, TheShopOpensUnmovedForOnePlayerAtATime) {
    Player* wizard = addPlayer(PlayerClassWizard);
    Player* crusader = addPlayer(PlayerClassCrusader, MapPoint{7, 7});
    HudLayer* hud = buildHud();
    post(MessageTypeShopRequested, wizard);
    ASSERT_EQ(tap_->count(MessageTypePushResponder), 1);
    EXPECT_EQ(tap_->first(MessageTypePushResponder)->objectForArg(MessageArgNode), hud->getShop());
    EXPECT_TRUE(hud->getShop()->isOpen());
    // Unlike the player menus, the shop is not moved to the player who asked for it.
    expectAt(hud->getShop()->getPosition(), 0, 0);
    // While the shop is open for the wizard, neither another player nor the wizard again can open
    // it: the number of pushes stays at 1.
    post(MessageTypeShopRequested, crusader);
    post(MessageTypeShopRequested, wizard);
    EXPECT_EQ(tap_->count(MessageTypePushResponder), 1);
}

TEST_F(HudLayerTest, PickupLabelsNameTheItemUnderEachPlayer) {
    Player* wizard = addPlayer(PlayerClassWizard);
    HudLayer* hud = buildHud();
    engine::Label* label = hud->getPickupLabel(VTLMap::slotForClass(PlayerClassWizard));
    // The old text proves that the message rewrites the label. Without it, an empty label could
    // simply mean that nothing had happened.
    label->setString("stale");
    post(MessageTypeActorMoved);
    EXPECT_EQ(label->getString(), "");
    // Each step changes the map or the player first and then posts a different message, so
    // together they show that a move, a drop, a pickup and a turn end all refresh the label.
    map_->addItem(item("Sword"), wizard->getMapPoint());
    post(MessageTypeItemDropped);
    EXPECT_EQ(label->getString(), "Press 'A' to pick up Sword");
    // With a limit of 0 even an empty inventory is full, so the label names the item and gives the
    // reason instead of the key to press.
    wizard->setMaxInvSize(0);
    post(MessageTypeItemPickedUp);
    EXPECT_EQ(label->getString(), "Sword\n(Inventory full)");
    map_->removeItem(map_->getTileAtPoint(wizard->getMapPoint())->getItem());
    post(MessageTypeTurnEnded);
    EXPECT_EQ(label->getString(), "");
}

// A player that dies while its menus are open leaves them deaf: no press posts, closes or reads it.
TEST_F(HudLayerTest, MenusOfAPlayerThatIsGoneIgnorePresses) {
    // Made directly and not through addPlayer, so the map does not come to hold it and letting go
    // of this reference can destroy it.
    engine::RefPtr<Player> wizard(Player::create());
    wizard->initWithPlayerClass(PlayerClassWizard, nullptr);
    // Gold, a skill point, a potion, a skill and an item for sale give the menus something that a
    // press could otherwise act on.
    wizard->setGold(100);
    wizard->setSkillPoints(1.0f);
    wizard->getInventory()->addObject(item("Health Potion"));
    addActiveSkill(wizard.get(), "Teleport", 1);
    map_->getShopItems()->addObject(item("Sword"));
    Shop* shop = Shop::createShop();
    // The casts below go by position in this list, so a change in its order must be made there
    // too. The shop comes last and is opened through its own pointer.
    const std::vector<engine::Node*> menus{
        InventoryMenu::create(wizard.get()), Radial::create(wizard.get()),
        SkillsMenu::create(wizard.get()),    StatsMenu::create(wizard.get()),
        SettingsMenu::create(wizard.get()),  shop};
    for (engine::Node* menu : menus) {
        scene()->addChild(menu);
    }
    static_cast<InventoryMenu*>(menus[0])->open();
    static_cast<Radial*>(menus[1])->open();
    static_cast<SkillsMenu*>(menus[2])->open();
    static_cast<StatsMenu*>(menus[3])->open();
    static_cast<SettingsMenu*>(menus[4])->open();
    shop->open(wizard.get());
    wizard->getSkills()->removeAllObjects();
    wizard->getInventory()->removeAllObjects();
    // A weak reference does not keep the player alive, so it can tell whether the player is really
    // gone. The check after the drain matters: if something still held the player, the presses
    // below would prove nothing.
    const engine::WeakRef<Player> gone(wizard.get());
    wizard = nullptr;
    engine::AutoreleasePool::getInstance().drain();
    ASSERT_FALSE(gone);
    // Opening the menus may have posted messages; clearing the tap leaves just those caused by the
    // presses.
    tap_->clear();

    for (engine::Node* menu : menus) {
        // The menus are held as nodes, so their responder side has to be looked up at run time.
        auto* responder = dynamic_cast<MenuResponder*>(menu);
        ASSERT_NE(responder, nullptr);
        // Walks the whole range of button values from OuyaButtonDpadUp to OuyaButtonR2, which
        // relies on the values between them being valid buttons.
        for (int button = OuyaButtonDpadUp; button <= OuyaButtonR2; ++button) {
            responder->buttonPressed(static_cast<_ouyaControllerButton>(button));
        }
        frame();
        EXPECT_TRUE(menu->isVisible());
    }
    EXPECT_EQ(tap_->messages.size(), 0u);
    static_cast<SettingsMenu*>(menus[4])->close();
}

class HudCoinTest : public HudTest {
protected:
    // The last frame of the coin animation of that name.
    static std::string lastFrameOf(const std::string& animation) {
        // A missing animation gives "-", so the comparison fails with a readable name instead of
        // the test crashing on a null pointer.
        engine::Animation* played =
            VTLAnimationLoader::animationSetWithName("coin", "multiplayer-coins")->getAnimation(animation);
        return played != nullptr ? played->getFrames().back().spriteFrame->getName() : "-";
    }
    static std::string shownFrame(MultiplayerCoin* coin) {
        return coin->getSprite()->getDisplayFrame()->getName();
    }
    // Runs enough frames for a coin's animation to end. If a flip were made longer than 30 frames,
    // the tests would read a picture from the middle of it.
    static void settle() {
        for (int step = 0; step < 30; ++step) {
            frame();
        }
    }
    // Posts a decided turn for the player. The action is a pass in both cases; what varies is the
    // model's takesTurnForPlayer, which is what the coin must follow. The model comes from new, so
    // it is handed to the autorelease pool here.
    static void decide(Player* player, bool takesTurn) {
        auto* model = new TurnActionModel("Attack");
        model->autorelease();
        model->takesTurnForPlayer = takesTurn;
        VTLMessage* message = VTLMessage::create(MessageTypePlayerTurnDecided);
        message->setObjectForArg(player, MessageArgActor);
        message->setObjectForArg(PassAction::create(player, model), MessageArgTurnAction);
        VTLMessageRouter::sharedMessageController()->addMessage(message);
    }
};

TEST_F(HudCoinTest, ADecisionThatTakesTheTurnFlipsTheDecidersCoinAndTheTurnEndFlipsAllBack) {
    Player* scoundrel = addPlayer(PlayerClassScoundrel);
    addPlayer(PlayerClassWizard, MapPoint{8, 8});
    HudLayer* hud = buildHud();
    MultiplayerCoin* scoundrelCoin = hud->getCoin(VTLMap::slotForClass(PlayerClassScoundrel));
    MultiplayerCoin* wizardCoin = hud->getCoin(VTLMap::slotForClass(PlayerClassWizard));
    // Lets any animation from building the HUD finish, so that the counts of running actions below
    // can start from 0.
    settle();

    // A decision that does not use up the turn leaves the coin alone.
    decide(scoundrel, false);
    EXPECT_EQ(scoundrelCoin->getSprite()->numberOfRunningActions(), 0u);
    decide(scoundrel, true);
    EXPECT_EQ(scoundrelCoin->getSprite()->numberOfRunningActions(), 1u);
    EXPECT_EQ(wizardCoin->getSprite()->numberOfRunningActions(), 0u);
    settle();
    EXPECT_EQ(shownFrame(scoundrelCoin), lastFrameOf("flip-scoundrel"));

    // The turn end turns back both coins, including the wizard's, which had not been flipped in
    // this turn.
    post(MessageTypeTurnEnded);
    EXPECT_EQ(wizardCoin->getSprite()->numberOfRunningActions(), 1u);
    settle();
    EXPECT_EQ(shownFrame(scoundrelCoin), lastFrameOf("unflip-scoundrel"));
    EXPECT_EQ(shownFrame(wizardCoin), lastFrameOf("unflip-wizard"));
}

TEST_F(HudLayerTest, TurnEndsKeepOneEmptyLogLineBetweenTurns) {
    addPlayer(PlayerClassWizard);
    HudLayer* hud = buildHud();
    postText(MessageTypeLogRequested, "Wizard faced Up.");
    post(MessageTypeTurnEnded);
    // The second turn end finds the log already closed by an empty line and adds no other, so
    // there are two lines and not three.
    post(MessageTypeTurnEnded);
    const auto& lines = hud->getLog()->getLines()->getChildren();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(static_cast<engine::Label*>(lines[0].get())->getString(), "Wizard faced Up.");
    EXPECT_EQ(static_cast<engine::Label*>(lines[1].get())->getString(), "");
}

TEST_F(HudLayerTest, CutsceneTextShowsLineByLineUntilTheSceneEnds) {
    addPlayer(PlayerClassWizard);
    HudLayer* hud = buildHud();
    HudElementBg* panel = hud->getCutscenePanel();
    // The start of the scene shows the panel, before any text has arrived.
    post(MessageTypeCutsceneBegan);
    EXPECT_TRUE(panel->isVisible());
    postText(MessageTypeCutsceneTextRequested, "a\nb");
    frame();
    ASSERT_EQ(panel->getLines().size(), 2u);
    EXPECT_TRUE(panel->getLines()[0]->isVisible());
    EXPECT_FALSE(panel->getLines()[1]->isVisible());
    // The second line is due 4 seconds after the first. The loop runs slightly past that so that
    // rounding in the sum of frame times cannot leave it one frame short.
    for (float elapsed = 0.0f; elapsed < 4.05f; elapsed += kFrame) {
        frame();
    }
    EXPECT_TRUE(panel->getLines()[1]->isVisible());
    post(MessageTypeCutsceneEnded);
    EXPECT_FALSE(panel->isVisible());
}

// Sets up a tutorial with one wizard, a built HUD and bound input, so that opening and closing a
// help page can be followed in the number of responders for the player's slot. That number is 1
// with no page open and 2 with one, and a higher one would mean a closed page still receives
// presses.
class HelpPageTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // Comes before buildHud, which needs the flag to create the reminder that these tests
        // watch.
        getGameSettings()->inTutorial = true;
        wizard = addPlayer(PlayerClassWizard);
        hud = buildHud();
        bindInput();
        slot = 0;
    }
    // Sends a tutorial request in the wizard's name. A null page is a valid request: it asks for
    // the page shown last, and does nothing if there has been none.
    void requestPage(engine::Node* page) {
        VTLMessage* message = VTLMessage::create(MessageTypeTutorialNodeRequested);
        message->setObjectForArg(wizard, MessageArgActor);
        message->setObjectForArg(page, MessageArgNode);
        VTLMessageRouter::sharedMessageController()->addMessage(message);
    }
    Player* wizard = nullptr;
    HudLayer* hud = nullptr;
    int slot = 0;
};

TEST_F(HelpPageTest, APageIsShownClosedAndBroughtBack) {
    // No page has been shown yet, so there is nothing to bring back: no responder is pushed and
    // the reminder stays visible.
    requestPage(nullptr);
    EXPECT_EQ(tap_->count(MessageTypePushResponder), 0);
    EXPECT_TRUE(hud->getTutorialIndicator()->isVisible());

    // The test keeps its own reference so that the page can be read after it has closed.
    engine::RefPtr<HelpPage> page(HelpPage::create(wizard));
    requestPage(page.get());
    EXPECT_EQ(page->getParent(), hud->getHud());
    EXPECT_EQ(page->getZOrder(), 10);
    expectAt(page->getPosition(), 640, 360);
    // The reminder and an open page take turns: showing the page hides it, and closing the page
    // brings it back.
    EXPECT_FALSE(hud->getTutorialIndicator()->isVisible());
    EXPECT_EQ(tap_->count(MessageTypePushResponder), 1);
    EXPECT_EQ(input_->getResponderCount(slot), 2u);

    // The press goes to the page directly and not through the input, and the page closes itself,
    // giving up its place among the responders.
    page->buttonPressed(OuyaButtonA);
    EXPECT_EQ(input_->getResponderCount(slot), 1u);
    EXPECT_TRUE(hud->getTutorialIndicator()->isVisible());

    // With a page known from before, the null request puts that same page back at the same place
    // and pushes it a second time.
    requestPage(nullptr);
    EXPECT_EQ(page->getParent(), hud->getHud());
    expectAt(page->getPosition(), 640, 360);
    EXPECT_TRUE(page->isVisible());
    EXPECT_FALSE(hud->getTutorialIndicator()->isVisible());
    EXPECT_EQ(tap_->count(MessageTypePushResponder), 2);
    EXPECT_EQ(input_->getResponderCount(slot), 2u);
}

// The open page gives its responder back before the new one is pushed, and lives to the frame's end.
TEST_F(HelpPageTest, APageReplacedWhileOpenLeavesOneResponder) {
    // Held weakly, so that the test itself does not keep the first page alive and can see when it
    // goes.
    engine::WeakRef<HelpPage> first(HelpPage::create(wizard));
    requestPage(first.get());
    tap_->clear();
    requestPage(HelpPage::create(wizard));
    // The pop must come first. In the other order the pop could take the new page off and leave
    // the replaced one receiving presses.
    EXPECT_EQ(tap_->types(), (std::vector<int>{MessageTypePopResponder, MessageTypePushResponder}));
    EXPECT_EQ(input_->getResponderCount(slot), 2u);
    EXPECT_TRUE(first);
    tap_->clear();
    // The replaced page survives the request and is gone after the next frame, so code still
    // running on it during the request does not lose its object.
    frame();
    EXPECT_FALSE(first);

    // Closing the second page must bring the count back to 1, which shows that the first page left
    // no responder behind.
    static_cast<HelpPage*>(hud->getTutorialNode())->buttonPressed(OuyaButtonA);
    EXPECT_EQ(input_->getResponderCount(slot), 1u);
}

}  // namespace
