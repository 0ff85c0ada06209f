/*
 * Builds the reminder as two children of one node, a label and its panel, and hands it back
 * autoreleased, so a caller that keeps it must retain it or add it to a parent.
 */
#include "svn/interface/TutorialIndicator.h"

#include "svn/interface/HudElementBg.h"
#include "svn/interface/MenuSupport.h"

TutorialIndicator* TutorialIndicator::create() {
    auto* indicator = new TutorialIndicator();
    indicator->init();
    indicator->autorelease();
    return indicator;
}

bool TutorialIndicator::init() {
    addChild(createMenuLabel("Press R2 to review your objective", 16.0f, engine::Size(96.0f, 64.0f),
                             engine::TextHAlignment::Center, engine::TextVAlignment::Center,
                             engine::Color3B{0, 0, 0}));
    // The order of -1 puts the panel behind the label, although it is added second.
    addChild(HudElementBg::create(engine::Size(100.0f, 72.0f), false), -1);
    return true;
}
