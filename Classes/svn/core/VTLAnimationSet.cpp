#include "svn/core/VTLAnimationSet.h"

#include <locale.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

// The fields of a frame line, cut at single spaces: index, delay, then dx and dy (dy is the rest).
struct FrameFields {
    int count = 0;
    std::string_view index;
    std::string_view delay;
    std::string_view dx;
    std::string_view dy;
};

// The animation of the block being read. An invalid one has met a bad line: the rest of its block is
// skipped and it is not stored.
struct PendingAnimation {
    std::string name;
    engine::RefPtr<engine::Animation> animation;
    bool valid = true;
};

// Numbers in data files never follow the process locale.
locale_t cLocale() {
    static locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

float clampToFloat(double value) {
    if (std::isnan(value)) {
        return 0.0f;
    }
    return static_cast<float>(std::clamp(value, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

// A decimal number as strtod reads it (leading blanks, then as much as forms a number), kept finite.
float readDecimal(std::string_view text) {
    std::string copy(text);
    return clampToFloat(strtod_l(copy.c_str(), nullptr, cLocale()));
}

// A decimal integer as atoi reads it (leading blanks, a sign, digits; no digits read as 0), clamped to
// the int range rather than overflowing.
long long readIndex(std::string_view text) {
    std::string copy(text);
    long value = std::strtol(copy.c_str(), nullptr, 10);
    return std::clamp<long>(value, INT_MIN, INT_MAX);
}

std::string_view takeField(std::string_view& rest, bool& more) {
    std::size_t space = rest.find(' ');
    more = space != std::string_view::npos;
    std::string_view field = rest.substr(0, space);
    rest = more ? rest.substr(space + 1) : std::string_view();
    return field;
}

FrameFields splitFrameLine(std::string_view line) {
    FrameFields fields;
    bool more = false;
    fields.index = takeField(line, more);
    fields.count = 1;
    if (more) {
        fields.delay = takeField(line, more);
        fields.count = 2;
    }
    if (more) {
        fields.dx = takeField(line, more);
        fields.count = 3;
    }
    if (more) {
        fields.dy = line;
        fields.count = 4;
    }
    return fields;
}

// Frames count from 0 in the file and from 1 in the sheets, with at least two digits.
std::string frameName(const std::string& prefix, long long index) {
    long long number = index + 1;
    return prefix + "_" + (number <= 9 ? "0" : "") + std::to_string(number) + ".png";
}

void shiftOffset(engine::SpriteFrame* frame, float dx, float dy) {
    engine::Vec2& offset = frame->getOffsetInPixels();
    offset.x = clampToFloat(static_cast<double>(offset.x) + dx);
    offset.y = clampToFloat(static_cast<double>(offset.y) + dy);
}

PendingAnimation startAnimation(std::string_view nameLine) {
    PendingAnimation pending;
    pending.name = std::string(nameLine.substr(0, nameLine.find(' ')));
    pending.animation = engine::Animation::create();
    return pending;
}

void readFrameLine(PendingAnimation& pending, std::string_view line, const std::string& prefix) {
    FrameFields fields = splitFrameLine(line);
    if (fields.count == 1 || fields.count == 3) {
        engine::log("animation '%s' (prefix '%s') dropped: frame line '%s' needs 2 or 4 fields, has %d",
                    pending.name.c_str(), prefix.c_str(), std::string(line).c_str(), fields.count);
        pending.valid = false;
        return;
    }
    engine::SpriteFrame* frame =
        engine::SpriteFrameCache::getInstance().spriteFrameByName(frameName(prefix, readIndex(fields.index)));
    if (frame == nullptr) {
        pending.valid = false;
        return;
    }
    if (fields.count == 4) {
        shiftOffset(frame, readDecimal(fields.dx), readDecimal(fields.dy));
    }
    pending.animation->addSpriteFrame(frame, readDecimal(fields.delay));
}

}  // namespace

VTLAnimationSet* VTLAnimationSet::createWithText(std::string_view text, const std::string& prefix) {
    auto* set = new VTLAnimationSet();
    set->parseText(text, prefix);
    set->autorelease();
    return set;
}

VTLAnimationSet::VTLAnimationSet() : animations_(engine::Dictionary::create()) {}

VTLAnimationSet::VTLAnimationSet(const std::string& prefix, const std::string& fileName) : VTLAnimationSet() {
    init(prefix, fileName);
}

VTLAnimationSet::~VTLAnimationSet() = default;

void VTLAnimationSet::init(const std::string& prefix, const std::string& fileName) {
    // The name may come from a saved file: it must not lead outside the resource root.
    if (!engine::FileUtils::isBareFilename(fileName)) {
        engine::log("animation set '%s' refused: not a bare file name", fileName.c_str());
        return;
    }
    engine::FileUtils& files = engine::FileUtils::getInstance();
    std::string path = files.findFilename(fileName + ".anim");
    if (path.empty()) {
        engine::log("animation set '%s': no file '%s.anim' in %s", fileName.c_str(), fileName.c_str(),
                    files.getResourceRoot().c_str());
        return;
    }
    std::optional<std::string> text = files.getFileData(path);
    if (!text) {
        engine::log("animation set '%s': '%s' could not be read", fileName.c_str(), path.c_str());
        return;
    }
    parseText(*text, prefix);
}

void VTLAnimationSet::parseText(std::string_view text, const std::string& prefix) {
    std::optional<PendingAnimation> pending;
    std::size_t position = 0;
    while (true) {
        std::size_t lineEnd = text.find('\n', position);
        if (lineEnd == std::string_view::npos || lineEnd == position) {
            // The end of a block: an empty line, or the end of the last complete line.
            if (pending && pending->valid) {
                pending->animation->setDelayPerUnit(1.0f);
                pending->animation->setLoops(1);
                animations_->setObject(pending->animation, pending->name);
            }
            pending.reset();
            if (lineEnd == std::string_view::npos) {
                return;
            }
        } else {
            std::string_view line = text.substr(position, lineEnd - position);
            if (!pending) {
                pending = startAnimation(line);
            } else if (pending->valid) {
                readFrameLine(*pending, line, prefix);
            }
        }
        position = lineEnd + 1;
    }
}

engine::Animation* VTLAnimationSet::getAnimation(const std::string& name) const {
    return animations_->objectForKeyAs<engine::Animation>(name);
}

std::vector<std::string> VTLAnimationSet::getAnimationNames() const {
    return animations_->allKeys();
}
