// The offers: each buys its product when the season was asked to buy it, spins what it spins
// for free, and is closed otherwise.

#include "host/season/SeasonPlayers.h"

#include "events/offers/express/LayerTreasureExpress.h"
#include "events/offers/flowersale/LayerFlowerSale.h"
#include "events/offers/piggybank/LayerPiggyBank.h"
#include "events/offers/sale/LayerSaleOffers.h"
#include "events/offers/wheel/LayerMagicalSale.h"
#include "events/offers/wheel/LayerTreasureWheel.h"
#include "events/offers/wonderdeals/LayerWonderDeals.h"
#include "scenes/LayerCoinStore.h"
#include "scenes/LayerWatchVideoCoins.h"

namespace {

constexpr int kMessageBase = 50;
constexpr int kSpinsPerOpening = 12;

// One press of the buy button on the first step, when its product is one to buy.
bool buyOnce(SeasonPlay& p, engine::Node& screen, int tag, int product) {
    return p.steps == 0 && p.buys(product) && p.play(screen, tag);
}

} // namespace

bool ownsSale(engine::Node& screen) {
    return dynamic_cast<SalePopup*>(&screen) != nullptr;
}

bool playSale(SeasonPlay& p, engine::Node& screen) {
    const SaleKind& kind =
        kSaleKinds[static_cast<std::size_t>(static_cast<SalePopup&>(screen).getKind())];
    return buyOnce(p, screen, SalePopup::kBuyTag, kind.message - kMessageBase);
}

bool ownsPiggyBank(engine::Node& screen) {
    return dynamic_cast<LayerPiggyBank*>(&screen) != nullptr;
}

bool playPiggyBank(SeasonPlay& p, engine::Node& screen) {
    return buyOnce(p, screen, LayerPiggyBank::kBuyTag, LayerPiggyBank::kProduct);
}

bool ownsMagicalSale(engine::Node& screen) {
    return dynamic_cast<LayerMagicalSale*>(&screen) != nullptr;
}

bool playMagicalSale(SeasonPlay& p, engine::Node& screen) {
    return buyOnce(p, screen, LayerMagicalSale::kBuyTag,
                   LayerMagicalSale::kBuyMessage - kMessageBase);
}

bool ownsFlowerSale(engine::Node& screen) {
    return dynamic_cast<LayerFlowerSale*>(&screen) != nullptr;
}

bool playFlowerSale(SeasonPlay& p, engine::Node& screen) {
    return buyOnce(p, screen, LayerFlowerSale::kFirstBuyTag, LayerFlowerSale::kFirstProduct);
}

bool ownsWonderDeals(engine::Node& screen) {
    return dynamic_cast<LayerWonderDeals*>(&screen) != nullptr;
}

bool ownsTreasureWheel(engine::Node& screen) {
    return dynamic_cast<LayerTreasureWheel*>(&screen) != nullptr;
}

bool playTreasureWheel(SeasonPlay& p, engine::Node& screen) {
    if (buyOnce(p, screen, LayerTreasureWheel::kBuyTag,
                LayerTreasureWheel::kBuyMessage - kMessageBase)) {
        return true;
    }
    // The wheel's spin is free once a day; a spun wheel leaves the button idle.
    return p.steps < kSpinsPerOpening && (p.play(screen, LayerTreasureWheel::kSpinTag) || true);
}

bool ownsTreasureExpress(engine::Node& screen) {
    return dynamic_cast<LayerTreasureExpress*>(&screen) != nullptr;
}

bool playTreasureExpress(SeasonPlay& p, engine::Node& screen) {
    const int product = LayerTreasureExpress::getRunCounter() % 2 != 0
                            ? LayerTreasureExpress::kOddProduct
                            : LayerTreasureExpress::kEvenProduct;
    if (buyOnce(p, screen, LayerTreasureExpress::kBuyTag, product)) {
        return true;
    }
    if (p.steps >= kSpinsPerOpening || LayerTreasureExpress::getTickets() <= 0) {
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
        if (buyOnce(p, screen, product, product)) {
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
