/*
 * Runs the jackpot scene inside a simulated game and checks its money rules: what a drop costs,
 * which pocket pays, and when an unpaid drop is given back. Each test builds its own GameHarness,
 * stores the counters, opens the scene, then advances frames or seconds and reads back counters,
 * nodes and sounds. Counters have to be stored before openJackpot, since the scene shows them as
 * it opens. Where a pocket matters, the ball is set down by hand and the contact is injected, so
 * the result depends on position and not on how the ball bounces.
 */
#include "events/minigames/jackpot/SceneJackpot.h"

#include "engine/Director.h"
#include "engine/PhysicsBody.h"
#include "engine/PhysicsWorld.h"
#include "events/minigames/jackpot/JackpotRules.h"
#include "foundation/FlyCredit.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemManager.h"
#include "foundation/JavaBridge.h"
#include "foundation/LayerMessagePopup.h"
#include "foundation/LevelDataManager.h"
#include "foundation/PlatformServices.h"
#include "scenes/LayerCoinStore.h"
#include "scenes/SceneHome.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// The board's origin in scene coordinates. Subtracting it turns a scene point into a board
// position: scene (360, 470) becomes board (65, -361).
constexpr engine::Vec2 kBoardOrigin{295.0f, 831.0f};

// The jackpot scene, running.
SceneJackpot* openJackpot(GameHarness& h) {
    engine::Director::getInstance().replaceScene(SceneJackpot::createScene(), 0.0f);
    h.stepFrames(1);
    return SceneJackpot::inScene(h.runningScene());
}

// Counts exact matches of the full path, so the name is passed without folder or extension.
int countOf(const std::vector<std::string>& sounds, const std::string& name) {
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), "wonderful/" + name + ".ogg"));
}

// A contact of the ball with the node of that tag, as the world reports it.
void touch(SceneJackpot& j, engine::Node* other) {
    j.onContactBegin({j.getBall()->getPhysicsBody(), other->getPhysicsBody(), j.getBall(), other});
}

// Puts the resting ball at a scene point and lets the world take it up; the ball then touches
// nothing by itself, so that only the injected contacts count.
void placeBall(GameHarness& h, SceneJackpot& j, engine::Vec2 scene) {
    // With both masks at 0 the ball belongs to no category and collides with none. This helper
    // does not restore them.
    j.getBall()->getPhysicsBody()->setCategoryBitmask(0);
    j.getBall()->getPhysicsBody()->setCollisionBitmask(0);
    j.getBall()->setPosition({scene.x - kBoardOrigin.x, scene.y - kBoardOrigin.y});
    h.stepFrames(1);
}

// Looks at direct children and not at deeper descendants; a class derived from T counts as well.
template <class T> int countOfType(engine::Node* scene) {
    int n = 0;
    for (const auto& child : scene->getChildren()) {
        n += dynamic_cast<T*>(child.get()) != nullptr ? 1 : 0;
    }
    return n;
}

} // namespace

TEST(SceneJackpotTest, TheSceneOwnsTheWorldTheBodiesAndTheCameraHome) {
    GameHarness h;
    setStoredInt("dropFreeCount", 0);
    SceneJackpot* j = openJackpot(h);
    ASSERT_NE(j, nullptr);
    ASSERT_NE(j->getWorld(), nullptr);
    EXPECT_EQ(j->getWorld(), h.runningScene()->getPhysicsWorld());
    EXPECT_FLOAT_EQ(j->getWorld()->getGravity().y, -500.0f);
    EXPECT_EQ(j->getCamera(), h.runningScene()->getDefaultCamera());
    EXPECT_EQ(h.storedInt("last_jack_showtime"), nowSeconds());
    // Ball, 42 pegs, 2 blades, box, bar, block, 2 walls, 9 pockets and the cup.
    EXPECT_EQ(j->getWorld()->getBodies().size(), 1u + 42u + 2u + 1u + 1u + 1u + 2u + 9u + 1u);
    engine::PhysicsBody* ball = j->getBall()->getPhysicsBody();
    EXPECT_FALSE(ball->isGravityEnabled());
    EXPECT_FLOAT_EQ(ball->getMass(), 250.0f);
    EXPECT_EQ(j->getBall()->getPosition(), SceneJackpot::ballRestPosition);
    EXPECT_FALSE(j->getFreeFace()->isVisible());
    EXPECT_TRUE(j->getCoinFace()->isVisible());
    EXPECT_NE(h.storedInt("guestIndex", -1), -1);
    EXPECT_NE(j->getGuestName()->getString().find(std::to_string(h.storedInt("guestIndex"))),
              std::string::npos);
    EXPECT_TRUE(h.missingResources().empty());
}

TEST(SceneJackpotTest, ADropSpendsAFreeDropFirstAndOpensTheStoreWhenNothingPays) {
    // A paid drop costs 3500 coins: exactly 3500 leaves 0 and the ball falls, while 3499 stays
    // untouched and opens the store. With 2 free drops the 10000 coins stay whole and 1 drop
    // remains.
    const struct {
        int drops;
        int coins;
        int dropsAfter;
        int coinsAfter;
        bool busy;
        bool storeOpen;
    } cases[] = {
        {2, 10000, 1, 10000, true, false},
        {0, 3500, 0, 0, true, false},
        {0, 3499, 0, 3499, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drops * 100000 + c.coins);
        GameHarness h;
        setStoredInt("dropFreeCount", c.drops);
        setStoredInt("goldCount", c.coins);
        SceneJackpot* j = openJackpot(h);
        ASSERT_TRUE(h.tap(j->getDropButton()));
        h.stepSeconds(0.35);
        EXPECT_EQ(h.storedInt("dropFreeCount"), c.dropsAfter);
        EXPECT_EQ(ItemCoins::getCoins(), c.coinsAfter);
        EXPECT_EQ(j->isBusy(), c.busy);
        EXPECT_EQ(j->getBall()->getPhysicsBody()->isGravityEnabled(), c.busy);
        // A paid drop is backed by a held refund from its release on, which the tests of
        // given-back and killed drops rely on. An unpaid one has nothing to hold.
        EXPECT_EQ(j->isRefundHeld(), c.busy);
        EXPECT_EQ(countOfType<LayerCoinStore>(h.runningScene()), c.storeOpen ? 1 : 0);
        // The camera zooms in on every release, paid or not.
        h.stepSeconds(1.5);
        EXPECT_FLOAT_EQ(h.runningScene()->getCameraPosition().z, j->getCameraHome().z - 300.0f);
    }
}

TEST(SceneJackpotTest, TheLastFreeDropSwitchesToTheCoinFaceAtRelease) {
    GameHarness h;
    // With one free drop stored the scene opens on its free face. The release takes the count from
    // 1 to 0, so the next drop would cost coins and the face changes at once.
    setStoredInt("dropFreeCount", 1);
    SceneJackpot* j = openJackpot(h);
    EXPECT_TRUE(j->getFreeFace()->isVisible());
    ASSERT_TRUE(h.tap(j->getDropButton()));
    h.stepSeconds(0.35);
    EXPECT_FALSE(j->getFreeFace()->isVisible());
    EXPECT_TRUE(j->getCoinFace()->isVisible());
    EXPECT_FALSE(j->getCloseButton()->isEnabled());
    // Every button waits while the drop is under way.
    h.tap(j->getCloseButton());
    // The close test reaches the home scene within 0.7 s, so still being here after that time
    // shows that the tap did nothing.
    h.stepSeconds(0.7);
    EXPECT_EQ(SceneJackpot::inScene(h.runningScene()), j);
}

TEST(SceneJackpotTest, TheFirstContactInsideAPocketPaysItOnce) {
    // The ball's position picks the pocket, not the node it touches. Scene (222, 612) is board
    // (-73, -219) and pays pocket 0, while (360, 460) is board (65, -371), in the centre, where a
    // contact pays nothing.
    const struct {
        engine::Vec2 at;
        int pocket; // -1: nothing paid
    } cases[] = {
        {{222, 612}, 0}, {{323, 540}, 3}, {{360, 460}, -1}, {{495, 612}, 8}, {{360, 700}, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pocket);
        GameHarness h;
        setStoredInt("goldCount", 1000);
        SceneJackpot* j = openJackpot(h);
        placeBall(h, *j, c.at);
        touch(*j, j->getPeg(3));
        EXPECT_TRUE(j->getPegGlow(3)->isVisible());
        EXPECT_EQ(countOf(h.soundsPlayed(), "qx_liv_build_in"), 1);
        EXPECT_EQ(j->isRewardShown(), c.pocket >= 0);
        EXPECT_EQ(j->getLastPocket(), c.pocket);
        // A second contact pays nothing more while the reward shows.
        const int coins = ItemCoins::getCoins();
        touch(*j, j->getPeg(4));
        EXPECT_EQ(ItemCoins::getCoins(), coins);
        // The pockets that pay here give boosters, which the coin count would not show, so the
        // number of reward sounds is what reveals a second payment.
        EXPECT_EQ(countOf(h.soundsPlayed(), "qx_get_blue"), c.pocket >= 0 ? 1 : 0);
    }
}

TEST(SceneJackpotTest, PocketsCreditTheirRewardAndPopTheirIcon) {
    const struct {
        int pocket;
        std::string key;
        int before;
        int after;
    } cases[] = {
        {0, "booster_count3", 0, 1}, {2, "goldCount", 0, 2800},   {4, "booster_count1", 0, 1},
        {6, "goldCount", 0, 2800},   {8, "booster_count2", 0, 1}, {9, "dropFreeCount", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pocket);
        GameHarness h;
        setStoredInt(c.key, c.before);
        SceneJackpot* j = openJackpot(h);
        // Granting directly leaves out ball and contact. The counter is stored within this call
        // while icon and panel follow later, so the reward does not depend on the show being
        // finished.
        j->grantPocketReward(c.pocket);
        EXPECT_EQ(h.storedInt(c.key), c.after);
        const int icon = jackpotPocketReward(c.pocket, 0).icon;
        EXPECT_FALSE(j->getRewardIcon(icon)->isVisible());
        // At 1.7 s the panel is up and the scene behind it is already reset; at 3.2 s the panel
        // has gone.
        h.stepSeconds(1.7);
        EXPECT_TRUE(j->getRewardIcon(icon)->isVisible());
        // The panel shows and lets the ball rest again, then goes.
        EXPECT_TRUE(j->getRewardPanel()->isVisible());
        EXPECT_FALSE(j->isBusy());
        EXPECT_EQ(j->getBall()->getPosition(), SceneJackpot::ballRestPosition);
        EXPECT_TRUE(j->getPanelButton()->isEnabled());
        h.stepSeconds(1.5);
        EXPECT_FALSE(j->getRewardPanel()->isVisible());
    }
    // The random booster pockets draw one of four and show its icon.
    GameHarness h;
    SceneJackpot* j = openJackpot(h);
    j->grantPocketReward(3);
    const int draw = j->getRandomBooster();
    ASSERT_GE(draw, 0);
    ASSERT_LE(draw, 3);
    const JackpotBoosterDraw& booster = kJackpotRandomBoosters[static_cast<std::size_t>(draw)];
    EXPECT_EQ(ItemManager::getItemCount(booster.item), 4); // the default 3 and the reward
    h.stepSeconds(1.7);
    EXPECT_TRUE(j->getRewardIcon(booster.icon)->isVisible());
}

TEST(SceneJackpotTest, TheCentreCatchSlidesTheBallIntoTheCupAndPaysTheCentreOnce) {
    // The slide time depends on whether the cup nears the ball at x = 65. From -5 to 0 or from 105
    // to 100 it approaches and the slide takes 0.64 s; from 5 to 0 or from 95 to 100 it moves away
    // and the slide takes 0.3 s.
    const struct {
        float lastCup;
        float cup;
        float seconds;
    } cases[] = {
        {-5.0f, 0.0f, 0.64f}, {5.0f, 0.0f, 0.3f}, {105.0f, 100.0f, 0.64f}, {95.0f, 100.0f, 0.3f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cup * 10 + c.lastCup);
        GameHarness h;
        SceneJackpot* j = openJackpot(h);
        // The cup's own movement has to stop, or it would change the positions set here. The next
        // frame lets the scene record lastCup, so the later setPosition looks like one frame of
        // movement.
        j->getCup()->stopAllActions();
        j->getCup()->setPosition({c.lastCup, -574.41f});
        h.stepFrames(1);
        ASSERT_FLOAT_EQ(j->getLastCupX(), c.lastCup);
        j->getCup()->setPosition({c.cup, -574.41f});
        j->getBall()->setPosition({65.0f, -400.0f});
        h.stepFrames(1);
        ASSERT_TRUE(j->isBallCaught());
        // No contact pays while the ball slides into the cup.
        placeBall(h, *j, {222, 612});
        // placeBall has cleared the masks but also moved the ball to pocket 0. It is brought back
        // to the centre and its slide started afresh, 200 units down in the expected time.
        j->getBall()->setPosition({65.0f, -395.0f});
        j->getBall()->stopAllActions();
        j->getBall()->runAction(engine::MoveTo::create(c.seconds, {65.0f, -595.0f}));
        touch(*j, j->getPeg(1));
        EXPECT_EQ(j->getLastPocket(), -1);
        // The two waits bracket the payment: nothing 0.05 s before the slide's end, paid 0.05 s
        // after it.
        h.stepSeconds(c.seconds - 0.05);
        EXPECT_EQ(j->getLastPocket(), -1);
        h.stepSeconds(0.1);
        EXPECT_EQ(j->getLastPocket(), kJackpotCentrePocket);
        EXPECT_FALSE(j->getBall()->isVisible());
        EXPECT_EQ(h.storedInt("booster_count1", 3), 4);
    }
}

TEST(SceneJackpotTest, ABallRestingInTheCentreRectangleIsPaidOnlyByTheCatch) {
    GameHarness h;
    SceneJackpot* j = openJackpot(h);
    placeBall(h, *j, {360.0f, 470.0f}); // board (65, -361): above the catch line
    // If a contact paid here, the centre could be paid twice, once by the contact and again by the
    // catch.
    touch(*j, j->getPeg(1));
    EXPECT_FALSE(j->isRewardShown());
    EXPECT_FALSE(j->isBallCaught());
}

TEST(SceneJackpotTest, ADropThatNeverPaysIsGivenBack) {
    const struct {
        const char* name;
        bool offBoard;
        double seconds;
    } cases[] = {{"off the board", true, 0.1}, {"wedged for 20 s", false, 20.1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness h;
        setStoredInt("dropFreeCount", 1);
        SceneJackpot* j = openJackpot(h);
        ASSERT_TRUE(h.tap(j->getDropButton()));
        h.stepSeconds(0.35);
        ASSERT_EQ(h.storedInt("dropFreeCount"), 0);
        engine::PhysicsBody* ball = j->getBall()->getPhysicsBody();
        // Gravity and speed are removed so that the ball stays where it is put and reaches no
        // pocket.
        ball->setGravityEnable(false);
        ball->setVelocity({});
        j->getBall()->setPosition(c.offBoard ? engine::Vec2{400.0f, 600.0f}
                                             : engine::Vec2{-300.0f, 400.0f});
        // The wedged case is checked on both sides of its limit: still busy after 19.5 s, given
        // back after a further 0.6 s.
        h.stepSeconds(c.offBoard ? c.seconds : 19.5);
        if (!c.offBoard) {
            EXPECT_TRUE(j->isBusy());
            h.stepSeconds(c.seconds - 19.5);
        }
        EXPECT_FALSE(j->isBusy());
        EXPECT_FALSE(j->isRefundHeld());
        EXPECT_EQ(h.storedInt("dropFreeCount"), 1);
        EXPECT_EQ(j->getBall()->getPosition(), SceneJackpot::ballRestPosition);
        EXPECT_EQ(h.runningScene()->getCameraPosition(), j->getCameraHome());
        EXPECT_TRUE(j->getDropButton()->isEnabled());
        EXPECT_TRUE(j->getCloseButton()->isEnabled());
        EXPECT_TRUE(j->getFreeFace()->isVisible());
    }
}

TEST(SceneJackpotTest, AKilledDropIsGivenBackAtTheNextLaunch) {
    GameHarness h;
    setStoredInt("goldCount", 5000);
    ASSERT_TRUE(h.playUntilKilled([&](const std::function<void()>& ready) {
        SceneJackpot* j = openJackpot(h);
        h.tap(j->getDropButton());
        h.stepSeconds(0.35);
        ready();
    }));
    // 5000 less the price of 3500. The missing 3500 is still pending in FlyCredit, and
    // payAllPending credits it.
    EXPECT_EQ(ItemCoins::getCoins(), 1500);
    FlyCredit::payAllPending();
    EXPECT_EQ(ItemCoins::getCoins(), 5000);
}

TEST(SceneJackpotTest, AVideoWatchedDuringADropIsStoredAtOnceAndShownAfterIt) {
    GameHarness h;
    installNativeCallbacks();
    setStoredInt("dropFreeCount", 1);
    h.java().reportVideoReady(true);
    SceneJackpot* j = openJackpot(h);
    h.stepSeconds(1.1);
    ASSERT_TRUE(h.tap(j->getVideoButton()));
    ASSERT_EQ(RewardedVideoWatcher::pendingRequest, VideoRequestType::JackpotFreeDrop);
    ASSERT_TRUE(h.tap(j->getDropButton()));
    h.stepSeconds(0.35);
    // The single free drop is spent, so the 1 read while this drop is still busy comes from the
    // video.
    ASSERT_EQ(h.storedInt("dropFreeCount"), 0);
    // The ball waits where it is; the video ends meanwhile.
    engine::PhysicsBody* ball = j->getBall()->getPhysicsBody();
    ball->setGravityEnable(false);
    ball->setVelocity({});
    j->getBall()->setPosition({-300.0f, 400.0f});
    h.java().finishVideo();
    h.stepSeconds(1.1);
    EXPECT_EQ(h.storedInt("dropFreeCount"), 1);
    EXPECT_FALSE(j->isRewardShown());
    EXPECT_TRUE(j->isBusy());
    // The drop's own payment comes first; the free drop's panel follows its reset.
    placeBall(h, *j, {222, 612});
    touch(*j, j->getPeg(2));
    EXPECT_EQ(j->getLastPocket(), 0);
    EXPECT_EQ(h.storedInt("booster_count3", 3), 4);
    // By now the drop's show has reset and the free drop's panel has taken over. The count stays
    // at 1, since the panel shows what was stored when the video ended and adds nothing.
    h.stepSeconds(2.2);
    EXPECT_EQ(j->getLastPocket(), kJackpotFreeDropPocket);
    EXPECT_EQ(h.storedInt("dropFreeCount"), 1);
}

TEST(SceneJackpotTest, AVideoEndingDuringTheDropsRewardShowWaitsForTheReset) {
    GameHarness h;
    installNativeCallbacks();
    setStoredInt("dropFreeCount", 1);
    h.java().reportVideoReady(true);
    SceneJackpot* j = openJackpot(h);
    h.stepSeconds(1.1);
    ASSERT_TRUE(h.tap(j->getVideoButton()));
    ASSERT_TRUE(h.tap(j->getDropButton()));
    h.stepSeconds(0.35);
    placeBall(h, *j, {222, 612});
    touch(*j, j->getPeg(2));
    ASSERT_EQ(j->getLastPocket(), 0);
    h.java().finishVideo();
    // The video's drop is stored by now, but pocket 0 still holds the show. A further 1.0 s takes
    // the scene past the reset, which lets the free drop's panel through.
    h.stepSeconds(1.05);
    EXPECT_EQ(h.storedInt("dropFreeCount"), 1);
    EXPECT_EQ(j->getLastPocket(), 0);
    h.stepSeconds(1.0);
    EXPECT_EQ(j->getLastPocket(), kJackpotFreeDropPocket);
    EXPECT_EQ(h.storedInt("dropFreeCount"), 1);
}

TEST(SceneJackpotTest, TheFourthLuckyStepGrantsAFreeDropAndStartsAgain) {
    // The wait is 10800 s, three hours, and is over at exactly that age: 10800 acts, 10799 does
    // not. Steps run 0, 1, 2, 3 and back to 0, and the one taken from 3 grants the drop. A stored
    // time of 0 means no wait.
    const struct {
        int index;
        int lastAgo; // 0: never
        int indexAfter;
        int drops;
        bool acted;
    } cases[] = {
        {0, 0, 1, 0, true},
        {2, 10800, 3, 0, true},
        {3, 20000, 0, 1, true},
        {3, 10799, 3, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index * 100000 + c.lastAgo);
        GameHarness h;
        setStoredInt("goodPercentIndex", c.index);
        setStoredInt("JackpotGoodTime", c.lastAgo == 0 ? 0 : nowSeconds() - c.lastAgo);
        setStoredInt("dropFreeCount", 0);
        SceneJackpot* j = openJackpot(h);
        EXPECT_EQ(j->getLuckyButton()->isEnabled(), c.acted);
        EXPECT_FLOAT_EQ(j->getLuckyBar()->getPercent(), jackpotLuckyPercent(c.index));
        // A disabled button hears nothing; the rule itself also refuses within the wait.
        j->onLuckyTimeTouch(j->getLuckyButton(), engine::TouchEventType::Ended);
        EXPECT_EQ(h.storedInt("goodPercentIndex"), c.indexAfter);
        EXPECT_EQ(h.storedInt("dropFreeCount"), c.drops);
        EXPECT_EQ(j->isRewardShown(), c.drops == 1);
        EXPECT_FALSE(j->getLuckyButton()->isEnabled());
        if (c.acted) {
            EXPECT_EQ(h.storedInt("JackpotGoodTime"), nowSeconds());
        }
    }
}

TEST(SceneJackpotTest, CoinPacksAreDeliveredHereOtherProductsWaitForHome) {
    GameHarness h;
    setStoredInt("goldCount", 0);
    // Both products are recorded as bought before the scene opens. Product 2 is a coin pack worth
    // 50000; product 7 has to remain undelivered even after the longer wait below.
    LayerCoinStore::countPurchase(2, true);
    LayerCoinStore::countPurchase(7, true);
    SceneJackpot* j = openJackpot(h);
    ASSERT_NE(j, nullptr);
    h.stepSeconds(1.1);
    EXPECT_EQ(ItemCoins::getCoins(), 50000);
    EXPECT_FALSE(LayerCoinStore::hasUndeliveredPurchase(2));
    EXPECT_EQ(countOfType<LayerMessagePopup>(h.runningScene()), 1);
    h.stepSeconds(3.0);
    EXPECT_TRUE(LayerCoinStore::hasUndeliveredPurchase(7));
}

TEST(SceneJackpotTest, TheCounterOpensTheStoreUnlessADropIsUnderWay) {
    for (bool dropping : {false, true}) {
        SCOPED_TRACE(dropping);
        GameHarness h;
        setStoredInt("dropFreeCount", 1);
        SceneJackpot* j = openJackpot(h);
        if (dropping) {
            h.tap(j->getDropButton());
            h.stepSeconds(0.35);
        }
        // The tap has to land in both cases, so the refusal during a drop comes from the scene's
        // reaction and not from a missed button.
        ASSERT_TRUE(h.tap(h.findDeep("btn_coin_store")));
        EXPECT_EQ(countOfType<LayerCoinStore>(h.runningScene()), dropping ? 0 : 1);
    }
}

TEST(SceneJackpotTest, CloseGoesHome) {
    GameHarness h;
    LevelDataManager::setLevel(10);
    SceneJackpot* j = openJackpot(h);
    ASSERT_TRUE(h.tap(j->getCloseButton()));
    h.stepSeconds(0.7);
    EXPECT_EQ(SceneHome::fromType, kEnterFromOtherScene);
    EXPECT_EQ(h.runningScene(), SceneHome::instance.lock().get());
}
