/*
 * Keeps a claimed reward owed until a fly takes it over. hold ties a FlyCredit to an owner node,
 * and its callback pays the reward unless the shared flag is set. release and handOver set that
 * flag before they settle the credit, so that settling clears the debt without paying it.
 */
#include "scenes/PendingReward.h"

#include "engine/KeyValueStore.h"
#include "foundation/FlyCredit.h"
#include "foundation/ItemCoins.h"

#include <string>

namespace {

// Each kind gets its own key, so held amounts of different kinds are stored apart.
std::string pendingKeyOf(GameItem kind) {
    if (kind == GameItem::Coins) {
        return ItemCoins::kPendingKey;
    }
    return ItemManager::kPendingKeyPrefix + std::to_string(static_cast<int>(kind));
}

void credit(GameItem kind, int amount) {
    if (kind == GameItem::Coins) {
        ItemCoins::addCoins(amount);
    } else {
        ItemManager::addItemCount(kind, amount);
    }
}

} // namespace

// Without an owner the amount is credited at once and the result holds no credit, so isHeld is
// false and later flies do nothing.
PendingReward PendingReward::hold(engine::Node* owner, GameItem kind, int amount) {
    PendingReward reward;
    reward.kind_ = kind;
    reward.amount_ = amount;
    if (!owner) {
        credit(kind, amount);
        return reward;
    }
    // Shared on the heap because the callback has to see the flag after this local object has been
    // returned and perhaps moved.
    auto handedOver = std::make_shared<bool>(false);
    reward.handedOver_ = handedOver;
    reward.credit_ = FlyCredit::create(pendingKeyOf(kind), amount, [kind, handedOver](int n) {
        if (!*handedOver) {
            credit(kind, n);
        }
    });
    owner->addChild(reward.credit_, 0);
    return reward;
}

bool PendingReward::isHeld() const {
    return credit_ && !credit_->settled();
}

void PendingReward::release() {
    if (!isHeld()) {
        return;
    }
    *handedOver_ = true;
    credit_->payRest();
    credit_->removeFromParent();
    credit_.reset();
}

void PendingReward::flyTo(engine::Node* parent, engine::Vec2 from, engine::Vec2 to, float scale) {
    handOver(parent, from, to, scale, kind_ == GameItem::Coins);
}

void PendingReward::flyIconTo(engine::Node* parent, engine::Vec2 from, engine::Vec2 to,
                              float scale) {
    handOver(parent, from, to, scale, false);
}

void PendingReward::handOver(engine::Node* parent, engine::Vec2 from, engine::Vec2 to, float scale,
                             bool withCoinFly) {
    if (!isHeld()) {
        return;
    }
    // One batch covers both ending the hold and starting the fly, so the store does not keep a
    // state in which the reward is owed twice or not at all.
    engine::KeyValueStore::instance().batch([&] {
        *handedOver_ = true;
        credit_->payRest();
        if (withCoinFly) {
            ItemCoins::flyCoins(parent, from, to, amount_);
        } else {
            ItemManager::flyItemIcon(kind_, parent, from, to, amount_, scale);
        }
    });
    credit_->removeFromParent();
    credit_.reset();
}
