/*
 * Keeps the tree of nodes, their transforms and their link to the Director's scheduler and action
 * manager. A parent owns its children through RefPtr, while `parent_` is a plain back pointer that
 * is cleared on removal. Children stay sorted by z order, which lets `visit` draw the negative
 * ones, then the node, then the rest. `onEnter` and `onExit` pass down the tree, setting
 * `running_` and resuming or pausing timers and actions. Callbacks may change the tree, so the
 * walks that call them use snapshots or check again afterwards.
 */
#include "engine/scene/Node.h"

#include <utility>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/time/Director.h"

namespace engine {

namespace {

ActionManager& actionManager() {
    return Director::getInstance().getActionManager();
}

Scheduler& scheduler() {
    return Director::getInstance().getScheduler();
}

}  // namespace

Node* Node::create() {
    auto* node = new Node();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

Node::Node() = default;

Node::~Node() {
    // Children may outlive us through other owners: they must not point back at a dead parent.
    for (const RefPtr<Node>& child : children_) {
        child->parent_ = nullptr;
    }
}

// --- tree ---

void Node::addChild(Node* child) {
    if (child == nullptr) {
        VTL_ASSERT(child != nullptr);
        return;
    }
    // Keeps the z order and tag the child already carries.
    addChild(child, child->zOrder_, child->tag_);
}

void Node::addChild(Node* child, int zOrder) {
    if (child == nullptr) {
        VTL_ASSERT(child != nullptr);
        return;
    }
    addChild(child, zOrder, child->tag_);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    if (child == nullptr || child == this) {
        VTL_ASSERT(child != nullptr && child != this);
        return;
    }
    // A child has one parent at a time, so it must be removed from the old one before it is added
    // here.
    if (child->parent_ != nullptr) {
        VTL_ASSERT(child->parent_ == nullptr);
        return;
    }
    child->tag_ = tag;
    insertChild(child, zOrder);
    // Set before `onEnter`, so that the child can already reach its parent there. If this node is
    // not running, the child enters later, with its parent.
    child->parent_ = this;
    if (running_) {
        child->onEnter();
    }
}

// Looks at direct children only. Where several share the tag, the first in z order wins.
Node* Node::getChildByTag(int tag) const {
    for (const RefPtr<Node>& child : children_) {
        if (child->tag_ == tag) {
            return child.get();
        }
    }
    return nullptr;
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_ != nullptr) {
        // The parent may hold the last reference, so this node may be gone when the call returns
        // and nothing here may touch it afterwards.
        parent_->removeChild(this, cleanup);
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (child == nullptr) {
        return;
    }
    auto found = std::find(children_.begin(), children_.end(), child);
    if (found == children_.end()) {
        return;
    }
    detachChild(static_cast<std::size_t>(found - children_.begin()), cleanup);
}

void Node::removeChildren(const std::vector<Node*>& nodes, bool cleanup) {
    // Each child to go is marked, so that one pass over the children finds them all.
    std::vector<RefPtr<Node>> removed;
    removed.reserve(nodes.size());
    for (Node* node : nodes) {
        // Skips nulls, nodes of other parents and repeats; the mark makes a node listed twice
        // leave once.
        if (node != nullptr && node->parent_ == this && !node->markedForRemoval_) {
            node->markedForRemoval_ = true;
            removed.emplace_back(node);
        }
    }
    // Kept alive through their exit callbacks, which may change our children.
    for (const RefPtr<Node>& child : removed) {
        if (running_) {
            child->onExit();
        }
        if (cleanup) {
            child->cleanup();
        }
    }
    // A callback may already have detached a child or moved it to another parent, so `parent_` is
    // checked again and such a child is left as it is. `removed` still holds the nodes, so no
    // destructor runs in the middle of the erase.
    std::erase_if(children_, [this](const RefPtr<Node>& child) {
        if (!child->markedForRemoval_ || child->parent_ != this) {
            return false;
        }
        child->parent_ = nullptr;
        return true;
    });
    // Also clears the marks of children that a callback detached; a mark left behind would make a
    // later `removeChildren` skip the node.
    for (const RefPtr<Node>& child : removed) {
        child->markedForRemoval_ = false;
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    removeChild(getChildByTag(tag), cleanup);
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<RefPtr<Node>> removed;
    // The list is emptied before any callback runs. A child that removes itself in `onExit` finds
    // nothing to erase, and children added by a callback go into the new list and stay.
    removed.swap(children_);
    for (const RefPtr<Node>& child : removed) {
        if (running_) {
            child->onExit();
        }
        if (cleanup) {
            child->cleanup();
        }
        child->parent_ = nullptr;
    }
}

void Node::reorderChild(Node* child, int zOrder) {
    auto found = std::find(children_.begin(), children_.end(), child);
    if (found == children_.end()) {
        VTL_ASSERT(found != children_.end());
        return;
    }
    // Holds the child across the erase, which may drop the last other reference. The child neither
    // exits nor enters, so its actions and timers carry on.
    RefPtr<Node> keep = *found;
    // Taken out before `insertChild` changes its z order, as the search there needs a sorted list.
    children_.erase(found);
    insertChild(keep.get(), zOrder);
}

void Node::insertChild(Node* child, int zOrder) {
    child->zOrder_ = zOrder;
    // Finds the first child with a greater z order, so equal ones keep the order they were added
    // in. Inserting 0 among -1, 0, 0, 2 puts it at index 3, just before the 2.
    auto position = std::upper_bound(children_.begin(), children_.end(), zOrder,
                                     [](int z, const RefPtr<Node>& other) { return z < other->zOrder_; });
    children_.insert(position, RefPtr<Node>(child));
}

void Node::detachChild(std::size_t index, bool cleanup) {
    // Keep the child alive through its own exit callbacks, which may change our children.
    RefPtr<Node> child = children_[index];
    if (running_) {
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    // Searched for again because callbacks may have shifted `index`. If the child is no longer in
    // the list, `parent_` stays untouched, since it may already name a new parent.
    auto found = std::find(children_.begin(), children_.end(), child);
    if (found != children_.end()) {
        children_.erase(found);
        child->parent_ = nullptr;
    }
}

// --- geometry and looks ---

void Node::setPosition(const Vec2& position) {
    position_ = position;
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchorPoint_ = anchor;
}

// The anchor is a fraction of the content size: (0.5, 0.5) in a node of 100 x 40 is the point (50,
// 20).
Vec2 Node::getAnchorPointInPoints() const {
    return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
}

void Node::setScale(float scale) {
    scaleX_ = scale;
    scaleY_ = scale;
}

void Node::setScaleX(float scale) {
    scaleX_ = scale;
}

void Node::setScaleY(float scale) {
    scaleY_ = scale;
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
}

void Node::setVisible(bool visible) {
    visible_ = visible;
}

void Node::setOpacity(std::uint8_t opacity) {
    opacity_ = opacity;
}

void Node::setColor(const Color3B& color) {
    color_ = color;
}

void Node::setFlipX(bool flip) {
    flipX_ = flip;
}

void Node::setFlipY(bool flip) {
    flipY_ = flip;
}

AffineTransform Node::nodeToParentTransform() const {
    // translate(position) * rotate(clockwise) * scale * translate(-anchor in points)
    float cosine = 1.0f;
    float sine = 0.0f;
    // Unrotated nodes skip the trigonometry and keep an exact 1 and 0.
    if (rotation_ != 0.0f) {
        float radians = rotation_ * (std::numbers::pi_v<float> / 180.0f);
        cosine = std::cos(radians);
        sine = std::sin(radians);
    }
    AffineTransform transform;
    transform.a = cosine * scaleX_;
    // With y pointing up, the minus makes positive angles turn clockwise: at 90 degrees the point
    // (1, 0) goes to (0, -1).
    transform.b = -sine * scaleX_;
    transform.c = sine * scaleY_;
    transform.d = cosine * scaleY_;
    Vec2 anchor = getAnchorPointInPoints();
    // Chosen so that the anchor lands exactly on `position_`. With position (100, 100), anchor
    // (50, 20) and scale 2, the offset is (0, 60), and the anchor maps to (100 + 0, 40 + 60).
    transform.tx = position_.x - (transform.a * anchor.x + transform.c * anchor.y);
    transform.ty = position_.y - (transform.b * anchor.x + transform.d * anchor.y);
    return transform;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform transform = nodeToParentTransform();
    for (const Node* ancestor = parent_; ancestor != nullptr; ancestor = ancestor->parent_) {
        // The ancestor goes on the left so that the inner transform is applied first; swapping the
        // two would scale and rotate in the wrong space.
        transform = ancestor->nodeToParentTransform().concat(transform);
    }
    return transform;
}

AffineTransform Node::worldToNodeTransform() const {
    return nodeToWorldTransform().inverted();
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

// The result is in the parent's space and leaves out the children. All four corners are needed
// because rotation or a negative scale can make any of them the extreme: a 100 x 40 node turned by
// 90 degrees gives a box of 40 x 100.
Rect Node::getBoundingBox() const {
    AffineTransform transform = nodeToParentTransform();
    const Vec2 corners[] = {transform.apply({0.0f, 0.0f}), transform.apply({contentSize_.width, 0.0f}),
                            transform.apply({0.0f, contentSize_.height}),
                            transform.apply({contentSize_.width, contentSize_.height})};
    float minX = corners[0].x;
    float maxX = corners[0].x;
    float minY = corners[0].y;
    float maxY = corners[0].y;
    for (const Vec2& corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// --- lifecycle ---

void Node::onEnter() {
    // Set before the children are walked, so a child added from a callback is entered by
    // `addChild` at once.
    running_ = true;
    resumeSchedulerAndActions();
    if (children_.empty()) {
        return;
    }
    // A child's onEnter may add or remove siblings; walk a snapshot.
    std::vector<RefPtr<Node>> children = children_;
    for (const RefPtr<Node>& child : children) {
        // Leaves out children that a callback has removed, and those already entered through
        // `addChild`, which would otherwise enter twice.
        if (child->parent_ == this && !child->running_) {
            child->onEnter();
        }
    }
}

void Node::onExit() {
    running_ = false;
    // Paused, not removed: a node taken out without cleanup picks up its actions and timers when
    // it enters again.
    pauseSchedulerAndActions();
    if (children_.empty()) {
        return;
    }
    std::vector<RefPtr<Node>> children = children_;
    for (const RefPtr<Node>& child : children) {
        if (child->parent_ == this && child->running_) {
            child->onExit();
        }
    }
}

// Drops the actions and timers of the whole subtree for good, where `onExit` only pauses them.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    if (children_.empty()) {
        return;
    }
    std::vector<RefPtr<Node>> children = children_;
    for (const RefPtr<Node>& child : children) {
        child->cleanup();
    }
}

// --- actions ---

Action* Node::runAction(Action* action) {
    if (action == nullptr) {
        VTL_ASSERT(action != nullptr);
        return nullptr;
    }
    // An action given to a node that is not running starts paused, and `onEnter` resumes it. The
    // same holds for the schedule calls below.
    actionManager().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    actionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    actionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    actionManager().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return actionManager().getActionByTag(tag, const_cast<Node*>(this));
}

unsigned Node::numberOfRunningActions() const {
    return actionManager().numberOfRunningActionsInTarget(const_cast<Node*>(this));
}

// --- scheduling ---

void Node::update(float) {}

void Node::scheduleUpdate() {
    scheduler().scheduleUpdateForTarget(this, !running_);
}

void Node::unscheduleUpdate() {
    scheduler().unscheduleUpdateForTarget(this);
}

void Node::schedule(SEL_SCHEDULE selector, float interval, unsigned repeat, float delay) {
    scheduler().scheduleSelector(selector, this, interval, repeat, delay, !running_);
}

void Node::scheduleOnce(SEL_SCHEDULE selector, float delay) {
    schedule(selector, 0.0f, 0, delay);
}

void Node::unschedule(SEL_SCHEDULE selector) {
    scheduler().unscheduleSelector(selector, this);
}

void Node::unscheduleAllSelectors() {
    scheduler().unscheduleAllForTarget(this);
}

void Node::pauseSchedulerAndActions() {
    scheduler().pauseTarget(this);
    actionManager().pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    scheduler().resumeTarget(this);
    actionManager().resumeTarget(this);
}

// --- drawing ---

void Node::visit(Renderer& renderer, const AffineTransform& parentToWindow) {
    // An invisible node hides its whole subtree, whatever its children's own flags say.
    if (!visible_) {
        return;
    }
    AffineTransform nodeToWindow = parentToWindow.concat(nodeToParentTransform());
    std::size_t index = 0;
    // Relies on the sorted list. With children at -1, 0 and 2, the order is -1, this node, 0, 2;
    // `index` carries over, so the second loop starts where this one stopped.
    for (; index < children_.size() && children_[index]->zOrder_ < 0; ++index) {
        children_[index]->visit(renderer, nodeToWindow);
    }
    draw(renderer, nodeToWindow);
    for (; index < children_.size(); ++index) {
        children_[index]->visit(renderer, nodeToWindow);
    }
}

void Node::draw(Renderer&, const AffineTransform&) {}

DrawInfo Node::drawInfo(std::string kind, std::string name, const AffineTransform& nodeToWindow) const {
    DrawInfo info;
    info.node = this;
    info.kind = std::move(kind);
    info.name = std::move(name);
    // The anchor point in window space, not the node's lower left corner.
    info.position = nodeToWindow.apply(getAnchorPointInPoints());
    info.z = zOrder_;
    // Opacity and colour are the node's own; nothing from its ancestors is mixed in.
    info.opacity = opacity_;
    info.color = color_;
    return info;
}

}  // namespace engine
