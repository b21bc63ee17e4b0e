/*
 * Drives the event's icon: each refresh redraws the countdown and the spin badge from stored
 * state, and a tap adds the event screen to the icon's parent.
 */
#include "events/offers/express/TreasureExpressIcon.h"

#include "engine/Widgets.h"
#include "events/offers/express/LayerTreasureExpress.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/PopupBase.h"
#include "foundation/WidgetBinding.h"

#include <string>

std::shared_ptr<TreasureExpressIcon> TreasureExpressIcon::create() {
    return std::make_shared<TreasureExpressIcon>();
}

TreasureExpressIcon::TreasureExpressIcon()
    : NodeEventIcon("TreasureExpressIcon", {&LayerTreasureExpress::getLeftTime, 0, 86401}) {}

namespace {
constexpr int kIconLayoutEntry = 3795;
} // namespace

void TreasureExpressIcon::bindNode(engine::Node* iconNode, engine::Node* holder) {
    // The layout is added first because the badge is looked up inside it; without a layout the
    // badge stays null and refreshView skips it.
    engine::Node* layout = addIconLayout(iconNode, kIconLayoutEntry);
    badge_ = layout ? layout->getChildByName("badge") : nullptr;
    NodeEventIcon::bindNode(iconNode, holder);
}

void TreasureExpressIcon::refreshView() {
    NodeEventIcon::refreshView();
    showCountdown(LayerTreasureExpress::getLeftTime());
    if (!badge_) {
        return;
    }
    // Whole spins only: 25 tickets show 2, while 9 give 0 and hide the badge.
    const int spins = LayerTreasureExpress::getTickets() / kExpressSpinCost;
    badge_->setVisible(spins > 0);
    setTextFitted(textChild(badge_), std::to_string(spins));
}

void TreasureExpressIcon::onTap() {
    engine::Node* parent = getParent();
    const std::string name = getEncString(LayerTreasureExpress::kNameEntry);
    // The screen is added under this same name, so a second tap while it is open does nothing.
    if (!parent || parent->getChildByName(name)) {
        return;
    }
    playSound(PopupBase::kClickSound);
    parent->addChild(std::make_shared<LayerTreasureExpress>(), 0, name);
}
