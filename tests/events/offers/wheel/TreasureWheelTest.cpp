/*
 * Checks the treasure wheel from its plain rules up to the played screen. The rule tests feed
 * fixed draws and stored strings to free functions; the state tests drive the static members of
 * LayerTreasureWheel through the harness's store and clock. The screen tests start a run through
 * ActivityManager in startWheel, find buttons by node name and step time to set points of the
 * animations. The wheel's state is static and outlives a test, so tests that need the store build
 * their harness first, and the cached end time is set to -1 before a new run is read.
 */
#include "events/offers/wheel/LayerTreasureWheel.h"

#include "engine/Director.h"
#include "engine/NotificationCenter.h"
#include "engine/Widgets.h"
#include "events/offers/wheel/LayerSaleTreasureWheelComplete.h"
#include "events/offers/wheel/LayerSaleTreasureWheelHelp.h"
#include "events/offers/wheel/LayerTreasureWheelOffer.h"
#include "events/offers/wheel/LayerTreasureWheelOfferX100.h"
#include "foundation/ActivityManager.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemManager.h"
#include "foundation/JavaBridge.h"
#include "foundation/LevelDataManager.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "scenes/LayerCoinStore.h"
#include "scenes/SceneBase.h"
#include "support/GameHarness.h"

#include <cstddef>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Hands out the given draws in order.
std::function<int()> drawsOf(std::vector<int> draws, std::size_t& used) {
    // The returned function owns the vector, but used refers to the caller's counter, which has to
    // outlive it. at() throws once a rule asks for more draws than the case lists, so a rule that
    // keeps redrawing ends the test instead of looping forever.
    return [draws = std::move(draws), &used] { return draws.at(used++); };
}

// Plays the part of the stored big prize list: true just for the listed sectors. It gives sector 0
// no special treatment, unlike listMarksBigPrize, so a case has to name 0 itself.
std::function<bool(int)> bigPrizeIn(std::vector<int> sectors) {
    return [sectors = std::move(sectors)](int s) {
        for (int big : sectors) {
            if (big == s) {
                return true;
            }
        }
        return false;
    };
}

// Pins where the booster wheel lands for a purchase count and how many draws that takes. Counts 0,
// 1 and 3 redraw while the draw is an x100 sector, count 4 redraws until it is one, and counts 5
// and 9 take the first draw. With count 3 and sectors 0, 2 and 5 big, the draws 2, 5 and 0 are
// refused and 7 is taken, so four draws are used.
TEST(TreasureWheelRulesTest, PurchaseCountSteersTheBoosterWheel) {
    struct Case {
        const char* name;
        int boughtTimes;
        std::vector<int> big;
        std::vector<int> draws;
        int sector;
        std::size_t drawsUsed;
    };
    // Two cases guard the edges. With all eight sectors x100 an early purchase could never find an
    // ordinary one, so the first draw, 3, stands. A draw of 8 is one past the last sector and
    // becomes 0.
    const Case cases[] = {
        {"first purchase skips x100", 1, {0}, {0, 0, 5}, 5, 3},
        {"third purchase skips every x100", 3, {0, 2, 5}, {2, 5, 0, 7}, 7, 4},
        {"no purchase counted is steered like the first", 0, {0}, {0, 3}, 3, 2},
        {"fourth purchase waits for an x100", 4, {0, 6}, {1, 2, 6}, 6, 3},
        {"fourth purchase: sector 0 always qualifies", 4, {0}, {3, 0}, 0, 2},
        {"fifth purchase takes the first draw", 5, {0}, {0}, 0, 1},
        {"later purchases take any ordinary draw", 9, {0}, {4}, 4, 1},
        {"every sector x100: the draw stands", 2, {0, 1, 2, 3, 4, 5, 6, 7}, {3}, 3, 1},
        {"a draw off the wheel reads as sector 0", 7, {0}, {8}, 0, 1},
    };
    for (const Case& c : cases) {
        // Starts again at 0 for each case, because drawsOf advances it by reference.
        std::size_t used = 0;
        EXPECT_EQ(chooseWheelRightSector(c.boughtTimes, bigPrizeIn(c.big), drawsOf(c.draws, used)),
                  c.sector)
            << c.name;
        // Shows that the rule refused the draws before its result and stopped right at the first
        // acceptable one.
        EXPECT_EQ(used, c.drawsUsed) << c.name;
    }
}

// The list is a string of eight numbers joined by asterisks, one for each sector. Marking writes
// it back at full length: missing entries become 0, a ninth is dropped and the other values are
// kept. So "0*2*0*0*0*0*0*0*1" marked at 0 becomes "1*2*0*0*0*0*0*0".
TEST(TreasureWheelRulesTest, BigPrizeListKeepsEightEntries) {
    struct Case {
        const char* stored;
        int mark;
        const char* result;
    };
    // Marking sector 3 when it is already marked leaves the string as it was, so a mark can be
    // repeated without harm.
    const Case cases[] = {
        {"", 3, "0*0*0*1*0*0*0*0"},
        {"0*0*0*1*0*0*0*0", 6, "0*0*0*1*0*0*1*0"},
        {"0*1", 4, "0*1*0*0*1*0*0*0"},
        {"0*0*0*1*0*0*0*0", 3, "0*0*0*1*0*0*0*0"},
        {"0*2*0*0*0*0*0*0*1", 0, "1*2*0*0*0*0*0*0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(markBigPrizeSector(c.stored, c.mark), c.result) << c.stored << " + " << c.mark;
    }
    struct Read {
        const char* stored;
        int sector;
        bool big;
    };
    // Reading is lenient. Sector 0 is big even with nothing stored, and a sector beyond the end of
    // a short list is not. A number other than 0, such as 7, marks a big prize, while text such as
    // x does not. Sector 8 is off the wheel and reads false even with eight ones stored.
    const Read reads[] = {
        {"", 0, true},          {"", 1, false},
        {"0*1", 1, true},       {"0*1", 2, false},
        {"0*0*7*0", 2, true},   {"0*x*0", 1, false},
        {"0*1*1*1", -1, false}, {"1*1*1*1*1*1*1*1", 8, false},
    };
    for (const Read& r : reads) {
        EXPECT_EQ(listMarksBigPrize(r.stored, r.sector), r.big) << r.stored << " @" << r.sector;
    }
}

// Follows the marks through the prizes, a reopened store and a reset. The count starts at 1
// because sector 0 is big without being in the list; marking 3 and 5 makes it 3. The booster prize
// depends on the mark: 100 at the marked sector 5, 12 at the unmarked sector 1.
TEST(TreasureWheelTest, ClaimedSectorsBecomeBigPrizesForTheRunOnly) {
    GameHarness h;
    LayerTreasureWheel::reset();
    EXPECT_EQ(LayerTreasureWheel::countBigPrizeSectors(), 1);
    LayerTreasureWheel::setBigPrizeSector(3);
    LayerTreasureWheel::setBigPrizeSector(5);
    EXPECT_EQ(h.storedString("treasure_wheel_elite"), "0*0*0*1*0*1*0*0");
    EXPECT_EQ(LayerTreasureWheel::countBigPrizeSectors(), 3);
    // Set by hand in place of a spin: the right index picks the boosters and the left one the
    // coins.
    LayerTreasureWheel::rewardIndexRight = 5;
    LayerTreasureWheel::rewardIndexLeft = 2;
    EXPECT_EQ(LayerTreasureWheel::getBoosterPrize(), 100);
    EXPECT_EQ(LayerTreasureWheel::getCoinsPrize(), 16000);
    LayerTreasureWheel::rewardIndexRight = 1;
    EXPECT_EQ(LayerTreasureWheel::getBoosterPrize(), 12);

    // After this the marks have to come from storage, so a list kept only in memory would fail
    // here.
    h.reopenStore();
    EXPECT_EQ(LayerTreasureWheel::countBigPrizeSectors(), 3);
    LayerTreasureWheel::reset();
    EXPECT_EQ(LayerTreasureWheel::countBigPrizeSectors(), 1);
    EXPECT_EQ(h.storedString("treasure_wheel_elite"), "");
}

// Two counts are at work: the spins still waiting, which isBought asks about, and the purchases of
// this run, which getBoughtTimes returns. setBought(true) raises both and setBought(false) takes
// one waiting spin. reset clears the purchase count but leaves the waiting spins, so a paid spin
// carries over into the next run. Here two purchases less one spin leave one after the reset.
TEST(TreasureWheelTest, EveryPurchaseIsOneSpinAndResetKeepsWaitingSpins) {
    GameHarness h;
    LayerTreasureWheel::reset();
    EXPECT_FALSE(LayerTreasureWheel::isBought());
    LayerTreasureWheel::setBought(true);
    LayerTreasureWheel::setBought(true);
    EXPECT_EQ(LayerTreasureWheel::getBoughtTimes(), 2);
    EXPECT_EQ(h.storedInt("treasure_wheel_bought"), 2);

    LayerTreasureWheel::setBought(false);
    EXPECT_TRUE(LayerTreasureWheel::isBought());
    LayerTreasureWheel::reset();
    EXPECT_TRUE(LayerTreasureWheel::isBought());
    EXPECT_EQ(LayerTreasureWheel::getBoughtTimes(), 0);
    // The first call takes the last waiting spin and the second finds none. The count has to stop
    // at 0; if it went negative, the next purchase would give no spin.
    LayerTreasureWheel::setBought(false);
    LayerTreasureWheel::setBought(false);
    EXPECT_FALSE(LayerTreasureWheel::isBought());
    EXPECT_EQ(h.storedInt("treasure_wheel_bought"), 0);
}

// getLeftTime answers -1 both before a run and from the second it ends. shouldAutoShow is true
// during the first run until markShown, and the second run shows that this mark survives a reset.
TEST(TreasureWheelTest, RunLastsADayAndShowsItselfOncePerInstall) {
    GameHarness h;
    EXPECT_EQ(LayerTreasureWheel::getLeftTime(), -1);
    EXPECT_FALSE(LayerTreasureWheel::shouldAutoShow());
    // reset writes only the key; the scheduler refreshes the cache when it starts a run.
    LayerTreasureWheel::endTime = -1;
    LayerTreasureWheel::reset();
    EXPECT_EQ(readStoredEndTime("treasure_wheel_endtime"), nowSeconds() + 86400);
    EXPECT_EQ(LayerTreasureWheel::getLeftTime(), 86400);
    EXPECT_TRUE(LayerTreasureWheel::shouldAutoShow());
    LayerTreasureWheel::markShown();
    EXPECT_FALSE(LayerTreasureWheel::shouldAutoShow());
    // Goes exactly to the end: with 86400 of 86400 seconds gone the run counts as over, not as
    // having 0 seconds left.
    h.advanceClock(86400);
    EXPECT_EQ(LayerTreasureWheel::getLeftTime(), -1);
    // Dropping the old cached end makes the second run visible, so the false below comes from the
    // shown mark and not from a finished run.
    LayerTreasureWheel::endTime = -1;
    LayerTreasureWheel::reset();
    EXPECT_FALSE(LayerTreasureWheel::shouldAutoShow());
}

// --- the screen, played through ---------------------------------------------------------------

constexpr int kWheelNameEntry = 2639;

// startWheel runs a scene of its own, so the harness is told not to run its empty one.
GameHarness::Options noScene() {
    GameHarness::Options options;
    options.runEmptyScene = false;
    return options;
}

// Needs a popup whose root is already built; startWheel steps the scene once before it hands the
// wheel out.
engine::Node* panelOf(PopupBase* popup) {
    return popup->getRoot()->getChildByName("panel");
}

// The scene pointer owns the node tree and wheel is a plain pointer into it, valid while the scene
// keeps the layer. A test that looks at the wheel after its close has to take a shared_ptr
// beforehand.
struct WheelRun {
    std::shared_ptr<SceneBase> scene;
    LayerTreasureWheel* wheel = nullptr;
};

// Starts event 7 through the scheduler and opens its screen on a scene that delivers purchases.
WheelRun startWheel(GameHarness& h) {
    // Callbacks and purchase policy are in place before anything is tapped, so a buy button leads
    // to a delivery once time is stepped.
    installNativeCallbacks();
    auto policy = h.java().policy();
    policy.autoCompletePurchases = true;
    h.java().setPolicy(policy);
    LevelDataManager::setLevel(40);
    // Forgets an end time cached by an earlier test, so that getLeftTime reads the run started
    // below.
    LayerTreasureWheel::endTime = -1;
    // At this second the scheduler's rotation tries the wheel first.
    h.setDateTime(2026, 3, 2, 10, 0, 1);
    // The clock has to be set before this call, which picks the event to start by the current
    // second.
    ActivityManager::init();
    EXPECT_TRUE(ActivityManager::isRunning(kActivityTreasureWheel));
    EXPECT_EQ(LayerTreasureWheel::getLeftTime(), LayerTreasureWheel::kRunLength);
    WheelRun run;
    run.scene = SceneBase::createScene();
    engine::Director::getInstance().runWithScene(run.scene);
    auto wheel = std::make_shared<LayerTreasureWheel>();
    run.scene->addChild(wheel, 0, getEncString(kWheelNameEntry));
    h.stepSeconds(0.1);
    // The local shared_ptr ends with this function; the scene's own reference keeps the layer
    // alive behind the plain pointer.
    run.wheel = wheel.get();
    return run;
}

// Null means that the prize popup is not open. The tests use this both to see that it has not come
// too early and that it has gone.
LayerSaleTreasureWheelComplete* prizeOn(engine::Node* scene) {
    return scene->getChildByName<LayerSaleTreasureWheelComplete>("LayerSaleTreasureWheelComplete");
}

// Plays one spin from its purchase to the end of the run. The order it pins is that the prizes are
// already paid when the popup shows, that the popup's claim starts the x100 conversion, and that
// the sector counts as x100 only late in that animation.
TEST(TreasureWheelScreenTest, ABoughtSpinPaysAtThePopupAndConvertsAfterItsClose) {
    GameHarness h(noScene());
    WheelRun run = startWheel(h);
    ASSERT_NE(run.wheel->getRoot(), nullptr);
    engine::Node* panel = panelOf(run.wheel);
    auto* countdown = dynamic_cast<engine::Text*>(
        panel->getChildByName("badge")->getChildByName("countdown_panel")->getChildByName("Text"));
    EXPECT_EQ(countdown->getString(), formatCountdown(86400));
    h.stepSeconds(1.0);
    EXPECT_EQ(countdown->getString(), formatCountdown(LayerTreasureWheel::getLeftTime()));
    int claims = 0;
    // The address of claims identifies the observer, and the callback writes to this local. The
    // same address removes it at the end, before the variable goes out of scope.
    engine::NotificationCenter::getInstance().addObserver(&claims, "treasure_wheel_claimed",
                                                          [&claims] { ++claims; });

    // Not bought: the spin button buys, the delivery makes the spin available.
    ASSERT_TRUE(h.tap(panel->getChildByName("btn_spin")));
    EXPECT_EQ(h.messages(), std::vector<int>{62});
    h.stepSeconds(1.0);
    // The stored counter is back at 0, so this purchase has been consumed and is not left to be
    // delivered again.
    EXPECT_EQ(h.storedInt(LayerCoinStore::counterKey(12)), 0);
    EXPECT_TRUE(LayerTreasureWheel::isBought());
    EXPECT_FALSE(panel->getChildByName("btn_buy")->isVisible());

    // Taken after the purchase and before the spin, so the differences below are the prizes of the
    // spin alone.
    const int coins = ItemCoins::getCoins();
    const int boosters = ItemManager::getItemCount(GameItem::Rocket);
    ASSERT_TRUE(h.tap(panel->getChildByName("btn_spin")));
    auto* close = dynamic_cast<engine::Widget*>(panel->getChildByName("btn_close"));
    EXPECT_FALSE(close->isEnabled()) << "no close while the wheels turn";
    h.stepSeconds(5.0);
    // Brackets the popup's arrival: not there 5.0 seconds after the tap, there at 5.5.
    EXPECT_EQ(prizeOn(run.scene.get()), nullptr);
    h.stepSeconds(0.5);
    LayerSaleTreasureWheelComplete* prize = prizeOn(run.scene.get());
    ASSERT_NE(prize, nullptr);

    // The first spin of a run never lands on an x100 sector.
    const int sector = LayerTreasureWheel::rewardIndexRight;
    // One purchase is counted and 0 is the only big sector at this point, so the rule for early
    // purchases redraws a 0.
    EXPECT_NE(sector, 0);
    // The plain table holds the right amount because the sector was ordinary when it was paid.
    // getBoosterPrize would answer 100 for the same index once the sector is converted.
    const int paid = LayerTreasureWheel::rewardBoosterCount[static_cast<std::size_t>(sector)];
    EXPECT_EQ(ItemManager::getItemCount(GameItem::Rocket), boosters + paid);
    EXPECT_EQ(ItemCoins::getCoins(),
              coins + LayerTreasureWheel::rewardCoinsCount[static_cast<std::size_t>(
                          LayerTreasureWheel::rewardIndexLeft)]);
    EXPECT_FALSE(LayerTreasureWheel::isBought());
    EXPECT_FALSE(LayerTreasureWheel::isBigPrizeSector(sector)) << "converted only after the close";

    ASSERT_TRUE(h.tap(panelOf(prize)->getChildByName("btn_claim")));
    // Timed from the claim, the marker is flying at 0.5 seconds, the label reads x100 at 1.7, the
    // sector is recorded by 3.2 and the close button works again by 4.7.
    h.stepSeconds(0.5);
    EXPECT_EQ(prizeOn(run.scene.get()), nullptr);
    EXPECT_EQ(claims, 1);
    // The x100 marker flies onto the landed sector, then the count rises.
    engine::Node* fly = panel->getChildByName("fly_marker_parent")->getChildByName("fly_x100");
    EXPECT_TRUE(fly->isVisible());
    EXPECT_FALSE(close->isEnabled()) << "no close while the sector turns x100";
    h.stepSeconds(1.2);
    auto* label = dynamic_cast<engine::Text*>(
        panel->getChildByName("sector" + std::to_string(sector))->getChildByName("Text"));
    EXPECT_EQ(label->getString(), "x100");
    EXPECT_FALSE(fly->isVisible());
    EXPECT_TRUE(panel->getChildByName("x100_" + std::to_string(sector))->isVisible());
    // The face of the wheel changes before the list does: the label already reads x100 while the
    // mark is not yet recorded.
    EXPECT_FALSE(LayerTreasureWheel::isBigPrizeSector(sector));
    h.stepSeconds(1.5);
    EXPECT_TRUE(LayerTreasureWheel::isBigPrizeSector(sector));
    // Sector 0, which is always big, plus the one just landed on.
    EXPECT_EQ(LayerTreasureWheel::countBigPrizeSectors(), 2);
    EXPECT_TRUE(panel->getChildByName("x100_panel")->isVisible());
    h.stepSeconds(1.5);
    EXPECT_TRUE(close->isEnabled());
    EXPECT_TRUE(panel->getChildByName("spin_hint")->isVisible());
    EXPECT_EQ(ItemManager::getItemCount(GameItem::Rocket), boosters + paid) << "paid once";
    EXPECT_EQ(label->getString(), "x100");

    // The run ends at its time.
    h.advanceClock(86400);
    EXPECT_EQ(LayerTreasureWheel::getLeftTime(), -1);
    // The next pass of the scheduler no longer counts it, nor starts it again in its cooldown.
    ActivityManager::init();
    EXPECT_FALSE(ActivityManager::isRunning(kActivityTreasureWheel));
    // One failure for each missing resource, so that the test output names them.
    for (const std::string& missing : h.missingResources()) {
        ADD_FAILURE() << missing;
    }
    engine::NotificationCenter::getInstance().removeObserver(&claims, "treasure_wheel_claimed");
}

// Purchases made ahead of a spin are counted, not kept as a yes or no. Both buy taps come before
// the first delivery, two spins follow, and a third tap on the spin button goes back to buying.
TEST(TreasureWheelScreenTest, TwoPurchasesBeforeASpinGiveTwoSpins) {
    GameHarness h(noScene());
    WheelRun run = startWheel(h);
    engine::Node* panel = panelOf(run.wheel);
    ASSERT_TRUE(h.tap(panel->getChildByName("btn_buy")));
    ASSERT_TRUE(h.tap(panel->getChildByName("btn_buy")));
    // Long enough for both purchases to be delivered, not just the first.
    h.stepSeconds(2.1);
    EXPECT_EQ(LayerTreasureWheel::getBoughtTimes(), 2);

    for (int spin = 0; spin < 2; ++spin) {
        SCOPED_TRACE(spin);
        ASSERT_TRUE(LayerTreasureWheel::isBought());
        ASSERT_TRUE(h.tap(panel->getChildByName("btn_spin")));
        h.stepSeconds(5.5);
        LayerSaleTreasureWheelComplete* prize = prizeOn(run.scene.get());
        ASSERT_NE(prize, nullptr);
        ASSERT_TRUE(h.tap(panelOf(prize)->getChildByName("btn_claim")));
        // The claim's conversion runs before the next spin.
        h.stepSeconds(4.5);
    }
    EXPECT_FALSE(LayerTreasureWheel::isBought());
    // Counted before the tap, because the two purchases above have already sent messages.
    const int messages = static_cast<int>(h.messages().size());
    ASSERT_TRUE(h.tap(panel->getChildByName("btn_spin")));
    EXPECT_EQ(static_cast<int>(h.messages().size()), messages + 1) << "no third spin: it buys";
}

// The first tap on close opens an offer and leaves the wheel open; the second tap closes it. The
// number of x100 sectors picks the offer: sector 0 alone gives entry 2640, while marking sector 4
// as well makes two and gives entry 2641.
TEST(TreasureWheelScreenTest, FirstCloseOffersASpinAndTheSecondCloses) {
    struct Case {
        const char* name;
        std::vector<int> bigSectors;
        int offerEntry;
    };
    const Case cases[] = {
        {"one x100 sector: the plain offer", {}, 2640},
        {"two x100 sectors: the x100 offer", {4}, 2641},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness h(noScene());
        WheelRun run = startWheel(h);
        for (int sector : c.bigSectors) {
            // Marked after the screen has opened, so the offer has to be chosen from the list as
            // it stands when close is tapped.
            LayerTreasureWheel::setBigPrizeSector(sector);
        }
        int resumed = 0;
        // Counts the notices that let the next queued layer show. The wheel's close sends one and
        // the offer's close must not, or another layer could come up while the wheel is still
        // open.
        engine::NotificationCenter::getInstance().addObserver(&resumed, "check_show_layer",
                                                              [&resumed] { ++resumed; });
        engine::Node* panel = panelOf(run.wheel);
        ASSERT_TRUE(h.tap(panel->getChildByName("btn_close")));
        h.stepSeconds(0.5);
        auto* offer =
            dynamic_cast<PopupBase*>(run.scene->getChildByName(getEncString(c.offerEntry)));
        ASSERT_NE(offer, nullptr);
        EXPECT_FALSE(run.wheel->isClosing());
        EXPECT_EQ(h.soundsPlayed().back(), "wonderful/qx_zoo_pity.ogg");

        ASSERT_TRUE(h.tap(panelOf(offer)->getChildByName("btn_buy")));
        EXPECT_EQ(h.messages(), std::vector<int>{62});
        ASSERT_TRUE(h.tap(panelOf(offer)->getChildByName("btn_close")));
        h.stepSeconds(0.5);
        EXPECT_EQ(run.scene->getChildByName(getEncString(c.offerEntry)), nullptr);
        EXPECT_EQ(resumed, 0) << "offers resume no queue";

        // Keeps the layer alive once the scene lets go of it; otherwise getParent below would be
        // called on a destroyed object.
        auto wheel = run.wheel->shared_from_this();
        ASSERT_TRUE(h.tap(panel->getChildByName("btn_close")));
        h.stepSeconds(0.5);
        EXPECT_EQ(wheel->getParent(), nullptr);
        EXPECT_EQ(resumed, 1);
        engine::NotificationCenter::getInstance().removeObserver(&resumed, "check_show_layer");
    }
}

// Only the plain offer's buy button is tapped, yet both offers go, because they answer the
// delivery and not the tap. One second later the plain one is already off the scene, while the
// x100 one is still closing and is gone half a second after that.
TEST(TreasureWheelScreenTest, ADeliveryTakesThePlainOfferAtOnceAndAnimatesTheX100OneOut) {
    GameHarness h(noScene());
    WheelRun run = startWheel(h);
    // Holding both pointers here lets the test ask for their parents after the scene has removed
    // them.
    auto plain = LayerTreasureWheelOffer::create();
    auto x100 = LayerTreasureWheelOfferX100::create();
    run.scene->addChild(plain, 0, getEncString(2640));
    run.scene->addChild(x100, 0, getEncString(2641));
    h.stepSeconds(0.1);
    ASSERT_TRUE(h.tap(panelOf(plain.get())->getChildByName("btn_buy")));
    h.stepSeconds(1.0);
    EXPECT_EQ(plain->getParent(), nullptr);
    EXPECT_TRUE(x100->isClosing());
    EXPECT_EQ(x100->getParent(), run.scene.get()) << "the x100 offer plays its closing frames";
    h.stepSeconds(0.5);
    EXPECT_EQ(x100->getParent(), nullptr);
    EXPECT_TRUE(LayerTreasureWheel::isBought());
}

// The help is a child of the scene and not of the wheel, so closing it has to leave the wheel in
// place.
TEST(TreasureWheelScreenTest, HelpOpensOverTheWheelAndCloses) {
    GameHarness h(noScene());
    WheelRun run = startWheel(h);
    ASSERT_TRUE(h.tap(panelOf(run.wheel)->getChildByName("btn_help")));
    auto* help =
        run.scene->getChildByName<LayerSaleTreasureWheelHelp>("LayerSaleTreasureWheelHelp");
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(h.soundsPlayed().back(), "wonderful/qx_bol_satisfiability.ogg");
    h.stepSeconds(2.0);
    ASSERT_TRUE(h.tap(panelOf(help)->getChildByName("btn_close")));
    h.stepSeconds(0.5);
    EXPECT_EQ(run.scene->getChildByName("LayerSaleTreasureWheelHelp"), nullptr);
    EXPECT_EQ(run.wheel->getParent(), run.scene.get());
}

TEST(TreasureWheelScreenTest, TheRulesDimTheScreenAt250) {
    GameHarness h(noScene());
    WheelRun run = startWheel(h);
    ASSERT_TRUE(h.tap(panelOf(run.wheel)->getChildByName("btn_help")));
    auto* help =
        run.scene->getChildByName<LayerSaleTreasureWheelHelp>("LayerSaleTreasureWheelHelp");
    ASSERT_NE(help, nullptr);
    engine::Node* bg = help->getRoot()->getChildByName("bg");
    // front() on an empty list is undefined behaviour, so the test stops here if bg has no
    // children.
    ASSERT_FALSE(bg->getChildren().empty());
    EXPECT_EQ(bg->getChildren().front()->getOpacity(), 250);
}

// Walks down the tree one name at a time. Once a name is not found, null is carried to the end of
// the path instead of being dereferenced; an empty path returns the panel itself.
engine::Node* inPanel(engine::Node* panel, std::initializer_list<const char*> path) {
    engine::Node* node = panel;
    for (const char* name : path) {
        node = node ? node->getChildByName(name) : nullptr;
    }
    return node;
}

std::string textIn(engine::Node* holder) {
    auto* text = holder ? dynamic_cast<engine::Text*>(holder->getChildByName("Text")) : nullptr;
    return text ? text->getString() : "<none>";
}

// Counts over the harness's whole list of played sounds, by full path, so the result is a running
// total and not the plays since the last check.
int timesPlayed(const GameHarness& h, const std::string& sound) {
    int n = 0;
    for (const std::string& played : h.soundsPlayed()) {
        n += played == "wonderful/" + sound + ".ogg" ? 1 : 0;
    }
    return n;
}

// Walks the screen through three states: not bought, bought and spinning. In each it checks
// captions, visible parts and running animations, then follows both wheels to their final angles
// and waits for the popup.
TEST(TreasureWheelScreenTest, BoughtCaptionsPulseAndLightsThenAnEasedTurnOntoTheSectors) {
    GameHarness h(noScene());
    WheelRun run = startWheel(h);
    engine::Node* panel = panelOf(run.wheel);
    const auto row = [](int n) { return CsvTextTable::getString("display_treasure_wheel.csv", n); };
    EXPECT_EQ(textIn(inPanel(panel, {"purchase_caption"})), row(2));
    EXPECT_EQ(textIn(inPanel(panel, {"single_x100"})), row(4));
    EXPECT_EQ(textIn(inPanel(panel, {"x100_panel", "x100_text1"})), row(18));
    EXPECT_EQ(textIn(inPanel(panel, {"x100_panel", "x100_text2"})), row(19));
    EXPECT_EQ(textIn(inPanel(panel, {"btn_spin", "caption_bought", "text"})), row(20));
    EXPECT_EQ(textIn(inPanel(panel, {"title"})), row(0));
    // Not bought: the buy side shows and nothing pulses.
    EXPECT_TRUE(inPanel(panel, {"purchase_caption"})->isVisible());
    EXPECT_FALSE(inPanel(panel, {"bought_only"})->isVisible());
    EXPECT_TRUE(inPanel(panel, {"btn_spin", "caption_not_bought"})->isVisible());
    EXPECT_FALSE(inPanel(panel, {"single_x100"})->isVisible());
    for (const char* lights : {"lights_left", "lights_right"}) {
        for (const auto& light : inPanel(panel, {lights})->getChildren()) {
            EXPECT_GT(light->getNumberOfRunningActions(), 0u) << light->getName();
        }
    }
    EXPECT_GT(inPanel(panel, {"spin_hint"})->getNumberOfRunningActions(), 0u);
    // Sector 0 carries its x100 marker from the start, without any claim.
    EXPECT_TRUE(inPanel(panel, {"x100_0"})->isVisible());
    EXPECT_FALSE(inPanel(panel, {"x100_1"})->isVisible());

    ASSERT_TRUE(h.tap(panel->getChildByName("btn_buy")));
    h.stepSeconds(1.0);
    engine::Node* spin = panel->getChildByName("btn_spin");
    EXPECT_TRUE(inPanel(panel, {"bought_only"})->isVisible());
    EXPECT_FALSE(inPanel(panel, {"purchase_caption"})->isVisible());
    EXPECT_TRUE(inPanel(panel, {"btn_spin", "caption_bought"})->isVisible());
    EXPECT_TRUE(inPanel(panel, {"single_x100"})->isVisible());
    // Stops in the middle of a pulse, when the button is larger than its normal size.
    h.stepSeconds(0.5);
    EXPECT_GT(spin->getScale(), 1.0f) << "a bought spin pulses";

    ASSERT_TRUE(h.tap(spin));
    // The tap has to end the pulse and restore the scale, or the button would stay enlarged while
    // the wheels turn.
    EXPECT_FLOAT_EQ(spin->getScale(), 1.0f);
    EXPECT_FALSE(inPanel(panel, {"spin_hint"})->isVisible());
    EXPECT_FALSE(inPanel(panel, {"btn_spin", "caption_bought"})->isVisible());
    engine::Node* right = panel->getChildByName("wheel_right");
    engine::Node* left = panel->getChildByName("wheel_left");
    // The wheel makes twelve full turns, 4320 degrees, less 45 for each sector, since eight
    // sectors share 360. Landing on sector 5 ends at 4320 - 225 = 4095, which brings that sector
    // to where sector 0 started.
    const float rightEnd = static_cast<float>(4320 - 45 * LayerTreasureWheel::rewardIndexRight);
    const float leftEnd = static_cast<float>(4320 - 45 * LayerTreasureWheel::rewardIndexLeft);
    h.stepSeconds(1.95);
    // Eased out twice: well past half the way at half the time.
    EXPECT_GT(right->getRotation(), rightEnd * 0.8f);
    EXPECT_LT(right->getRotation(), rightEnd);
    EXPECT_FALSE(inPanel(panel, {"highlight_right"})->isVisible());
    h.stepSeconds(2.0);
    EXPECT_FLOAT_EQ(right->getRotation(), rightEnd);
    // 3.95 seconds after the tap the right wheel has landed and is lit, while the left one lands
    // within the next half second. The landing sound therefore counts 1 here and 2 after the next
    // step.
    EXPECT_TRUE(inPanel(panel, {"highlight_right"})->isVisible());
    EXPECT_TRUE(inPanel(panel, {"mark_right"})->isVisible());
    EXPECT_FALSE(inPanel(panel, {"highlight_left"})->isVisible());
    EXPECT_EQ(timesPlayed(h, "qx_sea_modem"), 1);
    h.stepSeconds(0.5);
    EXPECT_FLOAT_EQ(left->getRotation(), leftEnd);
    EXPECT_TRUE(inPanel(panel, {"highlight_left"})->isVisible());
    EXPECT_EQ(timesPlayed(h, "qx_sea_modem"), 2);
    EXPECT_EQ(timesPlayed(h, "qx_fos_activity"), 2);
    // The popup waits until both wheels have landed and follows within the next second.
    EXPECT_EQ(prizeOn(run.scene.get()), nullptr);
    h.stepSeconds(1.0);
    EXPECT_NE(prizeOn(run.scene.get()), nullptr);
    EXPECT_TRUE(h.missingResources().empty());
}

// The target of coin flights is one static position shared by all counters. An opening wheel puts
// its own counter there and has to give the earlier value back when it closes, or coins would fly
// to a counter that is gone.
TEST(TreasureWheelScreenTest, CoinFlightsAfterTheWheelClosesAimAtTheCounterBelow) {
    GameHarness h(noScene());
    WheelRun run = startWheel(h);
    // The scene's own counter, bound before the wheel (as the home scene's is).
    const engine::Vec2 below{600.0f, 1230.0f};
    // Set by hand after the first wheel has opened, so this is the value that the second wheel
    // finds and must restore.
    ItemCoins::endPos = below;
    auto wheel = std::make_shared<LayerTreasureWheel>();
    run.scene->addChild(wheel, 0, "second wheel");
    h.stepSeconds(0.1);
    EXPECT_NE(ItemCoins::endPos, below) << "the wheel's counter takes the flights while open";
    // Skips the offer that the first close would bring up, so a single tap closes the wheel.
    wheel->firstCloseDone = true;
    ASSERT_TRUE(h.tap(panelOf(wheel.get())->getChildByName("btn_close")));
    h.stepSeconds(0.5);
    ASSERT_EQ(wheel->getParent(), nullptr);
    EXPECT_EQ(ItemCoins::endPos, below);
}

} // namespace
