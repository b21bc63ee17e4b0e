/*
 * Checks the piggy bank from its timing rules to the pay-out of a bought bank. Plain functions
 * work out the period and the auto-show stage from numbers, LayerPiggyBank applies such rules to
 * stored values, and the popup, icon, save popup and pay-out tests build on that with a simulated
 * clock. getLeftTime() starts a period that is due, and starting one empties the bank, so tests
 * call it before they put coins in. A won level adds its coins at once, while a purchase first
 * holds the saved coins as pending and pays them at the collect or at the next launch.
 */
#include "events/offers/piggybank/LayerPiggyBank.h"

#include "board/BoardFixture.h"
#include "board/LayerLevelWin.h"
#include "engine/Director.h"
#include "engine/NotificationCenter.h"
#include "engine/Widgets.h"
#include "events/offers/piggybank/LayerPiggyBankOpen.h"
#include "events/offers/piggybank/PiggyBankIcon.h"
#include "foundation/ActivityManager.h"
#include "foundation/FlyCredit.h"
#include "foundation/ItemCoins.h"
#include "foundation/JavaBridge.h"
#include "foundation/LevelDataManager.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "scenes/LayerCoinStore.h"
#include "scenes/SceneBase.h"
#include "scenes/SceneGame.h"
#include "scenes/SceneHome.h"
#include "support/GameHarness.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Six days in seconds (6 * 86400). The pause after a period lasts just as long as the period
// itself.
constexpr int kPeriod = 518400;

// --- periods and auto-show stages ------------------------------------------------------------

TEST(PiggyBankRulesTest, PeriodAndPause) {
    constexpr int kNow = 800000000;
    // The level, the stored end and the current time are passed in, so the borders can be tested
    // to the second without a clock or a store. In the result, left is -1 when no bank runs, and
    // startsNew marks a period that begins with this call.
    struct Case {
        const char* name;
        int level;
        int end;
        PiggyPeriod period;
    };
    // An end of 0 lies far more than one period in the past, so the first call at level 25 starts
    // a period just as a finished pause does. The pause is counted from the end: kPeriod - 1
    // seconds after it the bank is still paused, one second later a new period starts. An end more
    // than kPeriod ahead is dropped for a full new period. Below level 25 even a running end gives
    // -1.
    const Case cases[] = {
        {"level 24", 24, 0, {-1, false}},
        {"first call at level 25", 25, 0, {kPeriod, true}},
        {"running", 25, kNow + 1000, {1000, false}},
        {"a whole period ahead", 25, kNow + kPeriod, {kPeriod, false}},
        {"an end too far ahead restarts", 25, kNow + kPeriod + 1, {kPeriod, true}},
        {"at the end", 25, kNow, {-1, false}},
        {"end of the pause", 25, kNow - (kPeriod - 1), {-1, false}},
        {"pause over", 25, kNow - kPeriod, {kPeriod, true}},
        {"a running period below level 25", 24, kNow + 1000, {-1, false}},
    };
    for (const Case& c : cases) {
        const PiggyPeriod got = piggyPeriodAt(c.level, c.end, kNow);
        EXPECT_EQ(got.left, c.period.left) << c.name;
        EXPECT_EQ(got.startsNew, c.period.startsNew) << c.name;
    }
}

// Stage 0 opens as soon as a period runs, stage 1 from 40000 coins, stage 2 from 65000, and stage
// 3 with less than 86400 seconds left. Stages 4 and 9 open nothing, and a bought bank stays
// closed.
TEST(PiggyBankRulesTest, AutoShowStages) {
    struct Case {
        int stage;
        int coins;
        bool bought;
        int left;
        bool shows;
    };
    // Limits are tried on both sides: 39999 and 40000 at stage 1, 86400 and 86399 at stage 3. At
    // stage 2 a count of 67500 passes too, because the rule is at least full, not exactly full.
    const Case cases[] = {
        {0, 0, false, kPeriod, true},   {0, 0, true, 5, false},
        {0, 0, false, -1, false},       {1, 39999, false, 5000, false},
        {1, 40000, false, 5000, true},  {1, 40000, true, 5000, false},
        {2, 64999, false, 5000, false}, {2, 67500, false, 5000, true},
        {2, 65000, false, -1, false},   {3, 0, false, 86400, false},
        {3, 0, false, 86399, true},     {3, 0, true, 100, false},
        {4, 65000, false, 100, false},  {9, 65000, false, 100, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(piggyStageShows(c.stage, c.coins, c.bought, c.left), c.shows)
            << c.stage << " " << c.coins << " " << c.bought << " " << c.left;
    }
}

// No timer starts a period; asking for the time left does. At level 24 the question leaves no end
// time in the store, and at level 25 the first call stores one a full period ahead.
TEST(PiggyBankTest, PeriodsStartLazilyAndClearTheBankAfterThePause) {
    GameHarness h;
    LevelDataManager::setLevel(24);
    EXPECT_EQ(LayerPiggyBank::getLeftTime(), -1);
    EXPECT_FALSE(h.store().has("piggy_endtime"));
    EXPECT_FALSE(LayerPiggyBank::shouldAutoShow());

    LevelDataManager::setLevel(25);
    EXPECT_EQ(LayerPiggyBank::getLeftTime(), kPeriod);
    EXPECT_EQ(readStoredEndTime("piggy_endtime"), nowSeconds() + kPeriod);
    LayerPiggyBank::addPiggyCoins(30000);
    LayerPiggyBank::setBought();

    // One second before the end the bank still runs. The next second brings left to -1 and begins
    // the pause.
    h.advanceClock(kPeriod - 1);
    EXPECT_EQ(LayerPiggyBank::getLeftTime(), 1);
    h.advanceClock(1);
    EXPECT_EQ(LayerPiggyBank::getLeftTime(), -1);
    h.advanceClock(kPeriod - 1);
    EXPECT_EQ(LayerPiggyBank::getLeftTime(), -1);
    // The end of a period does not empty the bank: the coins are still there in the last second of
    // the pause.
    EXPECT_EQ(LayerPiggyBank::getPiggyCoins(), 30000);
    h.advanceClock(1);
    // The clock is now a full kPeriod past the old end, so a new period starts, and with it the
    // coins and the bought flag are cleared.
    EXPECT_EQ(LayerPiggyBank::getLeftTime(), kPeriod);
    EXPECT_EQ(LayerPiggyBank::getPiggyCoins(), 0);
    EXPECT_FALSE(LayerPiggyBank::isBought());
}

// Replays one period as a list of arrivals. The stage moves on when the popup opens, so a
// condition that was used once does not open it again: at 10 seconds the bank already waits for
// 40000 coins.
TEST(PiggyBankTest, APeriodOpensItselfAtItsStartFrom40000WhenFullAndInItsLastDay) {
    GameHarness h;
    LevelDataManager::setLevel(30);
    // Each arrival: seconds into the period, coins dropped before it, whether the popup opens.
    struct Step {
        const char* name;
        int at;
        int coins;
        bool opens;
    };
    // The drops add up to 39999, 40000, 60000 and 67000 coins. With exactly 86400 seconds left the
    // last day has not begun; with 86399 it has.
    const Step steps[] = {
        {"start", 0, 0, true},
        {"again", 10, 0, false},
        {"39999", 20, 39999, false},
        {"40000", 30, 1, true},
        {"not full", 3600, 20000, false},
        {"full", 3610, 7000, true},
        {"two days left", kPeriod - 2 * 86400, 0, false},
        {"a day left", kPeriod - 86400, 0, false},
        {"last day", kPeriod - 86399, 0, true},
        {"no more", kPeriod - 60, 0, false},
    };
    int clock = 0;
    for (const Step& s : steps) {
        // The rows give seconds since the start of the period, so the clock moves by the
        // difference to the row before. The rows must therefore stay in time order.
        h.advanceClock(s.at - clock);
        clock = s.at;
        if (s.coins > 0) {
            LayerPiggyBank::addPiggyCoins(s.coins);
        }
        const bool opens = LayerPiggyBank::shouldAutoShow();
        EXPECT_EQ(opens, s.opens) << s.name;
        if (opens) {
            LayerPiggyBank::advanceShowStage();
        }
    }
    // Four openings took the stage from 0 to 4, where nothing more opens in this period.
    EXPECT_EQ(h.storedInt("piggy_show"), 4);
    EXPECT_EQ(h.storedInt("piggy_coins"), 67000) << "stored uncapped";
    EXPECT_EQ(LayerPiggyBank::getPiggyCoins(), 65000);
}

// --- the bank popup --------------------------------------------------------------------------

GameHarness::Options noScene() {
    // For tests that run a scene of their own in place of the harness's empty one.
    GameHarness::Options options;
    options.runEmptyScene = false;
    return options;
}

engine::Node* panelOf(PopupBase* popup) {
    return popup->getRoot()->getChildByName("panel");
}

// Needs a running scene. The returned shared_ptr keeps the popup object alive after the scene has
// dropped it, so a test that checks closing has to ask the scene by name.
std::shared_ptr<LayerPiggyBank> openBank(GameHarness& h) {
    auto bank = std::make_shared<LayerPiggyBank>();
    h.runningScene()->addChild(bank, 0, "LayerPiggyBank");
    h.stepSeconds(0.1);
    return bank;
}

TEST(PiggyBankPopupTest, HintBuyButtonAndBarFollowTheSavedCoins) {
    struct Case {
        int coins;
        bool buyable;
        std::string hint;
        float percent;
    };
    // The bar shows whole percents of 65000, rounded down: 39999 and 40000 are both about 61.5
    // percent and give 61, while 67500 counts as full. Below 40000 the hint names the coins still
    // missing, here 40000 - 39999 = 1.
    const std::vector<Case> cases{
        {39999, false, getStringById(580) + " 1 " + getStringById(581), 61.0f},
        {40000, true, getStringById(584), 61.0f},
        {65000, true, getStringById(589), 100.0f},
        {67500, true, getStringById(589), 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        GameHarness h;
        LevelDataManager::setLevel(30);
        // Starts the period now. If it started later, when the popup opens, it would clear the
        // coins stored on the next line.
        LayerPiggyBank::getLeftTime();
        setStoredInt("piggy_coins", c.coins);
        auto bank = openBank(h);
        engine::Node* panel = panelOf(bank.get());
        auto* buy = dynamic_cast<engine::Button*>(panel->getChildByName("btn_buy"));
        EXPECT_EQ(buy->isEnabled(), c.buyable);
        EXPECT_EQ(panel->getChildByName("buy_marker")->isVisible(), !c.buyable);
        auto* hint = dynamic_cast<engine::Text*>(panel->getChildByName("hint"));
        EXPECT_TRUE(hint->isVisible());
        EXPECT_EQ(hint->getString(), c.hint);
        EXPECT_FALSE(panel->getChildByName("last_day")->isVisible());
        EXPECT_FLOAT_EQ(
            dynamic_cast<engine::LoadingBar*>(panel->getChildByName("bar"))->getPercent(),
            c.percent);
    }
}

TEST(PiggyBankPopupTest, TheLastDayPanelReplacesTheHintAndTheBadgeCountsDown) {
    GameHarness h;
    LevelDataManager::setLevel(30);
    // 86399 seconds is the longest time left that still counts as the last day.
    storeEndTime("piggy_endtime", nowSeconds() + 86399);
    setStoredInt("piggy_coins", 41234);
    auto bank = openBank(h);
    engine::Node* panel = panelOf(bank.get());
    engine::Node* lastDay = panel->getChildByName("last_day");
    EXPECT_TRUE(lastDay->isVisible());
    EXPECT_FALSE(panel->getChildByName("hint")->isVisible());
    EXPECT_EQ(dynamic_cast<engine::Text*>(lastDay->getChildByName("coins"))->getString(), "41,234");
    auto* badge =
        dynamic_cast<engine::Text*>(h.findDeep("countdown_panel")->getChildByName("Text"));
    ASSERT_NE(badge, nullptr);
    // Two seconds on, 86397 seconds are left, which is 23:59:57. The 0.1 second spent in
    // openBank() does not use up a further whole second.
    h.stepSeconds(2);
    EXPECT_EQ(badge->getString(), "23:59:57");
}

// The check_show_layer notice lets the queue of popups go on. Closing the rules must not post it
// while the bank below is still open; closing the bank posts it once.
TEST(PiggyBankPopupTest, BuySendsOneMessageHelpOpensItsRulesAndCloseResumesTheQueue) {
    GameHarness h;
    LevelDataManager::setLevel(30);
    LayerPiggyBank::getLeftTime();
    setStoredInt("piggy_coins", 50000);
    auto bank = openBank(h);
    engine::Node* panel = panelOf(bank.get());
    ASSERT_TRUE(h.tap(panel->getChildByName("btn_buy")));
    // The purchase is not completed in this test, so the bank stays open after the tap and its
    // panel can be used further.
    EXPECT_EQ(h.messages(), std::vector<int>{68});

    ASSERT_TRUE(h.tap(panel->getChildByName("btn_help")));
    h.stepSeconds(0.5);
    auto* help =
        dynamic_cast<LayerPiggyBankHelp*>(h.runningScene()->getChildByName("LayerPiggyBankHelp"));
    ASSERT_NE(help, nullptr);
    int notices = 0;
    engine::NotificationCenter::getInstance().addObserver(&notices, "check_show_layer",
                                                          [&notices] { ++notices; });
    ASSERT_TRUE(h.tap(panelOf(help)->getChildByName("btn_close")));
    h.stepSeconds(0.5);
    EXPECT_EQ(h.runningScene()->getChildByName("LayerPiggyBankHelp"), nullptr);
    EXPECT_EQ(notices, 0) << "the rules popup is not one of the queue's";

    ASSERT_TRUE(h.tap(panel->getChildByName("btn_close")));
    h.stepSeconds(0.5);
    EXPECT_EQ(h.runningScene()->getChildByName("LayerPiggyBank"), nullptr);
    EXPECT_EQ(notices, 1);
    // The callback refers to the local notices, so it must not stay registered beyond this test.
    engine::NotificationCenter::getInstance().removeObserver(&notices, "check_show_layer");
}

// --- icon ------------------------------------------------------------------------------------

TEST(PiggyBankIconTest, ShowsWhileTheBankRunsWithItsBadgeInTheLastDay) {
    GameHarness h;
    LevelDataManager::setLevel(24);
    auto holder = engine::Node::create();
    h.runningScene()->addChild(holder);
    auto iconNode = engine::Button::create();
    holder->addChild(iconNode);
    auto icon = PiggyBankIcon::create();
    // Binding already brings the button up to date: at level 24 it is hidden without any step of
    // the clock.
    icon->bindNode(iconNode.get(), holder.get());
    EXPECT_FALSE(iconNode->isVisible());

    LevelDataManager::setLevel(25);
    // The icon checks the bank again as time passes, so the new level shows after a second's step.
    // The period starts lazily here too, which is why the countdown reads a full period.
    h.stepSeconds(1);
    EXPECT_TRUE(iconNode->isVisible());
    engine::Node* badge = h.findDeep("last_day");
    EXPECT_FALSE(badge->isVisible());
    auto* countdown = dynamic_cast<engine::Text*>(h.findDeep("countdown")->getChildByName("Text"));
    EXPECT_EQ(countdown->getString(), formatCountdown(kPeriod));

    // Leaves about 86400 seconds, and the step that follows takes the time under a day, where the
    // badge appears.
    h.advanceClock(kPeriod - 86400);
    h.stepSeconds(1);
    EXPECT_TRUE(badge->isVisible());
    // Set to -1 first, so that the value checked below must come from the tap.
    SceneHome::layerToShow = -1;
    EXPECT_TRUE(h.tap(iconNode.get()));
    EXPECT_EQ(SceneHome::layerToShow, kLayerPiggyBank);

    // A bought bank hides its icon although the period is still running.
    LayerPiggyBank::setBought();
    h.stepSeconds(1);
    EXPECT_FALSE(iconNode->isVisible());
}

// --- the save popup after a won level ------------------------------------------------------

class PiggyBankAddTest : public BoardFixture {
protected:
    // Counts the win popups instead of looking one up, so that a win opened twice is noticed.
    int winCount(LayerMahjongBoard* board) const {
        int count = 0;
        for (const auto& child : board->getChildren()) {
            count += dynamic_cast<LayerLevelWin*>(child.get()) != nullptr;
        }
        return count;
    }
    LayerPiggyBankAdd* savePopup() const {
        return harness.runningScene()->getChildByName<LayerPiggyBankAdd>("LayerPiggyBankAdd");
    }
    // A two-tile level at level 30 won by two taps.
    LayerMahjongBoard* winLevel() {
        LayerMahjongBoard* board = startSaved(30, {{0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}});
        setFaces(board, {7, 7});
        harness.tap(board->getTiles()[0].get());
        harness.tap(board->getTiles()[1].get());
        // Until the cleared board's finish opens one or the other.
        for (int frame = 0; frame < 600 && !savePopup() && winCount(board) == 0; ++frame) {
            // Stops at the first popup of either kind, so a test meets the save popup before its
            // animation has gone on. The limit of 600 frames lets a level that opens neither end
            // in a failed check and not in an endless loop.
            harness.stepFrames(1);
        }
        return board;
    }
};

// The 64000 coins leave the bank short of full, so the save popup opens, yet even the smallest
// drop of 3000 passes the cap. The total therefore shows 65000 while the store keeps the full sum.
TEST_F(PiggyBankAddTest, AWonLevelDropsCoinsAtOnceCountsThemDownAndOpensTheWinOnce) {
    // Marks the guide as shown already. Without it the popup would wait for a tap and the
    // countdown would not go on by itself.
    harness.store().setInt("piggy_guide", 1);
    LevelDataManager::setLevel(30);
    LayerPiggyBank::getLeftTime();
    LayerPiggyBank::addPiggyCoins(64000);
    LayerMahjongBoard* board = winLevel();
    LayerPiggyBankAdd* add = savePopup();
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(winCount(board), 0);
    EXPECT_GE(add->amount, 3000);
    EXPECT_LE(add->amount, 3999);
    EXPECT_EQ(harness.storedInt("piggy_coins"), 64000 + add->amount) << "in the bank at once";
    engine::Node* panel = add->getRoot()->getChildByName("panel");
    auto* total =
        dynamic_cast<engine::Text*>(panel->getChildByName("total")->getChildByName("Text"));
    EXPECT_EQ(total->getString(), "65000");
    auto* amount = dynamic_cast<engine::Text*>(panel->getChildByName("amount"));
    // Taken before the clock moves, so the texts below are compared with the starting amount.
    const int dropped = add->amount;
    EXPECT_EQ(amount->getString(), std::to_string(dropped));
    harness.stepSeconds(0.62);
    // After 0.62 seconds four fifths are left, cut to a whole number: a drop of 3501 would read
    // 2800.
    EXPECT_EQ(amount->getString(), std::to_string(static_cast<int>(dropped * 0.8f)));
    harness.stepSeconds(0.5);
    EXPECT_EQ(amount->getString(), "0");
    // About 3.2 seconds after the start the save popup has given way to the win popup. The further
    // three seconds show that no second win follows.
    harness.stepSeconds(2.1);
    EXPECT_EQ(savePopup(), nullptr);
    EXPECT_EQ(winCount(board), 1);
    harness.stepSeconds(3);
    EXPECT_EQ(winCount(board), 1);
}

// With no piggy_guide stored, the popup shows the guide within 0.6 seconds and then holds the win
// popup back for as long as nobody taps.
TEST_F(PiggyBankAddTest, TheFirstDropWaitsForATapBehindItsGuide) {
    LevelDataManager::setLevel(30);
    LayerPiggyBank::getLeftTime();
    LayerMahjongBoard* board = winLevel();
    LayerPiggyBankAdd* add = savePopup();
    ASSERT_NE(add, nullptr);
    engine::Node* guide = add->getRoot()->getChildByName("panel")->getChildByName("guide");
    EXPECT_FALSE(guide->isVisible());
    harness.stepSeconds(0.6);
    EXPECT_TRUE(guide->isVisible());
    EXPECT_EQ(harness.storedInt("piggy_guide"), 1) << "stored as the bubble shows";
    harness.stepSeconds(10);
    EXPECT_EQ(winCount(board), 0) << "waits for the tap";

    engine::Node* background = add->getRoot()->getChildByName("bg");
    ASSERT_TRUE(harness.tap(background));
    EXPECT_FALSE(guide->isVisible());
    // A second tap right after the first neither skips the animation nor opens a second win: the
    // one win comes between 2.5 and 2.7 seconds later.
    harness.tap(background);
    harness.stepSeconds(2.5);
    EXPECT_EQ(winCount(board), 0);
    harness.stepSeconds(0.2);
    EXPECT_EQ(winCount(board), 1);
    EXPECT_EQ(savePopup(), nullptr);
}

// A bank that cannot take coins is passed over, and the won level goes straight to its win popup.
TEST_F(PiggyBankAddTest, NoSavePopupWhenTheBankIsFullBoughtOrPaused) {
    const std::vector<std::function<void()>> states{
        [] { setStoredInt("piggy_coins", 65000); },
        [] { LayerPiggyBank::setBought(); },
        [] { storeEndTime("piggy_endtime", nowSeconds() - 10); },
    };
    for (std::size_t i = 0; i < states.size(); ++i) {
        SCOPED_TRACE(i);
        LevelDataManager::setLevel(30);
        // Undoes the state of the round before, such as the bought flag, and gives the next state
        // a fresh period to change.
        LayerPiggyBank::resetPeriod();
        states[i]();
        LayerMahjongBoard* board = winLevel();
        EXPECT_EQ(savePopup(), nullptr);
        EXPECT_EQ(winCount(board), 1);
        // Takes the finished board out of the scene before the next round starts its own.
        board->removeFromParent();
    }
}

// --- the bought bank's pay-out ---------------------------------------------------------------

// Buys a bank of 52000 coins and lets the level scene's delivery take the purchase.
void buyBankInALevel(GameHarness& h) {
    installNativeCallbacks();
    LevelDataManager::setLevel(30);
    LayerPiggyBank::getLeftTime();
    setStoredInt("piggy_coins", 52000);
    engine::Director::getInstance().runWithScene(SceneGame::createScene());
    h.stepSeconds(0.1);
    // Reports the product as bought without a tap on any popup. The second after it gives the
    // running level scene time to deliver.
    h.java().completePurchase(LayerPiggyBank::kProduct);
    h.stepSeconds(1.0);
}

// The payment has two steps. The delivery sets the bought flag and puts 52000 under the pending
// key; the collect adds them to the player's coins and sets the key back to 0.
TEST(PiggyBankOpenTest, AProductDeliveredInALevelPaysTheSavedCoinsOnceAtTheCollect) {
    GameHarness h(noScene());
    const int coins = ItemCoins::getCoins();
    buyBankInALevel(h);
    auto* open = h.runningScene()->getChildByName<LayerPiggyBankOpen>("LayerPiggyBankOpen");
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(LayerPiggyBank::isBought());
    EXPECT_EQ(h.storedInt(LayerCoinStore::counterKey(18)), 0);
    EXPECT_EQ(h.storedInt(ItemCoins::kPendingKey), 52000) << "held with the purchase";
    EXPECT_EQ(dynamic_cast<engine::BitmapText*>(
                  open->getRoot()->getChildByName("panel")->getChildByName("amount"))
                  ->getString(),
              "52,000");

    ASSERT_TRUE(h.tap(open->getRoot()->getChildByName("panel")->getChildByName("btn_collect")));
    h.stepSeconds(4);
    EXPECT_EQ(ItemCoins::getCoins(), coins + 52000);
    EXPECT_EQ(h.storedInt(ItemCoins::kPendingKey), 0);
    EXPECT_EQ(h.runningScene()->getChildByName("LayerPiggyBankOpen"), nullptr);
    // Further time after the pay-out must not add the coins again.
    h.stepSeconds(3);
    EXPECT_EQ(ItemCoins::getCoins(), coins + 52000);
    EXPECT_EQ(LayerPiggyBank::getPiggyCoins(), 52000) << "the stored coins stay";
}

TEST(PiggyBankOpenTest, ARelaunchBeforeTheCollectPaysTheSavedCoinsOnce) {
    GameHarness h(noScene());
    const int coins = ItemCoins::getCoins();
    // ready() is called once the delivery is done, so the kill falls between the delivery and the
    // collect. By then the bought flag is stored, but the player's coins have not grown.
    ASSERT_TRUE(h.playUntilKilled([&](const std::function<void()>& ready) {
        buyBankInALevel(h);
        ready();
    }));
    EXPECT_EQ(h.storedInt(LayerCoinStore::counterKey(18)), 0);
    EXPECT_EQ(h.storedInt("piggy_buy"), 1);
    EXPECT_EQ(ItemCoins::getCoins(), coins);
    // The launch pays what the killed process held.
    FlyCredit::payAllPending();
    EXPECT_EQ(ItemCoins::getCoins(), coins + 52000);
    // The first call used up what was held, so a repeated call pays nothing.
    FlyCredit::payAllPending();
    EXPECT_EQ(ItemCoins::getCoins(), coins + 52000);
}

TEST(PiggyBankOpenTest, ABankBoughtFromItsPopupIsDeliveredOnceAndCollected) {
    GameHarness h(noScene());
    installNativeCallbacks();
    auto policy = h.java().policy();
    // policy is a local copy, so the change takes effect with setPolicy(). From then on a tap on
    // buy is enough to have the purchase completed and delivered.
    policy.autoCompletePurchases = true;
    h.java().setPolicy(policy);
    LevelDataManager::setLevel(30);
    LayerPiggyBank::getLeftTime();
    // Above the cap on purpose: the store holds 67500, but the pay-out popup and the credited
    // coins stop at 65000.
    setStoredInt("piggy_coins", 67500);
    auto scene = SceneBase::createScene();
    engine::Director::getInstance().runWithScene(scene);
    auto bank = openBank(h);
    int notices = 0;
    engine::NotificationCenter::getInstance().addObserver(&notices, "check_show_layer",
                                                          [&notices] { ++notices; });
    const int coins = ItemCoins::getCoins();

    ASSERT_TRUE(h.tap(panelOf(bank.get())->getChildByName("btn_buy")));
    EXPECT_EQ(h.messages(), std::vector<int>{68});
    h.stepSeconds(1.0);
    // The local bank pointer still holds the popup object, so its removal is checked through the
    // scene.
    EXPECT_EQ(scene->getChildByName("LayerPiggyBank"), nullptr);
    EXPECT_EQ(notices, 1) << "the queue goes on when the delivery takes the bank";
    auto* open = scene->getChildByName<LayerPiggyBankOpen>("LayerPiggyBankOpen");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->getAmount(), 65000) << "the pay-out is capped";

    h.stepSeconds(2);
    ASSERT_TRUE(h.tap(open->getRoot()->getChildByName("panel")->getChildByName("btn_collect")));
    h.stepSeconds(4);
    EXPECT_EQ(ItemCoins::getCoins(), coins + 65000);
    EXPECT_EQ(scene->getChildByName("LayerPiggyBankOpen"), nullptr);
    // The pay-out popup adds no notice when it closes; the one counted came when the delivery
    // removed the bank.
    EXPECT_EQ(notices, 1);
    EXPECT_FALSE(LayerPiggyBank::shouldAutoShow()) << "a bought bank stays closed";
    EXPECT_TRUE(h.missingResources().empty());
    engine::NotificationCenter::getInstance().removeObserver(&notices, "check_show_layer");
}

} // namespace
