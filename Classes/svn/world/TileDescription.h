#pragma once

#include <string>
#include <string_view>

// What the name of a layout key makes of its cells, tested in this order: the first that matches decides.
enum class TileMeaning {
    // The name is exactly "torch": the cell carries a torch.
    Torch,
    // The name holds "door": a closed door, never walkable whatever the key says.
    Door,
    // "ground-room": room floor, where chests, spawn points and monsters go.
    RoomFloor,
    StairsDown,
    StairsUp,
    Shopkeeper,
    // "groundVert" or "groundHoriz": a lava channel in the third world, a plain floor elsewhere.
    LavaInHell,
    Plain,
};

// One key line of a layout: the character the rows use for a cell, the tile's name, whether it can be
// walked on, and its first picture index with the number of further ones it may draw from.
struct TileDescription {
    std::string name;
    int base = 0;
    int range = 0;
    bool traversable = true;
    char key = ' ';

    // Reads a key line "key,name,traversable,base,range,". A field ends at the next comma; a field that
    // no comma follows ends one character before the end of the line, so a line without its last comma
    // loses its last character. Missing fields read as empty: no key character (a space), no name, not
    // walkable, 0. The key is the first character of its field; the traversable flag is read by its
    // leading digits, base and range by an optional sign and their leading digits, each held within
    // a million either way so that sums of them never overflow.
    static TileDescription fromKeyLine(std::string_view line);

    void setName(std::string_view newName) { name = newName; }
    TileMeaning meaning() const;
    bool isDoor() const { return meaning() == TileMeaning::Door; }
    bool isRoomFloor() const { return meaning() == TileMeaning::RoomFloor; }
    // Walkable and no door: an actor can stand on it.
    bool isOpen() const { return traversable && !isDoor(); }
};
