#pragma once

// The five builds in a sideways list: the item in the middle grows as the list scrolls, the
// current build carries a marker, and picking one shows its page on the build screen.

#include "merge/MergePopup.h"

#include <array>
#include <memory>

namespace engine {
class ScrollView;
}

class LayerMergeOverView : public MergePopup {
public:
    static constexpr const char* kNodeName = "LayerMergeOverView";
    static constexpr int kCloseTag = 6;

    /// Null when its layout is missing.
    static std::shared_ptr<LayerMergeOverView> create();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;
    /// Scales the items by how near the list stands to each.
    void onScroll();

    engine::ScrollView* list = nullptr;
    std::array<engine::Node*, 5> items{};
    std::array<engine::Node*, 5> markers{};

private:
    bool init();
};
