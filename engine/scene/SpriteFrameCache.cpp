/*
 * Turns sheet descriptions into named sprite frames and keeps them for lookup. A file load runs
 * readSheet, picks the texture and passes both to addSpriteFramesWithDictionary, which has
 * frameFromEntry check and build the frames whose names are still free and stores them through
 * addSpriteFrame. The geometry texts go through small readers that share one string_view and
 * shorten it from the front as they match. Two containers hold the state: frames_ maps names to
 * frames, and loadedSheets_ remembers sheet names, so a sheet file is processed once until
 * removeSpriteFrames clears both.
 */
#include "engine/scene/SpriteFrameCache.h"

#include <charconv>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/data/Dictionary.h"
#include "engine/data/PropertyList.h"
#include "engine/data/String.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Texture.h"
#include "engine/scene/TextureCache.h"

namespace engine {
namespace {

// Reads the small brace grammar of sheet geometry from the front of `text`.
// Each reader consumes what it matched and fails without a partial result.
void skipBlanks(std::string_view& text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
}

// A failed match may still have eaten blanks, and a failed readPair leaves its matched front
// consumed, so callers give up on the text after a failure instead of trying another form.
bool readSymbol(std::string_view& text, char symbol) {
    skipBlanks(text);
    if (text.empty() || text.front() != symbol) {
        return false;
    }
    text.remove_prefix(1);
    return true;
}

std::optional<float> readNumber(std::string_view& text) {
    skipBlanks(text);
    float value = 0.0f;
    // from_chars skips no leading blanks and also accepts "inf" and "nan", hence the isfinite
    // test; an overflowing number such as 1e99 fails through the error code. It stops at the first
    // character that cannot belong to the number, so "12,5}" gives 12 and leaves ",5}".
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || !std::isfinite(value)) {
        return std::nullopt;
    }
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return value;
}

std::optional<Vec2> readPair(std::string_view& text) {
    if (!readSymbol(text, '{')) {
        return std::nullopt;
    }
    std::optional<float> first = readNumber(text);
    if (!first || !readSymbol(text, ',')) {
        return std::nullopt;
    }
    std::optional<float> second = readNumber(text);
    if (!second || !readSymbol(text, '}')) {
        return std::nullopt;
    }
    return Vec2(*first, *second);
}

bool atEnd(std::string_view text) {
    skipBlanks(text);
    return text.empty();
}

bool withinLimit(float value) {
    return std::fabs(value) <= SpriteFrameCache::kMaxCoordinate;
}

// Reads an optional text entry: nullptr when absent, the String when it is text, and a failure otherwise.
bool optionalText(Dictionary* entry, const std::string& key, String** text) {
    Ref* value = entry->objectForKey(key);
    *text = dynamic_cast<String*>(value);
    // Absent counts as success with a null text, so the caller can apply its default; only a value
    // of another type fails.
    return value == nullptr || *text != nullptr;
}

// The match is exact and case-sensitive: "True" gives none, which frameFromEntry treats as a bad
// entry rather than as false.
std::optional<bool> parseFlag(const std::string& text) {
    if (text == "1" || text == "true") {
        return true;
    }
    if (text == "0" || text == "false") {
        return false;
    }
    return std::nullopt;
}

std::string defaultTextureName(const std::string& sheetName) {
    // Only the last extension goes: "hero.plist" gives "hero.png", "hero.big.plist" gives
    // "hero.big.png", and a name without a dot just gains ".png".
    std::size_t dot = sheetName.rfind('.');
    return (dot == std::string::npos ? sheetName : sheetName.substr(0, dot)) + ".png";
}

void logSkippedFrame(const std::string& sheetName, const std::string& frameName, const char* reason) {
    log("sprite sheet '%s': frame '%s' skipped: %s", sheetName.c_str(), frameName.c_str(), reason);
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& sheetName) {
    if (loadedSheets_.count(sheetName) != 0) {
        return true;
    }
    Dictionary* sheet = readSheet(sheetName);
    if (sheet == nullptr) {
        return false;
    }
    std::optional<std::string> textureName = textureFileNameOf(sheet, sheetName);
    if (!textureName) {
        return false;
    }
    addSpriteFramesWithDictionary(sheet, TextureCache::getInstance().addImage(*textureName), sheetName);
    // Marked only after the sheet was read and its texture name accepted, so a refused sheet is
    // tried again on the next call. The number of frames stored plays no part.
    loadedSheets_.insert(sheetName);
    return true;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& sheetName, Texture* texture) {
    if (texture == nullptr) {
        log("sprite sheet '%s' refused: no texture given", sheetName.c_str());
        return false;
    }
    // Both overloads share loadedSheets_, so a sheet already read keeps the texture of its first
    // load and the one given here is not used. The null check comes first and fails even for such
    // a sheet.
    if (loadedSheets_.count(sheetName) != 0) {
        return true;
    }
    Dictionary* sheet = readSheet(sheetName);
    if (sheet == nullptr) {
        return false;
    }
    addSpriteFramesWithDictionary(sheet, texture, sheetName);
    loadedSheets_.insert(sheetName);
    return true;
}

int SpriteFrameCache::addSpriteFramesWithDictionary(Dictionary* sheet, Texture* texture,
                                                    const std::string& sheetName) {
    if (sheet == nullptr || texture == nullptr) {
        log("sprite sheet '%s': no %s, no frames added", sheetName.c_str(),
            sheet == nullptr ? "sheet" : "texture");
        return 0;
    }
    auto* frames = sheet->objectForKeyAs<Dictionary>("frames");
    if (frames == nullptr) {
        log("sprite sheet '%s': no 'frames' dictionary, no frames added", sheetName.c_str());
        return 0;
    }
    int added = 0;
    for (const std::string& name : frames->allKeys()) {
        // Taken names are passed over before parsing, so a repeated name builds no frame and logs
        // nothing even if its entry is bad.
        if (frames_.count(name) != 0) {
            continue;
        }
        if (SpriteFrame* frame = frameFromEntry(frames->objectForKey(name), texture, sheetName, name)) {
            addSpriteFrame(frame, name);
            ++added;
        }
    }
    return added;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame == nullptr) {
        VTL_ASSERT(frame != nullptr);
        return;
    }
    // emplace leaves an existing entry alone and reports that through second, so a frame that
    // finds its name taken is neither stored nor named.
    if (frames_.emplace(name, frame).second) {
        frame->setNameIfUnnamed(name);
    }
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    auto found = frames_.find(name);
    return found == frames_.end() ? nullptr : found->second.get();
}

// The sheet stays in loadedSheets_, so loading it by file again does not bring this frame back;
// removeSpriteFrames forgets both.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    frames_.erase(name);
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    loadedSheets_.clear();
}

std::optional<std::string> SpriteFrameCache::textureFileNameOf(Dictionary* sheet,
                                                               const std::string& sheetName) {
    auto* metadata = sheet->objectForKeyAs<Dictionary>("metadata");
    Ref* entry = metadata != nullptr ? metadata->objectForKey("textureFileName") : nullptr;
    // Missing metadata and a missing entry both fall back to the sheet's own name; an entry that
    // is present but unusable refuses the whole sheet.
    if (entry == nullptr) {
        return defaultTextureName(sheetName);
    }
    auto* text = dynamic_cast<String*>(entry);
    if (text == nullptr || !FileUtils::isBareFilename(text->getString())) {
        log("sprite sheet '%s' refused: its textureFileName is not a bare file name", sheetName.c_str());
        return std::nullopt;
    }
    return text->getString();
}

std::optional<Vec2> SpriteFrameCache::parsePoint(std::string_view text) {
    std::optional<Vec2> point = readPair(text);
    // The view is a by-value copy that readPair has shortened, so atEnd sees just what follows the
    // closing brace: "{3, 4} " passes and "{3,4}5" fails.
    if (!point || !atEnd(text)) {
        return std::nullopt;
    }
    return point;
}

std::optional<Size> SpriteFrameCache::parseSize(std::string_view text) {
    std::optional<Vec2> pair = parsePoint(text);
    if (!pair) {
        return std::nullopt;
    }
    return Size(pair->x, pair->y);
}

std::optional<Rect> SpriteFrameCache::parseRect(std::string_view text) {
    if (!readSymbol(text, '{')) {
        return std::nullopt;
    }
    std::optional<Vec2> origin = readPair(text);
    if (!origin || !readSymbol(text, ',')) {
        return std::nullopt;
    }
    std::optional<Vec2> size = readPair(text);
    if (!size || !readSymbol(text, '}') || !atEnd(text)) {
        return std::nullopt;
    }
    return Rect(origin->x, origin->y, size->x, size->y);
}

SpriteFrame* SpriteFrameCache::frameFromEntry(Ref* entry, Texture* texture, const std::string& sheetName,
                                              const std::string& frameName) {
    auto* description = dynamic_cast<Dictionary*>(entry);
    if (description == nullptr) {
        logSkippedFrame(sheetName, frameName, "not a dictionary");
        return nullptr;
    }
    auto* rectText = description->objectForKeyAs<String>("frame");
    std::optional<Rect> rect = rectText != nullptr ? parseRect(rectText->getString()) : std::nullopt;
    if (!rect) {
        logSkippedFrame(sheetName, frameName, "'frame' is not {{x,y},{w,h}}");
        return nullptr;
    }
    String* offsetText = nullptr;
    String* rotatedText = nullptr;
    String* sourceSizeText = nullptr;
    if (!optionalText(description, "offset", &offsetText) ||
        !optionalText(description, "rotated", &rotatedText) ||
        !optionalText(description, "sourceSize", &sourceSizeText)) {
        logSkippedFrame(sheetName, frameName, "an entry is not text");
        return nullptr;
    }
    // An absent entry yields a filled optional holding the default, so an empty optional below can
    // only mean text that did not parse.
    std::optional<Vec2> offset = offsetText != nullptr ? parsePoint(offsetText->getString()) : Vec2();
    std::optional<bool> rotated = rotatedText != nullptr ? parseFlag(rotatedText->getString()) : false;
    std::optional<Size> sourceSize =
        sourceSizeText != nullptr ? parseSize(sourceSizeText->getString()) : rect->size;
    if (!offset || !rotated || !sourceSize) {
        logSkippedFrame(sheetName, frameName, "bad offset, rotated or sourceSize text");
        return nullptr;
    }
    // The offset is left out because it may be negative.
    if (rect->origin.x < 0.0f || rect->origin.y < 0.0f || rect->size.width < 0.0f ||
        rect->size.height < 0.0f || sourceSize->width < 0.0f || sourceSize->height < 0.0f) {
        logSkippedFrame(sheetName, frameName, "negative position or size");
        return nullptr;
    }
    // Position and size are known not to be negative here, so bounding the far edges bounds them
    // as well.
    for (float value :
         {rect->getMaxX(), rect->getMaxY(), offset->x, offset->y, sourceSize->width, sourceSize->height}) {
        if (!withinLimit(value)) {
            logSkippedFrame(sheetName, frameName, "coordinates out of range");
            return nullptr;
        }
    }
    // A turned picture lies in the texture with its width and height swapped.
    float widthInTexture = *rotated ? rect->size.height : rect->size.width;
    float heightInTexture = *rotated ? rect->size.width : rect->size.height;
    const Size& textureSize = texture->getContentSizeInPixels();
    // A turned frame {{10,0},{30,20}} covers 20 by 30 pixels and ends at 30,30, so it fits a 32 by
    // 32 texture; unturned it would end at x 40 and be refused. A placeholder has a fixed size
    // unrelated to the real picture, so its frames skip this check.
    if (!texture->isPlaceholder() && (rect->origin.x + widthInTexture > textureSize.width ||
                                      rect->origin.y + heightInTexture > textureSize.height)) {
        logSkippedFrame(sheetName, frameName, "rectangle outside the texture");
        return nullptr;
    }
    return SpriteFrame::create(texture, *rect, *rotated, *offset, *sourceSize);
}

Dictionary* SpriteFrameCache::readSheet(const std::string& sheetName) const {
    std::string path = FileUtils::getInstance().findFilename(sheetName);
    Dictionary* sheet = path.empty() ? nullptr : dynamic_cast<Dictionary*>(PropertyList::readFile(path));
    if (sheet == nullptr) {
        log("sprite sheet '%s' could not be read", sheetName.c_str());
    }
    return sheet;
}

}  // namespace engine
