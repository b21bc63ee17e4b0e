#pragma once

// After a won level: drops 3000 to 3999 coins into the piggy bank at once, counts the drop down
// while its animation plays (the first time ever behind a guide that waits for a tap), then
// hands over to the level-win popup.

#include "foundation/PopupBase.h"

#include <memory>

class LayerPiggyBankAdd : public PopupBase {
public:
    static constexpr int kBackgroundTag = 0;
    static constexpr const char* kGuideKey = "piggy_guide";

    static std::shared_ptr<LayerPiggyBankAdd> create();
    /// The level-win popup, once, and the popup goes.
    void close();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

    /// The coins this popup dropped.
    int amount = 0;

private:
    void init();
    void countDown(float firstDelay, float closeDelay, bool soundWithFirst);
    void waitForTap();

    engine::Node* guide_ = nullptr;
    engine::Node* background_ = nullptr;
    engine::Text* amountText_ = nullptr;
    bool handedOver_ = false;
};
