#pragma once

// What the two chest icons of the home screen share: a count that fills toward a threshold
// (20, lowered by a discount percent held in the inventory), the chest skeleton's idle and
// standby states, the guide skeleton until the first opening, the tip bubble that any touch
// closes, and the opening of a full chest. The star chest and the level chest give their keys
// and their few differences.

#include "engine/Node.h"
#include "engine/Widgets.h"
#include "foundation/ItemManager.h"

#include <memory>

namespace engine {
class LoadingBar;
class SkeletonNode;
class Timeline;
} // namespace engine

struct ChestIconKind {
    const char* countKey;
    const char* guideKey;
    GameItem discountKind;
    const char* refreshNotice;
    const char* skeletonFile;
    const char* atlasFile;
    int tipTitleRow;
    int chestType;
};

class ItemChestIcon : public engine::Node {
public:
    static constexpr int kBaseThreshold = 20;
    /// Above every home widget, so the tip closes on any touch before its target hears it.
    static constexpr float kTipListenerZ = 100000.0f;

    /// The stored count, 0 for a value below 0.
    static int storedCount(const ChestIconKind& kind);
    /// The discount percent held, 0 for a value below 0.
    static int discountPercent(const ChestIconKind& kind);
    /// A threshold discounted by percent from base: never below 1, so a chest is never full
    /// while empty.
    static int discountedThreshold(int base, int percent);
    /// Adds n to the stored count, kept within 0..threshold.
    static void addToCount(const ChestIconKind& kind, int n, int threshold);

    void bindNode(engine::Node* layoutRoot, engine::Node* holder);
    void refreshView();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type);
    bool isTipShown() const { return tipShown_; }
    void closeTip();

protected:
    explicit ItemChestIcon(const ChestIconKind& kind) : kind_(kind) {}
    /// The threshold after the discount rule of this chest.
    virtual int updateThreshold() = 0;
    virtual std::string nodeName() const = 0;
    virtual bool isStarChest() const = 0;
    engine::Node* getRoot() const { return root_; }
    engine::Node* getButton() const { return button_; }

private:
    void setTipTitle();
    void openChest(int count, int threshold);
    void openTip();

    const ChestIconKind& kind_;
    engine::Node* root_ = nullptr;
    engine::Node* holder_ = nullptr;
    std::shared_ptr<engine::Timeline> timeline_;
    engine::Node* button_ = nullptr;
    engine::Node* starGroup_ = nullptr;
    engine::Node* skeletonHolder_ = nullptr;
    engine::Node* discountBadge_ = nullptr;
    engine::Node* fullMarker_ = nullptr;
    engine::Node* tip_ = nullptr;
    engine::Widget* openButton_ = nullptr;
    engine::Text* tipTitle_ = nullptr;
    engine::LoadingBar* bar_ = nullptr;
    engine::Text* countText_ = nullptr;
    engine::SkeletonNode* skeleton_ = nullptr;
    bool tipShown_ = false;
    bool idlePlaying_ = false;
};
