#pragma once

// The tile quest of the home screen: collect a target number of tiles of one kind before the
// quest's end, for one reward item. The board counts the quest's tiles into tempCount; the
// widget counts them into the stored progress step by step when the home scene comes up, and
// hands a completed quest's reward to the reward popup.

#include "engine/Node.h"
#include "engine/Widgets.h"
#include "foundation/ItemManager.h"

#include <array>
#include <memory>
#include <string>

namespace engine {
class LoadingBar;
class Timeline;
} // namespace engine

class LayerQuestReward;

class ItemQuest : public engine::Node {
public:
    static constexpr int kUnlockLevel = 20;
    static constexpr int kKindCount = 4;
    static constexpr int kFirstKind = 1;
    static constexpr int kFirstTarget = 50;
    static constexpr int kRunningLimit = 172800;
    static constexpr int kFlySpriteCount = 15;

    struct RewardRow {
        int item;
        int amount;
    };
    static constexpr std::array<RewardRow, 14> kRewardTable{{{9, 10},
                                                             {7, 15},
                                                             {2, 1},
                                                             {14, 2000},
                                                             {18, 15},
                                                             {42, 3},
                                                             {8, 10},
                                                             {14, 4000},
                                                             {18, 15},
                                                             {5, 2},
                                                             {1, 1},
                                                             {14, 6000},
                                                             {14, 4000},
                                                             {0, 1}}};

    /// Tiles of the quest's kind collected on the board and not yet counted (may go negative).
    static int tempCount;
    /// The pending tiles complete the quest: the home play button and arrival queue wait.
    static bool willReward;

    static std::shared_ptr<ItemQuest> create();

    // --- stored quest (plain rules over the store) ---
    /// The stored quest kind 0..3, -1 before the first quest (or for a value out of range).
    static int getType();
    static std::string getTileFrameName();
    static std::string getTileFrameName2();
    /// The quest runs from player level 20.
    static bool isUnlocked();
    static bool isRewardPending() { return willReward; }
    /// A quest runs while its end lies 1 to 172,799 seconds ahead.
    static bool isRunning();
    static int getNextTarget(bool clear);
    /// The reward table's row for a target at a time.
    static int rewardRowFor(int target, int now);
    /// Starts a quest in the store (end time and kind only when none runs); the widget's
    /// startQuest also drops the shown reward.
    static void startQuestData();
    static int getTarget();
    static int getCurrent();
    static GameItem getRewardItem();
    static int getRewardAmount();
    /// The stored count has reached the stored target: the quest pays, whatever is pending.
    static bool isCompleted();

    // --- the widget ---
    bool init();
    void bindNode(engine::Node* layoutRoot, engine::Node* holder);
    void startQuest();
    void refreshView();
    void onTick();
    void animateProgress();
    void showTip();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type);
    bool tipShown = false;

private:
    void flyTiles();
    void completeQuest(bool showPopup);
    void closeTipLater();
    void onTileArrived(int index);
    void openTip();
    void closeTip();
    void updateProgress();
    LayerQuestReward* rewardPopup();
    void after(float seconds, void (ItemQuest::*step)());

    engine::Node* root_ = nullptr;
    engine::Node* holder_ = nullptr;
    std::shared_ptr<engine::Timeline> timeline_;
    engine::Node* button_ = nullptr;
    engine::Text* countdownText_ = nullptr;
    engine::Text* gainText_ = nullptr;
    engine::Node* tip_ = nullptr;
    engine::Text* titleText_ = nullptr;
    engine::Node* rewardHolder_ = nullptr;
    engine::LoadingBar* bar_ = nullptr;
    engine::Text* progressText_ = nullptr;
    std::array<engine::Node*, 4> tileImages_{};
};
