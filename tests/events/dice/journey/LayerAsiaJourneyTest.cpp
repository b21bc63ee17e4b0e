/*
 * Tests the journey board layer from stored values to what the player sees and is paid. Most tests
 * put a short known map in place, store a config vector, open the board, step the clock and then
 * read timelines, texts, popups and static getters. That order matters, since the board reads the
 * map and the configs when it opens. Rolls are made predictable by seeding the face just before
 * the tap. The configs and the isRunning guard are static and outlive a board, so several tests
 * remove the board halfway and check that rewards, progress and touches come out right.
 */
#include "events/dice/journey/LayerAsiaJourney.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Node.h"
#include "engine/NotificationCenter.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/dice/journey/AsiaJourneyIcon.h"
#include "events/dice/journey/LayerAsiaJourneyBigWin.h"
#include "events/dice/journey/LayerAsiaJourneyBuild.h"
#include "events/dice/journey/LayerAsiaJourneyChestOpen.h"
#include "events/dice/journey/LayerAsiaJourneyHelp.h"
#include "events/dice/journey/LayerAsiaJourneyShopExtraCoins.h"
#include "events/dice/journey/LayerAsiaJourneyShopSuperDice.h"
#include "foundation/ActivityManager.h"
#include "foundation/ItemCoins.h"
#include "foundation/LevelDataManager.h"
#include "foundation/PlatformServices.h"
#include "scenes/LayerDailyReward.h"
#include "scenes/SceneHome.h"
#include "support/GameHarness.h"
#include "tools/JourneyBoard.h"
#include "villa/LayerBuild.h"

#include <gtest/gtest.h>

#include "JourneyTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace journey_test;

namespace {

// Cells 1..6: plain, coins, chest, building 0, plain, building 1; buildings 2..6 just before the
// last cell.
std::string fixtureMap() {
    // The 7 leading and 6 trailing characters plus the dots add up to kJourneyMapCells, so
    // buildings 2 to 6 and the last cell keep their distance from the end whatever that count is.
    return "S.ch0.1" + std::string(tools::kJourneyMapCells - 13, '.') + "23456E";
}
constexpr int kBuilding0Cell = 4;
constexpr int kBuilding1Cell = 6;

// Takes the leading slots and fills the rest with 0. The order of a short list is tickets, dice,
// last face, guide step, position, so {0, 2, 7, 6, 3} is two dice with the piece on cell 3. Call
// it before the board opens.
void store(std::vector<int> configs) {
    configs.resize(kJourneyConfigCount, 0);
    saveConfigs(LayerAsiaJourney::kConfigKey, configs);
}

// The returned pointer keeps the layer alive after it has left the scene, so a test can still use
// it then. To see whether the board is gone, tests ask the scene for the child by name.
std::shared_ptr<LayerAsiaJourney> openBoard(GameHarness& h) {
    auto board = std::make_shared<LayerAsiaJourney>();
    h.runningScene()->addChild(board, 0, "LayerAsiaJourney");
    return board;
}

// Gives -1 for a cell without a timeline, so a wrong cell fails the comparison instead of
// dereferencing null.
int frameOf(const LayerAsiaJourney& board, int cell) {
    const auto& timeline = board.cellTimelines[static_cast<std::size_t>(cell)];
    return timeline ? timeline->getCurrentFrame() : -1;
}

struct Notices {
    int checkShowLayer = 0;
    Notices() {
        engine::NotificationCenter::getInstance().addObserver(this, "check_show_layer",
                                                              [this] { ++checkShowLayer; });
    }
    // The callback captures this, so it must be unregistered before the object goes away.
    ~Notices() { engine::NotificationCenter::getInstance().removeAllObservers(this); }
};

} // namespace

TEST(LayerAsiaJourneyTest, ReadsTheCellsOnceFromTheLayout) {
    GameHarness h;
    useBoard(h, fixtureMap());
    auto board = openBoard(h);
    // The map characters in order: S is -1, a dot 0, c 1, h 2, and a building digit is 3 plus its
    // number, so 0 gives 3 and 1 gives 4. The last cell, 375, is the eighth building and gets 10.
    const int expected[] = {-1, 0, 1, 2, 3, 0, 4};
    for (int p = 0; p < 7; ++p) {
        EXPECT_EQ(board->cellTypes[static_cast<std::size_t>(p)], expected[p]) << p;
        EXPECT_NE(board->cellNodes[static_cast<std::size_t>(p)], nullptr) << p;
    }
    EXPECT_EQ(board->cellTypes[375], 10);
    // Plain cells and buildings 0..6 have their own copy of a timeline; the others none.
    EXPECT_TRUE(board->cellTimelines[1] && board->cellTimelines[5]);
    // With a shared timeline, moving one plain cell to its coin frame would move the others too.
    EXPECT_NE(board->cellTimelines[1], board->cellTimelines[5]);
    EXPECT_TRUE(board->cellTimelines[kBuilding0Cell]);
    EXPECT_FALSE(board->cellTimelines[2] || board->cellTimelines[3] || board->cellTimelines[375]);
    for (const char* widget :
         {"AsiaJourneyTaskIcon", "AsiaJourneySuperDice", "AsiaJourneyExtraCoins"}) {
        EXPECT_TRUE(board->getChildByName(widget)) << widget;
    }
    // The board's task icon speaks through its first bubble only.
    EXPECT_TRUE(named(board.get(), "task_bubble_1")->isVisible());
    EXPECT_FALSE(named(board.get(), "task_bubble_2")->isVisible());
    EXPECT_TRUE(h.missingResources().empty());
    EXPECT_TRUE(h.diagnostics().empty());
}

TEST(LayerAsiaJourneyTest, TheBuiltBoardHoldsItsEightBuildings) {
    GameHarness h;
    // No fixture map is set here, so this checks the board's own layout.
    auto board = openBoard(h);
    int buildings = 0;
    for (int p = 1; p < kJourneyCellCount; ++p) {
        const int type = board->cellTypes[static_cast<std::size_t>(p)];
        // Types from 3 up are buildings, the last cell included. Cell 0 is skipped because the
        // start has no building type.
        buildings += type >= 3 ? 1 : 0;
        ASSERT_NE(board->cellNodes[static_cast<std::size_t>(p)], nullptr) << p;
    }
    EXPECT_EQ(buildings, 8);
    EXPECT_EQ(board->cellTypes[375], 10);
    EXPECT_TRUE(h.missingResources().empty());
}

TEST(LayerAsiaJourneyTest, OpeningTurnsTicketsIntoDice) {
    // Twelve tickets make three dice and the rest stay: 26 is two lots, leaving 2 tickets and 6
    // dice. 11 is one short and changes nothing. 12 tickets on top of 2 dice give 5 dice and no
    // tickets.
    const struct {
        int tickets;
        int dice;
        int ticketsAfter;
        int diceAfter;
    } cases[] = {{26, 0, 2, 6}, {11, 1, 11, 1}, {12, 2, 0, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tickets);
        GameHarness h;
        store({c.tickets, c.dice});
        auto board = openBoard(h);
        EXPECT_EQ(LayerAsiaJourney::getTickets(), c.ticketsAfter);
        EXPECT_EQ(LayerAsiaJourney::getDice(), c.diceAfter);
        EXPECT_EQ(textOf(board.get(), "dice_count"), std::to_string(c.diceAfter));
        EXPECT_EQ(textOf(board.get(), "ticket_text"), std::to_string(c.ticketsAfter) + "/12");
    }
}

TEST(LayerAsiaJourneyTest, RefreshShowsCellFramesByPieceAndBoost) {
    // Frame 20 of a plain cell shows the coin mark, and frame 49 of a building shows it built. A
    // building counts as built once the piece is past it, whatever its progress, or when its
    // progress reaches 60 with the piece on it. So 59 on the cell still gives frame 0.
    const struct {
        const char* name;
        int position;
        int building0;
        bool extraCoins;
        int plainFrame;
        int building0Frame;
        int building1Frame;
    } cases[] = {
        {"at the start", 0, 0, false, 0, 0, 0},
        {"coins boost marks every plain cell", 0, 0, true, 20, 0, 0},
        {"behind the piece a building shows built", 5, 0, false, 0, 49, 0},
        {"on an unfinished building", kBuilding0Cell, 59, false, 0, 0, 0},
        {"on a finished building", kBuilding0Cell, 60, false, 0, 49, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness h;
        useBoard(h, fixtureMap());
        std::vector<int> configs{0, 1, 7, 6, c.position};
        // The list holds five values, so it has to grow before the slots further back can be
        // written by index.
        configs.resize(kJourneyConfigCount, 0);
        configs[kJourneyExtraCoinsEnd] = c.extraCoins ? nowSeconds() + 36000 : 0;
        configs[kJourneyBuildingProgress] = c.building0;
        store(configs);
        auto board = openBoard(h);
        EXPECT_EQ(frameOf(*board, 1), c.plainFrame);
        EXPECT_EQ(frameOf(*board, 5), c.plainFrame);
        EXPECT_EQ(named(board->cellNodes[1], "coin_mark")->isVisible(), c.plainFrame == 20);
        EXPECT_EQ(frameOf(*board, kBuilding0Cell), c.building0Frame);
        EXPECT_EQ(frameOf(*board, kBuilding1Cell), c.building1Frame);
        // The piece stands on its stored cell as soon as the board is open, with no time stepped.
        EXPECT_EQ(board->getPiece()->getPosition(),
                  board->cellNodes[static_cast<std::size_t>(c.position)]->getPosition());
        EXPECT_TRUE(board->getPiece()->isVisible());
    }
}

TEST(LayerAsiaJourneyTest, BuildingPanelReplacesTheRollPanelUntilTheBuildingIsDone) {
    // The build panel needs the piece on a building that is below 60. With 59 it shows even when
    // no dice are left, with 60 the roll panel is back. On cell 5 the piece has passed building 0,
    // so its progress of 0 no longer counts.
    const struct {
        int position;
        int progress;
        int dice;
        bool buildPanel;
    } cases[] = {
        {kBuilding0Cell, 0, 2, true},
        {kBuilding0Cell, 59, 0, true},
        {kBuilding0Cell, 60, 2, false},
        {5, 0, 2, false},
        {5, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.position) + "/" + std::to_string(c.progress) + "/" +
                     std::to_string(c.dice));
        GameHarness h;
        useBoard(h, fixtureMap());
        std::vector<int> configs{0, c.dice, 7, 6, c.position};
        configs.resize(kJourneyConfigCount, 0);
        configs[kJourneyBuildingProgress] = c.progress;
        store(configs);
        auto board = openBoard(h);
        // The panels are moved by timelines, and the frames below are those they rest on after
        // this half second.
        h.stepSeconds(0.5);
        engine::Timeline* build = board->getBuildPanelTimeline();
        engine::Timeline* die = board->getDiePanelTimeline();
        engine::Timeline* lower = board->getLowerTimeline();
        if (c.buildPanel) {
            EXPECT_EQ(build->getCurrentFrame(), 21);
            EXPECT_EQ(die->getCurrentFrame(), 1);
            EXPECT_EQ(lower->getCurrentFrame(), 1);
            EXPECT_EQ(board->getBuildPicture()->getSpriteFrameName(),
                      "lead/palette/asp/flow_buttons.png");
            // The rest of the loop describes the roll panel, which is out of the way while the
            // build panel is up.
            continue;
        }
        EXPECT_EQ(build->getCurrentFrame(), 1);
        EXPECT_FALSE(board->getBuildPanel()->isVisible());
        if (c.dice > 0) {
            // Ready: the lower group holds 70 and the die idles after coming in.
            EXPECT_EQ(lower->getCurrentFrame(), 70);
            EXPECT_TRUE(die->isLooping());
            EXPECT_GE(die->getCurrentFrame(), 30);
        } else {
            // Without dice the die rests on a fixed frame of its own instead of looping, and the
            // lower group stops at 21 rather than 70.
            EXPECT_EQ(lower->getCurrentFrame(), 21);
            EXPECT_EQ(die->getCurrentFrame(), 370);
        }
    }
}

TEST(LayerAsiaJourneyTest, TheLastCellHidesThePieceAndShowsTheStyleDie) {
    // The bubble pops only at progress 0 and the badge shows only at 100; in between, at 40,
    // neither does. The last building runs to 100, not to 60 like building 0.
    const struct {
        int progress;
        bool badge;
        bool bubblePops;
    } cases[] = {{0, false, true}, {40, false, false}, {100, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        GameHarness h;
        std::vector<int> configs{0, 1, 0, 6, kJourneyLastCell};
        configs.resize(kJourneyConfigCount, 0);
        configs[kJourneyLastBuildingProgress] = c.progress;
        store(configs);
        auto board = openBoard(h);
        EXPECT_FALSE(board->getPiece()->isVisible());
        EXPECT_EQ(board->getDieSprite()->getSpriteFrameName(),
                  "lead/palette/alias/flow_retrieve.png");
        EXPECT_EQ(named(board.get(), "finished_badge")->isVisible(), c.badge);
        EXPECT_EQ(textOf(board.get(), "last_progress_text"), std::to_string(c.progress) + "/100");
        engine::Node* bubble = named(board.get(), "last_bubble");
        h.stepSeconds(0.3);
        // At 0.3 seconds the popped bubble stands at scale 1.2, and four seconds later it is back
        // at 0. Without that return to 0, the pop after refreshView could not be told from the
        // first one.
        EXPECT_FLOAT_EQ(bubble->getScale(), c.bubblePops ? 1.2f : 0.0f);
        // The roll panel stays usable.
        EXPECT_EQ(board->getLowerTimeline()->getCurrentFrame(), 70);
        // Every redraw pops the bubble again.
        h.stepSeconds(4.0);
        EXPECT_FLOAT_EQ(bubble->getScale(), 0.0f);
        board->refreshView();
        h.stepSeconds(0.3);
        EXPECT_FLOAT_EQ(bubble->getScale(), c.bubblePops ? 1.2f : 0.0f);
    }
}

TEST(LayerAsiaJourneyTest, BankShowsWholeThousands) {
    // The thousands are cut off, not rounded: 999 gives 0 and 12500 gives 12. Both texts, the
    // normal one and the one for the last cell, show the same number.
    const struct {
        int bank;
        const char* text;
    } cases[] = {{999, "+0K"}, {12500, "+12K"}, {0, "+0K"}};
    for (const auto& c : cases) {
        GameHarness h;
        std::vector<int> configs(kJourneyConfigCount, 0);
        configs[kJourneyCoinBank] = c.bank;
        store(configs);
        auto board = openBoard(h);
        EXPECT_EQ(textOf(board.get(), "bank_text"), c.text);
        EXPECT_EQ(textOf(board.get(), "bank_text_last"), c.text);
    }
    // The bank starts empty here, so adding 2500 is read back as exactly that and shown as +2K.
    GameHarness h;
    auto board = openBoard(h);
    board->addBankCoins(2500);
    // Stored at once; the texts follow the pulse.
    EXPECT_EQ(LayerAsiaJourney::getCoinBank(), 2500);
    h.stepSeconds(0.5);
    EXPECT_EQ(textOf(board.get(), "bank_text"), "+2K");
}

TEST(LayerAsiaJourneyTest, RevealAnimatesOnlyHiddenCoinMarks) {
    GameHarness h;
    useBoard(h, fixtureMap());
    auto board = openBoard(h);
    // Puts cell 1 on its coin frame by hand, so the reveal finds one mark already showing and has
    // to leave it paused there.
    board->cellTimelines[1]->gotoFrameAndPause(20);
    board->revealCoinCells();
    h.stepFrames(1);
    EXPECT_EQ(frameOf(*board, 1), 20);
    EXPECT_TRUE(board->cellTimelines[5]->isPlaying());
    // Cell 7 is a plain cell as well, but is not playing after one frame: the reveal reaches the
    // cells one after another. The 15 seconds below are enough for it to get to the end of the
    // board.
    EXPECT_FALSE(board->cellTimelines[7]->isPlaying());
    h.stepSeconds(15.0);
    for (int p = 1; p < kJourneyLastCell; ++p) {
        if (board->cellTypes[static_cast<std::size_t>(p)] == 0) {
            ASSERT_TRUE(
                named(board->cellNodes[static_cast<std::size_t>(p)], "coin_mark")->isVisible())
                << p;
        }
    }
}

TEST(LayerAsiaJourneyTest, CoinPopUpsAreHeldFromTheCall) {
    GameHarness h;
    // The last three values are a task's end time, kind and target. The target of 11000 lies far
    // above the coins popped here, so the task stays unfinished.
    store(
        {0, 1, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nowSeconds() + 100, CollectCoins, 11000});
    auto board = openBoard(h);
    const int coins = ItemCoins::getCoins();
    // From this call on the amount is counted for the task and written under the pending key. It
    // is in the balance only once the pop-up ends or the board goes, and the key is then back at
    // 0, so it cannot be credited again.
    LayerAsiaJourney::popCoins(board->cellNodes[2], 1200);
    EXPECT_EQ(LayerAsiaJourney::configs[kJourneyTaskProgress], 1200);
    EXPECT_EQ(h.storedInt(ItemCoins::kPendingKey), 1200);
    // Closing the board at once still pays the coins.
    board->removeFromParent();
    EXPECT_EQ(ItemCoins::getCoins(), coins + 1200);
    EXPECT_EQ(h.storedInt(ItemCoins::kPendingKey), 0);

    // The second board takes the normal way, with the pop-up left to play out. The total of 1800
    // is the 1200 from before plus 600, so neither amount is paid twice.
    auto again = openBoard(h);
    LayerAsiaJourney::popCoins(again->cellNodes[2], 600);
    h.stepSeconds(4.0);
    EXPECT_EQ(ItemCoins::getCoins(), coins + 1800);
    EXPECT_EQ(h.storedInt(ItemCoins::kPendingKey), 0);
}

TEST(LayerAsiaJourneyTest, ButtonsCloseOpenPopupsAndWaitForARoll) {
    GameHarness h;
    useBoard(h, fixtureMap());
    // Cell 6 carries building 1 with no progress, so the build button is up and must pass index 1
    // to the popup.
    store({0, 0, 7, 6, kBuilding1Cell});
    auto board = openBoard(h);
    engine::Node* scene = h.runningScene();
    h.stepSeconds(0.5);
    ASSERT_TRUE(h.tap(named(board.get(), "btn_build")));
    EXPECT_TRUE(scene->getChildByName(LayerAsiaJourneyBuild::kNodeName));
    EXPECT_EQ(LayerAsiaJourneyBuild::buildingIndex, 1);
    scene->removeChildByName(LayerAsiaJourneyBuild::kNodeName);

    // A roll under way blocks every button.
    LayerAsiaJourney::isRunning = true;
    ASSERT_TRUE(h.tap(named(board.get(), "btn_help")));
    EXPECT_FALSE(scene->getChildByName(LayerAsiaJourneyHelp::kNodeName));
    LayerAsiaJourney::isRunning = false;
    ASSERT_TRUE(h.tap(named(board.get(), "btn_help")));
    EXPECT_TRUE(scene->getChildByName(LayerAsiaJourneyHelp::kNodeName));
    scene->removeChildByName(LayerAsiaJourneyHelp::kNodeName);

    // While the coins boost widget is visible the shop offered is the extra coins one. Once that
    // widget is hidden, the same call offers super dice.
    board->openOutOfDiceShop();
    EXPECT_TRUE(scene->getChildByName(LayerAsiaJourneyShopExtraCoins::kNodeName));
    named(board.get(), "boost_coins")->setVisible(false);
    board->openOutOfDiceShop();
    EXPECT_TRUE(scene->getChildByName(LayerAsiaJourneyShopSuperDice::kNodeName));
    scene->removeChildByName(LayerAsiaJourneyShopExtraCoins::kNodeName);
    scene->removeChildByName(LayerAsiaJourneyShopSuperDice::kNodeName);

    // Registered only now, so that notices from the popups above are not counted. Closing must
    // send exactly one.
    Notices notices;
    ASSERT_TRUE(h.tap(named(board.get(), "btn_close")));
    // The board closes with a delay: it is still in the scene after 0.5 seconds and gone by 0.6.
    h.stepSeconds(0.5);
    EXPECT_TRUE(scene->getChildByName("LayerAsiaJourney"));
    h.stepSeconds(0.1);
    EXPECT_FALSE(scene->getChildByName("LayerAsiaJourney"));
    EXPECT_EQ(notices.checkShowLayer, 1);
}

TEST(LayerAsiaJourneyTest, AGoneBoardNeverLeavesTheRollGuardSet) {
    GameHarness h;
    auto board = openBoard(h);
    LayerAsiaJourney::isRunning = true;
    board->removeFromParent();
    EXPECT_FALSE(LayerAsiaJourney::isRunning);
    // The guard is raised again with no board in the scene, so this time it is the opening that
    // has to clear it. Left set, it would block every button of the board.
    LayerAsiaJourney::isRunning = true;
    openBoard(h);
    EXPECT_FALSE(LayerAsiaJourney::isRunning);
}

TEST(LayerAsiaJourneyTest, DiceChangesRedrawTheRollPanel) {
    GameHarness h;
    store({0, 0, 7, 6});
    auto board = openBoard(h);
    h.stepSeconds(0.5);
    EXPECT_EQ(board->getDiePanelTimeline()->getCurrentFrame(), 370);
    // The test never calls refreshView; the board has to follow the change by itself, from the
    // resting frame without dice to the looping die.
    LayerAsiaJourney::addDice(3);
    h.stepSeconds(0.5);
    EXPECT_EQ(textOf(board.get(), "dice_count"), "3");
    EXPECT_TRUE(board->getDiePanelTimeline()->isLooping());
}

TEST(LayerAsiaJourneyTest, AGoneBoardGivesTheHomeSceneItsTouchesBack) {
    GameHarness::Options options;
    // The test runs a home scene of its own, since an empty scene has no touch lock to give back.
    options.runEmptyScene = false;
    GameHarness h(options);
    LayerDailyReward::hasShow = true;
    SceneHome::fromType = kEnterFromStart;
    auto home = SceneHome::createScene();
    engine::Director::getInstance().runWithScene(home);
    h.stepSeconds(1.0);
    SceneHome::requestLayer(kLayerAsiaJourney);
    engine::Node* board = home->getChildByName("LayerAsiaJourney");
    ASSERT_TRUE(board);
    // A roll under way blocks the home scene; the board goes before the roll ends.
    LayerAsiaJourney::isRunning = true;
    // A roll sets both the guard and this lock. The guard alone would not do: a home scene left
    // untouchable would ignore the player after the board is gone.
    home->setTouchable(false);
    board->removeFromParent();
    EXPECT_FALSE(LayerAsiaJourney::isRunning);
    EXPECT_TRUE(home->isTouchable());
}

TEST(LayerAsiaJourneyTest, OpensFromTheHomeIconAndByNumber) {
    GameHarness::Options options;
    options.runEmptyScene = false;
    GameHarness h(options);
    LevelDataManager::setLevel(40);
    LayerAsiaJourney::endTime = -1;
    storeEndTime("asiajourney_endtime", nowSeconds() + 5000);
    // Tickets but no dice: opening turns 12 of the 14 into 3 dice and leaves 2. The badge on the
    // home icon already shows before that.
    store({14, 0, 7, 6});
    // The daily reward and the home guides have been seen: nothing covers the home icons.
    LayerDailyReward::hasShow = true;
    for (const char* guide : {"level_quest", "merge_guide", "monthly_guide", "te_guide"}) {
        setStoredInt(guide, 1);
    }
    std::vector<int> build(LayerBuild::kConfigCount, 0);
    build.back() = 1;
    saveConfigs("build_config", build);
    storeEndTime("sales_endtime", nowSeconds() + 1000);
    setStoredInt("sales_canshow", 1);
    SceneHome::fromType = kEnterFromStart;
    auto home = SceneHome::createScene();
    engine::Director::getInstance().runWithScene(home);
    h.stepSeconds(1.0);
    auto* icon = dynamic_cast<AsiaJourneyIcon*>(home->getChildByName("AsiaJourneyIcon"));
    ASSERT_TRUE(icon);
    EXPECT_TRUE(icon->getDiceBadge()->isVisible());
    EXPECT_TRUE(icon->getIconNode()->isVisible());
    ASSERT_TRUE(h.tap(icon->getIconNode()));
    h.stepSeconds(0.1);
    auto* board = dynamic_cast<LayerAsiaJourney*>(home->getChildByName("LayerAsiaJourney"));
    ASSERT_TRUE(board);
    EXPECT_EQ(LayerAsiaJourney::getDice(), 3);
    EXPECT_EQ(LayerAsiaJourney::getTickets(), 2);
    // Asked again by number while open, nothing more opens.
    SceneHome::requestLayer(kLayerAsiaJourney);
    int boards = 0;
    // The children are counted one by one, because a lookup by name would also succeed with two
    // boards open.
    for (const auto& child : home->getChildren()) {
        boards += child->getName() == "LayerAsiaJourney" ? 1 : 0;
    }
    EXPECT_EQ(boards, 1);
    // The pointer is not used after this, as the home scene no longer holds the board. The last
    // request has to build another one, which is looked up again.
    board->removeFromParent();
    SceneHome::requestLayer(kLayerAsiaJourney);
    EXPECT_TRUE(dynamic_cast<LayerAsiaJourney*>(home->getChildByName("LayerAsiaJourney")));
}

TEST(LayerAsiaJourneyTest, ScrollsToKeepThePieceInView) {
    GameHarness h;
    auto board = openBoard(h);
    engine::ScrollView* scroll = board->getScrollView();
    ASSERT_TRUE(scroll);
    EXPECT_GT(scroll->getInnerContainerSize().height, scroll->getContentSize().height);
    // At the start the board shows its bottom.
    EXPECT_FLOAT_EQ(scroll->getInnerContainerPosition().y, 0.0f);
    // This changes the stored position only; the piece and the view move with refreshView.
    LayerAsiaJourney::setPosition(200);
    board->refreshView();
    const float y = scroll->getInnerContainerPosition().y;
    EXPECT_LT(y, 0.0f);
    // The piece stands in the visible part of the view.
    const float pieceOnScreen = board->getPiece()->getPositionY() + y;
    EXPECT_GT(pieceOnScreen, 0.0f);
    EXPECT_LT(pieceOnScreen, scroll->getContentSize().height);
}

namespace {

// A task of this kind with a target out of reach, so that its progress is read back whole.
std::vector<int> withTask(std::vector<int> configs, int kind) {
    configs.resize(kJourneyConfigCount, 0);
    configs[kJourneyTaskEnd] = nowSeconds() + 1000;
    configs[kJourneyTaskType] = kind;
    configs[kJourneyTaskTarget] = 500;
    return configs;
}

// face is an index, not the number thrown: 0 is a 1, 3 is a 4, 7 is a 20. The seed has to come
// right before the tap, so that nothing else draws a random number in between. The 12 seconds
// cover a roll with its landing. A failed ASSERT leaves only this helper, not the calling test.
void rollAndWait(GameHarness& h, LayerAsiaJourney& board, int face) {
    seedForFace(face);
    ASSERT_TRUE(h.tap(named(&board, "btn_roll")));
    h.stepSeconds(12.0);
}

} // namespace

TEST(LayerAsiaJourneyTest, ARollPlaysThroughTouchesToTheLanding) {
    GameHarness::Options options;
    options.runEmptyScene = false;
    GameHarness h(options);
    LayerDailyReward::hasShow = true;
    SceneHome::fromType = kEnterFromStart;
    useBoard(h, fixtureMap());
    auto home = SceneHome::createScene();
    engine::Director::getInstance().runWithScene(home);
    h.stepSeconds(1.0);
    store(withTask({0, 2, 7, 6, 0}, MoveSteps));
    SceneHome::requestLayer(kLayerAsiaJourney);
    auto* board = dynamic_cast<LayerAsiaJourney*>(home->getChildByName("LayerAsiaJourney"));
    ASSERT_TRUE(board);
    h.stepSeconds(1.0);

    // Face index 3 is a 4: the piece stops on building 0 on cell 4 after four jumps.
    seedForFace(3);
    ASSERT_TRUE(h.tap(named(board, "btn_roll")));
    EXPECT_TRUE(LayerAsiaJourney::isRunning);
    EXPECT_FALSE(home->isTouchable());
    EXPECT_EQ(LayerAsiaJourney::getDice(), 1);
    // A second tap during the roll is ignored.
    ASSERT_TRUE(h.tap(named(board, "btn_roll")));
    EXPECT_EQ(LayerAsiaJourney::getDice(), 1);
    // The die takes 0.6 seconds and a jump 0.5. The position is stored as a jump starts, so it is
    // 1 at 0.65 seconds. At 1.75 the third jump, begun at 1.6, is under way and the position is 3.
    h.stepSeconds(0.65);
    EXPECT_EQ(LayerAsiaJourney::getLastFace(), 3);
    EXPECT_EQ(LayerAsiaJourney::getPosition(), 1);
    h.stepSeconds(1.1);
    EXPECT_EQ(LayerAsiaJourney::getPosition(), 3);
    EXPECT_FALSE(home->getChildByName(LayerAsiaJourneyBuild::kNodeName));
    // The fourth jump ends at 2.6 seconds, and the building popup follows within the next 0.75.
    // Touches are back by then, while the guard stays up a little longer and is down after 0.7
    // more.
    h.stepSeconds(1.0 + 0.75);
    EXPECT_EQ(LayerAsiaJourney::getPosition(), kBuilding0Cell);
    EXPECT_EQ(LayerAsiaJourney::getTaskProgress(), 4);
    EXPECT_TRUE(home->isTouchable());
    EXPECT_TRUE(home->getChildByName(LayerAsiaJourneyBuild::kNodeName));
    EXPECT_EQ(LayerAsiaJourneyBuild::buildingIndex, 0);
    EXPECT_EQ(LayerAsiaJourney::configs[kJourneyRewardTimer], nowSeconds() + 3600);
    EXPECT_TRUE(LayerAsiaJourney::isRunning);
    h.stepSeconds(0.7);
    EXPECT_FALSE(LayerAsiaJourney::isRunning);
    // Dice are left, so no shop.
    EXPECT_FALSE(home->getChildByName(LayerAsiaJourneyShopSuperDice::kNodeName));
    EXPECT_FALSE(home->getChildByName(LayerAsiaJourneyShopExtraCoins::kNodeName));
    for (const auto& d : h.diagnostics()) {
        ADD_FAILURE() << d.category << " " << d.subject << " " << d.message;
    }
}

TEST(LayerAsiaJourneyTest, TasksCountCellsMovedAndTheWholeFace) {
    // From the start of the fixture map: building 0 on cell 4 stops every face above 3.
    const struct {
        int kind;
        int face;
        int position;
        int progress;
    } cases[] = {
        {MoveSteps, 5, kBuilding0Cell, 4},  // a 6 stopped after 4 cells
        {RollPoints, 5, kBuilding0Cell, 6}, // counts the whole 6
        {RollPoints, 1, 2, 2},
        {RollDice, 7, kBuilding0Cell, 1},
    };
    for (const auto& c : cases) {
        // The face index stays below 10, so kind times ten plus face names the case in one number.
        SCOPED_TRACE(c.kind * 10 + c.face);
        GameHarness h;
        useBoard(h, fixtureMap());
        store(withTask({0, 2, 7, 6, 0}, c.kind));
        auto board = openBoard(h);
        h.stepSeconds(0.5);
        rollAndWait(h, *board, c.face);
        EXPECT_EQ(LayerAsiaJourney::getPosition(), c.position);
        EXPECT_EQ(LayerAsiaJourney::getTaskProgress(), c.progress);
        EXPECT_FALSE(LayerAsiaJourney::isRunning);
    }
}

TEST(LayerAsiaJourneyTest, LandingsPayOrOpenByCellType) {
    engine::Node* scene = nullptr;
    // Cell 2 pays coins; cell 3 opens the chest; the last die spent opens the shop at once.
    {
        GameHarness h;
        useBoard(h, fixtureMap());
        // One die and the piece on cell 1: a throw of 1 lands on the coins and spends the last
        // die, so payment and shop come from the same landing.
        store({0, 1, 7, 6, 1});
        auto board = openBoard(h);
        scene = h.runningScene();
        h.stepSeconds(0.5);
        const int coins = ItemCoins::getCoins();
        seedForFace(0);
        ASSERT_TRUE(h.tap(named(board.get(), "btn_roll")));
        h.stepSeconds(0.6 + 0.5 + 0.75);
        EXPECT_EQ(LayerAsiaJourney::getPosition(), 2);
        const int held = h.storedInt(ItemCoins::kPendingKey);
        // The amount can be either of two, so it is read back from the pending key and the balance
        // is compared with what was held.
        EXPECT_TRUE(held == 1000 || held == 2000) << held;
        EXPECT_TRUE(scene->getChildByName(LayerAsiaJourneyShopSuperDice::kNodeName) ||
                    scene->getChildByName(LayerAsiaJourneyShopExtraCoins::kNodeName));
        // Closed at once, the board still pays the coins, once.
        board->removeFromParent();
        // The wait is there to catch a second payment, should something still be running after the
        // board has left.
        h.stepSeconds(5.0);
        EXPECT_EQ(ItemCoins::getCoins(), coins + held);
        EXPECT_EQ(h.storedInt(ItemCoins::kPendingKey), 0);
        EXPECT_FALSE(LayerAsiaJourney::isRunning);
    }
    {
        GameHarness h;
        useBoard(h, fixtureMap());
        store({0, 2, 7, 6, 2});
        auto board = openBoard(h);
        h.stepSeconds(0.5);
        seedForFace(0);
        ASSERT_TRUE(h.tap(named(board.get(), "btn_roll")));
        h.stepSeconds(3.0);
        EXPECT_EQ(LayerAsiaJourney::getPosition(), 3);
        EXPECT_TRUE(h.runningScene()->getChildByName(LayerAsiaJourneyChestOpen::kNodeName));
    }
}

TEST(LayerAsiaJourneyTest, AGuidedBuildingLandingLeavesTheScreenToTheGuide) {
    GameHarness h;
    useBoard(h, fixtureMap());
    // Guide step 3 in place of the 6 that the other rolls store. The piece goes from cell 3 to the
    // unfinished building on cell 4, which would otherwise open its popup.
    store({0, 1, 7, 3, 3});
    auto board = openBoard(h);
    h.stepSeconds(0.5);
    rollAndWait(h, *board, 0);
    EXPECT_EQ(LayerAsiaJourney::getPosition(), kBuilding0Cell);
    EXPECT_FALSE(h.runningScene()->getChildByName(LayerAsiaJourneyBuild::kNodeName));
    // The guided landing opens no shop either, though the dice are gone.
    EXPECT_FALSE(h.runningScene()->getChildByName(LayerAsiaJourneyShopSuperDice::kNodeName));
    EXPECT_FALSE(h.runningScene()->getChildByName(LayerAsiaJourneyShopExtraCoins::kNodeName));
}

TEST(LayerAsiaJourneyTest, TheLastCellFeedsTheLastBuilding) {
    // On the last cell the throw goes into the building and the piece stays. The sum is capped at
    // 100: 95 plus 10 gives 100, not 105. The big win comes on reaching 100, so 98 plus 1 stays at
    // 99 without it, and 99 plus 1 gets it.
    const struct {
        int progress;
        int face; // index
        int after;
        bool bigWin;
    } cases[] = {
        {95, 6, 100, true}, // a 10
        {98, 0, 99, false}, // a 1
        {99, 0, 100, true},
        {40, 7, 60, false}, // a 20
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        GameHarness h;
        // The value behind the nine zeros is the progress of the last building.
        store({0, 2, 7, 6, kJourneyLastCell, 0, 0, 0, 0, 0, 0, 0, 0, 0, c.progress});
        auto board = openBoard(h);
        h.stepSeconds(0.5);
        rollAndWait(h, *board, c.face);
        EXPECT_EQ(LayerAsiaJourney::getPosition(), kJourneyLastCell);
        EXPECT_EQ(LayerAsiaJourney::getBuildingProgress(kJourneyLastBuilding), c.after);
        EXPECT_EQ(
            static_cast<bool>(h.runningScene()->getChildByName(LayerAsiaJourneyBigWin::kNodeName)),
            c.bigWin);
        EXPECT_EQ(textOf(board.get(), "last_progress_text"), std::to_string(c.after) + "/100");
        EXPECT_FALSE(LayerAsiaJourney::isRunning);
        for (const auto& r : h.missingResources()) {
            ADD_FAILURE() << r;
        }
    }
}

TEST(LayerAsiaJourneyTest, AFeedCutShortKeepsItsProgress) {
    GameHarness h;
    store({0, 2, 7, 6, kJourneyLastCell, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10});
    auto board = openBoard(h);
    h.stepSeconds(0.5);
    seedForFace(7);
    ASSERT_TRUE(h.tap(named(board.get(), "btn_roll")));
    // Just past the 0.6 seconds of the die, so the feed has only begun when the board goes. The
    // full 20 must still be there: 10 becomes 30.
    h.stepSeconds(0.8);
    board->removeFromParent();
    EXPECT_EQ(LayerAsiaJourney::getBuildingProgress(kJourneyLastBuilding), 30);
    EXPECT_FALSE(LayerAsiaJourney::isRunning);
}

TEST(LayerAsiaJourneyTest, TheBalloonCarriesThePieceToItsReach) {
    GameHarness h;
    useBoard(h, fixtureMap());
    // Cell 7 is the first one after building 1, and the cells up to 370 are plain, so no building
    // shortens the reach. From 7 with a reach of 30 the ride ends on 37.
    store({0, 2, 7, 6, 7});
    auto board = openBoard(h);
    h.stepSeconds(0.5);
    EXPECT_EQ(board->getBalloonReach(), 30);
    board->rideBalloon({360.0f, 640.0f});
    // Stored at once; the piece gets there at the end of the ride.
    EXPECT_EQ(LayerAsiaJourney::getPosition(), 37);
    h.stepSeconds(4.0);
    EXPECT_EQ(board->getPiece()->getPosition(), board->cellNodes[37]->getPosition());
}

TEST(LayerAsiaJourneyTest, ALongMoveSlidesAndItsRunSoundEndsAtTheLanding) {
    GameHarness h;
    useBoard(h, fixtureMap());
    store(withTask({0, 2, 7, 6, 7}, MoveSteps));
    auto board = openBoard(h);
    h.stepSeconds(0.5);
    seedForFace(7); // a 20: two jumps, then 18 slides in 2 s
    ASSERT_TRUE(h.tap(named(board.get(), "btn_roll")));
    h.stepSeconds(0.6 + 0.05);
    // The first of the two jumps has started, so one is left. The other 18 of the 20 cells are
    // slides that share 2 seconds, about 0.11 seconds each.
    EXPECT_EQ(board->jumpSteps, 1);
    EXPECT_EQ(board->slideSteps, 18);
    EXPECT_FLOAT_EQ(board->slideDuration, 2.0f / 18.0f);
    // At 3.15 seconds the piece is still sliding: the die takes 0.6, the jumps 1.0 and the slides
    // 2.0, which puts the landing at about 3.6.
    h.stepSeconds(0.5 + 2.0);
    EXPECT_TRUE(engine::AudioEngine::isPlaying(board->runSoundId));
    // Landed about 2.6 s into the 4-second sound: it is cut there.
    h.stepSeconds(1.0);
    EXPECT_EQ(LayerAsiaJourney::getPosition(), 27);
    EXPECT_FALSE(engine::AudioEngine::isPlaying(board->runSoundId));
    h.stepSeconds(2.0);
    EXPECT_EQ(board->getPiece()->getPosition(), board->cellNodes[27]->getPosition());
    EXPECT_EQ(LayerAsiaJourney::getTaskProgress(), 20);
    const auto sounds = h.soundsPlayed();
    // One sound is started once for the whole move; the other is heard twice, as often as there
    // are jumps.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "wonderful/qx_noo_heavily.ogg"), 1);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "wonderful/qx_tra_mouthtomouth.ogg"), 2);
}

TEST(LayerAsiaJourneyTest, TheBalloonsBoostCoinsAreHeldFromTheRide) {
    // A full ride pays once; a board closed in the middle of the ride pays at once.
    for (const bool closeMidRide : {false, true}) {
        SCOPED_TRACE(closeMidRide);
        GameHarness h;
        useBoard(h, fixtureMap());
        std::vector<int> configs = withTask({0, 2, 7, 6, 7}, CollectCoins);
        // The ride pays coins here because the coins boost is still active.
        configs[kJourneyExtraCoinsEnd] = nowSeconds() + 1000;
        store(configs);
        auto board = openBoard(h);
        h.stepSeconds(0.5);
        const int coins = ItemCoins::getCoins();
        board->rideBalloon({360.0f, 640.0f});
        const int held = h.storedInt(ItemCoins::kPendingKey);
        EXPECT_TRUE(held == 1000 || held == 2000) << held;
        // The amount is over the target of 500 set by withTask, so the raw slot is read, which
        // keeps the whole sum.
        EXPECT_EQ(LayerAsiaJourney::configs[kJourneyTaskProgress], held);
        if (closeMidRide) {
            h.stepSeconds(1.0);
            board->removeFromParent();
        }
        // Long enough for a full ride and its coin pop-up, and in the closed case for a second
        // payment to show. Balance and task progress must each have risen by the held amount once.
        h.stepSeconds(8.0);
        EXPECT_EQ(ItemCoins::getCoins(), coins + held);
        EXPECT_EQ(h.storedInt(ItemCoins::kPendingKey), 0);
        EXPECT_EQ(LayerAsiaJourney::configs[kJourneyTaskProgress], held);
    }
}
