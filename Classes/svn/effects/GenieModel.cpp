/*
 * Runs the fight as a two-state machine, in the lamp or out of it, driven by action ends, turn
 * ends, a stepped-on spawner tile and the deaths of lamp and Genie. During play the state changes
 * through toggleState, and the first exit starts the intro. Intro and outro are chains of delayed
 * calls in which one step arms the next, with turns held from the first step to the last. The flag
 * fightBegan_ separates waiting from fighting and decides whether ticks count and beetles spawn.
 * Actors are held weakly, so later steps check them again.
 */
#include "svn/effects/GenieModel.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/actions/Animate.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseSineOut.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "svn/core/Delay.h"
#include "svn/core/MessagePosting.h"
#include "svn/core/Random.h"
#include "svn/core/SoundEffects.h"
#include "svn/core/VTLAnimationLoader.h"
#include "svn/core/VTLAnimationSet.h"
#include "svn/core/VTLDirection.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/effects/BossStage.h"
#include "svn/items/ItemCatalogue.h"
#include "svn/items/ItemDropping.h"
#include "svn/world/Monster.h"
#include "svn/world/VTLMap.h"

namespace {

const MapPoint kGenieCell(23, 22);
const MapPoint kSpawnerCell(23, 19);
const MapPoint kHidingCell(2, 2);
// The two beetle cells lie two columns to either side of the Genie's column 23 and three rows from
// its cell; the starting points in fireGold depend on these distances.
const MapPoint kPeaceCell(21, 19);
const MapPoint kLoveCell(25, 19);
const MapPoint kWayInDoor(23, 15);
const MapPoint kLeftSideDoor(16, 21);
const MapPoint kRightSideDoor(28, 21);
const MapPoint kLeftPassageDoor(19, 18);
const MapPoint kRightPassageDoor(27, 18);
const std::array<MapPoint, 3> kWayIn = {MapPoint(23, 13), MapPoint(23, 14), MapPoint(23, 15)};
// Three cells on each side in row 18, blocked by setUpArena and opened again by unlockDoors.
const std::array<MapPoint, 6> kPassages = {MapPoint(16, 18), MapPoint(17, 18), MapPoint(18, 18),
                                           MapPoint(28, 18), MapPoint(29, 18), MapPoint(30, 18)};

constexpr int kLampZ = 2;
constexpr int kTailZ = -1;
constexpr float kTailY = 12.0f;
constexpr float kFadeSeconds = 0.4f;
constexpr int kMaxBeetles = 2;
constexpr int kHeal = 15;
constexpr int kDamageGrowthTicks = 20;
// Compared with >, so the ninth tick in a state is the first that may change it.
constexpr int kTicksBeforeChange = 8;
// Counters beyond this are damage: no fight lasts that many ticks.
constexpr int kMaxCounter = 10000000;
constexpr int kBeetleZ = 3;
constexpr int kIconZ = 1;
constexpr int kFireballZ = 2;
constexpr int kFireballAboveGenieZ = 15;
// Compared with > against the number already made, so counts 0 to 16 pass and 17 explosions
// appear.
constexpr int kLastExplosion = 16;

float halfWidthOf(engine::Node* node) {
    return node->getContentSize().width / 2.0f;
}

// A gone beetle counts as dead.
bool isDead(const engine::WeakRef<Monster>& beetle) {
    Monster* monster = beetle.get();
    return monster == nullptr || monster->getHealth() <= 0.0f;
}

}  // namespace

// The array exists from the start because explode counts it without a null check.
GenieModel::GenieModel() : explosions_(engine::Array::create()) {}

GenieModel* GenieModel::createGenieModel() {
    auto* model = new GenieModel();
    model->initBuffModel("GenieBuff", StackTypeStack, -1, 1, "");
    model->autorelease();
    return model;
}

void GenieModel::describe(RecordArchive& archive) {
    BuffModel::describe(archive);
    archive.field("fightBegan", fightBegan_);
    archive.field("fightDuration", fightDuration_, within(0, kMaxCounter, 0));
    archive.field("currentState", currentState_, within(kOut, kInLamp, kInLamp));
    archive.field("turnsInCurrentState", turnsInCurrentState_, within(0, kMaxCounter, 0));
    // The list is weak in memory, so saving builds a strong array of the beetles that still exist;
    // gone ones drop out of the save. Loading puts the entries back as weak references, and the
    // static_cast relies on the Monster check passed as the last argument.
    archive.computed(
        "spawnedBeetles",
        [this] {
            engine::RefPtr<engine::Array> beetles = engine::Array::create();
            for (Monster* beetle : getSpawnedBeetles()) {
                beetles->addObject(beetle);
            }
            return beetles;
        },
        [this](const engine::RefPtr<engine::Array>& restored) {
            for (engine::Ref* beetle : *restored) {
                spawnedBeetles_.emplace_back(static_cast<Monster*>(beetle));
            }
        },
        holding<Monster>);
}

// Both overrides are empty on purpose of effect: the base's apply and unapply do not run for this
// model, which acts through ticks and messages instead.
void GenieModel::applyToActor(Actor*) {}

void GenieModel::unapplyToActor(Actor*) {}

// The pointers are not retained, so a caller that may cause a beetle to be freed has to hold it
// itself, as endBeetles does.
std::vector<Monster*> GenieModel::getSpawnedBeetles() const {
    std::vector<Monster*> beetles;
    for (const engine::WeakRef<Monster>& beetle : spawnedBeetles_) {
        if (Monster* monster = beetle.get()) {
            beetles.push_back(monster);
        }
    }
    return beetles;
}

// --- Finding the Genie and the lamp ---

Monster* GenieModel::getGenie() {
    // An empty weak reference means not yet found or since freed, and both lead to a new search by
    // name.
    if (!genie_) {
        Monster* found = firstMonsterNamed("Genie");
        if (found == nullptr) {
            return nullptr;
        }
        // Set before dressing, because dressGenie can come back here through toggleState; the
        // nested call then finds genie_ filled and skips this block. The flag limits the dressing
        // to once per model, even if a Genie is searched for again.
        genie_ = found;
        if (!genieDressed_) {
            genieDressed_ = true;
            dressGenie(found);
        }
    }
    // Reads the cached reference and does not search, so the lamp is reordered only once getLamp
    // has found it.
    if (Monster* lamp = lamp_.get()) {
        reorderWithinParent(lamp, kLampZ);
    }
    return genie_.get();
}

void GenieModel::dressGenie(Monster* genie) {
    if (engine::Sprite* sprite = genie->getSprite()) {
        showFrame(sprite, "Genie_01.png");
        tailSprite_ = engine::Sprite::create("Genie.png");
        sprite->addChild(tailSprite_.get(), kTailZ);
        tailSprite_->setPosition(halfWidthOf(sprite), kTailY);
        VTLAnimationSet* tail = VTLAnimationLoader::animationSetWithName("genie-tail", "genie-tail");
        if (engine::Animation* floating = tail->getAnimation("float")) {
            engine::Animate* there = engine::Animate::create(floating);
            // Playing the animation forwards and then reversed brings it back to its first frame,
            // so the loop has no jump.
            tailSprite_->runAction(engine::RepeatForever::create(
                engine::Sequence::createWithTwoActions(there, there->reverse())));
        }
    }
    // The state starts as in the lamp, but the Genie still stands in the arena. Setting kOut first
    // makes toggleState take the way in: 1 becomes 0, goIn hides the Genie, and the state is 1
    // again. Without it the toggle would bring the Genie out and start the intro.
    if (!fightBegan_) {
        currentState_ = kOut;
        toggleState();
    }
    // Needed for a loaded fight with the Genie hidden, where goIn does not run and the new tail
    // would show.
    if (currentState_ == kInLamp && tailSprite_) {
        tailSprite_->setOpacity(0);
    }
}

Monster* GenieModel::getLamp() {
    if (!lamp_) {
        lamp_ = lastMonsterNamed("Lamp");
    }
    return lamp_.get();
}

bool GenieModel::lampGone() {
    Monster* lamp = getLamp();
    return lamp == nullptr || lamp->getHealth() <= 0.0f;
}

// --- The tick ---

void GenieModel::tickForActor(Actor*) {
    // Called for its side effect: the first tick finds and dresses the Genie even though the fight
    // has not begun.
    getGenie();
    if (Monster* lamp = getLamp()) {
        lamp->setDirection(DirectionDown);
        lamp->setPlayerCanTarget(fightBegan_);
    }
    if (!fightBegan_) {
        return;
    }
    fightDuration_ = std::min(fightDuration_ + 1, kMaxCounter);
    // Raises both ends of the range by one at ticks 20, 40, 60 and so on, so the spread between
    // minimum and maximum stays the same.
    if (fightDuration_ % kDamageGrowthTicks == 0) {
        if (Monster* genie = genie_.get()) {
            genie->setRangedDamageMin(genie->getRangedDamageMin() + 1);
            genie->setRangedDamageMax(genie->getRangedDamageMax() + 1);
        }
    }
    turnsInCurrentState_ = std::min(turnsInCurrentState_ + 1, kMaxCounter);
    const bool mayChange = turnsInCurrentState_ > kTicksBeforeChange;
    // Out of the lamp a 20 % chance sends it back; inside an 85 % chance brings it out.
    if (mayChange && d100Check(currentState_ == kOut ? 80 : 15)) {
        toggleState();
    }
}

// --- Changing state ---

void GenieModel::toggleState() {
    Monster* genie = getGenie();
    Monster* lamp = getLamp();
    if (genie == nullptr || genie->getHealth() <= 0.0f) {
        return;
    }
    if (currentState_ == kInLamp) {
        MapPoint cell;
        // With no free cell the method leaves before the counter is reset, so the Genie stays
        // hidden and a later tick may roll again at once.
        if (!exitCell(genie, cell)) {
            return;
        }
        comeOut(genie, lamp, cell);
    } else if (lamp != nullptr && lamp->getHealth() > 0.0f) {
        goIn(genie, lamp);
    }
    if (lamp != nullptr) {
        reorderWithinParent(lamp, kLampZ);
    }
    // Also reached when the Genie is out and the lamp is dead or missing: the state stays, but the
    // wait of more than eight ticks starts anew.
    turnsInCurrentState_ = 0;
}

bool GenieModel::exitCell(Monster* genie, MapPoint& cell) const {
    VTLMap* map = VTLMap::getSharedMap();
    if (map == nullptr) {
        return false;
    }
    // The home cell is tried first. The reference argument is written only on success, so a false
    // result leaves the caller's cell as it was.
    if (map->canActorMoveToPoint(genie, kGenieCell)) {
        cell = kGenieCell;
        return true;
    }
    for (_VTLDirection direction : {DirectionUp, DirectionRight, DirectionDown, DirectionLeft}) {
        const MapPoint next = mapPointInDirection(kGenieCell, direction);
        if (map->canActorMoveToPoint(genie, next)) {
            cell = next;
            return true;
        }
    }
    return false;
}

void GenieModel::comeOut(Monster* genie, Monster* lamp, MapPoint cell) {
    playSoundEffect("genie-lamp-exit.wav");
    // The map needs no null check here because exitCell has already failed without one.
    VTLMap::getSharedMap()->moveActorToPoint(genie, cell);
    // Has to come before introCutscene, which aims the view from the Genie's position.
    genie->setPosition(VTLMap::centerOfPoint(cell));
    if (engine::Sprite* sprite = genie->getSprite()) {
        sprite->runAction(engine::FadeIn::create(kFadeSeconds));
    }
    genie->setStunned(0.0f);
    if (lamp != nullptr) {
        lamp->setStunned(0.0f);
    }
    // The first exit takes the intro. The flag stays false until introCutscene7, while the state
    // set below is already kOut, so stepping on the spawner tile during the scene does not start
    // it twice.
    if (!fightBegan_) {
        introCutscene();
    } else {
        postLogText("Genie left the lamp!");
    }
    if (tailSprite_) {
        tailSprite_->setOpacity(255);
    }
    currentState_ = kOut;
}

void GenieModel::goIn(Monster* genie, Monster* lamp) {
    genie->setStunned(1.0f);
    if (VTLMap* map = VTLMap::getSharedMap()) {
        map->moveActorToPoint(genie, kHidingCell);
    }
    if (engine::Sprite* sprite = genie->getSprite()) {
        sprite->runAction(engine::FadeOut::create(kFadeSeconds));
    }
    if (fightBegan_) {
        postLogText("Genie entered the lamp!");
    } else {
        // Before the fight the lamp is stunned along with the Genie; comeOut clears both.
        lamp->setStunned(1.0f);
    }
    if (tailSprite_) {
        tailSprite_->setOpacity(0);
    }
    currentState_ = kInLamp;
}

void GenieModel::genieSpawnerOccupied() {
    if (currentState_ == kInLamp) {
        toggleState();
    }
}

void GenieModel::lampDied() {
    if (currentState_ == kInLamp) {
        toggleState();
    }
}

void GenieModel::genieDied() {
    Monster* lamp = getLamp();
    // The lamp's own death may return through the controller as lampDied. That does no harm to the
    // ending: toggleState stops at a Genie without health, so the dead Genie is not brought out.
    if (lamp != nullptr && lamp->getHealth() > 0.0f) {
        lamp->setHealth(0.0f);
        postActorDiedIfDead(lamp);
    }
    outroCutscene();
}

// --- The turn end ---

void GenieModel::turnEnded() {
    // At most one entry goes per turn end, and the loop stops there because erase invalidates the
    // iterator. Removal precedes spawning, so a freed place can be used in the same turn: three
    // entries with one dead become two, and a new beetle may come.
    for (auto beetle = spawnedBeetles_.begin(); beetle != spawnedBeetles_.end(); ++beetle) {
        if (isDead(*beetle)) {
            spawnedBeetles_.erase(beetle);
            break;
        }
    }
    spawnBeetle();
    healInLamp();
}

// Each condition draws only when the ones before it hold.
void GenieModel::spawnBeetle() {
    VTLMap* map = VTLMap::getSharedMap();
    // Two entries still allow a third beetle; three entries, dead ones included, stop the
    // spawning.
    if (!fightBegan_ || map == nullptr || spawnedBeetles_.size() > kMaxBeetles ||
        !map->getTileAtPoint(kSpawnerCell)->canActorEnterTile()) {
        return;
    }
    const bool lampIsGone = lampGone();
    // A dead or missing lamp passes both tests without a roll. With a living lamp the die is
    // rolled before the state is looked at, so a number is drawn even while the Genie is out.
    if (!(lampIsGone || d100Check(33)) || !(lampIsGone || currentState_ == kInLamp)) {
        return;
    }
    // Of 20 results, 1 gives a Peace Beetle, 2 a Love Beetle and the other 18 a Golden Beetle.
    const int kind = randomInt(1, 20);
    const char* name = kind == 1 ? "Peace Beetle" : kind == 2 ? "Love Beetle" : "Golden Beetle";
    Monster* beetle = Monster::createMonsterWithName(name);
    beetle->setMapPoint(kSpawnerCell);
    // The weak entry does not keep the beetle alive; the spawn message carries it on to the level.
    spawnedBeetles_.emplace_back(beetle);
    VTLMessage* spawned = VTLMessage::create(MessageTypeAgentSpawned);
    spawned->setObjectForArg(beetle, MessageArgActor);
    VTLMessageRouter::sharedMessageController()->addMessage(spawned);
}

void GenieModel::healInLamp() {
    Monster* genie = getGenie();
    if (genie == nullptr || currentState_ != kInLamp) {
        return;
    }
    const float old = genie->getHealth();
    genie->setHealth(old + static_cast<float>(kHeal));
    // Health is read back so that any limit applied by setHealth counts. From 50.5 to 65.5 the
    // gain is 65.5 - 50 = 15.5, shown as 15. With a limit of 60 and a start at 60 the gain is 0
    // and nothing is shown.
    const int gain = static_cast<int>(genie->getHealth() - std::trunc(old));
    Monster* lamp = getLamp();
    VTLMap* map = VTLMap::getSharedMap();
    if (gain > 0 && lamp != nullptr && map != nullptr) {
        // Shown over the lamp, since the Genie itself is away at the hiding cell.
        map->displayHealOverActor(lamp, gain, false);
    }
}

// --- The intro ---

void GenieModel::introCutscene() {
    // Turns stay held until introFinished, so every step in between must arm its successor or play
    // would not resume. The delays add up to 18.7 seconds plus half the cast animation.
    postBossMessage(MessageTypeHoldTurns);
    if (Monster* genie = genie_.get()) {
        lookAt(genie->getPosition() + engine::Vec2(0.0f, -100.0f));
    }
    delay(1.0f, this, &GenieModel::introCutscene1);
    postBossMessage(MessageTypeCutsceneBegan);
}

void GenieModel::introCutscene1() {
    postCutsceneText("I, the Golden Genie of the Bandit Hole, can grant you any wish.");
    delay(5.0f, this, &GenieModel::introCutscene2);
}

void GenieModel::introCutscene2() {
    peaceBeetleSprite_ = conjureBeetle("Peace...", "peace.png", "Peace Beetle", kPeaceCell);
    // Two calls are armed from here: the idle loop after 0.6 seconds and the next step of the
    // scene after 2.4.
    delay(0.6f, this, &GenieModel::peaceIdle);
    delay(2.4f, this, &GenieModel::introCutscene3);
}

// The loop joins whatever the sprite runs: nothing of the scene is stopped.
void GenieModel::peaceIdle() {
    engine::Animation* idle =
        VTLAnimationLoader::animationSetWithName("Peace Beetle", "Peace Beetle")->getAnimation("idle-up");
    // The member may be empty by the time the delayed call runs, and the idle animation may be
    // absent; either way the sprite just goes without the loop.
    if (peaceBeetleSprite_ && idle != nullptr) {
        peaceBeetleSprite_->runAction(engine::RepeatForever::create(engine::Animate::create(idle)));
    }
}

void GenieModel::introCutscene3() {
    loveBeetleSprite_ = conjureBeetle("Love...", "heart.png", "Love Beetle", kLoveCell);
    if (VTLMap* map = VTLMap::getSharedMap()) {
        map->crumbleStairs();
    }
    delay(0.6f, this, &GenieModel::loveIdle);
    delay(2.4f, this, &GenieModel::introCutscene4);
}

void GenieModel::loveIdle() {
    engine::Animation* idle =
        VTLAnimationLoader::animationSetWithName("Love Beetle", "Love Beetle")->getAnimation("idle-up");
    if (loveBeetleSprite_ && idle != nullptr) {
        loveBeetleSprite_->runAction(engine::RepeatForever::create(engine::Animate::create(idle)));
    }
}

void GenieModel::introCutscene4() {
    postCutsceneText("......................");
    delay(4.0f, this, &GenieModel::introCutscene5);
}

void GenieModel::introCutscene5() {
    playSoundEffect("genie-cast-2.wav");
    Monster* genie = genie_.get();
    // The returned length sets the wait, so the fireballs leave halfway through the cast. Without
    // a Genie the length is 0 and the scene goes on with no wait.
    const float cast = genie != nullptr ? genie->playAnimation("cast-down", false) : 0.0f;
    delay(cast / 2.0f, this, &GenieModel::introCutscene6);
}

void GenieModel::introCutscene6() {
    fireGold(peaceBeetleSprite_.get(), 0);
    fireGold(loveBeetleSprite_.get(), 1);
    // Equals the flight time in fireGold, so the blast comes as the fireballs arrive.
    delay(0.4f, this, &GenieModel::introCutscene7);
}

void GenieModel::introCutscene7() {
    const engine::RefPtr<SuperItem> energy = itemWithName("Energy Potion", false);
    const engine::RefPtr<SuperItem> health = itemWithName("Health Potion", false);
    playSoundEffect("explode-large.wav");
    blastBeetle(peaceBeetleSprite_.get(), energy.get(), kPeaceCell);
    blastBeetle(loveBeetleSprite_.get(), health.get(), kLoveCell);
    // From here ticks count, beetles may spawn and a save holds a begun fight, although turns
    // remain held for another 3.5 seconds.
    fightBegan_ = true;
    delay(2.5f, this, &GenieModel::introCutscene8);
}

void GenieModel::introCutscene8() {
    // Loops over the addresses of the members so that each one can be emptied after its sprite
    // leaves the map. The removal waits until now because the explosions play on children of these
    // sprites.
    for (engine::RefPtr<engine::Sprite>* beetle : {&peaceBeetleSprite_, &loveBeetleSprite_}) {
        if (*beetle) {
            (*beetle)->removeFromParentAndCleanup(true);
        }
        *beetle = nullptr;
    }
    followPlayers();
    delay(1.0f, this, &GenieModel::introFinished);
}

void GenieModel::introFinished() {
    playBossMusic("Genie.mp3", true);
    postBossMessage(MessageTypeCutsceneEnded);
    postBossMessage(MessageTypeReleaseTurns);
    lockDoors();
}

engine::Sprite* GenieModel::conjureBeetle(const char* text, const char* icon, const char* animationSet,
                                          MapPoint cell) {
    postCutsceneText(text);
    engine::Sprite* beetle = engine::Sprite::create("Genie.png");
    engine::Sprite* iconSprite = engine::Sprite::create(icon);
    beetle->addChild(iconSprite, kIconZ);
    iconSprite->setPosition(40.0f, 32.0f);
    // The rise of 12 and the fall of 12 cancel out, so the icon does not drift as the loop
    // repeats.
    iconSprite->runAction(engine::RepeatForever::create(engine::Sequence::createWithTwoActions(
        engine::EaseSineOut::create(engine::MoveBy::create(0.8f, engine::Vec2(0.0f, 12.0f))),
        engine::EaseSineOut::create(engine::MoveBy::create(0.8f, engine::Vec2(0.0f, -12.0f))))));
    VTLMap* map = VTLMap::getSharedMap();
    if (map != nullptr && !map->getTileAtPoint(cell)->canActorEnterTile()) {
        // A random start and the modulo try each direction once: start 3 gives 3, 0, 1, 2. If none
        // is free the beetle stays on the given cell. The parameter is a copy, so the caller's
        // cell does not move.
        const int start = randomInt(0, 3);
        for (int step = 0; step < 4; ++step) {
            const MapPoint next = mapPointInDirection(cell, static_cast<_VTLDirection>((start + step) % 4));
            if (map->getTileAtPoint(next)->canActorEnterTile()) {
                cell = next;
                break;
            }
        }
    }
    if (map != nullptr) {
        map->addChild(beetle, kBeetleZ);
    }
    // A cell measures 40 points, so (21, 19) gives (840, 760).
    beetle->setPosition(40.0f * static_cast<float>(cell.x), 40.0f * static_cast<float>(cell.y));
    playSoundEffect("genie-spawn-beetle.wav");
    if (engine::Animation* enter =
            VTLAnimationLoader::animationSetWithName(animationSet, animationSet)->getAnimation("enter")) {
        beetle->runAction(engine::Animate::create(enter));
    }
    return beetle;
}

void GenieModel::fireGold(engine::Sprite* beetle, int index) {
    if (beetle == nullptr) {
        return;
    }
    engine::Sprite* fireball = engine::Sprite::create("projectiles.png");
    if (Monster* genie = genie_.get()) {
        // The fireball is drawn with its parent, so the beetle is lifted above the Genie to keep
        // the shot in front of it.
        reorderWithinParent(beetle, genie->getZOrder() + kFireballAboveGenieZ);
    }
    beetle->addChild(fireball, kFireballZ);
    // Positions are relative to the beetle and end at (40, 40). The start is 80 points sideways
    // and 120 up from there, which is two columns and three rows of 40: the way from (21, 19) to
    // the Genie's cell (23, 22). Index 1 mirrors it for the beetle at (25, 19).
    fireball->setPosition(index == 0 ? engine::Vec2(120.0f, 160.0f) : engine::Vec2(-40.0f, 160.0f));
    fireball->setRotation(index == 0 ? 220.0f : 140.0f);
    if (engine::Animation* gold = VTLAnimationLoader::animationSetWithName("projectile", "projectiles")
                                      ->getAnimation("gold-fireball")) {
        fireball->runAction(engine::Animate::create(gold));
    }
    fireball->runAction(engine::MoveTo::create(0.4f, engine::Vec2(40.0f, 40.0f)));
}

// The potion falls on the beetle's own cell, wherever the beetle stood; a potion the catalogue lacks is
// left out.
void GenieModel::blastBeetle(engine::Sprite* beetle, SuperItem* potion, MapPoint cell) {
    if (beetle != nullptr && !beetle->getChildren().empty()) {
        // Depends on child order: the icon was added first with the lower z, the fireball last
        // with the higher. Another child added to the beetle could be taken for one of them.
        auto* fireball = dynamic_cast<engine::Sprite*>(beetle->getChildren().back().get());
        if (fireball != nullptr) {
            fireball->setRotation(0.0f);
            playOnceAndHide(fireball, VTLAnimationLoader::animationSetWithName("explosion", "explosions"),
                            "fireball_orange");
        }
        // Beetle and icon turn invisible but stay in place, because the explosion plays on the
        // beetle's child.
        beetle->setOpacity(0);
        beetle->getChildren().front()->setOpacity(0);
    }
    // Outside the sprite test, so the potion falls even when the beetle sprite is missing.
    if (potion != nullptr) {
        dropItemOnMap(potion, cell);
    }
}

// --- The arena's doors ---

void GenieModel::setUpArena() {
    // The saved flag decides, so a fight loaded after its intro gets its music and shut entrance
    // without introFinished running again.
    if (fightBegan_) {
        playBossMusic("Genie.mp3", true);
        lockDoors();
    } else {
        playBossMusic("GenieZone.mp3", true);
        openDoor(kWayInDoor);
    }
    setCellsTraversable(kPassages, false);
    closeDoor(kLeftSideDoor);
    closeDoor(kRightSideDoor);
}

void GenieModel::lockDoors() {
    // Blocking the cells and closing the door are separate steps; unlockDoors undoes both for the
    // way in.
    setCellsTraversable(kWayIn, false);
    closeDoor(kWayInDoor);
}

void GenieModel::unlockDoors() {
    setCellsTraversable(kPassages, true);
    openDoor(kLeftPassageDoor);
    openDoor(kRightPassageDoor);
    setCellsTraversable(kWayIn, true);
    openDoor(kWayInDoor);
}

// --- The outro ---

void GenieModel::outroCutscene() {
    // Held until outroFinished, 13 seconds later: 4 before the whiteout and 9 after it.
    postBossMessage(MessageTypeHoldTurns);
    bossSceneBegan();
    unlockDoors();
    stopBossMusic();
    Monster* genie = genie_.get();
    engine::Sprite* sprite = genie != nullptr ? genie->getSprite() : nullptr;
    if (sprite != nullptr) {
        // The Genie and its tail wait and fade over the same times, so they vanish together,
        // beginning as the whiteout starts.
        sprite->runAction(engine::Sequence::createWithTwoActions(engine::DelayTime::create(4.0f),
                                                                 engine::FadeOut::create(5.0f)));
    }
    if (tailSprite_) {
        tailSprite_->runAction(engine::Sequence::createWithTwoActions(engine::DelayTime::create(4.0f),
                                                                      engine::FadeOut::create(5.0f)));
    }
    delay(4.0f, this, &GenieModel::outroWhiteout);
    if (genie != nullptr) {
        lookAt(genie->getPosition());
    }
    delay(1.0f, this, &GenieModel::explode);
}

void GenieModel::explode() {
    // The array's size is the loop counter. The first explosion comes after 1 second and the
    // seventeenth 16 × 0.3 seconds later, at 5.8; the next call ends the chain.
    if (explosions_->count() > kLastExplosion) {
        return;
    }
    engine::Sprite* explosion = engine::Sprite::create("explosions.png");
    // Added even when the Genie's sprite is gone, because otherwise the count would stand still
    // and the chain would not end.
    explosions_->addObject(explosion);
    Monster* genie = genie_.get();
    engine::Sprite* sprite = genie != nullptr ? genie->getSprite() : nullptr;
    const auto dx = static_cast<float>(randomInt(-20, 20));
    const auto dy = static_cast<float>(randomInt(-30, 30));
    if (sprite != nullptr) {
        sprite->addChild(explosion);
        const engine::Size& size = sprite->getContentSize();
        // Half the sprite's size moves the random offset to its centre, so bursts fall within 20
        // points sideways and 30 up or down of it.
        explosion->setPosition(dx + size.width / 2.0f, dy + size.height / 2.0f);
    }
    burstExplosion(explosion);
    delay(0.3f, this, &GenieModel::explode);
}

void GenieModel::outroWhiteout() {
    if (VTLMap* map = VTLMap::getSharedMap()) {
        map->dramaticWhiteout(5.0f, 2.0f, 2.0f);
    }
    // The wait equals the sum of the three numbers given to the whiteout, 5 + 2 + 2.
    delay(9.0f, this, &GenieModel::outroFinished);
    playBossMusic("BossBeaten.mp3", false);
}

void GenieModel::outroFinished() {
    followPlayers();
    dropGold();
    postBossMessage(MessageTypeReleaseTurns);
    endBeetles();
    bossSceneEnded();
}

// Two pieces always fall; each of the other four cells has a one-in-three chance, drawn in loop order.
void GenieModel::dropGold() {
    for (int x = 22; x <= 24; ++x) {
        for (int y = 20; y <= 21; ++y) {
            // True for (22, 21) and (24, 21), which skip the draw. With four more cells at one in
            // three, a fight yields two to six pieces, a little over three on average.
            const bool always = y == 21 && x != 23;
            if (!always && randomInt(0, 2) != 0) {
                continue;
            }
            if (SuperItem* gold = itemWithName("Gold", false)) {
                dropItemOnMap(gold, MapPoint(x, y));
            }
        }
    }
}

void GenieModel::endBeetles() {
    // Walks a copy of the list, so changes to spawnedBeetles_ caused by a death do not disturb the
    // loop.
    for (Monster* beetle : getSpawnedBeetles()) {
        if (beetle->getHealth() > 0.0f) {
            // Keeps the beetle alive while its own death is posted.
            const engine::RefPtr<Monster> keep(beetle);
            beetle->setHealth(-1.0f);
            postActorDiedIfDead(beetle);
        }
    }
}
