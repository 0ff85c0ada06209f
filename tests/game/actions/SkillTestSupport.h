#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture.h"
#include "support/ActionContract.h"
#include "support/LevelStage.h"
#include "support/TurnTestSupport.h"
#include "svn/actions/AttackInfo.h"
#include "svn/core/VTLController.h"
#include "svn/core/VTLMessage.h"
#include "svn/items/ItemCatalogue.h"
#include "svn/items/SuperItem.h"
#include "svn/loop/TurnAction.h"
#include "svn/loop/TurnActionModel.h"
#include "svn/meta/GameSettings.h"
#include "svn/world/Actor.h"

// What the skill tests share: the resources of tests/fixtures/skills (the items with the dino fist and a
// bow, the effect sets the skills play, a few of their sounds, and the "skiller" poses: the fighter's
// plus leap, vengeance, whack, casts up and down, bows and "melee"), a shielded defender, a tap that
// keeps every blow as it was sent, and a start inside a message delivery as the turn engine does it.
namespace skills_test {

inline const std::vector<std::string>& effectPrefixes() {
    static const std::vector<std::string> prefixes = {
        "whack",        "effects-crusader", "effects-fairy", "dust",         "fire-explosion",
        "laser-effect", "pope-projector",   "Satan",         "reanimate-jib"};
    return prefixes;
}

// Frames of 32 x 40 points for every effect set's prefix, numbered 1 to 48; a frame the cache has
// already is kept.
inline void addEffectFrames() {
    static engine::RefPtr<engine::Texture> texture;
    if (!texture) {
        texture = engine::Texture::createWithSize("skill-effects.png", engine::Size(32, 40));
    }
    for (const std::string& prefix : effectPrefixes()) {
        for (int frame = 1; frame <= 48; ++frame) {
            char name[64];
            std::snprintf(name, sizeof(name), "%s_%02d.png", prefix.c_str(), frame);
            engine::SpriteFrameCache::getInstance().addSpriteFrame(
                engine::SpriteFrame::create(texture.get(), engine::Rect(0, 0, 32, 40)), name);
        }
    }
}

// After `LevelStage::open`: the skills' resources and item catalogue.
inline void useSkillResources() {
    engine::FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/skills");
    resetItemDict();
    initItemDict();
    addEffectFrames();
}

// Placed on the level, with the skiller's poses.
template <typename T>
T* placeSkiller(turn_test::LevelStage& stage, T* actor, MapPoint cell, bool withController = true) {
    stage.place(actor, cell, withController);
    actor->setSprite("fighter", "fighter", "skiller");
    actor->idle();
    return actor;
}

inline turn_test::TestActor* target(const std::string& name, float health = 40.0f,
                                    _team team = TeamMonsters) {
    turn_test::TestActor* actor = turn_test::TestActor::create(name, health);
    actor->setOriginalTeam(team);
    return actor;
}

// A defender whose shield blocks every blow.
class ShieldedTarget : public turn_test::TestActor {
public:
    static ShieldedTarget* create(const std::string& name, float health = 12.0f) {
        auto* actor = new ShieldedTarget();
        actor->setName(name);
        actor->setMaxHealth(health);
        actor->setHealth(health);
        actor->setOriginalTeam(TeamMonsters);
        actor->shield = itemWithName("Wall Shield", false);
        actor->autorelease();
        return actor;
    }
    SuperItem* getShield() const override { return shield.get(); }

    engine::RefPtr<SuperItem> shield;
};

// Starts the action as the turn engine does, on the path the stored setting chooses.
inline void start(TurnAction* action) {
    turn_test::DeliveryRunner::run([action]() {
        if (getGameSettings()->noAnimationToggled) {
            action->beginExecutionNoAnimation();
        } else {
            action->beginExecution();
        }
    });
}

inline void start(TurnAction* action, MapPoint target) {
    action->setTargetLocation(target);
    start(action);
}

// Every blow (25) as it was sent, with its defender and the time, before the defender resolves it.
class BlowTap : public VTLController {
public:
    struct Blow {
        engine::RefPtr<AttackInfo> record;
        engine::RefPtr<Actor> defender;
        double time;
        // The record's fields at sending, since resolution writes the final damage back.
        float damage;
        _dmgType damageType;
        MapPoint knockback;
    };

    static BlowTap* create() {
        auto* tap = new BlowTap();
        tap->autorelease();
        tap->registerForMessages();
        return tap;
    }
    void initializeDefaultRegistry() override { addMessageTypeToRegistry(MessageTypeAttackConnected); }
    void updateWithMessage(VTLMessage* message) override {
        auto* record = dynamic_cast<AttackInfo*>(message->objectForArg(MessageArgAttackInfo));
        if (record == nullptr) {
            return;
        }
        blows.push_back({record, dynamic_cast<Actor*>(message->objectForArg(MessageArgActor)),
                         turn_test::testClock(), record->damage, record->damageType,
                         record->knockbackLanding});
    }
    const Blow& only() const {
        EXPECT_EQ(1u, blows.size());
        return blows.front();
    }

    std::vector<Blow> blows;
};

// The contract in both paths, over several seeds.
inline void expectContractForSeeds(const action_contract::Fixture& fixture,
                                   std::initializer_list<long> seeds = {1, 2, 3}, double seconds = 6.0) {
    for (long seed : seeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        action_contract::expectContract(fixture, seed, seconds);
    }
}

}  // namespace skills_test
