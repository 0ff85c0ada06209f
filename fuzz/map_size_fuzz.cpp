// Feeds bytes as the size line of a layout, then looks up, changes and walks onto the cells at and
// beyond the edges of whatever grid it made.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/AutoreleasePool.h"
#include "svn/world/Monster.h"
#include "svn/world/VTLMap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    VTLMap* map = VTLMap::createForLoading();
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    map->initSize(line);
    const int width = map->getWidth();
    const int height = map->getHeight();
    Monster* walker = Monster::create();
    walker->addTileLocationRelativeToOrigin(MapPoint(1, 1));
    for (int x = -1; x <= width; x += width > 2 ? width / 2 + 1 : 1) {
        for (int y = -1; y <= height; y += height > 2 ? height / 2 + 1 : 1) {
            const MapPoint cell(x, y);
            map->getTileAtPoint(cell)->setTraversable(true);
            map->actorAtPoint(cell);
            if (map->canActorMoveToPoint(walker, cell)) {
                map->moveActorToPoint(walker, cell);
            }
        }
    }
    walker->setMapPoint(MapPoint(width - 1, height - 1));
    map->addActor(walker);
    map->removeActorFromMap(walker);
    VTLMap::destroySharedMap();
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
