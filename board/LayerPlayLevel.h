#pragma once

// The level-start popup: the level number, the four pre-level booster slots, the unlimited
// booster banner, and either a play button or a panel with a play button and a rewarded video
// that wins a free booster through a short roulette. It checks the lives before the level starts.

#include "foundation/ItemManager.h"
#include "foundation/PopupBase.h"

#include <array>
#include <memory>
#include <string>

class LayerGuide;

class LayerPlayLevel : public PopupBase {
public:
    static constexpr int kOpenEnd = 28;
    static constexpr int kCloseStart = 80;
    static constexpr int kCloseEnd = 100;
    static constexpr int kVideoPanelLevel = 101;
    static constexpr const char* kRouletteName = "LayerPlayLevelV";

    /// Chosen pre-level boosters: [0] lightning, [1] hint tiles, [2] rocket tiles, [3] bucket
    /// tiles.
    static std::array<bool, 4> isSelect;
    /// The pre-level booster (3..6) won from the level-start video, -1 for none.
    static int videoFinalBooster;

    /// The booster picture a frame counter shows: kinds 3 to 6 in turn.
    static GameItem boosterOfFrame(int frameCounter);
    static std::string pictureOfFrame(int frameCounter);
    /// Resumes a saved board of the current level (or deals a new one) in a new level scene.
    static void startLevel();

    static std::shared_ptr<LayerPlayLevel> create();
    ~LayerPlayLevel() override;
    bool init();
    void refreshView();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;
    void onVideoFinished();
    void playVideoBoosterRoulette();

    void setGuideLayer(const std::shared_ptr<LayerGuide>& guide) { guide_ = guide; }
    /// Set by the lose popup's retry: closing then also returns home.
    void setReturnHome(bool returnHome) { returnHome_ = returnHome; }
    int getFrameCounter() const { return frameCounter_; }
    /// The select button of a booster slot (0 lightning .. 3 bucket tiles), or null.
    engine::Widget* getSlotButton(int slot) const;

private:
    void showPicture(engine::Sprite* picture) const;
    void runBoosterGuides();
    /// Starts the level once; false when it has started already.
    bool tryStartLevel();

    int level_ = 1;
    int frameCounter_ = 0;
    bool returnHome_ = false;
    bool starting_ = false;
    bool rouletteStarted_ = false;
    std::weak_ptr<LayerGuide> guide_;
    engine::Node* playButton_ = nullptr;
    engine::Node* videoPanel_ = nullptr;
    engine::Sprite* videoPicture_ = nullptr;
    engine::Node* banner_ = nullptr;
    engine::Text* bannerTime_ = nullptr;
    std::array<engine::Node*, 4> slotNodes_{};
    std::array<std::shared_ptr<class ItemPreLevelBooster>, 4> slots_{};
};
