/*
 * Tests how a scene turns purchase counters in the store into goods, popups and redrawn screens. A
 * test raises the counter of a product, runs a pass of deliverPendingPurchases, by hand or through
 * the scene's own timer, and compares counters, coins, items and the children added to the scene.
 * RecordingScene keeps those children in order, and the scene has to be running, since an idle one
 * delivers nothing. Several popup classes hold their type or index in static members, which the
 * checks read after the pass and which tests reset so that rows do not influence each other.
 */
#include "scenes/SceneBase.h"

#include "engine/Director.h"
#include "engine/NotificationCenter.h"
#include "engine/Widgets.h"
#include "events/dice/dreamdash/LayerDreamDashShopComplete.h"
#include "events/dice/journey/LayerAsiaJourney.h"
#include "events/dice/journey/LayerAsiaJourneyShopExtraCoinsComplete.h"
#include "events/dice/journey/LayerAsiaJourneyShopSuperDiceComplete.h"
#include "events/minigames/LayerMiniGamePackComplete.h"
#include "events/minigames/jigsaw/LayerJigsaw.h"
#include "events/minigames/jigsaw/LayerJigsawComplete.h"
#include "events/minigames/wishwheel/LayerWishWheel.h"
#include "events/minigames/wishwheel/LayerWishWheelComplete.h"
#include "events/offers/express/LayerSaleTreasureExpressComplete.h"
#include "events/offers/express/LayerTreasureExpress.h"
#include "events/offers/flowersale/LayerFlowerSale.h"
#include "events/offers/flowersale/LayerFlowerSaleComplete.h"
#include "events/offers/piggybank/LayerPiggyBankOpen.h"
#include "events/offers/sale/LayerPurchaseComplete.h"
#include "events/offers/wheel/LayerMagicalSale.h"
#include "events/offers/wheel/LayerMagicalSaleComplete.h"
#include "events/offers/wheel/LayerTreasureWheel.h"
#include "events/offers/wheel/LayerTreasureWheelOfferX100.h"
#include "events/offers/wonderdeals/LayerWonderDeals.h"
#include "events/offers/wonderdeals/LayerWonderDealsComplete.h"
#include "events/progression/farmpass/LayerFarmPass.h"
#include "events/progression/farmpass/LayerFarmPassBought.h"
#include "events/progression/monthlyquest/LayerMonthlyQuest.h"
#include "events/progression/monthlyquest/LayerMonthlyVipComplete.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemManager.h"
#include "foundation/LayerMessagePopup.h"
#include "foundation/PlatformServices.h"
#include "merge/ItemBlueChest.h"
#include "merge/LayerMergeStoreComplete.h"
#include "scenes/LayerCoinStore.h"
#include "support/GameHarness.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using G = GameItem;

// Writes the counter directly instead of going through countPurchase, so a test can also store
// values that counting would not produce, such as -3.
void setBought(int id, int count) {
    setStoredInt(LayerCoinStore::counterKey(id), count);
}

int bought(const GameHarness& h, int id) {
    return h.storedInt(LayerCoinStore::counterKey(id));
}

// A scene base that records what is added to it, in order.
class RecordingScene : public SceneBase {
public:
    using engine::Node::addChild;
    // Notes the child before handing it on to the real addChild. The list holds plain pointers
    // without ownership, so an entry is valid only while the scene or a test keeps that child
    // alive.
    void addChild(const Ptr& child, int localZ) override {
        added.push_back(child.get());
        SceneBase::addChild(child, localZ);
    }
    std::vector<engine::Node*> added;
};

// Keeps the harness from running its own empty scene, which leaves the director free for the scene
// under test.
GameHarness::Options noScene() {
    GameHarness::Options options;
    options.runEmptyScene = false;
    return options;
}

// Only the running scene delivers: the harness runs none, so this one runs at once.
std::shared_ptr<RecordingScene> runScene() {
    // make_shared only constructs the object, so init has to be called by hand before the director
    // gets the scene. The list is cleared last, so children added while setting up do not count as
    // delivered popups.
    auto scene = std::make_shared<RecordingScene>();
    scene->init();
    engine::Director::getInstance().runWithScene(scene);
    scene->added.clear();
    return scene;
}

// Prepares a scene in the same way but does not hand it to the director; the fade test uses it as
// the incoming scene.
std::shared_ptr<RecordingScene> makeScene() {
    auto scene = std::make_shared<RecordingScene>();
    scene->init();
    scene->added.clear();
    return scene;
}

// What one pass added.
std::vector<engine::Node*> pass(RecordingScene& scene) {
    // Clearing first limits the result to this pass. The list is returned as a copy, so it stays
    // unchanged when a later pass clears the recorder.
    scene.added.clear();
    scene.deliverPendingPurchases();
    return scene.added;
}

// Each instance is a plain function, so the tables can store it as a function pointer. A null node
// gives false.
template <class T> bool isA(engine::Node* node) {
    return dynamic_cast<T*>(node) != nullptr;
}

// What one purchase of a product credits and which popup it opens, every product once.
struct ProductCase {
    int product;
    int coins;
    // Items only; coins are listed in the field above and compared separately.
    std::vector<Item> goods;
    bool (*isPopup)(engine::Node*); // null: no popup
    std::string popupName;
    int popupZ;
    // Stored state and popup settings the row writes.
    std::function<void(const GameHarness&, engine::Node* popup)> check;
};

// Builds one row per product, 46 in all. The rows are not in strict number order, which is
// harmless because each one is run in a harness of its own. What a check needs is captured by
// value or refers to a static, since the locals of this function are gone when the checks run.
std::vector<ProductCase> productCases() {
    auto none = [](const GameHarness&, engine::Node*) {};
    std::vector<ProductCase> cases;
    for (int pack = 1; pack <= 6; ++pack) {
        // Pack numbers start at 1 and the array at 0, so pack 6 reads coinsCount[5].
        const int coins = LayerCoinStore::coinsCount[pack - 1];
        cases.push_back({pack,
                         coins,
                         {},
                         isA<LayerMessagePopup>,
                         "",
                         10,
                         [coins](const GameHarness&, engine::Node* popup) {
                             auto* message = static_cast<LayerMessagePopup*>(popup);
                             // ASSERT returns only from this lambda; the loop over the rows goes
                             // on with the next product.
                             ASSERT_NE(message->getMessageText(), nullptr);
                             EXPECT_EQ(message->getMessageText()->getString(),
                                       std::to_string(coins));
                         }});
    }
    // Products 7 to 11 are not delivered: no goods, no popup, and their counter stays at 1.
    for (int never = 7; never <= 11; ++never) {
        cases.push_back({never, 0, {}, nullptr, "", 0, none});
    }
    // Product 12 pays nothing and opens nothing; its whole effect is the stored flag and the count
    // of times bought.
    cases.push_back({12, 0, {}, nullptr, "", 0, [](const GameHarness& h, engine::Node*) {
                         EXPECT_EQ(h.storedInt("treasure_wheel_bought"), 1);
                         EXPECT_EQ(h.storedInt("treasure_wheel_bought_times"), 1);
                     }});
    // Returns a check for the popup's static type. The types run against the product numbers: 13
    // expects 4, 14 expects 3, and so on down to 17 with 0.
    auto sale = [](int type) {
        return [type](const GameHarness&, engine::Node*) {
            EXPECT_EQ(LayerPurchaseComplete::type, type);
        };
    };
    // Shared by products 15 and 17, which bring the same items and differ in their coins, 12000
    // against 70000.
    const std::vector<Item> sevenKinds{{G::Rocket, 2},     {G::Shuffle, 2},     {G::Hint, 2},
                                       {G::Lightning, 2},  {G::RocketTiles, 2}, {G::HintTiles, 2},
                                       {G::BucketTiles, 2}};
    cases.push_back(
        {13, 135000, {}, isA<LayerPurchaseComplete>, "LayerPurchaseComplete", 0, sale(4)});
    cases.push_back({14,
                     96000,
                     {{G::Shuffle, 11}},
                     isA<LayerPurchaseComplete>,
                     "LayerPurchaseComplete",
                     0,
                     sale(3)});
    cases.push_back(
        {15, 12000, sevenKinds, isA<LayerPurchaseComplete>, "LayerPurchaseComplete", 0, sale(2)});
    cases.push_back(
        {16,
         92000,
         {{G::Lightning, 2}, {G::RocketTiles, 2}, {G::HintTiles, 2}, {G::BucketTiles, 2}},
         isA<LayerPurchaseComplete>,
         "LayerPurchaseComplete",
         0,
         sale(1)});
    cases.push_back(
        {17, 70000, sevenKinds, isA<LayerPurchaseComplete>, "LayerPurchaseComplete", 0, sale(0)});
    // The pass itself credits no coins for product 18; it stores the "piggy_buy" flag and opens
    // the popup.
    cases.push_back(
        {18,
         0,
         {},
         isA<LayerPiggyBankOpen>,
         "LayerPiggyBankOpen",
         0,
         [](const GameHarness& h, engine::Node*) { EXPECT_EQ(h.storedInt("piggy_buy"), 1); }});
    cases.push_back(
        {19, 0, {}, isA<LayerMonthlyVipComplete>, "", 3, [](const GameHarness& h, engine::Node*) {
             EXPECT_EQ(h.storedInt("monthly_vip"), 1);
         }});
    // Builds the check for a dice pack. A fresh store has no "dice_count" and reads as 3, so
    // product 20 must end at 3 + 6 = 9, and the popup must show the pack's index.
    auto dice = [](int added, int pack) {
        return [added, pack](const GameHarness& h, engine::Node* popup) {
            EXPECT_EQ(h.storedInt("dice_count", 3), 3 + added);
            EXPECT_EQ(static_cast<LayerDreamDashShopComplete*>(popup)->shownPack, pack);
        };
    };
    cases.push_back({20,
                     0,
                     {{G::Rocket, 5}, {G::Hint, 9}},
                     isA<LayerDreamDashShopComplete>,
                     "",
                     3,
                     dice(6, 0)});
    cases.push_back({21,
                     0,
                     {{G::Lightning, 9}, {G::Shuffle, 9}},
                     isA<LayerDreamDashShopComplete>,
                     "",
                     3,
                     dice(12, 1)});
    cases.push_back({22,
                     0,
                     {{G::BucketTiles, 15}, {G::Rocket, 11}, {G::Shuffle, 11}},
                     isA<LayerDreamDashShopComplete>,
                     "",
                     3,
                     dice(20, 2)});
    // Kind 1 or 2 selects both the popup's type and the chest that is credited. Products 24 and 25
    // share kind 2 and the same 50000 coins, so they differ only in their counter.
    auto merge = [](int kind) {
        return [kind](const GameHarness&, engine::Node*) {
            EXPECT_EQ(LayerMergeStoreComplete::type, kind);
            EXPECT_EQ(ItemBlueChest::chestCount(kind), 1);
        };
    };
    cases.push_back(
        {23, 20000, {}, isA<LayerMergeStoreComplete>, "LayerMergeStoreComplete", 3, merge(1)});
    cases.push_back(
        {24, 50000, {}, isA<LayerMergeStoreComplete>, "LayerMergeStoreComplete", 3, merge(2)});
    cases.push_back(
        {25, 50000, {}, isA<LayerMergeStoreComplete>, "LayerMergeStoreComplete", 3, merge(2)});
    // The popup shows three goods in a fixed order: booster, coins, tickets. Tickets start from
    // 30, so product 26 must leave 30 + 75 = 105 in the store.
    auto miniGame = [](G booster, int boosters, int coins, int tickets) {
        return [=](const GameHarness& h, engine::Node* popup) {
            auto* complete = static_cast<LayerMiniGamePackComplete*>(popup);
            EXPECT_EQ(complete->amounts, (std::array<int, 3>{boosters, coins, tickets}));
            EXPECT_EQ(complete->goods, (std::array<G, 3>{booster, G::Coins, G::MagicPairTickets}));
            // The type left at 0 is the magic pair's.
            EXPECT_EQ(h.storedInt("magicpair_run_ticket", 30), 30 + tickets);
        };
    };
    cases.push_back({26,
                     20000,
                     {{G::Rocket, 3}},
                     isA<LayerMiniGamePackComplete>,
                     "",
                     10,
                     miniGame(G::Rocket, 3, 20000, 75)});
    cases.push_back({27,
                     30000,
                     {{G::Shuffle, 4}},
                     isA<LayerMiniGamePackComplete>,
                     "",
                     10,
                     miniGame(G::Shuffle, 4, 30000, 150)});
    cases.push_back({28,
                     40000,
                     {{G::Shuffle, 6}},
                     isA<LayerMiniGamePackComplete>,
                     "",
                     10,
                     miniGame(G::Shuffle, 6, 40000, 240)});
    cases.push_back(
        {29, 0, {}, isA<LayerFarmPassBought>, "", 3, [](const GameHarness&, engine::Node*) {
             EXPECT_TRUE(LayerFarmPass::isVip());
         }});
    cases.push_back({30,
                     170000,
                     {{G::Rocket, 3},
                      {G::Shuffle, 3},
                      {G::RocketTiles, 3},
                      {G::HintTiles, 3},
                      {G::BucketTiles, 3}},
                     isA<LayerMagicalSaleComplete>,
                     "LayerMagicalSaleComplete",
                     0,
                     [](const GameHarness& h, engine::Node*) {
                         // The purchase uses up the sale: all four stored fields end at zero.
                         EXPECT_EQ(h.storedString("magical_sale_config"), "0*0*0*0");
                     }});
    // The pack at the cycle's first pot, 30 %.
    cases.push_back({31,
                     23000,
                     {{G::Shuffle, 2}, {G::Hint, 2}, {G::Rocket, 2}, {G::RocketTiles, 2}},
                     isA<LayerWishWheelComplete>,
                     "LayerWishWheelComplete",
                     0,
                     [](const GameHarness& h, engine::Node*) {
                         EXPECT_EQ(h.storedInt("wwt"), 10);
                         EXPECT_EQ(h.storedInt("wwreward"), 30);
                     }});
    // Both express products open the same popup, and the pass credits neither coins nor items for
    // them.
    for (int express : {32, 33}) {
        cases.push_back({express,
                         0,
                         {},
                         isA<LayerSaleTreasureExpressComplete>,
                         "LayerSaleTreasureExpressComplete",
                         0,
                         none});
    }
    // Takes the index by reference so that it is read after the pass, not while the table is being
    // built. Only a variable that outlives the table, such as a static member, may be passed in.
    auto buyIndex = [](const int& index, int expected) {
        return
            [&index, expected](const GameHarness&, engine::Node*) { EXPECT_EQ(index, expected); };
    };
    // The jigsaw's packs: coins, items and dice.
    const std::vector<std::vector<Item>> jigsawGoods{
        {{GameItem::Rocket, 2}},
        {{GameItem::Shuffle, 5}},
        {{GameItem::Shuffle, 5}, {GameItem::Hint, 10}}};
    const int jigsawCoins[] = {20000, 40000, 80000};
    const int jigsawDice[] = {3, 6, 10};
    for (int i = 0; i < 3; ++i) {
        const int packDice = jigsawDice[i];
        // The expected index is the product number plus 50: product 37 gives 87, and the two
        // groups below follow the same rule with 40 to 90 and 43 to 93.
        cases.push_back({37 + i, jigsawCoins[i], jigsawGoods[static_cast<std::size_t>(i)],
                         isA<LayerJigsawComplete>, "LayerJigsawComplete", 0,
                         [index = buyIndex(LayerJigsawComplete::buyIndex, 87 + i),
                          packDice](const GameHarness& h, engine::Node* popup) {
                             index(h, popup);
                             // A fresh engine starts without jigsaw dice, so the total equals what
                             // the pack brought.
                             EXPECT_EQ(LayerJigsaw::getDice(), packDice);
                         }});
        // For products 40 to 45 the pass credits neither coins nor items; the popup is opened with
        // the index of the bought pack.
        cases.push_back({40 + i,
                         0,
                         {},
                         isA<LayerAsiaJourneyShopExtraCoinsComplete>,
                         "LayerAsiaJourneyShopExtraCoinsComplete",
                         0,
                         buyIndex(LayerAsiaJourneyShopExtraCoinsComplete::buyIndex, 90 + i)});
        cases.push_back({43 + i,
                         0,
                         {},
                         isA<LayerAsiaJourneyShopSuperDiceComplete>,
                         "LayerAsiaJourneyShopSuperDiceComplete",
                         0,
                         buyIndex(LayerAsiaJourneyShopSuperDiceComplete::buyIndex, 93 + i)});
    }
    // A fresh store reads every pick as option 0 and the deal being bought as deal 0.
    const std::vector<std::vector<Item>> flowerGoods{{{G::Rocket, 8}, {G::Lightning, 10}},
                                                     {{G::Rocket, 12}, {G::HintTiles, 11}},
                                                     {{G::Shuffle, 9}, {G::Hint, 50}}};
    // The third bundle's own coins are 66000; the other 24000 come from its picks at option 0. The
    // test with a cleared pick further down chooses differently and gets the 66000 alone.
    const int flowerCoins[] = {30000, 42000, 66000 + 24000};
    for (int bundle = 0; bundle < 3; ++bundle) {
        cases.push_back({34 + bundle, flowerCoins[bundle],
                         flowerGoods[static_cast<std::size_t>(bundle)],
                         isA<LayerFlowerSaleComplete>, "LayerFlowerSaleComplete", 0,
                         [bundle](const GameHarness&, engine::Node*) {
                             EXPECT_EQ(LayerFlowerSaleComplete::buyIndex, bundle);
                             EXPECT_EQ(LayerFlowerSale::getBoughtCount(bundle), 1);
                         }});
    }
    cases.push_back(
        {46, 1000, {}, isA<LayerWonderDealsComplete>, "LayerWonderDealsComplete", 0, none});
    return cases;
}

// The harness is declared before the scene, so it exists when runScene needs the director, and the
// scene reference is released before the harness goes. The mini game type is static and is reset
// for each test.
class SceneBaseTest : public ::testing::Test {
protected:
    void SetUp() override { LayerMiniGamePackComplete::type = 0; }

    GameHarness h{noScene()};
    std::shared_ptr<RecordingScene> scene = runScene();
};

// Each row in a fresh engine, so that every credit is measured alone.
TEST(SceneBaseDeliveryTest, EachProductCreditsItsGoodsOnceAndOpensItsPopup) {
    const std::vector<ProductCase> cases = productCases();
    // Every product but the coin packs above 1 and the ticket and merge packs that share a pass.
    ASSERT_EQ(cases.size(), 46u);
    for (const ProductCase& c : cases) {
        SCOPED_TRACE("product " + std::to_string(c.product));
        GameHarness fresh(noScene());
        LayerMiniGamePackComplete::type = 0;
        auto base = runScene();
        // Item counts need not start at zero, so they are read before the pass and only the
        // difference is compared.
        std::vector<int> countsBefore;
        for (const Item& item : c.goods) {
            countsBefore.push_back(ItemManager::getItemCount(item.kind));
        }
        const int coinsBefore = ItemCoins::getCoins();
        setBought(c.product, 1);

        const std::vector<engine::Node*> added = pass(*base);

        // Expresses the gap of products 7 to 11: their counter must still be 1 after the pass,
        // while the other counters drop to 0.
        const bool delivered = c.product < 7 || c.product > 11;
        EXPECT_EQ(bought(fresh, c.product), delivered ? 0 : 1);
        EXPECT_EQ(ItemCoins::getCoins() - coinsBefore, c.coins);
        for (std::size_t i = 0; i < c.goods.size(); ++i) {
            // Several entries of one kind add up; compare each kind's total once.
            int expected = 0;
            for (const Item& item : c.goods) {
                expected += item.kind == c.goods[i].kind ? item.count : 0;
            }
            EXPECT_EQ(ItemManager::getItemCount(c.goods[i].kind) - countsBefore[i], expected)
                << "kind " << static_cast<int>(c.goods[i].kind);
        }
        if (!c.isPopup) {
            EXPECT_TRUE(added.empty());
            // Without a popup the check receives null, so the checks of such rows may look at the
            // store only.
            c.check(fresh, nullptr);
            continue;
        }
        // Stops the test here if the number is wrong, because the lines below read added[0].
        ASSERT_EQ(added.size(), 1u);
        EXPECT_TRUE(c.isPopup(added[0]));
        EXPECT_EQ(added[0]->getName(), c.popupName);
        EXPECT_EQ(added[0]->getLocalZOrder(), c.popupZ);
        c.check(fresh, added[0]);

        // Delivered once: the next pass finds nothing.
        const int coinsAfterFirst = ItemCoins::getCoins();
        EXPECT_TRUE(pass(*base).empty());
        EXPECT_EQ(ItemCoins::getCoins(), coinsAfterFirst);
    }
}

TEST_F(SceneBaseTest, APassDeliversOneOfEachOnePerPassGroupAndEveryOtherBoughtProduct) {
    // Buys everything at once so that the sharing of passes becomes visible. The first pass takes
    // 1, 26 and 23 from the three shared groups, the second 2, 27 and 24, the third 3, 28 and 25.
    // Coin packs 4, 5 and 6 then need a pass each, and the seventh pass has nothing to deliver.
    for (int id = 1; id <= SceneBase::kLastProduct; ++id) {
        setBought(id, 1);
    }
    // Per pass, in the pass order: the coin packs, the ticket packs and the merge packs one at a
    // time, lowest first (23 before 24 before 25); every other product once.
    const std::vector<std::vector<int>> passes{
        {1,  26, 23, 29, 19, 18, 17, 16, 15, 14, 13, 12, 32, 33, 31, 30,
         20, 21, 22, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46},
        {2, 27, 24},
        {3, 28, 25},
        {4},
        {5},
        {6},
        {},
    };
    for (std::size_t round = 0; round < passes.size(); ++round) {
        SCOPED_TRACE("pass " + std::to_string(round));
        std::vector<int> pendingBefore;
        for (int id = 1; id <= SceneBase::kLastProduct; ++id) {
            // The list starts at index 0 and the products at 1, hence the id - 1 when it is read
            // below.
            pendingBefore.push_back(bought(h, id));
        }
        scene->deliverPendingPurchases();
        std::vector<int> delivered;
        for (int id = 1; id <= SceneBase::kLastProduct; ++id) {
            // A product counts as delivered when its counter went down, whether or not it opens a
            // popup; this way product 12 is seen too.
            if (bought(h, id) < pendingBefore[id - 1]) {
                delivered.push_back(id);
            }
        }
        // Deliveries are collected by rising number, so the expected list is sorted before
        // comparing. The order inside a pass is therefore not tested here but in
        // PopupsOpenInThePassOrder.
        std::vector<int> expected = passes[round];
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(delivered, expected);
    }
    for (int never : {7, 8, 9, 10, 11}) {
        EXPECT_EQ(bought(h, never), 1);
    }
}

TEST_F(SceneBaseTest, PopupsOpenInThePassOrder) {
    // The products are bought in exactly the reverse of the expected order, so the popups can only
    // come out right if the pass sets the order and not the sequence of purchases.
    for (int id : {46, 40, 20, 30, 17, 29, 23, 26, 1}) {
        setBought(id, 1);
    }
    const std::vector<engine::Node*> added = pass(*scene);
    std::vector<bool (*)(engine::Node*)> expected{
        isA<LayerMessagePopup>,          isA<LayerMiniGamePackComplete>,
        isA<LayerMergeStoreComplete>,    isA<LayerFarmPassBought>,
        isA<LayerPurchaseComplete>,      isA<LayerMagicalSaleComplete>,
        isA<LayerDreamDashShopComplete>, isA<LayerAsiaJourneyShopExtraCoinsComplete>,
        isA<LayerWonderDealsComplete>};
    // The loop below indexes both lists with the same number, so differing lengths have to end the
    // test first.
    ASSERT_EQ(added.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(expected[i](added[i])) << "popup " << i;
    }
}

TEST_F(SceneBaseTest, ACounterOfTwoDeliversOnePerPass) {
    for (int id : {17, 1, 20}) {
        SCOPED_TRACE("product " + std::to_string(id));
        setBought(id, 2);
        int popups = 0;
        for (int round = 0; round < 3; ++round) {
            popups += static_cast<int>(pass(*scene).size());
            // Starting from 2, the counter reads 1 after the first pass and 0 after the second.
            // The third pass finds nothing, and max keeps the expected value at 0 where 1 - round
            // would be -1.
            EXPECT_EQ(bought(h, id), std::max(0, 1 - round));
        }
        EXPECT_EQ(popups, 2);
    }
}

// The screens a delivery redraws, removes or closes when they are open on the scene.
struct OpenLayerCase {
    int product;
    // Number of the text entry that holds the node name; the delivery finds an open layer by this
    // name.
    int entry;
    // Called inside the test loop and not while the table is built, so a row can write stored
    // state just before its layer is constructed, as the one for product 30 does.
    std::function<std::shared_ptr<engine::Node>()> make;
    // The open layer's state after the pass; empty: the layer is removed.
    std::function<bool(engine::Node*)> acted;
};

// Returns the layer as a plain node so that differing classes fit into one table. The checks that
// look inside a layer test its root or text for null before using it.
template <class T> std::shared_ptr<engine::Node> makeLayer() {
    return std::make_shared<T>();
}

// Asks for exactly one refresh: 0 means the open screen still shows old state, 2 that one delivery
// redrew it twice.
template <class T> bool refreshedOnce(engine::Node* node) {
    auto* layer = dynamic_cast<T*>(node);
    return layer && layer->refreshCount == 1;
}

// The open jigsaw layer shows the dice the pack brought.
bool jigsawShowsItsDice(engine::Node* node) {
    // Product 38 brings 6 dice. The lower limit matters because a text that merely matches the
    // count from before the delivery would pass the comparison alone.
    auto* layer = dynamic_cast<LayerJigsaw*>(node);
    return layer && layer->getDiceText() &&
           layer->getDiceText()->getString() == std::to_string(LayerJigsaw::getDice()) &&
           LayerJigsaw::getDice() >= 6;
}

// Removed layers are checked by their absence.
const std::function<bool(engine::Node*)> removed;

TEST_F(SceneBaseTest, OpenScreensOfADeliveredProductAreRedrawnOrRemoved) {
    const std::vector<OpenLayerCase> cases{
        {29, 785, makeLayer<LayerFarmPass>, refreshedOnce<LayerFarmPass>},
        {29, 2630, engine::Node::create, removed},
        {19, 2631, makeLayer<LayerMonthlyQuest>, refreshedOnce<LayerMonthlyQuest>},
        {19, 2632, engine::Node::create, removed},
        {18, 2633, engine::Node::create, removed},
        {17, 2634, engine::Node::create, removed},
        {16, 2635, engine::Node::create, removed},
        {15, 2636, engine::Node::create, removed},
        {14, 2637, engine::Node::create, removed},
        {13, 2638, engine::Node::create, removed},
        {12, 2639, makeLayer<LayerTreasureWheel>,
         [](engine::Node* node) {
             // Redrawn as bought: the buy button goes.
             auto* wheel = dynamic_cast<LayerTreasureWheel*>(node);
             // Every step down to the button may yield null; a missing panel or button then makes
             // the check fail instead of crash.
             engine::Node* panel =
                 wheel && wheel->getRoot() ? wheel->getRoot()->getChildByName("panel") : nullptr;
             engine::Node* buy = panel ? panel->getChildByName("btn_buy") : nullptr;
             return buy && !buy->isVisible();
         }},
        {12, 2640, engine::Node::create, removed},
        {12, 2641, makeLayer<LayerTreasureWheelOfferX100>,
         [](engine::Node* node) {
             auto* offer = dynamic_cast<LayerTreasureWheelOfferX100*>(node);
             return offer && offer->isClosing();
         }},
        {32, 2543, makeLayer<LayerTreasureExpress>, refreshedOnce<LayerTreasureExpress>},
        {33, 2543, makeLayer<LayerTreasureExpress>, refreshedOnce<LayerTreasureExpress>},
        {31, 2643, makeLayer<LayerWishWheel>, refreshedOnce<LayerWishWheel>},
        {30, 2644,
         [] {
             // The sale configuration has to be stored before the layer is made, so that the layer
             // starts from an active sale and the delivery has something to switch off.
             saveConfigs("magical_sale_config", {4, 0, 0, 4});
             return makeLayer<LayerMagicalSale>();
         },
         [](engine::Node* node) {
             // Redrawn at tier 0: the buy button no longer works.
             auto* sale = dynamic_cast<LayerMagicalSale*>(node);
             engine::Node* panel =
                 sale && sale->getRoot() ? sale->getRoot()->getChildByName("panel") : nullptr;
             auto* buy =
                 panel ? dynamic_cast<engine::Widget*>(panel->getChildByName("btn_buy")) : nullptr;
             return buy && !buy->isEnabled();
         }},
        {38, 1849, makeLayer<LayerJigsaw>, jigsawShowsItsDice},
        {41, 360, makeLayer<LayerAsiaJourney>,
         [](engine::Node* node) {
             auto* journey = dynamic_cast<LayerAsiaJourney*>(node);
             // Extra coins play the coin reveal in place of a full redraw, so refreshCount must
             // stay 0. Product 44 on the same screen does expect the refresh.
             return journey && journey->coinRevealCount == 1 && journey->refreshCount == 0;
         }},
        {41, 2648, engine::Node::create, removed},
        {44, 360, makeLayer<LayerAsiaJourney>, refreshedOnce<LayerAsiaJourney>},
        {46, 1609, makeLayer<LayerWonderDeals>, refreshedOnce<LayerWonderDeals>},
    };
    for (const OpenLayerCase& c : cases) {
        SCOPED_TRACE("product " + std::to_string(c.product) + ", entry " + std::to_string(c.entry));
        const std::string name = getEncString(c.entry);
        ASSERT_FALSE(name.empty());
        // This reference keeps the layer alive when the delivery removes it from the scene;
        // without it, getParent below would be called on a destroyed node.
        std::shared_ptr<engine::Node> open = c.make();
        scene->addChild(open, 0, name);
        setBought(c.product, 1);

        scene->deliverPendingPurchases();

        // An empty std::function converts to false, which marks the rows where removal is the
        // expected result.
        if (!c.acted) {
            EXPECT_EQ(open->getParent(), nullptr);
        } else {
            EXPECT_EQ(open->getParent(), scene.get());
            EXPECT_TRUE(c.acted(open.get()));
            // Some names occur in several rows, for example entries 2543 and 360. A layer left in
            // the scene could be found in place of the next one.
            open->removeFromParent();
        }
    }
}

// A bundle bought before a new run cleared its picks: the delivery credits the coins and the
// picks still chosen, skips the cleared one, counts the purchase and redraws the open sale.
TEST_F(SceneBaseTest, AFlowerBundleWithAPickUnchosenCreditsItsCoinsAndChosenPicksOnly) {
    auto sale = std::make_shared<LayerFlowerSale>();
    scene->addChild(sale, 0, getEncString(LayerFlowerSale::kNameEntry));
    // Clears the picks first, then chooses for slots 0 and 2 of bundle 2 and leaves slot 1 open.
    // Bundle 2 is product 36, since the bundles start at product 34.
    LayerFlowerSale::reset();
    LayerFlowerSale::setSlotChoice(2, 0, 3);
    LayerFlowerSale::setSlotChoice(2, 2, 1);
    const int coins = ItemCoins::getCoins();
    const int hints = ItemManager::getItemCount(GameItem::Hint);
    const int bucket = ItemManager::getItemCount(GameItem::BucketTiles);
    const int rocketTiles = ItemManager::getItemCount(GameItem::RocketTiles);
    // Read after the picks were set, so that only the redraw caused by the delivery is counted.
    const int refreshes = sale->refreshCount;
    setBought(36, 1);
    EXPECT_EQ(pass(*scene).size(), 1u);
    EXPECT_EQ(bought(h, 36), 0);
    EXPECT_EQ(ItemCoins::getCoins(), coins + 66000);
    EXPECT_EQ(ItemManager::getItemCount(GameItem::BucketTiles), bucket + 28);
    EXPECT_EQ(ItemManager::getItemCount(GameItem::RocketTiles), rocketTiles + 12);
    // At option 0 this bundle pays 50 hints, as the product table shows; with the slot unchosen
    // the count must not move.
    EXPECT_EQ(ItemManager::getItemCount(GameItem::Hint), hints) << "the cleared pick pays nothing";
    EXPECT_EQ(LayerFlowerSale::getBoughtCount(2), 1);
    EXPECT_EQ(sale->refreshCount, refreshes + 1);
}

TEST_F(SceneBaseTest, AnOpenCoinStoreShowsTheCoinsOfADeliveredPack) {
    // The store is opened before the purchase, so the new total has to reach a text that is
    // already on screen.
    LayerCoinStore* store = LayerCoinStore::open(scene.get());
    ASSERT_NE(store, nullptr);
    engine::Node* total = store->getRoot()->findPath("panel/content/btn_coin_store/Text");
    auto* text = dynamic_cast<engine::Text*>(total);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "5,000");

    setBought(2, 1);
    scene->deliverPendingPurchases();
    // 5,000 at the start plus the 50,000 of pack 2. The text is checked right after the pass,
    // without stepping time.
    EXPECT_EQ(text->getString(), "55,000");
}

TEST(SceneBaseDeliveryTest, MiniGamePackTicketsGoToTheShopThatSoldThem) {
    struct Case {
        int type;
        G ticketKind;
        int monkeyRunTickets;
        int magicPairTickets;
    };
    const Case cases[] = {
        {0, G::MagicPairTickets, 30, 105},
        {1, G::MonkeyRunTickets, 105, 30},
        // Neither shop: the booster and coins are still paid, the tickets go nowhere.
        {7, G::MagicPairTickets, 30, 30},
    };
    // The static type tells the delivery which shop sold the pack. Product 26 brings 75 tickets,
    // so the chosen shop goes from 30 to 105 and the other stays at 30. Type 7 belongs to neither,
    // and both stay at 30.
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        GameHarness fresh(noScene());
        auto base = runScene();
        // Has to be set before the pass, which reads it to choose the ticket counter and the kind
        // shown in the popup.
        LayerMiniGamePackComplete::type = c.type;
        const int rockets = ItemManager::getItemCount(G::Rocket);
        const int coins = ItemCoins::getCoins();
        setBought(26, 1);

        base->deliverPendingPurchases();

        EXPECT_EQ(ItemManager::getItemCount(G::Rocket), rockets + 3);
        EXPECT_EQ(ItemCoins::getCoins(), coins + 20000);
        EXPECT_EQ(fresh.storedInt("monkey_run_ticket", 30), c.monkeyRunTickets);
        EXPECT_EQ(fresh.storedInt("magicpair_run_ticket", 30), c.magicPairTickets);
        LayerMiniGamePackComplete* popup = nullptr;
        // Takes the first popup of this class among the scene's children and keeps it while the
        // loop runs on.
        for (const auto& child : base->getChildren()) {
            popup = popup ? popup : dynamic_cast<LayerMiniGamePackComplete*>(child.get());
        }
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->goods[2], c.ticketKind);
    }
    // The type is static, so the last row's 7 would stay in force for tests that do not set it
    // themselves.
    LayerMiniGamePackComplete::type = 0;
}

TEST_F(SceneBaseTest, CountersNeverGoBelowZero) {
    struct Case {
        int stored;
        bool bought;
        int expected;
    };
    const Case cases[] = {
        {0, false, 0},
        {1, false, 0},
        {3, false, 2},
        {0, true, 1},
        {4, true, 5},
        // A broken negative value counts as nothing waiting and is never counted further down.
        {-3, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + (c.bought ? " +1" : " -1"));
        setBought(5, c.stored);
        // True adds one purchase and false takes one away, with 0 as the floor: 3 becomes 2, 0
        // stays 0, and -3 is lifted to 0.
        LayerCoinStore::countPurchase(5, c.bought);
        EXPECT_EQ(bought(h, 5), c.expected);
        EXPECT_EQ(LayerCoinStore::hasUndeliveredPurchase(5), c.expected > 0);
    }
    // A pass skips a negative counter and does not correct it either: no coins are paid and -3
    // stays stored. Only countPurchase brings it back to 0.
    setBought(5, -3);
    const int coins = ItemCoins::getCoins();
    scene->deliverPendingPurchases();
    EXPECT_EQ(ItemCoins::getCoins(), coins);
    EXPECT_EQ(bought(h, 5), -3);
}

TEST_F(SceneBaseTest, ADeliveredProductSurvivesARestartAndIsNotPaidAgain) {
    setBought(3, 1);
    scene->deliverPendingPurchases();
    // Reads the store anew as after a restart, which shows that both the lowered counter and the
    // 100000 coins of pack 3 were saved and not just held in memory.
    h.reopenStore();
    EXPECT_EQ(bought(h, 3), 0);
    EXPECT_EQ(ItemCoins::getCoins(), ItemCoins::kDefaultCoins + 100000);
    scene->deliverPendingPurchases();
    EXPECT_EQ(ItemCoins::getCoins(), ItemCoins::kDefaultCoins + 100000);
}

TEST_F(SceneBaseTest, AProcessKilledInTheMiddleOfADeliveryKeepsThePurchaseForTheNextStart) {
    // A type of its own, so that EXPECT_THROW cannot be satisfied by some other runtime error.
    struct Killed : std::runtime_error {
        Killed() : std::runtime_error("killed") {}
    };
    setBought(23, 1);
    // The coins are the last goods of the row: the process dies after the count-down and the
    // chest have been written.
    engine::NotificationCenter::getInstance().addObserver(this, "gold_count_change",
                                                          [] { throw Killed(); });
    EXPECT_THROW(scene->deliverPendingPurchases(), Killed);
    // Must go before the second attempt; otherwise crediting the coins would throw again.
    engine::NotificationCenter::getInstance().removeAllObservers(this);

    h.reopenStore();
    // The delivery is kept whole or not at all. The counter had already been lowered and the chest
    // added, yet after reopening the purchase waits again and neither chest nor coins are there,
    // so nothing is lost or paid twice.
    EXPECT_EQ(bought(h, 23), 1);
    EXPECT_EQ(ItemBlueChest::chestCount(1), 0);
    EXPECT_EQ(ItemCoins::getCoins(), ItemCoins::kDefaultCoins);

    scene->deliverPendingPurchases();
    // The second pass shows that the repeated delivery is paid once: one chest and 20000 coins,
    // not two and 40000.
    scene->deliverPendingPurchases();
    EXPECT_EQ(bought(h, 23), 0);
    EXPECT_EQ(ItemBlueChest::chestCount(1), 1);
    EXPECT_EQ(ItemCoins::getCoins(), ItemCoins::kDefaultCoins + 20000);
}

TEST(SceneBaseRunningTest, TheRunningSceneDeliversOnceASecondAndOpensTheCoinStoreOnItsNotice) {
    GameHarness h(noScene());
    auto scene = runScene();
    setBought(1, 1);
    setBought(2, 1);
    // The scene's timer runs once a second. At 0.9 seconds nothing has happened; at 1.1 the first
    // pass delivers pack 1, and pack 2 has to wait for the pass near 2 seconds because coin packs
    // go one at a time.
    h.stepSeconds(0.9);
    EXPECT_EQ(bought(h, 1), 1);
    h.stepSeconds(0.2);
    EXPECT_EQ(bought(h, 1), 0);
    EXPECT_EQ(bought(h, 2), 1);
    h.stepSeconds(1.0);
    EXPECT_EQ(bought(h, 2), 0);

    // Posted twice on purpose: each notice opens a store, even with one already on the scene.
    engine::NotificationCenter::getInstance().post("show_coins_store");
    engine::NotificationCenter::getInstance().post("show_coins_store");
    int stores = 0;
    for (const auto& child : scene->getChildren()) {
        if (dynamic_cast<LayerCoinStore*>(child.get())) {
            ++stores;
            EXPECT_EQ(child->getName(), getEncString(LayerCoinStore::kNodeNameEntry));
            EXPECT_EQ(child->getLocalZOrder(), LayerCoinStore::kZOrder);
        }
    }
    // No look for an open one first.
    EXPECT_EQ(stores, 2);
}

TEST(SceneBaseRunningTest, DuringAFadeTheIncomingSceneDelivers) {
    GameHarness h(noScene());
    auto outgoing = runScene();
    auto incoming = makeScene();
    auto& director = engine::Director::getInstance();
    // Stays below one second, so the outgoing scene has not yet reached its first pass when the
    // fade begins.
    h.stepSeconds(0.5);
    director.replaceScene(incoming, 2.0f);
    setBought(1, 1);
    setBought(20, 1);
    // Halfway through the two-second fade. The incoming scene must have made its first pass by
    // now, delivering coin pack 1 and dice pack 20 together.
    h.stepSeconds(1.0);
    // Guards the checks below: once the fade had ended, they would only describe an ordinary
    // running scene.
    ASSERT_TRUE(director.isInTransition());
    EXPECT_EQ(bought(h, 1), 0);
    EXPECT_EQ(bought(h, 20), 0);
    EXPECT_TRUE(outgoing->added.empty());
    EXPECT_EQ(incoming->added.size(), 2u);
    // A scene that does not run delivers nothing.
    setBought(2, 1);
    // Even a direct call does nothing on a scene that is no longer the running one, so two scenes
    // cannot both pay the same purchase.
    outgoing->deliverPendingPurchases();
    EXPECT_EQ(bought(h, 2), 1);
}

} // namespace
