/*
 * Presses the buttons of a paged help node directly and reads back its page, arrows and labels,
 * while a listener on the message bus records what closing posts. shown() puts the node under a
 * parent and registers the listener, so a close can be seen both in the node leaving its parent
 * and in two messages in a fixed order. The router is shared by the tests and is cleared before
 * and after each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "svn/core/VTLController.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/meta/TutorialHelpNode.h"

namespace {

// The pop and dismiss messages in their order, and whether the node was visible when 68 came.
class CloseTap : public VTLController {
public:
    // Holds the node by a plain pointer, so the listener must be unregistered before the node can
    // go away.
    explicit CloseTap(engine::Node* node) : node_(node) {}
    void initializeDefaultRegistry() override {
        addMessageTypeToRegistry(MessageTypePopResponder);
        addMessageTypeToRegistry(MessageTypeTutorialNodeDismissed);
    }
    void updateWithMessage(VTLMessage* message) override {
        seen.push_back(message->getType());
        if (message->getType() == MessageTypeTutorialNodeDismissed) {
            visibleAtDismiss = node_->isVisible();
        }
    }
    std::vector<int> seen;
    // Starts as true so that a dismiss message that never arrives fails the check for a hidden
    // node.
    bool visibleAtDismiss = true;

private:
    engine::Node* node_;
};

class TutorialHelpNodeTest : public ::testing::Test {
protected:
    void SetUp() override { VTLMessageRouter::sharedMessageController()->clear(); }
    // The listener leaves the router first, and the pool is drained last because tests go on
    // reading a node after it has left its parent. tap_ is null in a test that never calls
    // shown().
    void TearDown() override {
        if (tap_) {
            tap_->unregisterForMessages();
        }
        VTLMessageRouter::sharedMessageController()->clear();
        engine::AutoreleasePool::getInstance().drain();
    }

    // A node of `count` pages "p1".."pN", shown on a parent, with a tap on the bus.
    TutorialHelpNode* shown(int count, const char* title = "Skills") {
        std::vector<std::string> pages;
        for (int page = 1; page <= count; ++page) {
            pages.push_back("p" + std::to_string(page));
        }
        parent_ = engine::Node::create();
        TutorialHelpNode* node = TutorialHelpNode::create(pages, count, title);
        parent_->addChild(node);
        tap_ = new CloseTap(node);
        // tap_ has taken a share of its own, so this gives up just the one that came from new.
        tap_->autorelease();
        tap_->registerForMessages();
        return node;
    }
    bool closed(TutorialHelpNode* node) const { return node->getParent() == nullptr && !node->isVisible(); }

    engine::RefPtr<engine::Node> parent_;
    engine::RefPtr<CloseTap> tap_;
};

TEST_F(TutorialHelpNodeTest, OnePageShowsTheExitAtOnceAndClosesOnTheFirstO) {
    TutorialHelpNode* node = shown(1, "Doors");
    EXPECT_FALSE(node->getLeftArrow()->isVisible());
    EXPECT_FALSE(node->getRightArrow()->isVisible());
    EXPECT_TRUE(node->getButtons()->isVisible());
    EXPECT_EQ(node->getTitleLabel()->getString(), "Doors 1 / 1");
    node->buttonPressed(OuyaButtonO);
    EXPECT_TRUE(closed(node));
    EXPECT_EQ(tap_->seen, (std::vector<int>{MessageTypePopResponder, MessageTypeTutorialNodeDismissed}));
    EXPECT_FALSE(tap_->visibleAtDismiss);
}

// The page index counts from 0 and the title from 1, so after two R1 presses index 2 reads "3 /
// 3". O does nothing at index 0 and 1.
TEST_F(TutorialHelpNodeTest, OClosesOnlyOnTheLastPage) {
    TutorialHelpNode* node = shown(3);
    node->buttonPressed(OuyaButtonO);
    node->buttonPressed(OuyaButtonR1);
    node->buttonPressed(OuyaButtonO);
    EXPECT_EQ(node->getCurrentPage(), 1);
    EXPECT_FALSE(node->getButtons()->isVisible());
    EXPECT_TRUE(tap_->seen.empty());
    node->buttonPressed(OuyaButtonR1);
    EXPECT_EQ(node->getTitleLabel()->getString(), "Skills 3 / 3");
    EXPECT_EQ(node->getTextLabel()->getString(), "p3");
    EXPECT_FALSE(node->getRightArrow()->isVisible());
    EXPECT_TRUE(node->getLeftArrow()->isVisible());
    EXPECT_TRUE(node->getButtons()->isVisible());
    node->buttonPressed(OuyaButtonO);
    EXPECT_TRUE(closed(node));
}

TEST_F(TutorialHelpNodeTest, EveryPagingButtonMovesOnePageAndStopsAtTheEnds) {
    // Pairs a button with the index expected after it, starting from 0 on three pages. Left
    // presses at 0 and right presses at 2 change nothing, and A and Y do not page at all.
    const std::vector<std::pair<_ouyaControllerButton, int>> presses = {
        {OuyaButtonL1, 0}, {OuyaButtonDpadLeft, 0},  {OuyaButtonStickLeft, 0},
        {OuyaButtonR1, 1}, {OuyaButtonDpadRight, 2}, {OuyaButtonStickRight, 2},
        {OuyaButtonR1, 2}, {OuyaButtonStickLeft, 1}, {OuyaButtonDpadLeft, 0},
        {OuyaButtonA, 0},  {OuyaButtonY, 0},
    };
    TutorialHelpNode* node = shown(3);
    // Paging must reuse the node's children; a page that added its own would change this count.
    const std::size_t children = node->getChildren().size();
    for (const auto& [button, page] : presses) {
        node->buttonPressed(button);
        EXPECT_EQ(node->getCurrentPage(), page) << "after button " << button;
        EXPECT_EQ(node->getChildren().size(), children);
    }
    EXPECT_TRUE(tap_->seen.empty());
}

// O would be ignored here, since index 1 is not the last of eight pages. The unmapped code closes
// anyway and posts the same two messages.
TEST_F(TutorialHelpNodeTest, TheUnmappedCodeClosesFromAnyPageAndKeepsThePage) {
    TutorialHelpNode* node = shown(8, "Using Skills");
    EXPECT_EQ(node->getTitleLabel()->getString(), "Using Skills 1 / 8");
    node->buttonPressed(OuyaButtonR1);
    node->buttonPressed(OuyaButtonUnmapped);
    EXPECT_TRUE(closed(node));
    EXPECT_EQ(node->getCurrentPage(), 1);
    EXPECT_EQ(tap_->seen, (std::vector<int>{MessageTypePopResponder, MessageTypeTutorialNodeDismissed}));
}

// The count is cut to the pages given and never falls below one: 3 with no pages gives 1, and 5
// with two pages gives 2.
TEST_F(TutorialHelpNodeTest, ACountBeyondThePagesOrNoneStillShowsAPage) {
    TutorialHelpNode* none = TutorialHelpNode::create({}, 3, "Empty");
    EXPECT_EQ(none->getPageCount(), 1);
    EXPECT_EQ(none->getTitleLabel()->getString(), "Empty 1 / 1");
    TutorialHelpNode* cut = TutorialHelpNode::create({"a", "b"}, 5, "Cut");
    EXPECT_EQ(cut->getPageCount(), 2);
}

}  // namespace
