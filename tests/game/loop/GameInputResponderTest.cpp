/*
 * Checks which request each character posts for a player, and how the walking characters depend on
 * what lies in the next cell. A test types a character into the layer, the player's responder
 * answers with a message, and the tap turns that into a number with the direction in brackets.
 * Walking tests first arrange the four cells around the player at (10, 10), where up means a
 * larger y.
 */
#include "svn/loop/GameInputResponder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputTestSupport.h"

namespace {

// The tap hears only these types, so an empty answer means that none of them was posted.
const std::vector<_messageType> kRequests = {
    MessageTypeMoveRequested,          MessageTypeSwapRequested,         MessageTypeShopRequested,
    MessageTypeAttackRequested,        MessageTypePickupRequested,       MessageTypeTargetedAttackRequested,
    MessageTypeFaceDirectionRequested, MessageTypePassRequested,         MessageTypeUseStairsRequested,
    MessageTypeInventoryRequested,     MessageTypeRadialRequested,       MessageTypeSkillsMenuRequested,
    MessageTypeStatsMenuRequested,     MessageTypeSettingsMenuRequested, MessageTypeTutorialNodeRequested,
    MessageTypeStairsRequested,        MessageTypeTurnPollRequested,
};

class GameInputResponderTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        player = playerOnLevel(PlayerClassCrusader, MapPoint(10, 10));
        layer->mapPlayerToController(player, 1);
        requests = tap(kRequests);
    }

    // Taking empties the list of answers, so each call returns only what its own character caused.
    std::vector<std::string> requestsFor(char c) {
        type(c);
        return requests->take();
    }

    Player* player = nullptr;
    InputMessageTap* requests = nullptr;
};

TEST_F(GameInputResponderTest, EachButtonsCharacterAsksForItsRequest) {
    // The b row posts nothing because that character raises the title scene flag instead, which is
    // checked after the loop.
    const struct {
        char c;
        std::vector<std::string> posted;
    } cases[] = {
        {'e', {"9(0)"}}, {'c', {"9(1)"}}, {'q', {"9(2)"}}, {'z', {"9(3)"}}, {'f', {"12"}},
        {'g', {"8(3)"}}, {'v', {"6"}},    {'t', {"43"}},   {'3', {"42"}},   {'2', {"44"}},
        {'4', {"47"}},   {'1', {"49"}},   {'b', {}},       {'<', {}},       {'`', {"72"}},
    };
    for (const auto& press : cases) {
        EXPECT_EQ(requestsFor(press.c), press.posted) << "'" << press.c << "'";
    }
    EXPECT_TRUE(layer->wasTitleSceneRequested()) << "b";
    ASSERT_FALSE(requests->messages.empty());
    EXPECT_EQ(requests->messages.front()->objectForArg(MessageArgActor), player);

    getGameSettings()->inTutorial = true;
    EXPECT_EQ(requestsFor('4'), std::vector<std::string>{"67"});
}

TEST_F(GameInputResponderTest, TheStickWalksIntoWhatLiesAhead) {
    // The stairs share their cell with a monster to show that stairs are looked at before whoever
    // stands on them.
    level->setStairsDownLocation(MapPoint(10, 11));
    actorOnLevel(TeamMonsters, MapPoint(10, 11));
    level->setShopLocation(MapPoint(10, 9));
    actorOnLevel(TeamMonsters, MapPoint(9, 10));
    // A friend covering the cell to the right but standing with its first cell further off.
    actorOnLevel(TeamPlayers, MapPoint(11, 11), {MapPoint(0, -1)});
    EXPECT_EQ(requestsFor('w'), std::vector<std::string>{"16"}) << "the stairs, whoever stands there";
    EXPECT_EQ(requestsFor('a'), std::vector<std::string>{"5(3)"});
    EXPECT_EQ(requestsFor('s'), std::vector<std::string>{"4"});
    EXPECT_EQ(requestsFor('d'), std::vector<std::string>{"2(1)"}) << "a large friend is walked into";

    getGameSettings()->inTutorial = true;
    EXPECT_EQ(requestsFor('w'), std::vector<std::string>{"69"});
}

TEST_F(GameInputResponderTest, AnAdjacentFriendSwapsButAnotherPlayerIsWalkedInto) {
    actorOnLevel(TeamPlayers, MapPoint(10, 11));
    // Another player gets a plain move request, although it is no enemy either.
    playerOnLevel(PlayerClassWizard, MapPoint(11, 10));
    EXPECT_EQ(requestsFor('w'), std::vector<std::string>{"3(0)"});
    EXPECT_EQ(requestsFor('d'), std::vector<std::string>{"2(1)"});
    EXPECT_EQ(requestsFor('s'), std::vector<std::string>{"2(2)"}) << "a free cell";
}

TEST_F(GameInputResponderTest, APlayerThatLeftOrDiedAsksForNothing) {
    player->setExitedStage(true);
    EXPECT_TRUE(requestsFor('w').empty());
    EXPECT_EQ(requestsFor('e'), std::vector<std::string>{"9(0)"}) << "only walking stops";

    // Cleared again, so that the silence below comes from the lost health alone.
    player->setExitedStage(false);
    player->setHealth(0.0f);
    std::string menu;
    for (char c : {'w', 'e', 'v'}) {
        EXPECT_TRUE(requestsFor(c).empty()) << c;
    }
    // The recorder sits above the player's own responder and receives the character even though
    // the player is dead.
    layer->pushResponder(0, RecordingResponder::create(player, &menu));
    type('v');
    EXPECT_EQ(menu, "v") << "a menu above still hears its player";
}

}  // namespace
