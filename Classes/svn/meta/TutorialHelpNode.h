#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "svn/interface/ButtonGroup.h"
#include "svn/loop/MenuResponder.h"

// The paged panel that explains one tutorial topic: a title line with a page counter, one page of text
// at a time, shoulder pictures showing whether there are pages either side, and an exit button under
// the panel on the last page. The HUD shows it and pushes it as the player's responder; closing it
// pops that responder and asks the HUD to show its reminder again.
class TutorialHelpNode : public engine::Node, public MenuResponder {
public:
    // The first `count` pages are taken; a count beyond the list is cut to it, and no page at all
    // shows one empty page.
    static TutorialHelpNode* create(const std::vector<std::string>& pages, int count, const char* title);

    bool initWithText(const std::vector<std::string>& pages, int count, const char* title);
    void refreshLabel();
    // L1, d-pad left and stick left page back; R1, d-pad right and stick right page forward; code 12,
    // or O on the last page, closes.
    void buttonPressed(_ouyaControllerButton button) override;
    void buttonReleased(_ouyaControllerButton button) override;
    bool readyToClose() const { return pageCount_ == currentPage_ + 1; }

    int getPageCount() const { return pageCount_; }
    int getCurrentPage() const { return currentPage_; }
    engine::Label* getTextLabel() const { return textLabel_.get(); }
    engine::Label* getTitleLabel() const { return titleLabel_.get(); }
    engine::Sprite* getLeftArrow() const { return leftArrow_.get(); }
    engine::Sprite* getRightArrow() const { return rightArrow_.get(); }
    ButtonGroup* getButtons() const { return buttons_.get(); }

private:
    TutorialHelpNode() = default;
    void replaceChild(engine::Node* old, engine::Node* fresh, const engine::Vec2& position);
    void close();

    std::vector<std::string> pages_;
    int pageCount_ = 0;
    int currentPage_ = 0;
    engine::RefPtr<engine::Label> textLabel_;
    engine::RefPtr<engine::Sprite> leftArrow_;
    engine::RefPtr<engine::Sprite> rightArrow_;
    std::string title_;
    engine::RefPtr<engine::Label> titleLabel_;
    engine::RefPtr<ButtonGroup> buttons_;
};
