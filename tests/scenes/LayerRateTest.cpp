/*
 * Checks when the rate popup is offered and what its three buttons do. The first test runs the
 * plain decision through a table, then asks again through stored state, where the level, the
 * "good_time" counter and the static hasShow flag lead to the answer. The second test builds a
 * fresh harness per button, taps twice and follows the effect into the store, the sent messages
 * and the "check_show_layer" notice. hasShow is static and outlives a harness, so both tests clear
 * it before they create a popup.
 */
#include "scenes/LayerRate.h"

#include "support/GameHarness.h"

#include "engine/NotificationCenter.h"
#include "foundation/LevelDataManager.h"
#include "foundation/Localization.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(LayerRateTest, OfferedOnTheOfferLevelsUntilTwoPressesOnceARun) {
    struct Case {
        int level, presses;
        bool shown, offered;
    };
    // The rows sit on both sides of the limits: level 38 passes with 1 press and fails with 2, and
    // level 150 passes where 151 does not. A negative counter such as -3 still passes.
    const Case cases[] = {
        {21, 0, false, false}, {38, 1, false, true},   {38, 2, false, false},
        {7, 0, false, true},   {150, 0, false, true},  {151, 0, false, false},
        {20, 0, true, false},  {123, -3, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LayerRate::isOffered(c.level, c.presses, c.shown), c.offered)
            << c.level << " " << c.presses << " " << c.shown;
    }
    GameHarness h;
    LevelDataManager::setLevel(38);
    h.store().setInt("good_time", 1);
    LayerRate::hasShow = false;
    EXPECT_TRUE(LayerRate::shouldShow());
    h.runningScene()->addChild(LayerRate::create());
    // The flag was cleared above and the stored values are unchanged, so the popup itself has to
    // record that it was shown.
    EXPECT_FALSE(LayerRate::shouldShow()) << "once in this run";
}

struct RateButtonCase {
    const char* name;
    int tag;
    int pressesAfter;
    bool ratePageOpened;
};

TEST(LayerRateTest, EveryButtonClosesAndGoesOnWithTheQueueTheRateButtonCountsOnce) {
    const RateButtonCase cases[] = {
        {"btn_rate", LayerRate::kRateTag, 1, true},
        {"btn_later", LayerRate::kLaterTag, 0, false},
        {"btn_close", LayerRate::kCloseTag, 0, false},
    };
    for (const RateButtonCase& c : cases) {
        GameHarness h;
        loadLocalization();
        LayerRate::hasShow = false;
        int queueSteps = 0;
        int token = 0;
        engine::NotificationCenter::getInstance().addObserver(&token, "check_show_layer",
                                                              [&] { ++queueSteps; });
        auto popup = LayerRate::create();
        h.runningScene()->addChild(popup);
        engine::Node* button = h.findDeep(c.name);
        ASSERT_NE(button, nullptr) << c.name;
        EXPECT_EQ(button->getTag(), c.tag);
        h.tap(button);
        h.tap(button); // a second tap while it closes
        EXPECT_EQ(h.storedInt("good_time"), c.pressesAfter) << c.name;
        const auto messages = h.messages();
        EXPECT_EQ(std::count(messages.begin(), messages.end(), LayerRate::kRatePageMessage),
                  c.ratePageOpened ? 1 : 0)
            << c.name;
        h.stepSeconds(0.5);
        EXPECT_EQ(queueSteps, 1) << c.name;
        EXPECT_EQ(popup->getParent(), nullptr) << c.name;
        engine::NotificationCenter::getInstance().removeAllObservers(&token);
        EXPECT_TRUE(h.missingResources().empty());
    }
}

} // namespace
