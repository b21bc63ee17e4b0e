/*
 * Counts stars into the chest one at a time and plays the feedback for each. addStar works out the
 * threshold, passes it with the chest's kind record to the inherited counting, then redraws the
 * view and bounces the button. The threshold is one static value shared by all icons; init and the
 * statics reset both put it back to the base.
 */
#include "foundation/ItemStarChestIcon.h"

#include "engine/Actions.h"
#include "engine/Media.h"
#include "foundation/GameStatics.h"
#include "foundation/NodeHelpers.h"

#include <algorithm>

namespace {

constexpr const char* kBurst = "leave/ub_ele_architecture.plist";
constexpr engine::Vec2 kBurstPosition{-5, -5};
constexpr float kBurstScale = 0.5f;
constexpr int kBurstZ = 100;
constexpr float kBounceScale = 0.92f;
constexpr float kBounceSeconds = 0.1f;

} // namespace

const ChestIconKind ItemStarChestIcon::kKind{"star_chest_star",
                                             "star_chest_guide",
                                             GameItem::PercentStarChestDiscount,
                                             "refresh_star_chest",
                                             "fox_follow/fox_breakpoint/chest_purple.skel",
                                             "fox_follow/fox_breakpoint/chest_purple.atlas",
                                             34,
                                             1};

// Set when the process starts, so a count added before any icon was built has its threshold.
int ItemStarChestIcon::starNeeded = ItemChestIcon::kBaseThreshold;

namespace {
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { ItemStarChestIcon::starNeeded = ItemChestIcon::kBaseThreshold; });
} // namespace

std::shared_ptr<ItemStarChestIcon> ItemStarChestIcon::create() {
    auto icon = std::make_shared<ItemStarChestIcon>();
    icon->init();
    return icon;
}

bool ItemStarChestIcon::init() {
    starNeeded = kBaseThreshold;
    return true;
}

// A percent below 1 leaves starNeeded as it stands, so an earlier discounted value holds until
// init or the statics reset restores the base. The floor of 1 means even a deep discount asks for
// one star.
int ItemStarChestIcon::computeThreshold() {
    const int percent = discountPercent(kKind);
    if (percent >= 1) {
        starNeeded = discountedThreshold(kBaseThreshold, percent);
    }
    starNeeded = std::max(1, starNeeded);
    return starNeeded;
}

void ItemStarChestIcon::addStar() {
    if (engine::Node* root = getRoot()) {
        if (auto* burst =
                addParticleEffect(root, kBurst, kBurstPosition, {0.5f, 0.5f}, kBurstScale)) {
            burst->setLocalZOrder(kBurstZ);
        }
    }
    // The star is counted even when the root or the button is missing, and before the refresh, so
    // that the view draws the new count.
    addToCount(kKind, 1, computeThreshold());
    refreshView();
    engine::Node* button = getButton();
    if (!button) {
        return;
    }
    // A star may arrive within the 0.2 seconds of the last bounce. Stopping it and restoring full
    // scale keeps the button from starting the next one half shrunk.
    button->stopAllActions();
    button->setScale(1.0f);
    button->runAction(
        engine::Sequence::create(engine::ScaleTo::create(kBounceSeconds, kBounceScale),
                                 engine::ScaleTo::create(kBounceSeconds, 1.0f)));
}
