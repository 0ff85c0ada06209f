#pragma once

#include <cstdint>
#include <string>

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"
#include "engine/data/Array.h"
#include "engine/scene/Animation.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Sprite.h"
#include "svn/Types.h"
#include "svn/core/MapPoint.h"
#include "svn/core/VTLDirection.h"
#include "svn/world/Placeable.h"

class SuperItem;
class TurnActionModel;
class VTLAnimationSet;

// The side an actor fights for. Teams 4 and above cannot be targeted by actions.
enum _team : std::int32_t {
    TeamNone = 0,
    TeamPlayers = 1,
    TeamMonsters = 2,
    TeamUntargetable = 4,
};

// A creature on the level: the stats the rules work on, its team, facing and target, its inventory and
// gold, the buff models acting on it, the turn-action models it can choose from, the summons it
// controls, and its presentation (sprite, named animations, health bar, buff icons, blood, shadow,
// death pose). Players and monsters derive from it and supply the damage rolls and the saved type.
//
// The target, the last attacker and the summoner are not owned and may die first; the summons are.
class Actor : public Placeable {
public:
    // Accessors by stat name, on floats: an integer stat truncates the float it is given.
    using StatGetter = float (Actor::*)() const;
    using StatSetter = void (Actor::*)(float);

    ~Actor() override;

    // --- By name. Exact, case-sensitive names; the first matching row wins. ---
    // None for a name without a reader ("maxBackstabCounter" has only a writer).
    static StatGetter getterForStat(const std::string& name);
    // `setEnergy` for a name outside the table: callers must ask `getterForStat` first.
    static StatSetter setterForStat(const std::string& name);

    // --- Health, energy, belly ---
    float getHealth() const { return health_; }
    void setHealth(float health);
    // Capped at max health; a result in [0, 1) becomes 0 and shows nothing; a changed value with
    // `showBar` shows the health bar for a second. Negative health is kept as given.
    void setHealth(float health, bool showBar);
    // No cap, no bar.
    void setHealthWithOverheal(float health);
    float getMaxHealth() const { return maxHealth_; }
    // A raised max raises health by the difference; health is then kept within the new max.
    void setMaxHealth(float maxHealth);
    float getEnergy() const { return energy_; }
    // Kept within 0 and max energy.
    void setEnergy(float energy);
    float getMaxEnergy() const { return maxEnergy_; }
    // A raised max raises energy by the difference; a lowered one leaves energy above it as it is.
    // A negative max becomes 0.
    void setMaxEnergy(float maxEnergy);
    float getBelly() const { return belly_; }
    // Capped at max belly; no lower bound.
    void setBelly(float belly);
    float getMaxBelly() const { return maxBelly_; }
    // The health and energy values themselves, for the meters that watch them.
    const float& getWatchedHealth() const { return health_; }
    const float& getWatchedMaxHealth() const { return maxHealth_; }
    const float& getWatchedEnergy() const { return energy_; }
    const float& getWatchedMaxEnergy() const { return maxEnergy_; }
    // A raised max raises the belly by the difference; a lowered one leaves the belly as it is.
    void setMaxBelly(float maxBelly);

    // --- Regeneration, set by the subclasses ---
    float getHpRegenAmt() const { return hpRegenAmt_; }
    void setHpRegenAmt(float amount) { hpRegenAmt_ = amount; }
    int getHpRegenCounter() const { return hpRegenCounter_; }
    void setHpRegenCounter(int turns) { hpRegenCounter_ = turns; }
    float getEpRegenAmt() const { return epRegenAmt_; }
    void setEpRegenAmt(float amount) { epRegenAmt_ = amount; }
    int getEpRegenCounter() const { return epRegenCounter_; }
    void setEpRegenCounter(int turns) { epRegenCounter_ = turns; }

    // --- Armour and resistances ---
    float getArmor() const { return armor_; }
    void setArmor(float armor) { armor_ = armor; }
    // Base armour plus the shield's and the armour item's.
    float getTotalArmor() const;
    float getResistance() const { return magRes_; }
    void setResistance(float resistance) { magRes_ = resistance; }
    // Base magic resistance plus the shield's and the armour item's.
    float getTotalResistance() const;
    float getFireResistance() const { return fRes_; }
    void setFireResistance(float resistance) { fRes_ = resistance; }
    float getTotalFireResistance() const { return fRes_; }
    float getGodlyResistance() const { return godRes_; }
    void setGodlyResistance(float resistance) { godRes_ = resistance; }
    float getTotalGodlyResistance() const { return godRes_; }

    // --- Other stats ---
    float getAccuracy() const { return accuracy_; }
    void setAccuracy(float accuracy) { accuracy_ = accuracy; }
    float getStrength() const { return strength_; }
    void setStrength(float strength) { strength_ = strength; }
    float getTeam() const { return static_cast<float>(team_); }
    void setTeam(float team) { team_ = static_cast<int>(team); }
    _team getOriginalTeam() const { return static_cast<_team>(originalTeam_); }
    // Sets the original and the current team.
    void setOriginalTeam(_team team);
    float getLives() const { return static_cast<float>(numLives_); }
    void setLives(float lives) { numLives_ = static_cast<int>(lives); }
    float getImmobilized() const { return immobilized_; }
    void setImmobilized(float immobilized) { immobilized_ = immobilized; }
    float getStunned() const { return stunned_; }
    void setStunned(float stunned) { stunned_ = stunned; }
    float getMaxBackstabCounter() const { return static_cast<float>(maxBackstabCounter_); }
    void setMaxBackstabCounter(float counter) { maxBackstabCounter_ = static_cast<int>(counter); }
    int getBackstabCounter() const { return backstabCounter_; }
    void setBackstabCounter(int counter) { backstabCounter_ = counter; }
    float getCritBonus() const { return static_cast<float>(critBonus_); }
    void setCritBonus(float bonus) { critBonus_ = static_cast<int>(bonus); }
    float getMeleeBonus() const { return static_cast<float>(meleeBonus_); }
    void setMeleeBonus(float bonus) { meleeBonus_ = static_cast<int>(bonus); }
    float getHeavyArms() const { return static_cast<float>(heavyArms_); }
    void setHeavyArms(float heavyArms) { heavyArms_ = static_cast<int>(heavyArms); }
    float getMarksman() const { return marksman_; }
    void setMarksman(float marksman) { marksman_ = marksman; }
    float getIronStomach() const { return ironStomach_; }
    void setIronStomach(float ironStomach) { ironStomach_ = ironStomach; }
    float getSkillPoints() const { return static_cast<float>(skillPoints_); }
    void setSkillPoints(float points) { skillPoints_ = static_cast<int>(points); }
    float getOnlyAffectingSelf() const { return onlyAffectingSelf_; }
    void setOnlyAffectingSelf(float value) { onlyAffectingSelf_ = value; }
    float getChanceToBlock() const { return static_cast<float>(chanceToBlock_); }
    void setChanceToBlock(float chance) { chanceToBlock_ = static_cast<int>(chance); }
    float getMeleeAttackCleaves() const { return meleeAttackCleaves_; }
    void setMeleeAttackCleaves(float value) { meleeAttackCleaves_ = value; }
    _behaviour getBehaviour() const { return behaviour_; }
    float getBehaviourF() const { return static_cast<float>(behaviour_); }
    // Truncated; a value outside the enumeration becomes Melee.
    void setBehaviourF(float behaviour);
    float getUndeadF() const { return undead_ ? 1.0f : 0.0f; }
    void setUndeadF(float undead) { undead_ = undead != 0.0f; }
    bool isUndead() const { return undead_; }
    int getLevel() const { return level_; }
    void setLevel(int level) { level_ = level; }
    int getGold() const { return gold_; }
    void setGold(int gold) { gold_ = gold; }
    int getXpValue() const { return xpValue_; }
    void setXpValue(int xp) { xpValue_ = xp; }
    int getMaxInvSize() const { return maxInvSize_; }
    void setMaxInvSize(int size) { maxInvSize_ = size; }

    // --- Flags and names ---
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    bool isFlying() const { return flying_; }
    void setFlying(bool flying) { flying_ = flying; }
    bool getHasFlyingEvasionBonus() const { return hasFlyingEvasionBonus_; }
    void setHasFlyingEvasionBonus(bool bonus) { hasFlyingEvasionBonus_ = bonus; }
    bool getBleeds() const { return bleeds_; }
    void setBleeds(bool bleeds) { bleeds_ = bleeds; }
    bool getPlayerCanTarget() const { return playerCanTarget_; }
    void setPlayerCanTarget(bool canTarget) { playerCanTarget_ = canTarget; }
    bool getHasBeenPickpocketed() const { return hasBeenPickpocketed_; }
    void setHasBeenPickpocketed(bool pickpocketed) { hasBeenPickpocketed_ = pickpocketed; }
    bool getHasShadow() const { return hasShadow_; }
    void setHasShadow(bool hasShadow) { hasShadow_ = hasShadow; }
    bool getIsBoss() const { return isBoss_; }
    void setIsBoss(bool isBoss) { isBoss_ = isBoss; }

    // --- Facing, target, relations ---
    _VTLDirection getDirection() const { return direction_; }
    void setDirection(_VTLDirection direction) { direction_ = direction; }
    Actor* getTarget() const { return target_.get(); }
    void setTarget(Actor* target) { target_ = target; }
    // The target's origin at the last save; (-1, -1) when there was none.
    MapPoint getTargetPoint() const { return targetPoint_; }
    MapPoint getPointOfInterest() const { return pointOfInterest_; }
    void setPointOfInterest(MapPoint point) { pointOfInterest_ = point; }
    Actor* getLastAttacker() const { return lastAttacker_.get(); }
    void setLastAttacker(Actor* attacker) { lastAttacker_ = attacker; }
    Actor* getSummoner() const { return summoner_.get(); }
    void setSummoner(Actor* summoner) { summoner_ = summoner; }
    // The actors this one summoned, owned.
    engine::Array* getSummons() const { return summons_.get(); }
    // Appends the summon and makes this actor its summoner.
    void addSummon(Actor* summon);

    // --- Models ---
    // Every buff model now on the actor; the buff models keep it up to date.
    engine::Array* getBuffModels() const { return buffModels_.get(); }
    // The skills and abilities the actor can choose.
    engine::Array* getTurnActionModels() const { return turnActionModels_.get(); }
    TurnActionModel* getMovementAction() const { return moveModel_.get(); }
    TurnActionModel* getPassAction() const { return passModel_.get(); }

    // --- Items ---
    virtual SuperItem* getWeapon() const { return nullptr; }
    virtual SuperItem* getShield() const { return nullptr; }
    virtual SuperItem* getArmorItem() const { return nullptr; }
    virtual void setFist(SuperItem*) {}
    // The bare-hand weapon; none when the item catalogue has no "Fist".
    SuperItem* getFist() const { return fist_.get(); }
    // The loot an actor leaves; none unless the kind has loot.
    virtual SuperItem* dropItem() { return nullptr; }
    engine::Array* getInventory() const { return inventory_.get(); }
    // "Gold" always; a stackable item whose name is carried already; otherwise while there is room.
    bool canAddItemToInventory(SuperItem* item) const;
    // "Gold" goes to the gold; a carried stackable name grows the first such entry; anything else is
    // appended. The size is not checked.
    void addItemToInventory(SuperItem* item);
    // Rolls the chance to block, own and shield's; needs a shield.
    bool rollBlock() const;

    virtual float rollMeleeDamage() = 0;
    virtual float rollRangedDamage() = 0;

    // --- Record ---
    // Notes the target's origin and runs the inventory items' own preSave.
    void preSave() override;
    // The items' own postLoadInit, then the sprite is built and the actor idles.
    void postLoadInit() override;

    // --- Presentation ---
    // Builds the sprite from the image file, the animation set from the animation file and prefix,
    // and the shadow; replaces any earlier sprite.
    void initializeSprite() override;
    // Stores the names (in this argument order) and rebuilds the sprite.
    virtual void setSprite(const std::string& imageFilename, const std::string& animationPrefix,
                           const std::string& animationFilename);
    const std::string& getAnimationFilename() const { return animationFilename_; }
    const std::string& getImageFilename() const { return imageFilename_; }
    const std::string& getAnimationPrefix() const { return animationPrefix_; }
    // The name last played, in its "-right" form.
    const std::string& getCurrentAnimationName() const { return currentAnimationName_; }
    VTLAnimationSet* getAnimationSet() const { return animationSet_.get(); }

    // Plays a named animation of the set on the sprite and gives its length in seconds (one pass).
    // "-left" plays the "-right" animation mirrored. Without loop the actor idles afterwards. A name
    // the set lacks logs once per set and name, leaves the sprite as it is and gives 0; without loop
    // the actor then idles at once.
    float playAnimation(const std::string& name, bool loop);
    // Loops "idle-" and the facing's name; nothing while health is 0 or less.
    void idle();
    // Turns to the direction and, unless animations are switched off, plays the block pose once.
    virtual void blockToDirection(_VTLDirection direction);
    void showBloodSpurt();
    void showCriticalBloodSpurt();
    // The death pose, once: the sprite's children go and "dead-" and the facing play once.
    virtual void playDeathEffects();
    bool hasPlayedDeathEffects() const { return deathEffectsPlayed_; }
    // Cleared when an extra life brings the actor back, so that a later death plays its effects again.
    void setDeathEffectsPlayed(bool played) { deathEffectsPlayed_ = played; }

    // The icon row above the actor, in the order added; an icon is shown once.
    void addBuffIcon(engine::Sprite* icon);
    void removeBuffIcon(engine::Sprite* icon);
    void refreshBuffIconPositions();
    engine::Array* getBuffIcons() const { return buffIcons_.get(); }

    // Seconds the health bar still shows.
    float getHealthBarTimer() const { return healthBarTimer_; }
    engine::Sprite* getBloodSprite() const { return bloodSprite_.get(); }
    engine::Sprite* getShadowSprite() const { return shadowSprite_.get(); }

    void onEnter() override;
    void onExit() override;
    // Counts the health bar's time down.
    void update(float dt) override;
    // The node, then the health bar while it shows.
    void draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWindow) override;

protected:
    // The defaults of a new actor; the team is left to the subclass.
    Actor();
    // Replaces the bare-hand weapon, for the actors whose fist can change.
    void setFistItem(SuperItem* fist);

    // Placeable's keys, then the actor's. Every key is assigned in a restore, present or not: the
    // writer leaves out 0, false and empty objects, so an absent key means exactly that value, not
    // the constructor's default. The fist and the target point are the exceptions: a record without
    // them keeps the catalogue's fist and no target point.
    void describe(RecordArchive& archive) override;

private:
    void describeStats(RecordArchive& archive);
    void describeRelations(RecordArchive& archive);
    void describeItemsAndCounters(RecordArchive& archive);
    void restoreSummons(const engine::RefPtr<engine::Array>& summons);
    SuperItem* findStackableMatch(SuperItem* item) const;
    void createBloodSprite();
    void buildShadow();
    void showFirstIdleFrame();
    engine::Animation* animationNamed(const std::string& name) const;
    void runBloodAnimation(const char* name);
    void drawHealthBar(engine::Renderer& renderer, const engine::AffineTransform& nodeToWindow);
    float healthBarOpacity() const;

    // Stats
    std::string name_;
    std::string animationFilename_;
    std::string imageFilename_;
    std::string animationPrefix_;
    float health_ = 0.0f;
    float maxHealth_ = 0.0f;
    float energy_ = 0.0f;
    float maxEnergy_ = 0.0f;
    float hpRegenAmt_ = 0.0f;
    int hpRegenCounter_ = 0;
    float epRegenAmt_ = 0.0f;
    int epRegenCounter_ = 0;
    float strength_ = 0.0f;
    float accuracy_ = 95.0f;
    float armor_ = 0.0f;
    float magRes_ = 0.0f;
    float godRes_ = 0.0f;
    float fRes_ = 0.0f;
    float onlyAffectingSelf_ = 0.0f;
    bool flying_ = false;
    bool hasFlyingEvasionBonus_ = false;
    bool bleeds_ = true;
    bool undead_ = false;
    bool playerCanTarget_ = false;
    _VTLDirection direction_ = DirectionDown;
    int skillPoints_ = 0;
    _behaviour behaviour_ = BehaviourMelee;
    int team_ = TeamNone;
    int originalTeam_ = TeamNone;
    int maxInvSize_ = 1;
    int gold_ = 0;
    int xpValue_ = 0;
    float meleeAttackCleaves_ = 0.0f;
    float ironStomach_ = 0.0f;
    float belly_ = 100.0f;
    float maxBelly_ = 100.0f;
    int level_ = 1;
    int heavyArms_ = 0;
    float marksman_ = 0.0f;
    int chanceToBlock_ = 0;
    int numLives_ = 1;
    int backstabCounter_ = 0;
    int maxBackstabCounter_ = 0;
    float immobilized_ = 0.0f;
    float stunned_ = 0.0f;
    int critBonus_ = 0;
    int meleeBonus_ = 0;
    bool hasBeenPickpocketed_ = false;
    bool hasShadow_ = true;
    bool isBoss_ = false;

    // Relations and models
    engine::WeakRef<Actor> target_;
    MapPoint targetPoint_{-1, -1};
    MapPoint pointOfInterest_;
    engine::WeakRef<Actor> lastAttacker_;
    engine::WeakRef<Actor> summoner_;
    engine::RefPtr<engine::Array> summons_;
    engine::RefPtr<engine::Array> buffModels_;
    engine::RefPtr<engine::Array> turnActionModels_;
    engine::RefPtr<engine::Array> inventory_;
    engine::RefPtr<SuperItem> fist_;
    engine::RefPtr<TurnActionModel> moveModel_;
    engine::RefPtr<TurnActionModel> passModel_;

    // Presentation
    engine::RefPtr<VTLAnimationSet> animationSet_;
    // The sprite runs it; its end calls back into this actor, so it is not owned here.
    engine::WeakRef<engine::Action> runningAnimation_;
    std::string currentAnimationName_;
    float healthBarTimer_ = 0.0f;
    engine::RefPtr<engine::Array> buffIcons_;
    engine::RefPtr<engine::Sprite> bloodSprite_;
    engine::RefPtr<VTLAnimationSet> bloodAnimationSet_;
    engine::RefPtr<engine::Sprite> shadowSprite_;
    engine::RefPtr<engine::DrawNode> healthBar_;
    bool deathEffectsPlayed_ = false;
};
