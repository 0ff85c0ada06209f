#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/backend/Renderer.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Action;

// Interval callback on a node: a member function taking the elapsed time.
using SEL_SCHEDULE = void (Ref::*)(float);

template <typename T>
constexpr SEL_SCHEDULE scheduleSelector(void (T::*selector)(float)) {
    return static_cast<SEL_SCHEDULE>(selector);
}

// A node of the scene graph. Children are kept ordered by z, with equal z in
// order of arrival. Actions and schedules of a node wait while it is not in
// the running scene.
class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;
    static constexpr unsigned kRepeatForever = 0xfffffffeu;

    static Node* create();
    virtual bool init() { return true; }
    ~Node() override;

    // --- tree ---
    // A child that already has a parent is refused with an assertion line. A child added to a
    // running node enters with its subtree.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    Node* getChildByTag(int tag) const;
    const std::vector<RefPtr<Node>>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    // With clean-up the node loses its actions and schedules, and so do its descendants; without,
    // they wait, paused, and go on when the node is added to the running scene again.
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    // Removes each listed node that is a child, as removeChild does (exits and clean-ups in the list's
    // order), with one pass over the children, so that taking many children off a crowded node stays
    // linear. Other nodes in the list are ignored.
    void removeChildren(const std::vector<Node*>& nodes, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    // Moves the child to the end of its new z among equals.
    virtual void reorderChild(Node* child, int zOrder);
    int getZOrder() const { return zOrder_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // --- geometry and looks ---
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    virtual void setScale(float scale);
    virtual void setScaleX(float scale);
    virtual void setScaleY(float scale);
    // The x scale; meaningful when both are equal.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    // A hidden node hides its whole subtree.
    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }
    // 0 to 255, this node only: children keep their own.
    virtual void setOpacity(std::uint8_t opacity);
    std::uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }
    virtual void setFlipX(bool flip);
    virtual void setFlipY(bool flip);
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }

    // Parent space from node space: position, rotation, scale about the anchor.
    AffineTransform nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    // The content rectangle in the parent's space.
    Rect getBoundingBox() const;

    // --- lifecycle ---
    virtual void onEnter();
    virtual void onExit();
    // Drops every action and schedule of this node and its descendants without running them.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // --- actions ---
    // Actions and schedules go to the director's action manager and scheduler, paused while the
    // node is not running; onEnter resumes them (parents first), onExit pauses them.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    unsigned numberOfRunningActions() const;

    // --- scheduling ---
    virtual void update(float dt);
    void scheduleUpdate();
    void unscheduleUpdate();
    void schedule(SEL_SCHEDULE selector, float interval = 0.0f, unsigned repeat = kRepeatForever,
                  float delay = 0.0f);
    void scheduleOnce(SEL_SCHEDULE selector, float delay);
    void unschedule(SEL_SCHEDULE selector);
    void unscheduleAllSelectors();
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // --- drawing ---
    // Draws this subtree: children below z 0, then this node, then the rest.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWindow);
    // Draws this node alone; `nodeToWindow` maps node space to window points.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWindow);
    // What a draw call of this node says about it: kind, name, anchor in window points, z, opacity, colour.
    DrawInfo drawInfo(std::string kind, std::string name, const AffineTransform& nodeToWindow) const;

protected:
    Node();

private:
    void insertChild(Node* child, int zOrder);
    void detachChild(std::size_t index, bool cleanup);

    std::vector<RefPtr<Node>> children_;
    Node* parent_ = nullptr;
    int zOrder_ = 0;
    int tag_ = kInvalidTag;
    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    bool visible_ = true;
    std::uint8_t opacity_ = 255;
    Color3B color_;
    bool flipX_ = false;
    bool flipY_ = false;
    bool running_ = false;
    // Set only while removeChildren takes this node off its parent.
    bool markedForRemoval_ = false;
};

}  // namespace engine
