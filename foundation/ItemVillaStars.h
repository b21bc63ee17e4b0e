#pragma once

// The villa star counter of the home screen and the build area; the point stars fly to.

#include "engine/Geometry.h"
#include "engine/Node.h"

#include <memory>

namespace engine {
class Text;
class Timeline;
} // namespace engine

class ItemVillaStars : public engine::Node {
public:
    static constexpr int kNodeNameEntry = 1360;

    static std::shared_ptr<ItemVillaStars> create();
    bool init();
    void bindNode(engine::Node* layoutRoot, engine::Node* holder);
    void refreshView();
    /// The world x of the star icon and the y of the layout root's position.
    engine::Vec2 getTargetPoint() const { return target_; }

private:
    std::shared_ptr<engine::Timeline> timeline_;
    engine::Text* text_ = nullptr;
    engine::Vec2 target_;
};
