/*
 * Checks the popup of a won level, from the rewards it settles on opening to the way its buttons
 * leave it. The order is fixed: set the level, create the popup, add it to the scene, then call
 * refreshView, which credits coins and stars and sends the events before any animation has run.
 * Results are read from the harness store and its recorded events and messages, and from static
 * counters that outlive a popup. Table tests build a new harness for each row, so one win leaves
 * nothing in the store for the next.
 */
#include "board/LayerLevelWin.h"

#include "support/GameHarness.h"

#include "board/LayerLevelHud.h"
#include "board/LevelPopupTestSupport.h"
#include "events/progression/tournament/LayerTournament.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemLevelStarProgress.h"
#include "foundation/ItemManager.h"
#include "foundation/JavaBridge.h"
#include "foundation/LevelDataManager.h"
#include "foundation/Localization.h"
#include "scenes/SceneHome.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Event = platform::DesktopJavaPart::Event;

class LayerLevelWinTest : public ::testing::Test {
protected:
    // The counters are static and keep the values of earlier tests; the checks below count from
    // zero, such as three stars after one win.
    void SetUp() override {
        loadLocalization();
        LayerLevelHud::coinsCount = 0;
        LayerLevelWin::interstitialCounter = 0;
        ItemLevelStarProgress::starsCount = 0;
        SceneHome::fromType = kEnterFromStart;
    }

    // As the board opens it: created, added, then rewarded.
    LayerLevelWin* win(int level) {
        LevelDataManager::setLevel(level);
        auto popup = LayerLevelWin::create();
        h.runningScene()->addChild(popup, 0, getEncString(2998));
        popup->refreshView();
        // The scene owns the popup once this returns, so the pointer is good only until the popup
        // is removed.
        return popup.get();
    }

    // Searches from the panel. The level-15 shortcut (838) hangs from the root instead and has to
    // be looked up there.
    static engine::Node* control(LayerLevelWin* popup, std::initializer_list<int> entries) {
        return entryPath(popup->getPanel(), entries);
    }

    bool sent(const Event& event) const {
        const auto events = h.events();
        return std::find(events.begin(), events.end(), event) != events.end();
    }

    int messageCount(int code) const {
        const auto messages = h.messages();
        return static_cast<int>(std::count(messages.begin(), messages.end(), code));
    }

    GameHarness h;
};

TEST(LayerLevelWinCoinsTest, LevelCoinsRiseEvery95LevelsAndWithTheVipPercent) {
    struct Case {
        int level, vip, coins;
    };
    // The base is 100 plus 10 for every full 95 levels, then the VIP percent on top. Level 94 has
    // no full step yet. Level 95 with 10 percent gives 110 + 11 = 121, and level 1760 has 18
    // steps: 280 plus 50 percent is 420.
    const Case cases[] = {{1, 0, 100},   {94, 0, 100},  {95, 0, 110},
                          {95, 10, 121}, {190, 0, 120}, {1760, 50, 420}};
    for (const Case& c : cases) {
        EXPECT_EQ(LayerLevelWin::levelCoins(c.level, c.vip), c.coins) << c.level << " " << c.vip;
    }
}

TEST_F(LayerLevelWinTest, OpeningSettlesTheLevelsResultsAtOnce) {
    // An old time that is easy to recognise: opening must move it to lastWinTime before writing
    // the present time over it.
    h.store().setInt("last_win_time", 777);
    h.store().setInt("a_test_bubble", 2);
    LayerLevelHud::coinsCount = 7;
    const int coins = ItemCoins::getCoins();
    LayerLevelWin* popup = win(12);
    EXPECT_EQ(LayerLevelWin::lastWinTime, 777);
    EXPECT_EQ(h.storedInt("last_win_time"), nowSeconds());
    EXPECT_EQ(h.storedInt("top_star_num"), 3);
    EXPECT_EQ(h.storedInt("level_chest_level"), 1);
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(h.storedInt("level_play_times", -1), 0);
    EXPECT_EQ(ItemCoins::getCoins(), coins + 100) << "credited before any animation";
    EXPECT_EQ(ItemLevelStarProgress::starsCount, 3);
    // The suffix of the name is the level divided by 50, here 0, and the level itself is padded to
    // three digits.
    EXPECT_TRUE(sent({"a_win_score0", "012@0"}));
    EXPECT_TRUE(sent({"a_test_bubble", "12@2r"}));
    EXPECT_FALSE(entryPath(popup->getRoot(), {838})->isVisible()) << "only on levels 6 to 10";

    // Long enough for the reward texts to appear: 7 collected in the level plus 100 for the win is
    // 107. The balance rises by 100 only; the 7 are part of the total shown.
    h.stepSeconds(2.8);
    EXPECT_EQ(textOf(control(popup, {160, 134})), "7");
    EXPECT_EQ(textOf(control(popup, {160, 833})), "100");
    EXPECT_EQ(textOf(control(popup, {160, 831})), "107");
    EXPECT_EQ(ItemCoins::getCoins(), coins + 100) << "the reward step pays nothing more";
    // Repeating the call on the same popup must not count the win twice.
    popup->refreshView();
    EXPECT_EQ(h.storedInt("top_star_num"), 3) << "a second call settles nothing again";
    EXPECT_TRUE(h.missingResources().empty());
}

TEST(LayerLevelWinCaseTest, AnalyticsStopAtLevel500AndTheBubbleTestSendsOnlyItsGroups) {
    struct Case {
        int level, group;
        const char* score;
        const char* bubble;
    };
    // A null text means that no such event may be sent. Levels 499 and 500 stand on both sides of
    // the limit for the score, whose suffix for 499 is 499 / 50 = 9.
    const Case cases[] = {
        {49, 1, "049@0", nullptr}, {499, 0, "499@0", nullptr}, {500, 0, nullptr, nullptr},
        {10, 1, "010@0", "10@1r"}, {19, 3, "019@0", nullptr},
    };
    for (const Case& c : cases) {
        GameHarness local;
        loadLocalization();
        local.store().setInt("a_test_bubble", c.group);
        LevelDataManager::setLevel(c.level);
        auto popup = LayerLevelWin::create();
        local.runningScene()->addChild(popup);
        popup->refreshView();
        const auto events = local.events();
        const auto named = [&](const std::string& prefix) {
            // rfind from position 0 tests for a prefix, so an event with a wrong suffix is counted
            // as well; the exact comparison below then catches it.
            return std::count_if(events.begin(), events.end(),
                                 [&](const Event& e) { return e.name.rfind(prefix, 0) == 0; });
        };
        EXPECT_EQ(named("a_win_score"), c.score ? 1 : 0) << c.level;
        if (c.score) {
            const Event score{"a_win_score" + std::to_string(c.level / 50), c.score};
            EXPECT_NE(std::find(events.begin(), events.end(), score), events.end()) << c.level;
        }
        EXPECT_EQ(named("a_test_bubble"), c.bubble ? 1 : 0) << c.level;
    }
}

TEST_F(LayerLevelWinTest, TheStarsAreSetBeforeTheTournamentAndTheMonthlyQuestCount) {
    LevelDataManager::setLevel(70);
    LayerTournament::reset();
    win(70);
    // SetUp left the stars at zero, so 3 here shows that they were set before the tournament took
    // them; in the other order it would have stored 0.
    EXPECT_EQ(h.storedInt("tournament_user_star"), 3);
    EXPECT_EQ(h.storedInt("monthly_finished_level"), 1);
}

TEST_F(LayerLevelWinTest, NextRaisesTheLevelOnceAndLeavesThroughTheHomeScene) {
    NoticeRecorder notices{"go_to_level"};
    LayerLevelWin* popup = win(7);
    engine::Node* next = control(popup, {826});
    ASSERT_TRUE(h.tap(next));
    // A second tap in the same frame and a third a few frames later: the popup may still be there,
    // but the level must go from 7 to 8 only once, with a single notice.
    h.tap(next);
    h.stepFrames(3);
    h.tap(next);
    EXPECT_EQ(LevelDataManager::getLevel(), 8);
    EXPECT_EQ(notices.count("go_to_level"), 1);
    EXPECT_EQ(SceneHome::fromType, kEnterFromLevelWon);
    EXPECT_EQ(LayerLevelWin::interstitialCounter, 1);
}

TEST(LayerLevelWinCaseTest, TheButtonsMoveTheLevelByTheirTag) {
    struct Case {
        int level;
        std::initializer_list<int> button; // from the panel, or from the root for the shortcut
        bool fromRoot;
        int after;
    };
    // The shortcut is visible only on levels 6 to 10, which is why level 8 is used for it. It goes
    // to level 15 directly, while next adds one.
    const Case cases[] = {
        {8, {213}, false, 8},      // close keeps the level
        {8, {826}, false, 9},      // next
        {8, {838, 840}, true, 15}, // the level-15 shortcut
        {40, {826}, false, 41},
    };
    for (const Case& c : cases) {
        GameHarness local;
        loadLocalization();
        LevelDataManager::setLevel(c.level);
        auto popup = LayerLevelWin::create();
        local.runningScene()->addChild(popup);
        popup->refreshView();
        engine::Node* button = c.fromRoot ? entryPath(popup->getRoot(), c.button)
                                          : entryPath(popup->getPanel(), c.button);
        // The tap itself has to succeed: in the close row the level stays at 8, and a button that
        // was never hit would look just the same.
        ASSERT_TRUE(local.tap(button)) << c.level;
        EXPECT_EQ(LevelDataManager::getLevel(), c.after) << c.level;
    }
}

TEST(LayerLevelWinCaseTest, AnInterstitialIsAskedOnEveryOtherWinBelowLevel50) {
    struct Case {
        int level, counter;
        bool asked;
    };
    // At level 25 the even counters 0 and 2 ask and the odd 1 does not. From level 50 on the
    // counter no longer matters, and 49 with counter 3 already falls under that, because next has
    // raised the level to 50 by then.
    const Case cases[] = {
        {25, 0, true}, {25, 1, false}, {25, 2, true}, {49, 3, true}, {60, 1, true}};
    for (const Case& c : cases) {
        GameHarness local;
        loadLocalization();
        LayerLevelWin::interstitialCounter = c.counter;
        LevelDataManager::setLevel(c.level);
        auto popup = LayerLevelWin::create();
        local.runningScene()->addChild(popup);
        popup->refreshView();
        // "next" reads the level after raising it.
        local.tap(entryPath(popup->getPanel(), {826}));
        const auto messages = local.messages();
        EXPECT_EQ(std::count(messages.begin(), messages.end(), kMessageInterstitial),
                  c.asked ? 1 : 0)
            << c.level << " " << c.counter;
        // Counts every win, asked or not; otherwise the alternation would stop at the first odd
        // value.
        EXPECT_EQ(LayerLevelWin::interstitialCounter, c.counter + 1);
    }
}

TEST_F(LayerLevelWinTest, UpToLevel5NextStartsTheNextLevelAtOnce) {
    NoticeRecorder notices{"go_to_level"};
    LayerLevelWin* popup = win(3);
    h.stepSeconds(0.1);
    EXPECT_EQ(textOf(control(popup, {160, 833})), "100") << "the reward shows after 0.01 s";
    h.tap(control(popup, {826}));
    h.stepSeconds(0.1);
    EXPECT_EQ(LevelDataManager::getLevel(), 4);
    // No notice is posted here: the game scene is running already, where a win on level 7 goes
    // through the home scene and posts go_to_level.
    EXPECT_EQ(notices.count("go_to_level"), 0);
    EXPECT_EQ(h.runningScene()->getName(), "SceneGame");
}

TEST(LayerLevelWinCaseTest, TheCoinBoostFliesTheWholeTotalOnceMoreEvenIfThePopupGoesFirst) {
    for (const bool cutShort : {false, true}) {
        GameHarness local;
        loadLocalization();
        // The boost is made active before the popup opens, since the pending amount is expected as
        // soon as refreshView returns.
        ItemManager::addUnlimitedTime(GameItem::CoinBoost, 3600);
        LayerLevelHud::coinsCount = 10;
        LevelDataManager::setLevel(30);
        const int coins = ItemCoins::getCoins();
        auto popup = LayerLevelWin::create();
        local.runningScene()->addChild(popup);
        popup->refreshView();
        EXPECT_EQ(ItemCoins::getCoins(), coins + 100);
        // Held in the store from the start: a process killed now leaves it to the launch.
        EXPECT_EQ(local.storedInt(ItemCoins::kPendingKey), 110);
        // One run removes the popup after a second, before the flight has ended; the other lets it
        // finish. Both must pay the same 110 and leave nothing pending.
        if (cutShort) {
            local.stepSeconds(1.0);
            popup->removeFromParent();
        } else {
            local.stepSeconds(3.0);
            // 100 for the win and 10 from the level make 110, shown doubled as 220. The balance
            // gains 210 in all, as the 10 are paid only through the boost.
            EXPECT_EQ(textOf(entryPath(popup->getPanel(), {160, 831})), "220")
                << "the total shows twice";
            local.stepSeconds(5.0);
        }
        EXPECT_EQ(ItemCoins::getCoins(), coins + 100 + 110) << cutShort;
        local.stepSeconds(5.0);
        EXPECT_EQ(ItemCoins::getCoins(), coins + 100 + 110) << "and only once";
        EXPECT_EQ(local.storedInt(ItemCoins::kPendingKey), 0);
    }
}

TEST(LayerLevelWinColumnTest, EventPanelsStandInAColumnFromTheTop) {
    GameHarness h;
    // Each place lies 110 below the one before: 1201 - 2 * 110 = 981.
    EXPECT_EQ(LayerLevelWin::eventPanelPosition(0), (engine::Vec2{360.0f, 1201.0f}));
    EXPECT_EQ(LayerLevelWin::eventPanelPosition(2), (engine::Vec2{360.0f, 981.0f}));
}

// A feature's panel comes through the registry: the column holds the registered panels whose
// events run, in the order of the event types whatever the order of registration, each at its
// place.
TEST_F(LayerLevelWinTest, RegisteredEventPanelsFillTheColumnInTypeOrder) {
    // The -1 marks a panel that was never asked for, since real places start at 0.
    struct Made {
        int stars = -1;
        int place = -1;
    };
    // Static, so that lambdas without a capture can write to them; they are cleared by hand
    // because statics keep their values if the test is run again.
    static Made journey, magicPair;
    journey = magicPair = {};
    const LayerLevelWin::EventPanel panels[] = {
        {kActivityJourney,
         [](int stars, int place) {
             journey = {stars, place};
             return engine::Node::create();
         },
         "journey_panel"},
        // Not running: no panel and no place taken.
        {kActivityJackpot, [](int, int) { return std::shared_ptr<engine::Node>(); },
         "jackpot_panel"},
        {kActivityMagicPair,
         [](int stars, int place) {
             magicPair = {stars, place};
             return engine::Node::create();
         },
         "magic_pair_panel"},
    };
    // Registered as journey, jackpot, magic pair, while the column must come out as magic pair at
    // place 0 and journey at place 1.
    for (const auto& panel : panels) {
        LayerLevelWin::registerEventPanel(panel);
    }
    LayerLevelWin* popup = win(10);
    popup->showEventTokens(3);
    h.stepSeconds(2.0);
    EXPECT_EQ(magicPair.stars, 3);
    EXPECT_EQ(magicPair.place, 0);
    EXPECT_EQ(journey.place, 1);
    ASSERT_NE(popup->getChildByName("magic_pair_panel"), nullptr);
    ASSERT_NE(popup->getChildByName("journey_panel"), nullptr);
    EXPECT_EQ(popup->getChildByName("jackpot_panel"), nullptr);
    EXPECT_EQ(popup->getChildByName("magic_pair_panel")->getPosition(),
              LayerLevelWin::eventPanelPosition(0));
    EXPECT_EQ(popup->getChildByName("journey_panel")->getPosition(),
              LayerLevelWin::eventPanelPosition(1));

    // A panel registered again replaces its type's; a null one removes it.
    LayerLevelWin::registerEventPanel({kActivityMagicPair, nullptr, "magic_pair_panel"});
    // Cleared so that a place of -1 afterwards proves that the removed panel was not called, and
    // journey moves up from 1 to 0.
    magicPair = journey = {};
    popup->showEventTokens(2);
    EXPECT_EQ(magicPair.place, -1);
    EXPECT_EQ(journey.place, 0);
    // The registry outlives the popup and the test; panels left in it would appear in the wins of
    // later tests.
    for (const auto& panel : panels) {
        LayerLevelWin::registerEventPanel({panel.type, nullptr, panel.nodeName});
    }
}

} // namespace
