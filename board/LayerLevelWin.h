#pragma once

// The popup of a cleared board. It settles the level's results as it opens (stars, level chest,
// monthly quest, tournament, win time, villa stars, the level's coins and the events' panels)
// and its buttons raise the player's level and leave the level scene.

#include "engine/Geometry.h"
#include "foundation/ActivityManager.h"
#include "foundation/PopupBase.h"
#include "scenes/PendingReward.h"

#include <memory>
#include <string>

class LayerLevelWin : public PopupBase {
public:
    static constexpr int kOpenEnd = 150;
    static constexpr int kRewardLevel = 6; ///< from here on the win shows its animation first

    /// One running event's panel in the popup's column: created (and crediting what it owes)
    /// for the stars of the won level at its place in the column (from 0), or null while its
    /// event does not run.
    struct EventPanel {
        EActivitiesType type;
        std::shared_ptr<engine::Node> (*create)(int stars, int place);
        const char* nodeName;
    };

    /// Adds an event's panel to the column (replacing the earlier one of its type; a null create
    /// removes it). Each event registers its own from the game's wiring.
    static void registerEventPanel(const EventPanel& panel);

    /// "last_win_time" as the popup (or the launch) found it.
    static int lastWinTime;
    /// Button presses since the process started; every other one below level 50 asks for an
    /// interstitial.
    static int interstitialCounter;

    /// 100 + 10 per 95 levels, raised by the monthly VIP percent.
    static int levelCoins(int level, int vipPercent);
    /// Where the i-th panel of the event column stands.
    static engine::Vec2 eventPanelPosition(int index);

    static std::shared_ptr<LayerLevelWin> create();
    /// Builds the popup and settles the level's progress.
    bool init();
    /// Pays and animates the reward; the board calls it once, right after creating the popup.
    void refreshView();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;
    /// The column of the running events' panels, in the order of the event types.
    void showEventTokens(int stars);

    int getLevelCoins() const { return levelCoins_; }
    bool isRewardPaid() const { return rewardPaid_; }
    /// The panel's controls (its buttons, title and coin texts).
    engine::Node* getPanel() const { return panel_; }

private:
    void placeEventPanel(const std::shared_ptr<engine::Node>& panel, const std::string& name,
                         int index);
    void showReward();
    void playCoinBoost();

    int level_ = 1;
    int levelCoins_ = 0;
    bool rewardPaid_ = false;
    bool leaving_ = false;
    // The coin boost's total, held as a pending credit from the reward on until it flies; the
    // popup's cleanup pays it when it goes first, the launch when the process was killed.
    PendingReward boost_;
    engine::Node* panel_ = nullptr;
    std::shared_ptr<engine::Timeline> panelTimeline_;
    std::shared_ptr<engine::Timeline> winTimeline_;
    engine::Text* totalText_ = nullptr;
    engine::Text* matchCoinsText_ = nullptr;
    engine::Text* levelCoinsText_ = nullptr;
    engine::Node* vipMarker_ = nullptr;
};
