#pragma once

// The monkey run's line in the level-win column: credits the level's monkey run tickets when it
// is created and shows how far they carry towards the next playable stage.

#include "engine/Node.h"

#include <memory>

namespace engine {
class Text;
class Timeline;
} // namespace engine

class LayerMonkeyRunLevelWin : public engine::Layer {
public:
    static constexpr float kBarLength = 222.0f;

    static std::shared_ptr<LayerMonkeyRunLevelWin> create();
    /// The level-win column's entry: the widget while the run goes on, else null.
    static std::shared_ptr<engine::Node> createForColumn(int stars, int place);

    float getOldPercent() const { return oldPercent_; }
    float getNewPercent() const { return newPercent_; }
    engine::Node* getMarker() const { return marker_; }
    engine::Node* getReady() const { return ready_; }
    engine::Text* getLeftText() const { return leftText_; }

private:
    void init();
    void showProgress();

    std::shared_ptr<engine::Timeline> timeline_;
    engine::Node* marker_ = nullptr;
    engine::Node* ready_ = nullptr;
    engine::Text* leftText_ = nullptr;
    float oldPercent_ = 0.0f;
    float newPercent_ = 0.0f;
};
