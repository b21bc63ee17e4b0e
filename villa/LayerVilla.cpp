#include "villa/LayerVilla.h"

#include "foundation/PlatformServices.h"

int LayerVilla::getStars() {
    return getStoredInt(kStarsKey, 0);
}

void LayerVilla::setStars(int stars) {
    setStoredInt(kStarsKey, stars);
}
