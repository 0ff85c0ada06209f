/*
 * Keeps the state of one grid cell and answers whether an actor or an item may be put there. One
 * description of the fields serves both saving and restoring, and a save also traces them to the
 * log. The item is held by the tile while the actor is referenced weakly, so a tile never keeps an
 * actor alive.
 */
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
    // An item does not block entry, so an actor can step onto a tile where something lies.
    return traversable_ && getActor() == nullptr && !hasTreasure_;
}

bool VTLTile::canTileAcceptItem() const {
    // An actor does not matter here: an item can be dropped on the tile under one.
    return traversable_ && !item_;
}

bool VTLTile::shouldSerialize() const {
    return getActor() != nullptr || item_;
}

void VTLTile::describe(RecordArchive& archive) {
    // Logged only when writing, because on a restore the members do not have their saved values
    // yet at this point.
    if (archive.isWriting()) {
        logFields();
    }
    archive.field("tileAtlasIndex", tileAtlasIndex_);
    // The bounds are inclusive and the last argument is the fallback, so a stored 7 becomes
    // DoorDirectionNone.
    archive.field("doorDirection", doorDirection_,
                  within(DoorDirectionUp, DoorDirectionNone, DoorDirectionNone));
    archive.field("doorState", doorState_, within(DoorStateOpen, DoorStateNone, DoorStateNone));
    archive.field("traversable", traversable_);
    archive.field("hasTreasure", hasTreasure_);
    archive.field("hasTorch", hasTorch_);
    archive.field("inRoom", inRoom_);
    archive.field("item", item_);
    archive.field("actor", actor_);
    archive.field("tileLocX", location_.x);
    archive.field("tileLocY", location_.y);
}

void VTLTile::logFields() const {
    engine::log("Atlas index");
    engine::log("%i", tileAtlasIndex_);
    engine::log("Door Direction");
    engine::log("%i", static_cast<int>(doorDirection_));
    engine::log("Door State");
    // Every state but open is logged as closed, DoorStateNone included.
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
