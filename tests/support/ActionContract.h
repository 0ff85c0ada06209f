#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "support/LevelStage.h"
#include "support/TurnTestSupport.h"
#include "svn/effects/BuffController.h"
#include "svn/loop/ActorController.h"
#include "svn/loop/TurnAction.h"
#include "svn/meta/GameSettings.h"
#include "svn/world/Actor.h"
#include "svn/world/VTLMap.h"

// The contract every turn action keeps with the turn engine, checked the way the turn engine starts
// actions: inside a message delivery, on the path the stored setting chooses. After the start the
// frame loop runs until every timer has drained; the action must then have posted the step report
// (17) exactly as often as its model's number of responses read after the start, its end (20) once,
// and left the level's occupancy whole: every living actor recorded on exactly the cells it covers, and
// no tile recording an actor that is not there. Both paths must end in the same game state.
//
// A fixture furnishes a freshly opened level stage for each run (its actors, their controllers, walls
// and items) and gives the action to start, with any objects to keep alive for the run.
namespace action_contract {

struct Stage {
    engine::RefPtr<TurnAction> action;
    std::vector<engine::RefPtr<engine::Ref>> keep;
};

using Fixture = std::function<Stage(turn_test::LevelStage&)>;

struct Outcome {
    int expectedSteps = 0;
    int steps = 0;
    int ends = 0;
    // The reports (17, 19, 20) and the turn holds (53, 54) in the order posted.
    std::vector<int> sequence;
    std::vector<std::string> occupancyFaults;
    std::string state;
};

inline std::vector<Actor*> actorsOnLevel(VTLMap* map) {
    std::vector<Actor*> actors;
    for (const engine::RefPtr<engine::Node>& child : map->getChildren()) {
        if (auto* actor = dynamic_cast<Actor*>(child.get())) {
            actors.push_back(actor);
        }
    }
    return actors;
}

inline std::string cellText(MapPoint cell) {
    return "(" + std::to_string(cell.x) + "," + std::to_string(cell.y) + ")";
}

// Every living actor on exactly its own cells; every recorded actor really there.
inline std::vector<std::string> occupancyFaults(VTLMap* map) {
    std::vector<std::string> faults;
    for (int y = 0; y < map->getHeight(); ++y) {
        for (int x = 0; x < map->getWidth(); ++x) {
            const MapPoint cell(x, y);
            Actor* recorded = map->getTileAtPoint(cell)->getActor();
            if (recorded == nullptr) {
                continue;
            }
            const std::vector<MapPoint> covered = recorded->getMapPoints();
            if (recorded->getHealth() <= 0.0f ||
                std::find(covered.begin(), covered.end(), cell) == covered.end()) {
                faults.push_back(recorded->getName() + " recorded on " + cellText(cell));
            }
        }
    }
    for (Actor* actor : actorsOnLevel(map)) {
        if (actor->getHealth() <= 0.0f) {
            continue;
        }
        for (const MapPoint& cell : actor->getMapPoints()) {
            if (!map->isOnGrid(cell) || map->getTileAtPoint(cell)->getActor() != actor) {
                faults.push_back(actor->getName() + " not recorded on " + cellText(cell));
            }
        }
    }
    return faults;
}

// What a player could tell apart at the end: each actor's cells, numbers, facing, place on screen and
// effects, in the level's order.
inline std::string gameState(VTLMap* map) {
    std::string state;
    for (Actor* actor : actorsOnLevel(map)) {
        char numbers[160];
        std::snprintf(numbers, sizeof(numbers), " hp %.2f ep %.2f lives %.0f facing %d at %.1f,%.1f",
                      static_cast<double>(actor->getHealth()), static_cast<double>(actor->getEnergy()),
                      static_cast<double>(actor->getLives()), static_cast<int>(actor->getDirection()),
                      static_cast<double>(actor->getPositionX()), static_cast<double>(actor->getPositionY()));
        state += actor->getName() + numbers;
        for (const MapPoint& cell : actor->getMapPoints()) {
            state += " " + cellText(cell);
        }
        state += " buffs " + std::to_string(actor->getBuffModels()->count()) + "\n";
    }
    return state;
}

inline Outcome runOnce(const Fixture& fixture, bool animated, long seed, double seconds) {
    Outcome outcome;
    turn_test::LevelStage level;
    level.open();
    getGameSettings()->noAnimationToggled = !animated;
    srand48(seed);
    {
        Stage stage = fixture(level);
        engine::RefPtr<turn_test::Recorder> tap = turn_test::Recorder::create(
            {MessageTypeActionStepFinished, MessageTypeActorActionEnded, MessageTypeActorMoved,
             MessageTypeHoldTurns, MessageTypeReleaseTurns});
        turn_test::DeliveryRunner::run([&]() {
            TurnAction* action = stage.action.get();
            if (getGameSettings()->noAnimationToggled) {
                action->beginExecutionNoAnimation();
            } else {
                action->beginExecution();
            }
            outcome.expectedSteps = action->getModel()->numResponses;
        });
        turn_test::advance(seconds, 1.0f / 30.0f);
        outcome.steps = tap->count(MessageTypeActionStepFinished);
        outcome.ends = tap->count(MessageTypeActorActionEnded);
        outcome.sequence = tap->types();
        outcome.occupancyFaults = occupancyFaults(level.map());
        outcome.state = gameState(level.map());
    }
    level.close();
    return outcome;
}

// Both paths keep the contract and end alike.
inline void expectContract(const Fixture& fixture, long seed = 1, double seconds = 6.0) {
    const Outcome animated = runOnce(fixture, true, seed, seconds);
    const Outcome quick = runOnce(fixture, false, seed, seconds);
    for (const Outcome* outcome : {&animated, &quick}) {
        SCOPED_TRACE(outcome == &animated ? "with animation" : "without animation");
        EXPECT_EQ(outcome->expectedSteps, outcome->steps);
        EXPECT_EQ(1, outcome->ends);
        EXPECT_TRUE(outcome->occupancyFaults.empty()) << outcome->occupancyFaults.front();
    }
    EXPECT_EQ(animated.state, quick.state);
}

// A free action that holds the turn engine (53) from its start to its release (54): a held engine
// drops every report, so instead of the count it must hold before any report, end (20) once, release
// once after its end and post nothing after the release.
inline void expectHoldContract(const Fixture& fixture, long seed = 1, double seconds = 6.0) {
    const Outcome animated = runOnce(fixture, true, seed, seconds);
    const Outcome quick = runOnce(fixture, false, seed, seconds);
    for (const Outcome* outcome : {&animated, &quick}) {
        SCOPED_TRACE(outcome == &animated ? "with animation" : "without animation");
        const std::vector<int>& posted = outcome->sequence;
        ASSERT_FALSE(posted.empty());
        EXPECT_EQ(MessageTypeHoldTurns, posted.front());
        EXPECT_EQ(1, std::count(posted.begin(), posted.end(), MessageTypeHoldTurns));
        EXPECT_EQ(1, outcome->ends);
        EXPECT_EQ(1, std::count(posted.begin(), posted.end(), MessageTypeReleaseTurns));
        EXPECT_EQ(MessageTypeReleaseTurns, posted.back());
        EXPECT_TRUE(outcome->occupancyFaults.empty()) << outcome->occupancyFaults.front();
    }
    EXPECT_EQ(animated.state, quick.state);
}

}  // namespace action_contract
