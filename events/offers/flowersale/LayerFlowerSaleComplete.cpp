/*
 * Builds the popup that confirms a bought flower bundle, once, from buyIndex and the sale's stored
 * picks. Because create runs init, buyIndex has to be set before create is called; a later change
 * does not reach an open popup. The rewards are only read here, through getSlotReward, and nothing
 * is credited or saved.
 */
#include "events/offers/flowersale/LayerFlowerSaleComplete.h"

#include "engine/Widgets.h"
#include "events/offers/flowersale/LayerFlowerSale.h"
#include "foundation/GameStatics.h"
#include "foundation/ItemManager.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <algorithm>
#include <string>

int LayerFlowerSaleComplete::buyIndex = 0;

namespace {

[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { LayerFlowerSaleComplete::buyIndex = 0; });

constexpr int kLayoutEntry = 3791;
constexpr const char* kTable = "display_flower_sale.csv";
constexpr int kOkRow = 48;
constexpr int kCaptionRow = 4;
constexpr int kOpenEnd = 20;
constexpr int kCloseStart = 80;
constexpr int kCloseEnd = 100;
constexpr int kIconOffset = 5;
// The three-pick bundle uses the places 2 to 4, smaller.
constexpr int kThreePickFirstPlace = 2;
constexpr float kTwoPickScale = 0.9f;
constexpr float kThreePickScale = 0.8f;

} // namespace

std::shared_ptr<LayerFlowerSaleComplete> LayerFlowerSaleComplete::create() {
    auto popup = std::make_shared<LayerFlowerSaleComplete>();
    popup->init();
    return popup;
}

void LayerFlowerSaleComplete::init() {
    playSound(kOpenSound);
    engine::Node* panel = openDimmedPanel(getEncString(kLayoutEntry), kOpenEnd);
    if (!panel) {
        return;
    }
    if (engine::Node* ok = tagged(panel->getChildByName("btn_ok"), kOkTag)) {
        bindButton(ok);
        setTextById(textChild(ok), kOkRow);
    }
    setTextFitted(panel->getChildByName<engine::Text>("caption"),
                  CsvTextTable::getString(kTable, kCaptionRow));
    // Keeps the table lookups below in range: a buyIndex of 5 shows bundle 2, and -1 shows bundle
    // 0.
    const int bundle = std::clamp(buyIndex, 0, kFlowerBundles - 1);
    if (auto* coins = panel->getChildByName<engine::BitmapText>("coins")) {
        coins->setString(CsvTextTable::formatThousands(
            LayerFlowerSale::rewardCoins[static_cast<std::size_t>(bundle)]));
    }
    const int picks = LayerFlowerSale::pickCounts[static_cast<std::size_t>(bundle)];
    // True for bundle 2 alone; it decides both which places are filled and how large the icons
    // are.
    const bool three = picks == kFlowerPicks;
    for (int k = 0; k < picks; ++k) {
        // A pick without a choice was not credited and is not shown.
        const Item item = LayerFlowerSale::getSlotReward(bundle, k + 1);
        // With three picks the icons go to Node_2, Node_3 and Node_4; with two they go to Node_0
        // and Node_1.
        engine::Node* place =
            panel->getChildByName("Node_" + std::to_string(three ? k + kThreePickFirstPlace : k));
        // Needs both a real reward and a place in the layout; otherwise the pick is passed over
        // and the others still show.
        auto icon = item.count > 0 && place
                        ? ItemManager::createItemIconGlowRecord(item, kIconOffset, true)
                        : nullptr;
        if (!icon) {
            continue;
        }
        icon->setScale(three ? kThreePickScale : kTwoPickScale);
        place->addChild(icon);
    }
}

void LayerFlowerSaleComplete::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type == engine::TouchEventType::Ended && button && button->getTag() == kOkTag) {
        closePopup(kCloseStart, kCloseEnd);
    }
}
