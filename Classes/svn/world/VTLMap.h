#pragma once

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/data/Array.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "svn/Types.h"
#include "svn/core/MapPoint.h"
#include "svn/world/VTLMapLevel.h"
#include "svn/world/VTLTile.h"

class Actor;
class Fog;
class GameSettings;
class MaskNode;
class Monster;
class Player;
class SuperItem;
class TileAgent;

// The current level: a grid of tiles with a border of 6 cells on every side, the players in four class
// slots, the monsters, the tile agents, the doors, chests and items on cells and the spawn points for
// new monsters. There is one level at a time, the shared map, which the rest of the game asks where
// things are and whether a step is allowed. It is also the node everything on the level is drawn on:
// it moves itself so that the players stay in the middle of the window, shows rising numbers and event
// icons over actors, and fades the window through its overlay.
//
// Cell (x, y) is tile y * width + x; y grows upward and row 0 is the bottom border. Tiles point to
// actors without owning them; the level owns its tiles, monsters, agents and shop stock.
class VTLMap : public engine::Node {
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
    static constexpr int kBorderCells = 6;
    static constexpr int kNumbersLayerZ = 560;
    // The floor template's draw order; doors, chests and items lie just above it.
    static constexpr int kTemplateZ = 1;
    static constexpr int kDeadZ = 2;
    static constexpr int kAgentZ = 1;
    static constexpr int kAgentAboveActorsZ = 51;

    // --- The shared level ---
    // The current level, or none.
    static VTLMap* getSharedMap();
    // Releases the shared level and makes a new one of that level and world number shared; reading its
    // layout and furnishing it follow.
    static VTLMap* create(int level, int world);
    // Releases the shared level and makes a new, empty one shared; the restore fills it.
    static VTLMap* createForLoading();
    // Takes the shared level off its parent, stops its actions and timers (pending delayed steps are
    // dropped unrun, with or without a parent), releases it and leaves none shared.
    static void destroySharedMap();

    ~VTLMap() override;

    // --- Grid and geometry ---
    // Reads the size line "W,H" of a layout, each number by its leading digits, and makes a grid of
    // W + 12 by H + 12 default tiles. A line without two positive numbers, or one too large for any
    // layout, makes no grid, logs and gives false.
    bool initSize(std::string_view line);
    // Replaces the grid with width x height default tiles (the old ones are freed).
    void setMapSize(int width, int height);
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    // 0 <= x < width and 0 <= y < height.
    bool isOnGrid(MapPoint point) const;
    // Row 0 and column 0 are off the map, though on the grid, as are cells at or beyond the width and
    // height.
    bool isPointOnMap(MapPoint point) const;
    // The tile of a cell, never none. Off the grid it is the level's blank tile: impassable and empty,
    // and reset at every such lookup, so nothing written to it is kept.
    VTLTile* getTileAtPoint(MapPoint point);
    // (40x + 20, 40y + 20) in the level's own points.
    static engine::Vec2 centerAtPoint(int x, int y);
    static engine::Vec2 centerOfPoint(MapPoint point);
    int getLevelNum() const { return levelNum_; }
    void setLevelNum(int level) { levelNum_ = level; }
    int getWorldNum() const { return worldNum_; }
    void setWorldNum(int world) { worldNum_ = world; }
    // The cells the layout marks as the stairs down and the shopkeeper's; (0, 0), off the map, until then.
    MapPoint getStairsDownLocation() const { return stairsDownLocation_; }
    void setStairsDownLocation(MapPoint cell) { stairsDownLocation_ = cell; }
    MapPoint getShopLocation() const { return shopLocation_; }
    void setShopLocation(MapPoint cell) { shopLocation_ = cell; }
    engine::Array* getShopItems() const { return shopItems_.get(); }
    GameSettings* getSettings() const;

    // --- Actors ---
    // None off the map, else the tile's actor.
    Actor* actorAtPoint(MapPoint point);
    // With the actor's origin moved to the point and its other cells alike, every cell it would cover
    // is on the grid and can be entered; the actor's own present cells count as occupied.
    bool canActorMoveToPoint(Actor* actor, MapPoint point);
    // Takes the actor off its cells (each tile's actor hears it leave), moves its origin to the point
    // and enters it on the new cells, reordering its node by row. Checks nothing; the node is not moved
    // on screen. Cells off the grid are skipped with a log line.
    void moveActorToPoint(Actor* actor, MapPoint point);
    // Enters an actor whose node is already on the level on every cell it covers.
    void addActor(Actor* actor);
    // Clears the tiles that hold this actor, each after its exit notice; the actor lives to the end
    // of the frame and its node stays where it is.
    void removeActorFromMap(Actor* actor);
    // The body stays on the floor (draw order 2); the actor leaves the tiles and the monsters.
    void removeDeadActorFromMap(Actor* actor);
    // Both off the map, origins exchanged, both on again, `a` first.
    void swapActors(Actor* a, Actor* b);
    // Tells every agent lying on the actor's origin cell, in the order they were added; the cell
    // argument is not consulted, so an actor of n cells is announced n times to the agent on its origin
    // and never to agents under its other cells.
    void actorEnteredTile(Actor* actor, MapPoint cell);
    void actorExitedTile(Actor* actor, MapPoint cell);

    // --- Players ---
    // Slots by class: Crusader 0, Wizard 1, Scoundrel 2, Bruiser 3, any other class 0.
    static int slotForClass(PlayerClass playerClass);
    // Puts the player into its class slot (replacing an earlier one), moves its node onto the level at
    // draw order height - y, centred on its origin, and makes it the actor of that tile.
    void setPlayer(Player* player);
    Player* getPlayer(PlayerClass playerClass) const;
    const std::array<engine::RefPtr<Player>, kPlayerSlots>& getPlayers() const { return players_; }
    bool isPlayer(const Actor* actor) const;
    bool hasPlayers() const;
    // The mean origin of the players, each axis truncated toward zero; (-1, -1) without players.
    MapPoint getAveragedPlayerMapPoint() const;
    // The mean node position of the players in the level's points; (0, 0) without players.
    engine::Vec2 getAveragePlayerPosition() const;

    // --- Monsters and spawn points ---
    engine::Array* getMonsters() const { return monsters_.get(); }
    int getNumMonsters() const { return static_cast<int>(monsters_->count()); }
    // Faces a random way (one draw), joins the monsters, goes on the level and holds every tile it covers.
    void spawnNewMonster(Monster* monster);
    // Adds the monster's node at draw order height - y + 2, centred on its origin, playing its "enter"
    // animation once when its set has one and otherwise idling.
    void initMonsterOnMap(Monster* monster);
    // A cell where new monsters may appear, free at first.
    void addSpawnPoint(MapPoint point);
    bool hasSpawnPoint() const { return !freeSpawnPoints_.empty() || !takenSpawnPoints_.empty(); }
    // A random free point, which becomes taken; once every point is taken they are all free again.
    // Without any point, (-1, -1) with a log line and no draw.
    MapPoint randomSpawnPoint();

    // --- Tile agents ---
    // Shows the agent's sprite on its cell (draw order 1, or 51 above actors) and appends the agent.
    void addTileAgent(TileAgent* agent);
    // The turn end: every agent, in order, ticks with the actor on its cell (none when empty); those
    // then at exactly 0 turns leave afterwards, their sprites taken off the level.
    void updateTileAgents();
    const std::vector<engine::RefPtr<TileAgent>>& getTileAgents() const { return tileAgents_; }

    // --- Doors ---
    // A closed door cell, as the layout reader finds it.
    void addClosedDoor(MapPoint point);
    // The picture drawn for the door of a cell, replacing any earlier one; the dressing draws it.
    void setDoorPicture(MapPoint point, engine::Sprite* picture);
    engine::Sprite* getDoorPicture(MapPoint point) const;
    bool isClosedDoorAtLocation(MapPoint point) const;
    // A closed door moves to the open ones; with a picture, the door also becomes passable and shows
    // "door_02.png" (even when it was open already).
    void openDoorAtLocation(MapPoint point);
    // The reverse: impassable, "door_01.png", drawn over the actors.
    void closeDoorAtLocation(MapPoint point);
    const std::vector<MapPoint>& getClosedDoors() const { return closedDoors_; }
    const std::vector<MapPoint>& getOpenDoors() const { return openDoors_; }

    // --- Chests ---
    // An unopened chest cell, as the dressing places it.
    void addTreasure(MapPoint point);
    void setChestPicture(MapPoint point, engine::Sprite* picture);
    engine::Sprite* getChestPicture(MapPoint point) const;
    bool isTreasureAtLocation(MapPoint point) const;
    // Opens the chest drawn on the cell (nothing without a picture): the open picture, fading after
    // half a second; the cell becomes passable; an item from the world's treasure table drops there with
    // the chest sound and a "Found" log line ("Wand" in the tutorial, silently). A table that yields no
    // item drops nothing and logs.
    void openTreasureAtLocation(MapPoint point);
    const std::vector<MapPoint>& getTreasures() const { return treasures_; }

    // --- Items on cells ---
    // Lays the item on the cell and gives true, or joins a stackable item's count to a lying item of
    // its name (the item itself is not placed) and gives true. Onto any other lying item, or off the
    // grid, nothing is placed, a line is logged and the answer is false.
    bool addItem(SuperItem* item, MapPoint point);
    // Takes the item off its cell: its origin becomes (0, 0) and its picture leaves the level.
    void removeItem(SuperItem* item);

    // --- Camera ---
    // One step toward the target at 400 points a second, slowing inside the last 40 and landing below 3;
    // the fog follows and the darkness overlay stays on the players. The target is the players' mean
    // position, or the focus point while the camera does not follow them; a following camera without
    // players holds still.
    void updatePosition(float dt);
    // Puts the level at once where a following camera ends up; nothing without players.
    void centerOnPlayers();
    // True (the default): the camera follows the players; false: it glides to the focus point.
    void setTrackDefFocusPoint(bool followsPlayers) { followsPlayers_ = followsPlayers; }
    bool getTrackDefFocusPoint() const { return followsPlayers_; }
    // In the level's points.
    void setFocusPoint(const engine::Vec2& point) { focusPoint_ = point; }
    const engine::Vec2& getFocusPoint() const { return focusPoint_; }
    const engine::Vec2& getCameraTarget() const { return cameraTarget_; }

    // --- What the dressing makes and the camera and fades move ---
    void setFog(Fog* fog);
    Fog* getFog() const;
    void setDarknessOverlay(engine::Sprite* overlay);
    engine::Sprite* getDarknessOverlay() const;
    void setMaskOverlay(MaskNode* overlay);
    MaskNode* getMaskOverlay() const;

    // --- Numbers, icons and fades ---
    // Rising numbers over an actor: red damage, green healing, twice the size when big.
    void displayDamageOverActor(Actor* actor, int amount, bool big);
    void displayHealOverActor(Actor* actor, int amount, bool big);
    void displayNumberApplicationOverActor(Actor* actor, int amount, const char* font, bool big);
    // The icon of the event over the actor; an event outside 1 to 13 shows nothing and logs once.
    void displayEventOverActor(Actor* actor, int event);
    // Removes the hidden numbers and icons at the front of the numbers layer, up to the first one still
    // shown.
    void cleanupNumbers(float dt);
    engine::Node* getNumbersLayer() const { return numbersLayer_.get(); }
    // The window goes black over t seconds (the black overlay fades in); nothing without an overlay.
    void fadeOut(float seconds);
    // The window comes back from black over t seconds (the black overlay fades out).
    void fadeIn(float seconds);
    void dramaticMoment(float fadeSeconds, float holdSeconds, float clearSeconds);
    void dramaticWhiteout(float fadeSeconds, float holdSeconds, float clearSeconds);
    void dramaticFadeout();

private:
    friend class VTLMapLevel;

    VTLMap();
    static void share(VTLMap* map);

    const VTLTile& tileOnGrid(MapPoint point) const {
        return tiles_[static_cast<std::size_t>(point.y) * static_cast<std::size_t>(width_) +
                      static_cast<std::size_t>(point.x)];
    }
    VTLTile& tileOnGrid(MapPoint point) {
        return tiles_[static_cast<std::size_t>(point.y) * static_cast<std::size_t>(width_) +
                      static_cast<std::size_t>(point.x)];
    }
    // The tile of a cell an operation is to change; none, with a log line naming the operation, off
    // the grid.
    VTLTile* tileToChange(MapPoint point, const char* operation);
    int actorZOrder(MapPoint origin) const { return height_ - origin.y + 2; }
    void reorderActor(Actor* actor, int zOrder);
    engine::Sprite* pictureAt(
        const std::vector<std::pair<MapPoint, engine::RefPtr<engine::Sprite>>>& pictures,
        MapPoint point) const;
    void dropTreasure(MapPoint point);
    // Takes the expired agents, given in list order, out of the list.
    void leaveList(const std::vector<TileAgent*>& expired);
    engine::Vec2 wantedPositionFor(const engine::Vec2& target) const;

    int width_ = 0;
    int height_ = 0;
    int levelNum_ = 1;
    int worldNum_ = 1;
    MapPoint stairsDownLocation_;
    MapPoint shopLocation_;
    std::vector<VTLTile> tiles_;
    VTLTile offGridTile_;
    VTLMapLevel level_;

    std::array<engine::RefPtr<Player>, kPlayerSlots> players_;
    engine::RefPtr<engine::Array> monsters_;
    std::vector<engine::RefPtr<TileAgent>> tileAgents_;
    engine::RefPtr<engine::Array> shopItems_;
    std::vector<MapPoint> closedDoors_;
    std::vector<MapPoint> openDoors_;
    std::vector<MapPoint> treasures_;
    std::vector<std::pair<MapPoint, engine::RefPtr<engine::Sprite>>> doorPictures_;
    std::vector<std::pair<MapPoint, engine::RefPtr<engine::Sprite>>> chestPictures_;
    std::vector<MapPoint> freeSpawnPoints_;
    std::vector<MapPoint> takenSpawnPoints_;

    bool followsPlayers_ = true;
    engine::Vec2 cameraTarget_;
    engine::Vec2 focusPoint_;
    engine::RefPtr<engine::Node> numbersLayer_;
    engine::RefPtr<Fog> fog_;
    engine::RefPtr<engine::Sprite> darknessOverlay_;
    engine::RefPtr<MaskNode> maskOverlay_;
};
