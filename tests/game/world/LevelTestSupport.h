/*
 * Gives level tests a shared floor level and two recorders for what happens on it. LevelTest
 * builds the level on a cleared message bus and takes it down again, and its helpers place actors
 * and create players. LevelMessageTap keeps delivered messages, while JournalAgent writes tile
 * events into a journal owned by the test, so several agents can show their order in one list.
 */
#pragma once

#include <string>
#include <vector>

#include "WorldTestSupport.h"
#include "engine/base/RefPtr.h"
#include "svn/core/VTLController.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/world/Player.h"
#include "svn/world/TileAgent.h"
#include "svn/world/VTLMap.h"
#include "svn/world/WorldSerializeableTypes.h"

// Every message of the listed types, in the order delivered.
class LevelMessageTap : public VTLController {
public:
    static LevelMessageTap* create(std::vector<_messageType> types) {
        auto* tap = new LevelMessageTap();
        // The types have to be in place before the tap registers, because
        // initializeDefaultRegistry reads them from here.
        tap->types_ = std::move(types);
        tap->autorelease();
        return tap;
    }
    void initializeDefaultRegistry() override {
        for (_messageType type : types_) {
            addMessageTypeToRegistry(type);
        }
    }
    // The RefPtr holds on to the message, so a test can still inspect it after delivery is over.
    void updateWithMessage(VTLMessage* message) override { messages.emplace_back(message); }
    std::vector<int> types() const {
        std::vector<int> seen;
        for (const auto& message : messages) {
            seen.push_back(message->getType());
        }
        return seen;
    }

    std::vector<engine::RefPtr<VTLMessage>> messages;

private:
    std::vector<_messageType> types_;
};

// An agent that writes what it hears into a shared journal as "<label> <event>".
class JournalAgent : public TileAgent {
public:
    static JournalAgent* create(const std::string& label, MapPoint cell, int turns,
                                std::vector<std::string>* journal,
                                const std::string& animationFile = "journal") {
        auto* agent = new JournalAgent();
        agent->initTileAgent(label, animationFile + ".png", animationFile, false, TeamUntargetable, turns, 1);
        agent->setInitialMapPoint(cell);
        // The agent only borrows the journal and writes to it without a null check, so the vector
        // must exist and outlive the agent's last event.
        agent->journal_ = journal;
        agent->autorelease();
        return agent;
    }
    void tick(Actor* actor) override {
        note(actor != nullptr ? "tick " + actor->getName() : "tick");
        // Taken during the tick, so a test can tell whether agents are removed from the level
        // while others are still ticking or only afterwards.
        agentsSeenWhileTicking = VTLMap::getSharedMap()->getTileAgents().size();
    }
    void actorEnteredTile(Actor* actor) override { note("enter " + actor->getName()); }
    void acterExitedTile(Actor* actor) override { note("exit " + actor->getName()); }
    // Never saved; any agent number will do.
    int getSerializeableType() const override { return 7; }

    std::size_t agentsSeenWhileTicking = 0;

private:
    void note(const std::string& event) { journal_->push_back(getName() + " " + event); }

    std::vector<std::string>* journal_ = nullptr;
};

// A shared 40 x 40 level (border included) whose cells are all floor, with a clean message bus.
class LevelTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        registerWorldSerializeableTypes();
        // Clearing comes before the level is made, so listeners left from an earlier test go and
        // those the new level may add stay.
        VTLMessageRouter::sharedMessageController()->clear();
        map = VTLMap::createForLoading();
        map->setMapSize(40, 40);
    }
    void TearDown() override {
        VTLMessageRouter::sharedMessageController()->clear();
        // The fixture's own reference goes first; otherwise it would keep the level alive past
        // destroySharedMap.
        map = nullptr;
        VTLMap::destroySharedMap();
        WorldTest::TearDown();
    }

    LevelMessageTap* tap(std::vector<_messageType> types) {
        LevelMessageTap* listener = LevelMessageTap::create(std::move(types));
        listener->registerForMessages();
        return listener;
    }

    // An actor on the level covering its origin and the given further offsets.
    TestActor* actorOnMap(const std::string& name, MapPoint origin, std::vector<MapPoint> offsets = {}) {
        TestActor* actor = TestActor::create();
        actor->setName(name);
        actor->setMaxHealth(20);
        actor->setHealth(20);
        actor->setMapPoint(origin);
        // The offsets are added before addActor, so the actor already covers all its cells when
        // the level receives it. Origin (5, 5) with offset (1, 0) covers (5, 5) and (6, 5).
        for (MapPoint offset : offsets) {
            actor->addTileLocationRelativeToOrigin(offset);
        }
        map->addChild(actor);
        map->addActor(actor);
        return actor;
    }

    Player* playerOfClass(PlayerClass playerClass, MapPoint origin) {
        // The player is not put on the level here; the caller does that, for example with
        // setPlayer.
        Player* player = Player::create();
        player->setPlayerClass(playerClass);
        player->setMapPoint(origin);
        return player;
    }

    engine::RefPtr<VTLMap> map;
};
