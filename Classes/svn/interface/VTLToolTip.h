#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "svn/interface/ButtonGroup.h"
#include "svn/interface/HudElementBg.h"

// A titled panel: a title line, a column of content nodes stacked top to bottom 2 apart, a close icon in
// the upper-right corner and an optional button group under the panel, all centred on the tooltip's
// origin on a parchment panel. Every change lays the tooltip out again on a new panel that does not
// grow; only a tooltip left as it was made shows the growing 64 x 64 panel.
//
// Callers set the title before they add content or buttons: the layout measures from the title. Without
// a title the column starts at the panel's top edge.
class VTLToolTip : public engine::Node {
public:
    static VTLToolTip* create();

    // None counts as empty text.
    void setTitle(const char* title);
    void addContent(engine::Node* node);
    // Takes the node out of the column and out of the recorded content size, but neither stacks the
    // column again nor lays the tooltip out: the caller does. A node not in the column is left alone.
    void removeContent(engine::Node* node);
    void addCloseButton();
    // A hidden close icon still counts in the panel's size.
    void hideCloseButton();
    // The previous group is taken off without clean-up; none leaves the tooltip without buttons.
    void addButtons(ButtonGroup* buttons);
    void updateBackgroundSize();
    void rearrangeContent();

    engine::Node* getColumn() const { return column_.get(); }
    HudElementBg* getBackground() const { return background_.get(); }
    engine::Label* getTitle() const { return title_.get(); }
    engine::Sprite* getCloseIcon() const { return closeIcon_.get(); }
    ButtonGroup* getButtons() const { return buttons_.get(); }
    // Width: the widest content node + 4; height: the content nodes' heights, each + 2.
    const engine::Size& getRecordedContentSize() const { return contentSize_; }

protected:
    VTLToolTip() = default;
    bool init() override;

private:
    void stackColumn();
    void replaceBackground(const engine::Size& size, bool grow);

    engine::RefPtr<engine::Node> column_;
    engine::RefPtr<HudElementBg> background_;
    engine::Size contentSize_;
    engine::RefPtr<engine::Sprite> closeIcon_;
    engine::RefPtr<ButtonGroup> buttons_;
    engine::RefPtr<engine::Label> title_;
};
