/*
 * Keeps one node and one Box2D body in step, converting between points with clockwise degrees
 * outside and metres with counter-clockwise radians inside. Shapes and settings live in plain
 * fields, so they can be changed with or without a world; onNodeEnter() builds the Box2D body from
 * them, and release() saves the velocity before destroying it. In each frame syncFromNode() must
 * run before the world steps and syncToNode() after it. The place stored by one is what the other
 * compares against, which is how a node moved by the game is told apart from one moved by physics.
 */
#include "engine/PhysicsBody.h"

#include "engine/Diagnostics.h"
#include "engine/Node.h"
#include "engine/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kToMetres = 1.0f / PhysicsWorld::kPointsPerMetre;
// Shorter segments and smaller extents than this are degenerate for Box2D's collision.
constexpr float kMinLength = 2.0f * b2_linearSlop * PhysicsWorld::kPointsPerMetre;

b2Vec2 toMetres(Vec2 p) {
    return {p.x * kToMetres, p.y * kToMetres};
}

Vec2 toPoints(const b2Vec2& p) {
    return {p.x * PhysicsWorld::kPointsPerMetre, p.y * PhysicsWorld::kPointsPerMetre};
}

bool finite(Vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

/// The node's anchor point in scene space and its counter-clockwise world angle in radians.
struct Place {
    Vec2 position;
    float angle = 0.0f;
};

/// Node to scene space: the transforms up to the root scene, whose own place does not count.
AffineTransform toScene(const Node& node) {
    // The root has no parent and so gives the default transform, which also ends the
    // recursion-free walk below at the root's direct child.
    if (!node.getParent()) {
        return {};
    }
    AffineTransform t = node.getNodeToParentTransform();
    // Each pass puts one more ancestor outside what is gathered so far. The condition tests the
    // ancestor's own parent, so the root is reached but not multiplied in.
    for (const Node* p = node.getParent(); p->getParent(); p = p->getParent()) {
        t = p->getNodeToParentTransform().concat(t);
    }
    return t;
}

// The anchor is a fraction of the content size: (0.5, 0.5) on a 40 by 20 node is (20, 10) in node
// space before the transform. The angle is the direction of the transformed x axis, so a uniform
// positive scale cancels out of it.
Place placeOf(const Node& node) {
    const AffineTransform t = toScene(node);
    const Vec2 anchor = node.getAnchorPoint();
    const Size size = node.getContentSize();
    return {t.apply({anchor.x * size.width, anchor.y * size.height}), std::atan2(t.b, t.a)};
}

// Brings an angle difference into -pi to pi, so a turn goes the short way: from 170 to -170
// degrees the raw difference is -340, which becomes +20. The input must be finite, as an infinity
// would never leave the loop.
float wrapAngle(float a) {
    while (a > kPi) {
        a -= 2.0f * kPi;
    }
    while (a < -kPi) {
        a += 2.0f * kPi;
    }
    return a;
}

b2BodyType box2dType(PhysicsBodyType type) {
    switch (type) {
    case PhysicsBodyType::Dynamic:
        return b2_dynamicBody;
    case PhysicsBodyType::Kinematic:
        return b2_kinematicBody;
    // Static leaves the switch for the final return, so a value outside the enum is treated as
    // static too.
    case PhysicsBodyType::Static:
        break;
    }
    return b2_staticBody;
}

} // namespace

// [SECTION] Creation and shapes

std::shared_ptr<PhysicsBody> PhysicsBody::create(PhysicsBodyType type) {
    return std::make_shared<PhysicsBody>(type);
}

namespace {

/// A new body of the type with one shape added by the given adder.
template <class Adder, class... Args>
std::shared_ptr<PhysicsBody> withShape(PhysicsBodyType type, Adder add, const Args&... args) {
    // The adder's result is not passed on: when it refuses the shape, the caller still gets a
    // body, with a shape count of 0.
    auto body = PhysicsBody::create(type);
    ((*body).*add)(args...);
    return body;
}

} // namespace

std::shared_ptr<PhysicsBody> PhysicsBody::createCircle(float radius, PhysicsMaterial material,
                                                       Vec2 offset) {
    return withShape(PhysicsBodyType::Dynamic, &PhysicsBody::addCircle, radius, material, offset);
}

std::shared_ptr<PhysicsBody> PhysicsBody::createBox(Size size, PhysicsMaterial material,
                                                    Vec2 offset) {
    return withShape(PhysicsBodyType::Dynamic, &PhysicsBody::addBox, size, material, offset);
}

std::shared_ptr<PhysicsBody> PhysicsBody::createEdgeBox(Size size, PhysicsMaterial material,
                                                        float border, Vec2 offset) {
    return withShape(PhysicsBodyType::Static, &PhysicsBody::addEdgeBox, size, material, border,
                     offset);
}

std::shared_ptr<PhysicsBody> PhysicsBody::createEdgePolygon(const std::vector<Vec2>& points,
                                                            PhysicsMaterial material, float border,
                                                            Vec2 offset) {
    return withShape(PhysicsBodyType::Static, &PhysicsBody::addEdgePolygon, points, material,
                     border, offset);
}

std::shared_ptr<PhysicsBody> PhysicsBody::createEdgeChain(const std::vector<Vec2>& points,
                                                          PhysicsMaterial material, float border,
                                                          Vec2 offset) {
    return withShape(PhysicsBodyType::Static, &PhysicsBody::addEdgeChain, points, material, border,
                     offset);
}

PhysicsBody::PhysicsBody(PhysicsBodyType type) : type_(type) {}

// The Box2D body and its fixtures hold a raw pointer to this object, so they must be destroyed
// before it goes.
PhysicsBody::~PhysicsBody() {
    release();
}

bool PhysicsBody::addCircle(float radius, PhysicsMaterial material, Vec2 offset) {
    // The values follow the field order of Shape: kind, radius, size, points, border, offset,
    // material. Fields that a kind does not use stay zero or empty.
    return addShape({ShapeKind::Circle, radius, {}, {}, 0.0f, offset, material});
}

bool PhysicsBody::addBox(Size size, PhysicsMaterial material, Vec2 offset) {
    return addShape({ShapeKind::Box, 0.0f, size, {}, 0.0f, offset, material});
}

bool PhysicsBody::addEdgeBox(Size size, PhysicsMaterial material, float border, Vec2 offset) {
    return addShape({ShapeKind::EdgeBox, 0.0f, size, {}, border, offset, material});
}

bool PhysicsBody::addEdgePolygon(const std::vector<Vec2>& points, PhysicsMaterial material,
                                 float border, Vec2 offset) {
    return addShape({ShapeKind::EdgePolygon, 0.0f, {}, points, border, offset, material});
}

bool PhysicsBody::addEdgeChain(const std::vector<Vec2>& points, PhysicsMaterial material,
                               float border, Vec2 offset) {
    return addShape({ShapeKind::EdgeChain, 0.0f, {}, points, border, offset, material});
}

// Names the body in diagnostics. The create functions check their shape before a node can be
// bound, so a shape refused there is reported for an unowned body.
std::string PhysicsBody::describe() const {
    if (node_ && !node_->getName().empty()) {
        return node_->getName();
    }
    return node_ ? "node tag " + std::to_string(node_->getTag()) : std::string("unowned body");
}

// Checks a shape, then stores it and, when the body is already in a world, builds it at once. The
// first fault found is the one reported, and a refused shape changes nothing.
bool PhysicsBody::addShape(Shape shape) {
    const char* fault = nullptr;
    const PhysicsMaterial& m = shape.material;
    if (!finite(shape.offset) || !std::isfinite(shape.border) || shape.border < 0.0f ||
        !std::isfinite(m.density) || m.density < 0.0f || !std::isfinite(m.restitution) ||
        !std::isfinite(m.friction)) {
        fault = "a non-finite or negative offset, border or material";
    }
    switch (shape.kind) {
    case ShapeKind::Circle:
        if (!fault && !(std::isfinite(shape.radius) && shape.radius >= kMinLength)) {
            fault = "a circle without a usable radius";
        }
        break;
    case ShapeKind::Box:
    case ShapeKind::EdgeBox:
        if (!fault && !(std::isfinite(shape.size.width) && std::isfinite(shape.size.height) &&
                        shape.size.width >= kMinLength && shape.size.height >= kMinLength)) {
            fault = "a box without a usable size";
        }
        break;
    case ShapeKind::EdgePolygon:
    case ShapeKind::EdgeChain: {
        // This minimum also guards the code that follows: the modulo below never sees an empty
        // list, and buildFixtures() can take n - 1 without wrapping below zero.
        const std::size_t need = shape.kind == ShapeKind::EdgePolygon ? 3 : 2;
        if (!fault && shape.points.size() < need) {
            fault = "too few points for an edge shape";
        }
        for (std::size_t i = 0; !fault && i < shape.points.size(); ++i) {
            const Vec2 p = shape.points[i];
            // Tells whether an edge starts at this point. With three points a polygon has edges
            // 0-1, 1-2 and 2-0, while a chain has only the first two, so its last point is not
            // measured against its first.
            const bool closing =
                shape.kind == ShapeKind::EdgePolygon || i + 1 < shape.points.size();
            const Vec2 next = shape.points[(i + 1) % shape.points.size()];
            if (!finite(p)) {
                fault = "a non-finite point";
            } else if (closing && finite(next) && p.distance(next) < kMinLength) {
                fault = "an edge of zero length";
            }
        }
        break;
    }
    }
    if (fault) {
        Diagnostics::report("physics", describe(), std::string("skipped a shape: ") + fault);
        return false;
    }
    // The argument is moved from here, so the fixtures below are built from the stored copy.
    shapes_.push_back(std::move(shape));
    if (body_) {
        buildFixtures(shapes_.back());
        // Box2D recomputes the mass from the densities when a fixture with density is added, so an
        // override has to be put back.
        applyMass();
    }
    return true;
}

// [SECTION] Joining and leaving the world

void PhysicsBody::onNodeEnter() {
    // Only a Scene at the top of the tree can supply a world. Under any other root the world is
    // null, and a body that was in one leaves it.
    const Node* root = node_;
    while (root && root->getParent()) {
        root = root->getParent();
    }
    const auto* scene = dynamic_cast<const Scene*>(root);
    PhysicsWorld* world = scene ? scene->getPhysicsWorld() : nullptr;
    // A Box2D body belongs to one world, so a change of world means tearing it down and building
    // it anew; release() comes first because it saves the velocity that attachTo() hands on. In
    // the same world the disabled body is just switched on again.
    if (world != world_) {
        release();
        attachTo(world);
    } else if (body_) {
        body_->SetEnabled(true);
    }
    // Wherever the node is now, the body starts there.
    synced_ = false;
}

void PhysicsBody::onNodeExit() {
    if (body_) {
        // Disabling keeps the body, its fixtures and its velocity for a later return, while
        // isActive() turns false and both sync methods skip it.
        body_->SetEnabled(false);
    }
}

void PhysicsBody::attachTo(PhysicsWorld* world) {
    if (!world || !node_) {
        return;
    }
    world_ = world;
    // The number is taken anew at each joining, so a body that leaves and comes back does not keep
    // its old one.
    serial_ = world->nextSerial();
    const Place place = placeOf(*node_);
    b2BodyDef def;
    def.type = box2dType(type_);
    def.position = toMetres(place.position);
    def.angle = place.angle;
    def.linearVelocity = toMetres(velocity_);
    // Node rotation is clockwise in degrees and Box2D's is counter-clockwise in radians: 90
    // becomes about -1.571.
    def.angularVelocity = -spin_ * kPi / 180.0f;
    def.gravityScale = gravity_ ? 1.0f : 0.0f;
    def.fixedRotation = !rotation_;
    // Must agree with setGravityEnable(): only a body without gravity may sleep.
    def.allowSleep = !gravity_;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
    body_ = world->box2d().CreateBody(&def);
    for (const Shape& shape : shapes_) {
        buildFixtures(shape);
    }
    applyMass();
    world->attach(this);
}

void PhysicsBody::release() {
    if (!world_) {
        return;
    }
    if (body_) {
        // The getters read the live body while there is one, so the velocity that stepping has
        // produced must be copied into the fields before the body is destroyed.
        velocity_ = getVelocity();
        spin_ = getAngularVelocity();
        // Ends its touching contacts through the world's listener before it goes.
        world_->box2d().DestroyBody(body_);
    }
    world_->detach(this);
    forgetWorld();
}

// Makes no Box2D calls, as the bodies may already be going with their world. Clearing synced_
// makes the next syncFromNode() place the body outright instead of measuring a move from an old
// position.
void PhysicsBody::forgetWorld() {
    world_ = nullptr;
    body_ = nullptr;
    fixtures_.clear();
    synced_ = false;
    following_ = false;
}

bool PhysicsBody::isActive() const {
    return body_ && body_->IsEnabled();
}

// [SECTION] Fixtures

void PhysicsBody::addFixture(const b2Shape& geometry, const PhysicsMaterial& material) {
    // Needs a live body. Box2D clones the geometry, so callers may pass a local shape; the
    // returned fixture stays owned by the body, and fixtures_ only refers to it.
    b2FixtureDef def;
    def.shape = &geometry;
    def.density = material.density;
    def.restitution = material.restitution;
    def.friction = material.friction;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
    fixtures_.push_back(body_->CreateFixture(&def));
}

void PhysicsBody::buildFixtures(const Shape& shape) {
    const Vec2 o = shape.offset;
    // Box2D takes half extents: a 40 by 20 box gives 20 and 10.
    const float hw = shape.size.width / 2;
    const float hh = shape.size.height / 2;
    switch (shape.kind) {
    case ShapeKind::Circle: {
        b2CircleShape circle;
        circle.m_radius = shape.radius * kToMetres;
        circle.m_p = toMetres(o);
        addFixture(circle, shape.material);
        break;
    }
    case ShapeKind::Box: {
        b2PolygonShape box;
        box.SetAsBox(hw * kToMetres, hh * kToMetres, toMetres(o), 0.0f);
        addFixture(box, shape.material);
        break;
    }
    case ShapeKind::EdgeBox: {
        const Vec2 corners[] = {o + Vec2{-hw, -hh}, o + Vec2{hw, -hh}, o + Vec2{hw, hh},
                                o + Vec2{-hw, hh}};
        for (int i = 0; i < 4; ++i) {
            addEdge(shape, corners[i], corners[(i + 1) % 4]);
        }
        break;
    }
    case ShapeKind::EdgePolygon:
    case ShapeKind::EdgeChain: {
        const std::size_t n = shape.points.size();
        // Four points make four polygon edges, the last from point 3 back to point 0, or three
        // chain edges, where the modulo never wraps.
        const std::size_t edges = shape.kind == ShapeKind::EdgePolygon ? n : n - 1;
        for (std::size_t i = 0; i < edges; ++i) {
            addEdge(shape, o + shape.points[i], o + shape.points[(i + 1) % n]);
        }
        break;
    }
    }
}

void PhysicsBody::addEdge(const Shape& shape, Vec2 a, Vec2 b) {
    // Single edges rather than a Box2D chain: chains are one-sided in this Box2D.
    b2EdgeShape edge;
    edge.SetTwoSided(toMetres(a), toMetres(b));
    // With a border of zero the edge keeps the small radius Box2D gives it by default.
    if (shape.border > 0.0f) {
        edge.m_radius = shape.border * kToMetres;
    }
    addFixture(edge, shape.material);
}

// [SECTION] Kind, motion and materials

void PhysicsBody::applyType() {
    if (!body_) {
        return;
    }
    body_->SetType(box2dType(type_));
    // Following is worked out afresh by the next syncFromNode() under the new type.
    following_ = false;
    // SetType() recomputes the mass from the densities, which would lose an override.
    applyMass();
}

void PhysicsBody::applyMass() {
    // Only dynamic bodies have a mass in Box2D, and a stored mass of zero or less means no
    // override.
    if (!body_ || type_ != PhysicsBodyType::Dynamic || mass_ <= 0.0f) {
        return;
    }
    b2MassData data;
    body_->GetMassData(&data);
    // Keep the shapes' inertia about the centre, scaled to the new mass.
    const float centreInertia = data.I - data.mass * b2Dot(data.center, data.center);
    // Box2D gives inertia about the body's origin, so the centre's share is taken off, the rest
    // scaled, and the share added back for the new mass. With mass 2, inertia 10 and the centre 1
    // away, 8 remains; for mass 6 that becomes 8 * 3 + 6 = 30. A massless body gets ratio 0 rather
    // than a division by zero.
    const float ratio = data.mass > 0.0f ? mass_ / data.mass : 0.0f;
    data.I = centreInertia * ratio + mass_ * b2Dot(data.center, data.center);
    data.mass = mass_;
    body_->SetMassData(&data);
}

void PhysicsBody::setDynamic(bool dynamic) {
    // A kinematic body does not stay one: it becomes dynamic or static here.
    type_ = dynamic ? PhysicsBodyType::Dynamic : PhysicsBodyType::Static;
    applyType();
}

void PhysicsBody::setGravityEnable(bool enable) {
    gravity_ = enable;
    if (body_) {
        body_->SetGravityScale(enable ? 1.0f : 0.0f);
        // A resting body with gravity must fall at once and never doze off.
        body_->SetSleepingAllowed(!enable);
        if (enable) {
            body_->SetAwake(true);
        }
    }
}

void PhysicsBody::setRotationEnable(bool enable) {
    rotation_ = enable;
    if (body_) {
        body_->SetFixedRotation(!enable);
        // Changing fixed rotation makes Box2D recompute mass and inertia from the shapes, so the
        // override follows. Applying it twice gives the same result, as the ratio is then 1.
        applyMass();
    }
}

void PhysicsBody::setVelocity(Vec2 velocity) {
    if (!finite(velocity)) {
        return;
    }
    // Kept even without a body, so a velocity set before the node enters a scene is the one it
    // starts with.
    velocity_ = velocity;
    if (body_) {
        body_->SetLinearVelocity(toMetres(velocity));
    }
}

Vec2 PhysicsBody::getVelocity() const {
    return body_ ? toPoints(body_->GetLinearVelocity()) : velocity_;
}

void PhysicsBody::setAngularVelocity(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) {
        return;
    }
    spin_ = degreesPerSecond;
    if (body_) {
        body_->SetAngularVelocity(-degreesPerSecond * kPi / 180.0f);
    }
}

float PhysicsBody::getAngularVelocity() const {
    return body_ ? -body_->GetAngularVelocity() * 180.0f / kPi : spin_;
}

void PhysicsBody::setMass(float mass) {
    if (!std::isfinite(mass)) {
        return;
    }
    mass_ = mass;
    // Box2D still holds the old override, so going back to the densities needs an explicit reset;
    // applyMass() then returns without doing anything.
    if (body_ && mass <= 0.0f) {
        body_->ResetMassData();
    }
    applyMass();
}

float PhysicsBody::getMass() const {
    if (body_) {
        return body_->GetMass();
    }
    // Outside a world the densities are not added up, so a body without an override reports 0.
    return mass_ > 0.0f ? mass_ : 0.0f;
}

void PhysicsBody::setRestitution(float restitution) {
    if (!std::isfinite(restitution)) {
        return;
    }
    // The stored shapes are changed for the next time the body is built, the fixtures for the
    // present one. Shapes added later bring their own value.
    for (Shape& shape : shapes_) {
        shape.material.restitution = restitution;
    }
    for (b2Fixture* fixture : fixtures_) {
        fixture->SetRestitution(restitution);
    }
}

void PhysicsBody::setFriction(float friction) {
    if (!std::isfinite(friction)) {
        return;
    }
    for (Shape& shape : shapes_) {
        shape.material.friction = friction;
    }
    for (b2Fixture* fixture : fixtures_) {
        fixture->SetFriction(friction);
    }
}

void PhysicsBody::setCategoryBitmask(std::uint32_t bits) {
    category_ = bits;
    refilter();
}

void PhysicsBody::setCollisionBitmask(std::uint32_t bits) {
    collision_ = bits;
    refilter();
}

// Outside a world there are no fixtures, so changed masks simply wait in their fields.
void PhysicsBody::refilter() {
    // The world's filter reads the masks; Box2D only needs to look at the pairs again.
    for (b2Fixture* fixture : fixtures_) {
        fixture->Refilter();
    }
}

Vec2 PhysicsBody::getPosition() const {
    // A body disabled by onNodeExit() still answers with its Box2D position, not with its node's.
    if (body_) {
        return toPoints(body_->GetPosition());
    }
    return node_ ? placeOf(*node_).position : Vec2{};
}

// [SECTION] Node sync

void PhysicsBody::syncFromNode(double span) {
    if (!node_ || !isActive()) {
        return;
    }
    const Place place = placeOf(*node_);
    // Leaves the last synced place alone, so the next usable one is compared with the last good
    // one.
    if (!finite(place.position) || !std::isfinite(place.angle)) {
        return;
    }
    // Exact comparison works because the stored place came from the same calculation on the same
    // node: an untouched node gives identical floats.
    const bool moved = !synced_ || place.position != syncedPosition_ || place.angle != syncedAngle_;
    if (type_ == PhysicsBodyType::Dynamic) {
        if (moved) {
            // The game or an action put the node somewhere: the body jumps there, keeping its
            // velocity.
            body_->SetTransform(toMetres(place.position), place.angle);
            body_->SetAwake(true);
        }
    } else if (moved && synced_) {
        // A moving obstacle pushes what it meets, so it moves by velocity over the frame.
        if (body_->GetType() != b2_kinematicBody) {
            // A static Box2D body cannot have a velocity, so it turns kinematic at its first move.
            // type_ keeps saying Static.
            body_->SetType(b2_kinematicBody);
        }
        const auto seconds = static_cast<float>(span);
        // A move of 10 points over a span of 1/60 s gives 600 points/s, which covers the distance
        // if the sub-steps add up to the span. The span must be above zero.
        body_->SetLinearVelocity(toMetres((place.position - syncedPosition_) * (1.0f / seconds)));
        body_->SetAngularVelocity(wrapAngle(place.angle - syncedAngle_) / seconds);
        following_ = true;
    } else if (!synced_) {
        // The first sync has no earlier place to measure from, so the body is set down without a
        // velocity.
        body_->SetTransform(toMetres(place.position), place.angle);
    } else if (following_) {
        // The node has stopped since the last frame; without this the body would drift on at its
        // last speed.
        body_->SetLinearVelocity({0.0f, 0.0f});
        body_->SetAngularVelocity(0.0f);
        following_ = false;
    }
    synced_ = true;
    syncedPosition_ = place.position;
    syncedAngle_ = place.angle;
}

void PhysicsBody::syncToNode() {
    if (!node_ || !isActive() || !synced_) {
        return;
    }
    if (type_ != PhysicsBodyType::Dynamic) {
        if (following_) {
            // Land exactly where the node is, whatever the sub-steps' rounding.
            body_->SetTransform(toMetres(syncedPosition_), syncedAngle_);
        }
        return;
    }
    // A sleeping body has not moved, so its node is left as it is.
    if (!body_->IsAwake()) {
        return;
    }
    const Vec2 position = toPoints(body_->GetPosition());
    const Node* parent = node_->getParent();
    const AffineTransform parentToScene = parent ? toScene(*parent) : AffineTransform{};
    // The body's position is in scene space and the node's is in its parent's, hence the inverse.
    node_->setPosition(parentToScene.inverted().apply(position));
    if (rotation_) {
        const float parentAngle = std::atan2(parentToScene.b, parentToScene.a);
        // Takes off the parent's angle and flips the sign: a body at 90 degrees under a parent at
        // 30, both counter-clockwise, gives a node rotation of -60. With rotation disabled the
        // node keeps its own.
        node_->setRotation(-(body_->GetAngle() - parentAngle) * 180.0f / kPi);
    }
    // Compare later moves against what the node now says, not against the body.
    const Place place = placeOf(*node_);
    // The trip through the parent's inverse rounds. Storing the body's position instead could make
    // syncFromNode() see a move and teleport the body in frames when nobody touched the node.
    syncedPosition_ = place.position;
    syncedAngle_ = place.angle;
}

} // namespace engine
