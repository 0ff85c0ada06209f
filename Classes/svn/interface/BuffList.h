#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/data/Array.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "svn/core/VTLDirection.h"
#include "svn/interface/VTLToolTip.h"

// One shown effect of the list.
struct BuffNode {
    std::string name;
    std::string description;
    // A child of the list.
    engine::Sprite* icon = nullptr;
};

// The grid of a player's effects in the stats menu, seven icons a row on a grey panel. The d-pad walks
// the selection through it; the selected effect is framed and explained in a small tooltip below.
// Effects without an icon name are not listed.
class BuffList : public engine::Node {
public:
    static constexpr int kPerRow = 7;

    // The list of the buff models in the array; other objects are skipped.
    static BuffList* create(engine::Array* models);

    // The first move of a list without a selection selects the first effect; later moves go a row up
    // or down, or one left or right without leaving the ends, and stay within the list. A changed
    // selection shows its tooltip in place of the last one. An empty list ignores every move.
    void navigateInDirection(_VTLDirection direction);

    // The grey panel, then the frames around the selected icon.
    void draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWindow) override;

    const std::vector<BuffNode>& getNodes() const { return nodes_; }
    // −1 while nothing is selected.
    int getCursor() const { return cursor_; }
    VTLToolTip* getToolTip() const { return toolTip_.get(); }

private:
    BuffList() = default;
    bool initWithBuffs(engine::Array* models);
    void showToolTip();

    std::vector<BuffNode> nodes_;
    int cursor_ = -1;
    engine::RefPtr<VTLToolTip> toolTip_;
};
