#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "svn/core/VTLLevel.h"
#include "svn/world/VTLTile.h"

class Actor;
class SuperItem;

// The current level: a node holding everything drawn on it, and the one level the rest of the game
// reaches through `getSharedMap`. It is the level that core's queries reach while it lives.
class VTLMap : public engine::Node, public VTLLevel {
public:
    // Event icons shown over actors.
    enum EventType : int {
        EventStatUp = 1,
        EventPoisoned = 3,
        EventLevelUp = 4,
        EventStunned = 5,
        EventAsleep = 7,
        EventMiss = 9,
        EventImmobilized = 12,
        EventBurning = 13,
    };

    static constexpr int kPlayerSlots = 4;
    static constexpr int kNumbersLayerZ = 560;

    // The shared level, or none.
    static VTLMap* getSharedMap();
    // Releases the shared level and makes a new, empty one shared; the restore fills it.
    static VTLMap* createForLoading();
    // Takes the shared level off its parent (its actions and timers stop), releases it, and leaves
    // none shared.
    static void destroySharedMap();

    ~VTLMap() override;

    // Puts the actor into a player slot (0 to 3); none empties the slot.
    void setPlayerAtSlot(int slot, Actor* player);
    Actor* getPlayerAtSlot(int slot) const;
    bool isPlayer(Actor* actor) const;

    // Rising numbers over an actor: red damage, green healing, twice the size when big.
    void displayDamageOverActor(Actor* actor, int amount, bool big);
    void displayHealOverActor(Actor* actor, int amount, bool big);
    void displayNumberApplicationOverActor(Actor* actor, int amount, const char* font, bool big);
    // The icon of the event over the actor; an unknown event shows nothing.
    void displayEventOverActor(Actor* actor, int event);
    // Removes the finished numbers and icons at the front of the numbers layer.
    void cleanupNumbers(float dt);
    engine::Node* getNumbersLayer() const { return numbersLayer_.get(); }

    std::optional<MapPoint> getAveragedPlayerMapPoint() const override;
    bool hasSpawnPoint() const override { return false; }
    MapPoint randomSpawnPoint() override { return MapPointMake(-1, -1); }
    int getLevelNum() const override { return levelNum_; }
    int getWorldNum() const override { return worldNum_; }
    engine::Node* getLevelNode() override { return this; }

protected:
    VTLMap();
    VTLCell cellOnGrid(MapPoint cell) const override;

private:
    engine::RefPtr<engine::Node> numbersLayer_;
    std::array<engine::RefPtr<Actor>, kPlayerSlots> players_;
    int levelNum_ = 1;
    int worldNum_ = 1;

public:
    // Replaces the grid with width x height default tiles; cell (x, y) is tile y * width + x.
    void setMapSize(int width, int height);
    int getWidth() const { return getGridWidth(); }
    int getHeight() const { return getGridHeight(); }
    // Row 0 and column 0 are off the map, as are cells at or beyond the width and height.
    bool isPointOnMap(MapPoint point) const;
    // The tile of a cell on the grid; none, with an assertion line, for a cell outside it.
    VTLTile* getTileAtPoint(MapPoint point);
    // Lays the item on the cell. A stackable item onto a lying item of the same name joins its count
    // to it and is not placed itself; onto any other lying item it is not placed at all.
    void addItem(SuperItem* item, MapPoint point);
    // Takes the item off its cell: its origin becomes (0, 0) and its picture leaves the level.
    void removeItem(SuperItem* item);

private:
    // Items lie above the floor template (z order 1), its doors and chests.
    static constexpr int kItemZOrder = 4;

    std::vector<VTLTile> tiles_;
};
