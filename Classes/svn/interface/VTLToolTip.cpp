/*
 * Lays out a panel around a title, a column of nodes and optional buttons. setTitle, addContent
 * and addButtons each end in rearrangeContent, which first has the parts measured and a background
 * of that size swapped in, then places the parts from the new panel's edges. The column's size is
 * not measured each time: contentSize_ carries it from one change to the next. init must come
 * first, because the layout reads the background, the column and the close icon without checking
 * them.
 */
#include "svn/interface/VTLToolTip.h"

#include <algorithm>

#include "engine/scene/Texture.h"
#include "svn/interface/TruncatedInt.h"

namespace {

constexpr engine::Size kFreshPanel{64.0f, 64.0f};
constexpr float kTitleFontSize = 12.0f;
constexpr engine::Size kTitleBox{192.0f, 16.0f};
// Below the title, before the first content node.
constexpr float kTitleGap = 8.0f;
constexpr float kContentGap = 2.0f;
constexpr float kContentMargin = 4.0f;
constexpr float kButtonsDrop = 26.0f;

engine::Sprite* createCloseIcon() {
    engine::Sprite* icon = engine::Sprite::create("controller-face-right.png");
    if (engine::Texture* texture = icon->getTexture()) {
        texture->setAliasTexParameters();
    }
    // Anchored at its upper-left corner; rearrangeContent relies on this when it places the icon
    // by its width.
    icon->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
    return icon;
}

}  // namespace

VTLToolTip* VTLToolTip::create() {
    auto* tooltip = new VTLToolTip();
    tooltip->init();
    tooltip->autorelease();
    return tooltip;
}

bool VTLToolTip::init() {
    replaceBackground(kFreshPanel, true);
    column_ = engine::Node::create();
    addChild(column_.get(), 1);
    closeIcon_ = createCloseIcon();
    addChild(closeIcon_.get());
    return true;
}

void VTLToolTip::setTitle(const char* title) {
    if (title_) {
        title_->removeFromParentAndCleanup(true);
    }
    title_ = engine::Label::create(title != nullptr ? title : "", "PixAntiqua.ttf", kTitleFontSize, kTitleBox,
                                   engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    title_->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    title_->setColor(engine::Color3B{0, 0, 0});
    addChild(title_.get());
    rearrangeContent();
}

void VTLToolTip::addContent(engine::Node* node) {
    if (node == nullptr) {
        return;
    }
    column_->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
    column_->addChild(node, 1);
    const engine::Size& size = node->getContentSize();
    contentSize_.width = std::max(contentSize_.width, size.width + kContentMargin);
    // The height is added up as nodes arrive: nodes 20 and 13 high give 22 + 15 = 37. A node
    // should keep its height while it is in the column, since removeContent subtracts the height
    // it has at that time.
    contentSize_.height += size.height + kContentGap;
    stackColumn();
    rearrangeContent();
}

void VTLToolTip::removeContent(engine::Node* node) {
    if (node == nullptr || node->getParent() != column_.get()) {
        return;
    }
    // The height is read before the node leaves the column, because the column may hold the last
    // reference to it.
    contentSize_.height -= node->getContentSize().height + kContentGap;
    column_->removeChild(node, true);
    float widest = 0.0f;
    for (const engine::RefPtr<engine::Node>& remaining : column_->getChildren()) {
        widest = std::max(widest, remaining->getContentSize().width);
    }
    contentSize_.width = static_cast<float>(truncatedInt(widest));
}

// Top to bottom from the column's origin, each node centred on the column's axis.
void VTLToolTip::stackColumn() {
    float y = 0.0f;
    for (const engine::RefPtr<engine::Node>& node : column_->getChildren()) {
        const float halfHeight = node->getContentSize().height / 2.0f;
        // Half the gap goes above a node and half below it. Heights of 20 and 10 put the centres
        // at -11 and -28 and end at -34, which matches the recorded height of 22 + 12.
        y -= halfHeight + kContentGap / 2.0f;
        node->setPosition(0.0f, y);
        y -= halfHeight + kContentGap / 2.0f;
    }
}

void VTLToolTip::addCloseButton() {
    if (closeIcon_) {
        closeIcon_->removeFromParentAndCleanup(true);
    }
    // The new icon gets its place at the next rearrangeContent.
    closeIcon_ = createCloseIcon();
    addChild(closeIcon_.get());
}

void VTLToolTip::hideCloseButton() {
    closeIcon_->setVisible(false);
}

void VTLToolTip::addButtons(ButtonGroup* buttons) {
    if (buttons_) {
        buttons_->removeFromParentAndCleanup(false);
    }
    buttons_ = buttons;
    if (buttons_) {
        addChild(buttons_.get(), 1);
    }
    rearrangeContent();
}

void VTLToolTip::updateBackgroundSize() {
    engine::Size size;
    if (title_) {
        size = title_->getContentSize();
        size.height += kTitleGap;
    }
    const engine::Size& icon = closeIcon_->getContentSize();
    // The icon's width is added to the title's, while content and buttons just have to fit within
    // the sum. A title of 192 x 16, an icon of 16 x 16 and content of 176 x 51 give a panel of 208
    // x 75: 16 + 8 + 51 high.
    size.width += icon.width;
    size.height = std::max(size.height, icon.height);
    size.width = std::max(size.width, contentSize_.width);
    size.height += contentSize_.height;
    if (buttons_) {
        size.width = std::max(size.width, buttons_->getContentSize().width);
        size.height += buttons_->getContentSize().height;
    }
    replaceBackground(size, false);
}

void VTLToolTip::replaceBackground(const engine::Size& size, bool grow) {
    if (background_) {
        background_->removeFromParentAndCleanup(true);
    }
    background_ = HudElementBg::create(size, grow);
    addChild(background_.get(), -1);
    // The tooltip takes the size that the background reports, so code that measures the tooltip
    // sees the panel.
    setContentSize(background_->getContentSize());
}

void VTLToolTip::rearrangeContent() {
    // Must run first: it replaces the background, and the positions below are measured from the
    // new one.
    updateBackgroundSize();
    const engine::Size& panel = background_->getContentSize();
    const float top = panel.height / 2.0f;
    float titleY = top;
    float columnY = top;
    if (title_) {
        title_->setPosition(0.0f, top);
        titleY = title_->getPositionY();
        // With a panel 100 high and a title 16 high the top is 50 and the column starts at 50 -
        // (16 + 8 + 2) = 24.
        columnY = titleY - (title_->getContentSize().height + kTitleGap + kContentGap);
    }
    closeIcon_->setPosition(panel.width / 2.0f - closeIcon_->getContentSize().width, titleY);
    column_->setPosition(0.0f, columnY);
    if (buttons_) {
        buttons_->setPosition(0.0f, -top - kButtonsDrop);
    }
}
