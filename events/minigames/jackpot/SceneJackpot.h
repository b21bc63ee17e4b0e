#pragma once

// [SECTION] Stored state and rules of the jackpot event (static)
// [SECTION] The board layer: a layer in a scene of its own that owns the physics world; a drop
//           zooms the camera in and releases the ball, the first contact inside a pocket pays
//           it, the centre chute's catch pays the centre pocket.

#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/Widgets.h"
#include "scenes/PendingReward.h"

#include <array>
#include <memory>

namespace engine {
class LoadingBar;
class PhysicsWorld;
struct PhysicsContact;
class Text;
} // namespace engine

class SceneJackpot : public engine::Layer {
public:
    // --- stored state ------------------------------------------------------------------------
    static constexpr int kRunLength = 172800;
    // -1 until first read from "jackpot_endTime".
    static int endTime;
    static int getLeftTime();
    static int getFreeDrops();
    /// Adds n to the free drops "dropFreeCount" (kept within 0..INT32_MAX).
    static void addFreeDrops(int n);
    /// The tickets, capped at five.
    static int getTickets();
    /// "jackpot_ticket" = min(stored, 5) + n.
    static void addTickets(int n);
    /// Five tickets become one free drop, in one store batch; false with fewer.
    static bool convertTickets();
    /// Running, at least two free drops, and more than 780 s since the last opening.
    static bool shouldAutoShow();
    static void markShown();

    // --- the scene ---------------------------------------------------------------------------
    static constexpr const char* kNodeName = "SceneJackpot";
    static constexpr float kGravityY = -500.0f;
    static constexpr float kDropWatchdogSeconds = 20.0f;
    static constexpr engine::Vec2 ballRestPosition{65.0f, 121.0f};

    /// A new scene with the physics world, its jackpot layer and the camera's home.
    static std::shared_ptr<engine::Scene> createScene();
    /// The jackpot layer of a scene made by createScene, or null.
    static SceneJackpot* inScene(engine::Node* scene);

    static std::shared_ptr<SceneJackpot> create();
    bool init();
    void onCleanup() override;

    void grantPocketReward(int pocket);
    void onDropTouch(engine::Widget* sender, engine::TouchEventType type);
    void onCloseTouch(engine::Widget* sender, engine::TouchEventType type);
    void onLuckyTimeTouch(engine::Widget* sender, engine::TouchEventType type);
    void onWatchVideoTouch(engine::Widget* sender, engine::TouchEventType type);
    void onRewardPanelTouch(engine::Widget* sender, engine::TouchEventType type);
    void onShowCoinsStore();
    void onVideoFinished();
    void onContactBegin(const engine::PhysicsContact& contact);
    void releaseBall();
    void resetBall();
    void deliverPendingPurchases();
    void playConfettiBursts();
    void playConfettiRain();
    void applyLanguage();
    /// The per-frame step: the delivery tick, the centre catch and the drop's watchdog.
    void update(float dt) override;

    bool isBusy() const { return busy_; }
    bool isRewardShown() const { return rewardShown_; }
    bool isBallCaught() const { return ballCaught_; }
    int getLastPocket() const { return lastPocket_; }
    int getRandomBooster() const { return randomBooster_; }
    float getLastCupX() const { return lastCupX_; }
    /// True while a spent drop's refund is held (from the release to the grant or the end).
    bool isRefundHeld() const { return refund_.isHeld(); }
    engine::Vec3 getCameraHome() const { return cameraHome_; }
    engine::Node* getCamera() const { return camera_; }
    engine::PhysicsWorld* getWorld() const { return world_; }
    engine::Node* getBoard() const { return board_; }
    engine::Node* getBall() const { return ball_; }
    engine::Node* getCup() const { return cup_; }
    engine::Node* getPeg(int n) const;
    engine::Node* getPegGlow(int n) const;
    engine::Button* getDropButton() const { return dropButton_; }
    engine::Button* getCloseButton() const { return closeButton_; }
    engine::Button* getLuckyButton() const { return luckyButton_; }
    engine::Button* getVideoButton() const { return videoButton_; }
    engine::Button* getPanelButton() const { return panelButton_; }
    engine::Node* getFreeFace() const { return freeFace_; }
    engine::Node* getCoinFace() const { return coinFace_; }
    engine::Text* getFreeFaceLabel() const { return freeLabel_; }
    engine::LoadingBar* getLuckyBar() const { return luckyBar_; }
    engine::Node* getRewardPanel() const { return rewardPanel_; }
    engine::Node* getRewardIcon(int k) const;
    engine::Text* getGuestName() const { return guestName_; }
    engine::Node* getConfettiMirror() const { return mirror_; }

private:
    void bindButtons();
    void buildBodies();
    void startMotions();
    void setUpLuckyPanel();
    void setUpGuestCard();
    void setUpSkeletons();
    void setUpVideoButton();
    void setUpRewardPanel();
    void showDropFace();
    void setDropAndCloseEnabled(bool enabled);
    void catchBall();
    void endUnpaidDrop();
    void creditPocket(int pocket);
    void showPocketReward(int pocket);
    void popRewardIcon(int icon);
    void animateRewardPanel();
    void grantFreeDropDuringDrop();
    void showDeferredGrants();
    void addConfettiSprite(engine::Node* parent, int pair, const std::array<int, 10>& draws);
    bool ballOffBoard() const;

    engine::PhysicsWorld* world_ = nullptr;
    engine::Node* camera_ = nullptr;
    engine::Vec3 cameraHome_;
    engine::Node* root_ = nullptr;
    engine::Node* board_ = nullptr;
    engine::Node* ball_ = nullptr;
    engine::Node* cup_ = nullptr;
    engine::Node* pegs_ = nullptr;
    engine::Node* pegGlows_ = nullptr;
    engine::Button* closeButton_ = nullptr;
    engine::Button* dropButton_ = nullptr;
    engine::Node* freeFace_ = nullptr;
    engine::Node* coinFace_ = nullptr;
    engine::Text* freeLabel_ = nullptr;
    engine::Button* luckyButton_ = nullptr;
    engine::LoadingBar* luckyBar_ = nullptr;
    engine::Button* videoButton_ = nullptr;
    engine::Node* videoSkeleton_ = nullptr;
    engine::Text* guestName_ = nullptr;
    engine::Node* rewardPanel_ = nullptr;
    engine::Button* panelButton_ = nullptr;
    engine::Node* mirror_ = nullptr;

    bool busy_ = false;
    bool rewardShown_ = false;
    bool ballCaught_ = false;
    float lastCupX_ = 0.0f;
    int lastPocket_ = -1;
    int randomBooster_ = -1;
    float deliveryClock_ = 0.0f;
    // From the paid release on: the drop's refund, and how long it has waited for a grant.
    PendingReward refund_;
    std::shared_ptr<engine::Node> refundOwner_;
    float dropClock_ = 0.0f;
    // Free drops granted (and stored) while a drop was under way, shown once it has ended.
    int deferredGrants_ = 0;
};
