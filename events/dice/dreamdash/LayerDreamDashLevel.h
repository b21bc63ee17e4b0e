#pragma once

// The dream dash's stage map: the five stages of the round (done, open, locked, with the unlock
// animation after a stage), the event's countdown, the first-time guide, the round bonus with
// its congratulation and information panels, and the shop and help buttons. Tapping the open
// stage goes to the board; the close button gives the arrival queue its next step.

#include "events/dice/dreamdash/DreamDashCountUp.h"
#include "foundation/PopupBase.h"

#include <array>
#include <memory>

namespace engine {
class BitmapText;
class SkeletonNode;
class Timeline;
} // namespace engine

class LayerDreamDashLevel : public PopupBase {
public:
    static constexpr int kStages = 5;
    static constexpr int kRoundBonus = 60000;
    enum ButtonTag : int {
        kCloseTag = 6,
        kShopTag = 7,
        kHelpTag = 8,
        kClaimTag = 9,
        kInfoTag = 10,
    };
    // The frames of a stage entry's timeline.
    static constexpr int kFrameLocked = 0;
    static constexpr int kFrameCompleteStart = 60;
    static constexpr int kFrameDone = 110;
    static constexpr int kFrameUnlockStart = 120;
    static constexpr int kFrameOpen = 195;

    /// Builds the map the first time it goes on stage.
    void onEnter() override;
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

    void show();
    void onTick(float dt);
    void refreshStages();
    void playBackgroundEffect();
    void showAllBoardsCongratulation();
    void showInfoPanel();
    void onCountUpStep(float dt);

    engine::Node* getStageButton(int stage) const;
    engine::Timeline* getStageTimeline(int stage) const;
    engine::Node* getBoardRoot() const { return board_; }
    engine::Node* getGuide() const { return guide_; }
    engine::Node* getFinger() const;
    engine::Node* getCongratulation() const { return congratulation_.lock().get(); }
    engine::Node* getInfoPanel() const { return info_.lock().get(); }
    engine::BitmapText* getCounter() const { return counter_; }

private:
    void build();
    void bindStages();
    void bindCornerButtons(bool tall);
    void addFingerAndBalloons();
    void tapStage(int tag);
    void claimRoundBonus(engine::Widget* button);
    void closeInfoPanel(engine::Widget* button);
    void startGuide();
    /// Loads a panel layout over the map, dimmed; null when it is missing.
    std::shared_ptr<engine::Node> openPanel(int entry);

    bool built_ = false;
    engine::Node* board_ = nullptr;
    engine::Node* stagesGroup_ = nullptr;
    engine::Node* guide_ = nullptr;
    engine::Text* countdown_ = nullptr;
    std::array<engine::Node*, kStages> entries_{};
    std::array<std::shared_ptr<engine::Timeline>, kStages> stageTimelines_{};
    std::shared_ptr<engine::SkeletonNode> finger_;
    std::weak_ptr<engine::Node> congratulation_;
    std::weak_ptr<engine::Node> info_;
    std::shared_ptr<engine::Timeline> panelTimeline_;
    engine::BitmapText* counter_ = nullptr;
    engine::Node* claim_ = nullptr;
    bool backgroundPlayed_ = false;
    DreamDashCountUp countUp_;
};
