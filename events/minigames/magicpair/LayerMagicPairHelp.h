#pragma once

// The rules of the magic pair, opened by the event screen's help button; the monkey run shows
// its rules the same way.

#include "foundation/PopupBase.h"

#include <cstdint>
#include <memory>

class LayerMagicPairHelp : public PopupBase {
public:
    static constexpr int kCloseTag = 0;

    static std::shared_ptr<LayerMagicPairHelp> create();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

protected:
    struct Style {
        int layoutEntry;
        std::uint8_t dimOpacity;
        int closeStart; ///< closing frames; start = end plays none
        int closeEnd;
    };
    void init(const Style& style);

private:
    Style style_{};
};
