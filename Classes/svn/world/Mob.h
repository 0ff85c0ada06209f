#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/data/Array.h"

// One weighted group of a level's monster table: the names of the group (a name given with a count
// occurs that many times), its weight among the level's groups, and whether it is taken out of the
// candidates once it has placed a monster.
class Mob : public engine::Ref {
public:
    static Mob* create();

    // Appends a name to the group.
    void addMonster(const std::string& name);

    // Strings, in the order added.
    engine::Array* getMonsterNames() const { return monsterNames_.get(); }
    int getWeight() const { return weight_; }
    void setWeight(int weight) { weight_ = weight; }
    bool isUnique() const { return unique_; }
    void setUnique(bool unique) { unique_ = unique; }

private:
    Mob();

    engine::RefPtr<engine::Array> monsterNames_;
    int weight_ = 1;
    bool unique_ = false;
};
