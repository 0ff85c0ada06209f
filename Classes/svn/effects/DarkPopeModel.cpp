/*
 * Scripts the Dark Pope fight from set-up through intro and battle to outro. Until the fight
 * begins, each tick looks for a player beyond the trigger row; afterwards it only refreshes the
 * shield. The intro and outro are chains of delayed calls, each step scheduling the next.
 * fightBegan_ is saved and selects both the tick's behaviour and the set-up of a loaded level.
 * initializeGraphics must run before the cutscenes for the projector and shield to appear, and the
 * steps check for either being absent.
 */
#include "svn/effects/DarkPopeModel.h"

#include <array>

#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/EaseSineIn.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "svn/core/Delay.h"
#include "svn/core/MessagePosting.h"
#include "svn/core/Random.h"
#include "svn/core/VTLAnimationLoader.h"
#include "svn/core/VTLAnimationSet.h"
#include "svn/effects/BossStage.h"
#include "svn/effects/PopeShield.h"
#include "svn/meta/GameSettings.h"
#include "svn/world/Monster.h"
#include "svn/world/Player.h"
#include "svn/world/VTLMap.h"

namespace {

const MapPoint kAltarCell(15, 26);
const MapPoint kEntranceDoor(15, 21);
const MapPoint kBackDoor(15, 30);
// The row is compared with >, so a player on row 22 does not start the fight but one on row 23
// does, two rows beyond the entrance door's row 21.
constexpr int kTriggerRow = 22;
constexpr int kShieldZ = 1;
constexpr int kProjectorZ = 2;
constexpr int kAltarZ = 1;
constexpr int kLastExplosion = 15;
constexpr int kMaxCounter = 10000000;
constexpr int kBeginner = 0;

VTLAnimationSet* projectorAnimations() {
    return VTLAnimationLoader::animationSetWithName("pope-projector", "pope-projector");
}

// Matches parts of names: "Dark Pope Spawner" and "Acolyte Spawner" both match through "Spawner",
// while "Dark Pope" does not match.
bool endsWithTheOutro(const std::string& name) {
    for (const char* kind : {"Acolyte", "Skeleton", "Spawner"}) {
        if (name.find(kind) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void setStunned(engine::Array* monsters, float stunned) {
    for (engine::Ref* monster : *monsters) {
        static_cast<Monster*>(monster)->setStunned(stunned);
    }
}

}  // namespace

// The arrays exist from construction on, so the getters can use a count of 0 to mean that the map
// has not been searched successfully yet.
DarkPopeModel::DarkPopeModel()
    : skeletonSpawners_(engine::Array::create()),
      acolyteSpawners_(engine::Array::create()),
      explosions_(engine::Array::create()) {}

DarkPopeModel* DarkPopeModel::createDarkPopeModel() {
    auto* model = new DarkPopeModel();
    // With a period of 1 the model ticks at every action end of its actor, and with a duration of
    // -1 it never runs out.
    model->initBuffModel("DarkPope", StackTypeStack, -1, 1, "");
    model->autorelease();
    return model;
}

void DarkPopeModel::describe(RecordArchive& archive) {
    BuffModel::describe(archive);
    archive.field("fightDuration", fightDuration_, within(0, kMaxCounter, 1));
    archive.field("fightBegan", fightBegan_);
}

// --- Look-ups ---

Monster* DarkPopeModel::getPope() {
    // The search is repeated until it finds the Pope, then the result is kept. The outro reads
    // pope_ directly and so starts no new search after his death.
    if (!pope_) {
        pope_ = firstMonsterNamed("Dark Pope");
    }
    return pope_.get();
}

void DarkPopeModel::addMonstersOfTypeToArray(const char* name, engine::Array* array) {
    VTLMap* map = VTLMap::getSharedMap();
    if (map == nullptr || array == nullptr) {
        return;
    }
    for (engine::Ref* entry : *map->getMonsters()) {
        // Names must match in full. Nothing checks for duplicates here, so the getters call this
        // only while their list is empty.
        if (static_cast<Monster*>(entry)->getName() == name) {
            array->addObject(entry);
        }
    }
}

engine::Array* DarkPopeModel::getSkeletonSpawners() {
    if (skeletonSpawners_->count() == 0) {
        addMonstersOfTypeToArray("Dark Pope Spawner", skeletonSpawners_.get());
    }
    return skeletonSpawners_.get();
}

engine::Array* DarkPopeModel::getAcolyteSpawners() {
    if (acolyteSpawners_->count() == 0) {
        addMonstersOfTypeToArray("Acolyte Spawner", acolyteSpawners_.get());
    }
    return acolyteSpawners_.get();
}

engine::Vec2 DarkPopeModel::preFightPopeOffset() {
    // Set-up adds this offset and introCutscene subtracts it, so both must get the same value for
    // the shift to cancel out.
    return {0.0f, 800.0f};
}

int DarkPopeModel::popeArmor() {
    Monster* pope = getPope();
    // The fraction is cut off: an armor of 3.9 gives level 3. Without a Pope the level is 0.
    return pope != nullptr ? static_cast<int>(pope->getArmor()) : 0;
}

// --- The level set-up ---

void DarkPopeModel::initializeGraphics() {
    Monster* pope = getPope();
    // Called to fill the lists: the setStunned calls below read the members directly and would
    // otherwise walk empty arrays.
    getAcolyteSpawners();
    getSkeletonSpawners();
    // A level loaded in mid-fight gets the battle music at once, and nobody is moved or stunned.
    if (fightBegan_) {
        playBossMusic("VTL-pope fight!.mp3", true);
    } else {
        playBossMusic("VTL-the calm before the pope.mp3", true);
        openDoor(kEntranceDoor);
        if (pope != nullptr) {
            // Until the intro the Pope waits displaced and stunned; introCutscene brings him back
            // and introFinished wakes him.
            pope->setPosition(pope->getPosition() + preFightPopeOffset());
            pope->setStunned(1.0f);
        }
        setStunned(acolyteSpawners_.get(), 1.0f);
        setStunned(skeletonSpawners_.get(), 1.0f);
    }
    projector_ = engine::Sprite::create("pope-projector.png");
    showFrame(projector_.get(), "pope-projector_01.png");
    projector_->setPosition(VTLMap::centerOfPoint(kAltarCell));
    if (pope != nullptr) {
        shield_ = PopeShield::create();
        pope->addChild(shield_.get(), kShieldZ);
        shield_->setArmorLevel(popeArmor());
    }
    // In a running fight the projector goes straight to its idle loop. Before the fight it is
    // hidden, and introCutscene reveals it.
    if (fightBegan_) {
        if (engine::Animation* idle = projectorAnimations()->getAnimation("idle")) {
            projector_->runAction(engine::RepeatForever::create(engine::Animate::create(idle)));
        }
    } else {
        projector_->setVisible(false);
    }
    if (VTLMap* map = VTLMap::getSharedMap()) {
        map->addChild(projector_.get(), kProjectorZ);
        engine::Sprite* altar = engine::Sprite::create("pope-altar.png");
        altar->setPosition(projector_->getPosition());
        map->addChild(altar, kAltarZ);
    }
}

// --- The tick ---

void DarkPopeModel::tickForActor(Actor*) {
    // Armor can change between hits, so the shield is brought up to date at each tick even when
    // nothing pulses it.
    if (fightBegan_) {
        if (shield_) {
            shield_->setArmorLevel(popeArmor());
        }
        return;
    }
    VTLMap* map = VTLMap::getSharedMap();
    if (map == nullptr) {
        return;
    }
    for (const engine::RefPtr<Player>& player : map->getPlayers()) {
        // Entries in the player list may be empty. Returning at the first match keeps two players
        // beyond the row from starting the cutscene twice.
        if (player && player->getMapPoint().y > kTriggerRow) {
            introCutscene();
            return;
        }
    }
}

void DarkPopeModel::pulseShield() {
    if (!shield_) {
        return;
    }
    // The level is refreshed before the pulse, so the pulse runs on a shield that matches the
    // Pope's current armor.
    shield_->setArmorLevel(popeArmor());
    shield_->pulse();
}

// --- The intro ---

void DarkPopeModel::introCutscene() {
    // Set before anything else, so that later ticks take the fight branch and cannot start the
    // intro again.
    fightBegan_ = true;
    bossSceneBegan();
    closeDoor(kEntranceDoor);
    // Both door cells are blocked, though only the entrance was opened by the set-up and needs
    // closing.
    setCellsTraversable(std::array<MapPoint, 2>{kEntranceDoor, kBackDoor}, false);
    if (projector_) {
        // Opacity goes to 0 before the sprite becomes visible; otherwise it could show at full
        // strength before the fade.
        projector_->setOpacity(0);
        projector_->setVisible(true);
        projector_->runAction(engine::FadeIn::create(0.4f));
        engine::Animation* phaseIn = projectorAnimations()->getAnimation("phase-in");
        engine::Animation* idle = projectorAnimations()->getAnimation("idle");
        if (phaseIn != nullptr && idle != nullptr) {
            engine::Sprite* projector = projector_.get();
            // The idle loop never ends and so has no length to give a sequence. A callback after
            // the phase-in starts it instead.
            projector_->runAction(engine::Sequence::createWithTwoActions(
                engine::Animate::create(phaseIn), engine::CallFunc::create([projector, idle] {
                    projector->runAction(engine::RepeatForever::create(engine::Animate::create(idle)));
                })));
        }
    }
    Monster* pope = getPope();
    if (pope != nullptr) {
        if (VTLMap* map = VTLMap::getSharedMap()) {
            map->moveActorToPoint(pope, kAltarCell);
        }
        if (engine::Sprite* sprite = pope->getSprite()) {
            // Made transparent before the offset is removed, so that the Pope fades in at the
            // altar and does not pop into view.
            sprite->setOpacity(0);
            sprite->runAction(engine::FadeIn::create(0.6f));
        }
        pope->setPosition(pope->getPosition() - preFightPopeOffset());
    }
    postBossMessage(MessageTypeCutsceneBegan);
    // The steps follow at 2, 4 and 6: first line, second line, then introFinished. The acolyte
    // spawners wake right away, while the Pope and the skeleton spawners stay stunned until the
    // last step.
    delay(2.0f, this, &DarkPopeModel::intro1);
    setStunned(getAcolyteSpawners(), 0.0f);
    if (pope != nullptr) {
        lookAt(pope->getPosition());
    }
}

void DarkPopeModel::intro1() {
    cutsceneDialog("I'm afraid I can't allow you to interfere with the prophecy.");
    delay(2.0f, this, &DarkPopeModel::intro2);
}

void DarkPopeModel::intro2() {
    cutsceneDialog("Acolytes! Channel my unbreakable Pope Shield!");
    delay(2.0f, this, &DarkPopeModel::introFinished);
}

void DarkPopeModel::cutsceneDialog(const char* text) {
    postCutsceneText(text);
}

void DarkPopeModel::introFinished() {
    // Undoes what the intro set up: the camera returns to the players, the cutscene is declared
    // over and the boss scene is closed. Each of these has its counterpart in introCutscene.
    followPlayers();
    postBossMessage(MessageTypeCutsceneEnded);
    if (Monster* pope = getPope()) {
        pope->setStunned(0.0f);
    }
    wakeSkeletonSpawners();
    playBossMusic("VTL-pope fight!.mp3", true);
    bossSceneEnded();
}

// Above Beginner every spawner wakes; on Beginner only those at the even places of the list.
void DarkPopeModel::wakeSkeletonSpawners() {
    const bool all = getGameSettings()->difficulty != kBeginner;
    engine::Array* spawners = getSkeletonSpawners();
    for (std::size_t index = 0; index < spawners->count(); ++index) {
        // With five spawners, Beginner wakes indexes 0, 2 and 4 and leaves 1 and 3 as they were.
        if (all || index % 2 == 0) {
            spawners->objectAtIndexAs<Monster>(index)->setStunned(0.0f);
        }
    }
}

// --- The outro ---

void DarkPopeModel::popeDied() {
    outro1();
}

void DarkPopeModel::outro1() {
    stopBossMusic();
    // outro2 follows after 1 and outroFinished 8 later, at 9. Turns are held from here until that
    // last step releases them.
    delay(1.0f, this, &DarkPopeModel::outro2);
    if (Monster* pope = pope_.get()) {
        lookAt(pope->getPosition());
    }
    if (shield_) {
        shield_->removeFromParentAndCleanup(true);
        // Clearing the reference turns later pulses and armor updates into no-ops, as both test
        // shield_ first.
        shield_ = nullptr;
    }
    postBossMessage(MessageTypeHoldTurns);
    bossSceneBegan();
}

void DarkPopeModel::outro2() {
    cutsceneDialog("But what about The Prophecyyyyyyyyyyyy\?\?!?");
    explode();
    if (projector_) {
        projector_->runAction(engine::EaseSineIn::create(engine::FadeOut::create(5.0f)));
    }
    Monster* pope = pope_.get();
    if (engine::Sprite* sprite = pope != nullptr ? pope->getSprite() : nullptr) {
        sprite->runAction(engine::EaseSineIn::create(engine::FadeOut::create(5.0f)));
    }
    // The wait of 8 outlasts both the fades of 5 and the chain of explosions.
    delay(8.0f, this, &DarkPopeModel::outroFinished);
}

void DarkPopeModel::explode() {
    // Calls itself every 0.3 until 16 explosions exist, since the test is > 15. The sixteenth
    // comes at 4.5, the next call at 4.8 only schedules the cleanup, and that runs at 5.8, ahead
    // of outroFinished.
    if (explosions_->count() > kLastExplosion) {
        delay(1.0f, this, &DarkPopeModel::cleanupExplosions);
        return;
    }
    engine::Sprite* explosion = engine::Sprite::create("explosions.png");
    if (Monster* pope = pope_.get()) {
        pope->addChild(explosion);
    }
    const auto x = static_cast<float>(randomInt(-64, 64));
    // The added 18 moves the vertical range from -64..64 up to -46..82, relative to the Pope.
    const auto y = static_cast<float>(randomInt(-64, 64) + 18);
    explosion->setPosition(x, y);
    burstExplosion(explosion);
    // Counted even when there is no Pope to attach it to, so the chain still reaches its end.
    explosions_->addObject(explosion);
    delay(0.3f, this, &DarkPopeModel::explode);
}

void DarkPopeModel::cleanupExplosions() {
    // Each sprite is detached from its parent before the list lets go of it.
    for (engine::Ref* explosion : *explosions_) {
        static_cast<engine::Sprite*>(explosion)->removeFromParentAndCleanup(true);
    }
    explosions_->removeAllObjects();
}

void DarkPopeModel::outroFinished() {
    postBossMessage(MessageTypeReleaseTurns);
    if (VTLMap* map = VTLMap::getSharedMap()) {
        // Works on a copy, because announcing a death may change the map's own monster list during
        // the loop.
        const engine::RefPtr<engine::Array> monsters = engine::Array::create();
        for (engine::Ref* monster : *map->getMonsters()) {
            monsters->addObject(monster);
        }
        for (engine::Ref* entry : *monsters) {
            auto* monster = static_cast<Monster*>(entry);
            if (endsWithTheOutro(monster->getName())) {
                // Health must be 0 before postActorDiedIfDead is called, as that call depends on
                // the monster being dead.
                monster->setHealth(0.0f);
                monster->setStunned(1.0f);
                postActorDiedIfDead(monster);
            }
        }
    }
    openDoor(kEntranceDoor);
    setCellsTraversable(std::array<MapPoint, 1>{kEntranceDoor}, true);
    openDoor(kBackDoor);
    followPlayers();
    bossSceneEnded();
}
