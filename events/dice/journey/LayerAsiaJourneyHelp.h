#pragma once

// The journey's help popup: a title and three texts; the building screen's help is its twin
// with other rows.

#include "foundation/PopupBase.h"

#include <array>

class LayerAsiaJourneyHelp : public PopupBase {
public:
    static constexpr const char* kNodeName = "LayerAsiaJourneyHelp";
    struct Traits {
        std::array<int, 3> rows;
        std::array<int, 3> lines;
    };
    static const Traits kTraits;

    LayerAsiaJourneyHelp() : LayerAsiaJourneyHelp(kTraits) {}
    void onEnter() override;
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

protected:
    explicit LayerAsiaJourneyHelp(const Traits& traits) : traits_(traits) {}

private:
    const Traits& traits_;
    bool built_ = false;
};
