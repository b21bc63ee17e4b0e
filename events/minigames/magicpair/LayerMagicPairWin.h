#pragma once

// The short popup of a won card board; it has no button and goes by itself after 3 s.

#include "foundation/PopupBase.h"

#include <memory>

class LayerMagicPairWin : public PopupBase {
public:
    static constexpr float kStaySeconds = 3.0f;
    static std::shared_ptr<LayerMagicPairWin> create();

private:
    void init();
};
