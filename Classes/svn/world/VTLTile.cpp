#include "svn/world/VTLTile.h"

#include "engine/base/Log.h"

VTLTile::VTLTile(int tileAtlasIndex, DoorDirection doorDirection, DoorState doorState, bool traversable,
                 bool hasTreasure)
    : tileAtlasIndex_(tileAtlasIndex),
      doorDirection_(doorDirection),
      doorState_(doorState),
      traversable_(traversable),
      hasTreasure_(hasTreasure) {}

void VTLTile::setItem(SuperItem* item) {
    engine::RefPtr<SuperItem> held(item);
    item_ = held;
}

bool VTLTile::canActorEnterTile() const {
    return traversable_ && getActor() == nullptr && !hasTreasure_;
}

bool VTLTile::canTileAcceptItem() const {
    return traversable_ && !item_;
}

bool VTLTile::shouldSerialize() const {
    return getActor() != nullptr || item_;
}

void VTLTile::serializeCustomData() {
    logFields();
    serializeInt("tileAtlasIndex", tileAtlasIndex_);
    serializeInt("doorDirection", doorDirection_);
    serializeInt("doorState", doorState_);
    serializeBool("traversable", traversable_);
    serializeBool("hasTreasure", hasTreasure_);
    serializeBool("hasTorch", hasTorch_);
    serializeBool("inRoom", inRoom_);
    serializeObj("item", item_.get());
    serializeObj("actor", getActor());
    serializeInt("tileLocX", location_.x);
    serializeInt("tileLocY", location_.y);
}

void VTLTile::initWithArchive(engine::Dictionary* dictionary) {
    tileAtlasIndex_ = deserializeInt(dictionary, "tileAtlasIndex");
    const int direction = deserializeInt(dictionary, "doorDirection");
    doorDirection_ = direction >= DoorDirectionUp && direction <= DoorDirectionNone
                         ? static_cast<DoorDirection>(direction)
                         : DoorDirectionNone;
    const int state = deserializeInt(dictionary, "doorState");
    doorState_ =
        state >= DoorStateOpen && state <= DoorStateNone ? static_cast<DoorState>(state) : DoorStateNone;
    traversable_ = deserializeBool(dictionary, "traversable");
    hasTreasure_ = deserializeBool(dictionary, "hasTreasure");
    hasTorch_ = deserializeBool(dictionary, "hasTorch");
    inRoom_ = deserializeBool(dictionary, "inRoom");
    setItem(deserializeObject<SuperItem>(dictionary, "item"));
    setActor(deserializeObject<Actor>(dictionary, "actor"));
    location_ = MapPoint(deserializeInt(dictionary, "tileLocX"), deserializeInt(dictionary, "tileLocY"));
}

void VTLTile::logFields() const {
    engine::log("Atlas index");
    engine::log("%i", tileAtlasIndex_);
    engine::log("Door Direction");
    engine::log("%i", static_cast<int>(doorDirection_));
    engine::log("Door State");
    engine::log("%s", doorState_ != DoorStateOpen ? "Closed" : "Open");
    engine::log("Traversable");
    engine::log("%s", traversable_ ? "ys" : "nu");
    engine::log("Has Treasure");
    engine::log("%s", hasTreasure_ ? "Ys" : "Nu");
    engine::log("has torch");
    engine::log("%s", hasTorch_ ? "Ys" : "Nu");
    engine::log("In room");
    engine::log("%s", inRoom_ ? "Yes" : "No");
    engine::log("Item");
    engine::log("Actor");
    engine::log("Seri Loc");
    engine::log("X: %i", location_.x);
    engine::log("Y: %i", location_.y);
    engine::log("Tile's done");
}
