#pragma once

// The popup shown when the stars do not pay for a build item: it offers the next level or closes.

#include "villa/BuildPopup.h"

#include <memory>

class LayerBuildNotEnough : public BuildPopup {
public:
    static constexpr const char* kNodeName = "LayerBuildNotEnough";
    static constexpr int kLayoutEntry = 1735;

    static std::shared_ptr<LayerBuildNotEnough> create();
    bool init();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

    engine::Widget* getNextButton() const { return next_; }
    engine::Widget* getCloseButton() const { return close_; }

private:
    engine::Widget* next_ = nullptr;
    engine::Widget* close_ = nullptr;
};
