/*
 * Builds the VIP offer popup and turns a press on its buy button into a platform message. create()
 * constructs the popup and init() opens the panel, binds the buttons, sets the texts and hands the
 * reward list to fillSlots(). The steps shown are read from LayerFarmPass once, at creation. No
 * pass state is written here.
 */
#include "events/progression/farmpass/LayerBuyFarmPass.h"

#include "engine/Widgets.h"
#include "events/progression/farmpass/LayerFarmPass.h"
#include "foundation/ItemManager.h"
#include "foundation/JavaBridge.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <string>

namespace {

constexpr int kLayoutEntry = 3771;
constexpr int kOpenEnd = 20;
constexpr int kCloseStart = 80;
constexpr int kCloseEnd = 100;
constexpr int kPriceRow = 133;
constexpr int kSlotWidth = 113;
constexpr int kWideFromWon = 90;
constexpr int kCentredUpToWon = 49;
constexpr engine::Vec2 kIconAt{48.0f, 53.0f};

struct TextRow {
    const char* name;
    int row;
};
constexpr TextRow kTexts[] = {{"title", 136}, {"text_1", 137}, {"text_2", 135}};

} // namespace

std::shared_ptr<LayerBuyFarmPass> LayerBuyFarmPass::create() {
    auto popup = std::make_shared<LayerBuyFarmPass>();
    popup->init();
    return popup;
}

void LayerBuyFarmPass::init() {
    playSound(kOpenSound);
    engine::Node* panel = openDimmedPanel(getEncString(kLayoutEntry), kOpenEnd);
    if (!panel) {
        return;
    }
    bindButton(tagged(panel->getChildByName("btn_close"), kCloseTag));
    engine::Node* buy = tagged(panel->getChildByName("btn_buy"), kBuyTag);
    bindButton(buy);
    setTextFitted(textChild(buy), getStringById(kPriceRow) + kPriceCaption);
    for (const TextRow& t : kTexts) {
        setTextById(panel->getChildByName<engine::Text>(t.name), t.row);
    }
    fillSlots(panel);
}

// Gives every slot found its VIP icon, then shows only the slots below the current step. A slot
// missing from the layout is skipped.
void LayerBuyFarmPass::fillSlots(engine::Node* panel) {
    auto* list = panel->getChildByName<engine::ScrollView>("list");
    if (!list) {
        return;
    }
    list->setScrollBarWidth(0);
    const int s = LayerFarmPass::currentStep();
    const int won = LayerFarmPass::wonLevels();
    // True from 90 won levels. At 120 won levels s is 12, so the inner width becomes 12 * 113 / 2
    // = 678.
    if (won > kWideFromWon - 1) {
        list->setInnerContainerSize(
            {static_cast<float>(s * kSlotWidth) / 2.0f, list->getInnerContainerSize().height});
    }
    for (int i = 0; i < LayerFarmPass::kSteps; ++i) {
        engine::Node* slot = list->getChildByName("Item_" + std::to_string(i));
        if (!slot) {
            continue;
        }
        if (auto icon = ItemManager::createItemIcon(
                GameItem(LayerFarmPass::vipRewards[static_cast<std::size_t>(i)]), 1, 0, true)) {
            icon->setPosition(kIconAt);
            slot->addChild(icon);
        }
        slot->setVisible(i < s);
        // Up to 49 won levels the row is centred on x 250: with s = 3 the slots stand at 137, 250
        // and 363. Above that the slots keep their layout positions.
        if (won <= kCentredUpToWon) {
            slot->setPositionX(
                static_cast<float>(kSlotWidth * i + 250 - (kSlotWidth * s - kSlotWidth) / 2));
        }
    }
}

void LayerBuyFarmPass::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button) {
        return;
    }
    if (button->getTag() == kCloseTag) {
        closePopup(kCloseStart, kCloseEnd);
        return;
    }
    // Stays open until the delivery removes it.
    sendPlatformMessage(LayerFarmPass::kVipMessage);
}
