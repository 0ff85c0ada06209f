/*
 * Prepares a level test for monsters: the resource root moves to the monster fixtures, and the
 * saved types a monster's archive may contain are registered. Switching the root also empties the
 * definition and item caches, and tear-down empties them again so that no fixture data reaches a
 * later test. The static helpers read an actor's model lists as names, which tests can compare
 * directly.
 */
#pragma once

#include <string>
#include <vector>

#include "LevelTestSupport.h"
#include "svn/effects/BuffModel.h"
#include "svn/effects/EffectsSerializeableTypes.h"
#include "svn/loop/LoopSerializeableTypes.h"
#include "svn/loop/TurnActionModel.h"
#include "svn/world/Monster.h"
#include "svn/world/MonsterDefinitions.h"

// The monster fixtures (definitions and the few items they name) as the resource root, a fresh
// definition cache, and the monster as saved type 34.
class MonsterTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        useResourceRoot(VTL_FIXTURES_DIR "/monsters");
        registerLoopSerializeableTypes();
        registerEffectsSerializeableTypes();
        // Tear-down leaves this type registered, so the entry from an earlier test is dropped
        // before the new one goes in.
        ObjectFactory::getInstance().unregisterType(Monster::kSerializeableType);
        ObjectFactory::getInstance().registerEngineType<Monster>(Monster::kSerializeableType, "Monster");
    }
    void TearDown() override {
        resetMonsterDefinitions();
        resetItemDict();
        LevelTest::TearDown();
    }

    static void useResourceRoot(const std::string& root) {
        engine::FileUtils::getInstance().setResourceRoot(root);
        resetItemDict();
        resetMonsterDefinitions();
    }

    static std::vector<std::string> buffNames(const Actor* actor) {
        std::vector<std::string> names;
        // The cast is unchecked: the list must hold BuffModel objects only. Names keep list order
        // and duplicates.
        for (engine::Ref* model : *actor->getBuffModels()) {
            names.push_back(static_cast<BuffModel*>(model)->getName());
        }
        return names;
    }
    static std::vector<std::string> modelNames(const Actor* actor) {
        std::vector<std::string> names;
        for (engine::Ref* model : *actor->getTurnActionModels()) {
            names.push_back(static_cast<TurnActionModel*>(model)->getName());
        }
        return names;
    }
    // Returns the first exact match, or null if there is none; the caller gets no reference of its
    // own.
    static TurnActionModel* modelNamed(const Actor* actor, const std::string& name) {
        for (engine::Ref* model : *actor->getTurnActionModels()) {
            if (static_cast<TurnActionModel*>(model)->getName() == name) {
                return static_cast<TurnActionModel*>(model);
            }
        }
        return nullptr;
    }
};
