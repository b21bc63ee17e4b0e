#pragma once

// [SECTION] Node: the scene-graph base every game object derives from.
// [SECTION] Layer, Scene, ColorLayer, Sprite: the plain node kinds.

#include "engine/Geometry.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Action;
class PhysicsBody;

/// A scene-graph node. Created through `create()` factories and owned by `std::shared_ptr`: a
/// parent owns its children, the parent link is non-owning.
class Node : public std::enable_shared_from_this<Node> {
public:
    using Ptr = std::shared_ptr<Node>;

    /// A plain node.
    static std::shared_ptr<Node> create();
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // --- identity ------------------------------------------------------------------------------
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    /// An integer slot for the game's own bookkeeping.
    int getUserData() const { return userData_; }
    void setUserData(int value) { userData_ = value; }
    /// The custom property text a layout file gave the node.
    const std::string& getCustomProperty() const { return customProperty_; }
    void setCustomProperty(const std::string& text) { customProperty_ = text; }

    // --- tree ----------------------------------------------------------------------------------
    /// Adds a child at local z 0 (after its equals). A child that has a parent is ignored.
    void addChild(const Ptr& child);
    virtual void addChild(const Ptr& child, int localZ);
    void addChild(const Ptr& child, int localZ, int tag);
    void addChild(const Ptr& child, int localZ, const std::string& name);
    /// The parent, or null.
    Node* getParent() const { return parent_; }
    /// Children ordered by local z, stable among equals.
    const std::vector<Ptr>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    /// The first direct child with this name, or null.
    virtual Node* getChildByName(std::string_view name) const;
    /// The first direct child with this tag, or null.
    virtual Node* getChildByTag(int tag) const;
    /// Follows a chain of direct-child names; null as soon as one is missing.
    Node* findPath(std::initializer_list<std::string_view> names) const;
    /// Follows a "a/b/c" chain of direct-child names; null as soon as one is missing.
    Node* findPath(std::string_view slashPath) const;
    template <class T> T* getChildByName(std::string_view name) const {
        return dynamic_cast<T*>(getChildByName(name));
    }
    /// Removes a child; with cleanup its subtree's actions, schedules, listeners and observers go.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByName(std::string_view name, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren(bool cleanup = true);
    /// Leaves the parent (safe from inside the node's own action or handler, and twice).
    void removeFromParent(bool cleanup = true);
    /// Moves the node under another parent, keeping its actions and schedules.
    void reparent(Node* newParent, int localZ);
    /// A shared handle to this node (empty for a node not owned by a shared_ptr).
    Ptr self() { return weak_from_this().lock(); }
    /// True when root is this node or one of its ancestors.
    bool isInSubtreeOf(const Node* root) const;

    // --- lifecycle -----------------------------------------------------------------------------
    /// Called as the node joins the running scene (parent first). Overrides call the base.
    virtual void onEnter();
    /// Called as the node leaves the running scene (children first). Overrides call the base.
    virtual void onExit();
    /// Called once when the node is removed for good, before its actions and schedules are
    /// dropped. Overrides call the base.
    virtual void onCleanup() {}
    /// True while the node is part of the running scene.
    bool isRunning() const { return running_; }

    // --- geometry ------------------------------------------------------------------------------
    void setPosition(Vec2 p) { *position_ = p; }
    void setPosition(float x, float y) { *position_ = {x, y}; }
    Vec2 getPosition() const { return *position_; }
    float getPositionX() const { return position_->x; }
    float getPositionY() const { return position_->y; }
    void setPositionX(float x) { position_->x = x; }
    void setPositionY(float y) { position_->y = y; }
    void setPosition3D(Vec3 p);
    Vec3 getPosition3D() const { return {position_->x, position_->y, positionZ_}; }
    void setAnchorPoint(Vec2 a) { anchor_ = a; }
    Vec2 getAnchorPoint() const { return anchor_; }
    virtual void setContentSize(Size s) { contentSize_ = s; }
    Size getContentSize() const { return contentSize_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) {
        scaleX_ = sx;
        scaleY_ = sy;
    }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    /// The x scale (the uniform scale when both agree).
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    /// Rotation in degrees, clockwise.
    void setRotation(float degrees) { rotation3D_.z = degrees; }
    float getRotation() const { return rotation3D_.z; }
    void setRotation3D(Vec3 degrees) { rotation3D_ = degrees; }
    Vec3 getRotation3D() const { return rotation3D_; }
    virtual void setFlippedX(bool f) { flipX_ = f; }
    virtual void setFlippedY(bool f) { flipY_ = f; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }

    /// Transform from this node's space to its parent's.
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    /// World point of a point given relative to the anchor.
    Vec2 convertToWorldSpaceAR(Vec2 local) const;
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToNodeSpaceAR(Vec2 world) const;
    /// The content rectangle in the parent's space.
    Rect getBoundingBox() const;

    // --- appearance ----------------------------------------------------------------------------
    void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    /// True when this node and every ancestor are visible.
    bool isVisibleInTree() const;
    void setOpacity(std::uint8_t o) { opacity_ = o; }
    std::uint8_t getOpacity() const { return opacity_; }
    /// Own opacity times the parent's shown opacity / 255.
    std::uint8_t getDisplayedOpacity() const;
    void setColor(Color3B c) { color_ = c; }
    Color3B getColor() const { return color_; }
    /// Own colour times the parent's shown colour / 255, per channel.
    Color3B getDisplayedColor() const;
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZ_; }
    /// Orders drawing and touches before tree order (default 0).
    void setGlobalZOrder(float z) { globalZ_ = z; }
    float getGlobalZOrder() const { return globalZ_; }

    // --- actions -------------------------------------------------------------------------------
    /// Runs an action on this node; it ticks while the node is running.
    Action* runAction(const std::shared_ptr<Action>& action);
    void stopAllActions();
    void stopAction(Action* action);
    /// Stops the first action with this tag.
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- schedules -----------------------------------------------------------------------------
    /// Calls fn every interval seconds (0: every step) under key; re-scheduling a key replaces it.
    void schedule(std::function<void(float)> fn, float interval, const std::string& key);
    /// Calls fn once, delay seconds from now.
    void scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key);
    /// Calls the virtual update(dt) every step.
    void scheduleUpdate();
    void unscheduleUpdate();
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    /// The per-step hook that scheduleUpdate() drives.
    virtual void update(float dt) {}

    // --- physics -------------------------------------------------------------------------------
    /// Gives the node a body (replacing its old one); it joins the scene's world while the node
    /// runs. A body that already belongs to another node is ignored.
    void setPhysicsBody(const std::shared_ptr<PhysicsBody>& body);
    /// The node's body, or null.
    PhysicsBody* getPhysicsBody() const { return physicsBody_.get(); }

    /// Engine-internal: where the node's position is kept, for as long as the node lives.
    Vec2* positionSlot() const { return position_; }
    /// Engine-internal: marks that a manager holds something for this node (speeds up cleanup).
    void markRegistered() { registered_ = true; }
    /// Engine-internal: makes room for n more children (a layout builds its known count).
    void reserveChildren(std::size_t n) { children_.reserve(children_.size() + n); }
    /// Engine-internal: true once a manager has held something for this node.
    bool isRegistered() const { return registered_; }

protected:
    /// Runs onCleanup over the subtree and drops everything the engine holds for it.
    void cleanupSubtree();

private:
    void insertChild(const Ptr& child, int localZ);
    /// Calls visit on each child present at the call, as a copy of the list would, without
    /// copying it while nothing adds, removes or reorders a child meanwhile.
    template <class Visit> void visitChildren(Visit visit);
    void dropPhysicsBody();
    void detachChild(std::size_t index, bool cleanup);
    // Tells the action manager, which keeps a copy of the flag, that running_ changed.
    void noteRunningChanged() const;

    std::string name_;
    std::string customProperty_;
    int tag_ = -1;
    int userData_ = 0;
    Node* parent_ = nullptr;
    std::vector<Ptr> children_;
    // In a store shared by all nodes, so the action step, which moves thousands of them a frame,
    // reads their positions from a few dense lines rather than one line per node.
    Vec2* position_;
    bool running_ = false;
    // Counts changes to children_, so a walk over it notices one made by a handler it calls.
    std::uint32_t childrenEdits_ = 0;
    int localZ_ = 0;
    float globalZ_ = 0.0f;
    float positionZ_ = 0.0f;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    Vec3 rotation3D_;
    bool flipX_ = false;
    bool flipY_ = false;
    bool visible_ = true;
    bool registered_ = false;
    std::uint8_t opacity_ = 255;
    Color3B color_;
    std::shared_ptr<PhysicsBody> physicsBody_;
};

/// Engine-internal: the node a manager is running code for. It takes a reference only when a
/// removal would free that node mid-call, so a frame takes none per node.
class RunningNode {
public:
    /// The node whose action or callback is about to run (null: none).
    void set(Node* node) {
        node_ = node;
        if (hold_) {
            hold_.reset();
        }
    }
    /// A node is leaving its parent: keeps the running node alive if it is that node or below.
    void willDetach(const Node* leaving) {
        if (node_ && !hold_ && node_->isInSubtreeOf(leaving)) {
            hold_ = node_->self();
        }
    }

private:
    Node* node_ = nullptr;
    std::shared_ptr<Node> hold_;
};

/// A full-screen container; its content size is the visible size.
class Layer : public Node {
public:
    static std::shared_ptr<Layer> create();
    Layer();
};

class PhysicsWorld;

/// A root of the scene graph that the Director runs.
class Scene : public Node {
public:
    static std::shared_ptr<Scene> create();
    Scene();
    /// The scene's physics world, or null (the jackpot scene creates one).
    PhysicsWorld* getPhysicsWorld() const { return physicsWorld_.get(); }
    void setPhysicsWorld(std::shared_ptr<PhysicsWorld> world) { physicsWorld_ = std::move(world); }
    /// The scene's default camera: a node outside the children whose 3D position actions move.
    Node* getDefaultCamera() const { return camera_.get(); }
    /// The default camera's 3D position.
    Vec3 getCameraPosition() const;
    /// Places the default camera.
    void setCameraPosition(Vec3 p);
    /// Called with the step by the Director after actions, before schedules.
    virtual void stepPhysics(float dt);
    /// Enters with its camera.
    void onEnter() override;
    /// Exits with its camera.
    void onExit() override;

private:
    std::shared_ptr<PhysicsWorld> physicsWorld_;
    std::shared_ptr<Node> camera_;
};

/// A flat coloured rectangle (the dim layer of popups).
class ColorLayer : public Layer {
public:
    static std::shared_ptr<ColorLayer> create(Color4B color);
    static std::shared_ptr<ColorLayer> create(Color4B color, float width, float height);
    ColorLayer();
};

/// An image node. A sprite of an unknown frame or image is a sprite with an empty frame.
class Sprite : public Node {
public:
    static std::shared_ptr<Sprite> create();
    /// A sprite of an image file (its size comes from the file header).
    static std::shared_ptr<Sprite> create(const std::string& imagePath);
    /// A sprite of a registered sprite frame.
    static std::shared_ptr<Sprite> createWithSpriteFrameName(const std::string& frameName);
    Sprite();
    /// Shows a registered frame by name (an unknown one gives an empty frame, recorded missing).
    void setSpriteFrame(const std::string& frameName);
    /// Shows an image file by path.
    void setTexture(const std::string& imagePath);
    /// The frame or image shown ("" for an empty frame).
    const std::string& getSpriteFrameName() const { return frameName_; }
    bool hasEmptyFrame() const { return frameName_.empty(); }

private:
    std::string frameName_;
};

} // namespace engine
