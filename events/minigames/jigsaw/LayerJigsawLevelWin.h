#pragma once

// The jigsaw's panel in the level-win popup's column: banks the won level's stars as tickets
// and runs the bar from the old count to the new one (through a full bar when it passes ten).

#include "engine/Node.h"

#include <memory>

namespace engine {
class LoadingBar;
class Text;
} // namespace engine

class LayerJigsawLevelWin : public engine::Node {
public:
    static constexpr const char* kNodeName = "LayerJigsawLevelWin";
    static constexpr float kTrackWidth = 222.0f;
    static constexpr float kStartDelay = 0.7833f;

    /// The panel for a level won with stars, or null while the jigsaw does not run.
    static std::shared_ptr<engine::Node> create(int stars, int place);
    void build(int stars);

    engine::Text* getProgressText() const { return progressText_; }
    engine::LoadingBar* getBar() const { return bar_; }
    engine::Node* getPointer() const { return pointer_; }
    engine::Node* getBadge() const { return badge_; }
    engine::Text* getBadgeText() const { return badgeText_; }

private:
    void showBadge();
    void showProgress(int tickets);
    void countUp(float from, float to);

    engine::Text* progressText_ = nullptr;
    engine::LoadingBar* bar_ = nullptr;
    engine::Node* pointer_ = nullptr;
    engine::Node* badge_ = nullptr;
    engine::Text* badgeText_ = nullptr;
};
