#pragma once

#include <cstdint>

#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"
#include "svn/core/DescribedObject.h"
#include "svn/core/MapPoint.h"
#include "svn/items/SuperItem.h"
#include "svn/world/Actor.h"

// Carried with a tile and saved; nothing reads them.
enum DoorDirection : std::int32_t {
    DoorDirectionUp = 0,
    DoorDirectionRight = 1,
    DoorDirectionDown = 2,
    DoorDirectionLeft = 3,
    DoorDirectionNone = 4,
};

enum DoorState : std::int32_t {
    DoorStateOpen = 0,
    DoorStateClosed = 1,
    DoorStateNone = 2,
};

// One cell of the level grid: its floor picture, whether it can be walked on, its chest, torch and
// room flags, and what occupies it: the item lying on it (held) and the actor standing on it (not
// held; the level owns actors). A plain value owned by the level; saved as type 38.
class VTLTile : public DescribedObject {
public:
    static constexpr int kSerializeableType = 38;

    VTLTile() = default;
    VTLTile(int tileAtlasIndex, DoorDirection doorDirection, DoorState doorState, bool traversable,
            bool hasTreasure);

    int getTileAtlasIndex() const { return tileAtlasIndex_; }
    void setTileAtlasIndex(int index) { tileAtlasIndex_ = index; }
    bool getTraversable() const { return traversable_; }
    void setTraversable(bool traversable) { traversable_ = traversable; }
    bool getHasTreasure() const { return hasTreasure_; }
    void setHasTreasure(bool hasTreasure) { hasTreasure_ = hasTreasure; }
    bool getHasTorch() const { return hasTorch_; }
    void setHasTorch(bool hasTorch) { hasTorch_ = hasTorch; }
    bool isInRoom() const { return inRoom_; }
    void setInRoom(bool inRoom) { inRoom_ = inRoom; }
    Actor* getActor() const { return actor_.get(); }
    void setActor(Actor* actor) { actor_ = actor; }
    SuperItem* getItem() const { return item_.get(); }
    // Holds the new item before letting the old one go, so storing the held item again keeps it alive.
    void setItem(SuperItem* item);
    MapPoint getLocation() const { return location_; }
    void setLocation(MapPoint location) { location_ = location; }

    // Traversable, without an actor and without a chest.
    bool canActorEnterTile() const;
    // Traversable and without an item; a chest does not matter.
    bool canTileAcceptItem() const;
    // Only tiles holding an actor or an item go into a saved run.
    bool shouldSerialize() const;

    int getSerializeableType() const override { return kSerializeableType; }

protected:
    // "tileAtlasIndex", "doorDirection", "doorState", "traversable", "hasTreasure", "hasTorch",
    // "inRoom", "item", "actor", "tileLocX", "tileLocY"; door values outside their enumerations read as
    // the defaults. Every field also goes to the log while a save writes it, a label line and then its
    // value, for reading a save's tiles as it is written.
    void describe(RecordArchive& archive) override;

private:
    void logFields() const;

    int tileAtlasIndex_ = 0;
    DoorDirection doorDirection_ = DoorDirectionNone;
    DoorState doorState_ = DoorStateNone;
    bool traversable_ = true;
    bool hasTreasure_ = false;
    bool hasTorch_ = false;
    bool inRoom_ = false;
    engine::RefPtr<SuperItem> item_;
    engine::WeakRef<Actor> actor_;
    MapPoint location_;
};
