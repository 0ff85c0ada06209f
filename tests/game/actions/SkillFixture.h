#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkillTestSupport.h"
#include "support/ActionContract.h"
#include "support/LevelStage.h"
#include "support/TurnTestSupport.h"

namespace skills_test {

// A level opened with the skills' resources before each test and closed after it; actors are placed
// with the skiller's poses.
class SkillFixture : public ::testing::Test {
protected:
    void SetUp() override { open(); }
    void TearDown() override { stage.close(); }

    void open() {
        stage.open();
        useSkillResources();
    }
    // A fresh level, for a test that runs its case again from the start.
    void reopen() {
        stage.close();
        open();
    }
    template <typename T>
    T* put(T* actor, MapPoint cell) {
        return placeSkiller(stage, actor, cell);
    }
    // A player-side actor of 30 health on the cell.
    turn_test::TestActor* caster(const std::string& name, MapPoint cell) {
        return put(target(name, 30.0f, TeamPlayers), cell);
    }
    // The same with a full store of `energy`.
    turn_test::TestActor* caster(const std::string& name, MapPoint cell, float energy) {
        turn_test::TestActor* actor = caster(name, cell);
        actor->setMaxEnergy(energy);
        actor->setEnergy(energy);
        return actor;
    }
    void expectWholeOccupancy() {
        const std::vector<std::string> faults = action_contract::occupancyFaults(stage.map());
        EXPECT_TRUE(faults.empty()) << faults.front();
    }

    turn_test::LevelStage stage;
};

}  // namespace skills_test
