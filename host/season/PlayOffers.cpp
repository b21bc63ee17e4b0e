// The offers: each buys its product when the season was asked to buy it, spins what it spins
// for free, and is closed otherwise. A bought screen stays open until its purchase is delivered,
// so the delivery's credit is counted with the feature that sold it.

#include "host/season/SeasonPlayers.h"

#include "events/offers/express/LayerTreasureExpress.h"
#include "events/offers/flowersale/LayerFlowerSale.h"
#include "events/offers/flowersale/LayerFlowerSaleSelect.h"
#include "events/offers/piggybank/LayerPiggyBank.h"
#include "events/offers/sale/LayerSaleOffers.h"
#include "events/offers/wheel/LayerMagicalSale.h"
#include "events/offers/wheel/LayerTreasureWheel.h"
#include "events/offers/wonderdeals/LayerWonderDeals.h"
#include "events/offers/wonderdeals/WonderDealsItem.h"
#include "foundation/JavaBridge.h"
#include "host/Autoplay.h"
#include "scenes/LayerCoinStore.h"
#include "scenes/LayerWatchVideoCoins.h"

namespace {

constexpr int kSpinsPerOpening = 12;
constexpr int kDealStepsPerOpening = 60;
constexpr int kExpressStepsPerOpening = 200;
constexpr int kStepsPerSecond = 5;
// A delivery comes on the scene's next delivery tick; a screen left waiting longer is closed.
constexpr int kDeliverySteps = 50;

} // namespace

bool buyOnce(SeasonPlay& p, engine::Node& screen, int tag, int product) {
    return p.steps == 0 && p.buys(product) && p.play(screen, tag);
}

bool awaitsDelivery(const SeasonPlay& p, int product) {
    return p.steps < kDeliverySteps && LayerCoinStore::hasUndeliveredPurchase(product);
}

bool ownsSale(engine::Node& screen) {
    return dynamic_cast<SalePopup*>(&screen) != nullptr;
}

bool playSale(SeasonPlay& p, engine::Node& screen) {
    const SaleKind& kind =
        kSaleKinds[static_cast<std::size_t>(static_cast<SalePopup&>(screen).getKind())];
    const int product = kind.message - kMessagePurchaseBase;
    return awaitsDelivery(p, product) || buyOnce(p, screen, SalePopup::kBuyTag, product);
}

bool ownsPiggyBank(engine::Node& screen) {
    return dynamic_cast<LayerPiggyBank*>(&screen) != nullptr;
}

bool playPiggyBank(SeasonPlay& p, engine::Node& screen) {
    return awaitsDelivery(p, LayerPiggyBank::kProduct) ||
           buyOnce(p, screen, LayerPiggyBank::kBuyTag, LayerPiggyBank::kProduct);
}

bool ownsMagicalSale(engine::Node& screen) {
    return dynamic_cast<LayerMagicalSale*>(&screen) != nullptr;
}

// The star track plays as the screen opens and stores a tier at each of its steps: a close cuts
// the later ones, so the sale is watched to the end of it before its pack (top tier only) is
// bought.
bool playMagicalSale(SeasonPlay& p, engine::Node& screen) {
    constexpr int product = LayerMagicalSale::kBuyMessage - kMessagePurchaseBase;
    static int trackSteps = 0;
    if (p.steps == 0) {
        const MagicalStarTrack track = planMagicalStarTrack(LayerMagicalSale::loadConfigs());
        trackSteps = track.plays ? static_cast<int>(track.seconds * kStepsPerSecond) + 1 : 0;
    }
    if (p.steps < trackSteps || awaitsDelivery(p, product)) {
        return true;
    }
    return p.steps == trackSteps && p.buys(product) && p.play(screen, LayerMagicalSale::kBuyTag);
}

bool ownsFlowerSale(engine::Node& screen) {
    return dynamic_cast<LayerFlowerSale*>(&screen) != nullptr;
}

// The first bundle's buy button buys it once every pick is chosen; before that it opens the
// picker of its next pick, whose player chooses, and the sale is met again after it. A picker
// still closing over the sale takes the tap: it is tried again.
bool playFlowerSale(SeasonPlay& p, engine::Node& screen) {
    constexpr int product = LayerFlowerSale::kFirstProduct;
    if (awaitsDelivery(p, product)) {
        return true;
    }
    if (p.steps >= kSpinsPerOpening || !p.buys(product)) {
        return false;
    }
    const bool complete = LayerFlowerSale::isBundleComplete(0);
    const bool pressed = p.press(screen, LayerFlowerSale::kFirstBuyTag);
    p.played = pressed && complete;
    return pressed;
}

bool ownsFlowerSalePicker(engine::Node& screen) {
    return dynamic_cast<LayerFlowerSaleSelect*>(&screen) != nullptr;
}

// The first option of a pick of a bundle to buy; any other picker is closed by the road.
bool playFlowerSalePicker(SeasonPlay& p, engine::Node& screen) {
    return p.steps == 0 && p.buys(LayerFlowerSale::kFirstProduct + LayerFlowerSaleSelect::index) &&
           p.play(screen, 0);
}

bool ownsWonderDeals(engine::Node& screen) {
    return dynamic_cast<LayerWonderDeals*>(&screen) != nullptr;
}

// The chain's first deal is taken while it is free, or bought when its product is one to buy;
// the purchase-complete popup credits it over the screen, which waits for it.
bool playWonderDeals(SeasonPlay& p, engine::Node& screen) {
    constexpr int product = LayerWonderDeals::kBuyMessage - kMessagePurchaseBase;
    auto& deals = static_cast<LayerWonderDeals&>(screen);
    if (awaitsDelivery(p, product)) {
        return true;
    }
    if (p.steps >= kDealStepsPerOpening || deals.getItems().empty()) {
        return false;
    }
    const WonderDealsItem& first = *deals.getItems().front();
    if (wonderDealPrice(first.dealIndex) != 0 && !p.buys(product)) {
        return false;
    }
    // A deal in flight or sliding leaves its button idle: the step waits for it.
    engine::Widget* buy = first.getBuyButton();
    if (!deals.isSliding() && buy != nullptr && buy->isEnabled() && p.autoplay.tapNode(buy)) {
        p.played = true;
    }
    return true;
}

bool ownsTreasureWheel(engine::Node& screen) {
    return dynamic_cast<LayerTreasureWheel*>(&screen) != nullptr;
}

bool playTreasureWheel(SeasonPlay& p, engine::Node& screen) {
    constexpr int product = LayerTreasureWheel::kBuyMessage - kMessagePurchaseBase;
    if (awaitsDelivery(p, product) || buyOnce(p, screen, LayerTreasureWheel::kBuyTag, product)) {
        return true;
    }
    // The wheel's spin is free once a day; a spun wheel leaves the button idle.
    return p.steps < kSpinsPerOpening && (p.play(screen, LayerTreasureWheel::kSpinTag) || true);
}

bool ownsTreasureExpress(engine::Node& screen) {
    return dynamic_cast<LayerTreasureExpress*>(&screen) != nullptr;
}

// The tickets are spun ten at a time; a full train is bought when the run's product is one to
// buy, else sent away while a free train is left, as its coins are not the season's to spend.
bool playTreasureExpress(SeasonPlay& p, engine::Node& screen) {
    const int product = LayerTreasureExpress::getRunCounter() % 2 != 0
                            ? LayerTreasureExpress::kOddProduct
                            : LayerTreasureExpress::kEvenProduct;
    if (p.steps >= kExpressStepsPerOpening) {
        return false;
    }
    // A running marker loads its wagon as it stops: the spins are taken one after the other.
    if (awaitsDelivery(p, product) || static_cast<LayerTreasureExpress&>(screen).isSpinning()) {
        return true;
    }
    if (LayerTreasureExpress::getFilledWagons() >= kExpressWagons) {
        if (p.buys(product)) {
            return p.play(screen, LayerTreasureExpress::kBuyTag) || true;
        }
        return LayerTreasureExpress::getFreeTrains() > 0 &&
               (p.play(screen, LayerTreasureExpress::kNewTrainTag) || true);
    }
    if (LayerTreasureExpress::getTickets() < kExpressSpinCost) {
        return false;
    }
    p.play(screen, LayerTreasureExpress::kSpinTag);
    return true;
}

bool ownsCoinStore(engine::Node& screen) {
    return dynamic_cast<LayerCoinStore*>(&screen) != nullptr;
}

bool playCoinStore(SeasonPlay& p, engine::Node& screen) {
    // The store's buy buttons are tagged with their product.
    for (int product = 1; product <= LayerCoinStore::kPackCount; ++product) {
        if (awaitsDelivery(p, product) || buyOnce(p, screen, product, product)) {
            return true;
        }
    }
    // Its close rather than a buy button the season does not mean.
    return p.press(screen, 0);
}

bool ownsVideoCoins(engine::Node& screen) {
    return dynamic_cast<LayerWatchVideoCoins*>(&screen) != nullptr;
}

bool playVideoCoins(SeasonPlay& p, engine::Node& screen) {
    return p.steps == 0 && p.watchVideos && p.play(screen, LayerWatchVideoCoins::kWatchTag);
}
