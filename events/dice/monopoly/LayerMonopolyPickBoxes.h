#pragma once

// The popup of cell 12: four boxes with drawn prizes, three of which the player opens. An opened
// box's prize is the player's at the tap; collect flies the three in box order.

#include "foundation/ItemManager.h"
#include "foundation/PopupBase.h"
#include "scenes/PendingReward.h"

#include <array>
#include <memory>

namespace engine {
class Text;
class Timeline;
} // namespace engine

class LayerMonopolyPickBoxes : public PopupBase {
public:
    static constexpr int kBoxes = 4;
    static constexpr int kPicks = 3;
    static constexpr int kCollectTag = 5;

    static std::shared_ptr<LayerMonopolyPickBoxes> create();

    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;
    engine::Node* getBoxButton(int box) const;
    engine::Node* getCollectButton() const { return collect_; }
    const Item& getPrize(int box) const { return prizes_[static_cast<std::size_t>(box)]; }
    bool isOpened(int box) const { return opened_[static_cast<std::size_t>(box)]; }

private:
    void init();
    void drawPrizes();
    void addBox(int box, engine::Node* holder);
    void openBox(int box);
    void collect();
    void redrawCounter();

    std::array<Item, kBoxes> prizes_{};
    std::array<bool, kBoxes> opened_{};
    std::array<PendingReward, kBoxes> held_{};
    std::array<engine::Node*, kBoxes> boxes_{};
    std::array<engine::Node*, kBoxes> buttons_{};
    std::array<std::shared_ptr<engine::Timeline>, kBoxes> boxTimelines_{};
    // Boxes opened; 4 once the third is open, so that no further box opens.
    int count_ = 0;
    engine::Text* counter_ = nullptr;
    engine::Node* collect_ = nullptr;
};
