/*
 * Checks the jackpot's rules without playing a drop. The first tests cover what is kept in the
 * store: tickets, free drops, the run's end and the last showing, each case with its own harness.
 * The later ones call plain functions that work from their arguments alone: the reward of a
 * pocket, the lucky bar, the payment for a drop, and the geometry that decides where the ball
 * lands and whether the cup catches it.
 */
#include "events/minigames/jackpot/JackpotRules.h"
#include "events/minigames/jackpot/SceneJackpot.h"
#include "foundation/ActivityManager.h"
#include "foundation/ItemManager.h"
#include "foundation/PlatformServices.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

namespace {

void storeEnd(int end) {
    engine::KeyValueStore::instance().setDouble("jackpot_endTime", end);
    // Drops the end held by the class, so that the value just stored takes effect even when one
    // test stores two ends in a row.
    SceneJackpot::endTime = -1;
}

} // namespace

TEST(JackpotRulesTest, TicketsReadCappedAndAddOnTheCap) {
    const struct {
        int stored;
        int add;
        int read;
        int storedAfter;
    } cases[] = {
        {7, 1, 5, 6},  // the cap is read, then added to
        {7, -5, 5, 0}, // the reset of a conversion
        {3, 1, 3, 4},
        {0, -1, 0, -1}, // no floor
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored * 100 + c.add);
        GameHarness h;
        setStoredInt("jackpot_ticket", c.stored);
        EXPECT_EQ(SceneJackpot::getTickets(), c.read);
        SceneJackpot::addTickets(c.add);
        EXPECT_EQ(h.storedInt("jackpot_ticket"), c.storedAfter);
    }
    GameHarness h;
    setStoredInt("jackpot_ticket", 7);
    SceneJackpot::addTickets(-SceneJackpot::getTickets());
    // Subtracting the capped 5 must leave 0 and not 2. The -9 serves to tell a stored 0 from a
    // missing entry.
    EXPECT_EQ(h.storedInt("jackpot_ticket", -9), 0);
}

TEST(JackpotRulesTest, FiveTicketsBecomeOneFreeDropAtOnce) {
    const struct {
        int tickets;
        int drops;
        bool converted;
        int ticketsAfter;
        int dropsAfter;
    } cases[] = {{4, 0, false, 4, 0}, {5, 0, true, 0, 1}, {9, 2, true, 0, 3}};
    // A conversion empties the tickets and gives one drop however many there were: 9 tickets with
    // 2 drops become 0 and 3. It needs no running jackpot, as no end is stored here.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tickets);
        GameHarness h;
        setStoredInt("jackpot_ticket", c.tickets);
        setStoredInt("dropFreeCount", c.drops);
        EXPECT_EQ(SceneJackpot::convertTickets(), c.converted);
        EXPECT_EQ(h.storedInt("jackpot_ticket"), c.ticketsAfter);
        EXPECT_EQ(h.storedInt("dropFreeCount"), c.dropsAfter);
    }
}

TEST(JackpotRulesTest, AutoShowNeedsTheRunTwoFreeDropsAndTheWait) {
    const struct {
        int endIn;
        int drops;
        int shownAgo; // -1: never shown
        // The wait must be longer than 780 seconds: 781 passes and 780 does not. Two free drops
        // are enough and one is not.
        bool show;
    } cases[] = {
        {1000, 1, -1, false},  {1000, 2, -1, true},    {1000, 2, 781, true}, {1000, 2, 780, false},
        {172800, 2, -1, true}, {172801, 2, -1, false}, {0, 2, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.endIn * 10 + c.drops);
        GameHarness h;
        storeEnd(nowSeconds() + c.endIn);
        setStoredInt("dropFreeCount", c.drops);
        // Never shown is stored as 0, which lies so far back that the wait is over.
        setStoredInt("last_jack_showtime", c.shownAgo < 0 ? 0 : nowSeconds() - c.shownAgo);
        EXPECT_EQ(SceneJackpot::shouldAutoShow(), c.show);
    }
}

TEST(JackpotRulesTest, LeftTimeAndTheFreeDropItem) {
    GameHarness h;
    storeEnd(nowSeconds() + 172801);
    EXPECT_EQ(SceneJackpot::getLeftTime(), -1);
    storeEnd(nowSeconds() + 500);
    EXPECT_EQ(SceneJackpot::getLeftTime(), 500);
    // The free drops are reached through the item manager too, so a reward paid as an item raises
    // the same count that the scene spends.
    ItemManager::addItemCount(GameItem::JackpotFreeDrops, 2);
    EXPECT_EQ(SceneJackpot::getFreeDrops(), 2);
}

TEST(JackpotRulesTest, PocketsPayTheirTableAndShowTheirIcon) {
    const struct {
        int pocket;
        int draw;
        JackpotRewardKind kind;
        GameItem item;
        int amount;
        int icon;
    } cases[] = {
        {0, 0, JackpotRewardKind::Item, GameItem::Lightning, 1, 1},
        {1, 0, JackpotRewardKind::UnlimitedLives, GameItem::UnlimitedLives, 7200, 2},
        {2, 0, JackpotRewardKind::Coins, GameItem::Coins, 2800, 3},
        {3, 0, JackpotRewardKind::RandomBooster, GameItem::Lightning, 1, 1},
        {3, 1, JackpotRewardKind::RandomBooster, GameItem::HintTiles, 1, 10},
        {4, 0, JackpotRewardKind::Item, GameItem::Rocket, 1, 5},
        {5, 2, JackpotRewardKind::RandomBooster, GameItem::RocketTiles, 1, 11},
        {5, 3, JackpotRewardKind::RandomBooster, GameItem::BucketTiles, 1, 12},
        {6, 0, JackpotRewardKind::Coins, GameItem::Coins, 2800, 3},
        {7, 0, JackpotRewardKind::UnlimitedLives, GameItem::UnlimitedLives, 1800, 8},
        {8, 0, JackpotRewardKind::Item, GameItem::Hint, 1, 9},
        {9, 0, JackpotRewardKind::FreeDrop, GameItem::JackpotFreeDrops, 1, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pocket * 10 + c.draw);
        const JackpotPocketReward r = jackpotPocketReward(c.pocket, c.draw);
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.item, c.item);
        EXPECT_EQ(r.amount, c.amount);
        EXPECT_EQ(r.icon, c.icon);
    }
}

TEST(JackpotRulesTest, LuckyBarPaymentAndWaits) {
    // The bar is not linear and is not capped at 100. One step gives 5000 / 198, about 25.25, yet
    // four give 100.505 and not 101.01.
    EXPECT_FLOAT_EQ(jackpotLuckyPercent(0), 0.0f);
    EXPECT_FLOAT_EQ(jackpotLuckyPercent(1), 5000.0f / 198.0f);
    EXPECT_FLOAT_EQ(jackpotLuckyPercent(4), 100.50505f);
    // A start of 0 means that no wait is running. Otherwise the wait lasts 10800 seconds and is
    // over at exactly that second.
    EXPECT_FALSE(jackpotLuckyWaiting(0, 1000));
    EXPECT_TRUE(jackpotLuckyWaiting(1000, 1000 + 10799));
    EXPECT_FALSE(jackpotLuckyWaiting(1000, 1000 + 10800));
    // A free drop is used before coins, however many there are. Without one, exactly 3500 coins
    // are enough.
    EXPECT_EQ(jackpotDropPayment(2, 10000), JackpotPayment::FreeDrop);
    EXPECT_EQ(jackpotDropPayment(0, 3500), JackpotPayment::Coins);
    EXPECT_EQ(jackpotDropPayment(0, 3499), JackpotPayment::None);
}

TEST(JackpotRulesTest, PocketRectanglesAndTheCatch) {
    const struct {
        engine::Vec2 at;
        bool tall;
        int pocket;
    } rects[] = {
        {{210, 600}, false, 0},  {{250, 570}, false, 1},  {{300, 550}, false, 2},
        {{320, 540}, false, 3},  {{360, 460}, false, -1}, // the centre pays nothing by contact
        {{390, 540}, false, 5},  {{420, 550}, false, 6},  {{460, 570}, false, 7},
        {{500, 610}, false, 8},  {{500, 610}, true, -1},  {{500, 690}, true, 8},
        {{360, 700}, false, -1},
    };
    // The flag moves the area in which a pocket counts. At x 500 the height 610 hits pocket 8
    // without it and nothing with it, while 690 hits pocket 8 with it.
    for (const auto& c : rects) {
        SCOPED_TRACE(c.at.x * 1000 + c.at.y);
        EXPECT_EQ(jackpotPocketAt(c.at, c.tall), c.pocket);
    }
    const struct {
        engine::Vec2 at;
        bool inside;
    } window[] = {{{65, -395}, true},
                  {{53.5f, -500}, true},
                  {{53, -400}, false},
                  {{78, -400}, false},
                  {{65, -394}, false}};
    for (const auto& c : window) {
        EXPECT_EQ(jackpotInCatchWindow(c.at), c.inside) << c.at.x << "," << c.at.y;
    }
    // The time is 0.64 when the cup is near enough and heads for the centre at 65 or stands on it,
    // and 0.3 otherwise. Direction comes from the last position: from -5 to 0 the cup moves right,
    // towards 65, while from 95 to 100 it moves away.
    const struct {
        float cup;
        float last;
        float seconds;
    } slides[] = {
        {0.0f, -5.0f, 0.64f},    // left of the centre, coming towards it
        {0.0f, 5.0f, 0.3f},      // left, moving away
        {-30.0f, -35.0f, 0.3f},  // too far left
        {100.0f, 105.0f, 0.64f}, // right, coming back
        {100.0f, 95.0f, 0.3f},   {140.0f, 145.0f, 0.3f},
        {65.0f, 65.0f, 0.64f}, // at the centre, standing or coming back
        {65.0f, 60.0f, 0.3f},
    };
    for (const auto& c : slides) {
        EXPECT_FLOAT_EQ(jackpotCatchSeconds(c.cup, c.last), c.seconds) << c.cup << "/" << c.last;
    }
}
