#pragma once

#include "engine/scene/Node.h"

namespace engine {

// A full-window node that groups a screen's content.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

protected:
    Layer() = default;
};

}  // namespace engine
