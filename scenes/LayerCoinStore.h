#pragma once

// The coin store popup with its six coin packs, and the purchase counters of every store product:
// "item_bought<id>" counts the purchases the Java part reported and delivery has not yet credited.

#include "foundation/PopupBase.h"

#include <array>
#include <memory>
#include <string>

class LayerCoinStore : public PopupBase {
public:
    static constexpr int kPackCount = 6;
    static constexpr std::array<int, kPackCount> coinsCount{15000,  50000,  100000,
                                                            220000, 600000, 1500000};
    static constexpr std::array<float, kPackCount> g_afStorePrice{1.99f,  5.99f,  9.99f,
                                                                  19.99f, 49.99f, 99.99f};
    static constexpr int kOpenStart = 0;
    static constexpr int kOpenEnd = 35;
    static constexpr int kCloseStart = 80;
    static constexpr int kCloseEnd = 100;
    static constexpr float kTallScreenOffset = 160.0f;
    static constexpr int kZOrder = 1;
    /// The string-table entry of the store's node name.
    static constexpr int kNodeNameEntry = 2628;

    static std::shared_ptr<LayerCoinStore> create();
    /// Creates a store and adds it to parent at z 1 under its node name.
    static LayerCoinStore* open(engine::Node* parent);
    bool init();

    void refreshCoins();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

    /// True for the store products 1..46.
    static bool isStoreProduct(int id);
    static std::string counterKey(int id);
    static bool hasUndeliveredPurchase(int id);
    /// Counts a reported purchase up, or a delivered one down (never below 0), in one atomic
    /// store operation, so a report from the Java thread is never lost. Other ids are ignored.
    static void countPurchase(int id, bool bought);

private:
    engine::Text* coinsText_ = nullptr;
};
