#pragma once

#include "engine/base/RefPtr.h"
#include "svn/core/DescribedObject.h"

class SuperItem;

// What a player has learnt with one weapon object: its hits (xp) and a level 0 to 3 that adds damage,
// accuracy and critical chance. A plain value kept in a list; it holds its own reference to the very
// item it belongs to, so two items of the same kind have two records.
class WeaponProficiency : public DescribedObject {
public:
    // Level 0, no hits; no weapon is the restoring default.
    explicit WeaponProficiency(SuperItem* weapon = nullptr);
    WeaponProficiency(const WeaponProficiency& other);
    WeaponProficiency& operator=(const WeaponProficiency& other);
    ~WeaponProficiency() override;

    int getLevel() const { return level_; }
    int getXP() const { return xp_; }
    SuperItem* getWeapon() const;
    // True when the record belongs to this item object (not merely one of the same name).
    bool isForWeapon(const SuperItem* weapon) const;

    // One more hit; the level follows the hits (above 50, 100 and 250) and a rise is posted as a
    // log line naming the weapon.
    void gainXP();

    float getDamageBonus() const;
    float getAccuracyBonus() const;
    float getCritBonus() const;

    int getSerializeableType() const override { return 63; }

    // Registers type 63 with the object factory; harmless when it is already registered.
    static void registerSerializeableType();

protected:
    // "level", "xp", "wpWeapon"; a level outside 0 to 3 reads as 0, a saved weapon of another class as
    // none, both with a log line.
    void describe(RecordArchive& archive) override;

private:
    int level_ = 0;
    int xp_ = 0;
    engine::RefPtr<SuperItem> weapon_;
};
