#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

class Dictionary;
class Texture;

// The process-wide store of named sprite frames, filled from sheet
// descriptions: property lists whose root dictionary holds
//   frames:   name -> { frame "{{x,y},{w,h}}", offset "{x,y}", rotated true/false, sourceSize "{w,h}" }
//   metadata: { textureFileName "<bare file name>" }
// Only `frame` is required; the offset defaults to {0,0}, rotated to false and
// the source size to the frame's size. A frame with bad text, a negative size
// or a rectangle outside its texture is skipped with a log line.
//
// The first frame stored under a name keeps it: later sheets never replace it.
class SpriteFrameCache {
public:
    // Coordinates beyond this size are refused as nonsense.
    static constexpr float kMaxCoordinate = 65536.0f;

    static SpriteFrameCache& getInstance();

    // Reads the sheet by bare name from the resource root and its texture by the sheet's
    // textureFileName (default: the sheet's name with ".png" in place of its extension).
    // A sheet already read is not read again. False, with one log line naming the sheet,
    // when it cannot be read or names its texture with a path.
    bool addSpriteFramesWithFile(const std::string& sheetName);
    bool addSpriteFramesWithFile(const std::string& sheetName, Texture* texture);
    // Adds the frames of an already-read sheet cut from `texture`; `sheetName` is for log lines.
    // Returns how many frames were stored under new names.
    int addSpriteFramesWithDictionary(Dictionary* sheet, Texture* texture, const std::string& sheetName);
    // Stores the frame unless the name is taken; the frame takes the name if it has none.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // None when absent.
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    // Forgets every frame and every sheet read. Sprites keep the frames they show.
    void removeSpriteFrames();
    std::size_t count() const { return frames_.size(); }

    // The texture file the sheet names, checked to be a bare name; none (with a log line) if it
    // names one with a path or the entry is not text.
    static std::optional<std::string> textureFileNameOf(Dictionary* sheet, const std::string& sheetName);
    // "{x,y}" with optional blanks around the numbers, nothing else.
    static std::optional<Vec2> parsePoint(std::string_view text);
    static std::optional<Size> parseSize(std::string_view text);
    // "{{x,y},{w,h}}" with optional blanks around each brace and number.
    static std::optional<Rect> parseRect(std::string_view text);

private:
    SpriteFrameCache() = default;
    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

    // The frame an entry of `frames` describes, or none with a log line.
    static SpriteFrame* frameFromEntry(Ref* entry, Texture* texture, const std::string& sheetName,
                                       const std::string& frameName);
    Dictionary* readSheet(const std::string& sheetName) const;

    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
    std::set<std::string> loadedSheets_;
};

}  // namespace engine
