/*
 * Packs named frames into one texture and writes the property list that locates them. Adding a
 * frame stores its pixels only when no equal picture is held yet; otherwise the name just points
 * at the earlier one. Building the texture also computes the rectangles that the description
 * reads, so the order is: add the frames, build the texture, then ask for the description.
 */
#include "tools/assets/SheetBuilder.h"

#include <algorithm>
#include <functional>

namespace assets {
namespace {

// Serves only as a quick filter for add. Equal pictures give equal hashes, but the reverse need
// not hold.
std::size_t hashOf(const Image& image) {
    std::size_t hash = std::hash<int>()(image.width() * 65537 + image.height());
    for (const Rgba& pixel : image.pixels()) {
        std::size_t value = (static_cast<std::size_t>(pixel.r) << 24) |
                            (static_cast<std::size_t>(pixel.g) << 16) |
                            (static_cast<std::size_t>(pixel.b) << 8) | pixel.a;
        hash = hash * 1000003u ^ value;
    }
    return hash;
}

// Works in a single pass, so the ampersands it inserts are not escaped again. Quotes can stay, as
// the results are placed in element text and not in attributes.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

void SheetBuilder::add(const std::string& name, const Image& frame) {
    std::size_t hash = hashOf(frame);
    for (std::size_t i = 0; i < pictures_.size(); ++i) {
        // The cheap hash comparison comes first. Size and pixels still decide, so a hash collision
        // can't merge two different pictures.
        if (hashes_[i] == hash && pictures_[i].width() == frame.width() &&
            pictures_[i].height() == frame.height() && pictures_[i].pixels() == frame.pixels()) {
            names_.push_back(name);
            placements_.push_back({static_cast<int>(i)});
            return;
        }
    }
    names_.push_back(name);
    // The index is taken before the push, so it names the slot the new picture is about to fill.
    // `pictures_` and `hashes_` must grow together.
    placements_.push_back({static_cast<int>(pictures_.size())});
    pictures_.push_back(frame);
    hashes_.push_back(hash);
}

Image SheetBuilder::texture(int maxWidth) {
    // Cleared so that a second call lays out afresh; `rects_` runs parallel to `pictures_`.
    rects_.clear();
    // One blank pixel between pictures keeps filtering from bleeding a neighbour in.
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    // Starting at 1, like the height's lower bound below, gives an empty sheet a 1x1 texture.
    int width = 1;
    for (const Image& picture : pictures_) {
        // With pictures 100 wide and a limit of 250, the first two start at 0 and 101, and the
        // third would end at 302, so it opens a new row. The test on x lets an oversized picture
        // stay on an empty row.
        if (x > 0 && x + picture.width() > maxWidth) {
            x = 0;
            y += rowHeight + 1;
            rowHeight = 0;
        }
        rects_.push_back({x, y, picture.width(), picture.height()});
        x += picture.width() + 1;
        rowHeight = std::max(rowHeight, picture.height());
        width = std::max(width, x);
    }
    Image out(width, std::max(1, y + rowHeight));
    for (std::size_t i = 0; i < pictures_.size(); ++i) {
        out.draw(pictures_[i], rects_[i].x, rects_[i].y);
    }
    return out;
}

std::string SheetBuilder::description(const std::string& textureName) const {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n<key>frames</key>\n<dict>\n";
    for (std::size_t i = 0; i < names_.size(); ++i) {
        // Names that share a picture get the same rectangle here. The lookup needs a texture call
        // made after the last add.
        const Rect& rect = rects_[static_cast<std::size_t>(placements_[i].picture)];
        std::string w = std::to_string(rect.w);
        std::string h = std::to_string(rect.h);
        // Frames are stored untrimmed and unrotated, so the offset is zero and the source size
        // repeats the frame's size.
        out += "<key>" + escaped(names_[i]) + "</key>\n<dict><key>frame</key><string>{{" +
               std::to_string(rect.x) + "," + std::to_string(rect.y) + "},{" + w + "," + h +
               "}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><string>false</string>"
               "<key>sourceSize</key><string>{" +
               w + "," + h + "}</string></dict>\n";
    }
    out +=
        "</dict>\n<key>metadata</key>\n<dict><key>format</key><integer>2</integer><key>textureFileName</"
        "key><string>" +
        escaped(textureName) + "</string></dict>\n</dict>\n</plist>\n";
    return out;
}

}  // namespace assets
