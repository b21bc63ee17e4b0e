#pragma once

// Free coins: up to four rewarded videos, each paying three rewards shown in advance (coins and
// sometimes a booster); once all four are used, one watch comes back for every full hour. The
// home-screen icon, the popup that shows the next rewards and asks for the video, and the popup
// that pays a watched video.

#include "engine/Node.h"
#include "engine/Widgets.h"
#include "foundation/ItemManager.h"
#include "foundation/PopupBase.h"
#include "scenes/PendingReward.h"

#include <array>
#include <functional>
#include <memory>

namespace engine {
class Timeline;
}

/// The watches left and the refill clock's start (0 while it is stopped).
struct FreeCoinsWatches {
    int watches = 4;
    int start = 0;
};

/// One refresh of the refill clock at now: a stopped clock starts when no watch is left, a start
/// in the future is a clock fault and restarts, and every full hour run gives a watch back (the
/// part of an hour already run still counts) until there are four again.
FreeCoinsWatches refillFreeCoinsWatches(FreeCoinsWatches state, int now);

/// The rewards of the next watch, drawn with draw() (the C library's rand): three coin amounts of
/// 1000..1150, then in four draws of five the slot now mod 3 becomes a booster of kind 3, 4 or 2
/// (kind 2 twice when now mod 100 is 27 or less).
struct FreeCoinsRewards {
    std::array<GameItem, 3> items{};
    std::array<int, 3> counts{};
};
FreeCoinsRewards rollFreeCoinsRewards(const std::function<int()>& draw, int now);

class LayerFreeCoins : public PopupBase {
public:
    static constexpr const char* kWatchesKey = "free_coins_w_times";
    static constexpr const char* kStartKey = "free_coins_add_start_time";
    static constexpr int kMaxWatches = 4;
    static constexpr int kRefillSeconds = 3600;
    static constexpr int kNameEntry = 2730;
    static constexpr const char* kOpenSound = "qx_cla_harvard";
    static constexpr const char* kRevealSound = "qx_sou_washroom";
    enum ButtonTag : int { kCloseTag = 0, kWatchTag = 1, kRerollTag = 2 };

    // The rewards of the next watch, for this process only.
    static std::array<GameItem, 3> items;
    static std::array<int, 3> counts;

    /// The stored watches, kept within 0..4.
    static int getWatches();
    static int getStartTime();
    static void refillWatches();
    /// Watches + delta kept within 0..4; reaching 0 (or below) restarts the refill clock now.
    static void changeWatches(int delta);
    /// Seconds until the next watch comes back while none is left (negative once it is due).
    static int secondsToNextWatch();

    static std::shared_ptr<LayerFreeCoins> create();
    bool init();

    /// Draws the next rewards, redraws the slots and starts their reveal after delay.
    void rollRewards(float delay);
    void refreshView();
    void onTick();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

    engine::Widget* getWatchButton() const { return watchButton; }
    engine::Widget* getRerollButton() const { return rerollButton; }
    engine::Text* getUsedText() const { return usedText; }
    engine::Node* getCountdownGroup() const { return countdownGroup; }
    engine::Text* getCountdownText() const { return countdownText; }
    engine::Node* getUsedMark(int i) const { return usedMarks[static_cast<std::size_t>(i)]; }
    engine::Node* getRewardSlot(int i) const { return rewardSlots[static_cast<std::size_t>(i)]; }

private:
    void bindNodes();
    void showRewardIcons();

    engine::Node* layoutRoot = nullptr;
    engine::Timeline* timeline = nullptr;
    engine::Widget* closeButton = nullptr;
    engine::Widget* watchButton = nullptr;
    engine::Text* watchButtonText = nullptr;
    engine::Widget* rerollButton = nullptr;
    std::array<engine::Node*, 4> usedMarks{};
    engine::Text* usedText = nullptr;
    std::array<engine::Node*, 3> rewardSlots{};
    engine::Node* burstHolder = nullptr;
    engine::Node* countdownGroup = nullptr;
    engine::Text* countdownText = nullptr;
    // The reroll button stays disabled this long after a reroll, whatever the ticks redraw.
    bool rerollLocked_ = false;
};

class NodeFreeCoinsIcon : public engine::Node {
public:
    static constexpr int kMinLevel = 31;

    static std::shared_ptr<NodeFreeCoinsIcon> create();
    bool init() { return true; }

    void bindNode(engine::Node* layoutNode, engine::Node* home);
    void refreshView();
    void onTick();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type);

    engine::Widget* getButton() const { return iconButton; }
    engine::Text* getLabel() const { return iconLabel; }
    engine::Node* getMark() const { return iconMark; }
    engine::Text* getCount() const { return iconCount; }

private:
    engine::Node* layoutNode = nullptr;
    std::shared_ptr<engine::Timeline> timeline;
    engine::Widget* iconButton = nullptr;
    engine::Text* iconLabel = nullptr;
    engine::Node* iconMark = nullptr;
    engine::Text* iconCount = nullptr;
};

class LayerFreeCoinsReward : public PopupBase {
public:
    static constexpr float kFlyDelay = 1.5f;

    static std::shared_ptr<LayerFreeCoinsReward> create();
    bool init();

    GameItem getRewardKind(int i) const { return rewardKinds[static_cast<std::size_t>(i)]; }
    int getRewardAmount(int i) const { return rewardAmounts[static_cast<std::size_t>(i)]; }
    engine::Node* getRewardSlot(int i) const { return slots_[static_cast<std::size_t>(i)]; }

private:
    void flyRewards();

    engine::Node* layoutRoot = nullptr;
    std::array<GameItem, 3> rewardKinds{};
    std::array<int, 3> rewardAmounts{};
    std::array<engine::Node*, 3> slots_{};
    std::array<PendingReward, 3> held_;
    engine::Node* panel_ = nullptr;
};
