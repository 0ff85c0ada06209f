/*
 * Builds a paged help panel and turns its pages from controller buttons. initWithText() adds the
 * lasting parts, and refreshLabel() then sets everything that depends on currentPage_: the page
 * text, the arrows, the counter and the exit button. Each page turn changes currentPage_ and runs
 * refreshLabel() again. Closing takes the node out of the scene, pops the responder and only then
 * posts the dismissal message.
 */
#include "svn/meta/TutorialHelpNode.h"

#include <algorithm>

#include "svn/core/FormattedText.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/interface/HudElementBg.h"
#include "svn/interface/MenuSupport.h"
#include "svn/world/VTLMap.h"

namespace {

constexpr float kPanelWidth = 260.0f;
constexpr float kPanelHeight = 192.0f;
constexpr float kArrowInset = 12.0f;
constexpr float kArrowDrop = 6.0f;
constexpr float kButtonsDrop = 20.0f;
const engine::Size kTitleBox(240.0f, 18.0f);
const engine::Size kPageBox(220.0f, 120.0f);
const engine::Color3B kTitleColour{32, 32, 32};
const engine::Color3B kPageColour{0, 0, 0};

bool isBackButton(_ouyaControllerButton button) {
    return button == OuyaButtonL1 || button == OuyaButtonDpadLeft || button == OuyaButtonStickLeft;
}

bool isForwardButton(_ouyaControllerButton button) {
    return button == OuyaButtonR1 || button == OuyaButtonDpadRight || button == OuyaButtonStickRight;
}

// Null when there is no shared map; close() hands the result on as it is.
Player* mapWizard() {
    VTLMap* map = VTLMap::getSharedMap();
    return map != nullptr ? map->getPlayer(PlayerClassWizard) : nullptr;
}

}  // namespace

TutorialHelpNode* TutorialHelpNode::create(const std::vector<std::string>& pages, int count,
                                           const char* title) {
    auto* node = new TutorialHelpNode();
    node->initWithText(pages, count, title);
    node->autorelease();
    return node;
}

bool TutorialHelpNode::initWithText(const std::vector<std::string>& pages, int count, const char* title) {
    HudElementBg* panel = HudElementBg::create(engine::Size(kPanelWidth, kPanelHeight), false);
    addChild(panel, -1);
    const float width = panel->getContentSize().width;
    const float height = panel->getContentSize().height;

    // A negative count becomes 0 before the cast, which would otherwise turn it into a huge number
    // and take the whole list. With 5 pages, a count of 3 takes 3, 9 takes 5 and -1 takes none.
    const std::size_t taken = std::min(pages.size(), static_cast<std::size_t>(std::max(count, 0)));
    pages_.assign(pages.begin(), pages.begin() + static_cast<std::ptrdiff_t>(taken));
    // One blank page keeps pages_[currentPage_] valid, and as it is also the last page, O can
    // close the panel.
    if (pages_.empty()) {
        pages_.emplace_back();
    }
    pageCount_ = static_cast<int>(pages_.size());

    ButtonGroup* buttons =
        ButtonGroup::createForGameMenu(OuyaButtonNone, OuyaButtonNone, OuyaButtonNone, OuyaButtonO,
                                       OuyaButtonNone, OuyaButtonNone, OuyaButtonNone, 1);
    replaceChild(buttons_.get(), buttons, engine::Vec2(0.0f, -kButtonsDrop - height / 2.0f));
    buttons_ = buttons;

    const float arrowY = height / 2.0f - kArrowDrop;
    engine::Sprite* left = createCrispPicture("controller-shoulder-l.png");
    replaceChild(leftArrow_.get(), left, engine::Vec2(kArrowInset - width / 2.0f, arrowY));
    leftArrow_ = left;
    engine::Sprite* right = createCrispPicture("controller-shoulder-r.png");
    replaceChild(rightArrow_.get(), right, engine::Vec2(width / 2.0f - kArrowInset, arrowY));
    rightArrow_ = right;

    engine::Label* titleLabel = createMenuLabel("", 18.0f, kTitleBox, engine::TextHAlignment::Center,
                                                engine::TextVAlignment::Center, kTitleColour);
    replaceChild(titleLabel_.get(), titleLabel, engine::Vec2(0.0f, arrowY));
    titleLabel_ = titleLabel;

    title_ = title != nullptr ? title : "";
    // Comes after the arrows, title label and buttons are stored, because it uses all of them
    // without a null test.
    refreshLabel();
    return true;
}

// `old` is null on the first build. The caller must store `fresh` in its member afterwards, or the
// next replacement would remove the wrong node.
void TutorialHelpNode::replaceChild(engine::Node* old, engine::Node* fresh, const engine::Vec2& position) {
    if (old != nullptr) {
        removeChild(old, true);
    }
    fresh->setPosition(position);
    addChild(fresh, 1);
}

// On the second of three pages both arrows show, the counter reads "2 / 3" and the exit button is
// hidden.
void TutorialHelpNode::refreshLabel() {
    engine::Label* text =
        createMenuLabel(pages_[static_cast<std::size_t>(currentPage_)], 16.0f, kPageBox,
                        engine::TextHAlignment::Center, engine::TextVAlignment::Center, kPageColour);
    replaceChild(textLabel_.get(), text, engine::Vec2(0.0f, 0.0f));
    textLabel_ = text;
    leftArrow_->setVisible(currentPage_ != 0);
    rightArrow_->setVisible(currentPage_ + 1 != pageCount_);
    titleLabel_->setString(title_ + " " + formattedText("%i / %i", currentPage_ + 1, pageCount_));
    buttons_->setVisible(readyToClose());
}

void TutorialHelpNode::buttonPressed(_ouyaControllerButton button) {
    // Pages do not wrap: back on the first page or forward on the last matches no branch, and so
    // does O before the last page.
    if (isBackButton(button) && currentPage_ > 0) {
        --currentPage_;
        refreshLabel();
    } else if (isForwardButton(button) && currentPage_ < pageCount_ - 1) {
        ++currentPage_;
        refreshLabel();
    } else if (button == OuyaButtonUnmapped || (button == OuyaButtonO && readyToClose())) {
        close();
    }
}

void TutorialHelpNode::buttonReleased(_ouyaControllerButton /*button*/) {}

void TutorialHelpNode::close() {
    // Leaving the parent may drop the last other reference, so this one keeps the node alive until
    // the function ends.
    engine::RefPtr<TutorialHelpNode> keepAlive(this);
    removeFromParentAndCleanup(true);
    postResponderPopped(mapWizard());
    setVisible(false);
    VTLMessageRouter::sharedMessageController()->addMessage(
        VTLMessage::create(MessageTypeTutorialNodeDismissed));
}
