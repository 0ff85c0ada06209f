// Feeds arbitrary bytes to the tile map reader as the text of a map file, then
// draws every layer and reads and writes every cell of the maps it accepts.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/backend/Renderer.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/TextureCache.h"
#include "engine/scene/TileMap.h"

namespace {

class DiscardingRenderer : public engine::Renderer {
public:
    void drawTriangles(const engine::TriangleDraw& draw) override { vertices += draw.vertices.size(); }
    void drawText(const engine::TextDraw& draw) override { vertices += draw.text.size(); }

    std::size_t vertices = 0;
};

void touchEveryCell(engine::TileMapLayer& layer) {
    for (std::uint32_t row = 0; row < layer.getRows(); ++row) {
        for (std::uint32_t column = 0; column < layer.getColumns(); ++column) {
            int c = static_cast<int>(column);
            int r = static_cast<int>(row);
            layer.setTileGID(layer.tileGIDAt(c, r), c, r);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string xml(reinterpret_cast<const char*>(data), size);
    engine::TileMap* map = engine::TileMap::createWithXML(xml, "fuzz.tmx");
    if (map != nullptr) {
        DiscardingRenderer renderer;
        map->visit(renderer, engine::AffineTransform::identity());
        for (const engine::RefPtr<engine::Node>& child : map->getChildren()) {
            if (auto* layer = dynamic_cast<engine::TileMapLayer*>(child.get())) {
                touchEveryCell(*layer);
            }
        }
    }
    engine::AutoreleasePool::getInstance().drain();
    // Every picture name in the input would otherwise stay cached for the whole run.
    engine::TextureCache::getInstance().removeAllTextures();
    return 0;
}
