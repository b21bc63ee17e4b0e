#include "villa/LayerVillaGuide.h"

#include "foundation/PlatformServices.h"
#include "scenes/SceneHome.h"

namespace {

constexpr engine::Vec2 kSkipPosition{600.0f, 200.0f};
constexpr engine::Size kSkipSize{150.0f, 60.0f};

} // namespace

std::shared_ptr<LayerVillaGuide> LayerVillaGuide::create() {
    auto guide = std::make_shared<LayerVillaGuide>();
    guide->setName("LayerVillaGuide");
    playSound(kOpenSound);
    auto skip = engine::Button::create();
    skip->setContentSize(kSkipSize);
    skip->setPosition(kSkipPosition);
    skip->setTag(kSkipTag);
    guide->addChild(skip, 1, kSkipName);
    guide->bindButton(skip.get());
    return guide;
}

void LayerVillaGuide::show(int step) {
    step_ = step;
    setStoredBool("firstClearHouse", true);
}

void LayerVillaGuide::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button) {
        return;
    }
    const auto home = SceneHome::instance.lock();
    if (home && !home->isTouchable()) {
        return;
    }
    playSound(kClickSound);
    if (button->getTag() == kSkipTag) {
        close();
    }
}

void LayerVillaGuide::close() {
    closeResumingQueue(0, 0, false, kCloseSeconds);
}
