/*
 * Turns purchases that are recorded as undelivered into goods and completion popups on the running
 * scene. A tick scheduled once a second starts a pass that first checks that this scene is the one
 * on show, then walks the product tables and the single product numbers in a fixed order. The rows
 * go through deliver(), which counts one purchase down and runs the credit and popup code inside
 * one store batch. Open screens are looked up by their string-table names and are redrawn or
 * removed if found, so a row works the same when they are closed.
 */
#include "scenes/SceneBase.h"

// [SECTION] Product table: goods, popups and node names [SECTION] Row helpers
// [SECTION] Scene [SECTION] Delivery pass

#include "engine/Director.h"
#include "engine/KeyValueStore.h"
#include "engine/NotificationCenter.h"
#include "events/dice/dreamdash/LayerDreamDash.h"
#include "events/dice/dreamdash/LayerDreamDashShopComplete.h"
#include "events/dice/journey/LayerAsiaJourney.h"
#include "events/dice/journey/LayerAsiaJourneyShopExtraCoinsComplete.h"
#include "events/dice/journey/LayerAsiaJourneyShopSuperDiceComplete.h"
#include "events/minigames/LayerMiniGamePackComplete.h"
#include "events/minigames/jigsaw/LayerJigsaw.h"
#include "events/minigames/jigsaw/LayerJigsawComplete.h"
#include "events/minigames/magicpair/LayerMagicPair.h"
#include "events/minigames/monkeyrun/LayerMonkeyRun.h"
#include "events/minigames/wishwheel/LayerWishWheel.h"
#include "events/minigames/wishwheel/LayerWishWheelComplete.h"
#include "events/offers/express/LayerSaleTreasureExpressComplete.h"
#include "events/offers/express/LayerTreasureExpress.h"
#include "events/offers/flowersale/LayerFlowerSale.h"
#include "events/offers/flowersale/LayerFlowerSaleComplete.h"
#include "events/offers/piggybank/LayerPiggyBank.h"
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
#include "foundation/JavaBridge.h"
#include "foundation/LayerMessagePopup.h"
#include "foundation/PlatformServices.h"
#include "merge/ItemBlueChest.h"
#include "merge/LayerMergeStoreComplete.h"
#include "scenes/LayerCoinStore.h"

#include <array>
#include <functional>
#include <string>

namespace {

// [SECTION] Product table: goods, popups and node names

constexpr float kDeliveryInterval = 1.0f;
constexpr const char* kDeliveryKey = "scene_base_delivery";

// String-table entries of the open screens a delivery redraws or removes.
constexpr int kFarmPassEntry = 785;
constexpr int kFarmPassBuyEntry = 2630;
constexpr int kMonthlyQuestEntry = 2631;
constexpr int kMonthlyVipBuyEntry = 2632;
constexpr int kPiggyBankEntry = 2633;
constexpr int kTreasureWheelEntry = 2639;
constexpr int kTreasureWheelBuyEntry = 2640;
constexpr int kTreasureWheelOfferEntry = 2641;
constexpr int kWishWheelEntry = 2643;
constexpr int kMagicalSaleEntry = 2644;
constexpr int kTreasureExpressEntry = 2543;
constexpr int kFlowerSaleEntry = 1400;
constexpr int kJigsawEntry = 1849;
constexpr int kAsiaJourneyEntry = 360;
constexpr int kExtraCoinsShopEntry = 2648;
constexpr int kWonderDealsEntry = 1609;

constexpr int kPopupZ0 = 0;
constexpr int kPopupZ3 = 3;
constexpr int kPopupZ10 = 10;

// The row does not say which game the tickets belong to: the delivery asks
// LayerMiniGamePackComplete::deliveryType() for that, so the same product can feed either of two
// games.
struct MiniGamePack {
    int product;
    GameItem booster;
    int boosters;
    int coins;
    int tickets;
};
constexpr std::array<MiniGamePack, 3> kMiniGamePacks{{
    {26, GameItem::Rocket, 3, 20000, 75},
    {27, GameItem::Shuffle, 4, 30000, 150},
    {28, GameItem::Shuffle, 6, 40000, 240},
}};
// The values of deliveryType() for which tickets are credited: 1 adds them to the monkey run, 0 to
// the magic pair.
constexpr int kMonkeyRunPackType = 1;
constexpr int kMagicPairPackType = 0;

// chestKind is used twice on delivery, as the kind of the one chest added and as the type the
// completion popup is given through its static member.
struct MergePack {
    int product;
    int chestKind;
    int coins;
};
// 23 first, else the first of 24 and 25.
constexpr std::array<MergePack, 3> kMergePacks{{{23, 1, 20000}, {24, 2, 50000}, {25, 2, 50000}}};

// Up to seven kinds, two of each (one kind of eleven for product 14).
struct SalePack {
    int product;
    // Written to LayerPurchaseComplete::type on delivery. The rows run from product 17 down to 13
    // while the type runs from 0 up to 4, so here the type equals 17 minus the product.
    int type;
    // The sale screen with this name is taken off the scene when its pack is delivered.
    int openEntry;
    std::array<Item, 7> goods;
    // How many leading elements of goods are filled. The rest are value-initialised padding and
    // must not be credited: product 16 fills 4 of 7, and product 13 fills none and gives coins
    // alone.
    int goodsCount;
    int coins;
};
using G = GameItem;
constexpr std::array<SalePack, 5> kSalePacks{{
    {17,
     0,
     2634,
     {{{G::Rocket, 2},
       {G::Shuffle, 2},
       {G::Hint, 2},
       {G::Lightning, 2},
       {G::RocketTiles, 2},
       {G::HintTiles, 2},
       {G::BucketTiles, 2}}},
     7,
     70000},
    {16,
     1,
     2635,
     {{{G::Lightning, 2}, {G::RocketTiles, 2}, {G::HintTiles, 2}, {G::BucketTiles, 2}}},
     4,
     92000},
    {15,
     2,
     2636,
     {{{G::Rocket, 2},
       {G::Shuffle, 2},
       {G::Hint, 2},
       {G::Lightning, 2},
       {G::RocketTiles, 2},
       {G::HintTiles, 2},
       {G::BucketTiles, 2}}},
     7,
     12000},
    {14, 3, 2637, {{{G::Shuffle, 11}}}, 1, 96000},
    {13, 4, 2638, {}, 0, 135000},
}};

constexpr std::array<Item, 5> kMagicalSaleGoods{
    {{G::Rocket, 3}, {G::Shuffle, 3}, {G::RocketTiles, 3}, {G::HintTiles, 3}, {G::BucketTiles, 3}}};
constexpr int kMagicalSaleProduct = 30;
constexpr int kMagicalSaleCoins = 170000;

struct DicePack {
    int product;
    int dice;
    std::array<Item, 3> goods;
    // The filled part of goods: products 20 and 21 use two of the three places, product 22 uses
    // all three.
    int goodsCount;
};
// The position of a row matters as well as its product number, because the delivery hands the
// index to the popup. Reordering the rows would make the popup show another pack than the one
// credited.
constexpr std::array<DicePack, 3> kDicePacks{{
    {20, 6, {{{G::Rocket, 5}, {G::Hint, 9}}}, 2},
    {21, 12, {{{G::Lightning, 9}, {G::Shuffle, 9}}}, 2},
    {22, 20, {{{G::BucketTiles, 15}, {G::Rocket, 11}, {G::Shuffle, 11}}}, 3},
}};

constexpr int kFarmPassProduct = 29;
constexpr int kMonthlyVipProduct = 19;
constexpr int kPiggyBankProduct = 18;
constexpr int kTreasureWheelProduct = 12;
constexpr std::array<int, 2> kTreasureExpressProducts{32, 33};
constexpr int kWishWheelProduct = 31;
constexpr int kFirstFlowerSaleProduct = 34;
constexpr int kFirstJigsawProduct = 37;
constexpr int kFirstExtraCoinsProduct = 40;
constexpr int kFirstSuperDiceProduct = 43;
constexpr int kWonderDealsProduct = 46;
// Length of the runs of consecutive product numbers that begin at the kFirst constants: 34 to 36,
// 37 to 39, 40 to 42 and 43 to 45. The runs meet without overlapping, so a longer shop would need
// new numbers.
constexpr int kPacksPerShop = 3;

// [SECTION] Row helpers

// Counts one purchase of id down and runs its row in the same store batch, so that a process
// killed in the middle neither loses the purchase nor credits it twice. False when id has no
// purchase waiting.
bool deliver(int id, const std::function<void()>& row) {
    // Tested before the batch is opened, so a pass with nothing bought costs one look-up per
    // product and leaves the store alone.
    if (!LayerCoinStore::hasUndeliveredPurchase(id)) {
        return false;
    }
    // The rows capture the caller's locals by reference, among them the loop's current table row,
    // so row has to run before deliver() returns and must not be kept for later.
    engine::KeyValueStore::instance().batch([&] {
        // One purchase per call: if the same product was bought twice, the second purchase stays
        // counted and goes out on a later pass with a popup of its own.
        LayerCoinStore::countPurchase(id, false);
        row();
    });
    return true;
}

// An entry without a name finds nothing (an empty name would match an unnamed child).
engine::Node* childAt(engine::Node* scene, int entry) {
    const std::string name = getEncString(entry);
    return name.empty() ? nullptr : scene->getChildByName(name);
}

// A closed screen is simply not found, so a row can call this without asking first whether the
// player has the screen open.
void removeChildAt(engine::Node* scene, int entry) {
    if (engine::Node* node = childAt(scene, entry)) {
        node->removeFromParent();
    }
}

template <class T> void refreshChildAt(engine::Node* scene, int entry) {
    // dynamic_cast gives null both for a missing child and for a child of another type that
    // carries the name, so one test covers the two cases.
    if (auto* layer = dynamic_cast<T*>(childAt(scene, entry))) {
        layer->refreshView();
    }
}

// For rows that change things between finding a screen and redrawing it. The weak reference
// neither keeps the screen alive nor dangles if it goes away in between; refreshLookedUp() then
// finds nothing to lock.
template <class T> std::weak_ptr<T> lookUp(engine::Node* scene, int entry) {
    auto* layer = dynamic_cast<T*>(childAt(scene, entry));
    if (!layer) {
        return {};
    }
    // shared_from_this() gives a pointer to a base type. The static cast back to T is sound
    // because the dynamic_cast above has already proved the type.
    return std::static_pointer_cast<T>(layer->shared_from_this());
}

template <class T> void refreshLookedUp(const std::weak_ptr<T>& layer) {
    if (auto live = layer.lock()) {
        live->refreshView();
    }
}

// The returned pointer does not own the popup: the local shared_ptr ends with this function and
// the scene's reference keeps the popup alive. It is null when create() yields nothing, so callers
// that fill the popup in must test it.
template <class T> T* addPopup(engine::Node* scene, int z, const std::string& name = {}) {
    std::shared_ptr<T> popup = T::create();
    if (!popup) {
        return nullptr;
    }
    if (name.empty()) {
        scene->addChild(popup, z);
    } else {
        scene->addChild(popup, z, name);
    }
    return popup.get();
}

// Takes a pointer and a count because the tables hold arrays of different lengths, of which the
// leading part alone may be filled.
void addGoods(const Item* goods, int count) {
    for (int i = 0; i < count; ++i) {
        ItemManager::addItemCount(goods[i].kind, goods[i].count);
    }
}

} // namespace

// [SECTION] Scene

std::shared_ptr<SceneBase> SceneBase::createScene() {
    // Creation has two steps because init() can refuse, and a constructor could not report that by
    // its result. The caller then gets null and not a half-built scene.
    auto scene = std::make_shared<SceneBase>();
    if (!scene->init()) {
        return nullptr;
    }
    return scene;
}

bool SceneBase::init() {
    addChild(RewardedVideoWatcher::create());
    // The stored callback holds a plain this, which is why the destructor has to take the
    // observers back.
    engine::NotificationCenter::getInstance().addObserver(this, "show_coins_store",
                                                          [this] { onShowCoinsStore(); });
    // onTick() is not virtual, so this call stays bound to the base's version. A derived scene
    // that declares its own onTick() adds a pass and does not replace this one.
    schedule([this](float dt) { onTick(dt); }, kDeliveryInterval, kDeliveryKey);
    return true;
}

SceneBase::~SceneBase() {
    // Without this the centre would keep callbacks that point at a destroyed scene, and the next
    // "show_coins_store" would call into it.
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

void SceneBase::onShowCoinsStore() {
    LayerCoinStore::open(this);
}

void SceneBase::onTick(float) {
    deliverPendingPurchases();
}

bool SceneBase::isDeliveringScene() const {
    return engine::Director::getInstance().getRunningScene() == this;
}

bool SceneBase::deliverCoinPack(engine::Node* scene, bool refreshOpenStore) {
    for (int id = 1; id <= LayerCoinStore::kPackCount; ++id) {
        // Product numbers start at 1 and the array at 0, hence the subtraction: product 6 reads
        // element 5.
        const int coins = LayerCoinStore::coinsCount[id - 1];
        const bool delivered = deliver(id, [&] {
            // Credited ahead of the redraw below, so that an open store shows the new total and
            // not the old one.
            ItemCoins::addCoins(coins);
            if (auto* store =
                    dynamic_cast<LayerCoinStore*>(childAt(scene, LayerCoinStore::kNodeNameEntry));
                store && refreshOpenStore) {
                store->refreshCoins();
            }
            auto popup = LayerMessagePopup::create();
            scene->addChild(popup, LayerMessagePopup::kCoinPackZ);
            const MessagePopupTexts& texts = LayerMessagePopup::kCoinPackTexts;
            popup->init(LayerMessagePopup::kCoinPackLayout, texts.titleId, texts.messageId,
                        texts.buttonId, texts.lineCount);
            // init() has been given the text for the message line; it is now overwritten with the
            // bare number of coins. The order matters, as a later init() would put the table's
            // text back.
            if (engine::Text* amount = popup->getMessageText()) {
                amount->setString(std::to_string(coins));
                amount->setScale(1.0f);
            }
        });
        // Ends the loop at the first pack given out, so one call opens one message popup. With
        // packs 2 and 5 both waiting, this call delivers 2 and a later one delivers 5.
        if (delivered) {
            return true;
        }
    }
    return false;
}

// [SECTION] Delivery pass

void SceneBase::deliverPendingPurchases() {
    // Nothing has been counted down yet at this point, so the purchases stay recorded for the
    // scene that is on show.
    if (!isDeliveringScene()) {
        return;
    }
    engine::Node* scene = this;
    // The result is ignored on purpose of the order alone: the other products are tried whether or
    // not a coin pack went out.
    deliverCoinPack(this, true);

    for (const MiniGamePack& pack : kMiniGamePacks) {
        const bool delivered = deliver(pack.product, [&] {
            // Read once, so the kind of tickets the popup shows and the kind credited further down
            // are chosen from the same value.
            const int type = LayerMiniGamePackComplete::deliveryType();
            ItemManager::addItemCount(pack.booster, pack.boosters);
            // The popup only displays the goods. The credits stand outside this test, so they are
            // made even if no popup could be created.
            if (auto* popup = addPopup<LayerMiniGamePackComplete>(scene, kPopupZ10)) {
                popup->setAmounts(pack.boosters, pack.coins, pack.tickets);
                popup->showGoods(pack.booster, GameItem::Coins,
                                 type == kMonkeyRunPackType ? GameItem::MonkeyRunTickets
                                                            : GameItem::MagicPairTickets);
            }
            ItemCoins::addCoins(pack.coins);
            if (type == kMonkeyRunPackType) {
                LayerMonkeyRun::addTickets(pack.tickets);
            } else if (type == kMagicPairPackType) {
                LayerMagicPair::addTickets(pack.tickets);
            }
        });
        // One mini-game pack per pass. With 26 and 28 both waiting, 26 goes out now and 28 on the
        // next pass, so their popups do not open together.
        if (delivered) {
            break;
        }
    }

    for (const MergePack& pack : kMergePacks) {
        const bool delivered = deliver(pack.product, [&] {
            // Set before the popup is created, so the kind is already in place while the popup is
            // being built.
            LayerMergeStoreComplete::type = pack.chestKind;
            ItemBlueChest::addChests(1, pack.chestKind);
            addPopup<LayerMergeStoreComplete>(scene, kPopupZ3, "LayerMergeStoreComplete");
            ItemCoins::addCoins(pack.coins);
        });
        if (delivered) {
            break;
        }
    }

    deliver(kFarmPassProduct, [&] {
        // The flag is set before the open pass screen is redrawn, since the redraw has to find the
        // bought state. The screen that sold the pass is then removed.
        LayerFarmPass::setVip();
        addPopup<LayerFarmPassBought>(scene, kPopupZ3);
        refreshChildAt<LayerFarmPass>(scene, kFarmPassEntry);
        removeChildAt(scene, kFarmPassBuyEntry);
    });
    deliver(kMonthlyVipProduct, [&] {
        LayerMonthlyQuest::setVip();
        addPopup<LayerMonthlyVipComplete>(scene, kPopupZ3);
        refreshChildAt<LayerMonthlyQuest>(scene, kMonthlyQuestEntry);
        removeChildAt(scene, kMonthlyVipBuyEntry);
    });
    deliver(kPiggyBankProduct, [&] {
        LayerPiggyBank::setBought();
        addPopup<LayerPiggyBankOpen>(scene, kPopupZ0, "LayerPiggyBankOpen");
        removeChildAt(scene, kPiggyBankEntry);
    });
    // Unlike the two pack loops above, this one does not stop at the first delivery: different
    // sale packs that wait together go out in the same pass.
    for (const SalePack& pack : kSalePacks) {
        deliver(pack.product, [&] {
            removeChildAt(scene, pack.openEntry);
            addGoods(pack.goods.data(), pack.goodsCount);
            ItemCoins::addCoins(pack.coins);
            LayerPurchaseComplete::type = pack.type;
            addPopup<LayerPurchaseComplete>(scene, kPopupZ0, "LayerPurchaseComplete");
        });
    }
    deliver(kTreasureWheelProduct, [&] {
        LayerTreasureWheel::setBought(true);
        refreshChildAt<LayerTreasureWheel>(scene, kTreasureWheelEntry);
        removeChildAt(scene, kTreasureWheelBuyEntry);
        // The offer screen is told to hide itself, where the buy screen above is detached
        // directly.
        if (auto* offer = dynamic_cast<LayerTreasureWheelOfferX100*>(
                childAt(scene, kTreasureWheelOfferEntry))) {
            offer->hide();
        }
    });
    for (int product : kTreasureExpressProducts) {
        deliver(product, [&] {
            addPopup<LayerSaleTreasureExpressComplete>(scene, kPopupZ0,
                                                       "LayerSaleTreasureExpressComplete");
            refreshChildAt<LayerTreasureExpress>(scene, kTreasureExpressEntry);
        });
    }
    deliver(kWishWheelProduct, [&] {
        // Looked up before the popup is added and the wheel is reset, and redrawn after both, so
        // the open wheel shows its state after the reset.
        const auto wheel = lookUp<LayerWishWheel>(scene, kWishWheelEntry);
        addPopup<LayerWishWheelComplete>(scene, kPopupZ0, "LayerWishWheelComplete");
        LayerWishWheel::reset();
        refreshLookedUp(wheel);
    });
    deliver(kMagicalSaleProduct, [&] {
        addGoods(kMagicalSaleGoods.data(), static_cast<int>(kMagicalSaleGoods.size()));
        ItemCoins::addCoins(kMagicalSaleCoins);
        addPopup<LayerMagicalSaleComplete>(scene, kPopupZ0, "LayerMagicalSaleComplete");
        // The sale is reset before its open screen is redrawn; in the other order the screen would
        // keep showing the sale as it was before the purchase.
        LayerMagicalSale::reset();
        refreshChildAt<LayerMagicalSale>(scene, kMagicalSaleEntry);
    });

    // Counts positions and not products, because showPack() takes the index of the row: product 21
    // is passed as 1.
    for (int pack = 0; pack < static_cast<int>(kDicePacks.size()); ++pack) {
        const DicePack& dice = kDicePacks[pack];
        deliver(dice.product, [&] {
            auto* popup = addPopup<LayerDreamDashShopComplete>(scene, kPopupZ3);
            // Stored as it stands, without the notice: the pack popup's claim tells the board.
            LayerDreamDash::setDiceCount(LayerDreamDash::getDiceCount() + dice.dice);
            addGoods(dice.goods.data(), dice.goodsCount);
            // The dice and goods have been credited by now, so a missing popup costs the display
            // and nothing else.
            if (popup) {
                popup->showPack(pack);
            }
        });
    }
    for (int bundle = 0; bundle < kPacksPerShop; ++bundle) {
        // Slot 0 is the bundle's coins; the last bundle has a third pick.
        const int lastSlot = bundle == kPacksPerShop - 1 ? 3 : 2;
        // Bundle 0 is product 34 and reads slots 0 to 2; bundle 2 is product 36 and reads slots 0
        // to 3.
        deliver(kFirstFlowerSaleProduct + bundle, [&] {
            for (int slot = 0; slot <= lastSlot; ++slot) {
                // A pick without a choice holds nothing to credit.
                const Item reward = LayerFlowerSale::getSlotReward(bundle, slot);
                if (reward.count > 0) {
                    ItemManager::addItemCount(reward.kind, reward.count);
                }
            }
            // Raised ahead of the refresh at the end of the row, so that the open shop is redrawn
            // with this purchase counted.
            LayerFlowerSale::addBoughtCount(bundle);
            LayerFlowerSaleComplete::buyIndex = bundle;
            addPopup<LayerFlowerSaleComplete>(scene, kPopupZ0, "LayerFlowerSaleComplete");
            refreshChildAt<LayerFlowerSale>(scene, kFlowerSaleEntry);
        });
    }
    for (int i = 0; i < kPacksPerShop; ++i) {
        const int product = kFirstJigsawProduct + i;
        deliver(product, [&] {
            // Here buyIndex carries the product number on top of a base, not the position from 0
            // that the flower sale's row stores. For i = 1 the product is 38.
            LayerJigsawComplete::buyIndex = kMessagePurchaseBase + product;
            addPopup<LayerJigsawComplete>(scene, kPopupZ0, "LayerJigsawComplete");
            refreshChildAt<LayerJigsaw>(scene, kJigsawEntry);
        });
    }
    for (int i = 0; i < kPacksPerShop; ++i) {
        const int product = kFirstExtraCoinsProduct + i;
        deliver(product, [&] {
            LayerAsiaJourneyShopExtraCoinsComplete::buyIndex = kMessagePurchaseBase + product;
            addPopup<LayerAsiaJourneyShopExtraCoinsComplete>(
                scene, kPopupZ0, "LayerAsiaJourneyShopExtraCoinsComplete");
            // An open journey board gets its coin cells revealed and not a plain redraw; if the
            // board is closed, this step is skipped and the shop is still removed.
            if (auto* journey =
                    dynamic_cast<LayerAsiaJourney*>(childAt(scene, kAsiaJourneyEntry))) {
                journey->revealCoinCells();
            }
            removeChildAt(scene, kExtraCoinsShopEntry);
        });
    }
    for (int i = 0; i < kPacksPerShop; ++i) {
        const int product = kFirstSuperDiceProduct + i;
        deliver(product, [&] {
            LayerAsiaJourneyShopSuperDiceComplete::buyIndex = kMessagePurchaseBase + product;
            addPopup<LayerAsiaJourneyShopSuperDiceComplete>(
                scene, kPopupZ0, "LayerAsiaJourneyShopSuperDiceComplete");
            refreshChildAt<LayerAsiaJourney>(scene, kAsiaJourneyEntry);
        });
    }
    deliver(kWonderDealsProduct, [&] {
        // Same order as for the wish wheel: find the open screen, add the popup, then redraw the
        // screen if it still exists.
        const auto deals = lookUp<LayerWonderDeals>(scene, kWonderDealsEntry);
        addPopup<LayerWonderDealsComplete>(scene, kPopupZ0, "LayerWonderDealsComplete");
        refreshLookedUp(deals);
    });
}
