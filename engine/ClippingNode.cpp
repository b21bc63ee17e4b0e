/*
 * Decides from geometry alone whether a world point falls in the stencil's rectangle, and from
 * that whether a touch there is kept from the children.
 */
#include "engine/ClippingNode.h"

namespace engine {

std::shared_ptr<ClippingNode> ClippingNode::create() {
    return std::make_shared<ClippingNode>();
}

std::shared_ptr<ClippingNode> ClippingNode::create(std::shared_ptr<Node> stencil) {
    auto node = create();
    node->setStencil(std::move(stencil));
    return node;
}

ClippingNode::ClippingNode() = default;

bool ClippingNode::stencilContains(Vec2 world) const {
    if (!stencil_) {
        return false;
    }
    // The stencil hangs in this node's space without being its child.
    const AffineTransform toWorld =
        getNodeToWorldTransform().concat(stencil_->getNodeToParentTransform());
    const Vec2 local = toWorld.inverted().apply(world);
    const Size s = stencil_->getContentSize();
    return Rect(0, 0, s.width, s.height).containsPoint(local);
}

bool ClippingNode::clipsTouchAt(Vec2 world) const {
    // Needed before the comparison below: stencilContains gives false without a stencil, which
    // equals inverted_ in the normal case and would block every touch.
    if (!stencil_) {
        return false;
    }
    return stencilContains(world) == inverted_;
}

} // namespace engine
