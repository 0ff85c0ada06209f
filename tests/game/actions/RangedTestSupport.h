#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture.h"
#include "support/LevelStage.h"
#include "support/TurnTestSupport.h"
#include "svn/actions/AttackInfo.h"
#include "svn/actions/RangedAttack.h"
#include "svn/core/VTLAnimationLoader.h"
#include "svn/effects/BuffController.h"
#include "svn/items/ItemCatalogue.h"
#include "svn/items/SuperItem.h"
#include "svn/loop/TurnActionModelMakers.h"
#include "svn/meta/GameSettings.h"
#include "svn/world/Monster.h"
#include "svn/world/Player.h"

// Shared pieces of the ranged attack tests: the level with the ranged fixtures (their items, sounds and
// the projectile and explosion animations), shooters of each kind, a tap that copies every blow as it
// was sent, and a seed search that also tells how many draws the code took.
namespace ranged_test {

using turn_test::LevelStage;

// The projectile and explosion animation sets are cached for the process on first request, so their
// frames must be in the cache before any shot asks for them.
inline void addEffectFrames() {
    static engine::RefPtr<engine::Texture> texture;
    if (texture) {
        return;
    }
    texture = engine::Texture::createWithSize("ranged-frames.png", engine::Size(128, 32));
    for (const char* prefix : {"projectile", "explosion"}) {
        for (int frame = 1; frame <= 4; ++frame) {
            engine::SpriteFrameCache::getInstance().addSpriteFrame(
                engine::SpriteFrame::create(texture.get(), engine::Rect(32.0f * (frame - 1), 0, 32, 32)),
                std::string(prefix) + "_0" + std::to_string(frame) + ".png");
        }
    }
}

// On a freshly opened stage: the fighter's set is read from the turn fixtures first, then the
// resources and the item catalogue are the ranged fixtures'.
inline void useRangedFixtures() {
    VTLAnimationLoader::animationSetWithName("fighter", "fighter");
    addEffectFrames();
    engine::FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/ranged");
    VTLAnimationLoader::animationSetWithName("projectile", "projectiles");
    VTLAnimationLoader::animationSetWithName("explosion", "explosions");
    resetItemDict();
    initItemDict();
}

inline void openRangedStage(LevelStage& stage) {
    stage.open();
    useRangedFixtures();
}

// A player whose weapon is set by the test.
class Archer : public Player {
public:
    static Archer* create(const char* weaponName, const std::string& name = "Bob") {
        auto* archer = new Archer();
        archer->autorelease();
        archer->setName(name);
        archer->setPlayerClass(PlayerClassScoundrel);
        archer->setMaxHealth(30.0f);
        archer->setHealth(30.0f);
        archer->setMaxEnergy(20.0f);
        archer->setEnergy(20.0f);
        archer->setOriginalTeam(TeamPlayers);
        archer->weapon = weaponName != nullptr ? itemWithName(weaponName, true) : nullptr;
        return archer;
    }
    SuperItem* getWeapon() const override { return weapon.get(); }
    // Carries `count` pieces of the named item.
    SuperItem* carry(const char* name, int count = 1) {
        SuperItem* item = itemWithName(name, true);
        item->setCount(count);
        getInventory()->addObject(item);
        return item;
    }

    engine::RefPtr<SuperItem> weapon;
};

inline Monster* gunner(const std::string& name, int damage = 4) {
    Monster* monster = Monster::create();
    monster->setName(name);
    monster->setMaxHealth(30.0f);
    monster->setHealth(30.0f);
    monster->setAccuracy(90.0f);
    monster->setOriginalTeam(TeamMonsters);
    monster->setRangedDamageMin(damage);
    monster->setRangedDamageMax(damage);
    return monster;
}

inline turn_test::TestActor* bystander(const std::string& name, _team team = TeamMonsters) {
    turn_test::TestActor* actor = turn_test::TestActor::create(name, 30.0f);
    actor->setOriginalTeam(team);
    return actor;
}

// A monster's model: the seven parameters, then the three that add nothing, then any buffs.
inline TurnActionModel* monsterModel(const char* projectile, const char* ammunition = "",
                                     std::vector<std::string> buffs = {}) {
    TurnActionModel* model =
        makeRangedAttackTurnActionModel("cast", "0", projectile, false, ammunition, "", "", false);
    for (const char* nothing : {"", "", "0"}) {
        model->addParam(nothing);
    }
    for (const std::string& buff : buffs) {
        model->addParam(buff.c_str());
    }
    return model;
}

inline RangedAttack* weaponShot(Archer* archer) {
    return RangedAttack::create(archer, archer->weapon->makeRangedAttackModel());
}

inline RangedAttack* throwOf(Actor* thrower, SuperItem* item) {
    return RangedAttack::create(thrower, item->makeThrownRangedAttackModel(), item);
}

inline RangedAttack* smokeBomb(Actor* thrower) {
    return RangedAttack::create(thrower, TurnActionModel::buildSmokeBombTurnActionModel());
}

// Aims and starts the shot inside a delivery, as the turn engine does, on the path of the setting.
inline void fire(TurnAction* shot, MapPoint target, bool animated) {
    getGameSettings()->noAnimationToggled = !animated;
    shot->setTargetLocation(target);
    turn_test::DeliveryRunner::run([shot, animated]() {
        if (animated) {
            shot->beginExecution();
        } else {
            shot->beginExecutionNoAnimation();
        }
    });
}

// Every blow as it was sent, copied before any receiver after it changes it.
class BlowTap : public VTLController {
public:
    struct Blow {
        engine::RefPtr<engine::Ref> victim;
        engine::RefPtr<engine::Ref> action;
        MapPoint source;
        _atkRng range;
        float damage;
        int accuracy;
        bool critical;
        bool backstab;
        _dmgType damageType;
        _VTLDirection direction;
        std::string hitSound;
        MapPoint knockback;
        std::string description;
        SuperItem* weapon;
        std::vector<std::string> buffs;
        double time;
    };
    static BlowTap* create() {
        auto* tap = new BlowTap();
        tap->autorelease();
        tap->registerForMessages();
        return tap;
    }
    void initializeDefaultRegistry() override { addMessageTypeToRegistry(MessageTypeAttackConnected); }
    void updateWithMessage(VTLMessage* message) override;

    std::vector<Blow> blows;
};

inline void BlowTap::updateWithMessage(VTLMessage* message) {
    auto* record = dynamic_cast<AttackInfo*>(message->objectForArg(MessageArgAttackInfo));
    if (record == nullptr) {
        return;
    }
    Blow blow{message->objectForArg(MessageArgActor),
              message->objectForArg(MessageArgTurnAction),
              record->source,
              record->range,
              record->damage,
              record->accuracy,
              record->critical,
              record->backstab,
              record->damageType,
              record->direction,
              record->hitSound,
              record->knockbackLanding,
              record->description,
              record->weapon.get(),
              {},
              turn_test::testClock()};
    for (engine::Ref* buff : *record->buffs) {
        blow.buffs.push_back(static_cast<BuffController*>(buff)->getName());
    }
    blows.push_back(blow);
}

// The first seed whose next draws are the given ones, seeded; with it a test can tell how many draws
// the code took.
inline long seedWith(const std::vector<turn_test::Draw>& draws) {
    for (long seed = 1; seed < 2000000; ++seed) {
        srand48(seed);
        bool fits = true;
        for (const turn_test::Draw& draw : draws) {
            const int value = draw.lo == draw.hi
                                  ? draw.lo
                                  : static_cast<int>(draw.lo + lrand48() % (draw.hi - draw.lo + 1));
            fits = fits && value >= draw.atLeast && value <= draw.atMost;
        }
        if (fits) {
            srand48(seed);
            return seed;
        }
    }
    ADD_FAILURE() << "no seed gives the scripted draws";
    return 0;
}

// The generator's next value after `draws` draws from the seed.
inline long drawAfter(long seed, int draws) {
    srand48(seed);
    for (int draw = 0; draw < draws; ++draw) {
        lrand48();
    }
    return lrand48();
}

}  // namespace ranged_test
