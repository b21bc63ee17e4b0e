#include "events/minigames/wishwheel/LayerWishWheelComplete.h"

std::shared_ptr<LayerWishWheelComplete> LayerWishWheelComplete::create() {
    return std::make_shared<LayerWishWheelComplete>();
}
