/*
 * Draws a won chest and carries its rewards from the win to the popup. hold appends one
 * PendingReward for each drawn reward; open releases them, passes them to the popup and empties
 * the list, so isHeld tells whether a chest still waits. open must get the same stage as hold,
 * since the stage picks the popup.
 */
#include "events/minigames/StageChest.h"

#include "engine/KeyValueStore.h"
#include "engine/Node.h"
#include "scenes/LayerChestReward1.h"
#include "scenes/LayerChestThreeRewards.h"

#include <cstdlib>

namespace {

constexpr int kLastStage = 8;

struct ChestReward {
    GameItem kind;
    int amount;
};

std::vector<ChestReward> drawChest(int stage) {
    switch (stage) {
    case 2:
        return {{GameItem::Coins, 3000}, {GameItem(std::rand() % 2), 1}};
    case 4:
        return {{GameItem::Coins, 5000}, {GameItem(5), 2}};
    case 6:
        return {{GameItem::Coins, 7500}, {GameItem(1), 1}};
    case kLastStage:
        // The last kind is drawn from 2 to 5, so it can repeat the fixed GameItem(4) beside it.
        return {{GameItem::Coins, 10000}, {GameItem(4), 1}, {GameItem(2 + std::rand() % 4), 1}};
    default:
        return {};
    }
}

} // namespace

void StageChest::hold(engine::Node* owner, int stage) {
    for (const ChestReward& reward : drawChest(stage)) {
        rewards_.push_back(PendingReward::hold(owner, reward.kind, reward.amount));
    }
}

void StageChest::open(engine::Node* parent, int stage) {
    // A second call finds the list empty and adds no popup.
    if (!parent || rewards_.empty()) {
        return;
    }
    engine::KeyValueStore::instance().batch([&] {
        if (stage == kLastStage) {
            auto popup = LayerChestThreeRewards::create();
            parent->addChild(popup);
            for (PendingReward& reward : rewards_) {
                reward.release();
                popup->addRewardItem(reward.getKind(), reward.getAmount(),
                                     LayerChestThreeRewards::kDefaultTarget);
            }
            // Leaves only the lambda; the list is still cleared after the batch.
            return;
        }
        auto popup = LayerChestTwoRewards::create();
        parent->addChild(popup);
        for (PendingReward& reward : rewards_) {
            reward.release();
            popup->addRewardItem(reward.getKind(), reward.getAmount());
        }
    });
    rewards_.clear();
}
