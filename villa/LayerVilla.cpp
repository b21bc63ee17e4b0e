#include "villa/LayerVilla.h"

#include "foundation/PlatformServices.h"

#include <algorithm>
#include <string>

std::weak_ptr<LayerVilla> LayerVilla::instance;
int LayerVilla::m_petIndex = 0;
bool LayerVilla::isShow = true;

int LayerVilla::getStars() {
    return getStoredInt(kStarsKey, 0);
}

void LayerVilla::setStars(int stars) {
    setStoredInt(kStarsKey, stars);
}

void LayerVilla::prepareVillaData() {
    setStoredBool("unlock_pet_0", true);
    setStoredBool("show_villa_red_dot", false);
    const int picked = getStoredInt("villa2InIndex", -1);
    if (picked != -1) {
        setStoredInt("villa2InIndex", -1);
    }
    const int index = picked != -1 ? picked : getStoredInt("maxPetIndex", 0);
    m_petIndex = std::clamp(index, 0, kVillaCount - 1);
    isShow =
        picked != -1 || !getStoredBool("complete_pet_" + std::to_string(kVillaCount - 1), false);
    instance.reset();
}

bool LayerVilla::shouldShowGuide() {
    return isShow && getStars() > 2 && !getStoredBool("firstClearHouse", false);
}

std::shared_ptr<LayerVilla> LayerVilla::create() {
    auto layer = std::make_shared<LayerVilla>();
    if (!layer->init()) {
        return nullptr;
    }
    instance = layer;
    return layer;
}

bool LayerVilla::init() {
    setName("LayerVilla");
    return true;
}

bool LayerVilla::onTouchBegan(const engine::Touch&) {
    return false;
}

void LayerVilla::onTouchMoved(const engine::Touch&) {}

void LayerVilla::onTouchEnded(const engine::Touch&) {}
