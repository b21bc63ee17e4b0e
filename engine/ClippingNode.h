#pragma once

#include "engine/EventDispatcher.h"
#include "engine/Node.h"

#include <memory>

namespace engine {

/// Shows its children only inside its stencil's rectangle (inverted: only outside it). Touches
/// where the children are not shown reach none of them. Without a stencil nothing is clipped.
class ClippingNode : public Node, public TouchClipper {
public:
    static std::shared_ptr<ClippingNode> create();
    static std::shared_ptr<ClippingNode> create(std::shared_ptr<Node> stencil);
    ClippingNode();

    /// The stencil lies in this node's space; it is not a child and is never drawn.
    void setStencil(std::shared_ptr<Node> stencil) { stencil_ = std::move(stencil); }
    Node* getStencil() const { return stencil_.get(); }
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }
    /// Stencil pixels at or below this alpha do not count (recorded).
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
    float getAlphaThreshold() const { return alphaThreshold_; }

    /// True when the world point lies inside the stencil's content rectangle.
    bool stencilContains(Vec2 world) const;
    bool clipsTouchAt(Vec2 world) const override;

private:
    std::shared_ptr<Node> stencil_;
    bool inverted_ = false;
    float alphaThreshold_ = 1.0f;
};

} // namespace engine
