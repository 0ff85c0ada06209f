/*
 * Strikes a defender with hand-built attack records and checks what comes of it: health, log
 * lines, sounds, the order of draws and timed messages. A test places the defender, adjusts it and
 * the record, seeds the draws if a roll matters, posts the blow and then reads the recorder.
 * Misses and blocks report at once, while a landed blow reports only after a wait or a slide, so
 * those tests advance the clock first. Loops over cases close the stage and call SetUp again,
 * which replaces the attacker and the recorder. The sound name test at the end needs no stage.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/ActionContract.h"
#include "support/LevelStage.h"
#include "svn/actions/AttackInfo.h"
#include "svn/effects/StatBuffController.h"
#include "svn/items/ItemCatalogue.h"
#include "svn/items/SuperItem.h"
#include "svn/loop/HurtSounds.h"
#include "svn/world/Monster.h"
#include "svn/world/Player.h"

using namespace turn_test;

namespace {

const MapPoint kAttackerCell(8, 8);
const MapPoint kDefenderCell(8, 9);
const MapPoint kNoCell(-1, -1);

// An actor that carries a shield.
class ShieldBearer : public TestActor {
public:
    static ShieldBearer* create(const std::string& name) {
        auto* actor = new ShieldBearer();
        actor->setName(name);
        actor->setMaxHealth(20.0f);
        actor->setHealth(20.0f);
        // This gives up the reference that new created, so once the pool drains the actor lives on
        // only through whoever retained it.
        actor->autorelease();
        actor->shield = itemWithName("Buckler", false);
        return actor;
    }
    // Having a shield is what brings the block roll into play; for a plain TestActor the hit roll
    // comes first.
    SuperItem* getShield() const override { return shield.get(); }

    engine::RefPtr<SuperItem> shield;
};

// An attacker "A" below a defender "D" with 20 health; the blows come from the attacker's cell.
class DamageResolutionTest : public ::testing::Test {
protected:
    void SetUp() override {
        stage.open();
        // The false places the attacker without a controller; the defender gets one through the
        // default in defend().
        attacker = stage.place(TestActor::create("A"), kAttackerCell, false);
        // Only these types are recorded, so an exact list in a test also proves that none of the
        // others named here was sent.
        tap =
            Recorder::create({MessageTypeActionStepFinished, MessageTypeLogRequested, MessageTypeDamageDealt,
                              MessageTypeActorDied, MessageTypeActorBled, MessageTypeWeaponHit,
                              MessageTypeBuffApplied, MessageTypeHoldTurns, MessageTypeReleaseTurns});
    }
    void TearDown() override {
        tap = nullptr;
        stage.close();
    }

    // Call this before the blow. An actor placed directly through stage.place() skips the renewed
    // registration, so its controller hears messages after the tap does.
    template <typename T>
    T* defend(T* defender) {
        stage.place(defender, kDefenderCell);
        // The tap hears each message after the defender's controller.
        tap->unregisterForMessages();
        tap->registerForMessages();
        return defender;
    }
    TestActor* defender(float health = 20.0f) { return defend(TestActor::create("D", health)); }
    // At the default accuracy of 100 even the lowest roll, 1, lands, so tests that keep it need no
    // seeded hit roll.
    static AttackInfo* blow(float damage, int accuracy = 100, _dmgType type = DmgTypePhysical) {
        return AttackInfo::create(kAttackerCell, AttackRangeMelee, damage, accuracy, false, false, type,
                                  DirectionDown, "", kNoCell, "A attacked D", nullptr);
    }
    // The blow is resolved before post() returns, which is why tests can read health and log lines
    // straight after it. The record may be null.
    static void strike(Actor* target, AttackInfo* record) {
        post(createAttackConnectedMessage(target, record, nullptr));
    }
    // The messages the tap heard, as "17", "39:text", ….
    std::vector<std::string> heard() const {
        std::vector<std::string> lines;
        for (const Recorder::Entry& entry : tap->entries) {
            std::string line = std::to_string(entry.message->getType());
            // For a message without a text argument the cast yields null, and the line stays a
            // bare number.
            if (auto* text = dynamic_cast<engine::String*>(entry.message->objectForArg(MessageArgText))) {
                line += std::string(":") + text->getCString();
            }
            lines.push_back(line);
        }
        return lines;
    }

    LevelStage stage;
    TestActor* attacker = nullptr;
    engine::RefPtr<Recorder> tap;
};

// One row of the hit table: roll is the value forced on the draw from 1 to 100, and hits is the
// outcome expected from it.
struct HitCase {
    const char* name;
    int accuracy;
    bool flying;
    bool ranged;
    bool playerDefends;
    int roll;
    bool hits;
};

// The hit roll succeeds above 100 minus the hit chance; a flying monster takes 25 off what is not shot.
TEST_F(DamageResolutionTest, TheHitChanceFollowsAccuracyAndFlying) {
    // The rows sit on both sides of each limit. Accuracy 90 less 25 for flying is 65, so the roll
    // must exceed 100 - 65 = 35: 35 misses and 36 hits. A shot keeps 90, so 10 misses and 11 hits.
    // At accuracy 100 the limit is 0 and even a 1 lands; at accuracy 0 it is 100, which no roll
    // exceeds.
    const std::vector<HitCase> cases = {
        {"flying monster, at 65 %", 90, true, false, false, 35, false},
        {"flying monster, at 65 %", 90, true, false, false, 36, true},
        {"flying monster, shot at 90 %", 90, true, true, false, 10, false},
        {"flying monster, shot at 90 %", 90, true, true, false, 11, true},
        {"flying player, at 90 %", 90, true, false, true, 11, true},
        {"accuracy 100 always hits", 100, false, false, false, 1, true},
        {"accuracy 0 never hits", 0, false, false, false, 100, false},
    };
    for (const HitCase& hit : cases) {
        SCOPED_TRACE(hit.name);
        // One row needs a real Player, because the flying penalty applies to monsters and not to
        // players.
        Actor* target = hit.playerDefends ? static_cast<Actor*>(Player::create()) : TestActor::create("D");
        target->setName("D");
        target->setMaxHealth(20.0f);
        target->setHealth(20.0f);
        target->setFlying(hit.flying);
        defend(target);
        AttackInfo* record = blow(4.0f, hit.accuracy);
        record->range = hit.ranged ? AttackRangeRanged : AttackRangeMelee;
        // Seeded last, because a draw made between here and the blow would use up the forced roll.
        seedForDraws({Draw{1, 100, hit.roll, hit.roll}});
        strike(target, record);
        EXPECT_FLOAT_EQ(hit.hits ? 16.0f : 20.0f, target->getHealth());
        // A miss reports without any advance of the clock, and the exact list shows that no damage
        // message went out.
        if (!hit.hits) {
            EXPECT_EQ((std::vector<std::string>{"39:A attacked D. Missed!", "17"}), heard());
        }
        // The next case needs a free defender cell and an empty recorder. TearDown closes the
        // stage opened after the last case.
        stage.close();
        SetUp();
    }
}

// Armour works as a percentage: 10 damage against 25 leaves 7.5, which becomes 8, and against 35
// leaves 6.5, which becomes 7. The second case matters, as rounding halves to the even number
// would give 6.
TEST_F(DamageResolutionTest, ArmourTakesItsShareAndTheRestIsRounded) {
    for (const auto& [armor, dealt] : std::vector<std::pair<float, int>>{{25.0f, 8}, {35.0f, 7}}) {
        TestActor* target = defender();
        target->setArmor(armor);
        AttackInfo* record = blow(10.0f);
        strike(target, record);
        // The resolved damage is written back into the record, so a second blow needs a fresh
        // record to start from the full amount.
        EXPECT_FLOAT_EQ(static_cast<float>(dealt), record->damage);
        EXPECT_FLOAT_EQ(20.0f - static_cast<float>(dealt), target->getHealth());
        EXPECT_EQ(std::vector<std::string>{"A attacked D. " + std::to_string(dealt) + " damage."},
                  tap->texts());
        stage.close();
        SetUp();
    }
}

TEST_F(DamageResolutionTest, EachDamageTypeMeetsItsOwnResistance) {
    struct TypeCase {
        _dmgType type;
        const char* immunity;
    };
    // Each pass gives full resistance to just the type that strikes and none to the other two, so
    // reading the wrong one would let the blow through.
    for (const TypeCase& kind : std::vector<TypeCase>{{DmgTypeMagic, "D is immune to magic attacks."},
                                                      {DmgTypeGodly, "D is immune to Godly attacks."},
                                                      {DmgTypeFire, "D is immune to fire attacks."}}) {
        TestActor* target = defender();
        target->setResistance(kind.type == DmgTypeMagic ? 100.0f : 0.0f);
        target->setGodlyResistance(kind.type == DmgTypeGodly ? 100.0f : 0.0f);
        target->setFireResistance(kind.type == DmgTypeFire ? 100.0f : 0.0f);
        // Full armour stays on throughout: if it were consulted for these types, the log would
        // speak of physical attacks instead.
        target->setArmor(100.0f);
        strike(target, blow(10.0f, 100, kind.type));
        EXPECT_EQ(
            (std::vector<std::string>{std::string("39:") + kind.immunity, "39:A attacked D Missed!", "17"}),
            heard());
        EXPECT_FLOAT_EQ(20.0f, target->getHealth());
        stage.close();
        SetUp();
    }
}

// Full armour turns 10 damage into 0. Without a buff that counts as a miss. With one the blow
// still lands, so the buff is applied and a damage message goes out, but no damage line is logged.
TEST_F(DamageResolutionTest, FullArmourMissesUnlessTheBlowCarriesABuff) {
    TestActor* target = defender();
    target->setArmor(100.0f);
    strike(target, blow(10.0f));
    EXPECT_EQ(
        (std::vector<std::string>{"39:D is immune to physical attacks.", "39:A attacked D Missed!", "17"}),
        heard());
    EXPECT_FLOAT_EQ(20.0f, target->getHealth());

    // Drops the first blow's messages, so that the counts below belong to the buffed blow alone.
    tap->clear();
    AttackInfo* buffed = blow(10.0f);
    buffed->buffs->addObject(
        StatBuffController::createNewStatBuffController("accuracy", -5, 3, StackTypeStack, false));
    strike(target, buffed);
    advance(0.5);
    EXPECT_EQ(1, tap->count(MessageTypeBuffApplied));
    EXPECT_EQ(1, tap->count(MessageTypeDamageDealt));
    EXPECT_EQ(std::vector<std::string>{"D is immune to physical attacks."}, tap->texts()) << "no damage line";
    // The buff controller is found under the stat's name with a prefix: accuracy becomes
    // stat-accuracy.
    EXPECT_NE(nullptr, stage.controllerOf(target)->buffControllerNamed("stat-accuracy"));
    EXPECT_EQ(1, tap->count(MessageTypeActionStepFinished));
}

// Armour of 120 leaves 10 * (1 - 1.2) = -2 damage, so health rises from 10 to 12. Starting below
// the maximum of 20 leaves room for the gain to show.
TEST_F(DamageResolutionTest, ResistanceAboveAHundredHeals) {
    TestActor* target = defender();
    target->setHealth(10.0f);
    target->setArmor(120.0f);
    strike(target, blow(10.0f));
    EXPECT_FLOAT_EQ(12.0f, target->getHealth());
}

// A life count of 1 means no extra life is left. The blow cuts 3 down to 1 before the death check
// runs, so the defender dies for good instead of being brought back.
TEST_F(DamageResolutionTest, AGodlyBlowTakesTheExtraLivesOfWhomItKills) {
    TestActor* target = defender(5.0f);
    target->setLives(3.0f);
    strike(target, blow(10.0f, 100, DmgTypeGodly));
    EXPECT_FLOAT_EQ(1.0f, target->getLives());
    const std::vector<std::string> lines = tap->texts();
    EXPECT_EQ(1, static_cast<int>(std::count(lines.begin(), lines.end(), "D soul destroyed!")));
    advance(0.5);
    EXPECT_EQ(1, tap->count(MessageTypeActorDied));
    EXPECT_EQ(1, tap->count(MessageTypeActionStepFinished));
}

// The blow of 10 kills a defender with 5 health. With a maximum of 1, a counter of 0 rises to 1
// and a counter of 1 stays there; the critical sound plays either way.
TEST_F(DamageResolutionTest, AKillingBackstabCountsOnlyBelowTheAttackersMaximum) {
    for (const auto& [counter, after] : std::vector<std::pair<int, int>>{{0, 1}, {1, 1}}) {
        TestActor* target = defender(5.0f);
        // SetUp puts a new attacker on the stage for each case, so its counters have to be set
        // inside the loop.
        attacker->setMaxBackstabCounter(1.0f);
        attacker->setBackstabCounter(counter);
        AttackInfo* record = blow(10.0f);
        record->backstab = true;
        strike(target, record);
        EXPECT_EQ(after, attacker->getBackstabCounter());
        EXPECT_EQ(1, stage.timesPlayed("critical.wav"));
        stage.close();
        SetUp();
    }
}

TEST_F(DamageResolutionTest, AWeaponsHitIsAnnouncedAndSoundsInsteadOfTheRecords) {
    TestActor* target = defender();
    SuperItem* weapon = itemWithName("Backstabber", false);
    AttackInfo* record = blow(4.0f);
    record->weapon = weapon;
    record->hitSound = "monster-punch.wav";
    strike(target, record);
    // This must stop the test on failure, because the next line reads the first entry. That entry
    // also shows that the weapon's message goes out before the others the tap listens for.
    ASSERT_EQ(1, tap->count(MessageTypeWeaponHit));
    EXPECT_EQ(weapon, tap->entries.front().message->objectForArg(MessageArgWeapon));
    EXPECT_EQ(1, stage.timesPlayed("hit.wav"));
    EXPECT_EQ(0, stage.timesPlayed("monster-punch.wav"));
}

// Draws in order: the block roll (only with a shield), the hit roll (even after a block), bleeding,
// the hurt sound, then the sound table's own draw.
TEST_F(DamageResolutionTest, TheRollsComeInTheirOrder) {
    ShieldBearer* target = defend(ShieldBearer::create("D"));
    // The block fails, the lowest hit roll still lands at accuracy 100, bleeding and the hurt
    // sound both come up, and the final 2 out of 3 picks hurt-humanoid-2.wav.
    seedForDraws({d100(50, false), Draw{1, 100, 1, 1}, d100(20, true), d100(30, true), Draw{1, 3, 2, 2}});
    strike(target, blow(4.0f));
    EXPECT_FLOAT_EQ(16.0f, target->getHealth());
    EXPECT_EQ(1, tap->count(MessageTypeActorBled));
    EXPECT_EQ(1, stage.timesPlayed("hurt-humanoid-2.wav"));

    tap->clear();
    // The block succeeds here, and the best possible hit roll does not undo it. Bleeding and the
    // hurt sound are seeded to come up, yet a blocked blow leads to neither.
    seedForDraws({d100(50, true), Draw{1, 100, 100, 100}, d100(20, true), d100(30, true), Draw{1, 3, 3, 3}});
    strike(target, blow(4.0f));
    EXPECT_EQ((std::vector<std::string>{"39:A attacked D. Blocked!", "17"}), heard());
    EXPECT_EQ(1, stage.timesPlayed("block-shield.wav"));
}

TEST_F(DamageResolutionTest, InTheTutorialABlockedBlowStillLands) {
    ShieldBearer* target = defend(ShieldBearer::create("D"));
    getGameSettings()->inTutorial = true;
    // Accuracy 0 could not land by the roll either, so the 4 damage below shows that the tutorial
    // overrides both the block and the miss. The block's sound and the turn to the blow's
    // direction still happen.
    AttackInfo* record = blow(4.0f, 0);
    record->direction = DirectionRight;
    seedForDraws({d100(50, true), Draw{1, 100, 1, 1}});
    strike(target, record);
    EXPECT_EQ(DirectionRight, target->getDirection());
    EXPECT_EQ(1, stage.timesPlayed("block-shield.wav"));
    EXPECT_FLOAT_EQ(16.0f, target->getHealth());
}

// The missing direction is filled in on the record itself and then given to the defender. Starting
// out facing left makes the turn visible.
TEST_F(DamageResolutionTest, ABlockWithoutADirectionFacesDown) {
    ShieldBearer* target = defend(ShieldBearer::create("D"));
    target->setDirection(DirectionLeft);
    AttackInfo* record = blow(4.0f);
    record->direction = DirectionNone;
    seedForDraws({d100(50, true)});
    strike(target, record);
    EXPECT_EQ(DirectionDown, record->direction);
    EXPECT_EQ(DirectionDown, target->getDirection());
}

// The report waits 0.3 seconds where a hurt animation can play, and 0.1 seconds where the defender
// faces no direction or animations are switched off.
TEST_F(DamageResolutionTest, TheHurtWaitIsTheHurtAnimationsLength) {
    struct WaitCase {
        const char* name;
        _VTLDirection facing;
        bool animated;
        double wait;
    };
    for (const WaitCase& hurt : std::vector<WaitCase>{{"facing down", DirectionDown, true, 0.3},
                                                      {"facing none", DirectionNone, true, 0.1},
                                                      {"without animation", DirectionDown, false, 0.1}}) {
        SCOPED_TRACE(hurt.name);
        TestActor* target = defender();
        target->setDirection(hurt.facing);
        target->idle();
        // Assigned in every pass, so that no case depends on the value the one before it left
        // behind.
        getGameSettings()->noAnimationToggled = !hurt.animated;
        strike(target, blow(4.0f));
        advance(0.5, 0.05f);
        // The clock moves in steps of 0.05, so the report can come up to one step late; the
        // tolerance is just above that.
        EXPECT_NEAR(hurt.wait, tap->timeOf(MessageTypeActionStepFinished), 0.051);
        stage.close();
        SetUp();
    }
}

TEST_F(DamageResolutionTest, AKnockedBackDefenderReportsOnceItHasMovedOnTheMap) {
    TestActor* target = defender();
    AttackInfo* record = blow(4.0f);
    record->knockbackLanding = kDefenderCell + MapPoint(0, 2);
    strike(target, record);
    EXPECT_EQ(kDefenderCell, target->getMapPoint());
    // The slide over two cells takes 80 / 120, about 0.67 seconds. At 0.6 it is still under way,
    // so neither the map cell nor the report may have changed; at 1.0 both must have.
    advance(0.6, 0.05f);
    EXPECT_EQ(kDefenderCell, target->getMapPoint()) << "the map follows at the end of the slide";
    EXPECT_EQ(0, tap->count(MessageTypeActionStepFinished));
    advance(0.4, 0.05f);
    EXPECT_EQ(kDefenderCell + MapPoint(0, 2), target->getMapPoint());
    // The map cell and the picture's position are separate values, and both have to end at the
    // landing.
    EXPECT_EQ(VTLMap::centerOfPoint(target->getMapPoint()), target->getPosition());
    EXPECT_NEAR(80.0 / 120.0, tap->timeOf(MessageTypeActionStepFinished), 0.051);
    EXPECT_EQ(1, tap->count(MessageTypeActionStepFinished));
}

TEST_F(DamageResolutionTest, BossesAndLandingsOffTheMapPushNobody) {
    for (const bool boss : {true, false}) {
        TestActor* target = defender();
        target->setIsBoss(boss);
        AttackInfo* record = blow(4.0f);
        // The boss gets a landing on a free neighbouring cell, so only its being a boss can
        // prevent the push. The ordinary defender is refused because of the landing alone. Either
        // way the blow still gives its one report.
        record->knockbackLanding = boss ? kDefenderCell + MapPoint(0, 1) : MapPoint(0, 9);
        strike(target, record);
        advance(0.6);
        EXPECT_EQ(kDefenderCell, target->getMapPoint());
        EXPECT_EQ(1, tap->count(MessageTypeActionStepFinished));
        stage.close();
        SetUp();
    }
}

// Two defenders pushed into one cell: the second finds it taken at the end of its slide, stays where it
// stood and its picture goes back there.
TEST_F(DamageResolutionTest, APushIntoACellTakenMeanwhileEndsWhereItStarted) {
    TestActor* first = defender();
    TestActor* second = stage.place(TestActor::create("E"), MapPoint(10, 10));
    const MapPoint landing(9, 10);
    // The two stand on either side of the landing: the first at (8, 10), the second at (10, 10),
    // with (9, 10) between them. Moving an actor on the map and moving its picture are separate
    // steps, so both are done here.
    stage.map()->moveActorToPoint(first, MapPoint(8, 10));
    first->setPosition(VTLMap::centerOfPoint(first->getMapPoint()));
    AttackInfo* pushRight = blow(4.0f);
    pushRight->knockbackLanding = landing;
    strike(first, pushRight);
    // The short head start makes the first arrive first. The landing is still free on the map when
    // the second is pushed, as the map cell changes only at the end of a slide.
    advance(0.1);
    AttackInfo* pushLeft = blow(4.0f);
    pushLeft->knockbackLanding = landing;
    strike(second, pushLeft);
    advance(1.0);
    EXPECT_EQ(landing, first->getMapPoint());
    EXPECT_EQ(MapPoint(10, 10), second->getMapPoint());
    EXPECT_EQ(VTLMap::centerOfPoint(MapPoint(10, 10)), second->getPosition());
    EXPECT_TRUE(action_contract::occupancyFaults(stage.map()).empty());
    EXPECT_EQ(2, tap->count(MessageTypeActionStepFinished));
}

TEST_F(DamageResolutionTest, AnExtraLifeBringsAMonsterBackAndItReportsAfter) {
    TestActor* target = defender();
    target->setHealth(3.0f);
    target->setLives(2.0f);
    target->setMaxEnergy(9.0f);
    target->setBelly(10.0f);
    // The blow exceeds the 3 health left, and of the two lives one is spent. Health and energy
    // return to their maximums of 20 and 9, and the belly goes from 10 to 75.
    strike(target, blow(10.0f));
    // Just past the hurt wait the values are already restored, but the report has to hold back
    // until both the death and the resurrect animations are over.
    advance(0.35, 0.05f);
    EXPECT_FLOAT_EQ(1.0f, target->getLives());
    EXPECT_FLOAT_EQ(20.0f, target->getHealth());
    EXPECT_FLOAT_EQ(9.0f, target->getEnergy());
    EXPECT_FLOAT_EQ(75.0f, target->getBelly());
    EXPECT_EQ("dead-down", target->getCurrentAnimationName());
    EXPECT_EQ(0, tap->count(MessageTypeActionStepFinished));
    advance(0.5, 0.05f);
    EXPECT_EQ("resurrect-down", target->getCurrentAnimationName());
    advance(0.5, 0.05f);
    EXPECT_EQ(1, tap->count(MessageTypeActionStepFinished));
    EXPECT_EQ(0, tap->count(MessageTypeActorDied));
    EXPECT_EQ(0, tap->count(MessageTypeHoldTurns));
}

TEST_F(DamageResolutionTest, APlayersExtraLifeHoldsTheTurnsInsteadOfReporting) {
    Player* target = Player::create();
    target->setName("D");
    target->setMaxHealth(20.0f);
    target->setHealth(3.0f);
    target->setLives(2.0f);
    defend(target);
    strike(target, blow(10.0f));
    // Long enough for the whole revival, so a late step report would show up in the exact list
    // below.
    advance(2.0, 0.05f);
    EXPECT_EQ((std::vector<int>{26, 39, 53, 54}), [&] {
        std::vector<int> types;
        for (int type : tap->types()) {
            // Bleeding hangs on a roll that this test does not seed, so its message may or may not
            // be there and is left out.
            if (type != MessageTypeActorBled) {
                types.push_back(type);
            }
        }
        return types;
    }());
    EXPECT_FLOAT_EQ(20.0f, target->getHealth());
}

TEST_F(DamageResolutionTest, IndirectDamageChecksForDeathAtOnceWithoutAReport) {
    TestActor* target = defender(0.0f);
    // Damage of this kind has no attack step waiting for an answer: the death is announced before
    // the clock moves, and no report follows later either.
    post(MessageTypeIndirectDamageApplied, target);
    EXPECT_EQ(1, tap->count(MessageTypeActorDied));
    advance(0.5);
    EXPECT_EQ(0, tap->count(MessageTypeActionStepFinished));
}

TEST_F(DamageResolutionTest, ADeadDefenderAndAnEmptyMessageAnswerAsTheyShould) {
    TestActor* target = defender(0.0f);
    // A defender already at 0 health takes no damage and logs nothing, but the blow still reports,
    // and does so at once.
    strike(target, blow(10.0f));
    EXPECT_EQ((std::vector<std::string>{"17"}), heard());
    tap->clear();
    // Without a record even the report is left out, both at once and after the usual wait.
    strike(target, nullptr);
    advance(0.5);
    EXPECT_TRUE(heard().empty());
}

// A second blow inside the first one's hurt wait kills; both continuations end in a death check, but
// the death is announced and handled once, and each blow still gives its one report.
TEST_F(DamageResolutionTest, TwoPendingDeathChecksAnnounceOneDeath) {
    TestActor* target = defender(10.0f);
    // This leaves 5 of 10 health, so only the second blow can kill.
    strike(target, blow(5.0f));
    advance(0.1, 0.05f);
    strike(target, blow(10.0f));
    advance(1.0, 0.05f);
    EXPECT_EQ(1, tap->count(MessageTypeActorDied));
    EXPECT_EQ(2, tap->count(MessageTypeActionStepFinished));
    EXPECT_TRUE(stage.controllerOf(target)->isActorMarkedDead());
    // Handling the death also takes the defender off the map, leaving its cell free.
    EXPECT_EQ(nullptr, stage.map()->actorAtPoint(kDefenderCell));
}

TEST_F(DamageResolutionTest, DamageDuringAKnockBackSlideAnnouncesOneDeath) {
    TestActor* target = defender();
    AttackInfo* record = blow(4.0f);
    record->knockbackLanding = kDefenderCell + MapPoint(0, 2);
    strike(target, record);
    advance(0.1, 0.05f);
    // Health is set to 0 by hand while the slide is under way, so the posted check finds a dead
    // actor and the slide's end finds it again. The single report belongs to the blow, since
    // indirect damage gives none.
    target->setHealth(0.0f);
    post(MessageTypeIndirectDamageApplied, target);
    advance(1.0, 0.05f);
    EXPECT_EQ(1, tap->count(MessageTypeActorDied));
    EXPECT_EQ(1, tap->count(MessageTypeActionStepFinished));
    EXPECT_TRUE(action_contract::occupancyFaults(stage.map()).empty());
}

// One row of the sound table; draws lists the rolls to force, and is empty where the name alone
// decides the sound.
struct SoundCase {
    const char* name;
    bool beast;
    std::vector<Draw> draws;
    const char* sound;
};

TEST(HurtSoundsTest, MonstersSoundByTheirNames) {
    // Rats and bats share one set of three sounds on a roll from 1 to 100: 65 still gives the
    // second and 66 already the third. Bandit has no set of its own and falls back to the humanoid
    // sounds.
    const std::vector<SoundCase> cases = {
        {"Succubus", false, {d100(50, true)}, "Succubus_Hurt1.wav"},
        {"Vandella", false, {d100(50, false)}, "Succubus_Hurt2.wav"},
        {"Giant Rat", true, {Draw{1, 100, 32, 32}}, "hurt-rat-1.wav"},
        {"Bat", true, {Draw{1, 100, 65, 65}}, "hurt-rat-2.wav"},
        {"Vampire Bat", true, {Draw{1, 100, 66, 66}}, "hurt-rat-3.wav"},
        {"Robot", false, {Draw{1, 3, 2, 2}}, "hurt-metalbandit-2.wav"},
        {"Jaundice Baby", false, {Draw{1, 3, 3, 3}}, "hurt-skybaby-3.wav"},
        {"Black Knight", false, {Draw{1, 2, 1, 1}}, "hurt-knight-1.wav"},
        {"Ghost", true, {}, "hurt-ghost.wav"},
        {"Ghost Beetle", true, {}, ""},
        {"Genie Lamp", false, {}, "genie-lamp-hurt.wav"},
        {"genie", false, {Draw{1, 3, 1, 1}}, "genie-hurt-1.wav"},
        {"Satan", false, {Draw{1, 4, 4, 4}}, "hurt_satan_4.wav"},
        {"Dark Pope", false, {d100(50, false)}, "Pope_Pain2.wav"},
        {"Bandit", false, {Draw{1, 3, 1, 1}}, "hurt-humanoid-1.wav"},
        {"Wolf", true, {}, ""},
    };
    for (const SoundCase& sound : cases) {
        Monster* monster = Monster::create();
        monster->setName(sound.name);
        monster->setIsBeast(sound.beast);
        seedForDraws(sound.draws);
        // The function returns a C string, so the texts are compared and not the pointers.
        EXPECT_STREQ(sound.sound, hurtSoundForActor(monster)) << sound.name;
    }
    // There is no stage here whose closing could clean up, so the test drains the pool of its
    // monsters itself.
    engine::AutoreleasePool::getInstance().drain();
}

}  // namespace
