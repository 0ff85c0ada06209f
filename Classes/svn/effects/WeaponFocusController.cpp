/*
 * Trains weapon proficiency from weapon-hit messages and celebrates a gained level.
 * updateWithMessage first checks that the skill is bought, then sends hits to weaponHit and the
 * rest to the base. weaponHit compares the proficiency level before and after training, and calls
 * showMarker when it rose. One marker sprite, made in the constructor, is reused for every
 * showing.
 */
#include "svn/effects/WeaponFocusController.h"

#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseSineInOut.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "svn/core/VTLMessage.h"
#include "svn/effects/PassiveControllerFactory.h"
#include "svn/items/SuperItem.h"
#include "svn/world/Player.h"

namespace {

constexpr float kMarkerScale = 2.0f;
constexpr int kMarkerZ = 1;
const engine::Vec2 kMarkerStart(0.0f, -20.0f);
const engine::Vec2 kMarkerRise(0.0f, 60.0f);
constexpr float kRiseSeconds = 0.4f;
constexpr float kFadeSeconds = 0.2f;
constexpr float kShownSeconds = 1.0f;

}  // namespace

WeaponFocusController::WeaponFocusController()
    : markerSprite_(engine::Sprite::create("AptitudeMarker.png")) {}

WeaponFocusController* WeaponFocusController::createWeaponFocusController(Actor* actor,
                                                                          engine::Array* models) {
    return createRestoredOrFreshController<WeaponFocusController>(actor, models,
                                                                  &WeaponFocusModel::createWeaponFocusModel);
}

void WeaponFocusController::initializeDefaultRegistry() {
    BuffController::initializeDefaultRegistry();
    addMessageTypeToRegistry(MessageTypeWeaponHit);
}

void WeaponFocusController::updateWithMessage(VTLMessage* message) {
    // This gate stands before the type check, so at level 0 the base class gets no messages
    // either.
    if (lastModelLevel() == 0) {
        return;
    }
    if (message->getType() == MessageTypeWeaponHit) {
        weaponHit(message);
        return;
    }
    BuffController::updateWithMessage(message);
}

int WeaponFocusController::lastModelLevel() const {
    const engine::RefPtr<engine::Array> models = getBuffModels();
    // The count is checked before the last object is asked for. An empty list, or a last object
    // that is no BuffModel, counts as level 0 and so silences the controller.
    auto* last = models->count() > 0 ? dynamic_cast<BuffModel*>(models->lastObject()) : nullptr;
    return last != nullptr ? last->getLevel() : 0;
}

// Only a hit of the weapon the player wields now trains, and the marker shows only on the hit that
// raises the proficiency level.
void WeaponFocusController::weaponHit(VTLMessage* message) {
    auto* player = dynamic_cast<Player*>(getActor());
    auto* weapon = dynamic_cast<SuperItem*>(message->objectForArg(MessageArgWeapon));
    // Weapons are compared by identity: a hit reported for an item the player has since swapped
    // out trains nothing.
    if (player == nullptr || weapon == nullptr || weapon != player->getWeapon()) {
        return;
    }
    // The level has to be read before training, since the call below may change it and leave
    // nothing to compare with.
    const int before = player->proficiencyWithWeapon().getLevel();
    player->increaseWeaponProficiency();
    if (player->proficiencyWithWeapon().getLevel() > before) {
        showMarker(player);
    }
}

void WeaponFocusController::showMarker(Actor* player) {
    // The sprite stays attached after fading out, so it is scaled and added only when it has no
    // parent; a second addChild would attach it twice.
    if (markerSprite_->getParent() == nullptr) {
        markerSprite_->setScale(kMarkerScale);
        player->addChild(markerSprite_.get(), kMarkerZ);
    }
    // MoveBy is relative, so the start is set anew each time: the marker rises from y -20 to 40.
    // Without this, a later showing would begin where the last one ended.
    markerSprite_->setPosition(kMarkerStart);
    markerSprite_->setOpacity(0);
    // Both parts start together. The rise is over after 0.4 seconds, while the fades and the pause
    // take 0.2 + 1.0 + 0.2 = 1.4 seconds, so the marker rests at the top before it vanishes.
    markerSprite_->runAction(engine::Spawn::createWithTwoActions(
        engine::EaseSineInOut::create(engine::MoveBy::create(kRiseSeconds, kMarkerRise)),
        engine::Sequence::create(engine::FadeIn::create(kFadeSeconds),
                                 engine::DelayTime::create(kShownSeconds),
                                 engine::FadeOut::create(kFadeSeconds))));
}
