/*
 * Checks a spell that drops crystals on the aimed cell and its four neighbours. The tests shape
 * those five cells with walls, actors and the caster itself, then compare the slots that took a
 * crystal, the blows dealt and the reports sent. A cell without a crystal still reports, since the
 * end of the action hangs on all five reports. Recorders and blow taps are created before the
 * start, as in quick mode blows fall during that call, and passes within a test are separated by
 * reopening the stage.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkillFixture.h"
#include "SkillTestSupport.h"
#include "svn/actions/MagicCrystals.h"
#include "svn/world/VTLMap.h"

using namespace turn_test;
using namespace skills_test;

namespace {

const MapPoint kHere(8, 8);
const MapPoint kAim(10, 8);
constexpr float kFrame = 1.0f / 30.0f;
constexpr double kRelease = 0.4;
// Timed steps started from a callback begin on the next frame.
constexpr double kLate = 1.5 * kFrame;

MagicCrystals* crystalsFor(Actor* actor, int level = 1) {
    TurnActionModel* model = TurnActionModel::buildPlayerSkillTaM("Magic Crystals");
    model->setLevel(level);
    return MagicCrystals::create(actor, model);
}

// Counts the cells that take a crystal. A slot whose cell is (0, 0) counts as empty, so the tests
// keep their aimed cells away from that corner. The slots are read after the start, once the aim
// is known.
int validSlots(const MagicCrystals* crystals) {
    int valid = 0;
    for (const MagicCrystals::Slot& slot : crystals->getSlots()) {
        valid += slot.cell != MapPoint(0, 0) ? 1 : 0;
    }
    return valid;
}

class MagicCrystalsTest : public SkillFixture {
protected:
    TestActor* wizard() { return caster("Wizard", kHere, 40.0f); }
    TestActor* targetable(const std::string& name, MapPoint cell) {
        TestActor* actor = put(target(name), cell);
        // The crystals spare an actor without this flag, so a test that expects a blow needs it
        // set.
        actor->setPlayerCanTarget(true);
        return actor;
    }
    // Blocks the four neighbours and leaves the middle open. Around the aimed cell this narrows
    // the spell to one crystal, unless an actor stands in one of the walls.
    void wallAround(MapPoint cell) {
        for (const MapPoint& offset : {MapPoint(-1, 0), MapPoint(1, 0), MapPoint(0, 1), MapPoint(0, -1)}) {
            stage.wall(cell + offset);
        }
    }
};

// Next to the caster, its own cell is one of the five and takes no crystal; every cell still reports.
TEST_F(MagicCrystalsTest, TheCastersOwnCellTakesNoCrystal) {
    for (const bool animated : {true, false}) {
        SCOPED_TRACE(animated ? "animated" : "quick");
        getGameSettings()->noAnimationToggled = !animated;
        TestActor* caster = wizard();
        MagicCrystals* crystals = crystalsFor(caster);
        Recorder* tap = Recorder::create({MessageTypeActionStepFinished, MessageTypeActorActionEnded});
        // The five cells are (9, 8), (8, 8), (10, 8), (9, 9) and (9, 7); the caster stands on (8,
        // 8), so four are left.
        start(crystals, kHere + MapPoint(1, 0));
        EXPECT_EQ(4, validSlots(crystals));
        advance(3.0, kFrame);
        EXPECT_EQ(5, tap->count(MessageTypeActionStepFinished));
        EXPECT_EQ(1, tap->count(MessageTypeActorActionEnded));
        // The sound belongs to a crystal and not to a cell: four sounds against five reports.
        EXPECT_EQ(4, stage.timesPlayed("skill-magiccrystals.wav"));
        EXPECT_FLOAT_EQ(22.0f, caster->getEnergy());
        reopen();
    }
}

// The crystals fall 0.3 s apart after the cast point, each landing 0.6 s after its wait.
TEST_F(MagicCrystalsTest, CrystalsFallOneAfterAnother) {
    wizard();
    // One goblin for each of the five cells, so that every crystal leaves a blow whose time can be
    // read.
    for (const MapPoint& offset :
         {MapPoint(0, 0), MapPoint(-1, 0), MapPoint(1, 0), MapPoint(0, 1), MapPoint(0, -1)}) {
        targetable("Goblin", kAim + offset);
    }
    BlowTap* blows = BlowTap::create();
    Recorder* tap = Recorder::create({MessageTypeActorActionEnded});
    start(crystalsFor(stage.map()->actorAtPoint(kHere)), kAim);
    advance(3.0, kFrame);
    ASSERT_EQ(5u, blows->blows.size());
    for (std::size_t index = 0; index < blows->blows.size(); ++index) {
        // The first crystal already waits one interval: 0.4 + 0.3 + 0.6 = 1.3 s. The others follow
        // at 1.6, 1.9, 2.2 and 2.5 s.
        EXPECT_NEAR(kRelease + 0.3 * static_cast<double>(index + 1) + 0.6, blows->blows[index].time, kLate);
    }
    // The action ends with the last landing, at 0.4 + 1.5 + 0.6 = 2.5 s.
    EXPECT_NEAR(kRelease + 1.5 + 0.6, tap->timeOf(MessageTypeActorActionEnded), kLate);
}

// A wall takes no crystal unless an actor stands in it.
TEST_F(MagicCrystalsTest, WallsTakeNoCrystalButAnActorInOneDoes) {
    getGameSettings()->noAnimationToggled = true;
    TestActor* caster = wizard();
    wallAround(kAim);
    targetable("In the wall", kAim + MapPoint(0, 1));
    MagicCrystals* crystals = crystalsFor(caster);
    BlowTap* blows = BlowTap::create();
    start(crystals, kAim);
    // The open middle and the occupied wall above it take a crystal; the three empty walls do not.
    // The middle is empty, so a single blow is expected.
    EXPECT_EQ(2, validSlots(crystals));
    EXPECT_EQ("In the wall", blows->only().defender->getName());
}

// Each crystal has a chance of 10 + 5 x level percent to strike three times as hard, as a critical hit.
TEST_F(MagicCrystalsTest, ACrystalMayStrikeThreeTimesAsHard) {
    for (const bool triple : {false, true}) {
        SCOPED_TRACE(triple ? "triple" : "plain");
        getGameSettings()->noAnimationToggled = true;
        TestActor* caster = wizard();
        wallAround(kAim);
        targetable("Goblin", kAim);
        BlowTap* blows = BlowTap::create();
        // At level 2 the chance is 10 + 5 x 2 = 20 percent, so a percent draw above 80 triples the
        // blow. The draws are listed in the order they are made, the one from 0 to 4 first.
        // Seeding comes right before the cast, because another draw in between would shift the
        // sequence.
        seedForDraws({{0, 4, 0, 0}, d100(80, triple)});
        start(crystalsFor(caster, 2), kAim);
        const BlowTap::Blow& blow = blows->only();
        // The plain blow at level 2 is 20, and three times that is 60.
        EXPECT_FLOAT_EQ(triple ? 60.0f : 20.0f, blow.damage);
        EXPECT_EQ(triple, blow.record->critical);
        EXPECT_EQ(DmgTypeMagic, blow.damageType);
        EXPECT_EQ(DirectionUp, blow.record->direction);
        EXPECT_EQ(AttackRangeMelee, blow.record->range);
        EXPECT_EQ("Crystal cludged Goblin", blow.record->description);
        reopen();
    }
}

// An actor the players cannot target is never struck, whoever casts; its crystal still reports. The dust
// puff follows the world.
TEST_F(MagicCrystalsTest, AnUntargetableActorIsSparedAndTheDustFollowsTheWorld) {
    for (const int world : {1, 2}) {
        SCOPED_TRACE(world);
        getGameSettings()->noAnimationToggled = true;
        // The world is set before the cast, since the dust picture is chosen by it.
        stage.map()->setWorldNum(world);
        // The caster is a monster and the victim belongs to the players, so the sides alone would
        // allow the blow; what spares the victim is that the players cannot target it.
        TestActor* caster = put(target("Imp", 30.0f, TeamMonsters), kHere);
        caster->setEnergy(40.0f);
        wallAround(kAim);
        put(target("Hidden", 40.0f, TeamPlayers), kAim);
        MagicCrystals* crystals = crystalsFor(caster);
        BlowTap* blows = BlowTap::create();
        Recorder* tap = Recorder::create({MessageTypeActionStepFinished, MessageTypeActorActionEnded});
        start(crystals, kAim);
        // A single frame is enough for the reports and the end in quick mode, and the dust is
        // still visible for the search below.
        advance(kFrame, kFrame);
        EXPECT_TRUE(blows->blows.empty());
        EXPECT_EQ(5, tap->count(MessageTypeActionStepFinished));
        EXPECT_EQ(1, tap->count(MessageTypeActorActionEnded));
        engine::Sprite* dust = nullptr;
        for (const engine::RefPtr<engine::Node>& child : stage.map()->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
            // A rfind from position 0 that returns 0 means that the name begins with "dust_".
            // Hidden sprites are passed over.
            if (sprite != nullptr && sprite->isVisible() && sprite->getDisplayName().rfind("dust_", 0) == 0) {
                dust = sprite;
            }
        }
        ASSERT_NE(nullptr, dust);
        EXPECT_EQ(world == 1 ? "dust_01.png" : "dust_02.png", dust->getDisplayName());
        reopen();
    }
}

// Five cells that take no crystal: the reports come at once and so does the end, as nothing will fall.
TEST_F(MagicCrystalsTest, NoCellForACrystalStillEndsTheAction) {
    for (const bool animated : {true, false}) {
        SCOPED_TRACE(animated ? "animated" : "quick");
        getGameSettings()->noAnimationToggled = !animated;
        TestActor* caster = wizard();
        // Together with the four neighbours this blocks all five cells, and nobody stands in them.
        stage.wall(kAim);
        wallAround(kAim);
        Recorder* tap = Recorder::create({MessageTypeActionStepFinished, MessageTypeActorActionEnded});
        start(crystalsFor(caster), kAim);
        advance(2.0, kFrame);
        // The whole order is compared: the end must come after the fifth report and not before,
        // with animation and without.
        EXPECT_EQ((std::vector<int>{MessageTypeActionStepFinished, MessageTypeActionStepFinished,
                                    MessageTypeActionStepFinished, MessageTypeActionStepFinished,
                                    MessageTypeActionStepFinished, MessageTypeActorActionEnded}),
                  tap->types());
        reopen();
    }
}

TEST_F(MagicCrystalsTest, MagicCrystalsKeepTheContract) {
    // The contract cases are built on stages passed to the lambdas, so the fixture's own stage is
    // closed until they are done.
    stage.close();
    struct CrystalCase {
        const char* name;
        MapPoint aim;
        std::function<void(LevelStage&)> furnish;
    };
    const std::vector<CrystalCase> cases = {
        {"open floor", kAim, [](LevelStage&) {}},
        {"next to the caster", kHere + MapPoint(1, 0),
         [](LevelStage& level) {
             placeSkiller(level, target("Goblin"), kHere + MapPoint(1, 0))->setPlayerCanTarget(true);
         }},
        {"crowded", kAim,
         [](LevelStage& level) {
             for (const MapPoint& offset : {MapPoint(0, 0), MapPoint(-1, 0), MapPoint(0, 1)}) {
                 placeSkiller(level, target("Goblin"), kAim + offset)->setPlayerCanTarget(true);
             }
             // This one keeps the flag unset and is spared, while the three goblins are struck and
             // the cell below the aim stays empty: one cast covers all three outcomes.
             placeSkiller(level, target("Hidden"), kAim + MapPoint(1, 0));
         }},
        {"walled in", kAim,
         [](LevelStage& level) {
             level.wall(kAim);
             for (const MapPoint& offset :
                  {MapPoint(-1, 0), MapPoint(1, 0), MapPoint(0, 1), MapPoint(0, -1)}) {
                 level.wall(kAim + offset);
             }
         }},
    };
    for (const CrystalCase& crystal : cases) {
        SCOPED_TRACE(crystal.name);
        expectContractForSeeds(
            [&](LevelStage& level) {
                useSkillResources();
                TestActor* caster = placeSkiller(level, target("Wizard", 30.0f, TeamPlayers), kHere);
                // The energy is set by hand, as the caster here is placed directly and not through
                // the fixture's helper.
                caster->setEnergy(40.0f);
                crystal.furnish(level);
                action_contract::Stage staged;
                staged.action = crystalsFor(caster);
                staged.action->setTargetLocation(crystal.aim);
                return staged;
            },
            {1, 2});
    }
    open();
}

}  // namespace
