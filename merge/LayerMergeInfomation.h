#pragma once

// The popup that explains one merge item: its name and level, its picture, and every level of its
// chain, each shown once the collection book has recorded it and locked before.

#include "merge/MergePopup.h"

#include <memory>

namespace engine {
class Text;
}

class LayerMergeInfomation : public MergePopup {
public:
    static constexpr const char* kNodeName = "LayerMergeInfomation";
    static constexpr int kLevelEntries = 16;

    /// Null when its layout is missing.
    static std::shared_ptr<LayerMergeInfomation> create();
    /// A new popup for the item added to the merge root layer at z-order 1 under
    /// "LayerMergeInfomation"; null when none opened.
    static LayerMergeInfomation* open(engine::Node* mergeRoot, int type, int level);

    void setItem(int type, int level);
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

    engine::Widget* closeButton = nullptr;
    engine::Text* nameText = nullptr;
    engine::Node* itemPicture = nullptr;
    engine::Node* levelList = nullptr;

private:
    bool init();
};
