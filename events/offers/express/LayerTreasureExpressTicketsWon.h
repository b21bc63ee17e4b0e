#pragma once

// The level-win popup's treasure-express panel: it adds the tickets collected in the won level to
// the event as it is created and runs the 10-ticket bar from the old count to the new one.

#include "engine/Node.h"

#include <memory>

namespace engine {
class Text;
class LoadingBar;
} // namespace engine

class LayerTreasureExpressTicketsWon : public engine::Layer {
public:
    static constexpr float kBarWidth = 222.0f;
    static constexpr float kStartDelay = 47.0f / 60.0f;
    static constexpr int kLabelSteps = 20;

    /// The panel for the level-win column, or null while the event does not run.
    static std::shared_ptr<engine::Node> createForLevelWin(int stars, int place);
    static std::shared_ptr<LayerTreasureExpressTicketsWon> create();

private:
    void init();
    void runLabel(float from, float to);
    void setFinal(int tickets);

    engine::Text* progress_ = nullptr;
    engine::LoadingBar* bar_ = nullptr;
    engine::Node* marker_ = nullptr;
    engine::Node* badge_ = nullptr;
};
