#pragma once

// [SECTION] PhysicsWorld: the 2D world a scene may own, on Box2D.
// [SECTION] PhysicsContact: what a contact-begin listener is told.

#include "engine/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class b2World;

namespace engine {

class Node;
class PhysicsBody;

/// A contact that began during the last step: the two bodies (lower creation order first) and
/// their nodes.
struct PhysicsContact {
    PhysicsBody* bodyA = nullptr;
    PhysicsBody* bodyB = nullptr;
    Node* nodeA = nullptr;
    Node* nodeB = nullptr;
};

/// A Box2D world in scene space and points. Steps in fixed sub-steps of 1/240 s; the bodies'
/// nodes are synchronised around the sub-steps, and the contacts that began are delivered once
/// the step is over, so listeners may change the world.
class PhysicsWorld {
public:
    using ContactListener = std::function<void(const PhysicsContact&)>;

    /// Length of one fixed sub-step in seconds.
    static constexpr double kSubStep = 1.0 / 240.0;
    /// Points per Box2D metre: keeps the ball's speed well under Box2D's per-step move limit.
    static constexpr float kPointsPerMetre = 32.0f;

    /// A world with gravity in points/s².
    static std::shared_ptr<PhysicsWorld> create(Vec2 gravity);
    explicit PhysicsWorld(Vec2 gravity);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Gravity in points/s².
    Vec2 getGravity() const { return gravity_; }
    /// Sets gravity in points/s².
    void setGravity(Vec2 gravity);

    /// Syncs the nodes, runs the whole sub-steps that fit dt (the rest carries over), then
    /// delivers the contacts that began.
    void step(float dt);
    /// True while Box2D is inside a sub-step.
    bool isLocked() const;

    /// Calls fn for every contact begin whose bodies' masks ask for it. With an owner, the
    /// listener goes when the owner is destroyed or passed to removeContactListeners.
    void addContactListener(ContactListener fn, Node* owner = nullptr);
    /// Drops the listeners added with this owner.
    void removeContactListeners(Node* owner);

    /// The bodies in the world, in the order they joined.
    const std::vector<PhysicsBody*>& getBodies() const { return bodies_; }

    // Engine-internal: PhysicsBody joins and leaves through these.
    /// The Box2D world (metres).
    b2World& box2d() { return *world_; }
    /// Lists a body that joined.
    void attach(PhysicsBody* body);
    /// Unlists a body that left.
    void detach(PhysicsBody* body);
    /// A fresh creation number: orders contacts independently of Box2D's lists.
    std::uint64_t nextSerial() { return ++serial_; }

private:
    class Bridge;
    struct Listener {
        ContactListener fn;
        std::weak_ptr<Node> owner;
        bool owned = false;
    };
    struct PendingContact {
        int subStep = 0;
        std::uint64_t serialA = 0;
        std::uint64_t serialB = 0;
        std::weak_ptr<PhysicsBody> bodyA;
        std::weak_ptr<PhysicsBody> bodyB;
    };

    void deliverContacts();
    void deliver(const PendingContact& pending);

    Vec2 gravity_;
    // The bridge outlives the Box2D world that calls it.
    std::unique_ptr<Bridge> bridge_;
    std::unique_ptr<b2World> world_;
    std::vector<PhysicsBody*> bodies_;
    std::vector<Listener> listeners_;
    std::vector<PendingContact> pending_;
    double accumulator_ = 0.0;
    int subStepIndex_ = 0;
    std::uint64_t serial_ = 0;
};

} // namespace engine
