#pragma once

// The level scene: the level's background, the tile board and the handlers that leave the level.
// Besides the base's full delivery pass it runs its own pass over the coin packs each second, so
// that two coin packs bought in a level both arrive within a second.

#include "scenes/SceneBase.h"

#include <memory>

class LayerMahjongBoard;

class SceneGame : public SceneBase {
public:
    static constexpr float kFadeSeconds = 0.6f;
    static constexpr int kBackgroundCount = 12;
    static constexpr int kLevelsPerBackground = 7;

    static std::shared_ptr<SceneGame> createScene();
    bool init() override;
    ~SceneGame() override;

    /// The background picture number of a level: it changes every 7 levels and cycles through 12.
    static int backgroundIndex(int level);

    void onGoToLevel();
    void onShowLose();
    void onVideoFinished();
    void onShowCoinsStore();
    void onTick(float dt);
    /// The coin packs only; an open coin store is not redrawn.
    void deliverPendingPurchases();

    LayerMahjongBoard* getBoard() const;

private:
    std::weak_ptr<LayerMahjongBoard> board_;
};
