#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

// The shared message log: a translucent 300 x 150 box holding the last 10 lines, the newest at the
// bottom. It never holds two empty lines in a row.
class LogTextBox : public engine::Node {
public:
    static constexpr int kMaxLines = 10;

    static LogTextBox* create();

    // Appends a line (none counts as empty), drops the oldest beyond 10 and stacks the rest upward
    // from the bottom, 14 apart.
    void addText(const char* text);
    // The line labels, oldest first.
    engine::Node* getLines() const { return lines_.get(); }

    void draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWindow) override;

private:
    LogTextBox() = default;
    bool init() override;
    bool newestLineIsEmpty() const;
    void placeLines();

    engine::Color4F colour_;
    engine::Vec2 origin_;
    engine::Vec2 corner_;
    engine::RefPtr<engine::Node> lines_;
};
