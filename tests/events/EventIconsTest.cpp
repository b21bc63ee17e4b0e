/*
 * Binds event icons to plain nodes inside a game harness and checks when they show, hide or become
 * disabled. One test runs the timed icons through a shared table of storage keys and cached end
 * times; the other two cover icons that depend on the player's level or on a purchase. Each
 * follows the same order: prepare the stored state, bind the icon, then read the node. Where the
 * state changes after binding, refreshView() is called directly instead of waiting for a tick.
 */
#include "engine/Node.h"
#include "events/dice/dreamdash/LayerDreamDash.h"
#include "events/dice/dreamdash/LayerDreamIcon.h"
#include "events/dice/journey/AsiaJourneyIcon.h"
#include "events/dice/journey/LayerAsiaJourney.h"
#include "events/dice/monopoly/LayerMonopoly.h"
#include "events/dice/monopoly/LayerMonopolyIcon.h"
#include "events/minigames/jackpot/LayerJackpotIcon.h"
#include "events/minigames/jackpot/SceneJackpot.h"
#include "events/minigames/jigsaw/JigsawIcon.h"
#include "events/minigames/jigsaw/LayerJigsaw.h"
#include "events/minigames/magicpair/LayerMagicPair.h"
#include "events/minigames/magicpair/MagicPairIcon.h"
#include "events/minigames/monkeyrun/LayerMonkeyRun.h"
#include "events/minigames/monkeyrun/MonkeyRunIcon.h"
#include "events/minigames/wishwheel/LayerWishWheel.h"
#include "events/minigames/wishwheel/WishWheelIcon.h"
#include "events/offers/express/LayerTreasureExpress.h"
#include "events/offers/express/TreasureExpressIcon.h"
#include "events/offers/flowersale/FlowerSaleIcon.h"
#include "events/offers/flowersale/LayerFlowerSale.h"
#include "events/offers/piggybank/LayerPiggyBank.h"
#include "events/offers/piggybank/PiggyBankIcon.h"
#include "events/offers/wheel/LayerMagicalSale.h"
#include "events/offers/wheel/LayerTreasureWheel.h"
#include "events/offers/wheel/MagicalSaleIcon.h"
#include "events/offers/wheel/TreasureWheelIcon.h"
#include "events/offers/wonderdeals/LayerWonderDeals.h"
#include "events/offers/wonderdeals/WonderDealsIcon.h"
#include "events/progression/farmpass/NodeFarmPassIcon.h"
#include "events/progression/monthlyquest/MonthlyQuestIcon.h"
#include "events/progression/shell/LayerShellEvent.h"
#include "events/progression/shell/LayerShellIcon.h"
#include "events/progression/tournament/LayerTournament.h"
#include "events/progression/tournament/NodeTournamentIcon.h"
#include "foundation/ActivityManager.h"
#include "foundation/LevelDataManager.h"
#include "foundation/PlatformServices.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// One timed event icon together with the places where its end time is kept: a storage key and a
// static variable of the event's own class. The pointer is not const because the test writes
// through it to move the end time.
struct IconCase {
    const char* name;
    std::function<std::shared_ptr<NodeEventIcon>()> create;
    const char* endKey;
    int* endCache;
    int runLength;
};

// Gives the different create() functions one common type, so they fit into a single table. The
// result is converted to a pointer to NodeEventIcon, so T has to derive from it.
template <class T> std::function<std::shared_ptr<NodeEventIcon>()> factory() {
    return [] { return T::create(); };
}

TEST(EventIconsTest, EachIconShowsWhileItsEventRunsAndHidesAfter) {
    // The name is compared with the child name the icon gives itself, so it must match exactly.
    // The keys have to be copied from the event as they are: their spelling varies, for instance
    // "tournament_endtime" but "monopoly_endTime", and cannot be derived from the class name.
    const IconCase cases[] = {
        {"NodeTournamentIcon", factory<NodeTournamentIcon>(), "tournament_endtime",
         &LayerTournament::endTime, LayerTournament::kRunLength},
        {"TreasureWheelIcon", factory<TreasureWheelIcon>(), "treasure_wheel_endtime",
         &LayerTreasureWheel::endTime, LayerTreasureWheel::kRunLength},
        {"MonkeyRunIcon", factory<MonkeyRunIcon>(), "monkey_run_endtime", &LayerMonkeyRun::endTime,
         LayerMonkeyRun::kRunLength},
        {"MagicPairIcon", factory<MagicPairIcon>(), "magicpair_run_endtime",
         &LayerMagicPair::endTime, LayerMagicPair::kRunLength},
        {"LayerShellIcon", factory<LayerShellIcon>(), "shell_endTime", &LayerShellEvent::endTime,
         LayerShellEvent::kRunLength},
        {"LayerMonopolyIcon", factory<LayerMonopolyIcon>(), "monopoly_endTime",
         &LayerMonopoly::endTime, LayerMonopoly::kRunLength},
        {"LayerJackpotIcon", factory<LayerJackpotIcon>(), "jackpot_endTime", &SceneJackpot::endTime,
         SceneJackpot::kRunLength},
        {"LayerDreamIcon", factory<LayerDreamIcon>(), "dream_endTime", &LayerDreamDash::endTime,
         LayerDreamDash::kRunLength},
        {"WishWheelIcon", factory<WishWheelIcon>(), "wish_wheel_endtime", &LayerWishWheel::endTime,
         LayerWishWheel::kRunLength},
        {"TreasureExpressIcon", factory<TreasureExpressIcon>(), "treasure_express_endtime",
         &LayerTreasureExpress::endTime, LayerTreasureExpress::kRunLength},
        {"MagicalSaleIcon", factory<MagicalSaleIcon>(), "magical_sale_endtime",
         &LayerMagicalSale::endTime, LayerMagicalSale::kRunLength},
        {"FlowerSaleIcon", factory<FlowerSaleIcon>(), "flower_sale_endtime",
         &LayerFlowerSale::endTime, LayerFlowerSale::kRunLength},
        {"JigsawIcon", factory<JigsawIcon>(), "jigsaw_endtime", &LayerJigsaw::endTime,
         LayerJigsaw::kRunLength},
        {"AsiaJourneyIcon", factory<AsiaJourneyIcon>(), "asiajourney_endtime",
         &LayerAsiaJourney::endTime, LayerAsiaJourney::kRunLength},
        {"WonderDealsIcon", factory<WonderDealsIcon>(), "wonder_deals_endtime",
         &LayerWonderDeals::endTime, LayerWonderDeals::kRunLength},
    };
    for (const IconCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new harness per case keeps stored values of one event from reaching the next. The
        // cached end time is static and outlives it, which is why it is set to -1 separately
        // before the icon is bound.
        GameHarness h;
        *c.endCache = -1;
        // Describes a run that starts now and has its full length ahead, so the icon must show as
        // soon as it is bound.
        storeEndTime(c.endKey, nowSeconds() + c.runLength);
        auto parent = engine::Node::create();
        auto iconNode = engine::Node::create();
        parent->addChild(iconNode);
        auto icon = c.create();
        // Binding takes raw pointers, so both nodes are held in local variables until the checks
        // are done. It also makes the icon a child of the parent, which the name lookup below
        // confirms.
        icon->bindNode(iconNode.get(), parent.get());
        EXPECT_EQ(parent->getChildByName(c.name), icon.get());
        EXPECT_TRUE(iconNode->isVisible());
        // The icon's own tick hides it once the run is over.
        *c.endCache = nowSeconds() + 1;
        // The new end time was written to the cached variable only; the stored one still lies a
        // full run ahead. Hiding the icon further down therefore shows that the refresh goes by
        // the cached value.
        icon->refreshView();
        EXPECT_TRUE(iconNode->isVisible());
        *c.endCache = nowSeconds();
        // The end itself no longer belongs to the run: with one second left the icon shows, and
        // with an end time equal to now it is hidden.
        icon->refreshView();
        EXPECT_FALSE(iconNode->isVisible());
    }
}

TEST(EventIconsTest, LevelIconsFollowThePlayersLevel) {
    // The rows sit on both sides of each limit: the farm pass appears from level 36 and the
    // monthly quest opens from level 67.
    const struct {
        int level;
        bool farmPass;
        bool monthly;
    } cases[] = {{35, false, false}, {36, true, false}, {66, true, false}, {67, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        GameHarness h;
        // The level must be set before the icons are bound, because no refresh follows and the
        // checks read what binding left behind.
        LevelDataManager::setLevel(c.level);
        auto parent = engine::Node::create();
        auto passNode = engine::Node::create();
        auto monthlyNode = engine::Node::create();
        // This icon is not kept in a variable, since its effect is read from passNode alone.
        NodeFarmPassIcon::create()->bindNode(passNode.get(), parent.get());
        auto monthly = MonthlyQuestIcon::create();
        monthly->bindNode(monthlyNode.get(), parent.get());
        EXPECT_EQ(passNode->isVisible(), c.farmPass);
        // The monthly icon shows below its level too, disabled and tinted.
        EXPECT_TRUE(monthlyNode->isVisible());
        // Stops the test if there is no button, because the next check would follow a null
        // pointer.
        ASSERT_NE(monthly->getButton(), nullptr);
        EXPECT_EQ(monthly->getButton()->isEnabled(), c.monthly);
        // Compares two truth values, so the node must be plain white when the level is reached and
        // any other colour below it.
        EXPECT_EQ(monthlyNode->getColor() == engine::Color3B::white(), c.monthly);
    }
}

TEST(EventIconsTest, PiggyBankIconHidesOnceBoughtOrOver) {
    GameHarness h;
    LevelDataManager::setLevel(30);
    // The end stays 1000 seconds ahead for the whole test, so time cannot be what hides the icon;
    // only the purchase changes.
    storeEndTime("piggy_endtime", nowSeconds() + 1000);
    auto parent = engine::Node::create();
    auto node = engine::Node::create();
    auto icon = PiggyBankIcon::create();
    icon->bindNode(node.get(), parent.get());
    EXPECT_TRUE(node->isVisible());
    // The purchase is recorded on the event class, not on this icon, so the icon is refreshed
    // before its node is checked again.
    LayerPiggyBank::setBought();
    icon->refreshView();
    EXPECT_FALSE(node->isVisible());
}

} // namespace
