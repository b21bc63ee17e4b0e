// The villa: at a quiet home the season buys the next piece whenever the stars pay for it, as a
// player would, through the marker and the buy panel's button.

#include "host/season/SeasonPlayers.h"

#include "engine/Widgets.h"
#include "host/Autoplay.h"
#include "villa/LayerVilla.h"

namespace {

bool tappable(const engine::Widget* button) {
    return button != nullptr && button->isVisibleInTree() && button->isEnabled();
}

} // namespace

bool canBuyVillaPiece() {
    const auto villa = LayerVilla::instance.lock();
    const int cost = LayerVilla::getFurnitureStarCost();
    return villa && villa->isRunning() && LayerVilla::isShow && !villa->isPurchaseRunning() &&
           cost > 0 && LayerVilla::getStars() >= cost;
}

bool playVilla(SeasonPlay& p) {
    if (!canBuyVillaPiece()) {
        return false;
    }
    const auto villa = LayerVilla::instance.lock();
    if (!villa->isPanelOpen()) {
        return tappable(villa->getMarkerButton()) && p.autoplay.tapNode(villa->getMarkerButton());
    }
    if (!tappable(villa->getBuyButton())) {
        return false;
    }
    const int stars = LayerVilla::getStars();
    const bool tapped = p.autoplay.tapNode(villa->getBuyButton());
    p.played = LayerVilla::getStars() < stars;
    return tapped;
}
