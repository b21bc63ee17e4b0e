#pragma once

// The short-lived overlays of the pre-level boosters: the two slots whose pieces fly to the board
// tiles that become pickups, and the lightning that strikes tiles and shakes the tile container.
// They hold no game state; the board creates, places and removes them.

#include "engine/Geometry.h"
#include "engine/Node.h"

#include <array>
#include <memory>

class LayerBubbleAdd3Boosters : public engine::Layer {
public:
    static constexpr int kSlotCount = 2;

    static std::shared_ptr<LayerBubbleAdd3Boosters> create();
    bool init();
    /// Flies piece from slot 0 or 1 to target (board space); any other slot does nothing.
    void flyToTile(int slot, engine::Vec2 target, const std::shared_ptr<engine::Node>& piece);
    engine::Sprite* getSlot(int slot) const;

private:
    std::array<engine::Sprite*, kSlotCount> slots{};
};

class LayerBubbleLightning : public engine::Layer {
public:
    static std::shared_ptr<LayerBubbleLightning> create();
    bool init();
    /// One bolt at position and a shake of the board's tile container.
    void strikeAt(engine::Vec2 position);
};
