#pragma once

// The pack popup of a delivered dream-dash dice pack. The delivery has stored the pack's dice and
// goods before this opens; the popup only shows them, and its claim tells an open board to
// redraw its dice and, at most once a day, to show the purchase gift.

#include "engine/Geometry.h"
#include "foundation/PopupBase.h"

#include <array>
#include <memory>

class LayerDreamDashShopComplete : public PopupBase {
public:
    static constexpr int kPackCount = 3;
    static constexpr int kSlotCount = 6;
    static constexpr int kClaimTag = 0;
    static constexpr int kFirstGiftSeconds = 86400;

    // Per pack: a slot shows when its entry is not 0.
    static constexpr std::array<std::array<int, kSlotCount>, kPackCount> packSlotTable{{
        {1, 2, 3, 0, 0, 0},
        {1, 0, 0, 4, 5, 0},
        {1, 2, 0, 0, 5, 6},
    }};
    // The amounts written on the shown slots, in slot order; the dice come first.
    static constexpr std::array<std::array<int, 4>, kPackCount> packSlotAmounts{{
        {6, 5, 9, 11},
        {12, 9, 9, 11},
        {20, 15, 11, 11},
    }};
    // Where the shown slots go, in order: a row for three, a square for four.
    static constexpr std::array<std::array<engine::Vec2, 4>, kPackCount> packSlotPositions{{
        {{{-152.0f, 20.49f}, {-2.0f, 20.49f}, {148.0f, 20.49f}, {148.0f, 20.49f}}},
        {{{-152.0f, 20.49f}, {-2.0f, 20.49f}, {148.0f, 20.49f}, {148.0f, 20.49f}}},
        {{{-106.0f, 66.52f}, {-106.0f, -60.0f}, {100.77f, -60.0f}, {100.77f, 66.53f}}},
    }};

    static std::shared_ptr<LayerDreamDashShopComplete> create();

    /// Shows the slots of pack 0..2; another pack number leaves the slots as they are.
    void showPack(int pack);
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;
    engine::Node* getSlot(int slot) const;

    int shownPack = -1;

private:
    void init();

    engine::Node* panel_ = nullptr;
    std::array<engine::Node*, kSlotCount> slots_{};
};
