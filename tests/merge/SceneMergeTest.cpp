// The merge screen played through real touches in the harness: the season start's wipe, the
// opening and closing of the merge layer and its help, the chest buttons (visibility, a chest
// taken at the tap, tickets flown in as chests and credited once, also across a killed process),
// the info bar's sell and bubble buy, and the home icon's countdown.

#include "merge/SceneMerge.h"

#include "merge/ItemBlueChest.h"
#include "merge/ItemButtonStorage.h"
#include "merge/ItemMergeChestTip.h"
#include "merge/ItemMergeIcon.h"
#include "merge/ItemMergeInfoBar.h"
#include "merge/ItemMergeTips.h"
#include "merge/LayerMergeBoard.h"
#include "merge/LayerMergeHelp.h"
#include "merge/LayerMergeStore.h"
#include "merge/MergeRules.h"
#include "merge/NodeMergeCell.h"

#include "engine/KeyValueStore.h"
#include "engine/Node.h"
#include "engine/NotificationCenter.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "foundation/ActivityManager.h"
#include "foundation/FlyCredit.h"
#include "foundation/ItemCoins.h"
#include "foundation/LevelDataManager.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "scenes/LayerGuide.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <string>

namespace {

// Each test starts at level 30 with 100000 s of season left, so a test that wants a new season, a
// pause or no season at all has to change merge_endtime itself.
class SceneMergeTest : public ::testing::Test {
protected:
    GameHarness harness;
    // Counts the posts of check_show_layer, which the tests expect exactly once for each closing
    // of the merge layer they check.
    int checkShowLayerPosts = 0;

    void SetUp() override {
        LevelDataManager::setLevel(30);
        storeEndTime("merge_endtime", nowSeconds() + 100000);
        // The callback captures this fixture and is registered under it, so TearDown has to remove
        // it before the fixture is destroyed; a later post would otherwise reach a dead object.
        engine::NotificationCenter::getInstance().addObserver(this, "check_show_layer",
                                                              [this] { ++checkShowLayerPosts; });
    }
    void TearDown() override { engine::NotificationCenter::getInstance().removeAllObservers(this); }

    // Writes the stored board only. The tests call it before open(), so that the layer starts from
    // this board.
    void storeBoard(const MergeBoardItems& items) {
        harness.store().setString("merge_plate", formatMergeBoard(items));
    }
    // The smart pointer ends with this function and the running scene keeps the layer alive, so
    // the returned pointer is good only until the layer is removed. The node name is what
    // openMerge() searches for.
    SceneMerge* open() {
        auto layer = SceneMerge::create();
        harness.runningScene()->addChild(layer, 0, SceneMerge::kNodeName);
        return layer.get();
    }
    // Searches anew on each call, so the result turns null once the layer has left the scene. The
    // tests use that as their check for a closed layer.
    SceneMerge* openMerge() const {
        return dynamic_cast<SceneMerge*>(harness.find(SceneMerge::kNodeName));
    }
    engine::Node* chestNode(int kind) const {
        return harness.findDeep("chest_kind" + std::to_string(kind));
    }
    // Steps down chest, coin_panel, panel, button and gives null as soon as one step is missing.
    // countOf() has no such checks and needs a chest that exists.
    static engine::Node* chestButton(engine::Node* chest) {
        engine::Node* panel = chest ? chest->getChildByName("coin_panel") : nullptr;
        panel = panel ? panel->getChildByName("panel") : nullptr;
        return panel ? panel->getChildByName("button") : nullptr;
    }
    static std::string countOf(engine::Node* chest) {
        engine::Node* panel = chest->getChildByName("coin_panel")->getChildByName("panel");
        return panel->getChildByName<engine::Text>("Text")->getString();
    }
    // Counts the cells that hold any type but kMergeEmpty, splitting the running index into column
    // i % kMergeColumns and row i / kMergeColumns. The layer must be open, because openMerge() is
    // dereferenced.
    int itemsOnBoard() const {
        int n = 0;
        for (int i = 0; i < kMergeCellCount; ++i) {
            n += openMerge()->board->cellAt(i % kMergeColumns, i / kMergeColumns)->type !=
                         kMergeEmpty
                     ? 1
                     : 0;
        }
        return n;
    }
    bool tapNamed(const std::string& name) { return harness.tap(harness.findDeep(name)); }
};

// --- season -------------------------------------------------------------------------------------

TEST_F(SceneMergeTest, ASeasonStartWipesTheMergeProgressAndKeepsTheRest) {
    auto& store = harness.store();
    const int now = nowSeconds();
    // The last season ended 1296000 s (15 days) ago, which is the full length of the pause, so the
    // next query may start a new season.
    storeEndTime("merge_endtime", now - 1296000);
    const char* wiped[] = {"merge_plate",       "merge_bubbles",     "merge_build_finished2",
                           "merge_order_datas", "merge_item_unlock", "merge_item_claim",
                           "merge_storage"};
    for (const char* key : wiped) {
        store.setString(key, "1*2*3*4");
    }
    setStoredInt("merge_build_index", 3);
    setStoredInt("merge_build_all", 1);
    setStoredInt("merge_order_end", now + 50);
    setStoredInt("merge_chest_count0", 7);
    setStoredInt("merge_chest_count1", 3);
    setStoredInt("merge_chest_count2", 1);
    // These keys must survive the wipe. They hold 5, a value that neither a reset to 0 nor a
    // missing key could produce.
    const char* kept[] = {"merge_guide", "merge_showtime", "merge_ticket", "merge_storage_count",
                          "merge_store_disconut"};
    for (const char* key : kept) {
        setStoredInt(key, 5);
    }

    // getLeftTime() is more than a query: when the pause is over, this call itself starts the
    // season, wipes the progress and stores the new end, now + 5184000 s (60 days).
    EXPECT_EQ(SceneMerge::getLeftTime(), 5184000);
    EXPECT_EQ(store.getDouble("merge_endtime", 0.0), static_cast<double>(now) + 5184000);
    for (const char* key : wiped) {
        // The fallback "absent" tells a key that was emptied from one that was removed; the wipe
        // has to leave an empty string behind.
        EXPECT_EQ(harness.storedString(key, "absent"), "") << key;
    }
    for (const char* key : {"merge_build_index", "merge_build_all", "merge_order_end",
                            "merge_chest_count1", "merge_chest_count2"}) {
        EXPECT_EQ(harness.storedInt(key, -1), 0) << key;
    }
    // Kind 0 does not go to 0 like the other kinds: the 7 stored chests become the 2 that a new
    // player gets.
    EXPECT_EQ(harness.storedInt("merge_chest_count0"), 2);
    for (const char* key : kept) {
        EXPECT_EQ(harness.storedInt(key), 5) << key;
    }
    // Started once: the next call finds it running.
    harness.store().setString("merge_plate", "kept");
    // The clock has not moved, so the time left is the same. The board text is what shows that no
    // second wipe ran.
    EXPECT_EQ(SceneMerge::getLeftTime(), 5184000);
    EXPECT_EQ(harness.storedString("merge_plate"), "kept");
}

TEST_F(SceneMergeTest, BelowLevel23NoSeasonRunsAndNothingIsStored) {
    // Drops the end time stored by SetUp, so that the player has never had a season.
    harness.store().remove("merge_endtime");
    LevelDataManager::setLevel(22);
    EXPECT_EQ(SceneMerge::getLeftTime(), -1);
    EXPECT_FALSE(SceneMerge::shouldAutoShow());
    // The fallback -7 can come back only if the key is still missing, so neither query above
    // stored an end time.
    EXPECT_EQ(harness.store().getDouble("merge_endtime", -7.0), -7.0);
    // 23 is the first level with a season: the same call that gave -1 at level 22 now starts one
    // at full length.
    LevelDataManager::setLevel(23);
    EXPECT_EQ(SceneMerge::getLeftTime(), 5184000);
}

TEST_F(SceneMergeTest, ASeasonThatStartsUnderAnOpenMergeLayerClosesIt) {
    storeEndTime("merge_endtime", nowSeconds() + 10);
    open();
    harness.stepSeconds(1.0);
    // Skips the 10 s that were left and the whole pause of 1296000 s in one jump, while the layer
    // stays open and no frame runs.
    harness.advanceClock(10 + 1296000);
    // The full length shows that the season begins inside this call. The layer is already gone
    // when it returns, without the closing frames that the close button takes.
    EXPECT_EQ(SceneMerge::getLeftTime(), 5184000);
    EXPECT_EQ(openMerge(), nullptr);
    EXPECT_EQ(checkShowLayerPosts, 1);
}

// --- the layer and its help ---------------------------------------------------------------------

TEST_F(SceneMergeTest, OpeningStoresTheTimeAndShowsTheHelpOnceAfterTheIconGuide) {
    // With merge_guide at 1 the opening shows the help and moves the value on to 2, which is why
    // the second open() below shows none.
    setStoredInt("merge_guide", 1);
    open();
    EXPECT_EQ(harness.storedInt("merge_showtime"), nowSeconds());
    EXPECT_NE(openMerge()->getChildByName(LayerMergeHelp::kNodeName), nullptr);
    EXPECT_EQ(harness.storedInt("merge_guide"), 2);
    harness.stepSeconds(2.0);
    // The merge layer has a btn_close of its own, so the help's button is reached through
    // merge_help and not by a search for the name alone.
    ASSERT_TRUE(harness.tap(
        harness.findDeep("merge_help")->getChildByName("panel")->getChildByName("btn_close")));
    harness.stepSeconds(0.5);
    EXPECT_EQ(openMerge()->getChildByName(LayerMergeHelp::kNodeName), nullptr);

    // The close button: the queue's notice and the removal come 0.67 s after the tap.
    ASSERT_TRUE(tapNamed("btn_close"));
    // The two steps bracket the 0.67 s: at 0.5 s the layer is still there and nothing is posted,
    // at 0.5 + 0.25 = 0.75 s both have happened.
    harness.stepSeconds(0.5);
    EXPECT_NE(openMerge(), nullptr);
    EXPECT_EQ(checkShowLayerPosts, 0);
    harness.stepSeconds(0.25);
    EXPECT_EQ(openMerge(), nullptr);
    EXPECT_EQ(checkShowLayerPosts, 1);

    open();
    EXPECT_EQ(openMerge()->getChildByName(LayerMergeHelp::kNodeName), nullptr);
    EXPECT_TRUE(harness.missingResources().empty());
}

// Opens the layer once on a normal and once on a tall screen, keeps the y of six nodes in
// y[tall][i] and compares the differences, so the test does not depend on the absolute layout.
TEST_F(SceneMergeTest, ATallScreenMovesTheGroupsApart) {
    const char* paths[] = {"merge_scene",
                           "merge_scene/panel/top_bar",
                           "merge_scene/panel/tool_group",
                           "merge_scene/panel/side_panel",
                           "merge_scene/panel/top_bar/info_bar",
                           "merge_scene/panel/side_panel/side_inner"};
    float y[2][6] = {};
    for (int tall = 0; tall < 2; ++tall) {
        setTallScreen(tall);
        engine::Node* layer = open();
        for (int i = 0; i < 6; ++i) {
            engine::Node* node = harness.find(std::string(SceneMerge::kNodeName) + "/" + paths[i]);
            ASSERT_NE(node, nullptr) << paths[i];
            y[tall][i] = node->getPositionY();
        }
        // The layer must go before the next pass, or the path search could find the old layer
        // under the same name.
        layer->removeFromParent();
    }
    setTallScreen(0);
    // In the order of paths. Positions are relative to the parent, so shifts add up down the tree:
    // info_bar moves by -40 inside a top_bar that itself moves by 80.
    const float shift[] = {80.0f, 80.0f, -80.0f, 80.0f, -40.0f, 80.0f};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(y[1][i] - y[0][i], shift[i]) << paths[i];
    }
    // The side panel is also checked as an absolute value: 80 on a tall screen, and with the shift
    // of 80 that means 0 on a normal one.
    EXPECT_FLOAT_EQ(y[1][3], 80.0f);
}

TEST_F(SceneMergeTest, TheStoreAndHelpButtonsOpenTheirScreens) {
    open();
    harness.stepSeconds(1.0);
    ASSERT_TRUE(tapNamed("btn_store"));
    // The cast gives null both for a missing child and for a child of another type, so the one
    // assertion below covers both.
    auto* store =
        dynamic_cast<LayerMergeStore*>(openMerge()->getChildByName(LayerMergeStore::kNodeName));
    ASSERT_NE(store, nullptr);
    // The store covers the layer's buttons: the player closes it before reaching the help.
    ASSERT_TRUE(harness.tap(store->closeButton));
    harness.stepSeconds(0.5);
    EXPECT_EQ(openMerge()->getChildByName(LayerMergeStore::kNodeName), nullptr);
    ASSERT_TRUE(tapNamed("btn_help"));
    EXPECT_NE(openMerge()->getChildByName(LayerMergeHelp::kNodeName), nullptr);
}

// --- chest buttons ------------------------------------------------------------------------------

TEST_F(SceneMergeTest, TheButtonOfTheBestKindOwnedShows) {
    open();
    EXPECT_TRUE(chestNode(0)->isVisible()) << "a new player has two chests of kind 0";
    EXPECT_EQ(countOf(chestNode(0)), "x2");
    EXPECT_FALSE(chestNode(1)->isVisible());
    EXPECT_FALSE(chestNode(2)->isVisible());
    // The arguments are the count and then the kind. One chest of kind 2 hides the button of kind
    // 0, although two chests of kind 0 are still owned.
    ItemBlueChest::addChests(1, 2);
    EXPECT_FALSE(chestNode(0)->isVisible());
    EXPECT_TRUE(chestNode(2)->isVisible());
    // A chest of kind 1 changes nothing on screen while a better one is owned; it shows only after
    // kind 2 has run out below.
    ItemBlueChest::addChests(1, 1);
    EXPECT_TRUE(chestNode(2)->isVisible());
    EXPECT_FALSE(chestNode(1)->isVisible());
    // Taking 5 from a count of 1 stops at 0. The button changes within the call, with no frame
    // stepped in between.
    ItemBlueChest::addChests(-5, 2);
    EXPECT_EQ(ItemBlueChest::chestCount(2), 0) << "never below 0";
    EXPECT_TRUE(chestNode(1)->isVisible());
    EXPECT_FALSE(chestNode(0)->isVisible());
}

TEST_F(SceneMergeTest, TwoFastTapsOnTheLastChestOpenItOnceAndThenTheStore) {
    // An empty board gives the chest room and makes itemsOnBoard() count nothing but what came out
    // of it.
    storeBoard(MergeBoardItems{});
    setStoredInt("merge_chest_count0", 1);
    open();
    harness.stepSeconds(1.0);
    ASSERT_TRUE(harness.tap(chestButton(chestNode(0))));
    EXPECT_EQ(harness.storedInt("merge_chest_count0", -1), 0) << "taken at the tap";
    EXPECT_EQ(countOf(chestNode(0)), "x1") << "redrawn after the opening frames";
    harness.stepSeconds(0.2);
    // The label still says x1, but the stored count is already 0, so this tap is treated as one
    // without a chest and leads to the store.
    ASSERT_TRUE(harness.tap(chestButton(chestNode(0))));
    EXPECT_NE(openMerge()->getChildByName(LayerMergeStore::kNodeName), nullptr);
    harness.stepSeconds(2.0);
    // Six items are the content of one chest; a second opening would have put more on the board.
    EXPECT_EQ(itemsOnBoard(), 6);
    EXPECT_EQ(countOf(chestNode(0)), "x0");
    EXPECT_EQ(harness.storedInt("merge_chest_count0", -1), 0);
}

TEST_F(SceneMergeTest, AChestWithoutRoomShowsTheTipAndTheStorageGuideAndCostsNothing) {
    MergeBoardItems full{};
    for (int i = 0; i < kMergeCellCount; ++i) {
        // Fills each usable cell with a level 1 item, the types running from 1 to 14 and starting
        // again: index 13 gets type 14, index 14 gets type 1. Absent cells keep the empty default.
        full[i] = isAbsentMergeCell(i) ? MergeItem{} : MergeItem{1 + i % 14, 1};
    }
    storeBoard(full);
    // The guide layer is put into the scene before the tap, so that the storage guide has a layer
    // to appear in.
    auto guide = LayerGuide::create();
    harness.runningScene()->addChild(guide, 1);
    open();
    harness.stepSeconds(1.0);
    ASSERT_TRUE(harness.tap(chestButton(chestNode(0))));
    // Still the two chests of a new player: the missing room is noticed before a chest is taken.
    EXPECT_EQ(ItemBlueChest::chestCount(0), 2);
    EXPECT_EQ(ItemMergeTips::contentString, getStringById(446));
    auto* banner = harness.findDeep("merge_tips")->getChildByName<engine::Text>("Text");
    EXPECT_EQ(banner->getString(), getStringById(446));
    EXPECT_EQ(harness.storedInt("merge_storage_guide"), 1);
    EXPECT_TRUE(guide->isVisible());
}

// A chest costs 15 tickets, so 44 tickets give 2 chests (30 tickets) and leave 14.
TEST_F(SceneMergeTest, FortyFourTicketsFlyInAsTwoChestsAndLeaveFourteen) {
    setStoredInt("merge_ticket", 44);
    open();
    // The tickets are untouched at 0.5 s and spent at 0.7 s, so the chests set off between these
    // two steps.
    harness.stepSeconds(0.5);
    EXPECT_EQ(ItemBlueChest::getTickets(), 44);
    harness.stepSeconds(0.2);
    EXPECT_EQ(ItemBlueChest::getTickets(), 14);
    EXPECT_EQ(ItemBlueChest::chestCount(0), 2) << "counted when the chest lands";
    // From the moment the tickets are spent until the landing, the two chests exist only under the
    // pending key. That record is what a closed layer or a killed process is paid from.
    EXPECT_EQ(harness.storedInt(ItemBlueChest::kPendingChestsKey), 2);
    harness.stepSeconds(1.3);
    // The 2 chests owned at the start plus the 2 that landed. The pending count has to drop to 0
    // with them, or they would be paid again.
    EXPECT_EQ(ItemBlueChest::chestCount(0), 4);
    EXPECT_EQ(countOf(chestNode(0)), "x4");
    EXPECT_EQ(harness.storedInt(ItemBlueChest::kPendingChestsKey), 0);
    EXPECT_TRUE(harness.missingResources().empty());
}

TEST_F(SceneMergeTest, TicketChestsAreCreditedOnceWhenTheLayerClosesDuringTheFlight) {
    setStoredInt("merge_ticket", 44);
    open();
    // At 0.8 s the tickets are spent and the chests are still flying, so the close hits the middle
    // of the flight.
    harness.stepSeconds(0.8);
    ASSERT_TRUE(tapNamed("btn_close"));
    harness.stepSeconds(1.0);
    EXPECT_EQ(openMerge(), nullptr);
    EXPECT_EQ(ItemBlueChest::chestCount(0), 4);
    EXPECT_EQ(ItemBlueChest::getTickets(), 14);
    // Nothing may be pending any more, so this call must leave the count at 4.
    FlyCredit::payAllPending();
    EXPECT_EQ(ItemBlueChest::chestCount(0), 4);

    // Closed at once, the chests still set off during the closing frames and are paid with the
    // removal: 15 tickets make one chest, once.
    setStoredInt("merge_ticket", 15);
    open();
    // The tap comes at 0.2 s and the removal about 0.67 s later, at 0.87 s, so the departure
    // before 0.7 s still falls into the closing frames.
    harness.stepSeconds(0.2);
    ASSERT_TRUE(tapNamed("btn_close"));
    harness.stepSeconds(1.0);
    EXPECT_EQ(ItemBlueChest::getTickets(), 0);
    EXPECT_EQ(ItemBlueChest::chestCount(0), 5);
    EXPECT_EQ(harness.storedInt(ItemBlueChest::kPendingChestsKey), 0);
}

TEST_F(SceneMergeTest, TicketChestsInTheAirWhenTheProcessIsKilledArePaidOnceAtRelaunch) {
    setStoredInt("merge_ticket", 44);
    // Killed once the ticket chests have set off, the merge layer still open.
    ASSERT_TRUE(harness.playUntilKilled([&](const std::function<void()>& ready) {
        auto layer = SceneMerge::create();
        harness.runningScene()->addChild(layer, 0, SceneMerge::kNodeName);
        harness.stepSeconds(0.8);
        ready();
    }));
    EXPECT_EQ(ItemBlueChest::getTickets(), 14) << "the tickets were spent";
    EXPECT_EQ(ItemBlueChest::chestCount(0), 2) << "the chests still in the air";

    // The first launch pays the two pending chests, 2 + 2 = 4. The second proves that the payment
    // also cleared the record in the store.
    for (int launch = 0; launch < 2; ++launch) {
        harness.reopenStore();
        FlyCredit::payAllPending();
        EXPECT_EQ(ItemBlueChest::chestCount(0), 4) << launch;
        EXPECT_EQ(ItemBlueChest::getTickets(), 14) << launch;
    }
}

// --- info bar -----------------------------------------------------------------------------------

TEST_F(SceneMergeTest, SellingALevel16ItemFliesFiftyThousandCoinsAndClearsTheCell) {
    MergeBoardItems items{};
    items[mergeCellIndex(2, 3)] = {14, 16};
    storeBoard(items);
    open();
    harness.stepSeconds(1.0);
    SceneMerge* merge = openMerge();
    // Read before the sale, since the final check is on the gain and not on a fixed total.
    const int coins = ItemCoins::getCoins();
    ASSERT_TRUE(harness.tap(merge->board->cellAt(2, 3)));
    EXPECT_TRUE(harness.findDeep("item_panel")->isVisible());
    auto* price = dynamic_cast<engine::Text*>(harness.findDeep("sell_price"));
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->getString(), "50,000");
    ASSERT_TRUE(tapNamed("btn_sell"));
    // No frame has run since the tap: the cell, the stored board and the pending coins all change
    // at once, so a process that ends during the flight loses neither the coins nor the record of
    // the sale.
    EXPECT_EQ(merge->board->cellAt(2, 3)->type, kMergeEmpty);
    const auto stored = parseMergeBoard(harness.storedString("merge_plate"));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->items[mergeCellIndex(2, 3)].type, kMergeEmpty);
    EXPECT_EQ(harness.storedInt(ItemCoins::kPendingKey), 50000) << "stored with the cleared cell";
    EXPECT_TRUE(harness.findDeep("empty_panel")->isVisible());
    // A second tap meets the empty panel: nothing more is paid.
    tapNamed("btn_sell");
    harness.stepSeconds(3.0);
    EXPECT_EQ(ItemCoins::getCoins(), coins + 50000);
    EXPECT_EQ(harness.storedInt(ItemCoins::kPendingKey), 0);
}

TEST_F(SceneMergeTest, ABubbleIsBoughtOnceForItsPriceOrOpensTheStore) {
    MergeBoardItems items{};
    items[mergeCellIndex(3, 2)] = {1, 5};
    storeBoard(items);
    // A bubble is stored as column, row and end time, so this one lies on the item at (3, 2) and
    // has 40 s to run.
    harness.store().setString("merge_bubbles", "3*2*" + std::to_string(nowSeconds() + 40));
    // Adding the difference sets the balance to exactly 10000, whatever the player started with.
    ItemCoins::addCoins(10000 - ItemCoins::getCoins());
    open();
    harness.stepSeconds(1.0);
    SceneMerge* merge = openMerge();
    ASSERT_TRUE(harness.tap(merge->board->cellAt(3, 2)));
    EXPECT_TRUE(harness.findDeep("bubble_panel")->isVisible());
    engine::Node* buy = harness.findDeep("btn_buy");
    EXPECT_EQ(buy->getChildByName<engine::Text>("Text")->getString(), "4,000");
    auto* countdown = dynamic_cast<engine::Text*>(harness.findDeep("countdown"));
    // Of the 40 s, one has passed with the step after open().
    EXPECT_EQ(countdown->getString(), "39s");

    ASSERT_TRUE(harness.tap(buy));
    // 10000 - 4000, taken at the tap.
    EXPECT_EQ(ItemCoins::getCoins(), 6000);
    EXPECT_FALSE(merge->board->cellAt(3, 2)->hasBubble);
    EXPECT_TRUE(harness.findDeep("item_panel")->isVisible()) << "redrawn at once";
    // The bubble is gone and the item panel has replaced the bubble panel, so a tap on the old
    // button must not charge another 4000.
    harness.tap(buy);
    EXPECT_EQ(ItemCoins::getCoins(), 6000);

    // Not enough coins: the store opens and nothing is spent.
    merge->removeFromParent();
    items[mergeCellIndex(4, 4)] = {1, 5};
    storeBoard(items);
    harness.store().setString("merge_bubbles", "4*4*" + std::to_string(nowSeconds() + 40));
    // The difference is negative here, 100 - 6000 = -5900, and brings the balance below the price
    // of 4,000.
    ItemCoins::addCoins(100 - ItemCoins::getCoins());
    open();
    harness.stepSeconds(1.0);
    merge = openMerge();
    ASSERT_TRUE(harness.tap(merge->board->cellAt(4, 4)));
    ASSERT_TRUE(tapNamed("btn_buy"));
    EXPECT_EQ(ItemCoins::getCoins(), 100);
    EXPECT_TRUE(merge->board->cellAt(4, 4)->hasBubble);
    EXPECT_NE(merge->getChildByName(LayerMergeStore::kNodeName), nullptr);
}

// --- storage button -----------------------------------------------------------------------------

TEST_F(SceneMergeTest, TheStorageButtonGlowsOrShakesUnderADraggedItemAndTakesTheDrop) {
    MergeBoardItems items{};
    items[mergeCellIndex(1, 1)] = {4, 3};
    storeBoard(items);
    // Three slots, each stored as type and level. All are taken here; 0*0, as used further down,
    // is a free slot.
    harness.store().setString("merge_storage", "1*1*2*2*3*3");
    open();
    harness.stepSeconds(1.0);
    ItemButtonStorage* storage = openMerge()->storageButton;
    ASSERT_NE(storage, nullptr);
    ASSERT_NE(storage->timeline, nullptr);
    const engine::Vec2 button = storage->getButtonNode()->convertToWorldSpace({0.0f, 0.0f});
    // Far enough from the button to count as having left it, which ends the animation.
    const engine::Vec2 far = button + engine::Vec2{200.0f, -300.0f};

    // Full: one shake, not restarted while the item stays near.
    storage->onDragOver(button);
    EXPECT_EQ(storage->timeline->getStartFrame(), 125);
    EXPECT_FALSE(storage->timeline->isLooping());
    harness.stepSeconds(0.5);
    storage->onDragOver(button + engine::Vec2{10.0f, 10.0f});
    // 16 frames into the shake that began at 125. Had the second onDragOver() restarted it, the
    // frame would be 125 again.
    EXPECT_EQ(storage->timeline->getCurrentFrame(), 141);
    storage->onDragOver(far);
    EXPECT_EQ(storage->timeline->getCurrentFrame(), 0);
    EXPECT_FALSE(storage->timeline->isPlaying());

    // Dropped on a full storage: the tip, and the item goes back to its cell.
    const engine::Vec2 cell = LayerMergeBoard::cellPosition(1.0f, 1.0f);
    const engine::Vec2 from = openMerge()->board->convertToWorldSpace(cell);
    harness.drag(from, {button}, button);
    harness.stepSeconds(1.0);
    EXPECT_EQ(ItemMergeTips::contentString, getStringById(424));
    EXPECT_EQ(openMerge()->board->cellAt(1, 1)->type, 4);
    EXPECT_EQ(storage->timeline->getCurrentFrame(), 0);

    // A free slot: the glow loops while the item hovers, and the drop stores it.
    harness.store().setString("merge_storage", "1*1*0*0*3*3");
    storage->onDragOver(button);
    EXPECT_TRUE(storage->timeline->isLooping());
    // The glow loops within frames 1 to 120, clear of the shake that starts at 125, so a range is
    // checked and not an exact frame.
    harness.stepSeconds(2.5);
    EXPECT_GE(storage->timeline->getCurrentFrame(), 1);
    EXPECT_LE(storage->timeline->getCurrentFrame(), 120);
    // The start point is still right, because the refused drop put the item back into cell (1, 1).
    harness.drag(from, {button}, button);
    EXPECT_EQ(openMerge()->board->cellAt(1, 1)->type, kMergeEmpty);
    // The item of type 4 and level 3 fills the free middle slot; its neighbours keep their places.
    EXPECT_EQ(harness.storedString("merge_storage"), "1*1*4*3*3*3");
    EXPECT_EQ(storage->timeline->getCurrentFrame(), 0);

    // A tap opens the storage on the panel.
    ASSERT_TRUE(tapNamed("storage_button"));
    EXPECT_NE(harness.findDeep("LayerMergeStorage"), nullptr);
}

TEST_F(SceneMergeTest, TheChestTipShowsItsTextInTwoLinesAndHidesAgain) {
    auto tip = ItemMergeChestTip::create();
    harness.runningScene()->addChild(tip);
    engine::Node* layout = harness.findDeep("merge_chest_tip");
    ASSERT_NE(layout, nullptr);
    engine::Node* bubble = layout->getChildByName("picture");
    ASSERT_NE(bubble, nullptr);
    EXPECT_FALSE(bubble->isVisibleInTree());
    tip->showTip("Open this chest for items up to level nine");
    EXPECT_EQ(tip->shownText(), "Open this chest for items up to level nine");
    // One line break makes two lines. It is only in the label, while shownText() gives the text as
    // it was passed in.
    EXPECT_EQ(std::ranges::count(tip->getText()->getString(), '\n'), 1);
    EXPECT_TRUE(bubble->isVisibleInTree());
    harness.stepSeconds(5.5);
    EXPECT_FALSE(bubble->isVisibleInTree());
}

// --- home icon ----------------------------------------------------------------------------------

class MergeIconTest : public SceneMergeTest {
protected:
    engine::Node* iconNode = nullptr;
    ItemMergeIcon* icon = nullptr;

    // Builds the small node tree that the icon is bound to and remembers the node and the icon.
    // The local pointers end here while the tests go on using both, so the scene and bindNode()
    // must keep them alive. A second call adds another icon and points the members at it.
    ItemMergeIcon* makeIcon() {
        auto node = engine::Node::create();
        auto button = engine::Button::create();
        button->setName("button");
        button->setContentSize({100, 100});
        auto holder = engine::Node::create();
        holder->setName("match_coins");
        auto text = engine::Text::create();
        text->setName("Text");
        holder->addChild(text);
        button->addChild(holder);
        node->addChild(button);
        node->setPosition({300, 300});
        harness.runningScene()->addChild(node);
        auto created = ItemMergeIcon::create();
        created->bindNode(node.get(), harness.runningScene());
        iconNode = node.get();
        icon = created.get();
        return icon;
    }
    // Gives "(none)" for an icon without a countdown label, so that a comparison fails with a
    // readable text and not with a null access.
    std::string shownText() const {
        return icon->countdownText ? icon->countdownText->getString() : "(none)";
    }
};

TEST_F(MergeIconTest, ShowsTheDaysBegunFromMoreThanADayLeft) {
    // One second more than a day counts as two days begun. After the jump of 1 s and the step of 1
    // s below, 86399 s are left and the clock format takes over.
    storeEndTime("merge_endtime", nowSeconds() + 86401);
    makeIcon();
    EXPECT_EQ(shownText(), "2 " + getStringById(438));
    harness.advanceClock(1);
    harness.stepSeconds(1.0);
    EXPECT_EQ(shownText(), formatCountdown(86399));
    EXPECT_TRUE(icon->countdownText->getParent()->isVisible());
    // Opened by the icon, the merge screen is not offered again for 540 s.
    setStoredInt("merge_chest_count0", 5);
    EXPECT_TRUE(SceneMerge::shouldAutoShow());
    ASSERT_TRUE(harness.tap(icon->button));
    EXPECT_NE(openMerge(), nullptr);
    EXPECT_FALSE(SceneMerge::shouldAutoShow());
    // The limit is strict: exactly 540 s after the opening the screen is still held back, and one
    // second more releases it.
    harness.advanceClock(540);
    EXPECT_FALSE(SceneMerge::shouldAutoShow());
    harness.advanceClock(1);
    EXPECT_TRUE(SceneMerge::shouldAutoShow());
}

TEST_F(MergeIconTest, GreyAndDisabledInAPauseUntilTheNextHomeScene) {
    storeEndTime("merge_endtime", nowSeconds() + 1);
    makeIcon();
    EXPECT_TRUE(icon->isEnabled());
    // Passes the end of the season, so the icon's next update falls into the pause.
    harness.advanceClock(2);
    harness.stepSeconds(1.0);
    EXPECT_FALSE(icon->isEnabled());
    EXPECT_EQ(iconNode->getColor(), (engine::Color3B{200, 200, 200}));
    EXPECT_FALSE(icon->countdownText->getParent()->isVisible());
    // The countdown stops at zero and does not go negative, although the end lies in the past.
    EXPECT_EQ(shownText(), "00:00:00");
    // A season that starts again under the same icon leaves it grey.
    harness.advanceClock(1296000);
    harness.stepSeconds(1.0);
    // The new season begins somewhere during the step, so a few seconds may already be gone from
    // the full length.
    EXPECT_GT(SceneMerge::getLeftTime(), 5184000 - 5);
    EXPECT_FALSE(icon->isEnabled());
    // Only the effect is checked: the grey icon must not open the merge layer, even though a
    // season is running again.
    harness.tap(icon->button);
    EXPECT_EQ(openMerge(), nullptr);
    // The next home scene's icon is live.
    makeIcon();
    EXPECT_TRUE(icon->isEnabled());
}

} // namespace
