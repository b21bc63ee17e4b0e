/*
 * Shows the villa star count on a layout's button and keeps the point that getTargetPoint hands
 * out. bindNode does the setup once create has made the node, and refreshView rereads the count
 * from LayerVilla, so it must be called again after the stars change.
 */
#include "foundation/ItemVillaStars.h"

#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "villa/LayerVilla.h"

#include <string>

namespace {

constexpr int kTimelineEntry = 169;
constexpr int kButtonEntry = 61;
constexpr int kStarIconEntry = 40;

} // namespace

std::shared_ptr<ItemVillaStars> ItemVillaStars::create() {
    auto stars = std::make_shared<ItemVillaStars>();
    stars->init();
    return stars;
}

bool ItemVillaStars::init() {
    return true;
}

void ItemVillaStars::bindNode(engine::Node* layoutRoot, engine::Node* holder) {
    if (!layoutRoot || !holder) {
        return;
    }
    timeline_ = runLayoutTimeline(layoutRoot, kTimelineEntry);
    holder->addChild(self(), 0, getEncString(kNodeNameEntry));
    engine::Node* button = childByEntry(layoutRoot, kButtonEntry);
    text_ = textChild(button);
    engine::Node* icon = childByEntry(button, kStarIconEntry);
    // The icon's position is relative to its parent, so the parent converts it; without an icon
    // the layout root's own x serves.
    const float x = icon ? icon->getParent()->convertToWorldSpace(icon->getPosition()).x
                         : layoutRoot->getPositionX();
    target_ = {x, layoutRoot->getPositionY()};
    refreshView();
}

void ItemVillaStars::refreshView() {
    // Null until bindNode has found the text, so an earlier refresh does nothing.
    if (text_) {
        text_->setString(std::to_string(LayerVilla::getStars()));
    }
}
