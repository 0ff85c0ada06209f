#pragma once

#include "engine/scene/Node.h"

// The reminder of a tutorial game that R2 brings the last help page back: a short black text on a
// small panel behind it. It has no behaviour of its own; the HUD shows and hides it.
class TutorialIndicator : public engine::Node {
public:
    static TutorialIndicator* create();

private:
    TutorialIndicator() = default;
    bool init() override;
};
