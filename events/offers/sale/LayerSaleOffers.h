#pragma once

// The five one-offer popups of the rotating sale, one per ESalesType: one template, SalePopup,
// whose kinds differ only in their data (layout, texts, frames, product).

#include "foundation/PopupBase.h"

#include <array>

enum ESalesType : int {
    kSalesOffer17 = 0,
    kSalesOffer16 = 1,
    kSalesSpecial = 2,
    kSalesOffer14 = 3,
    kSalesOffer13 = 4,
};

inline constexpr int kSalesTypeCount = 5;

/// What one kind of sale popup is made of.
struct SaleKind {
    int layoutEntry;
    int nameEntry;
    int message;
    int openStart;
    int openEnd;
    int closeStart;
    int closeEnd;
    int titleRow;
    int descriptionRow; // -1: none
    int descriptionLines;
    int badgeRow;
    /// Frames looped after the opening (-1: none).
    int loopStart;
    int loopEnd;
};

inline constexpr std::array<SaleKind, kSalesTypeCount> kSaleKinds{{
    {3500, 2634, 67, 0, 65, 100, 120, 0, 2, 2, 1, -1, -1},
    {3501, 2635, 66, 0, 20, 80, 100, 5, 6, 2, 7, -1, -1},
    {3502, 2636, 65, 0, 20, 80, 100, 8, -1, 0, 1, -1, -1},
    {3503, 2637, 64, 0, 20, 80, 100, 11, 12, 1, 7, -1, -1},
    {3504, 2638, 63, 0, 355, 355, 375, 9, 10, 1, 1, 115, 355},
}};

class SalePopup : public PopupBase {
public:
    static constexpr int kCloseTag = 0;
    static constexpr int kBuyTag = 1;
    static constexpr const char* kTextTable = "display_sales.csv";

    explicit SalePopup(ESalesType kind);
    /// Builds the popup the first time it goes on stage.
    void onEnter() override;
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;
    ESalesType getKind() const { return kind_; }

private:
    void setUp();

    ESalesType kind_;
    bool built_ = false;
};

class LayerSaleOffer17 : public SalePopup {
public:
    LayerSaleOffer17() : SalePopup(kSalesOffer17) {}
};
class LayerSaleOffer16 : public SalePopup {
public:
    LayerSaleOffer16() : SalePopup(kSalesOffer16) {}
};
class LayerSpecialSale : public SalePopup {
public:
    LayerSpecialSale() : SalePopup(kSalesSpecial) {}
};
class LayerSaleOffer14 : public SalePopup {
public:
    LayerSaleOffer14() : SalePopup(kSalesOffer14) {}
};
class LayerSaleOffer13 : public SalePopup {
public:
    LayerSaleOffer13() : SalePopup(kSalesOffer13) {}
};
