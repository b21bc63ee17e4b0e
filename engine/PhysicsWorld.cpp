/*
 * Drives a Box2D simulation from frame times of varying length and turns its callbacks into
 * ordered contact reports. A step copies node state into the bodies, runs the sub-steps, copies
 * the results back and then calls the listeners. Box2D calls the bridge inside a sub-step, when
 * the world is locked, so the bridge just queues contacts in pending_, stamped with subStepIndex_.
 * Bodies are held as raw pointers, so a body must detach before it is destroyed while the world
 * lives.
 */
#include "engine/PhysicsWorld.h"

#include "engine/Node.h"
#include "engine/PhysicsBody.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

namespace engine {

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// Fixtures in this world must carry their PhysicsBody in the user data: callers dereference the
// result without a null check.
PhysicsBody* bodyOf(b2Fixture* fixture) {
    return reinterpret_cast<PhysicsBody*>(fixture->GetUserData().pointer);
}

} // namespace

// [SECTION] Bridge: Box2D's filter and listener

/// Filters pairs by the bodies' masks, mixes materials by product, and queues contact begins.
/// A touch between two bodies may span several fixtures (a ball on the joint of two edges): it is
/// reported once, when the first of them starts touching.
class PhysicsWorld::Bridge final : public b2ContactFilter, public b2ContactListener {
public:
    explicit Bridge(PhysicsWorld& world) : world_(world) {}

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        const PhysicsBody* ba = bodyOf(a);
        const PhysicsBody* bb = bodyOf(b);
        // Both sides must agree, so a zero collision mask on one body stops the pair whatever the
        // other allows. Category 1 with mask 2 against category 2 with mask 3 gives 1 & 3 and 2 &
        // 2, both non-zero, so they collide.
        return (ba->getCategoryBitmask() & bb->getCollisionBitmask()) != 0 &&
               (bb->getCategoryBitmask() & ba->getCollisionBitmask()) != 0;
    }

    // Replaces Box2D's default mixing (larger restitution, geometric mean of frictions).
    // Restitutions 0.5 and 0.8 give 0.4 here, and a zero on either side removes the bounce or the
    // friction.
    void PreSolve(b2Contact* contact, const b2Manifold*) override {
        const b2Fixture* a = contact->GetFixtureA();
        const b2Fixture* b = contact->GetFixtureB();
        contact->SetRestitution(a->GetRestitution() * b->GetRestitution());
        contact->SetFriction(a->GetFriction() * b->GetFriction());
    }

    void BeginContact(b2Contact* contact) override {
        PhysicsBody* a = bodyOf(contact->GetFixtureA());
        PhysicsBody* b = bodyOf(contact->GetFixtureB());
        // Ordered by serial so that a pair has one key in touching_, whichever way round Box2D
        // hands the fixtures over; EndContact orders the same way.
        if (a->getSerial() > b->getSerial()) {
            std::swap(a, b);
        }
        // Counted before the contact masks are tested, so that EndContact's decrements match for
        // unreported pairs too. A ball on two edges counts 1, then 2, and just the first goes on.
        if (++touching_[{a->getSerial(), b->getSerial()}] != 1) {
            return;
        }
        if ((a->getCategoryBitmask() & b->getContactTestBitmask()) == 0 ||
            (b->getCategoryBitmask() & a->getContactTestBitmask()) == 0) {
            return;
        }
        // Weak pointers, because a body can be gone by the time the queue is delivered.
        world_.pending_.push_back({world_.subStepIndex_, a->getSerial(), b->getSerial(),
                                   a->weak_from_this(), b->weak_from_this()});
    }

    void EndContact(b2Contact* contact) override {
        std::uint64_t a = bodyOf(contact->GetFixtureA())->getSerial();
        std::uint64_t b = bodyOf(contact->GetFixtureB())->getSerial();
        if (a > b) {
            std::swap(a, b);
        }
        auto it = touching_.find({a, b});
        // The entry goes with the last touching fixture pair, so the next touch counts from 1 and
        // can be reported again.
        if (it != touching_.end() && --it->second <= 0) {
            touching_.erase(it);
        }
    }

private:
    PhysicsWorld& world_;
    std::map<std::pair<std::uint64_t, std::uint64_t>, int> touching_;
};

// [SECTION] World

std::shared_ptr<PhysicsWorld> PhysicsWorld::create(Vec2 gravity) {
    return std::make_shared<PhysicsWorld>(gravity);
}

PhysicsWorld::PhysicsWorld(Vec2 gravity)
    : gravity_(gravity), bridge_(std::make_unique<Bridge>(*this)),
      world_(std::make_unique<b2World>(
          b2Vec2{gravity.x / kPointsPerMetre, gravity.y / kPointsPerMetre})) {
    world_->SetContactFilter(bridge_.get());
    world_->SetContactListener(bridge_.get());
}

PhysicsWorld::~PhysicsWorld() {
    // Box2D frees every body with the world; their owners only forget them.
    for (PhysicsBody* body : bodies_) {
        body->forgetWorld();
    }
    bodies_.clear();
    world_->SetContactListener(nullptr);
    world_.reset();
}

void PhysicsWorld::setGravity(Vec2 gravity) {
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y)) {
        return;
    }
    gravity_ = gravity;
    world_->SetGravity({gravity.x / kPointsPerMetre, gravity.y / kPointsPerMetre});
}

bool PhysicsWorld::isLocked() const {
    return world_->IsLocked();
}

void PhysicsWorld::attach(PhysicsBody* body) {
    bodies_.push_back(body);
}

void PhysicsWorld::detach(PhysicsBody* body) {
    auto it = std::find(bodies_.begin(), bodies_.end(), body);
    if (it != bodies_.end()) {
        bodies_.erase(it);
    }
}

void PhysicsWorld::step(float dt) {
    // The negated comparison also turns away NaN, which would otherwise stay in the accumulator
    // for good.
    if (!(dt > 0.0f) || !std::isfinite(dt)) {
        return;
    }
    accumulator_ += dt;
    // The small allowance keeps a 1/60-s frame at exactly four sub-steps despite rounding.
    const auto count = static_cast<int>(std::floor(accumulator_ / kSubStep + 1e-6));
    if (count <= 0) {
        return;
    }
    // With an empty accumulator, a dt of 0.01 s is 2.4 sub-steps: two run and about 0.0017 s
    // carries over. The allowance can put count slightly past the accumulated time, hence the
    // floor at zero.
    accumulator_ = std::max(0.0, accumulator_ - count * kSubStep);
    const double span = count * kSubStep;
    for (PhysicsBody* body : bodies_) {
        body->syncFromNode(span);
    }
    for (subStepIndex_ = 0; subStepIndex_ < count; ++subStepIndex_) {
        world_->Step(static_cast<float>(kSubStep), kVelocityIterations, kPositionIterations);
    }
    subStepIndex_ = 0;
    for (PhysicsBody* body : bodies_) {
        body->syncToNode();
    }
    deliverContacts();
}

// [SECTION] Contact listeners

void PhysicsWorld::addContactListener(ContactListener fn, Node* owner) {
    Listener listener;
    listener.fn = std::move(fn);
    if (owner) {
        listener.owner = owner->weak_from_this();
        listener.owned = true;
    }
    listeners_.push_back(std::move(listener));
}

void PhysicsWorld::removeContactListeners(Node* owner) {
    std::erase_if(listeners_, [owner](const Listener& l) {
        // Also sweeps out listeners whose owner is already gone; those added without an owner
        // stay, even when owner is null.
        return l.owned && (l.owner.expired() || l.owner.lock().get() == owner);
    });
}

void PhysicsWorld::deliverContacts() {
    if (pending_.empty()) {
        return;
    }
    // Box2D's own order depends on its internal lists; sub-step, then creation order, does not.
    auto pending = std::move(pending_);
    pending_.clear();
    std::stable_sort(pending.begin(), pending.end(), [](const auto& x, const auto& y) {
        return std::tie(x.subStep, x.serialA, x.serialB) <
               std::tie(y.subStep, y.serialA, y.serialB);
    });
    for (const PendingContact& contact : pending) {
        deliver(contact);
    }
}

void PhysicsWorld::deliver(const PendingContact& pending) {
    // An earlier handler may have removed either body or its node.
    auto a = pending.bodyA.lock();
    auto b = pending.bodyB.lock();
    if (!a || !b || a->getWorld() != this || b->getWorld() != this || !a->getNode() ||
        !b->getNode()) {
        return;
    }
    // Held until the last listener returns, so that the raw node pointers in contact stay valid if
    // a handler drops a node.
    auto keepA = a->getNode()->weak_from_this().lock();
    auto keepB = b->getNode()->weak_from_this().lock();
    const PhysicsContact contact{a.get(), b.get(), a->getNode(), b->getNode()};
    // A copy: handlers may add or remove listeners.
    auto listeners = listeners_;
    for (const Listener& listener : listeners) {
        if (listener.owned && listener.owner.expired()) {
            continue;
        }
        // Repeated before each call, since the previous handler may have taken a body out; the
        // remaining listeners then don't hear of this contact.
        if (a->getWorld() != this || b->getWorld() != this || !a->getNode() || !b->getNode()) {
            return;
        }
        listener.fn(contact);
    }
    std::erase_if(listeners_, [](const Listener& l) { return l.owned && l.owner.expired(); });
}

} // namespace engine
