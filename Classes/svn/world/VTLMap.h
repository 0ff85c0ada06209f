#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/data/Array.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scene/TileMap.h"
#include "svn/Types.h"
#include "svn/core/DescribedObject.h"
#include "svn/core/MapPoint.h"
#include "svn/world/LayoutRules.h"
#include "svn/world/TileDescription.h"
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
class VTLAnimationSet;

// The current level: a grid of tiles with a border of 6 cells on every side, the players in four class
// slots, the monsters, the tile agents, the doors, chests and items on cells and the spawn points for
// new monsters. There is one level at a time, the shared map, which the rest of the game asks where
// things are and whether a step is allowed. It is also the node everything on the level is drawn on:
// it moves itself so that the players stay in the middle of the window, shows rising numbers and event
// icons over actors, and fades the window through its overlay.
//
// Cell (x, y) is tile y * width + x; y grows upward and row 0 is the bottom border. Tiles point to
// actors without owning them; the level owns its tiles, monsters, agents and shop stock.
//
// A level is built from a layout text (see LayoutFile and LayoutRules): the chosen one is written to
// "randomDungeon.map" and kept by the level, which then furnishes itself with chests, spawn points, the
// shop and its pictures. The level is also the root of the run save "vtlmap.vtlmap" (type 36): the floor
// is not saved but read again from "randomDungeon.map" when the run is restored.
class VTLMap : public engine::Node, public DescribedObject {
public:
    using TileDescription = ::TileDescription;
    // The key table of a layout being read: the first definition of each character.
    using TileKeyTable = std::array<std::optional<TileDescription>, 256>;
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
    static constexpr int kSerializeableType = 36;
    static constexpr int kRandomLayouts = 43;
    // The run save and the layout it belongs with, in the writable directory.
    static constexpr const char* kRunSaveFile = "vtlmap.vtlmap";
    static constexpr const char* kLayoutFile = "randomDungeon.map";
    // A saved run is a file longer than this.
    static constexpr long kEmptySaveBytes = 49;

    // --- The shared level ---
    // The current level, or none.
    static VTLMap* getSharedMap();
    // Releases the shared level, makes a new one of that level and world number shared and builds it
    // (`initWithFilename`): from "Tutorial.map" while the tutorial is on, otherwise from the layout the last
    // `generateRandomMap` chose but could not write, or else from "randomDungeon.map".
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

    // --- Layouts ---
    // Chooses the layout of the next level and writes its text to "randomDungeon.map" after truncating
    // the run save. With an empty name: "randomDungeon_<randomInt(1, 43)>.map", mirrored when
    // d100Check(50); a layout that breaks the rules is passed over for the next number (43 wraps to 1),
    // each tried once with no new draw. With a name: "<name>.map", never mirrored. Where no shipped layout
    // passes, the fallback room is used. When writing the text fails (logged), the next `create` builds
    // the level from the text kept in memory instead, so it is never read from an older file.
    static void generateRandomMap(const char* name);
    // The kind of layout a new level of that level and world number needs.
    static LayoutKind layoutKindFor(int level, int world, bool tutorial);
    // Reads a layout into the level: the shipped file while the tutorial is on, else the file of that
    // name in the writable directory. False, with one log line, for a missing file or a text that breaks
    // rules 1 to 3 or is too high for the templates; no tile is made then.
    bool readMapFromFile(const char* name, std::vector<MapPoint>& roomCells);
    // The same from a text in memory; `source` names it in the log line.
    bool readMapFromText(std::string_view text, const std::string& source, std::vector<MapPoint>& roomCells);
    static std::pair<char, TileDescription> loadTileKeyIntoTileKeyDictionary(std::string_view line);
    // Makes the tiles of one padded row (border included) at row y, applying the name rules: torches,
    // closed doors, room floor (appended to `roomCells`), stairs, the shopkeeper and lava in the third
    // world. A later stairs or shopkeeper cell replaces an earlier one.
    void readMapLine(std::string_view row, const TileKeyTable& keys, std::vector<MapPoint>& roomCells, int y);
    // randomInt(base, base + range).
    static int mapIndexForTileDescription(const TileDescription& description);
    // A room cell's picture: one draw r = randomInt(0, 100), then `groundTileIndexForRoll`.
    static int randomGroundTileIndex(int base, int range);
    // base for r 0 to 59, base + 1 to 69, base + 2 to 79, base + 3 to 84, base + 4 to 89, base + 2 to
    // 98, and the range value itself for 99 and 100.
    static int groundTileIndexForRoll(int base, int range, int roll);
    // The world's tile-map template and texture name; for another world neither changes.
    void makeTMXMap();
    engine::TileMap* getTileMapTemplate() const { return tileMapTemplate_.get(); }
    const std::string& getMapTextureFilename() const { return mapTextureFilename_; }
    // Every cell's picture into the template, in index order.
    void loadQuadsFromTiles();
    // Cell (x, y) to the template's tile (x, 79 - y) as global id index + 1. A cell outside the template,
    // or an index the template has no tile for, is skipped; the first such cell of a level logs.
    void addQuadToMapTexture(int x, int y, int index);
    MapPoint getStairsUpLocation() const { return stairsUp_; }
    // The layout text the level was built from, which a save writes again when writing it failed.
    const std::string& getLayoutText() const { return layoutText_; }
    bool layoutNeedsWriting() const { return layoutNeedsWriting_; }
    // Writes the level's layout text to "randomDungeon.map"; false (logged) when that fails.
    bool writeLayoutFile();
    engine::SpriteBatchNode* getLavaBatch() const { return lavaBatch_.get(); }

    // --- Dressing a new level ---
    // Builds the level from a layout: the numbers, the template, the layout (the fallback room when it
    // is missing or breaks the rules for the level's kind), chests, spawn points, the shop, then
    // `populate`.
    void initWithFilename(const char* name, int level, int world);
    // Walks the room cells in reading order with a toggle that starts off and flips after each cell:
    // a cell becomes a free spawn point when the toggle is on, it holds no chest, x + y is even and, on
    // the Genie's level, it lies in his hall (x 19 to 25, y 16 to 22).
    void chooseSpawnPoints(const std::vector<MapPoint>& roomCells);
    // Creates the level's pictures: floor, darkness (level 3), fog, fade overlay, players and monsters
    // on the level, torches, items on cells, doors with their frames, both stairs and the chests.
    void populate();
    engine::Sprite* makeFrame();
    engine::Sprite* makeStairFrame();
    void addTutorialAssets();
    // Monsters for a new level (see MonsterPopulation), each spawned in the order given, unless the level
    // has a monster already that is no player's summon.
    void addMonsters();
    // Places the arriving players below the up stairs and their living summons beside the last one.
    void addPlayersToNewMap(const std::array<Player*, kPlayerSlots>& slots);
    // The up stairs crumble behind the players once; without the animation the picture stays.
    void crumbleStairs();
    // The up stairs show the crumble's last frame at once.
    void setStairsCrumbled();
    void stairBoom() {}
    // The food that a draw of 1 to 100 puts first in the shop.
    static const char* shopFoodForRoll(int roll);
    static constexpr const char* kShopTable = "Quabbus";
    engine::Sprite* getUpStairsOverhang() const { return upStairsOverhang_.get(); }

    // --- The run save ---
    // "vtlmap.vtlmap" exists in the writable directory and holds more than 49 bytes.
    static bool saveDataExists();
    // Leaves "vtlmap.vtlmap" with 0 bytes, which counts as no run.
    static void deleteMapFile();
    // Stages what the record writes: the tiles holding an actor or an item (their locations set), the
    // players and monsters (their own preSave run), the agents, the doors, chests and spawn points.
    void preSave();
    // Rebuilds a restored level from "randomDungeon.map" and what the record staged. The file is outside
    // input: before anything is changed, the numbers, the layout, every cell, the lists and the players
    // are checked; on the first fault it logs the cause and gives false, and the level is not to be used.
    bool postLoadInit();
    // Forgets every staged entry (after a save, or before a level is let go).
    void clearStaged();
    int getSerializeableType() const override { return kSerializeableType; }

    // --- Actors ---
    // None off the map, else the tile's actor.
    Actor* actorAtPoint(MapPoint point);
    // With the actor's origin moved to the point and its other cells alike, every cell it would cover
    // is on the grid and can be entered; the actor's own present cells count as occupied.
    bool canActorMoveToPoint(Actor* actor, MapPoint point);
    // Takes the actor off the cells that record it (it hears itself leave each), moves its origin to
    // the point and enters it on the new cells, reordering its node by row. A tile that records another
    // actor by now keeps it. Checks nothing else; the node is not moved on screen. Cells off the grid
    // are skipped with a log line.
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
    const std::vector<MapPoint>& getFreeSpawnPoints() const { return freeSpawnPoints_; }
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

    // --- Scripted scenes ---
    // The track a boss's set-up chose for this level, which the level's music plays in place of the
    // level's own; empty until a set-up chooses one. Not saved: each set-up chooses again.
    void setLevelMusic(const std::string& track) { levelMusic_ = track; }
    const std::string& getLevelMusic() const { return levelMusic_; }
    // The scenes running now whose steps a save would cut short (a boss's scripted scenes); a return to
    // the title waits while any runs. An end without a beginning is ignored. Not saved.
    void sceneBegan() { ++runningScenes_; }
    void sceneEnded() { runningScenes_ = runningScenes_ > 0 ? runningScenes_ - 1 : 0; }
    int getRunningScenes() const { return runningScenes_; }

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
    void displayNumberApplicationOverActor(Actor* actor, int amount, const std::string& font, bool big);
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

protected:
    // The record's 18 keys, in order; "stairsUp", "stairsDown", "locker" and "shopkeeper" are written but
    // not read, since the layout gives them back. A save stages the level first (`preSave`).
    void describe(RecordArchive& archive) override;

private:
    friend class VTLMapLevel;

    VTLMap();
    void resetLayoutState();
    // Replaces a layout that breaks the rules for its kind with the fallback room, with a log line.
    std::string trustedLayoutText(const std::string& text, const std::string& source, LayoutKind kind) const;
    void placeChests(const std::vector<MapPoint>& roomCells);
    void stockShop();
    void addLava(MapPoint cell);
    void addFloorTemplates();
    void addDarknessOverlay();
    void replaceFogAndFade();
    void putActorsOnLevel();
    void addTorchesAndItems();
    void addDoorPictures();
    void addDoorPicture(MapPoint cell, bool open);
    void addStairsPictures();
    void addChestPictures();
    int brightnessStep() const;
    engine::Sprite* overhangSprite(const char* frameName);
    engine::Animation* crumbleAnimation();
    // The first fault of a restored run, or "" when it can be used.
    std::string restoreFault(const std::vector<MapPoint>& layoutDoors) const;
    std::string cellFault() const;
    std::string listFault() const;
    void applyStagedRun();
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

    // The layout and what the dressing draws from it.
    std::string layoutText_;
    bool layoutNeedsWriting_ = false;
    std::string mapTextureFilename_;
    engine::RefPtr<engine::TileMap> tileMapTemplate_;
    engine::RefPtr<engine::TileMap> tutorialTemplate_;
    bool templateSkipLogged_ = false;
    MapPoint stairsUp_;
    // Saved, never set.
    MapPoint locker_;
    engine::RefPtr<engine::SpriteBatchNode> lavaBatch_;
    engine::RefPtr<engine::Sprite> upStairsOverhang_;
    engine::RefPtr<VTLAnimationSet> overhangAnimations_;

    // What a save writes and a restore reads back, staged so that it lives through the save.
    std::vector<std::unique_ptr<VTLTile>> stagedTiles_;
    engine::RefPtr<engine::Array> stagedAgents_;
    engine::RefPtr<engine::Array> stagedPlayers_;
    engine::RefPtr<engine::Array> stagedMonsters_;
    std::vector<MapPoint> stagedOpenDoors_;
    std::vector<MapPoint> stagedClosedDoors_;
    std::vector<MapPoint> stagedTreasures_;
    std::vector<MapPoint> stagedSpawnPoints_;
    int savedWidth_ = 0;
    int savedHeight_ = 0;

    bool followsPlayers_ = true;
    std::string levelMusic_;
    int runningScenes_ = 0;
    engine::Vec2 cameraTarget_;
    engine::Vec2 focusPoint_;
    engine::RefPtr<engine::Node> numbersLayer_;
    engine::RefPtr<Fog> fog_;
    engine::RefPtr<engine::Sprite> darknessOverlay_;
    engine::RefPtr<MaskNode> maskOverlay_;
};
