/*
 * Exercises the ways out of a level: the loss, retry, home, the plain quit and the quit that lists
 * collected items. Popups are created under a GameHarness, tapped through their layout entries and
 * judged by lives, posted notices, platform messages and SceneHome::fromType. The popups read and
 * clear static counters that also belong to the running level, so a test sets those after any
 * board is dealt and before the popup is created. Popups that leave with a delay need simulated
 * time between the tap and the check.
 */
#include "board/LayerLose.h"

#include "support/GameHarness.h"

#include "board/LayerConfirmQuitLevel.h"
#include "board/LayerLevelHud.h"
#include "board/LayerLivesRefill.h"
#include "board/LayerMahjongBoard.h"
#include "board/LayerPlayLevel.h"
#include "board/LayerQuitLevel.h"
#include "board/LevelPopupTestSupport.h"
#include "events/minigames/magicpair/ItemMagicPairTicket.h"
#include "events/minigames/wishwheel/ItemWishWheelTicket.h"
#include "events/offers/express/NodeExpressTicketCounter.h"
#include "foundation/ItemLevelStarProgress.h"
#include "foundation/ItemQuest.h"
#include "foundation/JavaBridge.h"
#include "foundation/LevelDataManager.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "merge/NodeMergeTicketCounter.h"
#include "scenes/LayerLives.h"
#include "scenes/SceneHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

namespace {

using Event = platform::DesktopJavaPart::Event;

// These statics outlive a GameHarness, so a value left by one test would reach the next. A
// leftover count above zero would, for example, add an entry to collectedItems(), which the
// confirmation test expects to start empty.
void resetLevelCounters() {
    ItemQuest::tempCount = 0;
    ItemMagicPairTicket::count = 0;
    ItemLevelStarProgress::starsCount = 0;
    NodeMergeTicketCounter::count = 0;
    ItemWishWheelTicket::count = 0;
    NodeExpressTicketCounter::count = 0;
    LayerQuitLevel::hasPlayed = false;
    LayerLose::totalBubbleCount = 0;
    LayerLevelHud::coinsCount = 0;
    SceneHome::fromType = kEnterFromStart;
}

// Applies two layout paths in turn: entries 1 and 437 from the popup's root, then the given
// entries from that node. control(lose, {160, 134}) therefore ends at 1, 437, 160, 134.
engine::Node* control(PopupBase* popup, std::initializer_list<int> entries) {
    return entryPath(entryPath(popup->getRoot(), {1, 437}), entries);
}

int count(const std::vector<int>& messages, int code) {
    return static_cast<int>(std::count(messages.begin(), messages.end(), code));
}

// Runs its tests on level 30 with cleared counters. The level matters to the expected event text,
// and the tests also count on five lives at the start.
class LevelLeaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        loadLocalization();
        resetLevelCounters();
        LevelDataManager::setLevel(30);
    }
    void TearDown() override { resetLevelCounters(); }

    // The returned pointer owns nothing. It stays usable while the scene holds the popup, so a
    // test must not touch it after the popup has removed itself.
    template <class Popup> Popup* add(const char* name) {
        auto popup = Popup::create();
        h.runningScene()->addChild(popup, 0, name);
        return popup.get();
    }

    GameHarness h;
};

TEST(LayerLoseLifeTest, TheLoseTakesOneStoredLifeEvenWithUnlimitedLives) {
    struct Case {
        int lives;
        bool unlimited;
        int after;
        bool periodStarts;
    };
    // Going from 5 to 4 writes the current time as the start of a period, while going from 1 to 0
    // leaves the stored time alone. Unlimited lives change neither the count taken nor the time
    // written.
    const Case cases[] = {{5, false, 4, true}, {1, false, 0, false}, {5, true, 4, true}};
    for (const Case& c : cases) {
        GameHarness h;
        loadLocalization();
        if (c.unlimited) {
            LayerLives::addUnlimitedTime(600);
        }
        LayerLives::setLives(c.lives);
        // Read after setLives, so that the comparison covers just what creating the popup does.
        // Creation alone takes the life; the popup is never added to a scene.
        const int before = h.storedInt("lose_lives_time");
        auto lose = LayerLose::create();
        EXPECT_EQ(LayerLives::getLives(), c.after) << c.lives;
        EXPECT_EQ(h.storedInt("lose_lives_time"), c.periodStarts ? nowSeconds() : before);
        EXPECT_EQ(LayerLives::isUnlimited(), c.unlimited);
    }
}

TEST(LayerLoseShareTest, TheShareOfTilesLeftIsInTenthsAndNeverDividesByZero) {
    // Tenths are cut, not rounded: 13 of 144 is about 0.9 tenths and gives 0, while 72 of 144
    // gives 5. A total of 0 and a negative number left both give 0.
    const std::tuple<int, int, int> cases[] = {{72, 144, 5}, {144, 144, 10}, {0, 144, 0},
                                               {13, 144, 0}, {5, 0, 0},      {-3, 10, 0}};
    for (auto [left, total, tenths] : cases) {
        EXPECT_EQ(LayerLose::leftShareTenths(left, total), tenths) << left << "/" << total;
    }
}

TEST_F(LevelLeaveTest, TheLoseReportsTheBoardLeftAndResetsTheLevelsCounters) {
    auto board = LayerMahjongBoard::create();
    ASSERT_NE(board, nullptr);
    h.runningScene()->addChild(board);
    const int tiles = static_cast<int>(board->getTiles().size());
    ASSERT_GT(tiles, 0);
    // Dealing stores its own total here, so this must follow the board's creation. With twice the
    // tiles as total, the share is 5 tenths whatever the size of the layout.
    LayerLose::totalBubbleCount = 2 * tiles;
    LayerLevelHud::coinsCount = 12;
    ItemLevelStarProgress::starsCount = 3;
    ItemQuest::tempCount = 4;
    LayerLose* lose = add<LayerLose>(LayerLose::kNodeName);
    // The value is the level padded to three digits, an @ and the tenths left, so level 30 with
    // half its tiles reads 030@5.
    const auto events = h.events();
    EXPECT_NE(
        std::find(events.begin(), events.end(), Event{"a_lose_left_bubbles_percent0", "030@5"}),
        events.end());
    EXPECT_EQ(ItemLevelStarProgress::starsCount, 0);
    EXPECT_EQ(ItemQuest::tempCount, 0);
    // The labels still show the 12 coins set above, although the star and quest counters are
    // already back at zero.
    EXPECT_EQ(textOf(control(lose, {160, 134})), "12");
    EXPECT_EQ(textOf(control(lose, {160, 831})), "12");
    EXPECT_EQ(textOf(control(lose, {160, 833})), "0");
    EXPECT_TRUE(h.missingResources().empty());
}

TEST(LayerLoseAnalyticsTest, TheEventIsNamedByFiftyLevelsAndStopsAtLevel500) {
    struct Case {
        int level;
        const char* name;
    };
    // Level 1 falls in block 0 and level 499 in block 9. From level 500 on the expected name is
    // null, which stands for no event at all.
    for (const Case c : {Case{1, "a_lose_left_bubbles_percent0"},
                         Case{499, "a_lose_left_bubbles_percent9"}, Case{500, nullptr}}) {
        GameHarness h;
        loadLocalization();
        LevelDataManager::setLevel(c.level);
        LayerLose::totalBubbleCount = 0; // no deal: the share is 0, not a division by zero
        auto lose = LayerLose::create();
        const auto events = h.events();
        const auto sent = std::count_if(events.begin(), events.end(), [](const Event& e) {
            // Searching backwards from position 0 can match only at the very start, so this is a
            // prefix test that accepts any block number.
            return e.name.rfind("a_lose_left_bubbles_percent", 0) == 0;
        });
        EXPECT_EQ(sent, c.name ? 1 : 0) << c.level;
        if (c.name) {
            EXPECT_EQ(events.back().name, c.name);
            // Skips the three level digits and the @, leaving the tenths: 001@0 becomes 0.
            EXPECT_EQ(events.back().value.substr(4), "0");
        }
    }
}

TEST_F(LevelLeaveTest, HomeLeavesAfterAThirdOfASecondOnce) {
    NoticeRecorder notices{"go_to_level"};
    LayerLose* lose = add<LayerLose>(LayerLose::kNodeName);
    engine::Node* home = control(lose, {2592});
    // Neither tap may act at once, and the second must not queue another leave. The checks before
    // the time step prove the delay, those after it the single notice and message.
    h.tap(home);
    h.tap(home);
    EXPECT_EQ(notices.count("go_to_level"), 0);
    EXPECT_EQ(count(h.messages(), kMessageInterstitial), 0);
    h.stepSeconds(0.5);
    // Another control tapped after the leave has begun must not post a second notice.
    h.tap(control(lose, {213}));
    h.stepSeconds(0.5);
    EXPECT_EQ(notices.count("go_to_level"), 1);
    EXPECT_EQ(count(h.messages(), kMessageInterstitial), 1);
    EXPECT_EQ(SceneHome::fromType, kEnterFromLevelLeft);
    EXPECT_NE(h.runningScene()->getChildByName(LayerLose::kNodeName), nullptr)
        << "it stays until the scene gives way";
    EXPECT_EQ(LayerLives::getLives(), 4);
}

TEST_F(LevelLeaveTest, RetryOpensTheLevelStartThatGoesHomeWhenClosed) {
    // One life is stored so that creating the lose popup brings it to zero, which is what later
    // makes the play button open the refill popup.
    LayerLives::setLives(1);
    NoticeRecorder notices{"go_to_level"};
    LayerLose* lose = add<LayerLose>(LayerLose::kNodeName);
    EXPECT_EQ(LayerLives::getLives(), 0);
    h.tap(control(lose, {2593}));
    EXPECT_EQ(count(h.messages(), kMessageInterstitial), 1) << "asked at once";
    auto* retry = h.runningScene()->getChildByName<LayerPlayLevel>(getEncString(2732));
    ASSERT_NE(retry, nullptr);
    h.stepSeconds(0.5);
    EXPECT_EQ(h.runningScene()->getChildByName(LayerLose::kNodeName), nullptr);
    EXPECT_EQ(LayerLives::getLives(), 0) << "the life was taken once";

    // No lives left: play opens the refill popup; closing goes home.
    h.tap(control(retry, {2019}));
    EXPECT_NE(h.runningScene()->getChildByName(LayerLivesRefill::kNodeName), nullptr);
    // Taken away by hand so that the next tap meets just the level start.
    h.runningScene()->removeChildByName(LayerLivesRefill::kNodeName);
    h.tap(control(retry, {213}));
    // No time is stepped before this check: closing the level start posts the notice within the
    // tap, unlike the home button of the lose popup.
    EXPECT_EQ(notices.count("go_to_level"), 1);
    EXPECT_EQ(SceneHome::fromType, kEnterFromLevelLeft);
}

TEST_F(LevelLeaveTest, ThePlainQuitGoesHomeWithoutALoss) {
    struct Case {
        int button;
        bool hasPlayed;
        int home, lose;
    };
    const Case cases[] = {
        {799, false, 1, 0},  // quit
        {799, true, 0, 1},   // a level marked as played loses instead
        {1688, false, 0, 0}, // keep playing
        {213, false, 0, 0},  // close
    };
    for (const Case& c : cases) {
        NoticeRecorder notices{"go_to_level", "show_lose"};
        LayerQuitLevel::hasPlayed = c.hasPlayed;
        // Set back for each case, since the first case leaves kEnterFromLevelLeft behind and the
        // later ones expect the value untouched.
        SceneHome::fromType = kEnterFromStart;
        LayerQuitLevel* quit = add<LayerQuitLevel>(LayerQuitLevel::kNodeName);
        ASSERT_TRUE(h.tap(control(quit, {c.button}))) << c.button;
        // Tapping quit after the first choice must change nothing. After 1688 or 213 both notice
        // counts stay 0, and after 799 the one notice is not repeated.
        h.tap(control(quit, {799}));
        h.stepSeconds(0.5);
        EXPECT_EQ(notices.count("go_to_level"), c.home) << c.button;
        EXPECT_EQ(notices.count("show_lose"), c.lose) << c.button;
        EXPECT_EQ(SceneHome::fromType, c.home ? kEnterFromLevelLeft : kEnterFromStart);
        EXPECT_EQ(h.runningScene()->getChildByName(LayerQuitLevel::kNodeName), nullptr);
        // Even the played case keeps all five lives: the popup posts show_lose, and the life goes
        // when a LayerLose is created, which nothing does here.
        EXPECT_EQ(LayerLives::getLives(), 5);
    }
}

TEST_F(LevelLeaveTest, TheConfirmationListsTheCollectedKindsInTheirOrder) {
    using Listed = std::vector<std::pair<int, int>>;
    const auto listed = [] {
        Listed out;
        for (const auto& item : LayerConfirmQuitLevel::collectedItems()) {
            out.emplace_back(item.layoutEntry, item.count);
        }
        return out;
    };
    EXPECT_TRUE(listed().empty());
    // The last listed kind is set first, so the expected result shows that the order is fixed and
    // does not follow the assignments. Kinds with a count of 0 are left out.
    NodeExpressTicketCounter::count = 6;
    ItemQuest::tempCount = 1;
    EXPECT_EQ(listed(), (Listed{{2610, 1}, {2622, 6}}));
    ItemMagicPairTicket::count = 2;
    ItemLevelStarProgress::starsCount = 3;
    NodeMergeTicketCounter::count = 4;
    ItemWishWheelTicket::count = 5;
    EXPECT_EQ(listed(), (Listed{{2610, 1}, {2614, 2}, {2616, 3}, {2618, 4}, {2620, 5}, {2622, 6}}));
    ItemQuest::tempCount = -2; // a negative pending count lists nothing
    EXPECT_EQ(listed().front().first, 2614);
}

TEST_F(LevelLeaveTest, TheConfirmationCentresItsItemsAndItsQuitCostsALife) {
    ItemQuest::tempCount = 1;
    auto* confirm = add<LayerConfirmQuitLevel>(LayerConfirmQuitLevel::kNodeName);
    engine::Node* container = confirm->getItemContainer();
    ASSERT_NE(container, nullptr);
    ASSERT_EQ(container->getChildren().size(), 1u);
    EXPECT_EQ(container->getChildren()[0]->getPosition(), (engine::Vec2{288.0f, 160.0f}));
    EXPECT_EQ(textOf(container->getChildren()[0].get()), "x1");
    h.stepSeconds(0.8);
    EXPECT_EQ(container->getChildren().size(), 2u) << "the item's effect";

    h.tap(control(confirm, {2624})); // keep playing
    h.stepSeconds(0.5);
    EXPECT_EQ(h.runningScene()->getChildByName(LayerLose::kNodeName), nullptr);
    EXPECT_EQ(LayerLives::getLives(), 5);

    confirm = add<LayerConfirmQuitLevel>(LayerConfirmQuitLevel::kNodeName);
    // In this popup the close entry is the way to quit and lose, whereas in LayerQuitLevel the
    // same entry 213 keeps the level going.
    h.tap(control(confirm, {213}));
    h.tap(control(confirm, {213}));
    h.stepSeconds(0.5);
    EXPECT_NE(h.runningScene()->getChildByName(LayerLose::kNodeName), nullptr);
    EXPECT_EQ(h.runningScene()->getChildByName(LayerConfirmQuitLevel::kNodeName), nullptr);
    EXPECT_EQ(LayerLives::getLives(), 4) << "one life, once";
    EXPECT_TRUE(h.missingResources().empty());
}

TEST_F(LevelLeaveTest, SixKindsStandInARowAboutTheCentre) {
    ItemQuest::tempCount = 1;
    ItemMagicPairTicket::count = 1;
    ItemLevelStarProgress::starsCount = 1;
    NodeMergeTicketCounter::count = 1;
    ItemWishWheelTicket::count = 1;
    NodeExpressTicketCounter::count = 1;
    auto* confirm = add<LayerConfirmQuitLevel>(LayerConfirmQuitLevel::kNodeName);
    // Read before any time passes, because the items' effects later join the same container and
    // would raise the number of children above six.
    const auto& items = confirm->getItemContainer()->getChildren();
    ASSERT_EQ(items.size(), 6u);
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i]->getPosition(),
                  rowSlotPosition({288.0f, 160.0f}, static_cast<int>(i), 6, 100));
    }
    // Checks the centring without the row helper: the outer items mirror each other about x = 288,
    // so their x values add up to 576.
    EXPECT_FLOAT_EQ(items[0]->getPositionX() + items[5]->getPositionX(), 2 * 288.0f);
}

} // namespace
