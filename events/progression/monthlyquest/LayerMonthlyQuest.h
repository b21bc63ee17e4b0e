#pragma once

// The monthly quest: from the unlock level on every won level counts; every 10 counted levels
// reach one of 30 tiers, each with a free reward and a VIP reward that a purchase unlocks for the
// month. Its state is "monthly_finished_level", "monthly_vip", "monthly_index" (with the year in
// "monthly_year") and the claimed flags "monthly_collected" and "monthly_collected_vip"; the
// screen lists the tiers and claims them through the reward claim popup.

#include "foundation/ItemManager.h"
#include "foundation/PopupBase.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {
class ScrollView;
}

class LayerMonthlyQuest : public PopupBase {
public:
    static constexpr int kUnlockLevel = 67;
    static constexpr int kTiers = 30;
    static constexpr int kLevelsPerTier = 10;
    static constexpr int kNoReward = -1;
    static constexpr const char* kFinishedLevelsKey = "monthly_finished_level";
    static constexpr int kCloseTag = 0;
    static constexpr int kUnlockTag = 2;
    static constexpr int kBuyTag = 3;
    static constexpr int kBuyTag2 = 4;
    static constexpr int kVipClaimTag = 10;
    static constexpr int kFreeClaimTag = 50;
    static constexpr int kVipMessage = 69;

    // Per tier: the free and the VIP reward's kind and amount.
    static constexpr std::array<int, kTiers> noramlRewards{14, 5, 6, 4, 14, 3, 4, 5, 2,  14,
                                                           5,  6, 3, 4, 14, 3, 4, 5, 6,  14,
                                                           5,  6, 3, 4, 14, 0, 1, 2, 15, 14};
    static constexpr std::array<int, kTiers> normalCounts{1000, 1, 1, 1, 1500, 1, 1, 1, 1, 2000,
                                                          1,    1, 1, 1, 2500, 1, 1, 1, 1, 3000,
                                                          1,    1, 1, 1, 4000, 1, 1, 1, 1, 5000};
    static constexpr std::array<int, kTiers> vipRewards{37, 0, 1,  2,  14, 3, 4, 35, 36, 14,
                                                        5,  6, 34, 33, 14, 3, 4, 35, 36, 14,
                                                        5,  6, 34, 33, 14, 0, 1, 2,  4,  14};
    static constexpr std::array<int, kTiers> vipCounts{5, 5, 5,  5,  20000, 5, 5, 10, 10, 20000,
                                                       5, 5, 15, 15, 20000, 5, 5, 15, 15, 20000,
                                                       5, 5, 35, 35, 20000, 5, 5, 5,  5,  20000};

    /// The percent bonuses the VIP track grants; a new month takes them back.
    static constexpr std::array<GameItem, 4> kPercentKinds{
        GameItem::PercentLevelWinCoins, GameItem::PercentLifeRegeneration,
        GameItem::PercentLevelChestDiscount, GameItem::PercentStarChestDiscount};

    static std::vector<bool> collected;
    static std::vector<bool> collectedVip;

    /// Counts one won level from the unlock level on, after the month check.
    static void countFinishedLevel();
    /// True from the unlock level on.
    static bool isUnlocked();
    /// Stores that the VIP track was bought.
    static void setVip();
    static bool isVip();
    static int getFinished();
    /// Tiers reached: a tier every 10 counted levels (more than 30 once past 300).
    static int getReachedTiers();
    /// Reached tiers whose free reward (and, once bought, VIP reward) is not claimed yet.
    static int getClaimableCount();
    static void loadCollected();
    static void saveCollected();
    /// A new month: the counts, the claims, the VIP purchase and the percent bonuses go.
    static void reset();
    /// Resets the quest when the stored month or year is not the current one (a missing one is
    /// stored); from the unlock level on.
    static void checkMonth();

    void onEnter() override;
    /// Redraws an open screen from stored state.
    void refreshView();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;
    int refreshCount = 0; ///< redraws so far

    struct Row {
        engine::Node* node = nullptr;
        engine::Node* freeHalf = nullptr;
        engine::Node* vipHalf = nullptr;
        engine::Widget* freeClaim = nullptr;
        engine::Widget* vipClaim = nullptr;
        engine::Node* freeMark = nullptr;
        engine::Node* vipMark = nullptr;
        engine::Node* reached = nullptr;
    };
    const std::vector<Row>& getRows() const { return rows_; }
    engine::Node* getHeader() const { return header_; }
    engine::Node* getBuyButton() const { return buyButton_; }
    engine::Node* getCloseButton() const { return closeButton_; }
    engine::ScrollView* getList() const { return list_; }

private:
    void build();
    void drawHeader(engine::Node* panel);
    void addRows();
    void redraw();
    void drawRow(int m, bool vip, int reached);
    void claim(int tier, bool vip);
    void openVipUnlock();

    bool built_ = false;
    engine::Node* header_ = nullptr;
    engine::Node* completeText_ = nullptr;
    engine::Node* buyButton_ = nullptr;
    engine::Node* closeButton_ = nullptr;
    engine::ScrollView* list_ = nullptr;
    std::vector<Row> rows_;
};
