#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/data/Dictionary.h"
#include "engine/scene/Animation.h"

class VTLAnimationLoader;

// The named frame animations of one sprite family, read from its ".anim" text file.
//
// The text is a list of blocks separated by empty lines. A block is a name line (the name is the text
// before the first space) and frame lines of the form "index delay" or "index delay dx dy". A frame line
// names the cached sprite frame "<prefix>_<index + 1>.png", the number padded to two digits, and shows it
// for `delay` seconds; dx and dy are added at once to that shared frame's offset, so every user of the
// frame sees the shift and shifts add up. A block with a frame line naming a frame the cache lacks, or
// with a line of one or three fields, is dropped. Lines end with a line feed only: a carriage return is
// part of the line, and text after the last line feed is not read.
//
// A set is built once and never changes; the loader keeps it for the life of the process.
class VTLAnimationSet : public engine::Ref {
public:
    // A set parsed from text already in memory, autoreleased. Each call parses afresh, so the shifts
    // of its frame lines are applied again.
    static VTLAnimationSet* createWithText(std::string_view text, const std::string& prefix);

    ~VTLAnimationSet() override;

    // None when the set holds no animation of that name.
    engine::Animation* getAnimation(const std::string& name) const;
    // In the order the names first appeared in the file.
    std::vector<std::string> getAnimationNames() const;

private:
    friend class VTLAnimationLoader;

    // An empty set, filled from the file `fileName` + ".anim" of the resource root. A name that is not a
    // bare file name reads no file and leaves the set empty, as does a missing or unreadable file; each
    // case logs one line.
    VTLAnimationSet(const std::string& prefix, const std::string& fileName);
    VTLAnimationSet();

    void init(const std::string& prefix, const std::string& fileName);
    void parseText(std::string_view text, const std::string& prefix);

    engine::RefPtr<engine::Dictionary> animations_;
};
