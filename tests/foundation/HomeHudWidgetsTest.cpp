/*
 * Binds the home screen's widgets to real layouts in a running scene and checks what they show and
 * do. A test writes its starting values to the store first, then loads a layout, binds the widget
 * to it, and drives it with taps, notices or stepped time. Results are read back from the layout's
 * nodes, the scene's children or the store. The store and a few static fields are the shared
 * state, so values that a widget reads at binding have to be in place before it is bound.
 */
#include "foundation/ItemLevelCoin100Per.h"
#include "foundation/ItemLives.h"
#include "foundation/ItemSettingButton.h"
#include "foundation/ItemVillaButton.h"
#include "foundation/ItemVillaProgressBar.h"
#include "foundation/ItemVillaStars.h"

#include "support/GameHarness.h"

#include "board/LayerLivesRefill.h"
#include "engine/LayoutLoader.h"
#include "engine/Node.h"
#include "engine/NotificationCenter.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemManager.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "scenes/LayerChestThreeRewards.h"
#include "scenes/LayerInbox.h"
#include "scenes/LayerLives.h"
#include "scenes/LayerSetting.h"
#include "villa/LayerVilla.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

std::shared_ptr<engine::Node> addLayout(GameHarness& h, const char* path) {
    auto root = engine::loadLayout(path);
    h.runningScene()->addChild(root);
    return root;
}

// Gives null when the path leads nowhere or to a node of another type. Callers dereference the
// result unchecked, so the path must name a Text.
engine::Text* text(engine::Node* root, const char* path) {
    return dynamic_cast<engine::Text*>(root->findPath(path));
}

// The address of the local counter serves as the observer's identity. The observer must be removed
// before returning, because its lambda refers to that local. Only notices posted while the action
// runs are counted.
int countNotices(const char* name, const std::function<void()>& action) {
    int n = 0;
    engine::NotificationCenter::getInstance().addObserver(&n, name, [&] { ++n; });
    action();
    engine::NotificationCenter::getInstance().removeAllObservers(&n);
    return n;
}

// Looks at direct children only and tells popups by their type, not their node name; each match
// adds a bool that counts as 1.
int threeRewardPopups(engine::Node* holder) {
    int n = 0;
    for (const auto& child : holder->getChildren()) {
        n += dynamic_cast<LayerChestThreeRewards*>(child.get()) != nullptr;
    }
    return n;
}

// Keeps the layout and the widget bound to it alive together; the two accessors look the labels up
// afresh at each call.
struct Lives {
    std::shared_ptr<engine::Node> root;
    std::shared_ptr<ItemLives> widget;
    engine::Text* state() const { return text(root.get(), "countdown"); }
    engine::Text* count() const { return text(root.get(), "count_text"); }
};

// Lives, period start and unlimited end time must already be stored, since the tests read the
// labels straight after binding.
Lives bindLives(GameHarness& h) {
    Lives l{addLayout(h, "lead/hud/lives.csb"), ItemLives::create()};
    l.widget->bindNode(l.root.get(), h.runningScene());
    return l;
}

} // namespace

// A life takes 1800 seconds to come back, so a period begun 600 seconds ago leaves 1200, shown as
// 20:00. With unlimited lives the label shows that time instead: 3700 seconds is 01:01:40. The
// count then becomes an 8 turned by 90 degrees, which reads as an infinity sign.
TEST(HomeHudWidgetsTest, LivesCounterShowsFullCountdownOrUnlimited) {
    struct Case {
        const char* what;
        int lives;
        int periodStartAgo; // -1: no period running
        int unlimitedSeconds;
        std::string state;
        std::string count;
        float rotation;
    };
    const Case cases[] = {
        {"full", 5, -1, 0, getStringById(9), "5", 0.0f},
        {"counting", 3, 600, 0, "20:00", "3", 0.0f},
        {"no period yet", 3, -1, 0, "00:00", "3", 0.0f},
        {"unlimited", 2, 600, 3700, "01:01:40", "8", 90.0f},
    };
    for (const Case& c : cases) {
        // A new harness for each row keeps one row's stored values out of the next; the unlimited
        // end time, for instance, is written only when a row asks for it.
        GameHarness h;
        setStoredInt("livesNum", c.lives);
        setStoredInt("lose_lives_time", c.periodStartAgo < 0 ? 0 : nowSeconds() - c.periodStartAgo);
        if (c.unlimitedSeconds > 0) {
            setStoredInt("unlimitied_live_end_time", nowSeconds() + c.unlimitedSeconds);
        }
        Lives l = bindLives(h);
        EXPECT_EQ(l.state()->getString(), c.state) << c.what;
        EXPECT_EQ(l.count()->getString(), c.count) << c.what;
        EXPECT_FLOAT_EQ(l.count()->getRotation(), c.rotation) << c.what;
        if (std::string(c.what) == "no period yet") {
            // Binding with lives missing and no period running stores the current time as the
            // start, although the label still reads 00:00 at that moment.
            EXPECT_EQ(h.storedInt("lose_lives_time"), nowSeconds()) << "the period starts at once";
        }
    }
}

// The life period keeps running under unlimited lives. It starts with 10 seconds left; after 3
// seconds the unlimited time is over and 7 remain. After 8 more, 1801 seconds have passed: one
// life is added at 1800 and the odd second counts towards the next period, hence 29:59.
TEST(HomeHudWidgetsTest, LivesCountDownEverySecondAndTheInfinityTurnsBack) {
    GameHarness h;
    setStoredInt("livesNum", 3);
    setStoredInt("lose_lives_time", nowSeconds() - 1790);
    setStoredInt("unlimitied_live_end_time", nowSeconds() + 2);
    Lives l = bindLives(h);
    EXPECT_FLOAT_EQ(l.count()->getRotation(), 90.0f);
    h.stepSeconds(3.0);
    EXPECT_EQ(l.count()->getString(), "3");
    EXPECT_FLOAT_EQ(l.count()->getRotation(), 0.0f);
    EXPECT_EQ(l.state()->getString(), "00:07");
    h.stepSeconds(8.0);
    EXPECT_EQ(l.count()->getString(), "4");
    EXPECT_EQ(l.state()->getString(), "29:59");
}

// With no life left the tap opens the refill popup, with one life the ordinary lives popup. The
// badge shows in the first half, where a count of 20 is stored for booster 34, and stays hidden in
// the second, where none is stored.
TEST(HomeHudWidgetsTest, LivesBadgeAndTapOpenTheRightPopup) {
    GameHarness h;
    setStoredInt("livesNum", 0);
    setStoredInt("booster_count34", 20);
    Lives l = bindLives(h);
    EXPECT_TRUE(l.root->findPath("speed_group/speed_badge")->isVisible());
    h.tap(l.root->getChildByName("btn_coin_store"));
    EXPECT_NE(dynamic_cast<LayerLivesRefill*>(h.runningScene()->getChildByName("LayerLivesRefill")),
              nullptr);
    EXPECT_EQ(h.runningScene()->getChildByName("LayerLives"), nullptr);

    GameHarness h2;
    setStoredInt("livesNum", 1);
    Lives l2 = bindLives(h2);
    EXPECT_FALSE(l2.root->findPath("speed_group/speed_badge")->isVisible());
    h2.tap(l2.root->getChildByName("btn_coin_store"));
    EXPECT_NE(dynamic_cast<LayerLives*>(h2.runningScene()->getChildByName("LayerLives")), nullptr);
}

// The badge is checked after half a second of stepped time, so it has to be visible while its loop
// is running, not just at binding.
TEST(HomeHudWidgetsTest, MailBadgeLoopsWhileAMailIsUnclaimedAndStopsOnTheNotice) {
    GameHarness h;
    LayerInbox::addMail(1, 500, nowSeconds());
    auto root = addLayout(h, "lead/hud/setting_button.csb");
    auto widget = ItemSettingButton::create();
    widget->bindNode(root.get(), h.runningScene());
    h.stepSeconds(0.5);
    EXPECT_TRUE(root->getChildByName("mail_badge")->isVisible());
    LayerInbox::deleteMail(0);
    // The widget learns of the change through this notice, and the badge must be gone within the
    // next half second.
    engine::NotificationCenter::getInstance().post("mail_changed");
    h.stepSeconds(0.5);
    EXPECT_FALSE(root->getChildByName("mail_badge")->isVisible());

    // Starts from a value other than 0, so the check after the tap proves that opening the
    // settings from here puts the type back to 0.
    LayerSetting::type = 1;
    h.tap(root->getChildByName("btn_setting"));
    EXPECT_NE(dynamic_cast<LayerSetting*>(h.runningScene()->getChildByName("LayerSetting")),
              nullptr);
    EXPECT_EQ(LayerSetting::type, 0);
}

TEST(HomeHudWidgetsTest, VillaButtonAndStars) {
    GameHarness h;
    auto button = addLayout(h, "lead/hud/villa_button.csb");
    auto villaButton = ItemVillaButton::create();
    villaButton->bindNode(button.get(), h.runningScene());
    EXPECT_EQ(
        countNotices("show_villa_view", [&] { h.tap(button->getChildByName("btn_coin_store")); }),
        1);

    LayerVilla::setStars(42);
    auto stars = addLayout(h, "lead/hud/villa_stars.csb");
    auto villaStars = ItemVillaStars::create();
    villaStars->bindNode(stars.get(), h.runningScene());
    EXPECT_EQ(text(stars.get(), "btn_coin_store/Text")->getString(), "42");
    LayerVilla::setStars(7);
    // The new star count is expected on the label after this explicit refresh.
    villaStars->refreshView();
    EXPECT_EQ(text(stars.get(), "btn_coin_store/Text")->getString(), "7");
    EXPECT_EQ(h.runningScene()->getChildByName(getEncString(ItemVillaStars::kNodeNameEntry)),
              villaStars.get());
}

// The count is limited by stars and by the pieces still to place. The rows fit a price of 3 stars
// in room 0 and 6 in rooms 1 and 4: 9 stars buy 3 pieces in room 0, and 100 stars buy 16 in room
// 4. With 23 of room 0's 24 pieces placed, 9 stars still give 1. Negative stars give 0.
TEST(HomeHudWidgetsTest, AffordablePieces) {
    struct Case {
        int room;
        int stars;
        int placed;
        int count;
    };
    const Case cases[] = {{0, 5, 0, 1},    {0, 9, 0, 3},     {0, 9, 23, 1},
                          {0, 9, 24, 0},   {1, 5, 0, 0},     {1, 12, 0, 2},
                          {4, 100, 0, 16}, {4, 1000, 20, 6}, {0, -5, 0, 0}};
    for (const Case& c : cases) {
        GameHarness h;
        LayerVilla::setStars(c.stars);
        setStoredInt("furnitureIndex_" + std::to_string(c.room), c.placed);
        EXPECT_EQ(ItemVillaProgressBar::getAffordableCount(c.room), c.count)
            << c.room << " " << c.stars << " " << c.placed;
    }
}

// The room starts one piece short of its milestone, so placing a single piece triggers the
// payment. The two rooms differ in whether the payment also raises the static villa gift flag.
TEST(HomeHudWidgetsTest, AVillaRoomPaysItsMilestoneOnceAndStandsFullAfter) {
    struct Case {
        int room;
        bool villaGift;
    };
    for (const Case c : {Case{1, true}, Case{4, false}}) {
        GameHarness h;
        // The flag is static and the first room sets it to true, so it has to be cleared before
        // the second room can prove that it leaves the flag alone.
        ItemVillaProgressBar::bShowVillaGift = false;
        const int size = ItemVillaProgressBar::kMilestones[static_cast<std::size_t>(c.room)][0];
        setStoredInt("furnitureIndex_" + std::to_string(c.room), size - 1);
        LayerVilla::setStars(0);
        auto root = addLayout(h, "lead/hud/villa_progress.csb");
        auto bar = ItemVillaProgressBar::create();
        bar->bindNode(root.get(), c.room, h.runningScene());
        EXPECT_EQ(text(root.get(), "progress_text")->getString(),
                  std::to_string(size - 1) + "/" + std::to_string(size));
        EXPECT_FALSE(root->getChildByName("badge")->isVisible());

        setStoredInt("furnitureIndex_" + std::to_string(c.room), size);
        bar->refreshLater();
        h.stepSeconds(1.4);
        // The collection is recorded in the store before the popup is checked for; this record is
        // what later refreshes must leave at 1.
        EXPECT_EQ(h.storedInt("villaCollectTimes_" + std::to_string(c.room)), 1);
        h.stepSeconds(3.0);
        EXPECT_EQ(threeRewardPopups(h.runningScene()), 1) << c.room;
        EXPECT_EQ(ItemVillaProgressBar::bShowVillaGift, c.villaGift) << c.room;

        // After the room's last milestone: the bar stands full and nothing more is paid.
        for (int i = 0; i < 3; ++i) {
            bar->refreshView(true);
            h.stepSeconds(3.0);
        }
        EXPECT_EQ(h.storedInt("villaCollectTimes_" + std::to_string(c.room)), 1);
        // An upper bound is enough here: the popup may still be open or already gone, but a second
        // one would mean a second payment.
        EXPECT_LE(threeRewardPopups(h.runningScene()), 1);
        EXPECT_FLOAT_EQ(root->getChildByName<engine::LoadingBar>("bar")->getPercent(), 100.0f);
        EXPECT_EQ(text(root.get(), "progress_text")->getString(),
                  std::to_string(size) + "/" + std::to_string(size));
    }
}

// Removes the bar 0.1 seconds after the refresh, while the gift is still owed, so removal itself
// has to pay it.
TEST(HomeHudWidgetsTest, AVillaGiftOwedWhenTheHomeSceneGoesIsPaidAtOnce) {
    GameHarness h;
    // A store without this value starts the balance at 5000, which would satisfy the lower bound
    // below even if nothing were paid.
    setStoredInt("goldCount", 0);
    setStoredInt("furnitureIndex_0", 24);
    auto root = addLayout(h, "lead/hud/villa_progress.csb");
    auto bar = ItemVillaProgressBar::create();
    bar->bindNode(root.get(), 0, h.runningScene());
    bar->refreshView(true);
    h.stepSeconds(0.1);
    bar->removeFromParent();
    EXPECT_GE(ItemCoins::getCoins(), 5000);
    EXPECT_LE(ItemCoins::getCoins(), 8000);
    const int coins = ItemCoins::getCoins();
    // The gift must have left the pending amounts when it was paid on removal; otherwise this call
    // would credit it a second time.
    ItemManager::creditPending();
    EXPECT_EQ(ItemCoins::getCoins(), coins);
}

// Three seconds of boost show as 00:03, then 00:02 after one second. After three seconds nothing
// is left and the layout hides, but the widget itself stays in the scene under its node name.
TEST(HomeHudWidgetsTest, CoinBoostCountsDownAndHidesBelowASecond) {
    GameHarness h;
    ItemManager::addUnlimitedTime(GameItem::CoinBoost, 3);
    auto root = addLayout(h, "lead/hud/coin_boost.csb");
    auto widget = ItemLevelCoin100Per::create();
    widget->bindNode(root.get(), h.runningScene());
    EXPECT_TRUE(root->isVisible());
    EXPECT_EQ(text(root.get(), "panel/match_coins/Text")->getString(), "00:03");
    h.stepSeconds(1.0);
    EXPECT_EQ(text(root.get(), "panel/match_coins/Text")->getString(), "00:02");
    h.stepSeconds(2.0);
    EXPECT_FALSE(root->isVisible());
    EXPECT_EQ(h.runningScene()->getChildByName(ItemLevelCoin100Per::kNodeName), widget.get());
    // The message after the check is evaluated only on failure, so front() is not called on an
    // empty list.
    EXPECT_TRUE(h.missingResources().empty()) << h.missingResources().front();
}
