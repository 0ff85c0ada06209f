#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/data/Integer.h"
#include "support/LevelStage.h"
#include "support/TurnTestSupport.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/loop/LoopSerializeableTypes.h"
#include "svn/meta/GameSettings.h"
#include "svn/world/Monster.h"
#include "svn/world/Player.h"
#include "svn/world/VTLMap.h"

namespace flow_test {

// A 16 x 16 level of open floor in a running scene (see turn_test::LevelStage), with players in their
// class slots and monsters placed without controllers: each test makes the controllers it examines.
class FlowLevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerLoopSerializeableTypes();
        stage.open();
        settings = getGameSettings();
        settings->difficulty = 1;
        settings->multiplayerGame = false;
    }
    void TearDown() override { stage.close(); }

    VTLMap* map() const { return stage.map(); }

    // A living player of the class on the cell, in its class slot, facing left.
    Player* playerAt(PlayerClass playerClass, MapPoint cell, float health = 40.0f) {
        Player* player = Player::create();
        player->setPlayerClass(playerClass);
        player->setName(stringForPlayerClass(playerClass));
        player->setOriginalTeam(TeamPlayers);
        player->setMaxHealth(health);
        player->setHealth(health);
        player->setMaxEnergy(20.0f);
        player->setEnergy(20.0f);
        player->setDirection(DirectionLeft);
        player->setSprite("fighter", "fighter", "fighter");
        player->setMapPoint(cell);
        map()->setPlayer(player);
        player->idle();
        return player;
    }

    // A living monster of the monsters' team on the cell, not yet known to the level's monster list.
    Monster* monsterAt(MapPoint cell, _behaviour behaviour = BehaviourMelee,
                       const std::string& name = "Imp") {
        Monster* monster = Monster::create();
        monster->setName(name);
        monster->setOriginalTeam(TeamMonsters);
        monster->setBehaviourF(static_cast<float>(behaviour));
        monster->setMaxHealth(10.0f);
        monster->setHealth(10.0f);
        monster->setPlayerCanTarget(true);
        return stage.place(monster, cell, false);
    }

    // A monster on the level's monster list too, as a populated level holds it.
    Monster* listedMonsterAt(MapPoint cell, _behaviour behaviour = BehaviourMelee) {
        Monster* monster = monsterAt(cell, behaviour);
        map()->getMonsters()->addObject(monster);
        return monster;
    }

    turn_test::Recorder* tap(std::vector<_messageType> types) {
        return turn_test::Recorder::create(std::move(types));
    }

    static VTLMessage* request(_messageType type, engine::Ref* player,
                               std::optional<_VTLDirection> direction = {}) {
        VTLMessage* message = VTLMessage::create(type);
        message->setObjectForArg(player, MessageArgActor);
        if (direction) {
            message->setObjectForArg(engine::Integer::create(*direction), MessageArgDirection);
        }
        return message;
    }
    static void post(VTLMessage* message) {
        VTLMessageRouter::sharedMessageController()->addMessage(message);
    }

    turn_test::LevelStage stage;
    GameSettings* settings = nullptr;
};

}  // namespace flow_test
