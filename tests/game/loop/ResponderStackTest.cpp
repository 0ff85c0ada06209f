/*
 * Sends keys and push and pop messages to the input layer and checks which responder hears them.
 * Each bound player has a stack with the game responder at the bottom; a menu or a targeting
 * overlay goes on top and takes the keys until it is popped. Controllers are numbered from 1 and
 * stacks from 0, so controller 1 feeds stack 0. Small recording classes act as menus and delegates
 * and write down what reaches them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputTestSupport.h"
#include "engine/base/Log.h"
#include "svn/loop/GameInputResponder.h"
#include "svn/loop/MenuInputResponder.h"
#include "svn/loop/MenuResponder.h"
#include "svn/loop/TargetingInputResponder.h"
#include "svn/loop/TargetingLayer.h"

namespace {

// A menu node that writes down the buttons it gets, "+code" pressed and "-code" released.
class RecordingMenu : public engine::Node, public MenuResponder {
public:
    // The new menu belongs to the autorelease pool until something else holds it, so a test that
    // drains the pool keeps its own reference.
    static RecordingMenu* create() {
        auto* menu = new RecordingMenu();
        menu->autorelease();
        return menu;
    }
    void buttonPressed(_ouyaControllerButton button) override { buttons.push_back(button); }
    void buttonReleased(_ouyaControllerButton button) override { buttons.push_back(-button); }

    std::vector<int> buttons;
};

// A delegate that writes down what it is told and may act while it is told.
class RecordingDelegate : public engine::Ref, public VTLTargetingDelegate {
public:
    static RecordingDelegate* create() {
        auto* delegate = new RecordingDelegate();
        delegate->autorelease();
        return delegate;
    }
    void targetSelected(MapPoint point) override {
        // The note is made before the callback runs, so told already holds the selection when the
        // callback replaces the overlay.
        told.push_back("selected " + std::to_string(point.x) + "," + std::to_string(point.y));
        if (onSelected) {
            onSelected();
        }
    }
    void targetingCancelled() override { told.push_back("cancelled"); }

    std::vector<std::string> told;
    std::function<void()> onSelected;
};

// Kind 1 goes with a menu and kind 2 with a targeting overlay. The number is boxed, because the
// message carries its arguments as objects.
void postPush(Player* player, int kind, engine::Node* node) {
    VTLMessage* message = VTLMessage::create(MessageTypePushResponder);
    message->setObjectForArg(player, MessageArgActor);
    message->setObjectForArg(engine::Integer::create(kind), MessageArgKind);
    message->setObjectForArg(node, MessageArgNode);
    VTLMessageRouter::sharedMessageController()->addMessage(message);
}

void postPop(Player* player) {
    VTLMessage* message = VTLMessage::create(MessageTypePopResponder);
    message->setObjectForArg(player, MessageArgActor);
    VTLMessageRouter::sharedMessageController()->addMessage(message);
}

class ResponderStackTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        player = playerOnLevel(PlayerClassCrusader, MapPoint(10, 10));
        layer->mapPlayerToController(player, 1);
    }

    // Targets are offsets from the player's cell, here (10,10), and reach the delegate as absolute
    // cells: (0,-1) is told as 10,9.
    TargetingLayer* overlay(RecordingDelegate* delegate, std::vector<MapPoint> offsets) {
        return TargetingLayer::createWithTargetOffsets(std::move(offsets), player->getMapPoint(), delegate,
                                                       PlayerClassCrusader);
    }

    Player* player = nullptr;
};

TEST_F(ResponderStackTest, AnOpenMenuGetsItsPlayersButtonsButNeverHome) {
    RecordingMenu* menu = RecordingMenu::create();
    postPush(player, 1, menu);
    ASSERT_EQ(layer->getResponderCount(0), 2u);
    for (char c : {'w', 'v', 'g', 'a', 'q'}) {
        type(c);
    }
    EXPECT_EQ(menu->buttons, (std::vector<int>{OuyaButtonDpadUp, OuyaButtonO, OuyaButtonA, OuyaButtonDpadLeft,
                                               OuyaButtonDpadDown}));
    layer->getTopResponder(0)->buttonReleased('v');
    EXPECT_EQ(menu->buttons.back(), -OuyaButtonO);
    // Home passes the open menu by and asks for the title scene, so the menu's record stays at
    // five presses and one release.
    type('b');
    EXPECT_TRUE(layer->wasTitleSceneRequested());
    EXPECT_EQ(menu->buttons.size(), 6u);

    postPop(player);
    EXPECT_EQ(layer->getResponderCount(0), 1u);
    EXPECT_NE(dynamic_cast<GameInputResponder*>(layer->getTopResponder(0)), nullptr);
}

TEST_F(ResponderStackTest, APushThatFitsNoStackOrNoNodePushesNothing) {
    Player* stranger = Player::create();
    RecordingMenu* menu = RecordingMenu::create();
    engine::Node* plainNode = engine::Node::create();
    engine::LogCapture log;
    // Each push fails for its own reason: a player without a slot, an unknown kind, a node that is
    // no menu, a menu offered as a targeting overlay, and no node at all. One log entry for each
    // makes the five.
    postPush(stranger, 1, menu);
    postPush(player, 3, menu);
    postPush(player, 1, plainNode);
    postPush(player, 2, menu);
    postPush(player, 1, nullptr);
    EXPECT_EQ(layer->getResponderCount(0), 1u);
    EXPECT_EQ(log.count("push"), 5);

    // Stacks run from 0 to 3 and controllers from 1 to 4, so these calls try the values just
    // outside those ranges.
    layer->pushResponder(4, RecordingResponder::create(player, nullptr));
    layer->pushResponder(-1, RecordingResponder::create(player, nullptr));
    layer->popResponder(4);
    layer->mapPlayerToController(stranger, 0);
    layer->mapPlayerToController(stranger, 5);
    EXPECT_EQ(log.count("onto input stack"), 2);
    EXPECT_EQ(log.count("no input stack 4 to pop"), 1);
    EXPECT_EQ(log.count("not bound"), 2);
    for (int slot = 1; slot < 4; ++slot) {
        EXPECT_EQ(layer->getResponderCount(slot), 0u);
    }
}

TEST_F(ResponderStackTest, AnUnbalancedPopKeepsTheGameResponder) {
    engine::LogCapture log;
    // With nothing pushed, a pop would take the game responder and leave the player without
    // control, so it is refused and logged.
    postPop(player);
    postPop(player);
    EXPECT_EQ(layer->getResponderCount(0), 1u);
    EXPECT_EQ(log.count("keeps its game responder"), 2);
    InputMessageTap* faces = tap({MessageTypeFaceDirectionRequested});
    type('e');
    EXPECT_EQ(faces->take(), std::vector<std::string>{"9(0)"});

    // Neither a pop for an unbound player nor one on an empty stack may disturb stack 0.
    postPop(Player::create());
    layer->popResponder(2);
    EXPECT_EQ(layer->getResponderCount(0), 1u);
}

TEST_F(ResponderStackTest, RebindingMovesThePlayerAndACharacterOfSeveralMappingsReachesEach) {
    // A player sits in one slot at a time: binding to controller 2 fills slot 1 and empties slot 0
    // along with its stack.
    layer->mapPlayerToController(player, 2);
    EXPECT_EQ(layer->getPlayerForSlot(0), nullptr);
    EXPECT_EQ(layer->getResponderCount(0), 0u);
    EXPECT_EQ(layer->getPlayerForSlot(1), player);

    Player* third = playerOnLevel(PlayerClassWizard, MapPoint(3, 3));
    Player* first = playerOnLevel(PlayerClassScoundrel, MapPoint(4, 4));
    layer->mapPlayerToController(first, 1);
    layer->mapPlayerToController(third, 3);
    std::string firstHeard, thirdHeard;
    layer->pushResponder(0, RecordingResponder::create(first, &firstHeard));
    layer->pushResponder(2, RecordingResponder::create(third, &thirdHeard));
    type('<');
    EXPECT_EQ(firstHeard, "<");
    EXPECT_EQ(thirdHeard, "<") << "both mappings hold the spare character";
}

TEST_F(ResponderStackTest, AMenuThatIsGoneHearsNothing) {
    engine::RefPtr<RecordingMenu> menu(RecordingMenu::create());
    postPush(player, 1, menu);
    // Draining the pool and dropping the last reference destroys the menu while its responder is
    // still on the stack. The responder therefore must not own the menu, and the key has to end
    // there without touching it.
    engine::AutoreleasePool::getInstance().drain();
    menu = nullptr;
    type('v');
    EXPECT_EQ(layer->getResponderCount(0), 2u);
}

TEST_F(ResponderStackTest, TargetingMovesWithTheDPadConfirmsWithOAndCancelsWithA) {
    RecordingDelegate* delegate = RecordingDelegate::create();
    TargetingLayer* targets =
        overlay(delegate, {MapPoint(0, 1), MapPoint(0, -1), MapPoint(1, 0), MapPoint(-1, 0)});
    postPush(player, 2, targets);
    ASSERT_EQ(layer->getResponderCount(0), 2u);
    // The steps build on each other, starting at (0,1), where the first 'e' finds nothing above
    // and stays. Every second step returns to (0,-1), so a later key that did nothing would show
    // up as a wrong offset.
    const struct {
        char c;
        MapPoint selected;
    } steps[] = {
        {'e', MapPoint(0, 1)},  {'t', MapPoint(0, -1)}, {'e', MapPoint(0, 1)},  {'f', MapPoint(0, -1)},
        {'d', MapPoint(1, 0)},  {'2', MapPoint(0, -1)}, {'a', MapPoint(-1, 0)}, {'1', MapPoint(0, -1)},
        {'c', MapPoint(1, 0)},  {'3', MapPoint(0, -1)}, {'w', MapPoint(0, 1)},  {'4', MapPoint(0, -1)},
        {'z', MapPoint(-1, 0)}, {'<', MapPoint(0, -1)},
    };
    for (const auto& step : steps) {
        type(step.c);
        EXPECT_EQ(targets->getSelectedOffset(), step.selected) << "'" << step.c << "'";
    }
    type('v');
    EXPECT_EQ(delegate->told, std::vector<std::string>{"selected 10,9"});
    EXPECT_EQ(targets->getParent(), nullptr);

    TargetingLayer* second = overlay(delegate, {MapPoint(2, 0)});
    postPop(player);
    postPush(player, 2, second);
    type('g');
    EXPECT_EQ(delegate->told.back(), "cancelled");
    EXPECT_EQ(second->getParent(), nullptr);
    EXPECT_EQ(second->getCrosshair(), nullptr);
}

TEST_F(ResponderStackTest, ADelegateMayPopAndPushAnotherOverlayWhileItIsTold) {
    engine::RefPtr<RecordingDelegate> delegate(RecordingDelegate::create());
    postPush(player, 2, overlay(delegate, {MapPoint(1, 0)}));
    // The pop and the push are posted from inside targetSelected, so the stack changes while the
    // first overlay is still handling the key.
    delegate->onSelected = [this, told = delegate.get()] {
        told->onSelected = nullptr;
        postPop(player);
        postPush(player, 2, overlay(told, {MapPoint(0, 1)}));
    };
    engine::AutoreleasePool::getInstance().drain();
    type('v');
    // A single entry shows that the same key press did not also confirm the new overlay, which now
    // waits at offset (0,1).
    EXPECT_EQ(delegate->told, std::vector<std::string>{"selected 11,10"});
    auto* top = dynamic_cast<TargetingInputResponder*>(layer->getTopResponder(0));
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->getOverlay()->getSelectedOffset(), MapPoint(0, 1));
    EXPECT_EQ(layer->getResponderCount(0), 2u);
    engine::AutoreleasePool::getInstance().drain();
    type('v');
    EXPECT_EQ(delegate->told.back(), "selected 10,11");

    // A delegate that has gone is told nothing; the overlay still leaves.
    postPop(player);
    // Only the pool holds this delegate, so the drain destroys it while the overlay is still open.
    postPush(player, 2, overlay(RecordingDelegate::create(), {MapPoint(1, 1)}));
    engine::AutoreleasePool::getInstance().drain();
    auto* orphan = dynamic_cast<TargetingInputResponder*>(layer->getTopResponder(0));
    ASSERT_NE(orphan, nullptr);
    // Holds the overlay, so that its parent can still be read after it has left the level.
    engine::RefPtr<TargetingLayer> last(orphan->getOverlay());
    type('v');
    EXPECT_EQ(last->getParent(), nullptr);
}

}  // namespace
