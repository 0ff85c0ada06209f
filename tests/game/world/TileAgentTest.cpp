/*
 * Places tile agents on a map and checks what they do to actors, when they leave and what an
 * archive keeps of them. An agent gets its cell, is added to the map and then acts when an actor
 * enters or leaves that cell or when updateTileAgents ends a turn. Effects are read from outside,
 * through health, the numbers layer and a message listener whose buffs are turned into short
 * strings. Journal agents write their calls into one shared vector, so that order can be compared.
 * The smoke test replays the random draws from the same seed to learn which outcome to expect.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "LevelTestSupport.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture.h"
#include "svn/core/Random.h"
#include "svn/effects/BuffController.h"
#include "svn/effects/PeriodicHealthChangeModel.h"
#include "svn/effects/StatBuffModel.h"
#include "svn/world/CrystalCaltropTileAgent.h"
#include "svn/world/FireTile.h"
#include "svn/world/SmokeBombTileAgent.h"

namespace {

class TileAgentTest : public LevelTest {
protected:
    // Each buff a message carries, as "<stat> <amount> <turns> <stack type>" ("poison <amount> ..." for
    // health changes over time), in the order posted.
    static std::vector<std::string> buffsOf(const LevelMessageTap* listener) {
        std::vector<std::string> buffs;
        for (const auto& message : listener->messages) {
            auto* buff = dynamic_cast<BuffController*>(message->objectForArg(MessageArgBuff));
            // A listener may also collect damage or death messages, so anything but an applied
            // buff is passed over.
            if (message->getType() != MessageTypeBuffApplied || buff == nullptr) {
                continue;
            }
            // Only the first model of a buff is described; further ones would not show up in the
            // text.
            engine::Ref* model = buff->getBuffModels()->objectAtIndex(0);
            std::string text;
            if (auto* stat = dynamic_cast<StatBuffModel*>(model)) {
                // The cast drops the fraction, so an amount of -80.0 reads "-80".
                text = stat->getStatName() + " " + std::to_string(static_cast<int>(stat->getStatAmount()));
            } else if (auto* health = dynamic_cast<PeriodicHealthChangeModel*>(model)) {
                text = (health->getHealthChangeType() == HealthChangePoison ? "poison " : "health ") +
                       std::to_string(health->getStatAmount());
            }
            // A model of neither kind has left the text empty, so its entry starts with the space
            // before the duration and will match no expected string.
            auto* base = static_cast<BuffModel*>(model);
            text +=
                " " + std::to_string(base->getDuration()) + " " + stringForStackType(base->getStackType());
            buffs.push_back(text);
        }
        return buffs;
    }

    std::vector<std::string> numbersShown() const {
        std::vector<std::string> shown;
        for (const auto& child : map->getNumbersLayer()->getChildren()) {
            // Children of other kinds are skipped, so only number labels count, in the layer's own
            // order.
            if (auto* number = dynamic_cast<engine::LabelAtlas*>(child.get())) {
                shown.push_back(number->getString());
            }
        }
        return shown;
    }

    // Agents are handed a pointer to this vector, so clearing it between cases clears it for all
    // of them.
    std::vector<std::string> journal;
};

TEST_F(TileAgentTest, AgentsTickForTheirTurnsInTheOrderAddedAndThenLeave) {
    // The permanent agents come last, so that each case sees only its own agents.
    const struct {
        // Turns of 0 and 1 both give a single tick, while -1 never runs out and ticks on all six
        // updates.
        int turns;
        int ticks;
        bool stays;
    } cases[] = {{3, 3, false}, {0, 1, false}, {1, 1, false}, {-1, 6, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.turns);
        journal.clear();
        JournalAgent* first = JournalAgent::create("first", MapPoint(5, 5), c.turns, &journal);
        JournalAgent* second = JournalAgent::create("second", MapPoint(5, 5), c.turns, &journal);
        map->addTileAgent(first);
        map->addTileAgent(second);
        EXPECT_EQ(first->getSprite()->getParent(), map.get());
        EXPECT_EQ(first->getSprite()->getZOrder(), VTLMap::kAgentZ);
        EXPECT_EQ(first->getSprite()->getPosition(), VTLMap::centerAtPoint(5, 5));
        // Six updates go past the longest finite life of 3, so an agent that went on ticking after
        // its end would add extra entries.
        for (int turn = 0; turn < 6; ++turn) {
            map->updateTileAgents();
        }
        // The two agents alternate within each turn: three turns give first, second, first,
        // second, first, second.
        std::vector<std::string> expected;
        for (int tick = 0; tick < c.ticks; ++tick) {
            expected.insert(expected.end(), {"first tick", "second tick"});
        }
        EXPECT_EQ(journal, expected);
        EXPECT_EQ(map->getTileAgents().size(), c.stays ? 2u : 0u);
        EXPECT_EQ(first->getSprite()->getParent() != nullptr, c.stays);
        // The second still saw the first in the list on their last turn together.
        EXPECT_EQ(second->agentsSeenWhileTicking, 2u);
    }
}

TEST_F(TileAgentTest, FireBurnsWhoeverStandsOnItByFireResistance) {
    const struct {
        // The figures fit a base damage of 3. Resistance 50 halves it to 1.5, shown as 2, and -100
        // doubles it to 6. At 84 the 0.48 that is left rounds to nothing, so health stays at 10
        // and neither a number nor a message appears.
        float resistance;
        float healthAfter;
        std::vector<std::string> shown;
    } cases[] = {{84, 10.0f, {}}, {50, 8.5f, {"2"}}, {-100, 4.0f, {"6"}}};
    int column = 4;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resistance);
        // Fires from earlier cases still burn, so each case moves one column on to keep its victim
        // out of them.
        const MapPoint cell(column++, 6);
        // Numbers shown in the case before would otherwise be counted again.
        map->getNumbersLayer()->removeAllChildren();
        LevelMessageTap* listener = tap({MessageTypeIndirectDamageApplied, MessageTypeActorDied});
        TestActor* victim = actorOnMap("Victim", cell);
        victim->setHealth(10);
        victim->setFireResistance(c.resistance);
        FireTile* fire = FireTile::create();
        fire->setInitialMapPoint(cell);
        map->addTileAgent(fire);
        EXPECT_EQ(fire->getTeam(), TeamUntargetable);
        EXPECT_EQ(fire->getSprite()->getZOrder(), VTLMap::kAgentAboveActorsZ);
        map->updateTileAgents();
        EXPECT_FLOAT_EQ(victim->getHealth(), c.healthAfter);
        EXPECT_EQ(numbersShown(), c.shown);
        EXPECT_EQ(listener->types(),
                  c.shown.empty() ? std::vector<int>{} : std::vector<int>{MessageTypeIndirectDamageApplied});
        EXPECT_EQ(fire->getSprite()->getAnchorPoint(), engine::Vec2(0.5f, 0.3f));
        // Each case has its own listener, so the old one is detached before the next victim is
        // burnt.
        listener->unregisterForMessages();
        map->removeActorFromMap(victim);
    }
}

TEST_F(TileAgentTest, FireLeavesFractionsAndNeverPostsTheDeathItself) {
    LevelMessageTap* listener = tap({MessageTypeIndirectDamageApplied, MessageTypeActorDied});
    TestActor* victim = actorOnMap("Victim", MapPoint(6, 6));
    victim->setHealth(2);
    victim->setFireResistance(50);
    victim->setLives(2);
    FireTile* fire = FireTile::create();
    fire->setInitialMapPoint(MapPoint(6, 6));
    map->addTileAgent(fire);
    // Half of 3 is 1.5 a turn: 2 falls to 0.5 and then to -1. Health is not held at zero, and even
    // below it the listener gets damage messages alone.
    map->updateTileAgents();
    EXPECT_FLOAT_EQ(victim->getHealth(), 0.5f);
    map->updateTileAgents();
    EXPECT_FLOAT_EQ(victim->getHealth(), -1.0f);
    EXPECT_EQ(listener->types(),
              (std::vector<int>{MessageTypeIndirectDamageApplied, MessageTypeIndirectDamageApplied}));
    // Two turns are already spent, so these four make six, the whole life of a fire.
    for (int turn = 0; turn < 4; ++turn) {
        map->updateTileAgents();
    }
    EXPECT_TRUE(map->getTileAgents().empty()) << "six turns";
}

TEST_F(TileAgentTest, CaltropsHurtAndHoldEnemiesOnFootWhenTheyStepIn) {
    LevelMessageTap* listener = tap({MessageTypeIndirectDamageApplied, MessageTypeBuffApplied});
    CrystalCaltropTileAgent* caltrop = CrystalCaltropTileAgent::createCrystalCaltropTileAgent(TeamPlayers, 2);
    caltrop->setInitialMapPoint(MapPoint(8, 8));
    map->addTileAgent(caltrop);
    EXPECT_EQ(caltrop->getAnimationFile(), "crystal-caltrops");
    EXPECT_EQ(caltrop->getSprite()->getZOrder(), VTLMap::kAgentZ);
    // The level-2 monster caltrop in the restore test has this animation too, so it goes with the
    // team.
    EXPECT_EQ(CrystalCaltropTileAgent::createCrystalCaltropTileAgent(TeamMonsters, 1)->getAnimationFile(),
              "crystal-caltrops-unaligned");

    // These two are spared for different reasons: the friend shares the caltrop's team, while the
    // bat is an enemy that flies. Both step off again, since the goblins need the cell.
    TestActor* friendly = actorOnMap("Friend", MapPoint(8, 7));
    friendly->setOriginalTeam(TeamPlayers);
    TestActor* bat = actorOnMap("Bat", MapPoint(7, 8));
    bat->setOriginalTeam(TeamMonsters);
    bat->setFlying(true);
    map->moveActorToPoint(friendly, MapPoint(8, 8));
    map->moveActorToPoint(friendly, MapPoint(8, 7));
    map->moveActorToPoint(bat, MapPoint(8, 8));
    map->moveActorToPoint(bat, MapPoint(7, 8));
    EXPECT_TRUE(listener->messages.empty());

    // A fixed seed makes the thirty damage rolls the same on each run.
    srand48(5);
    std::vector<int> damage;
    for (int step = 0; step < 30; ++step) {
        TestActor* goblin = actorOnMap("Goblin", MapPoint(9, 8));
        goblin->setOriginalTeam(TeamMonsters);
        map->moveActorToPoint(goblin, MapPoint(8, 8));
        // The goblin starts with 20 health, so the difference is the damage of this one step. Each
        // goblin is new, so no damage carries over.
        damage.push_back(static_cast<int>(20 - goblin->getHealth()));
        // The listener is not cleared between steps, so its messages are compared on the first
        // step alone. The damage must be posted before the buff.
        if (step == 0) {
            EXPECT_EQ(listener->types(),
                      (std::vector<int>{MessageTypeIndirectDamageApplied, MessageTypeBuffApplied}));
            EXPECT_EQ(buffsOf(listener), std::vector<std::string>{"immobilized 1 2 stack"});
            EXPECT_EQ(listener->messages[0]->objectForArg(MessageArgActor), goblin);
            // Standing still on it hurts no more.
            map->updateTileAgents();
            EXPECT_FLOAT_EQ(goblin->getHealth(), 20.0f - static_cast<float>(damage[0]));
        }
        // Frees the cell for the next goblin.
        map->removeActorFromMap(goblin);
    }
    // Thirty rolls are enough for both ends of the range, 4 and 8, to turn up. The exact
    // comparison fails if the range grows as well as if it shrinks.
    EXPECT_EQ(*std::min_element(damage.begin(), damage.end()), 4);
    EXPECT_EQ(*std::max_element(damage.begin(), damage.end()), 8);
    EXPECT_EQ(map->getTileAgents().size(), 1u) << "triggering does not use it up";
}

TEST_F(TileAgentTest, SmokeRunsItsStepsOnEnteringAndAgainAtTheTurnEnd) {
    LevelMessageTap* listener = tap({MessageTypeBuffApplied});
    SmokeBombTileAgent* smoke = SmokeBombTileAgent::create(TeamPlayers, 2);
    smoke->setInitialMapPoint(MapPoint(8, 8));
    map->addTileAgent(smoke);
    EXPECT_EQ(smoke->getSprite()->getColor(), (engine::Color3B{238, 238, 0}));
    EXPECT_EQ(SmokeBombTileAgent::create(TeamPlayers, 1)->getSprite()->getColor(),
              (engine::Color3B{255, 255, 255}));

    TestActor* goblin = actorOnMap("Goblin", MapPoint(9, 8));
    goblin->setOriginalTeam(TeamMonsters);
    bool changedSides = false;
    for (long seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        srand48(seed);
        // These two draws stand in for the smoke's own, one on entering and one at the turn end.
        // That works only while each run of its steps makes exactly one draw and nothing else
        // draws in between.
        const bool onEntering = d100Check(75);
        const bool atTurnEnd = d100Check(75);
        changedSides = changedSides || onEntering || atTurnEnd;
        std::vector<std::string> expected;
        // Each run blinds first and poisons last; the change of team comes between them, and only
        // when its roll passes. A seed thus gives from four to six buffs.
        for (bool turncoat : {onEntering, atTurnEnd}) {
            expected.push_back("accuracy -80 1 replace");
            if (turncoat) {
                expected.push_back("team -1 2 replace");
            }
            expected.push_back("poison 1 2 stack");
        }
        listener->messages.clear();
        // Going back to the same seed lets the smoke meet the two rolls just predicted.
        srand48(seed);
        map->moveActorToPoint(goblin, MapPoint(8, 8));
        // One turn is spent per seed, so the smoke must last for at least eight turns.
        map->updateTileAgents();
        EXPECT_EQ(buffsOf(listener), expected);
        // Stepping off lets the next seed start with a fresh entry.
        map->moveActorToPoint(goblin, MapPoint(9, 8));
    }
    // Guards the loop itself: if no roll had passed for any seed, the change of team would never
    // have been tested.
    EXPECT_TRUE(changedSides);

    // An ally in level-1 smoke is only blinded, whatever the roll.
    listener->messages.clear();
    SmokeBombTileAgent* thin = SmokeBombTileAgent::create(TeamMonsters, 1);
    thin->setInitialMapPoint(MapPoint(12, 12));
    map->addTileAgent(thin);
    TestActor* ally = actorOnMap("Ally", MapPoint(12, 11));
    ally->setOriginalTeam(TeamMonsters);
    // No turn is ended here, so the eight buffs come from the eight entries alone.
    for (int step = 0; step < 8; ++step) {
        map->moveActorToPoint(ally, MapPoint(12, 12));
        map->moveActorToPoint(ally, MapPoint(12, 11));
    }
    EXPECT_EQ(buffsOf(listener), std::vector<std::string>(8, "accuracy -80 1 replace"));
}

TEST_F(TileAgentTest, TheSpriteIsBuiltOnFirstUseAndLoopsIdleDown) {
    engine::FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/level");
    engine::Texture* sheet = engine::Texture::createWithSize("journal-loop.png", engine::Size(80, 40));
    for (int frame = 1; frame <= 2; ++frame) {
        // The 80 by 40 sheet holds two frames side by side, at x 0 and x 40, named with the
        // suffixes _01 and _02 that the animation is found by.
        engine::SpriteFrameCache::getInstance().addSpriteFrame(
            engine::SpriteFrame::create(sheet, engine::Rect(40.0f * (frame - 1), 0, 40, 40)),
            "journal-loop_0" + std::to_string(frame) + ".png");
    }
    JournalAgent* agent = JournalAgent::create("looping", MapPoint(2, 2), 1, &journal, "journal-loop");
    engine::Sprite* sprite = agent->getSprite();
    // A second call must give the same sprite, since a new one would not be the node that is on
    // the map.
    EXPECT_EQ(agent->getSprite(), sprite);
    EXPECT_EQ(sprite->getDisplayName(), "journal-loop_01.png");
    EXPECT_EQ(sprite->numberOfRunningActions(), 1u);
    map->addTileAgent(agent);
    // The agent has one turn, so this single update both ticks it and takes it off the map.
    map->updateTileAgents();
    EXPECT_EQ(sprite->getParent(), nullptr);
    EXPECT_EQ(sprite->numberOfRunningActions(), 0u) << "cleaned up when it leaves";

    // One that never reaches the level does not leave its looping sprite behind.
    engine::WeakRef<engine::Sprite> stray;
    {
        engine::RefPtr<JournalAgent> unplaced =
            JournalAgent::create("unplaced", MapPoint(3, 3), 1, &journal, "journal-loop");
        stray = unplaced->getSprite();
        // Draining drops the pool's hold on the agent, which leaves the RefPtr as its owner. The
        // loop is still running at this point.
        engine::AutoreleasePool::getInstance().drain();
        EXPECT_EQ(stray->numberOfRunningActions(), 1u);
    }
    // The agent was released at the end of the block. If its running loop kept a hold on the
    // sprite, the weak reference would still be set here.
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_FALSE(stray);
}

// A root for agent records, as the level is in a saved run.
class AgentHolder : public engine::Ref, public VTLSerializeableObject {
public:
    // The same number is used to register the class, to answer getSerializeableType and to name
    // the root in the archive policy, so all three must agree.
    static constexpr int kType = 36;
    void serializeCustomData() override { serializeVec("tAL", agents); }
    void initWithArchive(engine::Dictionary* dictionary) override {
        // The key must be the one written by serializeCustomData. The agents go into RefPtrs so
        // that they outlive this call.
        for (TileAgent* agent : deserializeVecOf<TileAgent>(dictionary, "tAL")) {
            restored.emplace_back(agent);
        }
    }
    int getSerializeableType() const override { return kType; }

    // Filled by the test before writing and not owned, whereas restored is filled on reading and
    // does own its agents.
    std::vector<VTLSerializeableObject*> agents;
    std::vector<engine::RefPtr<TileAgent>> restored;
};

TEST_F(TileAgentTest, RestoredAgentsKeepTheirKindCellAndTurns) {
    // Freeing the number first lets the test register it even if an earlier run ended before its
    // own unregister.
    ObjectFactory::getInstance().unregisterType(AgentHolder::kType);
    ObjectFactory::getInstance().registerEngineType<AgentHolder>(AgentHolder::kType, "AgentHolder");
    CrystalCaltropTileAgent* caltrop =
        CrystalCaltropTileAgent::createCrystalCaltropTileAgent(TeamMonsters, 2);
    caltrop->setInitialMapPoint(MapPoint(4, 9));
    FireTile* fire = FireTile::create();
    fire->setInitialMapPoint(MapPoint(5, 9));
    // Ends one turn by hand, with nobody on the cell, so the archive must hold 5 turns instead of
    // the starting 6.
    fire->turnEnded(nullptr);
    SmokeBombTileAgent* smoke = SmokeBombTileAgent::create(TeamPlayers, 1);
    AgentHolder holder;
    holder.agents = {caltrop, fire, smoke};
    const std::string text = archiveOf(&holder);
    // The text is matched with its line breaks, so the order of the fields counts as well as their
    // values. Team 4 is the fire's TeamUntargetable written as a number.
    EXPECT_NE(text.find("#name:Tile Fire\n#team:4\n#location>"), std::string::npos) << text;
    EXPECT_NE(text.find("#duration:5\n#spriteName:tile-fire.png\n#spriteAnimFile:tile-fire\n"
                        "#agentSitsAboveActors:1\n"),
              std::string::npos)
        << text;

    const ArchivePolicy policy(AgentHolder::kType, {7, 18, 29, 52});
    auto* restored = dynamic_cast<AgentHolder*>(restoreObjectFromArchiveText(text, policy));
    // The cast gives null when the text is refused or its root is of another type, so this stops
    // the test before the agents are read.
    ASSERT_NE(restored, nullptr);
    ASSERT_EQ(restored->restored.size(), 3u);
    const TileAgent* caltropBack = restored->restored[0].get();
    // Checks the concrete class and not just the name, since the class decides how an agent acts
    // once it is restored.
    EXPECT_NE(dynamic_cast<const CrystalCaltropTileAgent*>(caltropBack), nullptr);
    EXPECT_EQ(caltropBack->getMapPoint(), MapPoint(4, 9));
    EXPECT_EQ(caltropBack->getLevel(), 2);
    EXPECT_EQ(caltropBack->getTeam(), TeamMonsters);
    EXPECT_EQ(caltropBack->getAnimationFile(), "crystal-caltrops-unaligned");
    EXPECT_NE(dynamic_cast<const FireTile*>(restored->restored[1].get()), nullptr);
    EXPECT_EQ(restored->restored[1]->getDuration(), 5);
    EXPECT_TRUE(restored->restored[1]->getSitsAboveActors());
    EXPECT_NE(dynamic_cast<const SmokeBombTileAgent*>(restored->restored[2].get()), nullptr);
    EXPECT_EQ(restored->restored[2]->getName(), "Smoke Bomb");
    ObjectFactory::getInstance().unregisterType(AgentHolder::kType);
}

}  // namespace
