/*
 * Turns one character into at most one request message for its player. buttonPressed compares the
 * character with the bytes of the mapping: stick bytes go to gestureInDirection, which picks the
 * request from what lies on the next cell, and the others ask for a turn, an action or a menu.
 * Nothing in the world is changed here; the requests go to the message router, and whoever
 * receives them acts.
 */
#include "svn/loop/GameInputResponder.h"

#include "engine/base/RefPtr.h"
#include "engine/data/Integer.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/meta/GameSettings.h"
#include "svn/world/VTLMap.h"

namespace {

// Bytes of the mapping, by the buttons they hold.
enum MappingByte : std::size_t {
    ByteDPadUp = 0,
    ByteDPadDown = 1,
    ByteDPadRight = 2,
    ByteDPadLeft = 3,
    ByteY = 4,
    ByteA = 5,
    ByteO = 6,
    ByteU = 7,
    ByteL1 = 8,
    ByteL2 = 9,
    ByteR1 = 10,
    ByteR2 = 11,
    ByteStickLeft = 12,
    ByteStickRight = 13,
    ByteStickUp = 14,
    ByteStickDown = 15,
    ByteHome = 17,
};

bool inTutorial() {
    return getGameSettings()->inTutorial;
}

}  // namespace

GameInputResponder* GameInputResponder::create(const KeyMapping& mapping, Player* player) {
    auto* responder = new GameInputResponder(mapping, player);
    responder->autorelease();
    return responder;
}

void GameInputResponder::buttonPressed(char c) {
    // Held for the whole call, in case a posted request leads to the player's release; a dead
    // player's presses are dropped.
    engine::RefPtr<Player> player(getPlayer());
    if (!player || player->getHealth() <= 0.0f) {
        return;
    }
    const auto& bytes = getMapping().characters;
    // The stick walks; it is asked first, so a mapping that gives a character to both walks.
    const struct {
        MappingByte byte;
        _VTLDirection direction;
    } walks[] = {
        {ByteStickDown, DirectionDown},
        {ByteStickLeft, DirectionLeft},
        {ByteStickUp, DirectionUp},
        {ByteStickRight, DirectionRight},
    };
    for (const auto& walk : walks) {
        if (c == bytes[walk.byte]) {
            gestureInDirection(walk.direction);
            return;
        }
    }
    const struct {
        MappingByte byte;
        _VTLDirection direction;
    } turns[] = {
        {ByteDPadUp, DirectionUp},
        {ByteDPadRight, DirectionRight},
        {ByteDPadDown, DirectionDown},
        {ByteDPadLeft, DirectionLeft},
    };
    for (const auto& turn : turns) {
        if (c == bytes[turn.byte]) {
            postRequest(MessageTypeFaceDirectionRequested, player, turn.direction);
            return;
        }
    }
    // The chain ends at the first match: a character that the mapping gives to both U and A asks
    // for a pass and not an attack.
    if (c == bytes[ByteU]) {
        postRequest(MessageTypePassRequested, player);
    } else if (c == bytes[ByteA]) {
        // The button carries no direction, so the attack takes the one the player is facing.
        postRequest(MessageTypeTargetedAttackRequested, player, player->getDirection());
    } else if (c == bytes[ByteO]) {
        postRequest(MessageTypePickupRequested, player);
    } else if (c == bytes[ByteY]) {
        postRequest(MessageTypeRadialRequested, player);
    } else if (c == bytes[ByteR1]) {
        postRequest(MessageTypeInventoryRequested, player);
    } else if (c == bytes[ByteL1]) {
        postRequest(MessageTypeSkillsMenuRequested, player);
    } else if (c == bytes[ByteR2]) {
        postRequest(inTutorial() ? MessageTypeTutorialNodeRequested : MessageTypeStatsMenuRequested, player);
    } else if (c == bytes[ByteHome]) {
        // Home is the input layer's: it asks for the title before any responder sees it.
    } else if (c == bytes[ByteL2]) {
        postRequest(MessageTypeSettingsMenuRequested, player);
    }
}

void GameInputResponder::gestureInDirection(_VTLDirection direction) {
    engine::RefPtr<Player> player(getPlayer());
    VTLMap* map = VTLMap::getSharedMap();
    if (!player || map == nullptr || player->getExitedStage()) {
        return;
    }
    const MapPoint here = player->getMapPoint();
    const MapPoint target = mapPointInDirection(here, direction);
    Actor* actor = map->actorAtPoint(target);
    // A large actor's first cell may lie further away than the cell walked into.
    const bool adjacent = actor != nullptr && actor->getMapPoint().isAdjacent(here);

    // The first case that fits wins, so an actor of another team standing on the shop's cell is
    // attacked, and the shop is asked for only when none of the earlier cases holds.
    if (target == map->getStairsDownLocation()) {
        // The stairs are taken whoever stands on them.
        if (inTutorial()) {
            VTLMessageRouter::sharedMessageController()->addMessage(
                VTLMessage::create(MessageTypeStairsRequested));
        } else {
            postRequest(MessageTypeUseStairsRequested, player);
        }
    } else if (actor != nullptr && actor->getOriginalTeam() != player->getOriginalTeam()) {
        postRequest(MessageTypeAttackRequested, player, direction);
    } else if (actor != nullptr && !map->isPlayer(actor) && adjacent) {
        // A swap needs an actor of the same original team that is not a player and whose own map
        // point is next to the player's. With two players of one team side by side, walking into
        // the other therefore falls through to a move request, unless the cell is the shop's.
        postRequest(MessageTypeSwapRequested, player, direction);
    } else if (target == map->getShopLocation()) {
        postRequest(MessageTypeShopRequested, player);
    } else {
        postRequest(MessageTypeMoveRequested, player, direction);
    }
}

void GameInputResponder::postRequest(_messageType type, Player* player,
                                     std::optional<_VTLDirection> direction) {
    VTLMessage* message = VTLMessage::create(type);
    message->setObjectForArg(player, MessageArgActor);
    // A request without a direction, such as a pickup, leaves the argument unset, so a receiver is
    // not handed a direction nobody chose.
    if (direction) {
        message->setObjectForArg(engine::Integer::create(*direction), MessageArgDirection);
    }
    VTLMessageRouter::sharedMessageController()->addMessage(message);
}
