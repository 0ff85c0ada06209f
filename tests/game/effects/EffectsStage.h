#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/LabelAtlas.h"
#include "support/LevelStage.h"
#include "svn/actions/AttackInfo.h"
#include "svn/core/ArchivePolicy.h"
#include "svn/core/ArchiveReader.h"
#include "svn/core/ArchiveWriter.h"
#include "svn/core/CoreSerializeableTypes.h"
#include "svn/effects/EffectsSerializeableTypes.h"
#include "svn/items/ItemsSerializeableTypes.h"
#include "svn/loop/LoopSerializeableTypes.h"
#include "svn/world/Player.h"

// A running level of open floor for the combat effects, with the items of tests/fixtures/effects
// ("Fist", "Dino Super-Fist", the melee "Sword" and the ranged "Bow"), a recording tap and every
// sound asked for kept.
class EffectsStageTest : public ::testing::Test {
protected:
    void SetUp() override {
        stage.open();
        engine::FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/effects");
        resetItemDict();
        initItemDict();
        registerCoreSerializeableTypes();
        registerLoopSerializeableTypes();
        registerItemsSerializeableTypes();
        registerEffectsSerializeableTypes();
        Player::registerSerializeableType();
        ArchiveWriter::setEchoToStandardOutput(false);
    }
    void TearDown() override {
        tap = nullptr;
        stage.close();
    }
    void listen(std::vector<_messageType> types) { tap = turn_test::Recorder::create(std::move(types)); }
    // A bare Bruiser with empty hands.
    static Player* barePlayer(PlayerClass playerClass = PlayerClassBruiser) {
        Player* player = Player::create();
        player->initWithPlayerClass(playerClass, nullptr);
        player->getInventory()->removeAllObjects();
        return player;
    }
    void endAction(Actor* actor) { turn_test::post(MessageTypeActorActionEnded, actor); }
    // The texts of the heal and damage numbers now shown over the actors.
    std::vector<std::string> shownNumbers() const {
        std::vector<std::string> shown;
        for (const auto& child : stage.map()->getNumbersLayer()->getChildren()) {
            if (auto* label = dynamic_cast<engine::LabelAtlas*>(child.get())) {
                shown.push_back(label->getString());
            }
        }
        return shown;
    }
    static AttackInfo* blow(float damage, SuperItem* weapon = nullptr, MapPoint source = MapPoint(-1, -1),
                            bool critical = false) {
        return AttackInfo::create(source, AttackRangeMelee, damage, 100, critical, false, DmgTypePhysical,
                                  DirectionUp, "", MapPoint(-1, -1), "A blow", weapon);
    }

    turn_test::LevelStage stage;
    engine::RefPtr<turn_test::Recorder> tap;
};
