/*
 * Checks the monthly quest: won levels raise a stored counter, each ten of them reach one of
 * thirty tiers, and a tier pays a free reward and, once VIP is bought, a second one. The tests
 * write the counter, the VIP flag and the claimed-flag strings to the store, then read the result
 * through the static helpers, the quest screen or the home icon. The simulated date matters as
 * much as the counter, because a change of month or year clears the quest. A final run wins real
 * boards, buys VIP and crosses into the next month.
 */
#include "events/progression/monthlyquest/LayerMonthlyQuest.h"
#include "events/progression/monthlyquest/LayerMonthlyVipComplete.h"
#include "events/progression/monthlyquest/LayerMonthlyVipUnlock.h"
#include "events/progression/monthlyquest/MonthlyQuestIcon.h"

#include "board/BoardFixture.h"
#include "board/LayerLevelWin.h"
#include "engine/Director.h"
#include "engine/KeyValueStore.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemManager.h"
#include "foundation/JavaBridge.h"
#include "foundation/LevelDataManager.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "scenes/SceneBase.h"
#include "support/GameHarness.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// The claim popup's flight and its closing, after which its dim layer is gone.
constexpr double kClaimSeconds = 2.6;
// The kinds that a single AllPercents item stands for: adding five of it adds five to each of
// these.
constexpr auto kPercents = LayerMonthlyQuest::kPercentKinds;

std::string textOf(engine::Node* node) {
    auto* text = dynamic_cast<engine::Text*>(node);
    return text ? text->getString() : std::string("<none>");
}

// Only direct children are searched and the first match wins. Null means none, which the monthly
// run also uses to prove that a popup has closed.
template <class T> T* childOfType(engine::Node* parent) {
    for (const auto& child : parent->getChildren()) {
        if (auto* found = dynamic_cast<T*>(child.get())) {
            return found;
        }
    }
    return nullptr;
}

class MonthlyQuestTest : public ::testing::Test {
protected:
    // Level 80 lies above the first counting level, 67, and the fixed date keeps the month check
    // independent of the day the tests run. Tests that need another level or month set it
    // themselves afterwards.
    void SetUp() override {
        loadLocalization();
        harness.setDateTime(2026, 3, 10, 12);
        LevelDataManager::setLevel(80);
    }
    // The scene owns the screen once this returns, so the pointer is good only until the screen is
    // removed or its scene goes away.
    LayerMonthlyQuest* open() {
        auto screen = std::make_shared<LayerMonthlyQuest>();
        harness.runningScene()->addChild(screen, 0, "LayerMonthlyQuest");
        harness.stepSeconds(0.5);
        return screen.get();
    }

    GameHarness harness;
};

// --- counting and the month ------------------------------------------------------------------

TEST_F(MonthlyQuestTest, WinsCountFromLevel67) {
    // The first pair names its type because the list's element type is deduced from it; the plain
    // braces after it then convert to the same type.
    for (const auto& [level, counted] : {std::pair{66, 0}, {67, 1}, {200, 1}}) {
        SCOPED_TRACE(level);
        // Cleared each round, or level 200 would read 2 after the win already counted at level 67.
        setStoredInt(LayerMonthlyQuest::kFinishedLevelsKey, 0);
        LevelDataManager::setLevel(level);
        LayerMonthlyQuest::countFinishedLevel();
        EXPECT_EQ(harness.storedInt(LayerMonthlyQuest::kFinishedLevelsKey), counted);
    }
}

TEST_F(MonthlyQuestTest, ANewMonthOrTheSameMonthAYearLaterResetsTheQuest) {
    // The month alone is not enough: March 2027 must reset a quest from March 2026. A store that
    // has the month but no year is taken as the current quest and keeps its progress.
    const struct {
        const char* what;
        int year;
        int month;
        bool storeYear;
        bool resets;
    } cases[] = {
        {"same month", 2026, 3, true, false},
        {"next month", 2026, 4, true, true},
        {"same month a year later", 2027, 3, true, true},
        {"no year stored yet", 2026, 3, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        harness.setDateTime(2026, 3, 10, 12);
        // Zero matches no calendar month, so the check that follows must take up March again,
        // whatever month and year the previous round left.
        setStoredInt("monthly_index", 0);
        LayerMonthlyQuest::checkMonth();
        EXPECT_EQ(harness.storedInt("monthly_index"), 3);
        if (!c.storeYear) {
            // Removed after the month check because that check writes the year; earlier removal
            // would be undone.
            harness.store().remove("monthly_year");
        }
        setStoredInt(LayerMonthlyQuest::kFinishedLevelsKey, 25);
        LayerMonthlyQuest::setVip();
        harness.store().setString("monthly_collected", "1*1");
        ItemManager::addItemCount(GameItem::AllPercents, 5);
        harness.setDateTime(c.year, c.month, 2, 12);
        LayerMonthlyQuest::countFinishedLevel();
        // The counter stands at 25 before this win. Without a reset it becomes 26; with one it is
        // 1 and not 0, because the reset runs first and the win then counts for the new month.
        EXPECT_EQ(harness.storedInt(LayerMonthlyQuest::kFinishedLevelsKey), c.resets ? 1 : 26);
        EXPECT_EQ(LayerMonthlyQuest::isVip(), !c.resets);
        EXPECT_EQ(harness.storedString("monthly_collected").empty(), c.resets);
        // Percent items belong to the month as well: the five of each kind added above must vanish
        // on a reset and survive otherwise.
        for (const GameItem kind : kPercents) {
            EXPECT_EQ(ItemManager::getItemCount(kind) == 0, c.resets);
        }
        EXPECT_EQ(harness.storedInt("monthly_index"), c.month);
        EXPECT_EQ(harness.storedInt("monthly_year"), c.year);
        // Rounds without a reset keep their five of each kind, so they are taken away before the
        // next round.
        ItemManager::addItemCount(GameItem::AllPercents, -100);
    }
}

TEST_F(MonthlyQuestTest, TheIconsBindInANewMonthResetsTheQuestFromLevel67Only) {
    // Binding the icon counts no win, so a reset leaves 0 here where a won level would leave 1. At
    // level 66 the old 40 stays, although the month has changed.
    for (const auto& [level, resets] : {std::pair{66, false}, {67, true}}) {
        SCOPED_TRACE(level);
        harness.setDateTime(2026, 3, 10, 12);
        // The second round starts from the state the first one left, so the level is raised again
        // and March re-established before the month moves on.
        LevelDataManager::setLevel(80);
        setStoredInt("monthly_index", 0);
        LayerMonthlyQuest::checkMonth();
        setStoredInt(LayerMonthlyQuest::kFinishedLevelsKey, 40);
        harness.setDateTime(2026, 4, 1, 8);
        LevelDataManager::setLevel(level);
        auto parent = engine::Node::create();
        auto node = engine::Node::create();
        // The icon is a temporary that is gone at the end of this statement; what matters is the
        // effect of the bind on the store.
        MonthlyQuestIcon::create()->bindNode(node.get(), parent.get());
        EXPECT_EQ(harness.storedInt(LayerMonthlyQuest::kFinishedLevelsKey), resets ? 0 : 40);
    }
}

// --- flags and claimable tiers ---------------------------------------------------------------

TEST_F(MonthlyQuestTest, FlagStringsLoadPaddedAndSaveThirtyEntries) {
    // Three entries stand for thirty: the ones that are missing load as unclaimed. In the VIP
    // string any non-zero number counts as claimed, so 7 is true, while text that is no number is
    // false and does not spoil the entry after it.
    harness.store().setString("monthly_collected", "1*0*1");
    harness.store().setString("monthly_collected_vip", "x*7");
    LayerMonthlyQuest::loadCollected();
    ASSERT_EQ(LayerMonthlyQuest::collected.size(), 30u);
    EXPECT_TRUE(LayerMonthlyQuest::collected[0]);
    EXPECT_FALSE(LayerMonthlyQuest::collected[1]);
    EXPECT_TRUE(LayerMonthlyQuest::collected[2]);
    EXPECT_FALSE(LayerMonthlyQuest::collected[3]);
    EXPECT_FALSE(LayerMonthlyQuest::collectedVip[0]) << "not a number";
    EXPECT_TRUE(LayerMonthlyQuest::collectedVip[1]);
    LayerMonthlyQuest::saveCollected();
    const std::string saved = harness.storedString("monthly_collected");
    EXPECT_EQ(splitString(saved, "*").size(), 30u);
    // Eight characters cover four entries: the three that were stored and the first padded one,
    // now written out as 0.
    EXPECT_EQ(saved.substr(0, 8), "1*0*1*0*");
}

TEST_F(MonthlyQuestTest, ClaimableTiersCountTheVipTrackOnlyOnceBought) {
    // Tiers are finished levels divided by ten, at most 30, and VIP doubles them. So 30 levels
    // give 3, or 6 with VIP; two claimed free flags lower that to 4. 310 levels give 30 and not
    // 31, or 60 with VIP.
    const struct {
        int finished;
        bool vip;
        const char* flags;
        int claimable;
    } cases[] = {{9, true, "", 0},     {10, false, "", 1},   {30, true, "", 6},  {30, false, "", 3},
                 {30, true, "1*1", 4}, {310, false, "", 30}, {310, true, "", 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.finished);
        setStoredInt(LayerMonthlyQuest::kFinishedLevelsKey, c.finished);
        setStoredInt("monthly_vip", c.vip ? 1 : 0);
        // Writing the store is enough, with no call to loadCollected: the count reads the stored
        // flags itself.
        harness.store().setString("monthly_collected", c.flags);
        EXPECT_EQ(LayerMonthlyQuest::getClaimableCount(), c.claimable);
    }
}

// --- the screen ------------------------------------------------------------------------------

TEST_F(MonthlyQuestTest, TheHeaderShowsTheProgressInsideTheTier) {
    // The counter is the remainder by ten, so it falls from 9/10 back to 0/10 at the moment tier 1
    // opens. Past the last tier the header is hidden, though its texts are still filled in.
    const struct {
        int finished;
        const char* counter;
        float percent;
        bool firstClaimShown;
        bool headerShown;
    } cases[] = {{9, "9/10", 90.0f, false, true},
                 {10, "0/10", 0.0f, true, true},
                 {310, "0/10", 0.0f, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.finished);
        setStoredInt(LayerMonthlyQuest::kFinishedLevelsKey, c.finished);
        LayerMonthlyQuest* screen = open();
        engine::Node* header = screen->getHeader();
        EXPECT_EQ(header->isVisible(), c.headerShown);
        EXPECT_EQ(textOf(header->getChildByName("counter")), c.counter);
        EXPECT_FLOAT_EQ(header->getChildByName<engine::LoadingBar>("bar")->getPercent(), c.percent);
        ASSERT_EQ(screen->getRows().size(), 30u);
        EXPECT_EQ(screen->getRows()[0].freeClaim->isVisible(), c.firstClaimShown);
        // Row index 29 is tier 30, which opens at 30 x 10 = 300 levels.
        EXPECT_EQ(screen->getRows()[29].freeClaim->isVisible(), c.finished >= 300);
        screen->removeFromParent();
    }
}

TEST_F(MonthlyQuestTest, AFreeClaimStoresItsFlagAndPaysThroughTheClaimPopup) {
    // Twelve levels reach tier 1 only, so claiming it must bring the claimable count to 0.
    setStoredInt(LayerMonthlyQuest::kFinishedLevelsKey, 12);
    const int coins = ItemCoins::getCoins();
    LayerMonthlyQuest* screen = open();
    engine::Widget* claim = screen->getRows()[0].freeClaim;
    ASSERT_TRUE(harness.tap(claim));
    // The flag is stored at the tap, while the coins follow only when the icon lands. A second tap
    // during the flight therefore finds the reward already claimed.
    EXPECT_TRUE(LayerMonthlyQuest::collected[0]);
    EXPECT_EQ(harness.storedString("monthly_collected").substr(0, 2), "1*");
    EXPECT_FALSE(claim->isVisible());
    EXPECT_TRUE(screen->getRows()[0].freeMark->isVisible());
    EXPECT_EQ(ItemCoins::getCoins(), coins) << "paid when the icon lands";
    // The result is ignored on purpose: the button is hidden by now, and the check below for
    // exactly 1000 more coins shows that a repeated tap pays nothing.
    harness.tap(claim);
    harness.stepSeconds(kClaimSeconds);
    EXPECT_EQ(ItemCoins::getCoins(), coins + 1000);
    EXPECT_EQ(LayerMonthlyQuest::getClaimableCount(), 0);
}

TEST_F(MonthlyQuestTest, WithoutTheVipTrackItsClaimOffersThePurchase) {
    setStoredInt(LayerMonthlyQuest::kFinishedLevelsKey, 10);
    LayerMonthlyQuest* screen = open();
    engine::Widget* vipClaim = screen->getRows()[0].vipClaim;
    // The VIP button is shown for a reached tier even without VIP, but with string 133; once VIP
    // is bought the same button carries string 144 and claims.
    ASSERT_TRUE(vipClaim->isVisible());
    EXPECT_EQ(textOf(vipClaim->getChildByName("Text")), getStringById(133));
    ASSERT_TRUE(harness.tap(vipClaim));
    auto* unlock = dynamic_cast<LayerMonthlyVipUnlock*>(
        harness.runningScene()->getChildByName(LayerMonthlyVipUnlock::nodeName()));
    ASSERT_NE(unlock, nullptr);
    // The tap may only open the offer. A flag set here would lose the reward for a player who buys
    // VIP later.
    EXPECT_FALSE(LayerMonthlyQuest::collectedVip[0]);
    // Tier 1's all-percents reward stands as the four percent kinds among the reached rewards.
    auto [reached, ahead] = LayerMonthlyVipUnlock::sumVipRewards(1);
    for (const GameItem kind : kPercents) {
        EXPECT_EQ(reached[static_cast<std::size_t>(kind)], 5);
    }
    EXPECT_EQ(ahead[static_cast<std::size_t>(GameItem::Coins)], 6 * 20000);
    // The lookups go one level at a time and are asserted first, since tapping a missing child
    // would say less about what went wrong.
    engine::Node* slot = unlock->getPanel(true)->getChildByName("slot_1");
    ASSERT_NE(slot, nullptr);
    ASSERT_NE(slot->getChildByTag(133), nullptr);
    ASSERT_TRUE(harness.tap(slot->getChildByTag(133)));
    harness.stepSeconds(0.3);
    EXPECT_FLOAT_EQ(unlock->getTip()->getScale(), 1.0f);
    std::string tip = textOf(unlock->getTip()->getChildByName("Text"));
    // The shown tip may be broken into lines to fit, so line breaks are dropped before it is
    // compared with the plain string.
    std::erase(tip, '\n');
    EXPECT_EQ(tip, getStringById(73));
    ASSERT_TRUE(harness.tap(unlock->getPanel(false)->getParent()->getChildByName("btn_buy")));
    EXPECT_EQ(harness.messages().back(), 69);
}

TEST_F(MonthlyQuestTest, TierOnesVipRewardAddsFiveToEachPercentKind) {
    // With VIP set before the screen opens, the buy button must be hidden and tier 1's VIP half
    // lit. The light goes away once the reward is claimed, and the mark takes over.
    setStoredInt(LayerMonthlyQuest::kFinishedLevelsKey, 10);
    LayerMonthlyQuest::setVip();
    LayerMonthlyQuest* screen = open();
    EXPECT_FALSE(screen->getBuyButton()->isVisible());
    engine::Widget* vipClaim = screen->getRows()[0].vipClaim;
    EXPECT_NE(screen->getRows()[0].vipHalf->getChildByName("light"), nullptr);
    EXPECT_EQ(textOf(vipClaim->getChildByName("Text")), getStringById(144));
    ASSERT_TRUE(harness.tap(vipClaim));
    harness.stepSeconds(kClaimSeconds);
    for (const GameItem kind : kPercents) {
        // An exact count and not a difference: each test gets a fresh fixture and harness, so
        // these items start at none.
        EXPECT_EQ(ItemManager::getItemCount(kind), 5);
    }
    EXPECT_TRUE(screen->getRows()[0].vipMark->isVisible());
    EXPECT_EQ(screen->getRows()[0].vipHalf->getChildByName("light"), nullptr);
}

// --- the icon --------------------------------------------------------------------------------

TEST_F(MonthlyQuestTest, TheIconShowsProgressBadgeAndLoopsWhileRewardsWait) {
    // 23 levels are two full tiers and 3 of the next ten, hence 3/10, 30 percent and a badge of 2.
    // Without VIP the second track adds nothing to the badge.
    setStoredInt(LayerMonthlyQuest::kFinishedLevelsKey, 23);
    auto parent = engine::Node::create();
    harness.runningScene()->addChild(parent);
    auto node = engine::Node::create();
    parent->addChild(node);
    auto icon = MonthlyQuestIcon::create();
    icon->bindNode(node.get(), parent.get());
    EXPECT_EQ(icon->getProgressText()->getString(), "3/10");
    EXPECT_FLOAT_EQ(icon->getProgressBar()->getPercent(), 30.0f);
    EXPECT_TRUE(icon->getBadge()->isVisible());
    EXPECT_EQ(textOf(icon->getBadge()->getChildByName("Text")), "2");
    EXPECT_FALSE(icon->getVipMarker()->isVisible());
    EXPECT_TRUE(icon->getTimeline()->isLooping());
    // Claiming one of the two leaves it looping; claiming both parks it.
    harness.store().setString("monthly_collected", "1");
    // The flags were changed behind the icon's back in the store; the notice makes it read them
    // again.
    icon->onRefreshNotice();
    EXPECT_TRUE(icon->getTimeline()->isLooping());
    harness.store().setString("monthly_collected", "1*1");
    icon->onRefreshNotice();
    EXPECT_FALSE(icon->getBadge()->isVisible());
    // Frame 0 is the resting pose, so the icon does not stop halfway through its movement once
    // nothing is left to claim.
    EXPECT_EQ(icon->getTimeline()->getCurrentFrame(), 0);
    // Level 1000 in March: 200 x 3 + 200 is below it.
    LevelDataManager::setLevel(1000);
    // By that sum March's bound is 800, so string 142 replaces the progress text even though the
    // stored counter still reads 23.
    icon->refreshView();
    EXPECT_EQ(icon->getProgressText()->getString(), getStringById(142));
    ASSERT_TRUE(harness.tap(icon->getButton()));
    harness.stepSeconds(0.1);
}

// --- a month played through ------------------------------------------------------------------

class MonthlyQuestRunTest : public BoardFixture {
protected:
    // Removing the parent takes the win layer with it, so the next board does not start under an
    // old one. The assertion ends only this helper; a failed level shows up again in the caller's
    // count.
    void winLevel(int level) {
        LayerLevelWin* win = winTwoTileLevel(level);
        ASSERT_NE(win, nullptr);
        win->getParent()->removeFromParent();
    }
    // Takes the scene as an argument because the run puts its own SceneBase in place, where the
    // purchase popup is looked for as well.
    LayerMonthlyQuest* openQuest(engine::Node* scene) {
        auto screen = std::make_shared<LayerMonthlyQuest>();
        scene->addChild(screen, 0, "LayerMonthlyQuest");
        harness.stepSeconds(0.5);
        return screen.get();
    }
};

TEST_F(MonthlyQuestRunTest, AMonthOfWinsClaimsBothTracksAndTheNextMonthStartsAfresh) {
    harness.store().setInt("piggy_guide", 1);
    harness.setDateTime(2026, 3, 10, 12);
    // Levels 67 to 87 all count, giving 21: two full tiers and one level towards the third. The
    // date is set beforehand so that every win falls in March.
    for (int i = 0; i < 21; ++i) {
        winLevel(67 + i);
    }
    EXPECT_EQ(harness.storedInt(LayerMonthlyQuest::kFinishedLevelsKey), 21);
    EXPECT_EQ(harness.storedInt("monthly_index"), 3);

    // Where purchases are delivered.
    installNativeCallbacks();
    // This is a copy, so the changed setting has no effect until it is handed back with setPolicy.
    auto policy = harness.java().policy();
    policy.autoCompletePurchases = true;
    harness.java().setPolicy(policy);
    auto scene = SceneBase::createScene();
    engine::Director::getInstance().replaceScene(scene);
    harness.stepSeconds(0.1);
    LevelDataManager::setLevel(90);
    LayerMonthlyQuest* quest = openQuest(scene.get());
    const int coins = ItemCoins::getCoins();
    ASSERT_TRUE(harness.tap(quest->getRows()[0].freeClaim));
    harness.stepSeconds(kClaimSeconds);
    EXPECT_EQ(ItemCoins::getCoins(), coins + 1000);

    ASSERT_TRUE(harness.tap(quest->getBuyButton()));
    EXPECT_EQ(harness.messages().back(), 69);
    // Leaves time for the purchase to complete and for its popup to appear on the scene.
    harness.stepSeconds(2.0);
    EXPECT_TRUE(LayerMonthlyQuest::isVip());
    auto* complete = childOfType<LayerMonthlyVipComplete>(scene.get());
    ASSERT_NE(complete, nullptr);
    ASSERT_TRUE(
        harness.tap(complete->getRoot()->getChildByName("panel")->getChildByName("btn_ok")));
    harness.stepSeconds(0.5);
    // The popup must be gone before the VIP rewards behind it are tapped.
    EXPECT_EQ(childOfType<LayerMonthlyVipComplete>(scene.get()), nullptr);
    EXPECT_FALSE(quest->getBuyButton()->isVisible()) << "the open screen was redrawn";
    const int shuffles = ItemManager::getItemCount(GameItem::Shuffle);
    // Tier 1 pays five of each percent kind and tier 2 five shuffles. The wait after each tap lets
    // one claim popup close before the next reward is tapped.
    for (int tier = 0; tier < 2; ++tier) {
        ASSERT_TRUE(harness.tap(quest->getRows()[static_cast<std::size_t>(tier)].vipClaim));
        harness.stepSeconds(kClaimSeconds);
    }
    EXPECT_EQ(ItemManager::getItemCount(GameItem::PercentLevelWinCoins), 5);
    EXPECT_EQ(ItemManager::getItemCount(GameItem::Shuffle), shuffles + 5);
    EXPECT_EQ(LayerMonthlyQuest::getClaimableCount(), 1) << "tier 2's free reward waits";

    // April's first won level resets the quest before it counts.
    harness.setDateTime(2026, 4, 1, 9);
    // An empty scene replaces the one holding the quest screen before the next board is played, so
    // the quest pointer must not be used from here on.
    engine::Director::getInstance().replaceScene(engine::Scene::create());
    harness.stepSeconds(0.1);
    winLevel(91);
    EXPECT_EQ(harness.storedInt(LayerMonthlyQuest::kFinishedLevelsKey), 1);
    EXPECT_FALSE(LayerMonthlyQuest::isVip());
    // The reset empties the flag string instead of writing thirty zeros; an empty string loads as
    // nothing claimed.
    EXPECT_EQ(harness.storedString("monthly_collected"), "");
    for (const GameItem kind : kPercents) {
        EXPECT_EQ(ItemManager::getItemCount(kind), 0);
    }
    EXPECT_EQ(harness.storedInt("monthly_index"), 4);
    // Each absent resource is reported as a failure of its own, so one run lists them all.
    for (const std::string& missing : harness.missingResources()) {
        ADD_FAILURE() << "missing " << missing;
    }
}

} // namespace
