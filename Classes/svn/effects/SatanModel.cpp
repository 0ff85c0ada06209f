/*
 * Scripts the Satan fight from the level set-up through a waiting phase, a timed intro and the
 * fight itself to the finale. The flag fightBegan_ separates the phases: before it is set a tick
 * only looks for a player past the trigger row, and afterwards it runs Satan's growth and the bat
 * spawner. The intro and the ending are chains of delayed calls that begin by holding the turn
 * engine. Healing orbs run beside all this, each launch queueing a heal that a landing later takes
 * off the queue.
 */
#include "svn/effects/SatanModel.h"

#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/EaseSineIn.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Texture.h"
#include "engine/time/Director.h"
#include "svn/core/Delay.h"
#include "svn/core/Random.h"
#include "svn/core/SoundEffects.h"
#include "svn/core/VTLAnimationLoader.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/effects/BossStage.h"
#include "svn/effects/StatBuffModel.h"
#include "svn/meta/FinaleCutscene.h"
#include "svn/meta/GameSettings.h"
#include "svn/world/Monster.h"
#include "svn/world/Player.h"
#include "svn/world/VTLMap.h"

namespace {

const MapPoint kDoorCell(23, 27);
const MapPoint kIntroFocusCell(23, 40);
constexpr int kTriggerRow = 32;
constexpr int kGrowthAfterTicks = 150;
constexpr int kGrowthTicks = 20;
constexpr int kEnergyRegained = 2;
constexpr std::size_t kMaxLivingBats = 1;
constexpr int kFlourZ = 0;
constexpr int kFlourAboveBatZ = 150;
constexpr int kOrbZ = 200;
constexpr float kOrbFlightSeconds = 0.8f;
constexpr int kMaxCounter = 10000000;

// Side 0 is (21, 30) and side 1 is (25, 30), one on each side of the door's column 23.
MapPoint batCell(int side) {
    return {21 + 4 * side, 30};
}

// Health is tested too, so a dead bat that something else still holds does not take up a place in
// the spawner's limit.
bool isGone(const engine::WeakRef<Monster>& bat) {
    Monster* monster = bat.get();
    return monster == nullptr || monster->getHealth() <= 0.0f;
}

}  // namespace

SatanModel::SatanModel() : orbs_(engine::Array::create()), pendingOrbHeals_(engine::Array::create()) {}

SatanModel* SatanModel::createSatanModel() {
    auto* model = new SatanModel();
    model->initBuffModel("Satan", StackTypeStack, -1, 1, "");
    model->autorelease();
    return model;
}

void SatanModel::describe(RecordArchive& archive) {
    BuffModel::describe(archive);
    // The upper bound is the cap that fightTick puts on its counters, so the values it saves stay
    // within the range they are read with.
    archive.field("fightDuration", fightDuration_, within(0, kMaxCounter, 0));
    archive.field("fightBegan", fightBegan_);
    archive.field("spawnerEnergy", spawnerEnergy_, within(0, kMaxCounter, kStartingEnergy));
    archive.field("energyRegenPeriod", energyRegenPeriod_, within(0, kMaxCounter, kEnergyRegenTicks));
    archive.computed(
        "spawnedBats",
        [this] {
            // The bats are held by weak references, so the ones still existing are gathered into
            // an array for saving; restoring turns them into weak references again.
            engine::RefPtr<engine::Array> bats = engine::Array::create();
            for (Monster* bat : getSpawnedBats()) {
                bats->addObject(bat);
            }
            return bats;
        },
        [this](const engine::RefPtr<engine::Array>& restored) {
            for (engine::Ref* bat : *restored) {
                spawnedBats_.emplace_back(static_cast<Monster*>(bat));
            }
        },
        holding<Monster>);
}

std::vector<Monster*> SatanModel::getSpawnedBats() const {
    std::vector<Monster*> bats;
    for (const engine::WeakRef<Monster>& bat : spawnedBats_) {
        if (Monster* monster = bat.get()) {
            bats.push_back(monster);
        }
    }
    return bats;
}

engine::Vec2 SatanModel::satanOffsetBeforeFight() {
    return {0.0f, 300.0f};
}

Monster* SatanModel::getSatan() {
    // The found monster is kept in a weak reference and looked up again when that is empty.
    // Callers must expect null when there is no Satan.
    if (!satan_) {
        satan_ = firstMonsterNamedLike("Satan");
        Monster* satan = satan_.get();
        if (satan != nullptr) {
            satan->setDirection(DirectionDown);
        }
        // The flag keeps the texture setting to one time per model, even if Satan has to be looked
        // up again.
        if (satan != nullptr && !satanAliased_) {
            satanAliased_ = true;
            engine::Sprite* sprite = satan->getSprite();
            if (engine::Texture* texture = sprite != nullptr ? sprite->getTexture() : nullptr) {
                texture->setAliasTexParameters();
            }
        }
    }
    return satan_.get();
}

// --- The level set-up ---

void SatanModel::initialize() {
    // A fight that had already begun needs only its music: Satan is already down, and neither the
    // door nor his stun is touched.
    if (fightBegan_) {
        playBossMusic("SatanFight.mp3", true);
    } else {
        if (Monster* satan = getSatan()) {
            // Lifts Satan by 300 until the intro. introCutscene2 subtracts the same offset, so
            // both have to use satanOffsetBeforeFight.
            satan->setPosition(satan->getPosition() + satanOffsetBeforeFight());
        }
        playBossMusic("SatansHideout.mp3", true);
        openDoor(kDoorCell);
        if (Monster* satan = getSatan()) {
            // The stun lasts through the wait and the intro; introCutsceneFinished sets it back to
            // 0.
            satan->setStunned(1.0f);
        }
    }
    VTLMap* map = VTLMap::getSharedMap();
    // Made in both cases, since a restored fight spawns bats as well. There is one sprite for each
    // bat side.
    for (engine::RefPtr<engine::Sprite>& flour : flourSprites_) {
        flour = engine::Sprite::create("flour-explosion.png");
        if (map != nullptr) {
            map->addChild(flour.get(), kFlourZ);
        }
    }
}

// --- The tick ---

void SatanModel::tickForActor(Actor*) {
    // Called for its side effect: it fills satan_, which fightTick reads directly.
    getSatan();
    if (!fightBegan_) {
        scanForTrigger();
        return;
    }
    fightTick();
}

void SatanModel::scanForTrigger() {
    VTLMap* map = VTLMap::getSharedMap();
    if (map == nullptr) {
        return;
    }
    for (const engine::RefPtr<Player>& player : map->getPlayers()) {
        // Row 32 itself does not trigger; row 33 does. The first player found is enough, and
        // returning at once keeps a second one from starting the intro again.
        if (player && player->getMapPoint().y > kTriggerRow) {
            introCutscene1();
            return;
        }
    }
}

// Both sides are tried from a drawn one, even without energy; energy is spent at a blocked cell too.
void SatanModel::fightTick() {
    fightDuration_ = std::min(fightDuration_ + 1, kMaxCounter);
    // Both conditions together give the first strength point at tick 160, then one at 180, 200 and
    // so on.
    if (fightDuration_ > kGrowthAfterTicks && fightDuration_ % kGrowthTicks == 0) {
        if (Monster* satan = satan_.get()) {
            satan->setStrength(satan->getStrength() + 1.0f);
        }
    }
    // Counts down to the next gain, which adds 2 energy and starts the period over.
    --energyRegenPeriod_;
    if (energyRegenPeriod_ < 1) {
        spawnerEnergy_ = std::min(spawnerEnergy_ + kEnergyRegained, kMaxCounter);
        energyRegenPeriod_ = kEnergyRegenTicks;
    }
    // Cleared before the limit is tested, so a bat that has died since the last tick makes room in
    // this one.
    std::erase_if(spawnedBats_, isGone);
    VTLMap* map = VTLMap::getSharedMap();
    // Starting from a drawn side keeps the last point of energy from always going to the same
    // cell: a start of 1 tries side 1, then side 0.
    const int start = randomInt(0, 1);
    for (int step = 0; step < 2; ++step) {
        const int side = (step + start) % 2;
        // Tested again for each side. The limit of 1 is compared with "greater than", so a second
        // bat may come while one lives, and with 2 energy and both cells open two can appear in
        // one tick.
        if (spawnerEnergy_ <= 0 || spawnedBats_.size() > kMaxLivingBats) {
            continue;
        }
        --spawnerEnergy_;
        if (map != nullptr && map->getTileAtPoint(batCell(side))->canActorEnterTile()) {
            spawnBat(batCell(side));
        }
    }
}

void SatanModel::spawnBat(MapPoint cell) {
    Monster* bat = Monster::createMonsterWithName("Satan Vampire Bat");
    bat->setMapPoint(cell);
    spawnedBats_.emplace_back(bat);
    VTLMessage* spawned = VTLMessage::create(MessageTypeAgentSpawned);
    spawned->setObjectForArg(bat, MessageArgActor);
    VTLMessageRouter::sharedMessageController()->addMessage(spawned);
    // Column 21 takes the first sprite and column 25 the second, matching batCell. The pointer is
    // null if initialize has not run.
    engine::Sprite* flour = flourSprites_[cell.x <= 23 ? 0 : 1].get();
    if (flour == nullptr) {
        return;
    }
    flour->setPosition(VTLMap::centerOfPoint(cell));
    reorderWithinParent(flour, bat->getZOrder() + kFlourAboveBatZ);
    flour->setVisible(true);
    playOnceAndHide(flour, VTLAnimationLoader::animationSetWithName("flour-explosion", "flour-explosion"),
                    "explode");
}

// --- Healing orbs ---

engine::Sprite* SatanModel::freeOrb() {
    // A hidden orb counts as free, because each flight ends with a Hide. A new one is made only
    // while all the others are still flying.
    for (engine::Ref* entry : *orbs_) {
        auto* orb = static_cast<engine::Sprite*>(entry);
        if (!orb->isVisible()) {
            return orb;
        }
    }
    engine::Sprite* orb = engine::Sprite::create("health-orb.png");
    orbs_->addObject(orb);
    if (VTLMap* map = VTLMap::getSharedMap()) {
        map->addChild(orb, kOrbZ);
    }
    return orb;
}

void SatanModel::sapHealthToSatan(const engine::Vec2& from, int amount, const engine::Vec2& to) {
    engine::Sprite* orb = freeOrb();
    if (!orbAnimationSet_) {
        orbAnimationSet_ = VTLAnimationLoader::animationSetWithName("health-orb", "health-orb");
    }
    // Heals are queued in launch order and every flight lasts the same 0.8 s, so the first orb to
    // land takes the first heal. Flights of different lengths would mix up the amounts.
    pendingOrbHeals_->addObject(
        StatBuffModel::createStatBuffModel("health", static_cast<float>(amount), 0, StackTypeStack, 1, ""));
    showFrame(orb, "health-orb_06.png");
    orb->setVisible(true);
    orb->setPosition(from);
    // A reused orb still carries the endless glow of its last flight, which hiding does not stop;
    // without this line the glows would pile up.
    orb->stopAllActions();
    if (engine::Animation* glow = orbAnimationSet_->getAnimation("orb")) {
        orb->runAction(engine::RepeatForever::create(engine::Animate::create(glow)));
    }
    // Hide comes last, so the orb is not free for reuse until its heal has been applied.
    orb->runAction(engine::Sequence::create(
        {engine::EaseSineIn::create(engine::MoveTo::create(kOrbFlightSeconds, to)),
         engine::CallFunc::create(this, &SatanModel::applyNextOrb), engine::Hide::create()}));
}

void SatanModel::applyNextOrb() {
    if (pendingOrbHeals_->count() == 0) {
        return;
    }
    // The counted reference keeps the heal alive once it has left the queue. It is removed before
    // Satan is checked, so the queue stays in step with the orbs even when the heal is discarded.
    const engine::RefPtr<engine::Ref> heal = pendingOrbHeals_->objectAtIndex(0);
    pendingOrbHeals_->removeObjectAtIndex(0);
    // An orb still on its way when Satan falls heals nothing.
    Monster* satan = getSatan();
    if (satan == nullptr || satan->getHealth() <= 0.0f) {
        return;
    }
    VTLMessage* applied = VTLMessage::create(MessageTypeBuffModelApplied);
    applied->setObjectForArg(heal.get(), MessageArgBuff);
    applied->setObjectForArg(satan, MessageArgActor);
    VTLMessageRouter::sharedMessageController()->addMessage(applied);
}

// --- The intro ---

void SatanModel::introCutscene1() {
    // Set before anything else, so that a later tick goes to the fight instead of starting the
    // intro again.
    fightBegan_ = true;
    bossSceneBegan();
    postBossMessage(MessageTypeHoldTurns);
    postBossMessage(MessageTypeCutsceneBegan);
    lookAt(VTLMap::centerOfPoint(kIntroFocusCell));
    delay(2.0f, this, &SatanModel::introCutscene2);
}

// Satan drops into the arena; the crash and the end of the scene follow on the level, so that they come
// even without him.
void SatanModel::introCutscene2() {
    if (Monster* satan = getSatan()) {
        const engine::Vec2 offset = satanOffsetBeforeFight();
        satan->runAction(
            engine::EaseSineIn::create(engine::MoveBy::create(0.4f, engine::Vec2(-offset.x, -offset.y))));
    }
    // Both delays count from here. Counted from the trigger, the drop starts at 2.0 s, the crash
    // comes at 2.4 s as the 0.4 s move ends, and the scene closes at 4.4 s.
    delay(0.4f, this, &SatanModel::introCutscene3);
    delay(2.4f, this, &SatanModel::introCutsceneFinished);
}

void SatanModel::introCutscene3() {
    playSoundEffect("BoulderCrash.wav");
    postCutsceneText("I'M SATAN!");
    closeDoor(kDoorCell);
    setCellsTraversable(std::array<MapPoint, 1>{kDoorCell}, false);
}

// Undoes what introCutscene1 began, the held turns, the cutscene and the boss scene, and frees
// Satan from the stun given at set-up.
void SatanModel::introCutsceneFinished() {
    postBossMessage(MessageTypeCutsceneEnded);
    postBossMessage(MessageTypeReleaseTurns);
    playBossMusic("SatanFight.mp3", true);
    followPlayers();
    if (Monster* satan = getSatan()) {
        satan->setStunned(0.0f);
    }
    bossSceneEnded();
}

// --- The end ---

// The turn engine stays held and the scene stays open until the finale replaces the game.
void SatanModel::satanDied() {
    postBossMessage(MessageTypeHoldTurns);
    bossSceneBegan();
    if (Monster* satan = getSatan()) {
        lookAt(satan->getPosition());
    }
    GameSettings* settings = getGameSettings();
    // The kill is recorded in the settings and in their current run at once, ahead of the 4 s wait
    // for the finale.
    settings->killedSatan = true;
    settings->currentRun.killedSatan = true;
    stopBossMusic();
    delay(4.0f, this, &SatanModel::showFinale);
}

void SatanModel::showFinale() {
    engine::Director::getInstance().replaceScene(FinaleCutscene::create());
}
