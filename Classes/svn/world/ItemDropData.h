#pragma once

#include <string>
#include <utility>

#include "svn/core/DescribedObject.h"

// One entry of a monster's loot table: an item name and its percent chance. A plain value; saved as
// type 26 with the keys "itemName" and "chanceToDrop".
class ItemDropData : public DescribedObject {
public:
    static constexpr int kSerializeableType = 26;

    ItemDropData() = default;
    ItemDropData(std::string name, int chance) : itemName(std::move(name)), chanceToDrop(chance) {}

    int getSerializeableType() const override { return kSerializeableType; }

    std::string itemName;
    int chanceToDrop = 0;

protected:
    void describe(RecordArchive& archive) override;
};
