#pragma once

// The wish wheel's line in the level-win column: credits the level's wish wheel tickets when it
// is created and shows the way to the next spin.

#include "engine/Node.h"

#include <memory>

namespace engine {
class LoadingBar;
class Text;
class Timeline;
} // namespace engine

class LayerWishWheelLevelWin : public engine::Layer {
public:
    static constexpr float kBarLength = 222.0f;

    static std::shared_ptr<LayerWishWheelLevelWin> create();
    /// The level-win column's entry: the widget while the event runs, else null.
    static std::shared_ptr<engine::Node> createForColumn(int stars, int place);

    float getOldPercent() const { return oldPercent_; }
    float getNewPercent() const { return newPercent_; }
    engine::Node* getMarker() const { return marker_; }
    engine::Node* getBadge() const { return badge_; }
    engine::LoadingBar* getBar() const { return bar_; }
    engine::Text* getProgressText() const { return progress_; }

private:
    void init();
    void showTickets(int tickets);
    void countTo(float to);

    std::shared_ptr<engine::Timeline> timeline_;
    engine::Node* marker_ = nullptr;
    engine::Node* badge_ = nullptr;
    engine::LoadingBar* bar_ = nullptr;
    engine::Text* progress_ = nullptr;
    float oldPercent_ = 0.0f;
    float newPercent_ = 0.0f;
    int step_ = 0;
};
