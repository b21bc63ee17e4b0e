/*
 * Builds the wish wheel's icon by handing the base class its name and countdown source.
 */
#include "events/minigames/WishWheelIcon.h"

#include "events/minigames/LayerWishWheel.h"

std::shared_ptr<WishWheelIcon> WishWheelIcon::create() {
    return std::make_shared<WishWheelIcon>();
}

WishWheelIcon::WishWheelIcon()
    : NodeEventIcon("WishWheelIcon", {&LayerWishWheel::getLeftTime, 0, 86401}) {}
