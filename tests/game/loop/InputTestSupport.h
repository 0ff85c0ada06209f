/*
 * Gives input tests a ready level, an input layer and helpers that record what reaches them. The
 * fixture rebuilds the shared state around each test, namely the map, the message bus, the
 * controller records and the tutorial flag; its helpers then place players and other actors on the
 * level and type characters into the layer. Results come back in two ways: a tap on the bus notes
 * messages as text, and a responder notes the characters it is given in a string owned by the
 * test.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/data/Integer.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/TextInput.h"
#include "engine/time/Director.h"
#include "support/ControllerRecords.h"
#include "svn/core/VTLController.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/items/ItemCatalogue.h"
#include "svn/loop/GameInputLayer.h"
#include "svn/loop/VTLInputResponder.h"
#include "svn/meta/GameSettings.h"
#include "svn/world/Actor.h"
#include "svn/world/Player.h"
#include "svn/world/VTLMap.h"

// Every message of the listed types, in delivery order, as "type" or "type(direction)".
class InputMessageTap : public VTLController {
public:
    // The types are stored before the tap is handed out, because initializeDefaultRegistry() reads
    // them. Registering is left to the caller, as InputTest::tap() does.
    static InputMessageTap* create(std::vector<_messageType> types) {
        auto* tap = new InputMessageTap();
        tap->types_ = std::move(types);
        tap->autorelease();
        return tap;
    }
    void initializeDefaultRegistry() override {
        for (_messageType type : types_) {
            addMessageTypeToRegistry(type);
        }
    }
    // A message of type 41 becomes "41", and with a direction of value 2 it becomes "41(2)".
    // Without a direction argument the bare number stays.
    void updateWithMessage(VTLMessage* message) override {
        std::string seen = std::to_string(message->getType());
        if (auto* direction = engine::refAs<engine::Integer>(message->objectForArg(MessageArgDirection))) {
            seen += "(" + std::to_string(direction->getValue()) + ")";
        }
        seen_.push_back(seen);
        // Holds a reference, so a test can still look at the message's arguments after delivery is
        // over.
        messages.emplace_back(message);
    }
    // What arrived since the last call.
    std::vector<std::string> take() { return std::exchange(seen_, {}); }

    // Grows for the life of the tap: take() empties only the text entries, so the indexes of the
    // two lists no longer match after a take().
    std::vector<engine::RefPtr<VTLMessage>> messages;

private:
    std::vector<_messageType> types_;
    std::vector<std::string> seen_;
};

// A creature of the level that is no player.
class InputTestActor : public Actor {
public:
    static InputTestActor* create(_team team) {
        auto* actor = new InputTestActor();
        actor->setOriginalTeam(team);
        actor->autorelease();
        return actor;
    }
    // Fixed rolls keep damage the same from run to run.
    float rollMeleeDamage() override { return 1.0f; }
    float rollRangedDamage() override { return 1.0f; }
    int getSerializeableType() const override { return 34; }
};

// Records each character it is given, as a stack entry above a player's game responder.
class RecordingResponder : public VTLInputResponder {
public:
    // The journal stays the caller's and is held as a bare pointer, so the string must outlive the
    // responder.
    static RecordingResponder* create(Player* player, std::string* journal) {
        auto* responder = new RecordingResponder(player, journal);
        responder->autorelease();
        return responder;
    }
    void buttonPressed(char c) override {
        // Noted before onPress runs, so the callback finds the character already in the journal.
        // The check on onPress is needed because calling an empty std::function throws.
        journal_->push_back(c);
        if (onPress) {
            onPress(c);
        }
    }
    void buttonReleased(char) override {}

    std::function<void(char)> onPress;

private:
    RecordingResponder(Player* player, std::string* journal)
        : VTLInputResponder(KeyMapping{}, player), journal_(journal) {}

    std::string* journal_;
};

// A shared 30 x 30 level of floor with a clean bus, fresh controller records and no tutorial; an
// input layer whose controller listens.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/items");
        resetItemDict();
        // The bus is emptied before the layer is registered; the other way round the layer's
        // controller would lose its registration.
        VTLMessageRouter::sharedMessageController()->clear();
        resetControllerRecords();
        getGameSettings()->inTutorial = false;
        level = VTLMap::createForLoading();
        level->setMapSize(30, 30);
        layer = GameInputLayer::create();
        layer->registerForMessages();
    }
    // The fixture drops its own references to the layer and the level before the shared map is
    // destroyed, so it does not keep them alive. The pool is drained last and lets go of the
    // objects a test left to autorelease.
    void TearDown() override {
        layer = nullptr;
        VTLMessageRouter::sharedMessageController()->clear();
        level = nullptr;
        VTLMap::destroySharedMap();
        resetControllerRecords();
        getGameSettings()->inTutorial = false;
        engine::AutoreleasePool::getInstance().drain();
    }

    InputMessageTap* tap(std::vector<_messageType> types) {
        InputMessageTap* listener = InputMessageTap::create(std::move(types));
        listener->registerForMessages();
        return listener;
    }

    // A living player of the class on the level, facing left.
    Player* playerOnLevel(PlayerClass playerClass, MapPoint cell) {
        Player* player = Player::create();
        player->setPlayerClass(playerClass);
        player->setOriginalTeam(TeamPlayers);
        player->setMaxHealth(20.0f);
        player->setHealth(20.0f);
        player->setDirection(DirectionLeft);
        player->setMapPoint(cell);
        level->setPlayer(player);
        return player;
    }

    // The offsets are further tiles counted from the origin: an origin of (5, 5) with an offset of
    // (1, 0) adds (6, 5). The actor is entered twice, as a child of the level and as one of its
    // actors.
    Actor* actorOnLevel(_team team, MapPoint origin, std::vector<MapPoint> offsets = {}) {
        InputTestActor* actor = InputTestActor::create(team);
        actor->setMaxHealth(10.0f);
        actor->setHealth(10.0f);
        actor->setMapPoint(origin);
        for (MapPoint offset : offsets) {
            actor->addTileLocationRelativeToOrigin(offset);
        }
        level->addChild(actor);
        level->addActor(actor);
        return actor;
    }

    // Passes the address of a single character with no closing zero, so the length of 1 has to go
    // with it.
    void type(char c) { layer->insertText(&c, 1); }

    engine::RefPtr<VTLMap> level;
    engine::RefPtr<GameInputLayer> layer;
};
