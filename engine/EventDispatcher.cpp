/*
 * Routes each touch from its start to its end. At the start, listeners are asked from the topmost
 * down, and those that claim the touch are kept in a record under its id, along with the
 * interceptors above them; later phases go to that record alone. A listener's target_ is null
 * while it is not in byNode_, which is how the loops notice one removed by a handler. Handlers may
 * add, remove or cancel while they run, so the loops work on copies or on records already taken
 * out of active_.
 */
#include "engine/EventDispatcher.h"

#include "engine/Node.h"

#include <algorithm>

namespace engine {

// [SECTION] TouchListener

std::shared_ptr<TouchListener> TouchListener::create() {
    return std::make_shared<TouchListener>();
}

// [SECTION] EventDispatcher

/// A touch in progress: where it is, who claimed it, and which containers watch it.
struct EventDispatcher::ActiveTouch {
    Touch touch;
    std::vector<std::shared_ptr<TouchListener>> claimers;
    // Weak links, so a finger held down does not keep a removed container alive.
    std::vector<std::weak_ptr<Node>> interceptors;
};

namespace {

bool holds(const std::vector<std::weak_ptr<Node>>& list, const Node* n) {
    return std::any_of(list.begin(), list.end(),
                       [n](const auto& w) { return !w.expired() && w.lock().get() == n; });
}

/// The interceptor behind a weak link, or null once it went.
TouchInterceptor* interceptorOf(const std::weak_ptr<Node>& w) {
    auto n = w.lock();
    return n ? dynamic_cast<TouchInterceptor*>(n.get()) : nullptr;
}

} // namespace

EventDispatcher::EventDispatcher() = default;
EventDispatcher::~EventDispatcher() = default;

void EventDispatcher::addListener(const std::shared_ptr<TouchListener>& listener, Node* node) {
    // A listener serves one node at a time: adding it again, even to another node, does nothing
    // until it has been removed.
    if (!listener || !node || listener->target_) {
        return;
    }
    listener->target_ = node;
    node->markRegistered();
    byNode_[node].push_back(listener);
}

void EventDispatcher::removeListener(TouchListener* listener) {
    if (!listener || !listener->target_) {
        return;
    }
    // target_ is the key for this lookup, so the entry is found before the field is cleared.
    auto it = byNode_.find(listener->target_);
    listener->target_ = nullptr;
    if (it == byNode_.end()) {
        return;
    }
    auto& list = it->second;
    // This may drop the last reference to the listener, so it must not be used afterwards.
    std::erase_if(list, [&](const auto& l) { return l.get() == listener; });
    // listenersTopmostFirst takes a key in the map as proof that a node listens, so an empty list
    // must not stay behind.
    if (list.empty()) {
        byNode_.erase(it);
    }
}

void EventDispatcher::removeListenersForTarget(Node* node) {
    // The touch goes on, but this node no longer watches it. Claims need no such step: clearing
    // target_ below makes isLive skip them.
    for (auto& [id, record] : active_) {
        std::erase_if(record->interceptors,
                      [node](const auto& w) { return w.expired() || w.lock().get() == node; });
    }
    auto it = byNode_.find(node);
    if (it == byNode_.end()) {
        return;
    }
    for (const auto& l : it->second) {
        l->target_ = nullptr;
    }
    byNode_.erase(it);
}

void EventDispatcher::clear() {
    for (auto& [node, list] : byNode_) {
        for (const auto& l : list) {
            l->target_ = nullptr;
        }
    }
    byNode_.clear();
    // Touches in progress are dropped without a cancel; their later phases find no record in track
    // and are ignored.
    active_.clear();
}

std::size_t EventDispatcher::listenerCount(const Node* node) const {
    auto it = byNode_.find(node);
    return it == byNode_.end() ? 0 : it->second.size();
}

namespace {

struct Candidate {
    float globalZ;
    std::size_t drawIndex;
    const Node* node;
};

/// Collects listening nodes in draw order: children below the parent (local z < 0), the parent,
/// then the rest. Hidden subtrees are skipped; a clipping node whose shown area misses the point
/// keeps its descendants out.
template <class HasListener>
void collect(const Node* node, Vec2 point, const HasListener& has, std::vector<Candidate>& out) {
    if (!node->isVisible()) {
        return;
    }
    const auto& children = node->getChildren();
    const auto* clipper = dynamic_cast<const TouchClipper*>(node);
    const bool childrenReachable = !clipper || !clipper->clipsTouchAt(point);
    std::size_t i = 0;
    if (childrenReachable) {
        // Relies on the children being sorted by local z: this loop stops at the first child at 0
        // or above, and the loop after the parent goes on from the same i.
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
            collect(children[i].get(), point, has, out);
        }
    }
    // Not tied to childrenReachable: a clipping node that hides its descendants from the point can
    // still listen itself.
    if (has(node)) {
        out.push_back({node->getGlobalZOrder(), out.size(), node});
    }
    if (childrenReachable) {
        for (; i < children.size(); ++i) {
            collect(children[i].get(), point, has, out);
        }
    }
}

bool isLive(const std::shared_ptr<TouchListener>& l) {
    return l->getTarget() != nullptr;
}

} // namespace

std::vector<std::shared_ptr<TouchListener>>
EventDispatcher::listenersTopmostFirst(Vec2 point) const {
    std::vector<std::shared_ptr<TouchListener>> ordered;
    const Scene* scene = Director::getInstance().getRunningScene();
    if (!scene || byNode_.empty()) {
        return ordered;
    }
    std::vector<Candidate> found;
    collect(
        scene, point, [this](const Node* n) { return byNode_.count(n) != 0; }, found);
    // Drawn last is on top: higher global z, then later in draw order.
    std::stable_sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
        // Three nodes drawn as A (z 0), B (z 1) and C (z 0) come out as B, C, A.
        return a.globalZ != b.globalZ ? a.globalZ > b.globalZ : a.drawIndex > b.drawIndex;
    });
    for (const auto& c : found) {
        const auto& list = byNode_.at(c.node);
        // Of one node's listeners, the last added is tried first.
        ordered.insert(ordered.end(), list.rbegin(), list.rend());
    }
    return ordered;
}

void EventDispatcher::dispatch(TouchPhase phase, int id, Vec2 point) {
    if (phase == TouchPhase::Began) {
        began(id, point);
        return;
    }
    track(phase, id, point);
}

void EventDispatcher::began(int id, Vec2 point) {
    // A touch that never ended (its end fell in a scene fade) is cancelled before its id is reused.
    if (auto it = active_.find(id); it != active_.end()) {
        auto stale = it->second;
        // Taken out before the cancel, so handlers that run now find no active touch under this
        // id.
        active_.erase(it);
        cancelActive(*stale);
    }
    auto record = std::make_shared<ActiveTouch>();
    record->touch = {id, point, point, point};
    const Touch touch = record->touch;
    for (const auto& listener : listenersTopmostFirst(point)) {
        // A handler above may have removed or disabled this one.
        if (!isLive(listener) || !listener->isEnabled() || !listener->onTouchBegan) {
            continue;
        }
        if (!listener->onTouchBegan(touch)) {
            continue;
        }
        record->claimers.push_back(listener);
        // A claim alone does not end the search: a listener that does not swallow lets those
        // further down claim as well, so one touch can have several claimers.
        if (listener->isSwallowTouches()) {
            break;
        }
    }
    // An unclaimed touch leaves no record, so track ignores its later phases and no interceptor
    // hears of it.
    if (record->claimers.empty()) {
        return;
    }
    // Containers above a claimer that watch their content (and did not claim it themselves).
    for (const auto& claimer : record->claimers) {
        // Null when a later onTouchBegan removed this claimer's listener; then there is no chain
        // of parents to climb.
        Node* target = claimer->getTarget();
        for (Node* n = target ? target->getParent() : nullptr; n; n = n->getParent()) {
            // Claimers under the same container share ancestors; holds keeps each of these in the
            // list once.
            if (!dynamic_cast<TouchInterceptor*>(n) || holds(record->interceptors, n)) {
                continue;
            }
            const bool claimedItself =
                std::any_of(record->claimers.begin(), record->claimers.end(),
                            [n](const auto& c) { return c->getTarget() == n; });
            if (!claimedItself) {
                record->interceptors.push_back(n->weak_from_this());
            }
        }
    }
    // Stored only after the onTouchBegan calls, so cancelClaimsBelow finds no record of this touch
    // from inside one. From the interceptTouch calls below it does.
    active_[id] = record;
    const auto interceptors = record->interceptors;
    for (const auto& w : interceptors) {
        // An interceptor may end this touch or start another with the same id, and then the rest
        // are not told. count is asked first because active_[id] would insert an empty entry.
        if (active_.count(id) == 0 || active_[id] != record) {
            return;
        }
        auto* interceptor = interceptorOf(w);
        if (interceptor && holds(record->interceptors, w.lock().get())) {
            interceptor->interceptTouch(TouchPhase::Began, touch);
        }
    }
}

void EventDispatcher::track(TouchPhase phase, int id, Vec2 point) {
    auto it = active_.find(id);
    if (it == active_.end()) {
        return;
    }
    // Held: a handler may end this touch or start a new one with the same id.
    const std::shared_ptr<ActiveTouch> record = it->second;
    record->touch.previousLocation = record->touch.location;
    record->touch.location = point;
    const Touch touch = record->touch;
    const bool finishing = phase != TouchPhase::Moved;
    if (finishing) {
        // Erased before the handlers run, so a new touch that one of them starts with this id is
        // not erased in its place.
        active_.erase(it);
    }
    // An ending touch has already left active_, so it counts as current until everyone is told. A
    // move stops being delivered once the id is gone or belongs to another record.
    auto current = [&] {
        if (finishing) {
            return true;
        }
        auto live = active_.find(id);
        return live != active_.end() && live->second == record;
    };
    // cancelClaimsBelow may erase from the record's own list during the loop, so the loop walks a
    // copy and looks each claimer up in the original before calling it.
    const auto claimers = record->claimers;
    for (const auto& listener : claimers) {
        // A claim cancelled meanwhile (a scroll view took the touch over) hears no more.
        if (!isLive(listener) || !current() ||
            std::find(record->claimers.begin(), record->claimers.end(), listener) ==
                record->claimers.end()) {
            continue;
        }
        const auto& handler = phase == TouchPhase::Moved   ? listener->onTouchMoved
                              : phase == TouchPhase::Ended ? listener->onTouchEnded
                                                           : listener->onTouchCancelled;
        if (handler) {
            handler(touch);
        }
    }
    // Copied only now, after the claimers' handlers, so an interceptor dropped by one of them is
    // already out.
    const auto interceptors = record->interceptors;
    for (const auto& w : interceptors) {
        auto* interceptor = interceptorOf(w);
        if (interceptor && current() && holds(record->interceptors, w.lock().get())) {
            interceptor->interceptTouch(phase, touch);
        }
    }
}

// The record must be out of active_ by now: then neither cancelClaimsBelow nor
// removeListenersForTarget can change its lists while they are walked.
void EventDispatcher::cancelActive(const ActiveTouch& record) {
    for (const auto& listener : record.claimers) {
        if (isLive(listener) && listener->onTouchCancelled) {
            listener->onTouchCancelled(record.touch);
        }
    }
    for (const auto& w : record.interceptors) {
        if (auto* interceptor = interceptorOf(w)) {
            interceptor->interceptTouch(TouchPhase::Cancelled, record.touch);
        }
    }
}

// Takes a touch away from the listeners under ancestor, while claims by ancestor itself or outside
// its subtree stay. Both lists are cut down before any handler is called, so a track loop in
// progress already sees the claims as gone.
void EventDispatcher::cancelClaimsBelow(int id, const Node* ancestor) {
    auto it = active_.find(id);
    if (it == active_.end() || !ancestor) {
        return;
    }
    const std::shared_ptr<ActiveTouch> record = it->second;
    auto isBelow = [ancestor](const Node* n) {
        // The climb starts at the parent, so a node is not below itself: with A over B over C, B
        // and C are below A, and A keeps its place as claimer or interceptor.
        for (const Node* p = n ? n->getParent() : nullptr; p; p = p->getParent()) {
            if (p == ancestor) {
                return true;
            }
        }
        return false;
    };
    std::vector<std::shared_ptr<TouchListener>> cancelled;
    std::erase_if(record->claimers, [&](const auto& l) {
        if (isLive(l) && isBelow(l->getTarget())) {
            cancelled.push_back(l);
            return true;
        }
        return false;
    });
    std::erase_if(record->interceptors, [&](const auto& w) {
        auto n = w.lock();
        return !n || isBelow(n.get());
    });
    const Touch touch = record->touch;
    for (const auto& l : cancelled) {
        // Checked again, since the cancel handler of one listener may have removed the next.
        if (isLive(l) && l->onTouchCancelled) {
            l->onTouchCancelled(touch);
        }
    }
}

// [SECTION] makeSwallowAll

std::shared_ptr<TouchListener> makeSwallowAll(Node* node) {
    auto listener = TouchListener::create();
    listener->setSwallowTouches(true);
    // Tests no position, so the node claims touches anywhere on the screen that reach it, not just
    // those over its own area. With no other handlers set, the later phases of such a touch do
    // nothing here.
    listener->onTouchBegan = [](const Touch&) { return true; };
    Director::getInstance().getEventDispatcher().addListener(listener, node);
    // The dispatcher shares ownership, so the result may be ignored; it serves to disable or
    // remove the listener later.
    return listener;
}

} // namespace engine
