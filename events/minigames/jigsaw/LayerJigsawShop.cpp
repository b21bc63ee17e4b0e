/*
 * Shows three dice packs and turns a tap on a buy button into a platform message, granting nothing
 * itself. The button's tag carries the choice from init to onButtonTouch: tags 1 to 3 are packs,
 * and another tag closes the shop and shows the 3D dice again.
 */
#include "events/minigames/jigsaw/LayerJigsawShop.h"

#include "events/minigames/jigsaw/LayerJigsaw.h"
#include "foundation/JavaBridge.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

namespace {
constexpr int kLayoutEntry = 3385;
constexpr int kNodeNameEntry = 3386;
constexpr int kPackPrefixEntry = 3389;
constexpr int kPackTextEntry = 3390;
constexpr int kBuyEntry = 3391;
constexpr int kCloseEntry = 3383;
constexpr int kOpenEnd = 20;
constexpr int kTitleRow = 6;
constexpr int kPackRow = 13;
} // namespace

std::shared_ptr<LayerJigsawShop> LayerJigsawShop::create() {
    auto shop = std::make_shared<LayerJigsawShop>();
    shop->init();
    return shop;
}

std::string LayerJigsawShop::nodeName() {
    return getEncString(kNodeNameEntry);
}

bool LayerJigsawShop::init() {
    playSound(kOpenSound);
    engine::Node* panel = openJigsawLayout(kLayoutEntry, kOpenEnd);
    if (!panel) {
        return true;
    }
    showTitle(panel, kTitleRow);
    for (int i = 0; i < 3; ++i) {
        engine::Node* pack =
            panel->getChildByName(getEncString(kPackPrefixEntry) + std::to_string(i));
        setTextFitted(textAt(pack, kPackTextEntry), jigsawText(kPackRow));
        // Pack i gets tag i + 1, so pack 0 answers to tag 1. The cast leaves a null entry where
        // the layout holds no button, and getBuyButton passes that null on.
        buy_[static_cast<std::size_t>(i)] =
            dynamic_cast<engine::Button*>(tagged(childByEntry(pack, kBuyEntry), i + 1));
        bindButton(buy_[static_cast<std::size_t>(i)]);
    }
    bindButton(tagged(childByEntry(panel, kCloseEntry), kCloseTag));
    return true;
}

engine::Button* LayerJigsawShop::getBuyButton(int pack) const {
    // An index outside 0..2 gives null instead of reading past the array.
    return pack >= 0 && pack < 3 ? buy_[static_cast<std::size_t>(pack)] : nullptr;
}

void LayerJigsawShop::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button) {
        return;
    }
    const int tag = button->getTag();
    if (tag >= 1 && tag <= 3) {
        playSound(kClickSound);
        // The tag is added to 86, so the first pack sends 87 and the third sends 89. Returning
        // here keeps the shop open.
        sendPlatformMessage(kFirstPackMessage + tag);
        return;
    }
    closeWithStep(kCloseStart, kCloseEnd, [] { LayerJigsaw::postShow3dDice(); });
}
