#include "scenes/SceneBase.h"

#include "engine/Director.h"
#include "events/dice/dreamdash/LayerDreamDash.h"
#include "foundation/ItemCoins.h"
#include "foundation/JavaBridge.h"
#include "platform/NativeCallbacks.h"
#include "scenes/LayerCoinStore.h"
#include "support/GameHarness.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

// The Java part reports purchases on its own thread while the engine's thread steps the scene
// and delivers: every report is delivered exactly once.
TEST(PurchaseThreads, PurchasesReportedWhileTheSceneStepsAreAllDelivered) {
    GameHarness::Options options;
    options.runEmptyScene = false;
    GameHarness h(options);
    installNativeCallbacks();
    engine::Director::getInstance().runWithScene(SceneBase::createScene());

    // Coin packs 1 and 2 (one per pass) and dice pack 20 (every pass), plus numbers that are no
    // product.
    constexpr int kRounds = 60;
    std::atomic<bool> done{false};
    std::thread billing([&h, &done] {
        for (int i = 0; i < kRounds; ++i) {
            h.java().completePurchase(1 + i % 2);
            h.java().completePurchase(20);
            h.java().completePurchase(47 + i);
        }
        done = true;
    });
    while (!done) {
        h.stepFrames(1);
    }
    billing.join();
    // One coin pack a second: drain what is left.
    for (int second = 0; second < kRounds + 1; ++second) {
        h.stepSeconds(1.0);
    }
    h.stepSeconds(1.0);
    platform::clearNativeCallbackHandlers();

    const int packCoins = LayerCoinStore::coinsCount[0] + LayerCoinStore::coinsCount[1];
    EXPECT_EQ(ItemCoins::getCoins(), ItemCoins::kDefaultCoins + kRounds / 2 * packCoins);
    EXPECT_EQ(h.storedInt("dice_count", 3), 3 + kRounds * 6);
    EXPECT_EQ(h.storedInt("item_bought1", -1), 0);
    EXPECT_EQ(h.storedInt("item_bought47", -1), -1);
}

} // namespace
