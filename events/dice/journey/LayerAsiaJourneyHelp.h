#pragma once

// The journey's help popup: a title and three texts; the building screen's help is its twin
// with other rows.

#include "foundation/PopupBase.h"

#include <array>

class LayerAsiaJourneyHelp : public PopupBase {
public:
    static constexpr const char* kNodeName = "LayerAsiaJourneyHelp";
    struct Spec {
        std::array<int, 3> rows;
        std::array<int, 3> lines;
    };
    static const Spec kSpec;

    LayerAsiaJourneyHelp() : LayerAsiaJourneyHelp(kSpec) {}
    void onEnter() override;
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

protected:
    explicit LayerAsiaJourneyHelp(const Spec& spec) : spec_(spec) {}

private:
    const Spec& spec_;
    bool built_ = false;
};
