#pragma once

// The daily reward: a seven-day cycle shown as a flower that grows one stage per claimed day.
// Watering claims today's coins (and boosters on the later days); missing a day starts again.

#include "engine/Geometry.h"
#include "foundation/ItemManager.h"
#include "foundation/PopupBase.h"
#include "scenes/PendingReward.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class SkeletonNode;
}

struct DailyRewardDay {
    int coins;
    int extraItems; // boosters drawn from kinds 3 and 4
};

class LayerDailyReward : public PopupBase {
public:
    static constexpr const char* kDayKey = "daily_time_day";
    static constexpr const char* kIndexKey = "daily_time_index";
    static constexpr int kCycleDays = 7;
    static constexpr int kMinLevel = 5;
    static constexpr int kCloseTag = 0;
    static constexpr int kWaterTag = 2;
    static constexpr std::array<DailyRewardDay, kCycleDays> kRewards{
        {{2000, 0}, {2500, 0}, {3000, 0}, {3500, 1}, {4000, 1}, {4500, 1}, {5000, 2}}};
    static constexpr std::array<const char*, 8> idleNames{"plant1", "plant2", "plant3", "plant4",
                                                          "plant5", "plant6", "plant7", "plant8"};
    static constexpr std::array<const char*, 7> growNames{
        "plant1_2", "plant2_3", "plant3_4", "plant4_5", "plant5_6", "plant6_7", "plant7_8"};
    static constexpr float growTime = 1.8333f;

    static bool hasShow;

    /// The cycle index of today given the last claim's day and index (-1: never), and whether
    /// the stored index must be reset to 0. A stored index outside 0..6 counts as never.
    struct DayIndex {
        int index;
        bool reset;
    };
    static DayIndex dayIndexFor(int today, int lastDay, int lastIndex);
    /// The x positions of count reward icons (1 to 3).
    static std::vector<float> rewardSlotsX(int count);

    static int getDayIndex();
    static bool shouldAutoShow();
    static void saveClaim();

    static std::shared_ptr<LayerDailyReward> create();

    void refreshView();
    void showRewards();
    void close();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

    engine::SkeletonNode* getFlower() const { return flower_; }
    engine::Node* getCell(int n) const; // n = 1..7
    engine::Node* getWaterButton() const { return waterButton_; }
    engine::Node* getCloseButton() const { return closeButton_; }
    const std::vector<engine::Node*>& getRewardIcons() const { return icons_; }
    GameItem getExtraKind(int i) const { return extraKinds_[static_cast<std::size_t>(i)]; }

private:
    void init();
    void water();
    void claim(int index);
    void launchIcon(std::size_t slot, int count, float delay, bool lastIcon);

    engine::Node* root_ = nullptr;
    engine::Node* textBox_ = nullptr;
    engine::Text* caption_ = nullptr;
    engine::Node* flowerHolder_ = nullptr;
    engine::SkeletonNode* flower_ = nullptr;
    engine::Node* waterButton_ = nullptr;
    engine::Node* closeButton_ = nullptr;
    engine::Node* backdrop_ = nullptr;
    std::array<engine::Node*, kCycleDays> cells_{};
    std::vector<engine::Node*> icons_;
    std::array<GameItem, 2> extraKinds_{GameItem::Lightning, GameItem::Lightning};
    std::vector<PendingReward> rewards_;
    bool watering_ = false;
};
