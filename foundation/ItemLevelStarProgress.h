#pragma once

// The score bar of the level HUD with its three star marks. The statics outlive the HUD: the
// level popups read and set the star count.

#include "engine/Node.h"

#include <array>
#include <memory>

namespace engine {
class LoadingBar;
class Timeline;
} // namespace engine

class ItemLevelStarProgress : public engine::Node {
public:
    static constexpr float kFillPercentPerSecond = 20.0f;
    static constexpr float kMarkSpan = 198.0f;
    static constexpr const char* kStarLightName = "NodeGameStarLight";

    static int score;
    static int starsCount;
    /// The bar bound last, or null once it is gone.
    static ItemLevelStarProgress* getInstance();

    static std::shared_ptr<ItemLevelStarProgress> create();
    bool init();
    void bindNode(engine::Node* layoutRoot, engine::Node* holder);
    static void addScore(int n);
    static void updateStars();
    static int getStars();
    void reset();
    void update(float dt) override;

private:
    engine::Node* root_ = nullptr;
    std::shared_ptr<engine::Timeline> timeline_;
    engine::LoadingBar* bar_ = nullptr;
    engine::Node* head_ = nullptr;
    std::array<engine::Node*, 3> marks_{};
};
