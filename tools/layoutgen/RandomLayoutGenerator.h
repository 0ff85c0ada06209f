#pragma once

#include <array>
#include <string>
#include <vector>

#include "tools/layoutgen/Layout.h"

namespace layoutgen {

// The random levels of the game: rooms joined by corridors through doors, torches on the rooms' top
// walls, the up stairs, the down stairs and the shopkeeper each in the top wall of a room. A layout is
// drawn again from the same dice until it passes the layout checker both ways round, so the same seed
// always gives the same bytes.
class RandomLayoutGenerator {
public:
    // The key table every random layout uses; the picture numbers are cells of the worlds' tile atlases.
    static std::vector<TileKey> standardKeys();

    explicit RandomLayoutGenerator(long seed);

    Layout generate();

private:
    struct Room {
        // Interior, in layout columns and rows (rows count down from the top).
        int column = 0;
        int row = 0;
        int width = 0;
        int height = 0;
        int centreColumn() const { return column + width / 2; }
        int centreRow() const { return row + height / 2; }
    };
    struct Spot {
        int column = 0;
        int row = 0;
    };

    int between(int least, int most);
    bool draw(Layout& out);
    void placeRooms();
    bool fits(const Room& room) const;
    void placeFixtures();
    bool joinRooms();
    bool corridorBetween(std::size_t from, std::size_t to);
    bool doorSpot(const Room& room, int side, Spot& door, Spot& outside);
    std::vector<Spot> routeCorridor(Spot from, Spot to) const;
    void placeTorches();
    void nameCorridors();
    bool isRoomOrWall(int column, int row) const;
    bool inside(int column, int row) const;
    char& at(int column, int row);
    char at(int column, int row) const;

    std::array<unsigned short, 3> state_{};
    int width_ = 0;
    int height_ = 0;
    std::vector<std::string> rows_;
    std::vector<Room> rooms_;
};

}  // namespace layoutgen
