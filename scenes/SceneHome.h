#pragma once

// The home screen: the HUD, the villa view or build area, the play button with the level label,
// every event icon, the star fly after a won level, the screens opened by number and the queue
// of popups shown on arrival.

#include "engine/Node.h"
#include "engine/Widgets.h"
#include "scenes/SceneBase.h"

#include <array>
#include <memory>

namespace engine {
class Timeline;
} // namespace engine

class LayerGuide;

// How the home scene was entered.
enum EnterLevelFromType : int {
    kEnterFromStart = 0,
    kEnterFromLevelWon = 1,
    kEnterFromLevelLeft = 2, // quit, unplayed or lost
    kEnterFromOtherScene = 3,
};

// The screens any caller opens by number through SceneHome::requestLayer.
enum ELayers : int {
    kLayerFarmPass = 0,
    kLayerDreamDash = 1,
    kLayerDreamDashLevel = 2,
    kLayerMonthlyQuest = 3,
    kLayerTournament = 4,
    kLayerLevelStart = 5,
    kLayerPiggyBank = 6,
    kLayerSaleOffer17 = 7,
    kLayerSaleOffer16 = 8,
    kLayerSpecialSale = 9,
    kLayerSaleOffer14 = 10,
    kLayerSaleOffer13 = 11,
    kLayerTreasureWheel = 12,
    kLayerMagicalSale = 13,
    kLayerFlowerSale = 14,
    kLayerJigsaw = 15,
    kLayerAsiaJourney = 16,
    kLayerWonderDeals = 17,
};

inline constexpr int kLayerCount = 18;

class SceneHome : public SceneBase {
public:
    // String-table entries of the home layout and its nodes.
    static constexpr int kLayoutEntry = 2651;
    static constexpr int kBackgroundEntry = 1588;
    static constexpr int kTopEntry = 2654;
    static constexpr int kTopInnerEntry = 1710;
    static constexpr int kCoinsEntry = 1195;
    static constexpr int kProgressHolderEntry = 2687;
    static constexpr int kPlayButtonEntry = 2695;
    static constexpr int kPlayButtonInnerEntry = 2019;
    static constexpr int kPlayTimelineEntry = 2697;
    static constexpr int kGuardEntry = 2698;
    static constexpr int kVillaEntry = 2733;
    static constexpr int kLevelStartEntry = 2732;
    static constexpr int kWatchVideoCoinsEntry = 2712;
    static constexpr int kFreeCoinsEntry = 2730;
    static constexpr int kMonkeyRunEntry = 2875;
    static constexpr int kMagicPairEntry = 2046;
    static constexpr int kLevelLabelRow = 38;
    static constexpr int kPlayTag = 0;
    static constexpr int kGuardTag = 1;
    static constexpr int kMaxCountedSteps = 3;
    static constexpr float kFadeSeconds = 0.6f;
    static constexpr float kArrivalDelay = 0.5f;
    static constexpr const char* kStarSound = "qx_ste_dcom";
    static constexpr const char* kStarArriveSound = "qx_kd__onto";
    static constexpr const char* kLabelSound = "qx_tra_api";
    static constexpr const char* kPlaySound = "qx_pol_moment";

    /// The running home scene; empty once it is gone.
    static std::weak_ptr<SceneHome> instance;
    static EnterLevelFromType fromType;
    /// The ELayers value the next "show_layer" opens.
    static int layerToShow;
    /// Arrival-queue steps taken since the running home scene was created.
    static int showLayerTimes;

    /// Stores how the scene is entered and fades to a new home scene.
    static void enterFrom(EnterLevelFromType type);
    /// A new home scene; fromType is left as it is. Null when its init fails.
    static std::shared_ptr<SceneHome> createScene();
    /// Opens a screen by number (stored, then "show_layer").
    static void requestLayer(int value);
    /// The node name an ELayers value opens under; empty for the level start and other values.
    static std::string layerNodeName(int value);

    bool init() override;
    ~SceneHome() override;

    void layoutLeftIcons();
    void layoutRightIcons();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type);
    void showLevelStart();
    void updateLevelLabel();
    void onLanguageChanged();
    void showNormalView();
    void showBuildUi();
    void setTouchable(bool touchable);
    bool isTouchable() const;
    void onVideoFinished();
    void playStarsFly();

    void onShowLayer();
    void onCheckShowLayer();
    /// One step of the arrival queue.
    void showArrivalPopups();
    bool isArrivalQueueActive() const { return arrivalQueueActive != 0; }

    engine::Node* getLayoutRoot() const { return layoutRoot_; }
    engine::Node* getPlayButton() const { return playButton_; }
    engine::Text* getLevelLabel() const { return levelLabel_; }
    engine::Widget* getGuard() const { return guard_; }
    engine::Node* getIconNode(int entry) const;
    int getLevelAtArrival() const { return levelAtArrival_; }
    bool isVillaShown() const { return villaShown_; }

    /// The queue still runs: a step opened something whose closing resumes it.
    unsigned char arrivalQueueActive = 0;

private:
    struct ArrivalStep;
    static const std::array<ArrivalStep, 22> kArrivalSteps;

    void bindWidgets();
    void bindEventIcons();
    void bindViewAndRightColumn();
    void bindPlayButton();
    void addTouchForwarding();
    void openLayerByNumber(int value);
    bool runArrivalStep();
    void finishArrivalQueue();
    void flyStar(int index, int stars);
    void onStarArrived(int stars);
    engine::Node* addChildUnder(const std::shared_ptr<engine::Node>& child, int z,
                                const std::string& name);

    engine::Node* layoutRoot_ = nullptr;
    std::shared_ptr<engine::Timeline> timeline_;
    std::shared_ptr<engine::Timeline> playTimeline_;
    std::weak_ptr<LayerGuide> guide_;
    engine::Widget* guard_ = nullptr;
    engine::Node* playButton_ = nullptr;
    engine::Text* levelLabel_ = nullptr;
    int levelAtArrival_ = 1;
    bool villaShown_ = true;
    int starsArrived_ = 0;
};
