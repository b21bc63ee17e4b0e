/*
 * Plays the monkey run event as a player would, on a run that SetUp starts: the home icon opens
 * the screen, and its buttons pay for stages or open the shop and the help. Tickets, stage and
 * restarts live in the store under their own keys, while the screen, the chests and the popups
 * follow with animations that the harness steps through. The screen is looked up by name each time
 * it is needed. Stage costs match the magic pair's, 282 tickets for the eight stages.
 */
#include "events/minigames/monkeyrun/LayerMonkeyRun.h"

#include "board/LayerLevelWin.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/minigames/LayerMiniGamePackComplete.h"
#include "events/minigames/LayerMiniGameShop.h"
#include "events/minigames/monkeyrun/ItemMonkeyRunTicket.h"
#include "events/minigames/monkeyrun/LayerMonkeyRunAllDone.h"
#include "events/minigames/monkeyrun/LayerMonkeyRunHelp.h"
#include "events/minigames/monkeyrun/LayerMonkeyRunLevelWin.h"
#include "events/minigames/monkeyrun/MonkeyRunIcon.h"
#include "foundation/ActivityManager.h"
#include "foundation/ItemCoins.h"
#include "foundation/LevelDataManager.h"
#include "foundation/PlatformServices.h"
#include "scenes/LayerChestReward1.h"
#include "scenes/LayerChestThreeRewards.h"
#include "scenes/SceneHome.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The monkey run never starts in play (its minimum level lies above the last level): these
// tests store a run as the scheduler's start would.
class MonkeyRunTest : public ::testing::Test {
protected:
    // The cached end time is dropped before resetData sets up the run. The tests then find the
    // event running at its first second, without setting an end time themselves.
    void SetUp() override {
        LayerMonkeyRun::endTime = -1;
        LayerMonkeyRun::resetData();
    }
    void TearDown() override {
        LayerMonkeyRun::endTime = -1;
        LayerMiniGamePackComplete::type = 0;
        ItemMonkeyRunTicket::count = 0;
    }
    static std::string screenName() { return getEncString(SceneHome::kMonkeyRunEntry); }
    // Returns null while the screen is closed. Ask again after a step that may replace the screen
    // instead of keeping the pointer.
    LayerMonkeyRun* screen() {
        return h.runningScene()->getChildByName<LayerMonkeyRun>(screenName());
    }
    // Opens the main screen through the home icon.
    LayerMonkeyRun* openFromIcon() {
        // Icon and node are built at the first call and kept in the fixture, since the icon goes
        // on updating the node after this function returns.
        if (!icon) {
            iconNode = engine::Button::create();
            iconNode->setContentSize({120.0f, 120.0f});
            iconNode->setPosition({360.0f, 640.0f});
            h.runningScene()->addChild(iconNode);
            icon = MonkeyRunIcon::create();
            icon->bindNode(iconNode.get(), h.runningScene());
        }
        EXPECT_TRUE(h.tap(iconNode.get()));
        h.stepSeconds(0.5);
        return screen();
    }
    // The screen must be open: a missing one is not checked for here.
    engine::Node* button(const char* name) { return screen()->getPanel()->getChildByName(name); }

    // Declared first and so destroyed last: the icon and its node are released while the harness
    // still exists.
    GameHarness h;
    std::shared_ptr<engine::Button> iconNode;
    std::shared_ptr<MonkeyRunIcon> icon;
};

TEST_F(MonkeyRunTest, PlayableStagesAndTicketsReadNegativeAsZero) {
    struct Case {
        int tickets, stage;
        float count, left, nextCost;
    };
    // 400 tickets are one cycle of 282 with 118 over; stages 1 to 3 take 96 of those, which makes
    // 11 stages, 22 tickets left and a next cost of 36. At stage 2, 31 tickets are one short of
    // 32.
    for (const Case& c : {Case{30, 1, 1, 0, 32}, {400, 1, 11, 22, 36}, {31, 2, 0, 31, 32}}) {
        setStoredInt("monkey_run_ticket", c.tickets);
        setStoredInt("monkey_level", c.stage);
        const MagicPairPlayable got = LayerMonkeyRun::getPlayableLevels();
        EXPECT_FLOAT_EQ(got.count, c.count) << c.tickets;
        EXPECT_FLOAT_EQ(got.left, c.left) << c.tickets;
        EXPECT_FLOAT_EQ(got.nextCost, c.nextCost) << c.tickets;
    }
    setStoredInt("monkey_run_ticket", -5);
    EXPECT_EQ(LayerMonkeyRun::getTickets(), 0);
    // The stored -5 counts as 0, so the balance becomes 75 and not 70.
    LayerMonkeyRun::addTickets(75);
    EXPECT_EQ(h.storedInt("monkey_run_ticket"), 75);
}

TEST_F(MonkeyRunTest, ShowsItselfInTheFirstSecondsAndThenOnlyAfter480Seconds) {
    setStoredInt("monkey_run_ticket", 0);
    h.advanceClock(10);
    EXPECT_TRUE(LayerMonkeyRun::shouldAutoShow()) << "10 s in, without tickets";
    // The screen records its own show time within its first frame, which starts the waiting period
    // checked below.
    h.runningScene()->addChild(std::make_shared<LayerMonkeyRun>(), 0, screenName());
    h.stepFrames(1);
    EXPECT_EQ(h.storedInt("monkey_run_showtime"), nowSeconds());
    screen()->removeFromParent();
    h.advanceClock(1);
    EXPECT_FALSE(LayerMonkeyRun::shouldAutoShow()) << "just shown";
    // 1 + 479 puts the clock exactly 480 s after the show, which is still too early even with
    // tickets. The wait ends one second later.
    h.advanceClock(479);
    EXPECT_FALSE(LayerMonkeyRun::shouldAutoShow()) << "no tickets after the first seconds";
    setStoredInt("monkey_run_ticket", 30);
    EXPECT_FALSE(LayerMonkeyRun::shouldAutoShow()) << "480 s after the show";
    h.advanceClock(1);
    EXPECT_TRUE(LayerMonkeyRun::shouldAutoShow());
}

TEST_F(MonkeyRunTest, APlayShortOfTicketsOpensTheShopWhichBuysForTheMonkeyRun) {
    // Stage 2 costs 32, so 31 tickets fail by one: the badge hides, the hint shows, and a tap on
    // play opens the shop without taking tickets or winning the stage.
    setStoredInt("monkey_level", 2);
    setStoredInt("monkey_run_ticket", 31);
    ASSERT_NE(openFromIcon(), nullptr);
    EXPECT_FALSE(icon->getBadge()->isVisible());
    EXPECT_TRUE(screen()->getPanel()->getChildByName("hint")->isVisible());
    ASSERT_TRUE(h.tap(button("btn_play")));
    // Shop and help are subclasses for the monkey run but are added under the magic pair's node
    // names, so a lookup needs the LayerMagicPair name and the LayerMonkeyRun type.
    auto* shop = h.runningScene()->getChildByName<LayerMonkeyRunShop>("LayerMagicPairShop");
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(LayerMonkeyRun::getTickets(), 31);
    EXPECT_FALSE(LayerMonkeyRun::isLevelFinished());
    h.stepSeconds(1.0);
    ASSERT_TRUE(h.tap(shop->getRoot()->findPath({"panel", "packs", "Node2", "btn_buy"})));
    // The message, 75 + 2, is the same as for the magic pair's second pack. What tells the two
    // purchases apart is the delivery type.
    EXPECT_EQ(h.messages().back(), 77);
    EXPECT_EQ(LayerMiniGamePackComplete::deliveryType(), LayerMiniGamePackComplete::kMonkeyRunType);
    h.stepSeconds(0.5);
    EXPECT_EQ(h.runningScene()->getChildByName("LayerMagicPairShop"), shop) << "the shop stays";
    ASSERT_TRUE(h.tap(shop->getRoot()->findPath({"panel", "btn_close"})));
    h.stepSeconds(0.4);
    EXPECT_EQ(h.runningScene()->getChildByName("LayerMagicPairShop"), nullptr);

    ASSERT_TRUE(h.tap(button("btn_help")));
    auto* help = h.runningScene()->getChildByName<LayerMonkeyRunHelp>("LayerMagicPairHelp");
    ASSERT_NE(help, nullptr);
    h.stepSeconds(2.0);
    ASSERT_TRUE(h.tap(help->getRoot()->findPath({"panel", "btn_close"})));
    h.stepSeconds(0.4);
    EXPECT_EQ(h.runningScene()->getChildByName("LayerMagicPairHelp"), nullptr);
    EXPECT_TRUE(h.missingResources().empty());
}

// A paid play wins its stage: eight plays pay the four chests, and the all-done popup sends the
// run back to stage 1 and counts the restart.
TEST_F(MonkeyRunTest, ARunThroughStageEightAndTheAllDonePopup) {
    // One full cycle plus 5: the badge reads 8, and the 5 must be left at the end, which shows
    // that no stage was paid for twice.
    setStoredInt("monkey_run_ticket", 282 + 5);
    const int coins = ItemCoins::getCoins();
    ASSERT_NE(openFromIcon(), nullptr);
    EXPECT_EQ(icon->getBadge()->getChildByName<engine::Text>("Text")->getString(), "8");
    for (int stage = 1; stage <= 8; ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        ASSERT_TRUE(h.tap(button("btn_play")));
        EXPECT_TRUE(LayerMonkeyRun::isLevelFinished()) << "won with its payment";
        EXPECT_EQ(LayerMonkeyRun::getLevel(), stage);
        // A second tap while the win is already paid for; its result is not checked here, but an
        // extra payment would spoil the final balance.
        h.tap(button("btn_play"));
        h.stepSeconds(3.4);
        // Fetched again after the wait. The play button is still off, and the stage number moves
        // on within the next 0.7 s.
        LayerMonkeyRun* next = screen();
        ASSERT_NE(next, nullptr);
        EXPECT_FALSE(next->getPlayButton()->isEnabled());
        h.stepSeconds(0.7);
        EXPECT_EQ(LayerMonkeyRun::getLevel(), stage < 8 ? stage + 1 : 8);
        EXPECT_FALSE(LayerMonkeyRun::isLevelFinished());
        // Even stages are given 7.0 s and odd ones 0.6 s before the play button must be on again;
        // there are four chests to eight stages.
        h.stepSeconds(stage % 2 == 1 ? 0.6 : 7.0);
        EXPECT_TRUE(next->getPlayButton()->isEnabled());
        // Stage nodes count from 0, so after stage 1 the monkey stands at node 1, which is stage
        // 2. Stage 8 has no node after it, and the monkey ends at the last chest, index 3.
        const int at = stage < 8 ? stage : 3;
        engine::Node* target = stage < 8 ? next->getStageNode(at) : next->getChestNode(at);
        EXPECT_FLOAT_EQ(next->getMonkey()->getPositionX(), target->getPositionX());
    }
    EXPECT_EQ(LayerMonkeyRun::getTickets(), 5);
    h.stepSeconds(3.0);
    EXPECT_EQ(ItemCoins::getCoins(), coins + 3000 + 5000 + 7500 + 10000);
    LayerMonkeyRunAllDone* done = nullptr;
    for (const auto& child : h.runningScene()->getChildren()) {
        done = done ? done : dynamic_cast<LayerMonkeyRunAllDone*>(child.get());
    }
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(LayerMonkeyRun::getLevel(), 8);
    // The stage stays at 8 until this tap, which resets it and counts the restart. The 5 spare
    // tickets are kept.
    ASSERT_TRUE(h.tap(done->getRoot()->findPath({"panel", "btn_confirm"})));
    EXPECT_EQ(LayerMonkeyRun::getLevel(), 1);
    EXPECT_EQ(h.storedInt("monkey_restart_times"), 1);
    EXPECT_EQ(screen()->getStageTimeline(0)->getCurrentFrame(), 0);
    EXPECT_FLOAT_EQ(screen()->getMonkey()->getPositionX(),
                    screen()->getStageNode(0)->getPositionX());
    EXPECT_EQ(screen()->getPanel()->getChildByName<engine::Text>("tickets")->getString(), "5");
    EXPECT_TRUE(h.missingResources().empty());
}

TEST_F(MonkeyRunTest, TheLevelWinLineCreditsTheLevelsTicketsAndNothingWithoutThem) {
    setStoredInt("monkey_run_ticket", 20);
    LevelDataManager::setLevel(40);
    struct Case {
        int tally, after;
        float newPercent;
        const char* left;
    };
    // Both rows start at 20 of 30, marker position 148. A tally of 0 still builds the widget but
    // moves nothing; a tally of 5 takes the marker to 185.
    for (const Case& c : {Case{0, 20, 200.0f / 3.0f, "20/30"}, {5, 25, 250.0f / 3.0f, "25/30"}}) {
        ItemMonkeyRunTicket::count = c.tally;
        auto win = LayerLevelWin::create();
        h.runningScene()->addChild(win);
        auto* widget = win->getChildByName<LayerMonkeyRunLevelWin>("LayerMonkeyRunLevelWin");
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(LayerMonkeyRun::getTickets(), c.after);
        const float oldX = widget->getMarker()->getPositionX();
        EXPECT_FLOAT_EQ(oldX, 20.0f / 30.0f * 222.0f);
        // The marker rests for at least 0.6 s and has arrived by 1.9 s.
        h.stepSeconds(0.6);
        EXPECT_FLOAT_EQ(widget->getMarker()->getPositionX(), oldX) << "still";
        h.stepSeconds(1.3);
        EXPECT_NEAR(widget->getMarker()->getPositionX(), c.newPercent / 100.0f * 222.0f, 0.01f);
        EXPECT_EQ(widget->getLeftText()->getString(), c.left);
        win->removeFromParent();
        // The second row needs the same starting balance, whatever the popup credited.
        setStoredInt("monkey_run_ticket", 20);
    }
    EXPECT_TRUE(h.missingResources().empty());
}

} // namespace
