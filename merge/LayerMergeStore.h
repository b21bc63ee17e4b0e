#pragma once

// The merge store: a chest of kind 0 for 4000 coins, the paid packs 23 and 24, the pack 25 on
// sale for 24 hours in every 48 ("merge_store_disconut" holds the end of the current offer), and
// three tips about the chests.

#include "merge/MergePopup.h"

#include <memory>

namespace engine {
class Text;
}
class FlyCredit;

class LayerMergeStore : public MergePopup {
public:
    static constexpr const char* kNodeName = "LayerMergeStore";
    static constexpr const char* kOfferKey = "merge_store_disconut";
    static constexpr int kChestPrice = 4000;
    static constexpr int kCloseTag = 0;
    static constexpr int kChestTag = 1;
    static constexpr int kPackTags[2] = {2, 3};
    static constexpr int kPackProducts[2] = {23, 24};
    static constexpr int kOfferTag = 7;
    static constexpr int kTipTags[3] = {4, 5, 6};

    /// Null when its layout is missing.
    static std::shared_ptr<LayerMergeStore> create();
    /// A new store added to the merge root layer at z-order 0 under "LayerMergeStore"; null when
    /// none opened. It does not look for an open one.
    static LayerMergeStore* open(engine::Node* mergeRoot);
    ~LayerMergeStore() override;

    /// Seconds left of the running offer, 0 while it is off; starts a new period when one is due.
    static int getLeftTime();

    void refreshView();
    void onTick(float dt);
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

    engine::Widget* closeButton = nullptr;
    engine::Widget* chestButton = nullptr;
    engine::Widget* packButtons[2] = {nullptr, nullptr};
    engine::Widget* offerButton = nullptr;
    engine::Widget* tipButtons[3] = {nullptr, nullptr, nullptr};
    engine::Text* countdownText = nullptr;
    engine::Text* chestCountText = nullptr;
    engine::Node* chestCard = nullptr;
    engine::Node* offerOnNode = nullptr;
    engine::Node* offerOffNode = nullptr;

private:
    bool init();
    void bindNodes(engine::Node* root);
    void buyChest();
    void flyChest(engine::Node* picture, FlyCredit* credit);
    void showTip(engine::Widget* button);
};

/// The merge root layer above node, else node's topmost ancestor (node itself when it has none).
engine::Node* mergeRootOf(engine::Node* node);
