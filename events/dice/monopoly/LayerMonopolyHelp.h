#pragma once

#include "foundation/PopupBase.h"

#include <memory>

// The board's rules popup. It opens over the board, so its closing leaves the arrival queue alone.
class LayerMonopolyHelp : public PopupBase {
public:
    static constexpr const char* kNodeName = "LayerMonopolyHelp";
    static constexpr int kCloseTag = 0;
    static constexpr std::uint8_t kHelpDimOpacity = 250;

    static std::shared_ptr<LayerMonopolyHelp> create();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;
    engine::Node* getCloseButton() const { return closeButton_; }

private:
    void init();

    engine::Node* closeButton_ = nullptr;
};
