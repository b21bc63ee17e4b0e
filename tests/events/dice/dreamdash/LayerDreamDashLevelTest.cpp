/*
 * Opens the dream dash stage map in a GameHarness and checks what it shows, pays and leads to. The
 * map reads its state from stored keys, so a test writes those keys first, then opens the map,
 * steps simulated time and compares timeline frames, button states and coins. The helpers gather
 * the five stages into vectors, so that one comparison covers a whole map. The closing test starts
 * from the home scene instead and walks from map to board and back, with a purchase on the way,
 * then finishes a round and checks that its bonus is not paid again.
 */
#include "events/dice/dreamdash/LayerDreamDashLevel.h"

#include "engine/Director.h"
#include "engine/Media.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/dice/dreamdash/LayerDreamDash.h"
#include "events/dice/dreamdash/LayerDreamDashShop.h"
#include "events/dice/dreamdash/LayerDreamDashShopComplete.h"
#include "foundation/ActivityManager.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemQuest.h"
#include "foundation/JavaBridge.h"
#include "foundation/LevelDataManager.h"
#include "foundation/PlatformServices.h"
#include "scenes/LayerChestReward1.h"
#include "scenes/LayerRate.h"
#include "scenes/SceneHome.h"
#include "support/EventTestSetUp.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keys that the map should see must be stored before this call. The returned pointer does not own
// the map: the running scene does, so it must not be used once the map has closed or been removed.
// The short step lets the map start its timelines, which is why some frames below are checked as
// ranges.
LayerDreamDashLevel* openMap(GameHarness& h) {
    auto map = std::make_shared<LayerDreamDashLevel>();
    h.runningScene()->addChild(map, 0, "LayerDreamDashLevel");
    h.stepSeconds(0.05);
    return map.get();
}

// False for a null node and for one that is not a widget, so a false answer alone does not prove
// that the button exists.
bool enabled(engine::Node* node) {
    auto* widget = dynamic_cast<engine::Widget*>(node);
    return widget && widget->isEnabled();
}

// Current frame of each stage in index order. At rest a finished stage stands at 110, the open one
// at 195 and a locked one at 0.
std::vector<int> frames(const LayerDreamDashLevel& map) {
    std::vector<int> out;
    for (int i = 0; i < LayerDreamDashLevel::kStages; ++i) {
        out.push_back(map.getStageTimeline(i)->getCurrentFrame());
    }
    return out;
}

// Finished stages count as tappable too, not just the open one.
std::vector<bool> tappable(const LayerDreamDashLevel& map) {
    std::vector<bool> out;
    for (int i = 0; i < LayerDreamDashLevel::kStages; ++i) {
        out.push_back(enabled(map.getStageButton(i)));
    }
    return out;
}

// Without this flag the first opening shows the guide, which tests about other things do not want
// on screen.
void seenGuide() {
    setStoredBool("showDreamDashLevelGuide", true);
}

TEST(LayerDreamDashLevelTest, StagesShowDoneOpenAndLockedFromTheKeys) {
    struct Case {
        const char* name;
        int round;
        int cur;
        std::vector<int> frames;
        std::vector<bool> tappable;
    };
    // The stored stage index splits the row: with 3, stages 0 to 2 are done (110), stage 3 is open
    // (195) and stage 4 is locked (0). An index of 9 lies outside 0 to 4 and gives the same map as
    // 0.
    const Case cases[] = {
        {"round 1 at its start", 1, 0, {195, 0, 0, 0, 0}, {true, false, false, false, false}},
        {"stage index 3", 1, 3, {110, 110, 110, 195, 0}, {true, true, true, true, false}},
        {"round 2 at stage 4", 2, 4, {110, 110, 110, 110, 195}, {true, true, true, true, true}},
        {"a stage out of range reads 0",
         1,
         9,
         {195, 0, 0, 0, 0},
         {true, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new harness for each case keeps the keys of one case out of the next.
        GameHarness h;
        seenGuide();
        setStoredInt("dice_index", c.round);
        // Progress is kept under a key per round, so the case for round 2 writes dice_level_2 and
        // leaves dice_level_1 alone.
        setStoredInt("dice_level_" + std::to_string(c.round), c.cur);
        LayerDreamDashLevel* map = openMap(h);
        EXPECT_EQ(frames(*map), c.frames);
        EXPECT_EQ(tappable(*map), c.tappable);
    }
}

TEST(LayerDreamDashLevelTest, AfterAStageItsCompletionPlaysAndTheNextUnlocks) {
    GameHarness h;
    seenGuide();
    // Stage 2 has just been finished and stage 3 is next: the old index names the stage whose
    // completion plays, the current one the stage to unlock afterwards.
    setStoredInt("dice_level_1", 3);
    setStoredInt("dice_level_old", 2);
    setStoredBool("showDiceLevelAni", true);
    LayerDreamDashLevel* map = openMap(h);
    // The default is true, so this passes only if the map really stored false. Clearing the flag
    // on opening keeps the animation from playing again next time.
    EXPECT_FALSE(getStoredBool("showDiceLevelAni", true));
    std::vector<int> now = frames(*map);
    EXPECT_EQ(now[0], 110);
    EXPECT_EQ(now[1], 110);
    // The completion is already moving after the opening step, so its frame is bounded by the ends
    // of that stretch instead of being fixed.
    EXPECT_GE(now[2], 60);
    EXPECT_LE(now[2], 110);
    EXPECT_EQ(now[3], 0);
    EXPECT_EQ(now[4], 0);
    // Stage 3 is already the current one in the store, yet it stays locked until its own unlock
    // animation has finished.
    EXPECT_EQ(tappable(*map), (std::vector<bool>{true, true, true, false, false}));
    h.stepSeconds(0.9);
    // The unlock stretch runs from 120 to 195 and follows the completion of stage 2; the button is
    // enabled at its end, not at its start.
    EXPECT_GE(frames(*map)[3], 120);
    EXPECT_FALSE(enabled(map->getStageButton(3)));
    // A tap on the stage while it unlocks does nothing.
    ASSERT_TRUE(h.tap(map->getStageButton(3)));
    // Still being a child of the scene shows that the tap did not close the map.
    EXPECT_EQ(map->getParent(), h.runningScene());
    h.stepSeconds(1.3);
    EXPECT_EQ(frames(*map)[3], 195);
    EXPECT_TRUE(enabled(map->getStageButton(3)));
}

TEST(LayerDreamDashLevelTest, TheFirstShowingGuidesToTheFirstStageOnce) {
    GameHarness h;
    LayerDreamDashLevel* map = openMap(h);
    // A weak pointer can tell later whether the map was released, which the raw pointer cannot.
    std::weak_ptr<engine::Node> alive = map->self();
    EXPECT_TRUE(getStoredBool("showDreamDashLevelGuide", false));
    // Opening the map by hand also stamps the time that the automatic showing measures its pause
    // from.
    EXPECT_EQ(h.storedInt("dream_showtime"), nowSeconds());
    EXPECT_TRUE(map->getGuide()->isVisible());
    EXPECT_FALSE(map->getFinger()->isVisible());
    // The finger comes in later than the guide itself, so the test has to wait before it can
    // expect it.
    h.stepSeconds(2.4);
    EXPECT_TRUE(map->getFinger()->isVisible());
    // A stage other than the open one does nothing; the open one goes to the board.
    SceneHome::layerToShow = -1;
    ASSERT_TRUE(h.tap(map->getStageButton(0)));
    EXPECT_EQ(SceneHome::layerToShow, kLayerDreamDash);
    EXPECT_FALSE(map->getGuide()->isVisible());
    // The map stays in the scene for a moment while it closes; half a second is enough for it to
    // be released.
    h.stepSeconds(0.5);
    EXPECT_TRUE(alive.expired());

    map = openMap(h);
    EXPECT_FALSE(map->getGuide()->isVisible());
    // The same wait as in the first showing, so a finger that merely came late would still be
    // noticed.
    h.stepSeconds(2.4);
    EXPECT_FALSE(map->getFinger()->isVisible());
}

TEST(LayerDreamDashLevelTest, TheRoundBonusIsPaidOnceAndCountsUpToItsAmount) {
    GameHarness h;
    seenGuide();
    // Round 2 has just begun: its own stage key is not stored and reads as 0, while the old index
    // 4 is the last stage of the round before.
    setStoredInt("dice_index", 2);
    setStoredInt("dice_level_old", 4);
    setStoredBool("showDiceLevelAni", true);
    setStoredBool("bCompleteAllBoards", true);
    const int coins = ItemCoins::getCoins();
    LayerDreamDashLevel* map = openMap(h);
    // The amount is credited when the map opens, before the popup is shown, so the balance does
    // not depend on the player claiming it. The flag is cleared along with it, which is what
    // prevents a second payment.
    EXPECT_EQ(ItemCoins::getCoins(), coins + 60000);
    EXPECT_FALSE(getStoredBool("bCompleteAllBoards", true));
    // Every stage starts locked, the last one's completion cut back, before the first unlocks.
    EXPECT_EQ(frames(*map), (std::vector<int>{0, 0, 0, 0, 0}));
    h.stepSeconds(0.35);
    ASSERT_NE(map->getCongratulation(), nullptr);
    std::vector<int> shown;
    // Steps one frame at a time so that no shown value is skipped, and notes a value only when it
    // changes: 0, 600, 600, 1200 would be noted as 0, 600, 1200. The limit of 200 frames turns a
    // counter that never arrives into a failed check instead of an endless loop.
    for (int i = 0; i < 200 && map->getCounter()->getString() != "60000"; ++i) {
        h.stepFrames(1);
        const int v = std::stoi(map->getCounter()->getString());
        if (shown.empty() || shown.back() != v) {
            shown.push_back(v);
        }
    }
    EXPECT_EQ(map->getCounter()->getString(), "60000");
    // Ten different values or more show a gradual count, where a jump straight to the total would
    // give one or two. As repeats in a row were dropped, sorted here means strictly rising.
    ASSERT_GE(shown.size(), 10u);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    h.stepSeconds(0.5);
    engine::Node* claim =
        map->getCongratulation()->getChildByName("panel")->getChildByName("btn_claim");
    ASSERT_TRUE(claim->isVisible());
    ASSERT_TRUE(h.tap(claim));
    h.stepSeconds(0.5);
    EXPECT_EQ(map->getCongratulation(), nullptr);
    // Claiming leads on to the info panel, so the two popups have to be dismissed in this order.
    ASSERT_NE(map->getInfoPanel(), nullptr);
    ASSERT_TRUE(h.tap(map->getInfoPanel()->getChildByName("panel")->getChildByName("btn_ok")));
    h.stepSeconds(0.7);
    EXPECT_EQ(map->getInfoPanel(), nullptr);
    EXPECT_EQ(frames(*map)[0], 195);
    // The claim button closes the popup and adds nothing to the balance.
    EXPECT_EQ(ItemCoins::getCoins(), coins + 60000);
    map->removeFromParent();
    // With the flag cleared, a second opening must leave the coins unchanged.
    openMap(h);
    h.stepSeconds(1.0);
    EXPECT_EQ(ItemCoins::getCoins(), coins + 60000);
}

// --- one run as a player meets it ---------------------------------------------------------------

PopupBase* topScreen(engine::Node* home) {
    // The last matching child wins, so with several popups open the one added above the others is
    // returned. A popup that is closing is still a child for a while and must be passed over. Null
    // when no popup is open.
    PopupBase* top = nullptr;
    for (const auto& child : home->getChildren()) {
        auto* popup = dynamic_cast<PopupBase*>(child.get());
        if (popup && !popup->isClosing()) {
            top = popup;
        }
    }
    return top;
}

// Looks at direct children only and returns the first of the type, or null. Unlike topScreen it
// also returns a popup that is already closing.
template <class T> T* childOf(engine::Node* parent) {
    for (const auto& child : parent->getChildren()) {
        if (auto* t = dynamic_cast<T*>(child.get())) {
            return t;
        }
    }
    return nullptr;
}

// The named button of a popup's panel (a popup layer's layout, or a layout added to a screen).
engine::Node* button(engine::Node* popup, const char* name) {
    if (auto* layer = dynamic_cast<PopupBase*>(popup)) {
        // A popup layer keeps its panel under its root layout, while a plain layout holds the
        // panel itself. A null popup passes through and gives null.
        popup = layer->getRoot();
    }
    engine::Node* panel = popup ? popup->getChildByName("panel") : nullptr;
    return panel ? panel->getChildByName(name) : nullptr;
}

TEST(DreamDashRunTest, ARunPlaysThroughFromItsStartToTheNextStage) {
    // The harness starts without a scene because the test runs a home scene of its own.
    GameHarness h(noScene());
    installNativeCallbacks();
    completePurchasesWhenAsked(h);
    settleHomeArrivals();
    // The rating popup and the quest reward are kept away as well, so that the map is the top
    // popup on arrival.
    LayerRate::hasShow = true;
    ItemQuest::willReward = false;
    // No piggy bank or tournament popup due either.
    storeEndTime("piggy_endtime", nowSeconds() + 5000);
    setStoredInt("piggy_show", 4);
    storeEndTime("tournament_endtime", nowSeconds() + 5000);
    setStoredInt("tournament_showed", 1);
    LevelDataManager::setLevel(31);
    LayerDreamDash::endTime = -1;
    // At this second the scheduler's rotation begins with the dream dash.
    h.setDateTime(2027, 1, 4, 10, 0, 7);
    SceneHome::fromType = kEnterFromLevelWon;
    auto home = SceneHome::createScene();
    engine::Director::getInstance().runWithScene(home);
    h.stepSeconds(1.0);
    // Nothing above stores an end time for the dream dash, so the arrival at home must have
    // started this run.
    ASSERT_TRUE(ActivityManager::isRunning(kActivityDreamDash));
    auto* map = dynamic_cast<LayerDreamDashLevel*>(topScreen(home.get()));
    ASSERT_NE(map, nullptr);

    // The guide points at the first stage; its tap goes to the board.
    h.stepSeconds(2.5);
    ASSERT_TRUE(h.tap(map->getStageButton(0)));
    h.stepSeconds(1.0);
    auto* board = childOf<LayerDreamDash>(home.get());
    ASSERT_NE(board, nullptr);
    // Used after the stage to check that the old board was released; the raw pointer must not be
    // followed by then.
    std::weak_ptr<engine::Node> alive = board->self();
    EXPECT_EQ(childOf<LayerDreamDashLevel>(home.get()), nullptr);

    const int coins = ItemCoins::getCoins();
    int purchases = 0;
    int milestones = 0;
    int throws = 0;
    // Plays the board as a player would until its stage is collected.
    auto playStage = [&] {
        // Each turn looks at what is on screen and does one thing. The order of the branches
        // matters: whatever covers the board is dealt with before the shop, and the roll button
        // comes last. The board is captured by reference, so the second call plays the newer
        // board. An ASSERT in here leaves the lambda, not the test around it.
        for (int i = 0; i < 2000; ++i) {
            auto* shop = childOf<LayerDreamDashShop>(board);
            if (board->getGiftBox() || childOf<LayerChestReward1>(home.get())) {
                // A gift box or a timed gift's reward popup plays over the board.
                h.stepSeconds(0.5);
            } else if (auto* pack = childOf<LayerDreamDashShopComplete>(home.get())) {
                // The pack popup is a child of the home scene, whereas the shop is a child of the
                // board, hence the different parents in the lookups.
                ASSERT_TRUE(h.tap(button(pack, "btn_claim")));
                h.stepSeconds(1.0);
            } else if (board->getGiftPopup()) {
                h.stepSeconds(0.7);
                ASSERT_TRUE(h.tap(button(board->getGiftPopup(), "btn_claim")));
                h.stepSeconds(1.0);
            } else if (board->getStageReward()) {
                h.stepSeconds(0.5);
                ASSERT_TRUE(h.tap(button(board->getStageReward(), "btn_claim")));
                ++milestones;
                h.stepSeconds(2.5);
            } else if (board->getCongratulation()) {
                auto* collect = dynamic_cast<engine::Widget*>(
                    button(board->getCongratulation(), "btn_collect"));
                ASSERT_NE(collect, nullptr);
                // The collect button is not ready from the start, so the loop waits for it. After
                // the tap the board goes away, which is why the lambda returns at once and does
                // not look at it again.
                if (collect->isVisible() && collect->isEnabled()) {
                    ASSERT_TRUE(h.tap(collect));
                    h.stepSeconds(4.0);
                    return;
                }
                h.stepSeconds(0.5);
            } else if (shop && !shop->isClosing()) {
                // Without dice the shop has to sell some; with dice it only stands in the way.
                // Buying leaves it open, so a later turn closes it.
                if (LayerDreamDash::getDiceCount() == 0) {
                    // The first pack of the shop: product 20, bought through the Java part.
                    ASSERT_TRUE(h.tap(shop->getRoot()
                                          ->getChildByName("panel")
                                          ->getChildByName("bubble_1")
                                          ->getChildByName("btn_buy")));
                    ++purchases;
                    h.stepSeconds(1.5);
                } else {
                    ASSERT_TRUE(h.tap(button(shop, "btn_close")));
                    h.stepSeconds(0.5);
                }
            } else if (board->isMoving) {
                h.stepSeconds(0.5);
            } else if (board->getRollButton()->isVisible() && LayerDreamDash::getDiceCount() > 0) {
                ASSERT_TRUE(h.tap(board->getRollButton()));
                ++throws;
                h.stepSeconds(0.5);
            } else {
                h.stepSeconds(0.5);
            }
        }
        FAIL() << "the stage was not completed";
    };
    playStage();
    EXPECT_EQ(milestones, 2);
    // A purchase is counted only with zero dice in hand, so this proves that the play ran dry and
    // went on through the shop.
    EXPECT_GE(purchases, 1);
    EXPECT_GE(throws, 5);
    const std::vector<int> messages = h.messages();
    // Product 20 is asked for with message 50 + 20 = 70. The list is searched because other
    // messages may stand beside it.
    EXPECT_NE(std::find(messages.begin(), messages.end(), 70), messages.end());
    EXPECT_EQ(h.storedInt("dice_level_1"), 1);
    EXPECT_TRUE(alive.expired());
    // The stage's 12000 and its prize (two milestones' 1500 at least) reached the balance.
    EXPECT_GE(ItemCoins::getCoins(), coins + 12000 + 3000);

    // The map opened again and unlocks the second stage.
    map = childOf<LayerDreamDashLevel>(home.get());
    ASSERT_NE(map, nullptr);
    h.stepSeconds(2.5);
    EXPECT_EQ(map->getStageTimeline(0)->getCurrentFrame(), 110);
    EXPECT_EQ(map->getStageTimeline(1)->getCurrentFrame(), 195);
    EXPECT_TRUE(enabled(map->getStageButton(1)));
    ASSERT_TRUE(h.tap(map->getStageButton(1)));
    h.stepSeconds(1.0);
    board = childOf<LayerDreamDash>(home.get());
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->stageIndex, 1);
    // Closing the board leads back to the map, and closing the map leaves the plain home scene.
    ASSERT_TRUE(h.tap(board->getBoardRoot()->getChildByName("btn_close")));
    h.stepSeconds(1.0);
    map = childOf<LayerDreamDashLevel>(home.get());
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(h.tap(map->getBoardRoot()->getChildByName("btn_close")));
    h.stepSeconds(1.0);
    EXPECT_EQ(childOf<LayerDreamDashLevel>(home.get()), nullptr);

    // A store a throw short of finishing stage index 4: the round's bonus is paid once.
    setStoredInt("dice_level_1", 4);
    setStoredBool("initDeamData", false);
    setStoredInt("show_reward_times", 2);
    setStoredInt("collect_money", 3 * 1500 - 5);
    setStoredInt("gold_star_4", 3000);
    setStoredInt("dice_count", std::max(1, LayerDreamDash::getDiceCount()));
    SceneHome::requestLayer(kLayerDreamDash);
    h.stepSeconds(1.0);
    board = childOf<LayerDreamDash>(home.get());
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->stageIndex, 4);
    // Taken once the board is open, so the later difference holds just what finishing the stage
    // and the round pays.
    const int beforeRound = ItemCoins::getCoins();
    playStage();
    // Finishing the last stage moves on to round 2, whose stage index starts at 0.
    EXPECT_EQ(h.storedInt("dice_index"), 2);
    EXPECT_EQ(h.storedInt("dice_level_2"), 0);
    map = childOf<LayerDreamDashLevel>(home.get());
    ASSERT_NE(map, nullptr);
    h.stepSeconds(0.5);
    EXPECT_FALSE(getStoredBool("bCompleteAllBoards", true));
    // 25000 for the stage, the 3000 stored under gold_star_4 and the round bonus of 60000 make
    // 88000. The bonus is already in the balance while its popup still waits for the claim.
    EXPECT_EQ(ItemCoins::getCoins(), beforeRound + 25000 + 3000 + 60000);
    ASSERT_NE(map->getCongratulation(), nullptr);
    // The claim is tapped after the count-up has had time to finish.
    h.stepSeconds(4.0);
    ASSERT_TRUE(h.tap(button(map->getCongratulation(), "btn_claim")));
    h.stepSeconds(1.0);
    ASSERT_NE(map->getInfoPanel(), nullptr);
    ASSERT_TRUE(h.tap(button(map->getInfoPanel(), "btn_ok")));
    h.stepSeconds(1.0);
    ASSERT_TRUE(h.tap(map->getBoardRoot()->getChildByName("btn_close")));
    h.stepSeconds(1.0);
    // Opening the map once more must not bring the bonus back.
    SceneHome::requestLayer(kLayerDreamDashLevel);
    h.stepSeconds(1.0);
    EXPECT_EQ(ItemCoins::getCoins(), beforeRound + 25000 + 3000 + 60000);
    // Reports each diagnostic as its own failure, so that one run lists them together.
    for (const auto& d : h.diagnostics()) {
        ADD_FAILURE() << d.category << " " << d.subject << " " << d.message;
    }
    EXPECT_TRUE(h.missingResources().empty());
}

} // namespace
