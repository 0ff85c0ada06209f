/*
 * Lays out effect icons in a grid and lets a cursor walk over them. initWithBuffs makes one icon
 * and one BuffNode for each model that names an icon, in the same order, so an index into nodes_
 * also gives the place in the grid. navigateInDirection moves the cursor over these indexes and
 * showToolTip explains the chosen node. draw reads the same cursor to frame its icon.
 */
#include "svn/interface/BuffList.h"

#include <algorithm>

#include "engine/scene/CustomDrawing.h"
#include "svn/effects/BuffModel.h"
#include "svn/interface/MenuSupport.h"

namespace {

constexpr engine::Size kSize{200.0f, 72.0f};
constexpr float kIconStep = 28.0f;
constexpr float kSmallIconWidth = 20.0f;
constexpr engine::Color4F kPanelColour{64.0f / 255.0f, 64.0f / 255.0f, 64.0f / 255.0f, 1.0f};
constexpr engine::Color4F kWideFrameColour{0.0f, 0.0f, 0.0f, 1.0f};
constexpr engine::Color4F kThinFrameColour{192.0f / 255.0f, 180.0f / 255.0f, 170.0f / 255.0f, 1.0f};

}  // namespace

BuffList* BuffList::create(engine::Array* models) {
    auto* list = new BuffList();
    list->initWithBuffs(models);
    list->autorelease();
    return list;
}

bool BuffList::initWithBuffs(engine::Array* models) {
    setContentSize(kSize);
    if (models == nullptr) {
        return true;
    }
    int column = 0;
    int row = 0;
    for (engine::Ref* object : *models) {
        auto* model = engine::refAs<BuffModel>(object);
        if (model == nullptr) {
            continue;
        }
        const std::string iconName = model->displayIconName();
        // Skipped before the column advances, so an effect without an icon leaves no gap in the
        // grid.
        if (iconName.empty()) {
            continue;
        }
        engine::Sprite* icon = createCrispPicture("buffs.png");
        showSpriteFrame(icon, iconName);
        column += 1;
        // Columns count from 1. The eighth icon makes the column 8, which wraps to 1 and lowers
        // the row to -1.
        if (column > kPerRow) {
            column = 1;
            row -= 1;
        }
        // Measured after the frame is set, because the size depends on the frame shown. Scaling
        // leaves the content size as it was, which is why draw multiplies by the scale.
        if (icon->getContentSize().width < kSmallIconWidth) {
            icon->setScale(2.0f);
        }
        // Columns 1 to 7 land at x -84 to 84, centred on the list; the first row is at y 18 and
        // the second at -10.
        icon->setPosition(static_cast<float>(column) * kIconStep - 112.0f,
                          static_cast<float>(row) * kIconStep + 18.0f);
        addChild(icon);
        // The node keeps a plain pointer to the icon; being a child of the list keeps the icon
        // alive.
        nodes_.push_back(BuffNode{model->displayName(), model->displayDescription(), icon});
    }
    return true;
}

void BuffList::navigateInDirection(_VTLDirection direction) {
    if (nodes_.empty()) {
        return;
    }
    const int old = cursor_;
    const int last = static_cast<int>(nodes_.size()) - 1;
    if (cursor_ < 0) {
        cursor_ = 0;
    } else {
        switch (direction) {
            case DirectionUp:
                // May go below 0 or, for a move down, past the end; the clamp after the switch
                // settles it. Up from index 3 gives -4 and then 0; down from 5 with ten effects
                // gives 12 and then 9.
                cursor_ -= kPerRow;
                break;
            case DirectionRight:
                cursor_ += cursor_ < last ? 1 : 0;
                break;
            case DirectionDown:
                cursor_ += kPerRow;
                break;
            case DirectionLeft:
                cursor_ -= cursor_ > 0 ? 1 : 0;
                break;
            default:
                break;
        }
        cursor_ = std::clamp(cursor_, 0, last);
    }
    // A move that ends where it began, such as left on the first effect, keeps the present tooltip
    // instead of rebuilding it.
    if (cursor_ != old) {
        showToolTip();
    }
}

void BuffList::showToolTip() {
    // The old tooltip must leave the scene before the pointer is replaced, or it would remain as a
    // child under the new one.
    if (toolTip_) {
        toolTip_->removeFromParentAndCleanup(true);
    }
    // Needs a valid cursor; navigateInDirection calls this only after setting it within the list.
    const BuffNode& node = nodes_[static_cast<std::size_t>(cursor_)];
    toolTip_ = VTLToolTip::create();
    toolTip_->setTitle(node.name.c_str());
    toolTip_->hideCloseButton();
    toolTip_->addContent(createMenuLabel(node.description, 12.0f, engine::Size(200.0f, 48.0f),
                                         engine::TextHAlignment::Center, engine::TextVAlignment::Top,
                                         engine::Color3B{0, 0, 0}));
    toolTip_->setPosition(0.0f, -60.0f);
    addChild(toolTip_.get());
}

void BuffList::draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWindow) {
    engine::CustomDrawing drawing(renderer, *this, "BuffList", nodeToWindow);
    drawing.drawSolidRect(engine::Vec2(-100.0f, -24.0f), engine::Vec2(100.0f, 32.0f), kPanelColour);
    if (cursor_ < 0) {
        return;
    }
    const engine::Sprite* icon = nodes_[static_cast<std::size_t>(cursor_)].icon;
    const engine::Vec2& p = icon->getPosition();
    // Half the icon's width on screen: 16 wide at scale 2 gives 16. The width also serves for the
    // height, so the frame is square.
    const float half = icon->getContentSize().width * icon->getScale() / 2.0f;
    drawing.setLineWidth(6.0f);
    drawing.drawRect(engine::Vec2(p.x - half, p.y - half), engine::Vec2(p.x + half, p.y + half),
                     kWideFrameColour);
    // The thin light line is drawn second so that it lies on top of the wide black one, which then
    // shows as a border on both sides.
    drawing.setLineWidth(1.0f);
    drawing.drawRect(engine::Vec2(p.x - half, p.y - half), engine::Vec2(p.x + half + 0.5f, p.y + half + 0.5f),
                     kThinFrameColour);
}
