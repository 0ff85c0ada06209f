#pragma once

#include <string>
#include <vector>

#include "tools/assets/Image.h"

namespace assets {

// Collects named frames and writes them as one texture with its sheet
// description. Frames with the same pixels share one place in the texture,
// each still under its own name, so the game can shift each frame's offset
// on its own. Frames keep the order they were added in.
class SheetBuilder {
public:
    void add(const std::string& name, const Image& frame);
    std::size_t size() const { return names_.size(); }

    // Lays the distinct pictures out in rows no wider than `maxWidth` and returns the texture.
    Image texture(int maxWidth = 2048);
    // The property list naming each frame's rectangle in the texture "textureName".
    std::string description(const std::string& textureName) const;

private:
    struct Placement {
        int picture = 0;
    };
    struct Rect {
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
    };

    std::vector<std::string> names_;
    std::vector<Placement> placements_;
    std::vector<Image> pictures_;
    std::vector<std::size_t> hashes_;
    std::vector<Rect> rects_;
};

}  // namespace assets
