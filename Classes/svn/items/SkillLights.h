#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "svn/Types.h"

// The row of level lights under a skill's icon in the skill tree: one light per level of the skill's
// limit (at least one), lit in the class's colour up to the level shown, centred on the node, on a
// holder picture.
class SkillLights : public engine::Node {
public:
    // The level the skill tree shows for a bought skill without a limit: every light in its own colour.
    static constexpr int kBoughtUnlimitedLevel = -2;

    // A new autoreleased row of `count` lights (one when `count` is 0 or less) showing `level`.
    static SkillLights* create(PlayerClass playerClass, int level, int count);

    // Light k (from 1) shows the unlimited colour at -2, else off when the level is below k or below 0,
    // else the class colour.
    void setLevel(int level);

    const std::vector<engine::RefPtr<engine::Sprite>>& getLights() const { return lights_; }

protected:
    SkillLights(PlayerClass playerClass, int count);

private:
    void layOutLights();
    const char* frameNameForLight(int light, int level) const;

    PlayerClass playerClass_;
    std::vector<engine::RefPtr<engine::Sprite>> lights_;
};
