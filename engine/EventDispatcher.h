#pragma once

// [SECTION] Touch, TouchListener: what a node hears of a finger.
// [SECTION] TouchClipper, TouchInterceptor: how clipping and scrolling containers take part.
// [SECTION] EventDispatcher: topmost-first delivery of injected touches.

#include "engine/Director.h"
#include "engine/Geometry.h"

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Node;

/// One finger's touch, in design points (y up).
struct Touch {
    int id = 0;
    Vec2 location;
    Vec2 startLocation;
    Vec2 previousLocation;

    int getId() const { return id; }
    Vec2 getLocation() const { return location; }
    Vec2 getStartLocation() const { return startLocation; }
    Vec2 getPreviousLocation() const { return previousLocation; }
    /// The move since the previous location.
    Vec2 getDelta() const { return location - previousLocation; }
};

/// A one-touch-at-a-time listener bound to a node. It may claim a touch at began; a claimed touch
/// brings its moves and its end or cancel.
class TouchListener {
public:
    static std::shared_ptr<TouchListener> create();

    /// Returns true to claim the touch.
    std::function<bool(const Touch&)> onTouchBegan;
    std::function<void(const Touch&)> onTouchMoved;
    std::function<void(const Touch&)> onTouchEnded;
    std::function<void(const Touch&)> onTouchCancelled;

    /// A swallowing listener that claims a touch keeps it from the listeners below.
    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }
    /// A disabled listener is skipped at began.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    /// The node it is bound to, or null once removed.
    Node* getTarget() const { return target_; }

private:
    friend class EventDispatcher;
    Node* target_ = nullptr;
    bool swallow_ = false;
    bool enabled_ = true;
};

/// A node that shows its children only inside part of the screen; touches elsewhere reach none
/// of its descendants.
class TouchClipper {
public:
    virtual ~TouchClipper() = default;
    /// True when the world point lies outside the area its children show in.
    virtual bool clipsTouchAt(Vec2 world) const = 0;
};

/// A node that watches the touches its descendants claim (a scroll view turning a press on a
/// child into a drag of itself).
class TouchInterceptor {
public:
    virtual ~TouchInterceptor() = default;
    /// Sees each phase of a touch claimed below it, after the claimers.
    virtual void interceptTouch(TouchPhase phase, const Touch& touch) = 0;
};

/// Routes injected touches to the listeners of nodes in the running scene, topmost first: higher
/// global z first, then reverse draw order (children above their parent, local z respected).
/// Hidden subtrees hear nothing. Re-entrant: a handler may inject another touch.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    /// Binds a listener to a node (ignored when the listener is already bound or node is null).
    void addListener(const std::shared_ptr<TouchListener>& listener, Node* node);
    /// Unbinds a listener; safe during dispatch (it hears nothing more).
    void removeListener(TouchListener* listener);
    /// Delivers one touch phase at a design point.
    void dispatch(TouchPhase phase, int id, Vec2 point);
    /// Cancels the claims on a touch held by listeners of ancestor's strict descendants (a scroll
    /// view taking over a press on its content).
    void cancelClaimsBelow(int id, const Node* ancestor);
    /// Drops every listener of a node (its removal for good).
    void removeListenersForTarget(Node* node);
    /// Drops every listener (a fresh engine).
    void clear();
    /// Number of listeners bound to a node.
    std::size_t listenerCount(const Node* node) const;

private:
    struct ActiveTouch;
    void began(int id, Vec2 point);
    void track(TouchPhase phase, int id, Vec2 point);
    void cancelActive(const ActiveTouch& record);
    std::vector<std::shared_ptr<TouchListener>> listenersTopmostFirst(Vec2 point) const;

    std::unordered_map<const Node*, std::vector<std::shared_ptr<TouchListener>>> byNode_;
    std::unordered_map<int, std::shared_ptr<ActiveTouch>> active_;
};

/// Makes node claim and swallow every touch that reaches it, wherever it lands (the dim layer of
/// a modal popup). Returns the listener.
std::shared_ptr<TouchListener> makeSwallowAll(Node* node);

} // namespace engine
