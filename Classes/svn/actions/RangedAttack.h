#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"
#include "engine/data/Array.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "svn/Types.h"
#include "svn/core/MapPoint.h"
#include "svn/core/VTLAnimationSet.h"
#include "svn/core/VTLDirection.h"
#include "svn/loop/TurnAction.h"

class AttackInfo;
class Monster;
class Player;
class SuperItem;
class TriggeredBuff;

// The turn action of every projectile: bow and wand shots, thrown items, monsters' shots and the smoke
// bomb. The utility checks ammunition, energy, range and the line of fire and collects the actors on it;
// the set-up decides who catches the projectile (interception, piercing), and each impact sends one blow
// record (25) to the struck actor, or reports an empty cell itself (17). After the last impact the
// thrown or ammunition item lands or breaks, a marksman pins the target, the impact burst plays and the
// area effect is laid (explosions or smoke); then the shot ends (20). A projectile shield may send any
// blow of the shot back at the shooter (`reflect`), whose own controller then resolves the returned hit.
//
// Model parameters by position: 0 the shooter's animation prefix, 1 the projectile name, 2 "1" to use
// the equipped weapon, 3 the ammunition name, 4 the area effect, 5 the area mask, 6 "1" when the
// Marksman skill applies; 7 on, triggered buffs in their parameter text form. A missing parameter is
// empty.
//
// The thrown or ammunition item is owned; the shooter and the struck actors are not, and a struck actor
// that is gone counts as an empty cell. A shot whose shooter is gone reports what it still owes and
// ends.
class RangedAttack : public TurnAction {
public:
    // How a flying node shows the shot.
    enum class FlightKind { OwnProjectile, Ammunition, ThrownItem };

    // Made for the model, with no item.
    static RangedAttack* create(Actor* actor, TurnActionModel* model);
    // The same, throwing the item.
    static RangedAttack* create(Actor* actor, TurnActionModel* model, SuperItem* item);
    ~RangedAttack() override;

    // 1.0 when the shot can go now, else 0; leaves the actors on the line of fire collected.
    float utilityOfExecution() override;
    void beginExecution() override;
    void beginExecutionNoAnimation() override;

    // The node that flies for this shot, on the level at that draw order.
    virtual engine::Node* getProjectileForLaunch(int zOrder);
    // Takes every node of this shot's flight off the level, their actions stopped.
    virtual void cleanupProjectile();

    // The projectile's animations, verb and speed by its name; an unknown name keeps them as they are.
    void setProjectile(const std::string& name);
    // The utility's last step: collects the actors on the line to the target location, nearest first, and
    // tells whether the line is clear (walls stop it unless a boss shoots).
    bool traceLineOfFire();
    // The first step of both paths: who is struck, the count of reports, facing and energy.
    void attackSetup();
    // Keeps the struck actors that are still there and rolls interception and piercing.
    void calculateTargets();
    // The launch after the shooter's cast.
    void castDelayFinished();
    // One impact: the next struck actor gets its blow; after the last, the shot ends.
    void attackConnected();
    void checkMarksmanImmobilization();
    // The end effects: the impact burst, the item's impact effects and the area effect.
    void explode();
    std::string getStaticAoEName() const;
    std::string getStaticAoEMaskName() const;
    // One cell of the area effect: smoke, an explosion or nothing, by the name.
    void createStaticImpactEffect(const std::string& name, MapPoint cell);
    void applyThrownImpactBuffs();
    // Sends the blow's projectile back at the shooter, which the blow no longer reaches.
    void reflect(AttackInfo* info);
    // The returned projectile arrives on the cell: whoever stands there gets the returned hit.
    void reflectedAttackConnected(MapPoint arrival);
    engine::Node* getProjectileForLaunchToLocation(int zOrder, MapPoint from, MapPoint to);

    const std::string& getAnimationPrefix() const { return animationPrefix_; }
    const std::string& getProjectileAnimationName() const { return projectileAnimationName_; }
    const std::string& getImpactAnimationName() const { return impactAnimationName_; }
    const std::string& getVerb() const { return verb_; }
    float getSpeed() const { return speed_; }
    bool getUsesWeapon() const { return usesWeapon_; }
    const std::string& getAmmunitionName() const { return ammunitionName_; }
    bool getMarksmanCapable() const { return marksmanCapable_; }
    const std::vector<engine::RefPtr<TriggeredBuff>>& getConnectBuffs() const { return connectBuffs_; }
    const std::vector<engine::RefPtr<TriggeredBuff>>& getCritBuffs() const { return critBuffs_; }
    SuperItem* getItem() const { return item_.get(); }
    // The struck actors still to come, nearest first; gone ones read none.
    std::vector<Actor*> getStruckActors() const;
    int getInterceptionBonus() const { return interceptionBonus_; }
    engine::Sprite* getProjectileSprite() const { return projectileSprite_.get(); }
    engine::Sprite* getImpactSprite() const { return impactSprite_.get(); }
    engine::Array* getExplosionSprites() const { return explosionSprites_.get(); }
    engine::Node* getFlyingNode() const { return flyingNode_.get(); }
    FlightKind getFlightKind() const { return flightKind_; }

protected:
    friend class TurnAction;
    RangedAttack();

private:
    // What one impact hands to its victim before the shared bonuses.
    struct Blow {
        int damage = 0;
        int accuracy = 0;
        bool critical = false;
        bool backstab = false;
        int critMultiplier = 1;
        _dmgType damageType = DmgTypePhysical;
        std::string hitSound;
        SuperItem* weapon = nullptr;
    };

    void setUpFromModel(SuperItem* item);
    void readTriggeredBuff(const std::string& parameter);
    void setUpSprites();
    bool isGroundTargeted() const;

    // Utility steps.
    bool findAmmunition();
    float refuse();

    // Set-up steps.
    int areaResponses() const;
    bool pierces() const;
    void keepPiercingEntries();
    void showBullyQuote();

    // Launch and flight.
    void playShooterSounds();
    void playLaunchSound();
    MapPoint aimCell() const;
    void resolveWithoutAnimation();
    void arrivedWithoutTargets();
    void abandonShot();
    void startWithoutShooter();

    // Impacts.
    void chooseVerb();
    void postBlow(Actor* victim, _VTLDirection direction);
    Blow rollBlow(Actor* victim);
    Blow weaponBlow(Player* player, SuperItem* weapon, Actor* victim);
    Blow thrownBlow();
    Blow monsterBlow(Monster* monster);
    Blow plainBlow(Actor* shooter);
    std::string projectileHitSound() const;
    void addTriggeredBuffs(AttackInfo* info, bool critical) const;
    void reportStep();

    // End of the shot.
    void endShot();
    void settleItem();
    void landItem();
    void breakItem();
    std::vector<MapPoint> areaCells() const;
    void playImpactBurst(engine::Sprite* sprite, const engine::Vec2& at);
    void explodeCell(const std::string& name, MapPoint cell);

    // Reflection.
    engine::Vec2 currentProjectilePosition() const;
    engine::Sprite* makeReflectedProjectile(int zOrder, MapPoint from, MapPoint to);
    void reflectedFlightLanded(engine::Node* node, MapPoint arrival);
    void showReflectedBurst(MapPoint arrival);

    engine::Sprite* ammunitionSprite() const;
    void dressFlight(engine::Node* node, MapPoint from, MapPoint to);

    std::string animationPrefix_;
    std::string projectileAnimationName_;
    std::string impactAnimationName_;
    std::string verb_;
    float speed_;
    bool usesWeapon_ = false;
    std::string ammunitionName_;
    std::string areaEffectName_;
    std::string areaMaskName_;
    bool marksmanCapable_ = false;
    std::vector<engine::RefPtr<TriggeredBuff>> connectBuffs_;
    std::vector<engine::RefPtr<TriggeredBuff>> critBuffs_;
    engine::RefPtr<SuperItem> item_;

    std::vector<engine::WeakRef<Actor>> struckActors_;
    // The trace's own list, reused from call to call and emptied after each.
    engine::RefPtr<engine::Array> tracedActors_;
    int interceptionBonus_ = 0;

    engine::RefPtr<engine::Sprite> projectileSprite_;
    engine::RefPtr<engine::Sprite> impactSprite_;
    engine::RefPtr<engine::Array> explosionSprites_;
    engine::RefPtr<engine::Sprite> quoteSprite_;
    engine::RefPtr<VTLAnimationSet> projectileAnimations_;
    engine::RefPtr<VTLAnimationSet> impactAnimations_;

    // The node that flies for the running shot, and how it shows.
    engine::RefPtr<engine::Node> flyingNode_;
    FlightKind flightKind_ = FlightKind::OwnProjectile;
    // The flying node is on the level for the running flight.
    bool flightInAir_ = false;
    // A returned projectile while its hit is being handed out, so that a second return leaves from it.
    engine::Node* returningNode_ = nullptr;

    // Of the running or last shot: where the shooter stood and what it aimed at, which the end of the
    // shot no longer holds in the target location.
    MapPoint shooterCell_;
    MapPoint shotTarget_;
    // Reports (17) the shot still owes, which a shot whose shooter is gone posts itself.
    int pendingResponses_ = 0;
    bool shotRunning_ = false;
    bool animated_ = true;
};
