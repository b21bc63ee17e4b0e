#pragma once

// The purchase-complete popup of a dream-dash dice pack.

#include "foundation/PopupBase.h"

#include <memory>

class LayerDreamDashShopComplete : public PopupBase {
public:
    static std::shared_ptr<LayerDreamDashShopComplete> create();

    /// Shows the contents of pack 0..2.
    void showPack(int pack);

    int shownPack = -1;
};
