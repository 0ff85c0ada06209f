#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of a running tree: as large as the window, anchored at its
// lower-left corner so that it scales about the origin.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

protected:
    Scene() = default;
};

}  // namespace engine
