#pragma once

// The tutorial guide overlay of the running scene.

#include "engine/Node.h"

#include "engine/Geometry.h"

#include <memory>

class NodeMahjongTile;

class LayerGuide : public engine::Layer {
public:
    /// The overlay of the running scene; empty once it is gone.
    static std::weak_ptr<LayerGuide> instance;

    static std::shared_ptr<LayerGuide> create();

    // The board's guides; each shows at most once.
    void tryShowTileBoardGuide0(NodeMahjongTile*, NodeMahjongTile*) {}
    void showBoardTextGuideA() {}
    void showBoardTextGuideB() {}
    void tryShowTileBoardGuide7(NodeMahjongTile*, NodeMahjongTile*) {}
    void tryShowTileBoardGuide8(NodeMahjongTile*, NodeMahjongTile*) {}
    // The level-start popup's guide to a pre-level booster slot at a world point.
    void tryShowBoosterGuide(engine::Vec2, int) {}
    // The level HUD's guide to a booster button's slot: a text row of that many lines.
    void showBottomGuide(engine::Node*, int, int) {}
};
