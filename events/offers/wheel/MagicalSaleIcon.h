#pragma once

#include "scenes/NodeEventIcon.h"

#include <memory>

namespace engine {
class ParticleSystem;
class Text;
class Timeline;
} // namespace engine

// Shows while the magical sale runs, with its countdown and a sparkle that follows the icon's
// moving marker every frame, and asks the home scene for the sale.
class MagicalSaleIcon : public NodeEventIcon {
public:
    static std::shared_ptr<MagicalSaleIcon> create();
    MagicalSaleIcon();
    void bindNode(engine::Node* iconNode, engine::Node* holder);
    void refreshView() override;
    /// Every frame: the sparkle takes the marker's place and visibility.
    void onTick();
    engine::Node* getMarker() const { return marker_; }
    engine::ParticleSystem* getSparkle() const { return sparkle_; }

protected:
    void onTap() override;

private:
    engine::Text* countdown_ = nullptr;
    engine::Node* marker_ = nullptr;
    engine::ParticleSystem* sparkle_ = nullptr;
    std::shared_ptr<engine::Timeline> timeline_;
};
