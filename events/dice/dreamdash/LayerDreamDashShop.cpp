/*
 * Builds the shop popup from its layout and turns taps into either a purchase message or a close.
 * create makes the object and init fills it, giving each bubble its amounts, its price and a buy
 * button tagged with the pack's index. onButtonTouch reads that tag back, so the index is what
 * links a bubble to its purchase.
 */
#include "events/dice/dreamdash/LayerDreamDashShop.h"

#include "engine/Widgets.h"
#include "events/dice/dreamdash/LayerDreamDash.h"
#include "foundation/JavaBridge.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <cstdio>
#include <string>

namespace {

constexpr int kLayoutEntry = 3560;
constexpr int kTitleRow = 550;
constexpr int kOpenEnd = 35;
constexpr int kCloseStart = 182;
constexpr int kCloseEnd = 204;
// Matches the closing frames: 182 to 204 is 22 frames, which take 0.3667 s at 60 frames a second.
constexpr float kShopRemoveDelay = 0.3667f;

std::string timesText(int amount) {
    return "X" + std::to_string(amount);
}

std::string priceText(double price) {
    char buffer[32];
    // A price of 3.99 becomes "$ 3.99". snprintf cuts a longer text at the buffer's end instead of
    // writing past it.
    std::snprintf(buffer, sizeof buffer, "$ %.2f", price);
    return buffer;
}

void setLabel(engine::Node* bubble, int label, int amount) {
    if (auto* text = bubble->getChildByName<engine::BitmapText>("label_" + std::to_string(label))) {
        text->setString(timesText(amount));
    }
}

} // namespace

std::shared_ptr<LayerDreamDashShop> LayerDreamDashShop::create() {
    auto shop = std::make_shared<LayerDreamDashShop>();
    shop->init();
    return shop;
}

void LayerDreamDashShop::init() {
    playSound(LayerDreamDash::kPopupSound);
    engine::Node* root = openLayout(getEncString(kLayoutEntry));
    // create still returns the popup when the layout is missing, only without content or buttons.
    if (!root) {
        return;
    }
    addDimLayer(root->getChildByName("bg"));
    engine::Node* panel = root->getChildByName("panel");
    if (!panel) {
        return;
    }
    bindButton(tagged(panel->getChildByName("btn_close"), kCloseTag));
    for (int pack = 0; pack < kPackCount; ++pack) {
        dressBubble(panel, pack);
    }
    if (engine::Node* tip = panel->getChildByName("sold_tip")) {
        tip->setVisible(false);
    }
    auto* title = panel->getChildByName<engine::Text>("title");
    setTextById(title, kTitleRow);
    showTitleForLanguage(panel->getChildByName("title_pic"), title);
    playFrames(0, kOpenEnd);
}

void LayerDreamDashShop::dressBubble(engine::Node* panel, int pack) {
    // pack counts from 0 and the names from 1: pack 0 fills bubble_1 with X6, X5 and X9.
    engine::Node* bubble = panel->getChildByName("bubble_" + std::to_string(pack + 1));
    if (!bubble) {
        return;
    }
    for (int label = 0; label < 3; ++label) {
        setLabel(bubble, label + 1, dicePackLabels[pack][label]);
    }
    if (pack == kPackCount - 1) {
        setLabel(bubble, 4, kPack3FourthLabel);
    }
    engine::Node* buy = tagged(bubble->getChildByName("btn_buy"), pack);
    bindButton(buy);
    setTextFitted(textChild(buy), priceText(dicePackPrices[pack]));
    if (engine::Node* collected =
            bubble->getChildByName("collect_tool_" + std::to_string(pack + 1))) {
        collected->setVisible(false);
    }
}

void LayerDreamDashShop::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button) {
        return;
    }
    playSound(kClickSound);
    const int tag = button->getTag();
    // Pack tags 0 to 2 must stay clear of kCloseTag, which is 4. Pack 2 sends message 72, and the
    // shop stays open.
    if (tag >= 0 && tag < kPackCount) {
        playSound(kClickSound);
        sendPlatformMessage(kFirstPackMessage + tag);
        return;
    }
    if (tag == kCloseTag) {
        // A second tap during the closing frames cannot start another close.
        button->setEnabled(false);
        playSound(LayerDreamDash::kPopupSound);
        closePopup(kCloseStart, kCloseEnd, false, kShopRemoveDelay);
    }
}
