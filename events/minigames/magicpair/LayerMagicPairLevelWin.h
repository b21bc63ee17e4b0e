#pragma once

// The magic pair's line in the level-win column: credits the level's tickets when it is created
// and shows how far they carry towards the next playable stage.

#include "engine/Node.h"

#include <memory>

namespace engine {
class LoadingBar;
class Text;
class Timeline;
} // namespace engine

class LayerMagicPairLevelWin : public engine::Layer {
public:
    static constexpr float kBarLength = 222.0f;

    static std::shared_ptr<LayerMagicPairLevelWin> create();
    /// The level-win column's entry: the widget while the event runs, else null.
    static std::shared_ptr<engine::Node> createForColumn(int stars, int place);

    float getOldPercent() const { return oldPercent_; }
    float getNewPercent() const { return newPercent_; }
    engine::LoadingBar* getBar() const { return bar_; }
    engine::Node* getMarker() const { return marker_; }
    engine::Node* getBadge() const { return badge_; }
    engine::Text* getLeftText() const { return leftText_; }

private:
    void init();
    void showProgress(float count, float left, float nextCost);
    void animateTo(float count, float left, float nextCost);

    std::shared_ptr<engine::Timeline> timeline_;
    engine::LoadingBar* bar_ = nullptr;
    engine::Node* marker_ = nullptr;
    engine::Node* badge_ = nullptr;
    engine::Text* leftText_ = nullptr;
    float oldPercent_ = 0.0f;
    float newPercent_ = 0.0f;
};
