#pragma once

// The five one-offer popups of the rotating sale, one per ESalesType.

#include "engine/Node.h"
#include "foundation/PopupStandIn.h"

enum ESalesType : int {
    kSalesOffer17 = 0,
    kSalesOffer16 = 1,
    kSalesSpecial = 2,
    kSalesOffer14 = 3,
    kSalesOffer13 = 4,
};

inline constexpr int kSalesTypeCount = 5;

class LayerSaleOffer17 : public PopupStandIn {};
class LayerSaleOffer16 : public PopupStandIn {};
class LayerSpecialSale : public PopupStandIn {};
class LayerSaleOffer14 : public PopupStandIn {};
class LayerSaleOffer13 : public PopupStandIn {};
