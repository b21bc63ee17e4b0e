// The villa: at a quiet home the season buys the next piece whenever the stars pay for it, as a
// player would, through the marker and the buy panel's button. Once the villas are done the
// build area takes their place: its items are bought in the select popup and built in the style
// the player confirms, and the build view is left when the stars pay for nothing more. The
// villa lies behind the home scene's buttons: a buy button partly under one of them is tapped
// where it shows.

#include "host/season/SeasonPlayers.h"

#include "engine/Widgets.h"
#include "host/Autoplay.h"
#include "scenes/SceneHome.h"
#include "villa/LayerBuild.h"
#include "villa/LayerBuildSelect.h"
#include "villa/LayerVilla.h"
#include "villa/NodeBuildButton.h"

#include <optional>

namespace {

// Steps the select popup may take: the paid stars fly before it goes by itself.
constexpr int kBuildSelectSteps = 40;

// The points of a button tried for a tap, as fractions of its size: the centre first.
constexpr float kTapFractions[] = {0.5f, 0.25f, 0.75f, 0.1f, 0.9f};

// A button below node (but not below skip) takes touches at that point.
bool buttonAt(const engine::Node& node, const engine::Node& skip, engine::Vec2 at) {
    for (const auto& child : node.getChildren()) {
        if (child.get() == &skip || !child->isVisible()) {
            continue;
        }
        const auto* widget = dynamic_cast<const engine::Widget*>(child.get());
        if ((widget != nullptr && widget->isEnabled() && widget->isTouchEnabled() &&
             widget->hitTest(at)) ||
            buttonAt(*child, skip, at)) {
            return true;
        }
    }
    return false;
}

// A world point of the villa's button that no button of the home scene covers, if any.
std::optional<engine::Vec2> uncoveredPoint(const LayerVilla& villa, const engine::Widget& button) {
    const auto home = SceneHome::instance.lock();
    const engine::Size size = button.getContentSize();
    for (float fy : kTapFractions) {
        for (float fx : kTapFractions) {
            const engine::Vec2 at = button.convertToWorldSpace({size.width * fx, size.height * fy});
            if (!home || !buttonAt(*home, villa, at)) {
                return at;
            }
        }
    }
    return std::nullopt;
}

LayerBuild* buildArea() {
    const auto home = SceneHome::instance.lock();
    return home ? home->getChildByName<LayerBuild>(LayerBuild::kNodeName) : nullptr;
}

engine::Widget* homeBuildButton() {
    const auto home = SceneHome::instance.lock();
    auto* button =
        home ? home->getChildByName<NodeBuildButton>(NodeBuildButton::kNodeName) : nullptr;
    return button != nullptr ? button->getButton() : nullptr;
}

// The next tap the build area wants: the paid item's style confirmed, the build view entered or
// its build button pressed while the stars pay for an item, else the way back; null: none.
engine::Widget* nextBuildTap(const LayerBuild& build) {
    if (tappable(build.getConfirmButton(0))) {
        return build.getConfirmButton(0);
    }
    const bool affordable = LayerBuild::getAffordableCount() > 0;
    if (!build.isBuildUiShown()) {
        return affordable && tappable(homeBuildButton()) ? homeBuildButton() : nullptr;
    }
    engine::Widget* next = affordable ? build.getBuildButton() : build.getBackButton();
    return tappable(next) ? next : nullptr;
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
    const std::optional<engine::Vec2> at = uncoveredPoint(*villa, *villa->getBuyButton());
    if (!at) {
        return false;
    }
    const int stars = LayerVilla::getStars();
    p.autoplay.tapAt(at->x, at->y);
    p.played = LayerVilla::getStars() < stars;
    return true;
}

bool canPlayBuildArea() {
    const LayerBuild* build = buildArea();
    return build != nullptr && !LayerVilla::isShow && nextBuildTap(*build) != nullptr;
}

bool playBuildArea(SeasonPlay& p) {
    const LayerBuild* build = buildArea();
    engine::Widget* next = build != nullptr && !LayerVilla::isShow ? nextBuildTap(*build) : nullptr;
    return next != nullptr && p.autoplay.tapNode(next);
}

bool ownsBuildSelect(engine::Node& screen) {
    return dynamic_cast<LayerBuildSelect*>(&screen) != nullptr;
}

// The first item offered is bought when the stars pay for it; otherwise the popup is closed.
bool playBuildSelect(SeasonPlay& p, engine::Node& screen) {
    auto& select = static_cast<LayerBuildSelect&>(screen);
    if (p.steps >= kBuildSelectSteps) {
        return false;
    }
    if (LayerBuild::getAffordableCount() <= 0) {
        return tappable(select.getCloseButton()) && p.autoplay.tapNode(select.getCloseButton());
    }
    for (int slot = 0; slot < LayerBuildSelect::kSlots; ++slot) {
        engine::Widget* buy = select.getBuildButton(slot);
        if (tappable(buy)) {
            const int stars = LayerVilla::getStars();
            p.autoplay.tapNode(buy);
            p.played = LayerVilla::getStars() < stars;
            return true;
        }
    }
    return true; // the paid stars fly: the popup goes by itself
}
