#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/data/Array.h"
#include "engine/scene/Sprite.h"
#include "svn/Types.h"
#include "svn/items/WeaponProficiency.h"
#include "svn/world/Actor.h"
#include "svn/world/PlayerEquipment.h"

class PlayerClassDefinition;
class PlayerEquipmentObserver;
class VTLAnimationSet;

// The actor a person controls, one of the four classes, set up from "PlayerClasses.plist" for the
// stored difficulty: stats, skills, the class's innate effects, starting equipment and food. It
// gains experience and levels, learns each weapon it fights with, wears equipment (PlayerEquipment)
// and, as a Bruiser, dies under a meteor. A new player carries up to 16 items, has one skill point
// and an accuracy of 0. Saved as type 40.
class Player : public Actor {
public:
    // The experience a new player needs for its second level.
    static constexpr float kFirstLevelThreshold = 50.0f;

    Player();

    // A new autoreleased player of no class.
    static Player* create();

    // Sets up a new player of the class from the shipped class file.
    void initWithPlayerClass(PlayerClass playerClass);
    // The same from an already read class file (its root object, or none).
    void initWithPlayerClass(PlayerClass playerClass, engine::Ref* classFile);

    PlayerClass getPlayerClass() const { return playerClass_; }
    void setPlayerClass(PlayerClass playerClass) { playerClass_ = playerClass; }

    // --- Experience ---
    // Adds experience and rises a level for every threshold it passes: the threshold grows by 1.64
    // each time, the class's gains raise the maximums and the strength, and every even level gives a
    // skill point. Posts nothing.
    void gainXP(int amount);
    // The experience, truncated.
    int getXP() const;
    // The experience and the threshold of the next level as the meters read them.
    const float& getExperience() const { return xp_; }
    const float& getExperienceToNextLevel() const { return maxXP_; }

    // --- Weapon proficiency, one record per weapon object, newest first ---
    void increaseWeaponProficiency();
    // A copy of the record of the weapon (the wielded one for none); a weapon without one gets a new
    // record first.
    WeaponProficiency proficiencyWithWeapon(SuperItem* weapon = nullptr);
    const std::vector<WeaponProficiency>& getWeaponProficiencies() const { return weaponProficiencies_; }

    // --- Skills ---
    // Every skill the class offers, bought or not, in the class file's order.
    engine::Array* getSkills() const { return skills_.get(); }

    // --- Equipment ---
    SuperItem* getWeapon() const override { return equipment_.getWeapon(); }
    SuperItem* getShield() const override { return equipment_.getShield(); }
    SuperItem* getArmorItem() const override { return equipment_.getArmorItem(); }
    SuperItem* getItemEquippedToSlot(_itemSlot slot) const { return equipment_.getItemEquippedToSlot(slot); }
    bool isEquipped(SuperItem* item) const { return equipment_.isEquipped(item); }
    // "" on success; otherwise the refusal. The slot is chosen by the item's kind whatever is asked.
    std::string changeEquipItem(SuperItem* item, _itemSlot slot, bool force);
    void unequipItem(SuperItem* item, int position) { equipment_.unequipItem(item, position); }
    // Makes the item the fist; a hand that held the old fist holds the new one.
    void setFist(SuperItem* fist) override;
    void setEquipmentObserver(PlayerEquipmentObserver* observer) { equipment_.setObserver(observer); }
    // The body's looks for the worn armour's class; nothing without armour.
    void armorSwitched();
    // The block pose, then the shield's block for the facing and class.
    void blockToDirection(_VTLDirection direction) override;

    // --- Combat and death ---
    // Strength truncated, times the weapon's roll, tenths rounded.
    float rollMeleeDamage() override;
    float rollRangedDamage() override { return 3.0f; }
    // The actor's death; a Bruiser's meteor then falls onto the level and leaves a crater.
    void playDeathEffects() override;
    // Builds the Bruiser's hidden meteor once.
    void initMeteor();
    void meteorWhiteout();
    engine::Sprite* getMeteorSprite() const { return meteorSprite_.get(); }

    bool getExitedStage() const { return exitedStage_; }
    void setExitedStage(bool exited) { exitedStage_ = exited; }

    // --- Record ---
    // The actor's, then the worn items' own, then their held sprites, then the skills' owner.
    void postLoadInit() override;
    int getSerializeableType() const override { return 40; }

    // Registers type 40 with the object factory; harmless when it is already registered.
    static void registerSerializeableType();

protected:
    // The actor's keys, then "pc", "skills", "armorSlot", "handLeftSlot", "handRightSlot",
    // "ringLeftSlot", "ringRightSlot", "weaponProficiencies", "xp", "maxXP" (whole numbers). Outside
    // input: a class outside 0 to 4 reads as none, a threshold of 0 or less as 50, and objects of the
    // wrong class as none, each with a log line.
    void describe(RecordArchive& archive) override;

private:
    void describeEquippedSlot(RecordArchive& archive, const char* key, _itemSlot slot);
    void setUpStats(const PlayerClassDefinition& definition);
    void setUpSkills(const PlayerClassDefinition& definition);
    void applyInnateEffects(PlayerClass playerClass);
    bool setUpClassLooks();
    void setUpStartingEquipment(const PlayerClassDefinition& definition, bool inTutorial);
    void addStartingFood();
    void addAttackModels();
    void riseOneLevel();
    WeaponProficiency* proficiencyRecordFor(SuperItem* weapon);
    void dropMeteor();

    PlayerClass playerClass_ = NoPlayerClass;
    engine::RefPtr<engine::Array> skills_;
    PlayerEquipment equipment_;
    std::vector<WeaponProficiency> weaponProficiencies_;
    float xp_ = 0.0f;
    float maxXP_ = kFirstLevelThreshold;
    bool exitedStage_ = false;
    engine::RefPtr<engine::Sprite> meteorSprite_;
    engine::RefPtr<VTLAnimationSet> meteorAnimations_;
};
