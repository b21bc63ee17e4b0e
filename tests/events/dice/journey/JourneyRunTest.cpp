#include "engine/Timeline.h"
#include "events/dice/journey/LayerAsiaJourney.h"
#include "events/dice/journey/LayerAsiaJourneyBigWin.h"
#include "events/dice/journey/LayerAsiaJourneyBuild.h"
#include "events/dice/journey/LayerAsiaJourneyChestOpen.h"
#include "events/dice/journey/LayerAsiaJourneyRestart.h"
#include "events/dice/journey/LayerAsiaJourneyShopCompleteDice.h"
#include "events/dice/journey/LayerAsiaJourneyShopSuperDice.h"
#include "events/minigames/monkeyrun/LayerMonkeyRun.h"
#include "foundation/ActivityManager.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemLevelStarProgress.h"
#include "foundation/ItemQuest.h"
#include "foundation/JavaBridge.h"
#include "foundation/LevelDataManager.h"
#include "scenes/LayerRate.h"

#include "JourneyTestSupport.h"

using namespace journey_test;

namespace {

// A chest on cell 2, building 0 on cell 3, a long plain road, then buildings 1..6 before the end.
std::string runMap() {
    return "S.h0" + std::string(365, '.') + "123456E";
}

// At this second of the minute the scheduler's rotation starts the journey first.
constexpr int kJourneyStartSecond = 13;

// The home scene after a won level with nothing else to show: its queue opens only the journey.
void quietArrival() {
    LevelDataManager::setLevel(31);
    ItemQuest::willReward = false;
    ItemLevelStarProgress::starsCount = 0;
    LayerDailyReward::hasShow = true;
    LayerRate::hasShow = true;
    LayerMonkeyRun::isRestart = false;
    setStoredInt("level_quest", 1);
    setStoredInt("merge_guide", 3);
    setStoredInt("monthly_guide", 1);
    setStoredInt("te_guide", 1);
    setStoredBool("firstClearHouse", true);
    setStoredInt("tournament_showed", 1);
    // A player who has seen the journey's guides in an earlier run; a new run keeps them.
    std::vector<int> seen(kJourneyConfigCount, 0);
    seen[kJourneyGuideStep] = 6;
    seen[kJourneyTaskPopupGuideStep] = 1;
    seen[kJourneyBalloonGuideStep] = 1;
    ::saveConfigs(LayerAsiaJourney::kConfigKey, seen);
}

struct JourneyRun {
    GameHarness h{noScene()};
    std::shared_ptr<SceneHome> home;

    engine::Node* child(const std::string& name) const { return home->getChildByName(name); }
    LayerAsiaJourney* board() const {
        return dynamic_cast<LayerAsiaJourney*>(child("LayerAsiaJourney"));
    }
    // Steps until pred holds, at most seconds.
    bool stepUntil(const std::function<bool()>& pred, double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
            if (pred()) {
                return true;
            }
            h.stepFrames(1);
        }
        return pred();
    }
    bool idle() const {
        return !LayerAsiaJourney::isRunning && !child(LayerAsiaJourneyChestOpen::kNodeName) &&
               !child(LayerAsiaJourneyBigWin::kNodeName);
    }
    // Taps the roll button of screen with rand() seeded for face, then waits for the roll to
    // settle (or the screen to go).
    void roll(engine::Node* screen, int face) {
        seedForFace(face);
        ASSERT_TRUE(h.tap(named(screen, "btn_roll")));
        ASSERT_TRUE(stepUntil([this] { return idle(); }, 20.0));
    }
};

} // namespace

TEST(JourneyRunTest, FromTheSchedulersStartThroughTheBigWinToANewRun) {
    JourneyRun run;
    GameHarness& h = run.h;
    installNativeCallbacks();
    auto policy = h.java().policy();
    policy.autoCompletePurchases = true;
    h.java().setPolicy(policy);
    // Minute 5 of 10 with no boost: the super-dice widget is the one on offer.
    h.setDateTime(2027, 3, 10, 10, 5, kJourneyStartSecond);
    LayerAsiaJourney::endTime = -1;
    quietArrival();
    useBoard(h, runMap());
    SceneHome::fromType = kEnterFromLevelWon;
    run.home = SceneHome::createScene();
    engine::Director::getInstance().runWithScene(run.home);

    // The scheduler starts the journey with the home scene, and the arrival queue opens its board.
    ASSERT_TRUE(ActivityManager::isRunning(kActivityJourney));
    const int endTime = LayerAsiaJourney::endTime;
    EXPECT_GT(LayerAsiaJourney::getLeftTime(), 431000);
    ASSERT_TRUE(run.stepUntil([&] { return run.board() != nullptr; }, 3.0));
    LayerAsiaJourney* board = run.board();
    h.stepSeconds(1.0);
    EXPECT_EQ(LayerAsiaJourney::getDice(), 2);
    const int coinsAtStart = ItemCoins::getCoins();

    // A 2 lands on the chest, whose prize (a bank prize of 5000) is drawn as it opens.
    seedForFace(1);
    ASSERT_TRUE(h.tap(named(board, "btn_roll")));
    h.stepSeconds(0.65);
    seedFor([](int r) { return r % 9 == 8; });
    ASSERT_TRUE(run.stepUntil([&] { return run.child(LayerAsiaJourneyChestOpen::kNodeName); }, 5));
    ASSERT_TRUE(run.stepUntil([&] { return run.idle(); }, 5.0));
    EXPECT_EQ(LayerAsiaJourney::getPosition(), 2);
    EXPECT_EQ(LayerAsiaJourney::getCoinBank(), 5000);

    // The last die lands on building 0: its screen opens, and over it the super-dice shop.
    run.roll(board, 0);
    EXPECT_EQ(LayerAsiaJourney::getPosition(), 3);
    auto* build = run.child(LayerAsiaJourneyBuild::kNodeName);
    ASSERT_TRUE(build);
    engine::Node* shop = run.child(LayerAsiaJourneyShopSuperDice::kNodeName);
    ASSERT_TRUE(shop);
    h.stepSeconds(0.5);
    ASSERT_TRUE(h.tap(named(named(shop, "pack_3"), "btn_buy")));
    ASSERT_TRUE(run.stepUntil(
        [&] { return run.child("LayerAsiaJourneyShopSuperDiceComplete") != nullptr; }, 2.0));
    EXPECT_EQ(LayerAsiaJourney::getDice(), 25);
    EXPECT_GT(LayerAsiaJourney::getSuperDiceSecondsLeft(), 0);
    h.stepSeconds(0.5);
    ASSERT_TRUE(h.tap(named(run.child("LayerAsiaJourneyShopSuperDiceComplete"), "btn_ok")));
    h.stepSeconds(0.5);
    engine::Node* followUp = run.child(LayerAsiaJourneyShopCompleteDice::kNodeName);
    ASSERT_TRUE(followUp);
    ASSERT_TRUE(h.tap(named(followUp, "btn_ok")));
    h.stepSeconds(0.5);
    ASSERT_TRUE(h.tap(named(shop, "btn_close")));
    h.stepSeconds(0.5);
    EXPECT_FALSE(run.child(LayerAsiaJourneyShopSuperDice::kNodeName));

    // Every building on the way is filled on its screen, the board rolling between them, until
    // the piece stands on the last cell.
    int buildingsFilled = 0;
    for (int step = 0; step < 60 && LayerAsiaJourney::getPosition() < kJourneyLastCell; ++step) {
        if (engine::Node* screen = run.child(LayerAsiaJourneyBuild::kNodeName)) {
            const int building = LayerAsiaJourneyBuild::buildingIndex;
            run.roll(screen, 7); // a 40 with the super dice
            if (LayerAsiaJourney::getBuildingProgress(building) == kJourneyBuildingFull) {
                ASSERT_TRUE(run.stepUntil(
                    [&] { return !run.child(LayerAsiaJourneyBuild::kNodeName); }, 10.0));
                ++buildingsFilled;
                // The board shows its roll panel again once the rewards' dice have landed.
                ASSERT_TRUE(run.stepUntil(
                    [&] { return board->getBuildPanelTimeline()->getCurrentFrame() == 1; }, 10.0));
            }
            continue;
        }
        ASSERT_EQ(run.board(), board);
        run.roll(board, 7);
        h.stepSeconds(1.0);
    }
    EXPECT_EQ(buildingsFilled, 7);
    ASSERT_EQ(LayerAsiaJourney::getPosition(), kJourneyLastCell);

    // The last building takes the rolls made on the last cell up to 100, then the big win.
    for (int roll = 0; roll < 5 && !run.child(LayerAsiaJourneyBigWin::kNodeName); ++roll) {
        seedForFace(7);
        ASSERT_TRUE(h.tap(named(board, "btn_roll")));
        ASSERT_TRUE(run.stepUntil(
            [&] {
                return !LayerAsiaJourney::isRunning ||
                       run.child(LayerAsiaJourneyBigWin::kNodeName) != nullptr;
            },
            10.0));
        h.stepSeconds(0.2);
    }
    auto* win = dynamic_cast<LayerAsiaJourneyBigWin*>(run.child(LayerAsiaJourneyBigWin::kNodeName));
    ASSERT_TRUE(win);
    EXPECT_EQ(LayerAsiaJourney::getBuildingProgress(kJourneyLastBuilding), 100);
    h.stepSeconds(3.5);
    const int coinsBeforeWin = ItemCoins::getCoins();
    ASSERT_TRUE(h.tap(win->getClaimButton()));
    ASSERT_TRUE(run.stepUntil([&] { return run.child(LayerAsiaJourneyRestart::kNodeName); }, 4.0));
    engine::Node* restart = run.child(LayerAsiaJourneyRestart::kNodeName);
    h.stepSeconds(0.5);
    ASSERT_TRUE(h.tap(named(restart, "btn_confirm")));
    h.stepSeconds(1.0);

    // A new run in the same window, on the same board.
    EXPECT_FALSE(run.child(LayerAsiaJourneyRestart::kNodeName));
    EXPECT_EQ(run.board(), board);
    EXPECT_EQ(LayerAsiaJourney::endTime, endTime);
    EXPECT_GT(LayerAsiaJourney::getLeftTime(), 0);
    EXPECT_EQ(LayerAsiaJourney::getPosition(), 0);
    EXPECT_EQ(LayerAsiaJourney::getDice(), 2);
    EXPECT_EQ(LayerAsiaJourney::getCoinBank(), 0);
    for (int b = 0; b <= kJourneyLastBuilding; ++b) {
        EXPECT_EQ(LayerAsiaJourney::getBuildingProgress(b), 0) << b;
    }
    EXPECT_EQ(LayerAsiaJourney::getGuideStep(), 6);
    EXPECT_EQ(board->getPiece()->getPosition(), board->cellNodes[0]->getPosition());
    EXPECT_EQ(ItemCoins::getCoins(), coinsBeforeWin + 105000);
    EXPECT_GT(coinsBeforeWin, coinsAtStart + 7 * 10000);
    EXPECT_EQ(h.storedInt(ItemCoins::kPendingKey), 0);
    for (const auto& missing : h.missingResources()) {
        ADD_FAILURE() << missing;
    }
}
