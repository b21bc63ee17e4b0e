/*
 * Fills the store layout from the pack tables and turns a press on a pack into a purchase message
 * for the platform. init() tags the buttons and onButtonTouch() reads the tag back as the pack
 * number, so the two must agree. No coins are credited here: the press just sends the message. The
 * static functions stand apart from the popup and keep their counters in the key-value store, so
 * they work with no store open.
 */
#include "scenes/LayerCoinStore.h"

#include "engine/KeyValueStore.h"
#include "foundation/ItemCoins.h"
#include "foundation/JavaBridge.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <cstdio>

namespace {

// String-table entries of the layout's nodes.
constexpr int kLayoutEntry = 2434;
constexpr int kDimHostEntry = 181;
constexpr int kRootPanelEntry = 1;
constexpr int kPanelEntry = 437;
constexpr int kTitleEntry = 300;
constexpr int kCoinsEntry = 61;
constexpr int kPackListEntry = 2439;
constexpr int kPackRowPrefixEntry = 190;
constexpr int kBuyButtonEntry = 331;
constexpr int kPackCoinsEntry = 76;
constexpr int kPackCoinsTextEntry = 69;
constexpr int kBadgeEntry = 2446;
constexpr int kCloseButtonEntry = 213;

constexpr int kTitleRow = 14;
constexpr int kCloseTag = 0;

// Two decimals hide the inexact float: 1.99f is slightly off 1.99 and still prints as $1.99.
std::string priceText(float dollars) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "$%.2f", static_cast<double>(dollars));
    return buffer;
}

} // namespace

std::shared_ptr<LayerCoinStore> LayerCoinStore::create() {
    auto store = std::make_shared<LayerCoinStore>();
    if (!store->init()) {
        return nullptr;
    }
    return store;
}

// The returned pointer does not own the store. The shared pointer handed to the parent does, so
// drop the raw one once the store has left its parent.
LayerCoinStore* LayerCoinStore::open(engine::Node* parent) {
    if (!parent) {
        return nullptr;
    }
    auto store = create();
    if (!store) {
        return nullptr;
    }
    parent->addChild(store, kZOrder, getEncString(kNodeNameEntry));
    return store.get();
}

bool LayerCoinStore::init() {
    playSound(kOpenSound);
    engine::Node* root = openLayout(getEncString(kLayoutEntry));
    if (root) {
        root->setPositionY(isTallScreen() ? kTallScreenOffset : 0.0f);
    }
    addDimLayer(childByEntry(root, kDimHostEntry));
    playFrames(kOpenStart, kOpenEnd);

    engine::Node* panel = childByEntry(childByEntry(root, kRootPanelEntry), kPanelEntry);
    setTextById(textChild(childByEntry(panel, kTitleEntry)), kTitleRow);
    coinsText_ = textChild(childByEntry(panel, kCoinsEntry));
    refreshCoins();

    engine::Node* list = childByEntry(panel, kPackListEntry);
    for (int pack = 1; pack <= kPackCount; ++pack) {
        engine::Node* row =
            list ? list->getChildByName(getEncString(kPackRowPrefixEntry) + std::to_string(pack))
                 : nullptr;
        if (engine::Node* buy = childByEntry(row, kBuyButtonEntry)) {
            // Packs are tagged from 1, which leaves 0 for the close button. The tables are indexed
            // by pack - 1, so pack 3 shows 100000 coins at $9.99.
            buy->setTag(pack);
            bindButton(buy);
            if (engine::Text* price = textChild(buy)) {
                price->setString(priceText(g_afStorePrice[pack - 1]));
            }
        }
        if (auto* coins = dynamic_cast<engine::Text*>(
                childByEntry(childByEntry(row, kPackCoinsEntry), kPackCoinsTextEntry))) {
            coins->setString(CsvTextTable::formatThousands(coinsCount[pack - 1]));
        }
        if (engine::Node* badge = childByEntry(row, kBadgeEntry)) {
            badge->setVisible(false);
        }
    }

    if (engine::Node* close = childByEntry(panel, kCloseButtonEntry)) {
        close->setTag(kCloseTag);
        bindButton(close);
    }
    return true;
}

void LayerCoinStore::refreshCoins() {
    if (coinsText_) {
        coinsText_->setString(CsvTextTable::formatThousands(ItemCoins::getCoins()));
    }
}

void LayerCoinStore::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button) {
        return;
    }
    const int tag = button->getTag();
    if (tag == kCloseTag) {
        closePopup(kCloseStart, kCloseEnd);
        return;
    }
    // Keeps an unexpected tag from going out as a purchase message; pack 2 is sent as
    // kMessagePurchaseBase + 2.
    if (tag < 1 || tag > kPackCount) {
        return;
    }
    playSound(kClickSound);
    sendPlatformMessage(kMessagePurchaseBase + tag);
}

// Ids 7 to 46 have no pack in this popup but are counted in the same way as the first six.
bool LayerCoinStore::isStoreProduct(int id) {
    return id >= 1 && id <= 46;
}

std::string LayerCoinStore::counterKey(int id) {
    return "item_bought" + std::to_string(id);
}

// The id is checked first, so one outside the range answers false without a read of the store.
bool LayerCoinStore::hasUndeliveredPurchase(int id) {
    return isStoreProduct(id) && getStoredInt(counterKey(id), 0) > 0;
}

void LayerCoinStore::countPurchase(int id, bool bought) {
    if (!isStoreProduct(id)) {
        return;
    }
    engine::KeyValueStore::instance().addInt(counterKey(id), bought ? 1 : -1, 0);
}
