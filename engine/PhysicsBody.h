#pragma once

// [SECTION] PhysicsMaterial, PhysicsBodyType
// [SECTION] PhysicsBody: the shapes and motion of one node in its scene's physics world.

#include "engine/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class b2Body;
class b2Fixture;
class b2Shape;

namespace engine {

class Node;
class PhysicsWorld;

/// Density (per square Box2D metre), restitution and friction of a shape. A contact uses the
/// product of the two shapes' restitutions and of their frictions.
struct PhysicsMaterial {
    float density = 1.0f;
    float restitution = 0.0f;
    float friction = 0.5f;
};

enum class PhysicsBodyType { Dynamic, Static, Kinematic };

/// The body of one node. Shapes are in points around the node's anchor point (the body's
/// origin), unscaled by the node's scale. The body joins the world of its node's scene when the
/// node is running and leaves it on cleanup. A dynamic body moves its node after each step; a
/// node moved by the game or an action teleports its dynamic body. Static and kinematic bodies
/// follow their node, with the velocity of the node's motion over the frame.
class PhysicsBody : public std::enable_shared_from_this<PhysicsBody> {
public:
    static constexpr std::uint32_t kAllBits = 0xFFFFFFFFu;

    /// A body without shapes.
    static std::shared_ptr<PhysicsBody> create(PhysicsBodyType type = PhysicsBodyType::Dynamic);
    /// A dynamic body with one circle.
    static std::shared_ptr<PhysicsBody> createCircle(float radius, PhysicsMaterial material = {},
                                                     Vec2 offset = {});
    /// A dynamic body with one solid box.
    static std::shared_ptr<PhysicsBody> createBox(Size size, PhysicsMaterial material = {},
                                                  Vec2 offset = {});
    /// A static body with the four edges of a box.
    static std::shared_ptr<PhysicsBody> createEdgeBox(Size size, PhysicsMaterial material = {},
                                                      float border = 1.0f, Vec2 offset = {});
    /// A static body with a closed polygon of edges (any number of points).
    static std::shared_ptr<PhysicsBody> createEdgePolygon(const std::vector<Vec2>& points,
                                                          PhysicsMaterial material = {},
                                                          float border = 1.0f, Vec2 offset = {});
    /// A static body with an open chain of edges through the points, each shifted by offset.
    static std::shared_ptr<PhysicsBody> createEdgeChain(const std::vector<Vec2>& points,
                                                        PhysicsMaterial material = {},
                                                        float border = 1.0f, Vec2 offset = {});

    /// A body of this kind without shapes (create() is the usual way).
    explicit PhysicsBody(PhysicsBodyType type);
    ~PhysicsBody();
    PhysicsBody(const PhysicsBody&) = delete;
    PhysicsBody& operator=(const PhysicsBody&) = delete;

    // --- shapes (a degenerate or non-finite shape is skipped with a diagnostic; false then) ----
    /// Adds a circle centred at offset.
    bool addCircle(float radius, PhysicsMaterial material = {}, Vec2 offset = {});
    /// Adds a solid box centred at offset.
    bool addBox(Size size, PhysicsMaterial material = {}, Vec2 offset = {});
    /// Adds the four two-sided edges of a box centred at offset; border is the edge radius.
    bool addEdgeBox(Size size, PhysicsMaterial material = {}, float border = 1.0f,
                    Vec2 offset = {});
    /// Adds a closed ring of two-sided edges; border is the edge radius.
    bool addEdgePolygon(const std::vector<Vec2>& points, PhysicsMaterial material = {},
                        float border = 1.0f, Vec2 offset = {});
    /// Adds an open chain of two-sided edges; border is the edge radius.
    bool addEdgeChain(const std::vector<Vec2>& points, PhysicsMaterial material = {},
                      float border = 1.0f, Vec2 offset = {});
    /// Number of shapes kept (skipped ones do not count).
    std::size_t getShapeCount() const { return shapes_.size(); }

    // --- kind and motion -------------------------------------------------------------------
    /// Dynamic, static or kinematic.
    PhysicsBodyType getType() const { return type_; }
    /// Switches between dynamic and static.
    void setDynamic(bool dynamic);
    /// True for a dynamic body.
    bool isDynamic() const { return type_ == PhysicsBodyType::Dynamic; }
    /// Gravity on or off for this body; a body with gravity on never sleeps.
    void setGravityEnable(bool enable);
    /// True while gravity acts on the body.
    bool isGravityEnabled() const { return gravity_; }
    /// Rotation on or off (off keeps the body's angle fixed).
    void setRotationEnable(bool enable);
    /// True while the body may turn.
    bool isRotationEnabled() const { return rotation_; }
    /// Velocity in points/s.
    void setVelocity(Vec2 velocity);
    /// Velocity in points/s.
    Vec2 getVelocity() const;
    /// Spin in degrees/s, clockwise like node rotation.
    void setAngularVelocity(float degreesPerSecond);
    /// Spin in degrees/s, clockwise.
    float getAngularVelocity() const;
    /// Overrides the mass the shapes' densities give (a value <= 0 goes back to them).
    void setMass(float mass);
    /// The mass in use.
    float getMass() const;
    /// Restitution of every shape.
    void setRestitution(float restitution);
    /// Friction of every shape.
    void setFriction(float friction);

    // --- masks (two bodies collide when each one's category meets the other's collision mask;
    // their contact begin is reported when each one's category meets the other's test mask) ----
    /// The categories the body belongs to.
    void setCategoryBitmask(std::uint32_t bits);
    /// The categories the body belongs to.
    std::uint32_t getCategoryBitmask() const { return category_; }
    /// The categories the body collides with.
    void setCollisionBitmask(std::uint32_t bits);
    /// The categories the body collides with.
    std::uint32_t getCollisionBitmask() const { return collision_; }
    /// The categories whose contact begins the body reports (0 by default).
    void setContactTestBitmask(std::uint32_t bits) { contactTest_ = bits; }
    /// The categories whose contact begins the body reports.
    std::uint32_t getContactTestBitmask() const { return contactTest_; }

    // --- place ---------------------------------------------------------------------------
    /// The body's origin in scene space (its node's world position while it is not in a world).
    Vec2 getPosition() const;
    /// The node that owns the body, or null.
    Node* getNode() const { return node_; }
    /// The world the body is in, or null.
    PhysicsWorld* getWorld() const { return world_; }
    /// True while the body takes part in its world (its node is running).
    bool isActive() const;

    // Engine-internal: node life cycle and world stepping.
    /// Sets the owning node (Node::setPhysicsBody does).
    void bindNode(Node* node) { node_ = node; }
    /// Joins (or rejoins) the world of the node's scene.
    void onNodeEnter();
    /// Stops taking part while the node is out of the running scene.
    void onNodeExit();
    /// Leaves the world for good, keeping shapes and settings.
    void release();
    /// Drops the links to a world that is going away with its Box2D bodies.
    void forgetWorld();
    /// Before the sub-steps: takes up the node's move (teleport or follow over span seconds).
    void syncFromNode(double span);
    /// After the sub-steps: moves a dynamic body's node, lands a following body on its node.
    void syncToNode();
    /// The creation number in its world.
    std::uint64_t getSerial() const { return serial_; }

private:
    enum class ShapeKind { Circle, Box, EdgeBox, EdgePolygon, EdgeChain };
    struct Shape {
        ShapeKind kind = ShapeKind::Circle;
        float radius = 0.0f;
        Size size;
        std::vector<Vec2> points;
        float border = 0.0f;
        Vec2 offset;
        PhysicsMaterial material;
    };

    bool addShape(Shape shape);
    void attachTo(PhysicsWorld* world);
    void buildFixtures(const Shape& shape);
    void addEdge(const Shape& shape, Vec2 a, Vec2 b);
    void addFixture(const b2Shape& geometry, const PhysicsMaterial& material);
    void applyType();
    void applyMass();
    void refilter();
    std::string describe() const;

    PhysicsBodyType type_;
    std::vector<Shape> shapes_;
    Node* node_ = nullptr;
    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    std::vector<b2Fixture*> fixtures_;
    std::uint64_t serial_ = 0;
    bool gravity_ = true;
    bool rotation_ = true;
    float mass_ = 0.0f;
    Vec2 velocity_;
    float spin_ = 0.0f;
    std::uint32_t category_ = kAllBits;
    std::uint32_t collision_ = kAllBits;
    std::uint32_t contactTest_ = 0;
    // The node's scene-space place as last synced: a change means the game or an action moved it.
    bool synced_ = false;
    Vec2 syncedPosition_;
    float syncedAngle_ = 0.0f;
    bool following_ = false;
};

} // namespace engine
