/*
 * Checks the sale offer from the rule that starts a run, through the stored end time, kind and
 * show counts, to the icon, the popups and the delivery of what was bought. The first two tests
 * feed tables to plain functions; the others build a GameHarness, which supplies the stored
 * values, the clock and the Java side. Popup tests run a SceneBase in place of the harness's empty
 * scene, and look up both the sale popup and the thank-you popup among its children. Time moves
 * only when a test steps the harness, so a result is read after a tap and a step long enough for
 * it to arrive.
 */
#include "events/offers/sale/SalesManager.h"

#include "engine/Director.h"
#include "engine/NotificationCenter.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/offers/sale/LayerPurchaseComplete.h"
#include "events/offers/sale/SalesIcon.h"
#include "foundation/ActivityManager.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemManager.h"
#include "foundation/JavaBridge.h"
#include "foundation/LevelDataManager.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "scenes/SceneBase.h"
#include "scenes/SceneHome.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using G = GameItem;

// --- start rule and kind choice ------------------------------------------------------------

TEST(SalesRulesTest, StartRule) {
    // Large enough that an end of 0 lies far more than 86400 s in the past, which is why "never
    // run" is due at level 19 without a rule of its own.
    constexpr int kNow = 800000000;
    struct Case {
        const char* name;
        int level;
        int end;
        bool due;
    };
    // The cases sit in pairs on both sides of each limit: level 18 and 19, 1800 and 1801 s ahead,
    // 86399 and 86400 s of rest. An end further ahead than a run can last counts as broken and
    // allows a new start, but the level still decides first.
    const Case cases[] = {
        {"never run, level 18", 18, 0, false},
        {"never run, level 19", 19, 0, true},
        {"running", 19, kNow + 600, false},
        {"1800 s ahead is a normal run", 19, kNow + 1800, false},
        {"1801 s ahead is a broken end", 19, kNow + 1801, true},
        {"broken end below level 19", 18, kNow + 5000, false},
        {"86399 s of rest", 19, kNow - 86399, false},
        {"86400 s of rest", 19, kNow - 86400, true},
        {"just ended", 40, kNow, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isSaleDue(c.level, c.end, kNow), c.due) << c.name;
    }
}

TEST(SalesRulesTest, KindChoiceTakesTheLeastShownAndCapsKindZero) {
    constexpr int kCap = kSaleKindZeroCap;
    struct Case {
        std::array<int, 5> counts;
        int kind;
    };
    // Ties go to the lowest kind: in 3, 2, 2, 5, 2 the least count 2 is shared by kinds 1, 2 and
    // 4, and 1 wins. Kind 0's count is taken as at most kCap, so at kCap + 1 it ties with a kind 1
    // at kCap and wins as the first, while a kind 1 at kCap - 1 still beats it.
    const Case cases[] = {
        {{0, 0, 0, 0, 0}, 0},
        {{3, 2, 2, 5, 2}, 1},
        {{1, 1, 1, 1, 0}, 4},
        {{kCap + 1, kCap, kCap + 1, kCap + 1, kCap + 1}, 0},
        {{kCap + 1, kCap - 1, kCap + 1, kCap + 1, kCap + 1}, 1},
        {{std::numeric_limits<int>::max(), kCap, kCap, kCap, kCap}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chooseSaleKind(c.counts), c.kind)
            << c.counts[0] << " " << c.counts[1] << " " << c.counts[2];
    }
}

TEST(SalesManagerTest, RunsStartFromStoredStateAndCountTheirKind) {
    GameHarness h;
    LevelDataManager::setLevel(18);
    EXPECT_FALSE(SalesManager::startIfDue());
    // A refused start must leave the stored end untouched, or the rest period would be counted
    // from a run that did not happen.
    EXPECT_EQ(h.storedInt(SalesManager::kEndKey), 0);

    LevelDataManager::setLevel(19);
    ASSERT_TRUE(SalesManager::startIfDue());
    EXPECT_EQ(readStoredEndTime(SalesManager::kEndKey), nowSeconds() + 1800);
    EXPECT_EQ(SalesManager::getSaleType(), kSalesOffer17);
    EXPECT_EQ(h.storedInt("sales_show_times0"), 1);
    EXPECT_EQ(SalesManager::getLeftTime(), 1800);
    EXPECT_FALSE(SalesManager::startIfDue());

    // The next run, a day after this one ends, shows the least-shown kind.
    for (int k = 0; k < 5; ++k) {
        // Overwrites the count left by the first run. The least value, 2, belongs to kinds 1, 2
        // and 4, so kind 1 is chosen below and its count goes from 2 to 3.
        setStoredInt("sales_show_times" + std::to_string(k), std::array{3, 2, 2, 5, 2}[k]);
    }
    // Set to 1 so that the check for 0 after the next start proves that the start clears it.
    setStoredInt(SalesManager::kShownKey, 1);
    // Passes the 1800 s of the run and all but the last second of the 86400 s rest. The single
    // second added further down is what makes the next run due.
    h.advanceClock(1800 + 86399);
    EXPECT_EQ(SalesManager::getLeftTime(), -1);
    EXPECT_FALSE(SalesManager::startIfDue());
    h.advanceClock(1);
    ASSERT_TRUE(SalesManager::startIfDue());
    EXPECT_EQ(SalesManager::getSaleType(), kSalesOffer16);
    EXPECT_EQ(h.storedInt("sales_show_times1"), 3);
    EXPECT_EQ(h.storedInt(SalesManager::kShownKey), 0);

    // A stored run below level 19 still shows.
    LevelDataManager::setLevel(5);
    EXPECT_EQ(SalesManager::getLeftTime(), 1800);
}

TEST(SalesManagerTest, AKindOutsideTheFiveOpensNothingAndShowsPictureZero) {
    GameHarness h;
    // One value just below the range 0 to 4, one just above it and one far out.
    for (int kind : {-1, 5, 99}) {
        setStoredInt(SalesManager::kTypeKey, kind);
        // Reset on each pass, so that -1 afterwards means this call wrote nothing.
        SceneHome::layerToShow = -1;
        SalesManager::openSaleLayer();
        EXPECT_EQ(SceneHome::layerToShow, -1) << kind;
        EXPECT_EQ(SalesIcon::pictureOf(kind), 0) << kind;
    }
    for (int kind = 0; kind < 5; ++kind) {
        setStoredInt(SalesManager::kTypeKey, kind);
        SalesManager::openSaleLayer();
        // Relies on the five layer ids being consecutive and in kind order. Each pass expects a
        // different id, so a value left from the pass before would fail.
        EXPECT_EQ(SceneHome::layerToShow, kLayerSaleOffer17 + kind);
        EXPECT_EQ(SalesIcon::pictureOf(kind), saleIconPicture[static_cast<std::size_t>(kind)]);
    }
}

// --- icon ------------------------------------------------------------------------------------

TEST(SalesIconTest, StartsADueRunAndShowsItsPictureAndCountdownUntilItEnds) {
    GameHarness h;
    LevelDataManager::setLevel(30);
    for (int k = 0; k < 5; ++k) {
        // Kind 3 has been shown 0 times against 4 for the rest, so the run that starts must be
        // kind 3, which is kSalesOffer14.
        setStoredInt("sales_show_times" + std::to_string(k), k == 3 ? 0 : 4);
    }
    auto holder = engine::Node::create();
    h.runningScene()->addChild(holder);
    auto iconNode = engine::Button::create();
    holder->addChild(iconNode);
    auto icon = SalesIcon::create();
    // Binding is what starts the due run here: the test itself does not call startIfDue. It also
    // puts the icon under the holder, where the next checks find it by name.
    icon->bindNode(iconNode.get(), holder.get());

    EXPECT_EQ(SalesManager::getSaleType(), kSalesOffer14);
    EXPECT_TRUE(iconNode->isVisible());
    EXPECT_EQ(holder->getChildByName("SalesIcon"), icon.get());
    auto* text = dynamic_cast<engine::Text*>(h.findDeep("countdown")->getChildByName("Text"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "30:00");
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(h.findDeep("pic_" + std::to_string(i))->isVisible(), i == 0) << i;
    }
    // 1800 - 61 leaves 1739 s, which is 28 minutes and 59 seconds.
    h.stepSeconds(61);
    EXPECT_EQ(text->getString(), "28:59");

    SceneHome::layerToShow = -1;
    EXPECT_TRUE(h.tap(iconNode.get()));
    EXPECT_EQ(SceneHome::layerToShow, kLayerSaleOffer14);

    // Goes 61 s past the end of the run. The button is hidden then, and the text keeps the last
    // value written before the end, 00:01, as no 00:00 is written.
    h.stepSeconds(1800);
    EXPECT_FALSE(iconNode->isVisible());
    EXPECT_EQ(text->getString(), "00:01");
}

// --- popups and purchases --------------------------------------------------------------------

GameHarness::Options noScene() {
    GameHarness::Options options;
    options.runEmptyScene = false;
    return options;
}

// A scene base running, with the Java part's purchase reports counted as the launch wires them.
std::shared_ptr<SceneBase> runSceneBase() {
    installNativeCallbacks();
    auto scene = SceneBase::createScene();
    engine::Director::getInstance().runWithScene(scene);
    return scene;
}

// Kinds follow the order of the sale table, not the offer numbers: kind 0 is offer 17 and kind 4
// is offer 13. The default branch serves kind 4, and the cases pass nothing outside 0 to 4.
std::shared_ptr<SalePopup> makeSalePopup(int kind) {
    switch (kind) {
    case 0:
        return std::make_shared<LayerSaleOffer17>();
    case 1:
        return std::make_shared<LayerSaleOffer16>();
    case 2:
        return std::make_shared<LayerSpecialSale>();
    case 3:
        return std::make_shared<LayerSaleOffer14>();
    default:
        return std::make_shared<LayerSaleOffer13>();
    }
}

// Looks in "panel" first and then in "buy_group", both under the popup's first child, since the
// buttons do not sit in the same group in every popup. Gives null while the popup has no children,
// so it has to be added to a scene before this is called.
engine::Node* buttonOf(engine::Node* popup, const char* name) {
    for (const char* group : {"panel", "buy_group"}) {
        engine::Node* root = popup->getChildren().empty() ? nullptr : popup->getChildren()[0].get();
        engine::Node* parent = root ? root->getChildByName(group) : nullptr;
        if (engine::Node* button = parent ? parent->getChildByName(name) : nullptr) {
            return button;
        }
    }
    return nullptr;
}

// Counts "check_show_layer" while it lives.
struct QueueNotices {
    int count = 0;
    QueueNotices() {
        engine::NotificationCenter::getInstance().addObserver(this, "check_show_layer",
                                                              [this] { ++count; });
    }
    // The callback holds this object's address, so it must be gone from the center before the
    // object is.
    ~QueueNotices() {
        engine::NotificationCenter::getInstance().removeObserver(this, "check_show_layer");
    }
};

// The coins and goods are the amounts a purchase adds, not the totals expected afterwards.
struct SaleCase {
    int kind;
    int product;
    int coins;
    std::vector<Item> goods;
};

TEST(SalePopupTest, EachKindIsBoughtThroughTheJavaPartAndDeliveredOnceWithItsPopup) {
    const std::vector<Item> seven{{G::Rocket, 2},     {G::Shuffle, 2},     {G::Hint, 2},
                                  {G::Lightning, 2},  {G::RocketTiles, 2}, {G::HintTiles, 2},
                                  {G::BucketTiles, 2}};
    const std::vector<SaleCase> cases{
        {0, 17, 70000, seven},
        {1,
         16,
         92000,
         {{G::Lightning, 2}, {G::RocketTiles, 2}, {G::HintTiles, 2}, {G::BucketTiles, 2}}},
        {2, 15, 12000, seven},
        {3, 14, 96000, {{G::Shuffle, 11}}},
        {4, 13, 135000, {}},
    };
    for (const SaleCase& c : cases) {
        SCOPED_TRACE(c.kind);
        // A new harness for each kind keeps the coins, items and messages of one purchase out of
        // the next case.
        GameHarness h(noScene());
        auto policy = h.java().policy();
        // Lets the Java side finish a purchase by itself, so stepping the clock after the tap is
        // enough for the delivery.
        policy.autoCompletePurchases = true;
        h.java().setPolicy(policy);
        auto scene = runSceneBase();
        auto popup = makeSalePopup(c.kind);
        const std::string name =
            getEncString(kSaleKinds[static_cast<std::size_t>(c.kind)].nameEntry);
        scene->addChild(popup, 0, name);
        h.stepSeconds(0.2);
        const int coins = ItemCoins::getCoins();
        std::vector<int> before;
        for (const Item& item : c.goods) {
            before.push_back(ItemManager::getItemCount(item.kind));
        }
        // Created once the popup is open and before the tap, so it counts only notices that follow
        // the purchase.
        QueueNotices notices;

        ASSERT_TRUE(h.tap(buttonOf(popup.get(), "btn_buy")));
        // A purchase goes out as 50 plus the product number, so product 17 is seen as message 67.
        EXPECT_EQ(h.messages(), std::vector<int>{50 + c.product});
        EXPECT_EQ(scene->getChildByName(name), popup.get()) << "buying leaves the popup open";

        h.stepSeconds(1.05);
        EXPECT_EQ(scene->getChildByName(name), nullptr);
        EXPECT_EQ(notices.count, 1) << "the queue goes on when the delivery takes the popup";
        EXPECT_EQ(ItemCoins::getCoins(), coins + c.coins);
        for (std::size_t i = 0; i < c.goods.size(); ++i) {
            EXPECT_EQ(ItemManager::getItemCount(c.goods[i].kind), before[i] + c.goods[i].count);
        }
        auto* complete =
            dynamic_cast<LayerPurchaseComplete*>(scene->getChildByName("LayerPurchaseComplete"));
        ASSERT_NE(complete, nullptr);
        EXPECT_EQ(LayerPurchaseComplete::type, c.kind);

        // Waits well past the delivery to show that no second one follows, before the thank-you
        // popup is closed.
        h.stepSeconds(3);
        EXPECT_EQ(ItemCoins::getCoins(), coins + c.coins) << "delivered once";
        engine::Node* ok = complete->getRoot()->getChildByName("panel")->getChildByName("btn_ok");
        ASSERT_TRUE(h.tap(ok));
        h.stepSeconds(0.5);
        EXPECT_EQ(scene->getChildByName("LayerPurchaseComplete"), nullptr);
        EXPECT_EQ(notices.count, 1) << "the thank-you popup posts nothing";
    }
}

TEST(SalePopupTest, TwoBuyTapsAreTwoPurchasesEachDeliveredWithItsOwnPopup) {
    // Auto-completion is not switched on here, so the test reports each purchase itself and both
    // can be pending at once.
    GameHarness h(noScene());
    auto scene = runSceneBase();
    scene->addChild(std::make_shared<LayerSaleOffer13>(), 0, "LayerSaleOffer13");
    h.stepSeconds(0.2);
    auto* popup = scene->getChildByName("LayerSaleOffer13");
    ASSERT_TRUE(h.tap(buttonOf(popup, "btn_buy")));
    ASSERT_TRUE(h.tap(buttonOf(popup, "btn_buy")));
    EXPECT_EQ(h.messages(), (std::vector<int>{63, 63}));
    const int coins = ItemCoins::getCoins();
    h.java().completePurchase(13);
    h.java().completePurchase(13);
    h.stepSeconds(2.05);
    EXPECT_EQ(ItemCoins::getCoins(), coins + 2 * 135000);
    int complete = 0;
    // Counted by type because both thank-you popups are children of the same scene, and a lookup
    // by name would return just one of them.
    for (const auto& child : scene->getChildren()) {
        complete += dynamic_cast<LayerPurchaseComplete*>(child.get()) ? 1 : 0;
    }
    EXPECT_EQ(complete, 2);
}

TEST(SalePopupTest, CloseResumesTheQueueOnceAndTheLongOfferLoopsUntilClosed) {
    GameHarness h(noScene());
    auto scene = runSceneBase();
    auto popup = std::make_shared<LayerSaleOffer13>();
    scene->addChild(popup, 0, "LayerSaleOffer13");
    // 355 frames at 60 a second take about 5.92 s; the extra half second carries the timeline
    // beyond them and into its loop.
    h.stepSeconds(355.0 / 60 + 0.5);
    ASSERT_NE(popup->getTimeline(), nullptr);
    EXPECT_TRUE(popup->getTimeline()->isLooping());
    h.stepSeconds(10);
    // The loop goes back to a later frame than the first, so the opening frames are not played
    // again.
    EXPECT_GE(popup->getTimeline()->getCurrentFrame(), 115);

    QueueNotices notices;
    ASSERT_TRUE(h.tap(buttonOf(popup.get(), "btn_close")));
    // The loop must stop with the tap. The notice comes between 0.2 and 0.4 s later, together with
    // the popup's removal, and the last wait shows that it is not repeated.
    EXPECT_FALSE(popup->getTimeline()->isLooping());
    h.stepSeconds(0.2);
    EXPECT_EQ(notices.count, 0);
    h.stepSeconds(0.2);
    EXPECT_EQ(notices.count, 1);
    EXPECT_EQ(scene->getChildByName("LayerSaleOffer13"), nullptr);
    h.stepSeconds(2);
    EXPECT_EQ(notices.count, 1);
}

TEST(SalePopupTest, TitlePictureInTheFirstLanguageAndTheTextInOthers) {
    for (int language : {0, 7}) {
        GameHarness h(noScene());
        setLanguageIndex(language);
        auto scene = runSceneBase();
        auto popup = std::make_shared<LayerSaleOffer16>();
        scene->addChild(popup, 0, "LayerSaleOffer16");
        // Read straight after addChild without a time step, so the titles must already be set up
        // by then.
        engine::Node* panel = popup->getRoot()->getChildByName("panel");
        EXPECT_EQ(panel->getChildByName("title_pic")->isVisible(), language == 0);
        auto* title = dynamic_cast<engine::Text*>(panel->getChildByName("title"));
        EXPECT_EQ(title->isVisible(), language != 0);
        // Holds for language 0 as well: the text is filled in even while the picture hides it.
        EXPECT_FALSE(title->getString().empty());
    }
}

} // namespace
