/*
 * Gives effect tests a fixture and small doubles: an actor whose damage rolls are zero, a buff
 * model that counts its calls, and two controllers that record what the router delivers. A test
 * attaches a controller to the fixture's actor, posts messages through the shared router, then
 * reads the counters or the recorded lists. The router outlives a single test, so the fixture
 * clears it both before and after. The factories return autoreleased objects, so whatever must
 * survive a pool drain needs a RefPtr.
 */
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "svn/core/ArchivePolicy.h"
#include "svn/core/ArchiveReader.h"
#include "svn/core/ArchiveWriter.h"
#include "svn/core/CoreSerializeableTypes.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/effects/BuffController.h"
#include "svn/effects/BuffModel.h"
#include "svn/effects/EffectsSerializeableTypes.h"
#include "svn/effects/StatBuffModel.h"
#include "svn/items/SuperItem.h"
#include "svn/loop/ActorController.h"
#include "svn/world/Actor.h"

// A plain actor for the effects: no damage rolls of its own.
class EffectsTestActor : public Actor {
public:
    // Autoreleased: a caller that keeps the actor past the next drain holds it in a RefPtr, as the
    // fixture does.
    static EffectsTestActor* create(const std::string& name = "Rat", float health = 20.0f) {
        auto* actor = new EffectsTestActor();
        actor->setName(name);
        actor->setMaxHealth(health);
        actor->setHealth(health);
        actor->autorelease();
        return actor;
    }
    float rollMeleeDamage() override { return 0.0f; }
    float rollRangedDamage() override { return 0.0f; }
    int getSerializeableType() const override { return 33; }
    // Null until a test fills wielded, so the actor is unarmed by default.
    SuperItem* getWeapon() const override { return wielded.get(); }

    engine::RefPtr<SuperItem> wielded;
};

// A model that counts its ticks and its applications and takes the base's recording on the actor.
class CountingModel : public BuffModel {
public:
    static CountingModel* create(const char* name, _stackType stackType, int dur, int period = 1,
                                 const char* icon = "") {
        auto* model = new CountingModel();
        model->initBuffModel(name, stackType, dur, period, icon);
        model->autorelease();
        return model;
    }
    // Counts first and then runs the base, so a test sees both the number of calls and the base's
    // real effect on the actor.
    void applyToActor(Actor* actor) override {
        ++applied;
        BuffModel::applyToActor(actor);
    }
    void unapplyToActor(Actor* actor) override {
        ++unapplied;
        BuffModel::unapplyToActor(actor);
    }
    // The base is not called, so a tick leaves nothing but its number: three ticks give 1, 2, 3.
    void tickForActor(Actor*) override { ticks.push_back(++turn); }
    int getSerializeableType() const override { return 53; }

    int applied = 0;
    int unapplied = 0;
    int turn = 0;
    std::vector<int> ticks;
};

// Every message of the listed types, as seen at the end of the delivery order.
class MessageTap : public VTLController {
public:
    // The types must be stored before the tap is registered, because initializeDefaultRegistry
    // reads them from types_.
    static MessageTap* create(std::vector<_messageType> types) {
        auto* tap = new MessageTap();
        tap->types_ = std::move(types);
        tap->autorelease();
        return tap;
    }
    void initializeDefaultRegistry() override {
        for (_messageType type : types_) {
            addMessageTypeToRegistry(type);
        }
    }
    // Held by reference, so a recorded message and its arguments can still be read after the pool
    // is drained.
    void updateWithMessage(VTLMessage* message) override { messages.emplace_back(message); }
    int count(_messageType type) const {
        int found = 0;
        for (const auto& message : messages) {
            found += message->getType() == type ? 1 : 0;
        }
        return found;
    }

    std::vector<engine::RefPtr<VTLMessage>> messages;

private:
    std::vector<_messageType> types_;
};

using Gains = std::vector<std::pair<std::string, float>>;

// The stat and amount of every stat buff given to an actor, read as it arrives: once given, a
// controller has dropped its instant models.
class GainTap : public VTLController {
public:
    static GainTap* create() {
        auto* tap = new GainTap();
        tap->autorelease();
        return tap;
    }
    void initializeDefaultRegistry() override { addMessageTypeToRegistry(MessageTypeBuffApplied); }
    // A message whose buff argument is not a BuffController leaves models null, and the loop then
    // walks a fresh empty array. The RefPtr keeps the real list alive during the walk. Models that
    // are not stat buffs are skipped, and a controller with two stat models adds two gains in list
    // order.
    void updateWithMessage(VTLMessage* message) override {
        auto* controller = dynamic_cast<BuffController*>(message->objectForArg(MessageArgBuff));
        engine::RefPtr<engine::Array> models = controller != nullptr ? controller->getBuffModels() : nullptr;
        for (engine::Ref* model : models ? *models : *engine::Array::create()) {
            if (auto* stat = dynamic_cast<StatBuffModel*>(model)) {
                gains.emplace_back(stat->getStatName(), stat->getStatAmount());
            }
        }
    }
    Gains gains;
};

class EffectsTest : public ::testing::Test {
protected:
    // The router is emptied first, so no controller left registered by an earlier test hears this
    // one's messages. The types are registered here because roundTrip restores objects by their
    // type.
    void SetUp() override {
        VTLMessageRouter::sharedMessageController()->clear();
        registerCoreSerializeableTypes();
        registerEffectsSerializeableTypes();
        ArchiveWriter::setEchoToStandardOutput(false);
        actor = EffectsTestActor::create();
    }
    // The router lets go first, then the fixture's own references, and the drain comes last, so
    // that autoreleased objects are freed here and not in the middle of a later test.
    void TearDown() override {
        VTLMessageRouter::sharedMessageController()->clear();
        controller = nullptr;
        actor = nullptr;
        engine::AutoreleasePool::getInstance().drain();
    }

    // The actor's controller, built (restoring its saved models) and registered.
    ActorController* attachController() {
        // Models the actor should start with must be on it before this call. The fixture owns the
        // controller, and a second call replaces the reference to the first.
        controller = ActorController::create(actor.get());
        controller->registerForMessages();
        return controller.get();
    }
    // Without a target the message is about the fixture's own actor.
    void post(_messageType type, engine::Ref* buff, Actor* target = nullptr) {
        VTLMessage* message = VTLMessage::create(type);
        message->setObjectForArg(target != nullptr ? target : actor.get(), MessageArgActor);
        message->setObjectForArg(buff, MessageArgBuff);
        VTLMessageRouter::sharedMessageController()->addMessage(message);
    }
    void endAction(Actor* whose = nullptr) {
        VTLMessage* message = VTLMessage::create(MessageTypeActorActionEnded);
        message->setObjectForArg(whose != nullptr ? whose : actor.get(), MessageArgActor);
        VTLMessageRouter::sharedMessageController()->addMessage(message);
    }
    // The model written alone and restored from its text.
    template <typename T>
    T* roundTrip(BuffModel* model, std::string* text = nullptr) {
        ArchiveWriter writer;
        const std::string archive = writer.buildArchiveText(model);
        if (text != nullptr) {
            *text = archive;
        }
        // The policy takes the model's own type, so the same helper serves different kinds of
        // model.
        engine::Ref* restored =
            restoreObjectFromArchiveText(archive, ArchivePolicy(model->getSerializeableType(), {29}));
        // Null when nothing was restored or when the object is not a T, so a test checks the
        // result before using it.
        return dynamic_cast<T*>(restored);
    }

    engine::RefPtr<EffectsTestActor> actor;
    engine::RefPtr<ActorController> controller;
};
