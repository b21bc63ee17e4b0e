#pragma once

// The dream dash's panel in the level-win popup: it adds the won level's stars to the tickets as
// it is created and fills the ticket bar towards the next 12, with the dice they will become.

#include "engine/Node.h"

#include <memory>

namespace engine {
class LoadingBar;
class Text;
class Timeline;
} // namespace engine

class LayerDreamDashWin : public engine::Layer {
public:
    static constexpr float kBarLength = 222.0f;
    static constexpr float kStartDelay = 0.7833f;
    static constexpr float kFillSeconds = 1.0f;

    // The tickets the next widget adds: the stars of the won level.
    static int startCount;

    static std::shared_ptr<LayerDreamDashWin> create();
    /// The level-win column's entry: a widget crediting the stars while the event runs and
    /// fewer than 12 tickets wait for the board, else null.
    static std::shared_ptr<engine::Node> createForLevelWin(int stars, int place);

    engine::LoadingBar* getBar() const { return bar_; }
    engine::Node* getMarker() const { return marker_; }
    engine::Text* getProgressText() const { return progress_; }
    engine::Node* getDiceBadge() const { return badge_; }

private:
    void init();
    void fill(float from, float to);
    void redraw();

    engine::LoadingBar* bar_ = nullptr;
    engine::Node* marker_ = nullptr;
    engine::Text* progress_ = nullptr;
    engine::Node* badge_ = nullptr;
    std::shared_ptr<engine::Timeline> timeline_;
};
