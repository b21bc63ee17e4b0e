/*
 * Confirms the VIP purchase with a single OK button and prepares the VIP collect index when it
 * closes. It does not record the purchase itself, which is the job of LayerFarmPass::setVip().
 */
#include "events/progression/farmpass/LayerFarmPassBought.h"

#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <algorithm>

namespace {

constexpr int kLayoutEntry = 3772;
constexpr int kTitleRow = 17;
constexpr int kOkRow = 3;
constexpr int kOpenEnd = 20;
constexpr int kCloseStart = 80;
constexpr int kCloseEnd = 100;
constexpr const char* kVipCollectKey = "flower_vcollect_index";

} // namespace

std::shared_ptr<LayerFarmPassBought> LayerFarmPassBought::create() {
    auto popup = std::make_shared<LayerFarmPassBought>();
    popup->init();
    return popup;
}

void LayerFarmPassBought::init() {
    playSound(kOpenSound);
    engine::Node* panel = openDimmedPanel(getEncString(kLayoutEntry), kOpenEnd);
    if (!panel) {
        return;
    }
    setTextById(panel->getChildByName<engine::Text>("title"), kTitleRow);
    engine::Node* ok = tagged(panel->getChildByName("btn_ok"), kOkTag);
    bindButton(ok);
    setTextById(textChild(ok), kOkRow);
}

void LayerFarmPassBought::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button || button->getTag() != kOkTag) {
        return;
    }
    // The index is touched only if the close is accepted. An unset -1 becomes 0 and a 4 stays 4.
    // At 0, LayerFarmPass::hasUnclaimed() reports no VIP reward while no step is reached, whereas
    // -1 would already count as below step 0.
    if (closePopup(kCloseStart, kCloseEnd)) {
        // A second delivery of the same pass never re-opens VIP steps already claimed.
        setStoredInt(kVipCollectKey, std::max(getStoredInt(kVipCollectKey, -1), 0));
    }
}
