#pragma once

class SuperItem;

// How a player tells its controller about its equipment. Putting an item on is announced on the bus
// (message 15); taking one off is reported here, before its effects leave the player.
class PlayerEquipmentObserver {
public:
    virtual void playerEquippedItem(SuperItem* item) = 0;
    virtual void playerUnequippedItem(SuperItem* item) = 0;

protected:
    PlayerEquipmentObserver() = default;
    PlayerEquipmentObserver(const PlayerEquipmentObserver&) = default;
    PlayerEquipmentObserver& operator=(const PlayerEquipmentObserver&) = default;
    ~PlayerEquipmentObserver() = default;
};
