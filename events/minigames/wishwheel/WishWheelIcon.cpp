#include "events/minigames/wishwheel/WishWheelIcon.h"

#include "events/minigames/wishwheel/LayerWishWheel.h"

std::shared_ptr<WishWheelIcon> WishWheelIcon::create() {
    return std::make_shared<WishWheelIcon>();
}

WishWheelIcon::WishWheelIcon()
    : NodeEventIcon("WishWheelIcon", {&LayerWishWheel::getLeftTime, 0, 86401}) {}
