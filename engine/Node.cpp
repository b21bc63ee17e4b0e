/*
 * Runs the scene tree: nodes own their children through shared pointers kept in ascending z order
 * and hold a bare pointer back to the parent. Adding to a running parent enters the child's
 * subtree; detaching exits it, optionally cleans it up, and only then breaks the link. Handlers
 * called on the way may edit the tree, so child walks watch an edit counter and hold the child
 * being visited. Actions and timers are passed to the Director's managers with the node as their
 * target. Transforms, displayed colour and visibility are worked out from the parent chain on each
 * call.
 */
#include "engine/Node.h"

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/PhysicsBody.h"
#include "engine/PhysicsWorld.h"
#include "engine/SpriteFrameCache.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

// [SECTION] Node

std::shared_ptr<Node> Node::create() {
    return std::make_shared<Node>();
}

namespace {
// Node positions in chunks that never move, a freed slot taken again first. Nodes live on the
// game thread. Never destroyed, so a node that outlives the others at exit still gives its slot
// back.
class PositionStore {
public:
    // Reuses the slot freed last and zeroes it, so a new node never starts at an old node's
    // position. The pointer stays valid until it is passed to give().
    Vec2* take() {
        if (free_.empty()) {
            grow();
        }
        Vec2* const slot = free_.back();
        free_.pop_back();
        *slot = Vec2{};
        return slot;
    }
    // Takes only slots that came from take(), once each; a slot given twice would be handed to two
    // nodes.
    void give(Vec2* slot) { free_.push_back(slot); }

private:
    static constexpr std::size_t kChunk = 512;

    // Handed out from the chunk's start, so nodes made together sit together.
    void grow() {
        auto& chunk = chunks_.emplace_back(std::make_unique<Vec2[]>(kChunk));
        // Pushed from last to first because take() pops from the back: chunk[0] goes out first,
        // then chunk[1], up to chunk[511].
        for (std::size_t i = kChunk; i > 0; --i) {
            free_.push_back(&chunk[i - 1]);
        }
    }

    // The vector may move its unique_ptrs when it grows, but the arrays they own stay put, so
    // slots already handed out remain valid.
    std::vector<std::unique_ptr<Vec2[]>> chunks_;
    std::vector<Vec2*> free_;
};

PositionStore& positions() {
    static auto* const store = new PositionStore;
    return *store;
}
} // namespace

Node::Node() : position_(positions().take()) {}

Node::~Node() {
    // Children outlive nothing: drop their parent link first.
    for (auto& child : children_) {
        child->parent_ = nullptr;
    }
    // The flag spares nodes that never registered anything a call to the Director.
    if (registered_) {
        Director::getInstance().releaseTarget(this);
    }
    dropPhysicsBody();
    // Last, because a slot on the free list may become another node's position.
    positions().give(position_);
}

void Node::addChild(const Ptr& child) {
    addChild(child, 0);
}

void Node::addChild(const Ptr& child, int localZ) {
    // A child that already has a parent is ignored, not moved; reparent() is the way to move one.
    if (!child || child->parent_ || child.get() == this) {
        return;
    }
    insertChild(child, localZ);
    // Entered after the insertion, so the child's handlers already find their parent and siblings.
    if (running_) {
        child->onEnter();
    }
}

void Node::addChild(const Ptr& child, int localZ, int tag) {
    if (child) {
        // Set before the add, so the child's onEnter already sees its tag.
        child->setTag(tag);
    }
    addChild(child, localZ);
}

void Node::addChild(const Ptr& child, int localZ, const std::string& name) {
    if (child) {
        child->setName(name);
    }
    addChild(child, localZ);
}

void Node::insertChild(const Ptr& child, int localZ) {
    child->localZ_ = localZ;
    child->parent_ = this;
    // After every child of the same or a lower z (the common case, a list filled in order, only
    // looks at the last child).
    if (children_.empty() || children_.back()->localZ_ <= localZ) {
        children_.push_back(child);
    } else {
        // Finds the first child with a greater z. With z values 0, 0, 5, a new child of z 0 goes
        // in at index 2, behind its equals.
        auto pos = std::upper_bound(children_.begin(), children_.end(), localZ,
                                    [](int z, const Ptr& c) { return z < c->localZ_; });
        children_.insert(pos, child);
    }
    // visitChildren compares this counter to notice a changed list, so code that edits children_
    // must raise it.
    ++childrenEdits_;
}

template <class Visit> void Node::visitChildren(Visit visit) {
    const std::uint32_t edits = childrenEdits_;
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (childrenEdits_ != edits) {
            // A handler changed the list: the children still here are the ones a copy taken at
            // the start would reach (visit skips those that left, and newcomers already entered).
            auto rest = children_;
            for (auto& c : rest) {
                visit(*c);
            }
            return;
        }
        // Held: a handler may remove the child while its own handler runs.
        Ptr child = children_[i];
        visit(*child);
    }
}

Node* Node::getChildByName(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->name_ == name) {
            return c.get();
        }
    }
    return nullptr;
}

Node* Node::getChildByTag(int tag) const {
    for (const auto& c : children_) {
        if (c->tag_ == tag) {
            return c.get();
        }
    }
    return nullptr;
}

Node* Node::findPath(std::initializer_list<std::string_view> names) const {
    // An empty list of names gives the node itself.
    const Node* node = this;
    for (auto name : names) {
        node = node->getChildByName(name);
        if (!node) {
            return nullptr;
        }
    }
    return const_cast<Node*>(node);
}

Node* Node::findPath(std::string_view slashPath) const {
    const Node* node = this;
    while (!slashPath.empty()) {
        const auto cut = slashPath.find('/');
        // For "a/b" the first round takes "a" and leaves "b"; the second finds no slash, takes "b"
        // and leaves nothing. "a/" therefore finds the same node as "a", and an empty path gives
        // this node.
        const auto name = slashPath.substr(0, cut);
        node = node->getChildByName(name);
        if (!node) {
            return nullptr;
        }
        slashPath = cut == std::string_view::npos ? std::string_view{} : slashPath.substr(cut + 1);
    }
    return const_cast<Node*>(node);
}

void Node::detachChild(std::size_t index, bool cleanup) {
    // Hold the child: removing it may drop the last owner while its handler still runs.
    Ptr child = children_[index];
    // The Director is told first, while the child is still linked into the tree. Exit and cleanup
    // handlers also run before the link is cut, so they can still reach the parent.
    Director::getInstance().willDetach(child.get());
    if (child->running_) {
        child->onExit();
    }
    if (cleanup) {
        child->cleanupSubtree();
    }
    // The index may have moved if a handler above changed the children.
    auto it = std::find(children_.begin(), children_.end(), child);
    // A handler may already have taken the child out, in which case there is nothing left to
    // erase.
    if (it != children_.end()) {
        children_.erase(it);
        ++childrenEdits_;
    }
    child->parent_ = nullptr;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) {
        return;
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) {
            detachChild(i, cleanup);
            return;
        }
    }
}

void Node::removeChildByName(std::string_view name, bool cleanup) {
    removeChild(getChildByName(name), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    removeChild(getChildByTag(tag), cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    while (!children_.empty()) {
        // Taking the last child avoids shifting the others, and the size is read again each round
        // because handlers may change the list.
        detachChild(children_.size() - 1, cleanup);
    }
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) {
        parent_->removeChild(this, cleanup);
    }
}

void Node::reparent(Node* newParent, int localZ) {
    if (!newParent || newParent == parent_) {
        return;
    }
    // The old parent may be the only owner, so this reference keeps the node alive between the two
    // lists.
    Ptr keep = self();
    if (!keep) {
        return;
    }
    // Without cleanup, the node keeps its physics body and cleanupSubtree does not run. A running
    // node still exits here and enters again under a running new parent.
    removeFromParent(false);
    newParent->addChild(keep, localZ);
}

void Node::cleanupSubtree() {
    // The hook runs first, while the node still has its physics body; the node is cleaned before
    // its children.
    onCleanup();
    Director::getInstance().releaseTarget(this);
    dropPhysicsBody();
    visitChildren([](Node& c) { c.cleanupSubtree(); });
}

bool Node::isInSubtreeOf(const Node* root) const {
    for (const Node* n = this; n; n = n->parent_) {
        if (n == root) {
            return true;
        }
    }
    return false;
}

void Node::onEnter() {
    // Set before the children are visited: a child added by a handler meanwhile is entered by
    // addChild itself, and the running_ test below keeps it from entering twice.
    running_ = true;
    noteRunningChanged();
    if (physicsBody_) {
        physicsBody_->onNodeEnter();
    }
    visitChildren([this](Node& c) {
        if (c.parent_ == this && !c.running_) {
            c.onEnter();
        }
    });
}

void Node::noteRunningChanged() const {
    // Called on entering and leaving, so the action manager learns of both; a node that never
    // registered skips the call.
    if (registered_) {
        Director::getInstance().getActionManager().runningChanged(this);
    }
}

void Node::onExit() {
    // The reverse of onEnter: children leave first, while this node still counts as running, and
    // the physics body leaves last.
    visitChildren([this](Node& c) {
        if (c.parent_ == this && c.running_) {
            c.onExit();
        }
    });
    running_ = false;
    noteRunningChanged();
    if (physicsBody_) {
        physicsBody_->onNodeExit();
    }
}

void Node::setPhysicsBody(const std::shared_ptr<PhysicsBody>& body) {
    // A body bound to another node is refused, so a body never serves two nodes. Null passes and
    // just drops the current body.
    if (body && body->getNode() && body->getNode() != this) {
        return;
    }
    if (body == physicsBody_) {
        return;
    }
    dropPhysicsBody();
    physicsBody_ = body;
    if (body) {
        // Bound before it enters, so the body knows its node by then. On a node that is not
        // running, onEnter brings the body in later.
        body->bindNode(this);
        if (running_) {
            body->onNodeEnter();
        }
    }
}

void Node::dropPhysicsBody() {
    if (physicsBody_) {
        // Released while still bound to this node; the pointer back is cleared afterwards so the
        // body does not keep a dangling node if someone else still holds it.
        physicsBody_->release();
        physicsBody_->bindNode(nullptr);
        physicsBody_.reset();
    }
}

void Node::setPosition3D(Vec3 p) {
    *position_ = {p.x, p.y};
    positionZ_ = p.z;
}

void Node::setLocalZOrder(int z) {
    if (!parent_) {
        // Without a parent there is no list to sort; a later addChild replaces this value with its
        // own z.
        localZ_ = z;
        return;
    }
    Ptr keep = self();
    auto& siblings = parent_->children_;
    auto it =
        std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == this; });
    if (it == siblings.end()) {
        localZ_ = z;
        return;
    }
    // Keeps the node alive while it is out of the list. It goes back in behind siblings of equal z
    // even when z is unchanged: for a and b both at 0, a.setLocalZOrder(0) gives b, a. No exit or
    // enter handlers run.
    Ptr me = *it;
    siblings.erase(it);
    ++parent_->childrenEdits_;
    parent_->insertChild(me, z);
}

AffineTransform Node::getNodeToParentTransform() const {
    // Anchor-relative scale, rotation (clockwise degrees) and flip, then translation.
    const float rad = -rotation3D_.z * std::numbers::pi_v<float> / 180.0f;
    // The angle was negated because positive degrees turn clockwise: at 90 and scale 1, a = 0 and
    // b = -1, so local (1, 0) points to (0, -1).
    const float cs = std::cos(rad);
    const float sn = std::sin(rad);
    const float sx = scaleX_;
    const float sy = scaleY_;
    const Vec2 anchorPts{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    AffineTransform t;
    t.a = cs * sx;
    t.b = sn * sx;
    t.c = -sn * sy;
    t.d = cs * sy;
    // Chosen so that the anchor point lands exactly on the position. Unrotated and unscaled, a 100
    // x 50 node anchored at (0.5, 0.5) and placed at (200, 100) gets tx = 150 and ty = 75.
    t.tx = position_->x - (t.a * anchorPts.x + t.c * anchorPts.y);
    t.ty = position_->y - (t.b * anchorPts.x + t.d * anchorPts.y);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) {
        // Each ancestor goes on the outside, so a point passes through the node's own transform
        // first and the root's last.
        t = p->getNodeToParentTransform().concat(t);
    }
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverted();
}

Vec2 Node::convertToWorldSpace(Vec2 local) const {
    return getNodeToWorldTransform().apply(local);
}

Vec2 Node::convertToWorldSpaceAR(Vec2 local) const {
    // Shifts from anchor-relative to corner-relative coordinates: for a 100 x 50 node anchored at
    // its centre, (0, 0) becomes (50, 25) before the transform.
    return convertToWorldSpace(
        local + Vec2{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height});
}

Vec2 Node::convertToNodeSpace(Vec2 world) const {
    return getWorldToNodeTransform().apply(world);
}

Vec2 Node::convertToNodeSpaceAR(Vec2 world) const {
    return convertToNodeSpace(world) -
           Vec2{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
}

Rect Node::getBoundingBox() const {
    // In the parent's space and from this node's own size; children that stick out do not widen
    // it.
    return getNodeToParentTransform().boundsOf(contentSize_);
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->visible_) {
            return false;
        }
    }
    return true;
}

std::uint8_t Node::getDisplayedOpacity() const {
    if (!parent_) {
        return opacity_;
    }
    // Multiplied up the chain and rounded down at each level: 128 under a root of 128 gives 16384
    // / 255 = 64. An ancestor at 255 changes nothing.
    return static_cast<std::uint8_t>(opacity_ * parent_->getDisplayedOpacity() / 255);
}

Color3B Node::getDisplayedColor() const {
    if (!parent_) {
        return color_;
    }
    const Color3B p = parent_->getDisplayedColor();
    return {static_cast<std::uint8_t>(color_.r * p.r / 255),
            static_cast<std::uint8_t>(color_.g * p.g / 255),
            static_cast<std::uint8_t>(color_.b * p.b / 255)};
}

Action* Node::runAction(const std::shared_ptr<Action>& action) {
    Director::getInstance().getActionManager().addAction(action, this);
    // The returned pointer does not own the action.
    return action.get();
}

void Node::stopAllActions() {
    Director::getInstance().getActionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    // An action running on another node is left alone.
    if (action && action->getTarget() == this) {
        Director::getInstance().getActionManager().removeAction(action);
    }
}

void Node::stopActionByTag(int tag) {
    Director::getInstance().getActionManager().removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    Director::getInstance().getActionManager().removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return Director::getInstance().getActionManager().getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance().getActionManager().getNumberOfRunningActionsInTarget(this);
}

void Node::schedule(std::function<void(float)> fn, float interval, const std::string& key) {
    Director::getInstance().getScheduler().schedule(this, key, interval, std::move(fn));
}

void Node::scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key) {
    // Differs from schedule() in the trailing 0 and in passing the delay where the interval goes.
    Director::getInstance().getScheduler().schedule(this, key, delay, std::move(fn), 0);
}

namespace {
// Shares the key space of schedule(), so unscheduling this key by hand stops the update callback
// too.
const std::string kUpdateKey = "engine_update";
}

void Node::scheduleUpdate() {
    // The callback holds a bare this, so it must be unscheduled before the node is gone.
    schedule([this](float dt) { update(dt); }, 0.0f, kUpdateKey);
}

void Node::unscheduleUpdate() {
    unschedule(kUpdateKey);
}

void Node::unschedule(const std::string& key) {
    Director::getInstance().getScheduler().unschedule(this, key);
}

void Node::unscheduleAllCallbacks() {
    Director::getInstance().getScheduler().unscheduleAll(this);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance().getScheduler().isScheduled(this, key);
}

// [SECTION] Layer, Scene, ColorLayer

std::shared_ptr<Layer> Layer::create() {
    return std::make_shared<Layer>();
}

Layer::Layer() {
    setContentSize(Director::getInstance().getVisibleSize());
}

std::shared_ptr<Scene> Scene::create() {
    return std::make_shared<Scene>();
}

// The camera is owned here but is not in children_, so child lookups and walks do not reach it. It
// starts over the middle of the visible area: 960 x 640 puts it at (480, 320, 1000).
Scene::Scene() : camera_(Node::create()) {
    const Size s = Director::getInstance().getVisibleSize();
    setContentSize(s);
    camera_->setName("default_camera");
    camera_->setPosition3D({s.width / 2, s.height / 2, 1000.0f});
}

Vec3 Scene::getCameraPosition() const {
    return camera_->getPosition3D();
}

void Scene::setCameraPosition(Vec3 p) {
    camera_->setPosition3D(p);
}

void Scene::stepPhysics(float dt) {
    if (physicsWorld_) {
        physicsWorld_->step(dt);
    }
}

void Scene::onEnter() {
    Node::onEnter();
    // The camera is no child, so its actions run only while the scene does.
    camera_->onEnter();
}

void Scene::onExit() {
    // The camera leaves first, mirroring onEnter, where it comes last.
    camera_->onExit();
    Node::onExit();
}

std::shared_ptr<ColorLayer> ColorLayer::create(Color4B color) {
    auto layer = std::make_shared<ColorLayer>();
    // The alpha becomes the node's opacity, so it is combined with the ancestors' opacity like any
    // node's.
    layer->setColor({color.r, color.g, color.b});
    layer->setOpacity(color.a);
    return layer;
}

std::shared_ptr<ColorLayer> ColorLayer::create(Color4B color, float width, float height) {
    auto layer = create(color);
    layer->setContentSize({width, height});
    return layer;
}

ColorLayer::ColorLayer() = default;

// [SECTION] Sprite

std::shared_ptr<Sprite> Sprite::create() {
    return std::make_shared<Sprite>();
}

std::shared_ptr<Sprite> Sprite::create(const std::string& imagePath) {
    auto sprite = create();
    sprite->setTexture(imagePath);
    return sprite;
}

std::shared_ptr<Sprite> Sprite::createWithSpriteFrameName(const std::string& frameName) {
    auto sprite = create();
    sprite->setSpriteFrame(frameName);
    return sprite;
}

Sprite::Sprite() {
    // With the centre as anchor, the sprite's position is where its middle appears.
    setAnchorPoint({0.5f, 0.5f});
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    const SpriteFrame* frame = SpriteFrameCache::getInstance().find(frameName);
    if (!frame) {
        // An unknown frame clears the name but keeps the previous content size.
        frameName_.clear();
        return;
    }
    frameName_ = frameName;
    setContentSize(frame->size);
}

void Sprite::setTexture(const std::string& imagePath) {
    const SpriteFrame* frame = SpriteFrameCache::getInstance().image(imagePath);
    if (!frame) {
        frameName_.clear();
        return;
    }
    // The image path serves as the frame name here, so getting a name back does not tell which
    // setter was used.
    frameName_ = imagePath;
    setContentSize(frame->size);
}

} // namespace engine
