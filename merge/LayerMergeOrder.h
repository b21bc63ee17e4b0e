#pragma once

// The merge orders: items the player hands in for rewards, stored as "merge_order_datas" with the
// period's end "merge_order_end". The list is drawn anew every four hours or for 500 coins; the
// popup shows one row per order.

#include "merge/MergeOrderData.h"
#include "merge/MergePopup.h"

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace engine {
class ScrollView;
class Text;
} // namespace engine

class ItemMergeOrderCell;

class LayerMergeOrder : public MergePopup {
public:
    static constexpr const char* kNodeName = "LayerMergeOrder";
    /// Posted whenever the list in memory was built again.
    static constexpr const char* kListChangedNotice = "merge_order_list_change";
    static constexpr int kRedrawPrice = 500;
    static constexpr int kRows = 7;
    enum Tag { kTagClose = 0, kTagRedraw = 1, kTagFirstRow = 2 };

    /// The orders, in slot order.
    static std::vector<MergeOrderData> datas;

    /// The slots the collection opens: 0, 3, 4, 5 or 7.
    static int orderSlotCount();
    /// Seconds left of the period; negative when it has just run out (a new one starts).
    static int getRefreshLeftTime();
    /// Makes the list current; true when some order can be completed now.
    static bool loadOrders();
    /// Draws a whole new list (nothing below three slots) and stores it.
    static bool generateOrders();
    /// Fills a normal order of the level from its reward row.
    static void fillOrder(int level, MergeOrderData& order, std::span<const int> kinds,
                          std::span<const int> amounts);
    /// A new season: no list and no period, in the store and in memory.
    static void reset();

    enum class Completion { kNoOrder, kMissing, kNoRoom, kCompleted };
    /// Hands in order i's two items, as they are owned now, for its reward: the items taken, the
    /// board (with any stones won) and the reward in flight are one batch. fly starts the flight
    /// inside that batch.
    static Completion completeOrder(int i, const std::function<void(const MergeOrderData&)>& fly);

    /// Null when its layout is missing.
    static std::shared_ptr<LayerMergeOrder> create();
    ~LayerMergeOrder() override;

    void refreshView();
    void onTick(float dt);
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

    engine::ScrollView* list = nullptr;
    engine::Text* countdownText = nullptr;
    std::array<engine::Node*, kRows> rows{};
    std::array<ItemMergeOrderCell*, kRows> cells{};

private:
    bool init();
    void refreshRows();
    /// Shows the time left; true when the period ran out and the list was drawn again.
    bool countdownStep();
    void close(const char* sound);
    void redrawForCoins();
    void complete(int row);
};
