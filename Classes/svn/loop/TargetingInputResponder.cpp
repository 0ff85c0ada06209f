/*
 * Turns a player's button presses into calls on the targeting overlay. The key mapping translates
 * the character, left stick input is treated as its d-pad equivalent, and the overlay does the
 * selecting, confirming and cancelling itself.
 */
#include "svn/loop/TargetingInputResponder.h"

TargetingInputResponder* TargetingInputResponder::create(const KeyMapping& mapping, Player* player,
                                                         TargetingLayer* overlay) {
    // A responder is useless without an overlay, and buttonPressed calls it unchecked, so callers
    // get null and must allow for it.
    if (overlay == nullptr) {
        return nullptr;
    }
    auto* responder = new TargetingInputResponder(mapping, player, overlay);
    responder->autorelease();
    return responder;
}

void TargetingInputResponder::buttonPressed(char c) {
    // Confirming or cancelling may pop this responder, and with it its hold on the overlay.
    engine::RefPtr<TargetingLayer> overlay = overlay_;
    switch (dPadEquivalentOfLSInput(getMapping().mappingForButton(c))) {
        case OuyaButtonDpadUp:
            overlay->selectTargetInDirection(DirectionUp);
            break;
        case OuyaButtonDpadRight:
            overlay->selectTargetInDirection(DirectionRight);
            break;
        case OuyaButtonDpadLeft:
            overlay->selectTargetInDirection(DirectionLeft);
            break;
        case OuyaButtonO:
            overlay->confirmTarget();
            break;
        case OuyaButtonA:
            overlay->cancelTargeting();
            break;
        default:
            overlay->selectTargetInDirection(DirectionDown);
            break;
    }
}
