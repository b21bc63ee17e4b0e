#pragma once

// The popup that offers the next build items of the current area and takes their stars: the
// stars fly from the counter to the chosen slot, and the item paid is then styled in the build
// area.

#include "villa/BuildPopup.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {
class LoadingBar;
class Sprite;
class Text;
} // namespace engine

class LayerBuildSelect : public BuildPopup {
public:
    static constexpr const char* kNodeName = "LayerBuildSelect";
    static constexpr int kLayoutEntry = 1718;
    static constexpr int kSlots = 3;

    static std::shared_ptr<LayerBuildSelect> create();
    bool init();
    void refreshView();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

    /// The items offered, in slot order (up to three).
    const std::vector<int>& getCandidates() const { return candidates; }
    engine::Node* getPanel(int slot) const;
    engine::Widget* getBuildButton(int slot) const;
    engine::Widget* getCloseButton() const { return close_; }
    engine::LoadingBar* getProgressBar() const { return bar_; }
    engine::Text* getProgressText() const { return progressText_; }

private:
    struct Slot {
        engine::Node* panel = nullptr;
        engine::Widget* button = nullptr;
        engine::Text* cost = nullptr;
        engine::Sprite* thumbnail = nullptr;
    };

    void buy(int slot);
    void flyStar(int index, int cost, int item, engine::Widget* target);
    void onStarArrived(int index, int cost, int item, engine::Widget* target, engine::Vec2 at);
    void disableButtons();

    std::vector<int> candidates;
    std::array<Slot, kSlots> slots_{};
    engine::LoadingBar* bar_ = nullptr;
    engine::Text* progressText_ = nullptr;
    engine::Widget* close_ = nullptr;
};
